#include "windwizard/windpressures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/ui_services.h"
#include "tests/support/test_env.h"
#include "tools/rooftables/rooftables.h"
#include "windwizard/sidedialogs.h"

namespace {

using namespace windwizard;

// The control as a recording fake: every call is written down; the gusts
// (Pa) and factors it answers come from functions of the height, the
// diagonal and the direction.
class FakeControl : public WindControl {
 public:
  bool Put(int dispid, double value) override {
    calls.push_back("put " + std::to_string(dispid) + "=" + std::to_string(value));
    if (dispid == kH) H = value;
    if (dispid == kA) a = value;
    return true;
  }
  bool Calculate() override {
    calls.push_back("Calculate");
    ++calculations;
    return calculations != failAt;
  }
  bool Read(const std::string& name, int i, double& value) override {
    calls.push_back(name + "(" + std::to_string(i) + ")");
    value = name == "BSGust" ? gust(H, a, i) : ca(H, a, i);
    return true;
  }
  std::function<double(double, double, int)> gust = [](double H, double, int i) { return 100 * H + 10 * i; };
  std::function<double(double, double, int)> ca = [](double, double a, int i) { return 1 - a / 1000 - i / 1000.0; };
  std::vector<std::string> calls;
  double H = 0, a = 0;
  int calculations = 0, failAt = -1;
};

class WindLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetUi(&ui);
    Results() = {};
    Tables() = {};
  }
  void TearDown() override { platform::SetUi(nullptr); }
  platform::ScriptedUi ui;
};

TEST_F(WindLoadTest, SectorRules) {
  EXPECT_EQ(FLdeg(0, 225), 225);
  EXPECT_EQ(FLdeg(45, 315), 360);  // a sum of exactly 360 stays
  EXPECT_EQ(FLdeg(300, 135), 75);
  EXPECT_EQ(FindAngle1(255), 240);
  EXPECT_EQ(FindAngle1(-5), 0);
  EXPECT_EQ(FindAngle2(255), 270);
  EXPECT_EQ(FindAngle2(365), 0);
  PerDirection q{};
  int index = -1;
  EXPECT_EQ(MaxInArray(q, 0, 11, index), 0);
  EXPECT_EQ(index, 0);
  q = {1, 5, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(MaxInArray(q, 0, 11, index), 5);
  EXPECT_EQ(index, 1);  // the first of equal maxima

  // Orientation 0: face 1 covers 225 to 315, the ends interpolated.
  WindResults r;
  WindBuildingRecord b;
  for (int i = 0; i < 12; ++i) r.QRoofDir[std::size_t(i)] = i;  // q = direction / 30
  CalcCp(b, r);
  EXPECT_EQ(r.FaceSector[1][0], 225);
  EXPECT_EQ(r.FaceSector[2][1], 45);
  SectorMax sm;
  EXPECT_DOUBLE_EQ(sm.Max(r.FaceSector, 1, r.QRoofDir), 10.5);  // the end at 315
  EXPECT_EQ(sm.index, 4);
  EXPECT_DOUBLE_EQ(sm.Max(r.FaceSector, 2, r.QRoofDir), 11);  // 330 inside 315..45
  // Orientation 15: face 1 runs 240 to 330; the third middle point is the end.
  b.DegreesToNorth = 15;
  CalcCp(b, r);
  EXPECT_EQ(r.FaceSector[1][0], 240);
  EXPECT_DOUBLE_EQ(sm.Max(r.FaceSector, 1, r.QRoofDir), 11);
  EXPECT_EQ(sm.index, 4);  // the later of the two equal points
  PerDirection ca{};
  ca[11] = 0.77;
  EXPECT_DOUBLE_EQ(sm.Ca(ca), 0.77);
  // Orientation 45: face 2 starts at 360, direction 0 with no offset.
  b.DegreesToNorth = 45;
  CalcCp(b, r);
  EXPECT_EQ(r.FaceSector[2][0], 360);
  sm.Max(r.FaceSector, 2, r.QRoofDir);
  EXPECT_EQ(sm.work[0][0], 0);
  EXPECT_EQ(sm.work[0][2], 0);
}

TEST_F(WindLoadTest, DirectionalPressuresAskTheControlRoundByRound) {
  FakeControl control;
  WindBuildingRecord b;
  WindResults r;
  r.Form.ApexHeight = 9;
  r.Form.H = 6;
  r.Form.GableHeight = 8;
  r.Form.DimARoof = 40;
  r.Form.DimASide = 30;
  r.Form.DimAGable = 20;
  r.Form.Volume = 1000;
  ASSERT_TRUE(CalcDirectionalPressures(control, b, r));
  EXPECT_DOUBLE_EQ(r.InternalDimA, 100);
  EXPECT_EQ(control.calls[0], "put 125=1.000000");
  EXPECT_EQ(control.calls[1], "put 126=-1.000000");
  EXPECT_EQ(control.calls[2], "put 130=9.000000");
  EXPECT_EQ(control.calls[3], "put 131=40.000000");
  EXPECT_EQ(control.calls[5], "BSGust(0)");
  EXPECT_EQ(control.calls[17], "BSHybCa(0)");  // round 1: all gusts, then all factors
  EXPECT_EQ(control.calculations, 6);
  EXPECT_DOUBLE_EQ(r.QRoofDir[3], (900 + 30) / 1000.0);
  EXPECT_DOUBLE_EQ(r.QEavesDir[0], 0.6);
  EXPECT_DOUBLE_EQ(r.QGableDir[11], 0.91);
  EXPECT_DOUBLE_EQ(r.CaeSideDir[0], 1 - 0.030);
  EXPECT_EQ(r.CaiGableDir, r.CaiRoofDir);
  // Round 3 reads direction by direction.
  const auto round3 = std::find(control.calls.begin(), control.calls.end(), "put 130=6.000000");
  ASSERT_NE(round3, control.calls.end());
  EXPECT_EQ(*(round3 + 3), "BSGust(0)");
  EXPECT_EQ(*(round3 + 4), "BSHybCa(0)");
}

TEST_F(WindLoadTest, AFailedCalculationStopsAndKeepsTheLastResults) {
  FakeControl control;
  WindBuildingRecord b;
  b.Length = 40;
  b.Span = 20;
  b.EavesHeight = 6;
  b.ApexHeight = 6;
  b.RoofType = 5;
  WindForm form;
  form.H = form.ApexHeight = form.GableHeight = 6;
  form.DimARoof = form.DimASide = form.DimAGable = 10;
  form.Volume = 1000;
  ASSERT_TRUE(CalculateWindLoads(control, b, form));
  const WindResults before = Results();
  EXPECT_GT(before.QWall[1], 0);
  control.failAt = control.calculations + 3;
  form.H = 7;
  EXPECT_FALSE(CalculateWindLoads(control, b, form));
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(ui.shown.back().prompt.find("could not calculate"), std::string::npos);
  EXPECT_EQ(Results().QWall, before.QWall);
  EXPECT_EQ(Results().Form.H, 6);
}

TEST_F(WindLoadTest, WallPressures) {
  FakeControl control;
  WindBuildingRecord b;
  WindResults r;
  b.Length = 40;
  b.Span = 15;
  b.EavesHeight = 6;  // S/H 2.5: windward Cpe 0.725
  b.ApexHeight = 10;  // L/H 4: 0.6
  r.Form.CpiPos = 0.2;
  r.Form.CpiNeg = -0.01;
  for (int f = 1; f <= 4; ++f) {
    r.QEaves[std::size_t(f)] = r.QGable[std::size_t(f)] = 1.0;
    r.CaeSide[std::size_t(f)] = r.CaeGable[std::size_t(f)] = 0.9;
    r.CaiEaves[std::size_t(f)] = r.CaiGable[std::size_t(f)] = 0.8;
  }
  b.Funnelling = {0, 0, -1, 1};
  ASSERT_TRUE(CalcResultsForWalls(control, b, r));
  EXPECT_DOUBLE_EQ(r.CpeWindward[1], 0.725);
  EXPECT_DOUBLE_EQ(r.CpeWindward[2], 0.6);
  EXPECT_DOUBLE_EQ(r.CpiWindwardBase, 0.2);  // -0.01 is not below -0.01
  EXPECT_DOUBLE_EQ(r.PWindward[1], 0.725 * 0.9 - 0.2 * 0.8);
  EXPECT_DOUBLE_EQ(r.PLeeward[2], -0.5 * 0.9 - 0.2 * 0.8);
  EXPECT_DOUBLE_EQ(r.CpeSideA[3], -1.6);  // funnelling on face 3 only
  EXPECT_DOUBLE_EQ(r.CpeSideA[4], -1.3);
  EXPECT_EQ(control.calculations, 0);

  // A dominant opening on face 2 (ratio 3): 0.9 Cpe, the opening's factor.
  b.DomOpenFace = {0, 1, 0, 0};
  b.DomOpenRatio = 3;
  b.DomOpenDimA2 = 5;
  r.Form.CpiNeg = -0.02;
  r.Form.GableHeight = 9;
  control.ca = [](double, double a, int) { return a == 5 ? 0.95 : 0.5; };
  ASSERT_TRUE(CalcResultsForWalls(control, b, r));
  EXPECT_DOUBLE_EQ(r.CpiWindwardBase, -0.02);
  EXPECT_DOUBLE_EQ(r.CpiWindward[2], 0.9 * 0.6);
  EXPECT_DOUBLE_EQ(r.CpiLeeward[2], 0.9 * 0.6);
  EXPECT_DOUBLE_EQ(r.CaiWall[2], 0.95);
  EXPECT_EQ(control.H, 9);  // the gable height for a gable face
  EXPECT_DOUBLE_EQ(r.CpiWindward[1], -0.02);
}

TEST_F(WindLoadTest, ParapetsWithoutReturnCorners) {
  FakeControl control;
  control.gust = [](double, double, int) { return 1000; };
  control.ca = [](double, double, int) { return 0.9; };
  WindBuildingRecord b;
  WindResults r;
  b.GableParapets = 1;
  b.GableParapetHr = 7;
  b.GableParapetDimA = 10;
  b.GableReturnCorners = 0;
  ASSERT_TRUE(CalcResultsForParapets(control, b, r));
  EXPECT_NEAR(r.ParapetPA[2], 3.06, 1e-12);
  EXPECT_NEAR(r.ParapetPD[4], 0.9 * 1.2, 1e-12);
  EXPECT_EQ(r.ParapetPA[1], 0);  // the side set was not asked for
  // A flat roof has none.
  WindResults flat;
  b.RoofType = 5;
  ASSERT_TRUE(CalcResultsForParapets(control, b, flat));
  EXPECT_EQ(flat.ParapetPA[2], 0);
  // Monopitch side parapets without gable parapets: the high sides run at
  // the side parapet raised to the high eaves.
  WindResults mono;
  mono.Form.H = 4;
  mono.Form.GableHeight = 7;
  b = {};
  b.RoofType = 4;
  b.SideParapets = 1;
  b.SideParapetHr = 5;
  b.SideParapetDimA = 12;
  control.gust = [](double H, double, int) { return 100 * H; };
  ASSERT_TRUE(CalcResultsForParapets(control, b, mono));
  EXPECT_NEAR(mono.QSideParapet[1], 0.5, 1e-12);
  EXPECT_NEAR(mono.QSideParapet[3], 0.8, 1e-12);
}

TEST_F(WindLoadTest, CurvedAndFlatRoofCoefficients) {
  WindBuildingRecord b;
  WindResults r;
  b.RoofType = 2;
  b.Span = 20;
  b.EavesHeight = 2.5;  // H/S 0.125
  b.ApexHeight = 5.5;   // r/S 0.15
  ASSERT_TRUE(CalcRoofCpe(b, r));
  EXPECT_NEAR(r.RoofCpeNeg[A][1], -0.05, 1e-12);
  EXPECT_NEAR(r.RoofCpeNeg[A][3], -0.05, 1e-12);
  b.EavesHeight = 10;  // H/S 0.5, r/S 0.3
  b.ApexHeight = 16;
  ASSERT_TRUE(CalcRoofCpe(b, r));
  EXPECT_NEAR(r.RoofCpeNeg[A][1], -0.2, 1e-12);
  EXPECT_NEAR(r.RoofCpePos[A][1], 0.2, 1e-12);
  b.ApexHeight = 17;  // r/S 0.35: refused at step 2, and no coefficients here
  EXPECT_FALSE(CalcRoofCpe(b, r));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].prompt.find("have not been calculated"), std::string::npos);
  ui.shown.clear();

  b = {};
  b.RoofType = 5;
  b.Length = 40;
  b.Span = 20;
  b.EavesHeight = 10;  // b long 20, b short 20
  b.FlatEavesStyle = 1;
  struct Mansard {
    double angle, a, b, c;
  };
  for (const Mansard& m : {Mansard{30, -0.95, -1.0, -0.3}, Mansard{45, -1.2, -1.3, -0.4}, Mansard{60, -1.35, -1.25, -0.6},
                           Mansard{90, -2.0, -1.4, -0.7}}) {
    b.MansardAngle = m.angle;
    ASSERT_TRUE(CalcRoofCpe(b, r));
    EXPECT_NEAR(r.RoofCpeNeg[A][2], m.a, 1e-12) << m.angle;
    EXPECT_NEAR(r.RoofCpeNeg[B][4], m.b, 1e-12) << m.angle;
    EXPECT_NEAR(r.RoofCpeNeg[C][1], m.c, 1e-12) << m.angle;
    EXPECT_EQ(r.RoofCpePos[D][1], 0.2);
  }
  b.FlatEavesStyle = 3;
  for (const Mansard& p : {Mansard{0.05, -1.9, -1.3, -0.7}, Mansard{0.1, -1.85, -1.3, -0.7}, Mansard{0.2, -1.4, -1.0, -0.7},
                           Mansard{0.25, -1.4, -1.0, -0.7}}) {
    b.FlatParapetHeight = p.angle * 20;
    ASSERT_TRUE(CalcRoofCpe(b, r));
    EXPECT_NEAR(r.RoofCpeNeg[A][1], p.a, 1e-12) << p.angle;
    EXPECT_NEAR(r.RoofCpeNeg[B][2], p.b, 1e-12) << p.angle;
  }
  b.FlatEavesStyle = 2;
  for (const Mansard& e : {Mansard{0.05, -1.05, -1.2, -0.4}, Mansard{0.1, -0.75, -0.8, -0.3}, Mansard{0.2, -0.55, -0.55, -0.3}}) {
    b.EavesRadius = e.angle * 20;
    ASSERT_TRUE(CalcRoofCpe(b, r));
    EXPECT_NEAR(r.RoofCpeNeg[A][3], e.a, 1e-12) << e.angle;
    EXPECT_NEAR(r.RoofCpeNeg[B][4], e.b, 1e-12) << e.angle;
    EXPECT_NEAR(r.RoofCpeNeg[C][1], e.c, 1e-12) << e.angle;
  }
  EXPECT_TRUE(ui.shown.empty());
  // A group outside the tables has no coefficients: the calculation stops
  // rather than show the internal pressure alone as the zone's result.
  b.EavesRadius = 0.5;  // r/b 0.025 on both groups
  EXPECT_FALSE(CalcRoofCpe(b, r));
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[0].prompt, "Curved eaves ratio r/b for the long face is outside the range 0.05 to 0.2");
  EXPECT_EQ(ui.shown[1].prompt, "Curved eaves ratio r/b for the short face is outside the range 0.05 to 0.2");
  EXPECT_EQ(ui.shown[2].prompt, "The wind loads have not been calculated.");
  b.FlatEavesStyle = 3;
  b.FlatParapetHeight = 0.5;
  b.Span = 5;  // b short 5: h/b 0.1 inside; b long 20: 0.025 outside
  ui.shown.clear();
  EXPECT_FALSE(CalcRoofCpe(b, r));
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].prompt, "Parapet ratio h/b for the long face is <0.05");
  EXPECT_EQ(FlatEavesRangeMessage(3, 0.5, false, 40, 5, 10), "");
  EXPECT_EQ(FlatEavesRangeMessage(2, 4.5, true, 40, 5, 10), "Curved eaves ratio r/b for the long face is outside the range 0.05 to 0.2");
  EXPECT_EQ(FlatEavesRangeMessage(1, 200, true, 40, 5, 10), "");
}

// A ratio on a tabulated limit within rounding is inside it, whichever side
// the division falls: 0.7 / 14 is just under 0.05, 1.2 / 12 under 0.1, 2.7
// / 9 over 0.3.
TEST_F(WindLoadTest, RatiosOnTheTablesLimitsAreInside) {
  struct Compare {
    double value, limit;
    bool atLeast, atMost;
  };
  for (const Compare& c : {Compare{0.7 / 14, 0.05, true, true}, Compare{1.2 / 12, 0.1, true, true},
                           Compare{2.7 / 9, 0.3, true, true}, Compare{0.0499, 0.05, false, true},
                           Compare{0.3001, 0.3, true, false}, Compare{0, 0, true, true}}) {
    EXPECT_EQ(AtLeast(c.value, c.limit), c.atLeast) << c.value;
    EXPECT_EQ(AtMost(c.value, c.limit), c.atMost) << c.value;
  }

  struct Case {
    const char* what;
    int roof, style;
    double length, span, eaves, apex, value;
    Zone zone;
    bool positive;
    int face;
    double cpe;  // worked by hand from the tables
  };
  const Case cases[] = {
      // Parapet 0.7 m, b = min(40, 2 x 7) = 14: h/b 0.05, A = -1.9 + 0, B = -1.3.
      {"h/b long A", 5, 3, 40, 30, 7, 7, 0.7, A, false, 1, -1.9},
      {"h/b short B", 5, 3, 40, 30, 7, 7, 0.7, B, false, 2, -1.3},
      {"h/b C", 5, 3, 40, 30, 7, 7, 0.7, C, false, 3, -0.7},
      // Curved eaves radius 0.7 m on b = 14: r/b 0.05, A -1.05, B -1.2, C -0.4.
      {"r/b long A", 5, 2, 40, 30, 7, 7, 0.7, A, false, 3, -1.05},
      {"r/b short B", 5, 2, 40, 30, 7, 7, 0.7, B, false, 4, -1.2},
      {"r/b short C", 5, 2, 40, 30, 7, 7, 0.7, C, false, 2, -0.4},
      // Curved roof, span 12, eaves 0.75, rise 1.2: r/S 0.1, H/S 0.0625, a
      // quarter of the way from H/S 0 to 0.25: A 0.3 + (-0.8 - 0.3) / 4.
      {"r/S 0.1 set 2 A", 2, 0, 40, 12, 0.75, 1.95, 0, A, false, 1, 0.025},
      {"r/S 0.1 set 1 B", 2, 0, 40, 12, 0.75, 1.95, 0, B, true, 3, -0.3125},   // -0.2 + (-0.65 + 0.2) / 4
      {"r/S 0.1 set 3 A", 2, 0, 40, 12, 0.75, 1.95, 0, A, true, 2, -1.025},    // -1 + (-1.1 + 1) / 4
      // Span 9, eaves 4.5, rise 2.7: r/S 0.3, H/S 0.5, the tables' corner.
      {"r/S 0.3 set 2 A", 2, 0, 40, 9, 4.5, 7.2, 0, A, false, 1, -0.2},
      {"r/S 0.3 set 1 A", 2, 0, 40, 9, 4.5, 7.2, 0, A, true, 3, 0.2},
      {"r/S 0.3 set 4 B", 2, 0, 40, 9, 4.5, 7.2, 0, B, false, 4, -2.0},
  };
  for (const Case& c : cases) {
    WindBuildingRecord b;
    b.RoofType = std::int16_t(c.roof);
    b.FlatEavesStyle = std::int16_t(c.style);
    b.Length = c.length;
    b.Span = c.span;
    b.EavesHeight = c.eaves;
    b.ApexHeight = c.apex;
    b.FlatParapetHeight = b.EavesRadius = c.value;
    WindResults r;
    ASSERT_TRUE(CalcRoofCpe(b, r)) << c.what;
    const PerFace& cpe = c.positive ? r.RoofCpePos[c.zone] : r.RoofCpeNeg[c.zone];
    EXPECT_NEAR(cpe[std::size_t(c.face)], c.cpe, 1e-9) << c.what;
  }
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
}

TEST_F(WindLoadTest, RoofNetPressures) {
  // Duopitch at 10 degrees, from a table row set by hand.
  Tables().present[0][10] = true;
  Tables().DuopitchPlusCpe[10][1] = -1.0;  // A suction, faces 1 and 3
  Tables().present[1][10] = true;
  WindBuildingRecord b;
  WindResults r;
  b.RoofType = 0;
  b.CpiPos = 0.2;
  r.Form.Pitch = 10;
  r.Form.CpiNeg = -0.3;
  r.QRoof = {0, 0.8, 1.0, 0.8, 1.0};
  r.CaeRoof = {0, 0.9, 0.9, 0.9, 0.9};
  r.CaiRoof = {0, 0.85, 0.9, 0.85, 0.9};
  ASSERT_TRUE(CalcResultsForRoofs(b, r));
  EXPECT_NEAR(r.RoofPNeg[A][1], -0.856, 1e-12);
  // Negative pitch: no positive set, the internal suction alone.
  b.RoofType = 1;
  r.Form.Pitch = -10;
  r.CaiRoof = {0, 0.9, 0.9, 0.9, 0.9};
  r.QRoof = {0, 1.0, 1.0, 1.0, 1.0};
  ASSERT_TRUE(CalcResultsForRoofs(b, r));
  EXPECT_NEAR(r.RoofPPos[A][1], 0.27, 1e-12);
  EXPECT_EQ(r.RoofPPos[A][2], 0);
  // A pitch whose row never loaded is refused, with a message.
  r.Form.Pitch = -12;
  EXPECT_FALSE(CalcResultsForRoofs(b, r));
  EXPECT_NE(ui.shown.back().prompt.find("pitch of 12 degrees"), std::string::npos);
  // A dominant opening on face 2: its coefficient and factor inside.
  b.RoofType = 0;
  r.Form.Pitch = 10;
  b.DomOpenFace = {0, 1, 0, 0};
  r.CpiWindward = {0, 0, 0.6, 0, 0};
  r.CaiWall = {0, 0, 0.7, 0, 0};
  ASSERT_TRUE(CalcResultsForRoofs(b, r));
  EXPECT_NEAR(r.RoofPNeg[D][2], -0.6 * 1.0 * 0.7, 1e-12);
  EXPECT_NEAR(r.RoofPPos[A][2], 0, 1e-12);  // faces 1 and 3 only
  EXPECT_EQ(r.CaiRoof[2], 0.7);
  // Hipped: zone D has no coefficient, its pressure is the internal term.
  b.RoofType = 3;
  b.DomOpenFace = {};
  Tables().present[3][10] = true;
  ASSERT_TRUE(CalcResultsForRoofs(b, r));
  for (int f = 1; f <= 4; ++f)
    EXPECT_NEAR(r.RoofPNeg[D][std::size_t(f)], -0.2 * r.QRoof[std::size_t(f)] * r.CaiRoof[std::size_t(f)], 1e-12);
  // Monopitch: only the listed pairs.
  b.RoofType = 4;
  Tables().present[2][10] = true;
  ASSERT_TRUE(CalcResultsForRoofs(b, r));
  EXPECT_EQ(r.RoofPPos[A][3], 0);
  EXPECT_EQ(r.RoofPNeg[A][2], 0);
  EXPECT_EQ(r.RoofPNeg[D][1], 0);
  EXPECT_NE(r.RoofPPos[AL][2], 0);
}

TEST(WindSideDialogs, DynamicClassificationAndFunnelling) {
  WindBuildingRecord b;
  struct Case {
    double height;
    const char* cr;
    bool pass;
  };
  for (const Case& c : {Case{1, "0.056", true}, Case{20, "0.231", true}, Case{100, "0.593", false}, Case{0.1, "-", false}}) {
    const Classification k = CalcCr(b, c.height, 1);
    EXPECT_EQ(k.crText, c.cr) << c.height;
    EXPECT_EQ(k.pass, c.pass) << c.height;
    EXPECT_EQ(b.DcKb, 8);
  }
  EXPECT_EQ(CalcCr(b, 10, 5).kb, 0.5);
  // Length 40, eaves 6: bL 12, so face 1 funnels for gaps above 3 and below 40.
  const auto at = [](double gap) {
    return FunnellingFaces({0, gap, gap, gap, gap}, 40, 20, 6, 8);
  };
  EXPECT_FALSE(at(3)[1]);
  EXPECT_TRUE(at(3.01)[1]);
  EXPECT_TRUE(at(39.9)[1]);
  EXPECT_FALSE(at(40)[1]);
  EXPECT_TRUE(at(4.5)[2]);  // bS = min(20, 16) = 16: above 4
  EXPECT_FALSE(at(4)[2]);
  // Zero dimensions: every face is isolated.
  EXPECT_FALSE(FunnellingFaces({0, 5, 5, 5, 5}, 0, 0, 0, 0)[1]);
  EXPECT_EQ(DomOpenProblems({false, true, false, true}, {0, 0, 0, 0}),
            (std::vector<std::string>{"Please enter a Dim a for face 2", "Please enter a Dim a for face 4"}));
  EXPECT_EQ(ParapetProblems({true, 1, 0, 2, false}, {false, 0, 0, 0, false}),
            std::vector<std::string>{"Gable parameters incomplete"});
}

TEST_F(WindLoadTest, RoofTablesLoadAndRefuseBadFiles) {
  const std::string folder = testenv::TempDir() + "/rooftables/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(LoadRoofCpe(std::string(PURLEX_SOURCE_DIR) + "/data/"));
  EXPECT_TRUE(Tables().present[3][45]);
  EXPECT_NEAR(Tables().HippedCpe[5][1], -1.9, 1e-12);  // the second header line skipped
  for (int n = 0; n < 4; ++n) std::ofstream(folder + kRoofTableFiles[n], std::ios::binary) << rooftables::TableText(n);
  // A row key of 46 stops the loading, naming the file.
  std::ofstream(folder + "monopitch.csv", std::ios::app) << "46" << std::string(19 * 2, ',').replace(0, 0, "") << "\r\n";
  Tables() = {};
  EXPECT_FALSE(LoadRoofCpe(folder));
  EXPECT_EQ(ui.shown.back().prompt, "Error loading data from " + folder + "monopitch.csv");
  EXPECT_EQ(ui.shown.back().title, "Purlex Design Suite");
  EXPECT_TRUE(Tables().present[1][10]);   // read before the failure
  EXPECT_FALSE(Tables().present[3][10]);  // never reached
  std::filesystem::remove(folder + "duopitchplus.csv");
  EXPECT_FALSE(LoadRoofCpe(folder));
}

// The shipped sample tables are the generator's output, byte for byte.
TEST(RoofTableFiles, CommittedFilesEqualGeneratorOutput) {
  for (int n = 0; n < 4; ++n) {
    std::ifstream in(std::string(PURLEX_SOURCE_DIR) + "/data/" + rooftables::TableFile(n), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, rooftables::TableText(n)) << rooftables::TableFile(n);
  }
}

}  // namespace
