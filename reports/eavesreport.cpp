// The eaves beam report: one page from the stored design.
#include <optional>
#include <string>

#include "reports/drawings.h"
#include "reports/memberreports.h"
#include "reports/modReports.h"
#include "reports/reportformat.h"

namespace reports {

using platform::AlignCentre;
using platform::AlignLeft;
using platform::AlignRight;

void ReportEaves(platform::ReportSurface& s, const modMain::SectionRecord& rec) {
  const auto& P = rec.Params;
  const float L = P[1];
  const float Wv = P[10] + P[11];
  const std::optional<float> allowable = Divide(L * 1000.0f, P[25]);
  // The report's own moments, as the formulas printed beside them read.
  const float FBMxx = (L * P[9] / 98.07f + (L * Wv) * 1.6f) * (L / 9.0f);
  const bool oneSupport = P[29] == 1.0f;
  const float FBMCyy = 1.2f * P[12] * L * L / (oneSupport ? 32.0f : 90.0f);

  PrintPageHeader(s, rec);

  PrintMemberTitle(s, "EAVES BEAM DESIGN TO BS 5950", rec);

  auto cell = [&](int r, int c, const std::string& text) { s.CellProperty(18, r, c, text); };
  auto titled = [&](int rows, const char* title) { BeginTitledTable(s, rows, title); };

  s.TextSize(9);
  s.TextAlignment(AlignLeft);
  s.LeftMargin("25mm");
  s.TextBold(false);
  s.CursorY("90mm");
  titled(6, "INPUT DATA");
  cell(2, 1, "Span");
  cell(2, 2, Fmt(L, "0.##0") + " m.");
  cell(3, 1, "Vertical Load");
  cell(3, 2, Fmt(Wv, "0.##0") + " kN/m run");
  cell(4, 1, "Horizontal Load");
  cell(4, 2, Fmt(P[12], "0.##0") + " kN/m run");
  cell(5, 1, "Lateral Supports");
  cell(5, 2, Fmt(P[29], "0"));
  cell(6, 1, "Deflection Ratio");
  cell(6, 2, "Span/" + Fmt(P[25], "0"));
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  s.LeftMargin("114.8mm");
  s.CursorY("90mm");
  titled(7, "RESULTS");
  cell(2, 1, "Allowable Deflection");
  cell(2, 2, Fmt(allowable, "0.0") + " mm.");
  cell(3, 1, "Actual Deflection");
  cell(3, 2, Fmt(P[14], "0.0") + " mm.");
  cell(4, 1, "Horizontal Bending Ratio");
  cell(4, 2, Fmt(P[15], "0.##0"));
  cell(5, 1, "Vertical Bending Ratio");
  cell(5, 2, Fmt(P[16], "0.##0"));
  cell(6, 1, "Combined Bending Ratio");
  cell(6, 2, Fmt(P[17], "0.##0"));
  cell(7, 1, "Status");
  cell(7, 2, P[13] != 0.0f ? "PASS" : "FAIL");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  s.PlacePicture(P[3] == 280.0f ? frmDrawings().imgEaves280 : frmDrawings().imgEavesBeam, "25mm", "152mm");

  PrintSectionDetails(s, "218mm", "225mm",
                      {{"Depth (D)", P[3]}, {"Top Flange (T)", P[4]}, {"Top Lip (L1)", P[6]}, {"Bottom Lip (L2)", P[7]},
                       {"Thickness", P[8]}});

  s.LeftMargin("114.8mm");
  s.CursorY("152mm");
  s.CursorX(0);
  s.BeginTable();
  s.CellProperty(1, 5);
  s.CellProperty(2, 1);
  s.CellProperty(7, "10mm");
  s.CellProperty(13, "75mm");
  s.CellProperty(19, AlignCentre);
  cell(2, 1, "MCxx = " + Fmt(P[18], "0.#0") + "          " + "MCyy = " + Fmt(P[19], "0.#0"));
  cell(3, 1, "FBMxx = ((1.6 * Wx) + (selfweight * span / 98.07)) * (span / 9) = " + Fmt(FBMxx, "0.#0") + " kNm");
  cell(4, 1, std::string(oneSupport ? "FBMCyy = 1.2 * Wy * Span / 32 = " : "FBMCyy = 1.2 * Wy * Span / 90 = ") +
                 Fmt(FBMCyy, "0.#0") + " kNm");
  s.TableBorder(platform::BorderBox);
  s.EndTable();

  PrintPageFooter(s);
}

}  // namespace reports
