#include "platform/heldclick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace platform {

bool HeldClick::Event(QObject* receiver, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
      // Another button let go: the click goes on while its own is down.
      if (StillDown(static_cast<QMouseEvent*>(event)->buttons())) break;
      // Before the widget the press went to hears of the release.
      if (receiver->isWidgetType() && (waiting_.end || held_.button)) return MouseReleased(static_cast<QWidget*>(receiver));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // Another button pressed during a held click changes nothing of it.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (StillDown(mouse->buttons() & ~mouse->button())) break;
      // A new press: the release waited for went where this never saw it.
      if (receiver->isWindowType()) {
        EndWaiting();
        held_ = {};
      } else if (auto* button = qobject_cast<QAbstractButton*>(receiver); button && mouse->button() == Qt::LeftButton) {
        held_ = {button, false};
      }
      break;
    }
    case QEvent::MouseMove:
      // The desktop's motion carries the buttons down with it: where none
      // of the click's is, the click is over (its release went where Qt
      // never heard it).
      if (receiver->isWindowType() && (waiting_.end || held_.button) &&
          !StillDown(static_cast<QMouseEvent*>(event)->buttons()))
        EndClick();
      // A cancelled click stays cancelled: moving back over the button does
      // not press it in again.
      if (held_.cancelled && receiver == held_.button) return true;
      break;
    case QEvent::Close:
      // Closing the window under a held click closes it as without the
      // click, and leaves none of its buttons pressed in.
      if (held_.button && receiver->isWidgetType() && held_.button->window() == receiver) CancelClick();
      break;
    case QEvent::Hide:
      // A click ends with its button's window, however that closes or hides
      // (the desktop may close it under the mouse, and Qt then never hears
      // the release): shown again, it takes no key for a click it no longer
      // shows. The entry the click left open is dropped, as closing the
      // window drops any.
      if (held_.button && receiver == held_.button) {
        CancelClick();
        held_ = {};
      }
      if (waiting_.end && (!waiting_.control || waiting_.control->window()->isHidden())) waiting_ = {};
      break;
    case QEvent::WindowDeactivate:
      EndWaiting();
      break;
    default:
      break;
  }
  return false;
}

void HeldClick::Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) {
  // A press still waiting ends first: one press moves the focus once.
  EndWaiting();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  if (reason != Qt::MouseFocusReason || buttons == Qt::NoButton ||
      !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
    end();
    return;
  }
  waiting_ = {control, std::move(end), buttons};
}

bool HeldClick::EndWaitingFor(const QWidget* control) {
  if (!waiting_.end || waiting_.control != control) return false;
  return EndWaiting();
}

// The mouse buttons X's key event says were down when the key went down or
// up (its state mask, which Qt keeps as the native modifiers): however late
// the program gets to the key, that moment decides. Nothing where the event
// is not X's.
std::optional<Qt::MouseButtons> HeldClick::ButtonsAtKey(const QKeyEvent& event) const {
  if (!keysCarryButtons_ || event.nativeScanCode() == 0) return std::nullopt;
  const quint32 state = event.nativeModifiers();
  Qt::MouseButtons buttons;
  buttons.setFlag(Qt::LeftButton, state & 0x100);
  buttons.setFlag(Qt::MiddleButton, state & 0x200);
  buttons.setFlag(Qt::RightButton, state & 0x400);
  return buttons;
}

bool HeldClick::StillDown(Qt::MouseButtons down) const {
  return (held_.button && (down & Qt::LeftButton)) || (waiting_.end && (down & waiting_.buttons));
}

// The click is over: its button comes up unclicked and the entry it left
// open ends.
void HeldClick::EndClick() {
  if (held_.button && held_.button->isDown()) held_.button->setDown(false);
  held_ = {};
  EndWaiting();
}

bool HeldClick::InClick(const QKeyEvent& key) {
  // A window closed under the mouse takes its click with it.
  if (!(held_.button && !held_.button->window()->isHidden()) && !waiting_.end) return false;
  if (const std::optional<Qt::MouseButtons> down = ButtonsAtKey(key)) {
    if (StillDown(*down)) return true;
    // The desktop says the mouse was up: the click ended with it, also one
    // whose release Qt never heard (let go where no window of the program
    // had the mouse).
    EndClick();
    return false;
  }
  return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// The button comes up unclicked, and the entry the click left open ends
// when the mouse is let go, as without the key.
void HeldClick::CancelClick() {
  held_.cancelled = true;
  if (held_.button && held_.button->isDown()) held_.button->setDown(false);
}

// The leave handling waiting runs, once. A window closed meanwhile ends
// nothing, as closing it ends no entry without the click.
bool HeldClick::EndWaiting() {
  if (!waiting_.end) return false;
  WaitingEntry entry = std::exchange(waiting_, {});
  if (!entry.control || entry.control->window()->isHidden()) return false;
  entry.end();
  return true;
}

bool HeldClick::MouseReleased(QWidget* receiver) {
  const Click held = std::exchange(held_, {});
  const int refusalsBefore = refusals_;
  const QPointer<QWidget> alive = receiver;
  auto* button = qobject_cast<QAbstractButton*>(receiver);
  const bool down = button && button->isDown();
  EndWaiting();
  if (!alive) return true;
  if (!button) return false;
  // A refused entry or a key during the click stops it: the button comes up
  // unclicked. A message took the focus and with it the button's pressed
  // state: the release decides as usual, clicking over the button only.
  if (refusals_ != refusalsBefore || (held.cancelled && held.button == button)) button->setDown(false);
  else if (down && !button->isDown() && button->isVisible() && button->isEnabled()) button->setDown(true);
  return false;
}

}  // namespace platform
