#include "platform/buttonpress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <utility>

namespace platform {

namespace {

// A release and a press of one key closer than this are the key held.
constexpr quint64 kSameStrokeMs = 20;
// A press while the key is down, within this time of its last press, is a
// repeat; longer than any repeat delay a desktop offers. A key whose
// release went to another program is taken as up again after it.
constexpr quint64 kRepeatWithinMs = 2500;

bool IsButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// Once the event in hand is done with, as the release would have clicked.
void ClickLater(const QPointer<QAbstractButton>& button) {
  QMetaObject::invokeMethod(
      button.data(),
      [button] {
        if (button && button->isEnabled() && button->isVisible()) button->click();
      },
      Qt::QueuedConnection);
}

class PressWatch : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (receiver->isWidgetType()) Key(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      // The mouse as the desktop delivers it to a window, before the focus
      // moves and whether or not a widget gets it.
      case QEvent::MouseButtonPress:
        if (receiver->isWindowType() && event->spontaneous()) {
          const auto* mouse = static_cast<QMouseEvent*>(event);
          press = {static_cast<QWindow*>(receiver), mouse->button(), mouse->timestamp(), refusals};
          // The release waited for went astray: a new press begins.
          if (waiting && mouse->button() == waitingFor) std::exchange(waiting, nullptr)->setDown(false);
        }
        break;
      case QEvent::MouseButtonRelease:
        if (receiver->isWindowType() && event->spontaneous()) Release(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::WindowBlocked:
        if (receiver == press.window && press.pending) press.blocked = true;
        break;
      default:
        break;
    }
    return false;
  }

  bool WentDown(const QKeyEvent& event) const {
    if (IsJudged(event)) return wentDown_;
    return !event.isAutoRepeat();
  }

  // The last mouse press a window got.
  struct Press {
    QPointer<QWindow> window;
    Qt::MouseButton button = Qt::NoButton;
    quint64 time = 0;
    int refusals = 0;
    bool pending = true;   // not yet seen by a button
    bool blocked = false;  // a modal window came up while it was delivered
  };
  Press press;
  int refusals = 0;
  // A button pressed in, whose release the desktop gives its window only.
  QPointer<QAbstractButton> waiting;
  Qt::MouseButton waitingFor = Qt::NoButton;
  bool waitingRefused = false;

 private:
  struct KeyState {
    bool down = false;
    quint64 pressedAt = 0;
    quint64 releasedAt = 0;
  };

  bool IsJudged(const QKeyEvent& event) const {
    return &event == judged_ && event.type() == judgedType_ && event.timestamp() == judgedTime_;
  }

  void Key(QWidget* receiver, const QKeyEvent* event) {
    if (!IsButtonKey(event->key())) return;
    // The same event on its way up to the parents is judged once. Only its
    // way up tells: the next event may lie where this one lay.
    if (IsJudged(*event) && judgedAt_ && receiver != judgedAt_ && receiver->isAncestorOf(judgedAt_)) return;
    judged_ = event;
    judgedType_ = event->type();
    judgedTime_ = event->timestamp();
    judgedAt_ = receiver;
    KeyState& key = keys_[event->key()];
    // Time stamps of 0 are unknown: only the repeat mark tells then.
    const quint64 time = event->timestamp();
    if (event->type() == QEvent::KeyRelease) {
      wentDown_ = false;
      if (event->isAutoRepeat()) return;
      key.down = false;
      key.releasedAt = time;
      return;
    }
    bool repeat = event->isAutoRepeat();
    if (time != 0 && !repeat) {
      if (key.down)
        repeat = key.pressedAt != 0 && time >= key.pressedAt && time - key.pressedAt <= kRepeatWithinMs;
      else
        repeat = key.releasedAt != 0 && time >= key.releasedAt && time - key.releasedAt < kSameStrokeMs;
    }
    key.down = true;
    key.pressedAt = time;
    wentDown_ = !repeat;
  }

  void Release(const QMouseEvent* event) {
    if (!waiting || event->button() != waitingFor) return;
    const QPointer<QAbstractButton> button = std::exchange(waiting, nullptr);
    button->setDown(false);
    // Released elsewhere, the click is cancelled, as Qt cancels one.
    if (waitingRefused || !button->rect().contains(button->mapFromGlobal(event->globalPosition().toPoint()))) return;
    ClickLater(button);
  }

  std::map<int, KeyState> keys_;
  const QKeyEvent* judged_ = nullptr;
  QEvent::Type judgedType_ = QEvent::None;
  quint64 judgedTime_ = 0;
  QPointer<QWidget> judgedAt_;
  bool wentDown_ = false;
};

QPointer<PressWatch>& TheWatch() {
  static QPointer<PressWatch> watch;
  return watch;
}

}  // namespace

void WatchButtonPresses() {
  QPointer<PressWatch>& watch = TheWatch();
  if (watch || !qApp) return;
  watch = new PressWatch(qApp);
  qApp->installEventFilter(watch);
}

bool KeyWentDown(const QKeyEvent& event) {
  if (const PressWatch* watch = TheWatch()) return watch->WentDown(event);
  return !event.isAutoRepeat();
}

void FinishPressWithLostRelease(QAbstractButton& button, const QMouseEvent& event) {
  PressWatch* watch = TheWatch();
  if (!watch) return;
  PressWatch::Press& press = watch->press;
  // Only the press the desktop delivered last, on its way to this button.
  if (!press.pending || press.button != event.button() || press.time != event.timestamp() || !press.window ||
      press.window != button.window()->windowHandle())
    return;
  press.pending = false;
  if (!button.isDown()) return;
  const bool up = !(QGuiApplication::mouseButtons() & event.button());
  // A window blocked by a modal one loses the press's release: Qt gives it
  // to no widget, and the button would stay pressed in, unclicked.
  if (!press.blocked && !up) return;
  const bool refused = watch->refusals != press.refusals;
  if (!up) {
    watch->waiting = &button;
    watch->waitingFor = event.button();
    watch->waitingRefused = refused;
    return;
  }
  button.setDown(false);
  if (!refused) ClickLater(&button);
}

void NoteRefusedEntry() {
  if (PressWatch* watch = TheWatch()) ++watch->refusals;
}

}  // namespace platform
