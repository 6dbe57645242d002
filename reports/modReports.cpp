/*
 * Turns a report kind into a finished document and supplies the frame that report pages share.
 * PrintReport opens the document, looks the builder up by its kind or walks the whole project for
 * "All", and closes the document. Builders call PrintPageHeader and PrintPageFooter themselves,
 * around their own content. The builder table and the header box reader are shared by the whole
 * program, so a replacement holds for every later report.
 */
#include "reports/modReports.h"
#include "reports/memberreports.h"

#include <map>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "reports/drawings.h"
#include "reports/driftreports.h"
#include "reports/purlinreports.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"

namespace reports {

namespace {

using platform::kBlack;
using platform::kNavy;

// The five section type texts, the only kinds the whole-project print draws.
const char* const kSectionKinds[] = {modMain::kProductPurlin, modMain::kProductSteep, modMain::kProductEaves,
                                     modMain::kProductSideRail, modMain::kProductFloor};

// Built on the first call, so code that runs during static initialisation can already register a
// builder.
std::map<std::string, ReportBuilder>& Builders() {
  static std::map<std::string, ReportBuilder> builders{
      {modMain::kProductPurlin, ReportPurlin},
      {modMain::kProductSteep, ReportSteepPurlin},
      {modMain::kProductEaves, ReportEaves},
      {modMain::kProductSideRail, ReportSideRail},
      {modMain::kProductFloor, ReportFloor},
      {"Longitudinal", ReportLongitudinal},
      {"Transverse", ReportTransverse},
  };
  return builders;
}

// Stays empty until SetHeaderBoxReader installs a reader, and empty means that the project window
// is read.
HeaderBoxReader& Reader() {
  static HeaderBoxReader reader;
  return reader;
}

// A missing window, an index out of range or a box not yet created gives empty text, so a report
// can be drawn without the project window.
std::string ProjectWindowBox(int index) {
  frmMain* w = frmMain::Instance();
  if (!w || index < 0 || index >= static_cast<int>(w->Text1.size()) || !w->Text1[index]) return "";
  return w->Text1[index]->text().toStdString();
}

}  // namespace

// An empty builder removes the kind, built-in ones included; a removed one returns only when it is
// set again.
void SetReportBuilder(const std::string& kind, ReportBuilder builder) {
  if (builder) Builders()[kind] = std::move(builder);
  else Builders().erase(kind);
}

// Returns a copy, so a later change of the table does not touch a builder already in use.
ReportBuilder FindReportBuilder(const std::string& kind) {
  auto it = Builders().find(kind);
  return it == Builders().end() ? ReportBuilder() : it->second;
}

void SetHeaderBoxReader(HeaderBoxReader reader) { Reader() = std::move(reader); }

// An installed reader answers for every index; the window is not asked even when the reader
// returns empty text.
std::string HeaderBox(int index) { return Reader() ? Reader()(index) : ProjectWindowBox(index); }

// Nothing is cached: each header and each footer reads the settings again, so a change shows on
// the next page drawn.
MakerTexts ReadMakerTexts() {
  const std::string key = modRegistry::SubKey("Settings\\Report");
  auto get = [&](const char* name, const char* fallback) {
    return modRegistry::GetRegValue(modMain::RegistryRoot, key, name, fallback);
  };
  // The maker's own texts come with the installation, as the manual path does.
  return MakerTexts{get("Notice", ""),
                    {get("Contact 1", ""), get("Contact 2", ""), get("Contact 3", ""), get("Contact 4", "")}};
}

PrintOutcome PrintReport(ReportSurface& s, const std::string& kind) {
  s.DocumentOption(true);
  s.TextFont("Arial");
  s.BeginDocument();
  PrintOutcome outcome;
  if (kind == "All") {
    outcome = PrintAllSections(s);
  } else if (ReportBuilder builder = FindReportBuilder(kind)) {
    builder(s, modMain::CurrentSection);
  }
  // A kind without a builder still arrives here and gives a begun and ended document.
  s.EndDocument();
  return outcome;
}

PrintOutcome PrintAllSections(ReportSurface& s) {
  PrintOutcome outcome;
  const auto& list = modMain::ProjectSections;
  // Index 0 is not printed. With entries 1 to 3, AddPage runs twice, before entries 2 and 3.
  for (std::size_t i = 1; i < list.size(); ++i) {
    // The page is added before the builder is known, so an entry that draws nothing still takes up
    // its page.
    if (i > 1) s.AddPage();
    const std::string product = list[i].Product.Trimmed();
    ReportBuilder builder;
    // Only section kinds are looked up, so a Product reading "Longitudinal" draws nothing here
    // although the table holds a builder for it.
    for (const char* kind : kSectionKinds)
      if (product == kind) builder = FindReportBuilder(kind);
    if (!builder) continue;
    // One section that cannot be drawn must not cost the others their pages.
    try {
      builder(s, list[i]);
    } catch (const std::exception& e) {
      // Whatever the builder drew before it failed stays on the page, and the loop goes on with
      // the next entry.
      outcome.problems.push_back("Sheet " + list[i].SheetNo.Trimmed() + " could not be printed: " + e.what());
    }
  }
  return outcome;
}

void PrintCompanyLines(ReportSurface& s) {
  if (!platform::Trim(modMain::CompanyName).empty()) {
    s.TextSize(8);
    s.TopMargin("10mm");
    s.CursorX("22mm");
    s.CursorY("10mm");
    s.WriteParagraph("Registered User: " + modMain::CompanyName);
    // Only X is set again; the height of the second line follows from where the first paragraph
    // left the cursor.
    s.CursorX("22mm");
    s.WriteParagraph(modMain::CompanyDetails);
  }
}

void PrintJobTable(ReportSurface& s) {
  s.LeftMargin("70mm");
  s.CursorY("21mm");
  s.BeginTable();
  s.CellProperty(2, 2);
  s.CellProperty(1, 5);
  s.CellProperty(7, "6mm");
  s.CellProperty(13, 0, 1, "25mm");
  s.CellProperty(13, 0, 2, "95mm");
  s.CellProperty(21, 0, 1, static_cast<double>(kNavy));
  s.CellProperty(21, 0, 2, static_cast<double>(kBlack));
  s.CellProperty(24, 10);
  // Each label carries its HeaderBox index, because the printed order differs from the order of
  // the boxes: row 2, the customer, reads box 3 and row 5, the project date, reads box 2.
  const std::pair<const char*, int> job[] = {
      {"Job No.", 1}, {"Customer", 3}, {"Project/Site", 4}, {"Designer", 5}, {"Project Date", 2}};
  for (int r = 1; r <= 5; ++r) {
    s.CellProperty(18, r, 1, job[r - 1].first);
    s.CellProperty(18, r, 2, HeaderBox(job[r - 1].second));
  }
  s.TableBorder(platform::BorderNone);
  s.EndTable();
}

// Draws from the top down to the sheet table, whose single 9 mm row starts at 52 mm and so ends
// near 61 mm, above the report titles at 70 mm. Margins and text state are left as the last steps
// set them.
void PrintPageHeader(ReportSurface& s, const SectionRecord& section) {
  s.PageOption(0);
  // Every page's header starts from the same text state, whatever the
  // previous page's footer left (navy, right-aligned).
  s.TextColour(kBlack);
  s.TextAlignment(platform::AlignLeft);
  s.TextBold(false);
  PrintCompanyLines(s);
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.LineColour(kNavy);
  s.DrawSegment("22mm", "18mm", "193mm", "18mm");
  s.TextAlignment(platform::AlignLeft);
  s.PlacePicture(frmDrawings().imgLogo, "35mm", "21mm");
  s.TextColour(kNavy);
  s.TextSize(14);
  s.TextBold(true);
  s.CursorX("27.5mm");
  s.CursorY("39mm");
  s.WriteParagraph("Design Suite");
  s.TextSize(9);
  s.TextBold(false);
  s.CursorX("22mm");
  s.CursorY("45mm");
  s.WriteParagraph(ReadMakerTexts().notice);
  s.TextColour(kBlack);

  PrintJobTable(s);

  s.LeftMargin("22mm");
  s.CursorY("52mm");
  s.BeginTable();
  s.CellProperty(2, 6);
  s.CellProperty(1, 1);
  s.CellProperty(7, "9mm");
  s.CellProperty(19, platform::AlignLeft);
  // The widths add up to 171 mm, the length of the rule above from 22 to 193 mm, so a change to
  // one column needs another to make up for it.
  const char* widths[] = {"15mm", "23mm", "17mm", "21mm", "21mm", "74mm"};
  for (int c = 1; c <= 6; ++c) {
    s.CellProperty(13, 0, c, widths[c - 1]);
    // Odd columns hold the labels in navy, even ones the values in black.
    s.CellProperty(21, 0, c, static_cast<double>(c % 2 ? kNavy : kBlack));
  }
  s.CellProperty(24, 10);
  s.CellProperty(25, 1, 1, true);
  s.CellProperty(25, 1, 2, true);
  s.CellProperty(18, 1, 1, "SHEET NO.");
  s.CellProperty(18, 1, 2, section.SheetNo.Get());
  s.CellProperty(18, 1, 3, "Revision Date");
  s.CellProperty(18, 1, 4, section.RevisionDate.Get());
  s.CellProperty(18, 1, 5, "Description");
  s.CellProperty(18, 1, 6, section.Description.Get());
  s.TableBorder(platform::BorderAll);
  s.EndTable();
}

void PrintPageFooter(ReportSurface& s) {
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.BottomMargin(0);
  s.LineColour(kNavy);
  s.DrawSegment("22mm", "270mm", "193mm", "270mm");
  s.TextColour(kNavy);
  s.TextSize(10);
  s.TextBold(false);
  s.CursorY("271mm");
  s.WriteParagraph("");
  const MakerTexts maker = ReadMakerTexts();
  const char* ys[] = {"273mm", "277mm"};
  for (int line = 0; line < 2; ++line) {
    s.TextAlignment(platform::AlignLeft);
    s.CursorY(ys[line]);
    s.WriteParagraph(maker.contacts[static_cast<std::size_t>(2 * line)]);
    s.TextAlignment(platform::AlignRight);
    s.CursorY(ys[line]);
    s.WriteParagraph(maker.contacts[static_cast<std::size_t>(2 * line + 1)]);
  }
}

}  // namespace reports
