#include "platform/buttonpress.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <vector>

#include "platform/heldclick.h"
#include "platform/keyacts.h"
#include "platform/keyroute.h"
#include "platform/keyrules.h"
#include "platform/xconnection.h"
#include "platform/xkeylog.h"

namespace platform {

namespace {

using SendToX = std::function<void(const std::array<unsigned char, 32>&)>;

// The stand-in for X that watches this module makes start with.
SendToX& StandInX() {
  static SendToX send;
  return send;
}

// Desktops that mark every repeat of a held key themselves, and whose key
// events carry no X state.
bool DesktopMarksRepeats() {
  const QString name = QGuiApplication::platformName();
  return name.startsWith(QLatin1String("wayland")) || name == QLatin1String("windows") ||
         name == QLatin1String("cocoa");
}

// The property of a window that Qt says a modal window blocks (its
// WindowBlocked and WindowUnblocked events): Qt follows transient parents
// and the modal windows' order, and gives such a window no key.
constexpr char kBlocked[] = "purlexBlockedByModal";

}  // namespace

// The program has one watch, whichever of its modules (the program, a
// plugin, the flat library, each with its own copy of this code) made it
// first: every module reaches it through this interface, by a name that
// changes whenever the interface does.
class KeyWatch : public QObject {
 public:
  using QObject::QObject;
  virtual void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) = 0;
  virtual bool EndWaitingFor(const QWidget* control) = 0;
  virtual void NoteRefusal() = 0;
  virtual void SetStandIn(SendToX send) = 0;
  virtual void TabAfter(QWidget* from) = 0;
};

namespace {

// Wires X's statements, the routing of typed-ahead keys, the key rules and
// the click in hand to Qt's events.
class PressWatch : public KeyWatch, public QAbstractNativeEventFilter, public xkeys::Windows {
 public:
  explicit PressWatch(QObject* parent)
      : KeyWatch(parent), click_(!DesktopMarksRepeats()), xRepeatDetectable_(xserver::AskDetectableRepeat()) {
    SetStandIn(StandInX());
  }

  void SetStandIn(SendToX send) override {
    standIn_ = std::move(send);
    log_.SetDetectableRepeat(xRepeatDetectable_ || bool(standIn_));
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (acts_.Event(receiver, event)) return true;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (!receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyRules::Sighting* seen = Arrived(widget, key);
        if (!seen) return true;
        const KeyRules::Sighting sighting = *seen;
        if (event->type() == QEvent::ShortcutOverride) return rules_.ShortcutOffered(key, sighting);
        if (event->type() == QEvent::KeyPress) return rules_.KeyPressed(widget, key, sighting);
        return rules_.KeyReleased(key, sighting);
      }
      case QEvent::Show:
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
          WindowShown(static_cast<QWidget*>(receiver));
        break;
      case QEvent::WindowBlocked:
      case QEvent::WindowUnblocked:
        if (receiver->isWindowType()) receiver->setProperty(kBlocked, event->type() == QEvent::WindowBlocked);
        break;
      case QEvent::WindowDeactivate:
        if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
          receiver->setProperty(kWasActive, true);
        break;
      default:
        break;
    }
    return click_.Event(receiver, event);
  }

  // X's events as Qt reads them, which may be well before it delivers
  // them: its key events (also those Qt gives to no window, a modal one
  // blocking theirs), which window has the keys, and which keys are down
  // when one gets them. Whether an event goes no further (a key sent on
  // behind keys sent back before it).
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!message || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const unsigned char*>(message);
    std::vector<xkeys::Send> sends;
    bool taken = false;
    switch (event[0] & ~xkeys::kSentBit) {
      case xkeys::kKeyPress:
      case xkeys::kKeyRelease: {
        const bool press = (event[0] & ~xkeys::kSentBit) == xkeys::kKeyPress;
        if (xkeys::IsSentOn(event)) {
          taken = router_.CopyRead(press, event[1], xkeys::Read32(event, 4), sends);
        } else {
          xkeys::RawEvent raw;
          std::copy(event, event + raw.size(), raw.begin());
          taken = router_.KeyRead(log_.Add(raw), sends);
        }
        break;
      }
      case xkeys::kFocusIn:
        if (event[1] < xkeys::kFocusDetailPointer) router_.FocusIn(xkeys::Read32(event, 4), sends);
        break;
      case xkeys::kKeymapNotify:
        log_.KeysDown(event + 1);
        break;
      default:
        break;
    }
    Send(sends);
    return taken;
  }

  void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end) override {
    click_.Wait(control, reason, std::move(end));
  }
  bool EndWaitingFor(const QWidget* control) override { return click_.EndWaitingFor(control); }
  void NoteRefusal() override { click_.NoteRefusal(); }
  void TabAfter(QWidget* from) override { acts_.TabAfter(from); }

  // The program's windows as Qt has them, by X's names.
  xkeys::WindowState State(std::uint32_t id) const override {
    xkeys::WindowState state;
    const QWindow* window = WindowOf(id);
    if (!window) return state;
    state.known = true;
    state.shown = window->isVisible();
    state.popup = window->type() == Qt::Popup;
    state.blocked = !state.popup && BlockedByModal(window);
    if (state.popup) {
      // A completion list hands its keys to its box.
      if (QWidget* list = WidgetOf(window)) {
        QWidget* home = HomeWindow(list);
        if (home != list->window() && home->windowHandle() && home->windowHandle()->handle())
          state.handsTo = quint32(home->windowHandle()->winId());
      }
    }
    return state;
  }
  std::uint32_t ActiveModal() const override {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->handle()) return 0;
    return quint32(modal->windowHandle()->winId());
  }

 private:
  // The program's window that X knows as `window`.
  static QWindow* WindowOf(std::uint32_t window) {
    if (window == 0) return nullptr;
    for (QWindow* each : QGuiApplication::allWindows())
      if (each->handle() && each->winId() == window) return each;
    return nullptr;
  }
  static QWidget* WidgetOf(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }

  // Whether the event is X's own (or a copy of it the watch sent): it
  // carries X's key code and time.
  bool FromX(const QKeyEvent& event) const {
    return !DesktopMarksRepeats() && event.nativeScanCode() != 0 && event.timestamp() != 0;
  }

  // A key event Qt delivers to `receiver`: its sighting, or null where it
  // goes no further: a copy sent on acts instead of it, it waits for a
  // window to get the keys, it closed a popup and is offered beneath it, or
  // it came to a window that has closed and goes where the keys are.
  const KeyRules::Sighting* Arrived(QWidget* receiver, QKeyEvent* event) {
    if (KeyRules::Sighting* seen = rules_.SeenBefore(receiver, *event)) {
      if (seen->swallowed || HandOnAgain(receiver, event, *seen) || KeyRules::ClosedItsPopup(*seen, receiver)) {
        event->accept();
        return nullptr;
      }
      return seen;
    }
    const bool press = event->type() != QEvent::KeyRelease;
    xkeys::Record* x = nullptr;
    if (FromX(*event)) {
      x = log_.Delivered(press, quint8(event->nativeScanCode()), quint32(event->timestamp()), SentOn(*event));
      // A copy the watch knows nothing of (sent before the watch began)
      // acts nowhere; so does X's own event once a copy of it was sent.
      const bool copyActs = SentOn(*event) ? !x : x && x->sentOn;
      if (copyActs) return Swallow(receiver, event, x);
    }
    if (ToClosedWindow(receiver, event, x)) return nullptr;
    KeyRules::Sighting& sighting = rules_.Sight(receiver, *event, x);
    if (x && press) Delivering(*x);
    if (KeyRules::ClosedItsPopup(sighting, receiver)) {
      event->accept();
      return nullptr;
    }
    return &sighting;
  }

  const KeyRules::Sighting* Swallow(QWidget* receiver, QKeyEvent* event, const xkeys::Record* x) {
    rules_.Sight(receiver, *event, x, true);
    event->accept();
    return nullptr;
  }

  // Where the keys are now: the popup beneath, else the focus.
  static QWidget* KeysNow() {
    QWidget* now = QApplication::activePopupWidget();
    if (now && now->focusWidget()) now = now->focusWidget();
    if (!now) now = QApplication::focusWidget();
    if (!now) now = QApplication::activeWindow();
    return now;
  }

  // X sends a window every key pressed while it has the keys; keys the
  // program reads only after the window closed (Escape twice in a menu
  // while the program was busy, or keys typed right after the key that
  // closed a dialog) still come to its hidden window, where Qt leaves
  // them. They go where the keys are now; where the keys have yet to reach
  // the window they go to next, to it once it has them. A completion list
  // hands its keys to its box, shown or not: that box's window decides. A
  // window other than a popup hands on X's key events only. Whether the
  // event went elsewhere.
  bool ToClosedWindow(QWidget* receiver, QKeyEvent* event, xkeys::Record* x) {
    if (event->timestamp() == 0 || IsModifierKey(event->key())) return false;
    const QWidget* closed = HomeWindow(receiver);
    if (closed->isVisible()) return false;
    if (closed->windowType() != Qt::Popup && !x) return false;
    if (x && router_.ToClosedWindow(*x)) {
      // Sent on from X once a window has the keys.
      Swallow(receiver, event, x);
      return true;
    }
    QWidget* now = KeysNow();
    if (!now || now->window() == closed) return false;
    // Judged where it goes: a key held there repeats there.
    KeyRules::Sighting& sighting = rules_.Sight(now, *event, x);
    if (x && x->press) Delivering(*x);
    HandOn(now, event, sighting);
    return true;
  }

  // A later event of a key handed on from a closed window (its key press
  // after its offer as a shortcut), or the same one offered again to the
  // closed window's parents when nobody took it: it goes on once. Whether
  // it went elsewhere.
  static bool HandOnAgain(QWidget* receiver, QKeyEvent* event, KeyRules::Sighting& seen) {
    if (seen.handedAs == QEvent::None || HomeWindow(receiver)->isVisible()) return false;
    if (seen.handedAs == event->type() && seen.handedEvent == event) return true;
    QWidget* now = KeysNow();
    if (!now || now->window() == receiver->window()) return false;
    HandOn(now, event, seen);
    return true;
  }

  // Hands the key event on to `now`, noting it: Qt goes on offering it to
  // the closed window's parents when nobody took it.
  static void HandOn(QWidget* now, QKeyEvent* event, KeyRules::Sighting& sighting) {
    sighting.handedAs = event->type();
    sighting.handedEvent = event;
    QCoreApplication::sendEvent(now, event);
  }

  // A press X sent is being delivered: a window that comes up before the
  // program's event loop runs again is the press's (it opened it).
  void Delivering(const xkeys::Record& press) {
    opener_ = press.serial;
    const quint64 serial = press.serial;
    QTimer::singleShot(0, this, [this, serial] {
      if (opener_ == serial) opener_ = 0;
    });
  }

  // A window of the program comes up: keys typed after the key that opened
  // it (a press being delivered) are typed ahead of it, though X may have
  // sent them before it came; a window a key did not open has those typed
  // from now on. X is asked to say which keys are down whenever it gets the
  // keys.
  void WindowShown(QWidget* window) {
    if (window->windowType() == Qt::ToolTip) return;
    const quint32 id = window->internalWinId() ? quint32(window->internalWinId()) : 0;
    router_.WindowShown(id, opener_ ? opener_ : log_.LastSerial());
    if (id && xserver::Connected()) xserver::AskKeysDownOnFocus(id);
  }

  // Sends the copies the router asks for, as X then delivers them; only to
  // a window the program still has.
  void Send(const std::vector<xkeys::Send>& sends) {
    for (const xkeys::Send& send : sends) {
      xkeys::Record* record = log_.BySerial(send.serial);
      if (!record) continue;
      if (!WindowOf(send.to)) {
        record->copyInFlight = record->copyPending = false;
        continue;
      }
      rules_.Forget(send.serial);
      const xkeys::RawEvent copy = xkeys::CopyFor(*record, send.to);
      if (standIn_) standIn_(copy);
      else xserver::SendToProgram(send.to, copy);
    }
  }

  KeyActs acts_;
  HeldClick click_;
  KeyRules rules_{click_};
  // X agreed to send a held key's repeats as presses alone.
  const bool xRepeatDetectable_;
  SendToX standIn_;
  xkeys::Log log_;
  xkeys::Router router_{log_, *this};
  quint64 opener_ = 0;  // the press being delivered, if any
};

KeyWatch* TheWatch() {
  if (!qApp) return nullptr;
  return static_cast<KeyWatch*>(qApp->findChild<QObject*>(QLatin1String(kKeyWatchName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void WatchButtonPresses() {
  if (!qApp || TheWatch()) return;
  auto* watch = new PressWatch(qApp);
  watch->setObjectName(QLatin1String(kKeyWatchName));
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

void TabAfterThisKey(QWidget* from) {
  if (KeyWatch* watch = TheWatch()) return watch->TabAfter(from);
  QCoreApplication::postEvent(from, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool BlockedByModal(const QWindow* window) { return window && window->property(kBlocked).toBool(); }

void NoteRefusedEntry() {
  if (KeyWatch* watch = TheWatch()) watch->NoteRefusal();
}

}  // namespace platform
