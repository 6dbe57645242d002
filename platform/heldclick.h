// The click in hand: a mouse press on one of the program's buttons, and
// the entry of a box the press moved the focus from, left open until the
// mouse is let go. See buttonpress.h for what the user sees.
#pragma once

#include <QPointer>
#include <Qt>
#include <functional>
#include <optional>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace platform {

class HeldClick {
 public:
  // X's key events carry the mouse buttons in their state (else only Qt's
  // own count of the buttons tells).
  explicit HeldClick(bool keysCarryButtons) : keysCarryButtons_(keysCarryButtons) {}

  // The mouse, windows closing and hiding, a window losing the keys.
  // Whether the event goes no further.
  bool Event(QObject* receiver, QEvent* event);

  // The focus left `control`: its leave handling `end` runs now, or when
  // the mouse press that moved the focus onto a button is over.
  void Wait(QWidget* control, Qt::FocusReason reason, std::function<void()> end);
  bool EndWaitingFor(const QWidget* control);
  void NoteRefusal() { ++refusals_; }

  // Whether `key` went down while the mouse was down on a button, or on
  // the way to one from a box: it then cancels the click and does nothing
  // else.
  bool InClick(const QKeyEvent& key);
  void CancelClick();
  // The mouse is up: a release waited for went where this never saw it.
  bool EndWaiting();

 private:
  struct WaitingEntry {
    QPointer<QWidget> control;
    std::function<void()> end;
    Qt::MouseButtons buttons;
  };
  struct Click {
    QPointer<QAbstractButton> button;
    bool cancelled = false;  // a key came first: the release clicks nothing
  };

  std::optional<Qt::MouseButtons> ButtonsAtKey(const QKeyEvent& event) const;
  bool StillDown(Qt::MouseButtons down) const;
  void EndClick();
  bool MouseReleased(QWidget* receiver);

  const bool keysCarryButtons_;
  WaitingEntry waiting_;
  Click held_;
  int refusals_ = 0;
};

}  // namespace platform
