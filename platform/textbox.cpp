#include "platform/textbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>
#include <QGuiApplication>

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
  WatchButtonPresses();
  connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
  connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
}

// The focus may change while the base classes tear the box down.
TextBox::~TextBox() {
  EndLending();
  disconnect(windowFocusWatch_);
}

void TextBox::LendToMenu() {
  if (LentToMenu()) return;
  lentWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Back to the box, into a menu, into a window a menu command opened, or
    // out of the program: the entry still waits.
    if (!now || now == this || InMenu(now) || now->window() != window()) return;
    EndLending();
    EndTyping();
  });
}

void TextBox::EndLending() {
  if (lentWatch_) disconnect(lentWatch_);
  lentWatch_ = {};
}

QString TextBox::HeldText() const { return isModified() ? held_ : text(); }

void TextBox::Hold() {
  typed_ = false;
  setModified(false);
}

void TextBox::EndTyping() {
  typed_ = false;
  emit LostFocus();
}

void TextBox::GiveBack() { GiveBack(HeldText()); }

void TextBox::GiveBack(const QString& held) {
  refused_ = true;
  typed_ = false;
  NoteRefusedEntry();
  setText(held);
}

bool TextBox::EndEntry() {
  refused_ = false;
  // A leave waiting for the mouse press that moved the focus ends now.
  if (!EndWaitingEntry(this)) {
    if (!isModified()) return true;
    EndTyping();
  }
  return !refused_;
}

bool TextBox::EndEntryIn(const QWidget* window) {
  if (!window) return true;
  const QWidget* top = window->window();
  if (auto* box = qobject_cast<TextBox*>(top->focusWidget()); box && !box->EndEntry()) return false;
  // Every other box of the window whose entry never ended: one waiting for
  // a menu command, or one the focus left while the window was not active.
  for (TextBox* box : top->findChildren<TextBox*>()) {
    if (box->typed_ && box->window() == top && box != top->focusWidget() && !box->EndEntry()) return false;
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
  WatchWindowFocus();
  // The window coming back gives the focus to the box it moved to while
  // the window was not active: for that box it is a new visit (the first
  // time a window comes up is none).
  const bool visit = IsVisit(event->reason()) || (event->reason() == Qt::ActiveWindowFocusReason && !visiting_ &&
                                                  window()->property(kWasActive).toBool());
  visiting_ = true;
  if (!visit) return;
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
    Leave(event->reason());
  }
}

void TextBox::Leave(Qt::FocusReason reason) {
  visiting_ = false;
  EndLending();
  EndEntryWhenLeft(this, reason, [this] { EndTyping(); });
}

void TextBox::WatchWindowFocus() {
  QWindow* handle = window()->windowHandle();
  if (!handle || handle == watchedWindow_) return;
  disconnect(windowFocusWatch_);
  watchedWindow_ = handle;
  // Qt moves the focus of a window that is not active without telling the
  // box it had: the box is left all the same, and its entry ends.
  windowFocusWatch_ = connect(handle, &QWindow::focusObjectChanged, this, [this](QObject* now) {
    if (!visiting_ || now == this || window()->isActiveWindow() || LentToMenu()) return;
    // Only a move to another control of the window on the screen: a window
    // that hides or closes clears its focus, and that leaves nothing.
    auto* widget = qobject_cast<QWidget*>(now);
    if (!widget || widget->window() != window() || !window()->isVisible() || InMenu(widget)) return;
    Leave(QGuiApplication::mouseButtons() != Qt::NoButton ? Qt::MouseFocusReason : Qt::OtherFocusReason);
  });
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
