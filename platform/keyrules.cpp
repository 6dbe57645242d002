#include "platform/keyrules.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <algorithm>

#include "platform/heldclick.h"
#include "platform/textbox.h"

namespace platform {

namespace {

// An editable text of several lines: Enter there types a line.
bool TypesLines(const QWidget* widget) {
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  return false;
}

bool IsButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

bool IsPress(QEvent::Type type) { return type != QEvent::KeyRelease; }

// A key on the keyboard: the desktop's code for it, where its events carry
// one, else Qt's name for it. The characters that share a key are one key,
// so a held key goes on as itself when Shift is pressed or let go during
// the hold.
quint64 KeyId(const QKeyEvent& event) {
  return event.nativeScanCode() != 0 ? event.nativeScanCode() : (quint64(1) << 32) | quint32(event.key());
}

// The generation of the copy the watch sent on that the event is (0: none).
int CopyOf(const QKeyEvent& event) { return xkeys::CopyGenerationOf(event.nativeModifiers()); }

}  // namespace

bool SentOn(const QKeyEvent& event) { return event.nativeModifiers() & xkeys::kSentOnState; }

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

// A completion list has the keys while it shows, but hands each one on to
// the box it completes (its focus proxy), shown or not. Any other popup (a
// menu, a combo box's list) is a window of its own: the press that opened
// it went down elsewhere, and a key that goes down in it is done with when
// it closes.
QWidget* HomeWindow(QWidget* widget) {
  QWidget* window = widget->window();
  for (int depth = 0; depth < 16 && window->windowType() == Qt::Popup; ++depth) {
    QWidget* box = window->focusProxy();
    if (!box || box->window() == window) break;
    window = box->window();
  }
  return window;
}

KeyRules::Sighting* KeyRules::SeenBefore(const QWidget* receiver, const QKeyEvent& event) {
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
  // and let go a key several times within one millisecond: once the key has
  // gone the other way since (in a loop still running), this is a new
  // event of the same stamp.
  const quint64 id = KeyId(event);
  const int loop = QThread::currentThread()->loopLevel();
  for (auto it = sightings_.rbegin(); it != sightings_.rend(); ++it) {
    if (IsPress(it->type) != IsPress(event.type())) {
      if (it->id == id && it->loop <= loop) return nullptr;
      continue;
    }
    if (it->key == event.key() && it->time == event.timestamp() && it->autoRepeat == event.isAutoRepeat() &&
        it->copy == CopyOf(event))
      return &*it;
  }
  return nullptr;
}

KeyRules::Sighting& KeyRules::Sight(QWidget* receiver, const QKeyEvent& event, const xkeys::Record* x, bool swallowed) {
  const int loop = QThread::currentThread()->loopLevel();
  Sighting sighting{event.type(), event.key(), KeyId(event), loop, event.timestamp(), event.isAutoRepeat(),
                    CopyOf(event), &event, receiver, HomeWindow(receiver)};
  sighting.swallowed = swallowed;
  sighting.serial = x ? x->serial : 0;
  if (!swallowed) {
    sighting.unseen = x && x->unseen;
    sighting.wentDown = WentDown(sighting.home, event, x);
  }
  // An event may be handed on for as long as it is being delivered: a
  // window its press opened runs a loop of its own inside that delivery,
  // and once the window closes the event goes on where it was. So the
  // sightings of the loops beneath this one are all kept, while the loops
  // above it have ended and their events are done with. Of this loop's own
  // the last few are enough (one event is handed on within its own
  // delivery).
  std::erase_if(sightings_, [loop](const Sighting& seen) { return seen.loop > loop; });
  sightings_.push_back(std::move(sighting));
  auto ofThisLoop = [loop](const Sighting& seen) { return seen.loop == loop; };
  if (size_t(std::count_if(sightings_.begin(), sightings_.end(), ofThisLoop)) > kSightingsKept)
    sightings_.erase(std::find_if(sightings_.begin(), sightings_.end(), ofThisLoop));
  return sightings_.back();
}

// For a press seen for the first time, come to `home`, as X told of it
// (`x`; nothing where the event is not X's): whether the key went down
// (rather than is held).
bool KeyRules::WentDown(QWidget* home, const QKeyEvent& event, const xkeys::Record* x) {
  if (event.type() == QEvent::KeyRelease) return false;
  KeyState& key = keys_[KeyId(event)];
  const bool held = x && x->judged ? x->held : event.isAutoRepeat();
  if (x && x->unseen) {
    // Down since before the keys came: it went down in no window of the
    // program.
    key = {};
  } else if (!held) {
    key = {};
    key.window = home;
  }
  return !held;
}

bool KeyRules::ClosedItsPopup(const Sighting& seen, QWidget* receiver) {
  if (IsModifierKey(seen.key) || !seen.home || seen.home->windowType() != Qt::Popup || seen.home->isVisible()) return false;
  return seen.handedAs == QEvent::None && HomeWindow(receiver) != seen.home;
}

// A repeat acts only in the window the key went down in, and not at all
// when a click took the press.
bool KeyRules::RepeatActs(const Sighting& repeat) {
  const KeyState& key = keys_[repeat.id];
  if (key.takenByClick || key.silenced) return false;
  return key.window && repeat.home == key.window;
}

// No shortcut acts on a key that a click takes, nor on a repeat outside
// its own window.
bool KeyRules::ShortcutOffered(QKeyEvent* event, const Sighting& press) {
  if (IsModifierKey(event->key())) return false;
  if (click_.InClick(*event) || (!press.wentDown && !RepeatActs(press))) {
    // Taken as the focused control's own key: it then comes as a key
    // press, which ends here.
    event->accept();
    return true;
  }
  return false;
}

bool KeyRules::KeyPressed(QWidget* receiver, QKeyEvent* event, const Sighting& press) {
  if (IsModifierKey(event->key())) return false;
  KeyState& key = keys_[press.id];
  if (click_.InClick(*event)) {
    key.takenByClick = true;
    click_.CancelClick();
    event->accept();
    return true;
  }
  // The mouse is up: a release waited for went where this never saw it.
  click_.EndWaiting();
  if (press.wentDown) return false;
  const bool ownWindow = RepeatActs(press);
  if (!IsButtonKey(event->key())) {
    if (ownWindow) return false;
    event->accept();
    return true;
  }
  // In its own window a box of the program's takes a held Enter or Space
  // (Enter moves on), as a text of several lines does (it types lines); any
  // other widget but a button takes a held Space. Qt's default buttons and
  // the program's buttons take neither.
  if (ownWindow && (qobject_cast<TextBox*>(receiver) || TypesLines(receiver))) return false;
  if (ownWindow && event->key() == Qt::Key_Space && !qobject_cast<QAbstractButton*>(receiver)) return false;
  event->accept();
  return true;
}

// The release of a key a click took is the click's too; that of a key held
// since before the keys came acts nowhere.
bool KeyRules::KeyReleased(QKeyEvent* event, const Sighting& release) {
  if (IsModifierKey(event->key())) return false;
  if (!release.unseen && !keys_[release.id].takenByClick) return false;
  event->accept();
  return true;
}

}  // namespace platform
