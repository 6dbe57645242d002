#include "snow/transverse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/snow/core/fixtures.h"

namespace {

using namespace snow;

TransverseInputs Drift(float slope = 0) {
  TransverseInputs in;
  in.dead = 0.15f;
  in.service = 0.10f;
  in.imposed = 0.6f;
  in.coefficient = 4.0f;
  in.So = 0.6f;
  in.driftLength = 6.0f;
  in.slope = slope;
  return in;
}

TransverseDesign Design(float system = 0) {
  TransverseDesign d;
  d.span = 6.0f;
  d.centres = 1.5f;
  d.system = system;
  d.factorD = 1.4f;
  return d;
}

class TransverseTest : public ::testing::Test {
 protected:
  void SetUp() override { snowtest::LoadSections(); }
};

TEST_F(TransverseTest, LoadsWorkedByHand) {
  // Flat: qDrift = 4 x 0.6 x 1.05 = 2.52, qImposed = 0.6 x 1.6 = 0.96, g = 2.52 / 6 = 0.42,
  // qPeak = 0.21 + 0.14 + 2.52 = 2.87, a = (2.52 - 0.96) x 6 / 2.52 = 3.714286.
  TransverseLoads q = WorkOutLoads(Drift());
  EXPECT_NEAR(q.qDead, 0.21f, 1e-6);
  EXPECT_NEAR(q.qService, 0.14f, 1e-6);
  EXPECT_NEAR(q.qImposed, 0.96f, 1e-6);
  EXPECT_NEAR(q.qDrift, 2.52f, 1e-6);
  EXPECT_NEAR(q.gradient, 0.42f, 1e-6);
  EXPECT_NEAR(q.qPeak, 2.87f, 1e-6);
  EXPECT_NEAR(q.active, 3.714286f, 1e-5);
  // At 30 degrees: cos 0.866025, cos^2 0.75; dead on the slope once, snow twice.
  q = WorkOutLoads(Drift(30));
  EXPECT_NEAR(q.qDead, 0.181865f, 1e-5);
  EXPECT_NEAR(q.qImposed, 0.72f, 1e-5);
  EXPECT_NEAR(q.qDrift, 1.89f, 1e-5);
  EXPECT_NEAR(q.active, (1.89f - 0.72f) * 6 / 1.89f, 1e-5);
  // No drift: no active length.
  TransverseInputs none = Drift();
  none.coefficient = 0;
  EXPECT_EQ(WorkOutLoads(none).active, 0.0f);
  EXPECT_EQ(WorkOutLoads(none).gradient, 0.0f);
}

TEST_F(TransverseTest, CapacityBySystem) {
  // 11.63 x 15 / 6 - 1.4 x 5 x 6 / 98.07 = 29.075 - 0.428266 = 28.646734 kN.
  EXPECT_NEAR(UCD(Design(0), 3), 28.646734f, 1e-4);
  EXPECT_NEAR(UCD(Design(2), 3), 28.646734f, 1e-4);
  // Butted: 8 x 15 / 6 - 0.428266.
  EXPECT_NEAR(UCD(Design(1), 3), 19.571734f, 1e-4);
  EXPECT_EQ(UCD(Design(5), 3), 0.0f);
  EXPECT_EQ(UCD(Design(0), 9), 0.0f);
  // Unrestrained: the buckling moment when the design left a factor or a length.
  TransverseDesign u = Design(3);
  EXPECT_NEAR(UCD(u, 3), 28.646734f, 1e-4);
  u.unrestrainedFactor = 1.0f;
  u.effectiveLength = 2.7f;
  const float mb = static_cast<float>(modMain::PerryBuckling(3, 1.0f, 2.7f));
  EXPECT_NEAR(UCD(u, 3), 11.63f * mb / 6 - 0.428266f, 1e-4);
}

TEST_F(TransverseTest, FirstLayoutWorkedByHand) {
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(3, "Z17020    "));
  // Purlin 1 at 0.5 m, the rest at 1.5 m: 0.5, 2.0, 3.5 < a, 5.0 >= a.
  EXPECT_EQ(layout.Count(), 4);
  EXPECT_EQ(layout.Purlin(1).Centres, 0.5f);
  EXPECT_EQ(layout.Purlin(50).Centres, 1.5f);
  EXPECT_EQ(layout.Purlin(50).SectionName, "Z17020    ");
  layout.Recalculate();
  // Strips: 1: 0 to 1.25 m, drift 2.52 to 1.995; 2: 1.25 to 2.75, 1.995 to 1.365;
  // 3: 2.75 to 4.25, 1.365 to the imposed 0.96 (trapezoid on the far edge's value);
  // 4 and 5: the imposed load; each plus 0.35 over its width.
  const float loads[] = {3.259375f, 3.045f, 2.26875f, 1.965f, 1.965f};
  const float running[] = {0.5f, 2.0f, 3.5f, 5.0f, 6.5f};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR(layout.Purlin(i).Running, running[i - 1], 1e-5) << i;
    EXPECT_NEAR(layout.Purlin(i).Load, loads[i - 1], 1e-5) << i;
    EXPECT_NEAR(layout.Purlin(i).Utilisation, 6 * loads[i - 1] / 28.646734f, 1e-5) << i;
  }
}

TEST_F(TransverseTest, LayoutSearchWorkedByHand) {
  // Z17012: capacity 11.63 x 8 / 6 - 1.4 x 3 x 6 / 98.07 = 15.249707 kN, 2.541618 kN/m.
  // Purlin 1: 2.541618 / 2.87 = 0.885581 m (less than 2 x 0.5); then at x from the origin
  // each carries 2.541618 / (2.87 - 0.42 x) up to 1.5 m: 1.017438, 1.227401, 1.5 (x passes a).
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(1, "Z17012"));
  ASSERT_TRUE(layout.GetPrimes());
  EXPECT_EQ(layout.Count(), 4);
  const float primes[] = {0.885581f, 1.017438f, 1.227401f, 1.5f, 1.5f};
  const float centres[] = {0.5f, 0.951510f, 1.122420f, 1.363700f, 1.5f};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR(layout.Purlin(i).PrimeWidth, primes[i - 1], 1e-5) << i;
    EXPECT_NEAR(layout.Purlin(i).Centres, centres[i - 1], 1e-5) << i;
  }
}

TEST_F(TransverseTest, OptimiseStopsWhenTheFirstPurlinFails) {
  // Z17012's first strip, 0.5 + 0.951510 / 2 m wide, carries more than it can (102 %).
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(1, "Z17012"));
  EXPECT_EQ(layout.Optimise(), TransverseLayout::OptimiseResult::FirstFails);
  EXPECT_NEAR(layout.Purlin(1).Utilisation, 1.02316f, 1e-4);
  EXPECT_NEAR(layout.Purlin(2).Centres, 0.951510f, 1e-5);  // the searched layout, not widened
  EXPECT_EQ(layout.LastPasses(), 0);
}

TEST_F(TransverseTest, OptimiseWidensFromTheOriginOutwards) {
  modMain::ZSections[2].Mcxx = 10.0f;  // Z17014, 3.5 kg/m
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(2, "Z17014"));
  ASSERT_EQ(layout.Optimise(), TransverseLayout::OptimiseResult::Done);
  const int n = layout.Count();
  EXPECT_EQ(n, 3);
  EXPECT_GT(layout.LastPasses(), 1);
  EXPECT_LE(layout.LastPasses(), 4001);
  EXPECT_EQ(layout.Purlin(1).Centres, 0.5f);
  // Nothing more could widen: each spacing is full, at the design's centres
  // (at most one step beyond), or its purlin or the one before has no room.
  for (int j = 2; j <= n + 1; ++j) {
    const TransversePurlin& p = layout.Purlin(j);
    EXPECT_LE(p.Centres, 1.5f + 0.0005f + 1e-6f) << j;
    EXPECT_TRUE(p.Utilisation >= 0.99f || p.Centres >= 1.5f || layout.Purlin(j - 1).Utilisation >= 0.995f) << j;
  }
  // Here the first purlin fills up first (99.5 %) and holds the second spacing back.
  EXPECT_GE(layout.Purlin(1).Utilisation, 0.995f);
  EXPECT_LT(layout.Purlin(2).Centres, 1.5f);
  EXPECT_LT(layout.Purlin(1).Utilisation, 1.0f);
}

TEST_F(TransverseTest, SectionChangeKeepsTheCentres) {
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(3, "Z17020"));
  layout.Recalculate();
  const float before1 = layout.Purlin(1).Utilisation;
  layout.ChangeSection(2, 1, "Z17012");
  layout.Recalculate();
  EXPECT_EQ(layout.Purlin(2).SectionName, "Z17012");
  EXPECT_NEAR(layout.Purlin(2).Capacity, 15.249707f, 1e-4);
  EXPECT_NEAR(layout.Purlin(2).Utilisation, 6 * 3.045f / 15.249707f, 1e-5);
  EXPECT_EQ(layout.Purlin(1).Utilisation, before1);
  EXPECT_EQ(layout.Purlin(2).Centres, 1.5f);
}

TEST_F(TransverseTest, SectionWithoutCapacityFails) {
  modMain::ZSections[5].Mcxx = 0;  // only its self weight: a negative capacity
  TransverseLayout layout(WorkOutLoads(Drift()), Design());
  ASSERT_TRUE(layout.Start(3, "Z17020"));
  layout.ChangeSection(2, 5, "Z14012");
  layout.Recalculate();
  EXPECT_LT(layout.Purlin(2).Capacity, 0.0f);
  EXPECT_TRUE(std::isinf(layout.Purlin(2).Utilisation));
  EXPECT_GT(layout.Purlin(2).Utilisation, 1.0f);
  // Nor can it carry a layout: the search gives up, changing nothing.
  ASSERT_TRUE(layout.Start(5, "Z14012"));
  const float c2 = layout.Purlin(2).Centres;
  EXPECT_FALSE(layout.GetPrimes());
  EXPECT_EQ(layout.Optimise(), TransverseLayout::OptimiseResult::TooManyPurlins);
  EXPECT_EQ(layout.Purlin(2).Centres, c2);
  EXPECT_EQ(layout.Count(), 4);
}

TEST_F(TransverseTest, ActiveLengthLimits) {
  // The imposed load governs: no purlins.
  TransverseInputs small = Drift();
  small.coefficient = 1.0f;  // 0.63 < 0.96
  TransverseLayout none(WorkOutLoads(small), Design());
  ASSERT_TRUE(none.Start(3, "Z17020"));
  EXPECT_LE(none.Loads().active, 0.0f);
  EXPECT_EQ(none.Count(), 0);
  // 48 purlins at most: a = 72 m would need 49 at 1.5 m.
  TransverseInputs huge = Drift();
  huge.imposed = 0;
  huge.driftLength = 72.0f;
  TransverseLayout many(WorkOutLoads(huge), Design());
  EXPECT_FALSE(many.Start(3, "Z17020"));
  huge.driftLength = 71.0f;  // 0.5 + 47 x 1.5 = 71
  TransverseLayout most(WorkOutLoads(huge), Design());
  EXPECT_TRUE(most.Start(3, "Z17020"));
  EXPECT_EQ(most.Count(), 48);
  most.Recalculate();
  EXPECT_GT(most.Purlin(49).Load, 0.0f);
}

}  // namespace
