#include "windresults/windplan.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "windresults/ui/frmWindPopUp.h"
#include "windresults/ui/planfaceoptions.h"

namespace {

using namespace windresults;
using platform::DrawKind;
using windwizard::WindResults;
using windwizard::Zone;

// A 30 x 20 m building with eaves 6 m and apex 8 m; every pressure set to a
// value that names its array, zone and face, so the texts show which value
// went where: roof zone z (A 0, AU 1, AL 2, B 3, C 4, D 5, E 6, F 7, G 8) of
// face f is +-(10 + z + f/100).
struct Fixture {
  WindBuildingRecord b;
  WindResults r;
  Fixture(int roofType) {
    b.RoofType = std::int16_t(roofType);
    b.Length = 30;
    b.Span = 20;
    b.EavesHeight = 6;
    b.ApexHeight = 8;
    r.Form.L = 30;
    r.Form.S = 20;
    r.Form.H = 6;
    r.Form.ApexHeight = 8;
    for (int f = 1; f <= 4; ++f) {
      const auto k = std::size_t(f);
      r.PWindward[k] = 0.1 * f;
      r.PLeeward[k] = -0.2 * f;
      r.PSideA[k] = -1.0 - f / 100.0;
      r.PSideB[k] = -0.8 - f / 100.0;
      r.PSideC[k] = -0.5 - f / 100.0;
      for (int z = 0; z < windwizard::kZones; ++z) {
        r.RoofPNeg[std::size_t(z)][k] = -(10 + z) - f / 100.0;
        r.RoofPPos[std::size_t(z)][k] = (10 + z) + f / 100.0;
      }
    }
  }
};

std::vector<std::string> Texts(const platform::Drawing& g, platform::DrawColour colour) {
  std::vector<std::string> texts;
  for (const auto& item : g.Items())
    if (item.kind == DrawKind::Text && item.textColour == colour) texts.push_back(item.text);
  return texts;
}

int Count(const platform::Drawing& g, DrawKind kind) {
  return int(std::count_if(g.Items().begin(), g.Items().end(), [&](const auto& i) { return i.kind == kind; }));
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(WindPlan, ZoneWidths) {
  Fixture x(0);
  PlanDimensions d;
  CalcDimensions(1, x.r, d);
  EXPECT_DOUBLE_EQ(d.WallZoneA, 2.4);
  EXPECT_DOUBLE_EQ(d.WallZoneB, 9.6);
  EXPECT_DOUBLE_EQ(d.WallZoneC, 8);
  EXPECT_DOUBLE_EQ(d.RoofDimL1, 8);
  EXPECT_DOUBLE_EQ(d.RoofDimL2, 14);
  EXPECT_DOUBLE_EQ(d.RoofDimS1, 1.6);
  EXPECT_DOUBLE_EQ(d.RoofDimS3, 8.4);
  CalcDimensions(2, x.r, d);
  EXPECT_DOUBLE_EQ(d.WallZoneA, 3.2);
  EXPECT_DOUBLE_EQ(d.WallZoneB, 12.8);
  EXPECT_DOUBLE_EQ(d.WallZoneC, 14);
  EXPECT_DOUBLE_EQ(d.RoofDimL1, 1.6);
  EXPECT_DOUBLE_EQ(d.RoofDimL3, 6.4);
  EXPECT_DOUBLE_EQ(d.RoofDimL4, 22);
  EXPECT_DOUBLE_EQ(d.RoofDimS1, 5);
  EXPECT_DOUBLE_EQ(d.RoofDimS2, 10);
  EXPECT_DOUBLE_EQ(d.RoofDimS3, 8.4);  // kept from the face-1 drawing
  // A wall shallower than zone A is zone A alone; no negative width.
  x.r.Form.S = 2;
  CalcDimensions(1, x.r, d);
  EXPECT_DOUBLE_EQ(d.WallZoneA, 2);
  EXPECT_EQ(d.WallZoneB, 0);
  EXPECT_FALSE(d.WallZoneBShown);
}

// Every roof type and face: the zones, letters and red pressure texts.
TEST(WindPlan, EveryRoofTypeAndFace) {
  struct Case {
    int roof, face;
    int rectangles;     // walls 8 + background 1 + roof zones
    bool centreLine;
    std::vector<std::string> letters;  // roof letters expected among the black texts
    std::vector<std::string> red;      // some of the red texts
    std::vector<std::string> notRed;   // red texts that must not be there
  };
  const Case cases[] = {
      {0, 1, 9 + 8, true, {"E", "F", "G"}, {"0.100", "-0.200", "-1.010", "10.010", "-16.010", "-18.010"}, {}},
      {1, 3, 9 + 8, true, {"E", "G"}, {"0.300", "-0.600", "10.030", "-16.030"}, {}},
      {0, 2, 9 + 5, true, {"D"}, {"-15.020", "-10.020"}, {"10.020"}},
      {4, 2, 9 + 5, false, {"AL", "AU"}, {"-12.020", "-11.020", "12.020", "11.020", "15.020"}, {}},
      {4, 1, 9 + 4, false, {"C"}, {"10.010", "-14.010"}, {"-16.010"}},
      {5, 1, 9 + 5, false, {"D"}, {"15.010", "-15.010", "-14.010"}, {"10.010"}},
      {5, 4, 9 + 5, false, {"D"}, {"15.040", "-15.040"}, {}},
      {2, 1, 9 + 6, true, {"A", "F"}, {"0.100"}, {"-10.010"}},
      {2, 2, 9 + 7, true, {"B", "F"}, {"0.200"}, {"-10.020"}},
      {3, 3, 9 + 12, true, {"H", "I", "F"}, {"0.300"}, {"-10.030"}},
      {3, 4, 9 + 11, true, {"J"}, {"0.400"}, {"-10.040"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("roof " + std::to_string(c.roof) + " face " + std::to_string(c.face));
    Fixture x(c.roof);
    platform::Drawing g;
    PlanDimensions d;
    DrawDiagram(g, c.face, x.b, x.r, d);
    EXPECT_EQ(Count(g, DrawKind::Rectangle), c.rectangles);
    const bool line = std::any_of(g.Items().begin(), g.Items().end(), [](const auto& i) {
      return i.kind == DrawKind::Line && i.pen.colour == colour::CentreLine && i.pen.style == platform::PenStyle::Dot;
    });
    EXPECT_EQ(line, c.centreLine);
    const auto black = Texts(g, colour::Black);
    EXPECT_TRUE(Has(black, "PRESSURE"));
    EXPECT_TRUE(Has(black, "SUCTION"));
    for (const auto& l : c.letters) EXPECT_TRUE(Has(black, l)) << l;
    const auto red = Texts(g, colour::Red);
    for (const auto& t : c.red) EXPECT_TRUE(Has(red, t)) << t;
    for (const auto& t : c.notRed) EXPECT_FALSE(Has(red, t)) << t;
    for (const auto& t : red) EXPECT_NE(t.find('.'), std::string::npos) << t;  // every pressure in "0.##0"
    // No width is printed negative.
    for (const auto& t : black) EXPECT_NE(t.rfind('-', 0), 0u) << t;
  }
}

TEST(WindPlan, DimensionsOfTheBranches) {
  Fixture x(0);
  platform::Drawing g;
  PlanDimensions d;
  DrawDiagram(g, 1, x.b, x.r, d);
  auto black = Texts(g, colour::Black);
  for (const char* t : {"30.000", "2.400", "9.600", "8.000", "14.000", "1.600", "8.400"}) EXPECT_TRUE(Has(black, t)) << t;
  // Hipped face 2 of a building twice as wide as long: L - b/2 would be
  // negative and is not written.
  Fixture wide(3);
  wide.b.Length = 10;
  wide.b.Span = 30;
  wide.b.ApexHeight = 20;
  wide.r.Form.L = 10;
  wide.r.Form.S = 30;
  platform::Drawing h;
  DrawDiagram(h, 2, wide.b, wide.r, d);
  black = Texts(h, colour::Black);
  EXPECT_TRUE(Has(black, "7.500"));    // S/4
  EXPECT_FALSE(Has(black, "-5.000"));  // 10 - 30/2
  // Curved face 2: the S/3 value on the top line, the literal on the left.
  Fixture curved(2);
  platform::Drawing c;
  DrawDiagram(c, 2, curved.b, curved.r, d);
  black = Texts(c, colour::Black);
  EXPECT_TRUE(Has(black, "6.667"));
  EXPECT_TRUE(Has(black, "S/3"));
  DrawDiagram(c, 1, curved.b, curved.r, d);
  black = Texts(c, colour::Black);
  EXPECT_EQ(std::count(black.begin(), black.end(), "="), 6);
}

// Coordinates strictly inside the roof square, rounded to whole plan units.
struct Marks {
  std::set<long> x, y;
};

// The ticks of the roof dimension lines: 30 units across a line at 550 or
// 1450.
Marks RoofTicks(const platform::Drawing& g) {
  Marks m;
  auto inside = [](double v) { return v > 600.5 && v < 1399.5; };
  for (const auto& i : g.Items()) {
    if (i.kind != DrawKind::Line) continue;
    const auto a = i.points[0], b = i.points[1];
    const double midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
    const bool onLine = [](double v) { return std::abs(v - 550) < 1e-9 || std::abs(v - 1450) < 1e-9; }(a.y == b.y ? midX : midY);
    if (a.y == b.y && std::abs(std::abs(b.x - a.x) - 30) < 1e-9 && onLine && inside(a.y)) m.y.insert(std::lround(a.y));
    if (a.x == b.x && std::abs(std::abs(b.y - a.y) - 30) < 1e-9 && onLine && inside(a.x)) m.x.insert(std::lround(a.x));
  }
  return m;
}

// The boundaries of the roof pattern that run along an axis.
Marks PatternBoundaries(const platform::Drawing& g) {
  Marks m;
  auto inside = [](double v) { return v > 600.5 && v < 1399.5; };
  for (const auto& i : g.Items()) {
    std::vector<platform::DrawPoint> corners = i.points;
    if (i.kind == DrawKind::Rectangle)
      corners = {i.points[0], {i.points[1].x, i.points[0].y}, i.points[1], {i.points[0].x, i.points[1].y}};
    else if (i.kind != DrawKind::Polygon)
      continue;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const auto a = corners[k], b = corners[(k + 1) % corners.size()];
      if (a.x == b.x && inside(a.x)) m.x.insert(std::lround(a.x));
      if (a.y == b.y && inside(a.y)) m.y.insert(std::lround(a.y));
    }
  }
  return m;
}

// The curved and hipped zone patterns have their boundaries where the roof
// dimension lines tick, so each width labels its own zone.
TEST(WindPlan, RoofPatternBoundariesFallOnTheDimensionTicks) {
  struct Case {
    int roof, face;
    Marks ticks;           // as the dimension lines place them
    std::set<long> freeY;  // a boundary the lines leave undimensioned
  };
  const Case cases[] = {
      {2, 1, {{733, 867, 1000, 1133, 1267}, {}}, {}},
      {2, 3, {{733, 867, 1000, 1133, 1267}, {}}, {}},
      {2, 2, {{867, 1133}, {733, 867, 1000}}, {1200}},
      {2, 4, {{867, 1133}, {1000, 1133, 1267}}, {800}},
      {3, 1, {{750, 1000, 1150}, {725, 867, 1133, 1275}}, {}},
      {3, 3, {{850, 1000, 1250}, {725, 867, 1133, 1275}}, {}},
      {3, 2, {{750, 820, 1000, 1180, 1250}, {710, 970}}, {}},
      {3, 4, {{750, 820, 1000, 1180, 1250}, {1030, 1290}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("roof " + std::to_string(c.roof) + " face " + std::to_string(c.face));
    Fixture x(c.roof);
    platform::Drawing dims, zones;
    PlanDimensions d;
    CalcDimensions(c.face, x.r, d);
    DrawRoofDims(dims, c.face, x.b, d);
    const Marks ticks = RoofTicks(dims);
    EXPECT_EQ(ticks.x, c.ticks.x);
    EXPECT_EQ(ticks.y, c.ticks.y);
    DrawRoofZones(zones, c.face, c.roof);
    Marks bounds = PatternBoundaries(zones);
    for (long y : c.freeY) EXPECT_EQ(bounds.y.erase(y), 1u) << y;
    EXPECT_EQ(bounds.x, ticks.x);
    EXPECT_EQ(bounds.y, ticks.y);
    // Every zone of the face carries its letter inside the square.
    for (const auto& i : zones.Items())
      if (i.kind == DrawKind::Text) {
        EXPECT_GT(i.points[0].x, 600);
        EXPECT_LT(i.points[0].x, 1400);
        EXPECT_GT(i.points[0].y, 600);
        EXPECT_LT(i.points[0].y, 1400);
      }
  }
}

// The length of a text as the drawing renders it: the font's line height is
// the size, Arial bold.
double RenderedLength(const std::string& text, double size) {
  QFont font("Arial");
  font.setBold(true);
  font.setPixelSize(100);
  font.setPixelSize(int(std::lround(size * 100 / QFontMetricsF(font).height())));
  return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
}

// Each wall dimension's text stays in the gap between its stubs, clear of
// the ticks, however long the number.
TEST(WindPlan, WallDimensionTextsStayBetweenTheirStubs) {
  struct Segment {
    double a, b, stub;
  };
  const std::vector<Segment> chain1 = {{600, 800, 25}, {800, 1100, 50}, {1100, 1400, 50}};
  const std::vector<Segment> chain3 = {{600, 900, 50}, {900, 1200, 50}, {1200, 1400, 20}};
  const std::vector<Segment> chain4 = {{600, 900, 25}, {900, 1200, 25}, {1200, 1400, 15}};
  const std::vector<Segment> length = {{600, 1400, 250}}, span = {{600, 1400, 200}};
  const struct {
    int face;
    std::vector<Segment> sides, ends;  // along y (left, right), along x (top, bottom)
  } faces[] = {{1, length, chain1}, {2, chain1, span}, {3, length, chain3}, {4, chain4, span}};
  Fixture x(0);
  x.r.Form.L = 123.456;  // long texts: 123.456, 107.456, ...
  x.r.Form.S = 111.111;
  x.r.Form.H = 8.125;
  x.r.Form.ApexHeight = 8.125;
  for (const auto& f : faces) {
    SCOPED_TRACE("face " + std::to_string(f.face));
    platform::Drawing g;
    PlanDimensions d;
    CalcDimensions(f.face, x.r, d);
    DrawWallDims(g, f.face, x.r, d);
    int texts = 0;
    for (const auto& i : g.Items()) {
      if (i.kind != DrawKind::Text) continue;
      ++texts;
      const double length = RenderedLength(i.text, i.font.size);
      const bool alongY = i.angle == 270 || i.angle == 90;
      // Reading down from the anchor, or up from it.
      const double start = alongY ? (i.angle == 90 ? i.points[0].y - length : i.points[0].y) : i.points[0].x;
      const auto& segments = alongY ? f.sides : f.ends;
      const double middle = start + length / 2;
      const auto seg = std::find_if(segments.begin(), segments.end(),
                                    [&](const Segment& s) { return middle > s.a && middle < s.b; });
      ASSERT_NE(seg, segments.end()) << i.text;
      EXPECT_GE(start, seg->a + seg->stub) << i.text;
      EXPECT_LE(start + length, seg->b - seg->stub) << i.text;
    }
    EXPECT_EQ(texts, 2 * int(f.sides.size() + f.ends.size()));
  }
}

// The parapet values stay inside their zone boxes, however long, and the
// centre line runs over the roof only, clear of the wall texts.
TEST(WindPlan, ParapetValuesInTheirBoxesAndTheRidgeOverTheRoof) {
  Fixture x(0);
  x.b.SideParapets = 1;
  x.b.SideParapetH = 1.2;
  x.b.SelectedFace = 1;
  x.r.ParapetPA = {0, -11.756, 0, 1.756, 0};
  x.r.ParapetPB = {0, -1.25, 0, -21.25, 0};
  x.r.ParapetPC = {0, -0.75, 0, 0.75, 0};
  platform::Drawing g;
  DrawZoneDetails(g, "Parapet", x.b, x.r);
  int values = 0;
  for (const auto& i : g.Items()) {
    if (i.kind != DrawKind::Text || i.textColour != colour::Red) continue;
    ++values;
    const double x0 = i.points[0].x, end = x0 < 270 ? 270 : x0 < 470 ? 470 : 720;
    EXPECT_LE(x0 + RenderedLength(i.text, i.font.size), end) << i.text;
  }
  EXPECT_EQ(values, 6);
  for (int face = 1; face <= 4; ++face) {
    platform::Drawing plan;
    PlanDimensions d;
    DrawDiagram(plan, face, x.b, x.r, d);
    int lines = 0;
    for (const auto& i : plan.Items())
      if (i.kind == DrawKind::Line && i.pen.colour == colour::CentreLine) {
        ++lines;
        EXPECT_EQ(i.points[0].y, 600);
        EXPECT_EQ(i.points[1].y, 1400);
      }
    EXPECT_EQ(lines, 1);
  }
}

// The compass's "N" stays on show when the building is turned again: it
// lies in the band between the disc each redraw paints white and the ring.
TEST(WindPlan, CompassKeepsItsNorthMarkAfterARedraw) {
  platform::Drawing g;
  DrawCompassRing(g);
  for (double degrees : {0.0, 45.0, 180.0, 0.0}) DrawCompass(g, degrees);
  const auto n = std::find_if(g.Items().begin(), g.Items().end(),
                              [](const auto& i) { return i.kind == DrawKind::Text && i.text == "N"; });
  ASSERT_NE(n, g.Items().end());
  // Its box (a capital is about as wide as 0.8 of its height) lies between
  // the disc (radius 460) and the inside of the ring (660).
  const double x0 = n->points[0].x, y0 = n->points[0].y, x1 = x0 + 0.8 * n->font.size, y1 = y0 + n->font.size;
  for (const auto& [px, py] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
    const double r = std::hypot(px - 750, py - 750);
    EXPECT_GT(r, 460);
    EXPECT_LT(r, 660);
  }
  // And it is there on the picture after the redraws: dark pixels in its box.
  const QImage image = platform::RenderToImage(g, 300, 300);
  int dark = 0;
  for (int y = int(y0 / 5); y < int(y1 / 5); ++y)
    for (int x = int(x0 / 5); x < int(x1 / 5); ++x) dark += qGray(image.pixel(x, y)) < 80;
  EXPECT_GT(dark, 15);
}

TEST(WindPlan, Compass) {
  struct Case {
    double degrees;
    platform::DrawPoint tip, redCorner;
  };
  // At 0 the arrow points up, at 90 right; the red half lies on the face-3 side.
  const double s45 = std::sin(M_PI / 4), c45 = std::cos(M_PI / 4);
  const double s200 = std::sin(200 * M_PI / 180), c200 = std::cos(200 * M_PI / 180);
  const Case cases[] = {
      {0, {750, 310}, {900, 1050}},
      {45, {750 + 440 * s45, 750 - 440 * c45}, {750 - 300 * s45 + 150 * c45, 750 + 300 * c45 + 150 * s45}},
      {200, {750 + 440 * s200, 750 - 440 * c200}, {750 - 300 * s200 + 150 * c200, 750 + 300 * c200 + 150 * s200}},
  };
  for (const Case& c : cases) {
    platform::Drawing g;
    DrawCompassRing(g);
    DrawCompass(g, c.degrees);
    const auto& items = g.Items();
    const auto& red = items[items.size() - 4];
    ASSERT_EQ(red.kind, DrawKind::Polygon);
    EXPECT_EQ(red.brush.colour, colour::Red);
    EXPECT_NEAR(red.points[1].x, c.redCorner.x, 1e-9) << c.degrees;
    EXPECT_NEAR(red.points[1].y, c.redCorner.y, 1e-9) << c.degrees;
    const auto& head = items.back();
    EXPECT_NEAR(head.points[3].x, c.tip.x, 1e-9) << c.degrees;
    EXPECT_NEAR(head.points[3].y, c.tip.y, 1e-9) << c.degrees;
  }
  // The barbs at 0 degrees.
  platform::Drawing g;
  DrawCompass(g, 0);
  EXPECT_NEAR(g.Items().back().points[1].x, 795.0, 0.05);
  EXPECT_NEAR(g.Items().back().points[1].y, 387.9, 0.05);
  EXPECT_NEAR(g.Items().back().points[2].x, 705.0, 0.05);
}

TEST(WindPlan, ZoneDetails) {
  Fixture hipped(3);
  hipped.b.SelectedFace = 2;
  hipped.r.RoofPPos[windwizard::A][2] = 0;  // an empty cell
  platform::Drawing g;
  EXPECT_EQ(DrawZoneDetails(g, "Roof", hipped.b, hipped.r), "Roof Zone Details");
  auto texts = Texts(g, colour::Black);
  EXPECT_TRUE(Has(texts, "Face 2"));
  EXPECT_TRUE(Has(texts, "J"));
  EXPECT_FALSE(Has(texts, "F"));
  EXPECT_FALSE(Has(texts, "10.020"));  // zero: an empty cell
  EXPECT_TRUE(Has(texts, "-10.020"));
  hipped.b.SelectedFace = 1;
  DrawZoneDetails(g, "Roof", hipped.b, hipped.r);
  texts = Texts(g, colour::Black);
  EXPECT_TRUE(Has(texts, "F"));
  EXPECT_FALSE(Has(texts, "J"));

  // Parapets: face 3 selected, side parapets: face 1 negated above.
  Fixture x(0);
  x.b.SideParapets = 1;
  x.b.SideParapetH = 1;
  x.b.SelectedFace = 3;
  x.r.ParapetPA = {0, 3.4, 0, 2.1, 0};
  EXPECT_EQ(DrawZoneDetails(g, "Parapet", x.b, x.r), "Parapet Zone Details");
  const auto red = Texts(g, colour::Red);
  ASSERT_EQ(red.size(), 6u);
  EXPECT_EQ(red[0], "-3.400");
  EXPECT_EQ(red[3], "2.100");
  EXPECT_EQ(red[1], "0.000");  // zero is written
  texts = Texts(g, colour::Black);
  EXPECT_TRUE(Has(texts, "1.700"));  // 1.7 h
  // Only gable parapets with face 1: an empty drawing.
  x.b.SideParapets = 0;
  x.b.GableParapets = 1;
  x.b.SelectedFace = 1;
  DrawZoneDetails(g, "Parapet", x.b, x.r);
  EXPECT_TRUE(g.Items().empty());
}

// The face options stand at the side of the plan whose wall they name, and
// take the focus in the order of the faces.
TEST(WindPlan, FaceOptionsOnThePlansEdges) {
  QWidget page;
  auto* plan = new platform::DrawSurface(&page);
  plan->setMinimumSize(300, 300);
  std::array<QRadioButton*, 4> options{};
  for (int i = 0; i < 4; ++i) options[std::size_t(i)] = new QRadioButton(QString("Face &%1").arg(i + 1), &page);
  page.setLayout(PlanWithFaceOptions(plan, options));
  ASSERT_TRUE(ShowActive(page));
  const QRect r = plan->geometry();
  auto centre = [&](int i) { return options[std::size_t(i)]->geometry().center(); };
  EXPECT_LT(options[0]->geometry().right(), r.left());  // face 1 left
  EXPECT_NEAR(centre(0).y(), r.center().y(), 2);
  EXPECT_LT(options[1]->geometry().bottom(), r.top());  // face 2 top
  EXPECT_NEAR(centre(1).x(), r.center().x(), 2);
  EXPECT_GT(options[2]->geometry().left(), r.right());  // face 3 right
  EXPECT_NEAR(centre(2).y(), r.center().y(), 2);
  EXPECT_GT(options[3]->geometry().top(), r.bottom());  // face 4 bottom
  EXPECT_NEAR(centre(3).x(), r.center().x(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(options[std::size_t(i)]->nextInFocusChain(), options[std::size_t(i + 1)]);
}

// Pictures of the plan for every roof type, and the pop-ups, to look at.
TEST(WindPlan, Pictures) {
  if (!std::getenv("PURLEX_GRAB_DIR")) GTEST_SKIP();
  static const char* const names[6] = {"duopitch", "negative", "curved", "hipped", "monopitch", "flat"};
  for (int roof = 0; roof < 6; ++roof)
    for (int face : {1, 2}) {
      Fixture x(roof);
      platform::DrawSurface s;
      s.resize(600, 600);
      s.SetScaleMode(platform::DrawScaleMode::KeepRatio);
      PlanDimensions d;
      DrawDiagram(s.Draw(), face, x.b, x.r, d);
      testenv::Grab(&s, std::string("plan_") + names[roof] + "_face" + std::to_string(face));
    }
  Fixture hipped(3);
  hipped.b.SelectedFace = 1;
  frmWindPopUp roof("Roof", hipped.b, hipped.r);
  ASSERT_TRUE(ShowActive(roof));
  testenv::Grab(&roof, "popup_roof");
  Fixture x(0);
  x.b.SideParapets = 1;
  x.b.SideParapetH = 1.2;
  x.b.SelectedFace = 1;
  x.r.ParapetPA = {0, 3.06, 0, 2.8, 0};
  frmWindPopUp parapet("Parapet", x.b, x.r);
  ASSERT_TRUE(ShowActive(parapet));
  testenv::Grab(&parapet, "popup_parapet");
  platform::DrawSurface compass;
  compass.resize(200, 200);
  DrawCompassRing(compass.Draw());
  DrawCompass(compass.Draw(), 30);
  testenv::Grab(&compass, "compass_30");
}

}  // namespace
