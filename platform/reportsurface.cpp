/*
 * Records a report as pages of drawing items in millimetres and paints them later to an image, a
 * paged device, a PDF or the preview widget. Text and table calls append at a shared cursor on the
 * last page and start a new page when the bottom margin is reached; shapes and pictures go where
 * the caller says. Widths and heights are measured on a fixed off-screen device, so line and page
 * breaks are settled before painting and RenderPage only scales. A document runs from
 * BeginDocument to EndDocument, which adds the page text to all pages.
 */
#include "platform/reportsurface.h"

#include <QScrollBar>
#include <QStyle>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "platform/numtext.h"

namespace platform {

namespace {

constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;
// Text is measured at this resolution so layout does not depend on the screen.
constexpr double kMeasureDpi = 720.0;
constexpr double kCellPad = 1.0;     // mm either side of a cell's text
constexpr double kRuleWidth = 0.25;  // mm, drawn lines
constexpr double kCellRule = 0.2;    // mm, table rules

// Reads a number with an optional "mm" in either case: "12.5 mm" leaves " mm" after the number and
// gives 12.5, while "3in" or an empty text throws.
double ParseLength(std::string_view text) {
  const std::string t = Trim(text);
  double value = 0;
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars also accepts "inf" and "nan", which would spoil later arithmetic.
  if (ec != std::errc() || !std::isfinite(value)) throw ReportError("Invalid length \"" + t + "\"");
  const std::string unit = ToUpperAscii(Trim(std::string_view(ptr, static_cast<std::size_t>(end - ptr))));
  if (unit.empty() || unit == "MM") return value;
  throw ReportError("Invalid length \"" + t + "\"");
}

QFont MakeFont(const TextStyle& style, double points) {
  QFont f(QString::fromStdString(style.font));
  // Qt needs a point size above zero, and a small zoom or a style of size 0 could give less.
  f.setPointSizeF(points > 0.01 ? points : 0.01);
  f.setBold(style.bold);
  f.setUnderline(style.underline);
  // Unhinted glyphs advance as measured, at every zoom and on paper.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

struct Metrics {
  double ascent;  // mm
  double lineHeight;
  std::unique_ptr<QFontMetricsF> fm;
};

// An image that serves only to carry a resolution: 720 / 0.0254 rounds to 28346 dots per metre. At
// 720 dpi a 10 point font is 100 pixels high, and one pixel is about 0.035 mm.
const QImage& MeasureDevice() {
  static QImage device = [] {
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
  }();
  return device;
}

const Metrics& MetricsOf(const TextStyle& style) {
  // Colour is left out of the key, as it does not change the size. Entries are never erased and a
  // std::map does not move them, so the returned references stay valid.
  static std::map<std::tuple<std::string, double, bool, bool>, Metrics> cache;
  auto key = std::make_tuple(style.font, style.size, style.bold, style.underline);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Metrics m;
  m.fm = std::make_unique<QFontMetricsF>(MakeFont(style, style.size), &MeasureDevice());
  const double mmPerPx = 25.4 / kMeasureDpi;
  m.ascent = m.fm->ascent() * mmPerPx;
  m.lineHeight = m.fm->lineSpacing() * mmPerPx;
  return cache.emplace(key, std::move(m)).first->second;
}

// Red sits in the lowest byte: 0x0000FF is pure red. Bits above the lower 24 are ignored.
QColor ColourOf(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Greedy word wrap; a word longer than the width is broken between
// characters. A text that fits stays whole, trailing blanks included.
std::vector<std::string> Wrap(const TextStyle& style, const std::string& text, double width) {
  // Without a positive width there is nothing to wrap to, so the text stays whole. The small
  // tolerance keeps rounding from breaking a text that fits exactly.
  if (width <= 0 || ReportSurface::TextWidthMm(style, TrimRight(text)) <= width + 1e-6) return {text};
  const QString q = QString::fromStdString(text);
  std::vector<std::string> lines;
  QString line;
  auto widthOf = [&](const QString& s) { return ReportSurface::TextWidthMm(style, s.toStdString()); };
  // Empty parts are kept, so double blanks inside a line survive: "a  b" splits into "a", "" and
  // "b" and is joined back with both blanks.
  const QStringList words = q.split(' ');
  for (int i = 0; i < words.size(); ++i) {
    QString word = words[i];
    QString candidate = line.isEmpty() ? word : line + ' ' + word;
    if (widthOf(candidate) <= width + 1e-6) {
      line = candidate;
      continue;
    }
    if (!line.isEmpty()) {
      lines.push_back(line.toStdString());
      line.clear();
    }
    while (!word.isEmpty() && widthOf(word) > width + 1e-6) {
      // At least one character is taken per pass, even if it is wider than the line; otherwise the
      // loop would never end.
      int n = 1;
      while (n < word.size() && widthOf(word.left(n + 1)) <= width + 1e-6) ++n;
      lines.push_back(word.left(n).toStdString());
      word = word.mid(n);
    }
    // The rest of a broken word opens the next line, and following words may join it.
    line = word;
  }
  if (!line.isEmpty() || lines.empty()) lines.push_back(line.toStdString());
  return lines;
}

// Any other alignment value counts as left. A 100 mm text between 20 and 180 starts at 50 when
// centred and at 80 when right-aligned.
double AlignedX(int align, double left, double right, double width) {
  if (align == AlignRight) return right - width;
  if (align == AlignCentre) return left + (right - left - width) / 2;
  return left;
}

}  // namespace

// A null pointer is read as an empty text and so throws ReportError.
Length::Length(const char* text) : mm(ParseLength(text ? text : "")) {}
Length::Length(std::string_view text) : mm(ParseLength(text)) {}

// The advance comes in pixels of the measuring device and is turned into millimetres. Trailing
// blanks count, so callers that align text trim it first.
double ReportSurface::TextWidthMm(const TextStyle& style, const std::string& text) {
  if (text.empty()) return 0;
  return MetricsOf(style).fm->horizontalAdvance(QString::fromStdString(text)) * 25.4 / kMeasureDpi;
}

double ReportSurface::LineHeightMm(const TextStyle& style) { return MetricsOf(style).lineHeight; }

// ---- Tables ----

struct ReportSurface::Cell {
  std::string text;
  // Fields left unset are filled in at layout: colour, size and weight from the surface's style at
  // that time, alignment as left.
  std::optional<int> align;
  std::optional<std::uint32_t> colour;
  std::optional<double> size;
  std::optional<bool> bold;
  // Columns covered, this one included. Layout cuts it off at the table's edge and does not draw
  // the cells underneath.
  int span = 1;
};

struct ReportSurface::Table {
  int rows = 0, cols = 0;
  int headerRows = 0;  // repeated at the top of every page the table goes on to
  // Tables from strings: a row grows to take its wrapped text, and a group
  // heading (a row with text in its first cell only) stays on the page of
  // the row after it.
  bool fromStrings = false;
  std::vector<double> rowHeight;  // index 1..rows; below 0 = fit the text
  std::vector<double> colWidth;   // index 1..cols; below 0 = share the rest
  std::vector<Cell> cells;        // (row - 1) * cols + (col - 1)

  // Rows and columns count from 1 and are not checked here, so callers must stay within the table.
  // With 3 columns, row 2 column 1 is index 3.
  Cell& At(int r, int c) { return cells[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; }
  const Cell& At(int r, int c) const { return cells[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; }
  // Keeps the cells that exist in both sizes. They have to be copied one by one because the index
  // depends on the column count: going from 2 to 3 columns moves row 2 column 1 from index 2 to 3.
  void Resize(int newRows, int newCols) {
    newRows = std::max(0, newRows);
    newCols = std::max(0, newCols);
    std::vector<Cell> fresh(static_cast<std::size_t>(newRows * newCols));
    for (int r = 1; r <= std::min(rows, newRows); ++r)
      for (int c = 1; c <= std::min(cols, newCols); ++c)
        fresh[static_cast<std::size_t>((r - 1) * newCols + (c - 1))] = At(r, c);
    cells = std::move(fresh);
    // Index 0 is unused, hence one more than the count. Existing sizes stay and new ones start as
    // unset.
    rowHeight.resize(static_cast<std::size_t>(newRows + 1), -1);
    colWidth.resize(static_cast<std::size_t>(newCols + 1), -1);
    // Set last, since At above still has to count with the old number of columns.
    rows = newRows;
    cols = newCols;
  }
};

// There is a page from the start, as Current takes the last one without checking.
ReportSurface::ReportSurface() { pages_.emplace_back(); }
ReportSurface::~ReportSurface() = default;

// Clears the pages, the page text and any unfinished table, and puts the cursor back at the
// margins. Style, border and orientation carry over from the document before.
void ReportSurface::BeginDocument() {
  pages_.clear();
  pages_.emplace_back();
  finished_ = false;
  table_.reset();
  pageText_.clear();
  cursorY_ = top_;
  cursorX_ = left_;
  cursorXSet_ = false;
}

// The page text is added here because only now are all pages known. Call it once per document, as
// a second call would record the text again. A table still being built is dropped.
void ReportSurface::EndDocument() {
  table_.reset();
  if (!pageText_.empty()) {
    const double h = LineHeightMm(pageTextStyle_);
    const double w = TextWidthMm(pageTextStyle_, pageText_);
    for (auto& page : pages_) {
      // The text's lower edge is 8 mm above the page's: with a line height of 4 on portrait A4 its
      // top is at 297 - 8 - 4 = 285.
      TextRun run{pageText_, AlignedX(AlignCentre, 0, PageWidthMm(), w), PageHeightMm() - 8 - h, w, h,
                  pageTextStyle_, AlignCentre};
      page.items.emplace_back(std::move(run));
    }
  }
  finished_ = true;
}

void ReportSurface::AddPage() {
  pages_.emplace_back();
  cursorY_ = top_;
  cursorX_ = left_;
  cursorXSet_ = false;
}

// One orientation holds for the whole document, as pages do not store their own size. Anything but
// 1 is portrait.
void ReportSurface::PageOrientation(int orientation) { orientation_ = orientation == 1 ? 1 : 0; }
double ReportSurface::PageWidthMm() const { return orientation_ == 1 ? kA4Height : kA4Width; }
double ReportSurface::PageHeightMm() const { return orientation_ == 1 ? kA4Width : kA4Height; }

void ReportSurface::CursorX(Length v) {
  cursorX_ = v.mm;
  // Marks the position as chosen by the caller. It lasts until a paragraph, a table or a new page
  // resets it.
  cursorXSet_ = true;
}

ReportPage& ReportSurface::Current() { return pages_.back(); }
void ReportSurface::Record(PageItem item) { Current().items.push_back(std::move(item)); }

const ReportPage& ReportSurface::Page(int page) const {
  if (page < 1 || page > PageTotal()) throw ReportError("No page " + std::to_string(page));
  return pages_[static_cast<std::size_t>(page - 1)];
}

std::vector<TextRun> ReportSurface::TextRuns(int page) const {
  std::vector<TextRun> runs;
  for (const auto& item : Page(page).items)
    if (const auto* t = std::get_if<TextRun>(&item)) runs.push_back(*t);
  return runs;
}

// Matches a whole run, so a paragraph that was wrapped is found only by the text of one of its
// lines. The pointer goes into the page's items and may dangle once more is recorded there.
const TextRun* ReportSurface::FindText(int page, const std::string& text) const {
  for (const auto& item : Page(page).items)
    if (const auto* t = std::get_if<TextRun>(&item); t && t->text == text) return t;
  return nullptr;
}

void ReportSurface::WriteParagraph(const std::string& text) {
  const double h = LineHeightMm(style_);
  // An empty paragraph is a blank line: the cursor moves down and nothing is recorded.
  if (text.empty()) {
    cursorY_ += h;
    cursorX_ = left_;
    cursorXSet_ = false;
    return;
  }
  // A start at 0 or below counts as not set and falls back to the left margin.
  const double x0 = (cursorXSet_ && cursorX_ > 0) ? cursorX_ : left_;
  double x1 = PageWidthMm() - right_;
  // A start beyond the right margin may use the paper up to its edge: with a margin of 20 on
  // portrait A4, text from 195 mm has passed 190 and gets 210 as its limit.
  if (x1 <= x0) x1 = PageWidthMm();
  const auto lines = Wrap(style_, text, x1 - x0);
  const double total = h * static_cast<double>(lines.size());
  // The paragraph moves to the next page as a whole: with a bottom margin of 20 the limit is 277,
  // so two 4 mm lines from 270 would reach 278 and start a new page. On an empty page it is
  // written regardless, as another page would give no more room. A bottom margin of 0 turns
  // automatic breaks off. x0 is already taken, since AddPage resets the cursor.
  if (bottom_ > 0 && cursorY_ + total > PageHeightMm() - bottom_ + 1e-6 && !Current().items.empty()) AddPage();
  for (const auto& line : lines) {
    // Trailing blanks are left out so that right-aligned text ends exactly at the margin.
    const double w = TextWidthMm(style_, TrimRight(line));
    Record(TextRun{line, AlignedX(align_, x0, x1, w), cursorY_, w, h, style_, align_});
    cursorY_ += h;
  }
  cursorX_ = left_;
  cursorXSet_ = false;
}

// Writes on the current line without wrapping, page break or alignment, and leaves the cursor
// behind the text so that the next call continues there. The following WriteParagraph ends the
// line.
void ReportSurface::WriteText(const std::string& text) {
  const double x0 = (cursorXSet_ && cursorX_ > 0) ? cursorX_ : left_;
  const double w = TextWidthMm(style_, text);
  if (!text.empty()) Record(TextRun{text, x0, cursorY_, w, LineHeightMm(style_), style_, AlignLeft});
  cursorX_ = x0 + w;
  cursorXSet_ = true;
}

void ReportSurface::DrawSegment(Length x1, Length y1, Length x2, Length y2) {
  Record(LineItem{x1.mm, y1.mm, x2.mm, y2.mm, lineColour_, kRuleWidth});
}

void ReportSurface::DrawRectangle(Length x1, Length y1, Length x2, Length y2) {
  // The brush colour is stored in any case, but only a solid brush fills.
  Record(RectItem{x1.mm, y1.mm, x2.mm, y2.mm, lineColour_, brushColour_, brushStyle_ == BrushSolid, kRuleWidth});
}

void ReportSurface::DrawCircle(Length cx, Length cy, Length radius) {
  Record(CircleItem{cx.mm, cy.mm, radius.mm, lineColour_, brushColour_, brushStyle_ == BrushSolid, kRuleWidth});
}

void ReportSurface::PlacePicture(const PictureRef& picture, Length x, Length y, double widthPercent,
                                 double heightPercent) {
  if (!picture) return;
  // The percentages apply to the picture's own size: 50 percent of a width of 80 mm gives 40 mm.
  Record(PictureItem{picture, x.mm, y.mm, picture->widthMm * widthPercent / 100.0,
                     picture->heightMm * heightPercent / 100.0});
}

// Replaces a table that was begun but not ended.
void ReportSurface::BeginTable() { table_ = std::make_unique<Table>(); }

// Changes one property of the table being built, chosen by code. Row and column counts have to be
// set first, because the other codes only reach cells that already exist.
void ReportSurface::CellProperty(int code, int row, int column, const CellValue& value) {
  if (!table_) throw ReportError("No table is being built");
  Table& t = *table_;
  // A Boolean true becomes -1 here, so as cell text it is stored as the text of -1.
  auto number = [&] {
    switch (value.kind) {
      case CellValue::Number: return value.number;
      case CellValue::Boolean: return value.flag ? -1.0 : 0.0;
      default: return LeadingNumber(value.text);
    }
  };
  // Text is parsed strictly as a length and may throw; a plain number is taken as millimetres.
  auto length = [&] { return value.kind == CellValue::Text ? Length(value.text).mm : number(); };
  auto flag = [&] { return value.kind == CellValue::Boolean ? value.flag : number() != 0; };
  if (code == 1) return t.Resize(static_cast<int>(number()), t.cols);
  if (code == 2) return t.Resize(t.rows, static_cast<int>(number()));
  // Out-of-range rows or columns address nothing.
  const int r0 = row == 0 ? 1 : row, r1 = row == 0 ? t.rows : std::min(row, t.rows);
  // Zero stands for all: with 3 rows and 2 columns, row 0 and column 2 address the second cell of
  // each row. A row beyond the last makes the start larger than the end, so the loops do not run.
  const int c0 = column == 0 ? 1 : column, c1 = column == 0 ? t.cols : std::min(column, t.cols);
  if (code == 7) {
    // Negative heights are raised to 0, since below 0 means unset in the table. A height of 0
    // hides the row.
    for (int r = r0; r <= r1; ++r) t.rowHeight[static_cast<std::size_t>(r)] = std::max(0.0, length());
    return;
  }
  if (code == 13) {
    // A width of 0 stays 0 and takes no share of the free space.
    for (int c = c0; c <= c1; ++c) t.colWidth[static_cast<std::size_t>(c)] = std::max(0.0, length());
    return;
  }
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      Cell& cell = t.At(r, c);
      switch (code) {
        case 17: cell.span = std::max(1, static_cast<int>(number())); break;
        case 18: cell.text = value.kind == CellValue::Text ? value.text : ShortestText(number()); break;
        case 19: cell.align = static_cast<int>(number()); break;
        case 21: cell.colour = static_cast<std::uint32_t>(number()); break;
        case 24: cell.size = number(); break;
        case 25: cell.bold = flag(); break;
        default: break;  // settings the reports do not rely on
      }
    }
  }
}

std::string ReportSurface::CellText(int row, int column) const {
  if (!table_ || row < 1 || column < 1 || row > table_->rows || column > table_->cols) return "";
  return table_->At(row, column).text;
}

void ReportSurface::EndTable() {
  if (!table_) throw ReportError("No table is being built");
  // Taken out of the member first, so that no table is under construction any more even if the
  // layout throws.
  std::unique_ptr<Table> t = std::move(table_);
  LayoutTable(*t);
}

// Works out the column edges, then takes the rows from top to bottom: measure, break the page if
// needed, record. The running position is y; cursorY_ is read at the start and after a page break,
// and set once the table is done.
void ReportSurface::LayoutTable(Table& t) {
  if (t.rows < 1 || t.cols < 1) return;
  // Column edges: unset widths share what is left between the margins.
  const double area = PageWidthMm() - right_ - left_;
  double fixed = 0;
  int unset = 0;
  for (int c = 1; c <= t.cols; ++c) {
    if (t.colWidth[static_cast<std::size_t>(c)] < 0) ++unset;
    else fixed += t.colWidth[static_cast<std::size_t>(c)];
  }
  // With 170 mm between the margins and widths of 50, unset and unset, the two open columns get 60
  // each. If the fixed widths already fill the area, open columns get 0; fixed ones are never
  // narrowed.
  const double share = unset ? std::max(0.0, area - fixed) / unset : 0;
  // Column c runs from xs[c - 1] to xs[c]. With a left margin of 20 the widths 50, 60 and 60 give
  // 20, 70, 130 and 190.
  std::vector<double> xs(static_cast<std::size_t>(t.cols + 1));
  xs[0] = left_;
  for (int c = 1; c <= t.cols; ++c) {
    const double w = t.colWidth[static_cast<std::size_t>(c)];
    xs[static_cast<std::size_t>(c)] = xs[static_cast<std::size_t>(c - 1)] + (w < 0 ? share : w);
  }
  const double tableRight = xs.back();

  auto styleOf = [&](const Cell& cell) {
    TextStyle s = style_;
    // Underlining never carries over from the surface's style into a table.
    s.underline = false;
    if (cell.colour) s.colour = *cell.colour;
    if (cell.size) s.size = *cell.size;
    if (cell.bold) s.bold = *cell.bold;
    return s;
  };

  // Without a bottom margin the limit is out of reach, so the table never breaks.
  const double limit = bottom_ > 0 ? PageHeightMm() - bottom_ : 1e300;
  double y = cursorY_;
  double segmentTop = y;
  int rowsOnPage = 0;
  // Frames the rows placed on the current page. It must run before AddPage, because Record writes
  // to the last page.
  auto closeSegment = [&] {
    if (rowsOnPage > 0 && border_ != BorderNone)
      Record(RectItem{left_, segmentTop, tableRight, y, lineColour_, kWhite, false, kCellRule});
  };

  // The room for a cell's text and the style it is drawn in: a word wider
  // than its cell makes the text smaller rather than break.
  auto fitted = [&](int r, int c, double& room) {
    const Cell& cell = t.At(r, c);
    const int span = std::clamp(cell.span, 1, t.cols - c + 1);
    const double width = xs[static_cast<std::size_t>(c - 1 + span)] - xs[static_cast<std::size_t>(c - 1)];
    // Cells of 4 mm or less do without padding, which would take up too much of them.
    const double pad = width > 4 * kCellPad ? kCellPad : 0;
    room = width - 2 * pad;
    TextStyle s = styleOf(cell);
    double widest = 0;
    for (const QString& word : QString::fromStdString(cell.text).split(' ', Qt::SkipEmptyParts))
      widest = std::max(widest, TextWidthMm(s, word.toStdString()));
    // A 12.5 mm word in 10 mm of room turns size 10 into 10 * 0.8 * 0.98 = 7.84; the 2 percent is
    // slack, as text does not shrink exactly with its size. Below 60 percent it stops: a 25 mm
    // word gets size 6 and is then broken by Wrap after all.
    if (widest > room && room > 0) s.size = std::max(s.size * 0.6, s.size * room / widest * 0.98);
    return s;
  };
  // A height that was set is used as it is. Otherwise the tallest cell counts, plus 1.5 mm: two
  // lines of 4 mm give 9.5. Only tables from strings count wrapped lines; the others are given
  // room for one.
  auto heightOf = [&](int r) {
    double h = t.rowHeight[static_cast<std::size_t>(r)];
    if (h < 0) {  // fit the row's tallest text
      h = 0;
      for (int c = 1; c <= t.cols; ++c) {
        double lines = 1;
        double room = 0;
        const TextStyle s = fitted(r, c, room);
        if (t.fromStrings && !t.At(r, c).text.empty() && room > 0)
          lines = static_cast<double>(std::max<std::size_t>(1, Wrap(s, t.At(r, c).text, room).size()));
        h = std::max(h, LineHeightMm(s) * lines);
      }
      h += 1.5;
    }
    return h;
  };
  auto isGroupHeading = [&](int r) {
    // The last row is ruled out because the caller goes on to measure the row after a heading.
    if (!t.fromStrings || r <= t.headerRows || r >= t.rows || t.At(r, 1).text.empty()) return false;
    for (int c = 2; c <= t.cols; ++c)
      if (!t.At(r, c).text.empty()) return false;
    return true;
  };
  // Records one row at y and moves y below it, so the caller must have settled the page break
  // before.
  auto drawRow = [&](int r, double h) {
    for (int c = 1; c <= t.cols;) {
      const Cell& cell = t.At(r, c);
      const int span = std::clamp(cell.span, 1, t.cols - c + 1);
      const double cx0 = xs[static_cast<std::size_t>(c - 1)];
      const double cx1 = xs[static_cast<std::size_t>(c - 1 + span)];
      if (border_ == BorderAll) Record(RectItem{cx0, y, cx1, y + h, lineColour_, kWhite, false, kCellRule});
      if (!cell.text.empty()) {
        double room = 0;
        TextStyle s = fitted(r, c, room);
        const double pad = (cx1 - cx0) > 4 * kCellPad ? kCellPad : 0;
        auto lines = Wrap(s, cell.text, room);
        // Two 4 mm lines do not fit a row of 6, so such a text goes on one line. This also applies
        // to cell-by-cell tables without a set height, as heightOf allows them a single line.
        if (lines.size() > 1 && LineHeightMm(s) * static_cast<double>(lines.size()) > h + 1e-6) {
          // The row cannot take more lines: one line, in a smaller size.
          const double w = TextWidthMm(s, TrimRight(cell.text));
          // Again no smaller than 60 percent; a longer text then runs past its cell.
          s.size = std::max(s.size * 0.6, s.size * room / w * 0.98);
          lines = {cell.text};
        }
        const double lh = LineHeightMm(s);
        // Centres the lines vertically: two 4 mm lines in a 10 mm row start 1 mm below its top.
        double ty = y + (h - lh * static_cast<double>(lines.size())) / 2;
        const int align = cell.align.value_or(AlignLeft);
        for (const auto& line : lines) {
          const double w = TextWidthMm(s, TrimRight(line));
          Record(TextRun{line, AlignedX(align, cx0 + pad, cx1 - pad, w), ty, w, lh, s, align});
          ty += lh;
        }
      }
      // Skips the cells that the span covers.
      c += span;
    }
    y += h;
    ++rowsOnPage;
  };

  for (int r = 1; r <= t.rows; ++r) {
    const double h = heightOf(r);
    if (h <= 0) continue;  // a hidden row
    // A heading needs room for the next row as well: with the limit at 277, y at 266 and two rows
    // of 6, it would end at 278 and moves on with its row. A hidden next row adds nothing.
    const double keep = isGroupHeading(r) ? std::max(0.0, heightOf(r + 1)) : 0;
    // Breaks only when the page already holds something. A row taller than a page is thus drawn on
    // a fresh page instead of leaving an empty one behind.
    if (y + h + keep > limit + 1e-6 && (rowsOnPage > 0 || !Current().items.empty())) {
      closeSegment();
      AddPage();
      y = cursorY_;
      segmentTop = y;
      rowsOnPage = 0;
      // Repeats the header only for rows after it; a header row that caused the break is about to
      // be drawn anyway.
      if (r > t.headerRows)
        for (int hr = 1; hr <= t.headerRows; ++hr)
          if (const double hh = heightOf(hr); hh > 0) drawRow(hr, hh);
    }
    drawRow(r, h);
  }
  closeSegment();
  // Whatever is written next follows directly below the table.
  cursorY_ = y;
  cursorX_ = left_;
  cursorXSet_ = false;
}

// Builds a table from texts and lays it out at once, apart from any table begun with BeginTable.
// The format "<30|^|>25mm" means 30 mm left-aligned, a centred column that shares the rest, and 25
// mm right-aligned. Cells are separated by '|' and body rows by ';', so neither can be part of a
// text.
void ReportSurface::AddTable(const std::string& format, const std::string& header, const std::string& body) {
  auto split = [](const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = text.find(sep, start);
      // There is always one part more than separators, and an empty text gives one empty part.
      parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
    return parts;
  };
  Table t;
  std::vector<std::pair<int, double>> columns;  // alignment, width (below 0 = share)
  for (const auto& columnFormat : split(format, '|')) {
    int align = AlignLeft;
    std::size_t i = 0;
    // Everything before the first digit or dot is read as marks; the last known mark wins and
    // other characters are skipped.
    for (; i < columnFormat.size() && !std::isdigit(static_cast<unsigned char>(columnFormat[i])) && columnFormat[i] != '.'; ++i) {
      if (columnFormat[i] == '^') align = AlignCentre;
      else if (columnFormat[i] == '>') align = AlignRight;
      else if (columnFormat[i] == '<') align = AlignLeft;
    }
    const std::string width = columnFormat.substr(i);
    columns.emplace_back(align, width.empty() ? -1.0 : Length(width).mm);
  }
  std::vector<std::vector<std::string>> rows;
  if (!header.empty()) {
    rows.push_back(split(header, '|'));
    t.headerRows = 1;
  }
  auto bodyRows = split(body, ';');
  // A closing ';' would otherwise add an empty row; an empty body gives no rows.
  if (!bodyRows.empty() && bodyRows.back().empty()) bodyRows.pop_back();
  for (const auto& r : bodyRows) rows.push_back(split(r, '|'));
  std::size_t cols = columns.size();
  // The longest row decides. Columns beyond the format are left-aligned and share the free width,
  // and short rows leave their last cells empty.
  for (const auto& r : rows) cols = std::max(cols, r.size());
  t.Resize(static_cast<int>(rows.size()), static_cast<int>(cols));
  t.fromStrings = true;
  for (std::size_t c = 0; c < cols; ++c)
    t.colWidth[c + 1] = c < columns.size() ? columns[c].second : -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      Cell& cell = t.At(static_cast<int>(r + 1), static_cast<int>(c + 1));
      cell.text = rows[r][c];
      cell.align = c < columns.size() ? columns[c].first : AlignLeft;
    }
  }
  LayoutTable(t);
}

// ---- Rendering ----

void RenderPage(const ReportPage& page, QPainter& painter, double pxPerMm, QPointF origin) {
  // Paired with the restore at the end, so the caller's painter keeps its own pen, font and clip.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
  auto P = [&](double x, double y) { return QPointF(origin.x() + x * pxPerMm, origin.y() + y * pxPerMm); };
  auto pen = [&](std::uint32_t colour, double widthMm) {
    QPen p(ColourOf(colour));
    // Lines never get thinner than a pixel: 0.25 mm at 96 dpi would be 0.94.
    p.setWidthF(std::max(widthMm * pxPerMm, 1.0));
    p.setCapStyle(Qt::FlatCap);
    return p;
  };
  for (const auto& item : page.items) {
    if (const auto* t = std::get_if<TextRun>(&item)) {
      // Qt turns points into pixels by the device's dpi, so the size is adjusted to the scale
      // asked for. At 192 / 25.4 pixels per mm on a 96 dpi device, size 10 becomes 20, and it
      // stays 10 when the scale matches the device.
      painter.setFont(MakeFont(t->style, t->style.size * 25.4 * pxPerMm / dpi));
      painter.setPen(ColourOf(t->style.colour));
      // Runs store the top of the line, while drawText wants the baseline.
      painter.drawText(P(t->x, t->y + MetricsOf(t->style).ascent), QString::fromStdString(t->text));
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
      painter.setPen(pen(l->colour, l->widthMm));
      painter.drawLine(P(l->x1, l->y1), P(l->x2, l->y2));
    } else if (const auto* r = std::get_if<RectItem>(&item)) {
      painter.setPen(pen(r->pen, r->widthMm));
      painter.setBrush(r->filled ? QBrush(ColourOf(r->brush)) : QBrush(Qt::NoBrush));
      // Corners may come in any order; normalized avoids a negative width or height.
      painter.drawRect(QRectF(P(r->x1, r->y1), P(r->x2, r->y2)).normalized());
    } else if (const auto* c = std::get_if<CircleItem>(&item)) {
      painter.setPen(pen(c->pen, c->widthMm));
      painter.setBrush(c->filled ? QBrush(ColourOf(c->brush)) : QBrush(Qt::NoBrush));
      painter.drawEllipse(P(c->cx, c->cy), c->r * pxPerMm, c->r * pxPerMm);
    } else if (const auto* pic = std::get_if<PictureItem>(&item)) {
      const QRectF target(P(pic->x, pic->y), QSizeF(pic->width * pxPerMm, pic->height * pxPerMm));
      if (!pic->picture->image.isNull()) {
        // A picture with an image uses it, stretched to the target; the draw function serves only
        // those without one.
        painter.drawImage(target, pic->picture->image);
      } else if (pic->picture->draw && pic->picture->widthMm > 0 && pic->picture->heightMm > 0) {
        painter.save();
        painter.translate(target.topLeft());
        // Makes one painter unit one millimetre of the picture, so its draw function works in its
        // own size from the top left corner. The size test above avoids a division by zero.
        painter.scale(target.width() / pic->picture->widthMm, target.height() / pic->picture->heightMm);
        pic->picture->draw(painter);
        painter.restore();
      }
    }
  }
  painter.restore();
}

// At 96 dpi a portrait A4 page becomes 794 by 1123 pixels.
QImage RenderPageImage(const ReportSurface& surface, int page, double dpi) {
  const double k = dpi / 25.4;
  QImage image(static_cast<int>(std::lround(surface.PageWidthMm() * k)),
               static_cast<int>(std::lround(surface.PageHeightMm() * k)), QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  // RenderPage takes the device's dpi for its font sizes, so the image must carry the same
  // resolution as the scale.
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPage(surface.Page(page), painter, k);
  return image;
}

bool RenderDocument(const ReportSurface& surface, QPagedPaintDevice& device, int first, int last) {
  // A last page of 0 or less, or one past the end, means up to the final page.
  if (last <= 0 || last > surface.PageTotal()) last = surface.PageTotal();
  first = std::max(first, 1);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double k = device.logicalDpiX() / 25.4;
  for (int p = first; p <= last; ++p) {
    // The device opens with its first page, so a new one is needed only between pages.
    if (p > first && !device.newPage()) return false;
    RenderPage(surface.Page(p), painter, k);
  }
  return painter.end();
}

bool WritePdf(const ReportSurface& surface, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(1200);
  // No page margins, because the items are already placed from the edge of the paper; a margin
  // would shift them all.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                   surface.PageOrientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer.setCreator("Purlex");
  return RenderDocument(surface, writer);
}

// For pictures drawn where one unit is a millimetre: returns the point size whose pixel height
// equals mm units. At 96 dpi, 4 mm gives 3 points, which Qt turns back into 4 units.
double PicturePointSize(const QPainter& painter, double mm) {
  const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
  return mm * 72.0 / dpi;
}

// ---- The preview ----

namespace {
constexpr int kGap = 12;  // pixels of grey around the page
}

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName("Report page");
  // paintEvent fills the whole viewport itself.
  viewport()->setAutoFillBackground(false);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

// At 100 percent the page has its paper size by the screen's stated dpi: 3.78 pixels per mm at 96.
double ReportView::PixelsPerMm() const { return zoom_ / 100.0 * logicalDpiX() / 25.4; }

void ReportView::ShownPage(int page) {
  // The inner max keeps the upper bound from falling below the lower one, which clamp does not
  // allow.
  const int clamped = std::clamp(page, 1, std::max(1, surface_.PageTotal()));
  const bool moved = clamped != shown_;
  shown_ = clamped;
  verticalScrollBar()->setValue(0);
  viewport()->update();
  // Sent only on a real change, so a listener that sets the same page again causes no loop. The
  // view scrolls to the top either way.
  if (moved) emit PageShown(shown_);
}

void ReportView::ZoomPercent(double percent) {
  zoom_ = std::clamp(percent, 1.0, 1000.0);
  // The scroll ranges depend on the zoom and have to follow it.
  UpdateScrollBars();
  viewport()->update();
}

// Mode 3 fits the whole page and 4 its width; other modes do nothing. The zoom is worked out once
// and does not follow later resizing.
void ReportView::ZoomFit(int mode) {
  if (mode != 3 && mode != 4) return;
  const double perMmAt100 = logicalDpiX() / 25.4;
  QSize v = viewport()->size();
  // Fitted to the width, a portrait page runs below the view: leave room
  // for the vertical scroll bar so no horizontal one is needed.
  if (mode == 4 && !verticalScrollBar()->isVisible() && surface_.PageHeightMm() > surface_.PageWidthMm())
    v.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // A viewport 818 pixels wide leaves 794 between the gaps; portrait A4 takes 793.7 at 96 dpi and
  // 100 percent, so the zoom comes to about 100.
  const double byWidth = (v.width() - 2.0 * kGap) / (surface_.PageWidthMm() * perMmAt100) * 100.0;
  const double byHeight = (v.height() - 2.0 * kGap) / (surface_.PageHeightMm() * perMmAt100) * 100.0;
  ZoomPercent(mode == 3 ? std::min(byWidth, byHeight) : byWidth);
}

// For use after the surface has changed: a shorter document pulls the shown page back to its last
// one, without a PageShown signal.
void ReportView::Refresh() {
  shown_ = std::clamp(shown_, 1, std::max(1, surface_.PageTotal()));
  UpdateScrollBars();
  viewport()->update();
}

void ReportView::UpdateScrollBars() {
  const double k = PixelsPerMm();
  const int w = static_cast<int>(surface_.PageWidthMm() * k) + 2 * kGap;
  const int h = static_cast<int>(surface_.PageHeightMm() * k) + 2 * kGap;
  const QSize v = viewport()->size();
  // The range is only what sticks out of the view, and 0 when the page and its gaps fit.
  horizontalScrollBar()->setRange(0, std::max(0, w - v.width()));
  horizontalScrollBar()->setPageStep(v.width());
  verticalScrollBar()->setRange(0, std::max(0, h - v.height()));
  verticalScrollBar()->setPageStep(v.height());
}

void ReportView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ReportView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
  if (surface_.PageTotal() < 1) return;
  const double k = PixelsPerMm();
  const double pw = surface_.PageWidthMm() * k, ph = surface_.PageHeightMm() * k;
  // A page wider than the view starts at the gap and moves with the scroll bar; a narrower one is
  // centred by the next line.
  double x = kGap - horizontalScrollBar()->value();
  if (pw + 2 * kGap < viewport()->width()) x = (viewport()->width() - pw) / 2;
  const double y = kGap - verticalScrollBar()->value();
  // The shadow goes first, so the white page covers all of it but a strip of 4 pixels at the right
  // and bottom.
  painter.fillRect(QRectF(x + 4, y + 4, pw, ph), QColor(64, 64, 64));
  painter.fillRect(QRectF(x, y, pw, ph), Qt::white);
  // Items that reach past the paper are cut off there instead of painting over the grey.
  painter.setClipRect(QRectF(x, y, pw, ph));
  RenderPage(surface_.Page(shown_), painter, k, QPointF(x, y));
}

}  // namespace platform
