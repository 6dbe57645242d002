#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "fixtures.h"
#include "windengine/calculation.h"
#include "windengine/ngr.h"
#include "windengine/roughness.h"
#include "windengine/sitefiles.h"
#include "windengine/siteops.h"
#include "windengine/wizard.h"
#include "windengine/topography.h"
#include "tests/support/test_env.h"

namespace {

using namespace windengine;

const std::string kSample = std::string(PURLEX_SOURCE_DIR) + "/data/engine/";

class SampleData : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetMapDataPath(kSample);
  }
  void TearDown() override {
    EXPECT_TRUE(Logged().empty()) << Logged().front();
    EngineTest::TearDown();
  }

  struct Site {
    std::uint8_t square = 0;
    std::int16_t e = 0, n = 0;  // 100 m
  };
  static Site Parse(const char* ref) {
    Site s;
    EXPECT_EQ(ParseNGR(ref, s.square, s.e, s.n), 0) << ref;
    return s;
  }
  static float Bs(const Site& s) { return GBV50(s.square, s.e / 100, s.n / 100); }
  static float En(const Site& s) { return ENukV50(s.square, s.e / 100, s.n / 100); }
  static int Category(const Site& s) { return GBCat(s.square, s.e / 10, s.n / 10); }

  static int TopAt(const Site& s) {
    KmTile t{};
    GBCkmBytes(t, 1, s.square);
    return t[s.n / 10][s.e / 10] - 40;
  }

  // Km to the first cell of the 1-km map walking towards a bearing whose
  // category passes `found` (outside the covered squares is sea); 999 when
  // none within 200 km.
  template <typename Found>
  static double KmTo(const Site& s, double bearing, Found found) {
    const double e0 = 100.0 * SquareOrigin[s.square].e + s.e / 10.0;
    const double n0 = 100.0 * SquareOrigin[s.square].n + s.n / 10.0;
    const double b = bearing * std::numbers::pi / 180;
    for (double d = 0; d <= 200; d += 0.5) {
      const double e = e0 + d * std::sin(b), n = n0 + d * std::cos(b);
      const std::uint8_t sq = SquareAt(int(e) / 100, int(n) / 100);
      if (found(sq == kNoSquare ? 0 : GBCat(sq, int(e) % 100, int(n) % 100))) return d;
    }
    return 999;
  }
  static double KmToSea(const Site& s, double bearing) {
    return KmTo(s, bearing, [](int category) { return category == 0; });
  }
};

TEST_F(SampleData, CentralLondon) {
  const Site site = Parse("TQ301802");
  EXPECT_GE(Bs(site), 21.0f);
  EXPECT_LE(Bs(site), 22.0f);
  EXPECT_NEAR(En(site), 1.06f * Bs(site), 0.1f);
  EXPECT_EQ(Category(site), 4);
  const double east = KmToSea(site, 90);
  EXPECT_GE(east, 20);
  EXPECT_LE(east, 90);
}

// A site built from the sample maps around central London: town to its
// edge in each direction, then country to the sea (or 200 km), with the
// sample's standard obstructions of town. Published worked examples for a
// London site give dynamic pressures of several hundred Pa at 10 m.
TEST_F(SampleData, CentralLondonDynamicPressures) {
  ASSERT_TRUE(StartEngine(kSample));
  const Site at = Parse("TQ301802");
  TSiteRecord& site = Engine().CurrentSite;
  site.BaseV = Bs(at);
  site.ENukV = En(at);
  site.SiteAlt = 10.0f * float(TopAt(at));
  for (int s = 0; s < kSectors; ++s) {
    const double bearing = 30.0 * s;
    const double town = KmTo(at, bearing, [](int category) { return category != 4 && category != 5; });
    site.Categories[s].fill(0);
    site.Fetches[s].fill(200);
    site.Categories[s][0] = 4;
    site.Fetches[s][0] = float(town);
    site.Categories[s][1] = 2;
    site.Fetches[s][1] = float(std::min(KmToSea(at, bearing), 200.0));
    site.ObsHt[s] = Engine().StdObsHeight[4];
    site.ObsSep[s] = Engine().StdObsSeparation[4];
  }
  Engine().EngineOptions.Units = 1;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  const TWindResults& r = Engine().Results;
  EXPECT_TRUE(r.StdSite.str().starts_with("Site is in town")) << r.StdSite.str();
  EXPECT_GE(r.BSStdVal, 300.0f);
  EXPECT_LE(r.BSStdVal, 900.0f);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_GE(r.BSDirVal[s], 200.0f) << s;
    EXPECT_LE(r.BSDirVal[s], 900.0f) << s;
    EXPECT_GE(r.ENGust[s], 200.0f) << s;
    EXPECT_LE(r.ENGust[s], 900.0f) << s;
  }
}

TEST_F(SampleData, WestCoastOfScotland) {
  const Site mallaig = Parse("NM676967");
  EXPECT_GE(Bs(mallaig), 25.0f);
  EXPECT_LE(Bs(mallaig), 30.0f);
  EXPECT_LE(KmToSea(mallaig, 270), 3);
  EXPECT_GT(Category(mallaig), 0);
  EXPECT_LT(Category(mallaig), 4);
}

TEST_F(SampleData, SpeedsRiseToTheNorthWest) {
  EXPECT_LT(Bs(Parse("TQ301802")), Bs(Parse("SK350350")));
  EXPECT_LT(Bs(Parse("SK350350")), Bs(Parse("NS590650")));
  EXPECT_LT(Bs(Parse("NS590650")), Bs(Parse("NB420330")));
  EXPECT_GE(Bs(Parse("HU450400")), 26.0f);
}

TEST_F(SampleData, WindowNearTheWestEdgeUsesTheTenKmMap) {
  auto window = std::make_unique<KmTile>();
  const Site site = Parse("SW400300");  // Land's End: the west is open sea
  ASSERT_TRUE(CentreCKmBytes(*window, 0, site.square, site.e / 10, site.n / 10));
  EXPECT_EQ((*window)[50][0], '0');
  EXPECT_NE((*window)[50][50], '0');
  auto map = std::make_unique<NationalCategoryMap>();
  ASSERT_TRUE(UK10Cat(*map));
  // London's 10-km cell (53, 18) is town; the Atlantic west of Ireland sea.
  EXPECT_EQ((*map)[18 + 40][53 + 20], '4');
  EXPECT_EQ((*map)[60 + 40][-15 + 20], '0');
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SampleData, FileLayouts) {
  EXPECT_EQ(ReadAll(kSample + "UKV50.ZEF").size(), 200u * 54);
  EXPECT_EQ(ReadAll(kSample + "GBBCAT.ZEF").size(), 10000u * 54);
  EXPECT_EQ(ReadAll(kSample + "GBBTOP.ZEF").size(), 10000u * 54);
  std::istringstream en(ReadAll(kSample + "ENUKV.CSV"));
  std::string line;
  int lines = 0;
  while (std::getline(en, line)) {
    ++lines;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 119) << lines;
  }
  EXPECT_EQ(lines, 70);
}

TEST_F(SampleData, TerrainHeightsOnLandOnly) {
  const std::string file = ReadAll(kSample + "OSUDD.ZEF");
  ASSERT_EQ(file.size() % 10600, 0u);
  const std::size_t records = file.size() / 10600;
  ASSERT_GT(records, 2u);
  auto entry = [&](int square, int e, int n) {
    const std::size_t at = 10600 + 2 * std::size_t(100 * square + 10 * e + n);
    return int(std::uint8_t(file[at])) | int(std::uint8_t(file[at + 1])) << 8;
  };
  auto height = [&](int record, int a, int b) {
    float h;
    std::memcpy(&h, file.data() + 10600 * std::size_t(record) + 4 * std::size_t(50 * a + b), 4);
    return h;
  };
  for (int sq = 0; sq < kSquareCount; ++sq)
    for (int c = 0; c < 100; ++c) EXPECT_LT(std::size_t(entry(sq, c / 10, c % 10)), records);
  auto range = [&](int record) {
    std::pair<float, float> lowHigh{1e9f, -1e9f};
    for (int a = 0; a < 50; ++a)
      for (int b = 0; b < 50; ++b) {
        lowHigh.first = std::min(lowHigh.first, height(record, a, b));
        lowHigh.second = std::max(lowHigh.second, height(record, a, b));
      }
    return lowHigh;
  };
  // Ben Nevis's cell NN 1 7 has mountain heights; central London's TQ 3 8
  // the lowland's 10 to 70 m; the open sea of SV 0 0 no tile (height 0).
  const int nevis = entry(37, 1, 7);
  ASSERT_GE(nevis, 2);
  EXPECT_GT(range(nevis).second, 500.0f);
  const int london = entry(10, 3, 8);
  ASSERT_GE(london, 2);
  EXPECT_GE(range(london).first, 10.0f);
  EXPECT_LE(range(london).second, 70.0f);
  EXPECT_EQ(entry(0, 0, 0), 0);
}

// Site builds run unattended on a copy of the sample set (linked), so the
// topography cache goes to a folder of the test's own.
class SampleBuild : public SampleData {
 protected:
  void SetUp() override {
    SampleData::SetUp();
    testenv::LinkSampleEngineData(folder);
    ASSERT_TRUE(StartEngine(folder));
  }
  // The edge (km) where the sector's first step of a category passing
  // `found` begins; -1 for none.
  template <typename Found>
  static double StepEdge(const TSiteRecord& site, int s, Found found) {
    for (int j = 0; j < kSteps; ++j)
      if (found(site.Categories[s][j])) return j == 0 ? 0 : site.Fetches[s][j - 1];
    return -1;
  }
  static void ExpectBuiltSite(const char* ref) {
    const TSiteRecord& site = Engine().CurrentSite;
    EXPECT_EQ(site.SiteID, ref);
    EXPECT_EQ(site.Title, std::string("Aerix3 site data for ") + ref);
    EXPECT_TRUE(ValidateSite(site));
    TSectorDistances dist{};
    for (int s = 0; s < kSectors; ++s) SectorDistances(dist, site, s);
    EXPECT_EQ(dist, Engine().CurrentDistances);
  }
};

// Central London: the speeds of the sample's formula at the 10-km cell's
// centre (535, 185 km): 21.4 + 1.04 x 5/100 + 0.39 x 15/100 = 21.51, EN
// 1.06 times that; town all round to the city's edge, the Channel coast to
// the south.
TEST_F(SampleBuild, LondonUnattended) {
  const Site at = Parse("TQ300800");
  ASSERT_EQ(Category(at), 4);
  ASSERT_EQ(BuildGBSite("TQ300800", true, 0), 1);
  ExpectBuiltSite("TQ300800");
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_FLOAT_EQ(site.BaseV, 21.5f);
  EXPECT_FLOAT_EQ(site.ENukV, 22.8f);
  EXPECT_TRUE(Engine().UDDRun);
  // The sample's lowland, 10 to 70 m, not sea level.
  EXPECT_GE(site.SiteAlt, 10.0f);
  EXPECT_LE(site.SiteAlt, 70.0f);
  // Level ground: no hill for the wizard to speak of.
  EXPECT_EQ(HillText(site), "");
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_FLOAT_EQ(site.ObsHt[s], 8) << s;  // the town's standard obstructions
    EXPECT_FLOAT_EQ(site.ObsSep[s], 20) << s;
    EXPECT_GE(site.Categories[s][0], 4) << s;
    const double townEdge = KmTo(at, 30 * s, [](int c) { return c != 4 && c != 5; });
    EXPECT_NEAR(StepEdge(site, s, [](int c) { return c < 4; }), townEdge, 1.5) << s;
  }
  for (int s : {4, 5, 6})
    EXPECT_NEAR(StepEdge(site, s, [](int c) { return c == 0; }), KmToSea(at, 30 * s), 5) << s;
}

// Edinburgh (cell centre 325, 675 km): 21.4 + 1.04 x 215/100 + 0.39 x
// 505/100 = 25.61; the Firth of Forth a few kilometres to the north.
TEST_F(SampleBuild, EdinburghUnattended) {
  const Site at = Parse("NT250730");
  ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
  ExpectBuiltSite("NT250730");
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_FLOAT_EQ(site.BaseV, 25.6f);
  EXPECT_FLOAT_EQ(site.ENukV, 27.1f);
  for (int s : {0, 2, 10, 11})
    EXPECT_NEAR(StepEdge(site, s, [](int c) { return c == 0; }), KmToSea(at, 30 * s), 1.5) << s;
}

TEST_F(SampleBuild, FailedAndCancelledBuildsLeaveTheCurrentSite) {
  const TSiteRecord before = Engine().CurrentSite;
  const bool uddBefore = Engine().UDDRun;
  for (const char* bad : {"QQ123456", "TQ12", "TQ12x456"}) {
    EXPECT_EQ(BuildGBSite(bad, true, 0), 0) << bad;
    EXPECT_EQ(Engine().CurrentSite, before) << bad;
    EXPECT_EQ(Engine().UDDRun, uddBefore) << bad;
  }
  // Cancelled in the roughness window: 2, and the site keeps the topography
  // it had (none), not the one the build ran.
  SetRoughnessWindow([](RoughnessAnalysis& analysis) { return analysis.Cancel(); });
  EXPECT_EQ(BuildGBSite("NT250730", false, 500), 2);
  SetRoughnessWindow(nullptr);
  EXPECT_EQ(Engine().CurrentSite, before);
  EXPECT_EQ(Engine().UDDRun, uddBefore);
  EXPECT_TRUE(Logged().empty());
}

// A topography that ran but could not be cached still builds the site.
TEST_F(SampleBuild, UncachedTopographyIsAWarningOnly) {
  std::ofstream(folder + "Vault") << "a file where the cache folder would be";
  ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
  EXPECT_TRUE(Engine().UDDRun);
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_NE(Logged()[0].find("Topography cache could not be written for NT250730"), std::string::npos);
  BuiltInErrorLog().lines.clear();
}

// A site read from a file whose topography was never analysed here has no
// result to evaluate again for another range: the rerun fails and leaves
// its rows, rather than copying in the terrain of the site built before.
TEST_F(SampleBuild, RerunAfterLoadingASiteWithoutAnAnalysisKeepsItsRows) {
  ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
  ASSERT_TRUE(Engine().UDDRun);
  const std::string file = folder + "elsewhere.Kwo";
  std::ofstream(file) << "[Site parameters]\nSiteID=TQ301802\nTitle=Elsewhere\nBaseV=21.5\nSiteAlt=14\n";
  ASSERT_TRUE(ReadKwo(file));
  ASSERT_FALSE(Engine().UDDRun);
  const TSiteRecord loaded = Engine().CurrentSite;
  SetSiteRange(300);
  EXPECT_FALSE(RerunTopography());
  EXPECT_EQ(Engine().CurrentSite, loaded);
  BuiltInErrorLog().lines.clear();
  // The site built here is evaluated again for the new range.
  ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
  SetSiteRange(100);
  EXPECT_TRUE(RerunTopography());
  EXPECT_EQ(KnownSiteRange(Engine().CurrentSite), 100);
}

// Square HP lies north of the EN speed table: the site gets its BS values
// and no EN speed, said once, never the read's failure value.
TEST_F(SampleBuild, NoEnSpeedIsReportedNotUsed) {
  ASSERT_EQ(BuildGBSite("HP450100", true, 0), 1);
  EXPECT_GT(Engine().CurrentSite.BaseV, 26.0f);
  EXPECT_EQ(Engine().CurrentSite.ENukV, 0.0f);
  ASSERT_FALSE(Logged().empty());
  EXPECT_NE(Logged().back().find("EN basic wind speed not available for HP450100"), std::string::npos);
  BuiltInErrorLog().lines.clear();
}

// ---- damaged national data and caches

class DamagedData : public SampleBuild {
 protected:
  // Puts `bytes` in the place of the linked sample file.
  void Replace(const char* name, const std::string& bytes) {
    std::filesystem::remove(folder + name);
    enginetest::WriteBytes(folder + name, bytes);
  }
  // The one line the build logged, and the log emptied.
  std::string OneLine() {
    std::vector<std::string> lines = Logged();
    BuiltInErrorLog().lines.clear();
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? "" : lines[0];
  }
};

// A damaged speed map gives no site: bytes all 0x7F would read as 3263.9
// m/s, random bytes as anything; a value outside the maps' plausible speeds
// is refused and the build fails, leaving the current site.
TEST_F(DamagedData, ImplausibleMapSpeedsAreRefused) {
  const std::string bs = folder + "UKV50.ZEF", en = folder + "ENUKV.CSV";
  const std::string sampleEn = ReadAll(kSample + "ENUKV.CSV");
  // London's cell (535, 185 km): line 53, field 18.
  auto enWith = [&](const std::string& value) {
    std::istringstream in(sampleEn);
    std::string line, text;
    for (int i = 0; std::getline(in, line); ++i) {
      if (i == 53) {
        std::size_t at = 0;
        for (int f = 0; f < 18; ++f) at = line.find(',', at) + 1;
        line.replace(at, line.find(',', at) - at, value);
      }
      text += line + "\n";
    }
    return text;
  };
  std::string random(200 * 54, '\0');
  std::uint32_t x = 12345;
  for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"BS bytes all 0x7F", "UKV50.ZEF", std::string(200 * 54, '\x7F'), "GBV50: invalid value in " + bs + " (10)"},
      {"BS random bytes", "UKV50.ZEF", random, "GBV50: invalid value in " + bs + " (10)"},
      {"BS negative", "UKV50.ZEF", std::string(200 * 54, '\x80'), "GBV50: invalid value in " + bs + " (10)"},
      {"EN far too high", "ENUKV.CSV", enWith("3263.9"), "ENukV50: invalid value in " + en + " (10)"},
      {"EN below the map", "ENUKV.CSV", enWith("9.9"), "ENukV50: invalid value in " + en + " (10)"},
      {"EN negative", "ENUKV.CSV", enWith("-21.5"), "ENukV50: invalid value in " + en + " (10)"},
  };
  const TSiteRecord before = Engine().CurrentSite;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replace(c.file, c.bytes);
    EXPECT_EQ(BuildGBSite("TQ300800", true, 0), 0);
    EXPECT_EQ(OneLine(), c.line);
    EXPECT_EQ(Engine().CurrentSite, before);
    Replace(c.file, ReadAll(kSample + c.file));
  }
  // The limits of the plausible speeds are inside them.
  const std::pair<const char*, float> limits[] = {{"10", 10.0f}, {"60", 60.0f}};
  for (const auto& [text, speed] : limits) {
    Replace("ENUKV.CSV", enWith(text));
    ASSERT_EQ(BuildGBSite("TQ300800", true, 0), 1) << text;
    EXPECT_FLOAT_EQ(Engine().CurrentSite.ENukV, speed);
  }
  EXPECT_TRUE(Logged().empty());
}

// A category map with a byte that is no category, in the site's own tile
// or in the 10-km map, gives no site, and the reader names the file.
TEST_F(DamagedData, CategoryValuesOutsideTheMapAreRefused) {
  const std::string tiles = ReadAll(kSample + "GBBCAT.ZEF");
  const std::string national = ReadAll(kSample + "UK10CAT.ZEF");
  // London's square TQ is index 10; its cell 99, 0 km is far from the site.
  std::string badTile = tiles;
  badTile[10000 * 11 + 99] = '7';
  // The 10-km cell at easting index -15, northing index 95 (line 35 after
  // the heading, character 6): sea west of the Outer Hebrides, in a site's
  // far field there.
  std::string badNational = national;
  std::size_t at = 0;
  for (int line = 0; line < 35; ++line) at = national.find('\n', at) + 1;
  badNational[at + 5] = 'x';
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    const char* site;
  };
  const Case cases[] = {
      {"1-km tile", "GBBCAT.ZEF", badTile, "TQ300800"},
      {"10-km map", "UK10CAT.ZEF", badNational, "NA317662"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSiteRecord before = Engine().CurrentSite;
    Replace(c.file, c.bytes);
    EXPECT_NE(BuildGBSite(c.site, true, 0), 1);
    std::vector<std::string> lines = Logged();
    BuiltInErrorLog().lines.clear();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string(c.file == std::string("GBBCAT.ZEF") ? "GBCkmBytes" : "UK10Cat") +
                            ": invalid value in " + folder + c.file + " (10)");
    EXPECT_EQ(Engine().CurrentSite, before);
    Replace(c.file, ReadAll(kSample + c.file));
    ASSERT_EQ(BuildGBSite(c.site, true, 0), 1);
  }
}

// An empty or damaged topography cache, also one of the right size whose
// heights or base altitudes no terrain has, is treated as absent: the site
// is analysed again and built as at first, the cache rewritten, and the
// replacement said once; the next build reads the new cache without a word.
TEST_F(DamagedData, UnreadableTopographyCacheIsReplaced) {
  ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
  const std::string cache = TopoCachePath();
  const std::string good = ReadAll(cache);
  ASSERT_EQ(good.size(), kUddRecordSize);
  const TSiteRecord built = Engine().CurrentSite;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  const TWindResults fresh = Engine().Results;
  std::string otherSite = good;
  otherSite[1] = 'N', otherSite[2] = 'N';  // the record of another site
  // Whole records of the site whose values no analysis gives.
  TUDDRecord record;
  ASSERT_TRUE(DeserializeUdd(good, record));
  TUDDRecord highProfile = record, hugeBases = record, upwindBelow0 = record, upwindNone = record,
             downwindBelow0 = record, effectiveNone = record;
  for (auto& sector : highProfile.Profile) sector.fill(1e6f);
  for (auto& sector : hugeBases.BaseAltCase) sector = {1e30f, 1e30f};
  // Slope lengths no analysis gives: applied, they would raise the gusts
  // threefold or fail every calculation of the site.
  for (auto& sector : upwindBelow0.UpwLenCase) sector = {-0.1f, -0.1f};
  for (auto& sector : upwindNone.UpwLenCase) sector = {0, 0};
  for (auto& sector : downwindBelow0.DnwLenCase) sector = {-1, -1};
  effectiveNone.EffLenCase[4][1] = 0;
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"cut short", good.substr(0, 2000)},
      {"bytes all 0xFF", std::string(kUddRecordSize, '\xFF')},
      {"another site's record", otherSite},
      {"profile heights 1e6 m", SerializeUdd(highProfile)},
      {"base altitudes 1e30 m", SerializeUdd(hugeBases)},
      {"upwind lengths -0.1 m", SerializeUdd(upwindBelow0)},
      {"upwind lengths 0", SerializeUdd(upwindNone)},
      {"downwind lengths -1 m", SerializeUdd(downwindBelow0)},
      {"an effective length 0", SerializeUdd(effectiveNone)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    enginetest::WriteBytes(cache, bytes);
    Engine().CurrentSite = DefaultSite();
    ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
    EXPECT_EQ(OneLine(), "BuildGBSite : Damaged topography cache replaced - " + cache + " (0)");
    EXPECT_EQ(Engine().CurrentSite, built);
    EXPECT_TRUE(Engine().UDDRun);
    EXPECT_EQ(ReadAll(cache), good);
    ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
    EXPECT_TRUE(Engine().Results == fresh);
    ASSERT_EQ(BuildGBSite("NT250730", true, 0), 1);
    EXPECT_TRUE(Engine().Topography.FromCache);
    EXPECT_TRUE(Logged().empty());
  }
}

// A missing, empty, damaged terrain-height file, or a FIFO in its place,
// fails the build at once with its reader's line.
TEST_F(DamagedData, TerrainHeightFileFailuresAreReported) {
  const std::string path = folder + "OSUDD.ZEF";
  std::string badHeight = ReadAll(kSample + "OSUDD.ZEF");
  // Ben Nevis's cell NN 1 7: one height of its tile turned into 1e30 m.
  const std::size_t at = 10600 + 2 * std::size_t(100 * 37 + 10 * 1 + 7);
  const std::size_t tile = std::uint8_t(badHeight[at]) | std::size_t(std::uint8_t(badHeight[at + 1])) << 8;
  const float huge = 1e30f;
  std::memcpy(badHeight.data() + 10600 * tile + 4 * (50 * 25 + 25), &huge, 4);
  std::string pastTheEnd = ReadAll(kSample + "OSUDD.ZEF").substr(0, 2 * 10600);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string line;
  };
  const Case cases[] = {
      {"missing", [] {}, "LoadHeightBlock: Path not found - " + path + " (23)"},
      {"empty", [&] { enginetest::WriteBytes(path, ""); }, "LoadHeightBlock: Failed read from " + path + " (24)"},
      {"tiles cut off", [&] { enginetest::WriteBytes(path, pastTheEnd); },
       "LoadHeightBlock: Failed read from " + path + " (24)"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "LoadHeightBlock: Failed read from " + path + " (24)"},
      {"height not plausible", [&] { enginetest::WriteBytes(path, badHeight); },
       "LoadHeightBlock: invalid value in " + path + " (10)"},
  };
  const TSiteRecord before = Engine().CurrentSite;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    std::filesystem::remove_all(folder + "Vault");
    c.make();
    EXPECT_EQ(BuildGBSite("NN160710", true, 0), 0);  // Ben Nevis
    EXPECT_EQ(OneLine(), c.line);
    EXPECT_EQ(Engine().CurrentSite, before);
    EXPECT_FALSE(std::filesystem::exists(folder + "Vault/NN160710.kwp"));
  }
}

}  // namespace
// A boundary moved on the logarithmic scale may pass the end of the short
// segment it replaces; it is held only where it would pass the next edge.
//
// NA317662 (Outer Hebrides), wind from 120 degrees: the sample's combined
// changes are sea to 78 km, then categories 1, 2, 1 to 94, 106 and 114 km,
// sea to 170 and 1 to 200. The 106..114 segment (7.5 %) goes first: its 1
// lies halfway between 2 and 0, so the 2 ends at sqrt(106 x 114) =
// 109.93 km. The 2 is then short (17 %); as 2 is outside 1 and 0 the
// boundary moves past its end, to 94 x (109.93/94)^2 = 106 x 114 / 94 =
// 128.553 km, still short of the sea at 170 km, where it stays.
//
// SU553120 (south coast), wind from 240 degrees: the combined changes are
// 2, 1, 2, 1, 0, 1, 2, 1, 2, 1, 0, 1, 0 ending at 7.5, 8.5, 9.5, 10.5, 12.5,
// 13.5, 25.5, 29.5, 31.5, 58, 62, 82 and 200 km. The shortest segments go in
// turn: the 2 of 29.5..31.5 (6.8 %) and the sea of 58..62 (6.9 %) merge
// their equal neighbours, leaving 1 from 25.5 to 82 km. The 1 of 12.5..13.5
// (8 %, halfway between 0 and 2) moves the sea's end to sqrt(12.5 x 13.5) =
// 12.990 km; the 1 of 9.5..10.5 (10.5 %, halfway between 2 and 0) the 2's
// end to sqrt(9.5 x 10.5) = 9.987 km. That 2 (17.5 %) lies outside 1 and 0:
// the 1 now ends at 8.5 x (9.987/8.5)^2 = 9.5 x 10.5 / 8.5 = 11.735 km, past
// the 2's end; held at 9.987 it would leave 3 km of sea. The sea, now
// 11.735..12.990 km (10.7 %), lies outside 1 and 2: the 1 ends at
// 12.990^2 / 11.735 = 12.5 x 13.5 x 8.5 / (9.5 x 10.5) = 14.380 km, short of
// 25.5. No segment left is short: 2, 1, 2, 1, 0 to 7.5, 14.380, 25.5, 82, 200.
TEST_F(SampleData, BoundaryMovedPastTheShortSegment) {
  struct Case {
    const char* ref;
    int sector;
    std::vector<int> cats;
    std::vector<double> ends;
  };
  const Case cases[] = {
      {"NA317662", 4, {0, 1, 0, 1}, {78, 106.0 * 114 / 94, 170, 200}},
      {"SU553120", 8, {2, 1, 2, 1, 0}, {7.5, 12.5 * 13.5 * 8.5 / (9.5 * 10.5), 25.5, 82, 200}},
  };
  SetAutoSite(true);
  SetTick(0);
  SetMaxChanges(19);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    const Site at = Parse(c.ref);
    TFetchRecord record;
    ASSERT_EQ(getGBfetches(record, at.square, at.e, at.n), 1);
    const auto s = std::size_t(c.sector);
    ASSERT_EQ(std::size_t(record.Counts[s]), c.cats.size() - 1);
    for (std::size_t j = 0; j < c.cats.size(); ++j) {
      EXPECT_EQ(record.Cats[s][j], c.cats[j]) << j;
      EXPECT_NEAR(record.Ends[s][j], c.ends[j], 1e-3) << j;
    }
  }
}
