// The longitudinal and transverse snow drift reports.
#include "reports/driftreports.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/numtext.h"
#include "reports/modReports.h"
#include "reports/reportformat.h"
#include "snow/drifthandover.h"

namespace reports {

using platform::AlignCentre;
using platform::AlignLeft;
using platform::AlignRight;
using platform::ReportSurface;

const std::array<const char*, 11> DriftCaseCaptions = {
    "Valleys of multispan pitched or curved roofs (Fig.5)",
    "Area of abrupt change in roof height: multi-span valleys (Fig.6a)",
    "Area of abrupt change in roof height: pitched or curved roofs (Figs.6b,6c & 7)",
    "Area of abrupt change in roof height: flat or monopitch roofs (Figs.6d & e)",
    "Behind parapet: flat roof (Fig.6f)",
    "Valley behind parapet at gable end (Fig.6g)",
    "Behind parapet at eaves: pitched or curved roof (Fig.6h)",
    "Intersecting pitched roofs (Fig.8)",
    "Significant obstruction on flat roof (Fig.9a)",
    "Significant obstruction on pitched or curved roof (Fig.9b)",
    "Snow on door canopy (Fig.9c)",
};

const std::array<const char*, 4> PurlinSystemCaptions = {
    "SLEEVED (RESTRAINED)",
    "BUTTED (RESTRAINED)",
    "HEAVY END BAY (RESTRAINED)",
    "UNRESTRAINED (SLEEVED)",
};

std::string DriftCaseCaption(int caseIndex) {
  if (caseIndex < 0 || caseIndex >= static_cast<int>(DriftCaseCaptions.size())) return "";
  return DriftCaseCaptions[static_cast<std::size_t>(caseIndex)];
}

std::string PurlinSystemCaption(float systemIndex) {
  for (std::size_t i = 0; i < PurlinSystemCaptions.size(); ++i)
    if (systemIndex == static_cast<float>(i)) return PurlinSystemCaptions[i];
  return "";
}

namespace {

// A figure the drift windows could not work out (a bay without a section,
// a purlin without capacity) prints as "-".
std::string Figure(float value, std::string_view pattern) {
  return Fmt(std::isfinite(value) ? std::optional<float>(value) : std::nullopt, pattern);
}

// The drift case's dimensions: b1, b2, b3, ho1, ho2 in metres, alpha and
// beta in degrees; all seven print whatever the case uses.
const char* const kDimensionLabels[snow::kDimensionCount] = {"b1", "b2", "b3", "ho1", "ho2", "alpha", "beta"};
std::string Dimension(int i) {
  return Figure(snow::DriftGeometry[static_cast<std::size_t>(i)], "0.#0") + (i >= snow::DimAlpha ? " deg." : " m.");
}

// The centred bold lines under the page header, each at its own height so
// that an empty line keeps the others in place.
void TitleLines(ReportSurface& s, std::initializer_list<std::pair<const char*, std::string>> lines) {
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextColour(platform::kBlack);
  s.TextAlignment(AlignCentre);
  s.TextSize(11);
  s.TextBold(true);
  for (const auto& [y, text] : lines) {
    s.CursorY(y);
    s.WriteParagraph(text);
  }
}

// Starts a table of equal-height rows with the given column widths and
// alignments.
void BeginGrid(ReportSurface& s, int rows, std::initializer_list<std::pair<const char*, int>> columns,
               const char* rowHeight) {
  s.BeginTable();
  s.CellProperty(1, rows);
  s.CellProperty(2, static_cast<int>(columns.size()));
  s.CellProperty(7, rowHeight);
  int c = 1;
  for (const auto& [width, align] : columns) {
    s.CellProperty(13, 0, c, width);
    s.CellProperty(19, 0, c, align);
    ++c;
  }
}

void EndGrid(ReportSurface& s) {
  s.TableBorder(platform::BorderAll);
  s.EndTable();
}

void BodyText(ReportSurface& s, const char* leftMargin) {
  s.TextSize(9);
  s.TextAlignment(AlignLeft);
  s.LeftMargin(leftMargin);
  s.TextBold(false);
}

}  // namespace

void ReportLongitudinal(ReportSurface& s, const modMain::SectionRecord& rec) {
  const auto& P = rec.Params;
  const auto& r = snow::LongitudinalReport;
  auto cell = [&](int row, int c, const std::string& text) { s.CellProperty(18, row, c, text); };

  PrintPageHeader(s, rec);

  TitleLines(s, {{"70mm", "LONGITUDINAL SNOW LOAD PURLIN CHECK"},
                 {"75mm", r.Reference},
                 {"80mm", "Case: " + DriftCaseCaption(r.CaseIndex)},
                 {"85mm", "General Purlin Section: " + rec.SectionName.Get()},
                 {"90mm", "System: " + PurlinSystemCaption(P[10])}});

  BodyText(s, "25mm");
  s.CursorY("100mm");
  BeginGrid(s, 6, {{"25mm", AlignCentre}, {"25mm", AlignRight}, {"25mm", AlignCentre}, {"20mm", AlignRight}},
            "6.5mm");
  const std::pair<const char*, std::string> loads[] = {
      {"Span", Figure(P[1], "0.##0") + " m."},
      {"Centres", Figure(P[2], "0.##0") + " m."},
      {"Dead Load", Figure(P[14], "0.##0") + " kN/m2"},
      {"Service Load", Figure(P[15], "0.##0") + " kN/m2"},
      {"Imposed Load", Figure(P[16], "0.##0") + " kN/m2"},
      {kDimensionLabels[snow::DimB1], Dimension(snow::DimB1)},
  };
  for (int row = 1; row <= 6; ++row) {
    cell(row, 1, loads[row - 1].first);
    cell(row, 2, loads[row - 1].second);
    cell(row, 3, kDimensionLabels[row]);
    cell(row, 4, Dimension(row));
  }
  EndGrid(s);

  s.LeftMargin("125mm");
  s.CursorY("100mm");
  BeginGrid(s, 6, {{"30mm", AlignCentre}, {"25mm", AlignRight}}, "6.5mm");
  const std::pair<const char*, std::string> snowRows[] = {
      {"Basic Snow Load", HeaderBox(7) + " kN/m2"},
      {"Site Altitude", HeaderBox(6) + " m."},
      {"Drift Load (sd)", Figure(r.Sd, "0.##0") + " kN/m2"},
      {"Drift Length (ls)", Figure(r.Ls, "0.##0") + " m."},
      {"Fsd", Figure(r.Fsd, "0.#0")},
      {"Fdl", Figure(r.Fdl, "0.#0")},
  };
  for (int row = 1; row <= 6; ++row) {
    cell(row, 1, snowRows[row - 1].first);
    cell(row, 2, snowRows[row - 1].second);
  }
  EndGrid(s);

  s.LeftMargin("60mm");
  s.CursorY("145mm");
  s.CursorX(0);
  BeginGrid(s, 17, {{"45mm", AlignCentre}, {"45mm", AlignCentre}}, "6.5mm");
  const char* const bayNames[] = {"", "Bay 1 (End Bay)", "Bay 2", "Bay 3"};
  for (int k = 1; k <= 3; ++k) {
    const int top = 6 * (k - 1) + 1;
    cell(top, 1, bayNames[k]);
    cell(top, 2, r.BayStatus[static_cast<std::size_t>(k)]);
    s.CellProperty(25, top, 2, true);
    cell(top + 1, 1, "Purlin Spacing");
    cell(top + 1, 2, Figure(r.BaySpacing[static_cast<std::size_t>(k)], "0.##0") + " m.");
    cell(top + 2, 1, "Mcx Required");
    cell(top + 2, 2, Figure(r.RequiredMoment[static_cast<std::size_t>(k)], "0.##0") + " kNm");
    cell(top + 3, 1, "Adopted Section");
    cell(top + 3, 2, r.BaySection[static_cast<std::size_t>(k)]);
    cell(top + 4, 1, "Mcx Supplied");
    cell(top + 4, 2, Figure(r.SuppliedMoment[static_cast<std::size_t>(k)], "0.##0") + " kNm");
  }
  // The gaps between the bays: one empty cell across the table.
  for (int gap : {6, 12}) {
    s.CellProperty(7, gap, 0, "4mm");
    s.CellProperty(17, gap, 0, 2);
  }
  EndGrid(s);

  PrintPageFooter(s);
}

void ReportTransverse(ReportSurface& s, const modMain::SectionRecord& rec) {
  const auto& P = rec.Params;
  const auto& r = snow::TransverseReport;
  const float span = P[1];
  auto cell = [&](int row, int c, const std::string& text) { s.CellProperty(18, row, c, text); };

  PrintPageHeader(s, rec);

  TitleLines(s, {{"65mm", "TRANSVERSE SNOW DRIFT LOAD OPTIMISATION"}, {"70mm", "Case: " + DriftCaseCaption(r.CaseIndex)}});

  BodyText(s, "47mm");
  s.CursorY("77mm");
  BeginGrid(s, 9, {{"30mm", AlignLeft}, {"30mm", AlignRight}, {"30mm", AlignRight}, {"30mm", AlignRight}}, "5.5mm");
  const std::pair<const char*, std::string> data[] = {
      {"Purlin Span", Figure(span, "0.##0") + " m."},
      {"Roof Slope", Figure(P[11], "0.#0") + " deg."},
      {"Basic Snow Load", HeaderBox(7) + " kN/m2"},
      {"Site Altitude", HeaderBox(6) + " m."},
      {"Drift Load (sd)", Figure(r.Sd, "0.##0") + " kN/m2"},
      {"Drift Length (ls)", Figure(r.Ls, "0.##0") + " m."},
      {"Dead Load", Figure(P[14], "0.##0") + " kN/m2"},
      {"Service Load", Figure(P[15], "0.##0") + " kN/m2"},
      {"Active Length", Figure(r.ActiveDriftLength, "0.##0") + " m."},
  };
  for (int row = 1; row <= 9; ++row) {
    cell(row, 1, data[row - 1].first);
    cell(row, 2, data[row - 1].second);
    if (row <= snow::kDimensionCount) {
      cell(row, 3, kDimensionLabels[row - 1]);
      cell(row, 4, Dimension(row - 1));
    }
  }
  EndGrid(s);

  // The window keeps the count within its rows; a stray one prints no more.
  const int count = std::clamp<int>(r.PurlinCount, 0, static_cast<int>(snow::TransversePurlins.size()) - 1);
  BodyText(s, "35mm");
  // Every row ends above the footer rule at 270 mm, on whichever page.
  s.BottomMargin("27mm");
  s.CursorY("135mm");
  BeginGrid(s, count + 1,
            {{"24mm", AlignRight}, {"24mm", AlignRight}, {"24mm", AlignRight}, {"24mm", AlignRight},
             {"24mm", AlignRight}, {"24mm", AlignCentre}},
            "5.5mm");
  s.CellProperty(7, 1, 0, "10mm");
  const char* const headings[] = {"Purlin No.",         "Centres (m.)", "Running (m.)", "Purlin Loading (kN/m2)",
                                  "% Loaded", "Section"};
  for (int c = 1; c <= 6; ++c) cell(1, c, headings[c - 1]);
  for (int i = 1; i <= count; ++i) {
    const snow::TransversePurlin& p = snow::TransversePurlins[static_cast<std::size_t>(i)];
    cell(i + 1, 1, std::to_string(i));
    cell(i + 1, 2, Figure(p.Centres, "0.##0"));
    cell(i + 1, 3, Figure(p.Running, "0.##0"));
    cell(i + 1, 4, Figure(span * p.Load, "0.##0"));
    cell(i + 1, 5, Figure(p.Utilisation * 100.0f, "0.#0"));
    cell(i + 1, 6, platform::Trim(p.SectionName));
  }
  EndGrid(s);

  PrintPageFooter(s);
}

}  // namespace reports
