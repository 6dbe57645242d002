// Side rail design run against figures worked by hand from the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "members/siderailcalc.h"
#include "shell/designresults.h"
#include "shell/modMain.h"
#include "shell/sectiontables.h"

namespace {

using namespace members;

modMain::SectionProps ZRow(const char* name, float weight) {
  modMain::SectionProps p;
  p.SectionName = name;
  p.Mcxx = 5.0f;
  p.Zxc = 20.0f;
  p.Py = 390.0f;
  p.Ryy = 2.0f;
  p.Area = 4.0f;
  p.Depth = 170.0f;
  p.Thickness = 1.5f;
  p.Ixx = 300.0f;
  p.Weight = weight;
  p.RailFactorButted1 = 0.8f;
  p.RailFactorButted2 = 0.55f;
  p.RailFactorSleeved1 = 0.65f;
  p.RailFactorSleeved2 = 0.45f;
  return p;
}

modMain::SectionProps CRow(const char* name, float weight) {
  modMain::SectionProps p;
  p.SectionName = name;
  p.Mcxx = 4.0f;
  p.Zxc = 16.0f;
  p.Py = 390.0f;
  p.Ryy = 1.6f;
  p.Area = 3.5f;
  p.Depth = 150.0f;
  p.Thickness = 1.4f;
  p.Ixx = 220.0f;
  p.Weight = weight;
  p.RailFactorButted1 = 0.7f;
  p.RailFactorButted2 = 0.5f;
  p.RailFactorSleeved1 = 0.6f;
  p.RailFactorSleeved2 = 0.4f;
  return p;
}

class SideRailCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modMain::ZSections = {modMain::SectionProps{}, ZRow("Z17015", 3.5f)};
    modMain::CSections = {modMain::SectionProps{}, CRow("C15014", 3.0f)};
    modMain::ClearSectionResults(1);
  }
  void TearDown() override {
    modMain::ZSections.clear();
    modMain::CSections.clear();
    modMain::SectionResults.clear();
  }
  static SideRailInputs Inputs(bool z, std::int16_t cladding, std::int16_t system, std::int16_t n, float p, float s) {
    SideRailInputs in;
    in.ZSection = z;
    in.Cladding = cladding;
    in.System = system;
    in.Count = n;
    in.Span = 6.0f;
    in.Centres = 1.5f;
    in.Pressure = p;
    in.Suction = s;
    in.CladdingWeight = 0.1f;
    in.Ratio = 150;
    return in;
  }
};

struct Worked {
  bool z;
  std::int16_t cladding, system, n;
  float p, s;
  double deflection, pressure, suction, moment, mb;
  bool pass;
  std::int16_t tie;
};

// L = 6 m, c = 1.5 m, w = 0.1 kN/m2, ratio 150 (limit 40 mm).
const Worked kWorked[] = {
    {true, RailVertical, RailSleeved, 2, 0.5f, 0.8f, 18.88883, 9.28667, 9.28667, 0, 0, false, 2},
    {false, RailVertical, RailButted, 1, 0.5f, 0.8f, 38.92028, 5.37000, 3.68410, 0, 0, false, 1},
    {true, RailVertical, RailButted, 3, 0.5f, 0.8f, 28.54154, 7.00500, 7.00500, 0, 0, false, 2},
    {false, RailVertical, RailSleeved, 1, 0.5f, 0.8f, 25.75750, 7.21333, 6.43317, 0, 0, false, 1},
    {true, RailVertical, RailSleeved, 2, 0.3f, 0.4f, 9.44442, 9.28667, 9.28667, 0, 0, true, 2},
    {false, RailVertical, RailButted, 1, 0.3f, 0.4f, 19.46014, 5.37000, 3.68410, 0, 0, false, 1},
    {false, RailVertical, RailSleeved, 3, 0.3f, 0.4f, 12.87875, 7.39333, 7.39333, 0, 0, true, 2},
    {true, RailVertical, RailButted, 2, 0.3f, 0.4f, 14.27077, 7.00500, 5.33228, 0, 0, true, 2},
    {true, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f, 9.00471, 0, 0, 2.58935, 4.43095, true, 0},
    {false, RailHorizontal, RailButted, 3, 0.3f, 0.4f, 21.32761, 0, 0, 3.78000, 4.00000, true, 0},
    {true, RailHorizontal, RailDoubleSpan, 1, 0.3f, 0.4f, 5.89206, 0, 0, 2.83500, 4.07044, true, 0},
    {false, RailHorizontal, RailDoubleSpan, 2, 0.3f, 0.4f, 8.73579, 0, 0, 3.36000, 4.00000, true, 0},
    {false, RailHorizontal, RailSleeved, 1, 0.3f, 0.4f, 11.07642, 0, 0, 2.80476, 3.59751, true, 0},
    {true, RailHorizontal, RailButted, 1, 0.3f, 0.4f, 13.17073, 0, 0, 3.78000, 3.12144, false, 0},
    {true, RailHorizontal, RailSleeved, 3, 0.3f, 0.4f, 9.35257, 0, 0, 2.56095, 5.00000, true, 0},
    {true, RailHorizontal, RailDoubleSpan, 3, 0.3f, 0.4f, 6.60644, 0, 0, 3.54375, 5.00000, true, 0},
};

TEST_F(SideRailCalcTest, EveryCladdingTypeAndSystemMatchesTheHandWorkedFigures) {
  for (const Worked& w : kWorked) {
    SCOPED_TRACE(::testing::Message() << (w.z ? "Z" : "C") << " cladding " << w.cladding << " system " << w.system
                                      << " n " << w.n << " p " << w.p);
    const SideRailDesign d = RecalculateSideRails(Inputs(w.z, w.cladding, w.system, w.n, w.p, w.s));
    const modMain::SectionResult& r = modMain::SectionResults[1];
    EXPECT_NEAR(d.Fp, 1.5 * 6 * 1.4 * w.p, 1e-4);
    EXPECT_NEAR(d.Fs, 1.5 * 6 * 1.4 * w.s, 1e-4);
    EXPECT_NEAR(d.DeflectionLimit, 40.0, 1e-4);
    EXPECT_EQ(d.PointCount, w.n);
    EXPECT_EQ(d.TieAngleCode, w.tie);
    EXPECT_NEAR(r.Values[rail::Deflection], w.deflection, 2e-3);
    EXPECT_NEAR(r.Values[rail::PressureCapacity], w.pressure, 2e-4);
    EXPECT_NEAR(r.Values[rail::SuctionCapacity], w.suction, 2e-4);
    EXPECT_NEAR(r.Values[rail::Moment], w.moment, 2e-4);
    EXPECT_NEAR(d.M, w.moment, 2e-4);
    EXPECT_NEAR(r.ExtraValue, w.mb, 2e-4);
    if (w.cladding == RailHorizontal) {
      EXPECT_NEAR(r.Values[rail::MomentPercent], w.moment / w.mb * 100, 1e-2);
      EXPECT_NEAR(r.Values[rail::DeflectionPercent], w.deflection / 40 * 100, 1e-2);
    }
    EXPECT_EQ(r.Pass != 0, w.pass);
    EXPECT_EQ(d.OptimumRow, w.pass ? 1 : 0);
  }
}

TEST_F(SideRailCalcTest, ThePartsWorkedLoadsAndTieAngles) {
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 2, 0.5f, 0.8f);
  SideRailDesign d = DesignSideRails(in, modMain::ZSections);
  EXPECT_NEAR(d.Fp, 6.3, 1e-5);
  EXPECT_NEAR(d.Fs, 10.08, 1e-5);
  EXPECT_NEAR(d.W, 7.2, 1e-5);
  EXPECT_EQ(d.TieAngleCode, 2);  // r = 1.5 / 2 = 0.75
  in.Count = 1;
  EXPECT_EQ(DesignSideRails(in, modMain::ZSections).TieAngleCode, 1);  // r = 0.5

  in = Inputs(true, RailHorizontal, RailButted, 2, 0.5f, 0.8f);
  d = DesignSideRails(in, modMain::ZSections);
  EXPECT_NEAR(d.Pu, 2.4, 1e-5);
  EXPECT_NEAR(d.P, 3.36, 1e-5);
  EXPECT_NEAR(d.M, 6.72, 1e-4);
  EXPECT_EQ(d.TieAngleCode, 0);
  in.System = RailDoubleSpan;
  EXPECT_NEAR(DesignSideRails(in, modMain::ZSections).M, 6.72, 1e-4);
  in.System = RailSleeved;
  EXPECT_NEAR(DesignSideRails(in, modMain::ZSections).M, 5.179, 5e-4);
  in.System = RailButted;
  in.Count = 3;  // P L / 2 with P = 1.4 x 7.2 / 4
  EXPECT_NEAR(DesignSideRails(in, modMain::ZSections).M, 2.52 * 6 / 2, 1e-4);
  in.System = RailDoubleSpan;
  in.Count = 1;  // 3 P L / 16 with P = 1.4 x 7.2 / 2
  EXPECT_NEAR(DesignSideRails(in, modMain::ZSections).M, 3 * 5.04 * 6 / 16, 1e-4);
}

TEST_F(SideRailCalcTest, MomentRatiosAndCoefficients) {
  EXPECT_FLOAT_EQ(RailBeta(RailVertical, RailSleeved, 1), -0.9535f);
  EXPECT_FLOAT_EQ(RailBeta(RailHorizontal, RailSleeved, 3), 0.869f);
  EXPECT_FLOAT_EQ(RailBeta(RailHorizontal, RailButted, 3), 0.75f);
  EXPECT_FLOAT_EQ(RailBeta(RailVertical, RailButted, 2), 1.0f);
  EXPECT_FLOAT_EQ(RailBeta(7, RailDoubleSpan, 3), 0.9076f);
  EXPECT_FLOAT_EQ(RailBeta(RailVertical, RailSleeved, 4), 0.0f);
  EXPECT_FLOAT_EQ(RailBeta(RailVertical, 5, 1), 0.0f);
  EXPECT_DOUBLE_EQ(RailMomentCoefficient(RailSleeved, 1), 0.1855);
  EXPECT_DOUBLE_EQ(RailMomentCoefficient(RailButted, 2), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(RailMomentCoefficient(RailDoubleSpan, 3), 15.0 / 32.0);
  EXPECT_DOUBLE_EQ(RailDeflectionCoefficient(RailButted, 2), 23.0 / 648.0);
  EXPECT_NEAR(RailDeflectionCoefficient(RailSleeved, 1), 0.012848417, 1e-9);
}

TEST_F(SideRailCalcTest, NoRatioMeansNoDeflectionCheck) {
  for (float ratio : {0.0f, -20.0f}) {
    SideRailInputs in = Inputs(true, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f);
    in.Ratio = ratio;
    const SideRailDesign d = RecalculateSideRails(in);
    EXPECT_EQ(d.DeflectionLimit, 0.0f);
    EXPECT_EQ(d.Ratio, 0.0f);
    EXPECT_EQ(modMain::SectionResults[1].Values[rail::Deflection], -1.0f);
    EXPECT_EQ(modMain::SectionResults[1].Values[rail::DeflectionPercent], 0.0f);
    EXPECT_NE(modMain::SectionResults[1].Pass, 0);
  }
}

// A ratio the window could not read ("l50") is no licence to skip the
// deflection check: nothing passes.
TEST_F(SideRailCalcTest, UnreadableRatioPassesNothing) {
  for (const int cladding : {RailVertical, RailHorizontal}) {
    SideRailInputs in = Inputs(true, static_cast<std::int16_t>(cladding), RailSleeved, 2, 0.3f, 0.4f);
    in.Ratio = std::numeric_limits<float>::quiet_NaN();
    RecalculateSideRails(in);
    for (std::size_t i = 1; i < modMain::SectionResults.size(); ++i) EXPECT_EQ(modMain::SectionResults[i].Pass, 0) << i;
  }
}

TEST_F(SideRailCalcTest, TheRatioIsRoundedHalvesToEven) {
  EXPECT_EQ(RailRatio(150.4f), 150.0f);
  EXPECT_EQ(RailRatio(150.5f), 150.0f);
  EXPECT_EQ(RailRatio(151.5f), 152.0f);
  EXPECT_EQ(RailRatio(0.4f), 0.0f);
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 2, 0.3f, 0.4f);
  in.Ratio = 200.5f;
  EXPECT_NEAR(DesignSideRails(in, modMain::ZSections).DeflectionLimit, 30.0, 1e-4);  // 6 / 200 x 1000
}

TEST_F(SideRailCalcTest, ADeflectionAtTheLimitFails) {
  // Deflection 9.44442 mm (worked above): a ratio putting the limit below
  // it fails, one putting it above passes.
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 2, 0.3f, 0.4f);
  in.Ratio = 636;  // 9.434 mm
  DesignSideRails(in, modMain::ZSections);
  EXPECT_EQ(modMain::SectionResults[1].Pass, 0);
  in.Ratio = 635;  // 9.449 mm
  DesignSideRails(in, modMain::ZSections);
  EXPECT_NE(modMain::SectionResults[1].Pass, 0);
}

TEST_F(SideRailCalcTest, WithoutCladdingWeightTheCapacitiesArePlain) {
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 1, 0.5f, 0.8f);
  in.CladdingWeight = 0;
  DesignSideRails(in, modMain::ZSections);
  EXPECT_NEAR(modMain::SectionResults[1].Values[rail::PressureCapacity], 11.63 * 5 / 6, 1e-4);
  EXPECT_NEAR(modMain::SectionResults[1].Values[rail::SuctionCapacity], 7.88987, 2e-4);  // 11.63 x Mb / 6
}

TEST_F(SideRailCalcTest, HorizontalIgnoresTheCladdingWeight) {
  SideRailInputs in = Inputs(true, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f);
  const SideRailDesign a = DesignSideRails(in, modMain::ZSections);
  const float mb = modMain::SectionResults[1].ExtraValue;
  in.CladdingWeight = 9;
  const SideRailDesign b = DesignSideRails(in, modMain::ZSections);
  EXPECT_EQ(a.M, b.M);
  EXPECT_EQ(mb, modMain::SectionResults[1].ExtraValue);
}

TEST_F(SideRailCalcTest, AVerticalRunLeavesNoHorizontalFigures) {
  RecalculateSideRails(Inputs(true, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f));
  ASSERT_NE(modMain::SectionResults[1].Values[rail::Moment], 0.0f);
  RecalculateSideRails(Inputs(true, RailVertical, RailSleeved, 2, 0.3f, 0.4f));
  const modMain::SectionResult& r = modMain::SectionResults[1];
  EXPECT_EQ(r.Values[rail::Moment], 0.0f);
  EXPECT_EQ(r.Values[rail::MomentPercent], 0.0f);
  EXPECT_EQ(r.Values[rail::DeflectionPercent], 0.0f);
  EXPECT_EQ(r.ExtraValue, 0.0f);
  RecalculateSideRails(Inputs(true, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f));
  EXPECT_EQ(r.Values[rail::PressureCapacity], 0.0f);
  EXPECT_EQ(r.Values[rail::SuctionCapacity], 0.0f);
}

TEST_F(SideRailCalcTest, RowsWithoutIxxOrRyyFailQuietly) {
  modMain::ZSections.push_back(ZRow("NOIXX", 1.0f));
  modMain::ZSections.back().Ixx = 0;
  modMain::ZSections.push_back(ZRow("NORYY", 1.0f));
  modMain::ZSections.back().Ryy = 0;
  modMain::ClearSectionResults(3);
  for (std::int16_t cladding : {RailVertical, RailHorizontal}) {
    for (float ratio : {150.0f, 0.0f}) {
      SideRailInputs in = Inputs(true, cladding, RailSleeved, 2, 0.3f, 0.4f);
      in.Ratio = ratio;
      const SideRailDesign d = RecalculateSideRails(in);
      EXPECT_EQ(modMain::SectionResults[2].Pass, 0);
      EXPECT_EQ(modMain::SectionResults[3].Pass, 0);
      EXPECT_EQ(d.OptimumRow, 1);
    }
  }
}

TEST_F(SideRailCalcTest, ACapacityMustBePositiveToPass) {
  // Heavy cladding eats the whole capacity; with no wind the load 0 is met
  // by a negative capacity, which is no pass.
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 2, 0.0f, 0.0f);
  in.CladdingWeight = 9.999f;
  DesignSideRails(in, modMain::ZSections);
  EXPECT_LT(modMain::SectionResults[1].Values[rail::PressureCapacity], 0.0f);
  EXPECT_EQ(modMain::SectionResults[1].Pass, 0);
}

TEST_F(SideRailCalcTest, AZeroSpanFailsEveryRowWithoutStopping) {
  SideRailInputs in = Inputs(true, RailVertical, RailSleeved, 2, 0.3f, 0.4f);
  in.Span = 0;
  EXPECT_EQ(RecalculateSideRails(in).OptimumRow, 0);
  in.Cladding = RailHorizontal;
  EXPECT_EQ(RecalculateSideRails(in).OptimumRow, 0);
}

TEST_F(SideRailCalcTest, TheLightestPassEarliestOfEqualWeights) {
  modMain::ZSections = {modMain::SectionProps{}, ZRow("A", 4.0f), ZRow("B", 3.0f), ZRow("C", 3.0f), ZRow("D", 2.0f)};
  modMain::ZSections[4].Mcxx = 0.1f;  // lightest, but fails
  modMain::ClearSectionResults(4);
  EXPECT_EQ(RecalculateSideRails(Inputs(true, RailVertical, RailSleeved, 2, 0.3f, 0.4f)).OptimumRow, 2);
}

TEST_F(SideRailCalcTest, AnEmptyTableFindsNothing) {
  modMain::CSections.clear();
  EXPECT_EQ(RecalculateSideRails(Inputs(false, RailVertical, RailSleeved, 2, 0.3f, 0.4f)).OptimumRow, 0);
  modMain::CSections = {modMain::SectionProps{}};
  EXPECT_EQ(RecalculateSideRails(Inputs(false, RailHorizontal, RailSleeved, 2, 0.3f, 0.4f)).OptimumRow, 0);
}

TEST_F(SideRailCalcTest, TheChannelShapeHalvesTheBucklingDivisor) {
  // The same section as Z and as C: the C's elastic buckling moment is
  // twice as large, so its Mb is no smaller.
  modMain::CSections = {modMain::SectionProps{}, ZRow("ZASC", 3.5f)};
  modMain::CSections[1].Ryy = 1.0f;
  modMain::ZSections[1].Ryy = 1.0f;
  RecalculateSideRails(Inputs(true, RailHorizontal, RailSleeved, 1, 0.3f, 0.4f));
  const float zMb = modMain::SectionResults[1].ExtraValue;
  RecalculateSideRails(Inputs(false, RailHorizontal, RailSleeved, 1, 0.3f, 0.4f));
  const float cMb = modMain::SectionResults[1].ExtraValue;
  EXPECT_NEAR(zMb, 1.15358, 2e-4);
  EXPECT_NEAR(cMb, 2.13020, 2e-4);
}

}  // namespace
