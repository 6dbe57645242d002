// The side rail report in both cladding variants, alone and in "All".
#include <variant>

#include "purlins/ui/designwindow.h"
#include "reports/drawings.h"
#include "tests/reports/ui/report_fixture.h"

namespace {

using namespace reportstest;
using platform::ReportSurface;

// Vertical cladding, Sleeved, ratio 150, one pair of sag bars, tie code 1.
modMain::SectionRecord VerticalRail(const std::string& sheet = "30") {
  // HorizontalRail starts from this record, so a value changed here reaches both variants. Params
  // is filled by position, and the texts expected further down are worked from these numbers.
  modMain::SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Side rails, gable A";
  r.SectionName = "Z14614";
  r.Product = modMain::kProductSideRail;
  r.RevisionDate = "16/03/2025";
  auto& P = r.Params;
  P[1] = 6.0f;
  P[2] = 1.5f;
  P[3] = 145;
  // The halves are chosen for their rounding: 62.5 prints as "63 mm." and 57.5 below as "58 mm.",
  // so both go up. Rounding to the even number would give 62 here.
  P[4] = 62.5f;
  P[5] = 57.5f;
  P[6] = 18;
  P[7] = 16;
  P[8] = 1.4f;
  P[9] = 3.12f;
  P[10] = 0;
  P[11] = 0.5f;
  P[12] = 0.8f;
  P[13] = 150;
  // The pass flag: -1 prints PASS and 0 prints FAIL.
  P[14] = -1;
  P[15] = 12.345f;
  P[16] = 10.5f;
  P[17] = 18.889f;
  // What this slot means depends on the cladding in P[21]. For vertical cladding it picks the sag
  // bars, 1 for "1 pair at mid-span" and 2 for "2 pairs at 1/3 pts."; for horizontal it is the
  // number of point loads.
  P[18] = 1;
  P[19] = 1;
  // P[20] is the section type, 0 for Z and 1 for C, and P[21] the cladding, 0 for vertical and 1
  // for horizontal. They are independent of each other.
  P[20] = 0;
  P[21] = 0;
  P[22] = 0.1f;
  return r;
}

// Horizontal cladding, double span, three point loads, a C channel.
modMain::SectionRecord HorizontalRail(const std::string& sheet = "31") {
  // The span of 6 m, the centres of 1.5 m and the pass flag carry over from the vertical record,
  // so the loaded area stays 9 m2 in the sums below.
  modMain::SectionRecord r = VerticalRail(sheet);
  r.SectionName = "C15015";
  auto& P = r.Params;
  P[10] = 2;
  P[11] = 0.3f;
  P[12] = 0.4f;
  P[13] = 200;
  // A horizontal rail is judged on moment, so the two load capacities are zero and P[23] and P[24]
  // hold the moment capacity and the maximum moment instead.
  P[15] = 0;
  P[16] = 0;
  P[17] = 6.606f;
  P[18] = 3;
  P[19] = 0;
  P[20] = 1;
  P[21] = 1;
  // Kept non-zero on purpose: the horizontal test expects no "0.100 kN/m2" on the page, which
  // shows that the stored cladding weight is left out.
  P[22] = 0.1f;
  P[23] = 5.0f;
  P[24] = 3.544f;
  return r;
}

// Draws a report into the surface held by the fixture, and the text and picture checks then read
// that surface. A test must therefore call Draw, or fill surface itself, before it checks a page.
class SideRailReportTest : public ReportTest {
 protected:
  // PrintReport is given only the product, so the record travels through the global
  // CurrentSection, which has to be set first. The returned reference is good until the next Draw
  // replaces the surface.
  ReportSurface& Draw(const modMain::SectionRecord& r) {
    modMain::CurrentSection = r;
    surface = std::make_unique<ReportSurface>();
    reports::PrintReport(*surface, modMain::kProductSideRail);
    return *surface;
  }
  void ExpectTexts(const std::vector<std::string>& texts, int page = 1) {
    for (const auto& t : texts) EXPECT_TRUE(Has(*surface, page, t)) << "missing \"" << t << "\"";
  }
  void ExpectNoTexts(const std::vector<std::string>& texts, int page = 1) {
    for (const auto& t : texts) EXPECT_FALSE(Has(*surface, page, t)) << "unexpected \"" << t << "\"";
  }
  // The pictures on a page, besides the logo.
  std::vector<platform::PictureItem> Drawings(int page) {
    std::vector<platform::PictureItem> found;
    // A page mixes several kinds of item in a variant; get_if gives null for the kinds that are
    // not pictures, and those are passed over.
    for (const auto& item : surface->Page(page).items)
      if (const auto* pic = std::get_if<platform::PictureItem>(&item))
        if (pic->picture != reports::frmDrawings().imgLogo) found.push_back(*pic);
    return found;
  }
  std::unique_ptr<ReportSurface> surface;
};

TEST_F(SideRailReportTest, VerticalCladding) {
  ReportSurface& s = Draw(VerticalRail());
  EXPECT_EQ(s.PageTotal(), 1);
  // 1.4 x 0.5 x 6 x 1.5 = 6.3 kN; 1.4 x 0.8 x 6 x 1.5 = 10.08 kN; 6000 / 150 = 40 mm.
  ExpectTexts({"RAIL DESIGN TO BS 5950", "SECTION Z14614    ", "WEIGHT 3.12 kg/m", "INPUT DATA", "Cladding", "VERTICAL",
               "System", "SLEEVED", "6.000 m.", "1.500 m.", "Span/150", "0.500 kN/m2", "0.800 kN/m2",
               "Cladding S/Weight", "0.100 kN/m2", "RESULTS", "Ultimate Wind Pressure", "6.300 kN",
               "Section Ultimate Capacity", "12.345 kN", "Ultimate Wind Suction", "10.080 kN", "10.500 kN",
               "Deflection Limit", "40.00 mm", "Deflection", "18.89 mm", "Status", "PASS", "Section Details",
               "145 mm.", "63 mm.", "58 mm.", "18 mm.", "16 mm.", "1.4 mm.", "Anti-sag Requirements:",
               "1 pair at mid-span", "Diagonal Tie Angle:", "<30 deg."});
  // These two labels belong to horizontal cladding.
  ExpectNoTexts({"Points Loads:", "Maximum Moment"});
  // Loads alternate with capacities down the results.
  EXPECT_LT(Run(s, 1, "6.300 kN").y, Run(s, 1, "12.345 kN").y);
  EXPECT_LT(Run(s, 1, "12.345 kN").y, Run(s, 1, "10.080 kN").y);
  EXPECT_LT(Run(s, 1, "10.080 kN").y, Run(s, 1, "10.500 kN").y);
  EXPECT_TRUE(Run(s, 1, "PASS").style.bold);
  // The inputs and the results stand side by side, so their headings share one height.
  EXPECT_NEAR(Run(s, 1, "RESULTS").y, Run(s, 1, "INPUT DATA").y, 0.01);
  const auto drawings = Drawings(1);
  // An assertion that stops the test, since drawings[0] would be read out of range on an empty
  // list.
  ASSERT_EQ(drawings.size(), 1u);
  EXPECT_EQ(drawings[0].picture, reports::frmDrawings().imgZPurlin);
  EXPECT_NEAR(drawings[0].x, 25, 0.01);
  EXPECT_NEAR(drawings[0].y, 152, 0.01);
  SavePage(s, 1, "siderail_vertical");
}

// The single 15.0645f lies just below the decimal tie (15.06449985...); the
// program rounds the single's own decimal text, 15.0645, so the report and
// the window's grid cell both show 15.065.
TEST_F(SideRailReportTest, ATieValueReadsTheSameInTheGridAndTheReport) {
  auto r = VerticalRail();
  r.Params[15] = 15.0645f;
  r.Params[17] = 18.835f;  // 18.834999...: "18.84"
  Draw(r);
  ExpectTexts({"15.065 kN", "18.84 mm"});
  EXPECT_EQ(purlins::ResultText(r.Params[15], "0.##0").toStdString(), "15.065");
  EXPECT_EQ(purlins::ResultText(r.Params[17], "0.#0").toStdString(), "18.84");
}

TEST_F(SideRailReportTest, HorizontalCladdingDoubleSpanChannel) {
  ReportSurface& s = Draw(HorizontalRail());
  // 1.4 x 0.3 x 9 = 3.78 kN; 1.4 x 0.4 x 9 = 5.04 kN; 6000 / 200 = 30 mm.
  ExpectTexts({"SECTION C15015    ", "HORIZONTAL", "DOUBLE SPAN", "Span/200", "0.300 kN/m2", "0.400 kN/m2",
               "Ultimate Wind Pressure", "3.780 kN", "Ultimate Wind Suction", "5.040 kN", "Maximum Moment",
               "3.544 kNm", "Capacity (Mbxx)", "5.000 kNm", "30.00 mm", "6.61 mm", "Points Loads:",
               "3 (equal separation)"});
  ExpectNoTexts({"Cladding S/Weight", "0.100 kN/m2", "Anti-sag Requirements:", "Diagonal Tie Angle:",
                 "Section Ultimate Capacity"});
  const auto drawings = Drawings(1);
  ASSERT_EQ(drawings.size(), 1u);
  EXPECT_EQ(drawings[0].picture, reports::frmDrawings().imgCChannel);
  SavePage(s, 1, "siderail_horizontal");
}

TEST_F(SideRailReportTest, TheDrawingFollowsTheSectionTypeNotTheCladding) {
  modMain::SectionRecord r = VerticalRail();
  // The cladding stays vertical and the name stays Z14614, so neither of them can be what selects
  // the channel picture.
  r.Params[20] = 1;
  Draw(r);
  ASSERT_EQ(Drawings(1).size(), 1u);
  EXPECT_EQ(Drawings(1)[0].picture, reports::frmDrawings().imgCChannel);
  r = HorizontalRail();
  r.Params[20] = 0;
  Draw(r);
  ASSERT_EQ(Drawings(1).size(), 1u);
  EXPECT_EQ(Drawings(1)[0].picture, reports::frmDrawings().imgZPurlin);
}

TEST_F(SideRailReportTest, NoDeflectionCheckAndAFailure) {
  modMain::SectionRecord r = VerticalRail();
  // Ratio 0 together with a deflection of -1 is how a record says that no deflection check was
  // made.
  r.Params[13] = 0;
  r.Params[17] = -1;
  r.Params[14] = 0;
  r.Params[18] = 2;
  r.Params[19] = 2;
  ReportSurface& s = Draw(r);
  int ignored = 0;
  // The comparison adds 1 for a matching run and 0 for another, which counts the repeated phrase.
  for (const auto& run : s.TextRuns(1)) ignored += run.text == "has been ignored";
  EXPECT_EQ(ignored, 3);  // the input limit, the results limit and the deflection
  // The two marker values must not reach the page as if they were real figures.
  ExpectNoTexts({"-1.00 mm", "Span/0"});
  ExpectTexts({"FAIL", "2 pairs at 1/3 pts.", ">=30 deg."});
  EXPECT_TRUE(Run(s, 1, "FAIL").style.bold);
}

TEST_F(SideRailReportTest, AnUnknownCladdingFillsOnlyTheStatus) {
  modMain::SectionRecord r = VerticalRail();
  // 5 is neither the vertical 0 nor the horizontal 1. The 4 in P[18] then prints as point loads,
  // not as sag bars.
  r.Params[21] = 5;
  r.Params[18] = 4;
  ReportSurface& s = Draw(r);
  ExpectNoTexts({"Ultimate Wind Pressure", "VERTICAL", "HORIZONTAL", "Deflection", "Cladding S/Weight"});
  ExpectTexts({"Status", "PASS", "Points Loads:", "4 (equal separation)"});
  (void)s;
}

TEST_F(SideRailReportTest, EachRailOnItsOwnPageInTheWholeProject) {
  // Element 0 is a blank placeholder, as project sections count from 1. Three elements therefore
  // give two pages.
  modMain::ProjectSections = {modMain::SectionRecord{}, VerticalRail("30"), HorizontalRail("31")};
  surface = std::make_unique<ReportSurface>();
  const reports::PrintOutcome outcome = reports::PrintReport(*surface, "All");
  EXPECT_TRUE(outcome.problems.empty());
  // Stops here if a page is missing, because the checks below read page 2.
  ASSERT_EQ(surface->PageTotal(), 2);
  ExpectTexts({"VERTICAL", "SECTION Z14614    ", "<30 deg."}, 1);
  ExpectTexts({"HORIZONTAL", "SECTION C15015    ", "3 (equal separation)"}, 2);
  ExpectNoTexts({"HORIZONTAL"}, 1);
  SavePage(*surface, 2, "siderail_all_page2");
}

}  // namespace
