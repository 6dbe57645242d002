#include "platform/keyroute.h"

namespace platform::xkeys {

std::uint32_t Router::ActsIn(std::uint32_t window) const {
  if (window == 0) return 0;
  const WindowState state = windows_.State(window);
  if (!state.known) return 0;
  if (state.popup) {
    // Qt blocks no popup; a hidden completion list still hands its keys to
    // its box.
    if (state.shown) return window;
    if (!state.handsTo) return 0;
    const WindowState box = windows_.State(state.handsTo);
    return box.known && box.shown && !box.blocked ? state.handsTo : 0;
  }
  return state.shown && !state.blocked ? window : 0;
}

bool Router::KeysOnTheirWay() const {
  if (!focus_) return false;
  if (!ActsIn(focus_)) return true;
  const std::uint32_t modal = windows_.ActiveModal();
  return modal && modal != focus_ && !windows_.State(focus_).popup;
}

bool Router::Expired(const Record& record) const {
  return log_.ClockKnown() && AtLeastAfter(log_.Now(), record.time, kTypedAheadForMs);
}

bool Router::Ahead(const Record& record) const {
  for (const Record& other : log_.Records()) {
    if (other.serial >= record.serial) break;
    if (other.copyInFlight) return true;
  }
  return false;
}

void Router::SendOn(Record& record, std::uint32_t to, std::vector<Send>& sends) {
  record.sentOn = true;
  record.sentTo = to;
  record.copyPending = true;
  record.copyInFlight = true;
  record.copyPassed = false;
  record.waiting = false;
  if (record.press) pressSentOn_.set(record.code);
  sends.push_back({record.serial, to});
}

bool Router::KeyRead(Record& record, std::vector<Send>& sends) {
  if (record.press) pressSentOn_.reset(record.code);
  for (Record& other : log_.Records())
    if (other.waiting && Expired(other)) other.waiting = false;
  if (!Ahead(record)) return false;
  // Behind the copies on their way: where X sent it, or where the keys are
  // now if that window is gone.
  std::uint32_t to = ActsIn(record.window);
  if (!to) to = ActsIn(focus_);
  if (!to) return false;
  record.originalPending = false;
  SendOn(record, to, sends);
  return true;
}

bool Router::CopyRead(bool press, std::uint8_t code, std::uint32_t time, std::vector<Send>& sends) {
  Record* copy = nullptr;
  for (Record& record : log_.Records()) {
    if (!record.copyInFlight) continue;
    if (record.press == press && record.code == code && record.time == time) {
      copy = &record;
      break;
    }
  }
  if (!copy) return false;
  // X keeps the order sent: those sent before it have come (or are lost).
  for (Record& record : log_.Records()) {
    if (&record == copy) break;
    record.copyInFlight = false;
  }
  copy->copyInFlight = false;
  if (ActsIn(copy->sentTo) || !focus_ || focus_ == copy->sentTo) return false;
  const std::uint32_t to = ActsIn(focus_);
  if (!to || windows_.State(to).popup) return false;
  SendOn(*copy, to, sends);
  return true;
}

void Router::FocusIn(std::uint32_t window, std::vector<Send>& sends) {
  focus_ = window;
  const WindowState state = windows_.State(window);
  // A popup takes the keys typed while it shows; a window a modal one
  // blocks passes them on to that one.
  if (state.popup || !ActsIn(window)) return;
  const bool first = hadKeys_.insert(window).second;
  for (Record& record : log_.Records()) {
    if (record.waiting) {
      record.waiting = false;
      if (!Expired(record)) SendOn(record, window, sends);
      continue;
    }
    if (record.sentOn) {
      // Sent where nothing took it (that window has closed since).
      if (!record.copyPending || record.copyInFlight || Expired(record)) continue;
      if (record.sentTo == window || ActsIn(record.sentTo)) continue;
      SendOn(record, window, sends);
      continue;
    }
    if (!record.originalPending) continue;
    if (record.serial <= typedAheadAfter_ || record.window == window || ActsIn(record.window)) continue;
    // Typed into a window a modal one blocks: typed ahead only of a modal
    // window that has yet to have the keys.
    const WindowState sentTo = windows_.State(record.window);
    if (!first && sentTo.known && sentTo.shown) continue;
    // A release goes with its press.
    if (!record.press && !pressSentOn_[record.code]) continue;
    SendOn(record, window, sends);
  }
  typedAheadAfter_ = log_.LastSerial();
}

void Router::WindowShown(std::uint32_t window, std::uint64_t after) {
  typedAheadAfter_ = after;
  hadKeys_.erase(window);
}

bool Router::ToClosedWindow(Record& record) {
  if (!KeysOnTheirWay()) return false;
  record.waiting = true;
  return true;
}


}  // namespace platform::xkeys
