#include "purlins/ui/udldiagram.h"

#include <algorithm>

#include "platform/numtext.h"

namespace purlins {

using platform::DrawColour;
using platform::Drawing;

namespace {

constexpr DrawColour kBlack = platform::Rgb(0, 0, 0);
constexpr DrawColour kSupport = platform::ColourFromRgbValue(255);
constexpr DrawColour kPurlin = platform::Rgb(128, 128, 128);

std::string Length(double value) { return platform::FormatPattern(value, "0.000"); }
std::string Total(double value) { return platform::FormatPattern(value, "0.000") + "kN"; }

void Block(Drawing& d, DrawColour colour, double x1, double x2) {
  d.SetPenColour(colour);
  d.SetBrushColour(colour);
  d.Rectangle(x1, 150, x2, 250);
}

// The width of a total's text in logical units, by the advances (in ems) of
// the wider of the sans-serif faces the diagram is drawn with: digits 0.636,
// point 0.318, minus 0.361, "k" 0.579, "N" 0.748; an em is the line height
// / 1.164.
double TotalWidth(const std::string& text, double lineHeight) {
  double ems = 0;
  for (char c : text)
    ems += c >= '0' && c <= '9' ? 0.636 : c == '.' ? 0.318 : c == '-' ? 0.361 : c == 'k' ? 0.579 : 0.748;
  return ems * lineHeight / 1.164;
}

// Space kept between one total and the next.
constexpr double kTotalGap = 30;

// A piece's length in black and its total in the block's colour; the total
// moves right when it would run into the one before it, whose end `end` is
// and becomes.
void Piece(Drawing& d, double length, double lengthX, double total, double totalX, DrawColour colour, double& end) {
  ShowText(d, Length(length), lengthX, 550, 0);
  d.SetTextColour(colour);
  const std::string text = Total(total);
  const double x = std::max(totalX, end + kTotalGap);
  ShowText(d, text, x, 50, 0);
  end = x + TotalWidth(text, d.Font().size);
  d.SetTextColour(kBlack);
}

}  // namespace

void ShowText(Drawing& surface, const std::string& text, double x, double y, double angle) {
  surface.SetTextAngle(angle);
  surface.SetTextPosition(x, y);
  surface.Text(text);
}

void DrawArrow(Drawing& surface, double x, double y, double base, double height, const std::string& direction,
               DrawColour colour) {
  if (!platform::EqualsNoCase(direction, "UP")) return;
  surface.SetPenStyle(platform::PenStyle::Solid);
  surface.SetBrushColour(colour);
  surface.SetBrushStyle(platform::BrushStyle::Solid);
  surface.Polygon({{x, y}, {x - base / 2, y + height / 2}, {x + base / 2, y + height / 2}, {x, y}});
}

void DrawLoadDiagram(Drawing& d, const UdlPieces& p, const std::array<DrawColour, 3>& colours) {
  d.Clear();
  d.SetFontSize(90);

  for (double x : {50.0, 999.0, 1950.0}) DrawArrow(d, x, 350, 35, 150, "up", kSupport);

  d.SetPenStyle(platform::PenStyle::Dot);
  for (double x : {50.0, 999.0, 1950.0}) d.Line(x, 0, x, 1000);
  d.SetPenStyle(platform::PenStyle::Solid);

  d.Line(50, 950, 1000, 950);
  ShowText(d, Length(p.L), 450, 850, 0);
  d.Line(1000, 950, 1950, 950);
  ShowText(d, Length(p.L), 1450, 850, 0);

  d.SetBrushColour(kPurlin);
  d.Rectangle(50, 300, 990, 350);
  d.Rectangle(1010, 300, 1950, 350);

  d.Line(50, 650, 999, 650);
  d.Line(50, 650, 1950, 650);

  const double x2 = p.s < p.L ? 800 : p.s == p.L ? 1000 : 1200;
  Block(d, colours[0], 50, 350);
  Block(d, colours[1], 350, x2);
  Block(d, colours[2], x2, 1950);
  d.SetPenColour(kBlack);

  // Left to right, so that each total keeps clear of the one before it.
  double end = 0;
  Piece(d, p.a1, 150, p.W1, 130, colours[0], end);
  Piece(d, p.a2, 520, p.W2a, 500, colours[1], end);
  if (p.s > p.L) Piece(d, p.b2, 1050, p.W2b, 1030, colours[1], end);
  if (p.s < p.L) Piece(d, p.a3, 850, p.W3a, 830, colours[2], end);
  Piece(d, p.b3, 1500, p.W3b, 1480, colours[2], end);
}

}  // namespace purlins
