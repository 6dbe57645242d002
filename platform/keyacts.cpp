#include "platform/keyacts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace platform {

KeyActs::KeyEventId KeyActs::KeyEventId::Of(const QKeyEvent& e) { return {&e, e.type(), e.key(), e.timestamp()}; }

void KeyActs::TabNow() {
  const QPointer<QWidget> to = pending_.to;
  pending_ = {};
  if (!to) return;
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &tab);
}

// The Tab waiting for a later key comes first. The key's receiver was
// chosen before the focus moved: a key for the box Tab left goes to the
// focus instead. Whether the key went there.
bool KeyActs::TabBefore(QObject* receiver, QKeyEvent* key) {
  if (!pending_.waiting || pending_.after == KeyEventId::Of(*key)) return false;
  const QPointer<QWidget> from = pending_.to;
  TabNow();
  QWidget* focus = QApplication::focusWidget();
  if (!from || receiver != from || !focus || focus == from) return false;
  QCoreApplication::sendEvent(focus, key);
  // The accepted state goes back with it: a shortcut offer that the focus
  // took as its own key tries no shortcut.
  handedOn_ = {KeyEventId::Of(*key), from};
  return true;
}

bool KeyActs::OfferedAgainBeneath(QObject* receiver, const QKeyEvent& key) const {
  if (!handedOn_.from || handedOn_.id != KeyEventId::Of(key) || !receiver->isWidgetType()) return false;
  return static_cast<QWidget*>(receiver)->isAncestorOf(handedOn_.from);
}

namespace {

// Qt clicks a button on its letter a moment later, showing it pressed
// meanwhile, and keys typed in that moment act first: click it now, as
// Return on the focused button does. An ambiguous letter keeps Qt's move
// of the focus between the buttons that share it.
// The button whose own letter, not shared, `event` is.
QAbstractButton* LetterOf(QObject* receiver, QEvent* event) {
  auto* button = qobject_cast<QAbstractButton*>(receiver);
  if (!button) return nullptr;
  const auto* shortcut = static_cast<QShortcutEvent*>(event);
  const QKeySequence letter = QKeySequence::mnemonic(button->text());
  if (shortcut->isAmbiguous() || letter.isEmpty() || shortcut->key() != letter || button->shortcut() != letter)
    return nullptr;
  return button;
}

bool ClickOnItsLetter(QObject* receiver, QEvent* event) {
  QAbstractButton* button = LetterOf(receiver, event);
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  // As Qt's own click on the letter, a button that stays in gets the focus.
  if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus)) button->setFocus();
  button->click();
  return true;
}

// A message box answers a letter alone with the button it marks, a moment
// later too; answer now. Only what no widget of the box took reaches it.
bool AnswerOnLetter(QObject* receiver, QKeyEvent* key) {
  auto* box = qobject_cast<QMessageBox*>(receiver);
  if (!box || key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
  for (QAbstractButton* button : box->buttons()) {
    const QKeySequence letter = QKeySequence::mnemonic(button->text());
    if (letter.isEmpty() || letter[0].key() != key->key()) continue;
    button->click();
    key->accept();
    return true;
  }
  return false;
}

bool TakesText(const QObject* receiver) {
  if (qobject_cast<const QLineEdit*>(receiver) || qobject_cast<const QAbstractSpinBox*>(receiver) ||
      qobject_cast<const QTextEdit*>(receiver) || qobject_cast<const QPlainTextEdit*>(receiver))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(receiver);
  return combo && combo->isEditable();
}

// Alt with a letter that no button or menu took (they had it as a shortcut
// before this press came) types nothing. AltGr is no Alt: on X it sets no
// Alt, and elsewhere it comes as Ctrl+Alt or with the group switch.
bool TypesNothingWithAlt(QObject* receiver, QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  if (!(modifiers & Qt::AltModifier) ||
      modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier) || !TakesText(receiver))
    return false;
  const QList<uint> text = key->text().toUcs4();
  if (text.isEmpty() || !QChar::isPrint(char32_t(text.front()))) return false;
  key->accept();
  return true;
}

}  // namespace

bool KeyActs::Before(QObject* receiver, QKeyEvent* key) {
  if (TabBefore(receiver, key) || OfferedAgainBeneath(receiver, *key)) return true;
  current_ = KeyEventId::Of(*key);
  if (handedOn_.id != current_) handedOn_ = {};
  return false;
}

bool KeyActs::Pressed(QObject* receiver, QKeyEvent* key) {
  return AnswerOnLetter(receiver, key) || TypesNothingWithAlt(receiver, key);
}

bool KeyActs::Shortcut(QObject* receiver, QEvent* event, bool wentDown) {
  if (!LetterOf(receiver, event)) return false;
  // A held letter's repeats click nothing, as a held Enter on the button.
  if (!wentDown) return true;
  return ClickOnItsLetter(receiver, event);
}

void KeyActs::TabAfter(QWidget* from) {
  pending_ = {from, current_, ++tabsAsked_, true};
  // When no key comes first.
  const quint64 serial = pending_.serial;
  QMetaObject::invokeMethod(
      &guard_,
      [this, serial] {
        if (pending_.waiting && pending_.serial == serial) TabNow();
      },
      Qt::QueuedConnection);
}

}  // namespace platform
