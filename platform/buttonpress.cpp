#include "platform/buttonpress.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <utility>

#include "platform/textbox.h"

namespace platform {

namespace {

// A release and a press of one key closer than this are the key held.
constexpr qint64 kSameStrokeMs = 20;
// A press while the key is down, within this time of its last press, is a
// repeat; longer than any repeat delay a desktop offers.
constexpr qint64 kRepeatWithinMs = 2500;

// An editable text of several lines: Enter there types a line.
bool TypesLines(const QWidget* widget) {
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  return false;
}

bool IsButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// Desktops that mark every repeat of a held key themselves.
bool DesktopMarksRepeats() {
  const QString name = QGuiApplication::platformName();
  return name.startsWith(QLatin1String("wayland")) || name == QLatin1String("windows") ||
         name == QLatin1String("cocoa");
}

// How much later `later` is than `earlier`, in ms. X stamps its events
// with 32 bits of milliseconds, which wrap every 49.7 days of the server's
// life; the difference of the two as 32 bits survives the wrap (events in
// hand are never weeks apart). Other desktops' stamps are small enough.
qint64 Since(quint64 later, quint64 earlier) { return qint32(quint32(later) - quint32(earlier)); }

// X events as Qt hands them to the native filters, in xcb's layout.
namespace xevent {

constexpr quint8 kKeyRelease = 3;

template <typename T>
T At(const void* event, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
  return value;
}

// Whether the key of X's code `code` is down now, asked of the X server
// through the library Qt's X platform has loaded (rather than linking it
// into every program); nothing where there is no X to ask.
std::optional<bool> AskKeyDown(quint32 code) {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || code > 255) return std::nullopt;
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return std::nullopt;
  struct Cookie {
    unsigned int sequence;
  };
  using Query = Cookie (*)(xcb_connection_t*);
  using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
  const auto query = reinterpret_cast<Query>(dlsym(xcb, "xcb_query_keymap"));
  const auto reply = reinterpret_cast<Reply>(dlsym(xcb, "xcb_query_keymap_reply"));
  std::optional<bool> down;
  if (query && reply) {
    if (void* answer = reply(connection, query(connection), nullptr)) {
      // 32 bytes of key bits after the reply's 8-byte head.
      down = (At<quint8>(answer, 8 + code / 8) >> (code % 8)) & 1;
      std::free(answer);
    }
  }
  dlclose(xcb);
  return down;
#else
  (void)code;
  return std::nullopt;
#endif
}

}  // namespace xevent

std::function<std::optional<bool>(quint32)>& KeyboardSource() {
  static std::function<std::optional<bool>(quint32)> source;
  return source;
}

std::optional<bool> KeyDownNow(quint32 code) {
  if (const std::optional<bool> down = xevent::AskKeyDown(code)) return down;
  if (KeyboardSource()) return KeyboardSource()(code);
  return std::nullopt;
}

// A leave handling that waits for the mouse press that moved the focus.
struct WaitingEntry {
  QPointer<QWidget> control;
  std::function<void()> end;
  Qt::MouseButtons buttons;
};

class PressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(QObject* parent) : QObject(parent), inferRepeats_(!DesktopMarksRepeats()) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        EndWaiting();
        if (receiver->isWidgetType()) return KeyPressed(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      case QEvent::KeyRelease:
        if (receiver->isWidgetType()) Key(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        // Before the widget the press went to hears of the release.
        if (receiver->isWidgetType() && waiting_.end) return MouseReleased(static_cast<QWidget*>(receiver));
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // A new press: the release waited for went where this never saw it.
        if (receiver->isWindowType()) EndWaiting();
        break;
      case QEvent::MouseMove:
        if (receiver->isWindowType() && waiting_.end &&
            !(static_cast<QMouseEvent*>(event)->buttons() & waiting_.buttons))
          EndWaiting();
        break;
      case QEvent::WindowDeactivate:
        EndWaiting();
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
          receiver->setProperty(kWasActive, true);
          QMetaObject::invokeMethod(this, [this] { NoteKeysGone(); }, Qt::QueuedConnection);
        }
        break;
      case QEvent::WindowActivate:
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) KeysBack();
        break;
      default:
        break;
    }
    return false;
  }

  // Qt gives a window blocked by a modal one no key event, not even a
  // release; X has delivered it all the same, and this sees it. X events
  // come here as Qt reads them, which may be before Qt delivers the press
  // they follow: their time stamps put them in order.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    using namespace xevent;
    if (!message || type != "xcb_generic_event_t") return false;
    const quint8 kind = At<quint8>(message, 0) & 0x7f;  // without the sent-by-a-client bit
    if (kind == kKeyRelease) KeyReleasedOnX(At<quint8>(message, 1), At<quint32>(message, 4));
    return false;
  }

  bool WentDown(const QKeyEvent& event) const {
    if (IsJudged(event)) return wentDown_;
    return !event.isAutoRepeat();
  }

  void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) {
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

  bool EndWaitingFor(const QWidget* control) {
    if (!waiting_.end || waiting_.control != control) return false;
    EndWaiting();
    return true;
  }

  void NoteRefusal() { ++refusals_; }

 private:
  // The last few releases of a key, oldest first.
  static constexpr size_t kKept = 16;
  static void Keep(std::deque<quint64>& list, quint64 time) {
    if (std::count(list.begin(), list.end(), time)) return;
    list.push_back(time);
    if (list.size() > kKept) list.pop_front();
  }

  struct KeyState {
    quint64 pressedAt = 0;
    bool down = false;             // from a press, with no release seen since
    bool letGoUnseen = false;      // let go while another program had the keys
    std::deque<quint64> releases;  // times the key came up, as Qt delivered them
    quint32 scanCode = 0;          // the desktop's code for the key, which its own releases carry
    QPointer<QWidget> window;      // where it last went down
  };

  bool IsJudged(const QKeyEvent& event) const {
    return &event == judged_ && event.type() == judgedType_ && event.timestamp() == judgedTime_;
  }

  // Whether the event's way through the widgets ends here: the repeat of
  // a held key that no box of the program's own takes.
  bool KeyPressed(QWidget* receiver, QKeyEvent* event) {
    if (!IsButtonKey(event->key())) return false;
    Key(receiver, event);
    if (wentDown_) return false;
    const KeyState& key = keys_[event->key()];
    const bool ownWindow = key.window && receiver->window() == key.window;
    // In its own window a box of the program's takes a held key (Enter
    // moves on), as a text one types lines; Qt's default buttons and the
    // program's buttons do not.
    if (ownWindow && (qobject_cast<TextBox*>(receiver) || TypesLines(receiver))) return false;
    if (ownWindow && event->key() == Qt::Key_Space && !qobject_cast<QAbstractButton*>(receiver)) return false;
    event->accept();
    return true;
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
      if (!event->isAutoRepeat()) {
        key.down = false;
        if (time != 0) Keep(key.releases, time);
      }
      return;
    }
    bool repeat = event->isAutoRepeat();
    if (inferRepeats_ && time != 0 && !repeat && !key.letGoUnseen) {
      // The key's last release before this press, if it came up since the
      // press before; X's releases of its code count too.
      std::optional<qint64> sinceUp;
      auto consider = [&](const std::deque<quint64>& releases) {
        for (quint64 at : releases) {
          const qint64 before = Since(time, at);
          if (before >= 0 && (key.pressedAt == 0 || Since(at, key.pressedAt) >= 0))
            sinceUp = sinceUp ? std::min(*sinceUp, before) : before;
        }
      };
      consider(key.releases);
      if (key.scanCode != 0) consider(xReleases_[key.scanCode]);
      if (sinceUp) {
        repeat = *sinceUp < kSameStrokeMs;
      } else if (key.pressedAt != 0) {  // still down
        const qint64 sincePress = Since(time, key.pressedAt);
        repeat = sincePress >= 0 && sincePress <= kRepeatWithinMs;
      }
    }
    key.letGoUnseen = false;
    key.pressedAt = time;
    key.down = true;
    wentDown_ = !repeat;
    if (wentDown_) key.window = receiver->window();
  }

  // Every release X reports, by the key's code, also for a key whose code
  // Qt has not told yet: the first press of a run may come after it.
  void KeyReleasedOnX(quint8 code, quint32 time) {
    if (time != 0) Keep(xReleases_[code], time);
  }

  // The program's windows all lost the keys: another program has them.
  void NoteKeysGone() {
    if (!QApplication::activeWindow()) keysGone_ = true;
  }

  // The keys came back: a key let go meanwhile went up where this never
  // saw it. X tells which keys are down now; where nothing tells, the key
  // is as it was.
  void KeysBack() {
    if (!std::exchange(keysGone_, false)) return;
    for (auto& [name, key] : keys_) {
      if (!key.down) continue;
      const std::optional<bool> down = key.scanCode ? KeyDownNow(key.scanCode) : std::nullopt;
      if (down && !*down) {
        key.down = false;
        key.letGoUnseen = true;
      }
    }
  }

  // The press is over (or something else came first): the leave handling
  // waiting for it runs, once.
  void EndWaiting() {
    if (!waiting_.end) return;
    WaitingEntry entry = std::exchange(waiting_, {});
    if (entry.control) entry.end();
  }

  bool MouseReleased(QWidget* receiver) {
    const int refusalsBefore = refusals_;
    const QPointer<QWidget> alive = receiver;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    const bool down = button && button->isDown();
    EndWaiting();
    if (!alive) return true;
    if (!button) return false;
    // A refused entry stops the click: the button comes up unclicked. A
    // message took the focus and with it the button's pressed state: the
    // release decides as usual, clicking over the button only.
    if (refusals_ != refusalsBefore) button->setDown(false);
    else if (down && !button->isDown() && button->isVisible() && button->isEnabled()) button->setDown(true);
    return false;
  }

  const bool inferRepeats_;

  std::map<int, KeyState> keys_;
  std::map<quint32, std::deque<quint64>> xReleases_;
  bool keysGone_ = false;
  const QKeyEvent* judged_ = nullptr;
  QEvent::Type judgedType_ = QEvent::None;
  quint64 judgedTime_ = 0;
  QPointer<QWidget> judgedAt_;
  bool wentDown_ = false;

  WaitingEntry waiting_;
  int refusals_ = 0;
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
  watch->setObjectName(QStringLiteral("buttonPressWatch"));
  qApp->installEventFilter(watch);
  qApp->installNativeEventFilter(watch);
}

bool KeyWentDown(const QKeyEvent& event) {
  if (const PressWatch* watch = TheWatch()) return watch->WentDown(event);
  return !event.isAutoRepeat();
}

void EndEntryWhenLeft(QWidget* control, Qt::FocusReason reason, std::function<void()> end) {
  if (PressWatch* watch = TheWatch()) return watch->Wait(control, reason, std::move(end));
  end();
}

bool EndWaitingEntry(const QWidget* control) {
  PressWatch* watch = TheWatch();
  return watch && watch->EndWaitingFor(control);
}

void SetKeyboardSource(std::function<std::optional<bool>(quint32 code)> source) {
  KeyboardSource() = std::move(source);
}

void NoteRefusedEntry() {
  if (PressWatch* watch = TheWatch()) watch->NoteRefusal();
}

}  // namespace platform
