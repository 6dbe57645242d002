// The mezzanine floor beam report: one page from the stored design.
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

namespace {

// The deflection ratio of a stored code: 0 240, 1 360, 2 300; 0 unknown.
float RatioOfCode(float code) {
  if (code == 0.0f) return 240;
  if (code == 1.0f) return 360;
  if (code == 2.0f) return 300;
  return 0;
}

// Second-moment coefficient by span type and ratio code, as printed and as
// a number; empty for a code that has none.
struct Coefficient {
  std::string text;
  float value = 0;
};
Coefficient SecondMomentCoefficient(float spanType, float code) {
  const bool single = spanType == 1.0f;
  if (code == 0.0f) return single ? Coefficient{"1.488", 1.488f} : Coefficient{"0.744", 0.744f};
  if (code == 2.0f) return single ? Coefficient{"1.860", 1.86f} : Coefficient{"0.930", 0.93f};
  if (code == 1.0f) return single ? Coefficient{"2.232", 2.232f} : Coefficient{"1.116", 1.116f};
  return {};
}

}  // namespace

void ReportFloor(platform::ReportSurface& s, const modMain::SectionRecord& rec) {
  const auto& P = rec.Params;
  const float L = P[1];
  const char* m = P[12] == 2.0f ? "0.1" : "0.111";
  const float Mreq = (P[12] == 2.0f ? 0.1f : 0.111f) * P[17] * L;
  const Coefficient kI = SecondMomentCoefficient(P[12], P[13]);
  const float Wd = (P[10] + P[11]) * L * P[2] / 1000.0f;
  const float selfWeight = L * P[9] / 98.07f;
  const std::optional<float> Ireq =
      kI.text.empty() ? std::nullopt : std::optional<float>(kI.value * Wd * L * L + selfWeight);
  // The unfactored load (self weight apart) at which the beam reaches its
  // deflection limit: deflection grows with the load.
  const float ratio = RatioOfCode(P[13]);
  const std::optional<float> limitOverDeflection = ratio > 0 ? Divide(L * 1000.0f / ratio, P[16]) : std::nullopt;
  const std::optional<float> serviceLimit =
      limitOverDeflection ? std::optional<float>((P[18] + selfWeight) * *limitOverDeflection - selfWeight)
                          : std::nullopt;

  PrintPageHeader(s, rec);

  PrintMemberTitle(s, "MEZZANINE FLOOR BEAM DESIGN TO BS 5950", rec);

  auto cell = [&](int r, int c, const std::string& text) { s.CellProperty(18, r, c, text); };
  auto titled = [&](int rows, const char* title) { BeginTitledTable(s, rows, title); };

  s.TextSize(9);
  s.TextAlignment(AlignLeft);
  s.LeftMargin("25mm");
  s.TextBold(false);
  s.CursorY("93mm");
  titled(7, "INPUT DATA");
  cell(2, 1, "Span");
  cell(2, 2, Fmt(L, "0.##0") + " m.");
  cell(3, 1, "Centres");
  cell(3, 2, Fmt(P[2], "0") + " mm.");
  cell(4, 1, "System");
  cell(4, 2, P[12] == 1.0f ? "Single Span" : P[12] == 2.0f ? "Double Span" : "");
  cell(5, 1, "Imposed Load");
  cell(5, 2, Fmt(P[21], "0.##0") + " kN/m2");
  cell(6, 1, "Dead + Service Load");
  cell(6, 2, Fmt(P[10] + P[11], "0.##0") + " kN/m2");
  cell(7, 1, "Deflection Limit");
  cell(7, 2, "Span/" + (ratio > 0 ? Fmt(ratio, "0") : std::string()));
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  s.LeftMargin("114.8mm");
  s.CursorY("93mm");
  titled(6, "RESULTS");
  cell(2, 1, "Factored Load");
  cell(2, 2, Fmt(P[17], "0.##0") + " kN");
  cell(3, 1, "Serviceability Load");
  cell(3, 2, Fmt(P[18], "0.##0") + " kN");
  cell(4, 1, "Ultimate Capacity");
  cell(4, 2, Fmt(P[15], "0.##0") + " kN");
  cell(5, 1, "Serviceability Limit");
  cell(5, 2, Fmt(serviceLimit, "0.##0") + " kN");
  cell(6, 1, "Status");
  cell(6, 2, P[14] != 0.0f ? "PASS" : "FAIL");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // Level with the formula box: lower, the drawing's foot runs into the
  // "Section Details" heading.
  s.PlacePicture(frmDrawings().imgCChannel, "25mm", "152mm");

  PrintSectionDetails(s, "218mm", "225mm",
                      {{"Depth (D)", P[3]}, {"Flange Width (W)", P[4]}, {"Top Lip (L1)", P[6]}, {"Bottom Lip (L2)", P[7]},
                       {"Thickness", P[8]}});

  s.LeftMargin("80mm");
  s.CursorY("152mm");
  s.CursorX(0);
  s.BeginTable();
  s.CellProperty(1, 6);
  s.CellProperty(2, 1);
  s.CellProperty(7, "10mm");
  s.CellProperty(13, "109.8mm");
  s.CellProperty(19, AlignCentre);
  cell(2, 1, std::string("MCx Required = ") + m + " * FW * Span = " + Fmt(Mreq, "0.##0"));
  cell(3, 1, "Ixx Required = W * " + (kI.text.empty() ? std::string("-") : kI.text) +
                 " * Span * Span + (Selfweight * Span / 98.07) = " + Fmt(Ireq, "0.#0"));
  cell(4, 1, "Section Mcx = " + Fmt(P[19], "0.##0"));
  cell(5, 1, "Section Ixx = " + Fmt(P[20], "0.#0"));
  s.TableBorder(platform::BorderBox);
  s.EndTable();

  PrintPageFooter(s);
}

}  // namespace reports
