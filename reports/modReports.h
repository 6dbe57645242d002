// The report dispatcher, the whole-project print and the page frame (header
// and footer) that every design report page carries.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/reportsurface.h"
#include "shell/project.h"

namespace reports {

using platform::ReportSurface;
using modMain::SectionRecord;

// Draws one report for one section record on the open document.
using ReportBuilder = std::function<void(ReportSurface&, const SectionRecord&)>;

// What went wrong without stopping the document: one line per section of
// the whole-project print that could not be drawn, naming its sheet.
struct PrintOutcome {
  std::vector<std::string> problems;
};

// Begins the document, draws the report that `kind` names (exactly, case
// sensitive) and ends the document. A builder's failure on a single report
// propagates, leaving the pages drawn so far.
PrintOutcome PrintReport(ReportSurface& surface, const std::string& kind);
// Every entry of ProjectSections by its trimmed Product, each after the
// first on a new page.
PrintOutcome PrintAllSections(ReportSurface& surface);

void PrintPageHeader(ReportSurface& surface, const SectionRecord& section);
void PrintPageFooter(ReportSurface& surface);
// The two lines of the registered user (none for a blank company name) and
// the job table of the project window, as every page header prints them.
void PrintCompanyLines(ReportSurface& surface);
void PrintJobTable(ReportSurface& surface);

// The builders by report kind: the five section type texts, "Longitudinal"
// and "Transverse". A kind without a builder draws nothing; later reports
// plug in here.
void SetReportBuilder(const std::string& kind, ReportBuilder builder);
ReportBuilder FindReportBuilder(const std::string& kind);

// ---- The project window's job and site boxes, as reports read them ----
// 1 job number, 2 project date, 3 customer, 4 project or site, 5 designer,
// 6 site altitude, 7 basic snow load, 8 site snow load.
using HeaderBoxReader = std::function<std::string(int index)>;
// An empty reader restores the default, which reads frmMain's Text1 boxes.
void SetHeaderBoxReader(HeaderBoxReader reader);
std::string HeaderBox(int index);

// ---- The maker's own texts, settings supplied with the program ----
struct MakerTexts {
  std::string notice;                   // under the page title
  std::array<std::string, 4> contacts;  // postal address, telephone and fax, web, e-mail
};
MakerTexts ReadMakerTexts();

}  // namespace reports
