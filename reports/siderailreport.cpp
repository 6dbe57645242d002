// The side rail report: one page for vertical or horizontal cladding.
#include <string>

#include "reports/drawings.h"
#include "reports/memberreports.h"
#include "reports/modReports.h"
#include "reports/reportformat.h"

namespace reports {

namespace {

using platform::AlignCentre;
using platform::AlignLeft;
using platform::AlignRight;

const char* SystemText(float code) {
  if (code == 0.0f) return "SLEEVED";
  if (code == 1.0f) return "BUTTED";
  if (code == 2.0f) return "DOUBLE SPAN";
  return "";
}

// The shape both tables of the page share: 2 columns of 45 and 30 mm, 9
// rows of 5.6 mm, the title across both columns, centred and bold.
void BeginTwoColumnTable(ReportSurface& s) {
  s.BeginTable();
  s.CellProperty(1, 9);
  s.CellProperty(2, 2);
  s.CellProperty(7, "5.6mm");
  s.CellProperty(13, 0, 1, "45mm");
  s.CellProperty(13, 0, 2, "30mm");
  s.CellProperty(19, 0, 1, AlignLeft);
  s.CellProperty(19, 0, 2, AlignRight);
  s.CellProperty(17, 1, 1, 2);
  s.CellProperty(19, 1, 1, AlignCentre);
  s.CellProperty(25, 1, 1, true);
}

}  // namespace

void ReportSideRail(ReportSurface& s, const SectionRecord& rec) {
  const auto& P = rec.Params;
  const float span = P[1], centres = P[2], ratio = P[13];
  const float cladding = P[21];
  const bool vertical = cladding == 0.0f;
  const bool horizontal = cladding == 1.0f;
  auto cell = [&](int r, int c, const std::string& text) { s.CellProperty(18, r, c, text); };

  PrintPageHeader(s, rec);

  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextColour(platform::kBlack);

  // Title block.
  s.TextAlignment(AlignCentre);
  s.TextBold(true);
  s.TextSize(11);
  s.CursorY("70mm");
  s.WriteParagraph("RAIL DESIGN TO BS 5950");
  s.CursorY("75mm");
  s.WriteParagraph("SECTION " + rec.SectionName.Get());
  s.TextSize(10);
  s.CursorY("80mm");
  s.WriteParagraph("WEIGHT " + Fmt(P[9], "0.#0") + " kg/m");

  s.TextSize(9);
  s.TextBold(false);
  s.TextAlignment(AlignLeft);
  s.LeftMargin("25mm");

  // Inputs.
  const std::string ignored = "has been ignored";
  s.CursorY("93mm");
  BeginTwoColumnTable(s);
  cell(1, 1, "INPUT DATA");
  cell(2, 1, "Cladding");
  cell(2, 2, vertical ? "VERTICAL" : horizontal ? "HORIZONTAL" : "");
  cell(3, 1, "System");
  cell(3, 2, SystemText(P[10]));
  cell(4, 1, "Span");
  cell(4, 2, Fmt(span, "0.##0") + " m.");
  cell(5, 1, "Centres");
  cell(5, 2, Fmt(centres, "0.##0") + " m.");
  cell(6, 1, "Deflection Limit");
  cell(6, 2, ratio != 0.0f ? "Span/" + Fmt(ratio, "0") : ignored);
  cell(7, 1, "Wind Pressure");
  cell(7, 2, Fmt(P[11], "0.##0") + " kN/m2");
  cell(8, 1, "Wind Suction");
  cell(8, 2, Fmt(P[12], "0.##0") + " kN/m2");
  if (vertical) {
    cell(9, 1, "Cladding S/Weight");
    cell(9, 2, Fmt(P[22], "0.##0") + " kN/m2");
  }
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // Results: the ultimate totals on one rail beside the stored capacities.
  const float pressure = 1.4f * P[11] * span * centres;
  const float suction = 1.4f * P[12] * span * centres;
  s.LeftMargin("114.8mm");
  s.CursorY("93mm");
  BeginTwoColumnTable(s);
  cell(1, 1, "RESULTS");
  if (vertical || horizontal) {
    cell(2, 1, "Ultimate Wind Pressure");
    cell(2, 2, Fmt(pressure, "0.##0") + " kN");
    if (vertical) {
      cell(3, 1, "Section Ultimate Capacity");
      cell(3, 2, Fmt(P[15], "0.##0") + " kN");
      cell(4, 1, "Ultimate Wind Suction");
      cell(4, 2, Fmt(suction, "0.##0") + " kN");
      cell(5, 1, "Section Ultimate Capacity");
      cell(5, 2, Fmt(P[16], "0.##0") + " kN");
    } else {
      cell(3, 1, "Ultimate Wind Suction");
      cell(3, 2, Fmt(suction, "0.##0") + " kN");
      cell(4, 1, "Maximum Moment");
      cell(4, 2, Fmt(P[24], "0.##0") + " kNm");
      cell(5, 1, "Capacity (Mbxx)");
      cell(5, 2, Fmt(P[23], "0.##0") + " kNm");
    }
    cell(6, 1, "Deflection Limit");
    cell(6, 2, ratio != 0.0f ? Fmt(span * 1000.0f / ratio, "0.#0") + " mm" : ignored);
    cell(7, 1, "Deflection");
    // Without a check the stored deflection is only a marker.
    cell(7, 2, ratio != 0.0f ? Fmt(P[17], "0.#0") + " mm" : ignored);
  }
  cell(9, 1, "Status");
  cell(9, 2, P[14] != 0.0f ? "PASS" : "FAIL");
  s.CellProperty(25, 9, 2, true);
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // The section drawing.
  s.PlacePicture(P[20] != 0.0f ? frmDrawings().imgCChannel : frmDrawings().imgZPurlin, "25mm", "152mm");

  // Section details.
  s.TextSize(9);
  s.TextBold(false);
  PrintSectionDetails(s, "228mm", "235mm",
                      {{"Depth (D)", P[3]}, {"Top Flange (B1)", P[4]}, {"Bottom Flange (B2)", P[5]}, {"Top Lip (L1)", P[6]},
                       {"Bottom Lip (L2)", P[7]}, {"Thickness", P[8]}});

  // Restraints beside the drawing.
  s.CursorX("0");
  s.LeftMargin("114.8mm");
  s.CursorY("152mm");
  s.BeginTable();
  s.CellProperty(1, 5);
  s.CellProperty(2, 2);
  s.CellProperty(7, "10mm");
  s.CellProperty(13, 0, 0, "37.5mm");
  s.CellProperty(19, 0, 1, AlignRight);
  s.CellProperty(19, 0, 2, AlignLeft);
  const std::string count = Fmt(P[18], "0");
  if (vertical) {
    const char* arrangement = P[18] == 1.0f   ? " pair at mid-span"
                              : P[18] == 2.0f ? " pairs at 1/3 pts."
                              : P[18] == 3.0f ? " pairs at 1/4 pts."
                                              : "";
    cell(2, 1, "Anti-sag Requirements:");
    cell(2, 2, count + arrangement);
    cell(4, 1, "Diagonal Tie Angle:");
    cell(4, 2, P[19] == 1.0f ? "<30 deg." : P[19] == 2.0f ? ">=30 deg." : "");
  } else {
    cell(2, 1, "Points Loads:");
    cell(2, 2, count + " (equal separation)");
  }
  s.TableBorder(platform::BorderBox);
  s.EndTable();

  PrintPageFooter(s);
}

}  // namespace reports
