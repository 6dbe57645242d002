#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "purlins/roofsnow.h"

namespace {

using namespace purlins;

RoofSnowInputs Snow(float altitude, float basic, float slope, RoofShape shape, float eaves = 0) {
  RoofSnowInputs in;
  in.Altitude = altitude;
  in.BasicSnowLoad = basic;
  in.Slope = slope;
  in.Shape = shape;
  in.EavesAngle = eaves;
  return in;
}

TEST(RoofSnowLoad, SiteSnowLoadFromAltitude) {
  // Altitude 100: s0 = sb. Altitude 0, sb 0.5: k = 0.14, s0 = 0.5 - 0.14 = 0.36.
  EXPECT_FLOAT_EQ(RoofSnow(Snow(100, 0.5f, 10, FlatMonopitch)).SiteSnowLoad, 0.5f);
  EXPECT_FLOAT_EQ(RoofSnow(Snow(0, 0.5f, 10, FlatMonopitch)).SiteSnowLoad, 0.36f);
  // Altitude 300, sb 0.4: k = 0.13, s0 = 0.4 + 2 x 0.13 = 0.66.
  EXPECT_FLOAT_EQ(RoofSnow(Snow(300, 0.4f, 10, FlatMonopitch)).SiteSnowLoad, 0.66f);
  // Never below 0: altitude 0 without a basic snow load would give -0.09 and
  // a flat roof -0.072; both are 0.
  const RoofSnowResult r = RoofSnow(Snow(0, 0, 20, FlatMonopitch));
  EXPECT_EQ(r.SiteSnowLoad, 0.0f);
  EXPECT_FLOAT_EQ(r.UniformCoeff, 0.8f);
  EXPECT_EQ(r.UniformLoad, 0.0f);
  EXPECT_FALSE(std::signbit(r.UniformLoad));
  EXPECT_EQ(r.Load, 0.0f);
  EXPECT_FALSE(std::signbit(r.Load));
  EXPECT_FALSE(CheckSnow(SnowWindow::UpTo25, r, 20, 0.6, true).Critical);
}

TEST(RoofSnowLoad, CoefficientsAtTheirBreakpoints) {
  struct Case {
    float slope;
    RoofShape shape;
    float eaves;
    float mu, a1, a2, a3;
  };
  const Case cases[] = {
      {10, FlatMonopitch, 0, 0.8f, 0, 0, 0},
      {15, Pitched, 0, 0.8f, 0, 0, 0},
      {15, Curved, 30, 0.8f, 0, 0, 0},
      {20, Pitched, 0, 0.8f, 0.8f + 0.4f * 5 / 15, 0, 0},  // 0.933333
      {30, Pitched, 0, 0.8f, 1.2f, 0, 0},
      {40, Pitched, 0, 0.8f * 20 / 30, 0.8f, 0, 0},        // 0.533333, 0.8
      {45, FlatMonopitch, 0, 0.4f, 0, 0, 0},
      {60, Pitched, 0, 0, 0, 0, 0},
      {60, Curved, 30, 0, 0, 0, 0},
      {75, Pitched, 0, 0, 0, 0, 0},
      // Curved at 20: mu2 = 0.933333, mu3 = (60 - delta) x mu2 / 30.
      {20, Curved, 30, 0.8f, 0.4f, 0.933333f, 0.933333f},
      {20, Curved, 89, 0.8f, 0.4f, 0.933333f, -0.902222f},
      // An empty angle box reads 0 and takes the box's lower bound 1: 59 / 30 x mu2.
      {20, Curved, 0, 0.8f, 0.4f, 0.933333f, 1.835556f},
      {20, Curved, 95, 0.8f, 0.4f, 0.933333f, -0.902222f},
      // Above 30 degrees: mu2 = 1.2 x (60 - 45) / 30 = 0.6.
      {45, Curved, 30, 0.4f, 0.4f, 0.6f, 0.6f},
  };
  for (const Case& c : cases) {
    const RoofSnowResult r = RoofSnow(Snow(100, 0.5f, c.slope, c.shape, c.eaves));
    SCOPED_TRACE(testing::Message() << c.slope << " shape " << c.shape << " eaves " << c.eaves);
    EXPECT_NEAR(r.UniformCoeff, c.mu, 1e-6);
    EXPECT_NEAR(r.AsymCoeff[0], c.a1, 1e-6);
    EXPECT_NEAR(r.AsymCoeff[1], c.a2, 1e-6);
    EXPECT_NEAR(r.AsymCoeff[2], c.a3, 1e-6);
    const float load = std::max({c.mu * 0.5f, c.a1 * 0.5f, c.a2 * 0.5f, c.a3 * 0.5f});
    EXPECT_NEAR(r.Load, load, 1e-6);
    EXPECT_NEAR(r.UniformLoad, c.mu * 0.5f, 1e-6);
    EXPECT_EQ(r.AsymLines, c.shape == FlatMonopitch ? 0 : c.shape == Pitched ? 1 : 3);
  }
}

TEST(RoofSnowCheck, UpTo25DegreesLimitAndImposedLoad) {
  // s0 0.75 on a flat roof: 0.8 x 0.75 = 0.600, not above 0.6.
  const RoofSnowResult atLimit = RoofSnow(Snow(100, 0.75f, 10, FlatMonopitch));
  SnowCheck c = CheckSnow(SnowWindow::UpTo25, atLimit, 10, 0.6, true);
  EXPECT_FALSE(c.Critical);
  EXPECT_DOUBLE_EQ(c.SnowLoad, 0.6);
  // s0 0.751: 0.601, critical; the box takes 0.601 over the 0.600 it held.
  const RoofSnowResult above = RoofSnow(Snow(100, 0.751f, 10, FlatMonopitch));
  c = CheckSnow(SnowWindow::UpTo25, above, 10, 0.6, true);
  EXPECT_TRUE(c.Critical);
  EXPECT_DOUBLE_EQ(c.SnowLoad, 0.601);
  ASSERT_TRUE(c.ImposedLoad.has_value());
  EXPECT_DOUBLE_EQ(*c.ImposedLoad, 0.601);
  // Mark only: nothing to write.
  EXPECT_FALSE(CheckSnow(SnowWindow::UpTo25, above, 10, 0.6, false).ImposedLoad.has_value());
}

TEST(RoofSnowCheck, ATypedImposedLoadAboveTheSnowLoadIsKept) {
  const RoofSnowResult critical = RoofSnow(Snow(100, 0.751f, 10, FlatMonopitch));  // 0.601
  const RoofSnowResult light = RoofSnow(Snow(100, 0.5f, 10, FlatMonopitch));       // 0.400
  struct Case {
    const RoofSnowResult* snow;
    double typed;
    double expected;
  };
  const Case cases[] = {
      {&critical, 0.75, 0.75},   // snow critical but lower: the typed load stays
      {&critical, 0.3, 0.601},   // snow larger: the snow load
      {&light, 0.75, 0.75},      // not critical: a load above 0.6 stays
      {&light, 0.5, 0.5},        // and one below stays as typed
  };
  for (const Case& c : cases) {
    const SnowCheck check = CheckSnow(SnowWindow::UpTo25, *c.snow, 10, c.typed, true);
    ASSERT_TRUE(check.ImposedLoad.has_value());
    EXPECT_DOUBLE_EQ(*check.ImposedLoad, c.expected) << c.typed;
  }
}

TEST(RoofSnowCheck, SteepLimitFallsWithTheSlope) {
  struct Case {
    float slope;
    float limit;
  };
  const Case cases[] = {{25, 0.6f}, {30, 0.6f}, {45, 0.3f}, {60, 0.0f}, {75, 0.0f}};
  for (const Case& c : cases) {
    const RoofSnowResult snow = RoofSnow(Snow(100, 0.5f, c.slope, FlatMonopitch));
    EXPECT_NEAR(CheckSnow(SnowWindow::Steep, snow, c.slope, 0.6, false).Limit, c.limit, 1e-7) << c.slope;
  }
  // At 60 degrees and above every coefficient is 0: never critical, and the
  // box keeps a typed load (it is never lowered to the limit 0).
  const RoofSnowResult none = RoofSnow(Snow(500, 1.0f, 65, Pitched));
  EXPECT_EQ(none.Load, 0.0f);
  const SnowCheck c = CheckSnow(SnowWindow::Steep, none, 65, 0.6, true);
  EXPECT_FALSE(c.Critical);
  EXPECT_DOUBLE_EQ(*c.ImposedLoad, 0.6);
}

TEST(RoofSnowCheck, SteepImposedLoadIsTheLargerOfTypedAndLimitOrSnow) {
  // Pitched at 35: mu1 = 1.2 x 25 / 30 = 1.0; limit = 25 / 30 x 0.6 = 0.5.
  const RoofSnowResult equal = RoofSnow(Snow(100, 0.5f, 35, Pitched));   // 0.5: not above
  const RoofSnowResult above = RoofSnow(Snow(100, 0.6f, 35, Pitched));   // 0.6: critical
  EXPECT_FALSE(CheckSnow(SnowWindow::Steep, equal, 35, 0, false).Critical);
  EXPECT_TRUE(CheckSnow(SnowWindow::Steep, above, 35, 0, false).Critical);
  struct Case {
    const RoofSnowResult* snow;
    double typed;
    double expected;
  };
  const Case cases[] = {
      {&equal, 0.1, 0.5},   // not critical: raised to the limit
      {&equal, 0.75, 0.75}, // not critical: a larger typed load stays
      {&above, 0.1, 0.6},   // critical: the snow load
      {&above, 0.75, 0.75}, // critical but lower than typed
  };
  for (const Case& c : cases) {
    const SnowCheck check = CheckSnow(SnowWindow::Steep, *c.snow, 35, c.typed, true);
    ASSERT_TRUE(check.ImposedLoad.has_value());
    EXPECT_NEAR(*check.ImposedLoad, c.expected, 1e-7) << c.typed;
  }
}

}  // namespace
