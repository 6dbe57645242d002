#include "windresults/windplan.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "windresults/ui/frmWindPopUp.h"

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
      {3, 3, 9, true, {"H", "I", "F"}, {"0.300"}, {"-10.030"}},
      {3, 4, 9, true, {"J"}, {"0.400"}, {"-10.040"}},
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
