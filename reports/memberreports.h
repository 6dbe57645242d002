// The eaves beam, side rail and floor beam reports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/reportsurface.h"
#include "shell/project.h"

namespace reports {

void ReportEaves(platform::ReportSurface& surface, const modMain::SectionRecord& section);
void ReportSideRail(platform::ReportSurface& surface, const modMain::SectionRecord& section);
void ReportFloor(platform::ReportSurface& surface, const modMain::SectionRecord& section);

// The centred title block of a member report: the design title, the section
// and its weight, below the page header.
void PrintMemberTitle(platform::ReportSurface& surface, const std::string& title, const modMain::SectionRecord& section);
// A table of two columns (45 and 30 mm, rows 7 mm) whose first row is a
// centred bold title across both.
void BeginTitledTable(platform::ReportSurface& surface, int rows, const std::string& title);

// The underlined "Section Details" heading at `headingY` (left margin 25 mm)
// and, from `tableY` at 23.5 mm, its dimensions in two 35 mm columns of
// 5.5 mm rows: whole millimetres, the last (the thickness) to one decimal.
void PrintSectionDetails(platform::ReportSurface& surface, const char* headingY, const char* tableY,
                         const std::vector<std::pair<const char*, float>>& dimensions);

}  // namespace reports
