#include "windengine/wizard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace {

using namespace windengine;

class WizardTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Standard obstructions: height 2c, separation 10 + 5c for category c.
    for (int c = 0; c <= 5; ++c) {
      Engine().StdObsHeight[std::size_t(c)] = 2.0f * float(c);
      Engine().StdObsSeparation[std::size_t(c)] = 10.0f + 5.0f * float(c);
    }
    Engine().WizardSite = DefaultSite();
  }
  // Sector s: categories and edges, then 200 km of the last category.
  static void Sector(int s, std::vector<int> cats, std::vector<float> edges) {
    auto& C = Engine().WizardSite.Categories[std::size_t(s)];
    auto& F = Engine().WizardSite.Fetches[std::size_t(s)];
    C.fill(0);
    F.fill(200);
    for (std::size_t j = 0; j < cats.size(); ++j) {
      C[j] = std::uint8_t(cats[j]);
      F[j] = j < edges.size() ? edges[j] : 200.0f;
    }
  }
  static void Every(std::vector<int> cats, std::vector<float> edges) {
    for (int s = 0; s < kSectors; ++s) Sector(s, cats, edges);
  }
  static const TSiteRecord& Site() { return Engine().WizardSite; }
};

// The Part's cases of the automatic wizard, as a table.
TEST_F(WizardTest, AutomaticWizardPlacements) {
  // Every sector 3 km of sea: the offshore warning, nothing changed.
  Every({0, 2, 0}, {3, 10, 200});
  const TSiteRecord offshore = Site();
  EXPECT_TRUE(RunAutoWizard(true));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "SITE IS MORE THAN 1KM OFFSHORE\nAerix data are not intended for use offshore.");
  EXPECT_EQ(Site(), offshore);

  // 400 m of country then sea in sector 90 degrees only: that step goes.
  ui.shown.clear();
  Every({2, 0}, {5, 200});
  Sector(3, {2, 0, 2, 0}, {0.4f, 2, 20, 200});
  RunAutoWizard(false);
  EXPECT_EQ(Site().Categories[3][0], 0);
  EXPECT_EQ(Site().Fetches[3][0], 2.0f);
  EXPECT_EQ(Site().Categories[2][0], 2);
  EXPECT_EQ(Wizard().CommonCategory, kMixedCategories);
  EXPECT_EQ(Wizard().MinToSea, 0.0f);
  EXPECT_TRUE(ui.shown.empty());

  // A town 0.6 km deep in every sector: a small town, made rough country
  // with the standard obstructions of category 3.
  Every({4, 2, 0}, {0.6f, 30, 200});
  RunAutoWizard(false);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(Site().Categories[std::size_t(s)][0], 3) << s;
    EXPECT_EQ(Site().ObsHt[std::size_t(s)], 6.0f);
    EXPECT_EQ(Site().ObsSep[std::size_t(s)], 25.0f);
  }

  // 1.4 km inside town everywhere: the first fetch is not below 1 km, the
  // steps stay as they were.
  Every({4, 2, 0}, {1.4f, 30, 200});
  RunAutoWizard(false);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(Site().Categories[std::size_t(s)][0], 4) << s;
    EXPECT_FLOAT_EQ(Site().Fetches[std::size_t(s)][0], 1.4f) << s;
  }
  // A site 1.5 km from the sea keeps its sea steps.
  Every({2, 0}, {1.5f, 200});
  RunAutoWizard(false);
  EXPECT_FLOAT_EQ(Site().Fetches[0][0], 1.5f);
}

TEST_F(WizardTest, AnalysisFields) {
  Every({2, 4, 2, 0}, {3, 5, 20, 200});
  AnalyseWizardSite();
  EXPECT_EQ(Wizard().CommonCategory, 2);
  EXPECT_EQ(Wizard().KmToTown, 3.0f);
  EXPECT_FALSE(Wizard().SmallTown);
  EXPECT_TRUE(Wizard().UniformTopography);
  EXPECT_EQ(Wizard().MinToSea, 20.0f);
  // No town anywhere: 200 km.
  Every({2, 0}, {50, 200});
  EXPECT_EQ(DistanceToTown(), 200.0f);
  // One sector's downwind length 0.6 m off: not uniform.
  Engine().WizardSite.DnwLen[5] += 0.6f;
  AnalyseWizardSite();
  EXPECT_FALSE(Wizard().UniformTopography);
}

TEST_F(WizardTest, FirstStepsAndPlacements) {
  // Removing the only step before 200 km leaves 200 first and repeats the
  // last stored step.
  Sector(0, {2, 0}, {1, 200});
  RemoveFirstStep(0);
  EXPECT_EQ(Site().Fetches[0][0], 200.0f);
  EXPECT_EQ(Site().Fetches[0][19], 200.0f);
  // An insertion keeps the far field even when step 19 held it.
  std::vector<int> cats;
  std::vector<float> edges;
  for (int j = 0; j < 20; ++j) {
    cats.push_back(j % 2 ? 2 : 3);
    edges.push_back(j == 19 ? 200.0f : float(j + 1));
  }
  Sector(1, cats, edges);
  InsertFirstStep(1, 4, 0.5f);
  EXPECT_EQ(Site().Fetches[1][0], 0.5f);
  EXPECT_EQ(Site().Fetches[1][19], 200.0f);
  EXPECT_TRUE(ValidateSite(Site()));

  // 600 m inland, sea behind: PlaceInland(10) puts the first edge at 10 m.
  Every({2, 0}, {0.6f, 200});
  AnalyseWizardSite();
  PlaceInland(10);
  EXPECT_FLOAT_EQ(Site().Fetches[0][0], 0.01f);
  // In town by 500 m from the boundary: the steps move out by the change.
  Every({4, 2, 0}, {0.3f, 49.9f, 50.1f, 200});
  AnalyseWizardSite();
  PlaceInTown(2000, 800);
  EXPECT_FLOAT_EQ(Site().Fetches[0][0], 0.8f);
  for (int s = 0; s < kSectors; ++s)
    for (int j = 1; j < kSteps; ++j)
      EXPECT_GE(Site().Fetches[std::size_t(s)][std::size_t(j)], Site().Fetches[std::size_t(s)][std::size_t(j - 1)]);
  EXPECT_TRUE(ValidateSite(Site()));
}

TEST_F(WizardTest, SummaryTexts) {
  Every({2, 4, 2, 0}, {1.25f, 5, 20, 200});
  Engine().WizardSite.SiteAlt = 62.5f;
  Engine().WizardSite.CrestHt.fill(30);
  Engine().WizardSite.CrestX.fill(-50);
  Engine().WizardSite.UpwLen.fill(200);
  Engine().WizardSite.DnwLen.fill(200);
  AnalyseWizardSite();
  EXPECT_EQ(AutoWizardSummary(),
            "Site is in typical Country (Category 2 terrain.)\n"
            "Site is 20 km inland from nearest coast.\n"
            "Site is 1.25 km outside the nearest significant Town.\n"
            "Site altitude is 62m above sea level.\n"
            "Site is 125% up a 30m high hill/ridge.");
  // A site in the sea.
  Every({0, 2, 0}, {3.75f, 10, 200});
  AnalyseWizardSite();
  EXPECT_EQ(AutoWizardSummary(),
            "Site is in Sea (Category 0 terrain.)\n"
            "Site is 3.75 km offshore.\n"
            "WARNING: Aerix data are not intended for use offshore.\n"
            "Site is 200 km outside the nearest significant Town.\n"
            "Site altitude is 62m above sea level.\n"
            "Site is 125% up a 30m high hill/ridge.");
  // The seafront of a coastal town; topography that differs by sector.
  Every({4, 0}, {2, 200});
  Sector(6, {0, 4, 0}, {0.5f, 3, 200});
  Engine().WizardSite.CrestHt[4] = 10;
  AnalyseWizardSite();
  const std::string seafront =
      "Site is on the seafront of a coastal town.\n"
      "Site is 0 km inland from nearest coast.\n"
      "Site is 0 km inside a Town.\n"
      "Standard obstructions.\n"
      "Site altitude is 62m above sea level.\n"
      "Topography information set from OS database or Site Editor.";
  // The site range line names the range the rows were computed with: none
  // for rows typed (as here) or read from a file.
  TSiteRecord& site = Engine().WizardSite;
  const std::pair<float, const char*> ranges[] = {
      {-1, ""}, {500, "\n(Site range at maximum 500m)"}, {300, "\n(Site range 300m)"}, {0, "\n(Site range 0m)"}};
  for (const auto& [range, line] : ranges) {
    site.TopoSource = {range, site.CrestHt, site.CrestX, site.UpwLen, site.DnwLen, site.BaseAlt};
    EXPECT_EQ(AutoWizardSummary(), seafront + line) << range;
  }
  site.CrestHt[4] = 11;  // typed after the analysis
  EXPECT_EQ(AutoWizardSummary(), seafront);
  // No ordinary site reaches the debugging text.
  EXPECT_EQ(AutoWizardSummary().find("IF YOU CAN READ THIS"), std::string::npos);
}

// Flat ground (crest height 0 m, as the topography gives a site in level
// lowland) is no hill: the summary says nothing of one.
TEST_F(WizardTest, HillSentenceOnlyForAHill) {
  TSiteRecord site = DefaultSite();
  site.UpwLen[0] = 200;
  site.CrestX[0] = 50;
  const struct {
    float crest;
    const char* text;
  } cases[] = {
      {30, "Site is 75% up a 30m high hill/ridge."},
      {1, "Site is 75% up a 1m high hill/ridge."},
      {0.6f, "Site is 75% up a 1m high hill/ridge."},
      {0.4f, ""},
      {0, ""},
  };
  for (const auto& c : cases) {
    site.CrestHt[0] = c.crest;
    EXPECT_EQ(HillText(site), c.text) << c.crest;
  }
  Every({2, 0}, {20, 200});
  Engine().WizardSite.SiteAlt = 35;
  Engine().WizardSite.CrestHt.fill(0);
  Engine().WizardSite.CrestX.fill(0);
  Engine().WizardSite.UpwLen.fill(10000);
  Engine().WizardSite.DnwLen.fill(10000);
  AnalyseWizardSite();
  ASSERT_TRUE(Wizard().UniformTopography);
  EXPECT_EQ(AutoWizardSummary(),
            "Site is in typical Country (Category 2 terrain.)\n"
            "Site is 20 km inland from nearest coast.\n"
            "Site is 200 km outside the nearest significant Town.\n"
            "Site altitude is 35m above sea level.");
}

}  // namespace
