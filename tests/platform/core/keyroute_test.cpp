// Which of X's key events goes to which window, as sequences of X's events
// and of what Qt does with them, each with the copies the program must
// send itself.
#include "platform/keyroute.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace platform::xkeys;

// The program's windows by X's names.
constexpr std::uint32_t kMain = 0x10, kDialog = 0x20, kNext = 0x30, kList = 0x40, kGone = 0x50;

class FakeWindows : public Windows {
 public:
  std::map<std::uint32_t, WindowState> states;
  std::uint32_t modal = 0;
  WindowState State(std::uint32_t window) const override {
    const auto it = states.find(window);
    return it == states.end() ? WindowState{} : it->second;
  }
  std::uint32_t ActiveModal() const override { return modal; }
};

// One step of a sequence.
struct Step {
  enum Kind {
    Press,      // X sends a press of `code` at `time` to `window`
    Release,    // ... a release
    FocusIn,    // X gives `window` the keys
    Show,       // `window` comes up, opened by the press of `code` at `time` (none: code 0)
    ShowPopup,  // a popup `window` comes up
    Qt,         // Qt delivers X's press (window 1) or release of `code` at `time`
    Hide,       // `window` closes
    Block,      // a modal window blocks `window` (code 1) or no longer (0)
    Modal,      // `window` is the active modal window (0: none)
    CopiesBack, // X delivers every copy sent so far, in order, as read
    QtClosed,   // Qt delivers the press (code 1) or release of key `time` to a closed window
  } kind;
  std::uint32_t window = 0;
  std::uint8_t code = 0;
  std::uint32_t time = 0;
};
Step P(std::uint8_t code, std::uint32_t time, std::uint32_t window) { return {Step::Press, window, code, time}; }
Step R(std::uint8_t code, std::uint32_t time, std::uint32_t window) { return {Step::Release, window, code, time}; }
Step Focus(std::uint32_t window) { return {Step::FocusIn, window}; }
Step ShowOpenedBy(std::uint32_t window, std::uint8_t code, std::uint32_t time) {
  return {Step::Show, window, code, time};
}
Step ShowByItself(std::uint32_t window) { return {Step::Show, window}; }
Step ShowPopup(std::uint32_t window) { return {Step::ShowPopup, window}; }
Step Qt(std::uint8_t code, std::uint32_t time, bool press = true) { return {Step::Qt, press, code, time}; }
Step Hide(std::uint32_t window) { return {Step::Hide, window}; }
Step Block(std::uint32_t window, bool on = true) { return {Step::Block, window, std::uint8_t(on)}; }
Step Modal(std::uint32_t window) { return {Step::Modal, window}; }
Step CopiesBack() { return {Step::CopiesBack}; }
// Qt delivers the press (or release) of `code` stamped `time` to a window
// closed by then.
Step QtToClosed(std::uint8_t code, std::uint32_t time, bool press = true) {
  return {Step::QtClosed, 0, code, time | (press ? 0x80000000u : 0)};
}

// A copy sent, as the test reads it: "P<code>@<time>><window>".
std::string Name(const Record& record, std::uint32_t to) {
  return std::string(record.press ? "P" : "R") + std::to_string(record.code) + "@" + std::to_string(record.time) +
         ">" + std::to_string(to);
}

struct Outcome {
  std::vector<std::string> sent;   // copies sent, in order
  std::vector<std::string> taken;  // X's events that went no further (sent behind)
};

Outcome Replay(const std::vector<Step>& steps, FakeWindows& windows) {
  Log log;
  Router router(log, windows);
  Outcome outcome;
  std::vector<Send> inFlight;
  auto sent = [&](const std::vector<Send>& sends) {
    for (const Send& send : sends) {
      outcome.sent.push_back(Name(*log.BySerial(send.serial), send.to));
      inFlight.push_back(send);
    }
  };
  for (const Step& step : steps) {
    std::vector<Send> sends;
    switch (step.kind) {
      case Step::Press:
      case Step::Release: {
        Record& record = log.Add(KeyEvent(step.kind == Step::Press, step.code, step.time, step.window));
        if (router.KeyRead(record, sends)) outcome.taken.push_back(Name(record, step.window));
        break;
      }
      case Step::FocusIn:
        router.FocusIn(step.window, sends);
        break;
      case Step::Show:
      case Step::ShowPopup: {
        WindowState& state = windows.states[step.window];
        state.known = state.shown = true;
        state.popup = step.kind == Step::ShowPopup;
        std::uint64_t after = log.LastSerial();
        for (const Record& record : log.Records())
          if (step.code && record.press && record.code == step.code && record.time == step.time) after = record.serial;
        router.WindowShown(step.window, after);
        break;
      }
      case Step::Qt:
        EXPECT_NE(log.Delivered(step.window, step.code, step.time, false), nullptr);
        break;
      case Step::Hide:
        windows.states[step.window].shown = false;
        break;
      case Step::Block:
        windows.states[step.window].blocked = step.code;
        break;
      case Step::Modal:
        windows.modal = step.window;
        break;
      case Step::CopiesBack: {
        const std::vector<Send> back = std::exchange(inFlight, {});
        for (const Send& send : back) {
          const Record& record = *log.BySerial(send.serial);
          // As X delivers the copy: through the same door as its own.
          RawEvent copy = CopyFor(record, send.to);
          copy[0] |= kSentBit;
          EXPECT_TRUE(IsSentOn(copy.data()));
          router.CopyRead(record.press, record.code, record.time, sends);
        }
        break;
      }
      case Step::QtClosed: {
        const bool press = step.time & 0x80000000u;
        if (Record* record = log.Delivered(press, step.code, step.time & 0x7fffffffu, false))
          router.ToClosedWindow(*record);
        break;
      }
    }
    sent(sends);
  }
  return outcome;
}

using Names = std::vector<std::string>;

struct Row {
  const char* what;
  std::vector<Step> steps;
  Names sent;
  Names taken = {};
};

class Routes : public ::testing::TestWithParam<Row> {};

TEST_P(Routes, EachKeyGoesWhereAndWhenItShould) {
  const Row& row = GetParam();
  FakeWindows windows;
  windows.states[kMain] = {true, true};
  windows.states[kList] = {true, false, true, false, kMain};  // a completion list of a box in kMain, hidden
  const Outcome outcome = Replay(row.steps, windows);
  EXPECT_EQ(outcome.sent, row.sent);
  EXPECT_EQ(outcome.taken, row.taken);
}

// Key codes: 10 "1", 11 "2", 13 "4", 36 Return, 9 Escape, 38 "a".
const Row kRows[] = {
    {"keys typed after the key that opens a window, before it has the keys, go to it in order",
     {Focus(kMain), P(36, 100, kMain), Qt(36, 100), Block(kMain), P(13, 120, kMain), ShowOpenedBy(kDialog, 36, 100),
      Modal(kDialog), R(36, 110, kMain), R(13, 130, kMain), Focus(kDialog)},
     // Read before the window came, typed after the key that opened it;
     // the release of that key stays beneath.
     {"P13@120>32", "R13@130>32"}},
    {"a window that has had the keys takes none typed into the window it blocks",
     {Focus(kMain), Block(kMain), ShowByItself(kDialog), Modal(kDialog), Focus(kDialog), Focus(kMain),
      P(13, 100, kMain), R(13, 110, kMain), P(36, 120, kMain), R(36, 130, kMain), Focus(kDialog)},
     {}},
    {"a window shown again is a new window: keys typed ahead of it reach it",
     {Focus(kMain), Block(kMain), ShowByItself(kDialog), Modal(kDialog), Focus(kDialog), Hide(kDialog),
      Block(kMain, false), Modal(0), Focus(kMain), P(36, 200, kMain), Qt(36, 200), Block(kMain),
      ShowOpenedBy(kDialog, 36, 200), Modal(kDialog), R(36, 210, kMain), P(13, 220, kMain), Focus(kDialog)},
     {"P13@220>32"}},
    {"no key typed ahead goes to a popup: it waits for the window after",
     {Focus(kDialog), P(9, 100, kDialog), Qt(9, 100), Hide(kDialog), ShowPopup(kNext), P(13, 120, kDialog),
      Focus(kNext), Focus(kMain)},
     {"P13@120>16"}},
    {"keys X sent to a window closed since go to the window that gets the keys next",
     {Focus(kDialog), Block(kMain), P(9, 100, kDialog), Qt(9, 100), Hide(kDialog), Block(kMain, false),
      R(9, 110, kDialog), P(13, 120, kDialog), R(13, 130, kDialog), P(11, 140, kDialog), Focus(kMain)},
     // Escape's release goes with its press, which acted where it was.
     {"P13@120>16", "R13@130>16", "P11@140>16"}},
    {"keys Qt delivers to a closed window wait for the next to get the keys, however long the program was busy",
     {Focus(kDialog), P(9, 100, kDialog), Qt(9, 100), R(9, 110, kDialog), P(13, 120, kDialog), R(13, 130, kDialog),
      Hide(kDialog), QtToClosed(13, 120), QtToClosed(13, 130, false), Focus(kMain)},
     {"P13@120>16", "R13@130>16"}},
    {"keys waiting expire 2 s after they were typed, by X's clock",
     {Focus(kDialog), P(13, 100, kDialog), Hide(kDialog), QtToClosed(13, 100), P(11, 2101, kDialog), Focus(kMain)},
     {"P11@2101>16"}},
    {"a key read while copies are on their way goes behind them",
     {Focus(kMain), P(36, 100, kMain), Qt(36, 100), Block(kMain), ShowOpenedBy(kDialog, 36, 100), Modal(kDialog),
      P(13, 120, kMain), Focus(kDialog), P(11, 130, kDialog), R(11, 140, kDialog)},
     {"P13@120>32", "P11@130>32", "R11@140>32"},
     {"P11@130>32", "R11@140>32"}},
    {"once the copies have come back, keys go straight to Qt",
     {Focus(kMain), P(36, 100, kMain), Qt(36, 100), Block(kMain), ShowOpenedBy(kDialog, 36, 100), Modal(kDialog),
      P(13, 120, kMain), Focus(kDialog), CopiesBack(), P(11, 130, kDialog)},
     {"P13@120>32"}},
    {"a copy that comes back to a window closed since goes on to where the keys are",
     {Focus(kMain), P(36, 100, kMain), Qt(36, 100), Block(kMain), ShowOpenedBy(kDialog, 36, 100), Modal(kDialog),
      P(9, 120, kMain), Focus(kDialog), Hide(kDialog), Block(kMain, false), Modal(0), Focus(kMain), CopiesBack()},
     {"P9@120>32", "P9@120>16"}},
    {"nothing is sent to a window the program no longer has",
     {Focus(kMain), P(36, 100, kMain), Qt(36, 100), Block(kMain), ShowOpenedBy(kDialog, 36, 100), Modal(kDialog),
      P(13, 120, kMain), Focus(kDialog), Hide(kDialog), Focus(kGone), P(11, 130, kGone)},
     {"P13@120>32"}},
    {"a hidden completion list hands its keys to its box: nothing is typed ahead or waits",
     {Focus(kList), P(10, 100, kList), R(10, 110, kList), Focus(kMain)},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, Routes, ::testing::ValuesIn(kRows), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name.substr(0, 60) + "_" + std::to_string(info.index);
});

// A press of a key X has down is the key held; a key X says is down when
// the keys come, which the program never saw go down, went down elsewhere:
// its repeats and its release are unseen; its next press is not.
TEST(XKeyLog, HeldAndUnseenAreWhatXSays) {
  Log log;
  std::array<unsigned char, 31> bits{};
  bits[36 / 8 - 1] |= 1u << (36 % 8);  // Return down
  log.KeysDown(bits.data());
  EXPECT_TRUE(log.Add(KeyEvent(true, 36, 10, kMain)).unseen);
  EXPECT_TRUE(log.Add(KeyEvent(true, 36, 40, kMain)).held);
  EXPECT_TRUE(log.Add(KeyEvent(false, 36, 50, kMain)).unseen);
  const Record& again = log.Add(KeyEvent(true, 36, 50, kMain));
  EXPECT_FALSE(again.held);
  EXPECT_FALSE(again.unseen);
  // Seen going down, then X says it is up: let go elsewhere.
  bits = {};
  log.KeysDown(bits.data());
  EXPECT_FALSE(log.Add(KeyEvent(true, 36, 90, kMain)).held);
}

// Three presses of one key in one millisecond, the second sent on: Qt's
// deliveries are matched in the order read, so the third is X's own and
// acts, while the second's own delivery is known as sent on.
TEST(XKeyLog, EventsOfOneStampAreMatchedInTheOrderRead) {
  Log log;
  for (int i = 0; i < 3; ++i) {
    log.Add(KeyEvent(true, 19, 500, kMain));
    log.Add(KeyEvent(false, 19, 500, kMain));
  }
  log.Records()[2].sentOn = true;
  log.Records()[2].copyPending = true;
  EXPECT_FALSE(log.Delivered(true, 19, 500, false)->sentOn);
  EXPECT_TRUE(log.Delivered(true, 19, 500, false)->sentOn);
  EXPECT_FALSE(log.Delivered(true, 19, 500, false)->sentOn);
  EXPECT_EQ(log.Delivered(true, 19, 500, false), nullptr);
  EXPECT_EQ(log.Delivered(true, 19, 500, true)->serial, 3u);
  EXPECT_EQ(log.Delivered(true, 19, 500, true), nullptr);
}

// X's clock wraps after 49 days: 2 s after a time just before the wrap is
// just after it.
TEST(XKeyLog, TheClockWraps) {
  EXPECT_TRUE(AtLeastAfter(1500, 0xFFFFFFFFu - 499, 2000));
  EXPECT_FALSE(AtLeastAfter(1498, 0xFFFFFFFFu - 499, 2000));
  EXPECT_FALSE(AtLeastAfter(100, 200, 2000));
}

}  // namespace
