/*
 * Drives the wizard's steps without a window: each test fills the text fields a user would type
 * into, presses Next with Nav(1) or Back with Nav(0), and checks the outcome, the messages shown
 * and the stored record. The steps talk to a fake control that logs each put, get and call, and to
 * a scripted user interface that collects prompts and hands out queued file names. Building(),
 * Wizard() and Results() are shared by the tests, so they are reset before and after each one.
 * Tests that loop over rows of cases reset them again and reopen the steps for each row.
 */
#include "windwizard/wizardsteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/ui_services.h"
#include "tests/support/test_env.h"

namespace {

using namespace windwizard;

// The control as a recording fake: calls written down by DISPID.
class FakeWizardControl : public WizardControl {
 public:
  // The number is cut to an int for the log, so a fraction would not show in the recorded text.
  bool Put(int dispid, double value) override {
    calls.push_back("put " + std::to_string(dispid) + "=" + std::to_string(int(value)));
    return true;
  }
  bool Calculate() override {
    calls.push_back("call 13");
    return true;
  }
  // Gusts rise by 10 for each index, so index 10 gives 600 and index 11 gives 610; every other
  // name reads 0.9. The wall pressure expected after step 3 rests on these figures.
  bool Read(const std::string& name, int i, double& value) override {
    value = name == "BSGust" ? 500 + 10 * i : 0.9;
    return true;
  }
  // The text is logged before it is judged, so a refused reference still appears in the calls. A
  // refused one leaves the earlier site in place, and an accepted one is kept in capitals, as
  // "tq301802" becomes "TQ301802".
  bool PutText(int dispid, const std::string& value) override {
    calls.push_back("put " + std::to_string(dispid) + "=" + value);
    if (dispid != kSiteID) return true;
    if (value.size() != 8) return false;  // what the control refuses
    site = value;
    std::transform(site.begin(), site.end(), site.begin(), ::toupper);
    return true;
  }
  std::optional<std::string> GetText(int dispid) override {
    calls.push_back("get " + std::to_string(dispid));
    return dispid == kSiteID ? site : "";
  }
  std::optional<double> GetNumber(int dispid) override {
    calls.push_back("get " + std::to_string(dispid));
    return dispid == kSiteAltitude ? 15.0 : 21.5;
  }
  // The build and the wizard answer with values a test can change, while the selection dialog
  // always picks the same site. That is where the TQ301802 seen after EnterGridRef comes from. Any
  // other id answers 0.
  std::optional<int> Call(int dispid) override {
    calls.push_back("call " + std::to_string(dispid));
    if (dispid == kGBSite) return built;
    if (dispid == kWizard) return wizard;
    if (dispid == kSelectDlg) {
      site = "TQ301802";
      return -1;
    }
    return 0;
  }
  // Matches the whole logged text and looks back only as far as the last time a test cleared the
  // calls.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  std::vector<std::string> calls;
  std::string site;
  // With 1 the step goes on; the tests set 2 to play a user who cancels.
  int built = 1, wizard = 1;
};

class WizardStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindWizard();
    platform::SetUi(&ui);
    steps.Open();
  }
  void TearDown() override {
    // The interface was registered by address and is a member of this fixture, so it must be taken
    // away before the fixture is destroyed.
    platform::SetUi(nullptr);
    ResetWindWizard();
  }
  // On to step 2 with a roof type.
  void ToStep2(int roofType) {
    // Step 1 does not let Next through without a grid reference, so it is entered first.
    steps.EnterGridRef();
    steps.PressRoofType(roofType);
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
    ASSERT_EQ(steps.CurrentStep, 2);
  }
  // Writes the box texts directly, so no leaving-the-box handler runs and no height is worked out
  // here. The span fills both S and Width, and for the curved roof the pitch argument carries the
  // rise.
  void Dimensions(const char* pitch, const char* eaves = "6", const char* span = "20") {
    auto& b = steps.boxes;
    b.L = "40";
    b.S = span;
    b.Width = span;
    b.H = eaves;
    b.Pitch = pitch;
    b.RoofHeight = "8";
    b.GableHeight = "8";
    b.DimAR = "45";
    b.DimAS = "40";
    b.DimAG = "20";
  }
  platform::ScriptedUi ui;
  FakeWizardControl control;
  // Members are built in the order they are declared, so the control must stand above the steps
  // that are handed it. The project path also decides the file name suggested at Finish.
  WindWizardSteps steps{control, std::string(PURLEX_SOURCE_DIR) + "/data/", "/jobs/J1.pxj"};
};

TEST_F(WizardStepsTest, SiteSetUpInTheControlsOrderAndNoRebuildForTheSameReference) {
  EXPECT_FALSE(steps.nextEnabled);
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);  // nothing entered
  steps.EnterGridRef();
  EXPECT_EQ(steps.txtGR, "TQ301802");
  steps.showWizard = true;
  steps.ignoreTopography = true;
  // Drops the calls made while picking the reference, so the order checked below starts with Next.
  control.calls.clear();
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  // Only the first eleven calls are compared; what follows "get 116" is left open.
  const std::vector<std::string> first(control.calls.begin(), control.calls.begin() + 11);
  EXPECT_EQ(first, (std::vector<std::string>{"put 120=2", "put 113=TQ301802", "put 122=-1", "put 128=0", "put 123=0",
                                             "put 124=2", "put 127=0", "get 113", "call 11", "call 9", "get 116"}));
  EXPECT_EQ(steps.txtAltitude, "15");
  EXPECT_EQ(steps.TxtBasicWindSpeed, "21.5");
  EXPECT_EQ(Building().BasicSpeed, 21.5);
  EXPECT_EQ(Building().GridRef.Utf8(), "TQ301802");
  EXPECT_EQ(Building().IgnoreTopography, 1);
  EXPECT_EQ(steps.HelpLine(), "Step 2.  Enter building dimensions.");
  EXPECT_TRUE(steps.BackEnabled());

  // Back and Next again: the wizard runs, the site is not built again.
  ASSERT_EQ(steps.Nav(0), WindWizardSteps::Outcome::Moved);
  // Without this the "call 11" of the first pass would still be in the log and the check below
  // would fail.
  control.calls.clear();
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_FALSE(control.Called("call 11"));
  EXPECT_TRUE(control.Called("call 9"));
  // A wizard cancelled keeps step 1.
  steps.Nav(0);
  // The reference has not changed, so only the wizard's own answer can hold the step here.
  control.wizard = 2;
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  EXPECT_EQ(steps.CurrentStep, 1);
}

TEST_F(WizardStepsTest, OnlyABuiltSiteGoesOn) {
  steps.EnterGridRef();
  control.built = 2;  // the user cancelled the build
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  ASSERT_EQ(ui.shown.size(), 1u);
  // A cancelled build must not leave its reference behind as the last site, or it could pass for
  // one already built. It is recorded once the build succeeds, as checked below.
  EXPECT_EQ(Wizard().LastSiteID, "");
  EXPECT_FALSE(control.Called("call 9"));
  control.built = 1;
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(Wizard().LastSiteID, "TQ301802");
  // A reference the control refuses is said and not built.
  steps.Nav(0);
  // Four characters where the fake wants eight, so the put fails before any build is called.
  steps.txtGR = "TQ12";
  control.calls.clear();
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  EXPECT_FALSE(control.Called("call 11"));
  EXPECT_NE(ui.shown.back().prompt.find("is not an OS grid reference"), std::string::npos);
}

TEST_F(WizardStepsTest, StepTwoAcceptance) {
  struct Case {
    int roof;
    const char* pitch;
    int flatStyle;
    const char* eavesValue;
    bool accepted;
    const char* message;  // the first message, if any
  };
  // The rows sit on and just beyond each limit: roof 1 takes -5 and -45 but neither -4 nor -46,
  // and roof 0 takes 5 and 45. The flat roof, type 5, refuses a pitch of 5 either way, and its
  // bevel angle is accepted from 30.
  const Case cases[] = {
      {1, "-5", 0, "", true, ""},
      {1, "-45", 0, "", true, ""},
      {1, "-4", 0, "", false, "Pitch should be equal to or less than -5 deg."},
      {1, "-46", 0, "", false, "Please enter a pitch greater than -45 deg."},
      {0, "5", 0, "", true, ""},
      {0, "45", 0, "", true, ""},
      {3, "4.9", 0, "", false, "Please enter a pitch equal to or greater than 5 deg. or use flat roof type"},
      {4, "46", 0, "", false, "Please enter a pitch less than 45 deg."},
      {5, "5", 0, "", false, "Pitch should be less than 5 deg."},
      {5, "-5", 0, "", false, "Pitch should be less than 5 deg."},
      {5, "0", 0, "", true, ""},
      {5, "0", 1, "29", false, "Please enter a bevel angle >= 30 deg."},
      {5, "0", 1, "30", true, ""},
      {5, "0", 2, "", false, "Please enter a curved eaved radius"},
      {5, "0", 3, "0", false, "Please enter a parapet height"},
  };
  for (const Case& c : cases) {
    // One steps object serves all rows, and an accepted row leaves it on step 3. The records are
    // cleared and the steps reopened so that ToStep2 starts from step 1 again.
    ResetWindWizard();
    steps.Open();
    ui.shown.clear();
    ToStep2(c.roof);
    Dimensions(c.pitch);
    if (c.roof == 5) {
      steps.SelectFlatStyle(c.flatStyle);
      steps.txtFlatAlt = c.eavesValue;
    }
    const bool moved = steps.Nav(1) == WindWizardSteps::Outcome::Moved;
    EXPECT_EQ(moved, c.accepted) << c.roof << " " << c.pitch;
    if (!c.accepted) {
      ASSERT_FALSE(ui.shown.empty()) << c.roof << " " << c.pitch;
      // Only the first message is compared, so a row may raise others after it.
      EXPECT_EQ(ui.shown.front().prompt, c.message) << c.roof << " " << c.pitch;
    }
  }
}

TEST_F(WizardStepsTest, CurvedRoofLimitsAndEmptyBoxes) {
  int limits = 0;
  std::vector<std::string> seen;
  // Both limits report through the same message field, so the text is copied at each call, before
  // the next one replaces it.
  steps.showCurvedRoofLimits = [&] {
    ++limits;
    seen.push_back(Wizard().CurvedRoofMessage);
  };
  // Only rise 1 with eaves 12 on span 20 breaks the limits, and it breaks both: 1/20 = 0.05 is
  // under 0.1 and 12/20 = 0.6 is over 0.5, hence two windows. Eaves 10 on 20 and 4.5 on 9 give
  // exactly 0.5 and pass.
  struct Case {
    const char *rise, *eaves, *span;
    int windows;
  };
  // Rise 1.2 on 12 and 2.7 on 9 divide to just off 0.1 and 0.3: on the limits.
  for (const Case& c : {Case{"2", "6", "20", 0}, Case{"6", "6", "20", 0}, Case{"3", "10", "20", 0},
                        Case{"1", "12", "20", 2}, Case{"1.2", "3", "12", 0}, Case{"2.7", "4.5", "9", 0}}) {
    ResetWindWizard();
    steps.Open();
    // The count starts afresh for each row, but the texts in seen pile up over all of them, so the
    // final comparison also proves that no other row spoke.
    limits = 0;
    ToStep2(2);
    Dimensions(c.rise, c.eaves, c.span);
    const bool moved = steps.Nav(1) == WindWizardSteps::Outcome::Moved;
    EXPECT_EQ(moved, c.windows == 0) << c.rise << "/" << c.eaves;
    EXPECT_EQ(limits, c.windows) << c.rise << "/" << c.eaves;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"r/S<0.1\nTreat the roof as flat", "H/S>0.5\nThis is not covered in the software"}));

  // Empty boxes are said, never read as 0 into a division.
  ResetWindWizard();
  steps.Open();
  ToStep2(0);
  Dimensions("10", "", "");
  ui.shown.clear();
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].prompt, "Please enter a value above 0 for: Span.");
  EXPECT_EQ(ui.shown[1].prompt, "Please enter a value above 0 for: Eaves height.");
}

// What the tables do not cover, or no building has, is refused on step 2
// with a message.
TEST_F(WizardStepsTest, StepTwoRefusesWhatTheTablesDoNotCover) {
  struct Case {
    int roof;
    const char* pitch;
    int flatStyle;
    const char *eavesValue, *eaves, *apex;
    // The full list in order, unlike the table above that checks the first message only.
    std::vector<std::string> messages;  // none: accepted
    const char* span = "20";
  };
  const std::string apexLow = "Please enter an apex height equal to or greater than the height to eaves";
  // The ratios divide by b, which in these rows is the smaller of the face's length and twice the
  // height: min(40, 14) = 14 for the long face, min(20, 14) = 14 or min(5, 14) = 5 for the short
  // one. So 0.7/14 = 0.05 and 2.8/14 = 0.2 sit on the limits and pass, while 3/14 = 0.214 does
  // not.
  const Case cases[] = {
      {0, "10", 0, "", "6", "4", {apexLow}},
      {3, "10", 0, "", "6", "5.99", {apexLow}},
      {4, "10", 0, "", "6", "4", {"Please enter a roof height equal to or greater than the low eaves"}},
      {0, "10", 0, "", "6", "6", {}},
      {1, "-10", 0, "", "6", "6", {}},
      {5, "0", 1, "200", "6", "6", {"Please enter a bevel angle <= 90 deg."}},
      {5, "0", 1, "90", "6", "6", {}},
      // Length 40, span 20, eaves 7: b = 14 for both face groups.
      {5, "0", 3, "0.5", "7", "7",
       {"Parapet ratio h/b for the long face is <0.05", "Parapet ratio h/b for the short face is <0.05"}},
      {5, "0", 3, "0.7", "7", "7", {}},
      {5, "0", 2, "0.7", "7", "7", {}},
      {5, "0", 2, "2.8", "7", "7", {}},
      {5, "0", 2, "3", "7", "7",
       {"Curved eaves ratio r/b for the long face is outside the range 0.05 to 0.2",
        "Curved eaves ratio r/b for the short face is outside the range 0.05 to 0.2"}},
      // Span 5: b = 14 for the long faces, 5 for the short ones; one group
      // outside is enough to stay.
      {5, "0", 3, "0.5", "7", "7", {"Parapet ratio h/b for the long face is <0.05"}, "5"},  // 0.036, 0.1
      {5, "0", 3, "0.2", "7", "7",
       {"Parapet ratio h/b for the long face is <0.05", "Parapet ratio h/b for the short face is <0.05"}, "5"},
      {5, "0", 2, "1.2", "7", "7",
       {"Curved eaves ratio r/b for the short face is outside the range 0.05 to 0.2"}, "5"},  // 0.086, 0.24
      {5, "0", 2, "0.3", "7", "7",
       {"Curved eaves ratio r/b for the long face is outside the range 0.05 to 0.2"}, "5"},  // 0.021, 0.06
      {5, "0", 2, "1", "7", "7", {}, "5"},  // 0.071, 0.2 on the limit
  };
  for (const Case& c : cases) {
    ResetWindWizard();
    steps.Open();
    ToStep2(c.roof);
    Dimensions(c.pitch, c.eaves, c.span);
    // Replaces the apex of 8 that Dimensions has just written, so this must come after it.
    steps.boxes.RoofHeight = c.apex;
    if (c.roof == 5) {
      steps.SelectFlatStyle(c.flatStyle);
      steps.txtFlatAlt = c.eavesValue;
    }
    // Cleared right before Next, so that only the messages of step 2 are compared.
    ui.shown.clear();
    const bool moved = steps.Nav(1) == WindWizardSteps::Outcome::Moved;
    EXPECT_EQ(moved, c.messages.empty()) << c.roof << " " << c.eavesValue << " " << c.apex;
    std::vector<std::string> said;
    for (const auto& m : ui.shown) said.push_back(m.prompt);
    EXPECT_EQ(said, c.messages) << c.roof << " " << c.eavesValue << " " << c.apex;
  }
}

// Heights derived for one roof type are derived again when the type changes
// between Back and Next; typed ones stay.
TEST_F(WizardStepsTest, ARoofTypeChangeDerivesTheHeightsAgain) {
  ToStep2(0);
  auto& b = steps.boxes;
  b.L = "40";
  b.S = "20";
  b.Pitch = "10";
  b.H = "6";
  // Leaving the eaves box works out the apex from half the span for this roof: 6 + 10 tan 10 =
  // 7.763. Type 4 below rises over the whole span instead.
  LeaveH(b);
  EXPECT_EQ(b.RoofHeight, "7.763");
  steps.Nav(0);
  steps.PressRoofType(4);
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(b.RoofHeight, "9.527");  // 6 + 20 tan 10
  EXPECT_EQ(b.GableHeight, "9.527");
  // A typed apex is the user's.
  b.RoofHeight = "8.5";
  // Changing the text does not by itself mark it as typed. The flag must be cleared too, or the
  // next change of roof type would work the apex out again.
  b.roofHeightDerived = false;
  steps.Nav(0);
  steps.PressRoofType(0);
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(b.RoofHeight, "8.5");
  EXPECT_EQ(b.GableHeight, "8.5");  // derived from the apex on show
}

// Back keeps the flat-roof eaves option and value on show; only a loaded
// file brings the record's back.
TEST_F(WizardStepsTest, BackAndNextKeepTheEavesOption) {
  ToStep2(5);
  Dimensions("0", "7");
  steps.SelectFlatStyle(1);
  steps.txtFlatAlt = "40";
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(Building().MansardAngle, 40);
  steps.Nav(0);
  EXPECT_EQ(steps.flatStyle, 1);
  // This choice has not been through a Next from step 2 when Back is pressed, so it survives only
  // because the steps keep what is on show. With eaves 7 the value also passes the parapet limit
  // later: 1.5/14 = 0.107.
  steps.SelectFlatStyle(3);
  steps.txtFlatAlt = "1.5";
  steps.Nav(0);
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(steps.flatStyle, 3);
  EXPECT_EQ(steps.txtFlatAlt, "1.5");
  EXPECT_EQ(steps.FlatEaves().label, "Parapet height (m)");
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(Building().FlatEavesStyle, 3);
  EXPECT_EQ(Building().FlatParapetHeight, 1.5);

  // A file loaded on step 1 shows its own option.
  WindBuildingRecord r = Building();
  r.FlatEavesStyle = 2;
  r.EavesRadius = 1.25;
  const std::string path = testenv::TempDir() + "/eaves.pxw";
  Building() = r;
  // Each file request takes one queued answer, so the path is queued once for saving and again for
  // loading.
  ui.fileAnswers.push_back(path);
  ASSERT_TRUE(SaveParams(""));
  // Two presses are needed, as the last Next reached step 3 and files are loaded on step 1.
  steps.Nav(0);
  steps.Nav(0);
  ui.fileAnswers.push_back(path);
  steps.LoadBuildingParameters();
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(steps.flatStyle, 2);
  EXPECT_EQ(steps.txtFlatAlt, "1.250");
}

TEST_F(WizardStepsTest, CpiOutsideOneAndAHalfIsRefused) {
  ToStep2(0);
  Dimensions("10");
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  // A valid volume, so that a refusal below can only come from the Cpi values.
  steps.txtInternalVolume = "1000";
  struct Case {
    const char *pos, *neg;
    bool accepted;
  };
  // Two values out of range still give one message, one is enough to refuse, and 1.5 and -1.5
  // themselves are accepted.
  for (const Case& c : {Case{"5", "-7", false}, Case{"0.2", "-1.6", false}, Case{"1.5", "-1.5", true}}) {
    steps.txtCpiPos = c.pos;
    steps.txtCpiNeg = c.neg;
    ui.shown.clear();
    const bool moved = steps.Nav(1) == WindWizardSteps::Outcome::Moved;
    EXPECT_EQ(moved, c.accepted) << c.pos << "/" << c.neg;
    if (!c.accepted) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].prompt, "Please enter values of Cpi between -1.5 and 1.5");
    }
  }
}

// A preset's values stand: leaving a Cpi box the preset has disabled does
// not negate them; the user's own Cpi -ve is.
TEST_F(WizardStepsTest, APresetsCpiStands) {
  steps.ClickCpiPreset(0);
  // The argument true leaves the Cpi -ve box and false the Cpi +ve one.
  steps.LeaveCpi(true);
  steps.LeaveCpi(false);
  EXPECT_EQ(steps.txtCpiPos, "0.20");
  EXPECT_EQ(steps.txtCpiNeg, "0.20");
  // Manual entry: passing through the preset's Cpi -ve keeps it; typing
  // there is the user's own value.
  steps.ClickCpiPreset(4);
  steps.LeaveCpi(true);
  EXPECT_EQ(steps.txtCpiNeg, "0.20");
  steps.txtCpiNeg = "0.3";
  // Stands in for the keystrokes, since setting the text does not raise the flag. Leaving the box
  // uses the flag up, which is why the same 0.3 set again below keeps its sign.
  steps.cpiNegTyped = true;
  steps.LeaveCpi(true);
  EXPECT_EQ(steps.txtCpiNeg, "-0.30");
  steps.txtCpiNeg = "0.3";  // set by the program, not typed
  steps.LeaveCpi(true);
  EXPECT_EQ(steps.txtCpiNeg, "0.3");
}

TEST_F(WizardStepsTest, StepThreeChecksThenTheCalculation) {
  ToStep2(0);
  Dimensions("10");
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  ui.shown.clear();
  // A zero and an empty box together count as no Cpi, and a volume of 0 as none. Both faults are
  // reported by a single Next.
  steps.txtCpiPos = "0";
  steps.txtCpiNeg = "";
  steps.txtInternalVolume = "0";
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].prompt, "Please select or enter values for Cpi");
  EXPECT_EQ(ui.shown[1].prompt, "Please enter a value for internal volume");
  steps.ClickCpiPreset(3);
  EXPECT_FALSE(steps.cpiBoxesEnabled);
  steps.txtInternalVolume = "1000";
  // Starts at 0, so that finding 1 afterwards proves the diagram was asked for, with the first
  // face.
  int drawn = 0;
  steps.drawDiagram = [&](int face) { drawn = face; };
  ASSERT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Moved);
  EXPECT_EQ(steps.CurrentStep, 4);
  EXPECT_EQ(steps.NextCaption(), "Finish");
  EXPECT_EQ(Building().SelectedFace, 1);
  EXPECT_EQ(drawn, 1);
  // Ten times the cube root of the volume: 10 x 10 = 100 for 1000 m3.
  EXPECT_EQ(Results().InternalDimA, 100);
  // Face 1 covers 225 to 315 degrees; the gusts rise 10 Pa a direction from
  // 500: the end at 315 lies halfway between 0.60 and 0.61 kN/m2.
  EXPECT_NEAR(Results().QWall[1], 0.605, 1e-9);
  EXPECT_FALSE(steps.RoofDetailsVisible());
  // Finish asks for the file name the project suggests.
  ui.fileAnswers.push_back(std::nullopt);
  // The empty answer queued above plays a user who cancels the file dialog, so the wizard stays
  // open.
  EXPECT_EQ(steps.Nav(1), WindWizardSteps::Outcome::Stay);
  EXPECT_EQ(ui.fileRequests.back().fileName, "/jobs/J1.pxw");
}

TEST_F(WizardStepsTest, LoadingAFileFillsTheBoxesAndHoldsTheFace) {
  WindBuildingRecord r;
  r.RoofType = 3;
  r.GridRef.Set("tq301802");
  r.Length = 40;
  r.Pitch = 12.25;
  // No such face exists, so loading must bring it back to 1.
  r.SelectedFace = 9;
  r.CpiNeg = -0.3;
  const std::string path = testenv::TempDir() + "/load.pxw";
  Building() = r;
  ui.fileAnswers.push_back(path);
  ASSERT_TRUE(SaveParams(""));
  // Empties the record after saving, so that what is checked below can only have come from the
  // file.
  Building() = {};
  ui.fileAnswers.push_back(path);
  steps.LoadBuildingParameters();
  EXPECT_EQ(steps.txtGR, "TQ301802");
  EXPECT_EQ(steps.pressedRoofType, 3);
  EXPECT_TRUE(steps.nextEnabled);
  EXPECT_EQ(steps.boxes.L, "40.000");
  // 12.25 is held exactly in binary, so this also pins the rounding of a half away from zero;
  // rounding to even would show 12.2.
  EXPECT_EQ(steps.boxes.Pitch, "12.3");
  EXPECT_EQ(steps.txtCpiNeg, "-0.30");
  EXPECT_EQ(Building().SelectedFace, 1);
}

}  // namespace
