// Parts the member reports share.
#include "reports/memberreports.h"
#include "reports/reportformat.h"

namespace reports {

// The weight line goes back to size 10 but stays bold. Centred bold text is still set on return,
// so the caller sets its own state for what follows.
void PrintMemberTitle(platform::ReportSurface& s, const std::string& title, const modMain::SectionRecord& rec) {
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.TextColour(platform::kBlack);
  s.TextSize(10);
  s.TextBold(false);
  s.TextAlignment(platform::AlignCentre);
  s.TextSize(11);
  s.TextBold(true);
  s.CursorY("70mm");
  s.WriteParagraph(title);
  s.CursorY("75mm");
  s.WriteParagraph("SECTION " + rec.SectionName.Get());
  s.TextSize(10);
  s.CursorY("80mm");
  s.WriteParagraph("WEIGHT " + Fmt(rec.Params[9], "0.#0") + " kg/m");
}

// The table is left open: the caller fills the cells from row 2 on and calls EndTable. Row 0
// addresses a whole column, so the settings for cell (1, 1) come after it and give the title its
// own alignment.
void BeginTitledTable(platform::ReportSurface& s, int rows, const std::string& title) {
  s.BeginTable();
  s.CellProperty(1, rows);
  s.CellProperty(2, 2);
  s.CellProperty(7, "7mm");
  s.CellProperty(13, 0, 1, "45mm");
  s.CellProperty(13, 0, 2, "30mm");
  s.CellProperty(19, 0, 1, platform::AlignLeft);
  s.CellProperty(19, 0, 2, platform::AlignRight);
  s.CellProperty(17, 1, 1, 2);
  s.CellProperty(19, 1, 1, platform::AlignCentre);
  s.CellProperty(25, 1, 1, true);
  s.CellProperty(18, 1, 1, title);
}

// Heading and table are placed separately, so the caller must leave room between headingY and
// tableY.
void PrintSectionDetails(platform::ReportSurface& s, const char* headingY, const char* tableY,
                         const std::vector<std::pair<const char*, float>>& dimensions) {
  s.LeftMargin("25mm");
  s.CursorY(headingY);
  s.CursorX("0");
  s.TextAlignment(platform::AlignLeft);
  s.TextUnderline(true);
  s.WriteParagraph("Section Details");
  s.TextUnderline(false);
  s.CursorY(tableY);
  s.LeftMargin("23.5mm");
  s.BeginTable();
  s.CellProperty(1, static_cast<int>(dimensions.size()));
  s.CellProperty(2, 2);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(13, "35mm");
  s.CellProperty(19, platform::AlignLeft);
  // Rows count from 1 and the list from 0. The last entry is taken as the thickness whatever its
  // label says, so its place in the list matters: with six entries, i = 5 gets the format "0.0"
  // and the others "0".
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    s.CellProperty(18, row, 1, dimensions[i].first);
    s.CellProperty(18, row, 2, Fmt(dimensions[i].second, i + 1 == dimensions.size() ? "0.0" : "0") + " mm.");
  }
  s.TableBorder(platform::BorderNone);
  s.EndTable();
}

}  // namespace reports
