#include "windengine/sitewizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <limits>
#include <vector>

#include "terrain_fixture.h"
#include "tests/support/site_roads.h"
#include "windengine/topography.h"
#include "windengine/siteeditor.h"
#include "windengine/sitefiles.h"
#include "windengine/wizard.h"

namespace {

using namespace windengine;

class SiteWizardTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int c = 0; c <= 5; ++c) {
      Engine().StdObsHeight[std::size_t(c)] = 2.0f * float(c);
      Engine().StdObsSeparation[std::size_t(c)] = 10.0f + 5.0f * float(c);
    }
  }
  // Every sector: categories and edges, then the last category to 200 km.
  static void Every(std::vector<int> cats, std::vector<float> edges) {
    TSiteRecord& site = Engine().WizardSite;
    site = DefaultSite();
    for (int s = 0; s < kSectors; ++s) {
      site.Categories[std::size_t(s)].fill(0);
      site.Fetches[std::size_t(s)].fill(200);
      for (std::size_t j = 0; j < cats.size(); ++j) {
        site.Categories[std::size_t(s)][j] = std::uint8_t(cats[j]);
        site.Fetches[std::size_t(s)][j] = j < edges.size() ? edges[j] : 200.0f;
      }
    }
    for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().WizardDistances, site, s);
  }
  NewSiteWizard Make() {
    return NewSiteWizard([this](int mode) {
      asked.push_back(mode);
      return adopt;
    }, [this] { ++topographyShown; });
  }
  // Opens and goes on with Next to the sea question (step 3).
  static void ToSeaStep(NewSiteWizard& w) {
    w.Open();
    for (int i = 0; i < 4; ++i) w.Next();
  }
  std::vector<int> asked;
  bool adopt = true;
  int topographyShown = 0;
};

// The step order by the answers taken, as a table.
TEST_F(SiteWizardTest, StepOrderBySite) {
  struct Case {
    const char* what;
    std::vector<int> cats;
    std::vector<float> edges;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {"country, town far away", {2, 4, 2, 0}, {150, 160, 170, 200}, {8, 0, 2, 1, 3, 4, 6, 7}},
      {"rough country", {3, 0}, {30, 200}, {8, 0, 2, 1, 3, 4, 5, 6, 7}},
      {"in town", {4, 2, 0}, {5, 20, 200}, {8, 0, 2, 1, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    Every(c.cats, c.edges);
    NewSiteWizard w = Make();
    w.Open();
    std::vector<int> steps{Wizard().ShownStep};
    while (Wizard().ShownStep != 7) {
      w.Next();
      steps.push_back(Wizard().ShownStep);
      ASSERT_LT(steps.size(), 20u) << c.what;
    }
    EXPECT_EQ(steps, c.steps) << c.what;
    EXPECT_TRUE(w.Page().finishEnabled);
    EXPECT_FALSE(w.Page().nextEnabled);
    EXPECT_EQ(w.Finish(), 1);
    for (const auto& line : w.Page().lines) EXPECT_EQ(line.find("IF YOU CAN READ THIS"), std::string::npos) << line;
  }
}

TEST_F(SiteWizardTest, PagesOfTheFirstSteps) {
  Every({2, 0}, {5, 200});
  NewSiteWizard w = Make();
  w.Open();
  EXPECT_EQ(w.Page().sheet, WizardPage::Picture);
  w.Next();
  EXPECT_EQ(w.Page().banner, "INTRODUCING THE NEW SITE WIZARD");
  EXPECT_EQ(w.Page().lines[7], "NOTE: The Wizard preselects the worst case within 1km");
  w.Next();
  EXPECT_EQ(w.Page().sheet, WizardPage::Title);
  EXPECT_EQ(w.Page().titleText, "Default site");
  w.TitleLeft("Barn at Hill Farm");
  EXPECT_EQ(Engine().WizardSite.Title, "Barn at Hill Farm");
  w.Next();
  EXPECT_EQ(w.Page().banner, "ANALYSING SITE DATA");
  EXPECT_EQ(w.Page().lines[0], "Analysis recommends use of this Wizard.");
  w.Next();
  EXPECT_EQ(w.Page().banner, "DISTANCE TO SEA");
  EXPECT_EQ(w.Page().situation, "Site is 5000m inland");
  EXPECT_EQ(w.Page().items.size(), 2u);
}

// A site whose sectors start differently was adjusted already: only Finish
// (result 3) and Cancel.
TEST_F(SiteWizardTest, AdjustedSiteFinishesWithThree) {
  Every({2, 0}, {5, 200});
  Engine().WizardSite.Categories[4][0] = 3;
  NewSiteWizard w = Make();
  w.Open();
  for (int i = 0; i < 3; ++i) w.Next();
  EXPECT_EQ(w.Page().lines[0], "Analysis indicates site data has already been adjusted");
  EXPECT_FALSE(w.Page().nextEnabled);
  EXPECT_TRUE(w.Page().finishEnabled);
  EXPECT_EQ(w.Finish(), 3);
}

// 600 m inland: place the site 10 m from the sea; 1500 and letters are
// refused with their warnings and the step stays with no choice.
TEST_F(SiteWizardTest, InlandPlacementAndItsEntryChecks) {
  Every({2, 0}, {0.6f, 200});
  NewSiteWizard w = Make();
  ToSeaStep(w);
  EXPECT_EQ(Wizard().QuestionKind, 1);
  EXPECT_EQ(w.Page().situation, "Site is 600m inland");
  EXPECT_EQ(w.Page().boxText[0], "10");
  EXPECT_EQ(w.Page().selected, 2);
  EXPECT_EQ(w.Page().items[3], "Place site between 10m and 1000m inland ....");

  w.Select(3);
  EXPECT_TRUE(w.Page().boxVisible[0]);
  w.SetBox(1, "1500");
  w.Next();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "BAD DATA ENTRY\nValue must be less than 1000\nUse site editor for larger adjustments\nTry again");
  EXPECT_EQ(Wizard().ShownStep, 3);
  EXPECT_EQ(w.Page().selected, -1);

  w.Select(3);
  w.SetBox(1, "ten");
  w.Next();
  EXPECT_EQ(ui.shown.back().prompt, "BAD DATA ENTRY\n\"ten\"\ndoes not parse");
  EXPECT_EQ(Wizard().Entry1, 0.0f);
  EXPECT_EQ(ui.beeps, 1);

  w.Select(3);
  w.SetBox(1, "10");
  w.Next();
  EXPECT_EQ(Wizard().ShownStep, 4);
  for (int s = 0; s < kSectors; ++s) EXPECT_FLOAT_EQ(Engine().WizardSite.Fetches[std::size_t(s)][0], 0.01f) << s;
}

TEST_F(SiteWizardTest, SiteAtSea) {
  Every({0, 2, 0}, {0.5f, 10, 200});
  NewSiteWizard w = Make();
  ToSeaStep(w);
  EXPECT_EQ(w.Page().situation, "Site is 500m in Sea");
  EXPECT_EQ(w.Page().boxText[0], "0");
  EXPECT_EQ(w.Page().items[3], "Place site up to 1000m inland ....");
  w.Select(3);
  w.Next();  // 0 in the box
  EXPECT_EQ(ui.shown.back().prompt, "BAD DATA ENTRY\nValue must be greater than 10\nTry again");
  // "Do not change" at sea warns and goes on.
  w.Select(0);
  w.Next();
  EXPECT_EQ(ui.shown.back().prompt,
            "Aerix is not intended for use offshore.\nThis option is valid only for:\n"
            "- bridges or viaducts across estuaries,\n- islands smaller than 100m across.");
  EXPECT_EQ(Wizard().ShownStep, 4);
}

TEST_F(SiteWizardTest, TownFarAwayAndObstructions) {
  Every({2, 4, 2, 0}, {150, 160, 170, 200});
  NewSiteWizard w = Make();
  ToSeaStep(w);
  w.Next();
  EXPECT_EQ(w.Page().situation, "Site is not in Town");
  EXPECT_EQ(w.Page().items, std::vector<std::string>{"Do not change"});
  EXPECT_EQ(Wizard().NextStep, 6);

  // Rough country: obstructions of the same values for all sectors.
  Every({3, 0}, {30, 200});
  NewSiteWizard r = Make();
  ToSeaStep(r);
  r.Next();
  r.Next();
  EXPECT_EQ(r.Page().banner, "OBSTRUCTION HEIGHT AND SPACING");
  EXPECT_EQ(r.Page().items[1], "Use standard values, height 6m, spacing 25m");
  r.Select(3);
  EXPECT_EQ(r.Page().boxCaption[0], "Height (metres)");
  r.SetBox(1, "0.4");
  r.SetBox(2, "10");
  r.Next();
  EXPECT_EQ(ui.shown.back().prompt, "BAD DATA ENTRY\nValue must be greater than 0.5\nTry again");
  r.Select(3);
  r.SetBox(1, "6");
  r.SetBox(2, "0.5");
  r.Next();
  EXPECT_EQ(ui.shown.back().prompt, "BAD DATA ENTRY\nValue must be greater than 1\nTry again");
  r.Select(3);
  r.SetBox(1, "6");
  r.SetBox(2, "20");
  r.Next();
  EXPECT_EQ(Engine().WizardSite.ObsHt[7], 6.0f);
  EXPECT_EQ(Wizard().ObstructionChoice, 3);
  EXPECT_EQ(Wizard().ShownStep, 6);
}

// Directional entry: adopted values take the choice; refused ones clear it.
TEST_F(SiteWizardTest, DirectionalEntryChoice) {
  Every({2, 0}, {5, 200});
  NewSiteWizard w = Make();
  ToSeaStep(w);
  adopt = false;
  w.Select(1);
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(w.Page().selected, -1);
  adopt = true;
  w.Select(1);
  EXPECT_FALSE(w.Page().choicesEnabled);
  w.Next();
  EXPECT_EQ(Wizard().ShownStep, 4);
  EXPECT_TRUE(w.Page().choicesEnabled);
}

// The wizard's value boxes read the same texts alike in the C locale and in
// a comma-decimal one, and its page texts keep a point.
TEST_F(SiteWizardTest, ValueBoxesInEveryLocale) {
  struct Case {
    const char* text;
    bool taken;
    float value;  // what Entry1 holds afterwards
  };
  const Case cases[] = {{"12,5", false, 0}, {"1.5e3", false, 0}, {" 7 ", true, 7},
                        {"-0", true, 0},    {"abc", false, 0},   {"1.2.3", false, 0}};
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is missing (tools/install_packages.sh makes it)";
    SCOPED_TRACE(locale);
    NewSiteWizard w = Make();
    for (const Case& c : cases) {
      ui.Clear();
      Wizard().Entry1 = 99;
      w.SetBox(1, c.text);
      EXPECT_EQ(w.ReadEntryBox(1, Wizard().Entry1, 1000, 0), c.taken) << c.text;
      EXPECT_EQ(Wizard().Entry1, c.value) << c.text;
      EXPECT_EQ(ui.shown.size(), c.taken ? 0u : 1u) << c.text;
    }
    EXPECT_EQ(GeneralText(0.35, 3), "0.35");
  }
  std::setlocale(LC_ALL, "C");
}

// The finish page describes the site as the answers left it: a sector made
// sea at 0 km by a directional entry on the sea page.
TEST_F(SiteWizardTest, FinishPageAfterADirectionalEntry) {
  Every({2, 0}, {66, 200});
  NewSiteWizard w(
      [](int mode) {
        EngineState& e = Engine();
        EXPECT_TRUE(StoreDirectionalValue(mode, 1, 0, "0", e.WizardSite, e.WizardDistances).valid);
        BringSectorInLine(e.WizardSite, e.WizardDistances, 0);
        return true;
      },
      [] {});
  ToSeaStep(w);
  ASSERT_EQ(w.Page().situation, "Site is 66km inland");
  w.Select(1);
  ASSERT_EQ(Engine().WizardSite.Categories[0][0], 0);  // sea from the site
  for (int i = 0; i < 6 && Wizard().ShownStep != 7; ++i) w.Next();
  ASSERT_EQ(Wizard().ShownStep, 7);
  EXPECT_EQ(w.Page().lines[0], "Site is on the coastline of country terrain.");
  EXPECT_EQ(w.Page().lines[1], "Site is 0 km inland from nearest coast");
}

// The altitude page: a new altitude above the hill's top puts the site at
// the crest with the warning; Next writes the crest distance to all sectors.
TEST_F(SiteWizardTest, AltitudeAboveTheHill) {
  Every({2, 0}, {5, 200});
  TSiteRecord& site = Engine().WizardSite;
  site.BaseAlt.fill(50);
  site.CrestHt.fill(40);
  site.UpwLen.fill(400);
  site.DnwLen.fill(400);
  site.CrestX.fill(-100);
  site.SiteAlt = 80;
  NewSiteWizard w = Make();
  ToSeaStep(w);
  w.Next();  // town
  w.Next();  // altitude
  ASSERT_EQ(w.Page().sheet, WizardPage::Altitude);
  EXPECT_TRUE(w.Page().spinVisible);
  EXPECT_EQ(w.Page().altitude[4], "The 95% highest slope is 0.100");
  EXPECT_EQ(w.Page().altitude[7], "The site is 100.0m from the hill crest.");
  w.SpinChanged("95");
  EXPECT_EQ(w.Page().altitude[7], "The site is at the hill crest.");
  EXPECT_EQ(w.Page().altitude[0], "*** WARNING ***");
  EXPECT_EQ(w.Page().altitude[1], "The new site altitude is above the 95% maximum altitude");
  w.Next();
  EXPECT_EQ(site.SiteAlt, 95.0f);
  for (float x : site.CrestX) EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(w.Page().lines[7], "Site altitude is 95m above sea level.");
}

// The altitude step works out the site's position on the hill: where no
// single holds it (a long slope under a low crest) Next refuses, said, and
// the working site stays; otherwise the site finished with it saves, loads
// back and calculates as it was. A typed altitude past any single is no
// number (0). With the largest single, just past it and 1e38 hills.
TEST_F(SiteWizardTest, AltitudeStepStoresOnlyWhatLoadsAgain) {
  const float largest = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    float crest, upwind;
    std::string spin;
    bool taken;
    float altitude, position;  // stored when taken
  } cases[] = {
      {"the largest slope from the crest", 1, largest, "0", true, 0, largest},
      {"below its base on the largest slope", 1, largest, "-10", false, 0, 0},
      {"below a crest of 1e-30 on a 1e10 slope", 1e-30f, 1e10f, "-10", false, 0, 0},
      {"at the base of a 1e38 hill", 1e38f, 1e38f, "0", true, 0, 1e38f},
      {"the largest altitude over a 1e38 hill", 1e38f, 1e38f, siteroads::kLargest, true, largest, 0},
      {"an altitude past the largest single", 1e38f, 1e38f, siteroads::kPastLargest, true, 0, 1e38f},
      {"1e38 m up a 1e38 hill", 1e38f, 1e38f, siteroads::k1e38, true, 1e38f, 0},
  };
  const char* const refusal =
      "BAD DATA ENTRY\nThe site cannot be placed on the hill at this altitude\nUse site editor for larger "
      "adjustments\nTry again";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.shown.clear();
    Every({2, 0}, {5, 200});
    TSiteRecord& site = Engine().WizardSite;
    site.BaseAlt.fill(0);
    site.CrestHt.fill(c.crest);
    site.UpwLen.fill(c.upwind);
    site.DnwLen.fill(c.upwind);
    site.CrestX.fill(0);
    site.SiteAlt = 0;
    NewSiteWizard w = Make();
    ToSeaStep(w);
    w.Next();  // town
    w.Next();  // altitude
    ASSERT_EQ(w.Page().sheet, WizardPage::Altitude);
    ASSERT_TRUE(w.Page().spinVisible);
    const TSiteRecord before = site;
    w.SpinChanged(c.spin);
    EXPECT_EQ(w.Page().altitude[7] == "The site cannot be placed on the hill at this altitude.", !c.taken);
    w.Next();
    EXPECT_EQ(siteroads::NonFinite(site), "");
    if (!c.taken) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].prompt, refusal);
      // The step again, for the altitude the site keeps.
      EXPECT_EQ(w.Page().sheet, WizardPage::Altitude);
      EXPECT_EQ(Wizard().ShownStep, 6);
      EXPECT_EQ(w.Page().spinValue, 0.0);
      EXPECT_EQ(site, before);
      continue;
    }
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(Wizard().ShownStep, 7);
    EXPECT_EQ(site.SiteAlt, c.altitude);
    for (float x : site.CrestX) EXPECT_EQ(x, c.position);
    // Adopted as the wizard's Finish adopts it.
    Engine().CurrentSite = site;
    Engine().CurrentDistances = Engine().WizardDistances;
    siteroads::ExpectSavedLoadedAndCalculatedAlike(folder + "wizard.Kwo", [this] { return Logged(); });
  }
}

// The altitude page and the finish page name the range the working site's
// topography was computed with, or say it came from elsewhere.
TEST_F(SiteWizardTest, TopographyLinesNameTheRangeApplied) {
  Engine().DataPath = folder;
  GetDataPath();
  // An escarpment rising eastwards, its crest 400 m east of SN500500.
  enginetest::WriteTerrainAround(folder, 250000, 250000, [](double x, double) {
    return float(100 + std::clamp((x - 249600) * 0.15, 0.0, 120.0));
  });
  const struct {
    const char* name;
    std::function<void()> prepare;
    const char* altitude;  // line 3 of the altitude page; empty: the editor's warning
    const char* finish;
    int shown;
    // The west wind's site position from the crest 400 m downwind: for 100 m
    // the site is taken 100 m towards it, for 300 m 300 m.
    float west;
  } cases[] = {
      {"analysed here", [] { SetSiteRange(100); },
       "Topography adjusted for 100m range", "Topography set from database for site range 100m.", 1, -300},
      {"analysed here, the site range set to 300 m since", [] { SetSiteRange(300); },
       "Topography adjusted for 300m range", "Topography set from database for site range 300m.", 1, -100},
      {"another site analysed since",
       [] {
         SetSiteRange(100);
         ASSERT_EQ(RunTopography("SN510500", 100), 0);
       },
       "", "Topography set from database for site range 100m.", 0, -300},
      {"a crest height typed since",
       [] {
         SetSiteRange(100);
         Engine().WizardSite.CrestHt[9] += 1;
         ASSERT_EQ(RunTopography("SN510500", 100), 0);
       },
       "", "Topography information set by Site Editor.", 0, -300},
      {"read from a file",
       [] {
         Engine().WizardSite.TopoSource = {};
         Engine().UDDRun = false;
       },
       "", "Topography information set by Site Editor.", 0, -300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Every({2, 0}, {5, 200});
    TSiteRecord& site = Engine().WizardSite;
    site.SiteID = "SN500500";
    ASSERT_EQ(RunTopography("SN500500", 100), 0);
    ApplyTopography(site);
    Engine().UDDRun = true;
    c.prepare();
    topographyShown = 0;
    NewSiteWizard w = Make();
    ToSeaStep(w);
    w.Next();  // town
    w.Next();  // altitude
    ASSERT_EQ(w.Page().sheet, WizardPage::Altitude);
    EXPECT_EQ(topographyShown, c.shown);
    if (*c.altitude) EXPECT_EQ(w.Page().altitude[2], c.altitude);
    else EXPECT_EQ(w.Page().altitude[1], "The Site Editor has been used to alter the topography information.");
    w.Next();
    ASSERT_EQ(Wizard().ShownStep, 7);
    EXPECT_EQ(w.Page().lines[8], c.finish);
    EXPECT_EQ(Engine().WizardSite.CrestX[9], c.west);
    // The held result is the one the site was given.
    if (c.shown) {
      EXPECT_EQ(Engine().Topography.Record.Range, float(GetSiteRange()));
    }
  }

}

// Cancel puts the working copies back as they were when the wizard opened.
TEST_F(SiteWizardTest, CancelRestoresTheWorkingSite) {
  Every({2, 0}, {0.6f, 200});
  const TSiteRecord before = Engine().WizardSite;
  NewSiteWizard w = Make();
  ToSeaStep(w);
  w.Select(2);  // place on the seafront
  w.Next();
  EXPECT_NE(Engine().WizardSite, before);
  EXPECT_EQ(w.Cancel(), 2);
  EXPECT_EQ(Engine().WizardSite, before);
  EXPECT_EQ(Wizard().QuestionKind, kNoQuestion);
}

}  // namespace
