// Keys and clicks as a desktop delivers them: a key held down with its
// repeats, marked as repeats or not, stamped with the desktop's 32-bit
// time, and the keyboard's state as the desktop would tell it; another
// program taking the keys; a mouse click; and a desktop
// whose message boxes are real windows, answered once up, and whose Tab
// (Enter in a box) really moves the focus.
#pragma once

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/buttonpress.h"
#include "platform/qt_ui_services.h"
#include "tests/support/qt_test_util.h"
#include "platform/ui_services.h"

namespace testenv {

// The desktop's clock for the keys sent below, in ms: one clock for the
// whole run, so no key seems to follow one of an earlier test.
inline quint64& KeyClock() {
  static quint64 now = 1000000;
  return now;
}

inline QString KeyText(Qt::Key key) {
  if (key == Qt::Key_Space) return QStringLiteral(" ");
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return QStringLiteral("\r");
  if (key == Qt::Key_Escape) return QStringLiteral("\x1b");
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key).toLower();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return QChar(key);
  switch (key) {
    case Qt::Key_Period: case Qt::Key_Slash: case Qt::Key_Minus: case Qt::Key_Underscore:
    case Qt::Key_ParenRight: case Qt::Key_Equal: case Qt::Key_Plus: case Qt::Key_Exclam:
      return QChar(key);
    default:
      return {};
  }
}

// The desktop's own code for a key, as X numbers a PC keyboard's keys; its
// key events carry it, its releases too.
inline quint32 KeyCode(Qt::Key key) {
  // The letter keys row by row, from the top left.
  static const char* const kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const quint32 kRowStarts[] = {24, 38, 52};
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    for (int row = 0; row < 3; ++row)
      if (const char* at = std::strchr(kLetterRows[row], char(key))) return kRowStarts[row] + quint32(at - kLetterRows[row]);
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_9) return 10 + quint32(key - Qt::Key_1);
  // The characters Shift types on the keys above share their codes.
  switch (key) {
    case Qt::Key_Exclam: return 10;
    case Qt::Key_ParenRight: return 19;
    case Qt::Key_Equal: case Qt::Key_Plus: return 21;
    default: break;
  }
  switch (key) {
    case Qt::Key_Return: return 36;
    case Qt::Key_Enter: return 104;
    case Qt::Key_Space: return 65;
    case Qt::Key_Escape: return 9;
    case Qt::Key_Tab: return 23;
    case Qt::Key_Shift: return 50;
    case Qt::Key_0: return 19;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 20;
    case Qt::Key_Period: return 60;
    case Qt::Key_Slash: return 61;
    case Qt::Key_Left: return 113;
    case Qt::Key_Right: return 114;
    case Qt::Key_Up: return 111;
    case Qt::Key_Down: return 116;
    case Qt::Key_Backspace: return 22;
    case Qt::Key_Control: return 37;
    case Qt::Key_Alt: return 64;
    case Qt::Key_F4: return 70;
    default: return 0;
  }
}

// The keys down on the desktop's keyboard now, by code, as the desktop
// would answer when asked: a key held with its repeats is down from its
// press to its last release.
inline std::set<quint32>& KeysDown() {
  static std::set<quint32> down;
  return down;
}
inline bool& InHold() {
  static bool holding = false;
  return holding;
}
// The keyboard's key goes down (a press) or comes up (the last release of a
// hold).
inline void KeyOnKeyboard(bool press, Qt::Key key) {
  if (press) KeysDown().insert(KeyCode(key));
  else if (!InHold()) KeysDown().erase(KeyCode(key));
}

// The desktop's clock as X stamps its events: 32 bits of milliseconds.
inline quint32 XTime(quint64 time) { return static_cast<quint32>(time); }

// An X event as the desktop hands it to the program's native filters, in
// xcb's layout, before Qt takes it up (and drops it, for a window that a
// modal one blocks). Whether a filter took it (Qt then never sees it).
inline bool OfferToNativeFilters(void* event) {
  qintptr result = 0;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && dispatcher->filterNativeEvent("xcb_generic_event_t", event, &result);
}

// How the desktop's keyboard repeats a held key, as the user set it (and
// may set it again at any time): the first repeat `delayMs` after the key
// went down, then one every `intervalMs`; no repeat at all when off.
struct RepeatSettings {
  int delayMs = 500;
  int intervalMs = 33;
  bool on = true;
};
inline RepeatSettings& KeyboardRepeat() {
  static RepeatSettings settings;
  return settings;
}

// The mouse buttons down on the desktop when it differs from what Qt has
// heard (a release already sent, or one Qt never hears); else Qt's.
inline std::optional<Qt::MouseButtons>& DesktopButtons() {
  static std::optional<Qt::MouseButtons> buttons;
  return buttons;
}

// The modifiers held and the mouse buttons down, as X reports them with a
// key event (Shift, Control, Alt as its first modifier; then the buttons).
inline quint16 XState(Qt::KeyboardModifiers modifiers) {
  const Qt::MouseButtons buttons = DesktopButtons().value_or(QGuiApplication::mouseButtons());
  return quint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 4 : 0) |
                 (modifiers & Qt::AltModifier ? 8 : 0) | (buttons & Qt::LeftButton ? 0x100 : 0) |
                 (buttons & Qt::MiddleButton ? 0x200 : 0) | (buttons & Qt::RightButton ? 0x400 : 0));
}

// X's name for the program's window that `widget` is in (0: none).
inline quint32 XWindowOf(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  return window && window->windowHandle() && window->windowHandle()->handle() ? quint32(window->windowHandle()->winId())
                                                                             : 0;
}
// The program's window X knows as `window`, if it is still there.
inline QWidget* WindowOfX(quint32 window) {
  if (!window) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (XWindowOf(top) == window) return top;
  return nullptr;
}

// While set, X keeps the keys in this window though Qt activates another
// (the desktop has yet to give a new window the keys); a popup's keyboard
// grab still takes them.
inline QPointer<QWidget>& HeldXFocus() {
  static QPointer<QWidget> held;
  return held;
}

// The window X sends a key to now: the popup that grabs the keyboard, else
// the window with X's focus.
inline QWidget* XKeyWindow() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* held = HeldXFocus()) return held;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return QApplication::activeModalWidget();
}

// X's key events the native filters have seen before Qt delivers them (X's
// events read ahead): Qt's delivery then brings no second.
struct XKeySeen {
  unsigned char kind;
  quint32 code, time;
  quint32 window;  // X sent it there
  bool kept;       // the program kept it: Qt never sees it
  // The window as Qt read the event for it: Qt delivers it there though
  // the window has closed since.
  QPointer<QWidget> to;
};
inline std::vector<XKeySeen>& ReadAheadXKeys() {
  static std::vector<XKeySeen> seen;
  return seen;
}

// X's press (2) or release (3) of a key, sent to the program's window
// `window`. Whether a filter took it.
inline bool XKeyEvent(unsigned char kind, Qt::Key key, quint64 time, Qt::KeyboardModifiers modifiers,
                      quint32 window) {
  KeyOnKeyboard(kind == 2, key);
  unsigned char event[36] = {};
  event[0] = kind;
  event[1] = static_cast<unsigned char>(KeyCode(key));
  const quint32 stamp = XTime(time);
  std::memcpy(event + 4, &stamp, 4);
  std::memcpy(event + 12, &window, 4);
  const quint16 state = XState(modifiers);
  std::memcpy(event + 28, &state, 2);
  event[30] = 1;  // same screen
  return OfferToNativeFilters(event);
}
// X's release and press of a key, read before Qt delivers them; sent where
// X sends keys now.
inline void XKeyRelease(Qt::Key key, quint64 time, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to = XKeyWindow();
  const quint32 window = XWindowOf(to);
  ReadAheadXKeys().push_back({3, KeyCode(key), XTime(time), window, XKeyEvent(3, key, time, modifiers, window), to});
}
inline void XKeyPress(Qt::Key key, quint64 time, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to = XKeyWindow();
  const quint32 window = XWindowOf(to);
  ReadAheadXKeys().push_back({2, KeyCode(key), XTime(time), window, XKeyEvent(2, key, time, modifiers, window), to});
}
// X's event for this key event, if it was read ahead already (it is then
// done with).
inline std::optional<XKeySeen> ReadAhead(unsigned char kind, Qt::Key key, quint64 time) {
  std::vector<XKeySeen>& seen = ReadAheadXKeys();
  const auto it = std::find_if(seen.begin(), seen.end(), [&](const XKeySeen& x) {
    return x.kind == kind && x.code == KeyCode(key) && x.time == XTime(time);
  });
  if (it == seen.end()) return std::nullopt;
  const XKeySeen found = *it;
  seen.erase(it);
  return found;
}

// Which keys are down on the desktop's keyboard, as X tells a window that
// gets the keys (KeymapNotify: 31 bytes of bits from key code 8).
inline void XKeysDown() {
  unsigned char event[32] = {};
  event[0] = 11;
  for (quint32 code : KeysDown())
    if (code >= 8 && code < 256) event[code / 8] |= static_cast<unsigned char>(1u << (code % 8));
  OfferToNativeFilters(event);
}
// The program's window X gave the keys last.
inline quint32& XFocus() {
  static quint32 window = 0;
  return window;
}
// X gives the program's window `window` the keys (FocusIn), and says
// which keys are down.
inline void XFocusIn(quint32 window) {
  if (!window) return;
  XFocus() = window;
  unsigned char event[32] = {};
  event[0] = 9;
  event[1] = 3;  // from a window that is not this one's relative
  std::memcpy(event + 4, &window, 4);
  OfferToNativeFilters(event);
  XKeysDown();
}

// Whether a modal window blocks `window` (Qt gives it no key), as Qt's own
// events say: Qt follows transient parents and blocks no popup.
inline constexpr char kBlockedByModal[] = "testenvBlockedByModal";
inline bool BlockedBy(const QWidget* window) {
  return window && window->windowHandle() && window->windowHandle()->property(kBlockedByModal).toBool();
}
class BlockedWindows : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (receiver->isWindowType() && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked))
      receiver->setProperty(kBlockedByModal, event->type() == QEvent::WindowBlocked);
    return false;
  }
};

// The property of a window that stands for another program's.
inline constexpr char kAnotherProgram[] = "testenvAnotherProgram";
// X follows Qt's focus from window to window (popups included, as their
// keyboard grab moves X's focus), each time telling which keys are down;
// while X keeps the keys in a window, a popup's grab still takes them, and
// they come back to that window when it ends.
// A window that closes gives up the keys: X gives them back to the window
// it was opened from (a popup's grab ends; the desktop activates the
// window beneath a dialog).
class WindowsClosing : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Hide || !receiver->isWidgetType()) return false;
    auto* closing = static_cast<QWidget*>(receiver);
    if (!closing->isWindow() || closing->windowType() == Qt::ToolTip || HeldXFocus() == closing) return false;
    if (closing->windowType() != Qt::Popup && XWindowOf(closing) != XFocus()) return false;
    QWidget* back = HeldXFocus() ? HeldXFocus().data() : closing->parentWidget() ? closing->parentWidget()->window()
                                                                                 : nullptr;
    if (back && back != closing && back->isVisible()) XFocusIn(XWindowOf(back));
    return false;
  }
};
inline void FollowFocusAsX() {
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
    if (!focus || focus->property(kAnotherProgram).toBool() || !focus->handle()) return;
    if (HeldXFocus() && focus->type() != Qt::Popup) XFocusIn(XWindowOf(HeldXFocus()));
    else XFocusIn(quint32(focus->winId()));
  });
  auto* closing = new WindowsClosing;
  closing->setParent(qApp);
  qApp->installEventFilter(closing);
  auto* blocked = new BlockedWindows;
  blocked->setParent(qApp);
  qApp->installEventFilter(blocked);
}

// The desktop marks a held key's repeats itself and is not X: its key
// events carry no X event (while set).
inline bool& MarkingDesktop() {
  static bool marking = false;
  return marking;
}

// X's release of the left mouse button at `global` (Qt's pixels), as the
// input extension reports it (the way Qt has X report the mouse): in the
// screen's own pixels, X knowing nothing of Qt's scaling.
inline void XMouseRelease(QPoint global, quint64 time) {
  QPointF native = global;
  if (const QScreen* screen = QGuiApplication::screenAt(global)) {
    const QPointF origin = screen->geometry().topLeft();
    native = origin + (QPointF(global) - origin) * screen->devicePixelRatio();
  }
  unsigned char event[36 + 48] = {};
  event[0] = 35;   // GenericEvent
  event[1] = 131;  // the input extension's opcode on this desktop
  const quint32 length = 12, stamp = XTime(time), button = 1;
  const quint16 type = 5;  // ButtonRelease
  const qint32 x = qint32(native.x() * 65536), y = qint32(native.y() * 65536);
  std::memcpy(event + 4, &length, 4);
  std::memcpy(event + 8, &type, 2);
  std::memcpy(event + 12, &stamp, 4);
  std::memcpy(event + 16, &button, 4);
  std::memcpy(event + 36, &x, 4);
  std::memcpy(event + 40, &y, 4);
  OfferToNativeFilters(event);
}

// Keeps a second offer of a press as a shortcut from every widget and
// filter while it lives. A window the shortcut opens runs a loop of its
// own meanwhile: the keys offered there are new ones.
class OfferedOnce : public QObject {
 public:
  OfferedOnce() { qApp->installEventFilter(this); }
  ~OfferedOnce() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::ShortcutOverride && QThread::currentThread()->loopLevel() == loop_;
  }

 private:
  const int loop_ = QThread::currentThread()->loopLevel();
};

// The widget Qt gives a key X sent to `window`, now: a popup takes the keys
// while it shows, else the window's focus.
inline QWidget* QtReceiver(QWidget* window) {
  if (window->windowType() != Qt::Popup) {
    if (QWidget* popup = QApplication::activePopupWidget()) window = popup;
  }
  return window->focusWidget() ? window->focusWidget() : window;
}

// One key event, as Qt delivers X's sent to `window` (`state`: the event's
// X state), each time to the widget that then has the keys there (or to
// `target`): a press is first offered as a shortcut. A window a modal one
// blocks gets nothing, but Qt still tries the shortcuts with the key.
inline void DeliverToQt(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                        quint64 time, QWidget* window, QWidget* target, const QString& text, quint32 code,
                        quint16 state) {
  auto make = [&](QEvent::Type as) {
    auto event = std::make_unique<QKeyEvent>(as, key, modifiers, code, 0, state, text, autoRepeat);
    event->setTimestamp(XTime(time));
    QSpontaneKeyEvent::setSpontaneous(event.get());
    return event;
  };
  const QPointer<QWidget> to = window;
  auto receiver = [&]() -> QWidget* { return target ? target : to ? QtReceiver(to) : nullptr; };
  const bool blocked = !QApplication::activePopupWidget() && BlockedBy(window);
  if (type == QEvent::KeyPress) {
    // Offered to the widget first, once, as the desktop's own event with
    // its code; what the widget leaves goes to the shortcuts, through Qt's
    // hook, whose own offer (without the code) nobody sees again.
    QWidget* offeredTo = receiver();
    if (!offeredTo) return;
    const std::unique_ptr<QKeyEvent> offer = make(QEvent::ShortcutOverride);
    offer->ignore();
    if (!blocked) qApp->notify(offeredTo, offer.get());
    if (!offer->isAccepted()) {
      OfferedOnce once;
      if (qt_sendShortcutOverrideEvent(offeredTo, XTime(time), key, modifiers, text, autoRepeat)) return;
    }
  }
  if (blocked) return;
  if (QWidget* to = receiver()) {
    const std::unique_ptr<QKeyEvent> event = make(type);
    qApp->notify(to, event.get());
  }
}

inline void DeliverSentBack();

// One key event at `time`, to `target` or else to the widget that has the
// keys, as the desktop delivers it: X's event reaches the program's native
// filters first (unless read ahead, or the desktop is not X), then Qt
// delivers it. Each event carries the key's code and the modifiers as X
// reports them, a press offered as a shortcut too. X sends a key to the
// window it has the keys in (a popup while it shows, as its window grabs
// them), and Qt gives it to the widget that has the keys there when it
// delivers it. `typed` is the text the key types when not the plain key's
// (a capital, a shifted sign).
inline void DeliverKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                       quint64 time, QWidget* target = nullptr, std::optional<QString> typed = {}) {
  const unsigned char kind = type == QEvent::KeyPress ? 2 : 3;
  QWidget* window = target ? target->window() : XKeyWindow();
  if (MarkingDesktop()) {
    KeyOnKeyboard(type == QEvent::KeyPress, key);
  } else if (const std::optional<XKeySeen> seen = ReadAhead(kind, key, time)) {
    if (seen->kept) {
      DeliverSentBack();
      return;
    }
    if (!target) window = seen->to;
  } else if (!window) {
    // No window of the program has the keys: X sends them elsewhere.
    KeyOnKeyboard(type == QEvent::KeyPress, key);
    return;
  } else if (XKeyEvent(kind, key, time, modifiers, XWindowOf(window))) {
    // The program sent it on behind keys it sent before: X delivers them.
    DeliverSentBack();
    return;
  }
  // A window gone by now takes nothing.
  if (!window) return;
  DeliverToQt(type, key, modifiers, autoRepeat, time, window, target, typed.value_or(KeyText(key)), KeyCode(key),
              XState(modifiers));
}

// The key a character is typed with on a PC keyboard, and the Shift it
// takes; Qt::Key_unknown for one these tests do not type.
inline std::pair<Qt::Key, Qt::KeyboardModifiers> KeyOf(QChar c) {
  const char latin = c.toLatin1();
  if (std::isalpha(static_cast<unsigned char>(latin)))
    return {Qt::Key(std::toupper(latin)), std::isupper(static_cast<unsigned char>(latin)) ? Qt::ShiftModifier : Qt::NoModifier};
  if (std::isdigit(static_cast<unsigned char>(latin))) return {Qt::Key(latin), Qt::NoModifier};
  switch (latin) {
    case '.': return {Qt::Key_Period, Qt::NoModifier};
    case '/': return {Qt::Key_Slash, Qt::NoModifier};
    case '-': return {Qt::Key_Minus, Qt::NoModifier};
    case '_': return {Qt::Key_Underscore, Qt::ShiftModifier};
    case ')': return {Qt::Key_ParenRight, Qt::ShiftModifier};
    case '=': return {Qt::Key_Equal, Qt::NoModifier};
    case '+': return {Qt::Key_Plus, Qt::ShiftModifier};
    case '!': return {Qt::Key_Exclam, Qt::ShiftModifier};
    case ' ': return {Qt::Key_Space, Qt::NoModifier};
    default: return {Qt::Key_unknown, Qt::NoModifier};
  }
}

// The character a key types without Shift: a key's release comes as that
// when Shift came up first.
inline Qt::Key PlainKey(Qt::Key key) {
  switch (key) {
    case Qt::Key_ParenRight: return Qt::Key_0;
    case Qt::Key_Plus: return Qt::Key_Equal;
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_Exclam: return Qt::Key_1;
    default: return key;
  }
}

// Types `text` where the keys are, as a typing tool does (xdotool's type):
// each key down for half of `strokeMs`, then up for the other half before
// the next goes down (at 0, all within one millisecond). A character that
// takes Shift has Shift pressed with its key and let go just before it, so
// the key's release comes as its plain character. The program's own events
// are delivered after each key event. With `readAhead`, X's events for the
// whole text reach the native filters before Qt delivers any, as when Qt
// reads a burst of keys at once.
inline void TypeText(const QString& text, int strokeMs, bool readAhead = false) {
  quint64& now = KeyClock();
  struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString typed;
    quint64 down, up;
  };
  std::vector<Stroke> strokes;
  for (QChar c : text) {
    const auto [key, modifiers] = KeyOf(c);
    const quint64 down = now += strokeMs - strokeMs / 2;
    strokes.push_back({key, modifiers, QString(c), down, now += strokeMs / 2});
  }
  if (readAhead) {
    for (const Stroke& stroke : strokes) {
      if (stroke.modifiers & Qt::ShiftModifier) XKeyPress(Qt::Key_Shift, stroke.down);
      XKeyPress(stroke.key, stroke.down, stroke.modifiers);
      if (stroke.modifiers & Qt::ShiftModifier) XKeyRelease(Qt::Key_Shift, stroke.up, Qt::ShiftModifier);
      XKeyRelease(PlainKey(stroke.key), stroke.up, stroke.modifiers & ~Qt::ShiftModifier);
    }
  }
  for (const Stroke& stroke : strokes) {
    const bool shift = stroke.modifiers & Qt::ShiftModifier;
    if (shift) DeliverKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, stroke.down);
    DeliverKey(QEvent::KeyPress, stroke.key, stroke.modifiers, false, stroke.down, nullptr, stroke.typed);
    QApplication::processEvents();
    const Qt::KeyboardModifiers after = stroke.modifiers & ~Qt::ShiftModifier;
    if (shift) DeliverKey(QEvent::KeyRelease, Qt::Key_Shift, after, false, stroke.up);
    const Qt::Key plain = PlainKey(stroke.key);
    DeliverKey(QEvent::KeyRelease, plain, after, false, stroke.up, nullptr,
               plain == stroke.key ? stroke.typed.toLower() : KeyText(plain));
    QApplication::processEvents();
  }
}

// A key as a typing tool names it: "p", "Down", "Return", "Escape", "F4".
inline Qt::Key ToolKey(const QString& name) {
  if (name.size() == 1) return KeyOf(name[0]).first;
  static const std::pair<const char*, Qt::Key> kNames[] = {
      {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},       {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
      {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"F4", Qt::Key_F4}, {"Tab", Qt::Key_Tab},
      {"space", Qt::Key_Space}, {"KP_Enter", Qt::Key_Enter}};
  for (const auto& [text, key] : kNames)
    if (name == QLatin1String(text)) return key;
  return Qt::Key_unknown;
}

// One key event of a typing tool's, as X sends it.
struct ToolEvent {
  QEvent::Type type;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;  // as X reports them with the event
  quint64 time;
  QString text;
  bool settle;  // the program's own events are delivered after it
};

// The key events of `keys` as ToolKeys (below) sends them.
inline std::vector<ToolEvent> ToolEvents(const QStringList& keys, int strokeMs) {
  quint64& now = KeyClock();
  std::vector<ToolEvent> events;
  for (const QString& chord : keys) {
    Qt::Key key = Qt::Key_unknown;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifier>> modifiers;
    for (const QString& part : chord.split(QLatin1Char('+'))) {
      if (part == QLatin1String("alt")) modifiers.push_back({Qt::Key_Alt, Qt::AltModifier});
      else if (part == QLatin1String("ctrl")) modifiers.push_back({Qt::Key_Control, Qt::ControlModifier});
      else if (part == QLatin1String("shift")) modifiers.push_back({Qt::Key_Shift, Qt::ShiftModifier});
      else key = ToolKey(part);
      // A character typed with Shift: the tool holds Shift for it.
      if (part.size() == 1 && KeyOf(part[0]).second & Qt::ShiftModifier)
        modifiers.push_back({Qt::Key_Shift, Qt::ShiftModifier});
    }
    Qt::KeyboardModifiers held = Qt::NoModifier;
    for (const auto& [modifierKey, modifier] : modifiers) held |= modifier;
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QString text = KeyText(key);
    if (held & Qt::ShiftModifier) text = text.toUpper();
    const quint64 down = now += strokeMs - strokeMs / 2;
    const quint64 up = now += strokeMs / 2;
    Qt::KeyboardModifiers before = Qt::NoModifier;
    for (const auto& [modifierKey, modifier] : modifiers) {
      events.push_back({QEvent::KeyPress, modifierKey, before, down, {}, false});
      before |= modifier;
    }
    if (key != Qt::Key_unknown) events.push_back({QEvent::KeyPress, key, held | keypad, down, text, true});
    else if (!events.empty()) events.back().settle = true;
    for (const auto& [modifierKey, modifier] : modifiers) {
      events.push_back({QEvent::KeyRelease, modifierKey, before, up, {}, false});
      before &= ~modifier;
    }
    if (key != Qt::Key_unknown) events.push_back({QEvent::KeyRelease, key, keypad, up, KeyText(key), false});
    if (!events.empty()) events.back().settle = true;
  }
  return events;
}

// X's events for `events`, read before Qt delivers any.
inline void ReadAheadX(const std::vector<ToolEvent>& events) {
  for (const ToolEvent& event : events) {
    if (event.type == QEvent::KeyPress) XKeyPress(event.key, event.time, event.modifiers);
    else XKeyRelease(event.key, event.time, event.modifiers);
  }
}

inline void DeliverToolEvent(const ToolEvent& event) {
  DeliverKey(event.type, event.key, event.modifiers, false, event.time, nullptr,
             event.text.isEmpty() ? std::nullopt : std::optional<QString>(event.text));
  if (event.settle) QApplication::processEvents();
}

// Keys sent as a typing tool sends them (xdotool's key): each of `keys` a
// key, a chord ("alt+p", "p", "alt+Down", "Escape") or a modifier alone
// ("alt"), its modifiers and key going down together, held for half of
// `strokeMs`; then the modifiers are let go before the key, as the tool
// lets them go, so the key's release carries none; then up for the other
// half before the next. At 0, all within one millisecond. As X reports
// them, a modifier's press carries the modifiers down before it, its
// release those with itself. The program's own events are delivered after
// each key event; with `readAhead`, X's events for all the keys reach the
// native filters before Qt delivers any.
inline void ToolKeys(const QStringList& keys, int strokeMs, bool readAhead = false) {
  const std::vector<ToolEvent> events = ToolEvents(keys, strokeMs);
  if (readAhead) ReadAheadX(events);
  for (const ToolEvent& event : events) DeliverToolEvent(event);
}

// Keys a typing tool sends (as ToolKeys) while the desktop keeps the keys
// in `window`: a window a key opens comes up, but the desktop has yet to
// give it the keys, so X sends every later key to `window` (or to a popup
// that grabs the keyboard), which Qt keeps active meanwhile. Once all are
// sent, the desktop gives the keys to the window that came up last, and
// once the keys sent to it have come `then` gets that window, if it is
// still up (nullptr: none is), and may look at it and close it.
// With `ahead` false, the desktop gives a window the keys as soon as it
// comes up (no key is typed ahead of it).
inline void ToolKeysAhead(QWidget* window, const QStringList& keys, int strokeMs, bool readAhead,
                          std::function<void(QWidget* up)> then, bool ahead = true) {
  struct State {
    std::vector<ToolEvent> events;
    size_t next = 0;
    QPointer<QWidget> window;
    std::function<void(QWidget*)> then;
    bool finished = false;
    int delivering = 0;                   // depth of deliveries under way
    QPointer<QWidget> modalWhenDelivering;  // the modal window as the last began
  };
  // X has given `window` the keys before the tool starts.
  (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 1000);
  QApplication::processEvents();
  auto state = std::make_shared<State>();
  state->events = ToolEvents(keys, strokeMs);
  state->window = window;
  state->then = std::move(then);
  if (ahead) HeldXFocus() = window;
  if (readAhead) ReadAheadX(state->events);
  // Delivers the keys from the next one due, also from inside a window one
  // of them opened; once all have come, the desktop moves the keys.
  auto pump = std::make_shared<std::function<void()>>();
  const std::weak_ptr<std::function<void()>> weakPump = pump;
  *pump = [state, weakPump] {
    while (state->next < state->events.size()) {
      const ToolEvent event = state->events[state->next++];
      // Qt keeps the window the desktop keeps the keys in active.
      if (HeldXFocus() && state->window && state->window->isVisible() &&
          QApplication::activeWindow() != state->window && !QApplication::activePopupWidget()) {
        state->window->activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == state->window; }, 500);
      }
      const QPointer<QWidget> modalBefore = state->modalWhenDelivering;
      ++state->delivering;
      state->modalWhenDelivering = QApplication::activeModalWidget();
      DeliverToolEvent(event);
      --state->delivering;
      state->modalWhenDelivering = modalBefore;
    }
    if (std::exchange(state->finished, true)) return;
    QWidget* up = QApplication::activeModalWidget();
    if (up == state->window) up = nullptr;
    HeldXFocus() = nullptr;
    // The window that came up, else the one the keys were kept in, else
    // (it closed) the window beneath.
    QWidget* keys = up;
    if (!keys && state->window) keys = state->window->isVisible() ? state->window.data() : state->window->parentWidget();
    if (keys) keys = keys->window();
    if (!keys || !keys->isVisible()) keys = QApplication::activeWindow();
    if (keys) {
      keys->activateWindow();
      (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == keys; }, 2000);
      XFocusIn(XWindowOf(keys));
      QApplication::processEvents();
      DeliverSentBack();
      QApplication::processEvents();
    }
    state->then(up && up->isVisible() ? up : nullptr);
  };
  // Goes on inside a window a key opened (its delivery waits on it).
  QTimer resume;
  resume.setInterval(5);
  QObject::connect(&resume, &QTimer::timeout, [state, weakPump] {
    if (state->finished || !state->delivering || QApplication::activeModalWidget() == state->modalWhenDelivering) return;
    if (const auto again = weakPump.lock()) (*again)();
  });
  resume.start();
  (*pump)();
  HeldXFocus() = nullptr;
}

// The speeds a typing tool is run at: its fastest, 1 ms, its default of
// 12 ms a key and a slow 40 ms.
inline constexpr int kToolSpeeds[] = {0, 1, 12, 40};

// Those speeds, and at 0 and 12 ms also with Qt reading the whole burst
// before it delivers any: {ms a key, read ahead}.
inline std::vector<std::pair<int, bool>> ToolPaces() {
  std::vector<std::pair<int, bool>> paces;
  for (int strokeMs : kToolSpeeds) {
    paces.push_back({strokeMs, false});
    if (strokeMs == 0 || strokeMs == 12) paces.push_back({strokeMs, true});
  }
  return paces;
}
inline std::string PaceName(int strokeMs, bool readAhead) {
  return " at " + std::to_string(strokeMs) + " ms" + (readAhead ? ", read ahead" : "");
}

// The release of a key that went down on a window a modal one blocks by
// the time it comes up: X reports it, Qt gives it to no window.
inline void LoseKeyRelease(Qt::Key key, quint64 time) {
  KeysDown().erase(KeyCode(key));
  const QWidget* modal = QApplication::activeModalWidget();
  const QWidget* beneath = modal && modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
  XKeyEvent(3, key, time, Qt::NoModifier, XWindowOf(beneath));
}

// The release of a key that another program gets: this program hears
// nothing of it.
inline void ReleaseElsewhere(Qt::Key key) { KeysDown().erase(KeyCode(key)); }


// How a held key's repeats arrive.
enum class Repeats {
  Marked,     // a release and a press, both marked as a repeat (a desktop that marks them, not X)
  PressOnly,  // presses alone, unmarked (X, which the program asks for its detectable repeat)
};

inline const char* RepeatsName(Repeats repeats) {
  switch (repeats) {
    case Repeats::Marked: return "marked repeats";
    case Repeats::PressOnly: return "presses alone";
  }
  return "";
}
inline constexpr Repeats kAllRepeats[] = {Repeats::Marked, Repeats::PressOnly};

// One event of a held key.
struct HoldStep {
  QEvent::Type type;
  bool marked;
  quint64 after;  // ms after the event before (or the answer a message took meanwhile)
  bool settle;    // the program's own events are delivered after it
};

// A hold of a key in progress: its events and the next one due.
struct Hold {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::vector<HoldStep> steps;
  size_t next = 0;
};

// The key goes down (unless `withPress` is false: it is down already), is
// held `heldMs` ms (repeating after the repeat delay, every interval) and
// comes up.
inline Hold MakeHold(Qt::Key key, int heldMs, Repeats repeats, Qt::KeyboardModifiers modifiers, bool withPress) {
  Hold hold{key, modifiers, {}, 0};
  std::vector<HoldStep>& steps = hold.steps;
  if (withPress) steps.push_back({QEvent::KeyPress, false, 1000, true});
  const quint64 delay = quint64(KeyboardRepeat().delayMs), interval = quint64(std::max(1, KeyboardRepeat().intervalMs));
  quint64 at = delay;
  for (int i = 0; KeyboardRepeat().on && at < quint64(heldMs); at += interval, ++i) {
    const bool marked = repeats == Repeats::Marked;
    const quint64 after = i == 0 ? delay : interval;
    if (repeats != Repeats::PressOnly) steps.push_back({QEvent::KeyRelease, marked, after, i % 4 == 1});
    steps.push_back({QEvent::KeyPress, marked, repeats == Repeats::PressOnly ? after : 0, true});
  }
  const quint64 last = at > delay ? at - interval : 0;
  steps.push_back({QEvent::KeyRelease, false, quint64(heldMs) - last, true});
  return hold;
}

// Delivers the hold's events from the next one due (marked repeats as a
// desktop that marks them delivers them, with no X event; the press and
// the last release as X's). Each event goes where the focus is when it
// comes; events the program posts (the Tab that Enter
// in a box asks for) are delivered after each repeat, and now and then
// between the release and the press of one. One place delivers them all,
// as a desktop's event loop does: each event may lie where the one before
// it lay.
inline void DeliverHold(Hold& hold) {
  quint64& now = KeyClock();
  while (hold.next < hold.steps.size()) {
    const HoldStep step = hold.steps[hold.next++];
    now += step.after;
    // The keyboard has the key down until its last release.
    InHold() = hold.next < hold.steps.size();
    MarkingDesktop() = step.marked;
    DeliverKey(step.type, hold.key, hold.modifiers, step.marked, now);
    MarkingDesktop() = false;
    InHold() = false;
    if (step.settle) QApplication::processEvents();
  }
}

// The key goes down where the keys are, is held `heldMs` ms and comes up
// (see MakeHold and DeliverHold).
// With `wentDownAt`, the key went down then (a press delivered already,
// the last key event) and only the rest of the hold comes.
inline void HoldKey(Qt::Key key, int heldMs, Repeats repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    std::optional<quint64> wentDownAt = {}) {
  Hold hold = MakeHold(key, heldMs, repeats, modifiers, !wentDownAt);
  if (wentDownAt) KeyClock() = *wentDownAt;
  DeliverHold(hold);
}

// The key goes down where the keys are and is held `heldMs` ms, and
// `shiftAtMs` into the hold Shift is pressed (`shiftWentDown`) or let go:
// from then on X repeats the key as its other character, `other`, with the
// modifiers of the moment, as a desktop does. `during`, when set, runs just
// before Shift changes (a window may come up then).
inline void HoldKeyShifting(Qt::Key key, Qt::Key other, bool shiftWentDown, int heldMs, int shiftAtMs, Repeats repeats,
                            std::function<void()> during = {}) {
  const Qt::KeyboardModifiers before = shiftWentDown ? Qt::NoModifier : Qt::ShiftModifier;
  const Qt::KeyboardModifiers after = shiftWentDown ? Qt::ShiftModifier : Qt::NoModifier;
  Hold hold = MakeHold(key, heldMs, repeats, before, true);
  quint64& now = KeyClock();
  const quint64 start = now + hold.steps.front().after;
  bool shifted = false;
  for (size_t i = 0; i < hold.steps.size(); ++i) {
    const HoldStep step = hold.steps[i];
    if (!shifted && now + step.after >= start + quint64(shiftAtMs)) {
      shifted = true;
      if (during) during();
      const QEvent::Type type = shiftWentDown ? QEvent::KeyPress : QEvent::KeyRelease;
      DeliverKey(type, Qt::Key_Shift, after, false, start + quint64(shiftAtMs));
      QApplication::processEvents();
      hold.key = other;
      hold.modifiers = after;
    }
    now += step.after;
    InHold() = i + 1 < hold.steps.size();
    MarkingDesktop() = step.marked;
    DeliverKey(step.type, hold.key, hold.modifiers, step.marked, now);
    MarkingDesktop() = false;
    InHold() = false;
    if (step.settle) QApplication::processEvents();
  }
}

// The same, where the key opens a modal window while it is held (as a
// press opens a message or a dialog): the rest of the hold comes to that
// window, as the desktop goes on sending it; once it has all come, `after`
// gets the window still up (nullptr: none) while it is still up, and may
// look at it, answer it or close it.
inline void HoldKeyOpening(Qt::Key key, int heldMs, Repeats repeats, Qt::KeyboardModifiers modifiers,
                           std::function<void(QWidget* window)> after) {
  struct State {
    Hold hold;
    std::function<void(QWidget*)> after;
    QPointer<QWidget> carried;  // the last window the hold went on in
    bool done = false;
  };
  auto state = std::make_shared<State>(State{MakeHold(key, heldMs, repeats, modifiers, true), std::move(after), {}, false});
  // Looks for a new window every few ms, also inside a window the hold
  // opened; the next look is due before this one acts.
  auto look = std::make_shared<std::function<void()>>();
  // The look holds itself only weakly: the last one ends with the hold.
  const std::weak_ptr<std::function<void()>> weakLook = look;
  *look = [state, weakLook] {
    if (state->done) return;
    QTimer::singleShot(5, [weakLook] {
      if (const auto again = weakLook.lock(); again && *again) (*again)();
    });
    QWidget* modal = ModalUp();
    if (!modal || modal == state->carried) return;
    state->carried = modal;
    DeliverHold(state->hold);
    if (!state->done && ModalUp() == modal) {
      state->done = true;
      state->after(modal);
    }
  };
  (*look)();
  DeliverHold(state->hold);
  if (!state->done) {
    state->done = true;
    // A window may come up with the last event: given the time to.
    QWidget* up = nullptr;
    if (!QTest::qWaitFor([&] { return (up = ModalUp()) != nullptr; }, 200)) up = nullptr;
    state->after(up);
  }
}

// One press and release of a key, a moment after the last key. X has sent
// both by the time Qt delivers the press (a window the press opens comes
// after the key is up).
inline void TapKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  quint64& now = KeyClock();
  const quint64 down = now += 300, up = now += 90;
  if (XKeyWindow()) {
    XKeyPress(key, down, modifiers);
    XKeyRelease(key, up, modifiers);
  }
  DeliverKey(QEvent::KeyPress, key, modifiers, false, down);
  QApplication::processEvents();
  DeliverKey(QEvent::KeyRelease, key, modifiers, false, up);
  QApplication::processEvents();
}

// A new run of the program as far as its keys go: the watch of the keys
// starts again, knowing no key yet.
inline void NewKeyboardSession() {
  delete qApp->findChild<QObject*>(QLatin1String(platform::kKeyWatchName), Qt::FindDirectChildrenOnly);
  ReadAheadXKeys().clear();
  platform::WatchButtonPresses();
}

// The key of X's code `code` and what it types with X's state `state`, on
// the keyboard these tests type on.
inline std::pair<Qt::Key, QString> KeyOfCode(quint32 code, quint16 state) {
  const bool shift = state & 1;
  for (int letter = Qt::Key_A; letter <= Qt::Key_Z; ++letter)
    if (KeyCode(Qt::Key(letter)) == code)
      return {Qt::Key(letter), shift ? QString(QChar(letter)) : QString(QChar(letter)).toLower()};
  static const std::pair<Qt::Key, Qt::Key> kShifted[] = {{Qt::Key_1, Qt::Key_Exclam},
                                                         {Qt::Key_0, Qt::Key_ParenRight},
                                                         {Qt::Key_Equal, Qt::Key_Plus},
                                                         {Qt::Key_Minus, Qt::Key_Underscore}};
  for (const auto& [plain, shifted] : kShifted)
    if (KeyCode(plain) == code && shift) return {shifted, KeyText(shifted)};
  static const Qt::Key kOthers[] = {Qt::Key_1,     Qt::Key_2,      Qt::Key_3,      Qt::Key_4,         Qt::Key_5,
                                    Qt::Key_6,     Qt::Key_7,      Qt::Key_8,      Qt::Key_9,         Qt::Key_0,
                                    Qt::Key_Equal, Qt::Key_Minus,  Qt::Key_Period, Qt::Key_Slash,     Qt::Key_Return,
                                    Qt::Key_Enter, Qt::Key_Space,  Qt::Key_Escape, Qt::Key_Tab,       Qt::Key_Shift,
                                    Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Backspace,
                                    Qt::Key_Control, Qt::Key_Alt,  Qt::Key_F4};
  for (Qt::Key key : kOthers)
    if (KeyCode(key) == code) return {key, KeyText(key)};
  return {Qt::Key_unknown, {}};
}

// While set, X's copies of the key events the program sent its own windows
// are all read before Qt delivers any (as when Qt reads a burst at once).
inline bool& ReadCopiesAhead() {
  static bool ahead = false;
  return ahead;
}

// Qt delivers a key event the program sent to its own window (`event`, in
// xcb's layout, as X sent it) to the widget with the keys in that window,
// translated from the event's code and state as Qt's X layer does.
inline void DeliverSentToQt(const std::array<unsigned char, 32>& event) {
  quint32 code = event[1], time = 0, window = 0;
  quint16 state = 0;
  std::memcpy(&time, event.data() + 4, 4);
  std::memcpy(&window, event.data() + 12, 4);
  std::memcpy(&state, event.data() + 28, 2);
  QWidget* to = WindowOfX(window);
  if (!to) return;
  const auto [key, text] = KeyOfCode(code, state);
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if (state & 1) modifiers |= Qt::ShiftModifier;
  if (state & 4) modifiers |= Qt::ControlModifier;
  if (state & 8) modifiers |= Qt::AltModifier;
  if (key == Qt::Key_Enter) modifiers |= Qt::KeypadModifier;
  const QEvent::Type type = (event[0] & 0x7f) == 2 ? QEvent::KeyPress : QEvent::KeyRelease;
  DeliverToQt(type, key, modifiers, false, time, to, nullptr, text, code, state);
}

// X delivers an event the program sent to its own window (`event`, in
// xcb's layout): through the native filters, then, a key event, as Qt
// delivers it. Whether the filters took it.
inline bool ReadSentEvent(std::array<unsigned char, 32>& event) {
  if (event[0] == 9) {
    // The program asked X to give its window the keys: X says so itself.
    quint32 window = 0;
    std::memcpy(&window, event.data() + 4, 4);
    XFocusIn(window);
    return true;
  }
  if (event[0] == 28) {
    // The program asked X its time (a property changed): X stamps the
    // change with its clock.
    const quint32 now = XTime(KeyClock());
    std::memcpy(event.data() + 12, &now, 4);
    OfferToNativeFilters(event.data());
    return true;
  }
  event[0] |= 0x80;
  return OfferToNativeFilters(event.data());
}
inline void DeliverSentEvent(std::array<unsigned char, 32> event) {
  if (!ReadSentEvent(event)) DeliverSentToQt(event);
}

// The key events the program sent its own windows, on their way.
inline std::deque<std::array<unsigned char, 32>>& SentBack() {
  static std::deque<std::array<unsigned char, 32>> events;
  return events;
}
// X delivers the key events the program sent, in the order sent.
inline void DeliverSentBack() {
  while (!SentBack().empty()) {
    if (!ReadCopiesAhead()) {
      const std::array<unsigned char, 32> event = SentBack().front();
      SentBack().pop_front();
      DeliverSentEvent(event);
      continue;
    }
    std::vector<std::array<unsigned char, 32>> read;
    for (std::array<unsigned char, 32> event : std::exchange(SentBack(), {}))
      if (!ReadSentEvent(event)) read.push_back(event);
    for (const auto& event : read) DeliverSentToQt(event);
  }
}
// Stands in for X where the program sends a key event to its own window:
// X delivers it after the events already on their way.
inline void SendBackToProgram(const std::array<unsigned char, 32>& event) {
  SentBack().push_back(event);
  QTimer::singleShot(0, qApp, [] { DeliverSentBack(); });
}

// Another program, whose window takes the keys from this program's
// windows and gives them back.
class OtherProgram {
 public:
  OtherProgram() {
    window_.resize(200, 100);
    window_.setProperty(kAnotherProgram, true);
  }
  // Its window comes up and has the keys: no window of this program does.
  bool TakeKeys() {
    window_.show();
    window_.requestActivate();
    return QTest::qWaitFor([this] { return window_.isActive() && !QApplication::activeWindow(); }, 5000);
  }
  // The user goes back to `to`.
  bool GiveKeysBack(QWidget* to) {
    window_.hide();
    to->activateWindow();
    return QTest::qWaitForWindowActive(to);
  }

 private:
  QWindow window_;
};

// A desktop whose message boxes are real, modal windows, answered as soon
// as they are up (first running `whileUp`, when set), and whose Tab moves
// the focus as a keystroke does. Answers and records as the scripted
// desktop does.
class LiveDesktop : public platform::ScriptedUi {
 public:
  enum class Answer {
    ByProgram,  // the box is closed without a key or click
    ByEnter,    // the key held up, then Enter pressed on the box
    BySpace,    // Space pressed on the box's button
    ByEscape,   // Escape pressed on the box
    ByMouse,    // a click on the box's button
  };
  Answer answer = Answer::ByProgram;
  std::function<void()> whileUp;
  // Whether the Enter that answers a box is held on after it (the key a
  // test holds), or let go once the box has gone.
  bool answerKeyHeld = true;
  // Run once, right after the box is answered, before its window's own
  // loop ends: what the desktop delivers in the same breath.
  std::function<void()> afterAnswer;

  int MsgBox(const std::string& prompt, int style, const std::string& title) override {
    const int result = ScriptedUi::MsgBox(prompt, style, title);
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QTimer answerer;
    answerer.setInterval(5);
    const Answer how = answer;
    QObject::connect(&answerer, &QTimer::timeout, [this, how] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (const std::function<void()> act = std::exchange(whileUp, {})) act();
      quint64& now = KeyClock();
      QWidget* key = box->focusWidget() ? box->focusWidget() : box;
      if (how == Answer::ByEnter) {
        DeliverKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, now += 80, key);
        DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, now += 170, key);
      } else if (how == Answer::BySpace || how == Answer::ByEscape) {
        const Qt::Key pressed = how == Answer::BySpace ? Qt::Key_Space : Qt::Key_Escape;
        DeliverKey(QEvent::KeyPress, pressed, Qt::NoModifier, false, now += 250, key);
        DeliverKey(QEvent::KeyRelease, pressed, Qt::NoModifier, false, now += 90, key);
      } else if (how == Answer::ByMouse) {
        QAbstractButton* button = box->defaultButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button) DesktopClick(button);
      }
      if (box->isVisible()) box->done(0);
      if (const std::function<void()> act = std::exchange(afterAnswer, {})) act();
    });
    answerer.start();
    platform::QtUiServices().MsgBox(prompt, style, title);
    if (owner) owner->activateWindow();
    if (how == Answer::ByEnter && !answerKeyHeld)
      DeliverKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, KeyClock() += 90);
    return result;
  }
  void SendTab() override {
    ScriptedUi::SendTab();
    platform::QtUiServices().SendTab();
  }
};

// Answers the modal windows that open while it lives: `act` gets each new
// one and says whether it was the one it wanted.
class ModalDriver {
 public:
  explicit ModalDriver(std::function<bool(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  int handled = 0;

 private:
  void Poll() {
    QWidget* modal = ModalUp();
    if (!modal || modal == last_) return;
    last_ = modal;
    if (act_(modal)) ++handled;
  }
  std::function<bool(QWidget*)> act_;
  // Cleared when that window goes, so a new one at the same address counts.
  QPointer<QWidget> last_;
  QTimer timer_;
};

// The desktop given in force while it lives, then the one before.
class UseDesktop {
 public:
  explicit UseDesktop(platform::UiServices& desktop) : before_(platform::InstalledUi()) { platform::SetUi(&desktop); }
  ~UseDesktop() { platform::SetUi(before_); }
  UseDesktop(const UseDesktop&) = delete;
  UseDesktop& operator=(const UseDesktop&) = delete;

 private:
  platform::UiServices* before_;
};

// A left click on `widget` through the window it is on, let go at
// `releaseAt` (in the window; the widget's middle when not given). Should
// the press itself bring up a message, the release comes while it is on
// the screen, as a quick click's would: Qt then gives the release to no
// widget, the window being blocked, and X reports it to the program's
// native filters first (unless `xReports` is false, as on other desktops).
// Else the release follows the press, and a message the release brings up
// is answered as `desktop` answers.
inline void ClickReleasedUnderMessage(QWidget* widget, LiveDesktop& desktop, std::optional<QPoint> releaseAt = {},
                                      bool xReports = true) {
  QWindow* handle = widget->window()->windowHandle();
  if (!handle) return;
  const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
  const QPoint let = releaseAt.value_or(at);
  auto released = std::make_shared<bool>(false);
  desktop.whileUp = [handle, let, released, xReports] {
    *released = true;
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, let);
    // At the time QTest stamped its release with.
    if (xReports) XMouseRelease(handle->mapToGlobal(let), QTest::lastMouseTimestamp);
  };
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
  desktop.whileUp = {};
  if (!*released) QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, let);
  QApplication::processEvents();
}

// A left press on `widget` held down, moved and let go at `releaseAt` (in
// the window; the widget's middle when not given); a message comes as the
// program brings it up and is answered as `desktop` answers.
inline void PressHeldThroughMessage(QWidget* widget, LiveDesktop& desktop, std::optional<QPoint> releaseAt = {}) {
  QWindow* handle = widget->window()->windowHandle();
  if (!handle) return;
  const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
  const QPoint let = releaseAt.value_or(at);
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(handle, let);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, let);
  QApplication::processEvents();
}

// The desktop closes `window` as its close box or Alt+F4 asks it to (the
// window's handle closes through the platform, as a desktop's request).
inline void CloseByDesktop(QWidget* window) {
  if (QWindow* handle = window->window()->windowHandle()) handle->close();
  QApplication::processEvents();
}

// What is done on the keyboard while the mouse is held on a button.
enum class KeyInClick {
  Tapped,       // pressed and let go before the mouse
  HeldOn,       // pressed, then held 1.2 s past the mouse's release, repeating
  CloseWindow,  // Alt+F4: Alt goes down, the desktop closes the window, Alt comes up
};

// The mouse goes down on `button` and is held; `key` is pressed meanwhile
// (as `how` says); `whileDown` looks while the mouse is still down; the
// mouse is let go over the button. A message coming at the release is
// answered as `desktop` answers; a key held on repeats into it before it is
// answered, as the desktop goes on sending it (with no message, after the
// release).
inline void KeyDuringHeldClick(QWidget* button, Qt::Key key, KeyInClick how, LiveDesktop& desktop,
                               std::function<void()> whileDown = {}) {
  QWidget* window = button->window();
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  const QPoint at = button->mapTo(window, button->rect().center());
  const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier
                                          : key == Qt::Key_Shift ? Qt::ShiftModifier
                                          : key == Qt::Key_Control ? Qt::ControlModifier
                                          : key == Qt::Key_Alt ? Qt::AltModifier
                                                               : Qt::NoModifier;
  quint64& now = KeyClock();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  if (how == KeyInClick::CloseWindow) {
    DeliverKey(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, false, now += 300);
    CloseByDesktop(window);
    DeliverKey(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, false, now += 120);
  } else {
    DeliverKey(QEvent::KeyPress, key, modifiers, false, now += 300);
    QApplication::processEvents();
    if (how == KeyInClick::Tapped) DeliverKey(QEvent::KeyRelease, key, Qt::NoModifier, false, now += 90);
  }
  QApplication::processEvents();
  if (whileDown) whileDown();
  const quint64 wentDown = now;
  bool held = how != KeyInClick::HeldOn;
  auto holdOn = [&] {
    if (std::exchange(held, true)) return;
    HoldKey(key, 1200, Repeats::PressOnly, modifiers, wentDown);
  };
  desktop.whileUp = holdOn;
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
  desktop.whileUp = {};
  QApplication::processEvents();
  holdOn();
}

// Tab pressed where leaving the box brings up a message, answered as
// `desktop` answers: once the message is up, Tab comes up and `key` goes
// down on the message. The time it went down, or 0 when no message came.
inline quint64 TabIntoAMessageAndPress(LiveDesktop& desktop, Qt::Key key) {
  quint64& now = KeyClock();
  quint64 down = 0;
  desktop.whileUp = [&] {
    DeliverKey(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, false, now += 60);
    down = now += 150;
    QWidget* message = QApplication::activeModalWidget();
    DeliverKey(QEvent::KeyPress, key, Qt::NoModifier, false, down,
               message && message->focusWidget() ? message->focusWidget() : message);
  };
  DeliverKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, false, now += 300);
  desktop.whileUp = {};
  QApplication::processEvents();
  return down;
}

// Where in `widget`'s window a point of `other` lies: a place to let the
// mouse go off a button.
inline QPoint PointOf(QWidget* other) { return other->mapTo(other->window(), other->rect().center()); }

}  // namespace testenv
