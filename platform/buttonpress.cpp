#include "platform/buttonpress.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A release and a press of one key closer than this are the key held.
constexpr quint64 kSameStrokeMs = 20;
// A press while the key is down, within this time of its last press, is a
// repeat; longer than any repeat delay a desktop offers. A key whose
// release went to another program is taken as up again after it.
constexpr quint64 kRepeatWithinMs = 2500;

bool IsButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// Desktops that mark every repeat of a held key themselves.
bool DesktopMarksRepeats() {
  const QString name = QGuiApplication::platformName();
  return name.startsWith(QLatin1String("wayland")) || name == QLatin1String("windows") ||
         name == QLatin1String("cocoa");
}

// Once the event in hand is done with, as the release would have clicked.
void ClickLater(const QPointer<QAbstractButton>& button) {
  QMetaObject::invokeMethod(
      button.data(),
      [button] {
        if (button && button->isEnabled() && button->isVisible()) button->click();
      },
      Qt::QueuedConnection);
}

// X events as Qt hands them to the native filters, in xcb's layout: the
// core protocol's 32 bytes, and for a generic event a full sequence number
// at byte 32 that pushes the rest of the event on by four bytes.
namespace xevent {

constexpr quint8 kKeyRelease = 3;
constexpr quint8 kButtonRelease = 5;
constexpr quint8 kGeneric = 35;
constexpr quint16 kInputButtonRelease = 5;  // the input extension's ButtonRelease

template <typename T>
T At(const void* event, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
  return value;
}

Qt::MouseButton ButtonOf(quint32 number) {
  switch (number) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: return Qt::NoButton;
  }
}

// The major opcode that marks the input extension's events on the
// application's X connection, or -1 where there is none to ask (then any
// generic event of that shape is taken for one).
int AskInputOpcode() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return -1;
  // Qt's X platform has loaded the X library: ask through it rather than
  // linking it into every program.
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return -1;
  struct Cookie {
    unsigned int sequence;
  };
  using Query = Cookie (*)(xcb_connection_t*, quint16, const char*);
  using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
  const auto query = reinterpret_cast<Query>(dlsym(xcb, "xcb_query_extension"));
  const auto reply = reinterpret_cast<Reply>(dlsym(xcb, "xcb_query_extension_reply"));
  int opcode = -1;
  if (query && reply) {
    static const char kName[] = "XInputExtension";
    if (void* answer = reply(connection, query(connection, sizeof kName - 1, kName), nullptr)) {
      if (At<quint8>(answer, 8)) opcode = At<quint8>(answer, 9);  // present, major opcode
      std::free(answer);
    }
  }
  dlclose(xcb);
  return opcode;
#else
  return -1;
#endif
}

}  // namespace xevent

class PressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(QObject* parent) : QObject(parent), inferRepeats_(!DesktopMarksRepeats()) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (receiver->isWidgetType()) Key(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      // The mouse as the desktop delivers it to a window, before the focus
      // moves and whether or not a widget gets it.
      case QEvent::MouseButtonPress:
        if (receiver->isWindowType() && event->spontaneous())
          MousePress(static_cast<QWindow*>(receiver), *static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        if (receiver->isWindowType() && event->spontaneous()) MouseRelease(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseMove:
        if (receiver->isWindowType() && event->spontaneous()) MouseMove(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::WindowBlocked:
        for (Press& press : presses_)
          if (press.window == receiver) press.blocked = true;
        break;
      default:
        break;
    }
    return false;
  }

  // Qt gives a window blocked by a modal one no key or mouse event, not
  // even a release; X has delivered it all the same, and this sees it. X
  // events come here as Qt reads them, which may be before Qt delivers the
  // press they follow: their time stamps put them in order.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    using namespace xevent;
    if (!message || type != "xcb_generic_event_t") return false;
    const quint8 kind = At<quint8>(message, 0) & 0x7f;  // without the sent-by-a-client bit
    if (kind == kKeyRelease) {
      KeyReleasedOnX(At<quint8>(message, 1), At<quint32>(message, 4));
    } else if (kind == kButtonRelease) {
      ButtonReleasedOnX(At<quint8>(message, 1), At<quint32>(message, 4), At<qint16>(message, 20),
                        At<qint16>(message, 22));
    } else if (kind == kGeneric && At<quint16>(message, 8) == kInputButtonRelease &&
               32 + 4 * quint64(At<quint32>(message, 4)) >= 44 && IsInputExtension(At<quint8>(message, 1))) {
      // Time, button number, then the position on the screen in 16.16 fixed point.
      ButtonReleasedOnX(At<quint32>(message, 16), At<quint32>(message, 12), At<qint32>(message, 36) / 65536.0,
                        At<qint32>(message, 40) / 65536.0);
    }
    return false;
  }

  bool WentDown(const QKeyEvent& event) const {
    if (IsJudged(event)) return wentDown_;
    return !event.isAutoRepeat();
  }

  void FinishPress(QAbstractButton& button, const QMouseEvent& event) {
    const QWindow* window = button.window()->windowHandle();
    // Only a press the desktop delivered to this button's window.
    const auto found = std::find_if(presses_.begin(), presses_.end(), [&](const Press& press) {
      return press.window && press.window == window && press.button == event.button() &&
             press.time == event.timestamp();
    });
    if (found == presses_.end()) return;
    const Press press = *found;
    presses_.erase(found);
    // A press delivered with no window coming up gets its release as usual.
    if (!button.isDown() || !press.blocked) return;
    const bool refused = refusals_ != press.refusals;
    const quint64 next = NextPressAfter(press);
    const ButtonEdge* release = ReleaseOf(press, next);
    // With a later press of the button, it was let go in between, seen or not.
    const bool pressedAgain = next != kNever;
    if (!release && !pressedAgain && (QGuiApplication::mouseButtons() & event.button())) {
      // Still held: the release comes, to this window, once the mouse is let go.
      waiting_ = &button;
      waitingFor_ = event.button();
      waitingRefused_ = refused;
      return;
    }
    button.setDown(false);
    // Where the release went unseen, the mouse was let go where it was pressed.
    const bool over = !release || Over(button, release->at);
    if (!refused && over) ClickLater(&button);
  }

  void NoteRefusal() { ++refusals_; }

 private:
  // The last few of a kind, oldest first.
  static constexpr size_t kKept = 16;
  template <typename T>
  static void Keep(std::deque<T>& list, T item) {
    list.push_back(std::move(item));
    if (list.size() > kKept) list.pop_front();
  }

  struct KeyState {
    quint64 pressedAt = 0;
    std::deque<quint64> releases;  // times the key came up
    quint32 scanCode = 0;          // the desktop's code for the key, which its own releases carry
  };

  // A mouse press a window got, until a button takes it up. One for each
  // window: a press on a message does not replace the press whose message
  // it answers.
  struct Press {
    QPointer<QWindow> window;
    Qt::MouseButton button = Qt::NoButton;
    quint64 time = 0;
    int refusals = 0;
    bool blocked = false;  // a modal window came up while it was delivered
  };

  struct ButtonEdge {  // a mouse button going down or up
    Qt::MouseButton button = Qt::NoButton;
    quint64 time = 0;
    QPointF at;  // on the screen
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
    if (event->nativeScanCode() != 0) key.scanCode = event->nativeScanCode();
    // Time stamps of 0 are unknown: only the repeat mark tells then.
    const quint64 time = event->timestamp();
    if (event->type() == QEvent::KeyRelease) {
      wentDown_ = false;
      if (!event->isAutoRepeat() && time != 0) Keep(key.releases, time);
      return;
    }
    bool repeat = event->isAutoRepeat();
    if (inferRepeats_ && time != 0 && !repeat) {
      // The key's last release before this press, if it came up since the press before.
      quint64 up = 0;
      for (quint64 at : key.releases)
        if (at <= time && at >= key.pressedAt) up = std::max(up, at);
      if (up != 0)
        repeat = time - up < kSameStrokeMs;
      else  // still down
        repeat = key.pressedAt != 0 && time >= key.pressedAt && time - key.pressedAt <= kRepeatWithinMs;
    }
    key.pressedAt = time;
    wentDown_ = !repeat;
  }

  void KeyReleasedOnX(quint8 code, quint32 time) {
    for (auto& [name, key] : keys_)
      if (key.scanCode == code && time != 0 && !std::count(key.releases.begin(), key.releases.end(), time))
        Keep(key.releases, quint64(time));
  }

  bool IsInputExtension(quint8 opcode) {
    if (inputOpcode_ == kNotAsked) inputOpcode_ = xevent::AskInputOpcode();
    return inputOpcode_ < 0 || opcode == inputOpcode_;
  }

  void ButtonReleasedOnX(quint32 number, quint32 time, qreal x, qreal y) {
    const Qt::MouseButton button = xevent::ButtonOf(number);
    if (button == Qt::NoButton) return;
    QPointF at(x, y);
    // X counts the screen's own pixels, Qt the scaled ones.
    if (const QScreen* screen = QGuiApplication::screenAt(at.toPoint()); screen && screen->devicePixelRatio() != 1.0) {
      const QPointF origin = screen->geometry().topLeft();
      at = (at - origin) / screen->devicePixelRatio() + origin;
    }
    Keep(releases_, ButtonEdge{button, time, at});
  }

  static constexpr quint64 kNever = std::numeric_limits<quint64>::max();

  // When the button of a press went down next, in any window; kNever.
  quint64 NextPressAfter(const Press& press) const {
    quint64 next = kNever;
    for (const ButtonEdge& other : pressTimes_)
      if (other.button == press.button && other.time > press.time) next = std::min(next, other.time);
    return next;
  }

  // The release that ended a press: the first of its button after it, and
  // before the button's next press (whose own release it is otherwise).
  const ButtonEdge* ReleaseOf(const Press& press, quint64 next) const {
    if (press.time == 0) return nullptr;
    const ButtonEdge* first = nullptr;
    for (const ButtonEdge& release : releases_)
      if (release.button == press.button && release.time >= press.time && release.time < next &&
          (!first || release.time < first->time))
        first = &release;
    return first;
  }

  static bool Over(const QAbstractButton& button, QPointF global) {
    return button.rect().contains(button.mapFromGlobal(global.toPoint()));
  }

  // The release waited for is not coming: the button comes up, unclicked.
  void CancelWaiting() {
    if (const QPointer<QAbstractButton> button = std::exchange(waiting_, nullptr)) button->setDown(false);
  }

  void MousePress(QWindow* window, const QMouseEvent& event) {
    // The release waited for went astray: a new press begins.
    if (event.button() == waitingFor_) CancelWaiting();
    std::erase_if(presses_, [window](const Press& press) { return !press.window || press.window == window; });
    Press press;
    press.window = window;
    press.button = event.button();
    press.time = event.timestamp();
    press.refusals = refusals_;
    presses_.push_back(press);
    Keep(pressTimes_, ButtonEdge{event.button(), event.timestamp(), event.globalPosition()});
  }

  void MouseRelease(const QMouseEvent& event) {
    Keep(releases_, ButtonEdge{event.button(), event.timestamp(), event.globalPosition()});
    if (!waiting_ || event.button() != waitingFor_) return;
    const QPointer<QAbstractButton> button = waiting_;
    CancelWaiting();
    // Released elsewhere, the click is cancelled, as Qt cancels one.
    if (!waitingRefused_ && Over(*button, event.globalPosition())) ClickLater(button);
  }

  void MouseMove(const QMouseEvent& event) {
    // The mouse moves with the button up: its release went where this
    // program never saw it, and the click is cancelled.
    if (!(event.buttons() & waitingFor_)) CancelWaiting();
  }

  const bool inferRepeats_;
  static constexpr int kNotAsked = -2;
  int inputOpcode_ = kNotAsked;

  std::map<int, KeyState> keys_;
  const QKeyEvent* judged_ = nullptr;
  QEvent::Type judgedType_ = QEvent::None;
  quint64 judgedTime_ = 0;
  QPointer<QWidget> judgedAt_;
  bool wentDown_ = false;

  std::vector<Press> presses_;
  std::deque<ButtonEdge> releases_;
  std::deque<ButtonEdge> pressTimes_;  // every window's presses, for their time
  int refusals_ = 0;
  // A button pressed in, whose release the desktop gives its window only.
  QPointer<QAbstractButton> waiting_;
  Qt::MouseButton waitingFor_ = Qt::NoButton;
  bool waitingRefused_ = false;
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
  qApp->installNativeEventFilter(watch);
}

bool KeyWentDown(const QKeyEvent& event) {
  if (const PressWatch* watch = TheWatch()) return watch->WentDown(event);
  return !event.isAutoRepeat();
}

void FinishPressWithLostRelease(QAbstractButton& button, const QMouseEvent& event) {
  if (PressWatch* watch = TheWatch()) watch->FinishPress(button, event);
}

void NoteRefusedEntry() {
  if (PressWatch* watch = TheWatch()) watch->NoteRefusal();
}

}  // namespace platform
