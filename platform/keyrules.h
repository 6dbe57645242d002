// What a key does where Qt delivers it: each key event judged once, when
// first seen, and the rules for held keys, Enter and Space. See
// buttonpress.h for what the user sees.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <map>

#include "platform/xkeylog.h"

class QKeyEvent;

namespace platform {

class HeldClick;

// Keys that only change what another key means: they do nothing of their
// own, held or not, and a click goes on under them.
bool IsModifierKey(int key);
// Whether a key event is a copy the watch sent back to the program.
bool SentOn(const QKeyEvent& event);
// The window a widget's keys count in: a completion list's are its box's.
QWidget* HomeWindow(QWidget* widget);

class KeyRules {
 public:
  explicit KeyRules(HeldClick& click) : click_(click) {}

  // One key event as the desktop sent it: a press (offered as a shortcut,
  // then delivered as a key press) or a release. Qt or a widget may hand
  // it on to several widgets, in several windows: its way up the parents, a
  // completion list's box. It is judged at its first sighting, and that
  // holds wherever it goes next.
  struct Sighting {
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 id = 0;  // the key on the keyboard
    int loop = 0;    // the depth of the event loop it was first seen in
    quint64 time = 0;
    bool autoRepeat = false;
    int copy = 0;                      // the watch sent it on: the generation of the copy
    const QKeyEvent* event = nullptr;  // tells only for events with no time stamp
    QPointer<QWidget> at;              // where it was first seen
    QPointer<QWidget> home;            // the window it came to
    bool wentDown = false;             // a press of a key that was up
    bool unseen = false;               // of a key held since before the keys came
    bool swallowed = false;            // goes nowhere (a copy acts instead, or it waits)
    std::uint64_t serial = 0;          // X's record of it, if any
    // Came to a window closed by then, and was handed on as this event.
    QEvent::Type handedAs = QEvent::None;
    const QEvent* handedEvent = nullptr;
  };

  // The sighting of an event seen before, if this is one.
  Sighting* SeenBefore(const QWidget* receiver, const QKeyEvent& event);
  // The first sighting of an event, at `receiver`, as X told of it (`x`;
  // null where the event is not X's). A swallowed one acts nowhere.
  Sighting& Sight(QWidget* receiver, const QKeyEvent& event, const xkeys::Record* x, bool swallowed = false);

  // Whether the key event first came to a popup (a menu, a combo box's
  // list) that has closed since, and now comes to a window beneath: a key
  // that closes a popup acts there only.
  static bool ClosedItsPopup(const Sighting& seen, QWidget* receiver);

  // Whether the event goes no further: a key a click takes, a held key's
  // repeat where it may not act.
  bool ShortcutOffered(QKeyEvent* event, const Sighting& press);
  bool KeyPressed(QWidget* receiver, QKeyEvent* event, const Sighting& press);
  bool KeyReleased(QKeyEvent* event, const Sighting& release);

  // The press of key `id` acted at once (a button's letter clicked, or Alt
  // with a letter nothing takes typed nothing): its repeats act nowhere,
  // until it goes down again.
  void Silence(quint64 id) { keys_[id].silenced = true; }

 private:
  struct KeyState {
    bool takenByClick = false;  // went down during a click, which took it
    bool silenced = false;      // its press acted at once: the repeats do nothing
    // The window it last went down in (a popup's counts); none for a key
    // held since before the keys came.
    QPointer<QWidget> window;
  };

  bool WentDown(QWidget* home, const QKeyEvent& event, const xkeys::Record* x);
  bool RepeatActs(const Sighting& repeat);

  HeldClick& click_;
  std::map<quint64, KeyState> keys_;  // by the key on the keyboard
  static constexpr size_t kSightingsKept = 32;
  std::deque<Sighting> sightings_;  // oldest first
};

}  // namespace platform
