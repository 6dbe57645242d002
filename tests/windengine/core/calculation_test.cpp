#include "windengine/calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "windengine/bsfactors.h"

namespace {

using namespace windengine;

class Calculation : public enginetest::EngineTest {
 protected:
  TSiteRecord& Site() { return Engine().CurrentSite; }
  TCalcOptions& Options() { return Engine().EngineOptions; }
  const TWindResults& Results() { return Engine().Results; }
  const TCalcFactors& Factors() { return Engine().Factors; }
  // Every sector: town to `town` km (none for 0), country to `sea` km, then
  // sea to 200 km.
  void Terrain(float town, float sea) {
    for (int s = 0; s < kSectors; ++s) {
      auto& c = Site().Categories[s];
      auto& f = Site().Fetches[s];
      c.fill(0);
      f.fill(200);
      const int k = town > 0 ? 1 : 0;
      if (town > 0) {
        c[0] = 4;
        f[0] = town;
      }
      c[k] = 2;
      f[k] = sea;
    }
  }
};

// A topography-factor file whose altitude factors are all `sa`, its
// increments 0.1; the site keeps at most 40 characters of its path.
std::string WriteShf(const std::string& name, const std::string& sa) {
  const std::string path = testenv::TempDir() + "/" + name;
  std::ofstream out(path);
  out << "Topography factors\r\nof a test hill\r\n\r\nSA";
  for (int s = 0; s < kSectors; ++s) out << " " << sa;
  out << "\r\nz  Sh by sector\r\n";
  for (int z : {1, 100}) {
    out << z;
    for (int s = 0; s < kSectors; ++s) out << " 0.1";
    out << "\r\n";
  }
  return path;
}

void ExpectRelative(double actual, double expected, const char* what, double tolerance = 3e-6) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// One sector worked by hand from the formulas of BS 6399-2 and of
// EN 1991-1-4 with the UK National Annex. Every sector of the site alike:
// basic speeds 22 (BS) and 23.3 m/s (EN), site altitude 60 m, obstructions
// 5 m high at 20 m, 1 km of country then sea, and a hill crest 30 m above
// its base at 40 m, upwind slope 200 m, downwind slope 1000 m, with the site
// 50 m upwind of the crest. Building 12 m high, diagonal 20 m. Sector 3
// (east, Sd 0.74).
TEST_F(Calculation, OneSectorWorkedByHand) {
  TSiteRecord& site = Site();
  site.BaseV = 22;
  site.ENukV = 23.3f;
  site.SiteAlt = 60;
  site.ObsHt.fill(5);
  site.ObsSep.fill(20);
  site.CrestHt.fill(30);
  site.UpwLen.fill(200);
  site.DnwLen.fill(1000);
  site.CrestX.fill(-50);
  site.BaseAlt.fill(40);
  ASSERT_TRUE(ArxCalculate(Diagonal(20), Height(12)));
  const TCalcFactors& f = Factors();
  const TWindResults& r = Results();
  const int s = 3;

  // Sp = 1 (Q = 0.02), Ss = 1 (all year), Sd = 0.74.
  EXPECT_FLOAT_EQ(f.Sp, 1.0f);
  EXPECT_FLOAT_EQ(f.Ss, 1.0f);
  EXPECT_FLOAT_EQ(f.Sd[s], 0.74f);
  // A hill: Sa from its base, 1 + 0.001 x 40. Above 10 m the EN altitude
  // factor is 1 + 0.04 (10 / 12)^0.2.
  const double Sa = 1.04, Calt = 1.0385677;
  ExpectRelative(f.Sa[s], Sa, "Sa");
  ExpectRelative(f.Calt[s], Calt, "Calt");
  // Zd = min(1.2 x 5 - 0.2 x 20, 0.8 x 5) = 2; He = 12 - 2 = 10.
  ExpectRelative(f.Zd[s], 2, "Zd");
  ExpectRelative(f.He[s], 10, "He");
  ExpectRelative(r.He[s], 10, "He of the results");
  // Slope 30 / 200 = 0.15 (not steep: Le = Lu = 200); t = 10 / 200 = 0.05;
  // A = 0.1552 t^4 - 0.8575 t^3 + 1.8133 t^2 - 1.9115 t + 1.0124 = 0.9212520;
  // upwind B = 0.3542 t^2 - 1.0577 t + 2.6456 = 2.5936005;
  // s = A exp(B X / Lu) = 0.9212520 exp(2.5936005 x -0.25) = 0.4817058;
  // Sh = 2 x 0.15 x s.
  const double Sh = 2 * 0.15 * 0.4817058;
  ExpectRelative(f.Sh[s], Sh, "Sh");
  // Sc at 1 km from the sea, 10 m: sea-to-country fetch factor
  // d = 1.122430; country 1.003877 x d = 1.126781; sea
  // 1.003203 x 1.211 x 1.835 / 1.829649 = 1.218432; Sc the smaller.
  const double Sc = 1.126781;
  ExpectRelative(f.Sc[s], Sc, "Sc");
  // St: means Mc = 1.126781, Ms = 1.214878; one-second gusts
  // Gc = 1.814927, Gs = 1.779481; (min G - min M) / 3.44 / min M.
  const double St = (1.779481 - 1.126781) / 3.44 / 1.126781;
  ExpectRelative(f.St[s], St, "St");
  EXPECT_EQ(f.Tc[s], 1.0f);
  EXPECT_EQ(f.Tt[s], 1.0f);
  // gt = 0.42 ln(20000 Sc(30 km, 10 m) / a), Sc(30 km, 10 m) = 1.055663:
  // 3.51 for a = 5 m, held at 3.44; 2.9240080 for a = 20 m.
  const double gt5 = 3.44, gt20 = 0.42 * std::log(20000 * 1.055663 / 20);
  ExpectRelative(f.gt[s], gt20, "gt");
  const double Sb5 = Sc * (gt5 * St + 1 + Sh), Sb20 = Sc * (gt20 * St + 1 + Sh);
  ExpectRelative(f.Sb[s], Sb20, "Sb");

  // BS: Sp Ss Sa Sd Vb = 1.04 x 0.74 x 22 = 16.9312 m/s times the factor.
  const double bs = Sa * 0.74 * 22;
  ExpectRelative(r.BSMean[s], bs * Sc * (1 + Sh), "BSMean");  // 21.83472
  ExpectRelative(r.BSTurb[s], bs * Sc * St, "BSTurb");        // 3.21250
  ExpectRelative(r.BSGust[s], bs * Sb5, "BSGust");            // 32.88571
  ExpectRelative(r.BSDirVal[s], bs * Sb20, "BSDirVal");       // 31.22809
  // Standard method: the largest Sa + 0.6 Sh against 1 + 0.001 x 60, and
  // Sb of the country at 1 km and 10 m, Sc (1 + 3.44 St).
  const double stdSa = std::max(1.06, Sa + 0.6 * Sh), stdSb = Sc * (1 + 3.44 * St);
  ExpectRelative(f.BiggestSa, stdSa, "BiggestSa");
  ExpectRelative(f.StdSb, stdSb, "StdSb");
  ExpectRelative(r.BSStdVal, stdSa * stdSb * 22, "BSStdVal");  // 44.10899
  EXPECT_EQ(r.StdSite, "Site is in country, nearest distance to sea = 1.00km.");
  // Size effect: 10 m lies above the sea curve's 4.8725 x 1^0.641 m, so
  // k = 0.33: Ca = 1 - (ln 20 - ln 5) x 0.33 / (ln 1000 - ln 5).
  const double Ca = 1 - std::log(4.0) * 0.33 / std::log(200.0);
  ExpectRelative(CalcStdCa(), Ca, "standard Ca");
  ExpectRelative(CalcHybCa(s), Ca, "hybrid Ca");

  // EN: 1000 m from the sea, log10 of 1 km = 0 is a third of the way from
  // row 33 (-0.01) to row 34 (0.02) of the charts; 10 m is column 35.
  // Cr: 1.0900 and 1.0881; Ce: 2.7431 and 2.7336; Iv 0.1731 in both.
  const double Cr = 1.0900 + (1.0881 - 1.0900) / 3, Ce = 2.7431 + (2.7336 - 2.7431) / 3, Iv = 0.1731;
  ExpectRelative(f.Cr[s], Cr, "Cr");
  ExpectRelative(f.Ce[s], Ce, "Ce");
  ExpectRelative(f.Iv[s], Iv, "Iv");
  for (float town : {f.CrT[s], f.kIT[s], f.CeT[s]}) EXPECT_EQ(town, 1.0f);
  EXPECT_EQ(r.CsZone[s], 'B');  // ce still changes with the distance
  // Calt Sd ENukV = 1.0385677 x 0.74 x 23.3 = 17.90699 m/s.
  const double en = Calt * 0.74 * 23.3;
  const double mean = en * (1 + Sh) * Cr;
  ExpectRelative(r.ENMean[s], mean, "ENMean");                                       // 22.32630
  ExpectRelative(r.ENTurb[s], mean * Iv / (1 + Sh), "ENTurb");                       // 3.37671
  ExpectRelative(r.ENGust[s], std::sqrt(Ce) * en * (1 + Sh + 0.6) / 1.6, "ENGust");  // 32.31814

  EXPECT_TRUE(Logged().empty());
}

// The default site, 1 km of country then sea on every side, at 10 m with a
// diagonal of 10 m, recorded once. Reviewed: every BS and EN value is the
// sector-8 value times the sector's direction factor; Sb 1.779 (a = 5 m)
// and 1.737 (10 m) agree with the standard's table for 1 km at 10 m;
// ENGust and BSGust lie within 2 % of each other, ENTurb / ENMean is Iv
// 0.173 and BSTurb / BSMean is St 0.168; the EN design-guide values equal
// the BS ones (26.5 / 1.06 = 25); the design-guide gust for the diagonal
// lies a little under the one-second gust (durations 1.6 to 2.2 s).
TEST_F(Calculation, DefaultSiteAllSectors) {
  struct Row {
    float BSMean, BSTurb, BSGust, BSDirVal, ENMean, ENTurb, ENGust, BSDGMean, BSDGGust, BSDGVal, ENDGVal;
  };
  const Row rows[kSectors] = {
      {21.9722f, 3.6999f, 34.6999f, 33.8679f, 22.5172f, 3.8977f, 34.2145f, 21.9853f, 34.7106f, 33.7473f, 33.7473f},
      {20.5638f, 3.4627f, 32.4755f, 31.6969f, 21.0738f, 3.6479f, 32.0213f, 20.5760f, 32.4856f, 31.5006f, 31.5006f},
      {20.5638f, 3.4627f, 32.4755f, 31.6969f, 21.0738f, 3.6479f, 32.0213f, 20.5760f, 32.4856f, 31.5006f, 31.5006f},
      {20.8455f, 3.5102f, 32.9204f, 32.1311f, 21.3625f, 3.6978f, 32.4599f, 20.8578f, 32.9306f, 31.9495f, 31.9495f},
      {20.5638f, 3.4627f, 32.4755f, 31.6969f, 21.0738f, 3.6479f, 32.0213f, 20.5760f, 32.4856f, 31.5006f, 31.5006f},
      {22.5356f, 3.7948f, 35.5896f, 34.7363f, 23.0946f, 3.9977f, 35.0918f, 22.5490f, 35.6006f, 34.6475f, 34.6475f},
      {23.9441f, 4.0319f, 37.8140f, 36.9073f, 24.5380f, 4.2475f, 37.2851f, 23.9583f, 37.8257f, 36.9018f, 36.9018f},
      {26.1977f, 4.4114f, 41.3729f, 40.3809f, 26.8474f, 4.6473f, 40.7942f, 26.2132f, 41.3857f, 40.5192f, 40.5192f},
      {28.1695f, 4.7435f, 44.4870f, 43.4204f, 28.8682f, 4.9971f, 43.8648f, 28.1862f, 44.5008f, 43.6941f, 43.6941f},
      {27.8878f, 4.6960f, 44.0422f, 42.9862f, 28.5795f, 4.9471f, 43.4261f, 27.9044f, 44.0558f, 43.2400f, 43.2400f},
      {25.6343f, 4.3165f, 40.4832f, 39.5125f, 26.2701f, 4.5474f, 39.9169f, 25.6495f, 40.4957f, 39.6137f, 39.6137f},
      {23.0990f, 3.8896f, 36.4794f, 35.6047f, 23.6719f, 4.0976f, 35.9691f, 23.1127f, 36.4907f, 35.5486f, 35.5486f},
  };
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults& r = Results();
  for (int s = 0; s < kSectors; ++s) {
    const Row& e = rows[s];
    const float got[] = {r.BSMean[s], r.BSTurb[s],   r.BSGust[s],   r.BSDirVal[s], r.ENMean[s], r.ENTurb[s],
                         r.ENGust[s], r.BSDGMean[s], r.BSDGGust[s], r.BSDGVal[s],  r.ENDGVal[s]};
    const float want[] = {e.BSMean, e.BSTurb,   e.BSGust,   e.BSDirVal, e.ENMean, e.ENTurb,
                          e.ENGust, e.BSDGMean, e.BSDGGust, e.BSDGVal,  e.ENDGVal};
    for (std::size_t k = 0; k < std::size(got); ++k)
      EXPECT_NEAR(got[k], want[k], 1e-4f) << "sector " << s << " value " << k;
    EXPECT_EQ(r.CsZone[s], 'B');
    EXPECT_NEAR(r.BSGust[s] / UKDirectionFactors[s], rows[8].BSGust, 1e-3f);
  }
  EXPECT_NEAR(r.BSStdVal, 44.4870f, 1e-4f);
  EXPECT_EQ(r.StdSite, "Site is in country, nearest distance to sea = 1.00km.");
  EXPECT_NEAR(CalcStdCa(), 1 - std::log(2.0) * 0.33 / std::log(200.0), 1e-6);
}

// A refused or failed calculation leaves the results, the factors and the
// distances as the last successful one left them.
TEST_F(Calculation, FailuresLeaveTheLastResults) {
  using Edit = std::function<void(TSiteRecord&, TCalcOptions&)>;
  struct Case {
    const char* what;
    Edit edit;
    float a, H;
    std::vector<std::string> messages;
  };
  const Edit none = [](TSiteRecord&, TCalcOptions&) {};
  const auto Repeat = [](const std::string& text, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += text;
    return out;
  };
  const Edit noBaseV = [](TSiteRecord& s, TCalcOptions&) { s.BaseV = -99; };
  const Edit descending = [](TSiteRecord& s, TCalcOptions&) {
    s.Fetches[4][0] = 5;
    s.Fetches[4][1] = 3;
  };
  const Edit category9 = [](TSiteRecord& s, TCalcOptions&) { s.Categories[7][0] = 9; };
  const Edit season = [](TSiteRecord&, TCalcOptions& o) { o.Season = 7; };
  const Edit month = [](TSiteRecord&, TCalcOptions& o) {
    o.Season = 3;
    o.StartMonth = 12;
  };
  const Edit cliff = [](TSiteRecord& s, TCalcOptions&) {
    s.CrestHt[2] = 10;
    s.UpwLen[2] = 0;
  };
  // A topography file's altitude factors far past any site's (3.4e35 would
  // carry the speeds past what a single holds; at 1e19 the speeds would
  // hold but their pressures not) are refused before anything is worked.
  const std::string hugeFactors = WriteShf("huge.shf", "3.4e35");
  const std::string largeFactors = WriteShf("large.shf", "1e19");
  const Edit hillSpeeds = [&](TSiteRecord& s, TCalcOptions& o) {
    s.BaseV = 999.9f;
    s.ShFile = hugeFactors;
    o.TopogMode = 1;
  };
  const Edit hillPressures = [&](TSiteRecord& s, TCalcOptions& o) {
    s.ShFile = largeFactors;
    o.TopogMode = 1;
    o.Units = 1;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string notBuilt = "ArxCalculate: Failed to build full parameters (101)";
  const std::string floatingPoint = "ArxCalculate: Exception - Invalid floating point operation (105)";
  const Case cases[] = {
      {"negative height", none, 5, -0.1f, {"ArxCalculate: Height negative (31)"}},
      {"zero diagonal", none, 0, 10, {"ArxCalculate: Diagonal dimension zero or negative (32)"}},
      {"negative diagonal", none, -3, 10, {"ArxCalculate: Diagonal dimension zero or negative (32)"}},
      {"BS speed of a site file without it", noBaseV, 5, 10, {"ArxCalculate: Basic wind speed zero or negative (33)"}},
      {"fetch edges not ascending", descending, 5, 10,
       {"BuildFullParams : Exception [Fetches] 4=\"5,3" + Repeat(",200", 18) +
            "\": \"3\" is below the fetch before it (101)",
        notBuilt}},
      {"category past the tables", category9, 5, 10,
       {"BuildFullParams : Exception [Categories] 7=\"9" + Repeat(",0", 19) + "\": \"9\" is out of range (101)",
        notBuilt}},
      {"season", season, 5, 10, {"BuildFullParams : Season out of range (101)", notBuilt}},
      {"start month", month, 5, 10, {"BuildFullParams : Start month out of range (101)", notBuilt}},
      {"hill without an upwind slope", cliff, 5, 10,
       {"ArxCalculate: Upwind length of sector 2 is 0 m - must be above 0 m (34)"}},
      {"height not a number", none, 5, nan, {floatingPoint}},
      {"speeds past a single", hillSpeeds, 5, 10,
       {"BuildFullParams : Altitude factor of sector 0 in " + hugeFactors +
            " is 3.4e+35 - must be at most 100.9999 (101)",
        notBuilt}},
      {"pressures past a single", hillPressures, 5, 10,
       {"BuildFullParams : Altitude factor of sector 0 in " + largeFactors +
            " is 1e+19 - must be at most 100.9999 (101)",
        notBuilt}},
  };
  Engine().DGmode = true;
  Site().ObsHt.fill(5);
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults results = Results();
  const TCalcFactors factors = Factors();
  // A distance written since, as the control's writers do.
  Engine().CurrentDistances.ToSea[0] = 55;
  const TSectorDistances distances = Engine().CurrentDistances;
  const TSiteRecord site = Site();
  for (const Case& c : cases) {
    Site() = site;
    Options() = DefaultOptions;
    c.edit(Site(), Options());
    BuiltInErrorLog().lines.clear();
    EXPECT_FALSE(ArxCalculate(Diagonal(c.a), Height(c.H))) << c.what;
    EXPECT_EQ(Logged(), c.messages) << c.what;
    EXPECT_TRUE(Results() == results) << c.what;
    EXPECT_TRUE(Factors() == factors) << c.what;
    EXPECT_TRUE(Engine().CurrentDistances == distances) << c.what;
  }
  // A calculation that succeeds recomputes the distances.
  Site() = site;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  EXPECT_EQ(Engine().CurrentDistances.ToSea[0], 1.0f);
}

// Every value of the site at the edge of the site editor's limits that
// raises the speeds most: the results are large but numbers. Sa = 1 +
// 0.001 x 99999.9 = 100.9999; Sp for a risk of 0.00001 = sqrt((5 - ln(-ln
// 0.99999)) / (5 - ln(-ln 0.98))) = sqrt(16.5129 / 8.9020) = 1.36196.
TEST_F(Calculation, EveryValueAtTheEdgeOfItsLimitsCalculates) {
  TSiteRecord& site = Site();
  site.BaseV = 999.9f;
  site.ENukV = 999.9f;
  site.SiteAlt = 99999.9f;
  site.Risk = 0.00001f;
  site.ObsHt.fill(999.99f);
  site.ObsSep.fill(0.1f);
  // Crests on the highest base and on the lowest ground (Sa 1, the sea's).
  site.CrestHt[1] = site.CrestHt[2] = 1;
  site.BaseAlt[1] = 99999.9f;
  site.BaseAlt[2] = -1000;
  Options().Units = 1;
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(0)));
  ExpectRelative(Factors().Sa[0], 100.9999, "Sa");
  ExpectRelative(Factors().Sa[1], 100.9999, "Sa of the highest base");
  EXPECT_EQ(Factors().Sa[2], 1.0f);
  ExpectRelative(Factors().Sp, 1.36196, "Sp", 2e-5);
  const TWindResults& r = Results();
  EXPECT_TRUE(std::isfinite(r.BSStdVal));
  EXPECT_GT(r.BSStdVal, 1e10f);
  for (const auto* values : {&r.BSMean, &r.BSTurb, &r.BSGust, &r.BSDirVal, &r.ENMean, &r.ENTurb, &r.ENGust,
                             &r.BSDGMean, &r.BSDGTurb, &r.BSDGGust, &r.BSDGVal, &r.ENDGMean, &r.ENDGTurb,
                             &r.ENDGGust, &r.ENDGVal})
    for (float v : *values) EXPECT_TRUE(std::isfinite(v));
}

// Every value the calculation reads that lies outside the limits the
// editor and the puts keep fails the calculation, named with its sector and
// its limits, whatever put it there; the last results stay. Distances come
// from the fetches and are named at the stage that works them out.
TEST_F(Calculation, ValuesOutsideTheirLimitsFailNamed) {
  struct Case {
    const char* what;
    std::function<void(TSiteRecord&)> edit;
    std::string said;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"BS speed", [](TSiteRecord& s) { s.BaseV = 5000; },
       "ArxCalculate: BS basic wind speed is 5000 m/s - must be at most 999.9 m/s (34)"},
      {"EN speed", [](TSiteRecord& s) { s.ENukV = 1000; },
       "ArxCalculate: EN basic wind speed is 1000 m/s - must be at most 999.9 m/s (34)"},
      {"EN speed infinite", [&](TSiteRecord& s) { s.ENukV = inf; },
       "ArxCalculate: EN basic wind speed is inf m/s - must be at most 999.9 m/s (34)"},
      {"risk 1", [](TSiteRecord& s) { s.Risk = 1; }, "ArxCalculate: Risk is 1 - must be below 1 (34)"},
      {"risk -0.5", [](TSiteRecord& s) { s.Risk = -0.5f; }, "ArxCalculate: Risk is -0.5 - must be above 0 (34)"},
      {"site altitude", [](TSiteRecord& s) { s.SiteAlt = 100000; },
       "ArxCalculate: Site altitude is 100000 m - must be at most 99999.9 m (34)"},
      {"site altitude below any ground", [](TSiteRecord& s) { s.SiteAlt = -1000.5f; },
       "ArxCalculate: Site altitude is -1000.5 m - must be at least -1000 m (34)"},
      {"base altitude", [](TSiteRecord& s) { s.BaseAlt[3] = 1e30f; },
       "ArxCalculate: Base altitude of sector 3 is 1e+30 m - must be at most 99999.9 m (34)"},
      {"base altitude below any ground", [](TSiteRecord& s) { s.BaseAlt[9] = -1001; },
       "ArxCalculate: Base altitude of sector 9 is -1001 m - must be at least -1000 m (34)"},
      {"obstruction height", [](TSiteRecord& s) { s.ObsHt[11] = -2; },
       "ArxCalculate: Obstruction height of sector 11 is -2 m - must be at least 0 m (34)"},
      {"obstruction spacing", [](TSiteRecord& s) { s.ObsSep[6] = 10000; },
       "ArxCalculate: Obstruction spacing of sector 6 is 10000 m - must be at most 9999.9 m (34)"},
      {"crest below its base", [](TSiteRecord& s) { s.CrestHt[4] = -0.5f; },
       "ArxCalculate: Crest height of sector 4 is -0.5 m - must be at least 0 m (34)"},
      {"crest not a number", [](TSiteRecord& s) { s.CrestHt[2] = std::nanf(""); },
       "ArxCalculate: Crest height of sector 2 is not a number - must be at least 0 m (34)"},
      {"crest infinite", [&](TSiteRecord& s) { s.CrestHt[10] = inf; },
       "ArxCalculate: Crest height of sector 10 is inf m - must be finite (34)"},
      // The slopes of a crest (crest 0, no hill, is another test's).
      {"upwind slope of none",
       [](TSiteRecord& s) {
         s.CrestHt[1] = 10;
         s.UpwLen[1] = 0;
       },
       "ArxCalculate: Upwind length of sector 1 is 0 m - must be above 0 m (34)"},
      {"upwind slope negative",
       [](TSiteRecord& s) {
         s.CrestHt[7] = 0.01f;
         s.UpwLen[7] = -0.1f;
       },
       "ArxCalculate: Upwind length of sector 7 is -0.1 m - must be above 0 m (34)"},
      {"downwind slope negative",
       [](TSiteRecord& s) {
         s.CrestHt[0] = 10;
         s.DnwLen[0] = -1;
       },
       "ArxCalculate: Downwind length of sector 0 is -1 m - must be at least 0 m (34)"},
      {"downwind slope infinite",
       [&](TSiteRecord& s) {
         s.CrestHt[5] = 10;
         s.DnwLen[5] = inf;
       },
       "ArxCalculate: Downwind length of sector 5 is inf m - must be finite (34)"},
      {"the first value outside is the one named",
       [](TSiteRecord& s) {
         s.ObsSep[2] = 0;
         s.CrestHt[1] = 10;
         s.UpwLen[1] = -5;
         s.BaseAlt[8] = 2e5f;
         s.SiteAlt = -1001;
       },
       "ArxCalculate: Site altitude is -1001 m - must be at least -1000 m (34)"},
      {"terrain past 200 km",
       [](TSiteRecord& s) {
         s.Categories[5].fill(0);
         s.Categories[5][0] = 2;
         s.Fetches[5].fill(250);
       },
       "ArxCalculate: Distance to sea of sector 5 is 250 km - must be at most 200 km (102)"},
  };
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults results = Results();
  const TCalcFactors factors = Factors();
  const TSectorDistances distances = Engine().CurrentDistances;
  const TSiteRecord site = Site();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site() = site;
    c.edit(Site());
    const TSiteRecord edited = Site();
    BuiltInErrorLog().lines.clear();
    EXPECT_FALSE(ArxCalculate(Diagonal(10), Height(10)));
    EXPECT_EQ(Logged(), std::vector<std::string>{c.said});
    EXPECT_TRUE(Results() == results);
    EXPECT_TRUE(Factors() == factors);
    EXPECT_TRUE(Engine().CurrentDistances == distances);
    // (a value that is not a number is never equal, even to itself)
    if (c.what != std::string("crest not a number")) {
      EXPECT_TRUE(Site() == edited);
    }
  }
}

// The hill is read only in the internal topography mode, and its slopes
// only where it has a crest: with topography off or taken from a factor
// file, or in a sector without a crest, values nothing reads (lengths of 0
// or -1, as a host puts in fields it does not use) give the gusts of sound
// ones; a sector without a crest has no topographic increment.
TEST_F(Calculation, HillValuesNotReadDoNotStopTheCalculation) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::string factorFile = WriteShf("unread.shf", "1.05");
  const struct {
    const char* what;
    float crest, upwind, downwind;
    bool internal;  // also in the internal mode (a sector without a crest)
  } hills[] = {
      {"slopes of none", 0, 0, -1, true},
      {"slopes negative", 0, -5, -1e30f, true},
      {"slopes not numbers", 0, nan, inf, true},
      {"crest below its base", -5, 0, -1, false},
      {"crest not a number", nan, 0, 0, false},
  };
  Engine().DGmode = true;
  // A real hill in the even sectors, none in the odd ones.
  for (int s = 0; s < kSectors; s += 2) {
    Site().CrestHt[s] = 30;
    Site().UpwLen[s] = 200;
    Site().DnwLen[s] = 1000;
    Site().CrestX[s] = -50;
  }
  Site().ShFile = factorFile;
  const TSiteRecord site = Site();
  for (std::uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE("topography mode " + std::to_string(mode));
    Site() = site;
    Options().TopogMode = mode;
    ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
    const TWindResults sound = Results();
    if (mode == 0) {
      for (int s = 1; s < kSectors; s += 2) EXPECT_EQ(Factors().Sh[s], 0.0f);
    }
    for (const auto& hill : hills) {
      if (mode == 0 && !hill.internal) continue;
      SCOPED_TRACE(hill.what);
      Site() = site;
      // Only the sectors without a crest in the internal mode; every one
      // where nothing reads the hill.
      for (int s = mode == 0 ? 1 : 0; s < kSectors; s += mode == 0 ? 2 : 1) {
        Site().CrestHt[s] = hill.crest;
        Site().UpwLen[s] = hill.upwind;
        Site().DnwLen[s] = hill.downwind;
      }
      BuiltInErrorLog().lines.clear();
      EXPECT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
      EXPECT_TRUE(Logged().empty()) << Logged().front();
      EXPECT_TRUE(Results() == sound);
      if (mode == 0) {
        for (int s = 1; s < kSectors; s += 2) EXPECT_EQ(Factors().Sh[s], 0.0f);
      }
    }
  }
}

// Ground below the sea gives the sea's altitude factor, never less: a crest
// on a base 0.5, 500, 999 or 1000 m below the sea gives Sa = Calt = 1 and
// the same values as the crest on a base at sea level. A base above the sea
// still raises them: 40 m gives Sa = 1 + 0.001 x 40 = 1.04.
TEST_F(Calculation, GroundBelowTheSeaGivesTheSeaLevelAltitudeFactor) {
  Engine().DGmode = true;
  Site().CrestHt.fill(10);
  Site().UpwLen.fill(200);
  Site().BaseAlt.fill(0);
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(20)));
  const TWindResults sea = Results();
  for (float base : {-0.5f, -500.0f, -999.0f, -1000.0f}) {
    SCOPED_TRACE(base);
    Site().BaseAlt.fill(base);
    ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(20)));
    for (int s = 0; s < kSectors; ++s) {
      EXPECT_EQ(Factors().Sa[s], 1.0f);
      EXPECT_EQ(Factors().Calt[s], 1.0f);
    }
    EXPECT_TRUE(Results() == sea);
  }
  Site().BaseAlt.fill(40);
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(20)));
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_FLOAT_EQ(Factors().Sa[s], 1.04f);
    EXPECT_FLOAT_EQ(Results().BSGust[s], 1.04f * sea.BSGust[s]);
  }
}

// Site files saved from the terrain analysis on the Fens hold the highest
// ground within the range as it was, a few metres below the sea: such a
// site calculates with the sea's altitude factor, as one at sea level.
TEST_F(Calculation, ASiteOnLandBelowTheSeaCalculatesAsAtSeaLevel) {
  Engine().DGmode = true;
  Site().SiteAlt = 0;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  const TWindResults sea = Results();
  for (float alt : {-2.5f, -999.0f, -1000.0f}) {
    SCOPED_TRACE(alt);
    Site().SiteAlt = alt;
    BuiltInErrorLog().lines.clear();
    ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
    EXPECT_TRUE(Logged().empty());
    for (int s = 0; s < kSectors; ++s) EXPECT_EQ(Factors().Sa[s], 1.0f);
    EXPECT_EQ(Factors().BiggestSa, 1.0f);
    EXPECT_TRUE(Results() == sea);
  }
}

// A hill typed by hand as the editor takes it: the escarpment's downwind
// fit turns negative past the range it was made on, and the site beside a
// steep escarpment lies far more effective lengths behind the crest than
// the cut-off at 3.5 downwind lengths knows. Such a hill leaves the wind as
// on the flat site (its base at the site's altitude, so that only the
// increment differs); a real hill, the site on its upwind slope, raises it.
TEST_F(Calculation, HillsNeverLowerTheWind) {
  Engine().DGmode = true;
  Options().Obstructions = false;  // the hill's increment at the building's height, 10 m
  Site().SiteAlt = 40;
  Site().BaseAlt.fill(40);
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  const TWindResults flat = Results();
  const struct Hill {
    float crest, position, upwind, downwind;
    double formula;  // s by the escarpment's fit, worked by hand (negative) or 0 when positive
  } hills[] = {
      // H / Lu = 1/3, steep: Le = 33.3 m, t = 0.3, X / Le = 18:
      // s = -0.353 x 1.2553^2 - 0.4928 x 1.2553 + 0.4616 = -0.713, Sh -0.428.
      {10, 600, 30, 250, -0.713},
      {10, 300, 30, 250, -0.330},  // X / Le = 9: Sh -0.198
      {20, 600, 60, 500, -0.334},  // Le 66.7 m, t 0.15: Sh -0.200
      {10, 850, 30, 250, -0.930},  // just inside 3.5 Ld
      {10, 150, 30, 250, -0.011},  // X / Le = 4.5: just below 0
      {10, 100, 30, 250, 0},       // X / Le = 3: the fit is positive (0.146)
      {10, -50, 200, 1000, 0},     // upwind of a gentle crest
  };
  for (const Hill& h : hills) {
    SCOPED_TRACE(testing::Message() << "crest " << h.crest << " at " << h.position);
    Site().CrestHt.fill(h.crest);
    Site().CrestX.fill(h.position);
    Site().UpwLen.fill(h.upwind);
    Site().DnwLen.fill(h.downwind);
    ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
    const TWindResults& r = Results();
    for (int s = 0; s < kSectors; ++s) {
      EXPECT_GE(Factors().Sh[s], 0.0f) << s;
      for (const auto field : {&TWindResults::BSMean, &TWindResults::BSGust, &TWindResults::BSDirVal,
                               &TWindResults::ENMean, &TWindResults::ENGust, &TWindResults::BSDGGust,
                               &TWindResults::ENDGGust})
        EXPECT_GE((r.*field)[s], (flat.*field)[s]) << s;
    }
    EXPECT_GE(r.BSStdVal, flat.BSStdVal);
    if (h.formula < 0) {
      // The fit by hand is below 0 here: no increment at all.
      ASSERT_EQ(Factors().He[0], 10.0f);
      const double le = h.crest / 0.3, t = 10 / le;
      const double l1 = std::log10(t), l2 = std::log10(h.position / le);
      const double fit = (((-1.342 * l1 - 0.8222) * l1 + 0.4609) * l1 - 0.0791) * l2 * l2 +
                         (((-1.0196 * l1 - 0.891) * l1 + 0.5343) * l1 - 0.1156) * l2 +
                         ((0.803 * l1 + 0.4236) * l1 - 0.5738) * l1 + 0.1606;
      EXPECT_NEAR(fit, h.formula, 2e-3);
      for (float sh : Factors().Sh) EXPECT_EQ(sh, 0.0f);
      EXPECT_TRUE(r == flat);
    } else {
      // Where the fit is positive the hill raises the wind as before.
      for (int s = 0; s < kSectors; ++s) {
        EXPECT_GT(Factors().Sh[s], 0.0f) << s;
        EXPECT_GT(r.BSGust[s], flat.BSGust[s]) << s;
        EXPECT_GT(r.ENGust[s], flat.ENGust[s]) << s;
      }
    }
  }
}

// Square HP has no EN basic speed (the map keeps -999.9 there): the BS
// methods still calculate, the EN ones are reported once and are 0.
TEST_F(Calculation, SiteWithoutAnENSpeed) {
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults with = Results();
  BuiltInErrorLog().lines.clear();
  Site().ENukV = -999.9f;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  EXPECT_EQ(Logged(), std::vector<std::string>{"ArxCalculate: EN basic wind speed zero or negative - EN values set to 0 (33)"});
  const TWindResults& r = Results();
  for (int s = 0; s < kSectors; ++s) {
    for (const auto* en : {&r.ENMean, &r.ENTurb, &r.ENGust, &r.ENDGMean, &r.ENDGTurb, &r.ENDGGust, &r.ENDGVal})
      EXPECT_EQ((*en)[s], 0.0f) << s;
    EXPECT_EQ(r.BSMean[s], with.BSMean[s]);
    EXPECT_EQ(r.BSGust[s], with.BSGust[s]);
    EXPECT_EQ(r.BSDGVal[s], with.BSDGVal[s]);
  }
  EXPECT_EQ(r.BSStdVal, with.BSStdVal);
}

TEST_F(Calculation, HeightAndDiagonalAtTheirLimits) {
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(0)));
  EXPECT_EQ(Results().H, 0.0f);
  EXPECT_EQ(Results().a, 5.0f);
  for (float he : Results().He) EXPECT_EQ(he, 2.0f);
  for (int s = 0; s < kSectors; ++s) EXPECT_EQ(Results().BSGust[s], Results().BSDirVal[s]) << s;
  EXPECT_EQ(CalcStdCa(), 1.0f);
  ASSERT_TRUE(ArxCalculate(Diagonal(1), Height(10)));
  EXPECT_EQ(CalcStdCa(), 1.0f);
  EXPECT_EQ(CalcHybCa(4), 1.0f);
  for (int s = 0; s < kSectors; ++s) EXPECT_EQ(Results().BSGust[s], Results().BSDirVal[s]) << s;
}

TEST_F(Calculation, DesignGuideValuesOnlyInDesignGuideMode) {
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TCalcFactors with = Factors();
  Engine().DGmode = false;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults& r = Results();
  const TCalcFactors& f = Factors();
  for (const auto* values : {&r.BSDGMean, &r.BSDGTurb, &r.BSDGGust, &r.BSDGVal, &r.ENDGMean, &r.ENDGTurb, &r.ENDGGust,
                             &r.ENDGVal, &f.DGMeanFac, &f.DGGustFac, &f.DGTurbFac})
    for (float v : *values) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(f.DGDuration, with.DGDuration);
  EXPECT_EQ(f.DGStep, with.DGStep);
  EXPECT_GT(f.DGDuration[0], 0.0f);
}

TEST_F(Calculation, DynamicPressures) {
  Engine().DGmode = true;
  // A basic speed that gives a mean of 20 m/s in sector 8.
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  Site().BaseV *= 20 / Results().BSMean[8];
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults speeds = Results();
  ASSERT_NEAR(speeds.BSMean[8], 20.0f, 1e-5f);

  Options().Units = 1;
  ASSERT_TRUE(ArxCalculate(Diagonal(10), Height(10)));
  const TWindResults& q = Results();
  EXPECT_EQ(q.Units, 1);
  EXPECT_NEAR(q.BSMean[8], 245.2f, 1e-3f);
  auto pa = [](float v) { return 0.613f * v * v; };
  EXPECT_FLOAT_EQ(q.BSStdVal, pa(speeds.BSStdVal));
  const std::pair<const PerSector<float> TWindResults::*, const char*> arrays[] = {
      {&TWindResults::BSMean, "BSMean"},     {&TWindResults::BSTurb, "BSTurb"},
      {&TWindResults::BSGust, "BSGust"},     {&TWindResults::BSDirVal, "BSDirVal"},
      {&TWindResults::ENMean, "ENMean"},     {&TWindResults::ENTurb, "ENTurb"},
      {&TWindResults::ENGust, "ENGust"},     {&TWindResults::BSDGMean, "BSDGMean"},
      {&TWindResults::BSDGTurb, "BSDGTurb"}, {&TWindResults::BSDGGust, "BSDGGust"},
      {&TWindResults::BSDGVal, "BSDGVal"},   {&TWindResults::ENDGMean, "ENDGMean"},
      {&TWindResults::ENDGTurb, "ENDGTurb"}, {&TWindResults::ENDGGust, "ENDGGust"},
      {&TWindResults::ENDGVal, "ENDGVal"},
  };
  for (const auto& [array, name] : arrays)
    for (int s = 0; s < kSectors; ++s) EXPECT_FLOAT_EQ((q.*array)[s], pa((speeds.*array)[s])) << name << " " << s;
  EXPECT_EQ(q.He, speeds.He);
  EXPECT_EQ(q.CsZone, speeds.CsZone);
}

TEST_F(Calculation, StandardSiteDescription) {
  struct Case {
    float town, sea;
    const char* text;
    bool townSb;
  };
  const Case cases[] = {
      {3, 10, "Site is in town, nearest distance to sea = 10.0km.", true},
      {2, 12.34f, "Site is less than 2km in town, nearest distance to sea = 12.3km.", true},
      {1.5f, 1.234f + 1.5f, "Site is less than 2km in town, nearest distance to sea = 2.73km.", false},
      {0, 1.234f, "Site is in country, nearest distance to sea = 1.23km.", false},
      {0, 123.4f, "Site is in country, nearest distance to sea = 123km.", false},
  };
  for (const Case& c : cases) {
    Terrain(c.town, c.sea);
    ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10))) << c.text;
    const TCalcFactors& f = Factors();
    EXPECT_EQ(Results().StdSite, c.text);
    EXPECT_EQ(f.NearestInTown, c.town);
    EXPECT_FLOAT_EQ(f.StdSb, StandardSb(c.townSb, f.NearestToSea * 1000, f.BiggestHe)) << c.text;
  }
}

TEST_F(Calculation, EnAboveFiftyAndTwoHundredMetres) {
  Options().Obstructions = false;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(60)));
  const TWindResults& r = Results();
  for (int s = 0; s < kSectors; ++s) EXPECT_FLOAT_EQ(r.ENGust[s], r.ENMean[s] + 3 * r.ENTurb[s]) << s;

  // Above the charts the EN values are 0 and say so; the rest stands.
  Engine().DGmode = true;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(250)));
  const TCalcFactors& f = Factors();
  EXPECT_EQ(Logged(), std::vector<std::string>{"SetENFactors : Height out of range - EN values set to 0 (114)"});
  for (int s = 0; s < kSectors; ++s) {
    for (float v : {f.Cr[s], f.CrT[s], f.Iv[s], f.kIT[s], f.Ce[s], f.CeT[s]}) EXPECT_EQ(v, -1.0f);
    EXPECT_EQ(r.ENMean[s], 0.0f);
    EXPECT_EQ(r.ENTurb[s], 0.0f);
    EXPECT_EQ(r.ENGust[s], 0.0f);
    EXPECT_EQ(r.CsZone[s], ' ');
    EXPECT_GT(r.BSGust[s], 40.0f);
    EXPECT_GT(r.ENDGVal[s], 40.0f);
  }
}

TEST_F(Calculation, MissingTopographyFactorFile) {
  Options().TopogMode = 1;
  Site().ShFile = "nosuch.shf";
  Site().SiteAlt = 120;
  ASSERT_TRUE(ArxCalculate(Diagonal(5), Height(10)));
  EXPECT_EQ(Logged(), (std::vector<std::string>{
                          "OpenSHF: nosuch.shf File not found (101)",
                          "BuildFullParams : Unable to read from nosuch.shf (101)",
                          "BuildFullParams : Reverting to site altitude (101)",
                          "OpenSHF: nosuch.shf File not found (104)",
                          "SetSh: SHFile not accessible - Maximum value Sh=0.6 adopted (104)",
                      }));
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_FLOAT_EQ(Factors().Sa[s], 1.12f);
    EXPECT_FLOAT_EQ(Factors().Sh[s], 0.6f);
  }
}

TEST_F(Calculation, SizeEffectFactors) {
  // Ca = 1 - (ln a - ln 5) k / (ln 1000 - ln 5), k by where z lies against
  // the town curve 6.8882 T^0.5403 and the sea curve 4.8725 S^0.641.
  struct Case {
    float sea, town, z, a;
    double k;
  };
  const Case cases[] = {
      {10, 4, 10, 50, 0.48},  // town curve 14.7 m
      {10, 0, 10, 50, 0.40},  // sea curve 21.3 m
      {10, 4, 30, 50, 0.33},  // above both
      {0, 0, 2, 50, 0.33},    // at the sea's edge
      {10, 4, 10, 5, 0},      // a diagonal up to 5 m: 1
      {10, 4, 10, 1000, 0.48},
  };
  EngineState& engine = Engine();
  for (const Case& c : cases) {
    engine.Results.a = c.a;
    engine.Factors.NearestToSea = c.sea;
    engine.Factors.NearestInTown = c.town;
    engine.Factors.BiggestHe = c.z;
    engine.CurrentDistances.ToSea[6] = c.sea;
    engine.CurrentDistances.InTown[6] = c.town;
    engine.Results.He[6] = c.z;
    const double ca = 1 - std::log(c.a / 5.0) * c.k / std::log(200.0);
    EXPECT_NEAR(CalcStdCa(), ca, 1e-6) << c.sea << " " << c.town << " " << c.z << " " << c.a;
    EXPECT_NEAR(CalcHybCa(6), ca, 1e-6);
  }
  EXPECT_EQ(CalcHybCa(-1), -999.0f);
  EXPECT_EQ(CalcHybCa(12), -999.0f);
}

TEST_F(Calculation, FormatValueTexts) {
  struct Case {
    int width;
    bool trim;
    float v;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {5, true, 1.234f, "1.23"},
      {5, true, 12.34f, "12.3"},
      {5, true, 123.4f, "123"},
      {5, false, 1.234f, " 1.23"},
      {6, false, 0, " 0.000"},
      {6, false, 9.9996f, "10.000"},
      {6, false, 45.678f, " 45.68"},
      {6, false, 456.78f, " 456.8"},
      {6, false, 4567.8f, "  4568"},
      {6, false, 123456, "123456"},
      {6, false, 1234567, "1.23457e+06"},
      {6, false, -3.7f, "    -4"},  // a negative value gets no decimals
      {2, false, 1.5f, " 2"},
      // Exact halves round away from zero; a float just below a half does not.
      {5, true, 0.125f, "0.13"},
      {5, true, 2.5f, "2.50"},
      {4, true, 2.5f, "2.5"},
      {3, true, 0.5f, "1"},
      {3, true, 2.5f, "3"},
      {5, true, 0.145f, "0.14"},
      {5, true, 9.995f, "9.99"},
      {5, true, 9.99951f, "10.00"},
      {3, false, -2.5f, " -3"},
      {6, false, inf, ""},
      {6, true, -inf, ""},
      {6, false, std::numeric_limits<float>::quiet_NaN(), ""},
      {6, false, 1e30f, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.width, c.trim, c.v), c.text) << c.v;
  FormatValue(6, false, 1);
  EXPECT_EQ(Code(), 303);
}

TEST_F(Calculation, FormatSectorRowLabelAndCells) {
  PerSector<float> values{};
  for (int s = 0; s < kSectors; ++s) values[s] = 30.0f * float(s);
  const std::string row = FormatSectorRow("Directional Ve", values);
  EXPECT_EQ(row.substr(0, 35), " Directional Ve : 0.000 30.00 60.00");
  EXPECT_EQ(row.size(), 15u + 2 + 12 * 6);
  EXPECT_EQ(row.substr(row.size() - 12), " 300.0 330.0");
  EXPECT_EQ(FormatSectorRow("Topographic increment", values).substr(0, 17), "Topographic inc :");
}

}  // namespace
