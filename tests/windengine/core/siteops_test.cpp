/*
 * Runs the site commands with lambdas in place of their windows and checks which window results
 * let a working copy replace the current site. SetSiteWindows installs the lambdas, the command
 * calls them, and they edit the working sites in the shared Engine() state as a user would. The
 * other tests cover picking a grid reference and checking a topography file name.
 */
#include "windengine/siteops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"

namespace {

using namespace windengine;

class SiteOpsTest : public enginetest::EngineTest {
 protected:
  void TearDown() override {
    // The lambdas capture a test's locals by reference, so they are taken out before another test
    // could call them.
    SetSiteWindows({});
    EngineTest::TearDown();
  }
};

TEST_F(SiteOpsTest, EditorAdoptsOnlyOnOne) {
  Engine().CurrentSite.Title = "Before";
  int shown = 0;
  int answer = 2;
  SiteWindows w;
  w.editor = [&] {
    ++shown;
    // The editor works on a copy with fresh distances.
    EXPECT_EQ(Engine().EditorSite.Title, "Before");
    EXPECT_EQ(Engine().EditorDistances, Engine().CurrentDistances);
    // This title stays in the editor's copy after a refused round, so the check for "Before"
    // passes again only if EditArx copies the current site on each call.
    Engine().EditorSite.Title = "Edited";
    Engine().EditorDistances.ToSea[0] = 42;
    return answer;
  };
  SetSiteWindows(w);
  EXPECT_EQ(EditArx(), 2);
  EXPECT_EQ(Engine().CurrentSite.Title, "Before");
  // The lambda holds answer by reference, so the installed hook now returns 5, which is passed
  // back and logged but adopts nothing.
  answer = 5;
  EXPECT_EQ(EditArx(), 5);
  EXPECT_EQ(Logged().back(), "EditArx : Returned 5 (0)");
  EXPECT_EQ(Engine().CurrentSite.Title, "Before");
  answer = 1;
  EXPECT_EQ(EditArx(), 1);
  EXPECT_EQ(Engine().CurrentSite.Title, "Edited");
  EXPECT_EQ(Engine().CurrentDistances.ToSea[0], 42);
  EXPECT_EQ(shown, 3);
}

TEST_F(SiteOpsTest, WizardFinishingWithThreeAdoptsAndOpensTheEditor) {
  SiteWindows w;
  int wizardAnswer = 3;
  w.wizard = [&] {
    Engine().WizardSite.Title = "From the wizard";
    return wizardAnswer;
  };
  w.editor = [] {
    EXPECT_EQ(Engine().EditorSite.Title, "From the wizard");
    return 2;
  };
  SetSiteWindows(w);
  EXPECT_EQ(ManualWizard(), 2);  // the editor's result
  EXPECT_EQ(Engine().CurrentSite.Title, "From the wizard");
  // Both windows now return 2, so the result cannot tell whether the editor opened; its title
  // check would fail on "Kept" if it did.
  wizardAnswer = 2;
  Engine().CurrentSite.Title = "Kept";
  EXPECT_EQ(ManualWizard(), 2);
  EXPECT_EQ(Engine().CurrentSite.Title, "Kept");
}

TEST_F(SiteOpsTest, BrowseChoosesAReferenceOrLeavesItAlone) {
  SiteWindows w;
  int squareAnswer = 2;
  w.selectSquare = [&](std::uint8_t& square) {
    // Written even when the answer is 2, so the reference must stay untouched until the square is
    // accepted.
    square = GridSquareIndex("TQ");
    return squareAnswer;
  };
  w.selectLocation = [](int, int& east, int& north) {
    east = 123;
    north = 456;
    return 1;
  };
  SetSiteWindows(w);
  std::string ref = "SU000000";
  EXPECT_FALSE(BrowseSite(ref, 2));
  EXPECT_EQ(ref, "SU000000");
  EXPECT_EQ(Pickers().PickerMapType, 2);
  squareAnswer = 1;
  EXPECT_TRUE(BrowseSite(ref, 0));
  EXPECT_EQ(ref, "TQ123456");
}

TEST_F(SiteOpsTest, TopographyFileChecks) {
  // Relative names, so the lengths are the test's own.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ofstream("HILL.SHF") << "x";
  const std::string longName(41, 'a');
  // The file exists, so only its 41 character name can cause the refusal.
  std::ofstream(longName) << "x";
  EXPECT_FALSE(setArxSHF(longName));
  EXPECT_EQ(Logged().back(), "setArxSHF: File path greater than 40 characters (0)");
  EXPECT_TRUE(setArxSHF("HILL.SHF"));
  EXPECT_EQ(Engine().CurrentSite.ShFile, "HILL.SHF");
  EXPECT_FALSE(setArxSHF("no/such.SHF"));
  EXPECT_EQ(Logged().back(), "setArxSHF: File not found on path = no/such.SHF (0)");
  EXPECT_TRUE(setArxSHF(""));
  EXPECT_EQ(Engine().CurrentSite.ShFile, "");
  // The working directory belongs to the whole process; the checks above are EXPECTs, so a failed
  // one still reaches this line.
  std::filesystem::current_path(cwd);
}

TEST_F(SiteOpsTest, OptionsAndAutoWizard) {
  EXPECT_FALSE(SetArxOptions());  // no window: nothing chosen
  SiteWindows w;
  w.options = [] { return 1; };
  SetSiteWindows(w);
  EXPECT_TRUE(SetArxOptions());
  // The automatic wizard adopts its working copy.
  Engine().CurrentSite.Title = "Auto";
  EXPECT_TRUE(AutoWizard(false));
  EXPECT_EQ(Engine().CurrentSite.Title, "Auto");
  EXPECT_EQ(Engine().CurrentSite, Engine().WizardSite);
}

}  // namespace
