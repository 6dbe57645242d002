// The dispatcher, the whole-project print and the page frame.
#include <algorithm>

#include "tests/reports/ui/report_fixture.h"

namespace {

using namespace reportstest;
using platform::ReportSurface;

// Prints through PrintReport onto an in-memory surface and checks the frame around a report, the
// choice of builder by its kind and the walk of "All" through the project's sections. The company
// texts, the current section and the project's sections are globals that have to be set before the
// print call. The builders sit in a registry shared by all tests, so a test that swaps one keeps
// the old builder and puts it back straight after printing.
class FrameTest : public ReportTest {};

TEST_F(FrameTest, HeaderAndFooterOfAPage) {
  modMain::CompanyName = "Northern Frames Ltd";
  modMain::CompanyDetails = "2 Mill Lane, Leeds";
  modMain::CurrentSection = ShallowPurlin();
  ReportSurface s;
  reports::PrintReport(s, modMain::kProductPurlin);
  ASSERT_EQ(s.PageTotal(), 1);

  const auto& user = Run(s, 1, "Registered User: Northern Frames Ltd");
  EXPECT_DOUBLE_EQ(user.x, 22.0);
  EXPECT_DOUBLE_EQ(user.y, 10.0);
  EXPECT_EQ(user.style.size, 8);
  EXPECT_EQ(user.style.colour, platform::kBlack);
  const auto& details = Run(s, 1, "2 Mill Lane, Leeds");
  EXPECT_DOUBLE_EQ(details.x, 22.0);
  // The details line has no fixed height of its own: it starts where the company line above it
  // ends.
  EXPECT_NEAR(details.y, 10.0 + user.height, 1e-9);

  const auto& title = Run(s, 1, "Design Suite");
  EXPECT_DOUBLE_EQ(title.x, 27.5);
  EXPECT_DOUBLE_EQ(title.y, 39.0);
  EXPECT_EQ(title.style.colour, platform::kNavy);
  EXPECT_TRUE(title.style.bold);
  EXPECT_EQ(title.style.size, 14);
  EXPECT_DOUBLE_EQ(Run(s, 1, reports::ReadMakerTexts().notice).y, 45.0);

  // Project table: labels at 70 mm in navy, values at 95 mm in black, 6 mm rows from 21 mm.
  const std::pair<std::string, std::string> job[] = {{"Job No.", "J1234"},
                                                     {"Customer", "Acme Sheds Ltd"},
                                                     {"Project/Site", "Unit 4, Riverside Park"},
                                                     {"Designer", "A. Engineer"},
                                                     {"Project Date", "14/03/2025"}};
  for (int i = 0; i < 5; ++i) {
    const auto& label = Run(s, 1, job[i].first);
    const auto& value = Run(s, 1, job[i].second);
    // Cell text starts 1 mm inside its column, hence 71 for the column at 70 mm and 96 for the one
    // at 95 mm.
    EXPECT_DOUBLE_EQ(label.x, 71.0);
    EXPECT_DOUBLE_EQ(value.x, 96.0);
    // Text is centred in its 6 mm row; for the last row that is 21 + 24 + 3 = 48 mm.
    EXPECT_NEAR(label.y + label.height / 2, 21.0 + 6 * i + 3, 1e-9) << job[i].first;
    EXPECT_EQ(label.style.colour, platform::kNavy);
    EXPECT_EQ(value.style.colour, platform::kBlack);
    EXPECT_EQ(value.style.size, 10);
  }
  // Sheet table: fields as stored, padded to their lengths.
  const auto& sheet = Run(s, 1, "12        ");
  // The table starts at 22 mm, its first column is 15 mm wide, and the text keeps 1 mm from the
  // rule.
  EXPECT_DOUBLE_EQ(sheet.x, 22.0 + 15 + 1);
  EXPECT_TRUE(sheet.style.bold);
  // Cells of the sheet table, whose narrow columns may take two lines.
  auto column = [&](double x0, double x1, bool bold) {
    std::string text;
    for (const auto& run : s.TextRuns(1)) {
      if (run.y < 52.0 || run.y > 61.0 || run.x < x0 || run.x >= x1) continue;
      text += (text.empty() ? "" : " ") + run.text;
      EXPECT_EQ(run.style.bold, bold) << run.text;
    }
    return text;
  };
  EXPECT_EQ(column(22, 37, true), "SHEET NO.");
  EXPECT_EQ(column(60, 77, false), "Revision Date");
  EXPECT_EQ(column(77, 98, false), "14/03/2025");
  // The description has 28 characters and is padded with 22 blanks to its stored length of 50.
  EXPECT_TRUE(Has(s, 1, "Roof purlins, grid lines A-B" + std::string(22, ' ')));

  // Footer: two contact lines at 273 and 277 mm, left and right.
  const auto maker = reports::ReadMakerTexts();
  for (int line = 0; line < 2; ++line) {
    // The contacts are ordered line by line, left before right: entries 0 and 1 on the first line,
    // 2 and 3 on the second.
    const auto& left = Run(s, 1, maker.contacts[2 * line]);
    const auto& right = Run(s, 1, maker.contacts[2 * line + 1]);
    EXPECT_DOUBLE_EQ(left.y, line ? 277.0 : 273.0);
    EXPECT_DOUBLE_EQ(left.x, 25.0);
    EXPECT_NEAR(right.x + right.width, 190.0, 1e-9);
    EXPECT_EQ(right.style.colour, platform::kNavy);
    EXPECT_EQ(right.style.size, 10);
  }
  int navyRules = 0;
  for (const auto& item : s.Page(1).items)
    if (const auto* l = std::get_if<platform::LineItem>(&item))
      if (l->colour == platform::kNavy && l->x1 == 22.0 && l->x2 == 193.0 && (l->y1 == 18.0 || l->y1 == 270.0))
        ++navyRules;
  EXPECT_EQ(navyRules, 2);
}

TEST_F(FrameTest, BlankCompanyNamePrintsNoCompanyLines) {
  modMain::CompanyName = "   ";
  modMain::CompanyDetails = "2 Mill Lane, Leeds";
  modMain::CurrentSection = ShallowPurlin();
  ReportSurface s;
  reports::PrintReport(s, modMain::kProductPurlin);
  // A name of blanks counts as no name and takes the details line with it, although that one has
  // text. No text at all may then stand above the header rule at 18 mm.
  for (const auto& run : s.TextRuns(1)) EXPECT_GE(run.y, 18.0) << run.text;
  EXPECT_FALSE(Has(s, 1, "2 Mill Lane, Leeds"));
}

TEST_F(FrameTest, AllPrintsEverySectionOnItsOwnPage) {
  modMain::CompanyName = "Northern Frames Ltd";
  modMain::CompanyDetails = "2 Mill Lane, Leeds";
  modMain::ProjectSections = {modMain::SectionRecord{}, ShallowPurlin("1"), SteepPurlin("2"), ShallowPurlin("3")};
  bool driftDrawn = false;
  const reports::ReportBuilder longitudinal = reports::FindReportBuilder("Longitudinal");
  // Takes the place of the real drift builder and only notes that it was called.
  reports::SetReportBuilder("Longitudinal", [&](ReportSurface&, const modMain::SectionRecord&) { driftDrawn = true; });
  ReportSurface s;
  const auto outcome = reports::PrintReport(s, "All");
  // Put back before the first ASSERT, which could leave the test early. The replacement refers to
  // the local driftDrawn and must not stay registered after the test ends.
  reports::SetReportBuilder("Longitudinal", longitudinal);
  EXPECT_FALSE(driftDrawn);
  EXPECT_TRUE(outcome.problems.empty());
  ASSERT_EQ(s.PageTotal(), 3);
  SavePdf(s, "report_all");
  const char* sheets[] = {"1         ", "2         ", "3         "};
  const char* titles[] = {"SECTION Z17016", "SECTION Z20018", "SECTION Z17016"};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_TRUE(Has(s, p, "Design Suite")) << p;
    EXPECT_TRUE(Has(s, p, sheets[p - 1])) << p;
    EXPECT_TRUE(Has(s, p, titles[p - 1])) << p;
    EXPECT_TRUE(Has(s, p, reports::ReadMakerTexts().contacts[3])) << p;
  }
  // Every page's company lines look as the first page's: black, from the left.
  for (int p = 1; p <= 3; ++p)
    for (const std::string& line : {std::string("Registered User: Northern Frames Ltd"), modMain::CompanyDetails}) {
      const auto& run = Run(s, p, line);
      EXPECT_EQ(run.style.colour, platform::kBlack) << p;
      EXPECT_DOUBLE_EQ(run.x, 22.0) << p;
      EXPECT_FALSE(run.style.bold) << p;
      // The style and alignment in force at the end of one page's body must not carry over into
      // the header of the next.
      EXPECT_EQ(run.align, platform::AlignLeft) << p;
    }
}

TEST_F(FrameTest, AllGoesOnPastASectionThatCannotBeDrawn) {
  modMain::ProjectSections = {modMain::SectionRecord{}, ShallowPurlin("1"), ShallowPurlin("2"), ShallowPurlin("3")};
  // Only the product name is changed, and that is enough to send the second section to the builder
  // set below.
  modMain::ProjectSections[2].Product = modMain::kProductEaves;
  const reports::ReportBuilder eaves = reports::FindReportBuilder(modMain::kProductEaves);
  reports::SetReportBuilder(modMain::kProductEaves, [](ReportSurface& s, const modMain::SectionRecord& r) {
    // The header is drawn before the error, so the failing section has already begun its page when
    // it stops.
    reports::PrintPageHeader(s, r);
    throw std::runtime_error("Division by zero");
  });
  ReportSurface s;
  const auto outcome = reports::PrintReport(s, "All");
  reports::SetReportBuilder(modMain::kProductEaves, eaves);
  // The section that failed keeps its page, and the third still starts on one of its own.
  ASSERT_EQ(s.PageTotal(), 3);
  EXPECT_TRUE(Has(s, 3, "3         "));
  EXPECT_TRUE(Has(s, 3, "PURLIN DESIGN (UNIFORM LOAD) TO BS 5950"));
  ASSERT_EQ(outcome.problems.size(), 1u);
  // The error is caught for each section and returned as text that names the sheet, instead of
  // ending the print.
  EXPECT_EQ(outcome.problems[0], "Sheet 2 could not be printed: Division by zero");
}

TEST_F(FrameTest, KindsMatchExactly) {
  modMain::CurrentSection = ShallowPurlin();
  // A different case, a trailing blank or an empty name finds no builder. Nothing is drawn and no
  // error is thrown.
  for (const char* kind : {"z purlin (<=25 deg.)", "Z Purlin (<=25 deg.) ", "eaves beam", "transverse", ""}) {
    ReportSurface s;
    reports::PrintReport(s, kind);
    // A surface has its first page from the start, so the total is 1 even when nothing was drawn.
    EXPECT_EQ(s.PageTotal(), 1) << kind;
    EXPECT_TRUE(s.Page(1).items.empty()) << kind;
  }
  // "All" of one section adds no page.
  modMain::ProjectSections = {modMain::SectionRecord{}, ShallowPurlin("1")};
  ReportSurface s;
  reports::PrintReport(s, "All");
  // The first section uses the page that is already there, and a new page is added only before
  // later ones.
  EXPECT_EQ(s.PageTotal(), 1);
}

}  // namespace
