// Keys that act at once where a desktop's do: a button's letter clicks it
// when the program reads the key, once each time the key goes down; Alt
// with a letter no button or menu takes types nothing; and Enter's move to
// the next box comes before the next key. The key watch offers them only
// the keys its rules let act (never a held key's repeat where it may not).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace platform {

class KeyActs {
 public:
  // A key press offered as a shortcut, or delivered, to `receiver`, before
  // anything else is made of it: a Tab Enter asked for comes first (the
  // key then goes to the box it moved to). Whether the event goes no
  // further here.
  bool Before(QObject* receiver, QKeyEvent* key);
  // A key press the rules let act, delivered to `receiver`: a message box's
  // letter answers it, Alt with a letter types nothing. Whether it acted.
  bool Pressed(QObject* receiver, QKeyEvent* key);
  // A shortcut Qt sends `receiver` for the key press being delivered, which
  // went down (else is the key held): a button's letter clicks it, once
  // for each time the key goes down. Whether it was taken here.
  bool Shortcut(QObject* receiver, QEvent* event, bool wentDown);
  // Tab to `from` once the key event being delivered now is done with:
  // before the next key event, or when the program next gets round to it.
  void TabAfter(QWidget* from);

 private:
  // One key event, known again as Qt offers it up the parents.
  struct KeyEventId {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 time = 0;
    static KeyEventId Of(const QKeyEvent& e);
    bool operator==(const KeyEventId&) const = default;
  };
  // A Tab asked for by the key event `after`, still to come.
  struct PendingTab {
    QPointer<QWidget> to;
    KeyEventId after;
    quint64 serial = 0;
    bool waiting = false;
  };
  // A key event handed on to the focus the Tab moved to; Qt still offers it
  // to the parents of the widget it first came to.
  struct HandedOn {
    KeyEventId id;
    QPointer<QWidget> from;
  };

  void TabNow();
  bool TabBefore(QObject* receiver, QKeyEvent* key);
  bool OfferedAgainBeneath(QObject* receiver, const QKeyEvent& key) const;

  KeyEventId current_;  // the key press or shortcut offer being delivered now (the last seen)
  PendingTab pending_;
  quint64 tabsAsked_ = 0;
  HandedOn handedOn_;
  QObject guard_;  // the posted Tab goes with these acts
};

// Tab to `from` once the key event being delivered now is done with, as
// the program's one key watch sees the keys.
void TabAfterThisKey(QWidget* from);

}  // namespace platform
