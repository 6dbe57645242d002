#include "snow/longitudinal.h"

#include <gtest/gtest.h>

#include "tests/snow/core/fixtures.h"

namespace {

using namespace snow;

class LongitudinalTest : public ::testing::Test {
 protected:
  void SetUp() override { snowtest::LoadSections(); }
};

TEST_F(LongitudinalTest, SectionListsBySystem) {
  using Rows = std::vector<std::int16_t>;
  EXPECT_EQ(LongitudinalSectionRows(SystemButted, 170), (Rows{1, 3, 4}));      // every pass, any depth
  EXPECT_EQ(LongitudinalSectionRows(SystemHeavyEndBay, 170), (Rows{1, 2, 3}));  // the depth, passed or not
  EXPECT_EQ(LongitudinalSectionRows(SystemSleeved, 170), (Rows{1, 3}));
  EXPECT_EQ(LongitudinalSectionRows(SystemUnrestrained, 170), (Rows{1, 3}));
  EXPECT_EQ(LongitudinalSectionRows(SystemSleeved, 171), Rows{});
}

TEST_F(LongitudinalTest, BayFactorsByExactKey) {
  modMain::SleevedBayFactors = {{}, {1.0f, 0.05f, 0.03f, 0.01f, 0.002f}, {1.1f, 0.06f, 0.04f, 0.02f, 0.003f}};
  modMain::ButtedBayFactors = {{}, {1.1f, 0.09f, 0.07f, 0.05f, 0.004f}};
  EXPECT_EQ(FindBayFactors(SystemSleeved, 1.1f)->at(1), 0.06f);
  EXPECT_EQ(FindBayFactors(SystemHeavyEndBay, 1.0f)->at(2), 0.03f);
  EXPECT_EQ(FindBayFactors(SystemButted, 1.1f)->at(3), 0.05f);
  EXPECT_FALSE(FindBayFactors(SystemButted, 1.0f));  // no row: no factors, never zeros
  EXPECT_FALSE(FindBayFactors(SystemSleeved, 1.05f));
}

TEST_F(LongitudinalTest, DriftLoadKeepsTheShownDecimals) {
  EXPECT_EQ(RoundedDriftLoad(1.2346f, 0.5f), 0.617f);  // 0.6173 shows as 0.617
  EXPECT_EQ(RoundedDriftLoad(2.0f, 0.5f), 1.0f);
}

TEST_F(LongitudinalTest, BayMomentWorkedByHand) {
  LongitudinalLoads loads;
  loads.system = SystemSleeved;
  loads.Sd = 1.0f;
  loads.dead = 0.15f;
  loads.service = 0.10f;
  loads.factorRS = 1.05f;
  loads.factorD = 1.4f;
  // Z17020 (5 kg/m) on 6 m at 1.5 m, bay factor 0.0518: self weight
  // 5 x 9.812 / 1000 / 1.5 = 0.032707 kN/m2;
  // M = 1.5 x 36 x (0.0518 x 1.0 x 1.05 + 0.086 x (0.25 + 0.032707) x 1.4) = 4.77511 kNm.
  BayCheck bay = CheckBay(loads, 0.0518f, 3, 6.0f, 1.5f);
  EXPECT_NEAR(bay.applied, 4.77511f, 1e-4);
  EXPECT_EQ(bay.capacity, 15.0f);
  EXPECT_TRUE(bay.pass);

  // Butted: c = 0.125. Z17012 (3 kg/m) on 7 m at 1.8 m, factor 0.09:
  // g = 3 x 9.812 / 1000 / 1.8 = 0.016353; M = 1.8 x 49 x (0.09 x 1.05 + 0.125 x 0.266353 x 1.4) = 12.4461.
  loads.system = SystemButted;
  bay = CheckBay(loads, 0.09f, 1, 7.0f, 1.8f);
  EXPECT_NEAR(bay.applied, 12.4461f, 1e-3);
  EXPECT_FALSE(bay.pass);  // capacity 8

  // No section: nothing to pass.
  bay = CheckBay(loads, 0.09f, 0, 7.0f, 1.8f);
  EXPECT_FALSE(bay.pass);
}

TEST_F(LongitudinalTest, CapacityEqualToTheMomentPasses) {
  // Numbers exact in binary: M = 1 x 2^2 x (0.25 x 0.5 x 1 + 0.125 x 0.5 x 1) = 0.75.
  modMain::ZSections[1].Weight = 0;
  LongitudinalLoads loads{SystemButted, 0.5f, 0.25f, 0.25f, 1.0f, 1.0f};
  modMain::ZSections[1].Mcxx = 0.75f;
  EXPECT_TRUE(CheckBay(loads, 0.25f, 1, 2.0f, 1.0f).pass);
  modMain::ZSections[1].Mcxx = 0.7499f;
  EXPECT_FALSE(CheckBay(loads, 0.25f, 1, 2.0f, 1.0f).pass);
}

TEST_F(LongitudinalTest, UnrestrainedCapacityIsTheBucklingMomentWhenSmaller) {
  LongitudinalLoads loads;
  loads.system = SystemUnrestrained;
  loads.unrestrainedFactor = 1.0f;
  loads.effectiveLength = 2.7f;
  const double mb = modMain::PerryBuckling(3, 1.0f, 2.7f);
  ASSERT_GT(mb, 0.0);
  ASSERT_LT(mb, 15.0);
  EXPECT_FLOAT_EQ(CheckBay(loads, 0.05f, 3, 6.0f, 1.5f).capacity, static_cast<float>(mb));
  // A design without a buckling factor has no capacity at all.
  loads.unrestrainedFactor = 0;
  EXPECT_EQ(CheckBay(loads, 0.05f, 3, 6.0f, 1.5f).capacity, 0.0f);
}

TEST_F(LongitudinalTest, ContinuityAndCaptions) {
  EXPECT_TRUE(ContinuityAssumed(SystemSleeved, 1, 3));
  EXPECT_TRUE(ContinuityAssumed(SystemHeavyEndBay, 2, 3));
  EXPECT_FALSE(ContinuityAssumed(SystemSleeved, 3, 4));  // depths differ
  EXPECT_FALSE(ContinuityAssumed(SystemButted, 1, 3));
  EXPECT_FALSE(ContinuityAssumed(SystemSleeved, 0, 3));
  EXPECT_STREQ(LongitudinalSystemCaption(2), "HEAVY END BAY SYSTEM RESTRAINED BY CLADDING");
  EXPECT_STREQ(LongitudinalSystemCaption(7), "");
  EXPECT_EQ(MomentCoefficient(SystemButted), 0.125f);
  EXPECT_EQ(MomentCoefficient(SystemHeavyEndBay), 0.086f);
}

}  // namespace
