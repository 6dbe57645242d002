// The two snow drift reports: the check along the purlins over three bays
// and the purlin layout across the drift. They print what the drift windows
// handed over, on the purlin design the drift calculator was opened from.
#pragma once

#include <array>
#include <string>

#include "platform/reportsurface.h"
#include "shell/project.h"

namespace reports {

// The report's own wording of the eleven drift cases, by case index.
extern const std::array<const char*, 11> DriftCaseCaptions;
// The purlin system texts, by the system index of Params slot 10.
extern const std::array<const char*, 4> PurlinSystemCaptions;

// The caption of a case index; empty outside 0 to 10.
std::string DriftCaseCaption(int caseIndex);
// The text of a system index; empty for anything but 0 to 3.
std::string PurlinSystemCaption(float systemIndex);

// One page; header first, footer last.
void ReportLongitudinal(platform::ReportSurface& surface, const modMain::SectionRecord& section);
// The purlin table may run onto a second page, which then carries the footer.
void ReportTransverse(platform::ReportSurface& surface, const modMain::SectionRecord& section);

}  // namespace reports
