// When a key or a mouse click presses one of the program's buttons, and
// when the entry of a box the focus leaves is ended.
//
// Keys: a button acts on Enter, keypad Enter or Space only for a key that
// went down while the button had the focus, and once for each time the key
// goes down, however long it is held. A held key repeats, and on X not
// every repeat says so: a held key repeats as a release and a press with
// the same time stamp, and with the server's detectable repeat as presses
// alone; Qt marks as a repeat any release a press of its key and time
// follows in its queue, a typing tool's too. So there a press counts as the
// key held only where X's own repeat could have sent it: once the key has
// been down for the keyboard's repeat delay (X tells it; the user sets
// it), a release and a press of one moment, or a press alone an interval
// after the one before, with the same modifiers and character as the
// release. Every other press is the key going down and acts where it
// lands, however soon a typing tool sends it after the release. A key is
// the keyboard's: the characters that share it (")" and "0") are one key,
// so a held key stays held when Shift changes during the hold. Every
// release counts, also one that Qt gives to no window because a modal
// window had come up over the one with the keys, and one read before Qt
// delivers the press it ends: the watch reads those from X itself. A key
// let go while another program had the keys is up when the program gets
// them back. Elsewhere the desktop marks every repeat, and the mark alone
// tells. The Enter that moved the focus onto a button (Enter in a box, or
// Enter that answered a message box) is still down when the focus lands
// there, and presses nothing.
//
// One key event is judged once, when it is first seen, however many
// widgets Qt or a widget hands it to (offered as a shortcut, then as a key
// press; up the parents; from a completion list to its box): whether the
// key went down, and the window it came to, hold wherever it goes next.
// Events the desktop stamped are known by key, time and repeat mark (until
// the key goes the other way: a tool may tap a key twice in one
// millisecond), for as long as their delivery lasts (a window the press opened may be up for
// any number of keys); others only on their way up the parents. A popup
// has the keys while it shows: a completion list's keys count in the
// window of the box it hands them to; any other popup (a menu, a combo
// box's list) is a window of its own.
//
// The repeats of any held key (Enter, Space, Escape, Tab, the arrows,
// letters; not Shift, Ctrl, Alt and the like, which do nothing alone) act
// in no other window than the one it went down in (a message, a file
// window, a dialog a press opened): there they press nothing, answer
// nothing, type nothing and work no shortcut. In its own window they act
// as usual, but for Enter and Space, which press no button and no default
// button: a box of the program's own or a text of several lines takes
// both (Enter in a box moves the focus on), and any other widget but a
// button takes Space.
//
// Clicks: a mouse press that moves the focus from a box onto a button
// leaves the box's entry open while the mouse is down, so that nothing the
// entry shows blocks the window under the mouse: the entry is ended when
// the mouse is let go, before the button hears of it. A refused entry
// stops the click; a taken one, message or not, lets the release click the
// button as usual, over the button only. A key pressed while the mouse is
// down on a button cancels the click and does nothing else, held or not,
// shortcuts included: the button comes up, and the entry still ends when
// the mouse is let go. Whether the mouse was down is what the key's own
// event says (X's state of the buttons when the key went down), however
// late the program gets to it. Another mouse button meanwhile changes
// nothing of the click. Closing the window meanwhile closes it as without the click;
// the click ends with its window however that closes or hides (the
// desktop may close it under the mouse, and the release then never
// comes), and an entry still waiting for it is dropped. Where an event of
// the desktop says no button is down (a key or a motion), a click Qt still
// counts as held (its release went where no window of the program had the
// mouse) is over.
#pragma once

#include <Qt>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Starts watching the application's keys and mouse; the buttons and boxes
// call it when they are made. Does nothing before the application exists.
void WatchButtonPresses();

// The focus left `control` for `reason`: runs `end`, its leave handling,
// now, or when the mouse press that moved the focus onto a button is over
// (see above). Also run at once when the control's entry is ended some
// other way first (EndWaitingEntry), or when another press, the mouse
// moving with the button up or the window losing the keys comes before
// the release; a key meanwhile only cancels the click. Not run at all for
// a window closed meanwhile.
void EndEntryWhenLeft(QWidget* control, Qt::FocusReason reason, std::function<void()> end);
// Runs the leave handling of `control` that waits for a press to end, and
// says whether it ran: false when none waits, also when its window closed
// meanwhile (the caller then ends the entry its own way, if at all).
bool EndWaitingEntry(const QWidget* control);

// Where the desktop cannot be asked which keys are down (the platforms
// tests run on), `source` tells, by the desktop's code for the key.
void SetKeyboardSource(std::function<std::optional<bool>(quint32 code)> source);
// How the keyboard repeats a held key: the first repeat comes `delayMs`
// after the key went down, then one every `intervalMs`.
struct KeyRepeat {
  int delayMs = 0;
  int intervalMs = 0;
};
// Where the desktop cannot be asked how it repeats keys, `source` tells.
void SetRepeatSource(std::function<std::optional<KeyRepeat>()> source);

// The property of a window that has been active and is no longer (set
// while the watch runs).
inline constexpr char kWasActive[] = "purlexWasActive";

// A box refused its entry and showed its last value again.
void NoteRefusedEntry();

}  // namespace platform
