// The report surface: lengths, paragraphs, tables and their pagination,
// shapes, and rendering to images and PDF.
#include <algorithm>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "tests/reports/ui/report_fixture.h"

namespace {

using platform::ReportSurface;
using platform::TextRun;

TEST(ReportSurface, LengthsAreMillimetreTexts) {
  EXPECT_DOUBLE_EQ(platform::Length("27.5mm").mm, 27.5);
  EXPECT_DOUBLE_EQ(platform::Length("0").mm, 0);
  EXPECT_DOUBLE_EQ(platform::Length(12.5).mm, 12.5);
  EXPECT_THROW(platform::Length("12in"), platform::ReportError);
  EXPECT_THROW(platform::Length("mm"), platform::ReportError);
}

TEST(ReportSurface, ParagraphsAlignBetweenTheMargins) {
  ReportSurface s;
  s.BeginDocument();
  s.LeftMargin("25mm");
  s.RightMargin("20mm");
  s.CursorY("100mm");
  s.TextAlignment(platform::AlignRight);
  s.WriteParagraph("Right");
  s.TextAlignment(platform::AlignCentre);
  s.WriteParagraph("Centre");
  s.TextAlignment(platform::AlignLeft);
  s.CursorX("40mm");
  s.WriteParagraph("At forty");
  s.CursorX(0);
  s.WriteParagraph("At the margin");
  const TextRun& right = *s.FindText(1, "Right");
  EXPECT_NEAR(right.x + right.width, 190.0, 1e-9);
  EXPECT_DOUBLE_EQ(right.y, 100.0);
  const TextRun& centre = *s.FindText(1, "Centre");
  EXPECT_NEAR(centre.x + centre.width / 2, (25.0 + 190.0) / 2, 1e-9);
  EXPECT_NEAR(centre.y, 100.0 + right.height, 1e-9);  // below the previous paragraph
  EXPECT_DOUBLE_EQ(s.FindText(1, "At forty")->x, 40.0);
  EXPECT_DOUBLE_EQ(s.FindText(1, "At the margin")->x, 25.0);
}

TEST(ReportSurface, TableCellsSpansAndHiddenRows) {
  ReportSurface s;
  s.BeginDocument();
  s.LeftMargin("120mm");
  s.CursorY("93mm");
  s.BeginTable();
  s.CellProperty(1, 4);
  s.CellProperty(2, 3);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(7, 2, 0, 0);  // hidden
  s.CellProperty(13, 0, 1, "38.5mm");
  s.CellProperty(13, 0, 2, "32mm");
  s.CellProperty(13, 0, 3, "0.05mm");
  s.CellProperty(17, 1, 1, 3);
  s.CellProperty(19, 1, 1, platform::AlignCentre);
  s.CellProperty(19, 0, 2, platform::AlignRight);
  s.CellProperty(18, 1, 1, "RESULTS");
  s.CellProperty(18, 2, 1, "Hidden");
  s.CellProperty(18, 3, 2, "1.500 kN");
  s.CellProperty(18, 4, 1, "Status");
  EXPECT_EQ(s.CellText(3, 2), "1.500 kN");
  s.TableBorder(platform::BorderAll);
  s.EndTable();

  const TextRun& title = *s.FindText(1, "RESULTS");
  EXPECT_NEAR(title.x + title.width / 2, 120.0 + (38.5 + 32 + 0.05) / 2, 1e-9);  // centred over all three
  EXPECT_EQ(s.FindText(1, "Hidden"), nullptr);
  const TextRun& value = *s.FindText(1, "1.500 kN");
  EXPECT_NEAR(value.x + value.width, 120.0 + 38.5 + 32 - 1.0, 1e-9);  // right in column 2, 1 mm in
  EXPECT_GT(value.y, 93.0 + 5.5);
  EXPECT_LT(value.y + value.height, 93.0 + 11.0);  // row 3 sits where row 2 would have been
  EXPECT_NEAR(s.CursorY(), 93.0 + 3 * 5.5, 1e-9);
}

TEST(ReportSurface, TableRowsGoOnANewPageBelowTheBottomMargin) {
  ReportSurface s;
  s.BeginDocument();
  s.TopMargin("10mm");
  s.LeftMargin("35mm");
  s.BottomMargin("20mm");
  s.CursorY("135mm");
  s.BeginTable();
  s.CellProperty(1, 26);
  s.CellProperty(2, 2);
  s.CellProperty(7, "5.5mm");
  s.CellProperty(7, 1, 0, "10mm");
  s.CellProperty(18, 1, 1, "Purlin No.");
  for (int r = 2; r <= 26; ++r) s.CellProperty(18, r, 1, "P" + std::to_string(r - 1));
  s.EndTable();
  // 10 mm heading and 24 rows end exactly at 277 mm; the 25th goes over.
  ASSERT_EQ(s.PageTotal(), 2);
  EXPECT_TRUE(s.FindText(1, "P24"));
  EXPECT_FALSE(s.FindText(1, "P25"));
  const TextRun& moved = *s.FindText(2, "P25");
  EXPECT_NEAR(moved.y + moved.height / 2, 10.0 + 5.5 / 2, 1e-9);
  EXPECT_NEAR(s.CursorY(), 15.5, 1e-9);

  s.BottomMargin(0);
  s.CursorY("270mm");
  s.WriteParagraph("Low on the page");
  EXPECT_EQ(s.PageTotal(), 2);
}

TEST(ReportSurface, TablesFromStringsShapesAndRunningText) {
  ReportSurface s;
  s.BeginDocument();
  s.PageText("14/03/2025");
  s.LeftMargin("22mm");
  s.CursorY("50mm");
  s.AddTable("<+45mm|^12mm", "Site|q", "Altitude|0.850;Speed|22.0;");
  const TextRun& q = *s.FindText(1, "0.850");
  EXPECT_NEAR(q.x + q.width / 2, 22.0 + 45 + 6, 1e-9);
  EXPECT_DOUBLE_EQ(s.FindText(1, "Speed")->x, 23.0);
  s.LineColour(platform::RGB(255, 0, 0));
  s.BrushColour(platform::kWhite);
  s.DrawCircle("44mm", "182mm", "1.8mm");
  s.BrushStyle(platform::BrushTransparent);
  s.DrawRectangle("22mm", "220mm", "60mm", "270mm");
  s.AddPage();
  s.EndDocument();
  const auto& items = s.Page(1).items;
  const auto* circle = std::get_if<platform::CircleItem>(&items[items.size() - 3]);
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->filled);
  EXPECT_DOUBLE_EQ(circle->r, 1.8);
  const auto* box = std::get_if<platform::RectItem>(&items[items.size() - 2]);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->filled);
  EXPECT_TRUE(s.FindText(2, "14/03/2025"));  // on every page
}

TEST(ReportSurface, TableFromStringsRepeatsItsHeaderOnEveryPage) {
  ReportSurface s;
  s.BottomMargin("15mm");
  s.BeginDocument();
  s.CursorY("250mm");
  std::string body;
  for (int i = 1; i <= 30; ++i) body += "Row " + std::to_string(i) + "|" + std::to_string(i) + ";";
  s.AddTable("<+24mm|^12mm", "|q kN/m\u00B2", body);
  ASSERT_EQ(s.PageTotal(), 2);
  // The narrow heading takes two lines ("q", then "kN/m²") at the table's size.
  const TextRun* again = s.FindText(2, "q");
  ASSERT_TRUE(s.FindText(2, "kN/m\u00B2"));
  EXPECT_DOUBLE_EQ(s.FindText(2, "kN/m\u00B2")->style.size, s.FindText(2, "Row 30")->style.size);
  ASSERT_TRUE(again);
  // At the top of the new page, above the first row carried over.
  const auto runs = s.TextRuns(2);
  const auto first = std::find_if(runs.begin(), runs.end(), [](const TextRun& r) { return r.text.rfind("Row ", 0) == 0; });
  ASSERT_NE(first, runs.end());
  EXPECT_LT(again->y, first->y);
  EXPECT_LT(again->y, s.TopMargin() + 5);
}

// A group heading (text in its first cell only) that would end a page goes
// over with the row after it.
TEST(ReportSurface, TableFromStringsKeepsAGroupHeadingWithTheRowAfterIt) {
  ReportSurface s;
  s.BottomMargin("15mm");
  s.BeginDocument();
  const double row = ReportSurface::LineHeightMm(s.CurrentStyle()) + 1.5;
  // Room on the first page for two rows and a little more.
  s.CursorY(297 - 15 - 2 * row - 0.01);
  s.AddTable("<+24mm|^12mm", "", "Row 1|1;Group|;Row 2|2;");
  ASSERT_EQ(s.PageTotal(), 2);
  EXPECT_TRUE(s.FindText(1, "Row 1"));
  EXPECT_FALSE(s.FindText(1, "Group"));
  ASSERT_TRUE(s.FindText(2, "Group"));
  EXPECT_LT(s.FindText(2, "Group")->y, s.FindText(2, "Row 2")->y);
}

TEST(ReportSurface, RendersPagesToImagesAndPdf) {
  ReportSurface s;
  s.BeginDocument();
  s.LineColour(platform::kNavy);
  s.DrawSegment("22mm", "18mm", "193mm", "18mm");
  s.CursorY("30mm");
  s.WriteParagraph("Design Suite");
  s.AddPage();
  s.EndDocument();
  const QImage image = platform::RenderPageImage(s, 1, 254);  // 10 pixels to the millimetre
  ASSERT_EQ(image.width(), 2100);
  EXPECT_EQ(image.pixelColor(1000, 180), QColor(0, 0, 128));
  EXPECT_EQ(image.pixelColor(1000, 1000), QColor(Qt::white));

  // Printing to a PDF file goes through the same renderer.
  const QString path = QString::fromStdString(testenv::TempDir()) + "/surface.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  ASSERT_TRUE(platform::RenderDocument(s, printer));
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
}

}  // namespace
