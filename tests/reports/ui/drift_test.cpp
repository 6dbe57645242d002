// The two snow drift reports, read back from the drawn pages.
#include <cmath>
#include <limits>
#include <vector>

#include "reports/driftreports.h"
#include "snow/drifthandover.h"
#include "tests/reports/ui/report_fixture.h"

namespace {

using namespace reportstest;
using platform::AlignCentre;
using platform::AlignLeft;
using platform::AlignRight;
using platform::ReportSurface;

// Puts known numbers into the snow hand-over records and the current section, prints a report onto
// an in-memory surface and compares the text runs and rectangles found there with expected places
// in millimetres. The inputs are globals, so the fixture resets them before each test, and a test
// has to fill in its own values before it draws. Drawing replaces the fixture's surface, after
// which the page is read back cell by cell, title by title, or rectangle by rectangle. NaN stands
// in the longitudinal data for a moment that does not exist.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A table as the page should show it: left edge, top, column widths, row
// heights, column alignments and each cell's text ("" for an empty cell).
struct TableShape {
  // Page coordinates in millimetres, with y growing downwards.
  double left, top;
  // The number of widths sets the number of columns, so aligns and each row of cells need at least
  // as many entries.
  std::vector<double> widths;
  // One height for each row of cells, because ExpectTable indexes both with the same row number.
  std::vector<double> heights;
  std::vector<int> aligns;
  std::vector<std::vector<std::string>> cells;
};

class DriftReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // The hand-over records are globals that outlive a test, so without this a purlin count or
    // caption from one test could show up in the next.
    snow::ResetDriftHandOver();
    modMain::CurrentSection = ShallowPurlin();
    // In the order in which the reports print them: b1, b2, b3, ho1, ho2, alpha, beta. The zero
    // for b3 must still print, as "0.00 m.".
    snow::DriftGeometry = {12.5f, 3.0f, 0.0f, 1.25f, 0.4f, 15.0f, 7.5f};
  }

  ReportSurface& Draw(const char* kind) {
    // A new surface for each call, so pages never add up between draws. A reference returned by an
    // earlier call is dead after this line.
    surface = std::make_unique<ReportSurface>();
    reports::PrintReport(*surface, kind);
    return *surface;
  }

  // The texts of a page inside a box, joined by blanks in drawing order.
  static std::string TextIn(const ReportSurface& s, int page, double x0, double x1, double y0, double y1,
                            std::vector<platform::TextRun>* runs = nullptr) {
    std::string text;
    for (const auto& run : s.TextRuns(page)) {
      const double cy = run.y + run.height / 2;
      // A run belongs to the box that holds its left edge and its vertical centre. The ranges are
      // half open, so a run starting exactly on the rule between two columns counts for the
      // right-hand one only. A text too wide for a right-aligned cell starts in the column before
      // and makes both cells fail.
      if (run.x < x0 || run.x >= x1 || cy < y0 || cy >= y1) continue;
      text += (text.empty() ? "" : " ") + run.text;
      // Runs are added to the caller's vector without clearing it, so pass an empty one for each
      // box.
      if (runs) runs->push_back(run);
    }
    return text;
  }

  // Every cell's text in its box, and a one-line text placed as its column's
  // alignment puts it, 1 mm inside the rules.
  static void ExpectTable(const ReportSurface& s, int page, const TableShape& t) {
    // x and y are running sums of the widths and heights, so one wrong size in the shape moves the
    // boxes of all later columns or rows.
    double y = t.top;
    for (std::size_t r = 0; r < t.cells.size(); ++r) {
      double x = t.left;
      for (std::size_t c = 0; c < t.widths.size(); ++c) {
        const double x1 = x + t.widths[c];
        std::vector<platform::TextRun> runs;
        EXPECT_EQ(TextIn(s, page, x, x1, y, y + t.heights[r], &runs), t.cells[r][c])
            << "row " << r + 1 << " column " << c + 1;
        // An empty cell has no run and a wrapped text has several, so placing, size and colour are
        // checked only when the cell holds exactly one.
        if (runs.size() == 1) {
          const auto& run = runs[0];
          if (t.aligns[c] == AlignLeft) {
            EXPECT_NEAR(run.x, x + 1, 1e-6) << run.text;
          }
          if (t.aligns[c] == AlignRight) {
            EXPECT_NEAR(run.x + run.width, x1 - 1, 1e-6) << run.text;
          }
          if (t.aligns[c] == AlignCentre) {
            EXPECT_NEAR(run.x + run.width / 2, (x + x1) / 2, 1e-6) << run.text;
          }
          EXPECT_EQ(run.style.size, 9) << run.text;
          EXPECT_EQ(run.style.colour, platform::kBlack) << run.text;
        }
        x = x1;
      }
      y += t.heights[r];
    }
  }

  // A centred bold 11-point title line at its height.
  static void ExpectTitle(const ReportSurface& s, const std::string& text, double y) {
    const auto& run = Run(s, 1, text);
    EXPECT_DOUBLE_EQ(run.y, y) << text;
    // The titles are centred between the margins at 25 and 190 mm, so the middle is 107.5 mm.
    EXPECT_NEAR(run.x + run.width / 2, (25.0 + 190.0) / 2, 1e-6) << text;
    EXPECT_TRUE(run.style.bold) << text;
    EXPECT_EQ(run.style.size, 11) << text;
  }

  static bool HasFooter(const ReportSurface& s, int page) {
    // The fourth contact text, the right-hand one of the second footer line, stands for the whole
    // footer.
    return Has(s, page, reports::ReadMakerTexts().contacts[3]);
  }

  // Null until the first Draw, so a test may use *surface only after that.
  std::unique_ptr<ReportSurface> surface;
};

// ---- Longitudinal ----

void FillLongitudinal() {
  auto& r = snow::LongitudinalReport;
  r.CaseIndex = 4;
  r.Sd = 1.234f;
  r.Ls = 4.5f;
  r.Fsd = 1.05f;
  r.Fdl = 1.4f;
  // Bays count from 1 and entry 0 is a filler. Names are padded to ten characters, and the third
  // bay has a name of blanks only.
  r.BaySection = {"", "Z20018    ", "Z17016    ", "          "};
  r.BaySpacing = {0, 1.2f, 1.5f, 1.8f};
  // One case of each kind: 9.8765 rounds to "9.877", -0.0001 must print as "0.000" and not
  // "-0.000", and NaN prints as "-".
  r.RequiredMoment = {0, 9.8765f, -0.0001f, kNaN};
  r.SuppliedMoment = {0, 12.34f, 10.5f, kNaN};
  r.BayStatus = {"", "Pass", "Fail", "Fail"};
  r.Reference = "Plant room drift, grid C";
}

TEST_F(DriftReportTest, LongitudinalPage) {
  FillLongitudinal();
  ReportSurface& s = Draw("Longitudinal");
  SavePage(s, 1, "report_longitudinal");
  ASSERT_EQ(s.PageTotal(), 1);
  EXPECT_TRUE(Has(s, 1, "Design Suite"));
  EXPECT_TRUE(HasFooter(s, 1));

  ExpectTitle(s, "LONGITUDINAL SNOW LOAD PURLIN CHECK", 70);
  ExpectTitle(s, "Plant room drift, grid C", 75);
  ExpectTitle(s, "Case: Behind parapet: flat roof (Fig.6f)", 80);
  // The general section's name keeps its padding blanks, so they are part of the text that is
  // searched for and centred.
  ExpectTitle(s, "General Purlin Section: Z17016    ", 85);
  ExpectTitle(s, "System: SLEEVED (RESTRAINED)", 90);

  const std::vector<double> rows6(6, 6.5);
  ExpectTable(s, 1,
              {25, 100, {25, 25, 25, 20}, rows6, {AlignCentre, AlignRight, AlignCentre, AlignRight},
               {{"Span", "6.000 m.", "b2", "3.00 m."},
                {"Centres", "1.500 m.", "b3", "0.00 m."},
                {"Dead Load", "0.150 kN/m2", "ho1", "1.25 m."},
                {"Service Load", "0.100 kN/m2", "ho2", "0.40 m."},
                {"Imposed Load", "0.600 kN/m2", "alpha", "15.00 deg."},
                {"b1", "12.50 m.", "beta", "7.50 deg."}}});
  // The project window's boxes print as typed.
  ExpectTable(s, 1,
              {125, 100, {30, 25}, rows6, {AlignCentre, AlignRight},
               {{"Basic Snow Load", "0.5 kN/m2"},
                {"Site Altitude", "150 m."},
                {"Drift Load (sd)", "1.234 kN/m2"},
                {"Drift Length (ls)", "4.500 m."},
                {"Fsd", "1.05"},
                {"Fdl", "1.40"}}});

  // Bays of five rows with a 4 mm gap between them; a bay without moments
  // shows "-", a tiny negative one no minus sign.
  std::vector<double> bayRows(17, 6.5);
  // Rows 0 to 4, 6 to 10 and 12 to 16 are the three bays. The table is 15 * 6.5 + 2 * 4 = 105.5 mm
  // high and ends at 250.5 mm, above the footer rule at 270 mm.
  bayRows[5] = bayRows[11] = 4;
  // The status is printed as handed over and not worked out again: Bay 2 shows "Fail" although its
  // 10.500 kNm supplied is more than the 0.000 kNm required.
  ExpectTable(s, 1,
              {60, 145, {45, 45}, bayRows, {AlignCentre, AlignCentre},
               {{"Bay 1 (End Bay)", "Pass"},
                {"Purlin Spacing", "1.200 m."},
                {"Mcx Required", "9.877 kNm"},
                {"Adopted Section", "Z20018    "},
                {"Mcx Supplied", "12.340 kNm"},
                {"", ""},
                {"Bay 2", "Fail"},
                {"Purlin Spacing", "1.500 m."},
                {"Mcx Required", "0.000 kNm"},
                {"Adopted Section", "Z17016    "},
                {"Mcx Supplied", "10.500 kNm"},
                {"", ""},
                {"Bay 3", "Fail"},
                {"Purlin Spacing", "1.800 m."},
                {"Mcx Required", "- kNm"},
                {"Adopted Section", "          "},
                {"Mcx Supplied", "- kNm"}}});
  for (const char* status : {"Pass", "Fail"}) EXPECT_TRUE(Run(s, 1, status).style.bold) << status;
  EXPECT_FALSE(Run(s, 1, "Bay 2").style.bold);
  EXPECT_FALSE(Run(s, 1, "12.340 kNm").style.bold);

  // The gap rows are one cell across the table: no rule between columns.
  int gapCells = 0;
  for (const auto& item : s.Page(1).items)
    if (const auto* r = std::get_if<platform::RectItem>(&item))
      if (r->y2 - r->y1 == 4.0) {
        ++gapCells;
        EXPECT_DOUBLE_EQ(r->x1, 60.0);
        EXPECT_DOUBLE_EQ(r->x2, 150.0);
      }
  // Two gaps for three bays: there is none after the last bay.
  EXPECT_EQ(gapCells, 2);
}

TEST_F(DriftReportTest, EmptyReferenceKeepsTheOtherTitleLines) {
  FillLongitudinal();
  snow::LongitudinalReport.Reference = "";
  ReportSurface& s = Draw("Longitudinal");
  // The reference line's 5 mm band stays blank, and the lines below keep their heights instead of
  // moving up.
  EXPECT_EQ(TextIn(s, 1, 0, 210, 75, 80), "");
  ExpectTitle(s, "Case: Behind parapet: flat roof (Fig.6f)", 80);
  ExpectTitle(s, "General Purlin Section: Z17016    ", 85);
}

// The case line of both reports, and the system line of the longitudinal
// one, for every index and beyond.
TEST_F(DriftReportTest, CaseAndSystemCaptions) {
  // An index outside the caption table, here 11 and -1, gives an empty caption, yet the line still
  // prints its "Case: " label.
  const std::pair<int, std::string> cases[] = {
      {0, "Valleys of multispan pitched or curved roofs (Fig.5)"},
      {2, "Area of abrupt change in roof height: pitched or curved roofs (Figs.6b,6c & 7)"},
      {3, "Area of abrupt change in roof height: flat or monopitch roofs (Figs.6d & e)"},
      {10, "Snow on door canopy (Fig.9c)"},
      {11, ""},
      {-1, ""},
  };
  for (const auto& [index, caption] : cases) {
    snow::LongitudinalReport.CaseIndex = static_cast<std::int16_t>(index);
    snow::TransverseReport.CaseIndex = static_cast<std::int16_t>(index);
    // A long caption is the whole line, never wrapped.
    EXPECT_EQ(TextIn(Draw("Longitudinal"), 1, 0, 210, 80, 85), "Case: " + caption) << index;
    ExpectTitle(*surface, "Case: " + caption, 80);
    if (index == 2) SavePage(*surface, 1, "report_longitudinal_long_case");
    EXPECT_EQ(TextIn(Draw("Transverse"), 1, 0, 210, 70, 75), "Case: " + caption) << index;
    ExpectTitle(*surface, "Case: " + caption, 70);
  }

  // The system index is stored as a float and must match a table entry exactly: 1.5 is not rounded
  // to 1 or 2 but prints no system, just as 4 and -1 do.
  const std::pair<float, std::string> systems[] = {
      {0, "SLEEVED (RESTRAINED)"},       {1, "BUTTED (RESTRAINED)"}, {2, "HEAVY END BAY (RESTRAINED)"},
      {3, "UNRESTRAINED (SLEEVED)"},     {4, ""},                    {-1, ""},
      {1.5f, ""},
  };
  for (const auto& [index, text] : systems) {
    modMain::CurrentSection.Params[10] = index;
    ExpectTitle(Draw("Longitudinal"), "System: " + text, 90);
  }
  // A steep-roof design prints its system from the same table.
  modMain::CurrentSection = SteepPurlin();
  // Set again because the line above replaced the whole record, and Params[10] with it.
  modMain::CurrentSection.Params[10] = 1;
  ExpectTitle(Draw("Longitudinal"), "System: BUTTED (RESTRAINED)", 90);
  // This load is not among the three that the shallow section prints (0.150, 0.100 and 0.600),
  // which shows that the steep record was the one read.
  EXPECT_TRUE(Has(*surface, 1, "0.200 kN/m2"));
}

// ---- Transverse ----

void FillTransverse(int purlins) {
  auto& r = snow::TransverseReport;
  r.CaseIndex = 8;
  r.Sd = 2.0f;
  r.Ls = 5.25f;
  r.ActiveDriftLength = 3.1f;
  r.PurlinCount = static_cast<std::int16_t>(purlins);
  float running = 0;
  for (int i = 1; i <= purlins; ++i) {
    // Purlins count from 1, so the array needs room for purlins + 1 entries. Entries above the
    // count keep whatever they held before.
    auto& p = snow::TransversePurlins[static_cast<std::size_t>(i)];
    p.SectionName = i == 2 ? "Z17020    " : "Z17016    ";
    p.Centres = i == 1 ? 0.5f : 1.0f + 0.01f * static_cast<float>(i);
    running += p.Centres;
    // The running length is the sum of the centres so far: 0.5, then 0.5 + 1.02 = 1.52, then 1.52
    // + 1.03 = 2.55.
    p.Running = running;
    p.Load = 1.0f + 0.1f * static_cast<float>(i);
    p.Utilisation = 0.5f + 0.02f * static_cast<float>(i);
  }
}

TEST_F(DriftReportTest, TransversePage) {
  FillTransverse(3);
  // A utilisation above 1 is printed in full as "123.40" and not held at 100.
  snow::TransversePurlins[3].Utilisation = 1.234f;
  // A section without capacity: the window's utilisation is infinite.
  snow::TransversePurlins[2].Utilisation = std::numeric_limits<float>::infinity();
  modMain::CurrentSection.Params[11] = 12.5f;
  // Box 6 is the site altitude. An empty box leaves only the unit with its leading blank, " m.".
  Boxes()[6] = "";
  ReportSurface& s = Draw("Transverse");
  SavePage(s, 1, "report_transverse");
  ASSERT_EQ(s.PageTotal(), 1);
  EXPECT_TRUE(HasFooter(s, 1));
  ExpectTitle(s, "TRANSVERSE SNOW DRIFT LOAD OPTIMISATION", 65);
  ExpectTitle(s, "Case: Significant obstruction on flat roof (Fig.9a)", 70);

  ExpectTable(s, 1,
              {47, 77, {30, 30, 30, 30}, std::vector<double>(9, 5.5),
               {AlignLeft, AlignRight, AlignRight, AlignRight},
               {{"Purlin Span", "6.000 m.", "b1", "12.50 m."},
                {"Roof Slope", "12.50 deg.", "b2", "3.00 m."},
                {"Basic Snow Load", "0.5 kN/m2", "b3", "0.00 m."},
                {"Site Altitude", " m.", "ho1", "1.25 m."},
                {"Drift Load (sd)", "2.000 kN/m2", "ho2", "0.40 m."},
                {"Drift Length (ls)", "5.250 m.", "alpha", "15.00 deg."},
                {"Dead Load", "0.150 kN/m2", "beta", "7.50 deg."},
                {"Service Load", "0.100 kN/m2", "", ""},
                {"Active Length", "3.100 m.", "", ""}}});
  // The upper table ends at 77 + 9 * 5.5 = 126.5 mm, and nothing inside it is bold.
  for (const auto& run : s.TextRuns(1))
    if (run.y > 77 && run.y < 126.5) {
      EXPECT_FALSE(run.style.bold) << run.text;
    }

  // Column 4 is the span times the load per metre; column 5 per cent.
  ExpectTable(s, 1,
              {35, 135, std::vector<double>(6, 24), {10, 5.5, 5.5, 5.5},
               {AlignRight, AlignRight, AlignRight, AlignRight, AlignRight, AlignCentre},
               {{"Purlin No.", "Centres (m.)", "Running (m.)", "Purlin Loading (kN/m2)", "% Loaded", "Section"},
                {"1", "0.500", "0.500", "6.600", "52.00", "Z17016"},
                {"2", "1.020", "1.520", "7.200", "-", "Z17020"},
                {"3", "1.030", "2.550", "7.800", "123.40", "Z17016"}}});
  EXPECT_FALSE(Run(s, 1, "Purlin No.").style.bold);
}

// The purlin table goes on over the page: the footer follows the last row
// only, and no row reaches under the footer rule.
TEST_F(DriftReportTest, TransverseContinuation) {
  modMain::CompanyName = "Northern Frames Ltd";
  // The first page holds 22 purlins: 135 + 10 + 22 * 5.5 = 266 mm, while a 23rd row would end at
  // 271.5 mm, below the rule at 270. So 22 and 23 are the counts on either side of the page break.
  const std::pair<int, int> counts[] = {{0, 1}, {22, 1}, {23, 2}, {25, 2}, {50, 2}};
  for (const auto& [purlins, pages] : counts) {
    // Clears the purlins of the previous round before the new ones are filled in.
    snow::ResetDriftHandOver();
    FillTransverse(purlins);
    ReportSurface& s = Draw("Transverse");
    ASSERT_EQ(s.PageTotal(), pages) << purlins;
    if (purlins == 25) SavePage(s, 1, "report_transverse_25_1"), SavePage(s, 2, "report_transverse_25_2");
    EXPECT_TRUE(HasFooter(s, pages)) << purlins;
    if (pages == 2) {
      // A continuation page carries on with rows only: no page header, title or upper table.
      EXPECT_FALSE(HasFooter(s, 1)) << purlins;
      EXPECT_FALSE(Has(s, 2, "Design Suite"));
      EXPECT_FALSE(Has(s, 2, "TRANSVERSE SNOW DRIFT LOAD OPTIMISATION"));
      EXPECT_FALSE(Has(s, 2, "Purlin Span"));
    }
    // Every purlin once, in order; the heading row alone when there is none.
    int next = 1;
    for (int p = 1; p <= pages; ++p) {
      for (const auto& run : s.TextRuns(p))
        if (run.x >= 35 && run.x < 59 && run.text == std::to_string(next)) ++next;
      for (const auto& item : s.Page(p).items)
        if (const auto* r = std::get_if<platform::RectItem>(&item)) {
          EXPECT_LE(r->y2, 270.0 + 1e-6) << purlins;
        }
    }
    EXPECT_EQ(next, purlins + 1);
    if (purlins == 0) {
      const auto& heading = Run(s, 1, "Purlin No.");
      // The heading row starts at 135 mm and is 10 mm high, so its text is centred at 140 mm.
      EXPECT_NEAR(heading.y + heading.height / 2, 140, 1e-6);
      EXPECT_EQ(TextIn(s, 1, 35, 179, 145, 270), "");
    }
  }
}

// "All" prints the sections of the project, never a drift report.
TEST_F(DriftReportTest, AllLeavesTheDriftReportsOut) {
  FillLongitudinal();
  FillTransverse(3);
  // Entry 0 of the project's sections is a filler and is not printed, so this project has one
  // section and gives one page.
  modMain::ProjectSections = {modMain::SectionRecord{}, ShallowPurlin("1")};
  ReportSurface& s = Draw("All");
  ASSERT_EQ(s.PageTotal(), 1);
  // Both reports have data at this point, so they are absent because "All" skips them and not
  // because there was nothing to draw.
  EXPECT_FALSE(Has(s, 1, "LONGITUDINAL SNOW LOAD PURLIN CHECK"));
  EXPECT_FALSE(Has(s, 1, "TRANSVERSE SNOW DRIFT LOAD OPTIMISATION"));
}

}  // namespace
