/*
 * Draws the wind loading plan of a building on a fixed square of 2000 units: the roof fills 600 to
 * 1400 both ways and the four walls lie folded out around it. The layout is not to scale; a
 * building's sizes and pressures change the printed figures, while face and roof type choose the
 * boxes, letters and text places. DrawDiagram runs the whole plan: it clears the drawing, has
 * CalcDimensions fill the widths, then paints zones, centre line, letters, dimensions and
 * pressures one over the other. The steps share the pen, brush and font held by the Drawing, and
 * several rely on what an earlier step left set, so their order matters. The compass and the zone
 * details are separate drawings that set up their own bounds.
 */
#include "windresults/windplan.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/numtext.h"

namespace windresults {

using platform::DrawColour;
using platform::Drawing;
using windwizard::Zone;

// Stands outside the unnamed namespace, unlike the helpers below, so other files can link to it.
// Wall sizes and plan pressures go through it, and W uses the same pattern by default, so a change
// here should be matched there.
std::string Value3(double v) { return platform::FormatPattern(v, "0.##0"); }

namespace {

constexpr double kPi = 3.14159265358979;

// Angles come in tenths of a degree, so the 2700 and 900 of the tables become 270 and 90. At 2700
// a text runs down the plan from its start point and at 900 it runs up. The angle stays set in the
// drawing afterwards, which is why code that writes text without this helper resets it first.
void ShowText(Drawing& g, const std::string& text, double x, double y, double angleTenths) {
  g.SetTextAngle(angleTenths / 10);
  g.SetTextPosition(x, y);
  g.Text(text);
}

// About how long a number text is in Arial bold at a font size (a line
// height): digits take 0.556 of the em, a point 0.278, a minus 0.333; the
// em is the line height over 1.15.
double TextLength(const std::string& text, double size) {
  double ems = 0;
  // A character other than a digit, point or minus counts as 0.667. For example "-1.25" at size
  // 57.5 is 0.333 + 3 * 0.556 + 0.278 = 2.279 em, and with an em of 50 about 114 units.
  for (char c : text) ems += c == '.' ? 0.278 : c == '-' ? 0.333 : (c >= '0' && c <= '9') ? 0.556 : 0.667;
  return ems * size / 1.15;
}

// The font size at which a text fits a length, at most `size`.
double FittingSize(const std::string& text, double size, double room) {
  // Length grows in proportion to size, so one scaling is exact: a text 120 long at size 60 with
  // room for 90 comes out at 45. An empty text has length 0 and keeps its size. The room must be
  // positive, or the result would be zero or negative; the fixed gaps of the callers leave room.
  const double length = TextLength(text, size);
  return length > room && length > 0 ? size * room / length : size;
}

// Opposite corners in plan units, the smaller x and y first.
struct Box {
  double x1, y1, x2, y2;
};

// Wall keys are "Side", the wall's number, a part and the face the wind blows onto: T, M, B follow
// each other down the plan and L, M, R across it. Roof keys are "Roof", the wind's face and the
// zone, with a suffix where the depth of C or D depends on the roof type. DrawRect looks the keys
// up as plain text, so a renamed key must be changed in the callers too.
const std::map<std::string, Box>& Rects() {
  // Built once, on the first call, and shared from then on. The wall strips split at 800 and 1100
  // for wind onto faces 1 and 2 and at 900 and 1200 for faces 3 and 4, because the narrow zone A
  // sits at the windward end. The dimension ticks repeat these numbers by hand, so a moved
  // boundary has to be moved there as well.
  static const std::map<std::string, Box> rects = {
      {"Side1", {100, 600, 400, 1400}},     {"Side1T2", {100, 600, 400, 800}},    {"Side1M2", {100, 800, 400, 1100}},
      {"Side1B2", {100, 1100, 400, 1400}},  {"Side1T4", {100, 600, 400, 900}},    {"Side1M4", {100, 900, 400, 1200}},
      {"Side1B4", {100, 1200, 400, 1400}},  {"Side2", {600, 100, 1400, 400}},     {"Side2L1", {600, 100, 800, 400}},
      {"Side2M1", {800, 100, 1100, 400}},   {"Side2R1", {1100, 100, 1400, 400}},  {"Side2L3", {600, 100, 900, 400}},
      {"Side2M3", {900, 100, 1200, 400}},   {"Side2R3", {1200, 100, 1400, 400}},  {"Side3", {1600, 600, 1900, 1400}},
      {"Side3T2", {1600, 600, 1900, 800}},  {"Side3M2", {1600, 800, 1900, 1100}}, {"Side3B2", {1600, 1100, 1900, 1400}},
      {"Side3T4", {1600, 600, 1900, 900}},  {"Side3M4", {1600, 900, 1900, 1200}}, {"Side3B4", {1600, 1200, 1900, 1400}},
      {"Side4", {600, 1600, 1400, 1900}},   {"Side4L1", {600, 1600, 800, 1900}},  {"Side4M1", {800, 1600, 1100, 1900}},
      {"Side4R1", {1100, 1600, 1400, 1900}}, {"Side4L3", {600, 1600, 900, 1900}}, {"Side4M3", {900, 1600, 1200, 1900}},
      {"Side4R3", {1200, 1600, 1400, 1900}}, {"Roof1A1", {600, 600, 750, 850}},   {"Roof1B", {600, 850, 750, 1150}},
      {"Roof1A2", {600, 1150, 750, 1400}},  {"Roof1Cduo", {750, 600, 1000, 1400}}, {"Roof1Cmono", {750, 600, 1400, 1400}},
      {"Roof1Cflat", {750, 600, 1100, 1400}}, {"Roof1Dflat", {1100, 600, 1400, 1400}}, {"Roof1E1", {1000, 600, 1150, 850}},
      {"Roof1F", {1000, 850, 1150, 1150}},  {"Roof1E2", {1000, 1150, 1150, 1400}}, {"Roof1G", {1150, 600, 1400, 1400}},
      {"Roof3A1", {1250, 600, 1400, 850}},  {"Roof3B", {1250, 850, 1400, 1150}},  {"Roof3A2", {1250, 1150, 1400, 1400}},
      {"Roof3Cduo", {1000, 600, 1250, 1400}}, {"Roof3Cmono", {600, 600, 1250, 1400}}, {"Roof3Cflat", {900, 600, 1250, 1400}},
      {"Roof3Dflat", {600, 600, 900, 1400}}, {"Roof3E1", {850, 600, 1000, 850}},  {"Roof3F", {850, 850, 1000, 1150}},
      {"Roof3E2", {850, 1150, 1000, 1400}}, {"Roof3G", {600, 600, 850, 1400}},   {"Roof2A1", {600, 600, 800, 750}},
      {"Roof2B", {800, 600, 1200, 750}},    {"Roof2A2", {1200, 600, 1400, 750}},  {"Roof2C", {600, 750, 1400, 1000}},
      {"Roof2D", {600, 1000, 1400, 1400}},  {"Roof4A1", {600, 1250, 800, 1400}},  {"Roof4B", {800, 1250, 1200, 1400}},
      {"Roof4A2", {1200, 1250, 1400, 1400}}, {"Roof4C", {600, 1000, 1400, 1250}}, {"Roof4D", {600, 600, 1400, 1000}},
  };
  return rects;
}

void DrawRect(Drawing& g, const std::string& key, DrawColour c) {
  // The brush changes even when the key is unknown. Such a key draws nothing and reports nothing,
  // so a misspelt one shows up only as a missing box.
  g.SetBrushColour(c);
  const auto it = Rects().find(key);
  if (it == Rects().end()) return;
  g.Rectangle(it->second.x1, it->second.y1, it->second.x2, it->second.y2);
}

// Used to build the roof keys. Inside DrawRoofPressures the using-declaration of windwizard::F
// hides this function, so it cannot be called there.
std::string F(int face) { return std::to_string(face); }

// The face is used as it stands, 1 to 4, without taking off one, and is not checked here.
// DrawRoofPressures tests it and DrawZoneDetails clamps it before calling.
double Pos(const WindResults& r, Zone z, int f) { return r.RoofPPos[std::size_t(z)][std::size_t(f)]; }
double Neg(const WindResults& r, Zone z, int f) { return r.RoofPNeg[std::size_t(z)][std::size_t(f)]; }

// ---- the roof patterns of curved and hipped roofs, drawn in the square
//
// Every boundary of these patterns that runs along an axis lies where the
// roof dimension lines put a tick, so each printed width labels its zone.

namespace hue {
// Further zone colours, for the hipped pattern, beside those of the colour namespace.
constexpr DrawColour H = platform::Rgb(200, 230, 255);
constexpr DrawColour I = platform::Rgb(230, 230, 250);
constexpr DrawColour J = platform::Rgb(255, 240, 200);
}  // namespace hue

// A zone's letter centred on (x, y).
void Letter(Drawing& g, const char* text, double x, double y) {
  g.SetTextColour(colour::Black);
  g.SetFontSize(55);
  g.SetFontBold(true);
  // The position given to ShowText is the text's start corner, so half the width and half the line
  // height (55, hence 28) are taken off. The half width is a fixed estimate, 18 for one character
  // and 36 for more, and has to follow if the font size changes.
  const double halfWidth = std::strlen(text) > 1 ? 36 : 18;
  ShowText(g, text, x - halfWidth, y - 28, 0);
}

// A rectangle of a pattern drawn for the wind from the left (faces 1, 3)
// or from the top (faces 2, 4); faces 3 and 4 mirror it.
struct PatternZone {
  const char* letter;
  DrawColour colour;
  std::vector<platform::DrawPoint> corners;  // two opposite corners, or a polygon's corners
  // The centre of the letter in the unmirrored layout, like the corners. It is mirrored as a
  // point, so the letter moves with its zone but still reads the right way round.
  platform::DrawPoint letterAt;
};

void DrawPattern(Drawing& g, int face, const std::vector<PatternZone>& zones) {
  // Reflects about the middle of the plan, 1000. The roof square maps onto itself, and an edge
  // strip from 600 to 750 becomes 1400 to 1250.
  auto mirror = [face](platform::DrawPoint p) -> platform::DrawPoint {
    if (face == 3) return {2000 - p.x, p.y};
    if (face == 4) return {p.x, 2000 - p.y};
    return p;
  };
  // The list is painted in order, so a later zone covers an earlier one where they overlap. The
  // letters wait for a second pass, since otherwise a zone painted later could hide the letter of
  // an earlier one.
  for (const PatternZone& z : zones) {
    g.SetBrushColour(z.colour);
    if (z.corners.size() == 2) {
      const auto a = mirror(z.corners[0]), b = mirror(z.corners[1]);
      // Mirroring swaps which corner has the smaller coordinate, so the two are put back in order
      // before the rectangle is drawn.
      g.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    } else {
      std::vector<platform::DrawPoint> corners;
      for (const auto& p : z.corners) corners.push_back(mirror(p));
      g.Polygon(corners);
    }
  }
  for (const PatternZone& z : zones) {
    const auto at = mirror(z.letterAt);
    Letter(g, z.letter, at.x, at.y);
  }
}

// The strips are 800 / 6 = 133.3 units deep, rounded, and the same rounded numbers serve as ticks
// in DrawRoofDims. For faces 2 and 4 the letters of the middle zones stand at 1065 or 1100 rather
// than 1000, because DrawCentreLine later draws a line down x = 1000 that would run through them.
void CurvedPattern(Drawing& g, int face) {
  using namespace colour;
  if (face == 1 || face == 3) {
    // Six equal strips across the span, A at the windward eaves.
    const double x[7] = {600, 733, 867, 1000, 1133, 1267, 1400};
    const char* const letters[6] = {"A", "B", "C", "D", "E", "F"};
    const DrawColour colours[6] = {ZoneA, ZoneB, ZoneC, ZoneDG, ZoneE, ZoneF};
    std::vector<PatternZone> zones;
    for (int k = 0; k < 6; ++k)
      zones.push_back({letters[k], colours[k], {{x[k], 600}, {x[k + 1], 1400}}, {(x[k] + x[k + 1]) / 2, 1000}});
    return DrawPattern(g, face, zones);
  }
  // The windward gable edge in thirds of the span (A, B, A), then strips
  // along the length: C and D as deep as the edge strip, E and F sharing
  // the rest.
  DrawPattern(g, face,
              {{"A", ZoneA, {{600, 600}, {867, 733}}, {733, 667}},
               {"B", ZoneB, {{867, 600}, {1133, 733}}, {1065, 667}},
               {"A", ZoneA, {{1133, 600}, {1400, 733}}, {1267, 667}},
               {"C", ZoneC, {{600, 733}, {1400, 867}}, {1100, 800}},
               {"D", ZoneDG, {{600, 867}, {1400, 1000}}, {1100, 933}},
               {"E", ZoneE, {{600, 1000}, {1400, 1200}}, {1100, 1100}},
               {"F", ZoneF, {{600, 1200}, {1400, 1400}}, {1100, 1300}}});
}

void HippedPattern(Drawing& g, int face) {
  using namespace colour;
  if (face == 1 || face == 3) {
    // Wind onto the long side. Across the span: the windward edge strip
    // (b/10), the windward slope to the ridge at the centre, the strip just
    // past the ridge (b/10) and the leeward slope. Along the length: the
    // edge strip's corners A (b/2) and middle B; the hip ends (b/10) at both
    // ends of the slopes: F windward, E by the ridge, G leeward.
    std::vector<PatternZone> zones = {
        {"A", ZoneA, {{600, 600}, {750, 867}}, {675, 733}},
        {"B", ZoneB, {{600, 867}, {750, 1133}}, {675, 1000}},
        {"A", ZoneA, {{600, 1133}, {750, 1400}}, {675, 1267}},
    };
    const struct {
      double x0, x1;
      const char *end, *middle;
      DrawColour endColour, middleColour;
    } bands[] = {{750, 1000, "F", "C", ZoneF, ZoneC}, {1000, 1150, "E", "H", ZoneE, hue::H},
                 {1150, 1400, "G", "I", ZoneDG, hue::I}};
    // Each band gives three zones from top to bottom: hip end, middle, hip end. The first band,
    // 750 to 1000, becomes F from 600 to 725, C from 725 to 1275 and F again from 1275 to 1400,
    // with the letters at x = 875.
    for (const auto& band : bands) {
      const double cx = (band.x0 + band.x1) / 2;
      zones.push_back({band.end, band.endColour, {{band.x0, 600}, {band.x1, 725}}, {cx, 662}});
      zones.push_back({band.middle, band.middleColour, {{band.x0, 725}, {band.x1, 1275}}, {cx, 1000}});
      zones.push_back({band.end, band.endColour, {{band.x0, 1275}, {band.x1, 1400}}, {cx, 1337}});
    }
    return DrawPattern(g, face, zones);
  }
  // Wind onto the hipped end. The windward edge strip (b/10) in quarters of
  // the span: corners A, middle B either side of the ridge; behind it, to
  // b/2, the hip face C between the windward hip corners J (b/10 wide);
  // then the side eaves strips E (b/10 wide), the slopes I, the zone H at
  // the windward end of the ridge and the leeward hip end G.
  DrawPattern(g, face,
              {{"A", ZoneA, {{600, 600}, {820, 710}}, {710, 655}},
               {"B", ZoneB, {{820, 600}, {1000, 710}}, {910, 655}},
               {"B", ZoneB, {{1000, 600}, {1180, 710}}, {1090, 655}},
               {"A", ZoneA, {{1180, 600}, {1400, 710}}, {1290, 655}},
               {"J", hue::J, {{600, 710}, {750, 970}}, {675, 840}},
               {"C", ZoneC, {{750, 710}, {1250, 970}}, {1065, 840}},
               {"J", hue::J, {{1250, 710}, {1400, 970}}, {1325, 840}},
               {"E", ZoneE, {{600, 970}, {750, 1400}}, {675, 1185}},
               {"I", hue::I, {{750, 970}, {1000, 1400}}, {850, 1200}},
               {"I", hue::I, {{1000, 970}, {1250, 1400}}, {1150, 1200}},
               {"E", ZoneE, {{1250, 970}, {1400, 1400}}, {1325, 1185}},
               {"H", hue::H, {{750, 970}, {1250, 970}, {1000, 1110}}, {1065, 1010}},
               {"G", ZoneDG, {{750, 1400}, {1250, 1400}, {1000, 1250}}, {1065, 1355}}});
}

// ---- dimension lines of the roof

enum class Edge { Left, Right, Top, Bottom };

// The position is where the text starts, not its middle, and DimLine does no fitting. The places
// in the tables were laid out for figures of ordinary length.
struct Label {
  std::optional<std::string> text;  // nothing: not written
  double x, y;
};

// Draws one line along the whole roof edge with a cross tick at each given place. Ticks and labels
// are independent: ticks may come in any order, and labels need not match them in number or order,
// as each carries its own position. A label without text leaves its ticks standing. The font size
// is set here, so callers need not do it, but pen, colour and boldness are taken as found.
void DimLine(Drawing& g, Edge edge, std::vector<double> ticks, const std::vector<Label>& labels, double angleTenths) {
  const bool vertical = edge == Edge::Left || edge == Edge::Right;
  g.SetFontSize(vertical ? 55 : 60);
  // 50 units outside the roof square, in the gap between the roof and the walls, which begin 200
  // units away.
  const double at = edge == Edge::Left ? 550 : edge == Edge::Right ? 1450 : edge == Edge::Top ? 550 : 1450;
  if (vertical) g.Line(at, 600, at, 1400);
  else g.Line(600, at, 1400, at);
  for (double t : ticks) {
    if (vertical) g.Line(at - 15, t, at + 15, t);
    else g.Line(t, at - 15, t, at + 15);
  }
  for (const Label& l : labels)
    if (l.text) ShowText(g, *l.text, l.x, l.y, angleTenths);
}

// A width as a label: a negative one (the building too short for the zone)
// counts as no zone and is not written.
std::optional<std::string> W(double v, const char* pattern = "0.##0") {
  // Zero is not negative and is still written. Where a zone of no width should carry no figure,
  // the caller uses WhenAbove with a strict comparison instead.
  if (v < 0) return std::nullopt;
  return platform::FormatPattern(v, pattern);
}
std::optional<std::string> WhenAbove(bool condition, double v, const char* pattern) {
  if (!condition) return std::nullopt;
  return W(v, pattern);
}

}  // namespace

// ---------------------------------------------------------------- dimensions

void CalcDimensions(int face, const WindResults& r, PlanDimensions& d) {
  // B is the side across the wind and D the side along it; a face other than 2 or 4 is handled
  // like 1 and 3. Only the roof widths of the given case are set, so S3 to S5 keep their old
  // contents for a gable face and S2 does for a long side. DrawRoofDims must therefore get the
  // same face as this call.
  const double L = r.Form.L, S = r.Form.S;
  const bool gable = face == 2 || face == 4;
  const double B = gable ? S : L, D = gable ? L : S, Hw = gable ? r.Form.ApexHeight : r.Form.H;
  // The zone scale is the smaller of the breadth and twice the height. With B = 20, Hw = 4 and D =
  // 15 it is 8, giving zones of 1.6, 6.4 and 7, which add up to D.
  const double bw = 2 * Hw >= B ? B : 2 * Hw;
  d.WallZoneA = 0.2 * bw;
  d.WallZoneBShown = true;
  if (D > bw) {
    d.WallZoneB = 0.8 * bw;
    d.WallZoneC = D - bw;
  } else {
    // The wall ends inside zone B, so C vanishes and B takes what A leaves. With a scale of 8, a
    // depth of 6 gives A 1.6 and B 4.4; a depth of 1 would make B negative, so A becomes 1 and the
    // label of B is dropped.
    d.WallZoneC = 0;
    d.WallZoneB = D - 0.2 * bw;
    // A wall shallower than zone A is zone A alone.
    if (d.WallZoneB < 0) {
      d.WallZoneA = D;
      d.WallZoneB = 0;
      d.WallZoneBShown = false;
    }
  }
  const double apex = r.Form.ApexHeight;
  // Same capping as for the walls, but with the apex height for either direction. These widths
  // serve the duopitch labels; DrawRoofDims works out its own for types 2 to 5.
  const double bL = 2 * apex >= L ? L : 2 * apex, bS = 2 * apex >= S ? S : 2 * apex;
  if (gable) {
    // L1, L3 and L4 add up to L. With S = 10, an apex of 8 and L = 20 the scale is 10 and they are
    // 1, 4 and 15. L4 comes to L - bS / 2, so it turns negative for a very short building, and W
    // then leaves it unwritten.
    d.RoofDimL1 = bS / 10;
    d.RoofDimL2 = 0;
    d.RoofDimL3 = bS / 2 - bS / 10;
    d.RoofDimL4 = (L - bS / 10) - (bS / 2 - bS / 10);
    d.RoofDimS1 = S / 4;
    d.RoofDimS2 = S / 2;
  } else {
    // Twice L1 plus L2 gives L, and S1, S3, S4 and S5 add up to S. With L = 20, S = 10 and an apex
    // of 6 the scale is 12: 6, 8, 6 along the length and 1.2, 3.8, 1.2, 3.8 across the span. L2
    // cannot go negative because bL is capped at L, but S3 and S5 can when the span is small.
    d.RoofDimL1 = bL / 2;
    d.RoofDimL2 = L - bL;
    d.RoofDimL3 = 0;
    d.RoofDimL4 = 0;
    d.RoofDimS1 = bL / 10;
    d.RoofDimS3 = S / 2 - bL / 10;
    d.RoofDimS4 = bL / 10;
    d.RoofDimS5 = S / 2 - bL / 10;
  }
}

// ---------------------------------------------------------------- zones

void DrawWallZones(Drawing& g, int face) {
  using namespace colour;
  struct R {
    const char* key;
    DrawColour c;
  };
  std::vector<R> rects;
  // On the two walls along the wind, A lies next to the windward wall and C next to the leeward
  // one, so faces 3 and 4 run C, B, A where faces 1 and 2 run A, B, C. Any other face leaves the
  // list empty and nothing is drawn.
  switch (face) {
    case 1: rects = {{"Side1", Windward}, {"Side2L1", ZoneA}, {"Side2M1", ZoneB}, {"Side2R1", ZoneC}, {"Side3", Leeward},
                     {"Side4L1", ZoneA}, {"Side4M1", ZoneB}, {"Side4R1", ZoneC}}; break;
    case 2: rects = {{"Side1T2", ZoneA}, {"Side1M2", ZoneB}, {"Side1B2", ZoneC}, {"Side2", Windward}, {"Side3T2", ZoneA},
                     {"Side3M2", ZoneB}, {"Side3B2", ZoneC}, {"Side4", Leeward}}; break;
    case 3: rects = {{"Side1", Leeward}, {"Side2L3", ZoneC}, {"Side2M3", ZoneB}, {"Side2R3", ZoneA}, {"Side3", Windward},
                     {"Side4L3", ZoneC}, {"Side4M3", ZoneB}, {"Side4R3", ZoneA}}; break;
    case 4: rects = {{"Side1T4", ZoneC}, {"Side1M4", ZoneB}, {"Side1B4", ZoneA}, {"Side2", Leeward}, {"Side3T4", ZoneC},
                     {"Side3M4", ZoneB}, {"Side3B4", ZoneA}, {"Side4", Windward}}; break;
    default: break;
  }
  for (const R& r : rects) DrawRect(g, r.key, r.c);
}

void DrawRoofZones(Drawing& g, int face, int roofType) {
  using namespace colour;
  if (face < 1 || face > 4) return;
  // Curved and hipped roofs have their own zone layouts, drawn together with their letters, so
  // they never reach the box table.
  if (roofType == 2) return CurvedPattern(g, face);
  if (roofType == 3) return HippedPattern(g, face);
  const std::string roof = "Roof" + F(face);
  if (face == 1 || face == 3) {
    DrawRect(g, roof + "A1", ZoneA);
    DrawRect(g, roof + "A2", ZoneA);
    DrawRect(g, roof + "B", ZoneB);
    // The types share the edge strip A, B, A and differ in what lies behind it: the duopitch has C
    // up to the ridge strip and then E, F, E and G, the monopitch has C over all the rest, and the
    // flat roof has C and then D.
    if (roofType == 0 || roofType == 1) {
      DrawRect(g, roof + "Cduo", ZoneC);
      DrawRect(g, roof + "E1", ZoneE);
      DrawRect(g, roof + "E2", ZoneE);
      DrawRect(g, roof + "F", ZoneF);
      DrawRect(g, roof + "G", ZoneDG);
    } else if (roofType == 4) {
      DrawRect(g, roof + "Cmono", ZoneC);
    } else if (roofType == 5) {
      DrawRect(g, roof + "Cflat", ZoneC);
      DrawRect(g, roof + "Dflat", ZoneDG);
    }
  } else {
    // For the gable faces types 0, 1, 4 and 5 use the same boxes. The monopitch only tells its two
    // corners apart by colour, AL on the left and AU on the right, which the letters and pressures
    // repeat.
    const bool mono = roofType == 4;
    DrawRect(g, roof + "A1", mono ? ZoneAL : ZoneA);
    DrawRect(g, roof + "A2", mono ? ZoneAU : ZoneA);
    DrawRect(g, roof + "B", ZoneB);
    DrawRect(g, roof + "C", ZoneC);
    DrawRect(g, roof + "D", ZoneDG);
  }
}

void DrawCentreLine(Drawing& g, int roofType) {
  // Types 4 and 5 have no ridge to show. The return comes before the pen is touched, so there is
  // nothing to restore.
  if (roofType < 0 || roofType > 3) return;
  g.SetPenColour(colour::CentreLine);
  g.SetPenStyle(platform::PenStyle::Dot);
  // The ridge, over the roof only: beyond it the line would run through the
  // wall texts that straddle the middle of the plan.
  g.Line(1000, 600, 1000, 1400);
  // The dimension lines drawn later use whatever pen they find, so without this they would come
  // out dotted and in the centre line's colour.
  g.SetPenStyle(platform::PenStyle::Solid);
  g.SetPenColour(colour::Black);
}

// ---------------------------------------------------------------- letters

void DrawWallLettering(Drawing& g, int face) {
  // Colour, font name and boldness set here carry over to DrawRoofLettering and DrawWallDims,
  // which set only a size. TextLength also counts on Arial bold when the wall dimensions are
  // fitted.
  g.SetTextColour(colour::Black);
  g.SetFontName("Arial");
  g.SetFontSize(75);
  g.SetFontBold(true);
  struct T {
    const char* text;
    double x, y, angle;
  };
  std::vector<T> texts;
  // PRESSURE goes on the wall facing the wind and SUCTION on the one opposite. The A, B, C places
  // follow the strips that DrawWallZones paints for the same face, so both tables must change
  // together.
  switch (face) {
    case 1:
      texts = {{"PRESSURE", 190, 850, 2700}, {"SUCTION", 1800, 1150, 900}, {"A", 680, 200, 0}, {"B", 940, 200, 0},
               {"C", 1230, 200, 0}, {"A", 680, 1700, 0}, {"B", 940, 1700, 0}, {"C", 1230, 1700, 0}};
      break;
    case 2:
      texts = {{"PRESSURE", 870, 120, 0}, {"SUCTION", 870, 1800, 0}, {"A", 280, 680, 2700}, {"B", 280, 930, 2700},
               {"C", 280, 1230, 2700}, {"A", 1720, 720, 900}, {"B", 1720, 970, 900}, {"C", 1720, 1270, 900}};
      break;
    case 3:
      texts = {{"PRESSURE", 1800, 1150, 900}, {"SUCTION", 190, 850, 2700}, {"A", 1280, 200, 0}, {"B", 1040, 200, 0},
               {"C", 730, 200, 0}, {"A", 1280, 1700, 0}, {"B", 1040, 1700, 0}, {"C", 730, 1700, 0}};
      break;
    case 4:
      texts = {{"PRESSURE", 870, 1790, 0}, {"SUCTION", 870, 120, 0}, {"A", 280, 1280, 2700}, {"B", 280, 1040, 2700},
               {"C", 280, 740, 2700}, {"A", 1720, 1320, 900}, {"B", 1720, 1070, 900}, {"C", 1720, 770, 900}};
      break;
    default:
      break;
  }
  for (const T& t : texts) ShowText(g, t.text, t.x, t.y, t.angle);
}

void DrawRoofLettering(Drawing& g, int face, int roofType) {
  // The letters of these two types were already written by DrawPattern.
  if (roofType == 2 || roofType == 3) return;
  struct T {
    const char* text;
    double x, y;
  };
  std::vector<T> texts;
  double angle = 0;
  const bool duo = roofType == 0 || roofType == 1;
  switch (face) {
    case 1:
      g.SetFontSize(55);
      angle = 2700;
      texts = {{"A", 705, 710}, {"B", 705, 980}, {"A", 705, 1250}, {"C", 920, 980}};
      // The zones added here mirror the choice in DrawRoofZones: a duopitch gets E, F, E and G, a
      // flat roof gets D, and a monopitch stops at C.
      if (duo) texts.insert(texts.end(), {{"E", 1100, 710}, {"F", 1100, 980}, {"E", 1100, 1250}, {"G", 1310, 980}});
      if (roofType == 5) texts.push_back({"D", 1275, 980});
      break;
    case 3:
      g.SetFontSize(55);
      angle = 900;
      texts = {{"A", 1300, 760}, {"B", 1300, 1030}, {"A", 1300, 1300}, {"C", 1080, 1030}};
      if (duo) texts.insert(texts.end(), {{"E", 900, 760}, {"F", 900, 1030}, {"E", 900, 1300}, {"G", 700, 1030}});
      if (roofType == 5) texts.push_back({"D", 730, 1030});
      break;
    case 2:
      g.SetFontSize(65);
      if (roofType == 4) texts = {{"AL", 650, 640}, {"B", 985, 640}, {"AU", 1250, 640}, {"C", 985, 830}, {"D", 985, 1180}};
      else texts = {{"A", 680, 640}, {"B", 985, 640}, {"A", 1280, 640}, {"C", 985, 830}, {"D", 985, 1180}};
      break;
    case 4:
      g.SetFontSize(65);
      if (roofType == 4) texts = {{"AL", 650, 1290}, {"B", 985, 1290}, {"AU", 1250, 1290}, {"C", 985, 1100}, {"D", 985, 780}};
      else texts = {{"A", 680, 1300}, {"B", 985, 1300}, {"A", 1280, 1300}, {"C", 985, 1100}, {"D", 985, 780}};
      break;
    default:
      break;
  }
  for (const T& t : texts) ShowText(g, t.text, t.x, t.y, angle);
}

// ---------------------------------------------------------------- wall dimensions

void DrawWallDims(Drawing& g, int face, const WindResults& r, const PlanDimensions& d) {
  if (face < 1 || face > 4) return;
  struct Dim {
    // The two ends of the dimension along its edge, and the length of line drawn inwards from each
    // end. What the stubs leave open in the middle is the place for the text.
    double a, b, stub;
    std::optional<std::string> text;
  };
  const auto A = std::optional<std::string>(Value3(d.WallZoneA));
  // Without a text the ticks and stubs of zone B are still drawn and just the figure is missing.
  // Zone C has no such case and is written even when it is 0.
  const auto B = d.WallZoneBShown ? std::optional<std::string>(Value3(d.WallZoneB)) : std::nullopt;
  const auto C = std::optional<std::string>(Value3(d.WallZoneC));
  // One dimension on an edge: ticks, two stubs, the text in the gap.
  auto dimension = [&](Edge edge, const Dim& m, bool overall) {
    const bool vertical = edge == Edge::Left || edge == Edge::Right;
    const double line = edge == Edge::Left ? 35 : edge == Edge::Right ? 1965 : edge == Edge::Top ? 35 : 1965;
    const double t0 = edge == Edge::Left || edge == Edge::Top ? 25 : 1975;
    const double t1 = edge == Edge::Left || edge == Edge::Top ? 45 : 1955;
    if (vertical) {
      g.Line(t0, m.a, t1, m.a);
      g.Line(t0, m.b, t1, m.b);
      g.Line(line, m.a, line, m.a + m.stub);
      g.Line(line, m.b, line, m.b - m.stub);
    } else {
      g.Line(m.a, t0, m.a, t1);
      g.Line(m.b, t0, m.b, t1);
      g.Line(m.a, line, m.a + m.stub, line);
      g.Line(m.b, line, m.b - m.stub, line);
    }
    if (!m.text) return;
    // The text sits in the middle of the gap between the stubs, made smaller
    // where it would reach them.
    const double size = g.Font().size, pad = 8;
    // Zone A of face 1 on the top edge runs from 600 to 800 with stubs of 25, so the gap is 625 to
    // 775 and the room 150 - 16 = 134. "12.345" at size 60 is about 160 long and shrinks to about
    // 50; half of 134 is 67, so it starts at 633.
    const double gap0 = std::min(m.a, m.b) + m.stub, gap1 = std::max(m.a, m.b) - m.stub;
    const double fit = FittingSize(*m.text, size, gap1 - gap0 - 2 * pad);
    const double half = TextLength(*m.text, fit) / 2, middle = (gap0 + gap1) / 2;
    g.SetFontSize(fit);
    switch (edge) {
      case Edge::Left: ShowText(g, *m.text, 60, middle - half, 2700); break;
      case Edge::Right:
        // On the right an overall size reads upwards and so starts below the middle, while zone
        // widths read downwards and start above it. The different x makes up for the turned text
        // lying on the other side of its start line.
        ShowText(g, *m.text, overall ? 1940 : 1990, overall ? middle + half : middle - half, overall ? 900 : 2700);
        break;
      case Edge::Top: ShowText(g, *m.text, middle - half, 10, 0); break;
      case Edge::Bottom: ShowText(g, *m.text, middle - half, 1930, 0); break;
    }
    // The fitted size holds for this text alone. The next dimension reads the size from the
    // drawing again, so without this reset one long figure would shrink those that follow.
    g.SetFontSize(size);
  };
  const auto L = std::optional<std::string>(Value3(r.Form.L));
  const auto S = std::optional<std::string>(Value3(r.Form.S));
  std::vector<Dim> sides, ends;
  bool endsOverall = false;
  // The sides list is drawn on the left and right edges, the ends list on the top and bottom. The
  // numbers repeat the strip boundaries of the box table for the same face, and the overall size
  // goes on the walls that have no zones.
  switch (face) {
    case 1:
      sides = {{600, 1400, 250, L}};
      ends = {{600, 800, 25, A}, {800, 1100, 50, B}, {1100, 1400, 50, C}};
      break;
    case 3:
      sides = {{600, 1400, 250, L}};
      ends = {{600, 900, 50, C}, {900, 1200, 50, B}, {1200, 1400, 20, A}};
      break;
    case 2:
      sides = {{600, 800, 25, A}, {800, 1100, 50, B}, {1100, 1400, 50, C}};
      ends = {{600, 1400, 200, S}};
      endsOverall = true;
      break;
    default:
      sides = {{600, 900, 25, C}, {900, 1200, 25, B}, {1200, 1400, 15, A}};
      ends = {{600, 1400, 200, S}};
      endsOverall = true;
      break;
  }
  const bool sidesOverall = !endsOverall;
  // Left, top, right, bottom.
  g.SetFontSize(55);
  for (const Dim& m : sides) dimension(Edge::Left, m, sidesOverall);
  g.SetFontSize(60);
  for (const Dim& m : ends) dimension(Edge::Top, m, endsOverall);
  g.SetFontSize(55);
  for (const Dim& m : sides) dimension(Edge::Right, m, sidesOverall);
  g.SetFontSize(60);
  for (const Dim& m : ends) dimension(Edge::Bottom, m, endsOverall);
}

// ---------------------------------------------------------------- roof dimensions

void DrawRoofDims(Drawing& g, int face, const WindBuildingRecord& b, const PlanDimensions& d) {
  if (face < 1 || face > 4) return;
  const double L = b.Length, S = b.Span;
  const double crosswind = (face == 1 || face == 3) ? L : S;
  // The same capping as in CalcDimensions, here with the height each roof type asks for. With 20
  // across the wind, a height of 5 gives 10 and a height of 12 gives 20.
  auto scale = [&](double h) { return 2 * h >= crosswind ? crosswind : 2 * h; };
  switch (b.RoofType) {
    case 2: {  // curved
      const std::vector<Label> eq = {{"=", 655, 500}, {"=", 788, 500}, {"=", 922, 500},
                                     {"=", 1055, 500}, {"=", 1188, 500}, {"=", 1322, 500}};
      // Figures appear just for the gable faces, as the thirds of the windward edge. On faces 1
      // and 3 the six equal strips carry "=" signs, and along the length the labels are the
      // literal text "S/3".
      const auto third = W(S / 3);
      if (face == 1 || face == 3) {
        DimLine(g, Edge::Top, {600, 733, 867, 1000, 1133, 1267, 1400}, eq, 0);
      } else if (face == 2) {
        DimLine(g, Edge::Top, {600, 867, 1133, 1400}, {{third, 667, 490}, {third, 933, 490}, {third, 1200, 490}}, 0);
        DimLine(g, Edge::Left, {600, 1000, 733, 867, 1400}, {{"S/3", 550, 633}, {"S/3", 550, 767}, {"S/3", 550, 900}}, 2700);
      } else {
        DimLine(g, Edge::Bottom, {600, 867, 1133, 1400}, {{third, 667, 1450}, {third, 933, 1450}, {third, 1200, 1450}}, 0);
        DimLine(g, Edge::Left, {600, 1000, 1133, 1267, 1400}, {{"S/3", 550, 1033}, {"S/3", 550, 1167}, {"S/3", 550, 1300}},
                2700);
      }
      return;
    }
    case 3: {  // hipped
      const double bb = scale(b.ApexHeight);
      const char* p = "0.000";
      switch (face) {
        case 1:
          // Each edge shows the split of the zones that touch it: left the edge strip, top the way
          // across the span, right the hip ends. With L = 20, S = 12 and an apex of 5 the scale is
          // 10: 5, 10, 5 on the left, 1, 5, 1, 5 on top and 1, 18, 1 on the right. Each set adds
          // up to its side.
          DimLine(g, Edge::Left, {600, 867, 1133, 1400},
                  {{W(bb / 2, p), 520, 650}, {WhenAbove(L - bb > 0, L - bb, p), 520, 917}, {W(bb / 2, p), 520, 1183}}, 2700);
          DimLine(g, Edge::Top, {600, 750, 1000, 1150, 1400},
                  {{W(bb / 10, p), 605, 475}, {W(S / 2 - bb / 10, p), 800, 475}, {W(bb / 10, p), 1005, 475},
                   {W(S / 2 - bb / 10, p), 1200, 475}},
                  0);
          DimLine(g, Edge::Right, {600, 725, 1275, 1400},
                  {{W(bb / 10, p), 1475, 730}, {W(L - bb / 5, p), 1475, 1070}, {W(bb / 10, p), 1475, 1395}}, 900);
          break;
        case 2:
          // The windward edge is split into quarters of the span whatever the height is, and only
          // the other two lines depend on the scale. With S = 12, an apex of 5 and L = 20 they
          // read 1, 4, 15 down the length and 1, 10, 1 across the far end.
          DimLine(g, Edge::Top, {600, 820, 1000, 1180, 1400},
                  {{W(S / 4, p), 650, 475}, {W(S / 4, p), 850, 475}, {W(S / 4, p), 1025, 475}, {W(S / 4, p), 1225, 475}}, 0);
          DimLine(g, Edge::Left, {600, 710, 970, 1400},
                  {{W(bb / 10, p), 525, 605}, {W(bb / 2 - bb / 10, p), 525, 800}, {W(L - bb / 2, p), 525, 1100}}, 2700);
          DimLine(g, Edge::Bottom, {600, 750, 1250, 1400},
                  {{W(bb / 10, p), 615, 1475}, {W(S - bb / 5, p), 920, 1475}, {W(bb / 10, p), 1270, 1475}}, 0);
          break;
        case 3:
          DimLine(g, Edge::Left, {600, 725, 1275, 1400},
                  {{W(bb / 10, p), 520, 605}, {W(L - bb / 5, p), 520, 950}, {W(bb / 10, p), 520, 1280}}, 2700);
          DimLine(g, Edge::Top, {600, 850, 1000, 1250, 1400},
                  {{W(S / 2 - bb / 10, p), 670, 475}, {W(bb / 10, p), 870, 475}, {W(S / 2 - bb / 10, p), 1070, 475},
                   {W(bb / 10, p), 1270, 475}},
                  0);
          DimLine(g, Edge::Right, {600, 867, 1133, 1400},
                  {{W(bb / 2, p), 1475, 800}, {WhenAbove(L - bb > 0, L - bb, p), 1475, 1070}, {W(bb / 2, p), 1475, 1330}},
                  900);
          break;
        // Face 4, as other values were turned away at the top. It is face 2 upside down: the
        // quarters move to the bottom edge and the widths along the length come in reverse order.
        default:
          DimLine(g, Edge::Bottom, {600, 820, 1000, 1180, 1400},
                  {{W(S / 4, p), 650, 1475}, {W(S / 4, p), 850, 1475}, {W(S / 4, p), 1025, 1475}, {W(S / 4, p), 1225, 1475}},
                  0);
          DimLine(g, Edge::Left, {600, 1030, 1290, 1400},
                  {{W(L - bb / 2, p), 525, 750}, {W(bb / 2 - bb / 10, p), 525, 1100}, {W(bb / 10, p), 525, 1285}}, 2700);
          DimLine(g, Edge::Top, {600, 750, 1250, 1400},
                  {{W(bb / 10, p), 615, 475}, {W(S - bb / 5, p), 920, 475}, {W(bb / 10, p), 1270, 475}}, 0);
          break;
      }
      return;
    }
    case 4: {  // monopitch
      // Wind onto face 1 is scaled by the eaves height and the other three faces by the apex
      // height, so faces 1 and 3 can print different widths for the same building. With L = 20,
      // eaves of 3 and an apex of 5 the scale is 6 for face 1 and 10 for face 3.
      const double bb = scale(face == 1 ? b.EavesHeight : b.ApexHeight);
      switch (face) {
        case 1:
          DimLine(g, Edge::Left, {600, 850, 1150, 1400},
                  {{W(bb / 2), 520, 680}, {WhenAbove(L > bb, L - bb, "0.##0"), 520, 920}, {W(bb / 2), 520, 1220}}, 2700);
          DimLine(g, Edge::Top, {600, 750, 1400},
                  {{W(bb / 10), 620, 480}, {WhenAbove(bb / 10 < S, S - bb / 10, "0.##0"), 1000, 480}}, 0);
          break;
        case 2:
          DimLine(g, Edge::Left, {600, 750, 1000, 1400},
                  {{W(bb / 10), 520, 605}, {W(bb / 2 - bb / 10), 520, 820}, {WhenAbove(bb / 2 < L, L - bb / 2, "0.##0"), 520, 1100}},
                  2700);
          DimLine(g, Edge::Top, {600, 800, 1200, 1400},
                  {{W(bb / 4), 650, 480}, {WhenAbove(bb / 2 < S, S - bb / 2, "0.##0"), 920, 480}, {W(bb / 4), 1240, 480}}, 0);
          break;
        case 3:
          DimLine(g, Edge::Top, {600, 1250, 1400},
                  {{WhenAbove(bb / 10 < S, S - bb / 10, "0.##0"), 900, 480}, {W(bb / 10), 1260, 480}}, 0);
          DimLine(g, Edge::Right, {600, 850, 1150, 1400},
                  {{W(bb / 2), 1475, 790}, {WhenAbove(L > bb, L - bb, "0.##0"), 1475, 1060}, {W(bb / 2), 1475, 1330}}, 900);
          break;
        default:
          DimLine(g, Edge::Right, {600, 1000, 1250, 1400},
                  {{WhenAbove(bb / 2 < L, L - bb / 2, "0.##0"), 1475, 900}, {W(bb / 2 - bb / 10), 1475, 1190},
                   {W(bb / 10), 1475, 1395}},
                  900);
          DimLine(g, Edge::Bottom, {600, 800, 1200, 1400},
                  {{W(bb / 4), 650, 1480}, {WhenAbove(bb / 2 < S, S - bb / 2, "0.##0"), 920, 1480}, {W(bb / 4), 1240, 1480}}, 0);
          break;
      }
      return;
    }
    case 5: {  // flat
      // Scaled by the eaves height for each face, with corners of a quarter of the scale. With L =
      // 20, S = 10 and eaves of 3 the scale is 6 on face 1: 1.5, 17, 1.5 along the length and 0.6,
      // 2.4, 7 across the span.
      const double bb = scale(b.EavesHeight);
      const char* p = "0.000";
      switch (face) {
        case 1:
          DimLine(g, Edge::Left, {600, 850, 1150, 1400},
                  {{W(bb / 4, p), 525, 670}, {WhenAbove(L - bb / 2 > 0, L - bb / 2, p), 525, 930}, {W(bb / 4, p), 525, 1200}},
                  2700);
          DimLine(g, Edge::Top, {600, 750, 1100, 1400},
                  {{W(bb / 10, p), 610, 475}, {W(bb / 2 - bb / 10, p), 870, 475},
                   {WhenAbove(S - bb / 2 > 0, S - bb / 2, p), 1180, 475}},
                  0);
          break;
        case 2:
          DimLine(g, Edge::Left, {600, 750, 1000, 1400},
                  {{W(bb / 10, p), 525, 615}, {W(bb / 2 - bb / 10, p), 525, 820},
                   {WhenAbove(L - bb / 2 > 0, L - bb / 2, p), 525, 1120}},
                  2700);
          DimLine(g, Edge::Top, {600, 790, 1195, 1400},
                  {{W(bb / 4, p), 635, 475}, {WhenAbove(S - bb / 2 > 0, S - bb / 2, p), 910, 475}, {W(bb / 4, p), 1235, 475}},
                  0);
          break;
        case 3:
          // The labels are listed from the windward edge inwards, here from right to left, while
          // the ticks run from left to right. That is harmless, since each label has its own
          // position.
          DimLine(g, Edge::Top, {600, 900, 1250, 1400},
                  {{W(bb / 10, p), 1260, 475}, {W(bb / 2 - bb / 10, p), 1050, 475},
                   {WhenAbove(S - bb / 2 > 0, S - bb / 2, p), 700, 475}},
                  0);
          DimLine(g, Edge::Right, {600, 855, 1145, 1400},
                  {{W(bb / 4, p), 1475, 800}, {WhenAbove(L - bb / 2 > 0, L - bb / 2, p), 1475, 1070}, {W(bb / 4, p), 1475, 1330}},
                  900);
          break;
        default:
          DimLine(g, Edge::Right, {600, 1000, 1250, 1400},
                  {{WhenAbove(L - bb / 2 > 0, L - bb / 2, p), 1475, 900}, {W(bb / 2 - bb / 10, p), 1475, 1180},
                   {W(bb / 10, p), 1475, 1390}},
                  900);
          DimLine(g, Edge::Bottom, {600, 790, 1195, 1400},
                  {{W(bb / 4, p), 635, 1475}, {WhenAbove(S - bb / 2 > 0, S - bb / 2, p), 910, 1475}, {W(bb / 4, p), 1235, 1475}},
                  0);
          break;
      }
      return;
    }
    default: break;
  }
  // Duopitch, and any other roof type: the widths of CalcDimensions.
  const auto L1 = W(d.RoofDimL1), L2 = W(d.RoofDimL2), L3 = W(d.RoofDimL3), L4 = W(d.RoofDimL4);
  const auto S1 = W(d.RoofDimS1), S2 = W(d.RoofDimS2), S3 = W(d.RoofDimS3), S4 = W(d.RoofDimS4), S5 = W(d.RoofDimS5);
  // Works on a copy of the labels and overrides one coordinate, so the right edge repeats the left
  // one at a new x and the bottom repeats the top at a new y, with the same figures and ticks.
  auto at = [](std::vector<Label> labels, std::optional<double> x, std::optional<double> y) {
    for (Label& l : labels) {
      if (x) l.x = *x;
      if (y) l.y = *y;
    }
    return labels;
  };
  std::vector<double> sideTicks, endTicks;
  std::vector<Label> side, end;
  switch (face) {
    case 1:
    case 3:
      sideTicks = {600, 850, 1150, 1400};
      side = {{L1, 520, 680}, {L2, 520, 920}, {L1, 520, 1220}};
      if (face == 1) {
        endTicks = {600, 750, 1000, 1150, 1400};
        end = {{S1, 620, 480}, {S3, 810, 480}, {S4, 1020, 480}, {S5, 1210, 480}};
      } else {
        // Face 1 mirrored: ticks and widths run the other way, with the windward strip S1 last, at
        // the right.
        endTicks = {600, 850, 1000, 1250, 1400};
        end = {{S5, 670, 480}, {S4, 870, 480}, {S3, 1070, 480}, {S1, 1270, 480}};
      }
      break;
    case 2:
      sideTicks = {600, 750, 1000, 1400};
      side = {{L1, 520, 630}, {L3, 520, 820}, {L4, 520, 1120}};
      endTicks = {600, 800, 1200, 1400};
      end = {{S1, 660, 480}, {S2, 920, 480}, {S1, 1230, 480}};
      break;
    default:
      sideTicks = {600, 1000, 1250, 1400};
      side = {{L4, 520, 750}, {L3, 520, 1050}, {L1, 520, 1255}};
      endTicks = {600, 800, 1200, 1400};
      end = {{S1, 660, 480}, {S2, 920, 480}, {S1, 1230, 480}};
      break;
  }
  DimLine(g, Edge::Left, sideTicks, side, 2700);
  DimLine(g, Edge::Top, endTicks, end, 0);
  DimLine(g, Edge::Right, sideTicks, at(side, 1530, std::nullopt), 2700);
  DimLine(g, Edge::Bottom, endTicks, at(end, std::nullopt, 1470), 0);
}

// ---------------------------------------------------------------- pressures

void DrawWallPressures(Drawing& g, int face, const WindResults& r) {
  g.SetTextColour(colour::Red);
  g.SetFontBold(true);
  // Limits the index before the arrays are read. A face outside 1 to 4 still prints nothing, as
  // the switch has no case for it.
  const auto f = std::size_t(std::max(0, std::min(face, 4)));
  auto put = [&](double v, double x, double y, double angle) { ShowText(g, Value3(v), x, y, angle); };
  switch (face) {
    case 1:
      g.SetFontSize(65);
      put(r.PWindward[f], 300, 950, 2700);
      put(r.PLeeward[f], 1700, 1100, 900);
      g.SetFontSize(60);
      // Both walls along the wind carry the same three values, one row on the upper wall and one
      // on the lower.
      for (double y : {280.0, 1630.0}) {
        put(r.PSideA[f], 630, y, 0);
        put(r.PSideB[f], 880, y, 0);
        put(r.PSideC[f], 1170, y, 0);
      }
      break;
    case 2:
      g.SetFontSize(65);
      put(r.PLeeward[f], 920, 1700, 0);
      put(r.PWindward[f], 920, 230, 0);
      g.SetFontSize(55);
      put(r.PSideA[f], 200, 630, 2700);
      put(r.PSideB[f], 200, 880, 2700);
      put(r.PSideC[f], 200, 1180, 2700);
      put(r.PSideA[f], 1800, 770, 900);
      put(r.PSideB[f], 1800, 1020, 900);
      put(r.PSideC[f], 1800, 1320, 900);
      break;
    case 3:
      g.SetFontSize(65);
      put(r.PLeeward[f], 300, 950, 2700);
      put(r.PWindward[f], 1700, 1100, 900);
      g.SetFontSize(60);
      for (double y : {280.0, 1630.0}) {
        // The wind comes from the right, so A stands rightmost and the places run towards C on the
        // left, matching the strips and letters of this face.
        put(r.PSideA[f], 1230, y, 0);
        put(r.PSideB[f], 980, y, 0);
        put(r.PSideC[f], 680, y, 0);
      }
      break;
    case 4:
      g.SetFontSize(65);
      put(r.PLeeward[f], 920, 230, 0);
      put(r.PWindward[f], 920, 1700, 0);
      g.SetFontSize(55);
      put(r.PSideC[f], 200, 690, 2700);
      put(r.PSideB[f], 200, 990, 2700);
      put(r.PSideA[f], 200, 1240, 2700);
      put(r.PSideC[f], 1800, 820, 900);
      put(r.PSideB[f], 1800, 1120, 900);
      put(r.PSideA[f], 1800, 1370, 900);
      break;
    default:
      break;
  }
  g.SetTextColour(colour::Black);
}

void DrawRoofPressures(Drawing& g, int face, int roofType, const WindResults& r) {
  using windwizard::A;
  using windwizard::AL;
  using windwizard::AU;
  using windwizard::B;
  using windwizard::C;
  using windwizard::D;
  using windwizard::E;
  using windwizard::F;
  using windwizard::G;
  g.SetTextColour(colour::Red);
  g.SetFontBold(true);
  // Curved and hipped roofs have too many zones for figures on the plan; their values are found in
  // the table of DrawZoneDetails.
  if (face >= 1 && face <= 4 && roofType != 2 && roofType != 3) {
    g.SetFontSize(face == 1 || face == 3 ? 55 : 60);
    const double angle = face == 1 ? 2700 : face == 3 ? 900 : 0;
    auto put = [&](double v, double x, double y) { ShowText(g, Value3(v), x, y, angle); };
    const int f = face;
    // Decides which signs are printed. On faces 1 and 3 pitched roofs show both values for A, B
    // and C, the duopitch adds negative values for E, F and G, and a flat roof shows negative
    // values with a positive one for D alone.
    const bool pitched = roofType == 0 || roofType == 1 || roofType == 4;
    const bool duo = roofType == 0 || roofType == 1;
    if (face == 1) {
      if (pitched) {
        put(Pos(r, A, f), 660, 655);
        put(Pos(r, A, f), 660, 1195);
        put(Pos(r, B, f), 660, 940);
        put(Pos(r, C, f), 850, 940);
        put(Neg(r, A, f), 750, 655);
        put(Neg(r, A, f), 750, 1195);
        put(Neg(r, B, f), 750, 940);
        put(Neg(r, C, f), 980, 940);
      }
      if (duo) {
        put(Neg(r, E, f), 1150, 655);
        put(Neg(r, E, f), 1150, 1195);
        put(Neg(r, F, f), 1150, 940);
        put(Neg(r, G, f), 1380, 940);
      }
      if (roofType == 5) {
        put(Neg(r, A, f), 750, 655);
        put(Neg(r, A, f), 750, 1195);
        put(Neg(r, B, f), 750, 940);
        put(Neg(r, C, f), 980, 940);
        put(Pos(r, D, f), 1200, 940);
        put(Neg(r, D, f), 1350, 940);
      }
    } else if (face == 3) {
      if (pitched) {
        put(Pos(r, A, f), 1350, 795);
        put(Neg(r, A, f), 1250, 795);
        put(Pos(r, A, f), 1350, 1335);
        put(Neg(r, A, f), 1250, 1335);
        put(Pos(r, B, f), 1350, 1090);
        put(Neg(r, B, f), 1250, 1090);
        put(Pos(r, C, f), 1140, 1080);
        put(Neg(r, C, f), 1030, 1080);
      }
      if (duo) {
        put(Neg(r, E, f), 855, 795);
        put(Neg(r, E, f), 855, 1335);
        put(Neg(r, F, f), 855, 1090);
        put(Neg(r, G, f), 640, 1090);
      }
      if (roofType == 5) {
        put(Neg(r, A, f), 1250, 795);
        put(Neg(r, A, f), 1250, 1335);
        put(Neg(r, B, f), 1250, 1080);
        put(Neg(r, C, f), 1030, 1080);
        put(Neg(r, D, f), 660, 1080);
        put(Pos(r, D, f), 800, 1080);
      }
    } else {
      const bool top = face == 2;
      // Faces 2 and 4 differ just in height on the plan, so each value has one x and two y places,
      // the first for wind from the top and the second for wind from the bottom.
      auto y = [&](double forTop, double forBottom) { return top ? forTop : forBottom; };
      // The monopitch prints both signs for each of its five zones, with AL and AU in place of two
      // equal A corners. The other types print the negative values, and a flat roof also the
      // positive one of D.
      if (roofType == 4) {
        put(Neg(r, AL, f), 625, y(595, 1250));
        put(Neg(r, AU, f), 1225, y(595, 1250));
        put(Pos(r, AL, f), 640, y(690, 1340));
        put(Pos(r, AU, f), 1240, y(690, 1340));
        put(Neg(r, B, f), 920, y(595, 1250));
        put(Pos(r, B, f), 935, y(690, 1345));
        put(Neg(r, C, f), 920, y(770, 1050));
        put(Pos(r, C, f), 935, y(900, 1170));
        put(Neg(r, D, f), 920, y(1120, 730));
        put(Pos(r, D, f), 935, y(1250, 850));
      } else {
        put(Neg(r, A, f), 625, y(595, 1250));
        put(Neg(r, A, f), 1225, y(595, 1250));
        put(Neg(r, B, f), 920, y(595, 1250));
        put(Neg(r, C, f), 920, y(770, 1050));
        put(Neg(r, D, f), 920, y(1120, 730));
        if (roofType == 5) put(Pos(r, D, f), 935, y(1250, 850));
      }
    }
  }
  g.SetTextColour(colour::Black);
}

// ---------------------------------------------------------------- the plan

void DrawDiagram(Drawing& g, int face, const WindBuildingRecord& b, const WindResults& r, PlanDimensions& d) {
  // The bounds come first because each later coordinate is in these units.
  g.SetBounds(0, 0, 2000, 2000);
  g.SetPenStyle(platform::PenStyle::Solid);
  g.SetBrushColour(colour::Background);
  g.Clear();
  // The grey of the plan's background.
  g.SetPenColour(colour::Background);
  g.Rectangle(0, 0, 2000, 2000);
  g.SetPenColour(colour::Black);
  // Has to run before the two dimension steps, which print from d. The caller gets the same widths
  // back through d.
  CalcDimensions(face, r, d);
  DrawWallZones(g, face);
  DrawRoofZones(g, face, b.RoofType);
  DrawCentreLine(g, b.RoofType);
  DrawWallLettering(g, face);
  DrawRoofLettering(g, face, b.RoofType);
  DrawWallDims(g, face, r, d);
  DrawRoofDims(g, face, b, d);
  DrawWallPressures(g, face, r);
  DrawRoofPressures(g, face, b.RoofType, r);
}

// ---------------------------------------------------------------- compass

void DrawCompassRing(Drawing& g) {
  g.SetBounds(0, 0, 1500, 1500);
  g.SetPenColour(platform::Rgb(128, 128, 128));
  g.SetBrushColour(platform::Rgb(170, 170, 170));
  g.Circle(750, 750, 740);
  g.SetBrushColour(platform::Rgb(255, 255, 255));
  g.Circle(750, 750, 660);
  // Eight marks, 45 degrees apart, clockwise from the top. They run from radius 665 to 735 and so
  // stay inside the grey band between 660 and 740; k = 2 gives the one at the right, from x = 1415
  // to 1485 at y = 750.
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4, s = std::sin(a), c = std::cos(a);
    g.Line(750 + 665 * s, 750 - 665 * c, 750 + 735 * s, 750 - 735 * c);
  }
  // The "N" goes in the band outside the disc that DrawCompass paints white
  // at every redraw.
  g.SetTextColour(platform::Rgb(0, 0, 0));
  g.SetFontName("Arial");
  g.SetFontSize(110);
  g.SetFontBold(true);
  g.SetTextAngle(0);
  g.SetTextPosition(710, 120);
  g.Text("N");
}

void DrawCompass(Drawing& g, double degrees) {
  // Angles run clockwise from the top: 0 degrees puts p2 at (750, 450), straight above the centre,
  // and 90 degrees puts it at (1050, 750), to the right. The bounds are not set here, so
  // DrawCompassRing must have prepared the drawing.
  const double t = degrees * kPi / 180, s = std::sin(t), k = std::cos(t);
  using P = platform::DrawPoint;
  auto add = [](P a, double f, P dir) { return P{a.x + f * dir.x, a.y + f * dir.y}; };
  g.SetBrushColour(platform::Rgb(255, 255, 255));
  g.SetPenColour(platform::Rgb(255, 255, 255));
  // Wipes the previous needle before the new one is drawn. The radius of 460 covers the needle at
  // any angle, as its tip reaches 440 from the centre, and the white pen keeps the disc from
  // leaving an outline.
  g.Circle(750, 750, 460);
  const P p1{750 - 300 * s, 750 + 300 * k}, p2{750 + 300 * s, 750 - 300 * k};
  const P across{k, s}, up{s, -k};
  g.SetPenColour(colour::Black);
  g.SetBrushColour(colour::Red);
  // The body is two rectangles meeting along the line from p1 to p2. At 0 degrees the red one lies
  // to the right of it and the blue one to the left.
  g.Polygon({p1, add(p1, 150, across), add(p2, 150, across), p2, p1});
  g.SetBrushColour(platform::Rgb(0, 0, 255));
  g.Polygon({p1, add(p1, -150, across), add(p2, -150, across), p2, p1});
  const P shaftEnd = add(p2, 120, up);
  g.Line(p2.x, p2.y, shaftEnd.x, shaftEnd.y);
  g.SetBrushColour(colour::Black);
  const P tip = add(p2, 140, up);
  const double a30 = 30 * kPi / 180;
  // The two barbs are 90 long and lean 30 degrees off the shaft. At 0 degrees the tip is (750,
  // 310) and the barbs end 45 to either side and about 78 below it; the shaft's end, 20 behind the
  // tip, makes the notch.
  g.Polygon({shaftEnd, P{tip.x + 90 * std::sin(a30 - t), tip.y + 90 * std::cos(a30 - t)},
             P{tip.x - 90 * std::sin(a30 + t), tip.y + 90 * std::cos(a30 + t)}, tip});
}

// ---------------------------------------------------------------- zone details

std::string DrawZoneDetails(Drawing& g, const std::string& kind, const WindBuildingRecord& b, const WindResults& r) {
  g.SetBounds(0, 0, 1000, 1000);
  g.SetFontName("Arial");
  g.SetFontSize(75);
  g.SetFontBold(false);
  g.SetPenColour(colour::Black);
  g.SetPenStyle(platform::PenStyle::Solid);
  g.SetTextColour(colour::Black);
  g.SetTextAngle(0);
  // A selected face outside 1 to 4 is moved to the nearest valid one, so the pressure arrays below
  // are read with a usable index.
  const int f = std::clamp<int>(b.SelectedFace, 1, 4);
  if (kind == "Roof") {
    g.Clear();
    auto text = [&](const std::string& t, double x, double y) {
      g.SetTextPosition(x, y);
      g.Text(t);
    };
    text("Face " + std::to_string(f), 10, 10);
    text("Zone", 10, 100);
    text("P+", 250, 100);
    text("P-", 500, 100);
    std::vector<Zone> zones = {windwizard::A, windwizard::B, windwizard::C};
    const bool curved = b.RoofType == 2, hipped = b.RoofType == 3;
    if (curved) zones.push_back(windwizard::D);
    zones.push_back(windwizard::E);
    if (curved || (hipped && (f == 1 || f == 3))) zones.push_back(windwizard::F);
    if (hipped) {
      zones.insert(zones.end(), {windwizard::G, windwizard::H, windwizard::I});
      if (f == 2 || f == 4) zones.push_back(windwizard::J);
    }
    double y = 200;
    for (Zone z : zones) {
      text(windwizard::ZoneName(z), 10, y);
      const double pos = Pos(r, z, f), neg = Neg(r, z, f);
      // A value of exactly zero leaves its cell blank, though the zone's name is still written and
      // the row still takes its 90 units.
      if (pos != 0) text(platform::FormatPattern(pos, "0.000"), 210, y);
      if (neg != 0) text(platform::FormatPattern(neg, "0.000"), 450, y);
      y += 90;
    }
    return "Roof Zone Details";
  }
  // An unknown kind returns without clearing, so an earlier picture stays, but the bounds, font
  // and pen have already been changed.
  if (kind != "Parapet") return "Roof Zone Details";
  g.Clear();
  auto strip = [&](double y, int face, double sign) {
    const auto k = std::size_t(face);
    g.SetTextColour(colour::Black);
    g.SetFontName("Arial");
    g.SetFontSize(75);
    g.SetFontBold(true);
    struct Z {
      DrawColour c;
      double x1, x2, letterX;
      const char* letter;
    };
    for (const Z& z : {Z{colour::ZoneA, 120, 270, 180, "A"}, Z{colour::ZoneB, 270, 470, 355, "B"}, Z{colour::ZoneC, 470, 720, 570, "C"}}) {
      g.SetBrushColour(z.c);
      g.Rectangle(z.x1, y + 50, z.x2, y + 200);
      g.SetTextPosition(z.letterX, y + 60);
      g.Text(z.letter);
    }
    g.SetFontBold(false);
    g.SetTextPosition(740, y + 90);
    g.Text("Face " + std::to_string(face));
    g.SetTextColour(colour::Red);
    g.SetFontSize(60);
    g.SetFontBold(true);
    // A sign of -1 turns the stored values round, which is how the face opposite the selected one
    // is shown.
    const double values[3] = {sign * r.ParapetPA[k], sign * r.ParapetPB[k], sign * r.ParapetPC[k]};
    const double xs[3] = {135, 320, 540}, ends[3] = {270, 470, 720};
    for (int i = 0; i < 3; ++i) {
      // Smaller where the value would run out of its zone's box.
      const std::string text = platform::FormatPattern(values[i], "0.000");
      // Zone A leaves 270 - 135 - 8 = 127 units. "1.234" at size 60 is about 130.5 long, so it is
      // written at about 58.4. The wider boxes of B and C shrink a text less or not at all.
      g.SetFontSize(FittingSize(text, 60, ends[i] - xs[i] - 8));
      g.SetTextPosition(xs[i], y + 130);
      g.Text(text);
    }
    // The widths written by dims set no size of their own, so they depend on this one and not on
    // the last fitted size.
    g.SetFontSize(60);
  };
  auto dims = [&](double y, double h) {
    g.SetTextColour(colour::Black);
    // Four pieces of one line with gaps between them, where the three widths are written.
    for (const auto& [x1, x2] : {std::pair{120.0, 135.0}, {260.0, 295.0}, {445.0, 510.0}, {675.0, 720.0}})
      g.Line(x1, y + 240, x2, y + 240);
    for (double x : {120.0, 270.0, 470.0, 720.0}) g.Line(x, y + 225, x, y + 255);
    // The zone widths grow with the parapet height: 1.5 gives 0.45, 2.55 and 5.55. The boxes above
    // keep their drawn size.
    const double widths[3] = {0.3 * h, 1.7 * h, 3.7 * h};
    const double xs[3] = {150, 320, 540};
    for (int i = 0; i < 3; ++i) {
      g.SetTextPosition(xs[i], y + 210);
      g.Text(platform::FormatPattern(widths[i], "0.000"));
    }
  };
  // The selected face as it is, the opposite one as suction.
  auto pair = [&](int first, int second, double h) {
    // The lower face number is always the upper strip, whichever of the two is selected. The
    // widths go once, below the second strip, and hold for both.
    strip(200, first, f == first ? 1 : -1);
    strip(400, second, f == second ? 1 : -1);
    dims(400, h);
  };
  // A pair is drawn only if its parapets are switched on and the selected face belongs to it.
  // Otherwise the picture stays empty, still with its caption.
  if (b.SideParapets == 1 && (f == 1 || f == 3)) pair(1, 3, b.SideParapetH);
  if (b.GableParapets == 1 && (f == 2 || f == 4)) pair(2, 4, b.GableParapetH);
  return "Parapet Zone Details";
}

}  // namespace windresults
