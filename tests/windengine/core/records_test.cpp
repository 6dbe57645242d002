/*
 * Checks the site record's defaults and bounded strings, the terrain rules, and the two-way link
 * between a sector's steps and the distances drawn from them. SectorDistances derives the distance
 * to the sea, the extent of town and the step index of each from Categories and Fetches.
 * Updatedistances writes changed distances back into those steps. Its tests therefore call
 * SectorDistances first, alter a distance, apply it, and in several cases derive the distances
 * again to see that they survive. The EngineTest fixture supplies the log and the beep count.
 */
#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "fixtures.h"
#include "windengine/records.h"

namespace {

using namespace windengine;
using enginetest::EngineTest;

TEST(DefaultSite, Values) {
  const TSiteRecord& site = DefaultSite();
  EXPECT_EQ(site.SiteID, "SV000000");
  EXPECT_EQ(site.Title, "Default site");
  EXPECT_FLOAT_EQ(site.BaseV, 25.0f);
  EXPECT_FLOAT_EQ(site.ENukV, 26.5f);
  EXPECT_FLOAT_EQ(site.Risk, 0.02f);
  EXPECT_EQ(site.SiteAlt, 0);
  EXPECT_EQ(site.SiteHi, 0);
  EXPECT_EQ(site.SiteLo, 0);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(site.BaseAlt[s], 0);
    EXPECT_EQ(site.ObsHt[s], 0);
    EXPECT_FLOAT_EQ(site.ObsSep[s], 100.0f);
    // Each default sector is country (2) to 1 km, then sea (0) to 200 km, with the unused steps
    // repeating the sea step.
    EXPECT_EQ(site.Categories[s][0], 2);
    EXPECT_FLOAT_EQ(site.Fetches[s][0], 1.0f);
    for (int j = 1; j < kSteps; ++j) {
      EXPECT_EQ(site.Categories[s][j], 0);
      EXPECT_FLOAT_EQ(site.Fetches[s][j], 200.0f);
    }
    EXPECT_EQ(site.CrestHt[s], 0);
    EXPECT_EQ(site.CrestX[s], 0);
    EXPECT_FLOAT_EQ(site.UpwLen[s], 1000.0f);
    EXPECT_FLOAT_EQ(site.DnwLen[s], 1000.0f);
  }
  EXPECT_EQ(site.ShFile, "");
  EXPECT_EQ(DefaultOptions, (TCalcOptions{0, 0, 0, 0, true, true}));
  EXPECT_FALSE(EngineState{}.DGmode);
}

TEST(ShortString, CutsLongText) {
  TSiteRecord site;
  // SiteID keeps eight characters, so a ten-character text loses its last two.
  site.SiteID = "TQ30180299";
  EXPECT_EQ(site.SiteID, "TQ301802");
  site.ShFile = std::string(50, 'x');
  EXPECT_EQ(site.ShFile.str().size(), 40u);
  // Characters, not bytes: an accented title is cut between characters.
  site.SiteID = "Sp\u00E9cial\u00E9\u00E9";
  // The text has nine characters and keeps eight, which take ten bytes in UTF-8 because each
  // accented letter needs two.
  EXPECT_EQ(site.SiteID, "Sp\u00E9cial\u00E9");
}

// A site whose sector 0 has the given steps, the rest up to 20 sea at 200.
TSiteRecord SiteWith(std::vector<int> categories, std::vector<float> fetches) {
  TSiteRecord site = DefaultSite();
  for (int j = 0; j < kSteps; ++j) {
    // Steps beyond the given lists are overwritten as well, so nothing of the default country step
    // remains. An empty list would give a sector that is all sea.
    site.Categories[0][j] = j < int(categories.size()) ? std::uint8_t(categories[std::size_t(j)]) : 0;
    site.Fetches[0][j] = j < int(fetches.size()) ? fetches[std::size_t(j)] : 200.0f;
  }
  return site;
}

// beforeSea is the index of the last land step before the sea and ofTown that of the step where
// the town ends. Both are -1 where there is no such step.
struct DistanceCase {
  const char* what;
  std::vector<int> categories;
  std::vector<float> fetches;
  float toSea, inTown;
  int beforeSea, ofTown;
};

TEST(SectorDistances, Table) {
  // The gap cases turn on widths, not on edges. A gap from 2 to 2.5 km before 3.5 km of town is
  // bridged, while a gap of 2 km, or a following town of only 0.5 km, ends the town. Water from 10
  // to 12 km is crossed, but water from 10 to 30 km counts as the sea.
  const DistanceCase cases[] = {
      {"default site", {2, 0}, {1, 200}, 1, 0, 0, -1},
      {"town gap bridged", {4, 2, 4, 0}, {2, 2.5f, 6, 200}, 6, 6, 2, 2},
      {"town gap too wide", {4, 2, 4, 0}, {1, 3, 4, 200}, 4, 1, 2, 0},
      {"next town too short", {4, 2, 4, 0}, {2, 3, 3.5f, 200}, 3.5f, 2, 2, 0},
      {"site at sea", {0, 2, 0}, {5, 20, 200}, 0, 0, -1, -1},
      {"inland water crossed", {2, 0, 2, 0}, {10, 12, 50, 200}, 50, 0, 2, -1},
      {"wide water is the sea", {2, 0, 2, 0}, {10, 30, 50, 200}, 10, 0, 0, -1},
      {"smooth and rough count as country", {1, 3, 2, 0}, {1, 2, 5, 200}, 5, 0, 2, -1},
      {"city counts as town", {5, 4, 2, 0}, {1, 3, 8, 200}, 8, 3, 2, 1},
  };
  for (const auto& c : cases) {
    const TSiteRecord site = SiteWith(c.categories, c.fetches);
    TSectorDistances dist{};
    SectorDistances(dist, site, 0);
    EXPECT_FLOAT_EQ(dist.ToSea[0], c.toSea) << c.what;
    EXPECT_FLOAT_EQ(dist.InTown[0], c.inTown) << c.what;
    EXPECT_EQ(dist.FetchBeforeSea[0], c.beforeSea) << c.what;
    EXPECT_EQ(dist.FetchOfTown[0], c.ofTown) << c.what;
  }
}

TEST(SectorDistances, DefaultSiteEverySector) {
  TSectorDistances dist{};
  // All sectors are filled before the first check, so a call that disturbed another sector's
  // entries would show.
  for (int s = 0; s < kSectors; ++s) SectorDistances(dist, DefaultSite(), s);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_FLOAT_EQ(dist.ToSea[s], 1.0f);
    EXPECT_FLOAT_EQ(dist.InTown[s], 0.0f);
  }
}

TEST(SectorDistances, SectorWithoutFarFieldEndsAtItsLastStep) {
  // No step reaches 199.9 km: the searches stop at the last steps.
  std::vector<int> alternating;
  std::vector<float> edges;
  for (int j = 0; j < kSteps; ++j) {
    alternating.push_back(j % 2 ? 4 : 2);
    edges.push_back(float(j + 1));
  }
  TSectorDistances dist{};
  SectorDistances(dist, SiteWith(alternating, edges), 0);
  // Step j ends at j + 1 km, so 18 km is the edge of step 17. The town distance is 0 because step
  // 0 is country, whatever follows.
  EXPECT_FLOAT_EQ(dist.ToSea[0], 18.0f);
  EXPECT_EQ(dist.FetchBeforeSea[0], 17);
  EXPECT_FLOAT_EQ(dist.InTown[0], 0.0f);

  SectorDistances(dist, SiteWith(std::vector<int>(kSteps, 4), edges), 0);
  EXPECT_FLOAT_EQ(dist.InTown[0], 20.0f);
  EXPECT_EQ(dist.FetchOfTown[0], 19);
}

TEST(ValidateSite, TerrainRules) {
  EXPECT_TRUE(ValidateSite(DefaultSite()));
  using F = TerrainFault;
  // Comparisons with a NaN are false, so a check for descending edges alone would let one through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // step is -1 when there is no fault. A missing far field is reported at the last step, since the
  // whole list has to be searched first.
  struct Case {
    const char* what;
    std::vector<int> categories;
    std::vector<float> fetches;
    F::Kind fault;
    int step;  // of the fault
  };
  // Equal edges and a first edge of 0 are allowed; only a descending or negative edge is refused.
  // The float 199.9f lies slightly below the double 199.9, so the exact case would fail if the
  // limit were compared in double precision.
  const Case cases[] = {
      {"far field reached", {2, 4, 0}, {1, 3, 200}, F::None, -1},
      {"far field at exactly 199.9", {2, 0}, {1, 199.9f}, F::None, -1},
      {"steps after the far field are free", {2, 0, 0}, {1, 200, 5}, F::None, -1},
      {"a step of no width", {2, 4, 0}, {1, 1, 200}, F::None, -1},
      {"a first step of no width", {2, 0}, {0, 200}, F::None, -1},
      {"no far field", {2, 0}, std::vector<float>(kSteps, 199.8f), F::NoFarField, kSteps - 1},
      {"edges descend", {2, 4, 0}, {3, 1, 200}, F::BelowPrevious, 1},
      {"negative first edge", {2, 0}, {-1, 200}, F::BelowZero, 0},
      {"edge not a number", {2, 4, 0}, {1, nan, 200}, F::NotANumber, 1},
      // The reader takes every edge of the list as a number.
      {"edge past the far field not a number", {2, 0, 0}, {1, 200, nan}, F::NotANumber, 2},
      {"category past the tables", {6, 0}, {1, 200}, F::Category, 0},
  };
  for (const auto& c : cases) {
    TSiteRecord site = DefaultSite();
    const TSiteRecord sector = SiteWith(c.categories, c.fetches);
    // The sector under test goes into place 7 and the others keep their defaults, so ValidateSite
    // has to look beyond sector 0 to find the fault.
    site.Categories[7] = sector.Categories[0];
    site.Fetches[7] = sector.Fetches[0];
    EXPECT_EQ(ValidateSite(site), c.fault == F::None) << c.what;
    const TerrainFault fault = SectorTerrainFault(site, 7);
    EXPECT_EQ(fault.kind, c.fault) << c.what;
    EXPECT_EQ(fault.step, c.step) << c.what;
  }
  // A category past the tables beyond the far field is refused as well.
  TSiteRecord site = DefaultSite();
  site.Categories[3][19] = 9;
  EXPECT_FALSE(ValidateSite(site));
}

using UpdateDistances = EngineTest;

TEST_F(UpdateDistances, TownPutFirstOnCountry) {
  TSiteRecord site = SiteWith({2, 3, 0}, {1, 5, 200});
  TSectorDistances dist{};
  SectorDistances(dist, site, 0);
  ASSERT_EQ(dist.FetchOfTown[0], -1);
  ASSERT_EQ(dist.FetchBeforeSea[0], 1);
  // With FetchOfTown at -1 there is no town step to move, so the 1.5 km of town becomes a new step
  // 0. The old step 0 ended at 1 km, inside the town, and goes; the step to 5 km stays.
  dist.InTown[0] = 1.5f;
  Updatedistances(site, dist, 0);
  EXPECT_EQ(site.Categories[0][0], 4);
  EXPECT_FLOAT_EQ(site.Fetches[0][0], 1.5f);
  EXPECT_EQ(site.Categories[0][1], 3);  // the 1 km step ended within the town
  EXPECT_FLOAT_EQ(site.Fetches[0][1], 5.0f);
  EXPECT_EQ(site.Categories[0][2], 0);
  EXPECT_FLOAT_EQ(site.Fetches[0][2], 200.0f);
  SectorDistances(dist, site, 0);
  EXPECT_FLOAT_EQ(dist.InTown[0], 1.5f);
  EXPECT_FLOAT_EQ(dist.ToSea[0], 5.0f);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(UpdateDistances, SeaAtTheSiteRemovesTheLandSteps) {
  TSiteRecord site = SiteWith({2, 3, 0}, {1, 5, 200});
  TSectorDistances dist{};
  SectorDistances(dist, site, 0);
  // Both land steps, to 1 and 5 km, lie beyond a sea that starts at the site, so the sea step
  // moves up to index 0.
  dist.ToSea[0] = 0;
  Updatedistances(site, dist, 0);
  EXPECT_EQ(site.Categories[0][0], 0);
  SectorDistances(dist, site, 0);
  EXPECT_FLOAT_EQ(dist.ToSea[0], 0.0f);
}

TEST_F(UpdateDistances, CountryBeforeSeaInserted) {
  TSiteRecord site = SiteWith({0}, {200});
  TSectorDistances dist{};
  SectorDistances(dist, site, 0);
  ASSERT_EQ(dist.FetchBeforeSea[0], -1);
  // The sector is all sea, so there is no land edge to move: a country step of category 2 has to
  // be inserted before the sea.
  dist.ToSea[0] = 2.5f;
  Updatedistances(site, dist, 0);
  EXPECT_EQ(site.Categories[0][0], 2);
  EXPECT_FLOAT_EQ(site.Fetches[0][0], 2.5f);
  EXPECT_EQ(site.Categories[0][1], 0);
}

TEST_F(UpdateDistances, DeletionsBeepInDesignGuideMode) {
  // Both passes make the same edit and must end with the same steps; the mode decides only whether
  // beeps are heard.
  for (bool dg : {false, true}) {
    ui.Clear();
    Engine().DGmode = dg;
    TSiteRecord site = SiteWith({4, 2, 4, 0}, {1, 2, 4, 200});
    TSectorDistances dist{};
    SectorDistances(dist, site, 0);
    // The 1 km gap is bridged, so the town counts as running to step 2 at 4 km. Shortening it to
    // 1.5 km therefore affects several steps, not one edge.
    ASSERT_EQ(dist.FetchOfTown[0], 2);
    dist.InTown[0] = 1.5f;
    dist.ToSea[0] = 6.0f;
    Updatedistances(site, dist, 0);
    EXPECT_EQ(ui.beeps, dg ? 2 : 0);
    // The distances as given: 1.5 km of town, country to 6 km, then sea
    // (the town is not stretched to the sea).
    EXPECT_EQ(site.Categories[0][0], 4);
    EXPECT_FLOAT_EQ(site.Fetches[0][0], 1.5f);
    EXPECT_EQ(site.Categories[0][1], 2);
    EXPECT_FLOAT_EQ(site.Fetches[0][1], 6.0f);
    EXPECT_EQ(site.Categories[0][2], 0);
    SectorDistances(dist, site, 0);
    EXPECT_FLOAT_EQ(dist.InTown[0], 1.5f);
    EXPECT_FLOAT_EQ(dist.ToSea[0], 6.0f);
  }
}

TEST_F(UpdateDistances, TownBeyondTheFarFieldEnds) {
  // Every later edge is within the town: the deletions stop after a
  // sector's worth instead of going round on the repeated last step, and
  // the sea step, deleted with them, is reported missing.
  TSiteRecord site = DefaultSite();
  TSectorDistances dist{};
  SectorDistances(dist, site, 0);
  dist.InTown[0] = 250;
  Updatedistances(site, dist, 0);
  EXPECT_EQ(site.Categories[0][0], 4);
  EXPECT_FLOAT_EQ(site.Fetches[0][0], 250.0f);
  // The fault is logged, not thrown to the caller, and the town step written before it stays in
  // the site.
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], "Updatedistances : Exception on sector 0 (0)");
}

TEST_F(UpdateDistances, BadStepIndexIsReported) {
  TSiteRecord site = SiteWith({2, 0}, {1, 200});
  TSectorDistances dist{};
  SectorDistances(dist, site, 3);
  // Index 25 lies outside the sector's 20 steps and must end in the log. Using sector 3 shows that
  // the message carries the sector number.
  dist.FetchBeforeSea[3] = 25;
  dist.ToSea[3] = 4;
  Updatedistances(site, dist, 3);
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], "Updatedistances : Exception on sector 3 (0)");
}

}  // namespace
