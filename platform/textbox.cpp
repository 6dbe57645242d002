#include "platform/textbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "platform/buttonpress.h"

namespace platform {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;

// The KeyAscii of a key, or -1 for keys the original did not report.
int KeyAsciiOf(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Escape: return kEscape;
    default: break;
  }
  const QList<uint> codes = event.text().toUcs4();
  if (codes.size() != 1) return -1;
  const uint code = codes.front();
  if (code < 32 || code == 127) return -1;
  return int(code);
}

// Focus that comes back with the window or after a menu is not a new visit
// to the box, nor is the focus lent to a menu, by the mouse or from the
// keyboard: a menu command finds the entry in progress.
bool IsVisit(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
         reason != Qt::MenuBarFocusReason;
}

bool IsLentToMenu(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

bool InMenu(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget)) return true;
  return false;
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

// The focus may change while the base classes tear the box down.
TextBox::~TextBox() { EndLending(); }

void TextBox::LendToMenu() {
  if (LentToMenu()) return;
  lentWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Back to the box, into a menu, into a window a menu command opened, or
    // out of the program: the entry still waits.
    if (!now || now == this || InMenu(now) || now->window() != window()) return;
    EndLending();
    emit LostFocus();
  });
}

void TextBox::EndLending() {
  if (lentWatch_) disconnect(lentWatch_);
  lentWatch_ = {};
}

QString TextBox::HeldText() const { return isModified() ? held_ : text(); }

void TextBox::Hold() { setModified(false); }

void TextBox::GiveBack() { GiveBack(HeldText()); }

void TextBox::GiveBack(const QString& held) {
  refused_ = true;
  NoteRefusedEntry();
  setText(held);
}

bool TextBox::EndEntry() {
  if (!isModified()) return true;
  refused_ = false;
  emit LostFocus();
  return !refused_;
}

bool TextBox::EndEntryIn(const QWidget* window) {
  if (!window) return true;
  const QWidget* top = window->window();
  if (auto* box = qobject_cast<TextBox*>(top->focusWidget()); box && !box->EndEntry()) return false;
  for (TextBox* box : top->findChildren<TextBox*>()) {
    if (box->LentToMenu() && box->window() == top && box != top->focusWidget() && !box->EndEntry()) return false;
  }
  return true;
}

bool TextBox::event(QEvent* event) {
  // Every way a user changes the text starts with one of these; the text
  // before the first of them is the value the box holds until one is taken.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::Drop:
      if (!isModified()) held_ = text();
      break;
    default:
      break;
  }
  return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  const int original = KeyAsciiOf(*event);
  if (original < 0) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  int keyAscii = original;
  emit KeyPress(keyAscii);
  if (keyAscii == 0) {
    event->accept();
    return;
  }
  if (keyAscii == original) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // The handler asked for another key: hand the box that one instead.
  int key = Qt::Key_unknown;
  QString text;
  switch (keyAscii) {
    case kEnter: key = Qt::Key_Return; text = QStringLiteral("\r"); break;
    case kBackspace: key = Qt::Key_Backspace; text = QStringLiteral("\b"); break;
    case kEscape: key = Qt::Key_Escape; text = QStringLiteral("\x1b"); break;
    default: {
      if (keyAscii < 32) {
        event->accept();
        return;
      }
      const char32_t code = char32_t(keyAscii);
      text = QString::fromUcs4(&code, 1);
      if (keyAscii < 127) key = QChar::toUpper(keyAscii);
      break;
    }
  }
  QKeyEvent replacement(QEvent::KeyPress, key, Qt::NoModifier, text);
  QLineEdit::keyPressEvent(&replacement);
  event->setAccepted(replacement.isAccepted());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  EndLending();
  QLineEdit::focusInEvent(event);
  if (!IsVisit(event->reason())) return;
  selectAll();
  keepSelectionOnClick_ = event->reason() == Qt::MouseFocusReason;
  emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  keepSelectionOnClick_ = false;
  QLineEdit::focusOutEvent(event);
  if (IsLentToMenu(event->reason())) {
    LendToMenu();
  } else if (IsVisit(event->reason())) {
    EndLending();
    emit LostFocus();
  }
}

void TextBox::mousePressEvent(QMouseEvent* event) {
  if (keepSelectionOnClick_) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  if (keepSelectionOnClick_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (keepSelectionOnClick_) {
    keepSelectionOnClick_ = false;
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace platform
