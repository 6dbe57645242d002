// Which of X's key events goes to which window of the program, and when.
//
// X sends a key to the window that has the keys when it is pressed. Some
// reach no widget: those sent to a window a modal one blocks (Qt drops
// them) and those sent to a window that has closed since. Such keys typed
// after the key that opened a window, before that window had the keys, go
// to it once it has them; keys sent to a window that has closed go to the
// next window that gets the keys. They go as copies the watch sends the
// program through X, marked, in the order typed, before any key typed
// later, so Qt translates them as usual.
//
// Plain code: the watch feeds it X's events in X's order and tells it
// what Qt does with them; the windows' states come from `Windows`. It
// says which copies to send, and whether an event goes no further.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/xkeylog.h"

namespace platform::xkeys {

// A window of the program as Qt has it now.
struct WindowState {
  bool known = false;   // the program has it
  bool shown = false;
  bool popup = false;   // a menu or a list: Qt blocks none, and none gets keys sent on
  bool blocked = false; // a modal window blocks it: Qt drops its keys
  // A completion list: Qt hands its keys to this window's box, shown or not.
  std::uint32_t handsTo = 0;
};

class Windows {
 public:
  virtual ~Windows() = default;
  virtual WindowState State(std::uint32_t window) const = 0;
  // The modal window Qt has active, if any (0: none).
  virtual std::uint32_t ActiveModal() const = 0;
};

// A copy of the record's key event to send to `to`.
struct Send {
  std::uint64_t serial = 0;
  std::uint32_t to = 0;
  bool operator==(const Send&) const = default;
};

class Router {
 public:
  Router(Log& log, const Windows& windows) : log_(log), windows_(windows) {}

  // How long keys that wait, or copies sent where nothing took them, may
  // still go to the next window that gets the keys: by X's clock, so a
  // busy program loses nothing.
  static constexpr std::uint32_t kTypedAheadForMs = 2000;

  // X sent `record` (just logged). Whether it goes no further: copies sent
  // on are still on their way, and it goes behind them.
  bool KeyRead(Record& record, std::vector<Send>& sends);
  // A copy the watch sent came back from X. Whether it goes no further: the
  // window it went to has closed since, and it goes on to where the keys
  // are now.
  bool CopyRead(bool press, std::uint8_t code, std::uint32_t time, std::vector<Send>& sends);
  // X gave `window` the keys (its FocusIn): keys typed ahead of it go to it.
  void FocusIn(std::uint32_t window, std::vector<Send>& sends);
  // A window comes up: keys after `after` (the key that opened it, or
  // the last read) are typed ahead of it.
  void WindowShown(std::uint32_t window, std::uint64_t after);

  // Qt delivers `record`'s event to a window that has closed. Whether it
  // waits for the next window that gets the keys (true), or goes to where
  // the keys are now (false).
  bool ToClosedWindow(Record& record);

  // Whether the keys are on their way to a window X has yet to give them:
  // the window it gave them last has closed, or a modal window is up
  // without them.
  bool KeysOnTheirWay() const;
  // The window where a key X sends to `window` acts (a completion list's
  // box's), or 0 where it acts nowhere.
  std::uint32_t ActsIn(std::uint32_t window) const;

 private:
  void SendOn(Record& record, std::uint32_t to, std::vector<Send>& sends);
  bool Expired(const Record& record) const;
  bool Ahead(const Record& record) const;

  Log& log_;
  const Windows& windows_;
  std::uint32_t focus_ = 0;
  std::uint64_t typedAheadAfter_ = 0;
  std::set<std::uint32_t> hadKeys_;  // windows that have had the keys since they came up
  std::bitset<256> pressSentOn_;     // the key's last press was sent on
};

}  // namespace platform::xkeys
