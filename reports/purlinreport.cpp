// The purlin report for roofs up to 25 degrees.
#include <cmath>

#include "platform/numtext.h"
#include "reports/drawings.h"
#include "reports/driftreports.h"
#include "reports/modReports.h"
#include "reports/purlinreports.h"
#include "reports/reportformat.h"
#include "shell/modMain.h"
#include "shell/settings.h"

namespace reports {

namespace {

using platform::AlignCentre;
using platform::AlignLeft;
using platform::AlignRight;

// Row of ZSections whose trimmed name is the trimmed inner section; 0 (the
// empty row) when there is none.
std::size_t InnerRow(const SectionRecord& r) {
  // Both names are compared trimmed, so padding blanks do not prevent a match. The first matching
  // row wins.
  const std::string want = r.InnerSection.Trimmed();
  for (std::size_t i = 1; i < modMain::ZSections.size(); ++i)
    if (platform::Trim(modMain::ZSections[i].SectionName) == want) return i;
  return 0;
}

}  // namespace

// Opens a table of eight rows and fills the title, the system and the span. The caller writes the
// other cells, from row 3 column 3 on, and ends the table. The columns add up to 93.5 mm, so from
// a left margin of 24 mm the table ends at 117.5 mm, just short of the results at 120 mm.
void BeginInputTable(ReportSurface& s, const char* left, const char* top, const std::string& system, float span) {
  s.TextSize(9);
  s.TextAlignment(AlignLeft);
  s.LeftMargin(left);
  s.TextBold(false);
  s.CursorY(top);
  s.BeginTable();
  s.CellProperty(1, 8);
  s.CellProperty(2, 4);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(13, 0, 1, "25.5mm");
  s.CellProperty(13, 0, 2, "18mm");
  s.CellProperty(13, 0, 3, "28mm");
  s.CellProperty(13, 0, 4, "22mm");
  s.CellProperty(19, AlignRight);
  s.CellProperty(17, 1, 1, 4);
  s.CellProperty(19, 1, 1, AlignCentre);
  s.CellProperty(25, 1, 1, true);
  // The system text runs across columns 2 to 4, so row 2 has no room for a second label and value.
  s.CellProperty(17, 2, 2, 3);
  s.CellProperty(19, 2, 2, AlignCentre);
  s.CellProperty(18, 1, 1, "INPUT DATA");
  s.CellProperty(18, 2, 1, "System");
  s.CellProperty(18, 2, 2, system);
  s.CellProperty(18, 3, 1, "Span");
  s.CellProperty(18, 3, 2, Fmt(span, "0.##0") + " m.");
}

// Draws one page at fixed positions, so a change of row count or height must be checked against
// its neighbours. The ten result rows of 5.5 mm run from 93 to 148 mm, where the section picture
// starts; the load cases run from 152 to 246 mm and the section details from 220 to 258.5 mm,
// above the footer rule at 270 mm.
void ReportPurlin(ReportSurface& s, const SectionRecord& rec) {
  const auto& P = rec.Params;
  // Must come before the copy below, which keeps one set of factors for the whole page.
  modMain::ReadLoadFactors();
  const modMain::LoadFactorSet f = modMain::ReportLoadFactors;
  // System 2 is the one with a separate inner bay section. It switches on the second section in
  // the title, the results and the section details.
  const bool heb = P[10] == 2.0f;
  const std::size_t innerRow = heb ? InnerRow(rec) : 0;
  // Without a match, row 0 is used. The size check covers an empty ZSections, where even row 0
  // does not exist.
  const modMain::SectionProps inner =
      innerRow < modMain::ZSections.size() ? modMain::ZSections[innerRow] : modMain::SectionProps{};

  PrintPageHeader(s, rec);

  // Title block.
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextColour(platform::kBlack);
  s.TextAlignment(AlignCentre);
  s.TextSize(11);
  s.TextBold(true);
  s.CursorY("70mm");
  s.WriteParagraph("PURLIN DESIGN (UNIFORM LOAD) TO BS 5950");
  std::string title = "SECTION " + rec.SectionName.Trimmed();
  if (heb) title += " (INNER BAY " + rec.InnerSection.Trimmed() + ")";
  s.CursorY("75mm");
  s.WriteParagraph(title);
  s.TextSize(10);
  std::string weight = "WEIGHT " + Fmt(P[9], "0.#0") + " kg/m";
  // The inner weight is printed only for a section that was found; row 0 is no real section.
  if (heb && innerRow > 0) weight += " (" + Fmt(inner.Weight, "0.#0") + " kg/m)";
  s.CursorY("80mm");
  s.WriteParagraph(weight);

  // Writes to whichever table is open, so it may be called only between BeginTable and EndTable.
  auto cell = [&](int r, int c, const std::string& text) { s.CellProperty(18, r, c, text); };

  // Input data.
  BeginInputTable(s, "24mm", "93mm", PurlinSystemCaption(P[10]), P[1]);
  cell(3, 3, "Site Altitude");
  cell(3, 4, FmtText(HeaderBox(6), "0") + " m.");
  cell(4, 1, "Purlin Centres");
  cell(4, 2, Fmt(P[2], "0.##0") + " m.");
  cell(4, 3, "Basic Snow Load");
  cell(4, 4, FmtText(HeaderBox(7), "0.##0") + " kN/m2");
  cell(5, 1, "Roof Slope");
  cell(5, 2, Fmt(P[11], "0.#0") + " deg.");
  cell(5, 3, "Dead Load");
  cell(5, 4, Fmt(P[14], "0.##0") + " kN/m2");
  cell(6, 1, "Deflection Ratio");
  cell(6, 2, "Span/" + Fmt(P[12], "0"));
  cell(6, 3, "Service Load");
  cell(6, 4, Fmt(P[15], "0.##0") + " kN/m2");
  cell(7, 1, "Max. Deflection");
  // Span over ratio is in metres, hence the factor 1000: 6 m at a ratio of 200 gives 30 mm. A
  // division without a result is passed on to Fmt as an empty value.
  const std::optional<float> perMetre = Divide(P[1], P[12]);
  cell(7, 2, Fmt(perMetre ? std::optional<float>(*perMetre * 1000.0f) : std::nullopt, "0.#0") + " mm");
  cell(7, 3, "Imposed Load");
  cell(7, 4, Fmt(P[16], "0.##0") + " kN/m2");
  cell(8, 1, P[10] == 3.0f ? "No. of Braces" : "Sag Rods");
  cell(8, 2, Fmt(P[13], "0"));
  cell(8, 3, "Wind Uplift");
  cell(8, 4, Fmt(P[17], "0.##0") + " kN/m2");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // Results.
  s.LeftMargin("120mm");
  s.CursorY("93mm");
  s.BeginTable();
  s.CellProperty(1, 10);
  s.CellProperty(2, 3);
  s.CellProperty(7, "5.5mm");
  // Rows 4 and 5 serve only the inner bay layout. They shrink to nothing instead of being left
  // out, so rows 6 to 10 keep their numbers in both layouts.
  s.CellProperty(7, 4, 0, heb ? "5.5mm" : "0mm");
  s.CellProperty(7, 5, 0, heb ? "5.5mm" : "0mm");
  // The third column is treated the same way, shrinking to 0.05 mm. Both sets come to nearly the
  // same total, 70.55 and 70.8 mm.
  const char* widths[2][3] = {{"38.5mm", "32mm", "0.05mm"}, {"32mm", "18.8mm", "20mm"}};
  for (int c = 1; c <= 3; ++c) s.CellProperty(13, 0, c, widths[heb ? 1 : 0][c - 1]);
  // Rows 2, 3 and 10 hold one value for both bays, so their second cell runs across columns 2 and
  // 3.
  s.CellProperty(17, 1, 1, 3);
  s.CellProperty(17, 2, 2, 2);
  s.CellProperty(17, 3, 2, 2);
  s.CellProperty(17, 10, 2, 2);
  s.CellProperty(19, AlignRight);
  for (auto [r, c] : {std::pair{1, 1}, {4, 2}, {4, 3}, {10, 2}}) s.CellProperty(19, r, c, AlignCentre);
  if (heb) {
    s.CellProperty(19, 2, 2, AlignCentre);
    s.CellProperty(19, 3, 2, AlignCentre);
  }
  s.CellProperty(25, 1, 1, true);
  s.CellProperty(25, 10, 2, true);
  cell(1, 1, "RESULTS");
  cell(2, 1, "Total Factored Load");
  cell(2, 2, Fmt(P[20], "0.##0") + " kN");
  cell(3, 1, "Total Factored Uplift");
  cell(3, 2, Fmt(P[21], "0.##0") + " kN");
  if (heb) {
    cell(4, 2, "END BAY");
    cell(4, 3, "INNER BAY");
    cell(5, 1, "Section");
    cell(5, 2, rec.SectionName.Get());
    cell(5, 3, rec.InnerSection.Get());
    cell(6, 3, Fmt(P[28], "0.##0") + " kN");
    cell(7, 3, Fmt(P[30], "0.##0") + " kN");
    cell(8, 3, Fmt(Neg(P[29]), "0.##0") + " kN");
    cell(9, 3, Fmt(P[31], "0.#0"));
  }
  cell(6, 1, "Ultimate Capacity");
  cell(6, 2, Fmt(P[23], "0.##0") + " kN");
  cell(7, 1, "Serviceability Limit");
  cell(7, 2, Fmt(P[25], "0.##0") + " kN");
  cell(8, 1, "Wind Uplift Capacity");
  cell(8, 2, Fmt(Neg(P[24]), "0.##0") + " kN");
  cell(9, 1, "Percent Used");
  // The higher of the two percentages is shown: 72.5 and 81 print as 81.
  cell(9, 2, Fmt(P[26] > P[34] ? P[26] : P[34], "0.#0"));
  cell(10, 1, "Status");
  cell(10, 2, P[19] != 0.0f ? "PASS" : "FAIL");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  s.PlacePicture(frmDrawings().imgZPurlin, "25mm", "148mm");

  // Section details.
  s.LeftMargin("22mm");
  s.CursorY("215mm");
  s.CursorX("0");
  s.TextAlignment(AlignLeft);
  s.TextUnderline(true);
  s.WriteParagraph("Section Details");
  s.TextUnderline(false);
  s.CursorY("220mm");
  s.LeftMargin("20.5mm");
  s.BeginTable();
  s.CellProperty(1, 7);
  // Here the third column really is absent without an inner bay, so every write to column 3 must
  // stay behind heb.
  s.CellProperty(2, heb ? 3 : 2);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(13, 0, 1, "31mm");
  s.CellProperty(13, 0, 2, "16mm");
  if (heb) s.CellProperty(13, 0, 3, "16mm");
  s.CellProperty(19, AlignLeft);
  const char* labels[] = {"Depth (D)", "Top Flange (B1)", "Bottom Flange (B2)", "Top Lip (L1)", "Bottom Lip (L2)"};
  const float endBay[] = {P[3], P[4], P[5], P[6], P[7]};
  // The end bay's dimensions come from the record, the inner bay's from its ZSections row. Both
  // arrays must keep the order of the labels, as one index serves all three.
  const float innerBay[] = {inner.Depth, inner.TopFlange, inner.BottomFlange, inner.TopLip, inner.BottomLip};
  cell(1, 1, "Section");
  cell(1, 2, rec.SectionName.Get());
  if (heb) cell(1, 3, rec.InnerSection.Get());
  for (int i = 0; i < 5; ++i) {
    cell(i + 2, 1, labels[i]);
    cell(i + 2, 2, Fmt(endBay[i], "0") + " mm.");
    if (heb) cell(i + 2, 3, Fmt(innerBay[i], "0") + " mm.");
  }
  cell(7, 1, "Thickness");
  cell(7, 2, Fmt(P[8], "0.0") + " mm.");
  if (heb) cell(7, 3, Fmt(inner.Thickness, "0.0") + " mm.");
  s.TableBorder(platform::BorderNone);
  s.EndTable();

  // Load cases, worked out again with the factors read above.
  const float cosv = static_cast<float>(std::cos(modMain::DegToRad(P[11])));
  // The cosine turns each load into its part normal to the slope, and the service load takes the
  // dead load factor. At 20 degrees with loads of 0.10, 0.05 and 0.60 and factors of 1.4 and 1.6,
  // the parts are 0.132, 0.066 and 0.902, and T1 is about 1.10 kN/m2.
  const float D1 = P[14] * cosv * f.Dead;
  const float S1 = P[15] * cosv * f.Dead;
  const float I1 = P[16] * cosv * f.Superimposed;
  const float T1 = D1 + S1 + I1;
  const float D2 = P[14] * cosv * f.DeadRestrainingUplift;
  // Wind already acts normal to the slope and takes no cosine. A negative T2 means net uplift:
  // 0.10 dead at 20 degrees with factor 1.0, less 0.50 wind with factor 1.4, gives about -0.606.
  const float W2 = f.Wind * P[17];
  const float T2 = D2 - W2;
  // The working load of case 1 carries the cosine like every other load here.
  const float WK1 = (P[14] + P[15] + P[16]) * cosv;
  const float WK2 = P[14] * cosv - P[17];

  const std::string cosText = " x Cos(" + Fmt(P[11], "0.#0") + ")";
  auto formula = [&](float load) { return Fmt(load, "0.##0") + cosText; };
  auto factor = [&](float v) { return Fmt(v, "0.#0"); };
  auto load = [&](float v) { return Fmt(v, "0.##0"); };
  // Span times centres times load per area gives the load on one purlin: 6 x 1.8 x 1.1 = 11.88 kN.
  // The product uses the unrounded load, so its last digit can differ from a sum done with the
  // printed figures.
  auto critical = [&](float w) {
    return Fmt(P[1], "0.##0") + " x " + Fmt(P[2], "0.##0") + " x " + Fmt(w, "0.##0") + " = " +
           Fmt(P[1] * P[2] * w, "0.#00") + " kN";
  };

  s.LeftMargin("85mm");
  s.CursorY("152mm");
  s.CursorX(0);
  s.BeginTable();
  s.CellProperty(1, 20);
  s.CellProperty(2, 4);
  s.CellProperty(7, "5mm");
  // Rows 7, 13 and 17 are thin spacers between the blocks.
  for (int r : {7, 13, 17}) s.CellProperty(7, r, 0, "3mm");
  s.CellProperty(13, 0, 1, "15mm");
  s.CellProperty(13, 0, 2, "50mm");
  s.CellProperty(13, 0, 3, "15mm");
  s.CellProperty(13, 0, 4, "25mm");
  s.CellProperty(19, AlignLeft);
  // These lists name rows by number, so inserting a row means shifting every later number here and
  // in the cell calls below.
  for (int r : {1, 6, 7, 8, 12, 13, 14, 17, 18}) {
    s.CellProperty(17, r, 1, 4);
    s.CellProperty(19, r, 1, AlignCentre);
  }
  for (int r : {1, 8, 14, 18}) s.CellProperty(25, r, 0, true);
  for (int r : {15, 16, 19, 20}) {
    s.CellProperty(17, r, 2, 3);
    s.CellProperty(19, r, 2, AlignCentre);
  }
  auto headings = [&](int r) {
    cell(r, 2, "Working Load Formula");
    cell(r, 3, "Factor");
    cell(r, 4, "Factored Load");
  };
  cell(1, 1, "Load Case 1 : Dead + Service + Imposed");
  headings(2);
  cell(3, 1, "Dead");
  cell(3, 2, formula(P[14]));
  cell(3, 3, factor(f.Dead));
  cell(3, 4, load(D1));
  cell(4, 1, "Service");
  cell(4, 2, formula(P[15]));
  cell(4, 3, factor(f.Dead));
  cell(4, 4, load(S1));
  cell(5, 1, "Imposed");
  cell(5, 2, formula(P[16]));
  cell(5, 3, factor(f.Superimposed));
  cell(5, 4, load(I1));
  cell(6, 1, "Total Factored Load = " + load(T1) + " kN/m2 normal to slope");
  cell(7, 1, "");
  cell(8, 1, "Load Case 2 : Dead - Wind Suction");
  headings(9);
  cell(10, 1, "Dead");
  cell(10, 2, formula(P[14]));
  cell(10, 3, factor(f.DeadRestrainingUplift));
  cell(10, 4, load(D2));
  cell(11, 1, "Wind");
  // Printed without the cosine text, matching how W2 is worked out.
  cell(11, 2, Fmt(P[17], "0.##0"));
  cell(11, 3, factor(f.Wind));
  cell(11, 4, load(Neg(W2)));
  cell(12, 1, "Total Factored Load = " + load(T2) + " kN/m2 normal to slope");
  cell(13, 1, "");
  cell(14, 1, "Critical Factored Load Case");
  cell(15, 1, "DL+LL");
  cell(15, 2, critical(T1));
  cell(16, 1, "DL-WL");
  cell(16, 2, critical(T2));
  cell(17, 1, "");
  cell(18, 1, "Critical Working Load Case");
  cell(19, 1, "DL+LL");
  // The working cases go through the same formula with the unfactored sums, WK1 and WK2.
  cell(19, 2, critical(WK1));
  cell(20, 1, "DL-WL");
  cell(20, 2, critical(WK2));
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // Comes last because it sets its own margins, colour and alignment, which would otherwise carry
  // over into the tables.
  PrintPageFooter(s);
}

}  // namespace reports
