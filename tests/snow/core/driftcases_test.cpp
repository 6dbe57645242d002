#include "snow/driftcases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace snow;

struct CaseRow {
  const char* what;
  int index;
  DriftDimensions dims;  // b1, b2, b3, ho1, ho2, alpha, beta
  float So;
  float h, ls1, ls2, mu1, mu2, mu4, mu5;
};

// Worked by hand from the drift rules of each case.
const CaseRow kCases[] = {
    // h = b1 b2 (tan a + tan b) / (b1 + b2) = 36 x 0.352654 / 12 = 1.057962;
    // mu1 = min(2h/So = 4.2318, 2 b3 / (ls1 + ls2) = 2).
    {"valley, width limit", 0, {6, 6, 12, 0, 0, 10, 10}, 0.5f, 1.057962f, 6, 6, 2.0f, 0, 0, 0},
    {"valley, height limit", 0, {6, 6, 40, 0, 0, 10, 10}, 0.5f, 1.057962f, 6, 6, 4.231848f, 0, 0, 0},
    {"valley, cap of 5", 0, {6, 6, 40, 0, 0, 10, 10}, 0.3f, 1.057962f, 6, 6, 5.0f, 0, 0, 0},
    // ls1 = min(20, 20) = 20 -> 15 -> b3 / 2 = 10 above 60 degrees; mu1 = min(16, 40 / 10).
    {"multi-span step above 60 deg", 1, {20, 10, 20, 4, 0, 61, 0}, 0.5f, 0, 10, 0, 4.0f, 0, 0, 0},
    {"multi-span step at 60 deg", 1, {20, 10, 20, 4, 0, 60, 0}, 0.5f, 0, 15, 0, 40.0f / 15.0f, 0, 0, 0},
    {"multi-span step, b3 not b1", 1, {20, 10, 21, 4, 0, 61, 0}, 0.5f, 0, 15, 0, 40.0f / 15.0f, 0, 0, 0},
    // ls1 = min(10, 6) = 6; mu1 = min(2.4 / 0.6 = 4, 40 / 6).
    {"pitched step at 15 deg", 2, {10, 20, 0, 1.2f, 0, 15, 0}, 0.6f, 0, 6, 0, 4, 0, 4, 4},
    {"pitched step at 20 deg", 2, {10, 20, 0, 1.2f, 0, 20, 0}, 0.6f, 0, 6, 0, 4, 0, 4.0f * 10 / 15, 4},
    {"pitched step at 30 deg", 2, {10, 20, 0, 1.2f, 0, 30, 0}, 0.6f, 0, 6, 0, 4, 0, 0, 4},
    {"pitched step at 45 deg", 2, {10, 20, 0, 1.2f, 0, 45, 0}, 0.6f, 0, 6, 0, 4, 0, 0, 2},
    {"pitched step at 60 deg", 2, {10, 20, 0, 1.2f, 0, 60, 0}, 0.6f, 0, 6, 0, 4, 0, 0, 0},
    {"flat step", 3, {10, 20, 0, 1.2f, 0, 0, 0}, 0.6f, 0, 6, 0, 4, 0, 0, 0},
    // ls1 = min(30, 20) -> 15; mu1 = min(26.7, 60 / 15 = 4).
    {"flat step, 15 m limit", 3, {30, 30, 0, 4, 0, 0, 0}, 0.3f, 0, 15, 0, 4, 0, 0, 0},
    {"flat step, cap of 8", 3, {100, 100, 0, 4, 0, 0, 0}, 0.3f, 0, 15, 0, 8, 0, 0, 0},
    {"flat step, 15 m exactly", 3, {15, 15, 0, 3, 0, 0, 0}, 0.5f, 0, 15, 0, 2, 0, 0, 0},
    // b2 is not an input of the parapet: max(b1, b2) is b1. ls1 = 5; mu1 = min(4, 16 / 5).
    {"parapet ignores b2", 4, {8, 99, 0, 1, 0, 0, 0}, 0.5f, 0, 5, 0, 3.2f, 0, 0, 0},
    {"gable parapet", 5, {8, 0, 0, 1, 0, 0, 0}, 0.5f, 0, 5, 0, 3.2f, 0, 0, 0},
    {"eaves parapet", 6, {8, 12, 0, 1, 0, 0, 0}, 0.5f, 0, 5, 0, 4.0f, 0, 0, 0},
    // ls = 7.5 and 5; h = tan 30 x 7.5 x 5 / 12.5 = 1.732051; mu1 = 6.93 -> 5.
    {"intersecting at 30 deg", 7, {10, 5, 0, 0, 0, 30, 0}, 0.5f, 1.732051f, 7.5f, 5, 5, 0, 0, 5},
    {"intersecting at 45 deg", 7, {10, 5, 0, 0, 0, 45, 0}, 0.5f, 3.0f, 7.5f, 5, 5, 0, 0, 2.5f},
    {"intersecting, gentle", 7, {4, 4, 0, 0, 0, 10, 0}, 1.0f, 0.3526540f, 4, 4, 0.705308f, 0, 0, 0.705308f},
    {"obstruction on flat roof", 8, {3, 10, 0, 1, 0.5f, 0, 0}, 0.5f, 0, 3, 2.5f, 4, 2, 0, 0},
    {"obstruction, no 15 m limit", 8, {100, 10, 0, 4, 0.5f, 0, 0}, 0.5f, 0, 20, 2.5f, 5, 2, 0, 0},
    {"obstruction on pitched roof", 9, {3, 10, 0, 2, 0.5f, 0, 0}, 0.5f, 0, 3, 2.5f, 5, 2, 0, 0},
    // ls1 = 4; mu1 = 6 -> 5 -> 2 x 6 / 4 = 3 on a canopy narrower than 5 m.
    {"canopy narrower than 5 m", 10, {4, 6, 0, 1.5f, 0, 0, 0}, 0.5f, 0, 4, 0, 3, 0, 0, 0},
    {"canopy of 6 m", 10, {6, 6, 0, 1.5f, 0, 0, 0}, 0.5f, 0, 6, 0, 5, 0, 0, 0},
};

TEST(DriftCases, WorkedByHand) {
  for (const CaseRow& c : kCases) {
    SCOPED_TRACE(c.what);
    const DriftResults r = CalculateDrift(c.index, c.dims, c.So);
    EXPECT_NEAR(r.h, c.h, 1e-5);
    EXPECT_NEAR(r.ls1, c.ls1, 1e-5);
    EXPECT_NEAR(r.ls2, c.ls2, 1e-5);
    EXPECT_NEAR(r.mu1, c.mu1, 1e-5);
    EXPECT_NEAR(r.mu2, c.mu2, 1e-5);
    EXPECT_NEAR(r.mu4, c.mu4, 1e-5);
    EXPECT_NEAR(r.mu5, c.mu5, 1e-5);
    EXPECT_NEAR(ResultValue(r, ResSd1, c.So), c.So * c.mu1, 1e-5);
    EXPECT_NEAR(ResultValue(r, ResSd5, c.So), c.So * c.mu5, 1e-5);
  }
}

TEST(DriftCases, NoSnowGivesNoCoefficientsButKeepsTheGeometry) {
  for (const CaseRow& c : kCases) {
    SCOPED_TRACE(c.what);
    const DriftResults r = CalculateDrift(c.index, c.dims, 0.0f);
    EXPECT_EQ(r.mu1, 0.0f);
    EXPECT_EQ(r.mu2, 0.0f);
    EXPECT_EQ(r.mu4, 0.0f);
    EXPECT_EQ(r.mu5, 0.0f);
    EXPECT_NEAR(r.h, c.h, 1e-5);
    EXPECT_NEAR(r.ls1, c.ls1, 1e-5);
    EXPECT_NEAR(r.ls2, c.ls2, 1e-5);
  }
}

TEST(DriftCases, EmptyDimensionsDivideByNothing) {
  for (int i = 0; i < kDriftCaseCount; ++i) {
    const DriftResults r = CalculateDrift(i, DriftDimensions{}, 0.5f);
    for (float v : {r.h, r.ls1, r.ls2, r.mu1, r.mu2, r.mu4, r.mu5}) EXPECT_EQ(v, 0.0f) << "case " << i;
  }
}

// Roof angles from 0 up to, not including, 90 degrees.
TEST(DriftCases, RoofAnglesFromZeroToBelowARightAngle) {
  for (double taken : {0.0, 0.01, 30.0, 60.0, 89.99}) EXPECT_TRUE(RoofAngleTaken(taken)) << taken;
  for (double refused : {-30.0, -0.01, 90.0, 120.0, 1e12, std::nan("")})
    EXPECT_FALSE(RoofAngleTaken(refused)) << refused;
}

// Dimensions outside the drift rules never give a coefficient below 0: the
// valley of b1 = b2 = 10, b3 = 20 at -30 degrees would have h = -5.7735 and
// Sd1 = 2h = -11.547; a negative obstruction height mu = 2 ho / So < 0.
TEST(DriftCases, NoCoefficientIsBelowZero) {
  const struct {
    const char* what;
    int index;
    DriftDimensions dims;
    float h;
  } rows[] = {
      {"valley sloping down", 0, {10, 10, 20, 0, 0, -30, -30}, -5.773503f},
      {"intersecting roofs sloping down", 7, {10, 5, 0, 0, 0, -30, 0}, -1.732051f},
      {"obstruction of negative height", 8, {3, 10, 0, -1, -0.5f, 0, 0}, 0},
      {"canopy of negative height", 10, {4, 6, 0, -1.5f, 0, 0, 0}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const DriftResults r = CalculateDrift(row.index, row.dims, 0.5f);
    EXPECT_NEAR(r.h, row.h, 1e-5);
    for (float mu : {r.mu1, r.mu2, r.mu4, r.mu5}) EXPECT_EQ(mu, 0.0f);
    for (int box : {ResSd1, ResSd2, ResSd4, ResSd5}) EXPECT_GE(ResultValue(r, box, 0.5f), 0.0f) << box;
  }
}

TEST(DriftCases, TableOfCases) {
  const auto& cases = DriftCases();
  EXPECT_STREQ(cases[2].listText, "Area of abrupt change in roof height: pitched/curved (Figs.6b,6c & 7)");
  EXPECT_STREQ(cases[10].listText, "On door canopy (Fig.9c)");
  // Which checks each case offers: along (L) and across (T) the purlins.
  const char* offered = " T TL LTLTL  TL LT T T";  // two characters a case
  for (int i = 0; i < kDriftCaseCount; ++i) {
    EXPECT_EQ(cases[static_cast<std::size_t>(i)].longitudinal, offered[2 * i] == 'L') << i;
    EXPECT_EQ(cases[static_cast<std::size_t>(i)].transverse, offered[2 * i + 1] == 'T') << i;
  }
}

TEST(DriftChoice, LargerCoefficientAndItsSide) {
  DriftResults r;
  r.ls1 = 3;
  r.ls2 = 2.5f;
  r.mu1 = 4;
  r.mu2 = 2;
  EXPECT_EQ(LargerDrift(r).length, 3.0f);
  EXPECT_EQ(LargerDrift(r).coefficient, 4.0f);
  r.mu2 = 4;  // equal: the second side
  EXPECT_EQ(LargerDrift(r).length, 2.5f);
  r.mu1 = r.mu2 = 0;
  EXPECT_EQ(LargerDrift(r).length, 2.5f);
  r.mu1 = 4;
  r.mu2 = 2;
  EXPECT_EQ(DriftOnSide(r, 1).length, 3.0f);
  EXPECT_EQ(DriftOnSide(r, 2).length, 2.5f);
  EXPECT_EQ(DriftOnSide(r, 2).coefficient, 2.0f);
}

TEST(DriftSpanRatio, RoundsDownToATenth) {
  struct {
    float ls, span, key;
    bool working;
  } rows[] = {
      {3.75f, 4, 0.9f, false}, {4, 4, 1.0f, true},     {16.25f, 4, 4.0f, true}, {16.5f, 4, 4.1f, false},
      {5.2f, 4, 1.3f, true},   {6.9f, 6, 1.1f, true},  {0, 4, 0.0f, false},     {4, 0, 0.0f, false},
  };
  for (const auto& r : rows) {
    const float key = SpanRatioKey(r.ls, r.span);
    EXPECT_EQ(key, r.key) << r.ls << " on " << r.span;
    EXPECT_EQ(RatioInWorkingRange(key), r.working) << r.ls << " on " << r.span;
  }
  // The key is the table's own number: "1.3" read as a single.
  EXPECT_EQ(SpanRatioKey(5.2f, 4.0f), std::stof("1.3"));
}

}  // namespace
