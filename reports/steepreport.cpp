// The purlin report for roofs steeper than 25 degrees.
#include <cmath>

#include "reports/drawings.h"
#include "reports/memberreports.h"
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

const char* SystemText(float code) {
  if (code == 0.0f) return "SLEEVED (RESTRAINED)";
  if (code == 1.0f) return "BUTTED (RESTRAINED)";
  if (code == 2.0f) return "UNRESTRAINED (SLEEVED)";
  return "";
}

std::optional<float> Abs(std::optional<float> v) {
  return v ? std::optional<float>(std::fabs(*v)) : std::nullopt;
}

}  // namespace

void ReportSteepPurlin(ReportSurface& s, const SectionRecord& rec) {
  const auto& P = rec.Params;
  modMain::ReadLoadFactors();
  const modMain::LoadFactorSet f = modMain::ReportLoadFactors;
  PrintPageHeader(s, rec);

  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextColour(platform::kBlack);
  s.TextSize(10);
  s.TextBold(false);
  s.TextAlignment(AlignCentre);
  s.TextSize(11);
  s.TextBold(true);
  s.CursorY("65mm");
  s.WriteParagraph("PURLIN DESIGN (UNIFORM LOAD) TO BS 5950");
  s.CursorY("70mm");
  s.WriteParagraph("SECTION " + rec.SectionName.Trimmed());
  s.TextSize(10);
  s.CursorY("75mm");
  s.WriteParagraph("WEIGHT " + Fmt(P[9], "0.#0") + " kg/m");

  auto cell = [&](int r, int c, const std::string& text) { s.CellProperty(18, r, c, text); };

  // Input data.
  BeginInputTable(s, "25mm", "83mm", SystemText(P[10]), P[1]);
  cell(3, 3, "Basic Snow Load");
  cell(3, 4, FmtText(HeaderBox(7), "0.##0") + " kN/m2");
  cell(4, 1, "Purlin Centres");
  cell(4, 2, Fmt(P[2], "0.##0") + " m.");
  cell(4, 3, "Dead Load");
  cell(4, 4, Fmt(P[14], "0.##0") + " kN/m2");
  cell(5, 1, "Roof Slope");
  cell(5, 2, Fmt(P[11], "0.#0") + " deg.");
  cell(5, 3, "Service Load");
  cell(5, 4, Fmt(P[15], "0.##0") + " kN/m2");
  cell(6, 1, "Deflection Ratio");
  cell(6, 2, "Span/" + Fmt(P[12], "0"));
  cell(6, 3, "Imposed Load");
  cell(6, 4, Fmt(P[16], "0.##0") + " kN/m2");
  cell(7, 1, "Sag Rods");
  cell(7, 2, Fmt(P[13], "0"));
  cell(7, 3, "Wind Uplift");
  cell(7, 4, Fmt(P[17], "0.##0") + " kN/m2");
  cell(8, 1, "Site Altitude");
  cell(8, 2, FmtText(HeaderBox(6), "0") + " m.");
  cell(8, 3, "Wind Pressure");
  cell(8, 4, Fmt(P[18], "0.##0") + " kN/m2");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  // Results. The title cell covers the whole row: a span past the last
  // column stops at it.
  s.LeftMargin("121mm");
  s.CursorY("83mm");
  s.BeginTable();
  s.CellProperty(1, 4);
  s.CellProperty(2, 2);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(13, 0, 1, "38.5mm");
  s.CellProperty(13, 0, 2, "30mm");
  s.CellProperty(19, AlignRight);
  s.CellProperty(17, 1, 1, 3);
  s.CellProperty(19, 1, 1, AlignCentre);
  s.CellProperty(25, 1, 1, true);
  s.CellProperty(25, 4, 2, true);
  cell(1, 1, "RESULTS");
  cell(2, 1, "Allowable Deflection");
  const std::optional<float> perMetre = Divide(P[1], P[12]);
  cell(2, 2, Fmt(perMetre ? std::optional<float>(*perMetre * 1000.0f) : std::nullopt, "0.#0") + " mm");
  cell(3, 1, "Actual Deflection");
  cell(3, 2, Fmt(P[32], "0.#0") + " mm");
  cell(4, 1, "Status");
  cell(4, 2, P[19] != 0.0f ? "PASS" : "FAIL");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  s.PlacePicture(frmDrawings().imgZPurlin, "25mm", "152mm");

  PrintSectionDetails(s, "222mm", "227mm",
                      {{"Depth (D)", P[3]}, {"Top Flange (B1)", P[4]}, {"Bottom Flange (B2)", P[5]}, {"Top Lip (L1)", P[6]},
                       {"Bottom Lip (L2)", P[7]}, {"Thickness", P[8]}});

  // Load cases, worked out again with the factors read above.
  const float a = P[11];
  const float cosv = static_cast<float>(std::cos(modMain::DegToRad(a)));
  const float sinv = static_cast<float>(std::cos(modMain::DegToRad(90.0 - a)));
  const float kD = P[41] == 0.0f ? cosv : 1.0f;
  const float kS = P[42] == 0.0f ? cosv : 1.0f;
  const float kI = P[43] == 0.0f ? cosv : 1.0f;
  const float D1 = P[14] * cosv * kD * f.Dead;
  const float S1 = P[15] * cosv * kS * f.Dead;
  const float I1 = P[16] * cosv * kI * f.Superimposed;
  const float T1 = D1 + S1 + I1;
  const float D2 = P[14] * cosv * kD * f.DeadRestrainingUplift;
  const float W2 = f.Wind * P[17];
  const float T2 = D2 - W2;
  const float WP = f.Wind * P[18];
  const float TP = D1 + WP;
  const bool pressure = P[18] > 0.0f;
  // Parallel to the slope: the normal load resolved back along the roof.
  // Wind acts normal to the roof, so case 2 keeps only its dead load.
  auto parallel = [&](float normal) {
    const std::optional<float> q = Divide(normal, cosv);
    return q ? std::optional<float>(*q * sinv) : std::nullopt;
  };
  const std::optional<float> T1p = parallel(T1);
  const std::optional<float> T2p = parallel(pressure ? D1 : D2);

  const std::string cosText = " x Cos(" + Fmt(a, "0.#0") + ")";
  auto formula = [&](float load, float setting) {
    return Fmt(load, "0.##0") + cosText + (setting == 0.0f ? cosText : "");
  };
  auto factor = [&](float v) { return Fmt(v, "0.#0"); };
  auto load = [&](float v) { return Fmt(v, "0.##0"); };

  s.LeftMargin("85mm");
  s.CursorY("130mm");
  s.CursorX(0);
  s.BeginTable();
  s.TableBorder(platform::BorderAll);
  s.CellProperty(1, 14);
  s.CellProperty(2, 4);
  s.CellProperty(7, "5mm");
  s.CellProperty(7, 8, 0, "3mm");
  s.CellProperty(19, AlignLeft);
  s.CellProperty(13, 0, 1, "15mm");
  s.CellProperty(13, 0, 2, "53mm");
  s.CellProperty(13, 0, 3, "13mm");
  s.CellProperty(13, 0, 4, "24mm");
  for (int r : {1, 8, 9}) {
    s.CellProperty(17, r, 1, 4);
    s.CellProperty(19, r, 1, AlignCentre);
  }
  s.CellProperty(25, 1, 0, true);
  s.CellProperty(25, 9, 0, true);
  for (int r : {6, 7, 13, 14}) {
    s.CellProperty(17, r, 1, 2);
    s.CellProperty(17, r, 3, 2);
    s.CellProperty(19, r, 3, AlignCentre);
  }
  auto headings = [&](int r) {
    cell(r, 2, "Working Load Formula");
    cell(r, 3, "Factor");
    cell(r, 4, "Factored Load");
  };
  cell(1, 1, "Load Case 1 : Dead + Service + Imposed");
  headings(2);
  cell(3, 1, "Dead");
  cell(3, 2, formula(P[14], P[41]));
  cell(3, 3, factor(f.Dead));
  cell(3, 4, load(D1));
  cell(4, 1, "Service");
  cell(4, 2, formula(P[15], P[42]));
  cell(4, 3, factor(f.Dead));
  cell(4, 4, load(S1));
  cell(5, 1, "Imposed");
  cell(5, 2, formula(P[16], P[43]));
  cell(5, 3, factor(f.Superimposed));
  cell(5, 4, load(I1));
  cell(6, 1, "Total factored load normal to slope");
  cell(6, 3, load(T1) + " kN/m2");
  cell(7, 1, "Total factored load parallel to slope");
  cell(7, 3, Fmt(T1p, "0.##0") + " kN/m2");
  cell(8, 1, "");
  cell(9, 1, pressure ? "Load Case 2 : Dead + Wind Pressure" : "Load Case 2 : Dead - Wind Suction");
  headings(10);
  cell(11, 1, "Dead");
  cell(11, 2, formula(P[14], P[41]));
  cell(11, 3, factor(pressure ? f.Dead : f.DeadRestrainingUplift));
  cell(11, 4, load(pressure ? D1 : D2));
  cell(12, 1, "Wind");
  cell(12, 2, Fmt(pressure ? P[18] : P[17], "0.##0"));
  cell(12, 3, factor(f.Wind));
  cell(12, 4, load(pressure ? WP : Neg(W2)));
  if (pressure) {
    cell(13, 1, "Total factored load normal to slope ");
    cell(13, 3, load(TP) + " kN/m2");
  } else {
    cell(13, 1, "Total factored load normal to slope");
    cell(13, 3, T2 < 0.0f ? load(-T2) + " kN/m2" + " (Suction)" : load(T2) + " kN/m2");
  }
  cell(14, 1, "Total factored load parallel to slope ");
  cell(14, 3, Fmt(T2p, "0.##0") + " kN/m2");
  s.EndTable();

  // Steep slope analysis: the stored moments and ratios beside formulas
  // that name the current factors.
  const std::string c = Fmt(P[34], "0.##0");
  const std::string k = Fmt(P[35], "0.####0");
  auto F = [&](float v) { return Fmt(v, "#0.0"); };
  s.LeftMargin("85mm");
  s.CursorY("201mm");
  s.CursorX(0);
  s.BeginTable();
  s.CellProperty(1, 12);
  s.CellProperty(2, 3);
  s.CellProperty(7, "5mm");
  s.CellProperty(13, 0, 1, "13mm");
  s.CellProperty(13, 0, 2, "79mm");
  s.CellProperty(13, 0, 3, "13mm");
  s.TableBorder(platform::BorderAll);
  for (int r : {1, 8, 9}) {
    s.CellProperty(17, r, 1, 3);
    s.CellProperty(19, r, 1, AlignCentre);
  }
  s.CellProperty(25, 1, 0, true);
  s.CellProperty(25, 9, 0, true);
  cell(1, 1, "STEEP SLOPE ANALYSIS (using loads normal to roof slope)");
  const char* cases[] = {"Case 1", "Case 2", "Case 3"};
  for (int i = 0; i < 3; ++i) {
    cell(2 + i, 1, cases[i]);
    cell(5 + i, 1, cases[i]);
    cell(10 + i, 1, cases[i]);
  }
  cell(2, 2, "FMxx = " + c + " x (" + F(f.Dead) + "Wdl + " + F(f.Superimposed) + "Wil) x Span");
  cell(3, 2, pressure ? "FMxx = " + c + " x (" + F(f.Dead) + "Wdl + " + F(f.Wind) + "Wwl) x Span"
                      : "FMxx = " + c + " x (" + F(f.DeadRestrainingUplift) + "Wdl - " + F(f.Wind) + "Wwl) x Span");
  cell(4, 2, pressure ? "FMxx = " + c + " x (1.2Wdl + 1.2Wil + 1.2Wwl) x Span"
                      : "FMxx = " + c + " x (1.2Wdl + 1.2Wil - 1.2Wwl) x Span");
  cell(5, 2, "FMyy = " + k + " x (" + F(f.Dead) + "Wdl + " + F(f.Superimposed) + "Wil) x Span");
  cell(6, 2, "FMyy = " + k + " x (" + F(pressure ? f.Dead : f.DeadRestrainingUplift) + "Wdl) x Span");
  cell(7, 2, "FMyy = " + k + " x (1.2Wdl + 1.2Wil) x Span");
  for (int i = 0; i < 6; ++i) cell(2 + i, 3, Fmt(P[23 + i], "0.##0"));
  if (P[17] > 0.0f) {
    cell(8, 1, "In wind uplift case Mbxx has been used where < Mcxx");
  } else {
    s.CellProperty(7, 8, 0, 0);
  }
  cell(9, 1, "Proposed section " + rec.SectionName.Trimmed() + " (Self weight = " + Fmt(P[9], "0.#0") + " kg/m)");
  // Only the uplift case (2) checks the major axis against Mb; case 3 has the
  // top flange held by the sheeting and uses Mcxx.
  const std::string label = "(FMxx/MCxx)+(FMyy/MCyy) = ";
  cell(10, 2, label + Fmt(Divide(P[23], P[40]), "0.####0") + " + " + Fmt(Divide(P[26], P[37]), "0.####0"));
  cell(11, 2, label + Fmt(Abs(Divide(P[24], P[36])), "0.####0") + " + " + Fmt(Divide(P[27], P[37]), "0.####0"));
  cell(12, 2, label + Fmt(Abs(Divide(P[25], P[40])), "0.####0") + " + " + Fmt(Divide(P[28], P[37]), "0.####0"));
  cell(10, 3, Fmt(P[29], "0.###0"));
  cell(11, 3, P[17] > 0.0f ? Fmt(P[30], "0.###0") : "-");
  cell(12, 3, Fmt(P[31], "0.###0"));
  s.EndTable();

  PrintPageFooter(s);
}

}  // namespace reports
