// When a key or a mouse click presses one of the program's buttons.
//
// Keys: a button acts on Enter, keypad Enter or Space only for a key that
// went down while the button had the focus, and once for each time the key
// goes down, however long it is held. A held key repeats, and on X not
// every repeat says so: a held key repeats as a release and a press with
// the same time stamp, marked as a repeat only when both were already
// queued, and with the server's detectable repeat it repeats as presses
// alone. So there a press counts as the key going down only when it is not
// marked as a repeat, does not follow the release of its key within a few
// milliseconds (no person lifts and presses a key that fast), and does not
// come while the key is still down from a press a moment before. Every
// release counts, also one that Qt gives to no window because a modal
// window had come up over the one with the keys: the watch reads those
// from X itself. Elsewhere the desktop marks every repeat, and the mark
// alone tells. The Enter that moved the focus onto a button (Enter in a
// box, or Enter that answered a message box) is still down when the focus
// lands there, and presses nothing.
//
// Clicks: the mouse press that moves the focus onto a button ends the entry
// in the box the focus leaves. When that shows a message, the window under
// the message loses the press's release and the button never sees it: the
// click is carried out once the message is answered, however it is
// answered, when the mouse was let go over the button (meanwhile, or later
// when it is still held); let go elsewhere, the click is cancelled, as
// usual; and a refused entry stops it. The button is never left pressed in.
#pragma once

class QAbstractButton;
class QKeyEvent;
class QMouseEvent;

namespace platform {

// Starts watching the application's keys and mouse presses; the buttons
// call it when they are made. Does nothing before the application exists.
void WatchButtonPresses();

// Whether this press is its key going down (see above); for other keys,
// or while nothing watches, whether it is not marked as a repeat.
bool KeyWentDown(const QKeyEvent& event);

// Called by a button after its own mouse press handling: a press whose
// release is lost to a message that the press brought up clicks the button
// as above, later, unless a box refused its entry meanwhile. The button is
// never left pressed in waiting for a release that will not come.
void FinishPressWithLostRelease(QAbstractButton& button, const QMouseEvent& event);

// A box refused its entry and showed its last value again.
void NoteRefusedEntry();

}  // namespace platform
