// The report surface: a document of pages recorded in millimetres from the
// sheet's top-left corner, built with the calls the report builders make
// (current font, colours, margins and position; paragraphs, tables, lines,
// shapes and pictures), and one renderer that draws the recorded pages on
// the preview, a printer, a PDF writer or an image.
//
// Lengths are given as millimetre texts ("27.5mm"), bare number texts ("0")
// or numbers, all in millimetres.
// Colours are RGB values as RGB() makes them. Alignment codes: 6 left,
// 7 centred, 8 right. Table border codes: 0 none, 4 outer box, 7 box and
// every inner rule.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace platform {

// A failure of a surface call (a bad length, a table call without a table).
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::uint32_t RGB(int r, int g, int b) {
  return static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
         (static_cast<std::uint32_t>(b & 0xFF) << 16);
}
inline constexpr std::uint32_t kNavy = RGB(0, 0, 128);
inline constexpr std::uint32_t kBlack = RGB(0, 0, 0);
inline constexpr std::uint32_t kWhite = RGB(255, 255, 255);

enum Alignment : int { AlignLeft = 6, AlignCentre = 7, AlignRight = 8 };
enum TableBorders : int { BorderNone = 0, BorderBox = 4, BorderAll = 7 };
// Brush styles: 0 filled with the brush colour, 1 outlines only.
enum BrushStyles : int { BrushSolid = 0, BrushTransparent = 1 };

// A length in millimetres: "70mm", "0" or a number.
struct Length {
  double mm = 0;
  Length(double millimetres) : mm(millimetres) {}  // NOLINT: numbers are millimetres
  Length(int millimetres) : mm(millimetres) {}     // NOLINT
  Length(const char* text);                        // NOLINT: texts carry their unit
  Length(std::string_view text);                   // NOLINT
  Length(const std::string& text) : Length(std::string_view(text)) {}  // NOLINT
};

// A picture the reports place: an image, or a vector drawing made in a
// coordinate system of millimetres (0, 0)-(widthMm, heightMm).
struct ReportPicture {
  double widthMm = 0;
  double heightMm = 0;
  QImage image;
  std::function<void(QPainter&)> draw;
};
using PictureRef = std::shared_ptr<const ReportPicture>;
// A vector picture of the given size (mm) drawn by `draw`.
inline PictureRef VectorPicture(double widthMm, double heightMm, std::function<void(QPainter&)> draw) {
  auto picture = std::make_shared<ReportPicture>();
  picture->widthMm = widthMm;
  picture->heightMm = heightMm;
  picture->draw = std::move(draw);
  return picture;
}

// ---- What a page records ----

struct TextStyle {
  std::string font = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool underline = false;
  std::uint32_t colour = kBlack;
};

struct TextRun {
  std::string text;
  double x = 0, y = 0;          // top-left of the drawn text, mm
  double width = 0, height = 0;  // measured text width, line height, mm
  TextStyle style;
  int align = AlignLeft;
};
struct LineItem {
  double x1, y1, x2, y2;
  std::uint32_t colour;
  double widthMm;
};
struct RectItem {
  double x1, y1, x2, y2;
  std::uint32_t pen;
  std::uint32_t brush;
  bool filled;
  double widthMm;
};
struct CircleItem {
  double cx, cy, r;
  std::uint32_t pen;
  std::uint32_t brush;
  bool filled;
  double widthMm;
};
struct PictureItem {
  PictureRef picture;
  double x, y, width, height;
};
using PageItem = std::variant<TextRun, LineItem, RectItem, CircleItem, PictureItem>;

struct ReportPage {
  std::vector<PageItem> items;
};

// A table cell setting's value: a number, a text (lengths are texts) or a
// Boolean.
struct CellValue {
  enum Kind { Number, Text, Boolean } kind;
  double number = 0;
  std::string text;
  bool flag = false;
  CellValue(double v) : kind(Number), number(v) {}          // NOLINT
  CellValue(int v) : kind(Number), number(v) {}             // NOLINT
  CellValue(bool v) : kind(Boolean), flag(v) {}             // NOLINT
  CellValue(const char* v) : kind(Text), text(v) {}         // NOLINT
  CellValue(std::string v) : kind(Text), text(std::move(v)) {}  // NOLINT
};

class ReportSurface {
 public:
  ReportSurface();
  ~ReportSurface();
  ReportSurface(const ReportSurface&) = delete;
  ReportSurface& operator=(const ReportSurface&) = delete;

  // ---- Document ----
  // Starts a new document of one empty page; the current settings stay.
  void BeginDocument();
  void EndDocument();
  void AddPage();
  int PageTotal() const { return static_cast<int>(pages_.size()); }
  bool Finished() const { return finished_; }
  // Accepted and without effect.
  void DocumentOption(bool) {}
  void PageOption(int) {}
  // 0 portrait, 1 landscape (A4 sheets either way).
  void PageOrientation(int orientation);
  int PageOrientation() const { return orientation_; }
  double PageWidthMm() const;
  double PageHeightMm() const;

  // ---- Current settings ----
  void TextFont(const std::string& name) { style_.font = name; }
  void TextSize(double points) { style_.size = points; }
  void TextBold(bool on) { style_.bold = on; }
  void TextUnderline(bool on) { style_.underline = on; }
  void TextColour(std::uint32_t rgb) { style_.colour = rgb; }
  void LineColour(std::uint32_t rgb) { lineColour_ = rgb; }
  void BrushColour(std::uint32_t rgb) { brushColour_ = rgb; }
  void BrushStyle(int style) { brushStyle_ = style; }
  void TextAlignment(int code) { align_ = code; }
  void LeftMargin(Length v) { left_ = v.mm; }
  void TopMargin(Length v) { top_ = v.mm; }
  void RightMargin(Length v) { right_ = v.mm; }
  void BottomMargin(Length v) { bottom_ = v.mm; }
  // A horizontal position of 0 (or left of the page) means the left margin.
  void CursorX(Length v);
  void CursorY(Length v) { cursorY_ = v.mm; }
  void TableBorder(int code) { border_ = code; }
  // Text printed on every page of the document, at the foot of the sheet,
  // in its own font.
  void PageText(const std::string& text) { pageText_ = text; }
  void PageTextFont(const std::string& name) { pageTextStyle_.font = name; }
  void PageTextSize(double points) { pageTextStyle_.size = points; }

  const TextStyle& CurrentStyle() const { return style_; }
  std::uint32_t LineColour() const { return lineColour_; }
  int TextAlignment() const { return align_; }
  double LeftMargin() const { return left_; }
  double TopMargin() const { return top_; }
  double RightMargin() const { return right_; }
  double BottomMargin() const { return bottom_; }
  double CursorX() const { return cursorX_; }
  double CursorY() const { return cursorY_; }
  int CurrentPage() const { return static_cast<int>(pages_.size()); }

  // ---- Drawing ----
  // One paragraph between the current position (or the left margin) and the
  // right margin, wrapped at word ends; the position then moves below it to
  // the left margin. "" only moves down one line.
  void WriteParagraph(const std::string& text);
  // Text at the current position, without a line break.
  void WriteText(const std::string& text);
  void DrawSegment(Length x1, Length y1, Length x2, Length y2);
  void DrawRectangle(Length x1, Length y1, Length x2, Length y2);
  void DrawCircle(Length cx, Length cy, Length radius);
  // At its own size, or at percentages of it.
  void PlacePicture(const PictureRef& picture, Length x, Length y, double widthPercent = 100,
                    double heightPercent = 100);

  // ---- Tables built cell by cell ----
  void BeginTable();
  // row or column 0 addresses every row or column.
  void CellProperty(int code, int row, int column, const CellValue& value);
  void CellProperty(int code, const CellValue& value) { CellProperty(code, 0, 0, value); }
  std::string CellText(int row, int column) const;
  // Lays the table out from CursorY at the left margin; rows that would
  // reach below the bottom margin (when it is above 0) go on a new page.
  void EndTable();
  // A whole table from strings: format "<+45mm|^12mm" ('<' left, '^'
  // centred, '>' right, then the width), header cells "a|b" (may be empty),
  // body rows "a|b;c|d;". A header row is drawn again at the top of every
  // page the table goes on to.
  void AddTable(const std::string& format, const std::string& header, const std::string& body);

  // ---- Reading back ----
  const ReportPage& Page(int page) const;  // 1 to PageTotal
  std::vector<TextRun> TextRuns(int page) const;
  // The first run on the page whose text is exactly `text`, or nullptr.
  const TextRun* FindText(int page, const std::string& text) const;

  // Text measurement in millimetres (shared with the renderer).
  static double TextWidthMm(const TextStyle& style, const std::string& text);
  static double LineHeightMm(const TextStyle& style);

 private:
  struct Cell;
  struct Table;
  ReportPage& Current();
  void NewPageIfFinished();
  void Record(PageItem item);
  void LayoutTable(Table& table);

  std::vector<ReportPage> pages_;
  bool finished_ = false;
  int orientation_ = 0;
  TextStyle style_;
  std::uint32_t lineColour_ = kBlack;
  std::uint32_t brushColour_ = kWhite;
  int brushStyle_ = BrushSolid;
  int align_ = AlignLeft;
  double left_ = 25.4, top_ = 25.4, right_ = 25.4, bottom_ = 25.4;
  double cursorX_ = 0, cursorY_ = 25.4;
  bool cursorXSet_ = false;
  int border_ = BorderAll;
  std::string pageText_;
  TextStyle pageTextStyle_;
  std::unique_ptr<Table> table_;
};

// ---- Rendering ----

// Draws one page with `pxPerMm` device pixels to the millimetre, the sheet's
// corner at `origin` (device pixels).
void RenderPage(const ReportPage& page, QPainter& painter, double pxPerMm, QPointF origin = {});
// One page as an image at `dpi`, on white.
QImage RenderPageImage(const ReportSurface& surface, int page, double dpi = 150);
// Every page (or pages first..last) on a paged device such as a printer or a
// PDF writer, whose drawing starts at the sheet's corner. False when the
// device could not be opened for painting.
bool RenderDocument(const ReportSurface& surface, QPagedPaintDevice& device, int first = 1, int last = 0);
// The whole document as a PDF file on A4 sheets. False when the file could
// not be written.
bool WritePdf(const ReportSurface& surface, const QString& path);
// The point size that draws text `mm` high inside a picture's drawing, whose
// painter works in millimetres.
double PicturePointSize(const QPainter& painter, double mm);

// The on-screen preview of a surface's pages, one page at a time.
class ReportView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ReportView(QWidget* parent = nullptr);

  ReportSurface& Surface() { return surface_; }
  const ReportSurface& Surface() const { return surface_; }

  // Accepted; the document is always kept for the preview.
  void PreviewOn(bool) {}
  int ShownPage() const { return shown_; }
  void ShownPage(int page);  // held to 1..PageTotal
  double ZoomPercent() const { return zoom_; }
  void ZoomPercent(double percent);
  // 3 fit the whole page, 4 fit the page width, once; 0 keeps the result.
  void ZoomFit(int mode);

  // Re-reads the document after it was drawn.
  void Refresh();

 signals:
  void PageShown(int page);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double PixelsPerMm() const;
  void UpdateScrollBars();

  ReportSurface surface_;
  int shown_ = 1;
  double zoom_ = 100;
};

}  // namespace platform
