// The wind wizard's two printed documents: the one-page wind loading report
// (job header, site inputs, directional dynamic pressures, the results plan
// with the wind face marked, zone pictures and the roof illustration) and
// the results tables (everything the last calculation used and produced,
// for checking by hand). Both read the wizard's record and results as the
// last calculation left them.
#pragma once

#include <optional>
#include <string>

#include "platform/drawsurface.h"
#include "platform/reportsurface.h"
#include "windwizard/windbuilding.h"
#include "windwizard/windpressures.h"

namespace windresults {

using platform::ReportSurface;
using windwizard::WindBuildingRecord;
using windwizard::WindResults;

struct WindReportInputs {
  const WindBuildingRecord* building = nullptr;
  const WindResults* results = nullptr;
  // The results plan as the wizard shows it (the loading report only).
  const platform::Drawing* plan = nullptr;
  // The engine control's site values, read when the document is built;
  // empty when the control did not give one (the cell stays empty).
  std::optional<std::string> siteId;
  std::optional<double> siteAltitude, basicSpeed;
  // The running page text of the tables: "dd/mm/yyyy".
  std::string today;
};

// Each builds the whole document, from a cleared surface to an ended one.
void PreviewWindReport(ReportSurface& surface, const WindReportInputs& in);
void PreviewWindResults(ReportSurface& surface, const WindReportInputs& in);

// One roof zone row of the results tables appended to body, or body as it
// is when both pressures are exactly zero.
std::string AddRoofZone(const std::string& body, int face, const std::string& zone, double cpePos, double cpeNeg,
                        double pPos, double pNeg, const WindBuildingRecord& b, const WindResults& r);
// text followed by value as "0.000", or text alone when that reads as zero.
std::string AddNonZero(const std::string& text, double value);

}  // namespace windresults
