/*
 * Lays out two wind documents on a report surface from the same building record and results.
 * PreviewWindReport places its items at fixed millimetre positions, while PreviewWindResults lets
 * titles and tables flow down the pages. Both set page fonts and margins before BeginDocument and
 * finish with EndDocument. Colours, brush, font and margins stay set on the surface from one step
 * to the next, so moving a block can change how a later one looks. The flowing tables are built as
 * text, with cells split by "|" and rows ended by ";", and each goes to AddTable with a column
 * format and a header that must follow the same column order.
 */
#include "windresults/windreport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "platform/numtext.h"
#include "reports/drawings.h"
#include "reports/modReports.h"
#include "windresults/windpictures.h"
#include "windresults/windplan.h"

namespace windresults {

namespace {

using platform::FormatPattern;
using platform::kBlack;
using platform::kNavy;
using platform::kWhite;
using windwizard::Zone;

constexpr std::uint32_t kRed = platform::RGB(255, 0, 0);

// A number in its general form: up to 15 significant digits, no trailing
// zeros, with a point whatever the process locale (the report's lengths are
// read back with one).
std::string Plain(double v) {
  // Forty characters are enough for a sign, 15 digits, a point and an exponent, so the
  // conversion's error code is not tested. 107.2 gives "107.2", because 15 digits hide the binary
  // remainder of the double.
  char text[40];
  const auto out = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  return std::string(text, out.ptr);
}

// A single-precision value from the engine as the shortest text that reads
// back to it (75.3, not 75.3000030517578).
std::string EngineNumber(double v) { return platform::ShortestText(static_cast<float>(v)); }

// Three decimals are also the precision at which AddNonZero decides that a value is nothing.
std::string F3(double v) { return FormatPattern(v, "0.000"); }
std::string Millimetres(double v) { return Plain(v) + "mm"; }

// The argument is a sector index from 0 to 11, not an angle: 4 gives 120 degrees.
std::string Degrees(int d) { return FormatPattern(30 * d, "0") + "\u00B0"; }

// ---------------------------------------------------------------- loading report

// A one-cell heading across the page: ruled navy box, centred bold text.
void Heading(ReportSurface& s, const char* y, const std::string& text) {
  // The callers' positions rely on the 5mm height used here: a heading at 52mm ends at 57mm, where
  // SiteTable starts. The 171mm width runs from the 22mm left margin to 193mm, the end of the rule
  // under the company lines.
  s.CursorY(y);
  s.BeginTable();
  s.CellProperty(2, 1);
  s.CellProperty(1, 1);
  s.CellProperty(13, 0, 1, "171mm");
  s.CellProperty(7, "5mm");
  s.TableBorder(platform::BorderBox);
  s.LineColour(kNavy);
  s.CellProperty(19, platform::AlignCentre);
  s.CellProperty(25, 1, 1, true);
  s.CellProperty(18, 1, 1, text);
  s.EndTable();
}

void SiteTable(ReportSurface& s, const WindBuildingRecord& b) {
  // Three rows of 5mm take this table from 57mm to 72mm, exactly where the next heading is placed.
  // Another row would run into that heading unless everything below moved down too.
  s.CursorY("57mm");
  s.BeginTable();
  s.CellProperty(2, 4);
  s.CellProperty(1, 3);
  s.CellProperty(7, "5mm");
  // The widths add up to 171mm, the same as the headings, so the boxes line up on both edges.
  const char* widths[] = {"43mm", "43mm", "43mm", "42mm"};
  for (int c = 1; c <= 4; ++c) {
    s.CellProperty(13, 0, c, widths[c - 1]);
    // Odd columns hold labels and are navy; even columns hold values and are black.
    s.CellProperty(21, 0, c, static_cast<double>(c % 2 ? kNavy : kBlack));
  }
  s.CellProperty(19, platform::AlignLeft);
  s.CellProperty(24, 10);
  s.CellProperty(25, true);
  // A curved roof stores its rise in the Pitch field, so both the label and the degree sign depend
  // on this flag.
  const bool curved = b.RoofType == 2;
  const std::string cells[3][4] = {
      {"OS Reference", b.GridRef.Utf8(), "Basic Wind Speed Vb", FormatPattern(b.BasicSpeed, "0.0") + " m/s"},
      {"Site Altitude", EngineNumber(b.Altitude), curved ? "Rise" : "Pitch",
       Plain(b.Pitch) + (curved ? "" : "\u00B0")},
      {"Sa calculated using", b.IgnoreTopography == 1 ? "Altitude" : "Topography", "Obstructions",
       b.ConsiderObstructions == 1 ? "Included" : "Not included"}};
  // Table rows and columns count from 1 and the array from 0, hence the subtraction.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) s.CellProperty(18, r, c, cells[r - 1][c - 1]);
  s.TableBorder(platform::BorderAll);
  s.EndTable();
}

void PressureTable(ReportSurface& s, const WindBuildingRecord& b, const WindResults& r) {
  // The rows point into the results instead of copying them, and the table's row count is taken
  // from this list. Parapet rows join only when their flag is 1, so there are three to five value
  // rows under the direction row. At the fullest, six rows of 5mm from 77mm end at 107mm, just
  // above the parapet caption at 110mm.
  std::vector<std::pair<std::string, const windwizard::PerDirection*>> rows = {
      {"Roof", &r.QRoofDir}, {"Sides", &r.QEavesDir}, {"Gable", &r.QGableDir}};
  if (b.SideParapets == 1) rows.emplace_back("Parapet (Sides)", &r.QSideParapetDir);
  if (b.GableParapets == 1) rows.emplace_back("Parapet (Gables)", &r.QGableParapetDir);
  s.CursorY("77mm");
  s.BeginTable();
  s.CellProperty(2, 13);
  s.CellProperty(1, static_cast<int>(rows.size()) + 1);
  s.CellProperty(7, "5mm");
  // One label column of 27mm and twelve of 12mm make 171mm, the width of the heading above.
  s.CellProperty(13, 0, 1, "27mm");
  for (int c = 2; c <= 13; ++c) s.CellProperty(13, 0, c, "12mm");
  s.CellProperty(25, true);
  s.CellProperty(19, platform::AlignLeft);
  // This must follow the general left alignment, which it overrides for the twelve direction
  // columns.
  for (int c = 2; c <= 13; ++c) s.CellProperty(19, 0, c, platform::AlignCentre);
  s.CellProperty(21, 1, 0, static_cast<double>(kNavy));
  s.CellProperty(21, 0, 1, static_cast<double>(kNavy));
  for (int c = 2; c <= 13; ++c) s.CellProperty(21, 0, c, static_cast<double>(kBlack));
  s.CellProperty(18, 1, 1, "Direction (N)");
  // Sector 0 goes to column 2, because column 1 holds the labels; the value rows below use the
  // same shift.
  for (int d = 0; d < 12; ++d) s.CellProperty(18, 1, d + 2, Degrees(d));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    s.CellProperty(18, row, 1, rows[i].first);
    for (int d = 0; d < 12; ++d) s.CellProperty(18, row, d + 2, F3((*rows[i].second)[std::size_t(d)]));
  }
  s.TableBorder(platform::BorderAll);
  s.EndTable();
}

// The circle centre is kept as numbers and turned into lengths by Millimetres, since the white
// marker and the red one share it. The other positions are already lengths and go to the surface
// as they stand.
struct MarkerSpot {
  double cx, cy;        // marker circle
  const char* numberX;  // face number
  const char* numberY;
  const char* arrowX;   // wind arrow
  const char* arrowY;
};
// Slot 0 is a filler so that faces 1 to 4 index the table directly; it must never be drawn, as its
// positions are empty texts.
constexpr std::array<MarkerSpot, 5> kMarkers = {{{0, 0, "", "", "", ""},
                                                 {44, 182, "39mm", "180mm", "38mm", "175mm"},
                                                 {107.2, 119, "106.5mm", "112mm", "110.5mm", "112mm"},
                                                 {170, 182, "173.5mm", "180mm", "165mm", "187mm"},
                                                 {107.2, 245, "106.5mm", "249mm", "100.5mm", "241mm"}}};

// The zone pop-up's drawing, made as the pop-up makes it, as a picture.
platform::PictureRef PopUpPicture(const std::string& kind, const WindBuildingRecord& b, const WindResults& r) {
  // This writes to the shared wizard and does not put the former kind back. When a report draws
  // both pictures, the kind is left as "Parapet", the later of the two.
  windwizard::Wizard().RoofDetailKind = kind;
  platform::Drawing g;
  DrawZoneDetails(g, kind, b, r);
  return DrawingPicture(g, kPopUpPictureWidthMm, kPopUpPictureHeightMm);
}

// ---------------------------------------------------------------- results tables

// A value row: the label cells, then the values, ended by ";".
std::string Row(std::initializer_list<std::string> cells) {
  // Each cell adds a bar and the last bar is then dropped, so {"A", "1.000"} becomes "A|1.000;".
  // The list needs at least one cell, or there would be no bar to remove.
  std::string row;
  for (const auto& c : cells) row += c + "|";
  row.pop_back();
  return row + ";";
}

// Directions fill the array from slot 0, so every value is written, unlike the face arrays in
// FaceRow.
std::string DirectionRow(const std::string& label, const windwizard::PerDirection& values) {
  std::string row = label;
  for (double v : values) row += "|" + F3(v);
  return row + ";";
}

// Face arrays are indexed by face number, so the loop starts at 1 and slot 0 is left out. Two
// label cells come first: the surface, blank on its follow-on rows, and the quantity.
std::string FaceRow(const std::string& first, const std::string& second, const windwizard::PerFace& values) {
  std::string row = first + "|" + second;
  for (int f = 1; f <= 4; ++f) row += "|" + F3(values[std::size_t(f)]);
  return row + ";";
}

// "Face n" then `empty` empty cells.
std::string FaceHeading(int face, int empty) {
  // The bars alone make the empty cells: face 2 with 4 gives "Face 2||||;", five cells in all.
  return "Face " + FormatPattern(face, "0") + std::string(static_cast<std::size_t>(empty), '|') + ";";
}

// Both parts are expected to end in a bar, and the final one is cut off. "+^20mm|" with twelve
// times "+^12mm|" describes 13 columns.
std::string RepeatFormat(const std::string& first, const char* each, int count) {
  std::string format = first;
  for (int i = 0; i < count; ++i) format += each;
  format.pop_back();
  return format;
}

}  // namespace

// ---------------------------------------------------------------- loading report

void PreviewWindReport(ReportSurface& s, const WindReportInputs& in) {
  // Building and results are read without a check and must be set; only the plan may be missing.
  const WindBuildingRecord& b = *in.building;
  const WindResults& r = *in.results;

  s.PageOption(0);
  s.PageTextFont("Arial");
  s.PageTextSize(8);
  s.TextFont("Arial");
  s.TextSize(8);
  s.LeftMargin("22mm");
  s.RightMargin("22mm");
  s.TopMargin("10mm");
  s.BottomMargin("10mm");
  s.BeginDocument();

  reports::PrintCompanyLines(s);

  s.LineColour(kNavy);
  // The rule runs from 22mm to 193mm, the 171mm that the headings and tables below also span.
  s.DrawSegment("22mm", "18mm", "193mm", "18mm");
  // These margins serve the job table; the left one goes back to 22mm before the first heading, so
  // the boxes line up with the rule.
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextAlignment(platform::AlignLeft);

  s.PlacePicture(reports::frmDrawings().imgLogo, "35mm", "21mm");

  s.TextColour(kNavy);
  s.TextSize(14);
  s.TextBold(true);
  s.CursorX("24mm");
  s.CursorY("39mm");
  s.WriteParagraph("Viro Voza Vodoz");
  s.TextSize(9);
  s.TextBold(false);
  s.TextColour(kBlack);

  reports::PrintJobTable(s);

  s.LeftMargin("22mm");
  Heading(s, "52mm", "INPUT DATA");
  SiteTable(s, b);
  Heading(s, "72mm", "MAX DYNAMIC PRESSURE q (kN/m\u00B2)");
  PressureTable(s, b, r);

  // Without a plan its area stays blank, but the face markers and numbers around it are still
  // drawn.
  if (in.plan) s.PlacePicture(PlanPicture(*in.plan, kPlanPictureMm), "50mm", "125mm", 67, 67);

  const int face = b.SelectedFace;
  // The face number indexes kMarkers, so anything outside 1 to 4 gets neither the red marker nor
  // the wind arrow.
  const bool faceKnown = face >= 1 && face <= 4;
  // All four white markers come first, then the smaller red one goes over the selected face: 1mm
  // inside 1.8mm leaves a white ring with its black outline. In the other order the white marker
  // would cover the red.
  s.BrushColour(kWhite);
  s.LineColour(kBlack);
  for (int f = 1; f <= 4; ++f)
    s.DrawCircle(Millimetres(kMarkers[std::size_t(f)].cx), Millimetres(kMarkers[std::size_t(f)].cy), "1.8mm");
  if (faceKnown) {
    s.BrushColour(kRed);
    s.LineColour(kRed);
    s.DrawCircle(Millimetres(kMarkers[std::size_t(face)].cx), Millimetres(kMarkers[std::size_t(face)].cy), "1mm");
  }

  s.TextFont("Arial");
  s.TextSize(9);
  s.TextBold(true);
  s.TextColour(kBlack);
  for (int f = 1; f <= 4; ++f) {
    s.CursorX(kMarkers[std::size_t(f)].numberX);
    s.CursorY(kMarkers[std::size_t(f)].numberY);
    s.WriteText(std::to_string(f));
  }

  if (faceKnown)
    s.PlacePicture(WindArrowPicture(face), kMarkers[std::size_t(face)].arrowX, kMarkers[std::size_t(face)].arrowY);

  // Only curved (2) and hipped (3) roofs get the zone picture here; the frame is 50mm high for a
  // hipped roof and 40mm for a curved one.
  if (b.RoofType == 2 || b.RoofType == 3) {
    const auto picture = PopUpPicture("Roof", b, r);
    s.CursorX("23mm");
    s.CursorY("216mm");
    s.TextFont("Arial");
    s.TextSize(8);
    s.TextBold(false);
    s.WriteText("ROOF ZONE DETAILS");
    // The brush still has the colour used for the markers, so it is made transparent to draw the
    // frame as an outline only.
    s.BrushStyle(platform::BrushTransparent);
    s.LineColour(kNavy);
    s.DrawRectangle("22mm", "220mm", "60mm", b.RoofType == 3 ? "270mm" : "260mm");
    s.PlacePicture(picture, "23mm", "221mm", 60, 60);
  }

  // One picture serves both kinds of parapet, so either flag is enough.
  if (b.SideParapets == 1 || b.GableParapets == 1) {
    const auto picture = PopUpPicture("Parapet", b, r);
    s.CursorX("23mm");
    s.CursorY("110mm");
    s.TextFont("Arial");
    s.TextSize(8);
    s.TextBold(false);
    s.WriteText("PARAPETS:");
    s.BrushStyle(platform::BrushTransparent);
    s.LineColour(kNavy);
    s.DrawRectangle("22mm", "114mm", "72mm", "150mm");
    s.PlacePicture(picture, "17mm", "107mm", 60, 60);
  }

  s.PlacePicture(RoofTypePicture(b.RoofType), "75mm", "265mm", 30, 30);
  s.EndDocument();
}

// ---------------------------------------------------------------- results tables

std::string AddNonZero(const std::string& text, double value) {
  // The test is on the rounded text, not on the value: 0.0004 becomes "0.000" and adds nothing,
  // while 0.0006 adds "0.001". The caller still writes the bar, so a blank cell keeps its column.
  const std::string formatted = F3(value);
  if (platform::LeadingNumber(formatted) == 0) return text;
  return text + formatted;
}

// Returns the body with one more ten-cell row, or unchanged when both pressures are exactly zero,
// which keeps zones without a pressure out of the table. That test uses unrounded values, so a
// pressure of 0.0004 still gets a row, though its pressure cell is blank. The order of the cells
// must match the header of the roof table in PreviewWindResults.
std::string AddRoofZone(const std::string& body, int face, const std::string& zone, double cpePos, double cpeNeg,
                        double pPos, double pNeg, const WindBuildingRecord& b, const WindResults& r) {
  if (pPos == 0 && pNeg == 0) return body;
  const auto f = static_cast<std::size_t>(face);
  // Zones E to J show only an upward (positive) positive-set coefficient.
  const bool positiveOnly = zone == "E" || zone == "F" || zone == "G" || zone == "H" || zone == "I" || zone == "J";
  std::string row = zone + "|";
  row = AddNonZero(row, r.QRoof[f]) + "|";
  // A positive-set coefficient of -0.2 is left blank for zone G but written as -0.200 for zone B.
  // The bar is added afterwards in either case, so the later cells do not shift left.
  if (!positiveOnly || cpePos > 0) row = AddNonZero(row, cpePos);
  row += "|";
  row = AddNonZero(row, cpeNeg) + "|";
  row = AddNonZero(row, r.CaeRoof[f]) + "|";
  row = AddNonZero(row, r.CpiRoof[f]) + "|";
  // The negative internal coefficient comes from the building record and is the same for all
  // faces, whereas the positive one is held per face.
  row = AddNonZero(row, b.CpiNeg) + "|";
  row = AddNonZero(row, r.CaiRoof[f]) + "|";
  row = AddNonZero(row, pPos) + "|";
  row = AddNonZero(row, pNeg);
  return body + row + ";";
}

// Builds the tables in reading order, each after a title that first checks the room left on the
// page. The roof type decides some labels and which roof zones are listed, and the parapet table
// appears only when a parapet flag is set.
void PreviewWindResults(ReportSurface& s, const WindReportInputs& in) {
  const WindBuildingRecord& b = *in.building;
  const WindResults& r = *in.results;
  const bool mono = b.RoofType == 4, curved = b.RoofType == 2, hipped = b.RoofType == 3;

  s.PageTextFont("Arial");
  s.PageTextSize(8);
  s.TextFont("Arial");
  s.TextSize(8);
  s.LeftMargin("10mm");
  s.RightMargin("10mm");
  s.TopMargin("15mm");
  s.BottomMargin("15mm");
  s.BeginDocument();
  s.PageText(in.today);

  // A title starts a new page when its table's header and first rows would
  // not follow it on this one.
  auto title = [&s](const char* text, int emptyBefore) {
    // The room asked for is the blank lines, the title itself and three table rows, each taken as
    // a line plus 1.5mm. With a 4mm line and one blank line that is 2 x 4 + 3 x 5.5 = 24.5mm. It
    // covers only the start of the table, not its full length.
    const double line = platform::ReportSurface::LineHeightMm(s.CurrentStyle());
    const double keep = (emptyBefore + 1) * line + 3 * (line + 1.5);
    if (s.CursorY() + keep > s.PageHeightMm() - s.BottomMargin()) {
      s.AddPage();
      // On a fresh page the blank lines are dropped, so the title stands at the top.
      emptyBefore = 0;
    }
    for (int i = 0; i < emptyBefore; ++i) s.WriteParagraph("");
    s.WriteParagraph(text);
  };

  // The job the tables belong to, as the loading report heads its page.
  std::string job;
  for (const auto& [label, box] : {std::pair{"Job No.", 1}, {"Customer", 3}, {"Project/Site", 4}, {"Designer", 5},
                                   {"Project Date", 2}})
    job += Row({label, reports::HeaderBox(box)});
  // The header is empty because the labels stand in the first column.
  s.AddTable("<+25mm|<+95mm", "", job);
  s.WriteParagraph("");

  title("Site Details", 0);
  // These values come from the report inputs, not the building record, and each may be absent; an
  // absent one leaves its cell empty but keeps the row.
  s.AddTable("<+45mm|<+45mm", "",
             Row({"Grid Ref.", in.siteId.value_or("")}) +
                 Row({"Site Altitude (m)", in.siteAltitude ? EngineNumber(*in.siteAltitude) : ""}) +
                 Row({"Basic Wind Speed (m/s)", in.basicSpeed ? EngineNumber(*in.basicSpeed) : ""}));

  title("Building Details", 1);
  // For a mono-pitch roof the same fields carry other labels: GableHeight is printed as the high
  // eaves height and ApexHeight as the roof height.
  const std::string building =
      Row({"Roof Type", windwizard::RoofTypeName(b.RoofType)}) + Row({"Length (m)", F3(b.Length)}) +
      Row({"Width (m)", F3(b.Span)}) +
      Row({mono ? "Height to Low Eaves (m)" : "Height to Eaves (m)", F3(b.EavesHeight)}) +
      Row({curved ? "Rise" : "Pitch", FormatPattern(b.Pitch, "0.0")}) +
      Row({mono ? "Roof Height (m)" : "Apex Height (m)", F3(b.ApexHeight)}) +
      Row({mono ? "Height to High Eaves  (m)" : "Gable Height (m)", F3(b.GableHeight)}) +
      Row({"Dim a (Roof)", F3(b.DimARoof)}) + Row({"Dim a (Side)", F3(b.DimASide)}) +
      Row({"Dim a (Gable)", F3(b.DimAGable)}) +
      Row({"Orientation (deg to N)", b.OrientationUnknown == 1 ? "Unknown" : FormatPattern(b.DegreesToNorth, "0.0")}) +
      Row({"Internal Volume (m3)", F3(b.InternalVolume)}) + Row({"IDim a (internal)", F3(r.InternalDimA)}) +
      Row({b.IgnoreTopography == 1 ? "Sa calculated using altitude" : "Sa calculated using topography",
           b.ConsiderObstructions == 1 ? "Obstructions included" : "Obstructions not included"});
  s.AddTable("<+45mm|<+45mm", "", building);

  const std::string sideLabel = mono ? "Low Eaves" : "Side", gableLabel = mono ? "High Eaves" : "Gable";
  // The three tables differ only in title and source arrays, so they share one loop; the pointers
  // refer to the results and copy nothing.
  const struct {
    const char* title;
    const windwizard::PerDirection *roof, *side, *gable;
  } directionTables[] = {{"Dynamic Pressure q (kN/m\u00B2)", &r.QRoofDir, &r.QEavesDir, &r.QGableDir},
                         {"Size effect factor (external) Cae", &r.CaeRoofDir, &r.CaeSideDir, &r.CaeGableDir},
                         {"Size effect factor (internal) Cai", &r.CaiRoofDir, &r.CaiEavesDir, &r.CaiGableDir}};
  for (const auto& t : directionTables) {
    title(t.title, 1);
    // Every heading begins with a bar, which leaves the cell above the row labels empty.
    std::string header;
    for (int d = 0; d < 12; ++d) header += "|" + Degrees(d);
    s.AddTable(RepeatFormat("+^20mm|", "+^12mm|", 12), header,
               DirectionRow("Roof", *t.roof) + DirectionRow(sideLabel, *t.side) + DirectionRow(gableLabel, *t.gable));
  }

  title("Max values for faces", 1);
  {
    // The first bar here and the one before "Face 1" leave two empty cells, above the surface and
    // quantity columns. The body's first row starts the same way, so each sector angle falls under
    // its face.
    std::string header = "|";
    for (int f = 1; f <= 4; ++f) header += "|Face " + FormatPattern(f, "0");
    std::string body = "|";
    for (int f = 1; f <= 4; ++f) body += "|" + FormatPattern(r.FaceSector[std::size_t(f)][0], "0") + "\u00B0";
    body += ";";
    body += FaceRow("Roof", "q (kN/m\u00B2)", r.QRoof) + FaceRow("", "Cae", r.CaeRoof) + FaceRow("", "Cai", r.CaiRoof);
    body += FaceRow(sideLabel, "q (kN/m\u00B2)", r.QEaves) + FaceRow("", "Cae", r.CaeSide) +
            FaceRow("", "Cai", r.CaiEaves);
    body += FaceRow(gableLabel, "q (kN/m\u00B2)", r.QGable) + FaceRow("", "Cae", r.CaeGable) +
            FaceRow("", "Cai", r.CaiGable);
    s.AddTable(RepeatFormat("+^20mm|+^16mm|", "+^12mm|", 4), header, body);
  }

  title("Results for walls", 1);
  {
    std::string body;
    for (int n = 1; n <= 4; ++n) {
      const auto k = std::size_t(n);
      body += FaceHeading(n, 5);
      // The dynamic pressure and both size effect factors depend on the face alone, so the helper
      // reads them itself and takes only what changes from row to row.
      auto wall = [&](const char* label, double cpe, double cpi, double p) {
        body += Row({label, F3(r.QWall[k]), F3(cpe), F3(r.CaeWall[k]), F3(cpi), F3(r.CaiWall[k]), F3(p)});
      };
      wall("Windward", r.CpeWindward[k], r.CpiWindward[k], r.PWindward[k]);
      // The leeward external coefficient is a single value for all faces. Side zones A to C print
      // the leeward internal coefficient of the face, not one of their own.
      wall("Leeward", r.CpeLeeward, r.CpiLeeward[k], r.PLeeward[k]);
      wall("A", r.CpeSideA[k], r.CpiLeeward[k], r.PSideA[k]);
      wall("B", r.CpeSideB[k], r.CpiLeeward[k], r.PSideB[k]);
      wall("C", r.CpeSideC[k], r.CpiLeeward[k], r.PSideC[k]);
    }
    s.AddTable("+^24mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm", "|q kN/m\u00B2|Cpe|Cae|Cpi|Cai|+/-P kN/m\u00B2",
               body);
  }

  title("Results for roofs", 3);
  {
    std::vector<Zone> zones = {windwizard::A};
    if (mono) zones.insert(zones.end(), {windwizard::AL, windwizard::AU});
    zones.insert(zones.end(), {windwizard::B, windwizard::C});
    if (!hipped) zones.push_back(windwizard::D);
    zones.insert(zones.end(), {windwizard::E, windwizard::F, windwizard::G});
    if (hipped) zones.insert(zones.end(), {windwizard::H, windwizard::I, windwizard::J});
    std::string body;
    for (int n = 1; n <= 4; ++n) {
      const auto k = std::size_t(n);
      // The face heading is written even if AddRoofZone then skips every zone of that face.
      body += FaceHeading(n, 8);
      for (Zone z : zones) {
        const auto zi = std::size_t(z);
        // AddRoofZone takes the whole body and hands it back, so its result must replace the body,
        // not be appended to it.
        body = AddRoofZone(body, n, windwizard::ZoneName(z), r.RoofCpePos[zi][k], r.RoofCpeNeg[zi][k],
                           r.RoofPPos[zi][k], r.RoofPNeg[zi][k], b, r);
      }
    }
    s.AddTable("+^24mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm|+^12mm",
               "|q kN/m\u00B2|Cpe+|Cpe-|Cae|Cpi+|Cpi-|Cai|+P kN/m\u00B2|-P kN/m\u00B2", body);
  }

  if (b.SideParapets == 1 || b.GableParapets == 1) {
    title("Results for parapets", 1);
    std::string body;
    for (int n = 1; n <= 4; ++n) {
      const auto k = std::size_t(n);
      const bool side = n == 1 || n == 3;
      // Faces 1 and 3 follow the side parapet flag, faces 2 and 4 the gable one. With side
      // parapets alone, only faces 1 and 3 are listed.
      if (side ? b.SideParapets != 1 : b.GableParapets != 1) continue;
      const double q = side ? r.QSideParapet[k] : r.QGableParapet[k];
      const double ca = side ? r.CaSideParapet[k] : r.CaGableParapet[k];
      body += FaceHeading(n, 4);
      const std::pair<const char*, std::pair<double, double>> rows[] = {{"A", {r.ParapetCpA[k], r.ParapetPA[k]}},
                                                                       {"B", {r.ParapetCpB[k], r.ParapetPB[k]}},
                                                                       {"C", {r.ParapetCpC[k], r.ParapetPC[k]}},
                                                                       {"D", {r.ParapetCpD[k], r.ParapetPD[k]}}};
      // Dynamic pressure and Ca belong to the face and repeat on its four rows; only Cp and the
      // pressure change by zone.
      for (const auto& [zone, values] : rows) body += Row({zone, F3(q), F3(ca), F3(values.first), F3(values.second)});
    }
    s.AddTable("+^24mm|+^12mm|+^12mm|+^12mm|+^12mm", "|q kN/m\u00B2|Ca|Cp|P kN/m\u00B2", body);
    s.WriteParagraph("For Shelter Effects On Suction Loads To Leeward Face, See BS 6399-2: 1997 Figure 27");
  }
  s.EndDocument();
}

}  // namespace windresults
