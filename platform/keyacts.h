// Keys that act at once where a desktop's do: a button's letter clicks it
// when the program reads the key, Alt with a letter no button or menu takes
// types nothing, and Enter's move to the next box comes before the next key.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace platform {

class KeyActs {
 public:
  // Offered every event the key watch sees, before its own rules. Whether
  // the event was taken here and goes no further.
  bool Event(QObject* receiver, QEvent* event);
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
