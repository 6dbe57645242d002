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
#include <QThread>
#include <QWindow>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/textbox.h"

namespace platform {

namespace {

// X stamps a repeat's release and press with its clock in turn, which may
// tick between the two.
constexpr qint64 kOneStampMs = 1;
// How the keyboard repeats where nothing tells: the shortest delay desktops
// offer, so no repeat is taken for a new press.
constexpr KeyRepeat kUntoldRepeat{150, 25};

// An editable text of several lines: Enter there types a line.
bool TypesLines(const QWidget* widget) {
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  return false;
}

bool IsButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// Keys that only change what another key means: they do nothing of their
// own, held or not, and a click goes on under them.
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

// The window a widget's keys count in. A completion list has the keys
// while it shows, but hands each one on to the box it completes (its focus
// proxy), so its keys count in that box's window. Any other popup (a menu,
// a combo box's list) is a window of its own: the press that opened it
// went down elsewhere, and a key that goes down in it is done with when it
// closes.
QWidget* HomeWindow(QWidget* widget) {
  QWidget* window = widget->window();
  for (int depth = 0; depth < 16 && window->windowType() == Qt::Popup; ++depth) {
    QWidget* box = window->focusProxy();
    if (!box || box->window() == window) break;
    window = box->window();
  }
  return window;
}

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

constexpr quint8 kKeyPress = 2;
constexpr quint8 kKeyRelease = 3;

template <typename T>
T At(const void* event, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
  return value;
}

// The X server's reply to the request xcb names `request`, made with
// `args`, asked through the library Qt's X platform has loaded (rather
// than linking it into every program); the caller frees it. Null where
// there is no X to ask.
template <typename... Args>
void* AskX(const char* library, const char* request, Args... args) {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return nullptr;
  void* xcb = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return nullptr;
  struct Cookie {
    unsigned int sequence;
  };
  using Query = Cookie (*)(xcb_connection_t*, Args...);
  using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
  const auto query = reinterpret_cast<Query>(dlsym(xcb, request));
  const auto reply = reinterpret_cast<Reply>(dlsym(xcb, (std::string(request) + "_reply").c_str()));
  void* answer = query && reply ? reply(connection, query(connection, args...), nullptr) : nullptr;
  dlclose(xcb);
  return answer;
#else
  (void)library;
  (void)request;
  ((void)args, ...);
  return nullptr;
#endif
}

// Whether the key of X's code `code` is down now; nothing where there is
// no X to ask.
std::optional<bool> AskKeyDown(quint32 code) {
  if (code > 255) return std::nullopt;
  void* answer = AskX("libxcb.so.1", "xcb_query_keymap");
  if (!answer) return std::nullopt;
  // 32 bytes of key bits after the reply's 8-byte head.
  const bool down = (At<quint8>(answer, 8 + code / 8) >> (code % 8)) & 1;
  std::free(answer);
  return down;
}

// How the keyboard repeats a held key, as the X server's keyboard
// extension tells (the user sets it); nothing where there is no X to ask.
struct XRepeat {
  KeyRepeat timing;
  bool on = true;                  // X repeats held keys at all
  std::array<quint8, 32> keys{};   // a bit for each key code that repeats
};
std::optional<XRepeat> AskRepeat() {
  constexpr quint16 kCoreKeyboard = 0x100;
  void* answer = AskX("libxcb-xkb.so.1", "xcb_xkb_get_controls", kCoreKeyboard);
  if (!answer) return std::nullopt;
  XRepeat repeat;
  repeat.timing = {At<quint16>(answer, 20), At<quint16>(answer, 22)};
  repeat.on = At<quint32>(answer, 56) & 1;  // the RepeatKeys control
  std::memcpy(repeat.keys.data(), static_cast<const char*>(answer) + 60, repeat.keys.size());
  std::free(answer);
  return repeat;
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

std::function<std::optional<KeyRepeat>()>& RepeatSource() {
  static std::function<std::optional<KeyRepeat>()> source;
  return source;
}

// A leave handling that waits for the mouse press that moved the focus.
struct WaitingEntry {
  QPointer<QWidget> control;
  std::function<void()> end;
  Qt::MouseButtons buttons;
};

// A button the mouse went down on and is still held on.
struct HeldClick {
  QPointer<QAbstractButton> button;
  bool cancelled = false;  // a key came first: the release clicks nothing
};

class PressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(QObject* parent) : QObject(parent), inferRepeats_(!DesktopMarksRepeats()) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (receiver->isWidgetType() && HandOnFromClosedPopup(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event)))
          return true;
        break;
      default:
        break;
    }
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        if (receiver->isWidgetType()) return ShortcutOffered(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      case QEvent::KeyPress:
        if (receiver->isWidgetType()) return KeyPressed(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      case QEvent::KeyRelease:
        if (receiver->isWidgetType()) return KeyReleased(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        // Another button let go: the click goes on while its own is down.
        if (ClickStillDown(static_cast<QMouseEvent*>(event)->buttons())) break;
        // Before the widget the press went to hears of the release.
        if (receiver->isWidgetType() && (waiting_.end || held_.button)) return MouseReleased(static_cast<QWidget*>(receiver));
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        // Another button pressed during a held click changes nothing of it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (ClickStillDown(mouse->buttons() & ~mouse->button())) break;
        // A new press: the release waited for went where this never saw it.
        if (receiver->isWindowType()) {
          EndWaiting();
          held_ = {};
        } else if (auto* button = qobject_cast<QAbstractButton*>(receiver);
                   button && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          held_ = {button, false};
        }
        break;
      }
      case QEvent::MouseMove:
        // The desktop's motion carries the buttons down with it: where none
        // of the click's is, the click is over (its release went where Qt
        // never heard it).
        if (receiver->isWindowType() && (waiting_.end || held_.button) &&
            !ClickStillDown(static_cast<QMouseEvent*>(event)->buttons()))
          EndClick();
        // A cancelled click stays cancelled: moving back over the button
        // does not press it in again.
        if (held_.cancelled && receiver == held_.button) return true;
        break;
      case QEvent::Close:
        // Closing the window under a held click closes it as without the
        // click, and leaves none of its buttons pressed in.
        if (held_.button && receiver->isWidgetType() && held_.button->window() == receiver) CancelClick();
        break;
      case QEvent::Hide:
        // A click ends with its button's window, however that closes or
        // hides (the desktop may close it under the mouse, and Qt then
        // never hears the release): shown again, it takes no key for a
        // click it no longer shows. The entry the click left open is
        // dropped, as closing the window drops any.
        if (held_.button && receiver == held_.button) {
          CancelClick();
          held_ = {};
        }
        if (waiting_.end && (!waiting_.control || waiting_.control->window()->isHidden())) waiting_ = {};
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
  // they follow: their time stamps put them in order, and where a press
  // and a release share a time stamp, the order X sent them in.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    using namespace xevent;
    if (!message || type != "xcb_generic_event_t") return false;
    const quint8 kind = At<quint8>(message, 0) & 0x7f;  // without the sent-by-a-client bit
    if (kind == kKeyPress) xPressedAt_[At<quint8>(message, 1)] = At<quint32>(message, 4);
    // X's key event: its code, time stamp and, 28 bytes in, the modifiers.
    if (kind == kKeyRelease)
      KeyReleasedOnX(At<quint8>(message, 1), At<quint32>(message, 4), At<quint16>(message, 28) & kCharacterBits);
    return false;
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
    return EndWaiting();
  }

  void NoteRefusal() { ++refusals_; }

  void ForgetRepeat() { repeat_.reset(); }

 private:
  // A key on the keyboard: the desktop's code for it, where its events
  // carry one, else Qt's name for it. The characters that share a key are
  // one key, so a held key goes on as itself when Shift is pressed or let
  // go during the hold.
  static quint64 KeyId(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : (quint64(1) << 32) | quint32(event.key());
  }

  // The part of X's state that a held key's repeat carries unchanged and a
  // character typed by a chord changes: all eight modifiers (Shift, Lock,
  // Control and Mod1 to Mod5: Alt, NumLock, the level 3 key, Super) and the
  // two bits of the keyboard group; not the mouse buttons.
  static constexpr quint32 kCharacterBits = 0x60ff;

  // A release of a key.
  struct Release {
    quint64 time = 0;
    quint32 level = 0;  // X's state then (kCharacterBits)
    int character = 0;  // Qt's key for what it typed; 0 where only X told
    bool tap = false;   // X sent it right after a press of its own time
    bool operator==(const Release&) const = default;
  };

  // The last few releases of a key, oldest first.
  static constexpr size_t kKept = 16;
  static void Keep(std::deque<Release>& list, const Release& release) {
    if (std::count(list.begin(), list.end(), release)) return;
    list.push_back(release);
    if (list.size() > kKept) list.pop_front();
  }

  struct KeyState {
    quint64 pressedAt = 0;
    quint64 heldSince = 0;         // the press that put it down, its repeats since
    bool down = false;             // from a press, with no release seen since
    bool letGoUnseen = false;      // let go while another program had the keys
    bool heldAway = false;         // still down when the keys came back from it
    bool takenByClick = false;     // went down during a click, which took it
    std::deque<Release> releases;  // as Qt delivered them
    quint32 scanCode = 0;          // the desktop's code for the key, which its own releases carry
    QPointer<QWidget> window;      // the window it last went down in (a popup's counts)
  };

  // One key event as the desktop sent it: a press (offered as a shortcut,
  // then delivered as a key press) or a release. Qt or a widget may hand it
  // on to several widgets, in several windows: its way up the parents, a
  // completion list's box. It is judged at its first sighting, and that
  // holds wherever it goes next.
  struct Sighting {
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 id = 0;  // the key on the keyboard
    int loop = 0;    // the depth of the event loop it was first seen in
    quint64 time = 0;
    bool autoRepeat = false;
    const QKeyEvent* event = nullptr;  // tells only for events with no time stamp
    QPointer<QWidget> at;              // where it was first seen
    QPointer<QWidget> home;            // the window it came to
    bool wentDown = false;             // a press of a key that was up
    // Came to a popup closed by then, and was handed on as this event.
    QEvent::Type handedAs = QEvent::None;
    const QEvent* handedEvent = nullptr;
  };

  static bool IsPress(QEvent::Type type) { return type != QEvent::KeyRelease; }

  // The sighting of an event judged before, if this is one.
  Sighting* SeenBefore(const QWidget* receiver, const QKeyEvent& event) {
    if (event.timestamp() == 0) {
      // With no time stamp only the event itself tells, and only on its way
      // up the parents: the next event may lie where this one lay.
      if (sightings_.empty()) return nullptr;
      Sighting& last = sightings_.back();
      const bool same = last.time == 0 && last.event == &event && last.type == event.type() && last.at &&
                        receiver != last.at && receiver->isAncestorOf(last.at);
      return same ? &last : nullptr;
    }
    // The desktop stamps each of its key events, a held key's repeats too:
    // the same press is the same key, time and repeat mark. A tool may press
    // and let go a key several times within one millisecond: once the key
    // has gone the other way since (in a loop still running), this is a
    // new event of the same stamp.
    const quint64 id = KeyId(event);
    const int loop = QThread::currentThread()->loopLevel();
    for (auto it = sightings_.rbegin(); it != sightings_.rend(); ++it) {
      if (IsPress(it->type) != IsPress(event.type())) {
        if (it->id == id && it->loop <= loop) return nullptr;
        continue;
      }
      if (it->key == event.key() && it->time == event.timestamp() && it->autoRepeat == event.isAutoRepeat())
        return &*it;
    }
    return nullptr;
  }

  Sighting Judge(QWidget* receiver, const QKeyEvent* event) {
    if (Sighting* seen = SeenBefore(receiver, *event)) return *seen;
    const int loop = QThread::currentThread()->loopLevel();
    Sighting sighting{event->type(), event->key(), KeyId(*event), loop, event->timestamp(), event->isAutoRepeat(),
                      event, receiver, HomeWindow(receiver), false};
    sighting.wentDown = Key(sighting.home, event);
    // An event may be handed on for as long as it is being delivered: a
    // window its press opened runs a loop of its own inside that delivery,
    // and once the window closes the event goes on where it was. So the
    // sightings of the loops beneath this one are all kept, while the
    // loops above it have ended and their events are done with. Of this
    // loop's own the last few are enough (one event is handed on within
    // its own delivery).
    std::erase_if(sightings_, [loop](const Sighting& seen) { return seen.loop > loop; });
    sightings_.push_back(std::move(sighting));
    auto ofThisLoop = [loop](const Sighting& seen) { return seen.loop == loop; };
    if (size_t(std::count_if(sightings_.begin(), sightings_.end(), ofThisLoop)) > kSightingsKept)
      sightings_.erase(std::find_if(sightings_.begin(), sightings_.end(), ofThisLoop));
    return sightings_.back();
  }

  // Whether the mouse buttons `down` still hold the click in hand.
  bool ClickStillDown(Qt::MouseButtons down) const {
    return (held_.button && (down & Qt::LeftButton)) || (waiting_.end && (down & waiting_.buttons));
  }

  // A popup holds the keyboard while it shows, so X sends it every key
  // pressed meanwhile; keys the program reads only after the popup closed
  // (Escape twice while it was busy) still come to its hidden window, where
  // Qt leaves them. They go where the keys are now: the popup beneath, else
  // the focus. Only an event that came there first: one a popup closed
  // while it was being delivered goes on up the parents there, as Qt sends
  // it. Whether the event went on elsewhere.
  bool HandOnFromClosedPopup(QWidget* receiver, QKeyEvent* event) {
    if (event->timestamp() == 0 || IsModifierKey(event->key())) return false;
    const QWidget* closed = receiver->window();
    if (closed->windowType() != Qt::Popup || closed->isVisible()) return false;
    Sighting* seen = SeenBefore(receiver, *event);
    if (seen && seen->handedAs == QEvent::None) return false;
    // Qt goes on offering it to the closed popup's parents when nobody
    // took it where it went: it went once.
    if (seen && seen->handedAs == event->type() && seen->handedEvent == event) return true;
    QWidget* now = QApplication::activePopupWidget();
    if (now && now->focusWidget()) now = now->focusWidget();
    if (!now) now = QApplication::focusWidget();
    if (!now) now = QApplication::activeWindow();
    if (!now || now->window() == closed) return false;
    if (!seen) {
      // Judged where it goes: a key held there repeats there.
      Judge(now, event);
      seen = SeenBefore(now, *event);
    }
    if (seen) {
      seen->handedAs = event->type();
      seen->handedEvent = event;
    }
    QCoreApplication::sendEvent(now, event);
    return true;
  }

  // The mouse buttons X's key event says were down when the key went
  // down or up (its state mask, which Qt keeps as the native modifiers):
  // however late the program gets to the key, that moment decides. Nothing
  // where the event is not X's.
  std::optional<Qt::MouseButtons> ButtonsAtKey(const QKeyEvent& event) const {
    if (!inferRepeats_ || event.nativeScanCode() == 0) return std::nullopt;
    const quint32 state = event.nativeModifiers();
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, state & 0x100);
    buttons.setFlag(Qt::MiddleButton, state & 0x200);
    buttons.setFlag(Qt::RightButton, state & 0x400);
    return buttons;
  }

  // The click in hand is over: its button comes up unclicked and the entry
  // it left open ends.
  void EndClick() {
    if (held_.button && held_.button->isDown()) held_.button->setDown(false);
    held_ = {};
    EndWaiting();
  }

  // Whether `key` went down while the mouse was down on a button, or on
  // the way to one from a box.
  bool InClick(const QKeyEvent& key) {
    // A window closed under the mouse takes its click with it.
    if (!(held_.button && !held_.button->window()->isHidden()) && !waiting_.end) return false;
    if (const std::optional<Qt::MouseButtons> down = ButtonsAtKey(key)) {
      if (ClickStillDown(*down)) return true;
      // The desktop says the mouse was up: the click ended with it, also
      // one whose release Qt never heard (let go where no window of the
      // program had the mouse).
      EndClick();
      return false;
    }
    return QGuiApplication::mouseButtons() != Qt::NoButton;
  }

  // A key during a click cancels it: the button comes up unclicked, and
  // the entry the click left open ends when the mouse is let go, as
  // without the key. The key does nothing else.
  void CancelClick() {
    held_.cancelled = true;
    if (held_.button && held_.button->isDown()) held_.button->setDown(false);
  }

  // Whether a repeat acts where it came: only in the window the key went
  // down in, and not at all when a click took the press.
  bool RepeatActs(const Sighting& repeat) {
    const KeyState& key = keys_[repeat.id];
    if (key.takenByClick) return false;
    return key.window && repeat.home == key.window;
  }

  // A key offered as a shortcut: no shortcut acts on a key that a click
  // takes, nor on a repeat outside its own window.
  bool ShortcutOffered(QWidget* receiver, QKeyEvent* event) {
    if (IsModifierKey(event->key())) return false;
    const Sighting press = Judge(receiver, event);
    if (InClick(*event) || (!press.wentDown && !RepeatActs(press))) {
      // Taken as the focused control's own key: it then comes as a key
      // press, which ends here.
      event->accept();
      return true;
    }
    return false;
  }

  // Whether the event's way through the widgets ends here: a key that a
  // click takes, or the repeat of a held key that may not act where it
  // comes.
  bool KeyPressed(QWidget* receiver, QKeyEvent* event) {
    if (IsModifierKey(event->key())) return false;
    const Sighting press = Judge(receiver, event);
    KeyState& key = keys_[press.id];
    if (InClick(*event)) {
      key.takenByClick = true;
      CancelClick();
      event->accept();
      return true;
    }
    // The mouse is up: a release waited for went where this never saw it.
    EndWaiting();
    if (press.wentDown) return false;
    const bool ownWindow = RepeatActs(press);
    if (!IsButtonKey(event->key())) {
      if (ownWindow) return false;
      event->accept();
      return true;
    }
    // In its own window a box of the program's takes a held Enter or Space
    // (Enter moves on), as a text of several lines does (it types lines);
    // any other widget but a button takes a held Space. Qt's default
    // buttons and the program's buttons take neither.
    if (ownWindow && (qobject_cast<TextBox*>(receiver) || TypesLines(receiver))) return false;
    if (ownWindow && event->key() == Qt::Key_Space && !qobject_cast<QAbstractButton*>(receiver)) return false;
    event->accept();
    return true;
  }

  // The release of a key a click took is the click's too.
  bool KeyReleased(QWidget* receiver, QKeyEvent* event) {
    if (IsModifierKey(event->key())) return false;
    if (!keys_[Judge(receiver, event).id].takenByClick) return false;
    event->accept();
    return true;
  }

  // Judges a key event seen for the first time, come to `home`: for a
  // press, whether the key went down (rather than repeats).
  bool Key(QWidget* home, const QKeyEvent* event) {
    KeyState& key = keys_[KeyId(*event)];
    if (event->nativeScanCode() != 0) key.scanCode = event->nativeScanCode();
    // Time stamps of 0 are unknown: only the repeat mark tells then.
    const quint64 time = event->timestamp();
    const bool inferred = inferRepeats_ && time != 0;
    const quint32 level = event->nativeModifiers() & kCharacterBits;
    if (event->type() == QEvent::KeyRelease) {
      // On X every release counts, also one Qt marks as a repeat's: Qt marks
      // any release that a press of its key and time follows, a typing
      // tool's too, and the press is judged below.
      if (inferred || !event->isAutoRepeat()) {
        key.down = false;
        if (time != 0) Keep(key.releases, {time, level, event->key(), false});
      }
      return false;
    }
    bool repeat = event->isAutoRepeat();
    if (key.letGoUnseen) {
      // X said the key was up when the keys came back: this press puts it
      // down, whatever mark Qt's X layer kept from the repeats the other
      // program had.
      repeat = false;
    } else if (inferred) {
      repeat = RepeatOnX(key, *event);
    }
    key.letGoUnseen = false;
    key.heldAway = false;
    key.pressedAt = time;
    key.down = true;
    if (!repeat) {
      key.window = home;
      key.takenByClick = false;
      key.heldSince = time;
    }
    return !repeat;
  }

  // Whether X's own repeat of the held key could have sent `press`, its
  // mark aside: X repeats a held key as a release and a press of one
  // moment (or, with its detectable repeat, as presses alone), the first
  // only once the key has been down for the keyboard's repeat delay, both
  // with the modifiers of that moment. Every other press is the key going
  // down, however soon after its release a tool sends it.
  bool RepeatOnX(const KeyState& key, const QKeyEvent& press) {
    const quint64 time = press.timestamp();
    if (key.heldSince == 0 || !RepeatsKey(key.scanCode)) return false;
    const KeyRepeat timing = Repeat().timing;
    const qint64 held = Since(time, key.heldSince);
    if (held < 0 || held + kOneStampMs < timing.delayMs) return false;
    // The key's last release since its press before, if it came up since;
    // X's releases of its code count too. Whether one of that moment typed
    // another character than this press does.
    const quint32 level = press.nativeModifiers() & kCharacterBits;
    std::optional<qint64> sinceUp;
    bool otherCharacter = false;
    auto consider = [&](const std::deque<Release>& releases) {
      for (const Release& up : releases) {
        const qint64 before = Since(time, up.time);
        // A release X sent after a press of its own time ends that press
        // (a key tapped within one millisecond, as a typing tool does),
        // whatever press Qt delivers first.
        if (before == 0 && up.tap) continue;
        if (before < 0 || Since(up.time, key.pressedAt) < 0) continue;
        const bool other = up.level != level || (up.character != 0 && up.character != press.key());
        if (!sinceUp || before < *sinceUp) {
          sinceUp = before;
          otherCharacter = other;
        } else if (before == *sinceUp) {
          otherCharacter = otherCharacter || other;
        }
      }
    };
    consider(key.releases);
    if (key.scanCode != 0) consider(xReleases_[key.scanCode]);
    if (sinceUp) return *sinceUp <= kOneStampMs && !otherCharacter;
    // Presses alone: the next comes one interval after the one before (the
    // first, one delay after the key went down), unless another program
    // had the keys meanwhile and X said the key stayed down.
    const qint64 sincePress = Since(time, key.pressedAt);
    if (!key.down || sincePress < 0) return false;
    return key.heldAway || sincePress <= qint64(timing.delayMs) + timing.intervalMs;
  }

  // How the keyboard repeats, as the desktop tells (asked once, and again
  // when the keys come back from another program, where it may have been
  // set).
  const xevent::XRepeat& Repeat() {
    if (!repeat_) {
      if (std::optional<xevent::XRepeat> told = xevent::AskRepeat()) {
        repeat_ = *told;
      } else {
        repeat_.emplace();
        repeat_->timing = RepeatSource() ? RepeatSource()().value_or(kUntoldRepeat) : kUntoldRepeat;
        repeat_->keys.fill(0xff);
      }
    }
    return *repeat_;
  }
  bool RepeatsKey(quint32 code) {
    const xevent::XRepeat& repeat = Repeat();
    if (!repeat.on) return false;
    return code == 0 || code > 255 || ((repeat.keys[code / 8] >> (code % 8)) & 1);
  }

  // Every release X reports, by the key's code, also for a key whose code
  // Qt has not told yet: the first press of a run may come after it.
  void KeyReleasedOnX(quint8 code, quint32 time, quint32 level) {
    if (time == 0) return;
    const auto pressed = xPressedAt_.find(code);
    const bool tap = pressed != xPressedAt_.end() && pressed->second == time;
    Keep(xReleases_[code], {time, level, 0, tap});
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
    ForgetRepeat();
    for (auto& [name, key] : keys_) {
      if (!key.down) continue;
      const std::optional<bool> down = key.scanCode ? KeyDownNow(key.scanCode) : std::nullopt;
      if (down && !*down) {
        key.down = false;
        key.letGoUnseen = true;
      } else if (down) {
        key.heldAway = true;
      }
    }
  }

  // The press is over (or something else came first): the leave handling
  // waiting for it runs, once. A window closed meanwhile ends nothing, as
  // closing it ends no entry without the click. Whether it ran.
  bool EndWaiting() {
    if (!waiting_.end) return false;
    WaitingEntry entry = std::exchange(waiting_, {});
    if (!entry.control || entry.control->window()->isHidden()) return false;
    entry.end();
    return true;
  }

  bool MouseReleased(QWidget* receiver) {
    const HeldClick held = std::exchange(held_, {});
    const int refusalsBefore = refusals_;
    const QPointer<QWidget> alive = receiver;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    const bool down = button && button->isDown();
    EndWaiting();
    if (!alive) return true;
    if (!button) return false;
    // A refused entry or a key during the click stops it: the button comes
    // up unclicked. A message took the focus and with it the button's
    // pressed state: the release decides as usual, clicking over the button
    // only.
    if (refusals_ != refusalsBefore || (held.cancelled && held.button == button)) button->setDown(false);
    else if (down && !button->isDown() && button->isVisible() && button->isEnabled()) button->setDown(true);
    return false;
  }

  const bool inferRepeats_;

  std::map<quint64, KeyState> keys_;  // by KeyId
  std::map<quint32, std::deque<Release>> xReleases_;
  std::map<quint32, quint32> xPressedAt_;  // X's last press of each code
  bool keysGone_ = false;
  std::optional<xevent::XRepeat> repeat_;
  // The key events judged last, oldest first (see Judge).
  static constexpr size_t kSightingsKept = 32;
  std::deque<Sighting> sightings_;

  WaitingEntry waiting_;
  HeldClick held_;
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

void SetRepeatSource(std::function<std::optional<KeyRepeat>()> source) {
  RepeatSource() = std::move(source);
  if (PressWatch* watch = TheWatch()) watch->ForgetRepeat();
}

void NoteRefusedEntry() {
  if (PressWatch* watch = TheWatch()) watch->NoteRefusal();
}

}  // namespace platform
