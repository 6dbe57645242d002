// The wind loading report and the wind results tables, read back from the
// recorded pages: texts, table cells and where the pictures sit.
#include "windresults/windreport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <map>

#include "platform/controls.h"
#include "platform/ui_services.h"
#include "reports/modReports.h"
#include "shell/modMain.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windresults/ui/frmWindPreview.h"
#include "windresults/windpictures.h"
#include "windresults/windplan.h"

namespace {

using namespace windresults;
using platform::TextRun;
using windwizard::Zone;

// A building whose every result names where it belongs: direction d of the
// roof q is 0.8 + d/1000, of the sides 0.7 + d/1000, and so on.
struct Case {
  WindBuildingRecord b;
  WindResults r;
  // The constructor draws this for face 1 from the building as it stands then. A test that edits b
  // or r afterwards keeps the old drawing unless it clears the plan and calls DrawDiagram again.
  platform::Drawing plan;
  // Holds the addresses of b, r and plan of this same object. Edits a test makes to c.b or c.r
  // after construction therefore reach the report, the Case must outlive the preview call, and a
  // copied Case would still point into the one it was copied from.
  WindReportInputs in;

  explicit Case(int roofType) {
    b.RoofType = std::int16_t(roofType);
    b.GridRef.Set("TQ301802");
    // Widened from float, 75.3f is about 75.300003 as a double, so the tests that expect "75.3"
    // also check that the excess digits are not printed.
    b.Altitude = static_cast<double>(75.3f);  // as the engine gives it
    b.BasicSpeed = static_cast<double>(21.5f);
    b.Length = 40;
    b.Span = 20;
    // For roof type 2 the report shows this field under the label "Rise" as a plain 2.5; the other
    // types tested there show it as a pitch with a degree sign.
    b.Pitch = roofType == 2 ? 2.5 : 10;
    b.EavesHeight = 6;
    b.ApexHeight = 7.763;
    b.GableHeight = 7.763;
    b.DimARoof = 45;
    b.DimASide = 40;
    b.DimAGable = 21;
    b.DegreesToNorth = 30;
    b.CpiPos = 0.2;
    b.CpiNeg = -0.3;
    b.InternalVolume = 4800;
    b.SelectedFace = 1;
    r.InternalDimA = 51.2;
    // Twelve directions, 30 degrees apart, so index d is the bearing 30 * d. The last one, d = 11,
    // gives the roof 0.811 under 330 degrees.
    for (int d = 0; d < 12; ++d) {
      const auto k = std::size_t(d);
      r.QRoofDir[k] = 0.8 + d / 1000.0;
      r.QEavesDir[k] = 0.7 + d / 1000.0;
      r.QGableDir[k] = 0.6 + d / 1000.0;
      r.QSideParapetDir[k] = 0.5 + d / 1000.0;
      r.QGableParapetDir[k] = 0.4 + d / 1000.0;
      r.CaeRoofDir[k] = 0.9;
      r.CaiEavesDir[k] = 0.85;
    }
    // The per-face arrays count from 1, like the faces themselves, and slot 0 is left alone.
    for (int f = 1; f <= 4; ++f) {
      const auto k = std::size_t(f);
      // The start of each face's 90 degree sector. Face 1 gives 0 - 45 + 360 = 315, and faces 2, 3
      // and 4 give 45, 135 and 225; the 360 keeps face 1 from going negative.
      r.FaceSector[k][0] = 30.0 * (3 * f - 3) - 45 + (f == 1 ? 360 : 0);
      // 0.82 to 0.85, above the 0.800 to 0.811 of the direction values, so a face maximum cannot
      // be mistaken for a directional one.
      r.QRoof[k] = 0.81 + f / 100.0;
      r.CaeRoof[k] = 0.9;
      r.CaiRoof[k] = 0.8;
      r.CpiRoof[k] = 0.2;
      r.QWall[k] = 0.71 + f / 100.0;
      r.CaeWall[k] = 0.95;
      r.CaiWall[k] = 0.85;
      r.CpeWindward[k] = 0.8;
      r.CpiWindward[k] = -0.3;
      r.PWindward[k] = 0.9 + f / 100.0;
      r.CpiLeeward[k] = 0.2;
      r.PLeeward[k] = -0.4;
      r.CpeSideA[k] = -1.3;
      r.PSideA[k] = -1.1;
      r.QSideParapet[k] = 0.5 + f / 100.0;
      r.QGableParapet[k] = 0.4 + f / 100.0;
      r.ParapetCpA[k] = -2.2;
      r.ParapetPA[k] = -1.25 - f / 100.0;
      // Zone comes first and face second in these arrays. The values change with the zone but not
      // with the face, and no pressure is zero, so each zone keeps its row until a test zeroes
      // both of its pressures.
      for (int z = 0; z < windwizard::kZones; ++z) {
        r.RoofCpePos[std::size_t(z)][k] = 0.1 + z / 100.0;
        r.RoofCpeNeg[std::size_t(z)][k] = -0.5 - z / 100.0;
        r.RoofPPos[std::size_t(z)][k] = 0.2 + z / 100.0;
        r.RoofPNeg[std::size_t(z)][k] = -0.6 - z / 100.0;
      }
    }
    PlanDimensions dims;
    // Runs after b and r are filled, because it draws from them. The face passed here is the same
    // 1 as in b.SelectedFace, and the dimensions it hands back in dims are dropped.
    DrawDiagram(plan, 1, b, r, dims);
    in.building = &b;
    in.results = &r;
    in.plan = &plan;
    in.siteId = "TQ301802";
    in.siteAltitude = static_cast<double>(75.3f);
    in.basicSpeed = static_cast<double>(21.5f);
    // A fixed date gives the tests a known text to look for on each page and to leave out when
    // they collect table rows.
    in.today = "14/12/2026";
  }
};

// The reports take the company lines, the job boxes and the wizard's state from globals. This
// fixture fills them before each test and clears them afterwards, so that nothing set by one test
// reaches the next.
class WindReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modMain::CompanyName = "Northern Frames Ltd";
    modMain::CompanyDetails = "Unit 4, Mill Lane, Leeds";
    reports::SetHeaderBoxReader([](int i) {
      static const std::map<int, std::string> boxes = {
          {1, "J-1042"}, {2, "03/12/2026"}, {3, "Hallam Agri"}, {4, "Grain store, Wetherby"}, {5, "R. Pike"}};
      // A box number without an entry reads as empty text; at() alone would throw for it.
      return boxes.count(i) ? boxes.at(i) : "";
    });
    // Called again in TearDown, since the previews write RoofDetailKind into the wizard and one
    // test sets WindReportMode and the global building and results.
    windwizard::ResetWindWizard();
  }
  void TearDown() override {
    reports::SetHeaderBoxReader({});
    modMain::CompanyName.clear();
    modMain::CompanyDetails.clear();
    windwizard::ResetWindWizard();
  }
};

// Finds a text or records a failure and goes on. On a miss it returns the static "<missing>" run,
// all zeros, so that callers can read .x, .y or .style straight from the result without a null
// check.
const TextRun& TextAt(const platform::ReportSurface& s, int page, const std::string& text) {
  static const TextRun none{"<missing>", 0, 0, 0, 0, {}, platform::AlignLeft};
  const TextRun* run = s.FindText(page, text);
  EXPECT_TRUE(run) << text;
  return run ? *run : none;
}

// The texts on the line of the run, in columns with the given left edges
// (the last edge closes the table); cells with no text are "".
std::vector<std::string> Line(const platform::ReportSurface& s, int page, const TextRun& at,
                              const std::vector<double>& edges) {
  // One cell fewer than there are edges: five edges make four columns. At least one edge is
  // needed, as the unsigned size would wrap below zero.
  std::vector<std::string> cells(edges.size() - 1);
  for (const TextRun& run : s.TextRuns(page)) {
    // Rows are matched on the middle of the text and not its top, so texts of different heights in
    // one row still count together. The 0.6 mm tolerance is far below the 5 mm between rows of the
    // pressure table.
    if (std::abs((run.y + run.height / 2) - (at.y + at.height / 2)) > 0.6) continue;
    const double centre = run.x + run.width / 2;
    // A text belongs to the column that holds its centre, however wide it is. A centre exactly on
    // an edge lands in no cell, and where two texts share a cell the later one replaces the
    // earlier.
    for (std::size_t c = 0; c + 1 < edges.size(); ++c)
      if (centre > edges[c] && centre < edges[c + 1]) cells[c] = run.text;
  }
  return cells;
}

// Turns a left edge and column widths into running edges: 70 with {25, 95} gives 70, 95 and 190.
std::vector<double> Edges(double left, std::initializer_list<double> widths) {
  std::vector<double> edges = {left};
  for (double w : widths) edges.push_back(edges.back() + w);
  return edges;
}

// Looks at page 1 alone, in the order the items were recorded. The pointers lead into the surface,
// so they are good only while it lives unchanged.
std::vector<const platform::PictureItem*> Pictures(const platform::ReportSurface& s) {
  std::vector<const platform::PictureItem*> pictures;
  for (const auto& item : s.Page(1).items)
    if (const auto* p = std::get_if<platform::PictureItem>(&item)) pictures.push_back(p);
  return pictures;
}

// Pictures are told apart by their top-left corner alone, which must agree to within rounding.
// Gives null when none sits there, so callers check the result before reading its size.
const platform::PictureItem* PictureAt(const platform::ReportSurface& s, double x, double y) {
  for (const auto* p : Pictures(s))
    if (std::abs(p->x - x) < 1e-9 && std::abs(p->y - y) < 1e-9) return p;
  return nullptr;
}

// ---------------------------------------------------------------- loading report

TEST_F(WindReportTest, DuopitchReportHeaderInputsPressuresAndPlan) {
  Case c(0);
  platform::ReportSurface s;
  PreviewWindReport(s, c.in);
  // Fatal, because the rest of the test reads page 1.
  ASSERT_EQ(s.PageTotal(), 1);
  EXPECT_TRUE(s.Finished());

  // Header: the company lines, the title, the job table.
  EXPECT_NEAR(TextAt(s, 1, "Registered User: Northern Frames Ltd").y, 10, 1e-9);
  // The result is not used: TextAt itself fails the test if the line is absent.
  TextAt(s, 1, "Unit 4, Mill Lane, Leeds");
  const TextRun& title = TextAt(s, 1, "Viro Voza Vodoz");
  EXPECT_DOUBLE_EQ(title.x, 24);
  EXPECT_DOUBLE_EQ(title.y, 39);
  EXPECT_EQ(title.style.colour, platform::kNavy);
  EXPECT_TRUE(title.style.bold);
  EXPECT_DOUBLE_EQ(title.style.size, 14);
  // Edges at 70, 95 and 190 mm: a label column and a value column.
  const auto job = Edges(70, {25, 95});
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Job No."), job), (std::vector<std::string>{"Job No.", "J-1042"}));
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Project Date"), job), (std::vector<std::string>{"Project Date", "03/12/2026"}));
  EXPECT_TRUE(PictureAt(s, 35, 21));  // the logo

  // Input data: the engine's single-precision numbers as they read.
  EXPECT_TRUE(TextAt(s, 1, "INPUT DATA").style.bold);
  const auto site = Edges(22, {43, 43, 43, 42});
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "OS Reference"), site),
            (std::vector<std::string>{"OS Reference", "TQ301802", "Basic Wind Speed Vb", "21.5 m/s"}));
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Site Altitude"), site),
            (std::vector<std::string>{"Site Altitude", "75.3", "Pitch", "10\u00B0"}));
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Sa calculated using"), site),
            (std::vector<std::string>{"Sa calculated using", "Topography", "Obstructions", "Not included"}));
  // The first row starts at 57 mm and is 5 mm high, so its text is centred at 59.5.
  EXPECT_NEAR(TextAt(s, 1, "OS Reference").y + TextAt(s, 1, "OS Reference").height / 2, 57 + 2.5, 1e-6);

  // Dynamic pressures: four rows under the twelve bearings.
  TextAt(s, 1, "MAX DYNAMIC PRESSURE q (kN/m\u00B2)");
  // A 27 mm label column from 22 to 49, then twelve columns of 12 mm ending at 193. Cell 0 is the
  // label, so direction d is found in cell d + 1.
  std::vector<double> widths(12, 12.0);
  std::vector<double> pressure = {22, 49};
  for (double w : widths) pressure.push_back(pressure.back() + w);
  const auto heads = Line(s, 1, TextAt(s, 1, "Direction (N)"), pressure);
  EXPECT_EQ(heads[1], "0\u00B0");
  EXPECT_EQ(heads[12], "330\u00B0");
  const auto roof = Line(s, 1, TextAt(s, 1, "Roof"), pressure);
  EXPECT_EQ(roof[1], "0.800");
  EXPECT_EQ(roof[12], "0.811");
  // Cell 4 is direction 3, the 90 degree bearing: 0.7 + 3/1000 = 0.703.
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Sides"), pressure)[4], "0.703");
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Gable"), pressure)[12], "0.611");
  // Case leaves both parapet flags unticked, so the table stops after its fourth row.
  EXPECT_FALSE(s.FindText(1, "Parapet (Sides)"));
  EXPECT_FALSE(s.FindText(1, "Parapet (Gables)"));
  // The fourth row begins three rows below 77, at 92, and its middle is at 94.5.
  EXPECT_NEAR(TextAt(s, 1, "Gable").y + TextAt(s, 1, "Gable").height / 2, 77 + 3 * 5 + 2.5, 1e-6);

  // The plan at two thirds, centred within the four face markers.
  const auto* plan = PictureAt(s, 50, 125);
  ASSERT_TRUE(plan);
  EXPECT_NEAR(plan->x + plan->width / 2, 107.1, 0.2);
  EXPECT_NEAR(plan->y + plan->height / 2, 182, 0.2);
  EXPECT_GT(plan->x, 44 + 1.8);
  EXPECT_LT(plan->x + plan->width, 170 - 1.8);
  // Circles are copied out in recording order, and the checks below depend on that order: four
  // white face markers first, then the red dot of the selected face. A dot recorded before its
  // marker would be painted over by it.
  std::vector<platform::CircleItem> circles;
  for (const auto& item : s.Page(1).items)
    if (const auto* ci = std::get_if<platform::CircleItem>(&item)) circles.push_back(*ci);
  ASSERT_EQ(circles.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(circles[std::size_t(i)].brush, platform::kWhite);
  EXPECT_DOUBLE_EQ(circles[4].cx, 44);  // the selected face 1
  EXPECT_DOUBLE_EQ(circles[4].cy, 182);
  EXPECT_DOUBLE_EQ(circles[4].r, 1);
  EXPECT_EQ(circles[4].brush, platform::RGB(255, 0, 0));
  EXPECT_DOUBLE_EQ(TextAt(s, 1, "2").x, 106.5);
  EXPECT_DOUBLE_EQ(TextAt(s, 1, "4").y, 249);
  const auto* arrow = PictureAt(s, 38, 175);  // face 1's arrow, across
  ASSERT_TRUE(arrow);
  // Face 1's arrow lies across the page, so its long side is the width; for face 2 it stands
  // upright and the height is checked instead.
  EXPECT_NEAR(arrow->width, kArrowLongMm, 1e-9);

  // No zone pictures on a duopitch roof; the roof illustration at 30 %.
  EXPECT_FALSE(s.FindText(1, "ROOF ZONE DETAILS"));
  EXPECT_FALSE(s.FindText(1, "PARAPETS:"));
  const auto* roofPicture = PictureAt(s, 75, 265);
  ASSERT_TRUE(roofPicture);
  EXPECT_NEAR(roofPicture->width, 0.3 * kRoofPictureWidthMm, 1e-9);
  // The exact count shows that no zone or parapet picture was added somewhere the position checks
  // do not look.
  EXPECT_EQ(Pictures(s).size(), 4u);  // logo, plan, arrow, roof
  // 297 mm is the height of an A4 page; the picture starts at 265, so it has 32 mm left.
  EXPECT_LE(roofPicture->y + roofPicture->height, 297);
}

TEST_F(WindReportTest, MonopitchWithParapetsOnFaceTwo) {
  Case c(4);
  // These edits reach the report through in.building. The plan picture stays the one drawn for
  // face 1, but the marker and arrow are the report's own items and follow face 2.
  c.b.SideParapets = 1;
  c.b.GableParapets = 1;
  c.b.SelectedFace = 2;
  c.b.IgnoreTopography = 1;
  c.b.ConsiderObstructions = 1;
  modMain::CompanyName = "   ";  // blank: neither company line
  platform::ReportSurface s;
  PreviewWindReport(s, c.in);
  ASSERT_EQ(s.PageTotal(), 1);
  // SetUp still provides the company details, so their absence comes from the blank name alone.
  EXPECT_FALSE(s.FindText(1, "Unit 4, Mill Lane, Leeds"));
  EXPECT_FALSE(s.FindText(1, "Registered User:    "));

  const auto site = Edges(22, {43, 43, 43, 42});
  // Compare the duopitch test, where both flags are unticked and the same row reads "Topography"
  // and "Not included".
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Sa calculated using"), site),
            (std::vector<std::string>{"Sa calculated using", "Altitude", "Obstructions", "Included"}));
  std::vector<double> pressure = {22, 49};
  for (int i = 0; i < 12; ++i) pressure.push_back(pressure.back() + 12);
  const TextRun& sides = TextAt(s, 1, "Parapet (Sides)");
  const TextRun& gables = TextAt(s, 1, "Parapet (Gables)");
  EXPECT_NEAR(sides.y + sides.height / 2, 77 + 4 * 5 + 2.5, 1e-6);  // rows 5 and 6, in that order
  EXPECT_NEAR(gables.y + gables.height / 2, 77 + 5 * 5 + 2.5, 1e-6);
  EXPECT_EQ(Line(s, 1, sides, pressure)[1], "0.500");
  EXPECT_EQ(Line(s, 1, gables, pressure)[12], "0.411");

  // The parapet frame with the pop-up's drawing; the marker and arrow of face 2.
  const TextRun& parapets = TextAt(s, 1, "PARAPETS:");
  EXPECT_DOUBLE_EQ(parapets.x, 23);
  EXPECT_DOUBLE_EQ(parapets.y, 110);
  bool frame = false;
  // Any one matching rectangle is enough, whatever else is drawn. The corners are whole
  // millimetres, so exact comparison holds.
  for (const auto& item : s.Page(1).items)
    if (const auto* rect = std::get_if<platform::RectItem>(&item))
      frame |= rect->x1 == 22 && rect->y1 == 114 && rect->x2 == 72 && rect->y2 == 150 && !rect->filled &&
               rect->pen == platform::kNavy;
  EXPECT_TRUE(frame);
  // The picture's corner lies 5 mm left of the frame's corner and 7 mm above it.
  const auto* strips = PictureAt(s, 17, 107);
  ASSERT_TRUE(strips);
  EXPECT_NEAR(strips->width, 0.6 * kPopUpPictureWidthMm, 1e-9);
  // Building the report also leaves the kind of detail drawing in the shared wizard state:
  // "Parapet" here, "Roof" when the zone frame is shown.
  EXPECT_EQ(windwizard::Wizard().RoofDetailKind, "Parapet");
  const auto* arrow = PictureAt(s, 110.5, 112);
  ASSERT_TRUE(arrow);
  EXPECT_NEAR(arrow->height, kArrowLongMm, 1e-9);  // upright
  EXPECT_FALSE(s.FindText(1, "ROOF ZONE DETAILS"));
}

// The report's lengths are written with a point in a comma-decimal locale
// too: the same page, the face arrow where it is in the C locale.
TEST_F(WindReportTest, SamePlanInACommaDecimalLocale) {
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing (tools/install_packages.sh makes it)";
    SCOPED_TRACE(name);
    // Built after the locale is switched, so that the plan is drawn under it as well as the
    // report.
    Case c(4);
    // Face 2 puts the arrow at x = 110.5, a length with a fraction. Whole numbers would read the
    // same in both locales and show nothing.
    c.b.SelectedFace = 2;
    platform::ReportSurface s;
    PreviewWindReport(s, c.in);
    EXPECT_EQ(s.PageTotal(), 1);
    const auto* arrow = PictureAt(s, 110.5, 112);
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->height, kArrowLongMm, 1e-9);
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST_F(WindReportTest, CurvedAndHippedRoofsShowTheirZoneFrame) {
  struct Expect {
    int type;
    const char* label;
    const char* pitch;
    // The lower edge of the zone frame, in mm. The frame starts at 220 for both roofs and is 40
    // high for type 2 and 50 for type 3.
    double frameBottom;
  };
  for (const Expect e : {Expect{2, "Rise", "2.5", 260}, Expect{3, "Pitch", "10\u00B0", 270}}) {
    Case c(e.type);
    platform::ReportSurface s;
    PreviewWindReport(s, c.in);
    const auto site = Edges(22, {43, 43, 43, 42});
    EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Site Altitude"), site),
              (std::vector<std::string>{"Site Altitude", "75.3", e.label, e.pitch}))
        << e.type;
    EXPECT_DOUBLE_EQ(TextAt(s, 1, "ROOF ZONE DETAILS").y, 216);
    bool frame = false;
    for (const auto& item : s.Page(1).items)
      if (const auto* rect = std::get_if<platform::RectItem>(&item))
        frame |= rect->x1 == 22 && rect->y1 == 220 && rect->x2 == 60 && rect->y2 == e.frameBottom;
    EXPECT_TRUE(frame) << e.type;
    // The zone picture starts 1 mm inside the frame's top-left corner.
    EXPECT_TRUE(PictureAt(s, 23, 221)) << e.type;
    EXPECT_EQ(windwizard::Wizard().RoofDetailKind, "Roof");
  }
}

// ---------------------------------------------------------------- results tables

TEST(WindResultsRows, AddNonZeroLeavesWhatReadsAsZeroEmpty) {
  // What counts is the value after rounding to three decimals: 0.0004 and -0.0004 become zero and
  // add nothing, while -0.0006 becomes -0.001 and is written. A half goes away from zero, 1.2345
  // to 1.235. The text passed in always stays in front.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0004, "x|"}, {-0.0004, "x|"}, {-0.0006, "x|-0.001"}, {0, "x|"}, {1.2345, "x|1.235"}, {-0.5, "x|-0.500"}};
  for (const auto& c : cases) EXPECT_EQ(AddNonZero("x|", c.value), c.text) << c.value;
}

TEST(WindResultsRows, AddRoofZoneDropsOrBlanksCells) {
  Case c(0);
  // Values of their own for face 2, so that a cell taken from another face or column would read
  // differently.
  c.r.QRoof[2] = 0.853;
  c.r.CaeRoof[2] = 0.92;
  c.r.CpiRoof[2] = 0.2;
  c.r.CaiRoof[2] = 0.0004;  // reads as zero: an empty cell
  // Both pressures exactly zero: no row, whatever the coefficients.
  EXPECT_EQ(AddRoofZone("Face 2||||||||;", 2, "B", -0.8, -1.1, 0, 0, c.b, c.r), "Face 2||||||||;");
  // The cells run q, the two external coefficients, Cae, the two internal ones, Cai and the two
  // pressures. A single zero pressure empties its cell but keeps the row, so Cai (0.0004) and +P
  // (0) leave two blanks before -1.234. The -0.300 is the value Case gives b.CpiNeg.
  EXPECT_EQ(AddRoofZone("", 2, "B", 0.3, -1.1, 0, -1.234, c.b, c.r),
            "B|0.853|0.300|-1.100|0.920|0.200|-0.300|||-1.234;");
  // Zones E to J print their positive-set coefficient only when upward.
  EXPECT_EQ(AddRoofZone("", 2, "E", -0.4, -0.6, 0.1, -0.5, c.b, c.r),
            "E|0.853||-0.600|0.920|0.200|-0.300||0.100|-0.500;");
  // The same zone group with a coefficient of +0.2, which is printed.
  EXPECT_EQ(AddRoofZone("", 2, "J", 0.2, -0.6, 0.1, -0.5, c.b, c.r),
            "J|0.853|0.200|-0.600|0.920|0.200|-0.300||0.100|-0.500;");
  // Zone A lies outside E to J, so its negative coefficient of -0.4 is printed where zone E leaves
  // the cell blank.
  EXPECT_EQ(AddRoofZone("", 2, "A", -0.4, -0.6, 0.1, -0.5, c.b, c.r),
            "A|0.853|-0.400|-0.600|0.920|0.200|-0.300||0.100|-0.500;");
}

// The first column's texts of the roofs table, in order.
std::vector<std::string> RoofRows(const platform::ReportSurface& s) {
  std::vector<std::string> rows;
  // Kept across pages, so the rows of a table that runs over a page break are still collected.
  bool inRoofs = false;
  for (int p = 1; p <= s.PageTotal(); ++p)
    for (const TextRun& run : s.TextRuns(p)) {
      // The table's title starts the collecting and the parapet title ends it. The first column
      // reaches from 10 to 34 mm, so texts that start further right are values, and the page's
      // date is left out by name.
      if (run.text == "Results for roofs") inRoofs = true;
      else if (run.text == "Results for parapets") inRoofs = false;
      else if (inRoofs && run.x < 10 + 24 && run.text != "14/12/2026") rows.push_back(run.text);
    }
  return rows;
}

TEST_F(WindReportTest, DuopitchTablesFromSiteToRoofs) {
  Case c(0);
  // Makes the orientation row read "Unknown" although DegreesToNorth is 30.
  c.b.OrientationUnknown = 1;
  c.r.RoofPPos[Zone::C][3] = 0;  // face 3 zone C: no row
  c.r.RoofPNeg[Zone::C][3] = 0;
  // Only +P is zeroed, so face 2 must still list zone D, unlike zone C of face 3, where both
  // pressures are zero.
  c.r.RoofPPos[Zone::D][2] = 0;  // face 2 zone D: +P empty
  platform::ReportSurface s;
  PreviewWindResults(s, c.in);
  ASSERT_GE(s.PageTotal(), 1);
  for (int p = 1; p <= s.PageTotal(); ++p) EXPECT_TRUE(s.FindText(p, "14/12/2026")) << p;

  const auto two = Edges(10, {45, 45});
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Grid Ref."), two), (std::vector<std::string>{"Grid Ref.", "TQ301802"}));
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Site Altitude (m)"), two), (std::vector<std::string>{"Site Altitude (m)", "75.3"}));
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Basic Wind Speed (m/s)"), two)[1], "21.5");
  const std::pair<const char*, const char*> building[] = {
      {"Roof Type", "Positive Duopitch"}, {"Length (m)", "40.000"},      {"Width (m)", "20.000"},
      {"Height to Eaves (m)", "6.000"},   {"Pitch", "10.0"},             {"Apex Height (m)", "7.763"},
      {"Gable Height (m)", "7.763"},      {"Dim a (Roof)", "45.000"},    {"Dim a (Gable)", "21.000"},
      {"Orientation (deg to N)", "Unknown"}, {"Internal Volume (m3)", "4800.000"}, {"IDim a (internal)", "51.200"},
      {"Sa calculated using topography", "Obstructions not included"}};
  for (const auto& [label, value] : building)
    EXPECT_EQ(Line(s, 1, TextAt(s, 1, label), two)[1], value) << label;

  // The direction tables: bearings 0 to 330, three rows each.
  std::vector<double> direction = Edges(10, {20, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12});
  const TextRun& qTitle = TextAt(s, 1, "Dynamic Pressure q (kN/m\u00B2)");
  std::vector<TextRun> runs = s.TextRuns(1);
  // Row labels such as "Roof" and "Side" occur in several tables on the page, so a row is looked
  // up as the first match lower down than its table's title. On a miss it records a failure and
  // returns the title, so the test can go on.
  auto below = [&](const TextRun& after, const std::string& text) {
    for (const TextRun& r : runs)
      if (r.text == text && r.y > after.y) return r;
    ADD_FAILURE() << text;
    return after;
  };
  const auto qRoof = Line(s, 1, below(qTitle, "Roof"), direction);
  EXPECT_EQ(qRoof[0], "Roof");
  EXPECT_EQ(qRoof[1], "0.800");
  EXPECT_EQ(qRoof[12], "0.811");
  // Cell 2 is the 30 degree bearing, 0.7 + 1/1000.
  EXPECT_EQ(Line(s, 1, below(qTitle, "Side"), direction)[2], "0.701");
  EXPECT_EQ(Line(s, 1, below(qTitle, "0\u00B0"), direction)[12], "330\u00B0");
  const TextRun& caiTitle = TextAt(s, 1, "Size effect factor (internal) Cai");
  // Case fills Cai for the eaves only, as 0.85. The roof's Cai stays zero and is printed in full,
  // unlike the zone rows, where a zero leaves the cell empty.
  EXPECT_EQ(Line(s, 1, below(caiTitle, "Side"), direction)[5], "0.850");
  EXPECT_EQ(Line(s, 1, below(caiTitle, "Roof"), direction)[5], "0.000");  // zeros print here

  // Faces: sector starts and the face maxima.
  const auto faces = Edges(10, {20, 16, 12, 12, 12, 12});
  const TextRun& facesTitle = TextAt(s, 1, "Max values for faces");
  EXPECT_EQ(Line(s, 1, below(facesTitle, "Face 1"), faces),
            (std::vector<std::string>{"", "", "Face 1", "Face 2", "Face 3", "Face 4"}));
  // Cell 2 holds face 1, so cell 3 is face 2, whose sector starts at 45 degrees.
  EXPECT_EQ(Line(s, 1, below(facesTitle, "315\u00B0"), faces)[3], "45\u00B0");
  EXPECT_EQ(Line(s, 1, below(facesTitle, "Roof"), faces),
            (std::vector<std::string>{"Roof", "q (kN/m\u00B2)", "0.820", "0.830", "0.840", "0.850"}));

  // Walls, per face; leeward shares one Cpe.
  bool found = false;
  // The page with the walls depends on how the tables break, so the pages are searched in turn.
  // The first "Leeward" belongs to face 1: q is 0.71 + 0.01 = 0.720.
  for (int p = 1; p <= s.PageTotal() && !found; ++p) {
    const auto pageRuns = s.TextRuns(p);
    for (const TextRun& r : pageRuns)
      if (r.text == "Leeward") {
        EXPECT_EQ(Line(s, p, r, Edges(10, {24, 12, 12, 12, 12, 12, 12})),
                  (std::vector<std::string>{"Leeward", "0.720", "-0.500", "0.950", "0.200", "0.850", "-0.400"}));
        found = true;
        break;
      }
  }
  EXPECT_TRUE(found);

  // Roofs: A B C D E F G per face, face 3 without C; the heading rows stay.
  const std::vector<std::string> zones = {"A", "B", "C", "D", "E", "F", "G"};
  std::vector<std::string> expected;
  // Four headings and four times seven zones, less the dropped row: 31 texts.
  for (int f = 1; f <= 4; ++f) {
    expected.push_back("Face " + std::to_string(f));
    for (const auto& z : zones)
      if (!(f == 3 && z == "C")) expected.push_back(z);
  }
  EXPECT_EQ(RoofRows(s), expected);
  EXPECT_FALSE(s.FindText(s.PageTotal(), "Results for parapets"));
  EXPECT_FALSE(s.FindText(s.PageTotal(),
                          "For Shelter Effects On Suction Loads To Leeward Face, See BS 6399-2: 1997 Figure 27"));
}

TEST_F(WindReportTest, MonopitchAndHippedTablesChangeLabelsAndZones) {
  {
    Case c(4);
    platform::ReportSurface s;
    PreviewWindResults(s, c.in);
    for (const char* label : {"Height to Low Eaves (m)", "Roof Height (m)", "Height to High Eaves  (m)", "Low Eaves",
                              "High Eaves"})
      EXPECT_TRUE(s.FindText(1, label)) << label;
    EXPECT_FALSE(s.FindText(1, "Gable Height (m)"));
    EXPECT_FALSE(s.FindText(1, "Side"));
    const auto rows = RoofRows(s);
    const std::vector<std::string> face1(rows.begin(), rows.begin() + 10);
    EXPECT_EQ(face1, (std::vector<std::string>{"Face 1", "A", "AL", "AU", "B", "C", "D", "E", "F", "G"}));
    // Four faces of one heading and nine zones each, so no zone row is missing on the later faces.
    EXPECT_EQ(rows.size(), 40u);
  }
  {
    Case c(3);
    platform::ReportSurface s;
    PreviewWindResults(s, c.in);
    const auto rows = RoofRows(s);
    const std::vector<std::string> face1(rows.begin(), rows.begin() + 10);
    // The hipped roof has no zone D, but runs on to J.
    EXPECT_EQ(face1, (std::vector<std::string>{"Face 1", "A", "B", "C", "E", "F", "G", "H", "I", "J"}));
  }
}

TEST_F(WindReportTest, ParapetTableOnlyForTheTickedSides) {
  Case c(0);
  // The sides are faces 1 and 3, so with the gables unticked faces 2 and 4 must not appear.
  c.b.SideParapets = 1;
  platform::ReportSurface s;
  PreviewWindResults(s, c.in);
  std::vector<std::string> parapetRows;
  bool inParapets = false;
  const TextRun* closing = nullptr;
  int closingPage = 0;
  for (int p = 1; p <= s.PageTotal(); ++p)
    for (const TextRun& run : s.TextRuns(p)) {
      // The length limit keeps the date, which has ten characters, and the long closing sentence
      // out of the first-column texts.
      if (run.text == "Results for parapets") inParapets = true;
      else if (inParapets && run.x < 10 + 24 && run.text.size() < 10) parapetRows.push_back(run.text);
      if (run.text.rfind("For Shelter Effects", 0) == 0) {
        // Looked up again on the surface, so that the pointer does not depend on the list this
        // loop walks.
        closing = s.FindText(p, run.text);
        closingPage = p;
      }
    }
  EXPECT_EQ(parapetRows, (std::vector<std::string>{"Face 1", "A", "B", "C", "D", "Face 3", "A", "B", "C", "D"}));
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->text, "For Shelter Effects On Suction Loads To Leeward Face, See BS 6399-2: 1997 Figure 27");
  const TextRun& face3 = *s.FindText(closingPage, "Face 3");
  const auto runs = s.TextRuns(closingPage);
  // Each face has an "A" row, so the one wanted is the first lying below the "Face 3" heading.
  const auto a = std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == "A" && r.y > face3.y; });
  ASSERT_NE(a, runs.end());
  // Face 3 gives q = 0.5 + 0.03 and a pressure of -1.25 - 0.03 = -1.280. Case sets nothing for the
  // second column, which prints as 0.000.
  EXPECT_EQ(Line(s, closingPage, *a, Edges(10, {24, 12, 12, 12, 12})),
            (std::vector<std::string>{"A", "0.530", "0.000", "-2.200", "-1.280"}));
}

TEST_F(WindReportTest, SiteValuesTheControlFailedToGiveAreEmpty) {
  Case c(0);
  // The building record still holds its own altitude and grid reference, so the empty cells show
  // that the tables take these from the inputs and do not fall back on the record.
  c.in.siteAltitude.reset();
  c.in.siteId.reset();
  platform::ReportSurface s;
  PreviewWindResults(s, c.in);
  const auto two = Edges(10, {45, 45});
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Grid Ref."), two)[1], "");
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Site Altitude (m)"), two)[1], "");
  EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Basic Wind Speed (m/s)"), two)[1], "21.5");
}

// ---------------------------------------------------------------- the window

class StubControl : public windwizard::WizardControl {
 public:
  // Accepts whatever is put and reports success, but yields no results through Read. The site
  // getters below answer for three ids and return nullopt, meaning no value, for others.
  bool Put(int, double) override { return true; }
  bool Calculate() override { return true; }
  bool Read(const std::string&, int, double&) override { return false; }
  bool PutText(int, const std::string&) override { return true; }
  std::optional<std::string> GetText(int dispid) override {
    if (dispid == kSiteID) return "SE412468";
    return std::nullopt;
  }
  std::optional<double> GetNumber(int dispid) override {
    // Differs from Case's 75.3, as the other site values here differ from Case's, so a test can
    // tell what came from the control. As a float, 42.7 also carries excess digits that must not
    // be printed.
    if (dispid == kSiteAltitude) return static_cast<double>(42.7f);
    if (dispid == kBSBaseV) return static_cast<double>(22.5f);
    return std::nullopt;
  }
  std::optional<int> Call(int) override { return 0; }
};

// The tables carry the job, keep each face heading on the page of its first
// row and each title with its table, and print their column headings at
// the document size over two lines where a column is narrow.
TEST_F(WindReportTest, TablesKeepHeadingsWithTheirRowsAndCarryTheJob) {
  for (int type : {4, 3, 0}) {
    SCOPED_TRACE("roof type " + std::to_string(type));
    Case c(type);
    // Type 4 carries both parapets and the others none, which covers the documents with and
    // without the parapet tables.
    c.b.SideParapets = type == 4 ? 1 : 0;
    c.b.GableParapets = type == 4 ? 1 : 0;
    platform::ReportSurface s;
    PreviewWindResults(s, c.in);
    // With a single page there would be no page break for the headings to be parted by.
    ASSERT_GT(s.PageTotal(), 1);
    const auto job = Edges(10, {25, 95});
    EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Job No."), job)[1], "J-1042");
    EXPECT_EQ(Line(s, 1, TextAt(s, 1, "Project/Site"), job)[1], "Grain store, Wetherby");
    EXPECT_LT(TextAt(s, 1, "Job No.").y, TextAt(s, 1, "Site Details").y);
    int headings = 0;
    for (int p = 1; p <= s.PageTotal(); ++p) {
      const auto runs = s.TextRuns(p);
      for (const TextRun& run : runs) {
        // The limit on x leaves out the "Face 1" to "Face 4" column headings of the face maxima
        // table, which stand further right.
        const bool faceHeading = run.text.rfind("Face ", 0) == 0 && run.x < 10 + 24;
        const bool title = run.text.rfind("Results for ", 0) == 0 || run.text == "Max values for faces";
        if (!faceHeading && !title) continue;
        // Adds one for a face heading and nothing for a title.
        headings += faceHeading;
        // Something of the table follows it on the same page, in its first
        // column or its header.
        const bool followed = std::any_of(runs.begin(), runs.end(), [&](const TextRun& other) {
          // The small allowance admits a text that starts exactly where the heading ends. The date
          // is skipped because it stands on each page and would otherwise count as a following
          // row.
          return other.y > run.y + run.height - 1e-6 && other.text != "14/12/2026";
        });
        EXPECT_TRUE(followed) << run.text << " alone at the foot of page " << p;
      }
    }
    // Eight without parapets, four of them from the roofs table; the four parapet faces of type 4
    // make it twelve.
    EXPECT_EQ(headings, type == 4 ? 12 : 8);
    for (const char* word : {"+/-P", "+P", "-P", "kN/m²"}) {
      for (int p = 1; p <= s.PageTotal(); ++p)
        for (const TextRun& run : s.TextRuns(p)) {
          if (run.text == word) {
            EXPECT_DOUBLE_EQ(run.style.size, 8) << word;
          }
        }
    }
    // Makes sure that at least one such heading was there for the size check above.
    EXPECT_TRUE(s.FindText(1, "+/-P") || s.FindText(2, "+/-P"));
  }
}

// The plan on the loading report leaves its empty grey corners out, so the
// parapet and roof zone frames beside it stand on white.
TEST_F(WindReportTest, PlanCornersUnderTheFramesStayWhite) {
  // A hipped roof with side parapets has both frames beside the plan at once, the parapet frame at
  // the top and the zone frame at the bottom.
  Case c(3);
  c.b.SideParapets = 1;
  c.b.SideParapetH = 1;
  platform::ReportSurface s;
  PreviewWindReport(s, c.in);
  const QImage page = platform::RenderPageImage(s, 1, 150);
  // Millimetres to pixels at the 150 dpi the page was rendered with: 66 mm is 389.8, cut to pixel
  // 389.
  auto at = [&](double xMm, double yMm) { return page.pixel(int(xMm * 150 / 25.4), int(yMm * 150 / 25.4)); };
  EXPECT_EQ(at(66, 140), qRgb(255, 255, 255));  // plan's top-left corner, inside the parapet frame
  EXPECT_EQ(at(55, 232), qRgb(255, 255, 255));  // its bottom-left corner, inside the roof zone frame
  EXPECT_NE(at(64, 182), qRgb(255, 255, 255));  // the windward wall of face 1
  EXPECT_NE(at(107, 182), qRgb(255, 255, 255));  // the middle of the roof
}

// The documents as PDF files, to look at.
TEST_F(WindReportTest, DocumentsAsPdf) {
  const char* dir = std::getenv("PURLEX_GRAB_DIR");
  // Without the output folder in the environment the test is skipped and writes nothing.
  if (!dir) GTEST_SKIP();
  for (int type : {4, 3}) {
    Case c(type);
    c.b.SideParapets = type == 4 ? 1 : 0;
    c.b.GableParapets = type == 4 ? 1 : 0;
    c.b.SideParapetH = 1.2;
    c.b.GableParapetH = 1;
    // Five entries, since slot 0 is not a face.
    c.r.ParapetPA = {0, -1.756, -1.5, 1.756, 1.5};
    c.r.ParapetPB = {0, -1.25, -1.1, 1.25, 1.1};
    c.r.ParapetPC = {0, -0.75, -0.6, 0.75, 0.6};
    // The constructor drew the plan before the parapets were ticked, so it is emptied and drawn
    // again from the finished record.
    c.plan.Clear();
    PlanDimensions dims;
    DrawDiagram(c.plan, c.b.SelectedFace, c.b, c.r, dims);
    const std::string name = type == 4 ? "monopitch_parapets" : "hipped";
    platform::ReportSurface report, tables;
    PreviewWindReport(report, c.in);
    PreviewWindResults(tables, c.in);
    EXPECT_TRUE(platform::WritePdf(report, QString("%1/report_%2.pdf").arg(dir, name.c_str())));
    EXPECT_TRUE(platform::WritePdf(tables, QString("%1/tables_%2.pdf").arg(dir, name.c_str())));
  }
}

TEST_F(WindReportTest, PreviewWindowBuildsTheDocumentTheModeNames) {
  Case c(0);
  // The window takes no WindReportInputs: it is given the control and the plan, and the building
  // and results are put into the wizard's shared state before it is made.
  windwizard::Building() = c.b;
  windwizard::Results() = c.r;
  StubControl control;
  {
    // Mode 4 makes the window build the loading report and mode 3 the results tables. It is set
    // before the window is created and Load is called.
    windwizard::Wizard().WindReportMode = 4;
    frmWindPreview w(control, c.plan);
    ASSERT_TRUE(ShowActive(w));
    w.Load();
    EXPECT_EQ(w.windowTitle(), "Print Preview");
    EXPECT_EQ(w.objectName(), "frmWindPreview");
    const auto& s = w.vsPrinter1->Surface();
    EXPECT_EQ(s.PageTotal(), 1);
    EXPECT_TRUE(s.FindText(1, "Viro Voza Vodoz"));
    EXPECT_EQ(w.SSPanel3[0]->Caption(), "Page 1 of 1");
    testenv::Grab(&w, "wind_report_preview");
  }
  {
    // The first window has gone out of scope by now, so this one starts with its own printer
    // surface.
    windwizard::Wizard().WindReportMode = 3;
    frmWindPreview w(control, c.plan);
    ASSERT_TRUE(ShowActive(w));
    w.Load();
    const auto& s = w.vsPrinter1->Surface();
    EXPECT_TRUE(s.FindText(1, "Site Details"));
    const auto two = Edges(10, {45, 45});
    EXPECT_EQ(Line(s, 1, *s.FindText(1, "Grid Ref."), two)[1], "SE412468");  // from the control, now
    EXPECT_EQ(Line(s, 1, *s.FindText(1, "Site Altitude (m)"), two)[1], "42.7");
    EXPECT_EQ(Line(s, 1, *s.FindText(1, "Basic Wind Speed (m/s)"), two)[1], "22.5");
    // The loading report's title must be absent, which shows that the mode chose the other
    // document.
    EXPECT_FALSE(s.FindText(1, "Viro Voza Vodoz"));
  }
}

}  // namespace
