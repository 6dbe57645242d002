// The forms' text box: a line edit that selects its text when it gets the
// focus and reports keys the way the original's KeyPress event did.
//
// The box also knows the value it holds: the text the program last wrote
// or the window last took from the user. A window that refuses an entry
// gives that back, whichever box the focus went to meanwhile and however
// the focus came and went.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWindow>

namespace platform {

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  ~TextBox() override;

  // The value the box holds: its text, or while the user is changing it,
  // the text it had before.
  QString HeldText() const;
  // The entry shown is taken: from now on it is the value the box holds.
  void Hold();
  // Shows the value the box holds again, in place of a refused entry.
  void GiveBack();
  // The same, for a window that keeps the value itself: shows `held`.
  void GiveBack(const QString& held);

  // Ends the entry in progress as leaving the box does, while the focus
  // stays: when the user has changed the text, the window's leave handling
  // (LostFocus) runs on it. False when that refused the text (gave the box
  // its value back). A command that reads or writes what the boxes hold
  // calls this first and does not go on after a refusal.
  bool EndEntry();
  // EndEntry on every box of `window` whose entry has not ended: the one
  // with the focus first, then one whose entry waits for a menu command or
  // one the focus left while the window was not active. True when none
  // refused.
  static bool EndEntryIn(const QWidget* window);

 signals:
  // Before the key is handled. keyAscii is 13 for Enter, 8 for Backspace,
  // 27 for Escape, else the character's code (Unicode); Tab, Ctrl and Alt
  // combinations and keys without a character are not reported. Setting
  // it to 0 swallows the key; setting another code types that instead.
  void KeyPress(int& keyAscii);
  // Every change of the text, typed or set by the program.
  void Change();
  void GotFocus();
  void LostFocus();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Set when a click gave the focus: that click must not undo the select-all.
  bool keepSelectionOnClick_ = false;
  // The text before the user's current change; meaningful while modified.
  QString held_;
  // Set when the box gives its value back: the entry was refused.
  bool refused_ = false;
  // The user typed since the entry last ended (the program's own changes,
  // a clear() among them, are no entry).
  bool typed_ = false;
  // The entry ends: the window's leave handling runs.
  void EndTyping();

  // The focus lent to a menu keeps the entry for the menu's command; the
  // box is left for good when the focus goes on to another control of the
  // window instead.
  void LendToMenu();
  void EndLending();
  bool LentToMenu() const { return static_cast<bool>(lentWatch_); }
  QMetaObject::Connection lentWatch_;

  // The box has the focus of its window, or had it when the window stopped
  // being active.
  bool visiting_ = false;
  void Leave(Qt::FocusReason reason);
  void WatchWindowFocus();
  QPointer<QWindow> watchedWindow_;
  QMetaObject::Connection windowFocusWatch_;
};

}  // namespace platform
