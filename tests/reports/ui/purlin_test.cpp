// The purlin reports against figures worked by hand from their formulas.
#include <set>

#include "shell/modRegistry.h"
#include "shell/settings.h"
#include "tests/reports/ui/report_fixture.h"

namespace {

using namespace reportstest;
using platform::ReportSurface;

class PurlinReportTest : public ReportTest {
 protected:
  ReportSurface& Draw(const modMain::SectionRecord& r) {
    modMain::CurrentSection = r;
    surface = std::make_unique<ReportSurface>();
    reports::PrintReport(*surface, std::string(r.Product.Trimmed()));
    return *surface;
  }
  void ExpectTexts(const std::vector<std::string>& texts) {
    for (const auto& t : texts) EXPECT_TRUE(Has(*surface, 1, t)) << "missing \"" << t << "\"";
  }
  static void SetFactor(const char* name, const char* value) {
    modRegistry::SetRegValue(modMain::RegistryRoot, modMain::LoadFactorsKey(true), name, value);
  }
  std::unique_ptr<ReportSurface> surface;
};

TEST_F(PurlinReportTest, ShallowRoofSleeved) {
  ReportSurface& s = Draw(ShallowPurlin());
  SavePage(s, 1, "report_purlin");
  ASSERT_EQ(s.PageTotal(), 1);
  const auto& title = Run(s, 1, "PURLIN DESIGN (UNIFORM LOAD) TO BS 5950");
  EXPECT_DOUBLE_EQ(title.y, 70.0);
  EXPECT_NEAR(title.x + title.width / 2, (25.0 + 190.0) / 2, 1e-9);
  EXPECT_DOUBLE_EQ(Run(s, 1, "SECTION Z17016").y, 75.0);
  EXPECT_EQ(Run(s, 1, "WEIGHT 3.73 kg/m").style.size, 10);

  // Input data: span 6/200 gives 30 mm of deflection.
  ExpectTexts({"INPUT DATA", "SLEEVED (RESTRAINED)", "6.000 m.", "150 m.", "1.500 m.", "0.500 kN/m2", "10.00 deg.",
               "0.150 kN/m2", "Span/200", "0.100 kN/m2", "Max. Deflection", "30.00 mm", "0.600 kN/m2", "Sag Rods",
               "0.800 kN/m2"});
  const auto& span = Run(s, 1, "6.000 m.");
  EXPECT_NEAR(span.x + span.width, 24.0 + 25.5 + 18 - 1, 1e-9);
  EXPECT_NEAR(span.y + span.height / 2, 93.0 + 2 * 5.5 + 2.75, 1e-9);

  // Results: stored totals and capacities; uplift capacity negated; the
  // larger percentage.
  ExpectTexts({"11.500 kN", "-7.200 kN", "14.200 kN", "16.000 kN", "-9.100 kN", "81.00"});
  const auto& status = Run(s, 1, "PASS");
  EXPECT_TRUE(status.style.bold);
  EXPECT_NEAR(status.x + status.width / 2, 120.0 + 38.5 + 32.05 / 2, 1e-9);
  EXPECT_FALSE(Has(s, 1, "END BAY"));

  // Section details.
  ExpectTexts({"Section Details", "170 mm.", "65 mm.", "59 mm.", "20 mm.", "18 mm.", "1.6 mm."});
  EXPECT_TRUE(Run(s, 1, "Section Details").style.underline);
  EXPECT_DOUBLE_EQ(Run(s, 1, "Section Details").x, 22.0);

  // Load cases with the default factors, cos 10 deg = 0.98481:
  // D1 = 0.15 x 0.98481 x 1.4 = 0.2068, S1 = 0.10 x 0.98481 x 1.4 = 0.1379,
  // I1 = 0.60 x 0.98481 x 1.6 = 0.9454, T1 = 1.2901;
  // D2 = 0.15 x 0.98481 x 1.0 = 0.1477, W2 = 1.4 x 0.8 = 1.12, T2 = -0.9723;
  // WK1 = 0.85 x 0.98481 = 0.8371, WK2 = 0.1477 - 0.8 = -0.6523; span x centres = 9.
  ExpectTexts({"0.150 x Cos(10.00)", "0.100 x Cos(10.00)", "0.600 x Cos(10.00)", "1.40", "1.60", "1.00", "0.207",
               "0.138", "0.945", "0.148", "0.800", "-1.120",
               "Total Factored Load = 1.290 kN/m2 normal to slope",
               "Total Factored Load = -0.972 kN/m2 normal to slope", "6.000 x 1.500 x 1.290 = 11.611 kN",
               "6.000 x 1.500 x -0.972 = -8.751 kN", "6.000 x 1.500 x 0.837 = 7.534 kN",
               "6.000 x 1.500 x -0.652 = -5.871 kN"});
  const auto& case1 = Run(s, 1, "Load Case 1 : Dead + Service + Imposed");
  EXPECT_TRUE(case1.style.bold);
  EXPECT_NEAR(case1.y + case1.height / 2, 152.0 + 2.5, 1e-9);
  const auto& lastLine = Run(s, 1, "6.000 x 1.500 x -0.652 = -5.871 kN");
  EXPECT_NEAR(lastLine.y + lastLine.height / 2, 246.0 - 2.5, 1e-9);  // 17 rows of 5 mm and 3 of 3 mm
}

TEST_F(PurlinReportTest, HeavyEndBayPrintsTheInnerSection) {
  modMain::SectionProps other, inner;
  other.SectionName = "Z14614";
  inner.SectionName = "Z17014 ";
  inner.Depth = 170;
  inner.TopFlange = 65;
  inner.BottomFlange = 59;
  inner.TopLip = 20;
  inner.BottomLip = 18;
  inner.Thickness = 1.4f;
  inner.Weight = 3.28f;
  modMain::ZSections.push_back(other);
  modMain::ZSections.push_back(inner);
  auto r = ShallowPurlin();
  r.Params[10] = 2;
  r.InnerSection = " Z17014";
  r.Params[28] = 12.1f;
  r.Params[29] = 8.2f;
  r.Params[30] = 13.3f;
  r.Params[31] = 77.5f;
  ReportSurface& s = Draw(r);
  SavePage(s, 1, "report_purlin_heb");
  ExpectTexts({"HEAVY END BAY (RESTRAINED)", "SECTION Z17016 (INNER BAY Z17014)", "WEIGHT 3.73 kg/m (3.28 kg/m)",
               "END BAY", "INNER BAY", "Z17016    ", " Z17014   ", "12.100 kN", "13.300 kN", "-8.200 kN", "77.50",
               "1.4 mm."});
  const auto& inner1 = Run(s, 1, "12.100 kN");
  EXPECT_NEAR(inner1.x + inner1.width, 120.0 + 32 + 18.8 + 20 - 1, 1e-9);

  // An inner section missing from the table: no inner weight, zero dimensions.
  r.InnerSection = "Z99999";
  ReportSurface& missing = Draw(r);
  EXPECT_TRUE(Has(missing, 1, "WEIGHT 3.73 kg/m"));
  EXPECT_TRUE(Has(missing, 1, "0 mm."));
  EXPECT_TRUE(Has(missing, 1, "0.0 mm."));
}

TEST_F(PurlinReportTest, UnrestrainedFailingAndZeroRatio) {
  auto r = ShallowPurlin();
  r.Params[10] = 3;
  r.Params[19] = 0;
  r.Params[12] = 0;  // no deflection limit: the figure has no value
  r.Params[26] = 50;
  r.Params[34] = 50;
  r.Params[24] = 0;  // no uplift capacity reads 0, not minus 0
  ReportSurface& s = Draw(r);
  ExpectTexts({"UNRESTRAINED (SLEEVED)", "No. of Braces", "- mm", "50.00", "0.000 kN"});
  EXPECT_FALSE(Has(s, 1, "-0.000 kN"));
  EXPECT_TRUE(Run(s, 1, "FAIL").style.bold);
}

TEST_F(PurlinReportTest, AChangedLoadFactorChangesOnlyTheLoadCases) {
  auto runsOf = [](const ReportSurface& s) {
    std::set<std::tuple<std::string, double, double>> runs;
    for (const auto& r : s.TextRuns(1)) runs.insert({r.text, r.x, r.y});
    return runs;
  };
  const auto before = runsOf(Draw(ShallowPurlin()));
  SetFactor("Dead", "1.5");
  const auto after = runsOf(Draw(ShallowPurlin()));
  std::vector<std::tuple<std::string, double, double>> changed;
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
  ASSERT_FALSE(changed.empty());
  for (const auto& [text, x, y] : changed) {
    EXPECT_GE(x, 85.0) << text;
    EXPECT_GE(y, 152.0) << text;
    EXPECT_LE(y, 246.0) << text;
  }
  // With fD = 1.5: D1 = 0.2216, S1 = 0.1477, T1 = 1.3147; 9 x T1 = 11.832.
  ExpectTexts({"1.50", "0.222", "Total Factored Load = 1.315 kN/m2 normal to slope",
               "6.000 x 1.500 x 1.315 = 11.832 kN", "11.500 kN"});
}

TEST_F(PurlinReportTest, SteepRoofUnderSuction) {
  ReportSurface& s = Draw(SteepPurlin());
  SavePage(s, 1, "report_steep");
  EXPECT_DOUBLE_EQ(Run(s, 1, "PURLIN DESIGN (UNIFORM LOAD) TO BS 5950").y, 65.0);
  // Input data and results; 5 m / 180 = 27.78 mm.
  ExpectTexts({"SECTION Z20018", "WEIGHT 4.95 kg/m", "SLEEVED (RESTRAINED)", "5.000 m.", "0.500 kN/m2", "1.200 m.",
               "30.00 deg.", "Span/180", "150 m.", "Wind Pressure", "0.000 kN/m2", "27.78 mm", "12.34 mm"});
  EXPECT_TRUE(Run(s, 1, "PASS").style.bold);
  const auto& results = Run(s, 1, "RESULTS");
  EXPECT_NEAR(results.x + results.width / 2, 121.0 + 68.5 / 2, 1e-9);

  // Loads with cos 30 = 0.86603, sin 30 = 0.5, the imposed load on plan:
  // D1 = 0.2 x 0.86603 x 1.4 = 0.2425, S1 = 0.1 x 0.86603 x 1.4 = 0.1212,
  // I1 = 0.6 x 0.75 x 1.6 = 0.720, T1 = 1.0837, T1p = T1 / 0.86603 x 0.5 = 0.6257;
  // D2 = 0.1732, W2 = 1.4 x 0.5 = 0.7, T2 = -0.5268; T2p = D2 / cos x sin = 0.1.
  ExpectTexts({"0.200 x Cos(30.00)", "0.100 x Cos(30.00)", "0.600 x Cos(30.00) x Cos(30.00)", "0.242", "0.121",
               "0.720", "1.084 kN/m2", "0.626 kN/m2", "Load Case 2 : Dead - Wind Suction", "0.173", "0.500",
               "-0.700", "0.527 kN/m2 (Suction)", "0.100 kN/m2", "Total factored load parallel to slope "});
  // Steep slope analysis: stored moments and ratios, formulas with the factors.
  // 2.345 / 6.2 = 0.37823, 0.321 / 2.1 = 0.15286; |-1.234 / 5.5| = 0.22436,
  // 0.112 / 2.1 = 0.05333 (uplift on Mb); 1.876 / 6.2 = 0.30258, 0.256 / 2.1 = 0.12190.
  ExpectTexts({"FMxx = 0.086 x (1.4Wdl + 1.6Wil) x Span", "FMxx = 0.086 x (1.0Wdl - 1.4Wwl) x Span",
               "FMxx = 0.086 x (1.2Wdl + 1.2Wil - 1.2Wwl) x Span", "FMyy = 0.03125 x (1.4Wdl + 1.6Wil) x Span",
               "FMyy = 0.03125 x (1.0Wdl) x Span", "FMyy = 0.03125 x (1.2Wdl + 1.2Wil) x Span", "2.345", "-1.234",
               "1.876", "0.321", "0.112", "0.256", "In wind uplift case Mbxx has been used where < Mcxx",
               "Proposed section Z20018 (Self weight = 4.95 kg/m)",
               "(FMxx/MCxx)+(FMyy/MCyy) = 0.37823 + 0.15286", "(FMxx/MCxx)+(FMyy/MCyy) = 0.22436 + 0.05333",
               "(FMxx/MCxx)+(FMyy/MCyy) = 0.30258 + 0.12190", "0.7123", "0.4567", "0.6012"});
  const auto& analysis = Run(s, 1, "STEEP SLOPE ANALYSIS (using loads normal to roof slope)");
  EXPECT_NEAR(analysis.y + analysis.height / 2, 201.0 + 2.5, 1e-9);
}

TEST_F(PurlinReportTest, SteepCaseThreeUsesMcxxWhateverMb) {
  // Mb far below Mcxx: case 3 still divides by Mcxx, so its two printed terms
  // add to the stored ratio. 1.876 / 6.2 = 0.30258, 0.256 / 2.1 = 0.12190,
  // sum 0.42448.
  auto r = SteepPurlin();
  r.Params[36] = 0.8f;
  r.Params[31] = 0.42448f;
  Draw(r);
  ExpectTexts({"(FMxx/MCxx)+(FMyy/MCyy) = 0.30258 + 0.12190", "0.4245",
               // Uplift keeps Mb: 1.234 / 0.8 = 1.54250.
               "(FMxx/MCxx)+(FMyy/MCyy) = 1.54250 + 0.05333"});
  EXPECT_FALSE(Has(*surface, 1, "(FMxx/MCxx)+(FMyy/MCyy) = 2.34500 + 0.12190"));
}

TEST_F(PurlinReportTest, SteepRoofUnderPressure) {
  auto r = SteepPurlin();
  r.Params[17] = 0;
  r.Params[18] = 0.4f;
  r.Params[10] = 1;
  r.Params[34] = 0.125f;
  r.Params[41] = 0;  // dead load on plan
  ReportSurface& s = Draw(r);
  SavePage(s, 1, "report_steep_pressure");
  // Dead on plan: D1 = 0.2 x 0.75 x 1.4 = 0.210; WP = 1.4 x 0.4 = 0.560,
  // TP = 0.770; T2p = D1 / cos x sin = 0.2 x 0.86603 x 1.4 x 0.5 = 0.1212.
  ExpectTexts({"BUTTED (RESTRAINED)", "Load Case 2 : Dead + Wind Pressure", "0.200 x Cos(30.00) x Cos(30.00)",
               "0.210", "0.400", "0.560", "Total factored load normal to slope ", "0.770 kN/m2", "0.121 kN/m2",
               "FMxx = 0.125 x (1.4Wdl + 1.4Wwl) x Span", "FMxx = 0.125 x (1.2Wdl + 1.2Wil + 1.2Wwl) x Span",
               "FMyy = 0.03125 x (1.4Wdl) x Span", "-"});
  EXPECT_FALSE(Has(s, 1, "In wind uplift case Mbxx has been used where < Mcxx"));
  EXPECT_FALSE(Has(s, 1, "0.4567"));
  // The hidden note row takes no room: the proposed section follows case 3.
  const auto& proposed = Run(s, 1, "Proposed section Z20018 (Self weight = 4.95 kg/m)");
  EXPECT_NEAR(proposed.y + proposed.height / 2, 201.0 + 7 * 5 + 2.5, 1e-9);
}

}  // namespace
