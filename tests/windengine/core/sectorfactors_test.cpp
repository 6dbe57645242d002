#include "windengine/sectorfactors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "windengine/bsfactors.h"
#include "windengine/entables.h"
#include "windengine/inifile.h"
#include "windengine/numbers.h"

namespace {

using namespace windengine;

// The stages on a site, options and distances of the test's own, with the
// error code of a calculation's stage 101 for the messages.
class SectorFactors : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine().ErrorCode = 101;
  }
  CalcContext Context() {
    for (int s = 0; s < kSectors; ++s) SectorDistances(dist, site, s);
    return {site, options, dist, f};
  }
  bool Build(float H) { return BuildFullParams(Context(), Height(H)); }
  // The site keeps at most 40 characters of the name: a short path.
  std::string WriteShf(const std::vector<std::string>& lines) {
    const std::string path = testenv::TempDir() + "/hill.shf";
    std::ofstream out(path);
    for (const auto& line : lines) out << line << "\r\n";
    site.ShFile = path;
    return path;
  }

  TSiteRecord site = DefaultSite();
  TCalcOptions options = DefaultOptions;
  TSectorDistances dist{};
  TCalcFactors f{};
};

TEST_F(SectorFactors, DisplacementAndEffectiveHeight) {
  struct Case {
    float H;
    bool obstructions;
    float obsHt, obsSep, zd, he;
  };
  const Case cases[] = {
      {5, true, 10, 20, 8, 2},     // Zd = min(12 - 4, 8); He = max(5 - 8, 0.4 x 5, 2)
      {20, true, 10, 20, 8, 12},   // He = 20 - 8
      {10, true, 30, 20, 24, 4},   // Zd = min(36 - 4, 24); He raised to 0.4 H
      {10, true, 0, 100, 0, 10},   // 1.2 Ho - 0.2 Xo below 0: no displacement
      {10, false, 10, 20, 8, 10},  // Zd kept but not applied
      {0, true, 0, 100, 0, 2},     // a height of 0 counts as 2 m
      {1, false, 0, 100, 0, 2},
  };
  for (const Case& c : cases) {
    site.ObsHt.fill(c.obsHt);
    site.ObsSep.fill(c.obsSep);
    options.Obstructions = c.obstructions;
    ASSERT_TRUE(Build(c.H));
    SetEffectiveHeights(Context(), Height(c.H));
    EXPECT_NEAR(f.Zd[4], c.zd, 1e-5f) << c.H << " " << c.obsHt;
    EXPECT_NEAR(f.He[4], c.he, 1e-5f) << c.H << " " << c.obsHt;
  }
}

TEST_F(SectorFactors, AltitudeFactorsAndTheirEnValue) {
  struct Case {
    std::uint8_t mode;
    float crestHt, H, sa, calt;
  };
  site.SiteAlt = 100;
  site.BaseAlt.fill(40);
  const float above10 = 1 + 0.1f * std::pow(0.5f, 0.2f);
  const Case cases[] = {
      {0, 0, 10, 1.1f, 1.1f},     // no hill: the site altitude
      {0, 0.5f, 10, 1.1f, 1.1f},  // a crest below 1 m is no hill
      {0, 1, 10, 1.04f, 1.04f},   // a hill: its base altitude
      {2, 30, 10, 1.1f, 1.1f},    // altitude only, whatever the hill
      {2, 0, 5, 1.1f, 1.1f},      // Calt = Sa up to 10 m
      {2, 0, 20, 1.1f, above10},  // 1 + (Sa - 1)(10 / H)^0.2
  };
  for (const Case& c : cases) {
    options.TopogMode = c.mode;
    site.CrestHt.fill(c.crestHt);
    ASSERT_TRUE(Build(c.H));
    EXPECT_NEAR(f.Sa[7], c.sa, 1e-6f) << int(c.mode) << " " << c.crestHt;
    EXPECT_NEAR(f.Calt[7], c.calt, 1e-6f) << c.H;
  }
  EXPECT_NEAR(above10, 1.087055f, 1e-6f);
}

TEST_F(SectorFactors, ProbabilityDirectionAndSeasonFactors) {
  site.Risk = 0.01f;
  options.UKSd = false;
  ASSERT_TRUE(Build(10));
  EXPECT_FLOAT_EQ(f.Sp, ProbabilityFactor(0.01f));
  for (int s = 0; s < kSectors; ++s) EXPECT_EQ(f.Sd[s], 1.0f);
  options.UKSd = true;
  ASSERT_TRUE(Build(10));
  EXPECT_EQ(f.Sd[0], 0.78f);
  EXPECT_EQ(f.Sd[8], 1.0f);

  struct Case {
    std::uint8_t season;
    std::int32_t month;
    float ss;
  };
  // The last: the month only counts for a period of months.
  const Case cases[] = {
      {0, 0, 1.0f}, {1, 5, 1.0f},  {2, 0, 0.84f}, {2, 11, 0.84f}, {3, 5, 0.83f},
      {3, 9, 1.0f}, {4, 6, 0.71f}, {5, 0, 0.98f}, {5, 11, 0.94f}, {0, 99, 1.0f},
  };
  for (const Case& c : cases) {
    options.Season = c.season;
    options.StartMonth = c.month;
    ASSERT_TRUE(Build(10)) << int(c.season);
    EXPECT_EQ(f.Ss, c.ss) << int(c.season) << " " << c.month;
  }
  EXPECT_TRUE(Logged().empty());
}

// Values with no table entry are refused, never read past a table or left
// over from an earlier site.
TEST_F(SectorFactors, OptionsOutsideTheirTablesAreRefused) {
  struct Case {
    std::uint8_t season;
    std::int32_t month;
    std::uint8_t topography;
    const char* message;
  };
  const Case cases[] = {
      {6, 0, 0, "BuildFullParams : Season out of range (101)"},
      {255, 0, 0, "BuildFullParams : Season out of range (101)"},
      {3, 12, 0, "BuildFullParams : Start month out of range (101)"},
      {4, -1, 0, "BuildFullParams : Start month out of range (101)"},
      {5, 100, 0, "BuildFullParams : Start month out of range (101)"},
      {0, 0, 3, "BuildFullParams : Topography mode out of range (101)"},
  };
  for (const Case& c : cases) {
    options.Season = c.season;
    options.StartMonth = c.month;
    options.TopogMode = c.topography;
    BuiltInErrorLog().lines.clear();
    EXPECT_FALSE(Build(10));
    EXPECT_EQ(Logged(), std::vector<std::string>{c.message});
  }
}

TEST_F(SectorFactors, FarStepAndDesignGuideTable) {
  // Sector 0: sea from the site out; sector 1: 2 km town, country to 10 km,
  // then sea; the rest the default 1 km of country.
  site.Categories[0][0] = 0;
  site.Fetches[0][0] = 200;
  site.Categories[1] = {4, 2, 0};
  site.Fetches[1].fill(200);
  site.Fetches[1][0] = 2;
  site.Fetches[1][1] = 10;
  ASSERT_TRUE(Build(10));

  EXPECT_EQ(f.FarStep[0], 0);
  EXPECT_EQ(f.Zg[0], 2210);
  for (double v : f.DGTable[0]) EXPECT_EQ(v, 1.0);

  // Both terrains of a change take the far field's boundary layer (sea).
  const double seaToCountry = FetchChangeFactor(2210, 0.003f, 2210, 0.03f, 10000);
  const double countryToTown = FetchChangeFactor(2210, 0.03f, 2210, 0.3f, 2000);
  EXPECT_EQ(f.FarStep[1], 2);
  EXPECT_NEAR(f.DGTable[1][1], seaToCountry, 1e-6);
  EXPECT_NEAR(f.DGTable[1][0], seaToCountry * countryToTown, 1e-6);
  for (int k = 2; k < kSteps; ++k) EXPECT_EQ(f.DGTable[1][k], 1.0) << k;

  EXPECT_EQ(f.FarStep[5], 1);
  EXPECT_NEAR(f.DGTable[5][0], FetchChangeFactor(2210, 0.003f, 2210, 0.03f, 1000), 1e-6);
}

TEST_F(SectorFactors, BrokenFetchStepsFailTheParameters) {
  struct Case {
    const char* what;
    void (*edit)(TSiteRecord&);
    std::string named;
  };
  // Named as the site file names the list and the value.
  const auto list = [](std::string head, const char* rest, int n) {
    for (int k = 0; k < n; ++k) head += rest;
    return head;
  };
  const Case cases[] = {
      {"no far field", [](TSiteRecord& r) { std::fill(r.Fetches[3].begin() + 1, r.Fetches[3].end(), 150.0f); },
       "[Fetches] 3=\"" + list("1", ",150", 19) + "\" does not reach the far field of 200 km"},
      {"a category with no roughness", [](TSiteRecord& r) { r.Categories[3][0] = 9; },
       "[Categories] 3=\"" + list("9", ",0", 19) + "\": \"9\" is out of range"},
      {"a far field of no roughness", [](TSiteRecord& r) { r.Categories[3][1] = 6; },
       "[Categories] 3=\"" + list("2,6", ",0", 18) + "\": \"6\" is out of range"},
      // No fetch factor so near the site: country needs more than 0.1 m,
      // a city more than 20 m.
      {"a first step of no width", [](TSiteRecord& r) { r.Fetches[3][0] = 0; },
       "[Fetches] 3=\"" + list("0", ",200", 19) + "\": \"0\" is too short a fetch for category 2"},
      {"country to 0.1 m", [](TSiteRecord& r) { r.Fetches[3][0] = 0.0001f; },
       "[Fetches] 3=\"" + list(FormatReal(double(0.0001f)), ",200", 19) + "\": \"" + FormatReal(double(0.0001f)) +
           "\" is too short a fetch for category 2"},
      {"city to 20 m", [](TSiteRecord& r) { r.Fetches[3][0] = 0.02f, r.Categories[3][0] = 5; },
       "[Fetches] 3=\"" + list(FormatReal(double(0.02f)), ",200", 19) + "\": \"" + FormatReal(double(0.02f)) +
           "\" is too short a fetch for category 5"},
  };
  for (const Case& c : cases) {
    site = DefaultSite();
    c.edit(site);
    BuiltInErrorLog().lines.clear();
    EXPECT_FALSE(Build(10)) << c.what;
    EXPECT_EQ(Logged(), std::vector<std::string>{"BuildFullParams : Exception " + c.named + " (101)"}) << c.what;
  }
  // A city step out to 50 m, and country to 1 m, have theirs.
  site = DefaultSite();
  site.Fetches[3][0] = 0.05f;
  site.Categories[3][0] = 5;
  site.Fetches[4][0] = 0.001f;
  EXPECT_TRUE(Build(10));
}

TEST_F(SectorFactors, TopographicIncrementOfTheSiteHills) {
  // Crest 30 m, upwind slope 200 m (0.15), site 50 m upwind of the crest.
  site.CrestHt.fill(30);
  site.UpwLen.fill(200);
  site.DnwLen.fill(1000);
  site.CrestX.fill(-50);
  site.CrestHt[2] = 0;   // no hill: no increment
  site.DnwLen[4] = -10;  // no downwind slope: behind the crest as an escarpment
  site.CrestX[4] = 100;
  ASSERT_TRUE(Build(10));
  SetEffectiveHeights(Context(), Height(10));
  SetSh(Context());
  const float s = TopographicLocationFactor(1000, 200, 30, -50, 10, FeatureShape::Escarpment);
  EXPECT_NEAR(f.Sh[0], 2 * 0.15f * s, 1e-6f);
  EXPECT_EQ(f.Sh[2], 0.0f);
  EXPECT_NEAR(f.Sh[4], 2 * 0.15f * TopographicLocationFactor(-10, 200, 30, 100, 10, FeatureShape::Escarpment), 1e-6f);
  EXPECT_GT(f.Sh[4], 0.0f);

  options.TopogMode = 2;
  SetSh(Context());
  for (float sh : f.Sh) EXPECT_EQ(sh, 0.0f);
}

// Rows at 5, 10 and 20 m; sector s has 0.1, 0.2, 0.3 plus 0.01 s.
std::vector<std::string> ShfText(const std::string& saLine) {
  std::vector<std::string> lines{"Topography factors", "of a test hill", "", saLine, "z  Sh by sector"};
  for (int z : {5, 10, 20}) {
    std::string row = std::to_string(z);
    for (int s = 0; s < kSectors; ++s) row += " " + std::to_string(0.1 * (z == 5 ? 1 : z == 10 ? 2 : 3) + 0.01 * s);
    lines.push_back(row);
    lines.push_back("");  // empty lines are skipped
  }
  return lines;
}

TEST_F(SectorFactors, TopographyFactorFile) {
  options.TopogMode = 1;
  const std::string path = WriteShf(ShfText("sa 1.01 1.02 1.03 1.04 1.05 1.06 1.07 1.08 1.09 1.10 1.11 1.12"));
  ASSERT_TRUE(Build(10));
  for (int s = 0; s < kSectors; ++s) EXPECT_FLOAT_EQ(f.Sa[s], 1.01f + 0.01f * float(s));

  f.He = {7, 25, 3, 10, 20, 5, 6, 7, 8, 9, 10, 11};
  Engine().ErrorCode = 104;
  SetSh(Context());
  auto lnz = [](double he, double zlo, double zhi, double lo, double hi) {
    return lo + (hi - lo) * (std::log(he) - std::log(zlo)) / (std::log(zhi) - std::log(zlo));
  };
  EXPECT_NEAR(f.Sh[0], lnz(7, 5, 10, 0.10, 0.20), 1e-6);
  EXPECT_NEAR(f.Sh[1], 0.6, 1e-7);
  EXPECT_NEAR(f.Sh[2], lnz(3, 5, 10, 0.12, 0.22), 1e-6);  // below the first row
  EXPECT_NEAR(f.Sh[3], 0.23, 1e-6);
  EXPECT_NEAR(f.Sh[4], 0.34, 1e-6);
  EXPECT_NEAR(f.Sh[5], 0.15, 1e-6);
  EXPECT_NEAR(f.Sh[11], lnz(11, 10, 20, 0.31, 0.41), 1e-6);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"SetSh: Unable to interpolate He[1] = 25.0 in " + path + " (104)",
                                                "SetSh: Maximum value Sh=0.6 adopted (104)"}));
}

TEST_F(SectorFactors, TopographyFactorFileFaults) {
  options.TopogMode = 1;
  site.SiteAlt = 50;

  // An "SA" line short of its twelve factors (none, one, eleven, or cut at
  // 255 characters before or inside the twelfth) is a bad read, as a line
  // that is not an "SA" line: the site altitude's factor in every sector,
  // not the sea's for the missing.
  std::string eleven = "SA";
  for (int s = 0; s < kSectors - 1; ++s) eleven += " 1.2000000000000000000";  // 22 characters each
  const std::string pastTheCut = eleven + std::string(11, ' ') + " 1.2";     // the twelfth past 255
  const std::string cutInside = eleven + " 1.2000000000000000000";           // the twelfth cut to "1.200000000"
  ASSERT_EQ(eleven.size() + 11, 255u);
  for (const std::string& line : {std::string("SA"), std::string("SA 1.3"), std::string("sa   1.3 "), eleven,
                                  pastTheCut, cutInside, std::string("XA 1.1"), std::string(" SA 1.1")}) {
    const std::string path = WriteShf(ShfText(line));
    BuiltInErrorLog().lines.clear();
    ASSERT_TRUE(Build(10)) << line;
    for (float sa : f.Sa) EXPECT_FLOAT_EQ(sa, 1.05f) << line;
    EXPECT_EQ(Logged(), (std::vector<std::string>{"BuildFullParams: Bad read of altitudes in" + path + " (101)",
                                                  "BuildFullParams : Reverting to site altitude (101)"}));
  }
  // Only one data row: nothing to interpolate between.
  WriteShf({"a", "b", "c", "SA", "e", "5 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1"});
  f.He.fill(3);
  ASSERT_TRUE(SetSh(Context()));
  for (float sh : f.Sh) EXPECT_EQ(sh, 0.6f);

  // A folder cannot be read.
  const std::string maps = testenv::TempDir() + "/maps";
  site.ShFile = maps;
  BuiltInErrorLog().lines.clear();
  ASSERT_TRUE(Build(10));
  EXPECT_EQ(Logged(), (std::vector<std::string>{"OpenSHF: Unable to open " + maps + " (101)",
                                                "BuildFullParams : Unable to read from " + maps + " (101)",
                                                "BuildFullParams : Reverting to site altitude (101)"}));
}

// Lines are read to 255 characters. A value the cut reaches, wholly or in
// part, is no value: on the "SA" line a bad read of the altitudes, in a
// data row one that cannot be read, so each sector that reads the row takes
// 0.6, said. A value that ends on the 255th character, a blank or the
// line's end after it, is whole; a row short of values that no cut
// shortened (blanks alone past the cut) reads 0 past its last value, as
// it always did.
TEST_F(SectorFactors, TopographyFactorLinesCutAtTheLimit) {
  options.TopogMode = 1;
  site.SiteAlt = 50;  // the fallback factor 1.05
  // n values v after `head`, blanks to make the line end on character
  // `end`, then `last` and whatever follows the cut.
  const auto line = [](const std::string& head, int n, const std::string& v, std::size_t end, const std::string& last,
                       const std::string& after) {
    std::string text = head;
    for (int k = 0; k < n; ++k) text += " " + v;
    text += std::string(end - text.size() - last.size(), ' ') + last;
    return text + after;
  };
  const struct {
    const char* what;
    std::string sa;
    float first, twelfth;  // Sa of sectors 0 to 10 and 11; 0: a bad read
  } altitudes[] = {
      {"twelfth 1.30 cut to 1.", line("SA", 11, "1.2", 255, "1.", "30"), 0, 0},
      {"twelfth cut after its point", line("SA", 11, "1.2", 255, "1.3", "05"), 0, 0},
      {"twelfth cut in its exponent", line("SA", 11, "1.2", 255, "13e", "-1"), 0, 0},
      {"cut just after the twelfth began", line("SA", 11, "1.2", 255, "1", ".30"), 0, 0},
      {"the line ends on the twelfth's last character", line("SA", 11, "1.2", 255, "1.30", ""), 1.2f, 1.3f},
      {"a blank after it", line("SA", 11, "1.2", 255, "1.30", " 9.99"), 1.2f, 1.3f},
      {"a tab after it", line("SA", 11, "1.2", 255, "1.30", "\t9"), 1.2f, 1.3f},
      {"blanks only after it", line("SA", 11, "1.2", 255, "1.30", "      "), 1.2f, 1.3f},
      {"a thirteenth value cut", line("SA", 12, "1.25", 255, "1.", "30"), 1.25f, 1.25f},
      {"cut on the blank before the twelfth", line("SA", 11, "1.2", 255, " ", "1.30"), 0, 0},
  };
  for (const auto& c : altitudes) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.sa.size(), 254u);
    const std::string path = WriteShf(ShfText(c.sa));
    BuiltInErrorLog().lines.clear();
    ASSERT_TRUE(Build(10));
    if (c.twelfth == 0) {
      for (float sa : f.Sa) EXPECT_FLOAT_EQ(sa, 1.05f);
      EXPECT_EQ(Logged(), (std::vector<std::string>{"BuildFullParams: Bad read of altitudes in" + path + " (101)",
                                                    "BuildFullParams : Reverting to site altitude (101)"}));
    } else {
      for (int s = 0; s < kSectors - 1; ++s) EXPECT_FLOAT_EQ(f.Sa[s], c.first) << s;
      EXPECT_FLOAT_EQ(f.Sa[11], c.twelfth);
      EXPECT_TRUE(Logged().empty());
    }
  }
  // A value that is no number before the cut is still named as one.
  WriteShf(ShfText(line("SA 1.2 1.2 1.2 abc", 7, "1.2", 255, "1.", "30")));
  BuiltInErrorLog().lines.clear();
  EXPECT_FALSE(Build(10));
  EXPECT_EQ(Logged(), std::vector<std::string>{"BuildFullParams : Altitude factor of sector 3 in " + site.ShFile.str() +
                                               " is abc - not a number (101)"});

  // Rows at 5, 10 and 20 m, sector s holding 0.1, 0.2, 0.3 plus 0.01 s; the
  // 20-m row long. Sectors 0 to 5 at 7 m read the rows at 5 and 10 m only,
  // sectors 6 to 11 at 15 m the 20-m row too.
  Engine().ErrorCode = 104;
  const auto lnz = [](double he, double zlo, double zhi, double lo, double hi) {
    return lo + (hi - lo) * (std::log(he) - std::log(zlo)) / (std::log(zhi) - std::log(zlo));
  };
  const auto rowOf = [](int z, int s) { return 0.1 * (z == 5 ? 1 : z == 10 ? 2 : 3) + 0.01 * s; };
  const auto head = [&](int z, int upTo) {
    std::string row = std::to_string(z);
    for (int s = 0; s < upTo; ++s) row += " " + BoxText("%.2f", rowOf(z, s));
    return row;
  };
  const std::string twelfth = BoxText("%.2f", rowOf(20, 11));  // "0.41"
  const struct {
    const char* what;
    std::string row20;
    int reached;      // the first sector whose value the cut reached (that and those after take 0.6), or -1
    bool lastIsZero;  // the row ends before sector 11's value, uncut
  } rows[] = {
      {"twelfth 0.41 cut to 0.", line(head(20, 11), 0, "", 255, "0.", "41"), 11, false},
      {"twelfth cut after its first digit", line(head(20, 11), 0, "", 255, "0.4", "1"), 11, false},
      {"eleventh cut, the twelfth after it", line(head(20, 10), 0, "", 255, "0.", "40 0.41"), 10, false},
      {"the row ends on the twelfth's last character", line(head(20, 11), 0, "", 255, twelfth, ""), -1, false},
      {"a blank after it", line(head(20, 11), 0, "", 255, twelfth, " 0.9"), -1, false},
      {"a fourteenth value cut", line(head(20, 12), 0, "", 255, "0.", "99"), -1, false},
      {"cut on the blank before the twelfth", line(head(20, 11), 0, "", 255, " ", twelfth), 11, false},
      {"the twelfth after a tab past the cut", line(head(20, 11), 0, "", 255, " ", "\t" + twelfth), 11, false},
      {"the eleventh and twelfth wholly past the cut", line(head(20, 10), 0, "", 255, " ", "0.40 " + twelfth), 10,
       false},
      {"the row ends on the eleventh's last character, the twelfth past the cut",
       line(head(20, 10), 0, "", 255, "0.40", " " + twelfth), 11, false},
      {"the seventh to twelfth past the cut", line(head(20, 6), 0, "", 255, " ", "0.36 0.37 0.38 0.39 0.40 " + twelfth),
       6, false},
      {"blanks alone past the cut, no twelfth", line(head(20, 11), 0, "", 255, " ", "   \t "), -1, true},
      {"a short row without its twelfth", head(20, 11), -1, true},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> text = ShfText("SA" + std::string(12 * 2, ' '));
    text[9] = c.row20;  // the 20-m row
    ASSERT_EQ(text[9].substr(0, 3), "20 ");
    const std::string path = WriteShf(text);
    for (int s = 0; s < kSectors; ++s) f.He[s] = s < 6 ? 7.0f : 15.0f;
    f.Sh.fill(-1);
    BuiltInErrorLog().lines.clear();
    ASSERT_TRUE(SetSh(Context()));
    std::vector<std::string> said;
    for (int s = 0; s < kSectors; ++s) {
      if (s < 6) {
        EXPECT_NEAR(f.Sh[s], lnz(7, 5, 10, rowOf(5, s), rowOf(10, s)), 1e-6) << s;
      } else if (c.reached >= 0 && s >= c.reached) {
        EXPECT_EQ(f.Sh[s], 0.6f) << s;
        said.push_back("SetSh: Unable to interpolate He[" + std::to_string(s) + "] = 15.0 in " + path + " (104)");
        said.push_back("SetSh: Maximum value Sh=0.6 adopted (104)");
      } else {
        // Reading past a row's last value gives 0.
        const double hi = s == 11 && c.lastIsZero ? 0 : rowOf(20, s);
        EXPECT_NEAR(f.Sh[s], lnz(15, 10, 20, rowOf(10, s), hi), 1e-6) << s;
      }
    }
    EXPECT_EQ(Logged(), said);
  }
  // A row of one value cut short (the height itself) cannot be read either.
  std::vector<std::string> text = ShfText("SA");
  text[5] = std::string(250, ' ') + "5.0000000";
  WriteShf(text);
  f.He.fill(7);
  BuiltInErrorLog().lines.clear();
  ASSERT_TRUE(SetSh(Context()));
  for (float sh : f.Sh) EXPECT_EQ(sh, 0.6f);
  EXPECT_EQ(Logged().size(), 24u);
}

// The file stands in for the hill, so it gives only factors a site can
// have: an altitude factor from 0 up to 1 is the sea's; one below 0 or above that of the
// highest altitude the engine takes (1 + 0.001 x 99999.9), an increment
// outside 0 to 0.6 or a value that is no number fails the stage, with the
// file, the sector and the value named.
TEST_F(SectorFactors, TopographyFactorFileGivesOnlyFactorsASiteCanHave) {
  options.TopogMode = 1;
  site.SiteAlt = 50;
  const std::string path = testenv::TempDir() + "/hill.shf";
  const auto twelve = [](const std::string& v) {
    std::string line;
    for (int s = 0; s < kSectors; ++s) line += " " + v;
    return line;
  };
  const struct {
    const char* sa;
    float sa3;           // Sa of sector 3 when taken
    std::string refusal; // else the line said
  } altitudes[] = {
      {"0.001", 1.0f, ""},
      {"0", 1.0f, ""},  // the lowest ground, -1000 m
      {"0.999", 1.0f, ""},
      {"1.35", 1.35f, ""},
      {"100.9999", 100.9999f, ""},  // the highest altitude's own factor
      {"-0.001", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is -0.001 - must be at least 0 (101)"},
      {"-5", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is -5 - must be at least 0 (101)"},
      {"-1e30", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is -1e+30 - must be at least 0 (101)"},
      {"1000", 0, "BuildFullParams : Altitude factor of sector 3 in " + path +
                      " is 1000 - must be at most 100.9999 (101)"},
      {"1e30", 0, "BuildFullParams : Altitude factor of sector 3 in " + path +
                      " is 1e+30 - must be at most 100.9999 (101)"},
      {"101.01", 0, "BuildFullParams : Altitude factor of sector 3 in " + path +
                        " is 101.01 - must be at most 100.9999 (101)"},
      {"abc", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is abc - not a number (101)"},
      {"nan", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is nan - not a number (101)"},
      {"1e39", 0, "BuildFullParams : Altitude factor of sector 3 in " + path + " is 1e39 - not a number (101)"},
  };
  for (const auto& c : altitudes) {
    SCOPED_TRACE(c.sa);
    // Sector 3's factor among eleven of 1.
    WriteShf(ShfText("SA 1 1 1 " + std::string(c.sa) + " 1 1 1 1 1 1 1 1"));
    BuiltInErrorLog().lines.clear();
    EXPECT_EQ(Build(10), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_TRUE(Logged().empty());
      EXPECT_FLOAT_EQ(f.Sa[3], c.sa3);
      EXPECT_EQ(f.Calt[3], f.Sa[3]);
    } else {
      EXPECT_EQ(Logged(), std::vector<std::string>{c.refusal});
    }
  }

  // Rows at 5, 10 and 20 m; sector 3's increment in the 10-m row varies.
  const auto rows = [&](const std::string& row10) {
    return std::vector<std::string>{"a", "b", "c", "SA" + twelve("1"), "e", "5" + twelve("0.1"), row10,
                                    "20" + twelve("0.3")};
  };
  const struct {
    std::string row10;
    std::string refusal;
  } increments[] = {
      {"10 0.2 0.2 0.2 0.6" + twelve("0.2"), ""},
      {"10 0.2 0.2 0.2 0" + twelve("0.2"), ""},
      {"10 0.2 0.2 0.2 100" + twelve("0.2"),
       "SetSh: Topographic increment of sector 3 in " + path + " is 100 - must be at most 0.6 (104)"},
      {"10 0.2 0.2 0.2 -5" + twelve("0.2"),
       "SetSh: Topographic increment of sector 3 in " + path + " is -5 - must be at least 0 (104)"},
      {"10 0.2 0.2 0.2 x" + twelve("0.2"),
       "SetSh: Topographic increment of sector 3 in " + path + " is x - not a number (104)"},
      {"10 0.2 0.2 0.2 1e39" + twelve("0.2"),
       "SetSh: Topographic increment of sector 3 in " + path + " is 1e39 - not a number (104)"},
      {"ten" + twelve("0.2"), "SetSh: Height of a row in " + path + " is ten - not a number (104)"},
  };
  Engine().ErrorCode = 104;
  for (const auto& c : increments) {
    SCOPED_TRACE(c.row10);
    WriteShf(rows(c.row10));
    f.He.fill(7);
    f.Sh.fill(-1);
    BuiltInErrorLog().lines.clear();
    EXPECT_EQ(SetSh(Context()), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_TRUE(Logged().empty());
      for (float sh : f.Sh) EXPECT_TRUE(sh >= 0 && sh <= 0.6f) << sh;
    } else {
      EXPECT_EQ(Logged(), std::vector<std::string>{c.refusal});
    }
  }

  // Below the first row the increment is extrapolated, but no further than
  // the increments a file holds: 0.5 at 5 m and 0.1 at 10 m give 1.43 at
  // 0.5 m by the line in ln z, held to 0.6; rising the other way, below 0,
  // held to 0.
  WriteShf({"a", "b", "c", "SA", "e", "5" + twelve("0.5"), "10" + twelve("0.1")});
  f.He.fill(0.5f);
  ASSERT_TRUE(SetSh(Context()));
  for (float sh : f.Sh) EXPECT_FLOAT_EQ(sh, 0.6f);
  WriteShf({"a", "b", "c", "SA", "e", "5" + twelve("0.1"), "10" + twelve("0.5")});
  ASSERT_TRUE(SetSh(Context()));
  for (float sh : f.Sh) EXPECT_EQ(sh, 0.0f);
}

// A site file may name any path as its topography-factor file: a device, a
// FIFO or a file far larger than any table is refused at once, not read
// without end or waited on.
TEST_F(SectorFactors, TopographyFactorFileMustBeARegularTable) {
  options.TopogMode = 1;
  const std::string fifo = testenv::TempDir() + "/shf.fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = testenv::TempDir() + "/big.shf";
  {
    std::ofstream out(big);
    out << std::string((1 << 20) + 1, ' ');
  }
  for (const std::string& path : {std::string("/dev/zero"), fifo, big}) {
    site.ShFile = path;
    BuiltInErrorLog().lines.clear();
    ASSERT_TRUE(Build(10)) << path;
    EXPECT_EQ(Logged().front(), "OpenSHF: Unable to open " + path + " (101)");
    f.He.fill(7);
    SetSh(Context());
    for (float sh : f.Sh) EXPECT_EQ(sh, 0.6f) << path;
  }
  std::filesystem::remove(fifo);
}

TEST_F(SectorFactors, DesignGuideStepSearch) {
  // Default site: 1 km country, then sea. The mean is set by the country
  // step with its fetch factor, the one-second gust by the sea.
  ASSERT_TRUE(Build(10));
  SetEffectiveHeights(Context(), Height(10));
  SetSh(Context());
  SetDGFactors(Context());
  const float h = 2210, z = 10;
  const double country = RoughnessRatio(h, 0.03f) * MeanProfile(h, 0.03f, z) * f.DGTable[0][0];
  EXPECT_EQ(f.DGMeanStep[0], 0);
  EXPECT_NEAR(f.DGMeanFac[0], country, 1e-5);
  EXPECT_EQ(f.DGStep[0], 1);
  const double seaGust = RoughnessRatio(h, 0.003f) * MeanProfile(h, 0.003f, z) * GustFactor(h, 0.003f, z, 1);
  EXPECT_NEAR(f.DGGustFac[0], seaGust, 1e-5);
  EXPECT_NEAR(f.DGTurbFac[0], (seaGust - country) / 3.44, 1e-5);
  for (float d : f.DGDuration) EXPECT_EQ(d, 1.0f);

  // The gust duration of a diagonal at the sector's mean speed.
  SetDGDurations(Context(), Diagonal(20));
  EXPECT_NEAR(f.DGDuration[8], 4.5 * 20 / (country * 25), 1e-5);
}

TEST_F(SectorFactors, DesignGuideSearchEndsAtTheLastStep) {
  // Sea and country by turns, 1 km each, out to the far field at step 19:
  // no pair of steps stops the search for a 50 m high gust.
  for (int k = 0; k < kSteps; ++k) {
    site.Categories[0][k] = k % 2 ? 2 : 0;
    site.Fetches[0][k] = k == kSteps - 1 ? 200 : float(k + 1);
  }
  ASSERT_TRUE(Build(50));
  f.He.fill(50);
  f.Sh.fill(0);
  f.DGDuration.fill(1);
  SelectDGSteps(Context());
  EXPECT_EQ(f.DGStep[0], 19);
  EXPECT_NEAR(f.DGGustFac[0], MeanProfile(2550, 0.03f, 50) * GustFactor(2550, 0.03f, 50, 1), 1e-5);
}

TEST_F(SectorFactors, TerrainFactorsByDistance) {
  dist.ToSea.fill(2);
  dist.InTown.fill(0);
  dist.ToSea[1] = 10;
  dist.InTown[1] = 3;
  f.He.fill(10);
  f.Sh.fill(0.1f);
  const CalcContext c{site, options, dist, f};
  SetFetchFactors(c);
  SetGustPeakFactors(c, Diagonal(50));
  SetTerrainFactors(c);
  EXPECT_FLOAT_EQ(f.Sc[0], ScFactor(2000, 10));
  EXPECT_EQ(f.Tc[0], 1.0f);
  EXPECT_EQ(f.Tt[0], 1.0f);
  EXPECT_FLOAT_EQ(f.Tc[1], TcFactor(3000, 10));
  EXPECT_FLOAT_EQ(f.Tt[1], TtFactor(3000, 10));
  EXPECT_FLOAT_EQ(f.gt[1], GustPeakFactor(10, 50));
  const double sb = double(f.Sc[1]) * f.Tc[1] * (double(f.gt[1]) * f.St[1] * f.Tt[1] + 1.1);
  EXPECT_NEAR(f.Sb[1], sb, 1e-6);
  EXPECT_NEAR(f.BSMeanFac[1], double(f.Sc[1]) * f.Tc[1] * 1.1, 1e-6);
  EXPECT_NEAR(f.BSTurbFac[1], double(f.Sc[1]) * f.Tc[1] * f.St[1] * f.Tt[1], 1e-6);
}

TEST_F(SectorFactors, EnFactorsAndTheirRange) {
  dist.ToSea.fill(150);  // beyond the charts: read at 100 km
  dist.InTown.fill(0);
  dist.InTown[1] = 30;  // read at 20 km
  f.He.fill(10);
  f.He[2] = 250;  // above the charts
  Engine().ErrorCode = 114;
  const PerSector<bool> inside = SetENFactors({site, options, dist, f});
  EXPECT_TRUE(inside[0]);
  EXPECT_FLOAT_EQ(f.Cr[0], ENCr(100000, 10));
  EXPECT_EQ(f.CrT[0], 1.0f);
  EXPECT_FLOAT_EQ(f.CrT[1], ENCrT(20000, 10));
  EXPECT_FLOAT_EQ(f.kIT[1], ENkIT(20000, 10));
  bool changes = false;
  EXPECT_FLOAT_EQ(f.CeT[1], ENCeT(changes, 20000, 10));
  EXPECT_NE(f.CsZone[0], ' ');

  EXPECT_FALSE(inside[2]);
  for (float v : {f.Cr[2], f.CrT[2], f.Iv[2], f.kIT[2], f.Ce[2], f.CeT[2]}) EXPECT_EQ(v, -1.0f);
  EXPECT_EQ(f.CsZone[2], ' ');
  EXPECT_EQ(Logged(), std::vector<std::string>{"SetENFactors : Height out of range - EN values set to 0 (114)"});
}

}  // namespace
