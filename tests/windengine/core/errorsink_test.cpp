#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using namespace windengine;
using enginetest::EngineTest;

using ErrorSink = EngineTest;

TEST_F(ErrorSink, ReportErrorAppendsTheCode) {
  Engine().ErrorCode = 65535;
  ReportError("BuildFullParams : Exception");
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], "BuildFullParams : Exception (65535)");
  PostError("plain");
  EXPECT_EQ(Logged()[1], "plain");
  EXPECT_TRUE(BuiltInErrorLog().visible);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(ErrorSink, ModesOtherThanOneHideTheLog) {
  PostError("a");
  ASSERT_TRUE(BuiltInErrorLog().visible);
  SetErrorMode(2);
  EXPECT_FALSE(BuiltInErrorLog().visible);
  SetErrorMode(1);
  EXPECT_FALSE(BuiltInErrorLog().visible);  // shown again by the next line only
  SetErrorCaption("Engine errors");
  EXPECT_EQ(BuiltInErrorLog().caption, "Engine errors");
}

TEST_F(ErrorSink, OtherModesBeep) {
  for (int mode : {0, 3, 255}) {
    ui.Clear();
    SetErrorMode(mode);
    ReportError("x");
    EXPECT_EQ(ui.beeps, 1) << mode;
    EXPECT_TRUE(ui.shown.empty());
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ErrorSink, BoxWithOkKeepsTheMode) {
  SetErrorMode(2);
  ui.msgBoxAnswers = {platform::ResultOK, platform::ResultOK};
  Engine().ErrorCode = 23;
  ReportError("GBV50: Path not found - x");
  ReportError("again");
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].prompt, "GBV50: Path not found - x (23)");
  EXPECT_EQ(platform::ButtonSetOf(ui.shown[0].style), platform::OKIgnore);
  EXPECT_EQ(platform::IconOf(ui.shown[0].style), platform::Critical);
  EXPECT_EQ(ui.shown[0].title, "Error");
  EXPECT_EQ(Engine().ErrorSinkMode, 2);
}

TEST_F(ErrorSink, IgnoreTurnsLaterReportsIntoBeeps) {
  SetErrorMode(2);
  ui.msgBoxAnswers = {platform::ResultIgnore};
  ReportError("first");
  EXPECT_EQ(Engine().ErrorSinkMode, 0);
  ReportError("second");
  ReportError("third");
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.beeps, 2);
  // Until the mode is set again.
  SetErrorMode(2);
  ReportError("fourth");
  EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(ErrorSink, ReadersReportThroughTheBox) {
  SetErrorMode(2);
  ui.msgBoxAnswers = {platform::ResultIgnore};
  EXPECT_FLOAT_EQ(GBV50(0, 10, 0), kNoWindSpeed);
  EXPECT_EQ(GBCat(0, 0, 100), kNoCategory);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "GBV50: Easting=10 out of bounds (21)");
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Code(), 22);
}

// Held reports: each distinct line once, in the order first given, by the
// mode in force at the last release.
TEST_F(ErrorSink, HeldLinesComeOnceEachWhenTheLastHoldEnds) {
  struct Case {
    int mode;
    std::vector<std::string> logged;
    std::size_t boxes;
    int beeps;
  } cases[] = {
      {1, {"b (7)", "a (7)", "a (8)"}, 0, 0},
      {2, {}, 3, 0},
      {0, {}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BuiltInErrorLog().lines.clear();
    ui.Clear();
    SetErrorMode(1);
    HoldErrors();
    HoldErrors();  // a second holder
    Engine().ErrorCode = 7;
    for (const char* line : {"b", "a", "b", "a"}) ReportError(line);
    Engine().ErrorCode = 8;
    ReportError("a");  // another code: another line
    ReleaseErrors();
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(ui.beeps, 0);
    SetErrorMode(c.mode);
    ReleaseErrors();
    EXPECT_EQ(Logged(), c.logged);
    ASSERT_EQ(ui.shown.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(ui.shown[0].prompt, "b (7)");
    }
    EXPECT_EQ(ui.beeps, c.beeps);
    // Nothing is kept for the next hold, and a release without a hold
    // does nothing.
    ReleaseErrors();
    HoldErrors();
    ReleaseErrors();
    EXPECT_EQ(Logged().size() + ui.shown.size() + std::size_t(ui.beeps), 3u);
    ReportError("after");
    EXPECT_EQ(Logged().size() + ui.shown.size() + std::size_t(ui.beeps), 4u);
  }
}

TEST_F(ErrorSink, IgnoreOnAHeldLineTurnsTheRestIntoBeeps) {
  SetErrorMode(2);
  HoldErrors();
  for (const char* line : {"first", "second", "third"}) PostError(line);
  ui.msgBoxAnswers = {platform::ResultIgnore};
  ReleaseErrors();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "first");
  EXPECT_EQ(ui.beeps, 2);
}

}  // namespace
