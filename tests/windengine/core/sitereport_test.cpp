/*
 * Checks the text of the formatted report and the quick report, and the number and date
 * formatting, against known values. The fixture fills the shared Engine() state by hand, and
 * BuildReport and QuickReportLines turn that state into text. For BuildReport it also supplies a
 * fixed clock and a fake calculation that records its calls, so whole documents can be compared
 * with stored golden files. Tests change the engine state or the settings first and build the
 * report afterwards.
 */
#include "windengine/sitereport.h"

#include <gtest/gtest.h>

#include "tests/support/richmarked.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "windengine/calculation.h"
#include "windengine/quickreport.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;

TEST(ReportNumbers, SignificantDigitsThenDecimals) {
  struct Case {
    double v;
    int precision, decimals;
    const char* text;
  };
  // The value is rounded to precision significant digits first and only then written with its
  // decimals: 123456.7 at 6 digits becomes 123457 and prints as "123457.0". When the rounded
  // number has more whole digits than the precision, the exponent form takes over, so 9999.5 at 4
  // digits rounds to 10000 and gives "1.000E+4", while 9999.4 stays "9999.0". A negative value
  // that rounds to zero loses its sign, and NaN gives an empty text.
  const Case cases[] = {
      {0.02, 8, 5, "0.02000"},      {25, 6, 1, "25.0"},          {1234.5678, 6, 1, "1234.6"},
      {123456.7, 6, 1, "123457.0"}, {1234567, 6, 1, "1.23457E+6"}, {0.125, 6, 2, "0.13"},
      {10.65, 6, 1, "10.7"},        {-0.04, 6, 1, "0.0"},        {-12.34, 6, 1, "-12.3"},
      {1000.0, 6, 0, "1000"},       {12.3456, 5, 1, "12.3"},     {0.0012345678, 6, 3, "0.001"},
      {std::nan(""), 6, 1, ""},     {9999.5, 4, 1, "1.000E+4"},   {999.95, 4, 1, "1000.0"},
      {-99999.7, 5, 1, "-1.0000E+5"}, {9999.4, 4, 1, "9999.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.precision, c.decimals), c.text) << c.v;
}

// A site, options and last calculation set by hand, so every value in the
// reports is known; the report's recalculations only move the height and
// diagonal and mark the gusts with the diagonal they were made for.
class ReportTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EngineState& e = Engine();
    TSiteRecord& site = e.CurrentSite;
    site.SiteID = "TQ300800";
    site.Title = "Warehouse, \\BDock Road";
    site.BaseV = 21.5f;
    site.ENukV = 22.8f;
    site.Risk = 0.02f;
    site.SiteAlt = 15;
    site.ObsHt.fill(15);
    site.ObsSep.fill(20);
    site.CrestHt.fill(10);
    site.CrestX.fill(-50);
    site.UpwLen.fill(500);
    site.UpwLen[3] = 0;
    site.DnwLen.fill(400);
    site.BaseAlt.fill(5);
    // The range for the next analysis, equal here to the stored one. TopoSource has to be filled
    // after the rows above, because the reports name its range only while its copies equal the
    // site's rows.
    SetSiteRange(500);
    // The rows as an analysis for a 500 m site range left them.
    site.TopoSource = {500, site.CrestHt, site.CrestX, site.UpwLen, site.DnwLen, site.BaseAlt};
    e.CurrentDistances.ToSea.fill(50);
    e.CurrentDistances.InTown.fill(2);
    TCalcFactors& f = e.Factors;
    f.Sp = 1;
    f.Ss = 1;
    for (int i = 0; i < kSectors; ++i) {
      const auto k = std::size_t(i);
      // Runs from 0.78 in the first sector to 1.00 in the twelfth, so a shifted or swapped column
      // shows in the reports.
      f.Sd[k] = 0.78f + 0.02f * float(i);
      f.CsZone[k] = e.Results.CsZone[k] = char('A' + i % 3);
    }
    f.Sa.fill(1.015f);
    f.Calt.fill(1.015f);
    f.Zd.fill(12);
    f.He.fill(10);
    f.Sh.fill(0.05f);
    f.Sc.fill(1.8f);
    f.St.fill(0.15f);
    f.Tc.fill(0.9f);
    f.Tt.fill(1.1f);
    f.gt.fill(3.44f);
    f.Sb.fill(1.9f);
    f.Cr.fill(0.9f);
    f.CrT.fill(0.95f);
    f.Iv.fill(0.2f);
    f.kIT.fill(1);
    f.Ce.fill(2.5f);
    f.CeT.fill(2);
    f.BSMeanFac.fill(0.7f);
    f.BSTurbFac.fill(0.25f);
    f.DGMeanFac.fill(0.72f);
    f.DGGustFac.fill(1.6f);
    f.DGTurbFac.fill(0.26f);
    f.DGDuration.fill(3);
    f.StdSb = 1.85f;
    f.BiggestHe = 10;
    f.BiggestSa = 1.065f;
    f.NearestToSea = 50;
    f.NearestInTown = 2;
    TWindResults& r = e.Results;
    r.StdSite = "Site is in town, nearest distance to sea = 50.0km.";
    r.H = 10;
    r.a = 20;
    r.BSStdVal = 38.5f;
    r.He.fill(10);
    for (int i = 0; i < kSectors; ++i) {
      const auto k = std::size_t(i);
      r.BSDirVal[k] = 30 + float(i);
      r.BSMean[k] = r.ENMean[k] = r.BSDGMean[k] = r.ENDGMean[k] = 20 + float(i);
      r.BSTurb[k] = r.ENTurb[k] = r.BSDGTurb[k] = r.ENDGTurb[k] = 4.25f;
      // The same 35 that the fake calculation gives for any diagonal but 5, so a 45 in a report
      // marks gusts made for the 5 m diagonal.
      r.ENGust[k] = r.BSDGVal[k] = r.ENDGVal[k] = r.BSGust[k] = r.BSDGGust[k] = r.ENDGGust[k] = 35;
    }
    settings.ReportH = 10;
    settings.ReportA = 20;
    settings.ReportProvenance = "3.1.7";
    dialect.now = [] {
      std::tm t{};
      t.tm_mday = 14;
      // tm_mon counts from 0, so 11 is December. The clock is fixed because the golden files could
      // not match a running one.
      t.tm_mon = 11;
      t.tm_year = 126;
      t.tm_hour = 9;
      t.tm_min = 5;
      return t;
    };
    dialect.calculate = [this](float H, float a) {
      // Kept in call order, so a test can count the recalculations and see which height and
      // diagonal came last.
      calls.emplace_back(H, a);
      TWindResults& res = Engine().Results;
      // The height and diagonal stay in the shared results after the call, which is why a section
      // that recalculates for another diagonal must finish by calculating for the report's own.
      res.H = H;
      res.a = a;
      // Gusts at a 5 m diagonal show as 45, at any other as 35.
      const float gust = a == 5 ? 45 : 35;
      res.BSGust.fill(gust);
      res.BSDGGust.fill(gust);
      res.ENDGGust.fill(gust);
      return true;
    };
  }

  // The document as text: each paragraph on a line, its runs marked with
  // their size, style and colour where these are not plain 8 pt.
  static std::string Marked(const platform::RichDocument& doc) { return testenv::Marked(doc); }

  void ExpectGolden(const platform::RichDocument& doc, const std::string& name) {
    const std::string path = std::string(PURLEX_TEST_DATA_DIR) + "/" + name;
    const std::string text = Marked(doc);
    // With the environment variable set, the file is rewritten before it is read back, so the
    // comparison below then only confirms the write. Without it, a missing file reads as empty
    // text and fails the test. Binary mode keeps line ends the same on every platform.
    if (std::getenv("PURLEX_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    const std::string golden(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, golden) << name;
  }

  ReportSettings settings;
  ReportDialect dialect;
  std::vector<std::pair<float, float>> calls;
};

TEST_F(ReportTest, GoldenReportsByMethodMask) {
  // The mask holds one bit per choice: 0 sets none, 19 is 16 + 2 + 1, and 127 sets the seven
  // lowest bits.
  for (int mask : {0, 19, 127}) {
    SetReportMethods(settings, mask);
    settings.ReportDGmode = true;
    // Cleared for each mask, so the count after the loop belongs to the last one, 127, alone.
    calls.clear();
    platform::RichDocument doc;
    BuildReport(doc, settings, dialect);
    ExpectGolden(doc, "report_mask_" + std::to_string(mask) + ".txt");
    // Every section that recalculates ends on the report's own height and
    // diagonal.
    if (!calls.empty()) {
      EXPECT_EQ(calls.back(), std::make_pair(10.0f, 20.0f)) << mask;
    }
    // Holds also for a mask that recalculates nothing, since SetUp left the diagonal at 20.
    EXPECT_FLOAT_EQ(Engine().Results.a, 20) << mask;
  }
  EXPECT_EQ(calls.size(), 8u);  // hybrid 2, directional 2, two Design Guides 2 each
}

TEST_F(ReportTest, PressuresOptionsAndDisabledDesignGuides) {
  TCalcOptions& o = Engine().EngineOptions;
  o.Units = 1;
  o.Obstructions = false;
  o.Season = 4;
  o.StartMonth = 2;
  o.TopogMode = 1;
  o.UKSd = false;
  Engine().CurrentSite.ShFile = "C:\\Topo\\HILL.SHF";
  SetReportMethods(settings, 127 + 128);
  settings.ReportDGmode = false;
  // Set in the settings and, on the next line, in the results, so the report's diagonal and the
  // held calculation agree.
  settings.ReportA = 2.5f;
  Engine().Results.a = 2.5f;  // headed "a=2": halves go to the even number
  platform::RichDocument doc;
  BuildReport(doc, settings, dialect);
  ExpectGolden(doc, "report_pressures.txt");
}

TEST_F(ReportTest, AFailedCalculationIsSaidInsteadOfOldResults) {
  SetReportMethods(settings, 127);
  platform::RichDocument doc;
  // The last argument says the calculation failed. The report then shrinks to three paragraphs and
  // must not start a calculation of its own.
  BuildReport(doc, settings, dialect, false);
  const std::string text = doc.PlainText();
  EXPECT_EQ(doc.paragraphs.size(), 3u);
  EXPECT_NE(text.find("The calculation for this report failed"), std::string::npos) << text;
  // 30 is the first directional value SetUp stored, so finding it would mean old results were
  // printed.
  EXPECT_EQ(text.find("30.0"), std::string::npos);
  EXPECT_TRUE(calls.empty());
}

TEST(ReportDate, MidnightLeavesTheTimeOutUnlessAsked) {
  std::tm t{};
  t.tm_mday = 1;
  t.tm_mon = 0;
  t.tm_year = 127;
  EXPECT_EQ(ReportDateTime(t, false), "01/01/2027");
  EXPECT_EQ(ReportDateTime(t, true), "01/01/2027 00:00:00");
  // One second past midnight is enough to bring the time back without asking for it.
  t.tm_sec = 1;
  EXPECT_EQ(ReportDateTime(t, false), "01/01/2027 00:00:01");
}

// Both reports name the site range the site's topography was computed
// with, whatever range the next analysis would use, and no range for rows
// that did not come from an analysis as they stand.
TEST_F(ReportTest, TopographyLinesNameTheRangeTheSiteWasComputedWith) {
  const TSiteRecord analysed = Engine().CurrentSite;
  // Each typed change touches a single sector of one row, and that is enough to lose the range.
  // The site altitude is not among the values SetUp puts in TopoSource, so typing 40 there keeps
  // the 500 m. A range of 0 still counts as known and prints as 0m.
  const struct {
    const char* name;
    std::function<void(TSiteRecord&)> change;
    // The two reports word the range differently: this one has a space before the equals sign, the
    // quick one has none.
    const char* formatted;
    const char* quick;
  } cases[] = {
      {"analysed for 500 m", [](TSiteRecord&) {}, "(Range =500m).", "(Range=500m)"},
      {"analysed for 100 m, the next analysis set to 500 m", [](TSiteRecord& s) { s.TopoSource.Range = 100; },
       "(Range =100m).", "(Range=100m)"},
      {"analysed for 0 m", [](TSiteRecord& s) { s.TopoSource.Range = 0; }, "(Range =0m).", "(Range=0m)"},
      {"site altitude typed since", [](TSiteRecord& s) { s.SiteAlt = 40; }, "(Range =500m).", "(Range=500m)"},
      {"crest height typed since", [](TSiteRecord& s) { s.CrestHt[3] = 12; }, "(Range not known).",
       "(Range not known)"},
      {"site position typed since", [](TSiteRecord& s) { s.CrestX[11] = 0; }, "(Range not known).",
       "(Range not known)"},
      {"upwind length typed since", [](TSiteRecord& s) { s.UpwLen[0] = 501; }, "(Range not known).",
       "(Range not known)"},
      {"downwind length typed since", [](TSiteRecord& s) { s.DnwLen[6] = 1; }, "(Range not known).",
       "(Range not known)"},
      {"base altitude typed since", [](TSiteRecord& s) { s.BaseAlt[9] = 6; }, "(Range not known).",
       "(Range not known)"},
      {"read from a file", [](TSiteRecord& s) { s.TopoSource = {}; }, "(Range not known).", "(Range not known)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the untouched site again, so the changes of earlier cases do not add up.
    Engine().CurrentSite = analysed;
    c.change(Engine().CurrentSite);
    SetReportMethods(settings, 0);
    platform::RichDocument doc;
    BuildReport(doc, settings, dialect);
    ASSERT_GT(doc.paragraphs.size(), 6u);
    // The line breaks at both ends make this match a whole paragraph, not part of a longer one.
    EXPECT_NE(Marked(doc).find("\nTopographic increment from internal parameters " + std::string(c.formatted) + "\n"),
              std::string::npos)
        << Marked(doc);
    EXPECT_EQ(QuickReportLines()[2],
              "Options : UK Direction factors, Obstructions set, Internal topography " + std::string(c.quick) +
                  ", Whole year.");
  }
}

TEST_F(ReportTest, QuickReportLines) {
  Engine().DGmode = false;
  std::vector<std::string> lines = QuickReportLines();
  ASSERT_EQ(lines.size(), 19u);  // no Design Guide rows
  EXPECT_EQ(lines[0], "TQ300800 : Warehouse, \\BDock Road");
  EXPECT_EQ(lines[1], "Design annual risk = 0.02000");
  EXPECT_EQ(lines[2], "Options : UK Direction factors, Obstructions set, Internal topography (Range=500m), Whole year.");
  // The default wording has two spaces after the colon and none after the comma; librarySpeedLine
  // below changes both to one.
  EXPECT_EQ(lines[3], "Basic wind speeds:  BS Vb = 21.5m/s,EN Vb = 22.8m/s");
  EXPECT_EQ(lines[5], "Height above ground = 10.0m, Diagonal dimension = 20.0m");
  EXPECT_EQ(lines[6], "Worst case Standard Ve = 38.5m/s");
  // 1 - (ln 20 - ln 5) x 0.48 / (ln 1000 - ln 5): town within reach of 10 m.
  EXPECT_EQ(lines[7], "Worst case Standard Ca = 0.874");
  EXPECT_EQ(lines[8], "Direction (deg) :     0    30    60    90   120   150   180   210   240   270   300   330");
  EXPECT_EQ(lines[9], " Eff. height He : 10.00 10.00 10.00 10.00 10.00 10.00 10.00 10.00 10.00 10.00 10.00 10.00");
  EXPECT_EQ(lines[10], " Directional Ve : 30.00 31.00 32.00 33.00 34.00 35.00 36.00 37.00 38.00 39.00 40.00 41.00");
  EXPECT_EQ(lines[12], "  a = 20.0m, Ca : 0.874 0.874 0.874 0.874 0.874 0.874 0.874 0.874 0.874 0.874 0.874 0.874");
  // The letters repeat as SetUp's i % 3 gives them, so 90 degrees, sector 3, starts again at A.
  EXPECT_EQ(lines[14], "    EN Cs zone :    A     B     C     A     B     C     A     B     C     A     B     C  ");

  Engine().DGmode = true;
  Engine().EngineOptions.Units = 1;
  Engine().EngineOptions.Season = 5;
  // Counts from 0, so 2 is March in the options line.
  Engine().EngineOptions.StartMonth = 2;
  Engine().EngineOptions.TopogMode = 1;
  // The options line shows only the file name, without its folders.
  Engine().CurrentSite.ShFile = "/data/topo/HILL.SHF";
  lines = QuickReportLines();
  EXPECT_EQ(lines[2], "Options : UK Direction factors, Obstructions set, Topography in HILL.SHF, 1 month starting March.");
  EXPECT_EQ(lines[6], "Worst case Standard qs = 38.5Pa");
  // Pressures have no worst case Ca line, so the direction row moves up from index 8 to 7.
  EXPECT_EQ(lines[7].substr(0, 16), "Direction (deg) ");
  EXPECT_EQ(lines[10], "BS Design Guide : 35.00 35.00 35.00 35.00 35.00 35.00 35.00 35.00 35.00 35.00 35.00 35.00");
  // Finds only the rows by direction, as the worst case line writes "Ca =" and is covered by the
  // index check above.
  for (const std::string& line : lines) EXPECT_EQ(line.find("Ca :"), std::string::npos) << line;
  EXPECT_EQ(lines.size(), 25u);

  // The library's texts.
  QuickReportDialect library;
  library.librarySpeedLine = true;
  library.alwaysTopographyFile = true;
  // Units is still 1 from the block above, so the pressure label is the one that appears.
  library.enMeanPressureLabel = "EN Mean V";
  // Mode 0 gave "Internal topography" in the first block, so the file name expected now can come
  // only from alwaysTopographyFile.
  Engine().EngineOptions.TopogMode = 0;
  lines = QuickReportLines(library);
  EXPECT_EQ(lines[3], "Basic wind speeds: BS Vb = 21.5m/s, EN Vb = 22.8m/s");
  EXPECT_NE(lines[2].find(", Topography in HILL.SHF"), std::string::npos);
  bool enMean = false;
  // Row labels are set right in 15 characters, so the 9 of "EN Mean V" get six spaces in front.
  // The row is searched for by its label, whatever its index.
  for (const std::string& line : lines) enMean |= line.starts_with("      EN Mean V :");
  EXPECT_TRUE(enMean);
}

}  // namespace
