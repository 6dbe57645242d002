/*
 * Checks the wind engine's topography analysis against ground simple enough to work out by hand.
 * Heights from a small function go into the test's data folder, RunTopography analyses a grid
 * reference with a site range in metres, and the record left in Engine().Topography is compared
 * with the worked values. Results are indexed by 30-degree sector (0 north, 3 east, 9 west), then
 * by case (0 the near search, 1 the wide one). Altitude factors, site positions, site altitudes
 * and crest distances add a stage: 0 for the site where it stands, 1 after the range has taken it
 * towards the crest. Later tests follow the record into its cache under Vault, and through
 * ApplyTopography into a site.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomicfile.h"
#include "terrain_fixture.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/sitefiles.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;
namespace fs = std::filesystem;

// SN500500: 250 km east, 250 km north, on a 10-km grid point.
constexpr const char* kSite = "SN500500";
// Must name the same point as kSite: the terrain functions measure from here, while the engine
// works from the reference.
constexpr double kX = 250000, kY = 250000;

class Topography : public enginetest::EngineTest {
 protected:
  // The base class goes first because folder is used straight after it. DataPath must be set
  // before GetDataPath, whose result is not used here.
  void SetUp() override {
    EngineTest::SetUp();
    Engine().DataPath = folder;
    GetDataPath();
  }
  // A reference to the live record, not a copy: a later run or recompute shows through it. Tests
  // that compare across runs copy the record first.
  const TUDDRecord& Rec() const { return Engine().Topography.Record; }
};

// A ridge running north to south through kX: 160 m on the crest, falling at 60 / 800 = 0.075 to
// 100 m at 800 m on both sides and level beyond.
float Ridge(double x, double) { return float(100 + 60 * std::max(0.0, 1 - std::fabs(x - kX) / 800)); }
// Rises eastwards at 0.15 from 100 m to 220 m; the site is halfway up.
float Escarpment(double x, double) { return float(100 + std::clamp((x - kX + 400) * 0.15, 0.0, 120.0)); }

// The fraction of a height is dropped, so 123.7 m counts as 123 m. With no feature in any sector
// only altitude acts on the factor: 1 + 0.001 * 123 = 1.123.
TEST_F(Topography, FlatTerrain) {
  enginetest::WriteTerrainAround(folder, kX, kY, [](double, double) { return 123.7f; });
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const TUDDRecord& r = Rec();
  for (int s = 0; s < 12; ++s) {
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(r.CrestHtCase[s][c], 0.0f);
      // 10000 is the length reported where no slope is found, so it must not be read as a measured
      // one.
      EXPECT_EQ(r.UpwLenCase[s][c], 10000.0f);
      EXPECT_EQ(r.EffLenCase[s][c], 10000.0f);
      for (int stage = 0; stage < 2; ++stage) EXPECT_FLOAT_EQ(r.SaCase[s][c][stage], 1.123f) << s << c << stage;
    }
    EXPECT_EQ(r.WideCase[s], 0);
  }
  EXPECT_EQ(r.TopoClass, 1);
  EXPECT_EQ(r.MaxAlt, 123.0f);
  EXPECT_EQ(r.MinAlt, 123.0f);
  EXPECT_FALSE(Engine().Topography.FromCache);
}

// Sectors 3 and 9 blow square across the ridge from opposite sides. Its symmetry gives them the
// same crest, the same slope lengths and equal factors.
TEST_F(Topography, RidgeAcrossTheWind) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const TUDDRecord& r = Rec();
  for (int s : {3, 9}) {
    EXPECT_EQ(r.HillProfile[s], r.Profile[s]);
    // A profile has 11 points 200 m apart, so point 5 is the site itself, here on the 160 m crest.
    EXPECT_EQ(r.Profile[s][5], 160.0f);
    // Shape 1 is a hill that falls away again behind its crest; the escarpment in the next test
    // gives 2.
    EXPECT_EQ(r.ShapeCase[s][1][0], 1) << s;
    EXPECT_EQ(r.BaseAltCase[s][1], 100.0f);
    EXPECT_EQ(r.CrestHtCase[s][1], 60.0f);
    EXPECT_EQ(r.UpwLenCase[s][1], 800.0f);
    EXPECT_EQ(r.DnwLenCase[s][1], 800.0f);
    EXPECT_EQ(r.CrestXCase[s][1][1], 0.0f);  // the site is on the crest
    for (int c = 0; c < 2; ++c) {
      // Altitude alone would give 1 + 0.001 * 160 = 1.16, as sectors 0 and 6 show below; the ridge
      // must add to that.
      EXPECT_GT(r.SaCase[s][c][1], 1.17f);
      EXPECT_LT(r.SaCase[s][c][1], 1.25f);
    }
  }
  EXPECT_EQ(r.SaCase[3], r.SaCase[9]);
  // Along the ridge the near search sees no feature.
  for (int s : {0, 6}) {
    EXPECT_EQ(r.CrestHtCase[s][0], 0.0f);
    EXPECT_FLOAT_EQ(r.SaCase[s][0][1], 1.16f);
  }
  EXPECT_EQ(r.TopoClass, 1);
}

// With the wind from the west the ground climbs 120 m over 800 m and then stays level, so there is
// an upwind slope but no downwind one, and the downwind length is the 10000 of no slope.
TEST_F(Topography, EscarpmentUpTheWind) {
  enginetest::WriteTerrainAround(folder, kX, kY, Escarpment);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const TUDDRecord& r = Rec();
  const int west = 9;
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(r.ShapeCase[west][c][0], 2);
    EXPECT_EQ(r.ShapeCase[west][c][1], 2);
    EXPECT_EQ(r.BaseAltCase[west][c], 100.0f);
    EXPECT_EQ(r.CrestHtCase[west][c], 120.0f);
    EXPECT_EQ(r.UpwLenCase[west][c], 800.0f);
    EXPECT_EQ(r.DnwLenCase[west][c], 10000.0f);
    // Crest distances are negative while the site is still upwind of the crest, which stands 400 m
    // to the east.
    EXPECT_EQ(r.CrestXCase[west][c][0], -400.0f);
    EXPECT_EQ(r.CrestXCase[west][c][1], -300.0f);  // site range 100 m towards the crest
    // 160 m at the site plus 100 m of range at 0.15 gives 175 m.
    EXPECT_EQ(r.SiteAltCase[west][c][1], 175.0f);
    EXPECT_GT(r.SaCase[west][c][1], 1.16f);
    EXPECT_LT(r.SaCase[west][c][1], 1.25f);
  }
  // These are the heights 200 m either side of the site: 100 + 0.15 * 600 = 190 and 100 + 0.15 *
  // 200 = 130. The site range does not enter into them.
  EXPECT_EQ(r.MaxAlt, 190.0f);
  EXPECT_EQ(r.MinAlt, 130.0f);
}

// The slope never breaks within the profile, so the hill profile must keep all of it instead of
// cutting it at a foot.
TEST_F(Topography, SteadyRiseHasItsFeetAtTheEnds) {
  enginetest::WriteTerrainAround(folder, kX, kY, [](double x, double) { return float(500 + 0.1 * (x - kX)); });
  ASSERT_EQ(RunTopography(kSite, 0), 0);
  const TUDDRecord& r = Rec();
  for (int s : {3, 9}) EXPECT_EQ(r.HillProfile[s], r.Profile[s]) << s;
  // Profiles start at the upwind end: for a west wind point 0 lies 1000 m west, 500 - 100 = 400 m,
  // and point 10 lies 1000 m east at 600 m.
  EXPECT_EQ(r.Profile[9][0], 400.0f);
  EXPECT_EQ(r.Profile[9][10], 600.0f);
}

TEST_F(Topography, GentleRiseGivesNoNegativeSlopeLength) {
  enginetest::WriteTerrainAround(folder, kX, kY, [](double x, double) { return float(500 + 0.02 * (x - kX)); });
  ASSERT_EQ(RunTopography(kSite, 0), 0);
  const TUDDRecord& r = Rec();
  for (int s = 0; s < 12; ++s)
    for (int c = 0; c < 2; ++c) {
      EXPECT_GT(r.UpwLenCase[s][c], 0.0f) << s << c;
      EXPECT_GE(r.SaCase[s][c][1], 1.5f) << s << c;
    }
  EXPECT_EQ(r.UpwLenCase[9][0], 10000.0f);
}

// The ridge is shifted so that its crest lies 400 m east of the site, which stands halfway up at
// 130 m. The site range is a limit, not a fixed distance: the site stops at the crest.
TEST_F(Topography, SiteRangeMovesTheSiteToTheCrest) {
  enginetest::WriteTerrainAround(folder, kX, kY, [](double x, double y) { return Ridge(x - 400, y); });
  ASSERT_EQ(RunTopography(kSite, 0), 0);
  const int west = 9;
  for (int c = 0; c < 2; ++c) EXPECT_EQ(Rec().SitePosCase[west][c][1], 0.0f);
  for (int s = 0; s < 12; ++s)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Rec().SitePosCase[s][c][1], 0.0f);
  // Taken by value, since the recomputes below work on the same record.
  const float upCrest = Rec().SlopeLines[west][3];
  ASSERT_EQ(upCrest, 400.0f);
  // A range of 500 m is more than the 400 m to the crest, so the site moves 400 m, its crest
  // distance becomes 0 and its altitude 160 m.
  ASSERT_EQ(RecomputeTopography(500), 0);
  EXPECT_EQ(Rec().SitePosCase[west][1][1], 400.0f);
  EXPECT_EQ(Rec().CrestXCase[west][1][1], 0.0f);
  EXPECT_EQ(Rec().SiteAltCase[west][1][1], 160.0f);
  EXPECT_GT(Rec().SaCase[west][1][1], Rec().SaCase[west][1][0]);
  // Going down from 500 to 100 shows that a recompute starts from where the site really stands:
  // 100 m of movement leaves -400 + 100 = -300 m to the crest.
  ASSERT_EQ(RecomputeTopography(100), 0);
  EXPECT_EQ(Rec().SitePosCase[west][1][1], 100.0f);
  EXPECT_EQ(Rec().CrestXCase[west][1][1], -300.0f);
  EXPECT_EQ(Rec().Range, 100.0f);
}

// WindowOffset takes units of 100 m and gives steps of 200 m, with halves going to the even step:
// 3 is 1.5 steps and gives 2, while 5 is 2.5 steps and also gives 2.
TEST_F(Topography, WindowOffsetsRoundToEvenSteps) {
  EXPECT_EQ(WindowOffset(3), 2);  // 300 m
  EXPECT_EQ(WindowOffset(1), 0);  // 100 m
  EXPECT_EQ(WindowOffset(-1), 0);
  EXPECT_EQ(WindowOffset(-3), -2);
  EXPECT_EQ(WindowOffset(5), 2);
  EXPECT_EQ(WindowOffset(7), 4);
  EXPECT_EQ(RoundHalfEven(24.5), 24);
  EXPECT_EQ(RoundHalfEven(25.5), 26);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);

  // Heights that count 200-m steps east of SN500500.
  enginetest::WriteTerrainFile(folder, 22, 27, 22, 27, [](double x, double) { return float(1000 + (x - kX) / 200); });
  HeightWindow w;
  // E is in units of 100 m. Entry [25][25] is the site, and with this terrain its height tells
  // which 200-m step was taken as the centre.
  auto centre = [&](int E) {
    EXPECT_TRUE(LoadHeightWindow(E, 2500, w));
    return w[25][25];
  };
  EXPECT_EQ(centre(2503), 1002.0f);  // 300 m east: step 2
  EXPECT_EQ(centre(2501), 1000.0f);  // 100 m east: step 0
  EXPECT_EQ(centre(2497), 998.0f);
  // 245.0 km is 24.5 cells, which rounds to the even 24; 25 steps of 200 m from 240 km bring the
  // centre back to 245 km, 25 steps west of kX.
  EXPECT_EQ(centre(2450), 975.0f);  // halfway: grid point 24, offset 25 steps
  EXPECT_EQ(centre(2550), 1025.0f);  // halfway: grid point 26, offset -25 steps
  // w still holds the window of the last call, centred on 1025. Its 50 entries run from 25 steps
  // west to 24 steps east, so the first index counts eastwards.
  EXPECT_EQ(w[0][25], 1000.0f);
  EXPECT_EQ(w[49][25], 1049.0f);
}

// Fixes the file layout as well as the round trip: the size and the byte offsets below must hold,
// or caches already on disk could no longer be read.
TEST_F(Topography, CacheRoundTripsByteForByte) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const std::string path = folder + "Vault/SN500500.kwp";
  EXPECT_EQ(TopoCachePath(), path);
  const std::string bytes = platform::ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 2867u);
  EXPECT_EQ(bytes, SerializeUdd(Rec()));
  // The identifier is stored as a length byte, 8, followed by its characters.
  EXPECT_EQ(bytes.substr(0, 9), std::string("\x08SN500500"));
  float sa;
  std::memcpy(&sa, bytes.data() + 2085, 4);
  EXPECT_EQ(sa, Rec().SaCase[0][0][0]);
  EXPECT_EQ(bytes[2865], char(Rec().TopoClass));
  // Shapes take one byte apiece, four to a sector, so sector 3 starts 12 bytes in and its wide
  // case 2 bytes further on.
  EXPECT_EQ(std::uint8_t(bytes[1653 + 4 * 3 + 2]), Rec().ShapeCase[3][1][0]);

  const TUDDRecord computed = Rec();
  // Clearing the record makes sure that what is compared below was read from the file and not left
  // over in memory.
  Engine().Topography.Record = TUDDRecord{};
  fs::remove(folder + "OSUDD.ZEF");  // the cache alone must do
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  EXPECT_TRUE(Engine().Topography.FromCache);
  EXPECT_EQ(Rec(), computed);
  EXPECT_EQ(SerializeUdd(Rec()), bytes);
  // Another range recomputes in memory; the cache stays as written.
  ASSERT_EQ(RunTopography(kSite, 0), 0);
  EXPECT_EQ(Rec().Range, 0.0f);
  EXPECT_EQ(platform::ReadWholeFile(path), bytes);
}

// A cache that cannot be read is treated as absent: the site is analysed
// again and the cache rewritten with the site's record.
TEST_F(Topography, UnreadableCacheIsAnalysedAgainAndReplaced) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  ASSERT_EQ(RunTopography("SN510500", 100), 0);
  EXPECT_FALSE(Engine().Topography.CacheDamaged);
  // SN510500 lies 1 km east of the ridge's crest. This copy and the cache bytes below are what
  // every damaged cache must lead back to.
  const TUDDRecord analysed = Rec();
  const std::string path = folder + "Vault/SN510500.kwp";
  const std::string good = platform::ReadWholeFile(path);
  ASSERT_EQ(RunTopography("SN500500", 100), 0);  // another site in between
  std::vector<std::pair<std::string, std::string>> damaged = {{"short", std::string(100, 'x')}};
  // Whole records with a site range no analysis has (that range would go on
  // into the next site's analysis), or another site's identifier.
  const std::pair<const char*, float> ranges[] = {
      {"range NaN", std::nanf("")}, {"range -1", -1.0f}, {"range 501", 501.0f}, {"range infinite", HUGE_VALF}};
  // The accepted range is 0 to 500 m, so -1 and 501 lie just outside it. Apart from the range
  // these records are as analysed, which leaves it as the only ground for rejection.
  for (const auto& [what, range] : ranges) {
    TUDDRecord r = analysed;
    r.Range = range;
    damaged.push_back({what, SerializeUdd(r)});
  }
  TUDDRecord other = analysed;
  other.SiteID = "SN500500";
  damaged.push_back({"another site", SerializeUdd(other)});
  // Whole records holding values no analysis gives: heights past the
  // terrain data's range, numbers that are not finite.
  const std::pair<const char*, std::function<void(TUDDRecord&)>> values[] = {
      {"profile heights 1e6 m", [](TUDDRecord& r) { r.Profile[4].fill(1e6f); }},
      {"a hill profile height below any ground", [](TUDDRecord& r) { r.HillProfile[7][2] = -1001; }},
      {"base altitudes 1e30 m", [](TUDDRecord& r) { r.BaseAltCase[3] = {1e30f, 1e30f}; }},
      {"a crest altitude not a number", [](TUDDRecord& r) { r.CrestAltCase[0][1] = std::nanf(""); }},
      {"a site altitude of 6000 m", [](TUDDRecord& r) { r.SiteAltCase[5][0][1] = 6000; }},
      {"highest altitude 1e6 m", [](TUDDRecord& r) { r.MaxAlt = 1e6f; }},
      {"a crest height below its base", [](TUDDRecord& r) { r.CrestHtCase[9][0] = -5; }},
      {"a slope length infinite", [](TUDDRecord& r) { r.UpwLenCase[2][1] = HUGE_VALF; }},
      {"a downwind length not a number", [](TUDDRecord& r) { r.DnwLenCase[2][0] = std::nanf(""); }},
      {"upwind lengths -0.1 m", [](TUDDRecord& r) { for (auto& s : r.UpwLenCase) s = {-0.1f, -0.1f}; }},
      {"an upwind length 0", [](TUDDRecord& r) { r.UpwLenCase[5][0] = 0; }},
      {"a downwind length -1 m", [](TUDDRecord& r) { r.DnwLenCase[10][1] = -1; }},
      {"an effective length 0", [](TUDDRecord& r) { r.EffLenCase[0][0] = 0; }},
      {"an effective length -3 m", [](TUDDRecord& r) { r.EffLenCase[7][1] = -3; }},
      {"an altitude factor not a number", [](TUDDRecord& r) { r.SaCase[1][1][1] = std::nanf(""); }},
      {"a crest distance infinite", [](TUDDRecord& r) { r.CrestXCase[6][0][0] = -HUGE_VALF; }},
      {"a slope line not a number", [](TUDDRecord& r) { r.SlopeLines[8][3] = std::nanf(""); }},
  };
  // One change is made to a fresh copy at a time, and RecordValuesSound is asked directly, so that
  // a value it misses is named even if the cache is refused on other grounds.
  for (const auto& [what, damage] : values) {
    TUDDRecord r = analysed;
    damage(r);
    EXPECT_FALSE(RecordValuesSound(r)) << what;
    damaged.push_back({what, SerializeUdd(r)});
  }
  // A run rewrites the cache, so a round starts from a good file and plants only its own damage.
  // CacheDamaged has to be set, or a reader could not tell this from a cache that was simply
  // absent.
  for (const auto& [what, bytes] : damaged) {
    enginetest::WriteBytes(path, bytes);
    EXPECT_EQ(RunTopography("SN510500", 100), 0) << what;
    EXPECT_TRUE(Engine().Topography.CacheDamaged) << what;
    EXPECT_FALSE(Engine().Topography.FromCache) << what;
    EXPECT_EQ(Rec(), analysed) << what;
    EXPECT_EQ(platform::ReadWholeFile(path), good) << what;
  }
  // Read back from the replaced cache without a word.
  ASSERT_EQ(RunTopography("SN510500", 100), 0);
  EXPECT_TRUE(Engine().Topography.FromCache);
  EXPECT_FALSE(Engine().Topography.CacheDamaged);
}

// Heights on the ends of the terrain data's range, and the crest height
// that spans it, are values an analysis gives: such a cache is read.
TEST_F(Topography, CacheOnTheTerrainsLimitsIsRead) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  TUDDRecord r = Rec();
  EXPECT_TRUE(RecordValuesSound(r));
  r.Profile[0].fill(-1000);
  r.HillProfile[0].fill(5000);
  r.BaseAltCase[0] = {-1000, -1000};
  r.CrestAltCase[0] = {5000, 5000};
  // 5000 - (-1000) = 6000 m is the tallest crest the two height limits allow.
  r.CrestHtCase[0] = {6000, 0};
  // Slopes the analysis gives: shorter than a metre, a downwind one of none.
  r.UpwLenCase[1] = {0.78f, 10000};
  // A downwind length may be 0, whereas upwind and effective lengths must be above it, as the
  // damaged values of the previous test show.
  r.DnwLenCase[1] = {0, 10000};
  r.EffLenCase[1] = {0.78f, 1e-3f};
  ASSERT_TRUE(RecordValuesSound(r));
  enginetest::WriteBytes(TopoCachePath(), SerializeUdd(r));
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  EXPECT_TRUE(Engine().Topography.FromCache);
  EXPECT_FALSE(Engine().Topography.CacheDamaged);
  // The ridge terrain has no ground below 100 m, so -1000 can only have come from the cache.
  EXPECT_EQ(Rec().BaseAltCase[0][0], -1000.0f);
}

// Flat land 4 m below the sea (the fraction of a height is not used): the
// altitude factor is the sea's, Sa = 1 in every sector, case and stage; the
// site it is applied to stands at sea level, its lowest ground and its
// bases at -4 m, and it calculates.
TEST_F(Topography, LandBelowTheSea) {
  enginetest::WriteTerrainAround(folder, kX, kY, [](double, double) { return -4.6f; });
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const TUDDRecord& r = Rec();
  // Truncation is towards zero: -4.6 becomes -4, where rounding down would give -5.
  EXPECT_EQ(r.MaxAlt, -4.0f);
  for (int s = 0; s < 12; ++s)
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(r.BaseAltCase[s][c], -4.0f);
      for (int stage = 0; stage < 2; ++stage) EXPECT_EQ(r.SaCase[s][c][stage], 1.0f) << s << c << stage;
    }
  TSiteRecord site = DefaultSite();
  // Only the site's altitude and its highest ground are raised to 0; the lowest ground and the
  // bases keep -4.
  ApplyTopography(site);
  EXPECT_EQ(site.SiteAlt, 0.0f);
  EXPECT_EQ(site.SiteHi, 0);
  EXPECT_EQ(site.SiteLo, -4);
  for (int s = 0; s < 12; ++s) EXPECT_EQ(site.BaseAlt[s], -4.0f);
  Engine().CurrentSite = site;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  for (int s = 0; s < 12; ++s) EXPECT_EQ(Engine().Factors.Sa[s], 1.0f);
}

// The failed run already carries the new site's identifier, but its results are blank and no cache
// is written, so a later run cannot pick up a half-made one.
TEST_F(Topography, MissingTerrainFails) {
  EXPECT_EQ(RunTopography(kSite, 100), 1);
  EXPECT_EQ(Rec().SiteID, "SN500500");
  EXPECT_EQ(Rec().CrestHtCase, TUDDRecord{}.CrestHtCase);
  EXPECT_FALSE(fs::exists(folder + "Vault/SN500500.kwp"));
  // A truncated file fails too.
  enginetest::WriteBytes(folder + "OSUDD.ZEF", std::string(15000, '\0'));
  EXPECT_EQ(RunTopography(kSite, 100), 1);
  EXPECT_FALSE(fs::exists(folder + "Vault/SN500500.kwp"));
}

// The reference is checked before the record is touched, so the previous site's analysis survives.
// The return code tells the failures apart: 2 for this square, 1 for a letter among the digits, 3
// for too few digits.
TEST_F(Topography, ReferenceFailuresTouchNothing) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  const TUDDRecord before = Rec();
  EXPECT_EQ(RunTopography("OV500500", 100), 2);
  EXPECT_EQ(RunTopography("SN5x0500", 100), 1);
  EXPECT_EQ(RunTopography("SN50", 100), 3);
  EXPECT_EQ(Rec(), before);
  EXPECT_FALSE(fs::exists(folder + "Vault/OV500500.kwp"));
}

// A plain file named Vault keeps the folder from being created. Code 4 therefore means that the
// analysis succeeded and its record can be used, but was not saved.
TEST_F(Topography, CacheWriteFailureKeepsTheResult) {
  enginetest::WriteTerrainAround(folder, kX, kY, Ridge);
  enginetest::WriteBytes(folder + "Vault", "a file where the folder should be");
  EXPECT_EQ(RunTopography(kSite, 100), 4);
  EXPECT_EQ(Rec().CrestHtCase[3][1], 60.0f);
}

// No site has been analysed in this test, so there is nothing to recompute; this relies on the
// engine starting fresh.
TEST_F(Topography, RecomputeNeedsASite) {
  EXPECT_EQ(RecomputeTopography(100), 2);
}

// A sector takes the wide case when the ratio of its wide factor to its near one lies outside the
// two bounds; a ratio on a bound stays with the near case. With the near factors at 1, the wide
// factor is itself the ratio.
TEST_F(Topography, ClassAndWideCase) {
  TUDDRecord r;
  for (auto& sector : r.SaCase)
    for (auto& kase : sector) kase = {1.0f, 1.0f};
  r.SaCase[0][1][1] = 1.01f;  // ratio exactly SaMax
  r.SaCase[1][1][1] = 0.95f;  // ratio exactly SaMin
  ClassifyTopography(r, 1.01f, 0.95f);
  EXPECT_EQ(r.WideCase[0], 0);
  EXPECT_EQ(r.WideCase[1], 0);
  EXPECT_EQ(r.TopoClass, 1);
  r.SaCase[2][1][1] = 1.02f;
  ClassifyTopography(r, 1.01f, 0.95f);
  EXPECT_EQ(r.WideCase[2], 1);
  EXPECT_EQ(r.TopoClass, 2);
  // Four sectors, 2 to 5, are now outside the bounds and give class 3; one gave class 2, and the
  // ten from 2 to 11 give class 4 below. Ratios under the lower bound count like those over the
  // upper.
  for (int s = 3; s < 6; ++s) r.SaCase[s][1][1] = 0.9f;
  ClassifyTopography(r, 1.01f, 0.95f);
  EXPECT_EQ(r.TopoClass, 3);
  for (int s = 6; s < 12; ++s) r.SaCase[s][1][1] = 1.2f;
  ClassifyTopography(r, 1.01f, 0.95f);
  EXPECT_EQ(r.TopoClass, 4);
}

// WideCase picks the case sector by sector: sector 4 takes the values ending in 1, its neighbours
// those ending in 0. The crest distance comes from stage 1, so the -1 of stage 0 must not turn up.
TEST_F(Topography, ApplyCopiesTheChosenCase) {
  TUDDRecord& r = Engine().Topography.Record;
  r.MaxAlt = 123.5f;
  r.MinAlt = 122.5f;
  for (int s = 0; s < 12; ++s)
    for (int c = 0; c < 2; ++c) {
      r.CrestHtCase[s][c] = 10.0f + c;
      r.CrestXCase[s][c] = {-1.0f, 20.0f + c};
      r.UpwLenCase[s][c] = 300.0f + c;
      r.DnwLenCase[s][c] = 400.0f + c;
      r.BaseAltCase[s][c] = 50.0f + c;
    }
  r.WideCase[4] = 1;
  TSiteRecord site = DefaultSite();
  ApplyTopography(site);
  EXPECT_EQ(site.SiteAlt, 123.5f);
  // Whole altitudes round halves to even: 123.5 gives 124 and 122.5 gives 122, while SiteAlt keeps
  // the fraction.
  EXPECT_EQ(site.SiteHi, 124);
  EXPECT_EQ(site.SiteLo, 122);
  EXPECT_EQ(site.CrestHt[3], 10.0f);
  EXPECT_EQ(site.CrestHt[4], 11.0f);
  EXPECT_EQ(site.CrestX[4], 21.0f);
  EXPECT_EQ(site.UpwLen[4], 301.0f);
  EXPECT_EQ(site.DnwLen[4], 401.0f);
  EXPECT_EQ(site.BaseAlt[4], 51.0f);
  EXPECT_EQ(site.BaseAlt[5], 50.0f);

  // An altitude out of range must throw before anything is written, so that the site is not left
  // with rows from two analyses.
  r.MaxAlt = 40000.0f;
  const TSiteRecord before = site;
  EXPECT_THROW(ApplyTopography(site), std::out_of_range);
  EXPECT_EQ(site, before);
}

// A site knows the range its rows were computed with while they stand as
// the analysis left them; the range the next analysis would use is no
// matter, and rows that came from no analysis name none.
TEST_F(Topography, ASiteKnowsTheRangeItsRowsWereComputedWith) {
  enginetest::WriteTerrainAround(folder, kX, kY, Escarpment);
  TSiteRecord site = DefaultSite();
  // A default site has had no analysis applied, so there is no range to name.
  EXPECT_EQ(KnownSiteRange(site), std::nullopt);
  ASSERT_EQ(RunTopography(kSite, 100), 0);
  ApplyTopography(site);
  EXPECT_EQ(KnownSiteRange(site), 100);
  // This changes only what the next analysis would use; the site's rows still come from 100 m.
  SetSiteRange(500);
  EXPECT_EQ(KnownSiteRange(site), 100);
  ASSERT_EQ(RecomputeTopography(300), 0);
  EXPECT_EQ(KnownSiteRange(site), 100);  // not applied yet
  const TSiteRecord at100 = site;
  ApplyTopography(site);
  EXPECT_EQ(KnownSiteRange(site), 300);
  // The escarpment's crest lies 400 m west: the site is taken 100 m, then
  // 300 m, towards it.
  EXPECT_EQ(at100.CrestX[9], -300.0f);
  EXPECT_EQ(site.CrestX[9], -100.0f);
  // Only the crest, length and base rows decide. Altitude, obstructions, reference and title may
  // be edited freely, while one changed entry in a row loses the range. The last case puts a 100 m
  // crest distance among 300 m rows, which matches neither analysis.
  const TSiteRecord at300 = site;
  const struct {
    const char* name;
    void (*change)(TSiteRecord&);
    std::optional<int> range;
  } cases[] = {
      {"as applied", [](TSiteRecord&) {}, 300},
      {"site altitude", [](TSiteRecord& s) { s.SiteAlt += 10; }, 300},
      {"obstructions", [](TSiteRecord& s) { s.ObsHt[2] = 7; }, 300},
      {"reference and title", [](TSiteRecord& s) { s.SiteID = "SN500501", s.Title = "Moved"; }, 300},
      {"one crest height", [](TSiteRecord& s) { s.CrestHt[5] += 1; }, std::nullopt},
      {"one site position", [](TSiteRecord& s) { s.CrestX[0] = 0.5f; }, std::nullopt},
      {"one upwind length", [](TSiteRecord& s) { s.UpwLen[11] += 1; }, std::nullopt},
      {"one downwind length", [](TSiteRecord& s) { s.DnwLen[7] += 1; }, std::nullopt},
      {"one base altitude", [](TSiteRecord& s) { s.BaseAlt[3] += 1; }, std::nullopt},
      {"the rows of another range", [](TSiteRecord& s) { s.CrestX[9] = -300; }, std::nullopt},
  };
  for (const auto& c : cases) {
    TSiteRecord changed = at300;
    c.change(changed);
    EXPECT_EQ(KnownSiteRange(changed), c.range) << c.name;
  }
  // A row typed back to the analysed value names the range again.
  TSiteRecord typedBack = at300;
  typedBack.CrestHt[5] += 1;
  // Copied back rather than reduced by 1, so the value is exactly the analysed one whatever the
  // float addition did to it. The comparison is by value; having been edited leaves no trace.
  typedBack.CrestHt[5] = at300.CrestHt[5];
  EXPECT_EQ(KnownSiteRange(typedBack), 300);
}

// The range is held to 0 to 500 m: -5 becomes 0 and 900 becomes 500. Changing these settings does
// not touch the record, which still names no analysed site.
TEST_F(Topography, SiteRangeAndBounds) {
  EXPECT_EQ(GetSiteRange(), 0);
  SetSiteRange(-5);
  EXPECT_EQ(GetSiteRange(), 0);
  SetSiteRange(900);
  EXPECT_EQ(GetSiteRange(), 500);
  SetSiteRange(250);
  EXPECT_EQ(GetSiteRange(), 250);
  EXPECT_EQ(Engine().Topography.SaMax, 1.01f);
  EXPECT_EQ(Engine().Topography.SaMin, 0.95f);
  SetSaBounds(1.2f, 0.8f);
  EXPECT_EQ(Engine().Topography.SaMax, 1.2f);
  EXPECT_EQ(Engine().Topography.SaMin, 0.8f);
  EXPECT_EQ(Rec().SiteID, "NullSite");
}

// Real ground has no worked answer, so only limits are checked.
TEST_F(Topography, SampleUplands) {
  SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  ASSERT_EQ(RunTopography("NN166712", 100), 0);  // Ben Nevis
  const TUDDRecord& r = Rec();
  EXPECT_GT(r.MaxAlt, 500.0f);
  float highest = 0;
  for (int s = 0; s < 12; ++s) {
    highest = std::max(highest, r.CrestHtCase[s][1]);
    for (int c = 0; c < 2; ++c) {
      // Altitude alone sets the floor: a site at 500 m must have a factor of at least 1.5. The
      // small allowance covers float rounding.
      EXPECT_GE(r.SaCase[s][c][1], 1 + 0.001f * r.SiteAltCase[s][c][0] - 1e-6f);
      EXPECT_LT(r.SaCase[s][c][1], 2.5f);
      EXPECT_GT(r.UpwLenCase[s][c], 0.0f);
    }
  }
  EXPECT_GT(highest, 20.0f);
  // Heights are read from the sample folder, but the cache goes to the test's own folder.
  EXPECT_TRUE(fs::exists(folder + "Vault/NN166712.kwp"));
  EXPECT_TRUE(Logged().empty());
}

// Only the sample set is redirected, to a sample folder under the user's own data, so that running
// the engine on it writes nothing beside the sample files.
TEST_F(Topography, WritableFolderBesideTheSampleSet) {
  EXPECT_EQ(EngineWriteFolder(folder), folder);
  EXPECT_EQ(EngineWriteFolder(SampleEngineDataFolder()), UserEngineDataFolder() + "sample/");
  EXPECT_EQ(EngineWriteFolder(""), "");
}

}  // namespace
