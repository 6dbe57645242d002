#include "windengine/bsfactors.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <limits>

namespace {

using namespace windengine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(BsFactors, ProbabilityFactor) {
  EXPECT_NEAR(ProbabilityFactor(0.02f), 1.0f, 1e-6f);
  EXPECT_GT(ProbabilityFactor(0.01f), 1.0f);
  EXPECT_NEAR(ProbabilityFactor(0.01f), 1.038477f, 2e-6f);
  EXPECT_NEAR(ProbabilityFactor(0.1f), 0.902480f, 2e-6f);
}

// The sea and town 10-m ratios are the constants the fetch factors carry.
TEST(BsFactors, RoughnessRatioOfReferenceTerrains) {
  EXPECT_NEAR(RoughnessRatio(2550, 0.03f), 1.0f, 1e-6f);
  EXPECT_NEAR(RoughnessRatio(2210, 0.003f), kSeaSpeedRatio, 5e-4);
  EXPECT_NEAR(RoughnessRatio(3000, 0.3f), kTownSpeedRatio, 5e-4);
  EXPECT_NEAR(RoughnessRatio(2210, 0.003f), 1.211375f, 2e-6f);
}

// Values worked by hand from the closed forms in double precision.
struct Worked {
  const char* what;
  float value, expected;
};

TEST(BsFactors, HandWorkedValues) {
  const Worked cases[] = {
      {"MeanProfile country 10 m", MeanProfile(2550, 0.03f, 10), 1.003877f},
      {"MeanProfile country 200 m", MeanProfile(2550, 0.03f, 200), 1.591231f},
      {"MeanProfile town 50 m", MeanProfile(3000, 0.3f, 50), 1.486159f},
      {"FetchChange sea to country 1 km", FetchChangeFactor(2210, 0.003f, 2550, 0.03f, 1000), 1.122430f},
      {"FetchChange country to town 2 km", FetchChangeFactor(2550, 0.03f, 3000, 0.3f, 2000), 1.150835f},
      {"Iu country 10 m", TurbulenceIntensity(2550, 0.03f, 10), 0.177573f},
      {"Iu town 20 m", TurbulenceIntensity(3000, 0.3f, 20), 0.239238f},
      {"Gust 3 s country 10 m", GustFactor(2550, 0.03f, 10, 3), 1.528783f},
      {"Sc 0.1 km 10 m", ScFactor(100, 10), 1.211101f},
      {"Sc 2 km 5 m", ScFactor(2000, 5), 0.974595f},
      {"Sc 10 km 20 m", ScFactor(10000, 20), 1.205983f},
      {"Sc 50 km 30 m", ScFactor(50000, 30), 1.244961f},
      {"St 0.1 km 10 m", StFactor(100, 10), 0.136427f},
      {"St 2 km 5 m", StFactor(2000, 5), 0.191120f},
      {"St 10 km 20 m", StFactor(10000, 20), 0.165085f},
      {"St 50 km 30 m", StFactor(50000, 30), 0.157490f},
      {"Tc 0.3 km 5 m", TcFactor(300, 5), 0.807316f},
      {"Tc 2 km 10 m", TcFactor(2000, 10), 0.819534f},
      {"Tc 10 km 50 m", TcFactor(10000, 50), 0.895017f},
      {"Tt 0.3 km 5 m", TtFactor(300, 5), 1.601699f},
      {"Tt 2 km 10 m", TtFactor(2000, 10), 1.513183f},
      {"Tt 10 km 50 m", TtFactor(10000, 50), 1.349724f},
      {"gt 10 m a 50 m", GustPeakFactor(10, 50), 2.539166f},
      {"gt 30 m a 200 m", GustPeakFactor(30, 200), 2.032123f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 3e-6f * std::fabs(c.expected)) << c.what;
}

// BS 6399-2 Table 4 (Sb of the standard method), published to two decimals.
// The closed form meets it within the rounding at these points; elsewhere
// (2 m at 2 km, 5 m at 100 km, town 10 m at 2 km) it differs by up to 0.013.
TEST(BsFactors, StandardSbAgainstPublishedTable) {
  struct Row {
    bool town;
    float x, z, sb;
  };
  const Row rows[] = {
      {false, 100, 2, 1.48f},    {false, 10000, 2, 1.35f},   {false, 100000, 2, 1.26f}, {false, 100, 5, 1.65f},
      {false, 2000, 5, 1.62f},   {false, 10000, 5, 1.57f},   {false, 100, 10, 1.78f},   {false, 2000, 10, 1.78f},
      {false, 10000, 10, 1.73f}, {false, 100000, 10, 1.62f}, {false, 2000, 15, 1.85f},  {false, 100000, 15, 1.71f},
      {true, 10000, 2, 1.15f},   {true, 100000, 2, 1.07f},   {true, 100000, 5, 1.36f},  {true, 10000, 10, 1.69f},
      {true, 100000, 10, 1.58f}, {true, 100000, 15, 1.71f},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(StandardSb(r.town, r.x, r.z), r.sb, 0.0051f) << (r.town ? "town " : "country ") << r.x << " " << r.z;
}

TEST(BsFactors, StandardSbCombinesTheFactors) {
  const float sc = ScFactor(5000, 12), st = StFactor(5000, 12);
  EXPECT_FLOAT_EQ(StandardSb(false, 5000, 12), sc * (1 + 3.44f * st));
  EXPECT_FLOAT_EQ(StandardSb(true, 5000, 12), sc * TcFactor(2000, 12) * (1 + 3.44f * st * TtFactor(2000, 12)));
}

TEST(BsFactors, FetchFactorsAtTheirLimits) {
  for (float z : {2.0f, 5.0f, 10.0f, 30.0f, 100.0f, 200.0f}) {
    // Far from the sea the site is plain country terrain.
    EXPECT_FLOAT_EQ(ScFactor(100000, z), MeanProfile(2550, 0.03f, z)) << z;
    EXPECT_FLOAT_EQ(ScFactor(250000, z), ScFactor(100001, z)) << z;
    EXPECT_NEAR(StFactor(100000, z), (GustFactor(2550, 0.03f, z, 1) - 1) / 3.44f, 1e-6f) << z;
    // Below 100 m from the sea reads as 100 m.
    EXPECT_EQ(ScFactor(0, z), ScFactor(100, z)) << z;
    EXPECT_EQ(StFactor(50, z), StFactor(100, z)) << z;
    // In town: exactly 1 below 100 m, 30 km beyond 30 km.
    EXPECT_EQ(TcFactor(99.9f, z), 1.0f) << z;
    EXPECT_EQ(TtFactor(0, z), 1.0f) << z;
    EXPECT_EQ(TcFactor(80000, z), TcFactor(30000, z)) << z;
    EXPECT_EQ(TtFactor(80000, z), TtFactor(30000, z)) << z;
  }
  // Between 30 and 100 km d runs linearly to 1.
  const float d30 = ScFactor(30000, 10) / MeanProfile(2550, 0.03f, 10);
  EXPECT_NEAR(ScFactor(65000, 10) / MeanProfile(2550, 0.03f, 10), (d30 + 1) / 2, 1e-6f);
}

TEST(BsFactors, LowHeightsCountAsTheLimit) {
  for (float x : {100.0f, 3000.0f, 100000.0f}) {
    EXPECT_EQ(ScFactor(x, 0.5f), ScFactor(x, 2)) << x;
    EXPECT_EQ(StFactor(x, 1), StFactor(x, 2)) << x;
    EXPECT_EQ(TcFactor(x, 0), TcFactor(x, 2)) << x;
    EXPECT_EQ(TtFactor(x, 1.5f), TtFactor(x, 2)) << x;
  }
  EXPECT_EQ(GustPeakFactor(3, 50), GustPeakFactor(10, 50));
}

TEST(BsFactors, GustPeakFactorLimits) {
  EXPECT_EQ(GustPeakFactor(10, 1), GustPeakFactor(10, 5));
  EXPECT_FLOAT_EQ(GustPeakFactor(10, 5), 3.44f);
  for (float a : {0.0f, 5.0f, 20.0f, 100.0f, 500.0f}) EXPECT_LE(GustPeakFactor(50, a), 3.44f) << a;
  EXPECT_LT(GustPeakFactor(10, 100), GustPeakFactor(10, 20));
}

TEST(BsFactors, EffectiveSlope) {
  EXPECT_FLOAT_EQ(EffectiveSlope(200, 20), 0.1f);
  EXPECT_FLOAT_EQ(EffectiveSlope(50, 30), 0.3f);
  EXPECT_EQ(EffectiveSlope(200, 0), 0.0f);
}

TEST(BsFactors, TopographicLocationFactorCases) {
  const auto hill = FeatureShape::HillOrRidge, esc = FeatureShape::Escarpment;
  // Shallow hill: Lu 200, H 20, Ld 100 (H / Ld 0.2), Le = Lu.
  const float t = 10.0f / 200;
  const float a = (((0.1552f * t - 0.8575f) * t + 1.8133f) * t - 1.9115f) * t + 1.0124f;
  EXPECT_NEAR(TopographicLocationFactor(100, 200, 20, 0, 10, esc), a, 1e-6f);
  const float bUp = 0.3542f * t * t - 1.0577f * t + 2.6456f;
  EXPECT_NEAR(TopographicLocationFactor(100, 200, 20, -100, 10, hill), a * std::exp(-0.5f * bUp), 1e-6f);
  const float bDown = -0.3056f * t * t + 1.0212f * t - 1.7637f;
  EXPECT_NEAR(TopographicLocationFactor(100, 200, 20, 50, 10, esc), a * std::exp(0.5f * bDown), 1e-6f);
  // Out of reach: beyond 1.5 Lu upwind, 2 Ld behind a hill, above 2 Le.
  EXPECT_EQ(TopographicLocationFactor(100, 200, 20, -301, 10, hill), 0.0f);
  EXPECT_GT(TopographicLocationFactor(100, 200, 20, -299, 10, hill), 0.0f);
  EXPECT_EQ(TopographicLocationFactor(100, 200, 20, 201, 10, hill), 0.0f);
  EXPECT_EQ(TopographicLocationFactor(100, 200, 20, -10, 401, hill), 0.0f);
  // Steep: Le = H / 0.3, and t is at least 1 / Le.
  EXPECT_EQ(TopographicLocationFactor(100, 50, 30, 0, 150, hill), TopographicLocationFactor(100, -1, 30, 0, 150, hill));
  EXPECT_EQ(TopographicLocationFactor(100, 200, 20, 0, 0.5f, hill),
            TopographicLocationFactor(100, 200, 20, 0, 1, hill));
}

TEST(BsFactors, EscarpmentNearTheCrest) {
  // Ld 1000, H 20: H / Ld = 0.02, an escarpment; Le = Lu = 200.
  const float atCrest = TopographicLocationFactor(1000, 200, 20, 0, 10, FeatureShape::HillOrRidge);
  const float formula = TopographicLocationFactor(1000, 200, 20, 20, 10, FeatureShape::HillOrRidge);
  EXPECT_NEAR(TopographicLocationFactor(1000, 200, 20, 10, 10, FeatureShape::HillOrRidge), (atCrest + formula) / 2,
              1e-6f);
  EXPECT_EQ(TopographicLocationFactor(1000, 200, 20, 3501, 10, FeatureShape::HillOrRidge), 0.0f);  // 3.5 Ld
  EXPECT_GT(TopographicLocationFactor(1000, 200, 20, 600, 10, FeatureShape::HillOrRidge), 0.0f);
}

// Behind a steep escarpment the downwind fit turns negative long before
// 3.5 Ld: the factor is held at 0 there, and positive values are the fit's.
// Lu 30, H 10 (steep: Le = 33.3 m), Ld 250 (H / Ld 0.04), z 10 m: t 0.3.
TEST(BsFactors, EscarpmentFitNeverBelowZero) {
  const auto esc = FeatureShape::Escarpment;
  const double l1 = std::log10(0.3);
  const double a1 = ((-1.342 * l1 - 0.8222) * l1 + 0.4609) * l1 - 0.0791;
  const double b1 = ((-1.0196 * l1 - 0.891) * l1 + 0.5343) * l1 - 0.1156;
  const double c1 = ((0.803 * l1 + 0.4236) * l1 - 0.5738) * l1 + 0.1606;
  const auto fit = [&](double x) {
    const double l2 = std::log10(x / (10 / 0.3));
    return (a1 * l2 + b1) * l2 + c1;
  };
  const struct {
    float x;
    double s;  // by hand: the fit, or 0 where it is negative
  } cases[] = {{100, fit(100)}, {140, fit(140)}, {150, 0}, {300, 0}, {600, 0}, {875, 0}};
  EXPECT_NEAR(fit(600), -0.7133, 1e-4);
  EXPECT_GT(fit(100), 0.14);
  for (const auto& c : cases) EXPECT_NEAR(TopographicLocationFactor(250, 30, 10, c.x, 10, esc), c.s, 1e-6) << c.x;
  // A value that is no number still raises: it is not held at 0.
  EXPECT_THROW(TopographicLocationFactor(250, 30, 10, kNaN, 10, esc), FloatingPointError);
}

TEST(BsFactors, ShapeArgumentOnlyWithoutDownwindLength) {
  EXPECT_EQ(TopographicLocationFactor(100, 200, 20, 50, 10, FeatureShape::Escarpment),
            TopographicLocationFactor(100, 200, 20, 50, 10, FeatureShape::HillOrRidge));
  EXPECT_NE(TopographicLocationFactor(-100, 200, 20, 50, 10, FeatureShape::Escarpment),
            TopographicLocationFactor(-100, 200, 20, 50, 10, FeatureShape::HillOrRidge));
  // A zero downwind length puts a downwind site beyond the feature.
  EXPECT_EQ(TopographicLocationFactor(0, 200, 20, 50, 10, FeatureShape::Escarpment), 0.0f);
}

TEST(BsFactors, FlatGroundGivesNoIncrement) {
  const float s = TopographicLocationFactor(0, 200, 0, 30, 10, FeatureShape::HillOrRidge);
  EXPECT_TRUE(std::isfinite(s));
  EXPECT_EQ(2 * EffectiveSlope(200, 0) * s, 0.0f);
}

TEST(BsFactors, NonFiniteResultsRaise) {
  EXPECT_THROW(ProbabilityFactor(0), FloatingPointError);
  EXPECT_THROW(ProbabilityFactor(1), FloatingPointError);
  EXPECT_THROW(MeanProfile(2550, 0.03f, 0), FloatingPointError);
  EXPECT_THROW(MeanProfile(2550, 0, 10), FloatingPointError);
  EXPECT_THROW(RoughnessRatio(2550, 0), FloatingPointError);
  EXPECT_THROW(FetchChangeFactor(2210, 0.003f, 2550, 0.03f, 0), FloatingPointError);
  EXPECT_THROW(GustFactor(2550, 0.03f, 10, 0), FloatingPointError);
  EXPECT_THROW(EffectiveSlope(0, 10), FloatingPointError);
  EXPECT_THROW(EffectiveSlope(0, 0), FloatingPointError);
  EXPECT_THROW(ScFactor(1000, kNaN), FloatingPointError);
  EXPECT_THROW(StFactor(kNaN, 10), FloatingPointError);
  EXPECT_THROW(TcFactor(1000, kNaN), FloatingPointError);
  EXPECT_THROW(StandardSb(false, 1000, kNaN), FloatingPointError);
  EXPECT_THROW(TopographicLocationFactor(100, 0, 20, 0, 10, FeatureShape::HillOrRidge), FloatingPointError);
  EXPECT_THROW(TopographicLocationFactor(100, 200, 20, kNaN, 10, FeatureShape::HillOrRidge), FloatingPointError);
}

// Inside a memo scope the formulas give exactly what they give outside it,
// and a new scope starts afresh.
TEST(FactorMemo, SameValuesInAndOutOfScope) {
  std::vector<float> outside, inside;
  auto all = [](std::vector<float>& out) {
    for (float x : {100.0f, 950.0f, 30000.0f, 100000.0f})
      for (float z : {2.0f, 7.5f, 48.0f}) {
        out.push_back(ScFactor(x, z));
        out.push_back(StFactor(x, z));
        out.push_back(TcFactor(x, z));
        out.push_back(TtFactor(x, z));
        out.push_back(GustFactor(2550, 0.03f, z, 3));
        out.push_back(StandardSb(x > 1000, x, z));
      }
  };
  all(outside);
  {
    const FactorMemo memo;
    all(inside);
    inside.clear();
    all(inside);  // now from the memo
  }
  EXPECT_EQ(inside, outside);
  {
    const FactorMemo memo;
    EXPECT_THROW(MeanProfile(2550, 0.03f, 0), FloatingPointError);
    EXPECT_THROW(MeanProfile(2550, 0.03f, 0), FloatingPointError);  // a failure is not remembered
  }
}

}  // namespace
