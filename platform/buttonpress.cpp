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
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/keyacts.h"
#include "platform/textbox.h"

#if !QT_CONFIG(xcb)
struct xcb_connection_t;
#endif

namespace platform {

namespace {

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

// Desktops that mark every repeat of a held key themselves, and whose key
// events carry no X state.
bool DesktopMarksRepeats() {
  const QString name = QGuiApplication::platformName();
  return name.startsWith(QLatin1String("wayland")) || name == QLatin1String("windows") ||
         name == QLatin1String("cocoa");
}

// The modal window that blocks `window` from every key and click, if any:
// an application-modal window blocks every window but itself and those
// inside it (its popups, its own dialogs), a window-modal one the windows
// it was opened from.
QWidget* BlockingWindow(const QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  // Qt blocks no popup: it holds the keys while it shows.
  if (!window || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return nullptr;
  if (!modal || !modal->isVisible() || window == modal || modal->isAncestorOf(window)) return nullptr;
  if (modal->windowModality() == Qt::WindowModal) {
    const QWidget* opener = modal->parentWidget();
    if (!opener || (opener->window() != window && !window->isAncestorOf(opener))) return nullptr;
  }
  return modal;
}

// X events as Qt hands them to the native filters, in xcb's layout.
namespace xevent {

constexpr quint8 kKeyPress = 2;
constexpr quint8 kKeyRelease = 3;
constexpr quint8 kFocusIn = 9;
constexpr quint8 kKeymapNotify = 11;
// The event's high bit: a client sent it.
constexpr quint8 kSentBit = 0x80;
// FocusIn's detail from Pointer on: the keys are not a window's.
constexpr quint8 kFocusDetailPointer = 5;

template <typename T>
T At(const void* event, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
  return value;
}

// Qt's connection to the X server; null where there is none.
xcb_connection_t* Connection() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
#else
  return nullptr;
#endif
}

// The request xcb names `request`, made with `args` through the library
// Qt's X platform has loaded (rather than linking it into every program).
// With `answer`, the server's reply, which the caller frees (null where
// there is no X to ask); without, the request is sent at once.
struct Cookie {
  unsigned int sequence;
};
template <typename... Args>
void* CallX(bool answer, const char* library, const char* request, Args... args) {
  xcb_connection_t* connection = Connection();
  if (!connection) return nullptr;
  void* xcb = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return nullptr;
  using Query = Cookie (*)(xcb_connection_t*, Args...);
  using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
  using Flush = int (*)(xcb_connection_t*);
  void* result = nullptr;
  if (const auto query = reinterpret_cast<Query>(dlsym(xcb, request))) {
    const Cookie cookie = query(connection, args...);
    if (answer) {
      if (const auto reply = reinterpret_cast<Reply>(dlsym(xcb, (std::string(request) + "_reply").c_str())))
        result = reply(connection, cookie, nullptr);
    } else if (const auto flush = reinterpret_cast<Flush>(dlsym(xcb, "xcb_flush"))) {
      flush(connection);
    }
  }
  dlclose(xcb);
  return result;
}
template <typename... Args>
void* AskX(const char* library, const char* request, Args... args) {
  return CallX(true, library, request, args...);
}
template <typename... Args>
void TellX(const char* library, const char* request, Args... args) {
  CallX(false, library, request, args...);
}

// Asks X to send this program a held key's repeats as presses alone (the
// keyboard extension's detectable auto-repeat); whether X does.
bool AskDetectableRepeat() {
  constexpr quint16 kCoreKeyboard = 0x100;
  constexpr quint32 kDetectableRepeat = 1;
  void* answer = AskX("libxcb-xkb.so.1", "xcb_xkb_per_client_flags", kCoreKeyboard, kDetectableRepeat,
                      kDetectableRepeat, quint32(0), quint32(0), quint32(0));
  if (!answer) return false;
  // The flags in force, 12 bytes in.
  const bool granted = At<quint32>(answer, 12) & kDetectableRepeat;
  std::free(answer);
  return granted;
}

// Has X tell the program which keys are down each time `window` gets the
// keys (a KeymapNotify right after its FocusIn), keeping what Qt asked for.
void AskKeysDownOnFocus(quint32 window) {
  constexpr quint32 kKeymapState = 1u << 14;
  constexpr quint32 kEventMaskValue = 1u << 11;
  void* attributes = AskX("libxcb.so.1", "xcb_get_window_attributes", window);
  if (!attributes) return;
  // This client's event mask, 36 bytes in.
  const quint32 mask = At<quint32>(attributes, 36);
  std::free(attributes);
  if (mask & kKeymapState) return;
  const quint32 wanted = mask | kKeymapState;
  TellX("libxcb.so.1", "xcb_change_window_attributes", window, kEventMaskValue, static_cast<const void*>(&wanted));
}

// Sends `event` to the program's own `window`, as X then delivers it.
void SendToProgram(quint32 window, const std::array<unsigned char, 32>& event) {
  TellX("libxcb.so.1", "xcb_send_event", quint8(0), window, quint32(0), reinterpret_cast<const char*>(event.data()));
}

}  // namespace xevent

using SendToX = std::function<void(const std::array<unsigned char, 32>&)>;

// The stand-in for X that watches this module makes start with.
SendToX& StandInX() {
  static SendToX send;
  return send;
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

}  // namespace

// The program has one watch, whichever of its modules (the program, a
// plugin, the flat library, each with its own copy of this code) made it
// first: every module reaches it through this interface.
class KeyWatch : public QObject {
 public:
  using QObject::QObject;
  virtual void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) = 0;
  virtual bool EndWaitingFor(const QWidget* control) = 0;
  virtual void NoteRefusal() = 0;
  virtual void SetStandIn(SendToX send) = 0;
};

namespace {

class PressWatch : public KeyWatch, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(QObject* parent)
      : KeyWatch(parent), stateHasButtons_(!DesktopMarksRepeats()), xRepeatDetectable_(xevent::AskDetectableRepeat()) {
    SetStandIn(StandInX());
  }

  void SetStandIn(SendToX send) override {
    standIn_ = std::move(send);
    detectableRepeat_ = xRepeatDetectable_ || bool(standIn_);
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (ActOnKeysAtOnce(receiver, event)) return true;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (receiver->isWidgetType() && Arrived(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event)))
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
      case QEvent::Show:
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) WindowShown(static_cast<QWidget*>(receiver));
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
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) receiver->setProperty(kWasActive, true);
        break;
      default:
        break;
    }
    return false;
  }

  // X's events as Qt reads them, which may be well before it delivers
  // them: its key events (also those Qt gives to no window, a modal one
  // blocking theirs), which window has the keys, and which keys are down
  // when one gets them. Whether an event goes no further (a key sent on
  // behind keys sent back before it).
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    using namespace xevent;
    if (!message || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const unsigned char*>(message);
    switch (event[0] & ~kSentBit) {
      case kKeyPress:
      case kKeyRelease:
        return XKeyEvent(event);
      case kFocusIn:
        if (event[1] < kFocusDetailPointer) KeysCame(At<quint32>(event, 4));
        return false;
      case kKeymapNotify:
        KeysDownNow(event + 1);
        return false;
      default:
        return false;
    }
  }

  void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) override {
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

  bool EndWaitingFor(const QWidget* control) override {
    if (!waiting_.end || waiting_.control != control) return false;
    return EndWaiting();
  }

  void NoteRefusal() override { ++refusals_; }

 private:
  // A key on the keyboard: the desktop's code for it, where its events
  // carry one, else Qt's name for it. The characters that share a key are
  // one key, so a held key goes on as itself when Shift is pressed or let
  // go during the hold.
  static quint64 KeyId(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : (quint64(1) << 32) | quint32(event.key());
  }

  struct KeyState {
    bool takenByClick = false;  // went down during a click, which took it
    QPointer<QWidget> window;   // the window it last went down in (a popup's counts); none for a key held
                                // since before the keys came
  };

  // A key event X sent the program, as read, until Qt delivers it.
  struct XKey {
    quint64 serial = 0;  // X's order
    bool press = false;
    quint8 code = 0;
    quint32 time = 0;
    std::array<unsigned char, 32> raw{};
    // X's detectable repeat told whether the press is the key held.
    bool judged = false;
    bool held = false;     // a press of a key X had down already
    bool unseen = false;   // the key went down where the program never saw it go down
    bool delivered = false;
    bool sentOn = false;   // sent back to the window that has the keys now
    quint32 sentTo = 0;    // the window it was last sent to
    bool waiting = false;  // came to a window that had closed: waits for the next to get the keys
    std::chrono::steady_clock::time_point sentAt{};  // when it was last sent, or began to wait
    quint32 window() const { return xevent::At<quint32>(raw.data(), 12); }
  };
  static constexpr size_t kXKeysKept = 256;
  // How long a key sent on that nothing took, or one that came to a window
  // that had closed, may still go to the next window that gets the keys.
  static constexpr std::chrono::milliseconds kTypedAheadFor{2000};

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
    bool sentOn = false;               // the watch sent it on
    const QKeyEvent* event = nullptr;  // tells only for events with no time stamp
    QPointer<QWidget> at;              // where it was first seen
    QPointer<QWidget> home;            // the window it came to
    bool wentDown = false;             // a press of a key that was up
    bool unseen = false;               // of a key held since before the keys came
    // Came to a popup closed by then, and was handed on as this event.
    QEvent::Type handedAs = QEvent::None;
    const QEvent* handedEvent = nullptr;
  };

  static bool IsPress(QEvent::Type type) { return type != QEvent::KeyRelease; }
  static bool SentOn(const QKeyEvent& event) { return event.nativeModifiers() & kSentOnState; }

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
      if (it->key == event.key() && it->time == event.timestamp() && it->autoRepeat == event.isAutoRepeat() &&
          it->sentOn == SentOn(event))
        return &*it;
    }
    return nullptr;
  }

  Sighting Judge(QWidget* receiver, const QKeyEvent* event) {
    if (Sighting* seen = SeenBefore(receiver, *event)) return *seen;
    const int loop = QThread::currentThread()->loopLevel();
    Sighting sighting{event->type(), event->key(), KeyId(*event), loop, event->timestamp(), event->isAutoRepeat(),
                      SentOn(*event), event, receiver, HomeWindow(receiver)};
    const XKey* x = TakeXKey(*event);
    if (x && x->press) Delivering(*x);
    sighting.unseen = x && x->unseen;
    sighting.wentDown = Key(sighting.home, event, x);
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

  // Judges a key event seen for the first time, come to `home`, as X
  // told of it (`x`; nothing where the event is not X's): for a press,
  // whether the key went down (rather than is held).
  bool Key(QWidget* home, const QKeyEvent* event, const XKey* x) {
    if (event->type() == QEvent::KeyRelease) return false;
    KeyState& key = keys_[KeyId(*event)];
    const bool held = x && x->judged ? x->held : event->isAutoRepeat();
    if (x && x->unseen) {
      // Down since before the keys came: it went down in no window of the
      // program.
      key.window = nullptr;
      key.takenByClick = false;
    } else if (!held) {
      key.window = home;
      key.takenByClick = false;
    }
    return !held;
  }

  // A press X sent is being delivered: a window that comes up before the
  // program's event loop runs again is the press's (it opened it).
  void Delivering(const XKey& press) {
    opener_ = press.serial;
    pressSentOn_.reset(press.code);
    const quint64 serial = press.serial;
    QTimer::singleShot(0, this, [this, serial] {
      if (opener_ == serial) opener_ = 0;
    });
  }

  // Whether `x` records the X event Qt made `event` of (or the copy of it
  // the watch sent on: `event` carries the mark).
  static bool Records(const XKey& x, const QKeyEvent& event) {
    return x.press == IsPress(event.type()) && x.code == event.nativeScanCode() &&
           x.time == quint32(event.timestamp()) && event.timestamp() != 0;
  }
  // X's record of `event`, while Qt has yet to deliver it; null where the
  // event is not X's (the desktop's or a test's own).
  XKey* FindXKey(const QKeyEvent& event) {
    for (XKey& x : xKeys_)
      if (!x.delivered && x.sentOn == SentOn(event) && Records(x, event)) return &x;
    return nullptr;
  }
  // The same, for the key event Qt delivers now, which X's record is then
  // done with.
  XKey* TakeXKey(const QKeyEvent& event) {
    XKey* x = FindXKey(event);
    if (x) x->delivered = true;
    return x;
  }
  // Whether `event` is the first delivery of a key the watch sent on (the
  // copy sent on acts instead).
  bool SentOnBefore(const QKeyEvent& event) const {
    return !SentOn(event) &&
           std::any_of(xKeys_.begin(), xKeys_.end(), [&](const XKey& x) { return x.sentOn && Records(x, event); });
  }

  // A key event Qt delivers to `receiver`. Whether it goes no further: it
  // is the first delivery of a key the watch sent on (the copy sent on
  // acts instead), it closed a popup and is offered beneath it, or it
  // came to a popup that has closed and goes where the keys are.
  bool Arrived(QWidget* receiver, QKeyEvent* event) {
    if (SentOnBefore(*event)) {
      event->accept();
      return true;
    }
    if (HandOnFromClosedWindow(receiver, event)) return true;
    const Sighting seen = Judge(receiver, event);
    if (ClosedItsPopup(seen, receiver)) {
      event->accept();
      return true;
    }
    return false;
  }

  // Whether the key event first came to a popup (a menu, a combo box's
  // list) that has closed since, and now comes to a window beneath: a key
  // that closes a popup acts there only.
  static bool ClosedItsPopup(const Sighting& seen, QWidget* receiver) {
    if (IsModifierKey(seen.key) || !seen.home || seen.home->windowType() != Qt::Popup || seen.home->isVisible()) return false;
    return seen.handedAs == QEvent::None && HomeWindow(receiver) != seen.home;
  }

  // Whether the mouse buttons `down` still hold the click in hand.
  bool ClickStillDown(Qt::MouseButtons down) const {
    return (held_.button && (down & Qt::LeftButton)) || (waiting_.end && (down & waiting_.buttons));
  }

  // X sends a window every key pressed while it has the keys (a popup
  // holds them while it shows); keys the program reads only after the
  // window closed (Escape twice in a menu while the program was busy, or
  // keys typed right after the key that closed a dialog) still come to its
  // hidden window, where Qt leaves them. They go where the keys are now:
  // the popup beneath, else the focus; where the keys have yet to reach
  // the window they go to next (the window beneath, or one the closing key
  // opened), to it once it has them. Only an event that came there first:
  // one a window closed while it was being delivered goes no further. A
  // window other than a popup hands on X's key events only. Whether the
  // event went on elsewhere.
  bool HandOnFromClosedWindow(QWidget* receiver, QKeyEvent* event) {
    if (event->timestamp() == 0 || IsModifierKey(event->key())) return false;
    const QWidget* closed = receiver->window();
    if (closed->isVisible()) return false;
    XKey* const x = FindXKey(*event);
    if (closed->windowType() != Qt::Popup && !x) return false;
    Sighting* seen = SeenBefore(receiver, *event);
    if (seen && seen->handedAs == QEvent::None) return false;
    // Qt goes on offering it to the closed window's parents when nobody
    // took it where it went: it went once.
    if (seen && seen->handedAs == event->type() && seen->handedEvent == event) return true;
    if (!seen && x && KeysOnTheirWay()) {
      // Sent on from X once that window has the keys.
      x->waiting = true;
      x->sentAt = std::chrono::steady_clock::now();
      event->accept();
      return true;
    }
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
    if (!stateHasButtons_ || event.nativeScanCode() == 0) return std::nullopt;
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
    const Sighting press = Judge(receiver, event);
    if (IsModifierKey(event->key())) return false;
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
    const Sighting press = Judge(receiver, event);
    if (IsModifierKey(event->key())) return false;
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

  // The release of a key a click took is the click's too; that of a key
  // held since before the keys came acts nowhere.
  bool KeyReleased(QWidget* receiver, QKeyEvent* event) {
    const Sighting release = Judge(receiver, event);
    if (IsModifierKey(event->key())) return false;
    if (!release.unseen && !keys_[release.id].takenByClick) return false;
    event->accept();
    return true;
  }

  // One of X's key events, as read: a press of a key X has down already is
  // the key held (X sends a held key's repeats as presses alone). Whether
  // it goes no further: keys sent back to the program are still on their
  // way, and this one is sent on behind them, keeping the order typed.
  bool XKeyEvent(const unsigned char* event) {
    using namespace xevent;
    const bool press = (event[0] & ~kSentBit) == kKeyPress;
    const quint8 code = event[1];
    const quint32 time = At<quint32>(event, 4);
    if ((event[0] & kSentBit) && (At<quint16>(event, 28) & kSentOnState)) {
      // One the watch sent: it and those sent before it have come.
      const auto sent = std::find_if(sentOn_.begin(), sentOn_.end(), [&](const XKey& on) {
        return on.press == press && on.code == code && on.time == time;
      });
      if (sent == sentOn_.end()) return false;
      const quint64 serial = sent->serial;
      sentOn_.erase(sentOn_.begin(), sent + 1);
      // The window it was sent to closed meanwhile (a key sent before it
      // closed it): it goes on to the window that has the keys now.
      const auto key = std::find_if(xKeys_.begin(), xKeys_.end(), [&](const XKey& x) { return x.serial == serial; });
      if (key == xKeys_.end() || !Dropped(key->sentTo) || !xFocus_ || xFocus_ == key->sentTo || Dropped(xFocus_))
        return false;
      SendOn(*key, xFocus_);
      return true;
    }
    XKey key{++serial_, press, code, time};
    std::memcpy(key.raw.data(), event, key.raw.size());
    key.judged = detectableRepeat_;
    if (press) {
      key.held = xDown_[code];
      key.unseen = key.held && xUnseen_[code];
      xDown_.set(code);
    } else {
      key.unseen = xUnseen_[code];
      xDown_.reset(code);
      xUnseen_.reset(code);
    }
    xKeys_.push_back(key);
    if (xKeys_.size() > kXKeysKept) xKeys_.pop_front();
    if (sentOn_.empty()) return false;
    const quint32 to = Dropped(key.window()) && xFocus_ ? xFocus_ : key.window();
    SendOn(xKeys_.back(), to);
    return true;
  }

  // X gave the keys to `window`: keys typed ahead of it, which Qt dropped
  // or left in a popup that has closed since, go to it now, in the order
  // typed and before any key typed later. Not to a popup (it takes the
  // keys typed while it shows), nor to a window a modal one blocks (the
  // keys go on to that one).
  void KeysCame(quint32 window) {
    xFocus_ = window;
    const QWindow* to = WindowOf(window);
    if (!to || to->type() == Qt::Popup || Dropped(window)) return;
    const auto now = std::chrono::steady_clock::now();
    for (XKey& key : xKeys_) {
      if (key.delivered) continue;
      // Sent on before, or waiting since it came to a window that closed:
      // typed a moment ago, and sent where nothing took it.
      const bool sentBefore = key.sentOn || key.waiting;
      if (sentBefore) {
        if (now - key.sentAt > kTypedAheadFor || InFlight(key)) continue;
        if (!key.waiting && (key.sentTo == window || !Dropped(key.sentTo))) continue;
      } else {
        if (key.serial <= typedAheadAfter_ || key.window() == window || !Dropped(key.window())) continue;
        // A release goes with its press.
        if (!key.press && !pressSentOn_[key.code]) continue;
      }
      key.waiting = false;
      SendOn(key, window);
    }
    // What came before is not typed ahead of any window coming later.
    typedAheadAfter_ = serial_;
  }

  // Sends the key event back to the program's `window`, as X then
  // delivers it, marked as sent on.
  void SendOn(XKey& key, quint32 window) {
    std::array<unsigned char, 32> copy = key.raw;
    copy[0] &= ~xevent::kSentBit;
    std::memcpy(copy.data() + 12, &window, 4);
    const quint32 noChild = 0;
    std::memcpy(copy.data() + 16, &noChild, 4);
    const quint16 state = xevent::At<quint16>(copy.data(), 28) | kSentOnState;
    std::memcpy(copy.data() + 28, &state, 2);
    key.sentOn = true;
    key.sentTo = window;
    key.sentAt = std::chrono::steady_clock::now();
    if (key.press) pressSentOn_.set(key.code);
    sentOn_.push_back(key);
    if (standIn_) standIn_(copy);
    else xevent::SendToProgram(window, copy);
  }

  // Whether the key's copy sent on is still on its way.
  bool InFlight(const XKey& key) const {
    return std::any_of(sentOn_.begin(), sentOn_.end(), [&](const XKey& on) { return on.serial == key.serial; });
  }

  // Whether Qt drops a key X sent to `window`, or leaves it where nothing
  // takes it: Qt knows no such window, it has closed, or a modal window
  // blocks it.
  static bool Dropped(quint32 window) {
    const QWindow* to = WindowOf(window);
    if (!to || !to->isVisible()) return true;
    if (to->type() == Qt::Popup) return false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == to) return BlockingWindow(top) != nullptr;
    return false;
  }

  // The program's window that X knows as `window`.
  static QWindow* WindowOf(quint32 window) {
    if (window == 0) return nullptr;
    for (QWindow* each : QGuiApplication::allWindows())
      if (each->handle() && each->winId() == window) return each;
    return nullptr;
  }

  // X says which keys are down now (31 bytes of bits, from key code 8): a
  // key down that the program never saw go down went down elsewhere, and
  // one the program saw go down and is up was let go elsewhere.
  void KeysDownNow(const unsigned char* bits) {
    for (int code = 8; code < 256; ++code) {
      const bool down = (bits[code / 8 - 1] >> (code % 8)) & 1;
      if (down && !xDown_[code]) xUnseen_.set(code);
      if (!down) xUnseen_.reset(code);
      xDown_[code] = down;
    }
  }

  // A window of the program comes up: keys typed after the key that
  // opened it (a press being delivered) are typed ahead of it, though X
  // may have sent them before it came; a window a key did not open has
  // those typed from now on. X is asked to say which keys are down
  // whenever it gets the keys.
  void WindowShown(QWidget* window) {
    if (window->windowType() == Qt::ToolTip) return;
    typedAheadAfter_ = opener_ ? opener_ : serial_;
    if (xevent::Connection() && window->internalWinId()) xevent::AskKeysDownOnFocus(quint32(window->internalWinId()));
  }

  // Whether X has given `window` the keys; where nothing tells of X,
  // whether it is the active window.
  bool HasTheKeys(const QWidget* window) const {
    if (!xFocus_) return window->isActiveWindow();
    return window->windowHandle() && window->windowHandle()->handle() && window->windowHandle()->winId() == xFocus_;
  }
  // Whether the keys are on their way to a window X has yet to give them:
  // the window it gave them last has closed, or a modal window has come up.
  bool KeysOnTheirWay() const {
    if (!xFocus_) return false;
    if (Dropped(xFocus_)) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && !HasTheKeys(modal);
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

  // X's own key events carry the mouse buttons in their state.
  const bool stateHasButtons_;
  // X agreed to send a held key's repeats as presses alone.
  const bool xRepeatDetectable_;
  // Key events come that way (from X, or its stand-in).
  bool detectableRepeat_ = false;
  SendToX standIn_;

  std::map<quint64, KeyState> keys_;  // by KeyId
  std::deque<XKey> xKeys_;            // oldest first
  std::deque<XKey> sentOn_;           // sent back to the program, not come yet
  quint64 serial_ = 0;
  quint64 typedAheadAfter_ = 0;       // keys after this one may be typed ahead of a window
  quint64 opener_ = 0;                // the press being delivered, if any
  std::bitset<256> pressSentOn_;      // the key's last press was sent on
  std::bitset<256> xDown_;            // by X's key code
  std::bitset<256> xUnseen_;          // down since before the keys came
  quint32 xFocus_ = 0;                // the window X last gave the keys to
  // The key events judged last, oldest first (see Judge).
  static constexpr size_t kSightingsKept = 32;
  std::deque<Sighting> sightings_;

  WaitingEntry waiting_;
  HeldClick held_;
  int refusals_ = 0;
};

constexpr char kWatchName[] = "buttonPressWatch";

KeyWatch* TheWatch() {
  if (!qApp) return nullptr;
  return static_cast<KeyWatch*>(qApp->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void WatchButtonPresses() {
  if (!qApp || TheWatch()) return;
  auto* watch = new PressWatch(qApp);
  watch->setObjectName(QLatin1String(kWatchName));
  qApp->installEventFilter(watch);
  qApp->installNativeEventFilter(watch);
}

void EndEntryWhenLeft(QWidget* control, Qt::FocusReason reason, std::function<void()> end) {
  if (KeyWatch* watch = TheWatch()) return watch->Wait(control, reason, std::move(end));
  end();
}

bool EndWaitingEntry(const QWidget* control) {
  KeyWatch* watch = TheWatch();
  return watch && watch->EndWaitingFor(control);
}

void SetStandInX(std::function<void(const std::array<unsigned char, 32>& event)> send) {
  StandInX() = send;
  WatchButtonPresses();
  if (KeyWatch* watch = TheWatch()) watch->SetStandIn(std::move(send));
}

void NoteRefusedEntry() {
  if (KeyWatch* watch = TheWatch()) watch->NoteRefusal();
}

}  // namespace platform
