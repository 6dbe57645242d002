// The two Z purlin design reports: roofs up to 25 degrees and steep roofs.
#pragma once

#include <string>

#include "platform/reportsurface.h"
#include "shell/project.h"

namespace reports {

// One A4 page each; header first, footer last, no page of their own.
void ReportPurlin(platform::ReportSurface& surface, const modMain::SectionRecord& section);
void ReportSteepPurlin(platform::ReportSurface& surface, const modMain::SectionRecord& section);

// The input table both purlin reports open with, 8 rows of 4 columns from
// `top` at `left`: its title, the system and the span filled in.
void BeginInputTable(platform::ReportSurface& surface, const char* left, const char* top, const std::string& system,
                     float span);

}  // namespace reports
