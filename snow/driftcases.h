// The eleven snow drift situations of BS 6399-3 the drift calculator
// offers: which dimensions each one takes, which results it shows, and the
// drift lengths and shape coefficients worked out from the dimensions and
// the site snow load.
#pragma once

#include <array>
#include <cstdint>

namespace snow {

inline constexpr int kDriftCaseCount = 11;

// The seven dimensions in box order: b1, b2, b3, ho1, ho2 (m), alpha, beta
// (degrees).
enum DriftDimension : int { DimB1, DimB2, DimB3, DimHo1, DimHo2, DimAlpha, DimBeta, kDimensionCount };
using DriftDimensions = std::array<float, kDimensionCount>;

// The eleven results in box order.
enum DriftResultBox : int {
  ResH, ResLs1, ResLs2, ResMu1, ResMu2, ResMu4, ResMu5, ResSd1, ResSd2, ResSd4, ResSd5, kResultCount
};

struct DriftCaseInfo {
  const char* listText;
  const char* figure;  // the figure's picture name
  std::array<bool, kDimensionCount> inputs;
  std::array<bool, kResultCount> results;
  bool longitudinal;  // the check along the purlins is offered
  bool transverse;    // the check across the purlins is offered
};

// In list order; the index is the drift case number.
const std::array<DriftCaseInfo, kDriftCaseCount>& DriftCases();

// What a calculation keeps; h is only shown.
struct DriftResults {
  float h = 0;
  float ls1 = 0, ls2 = 0;  // m
  float mu1 = 0, mu2 = 0, mu4 = 0, mu5 = 0;
};

// Works out case `caseIndex` (0 to 10) from the dimensions and the site snow
// load So (kN/m2). Dimensions the case does not take are read as 0. Every
// quotient whose divisor is not positive is 0, and no shape coefficient is
// below 0. An unknown case gives zeros.
DriftResults CalculateDrift(int caseIndex, const DriftDimensions& dims, float So);

// A roof angle alpha or beta the drift rules hold for: from 0 up to, but not
// including, 90 degrees.
bool RoofAngleTaken(double degrees);

// The value of result box `box` (h, ls, mu or So x mu).
float ResultValue(const DriftResults& r, int box, float So);

// The drift handed to the check along the purlins and, except for the two
// obstruction cases, across them: the larger coefficient, with the length
// of its side (the second side when the two are equal).
struct DriftChoice {
  float length = 0;
  float coefficient = 0;
};
DriftChoice LargerDrift(const DriftResults& r);
// One side of an obstruction: 1 left (ls1, mu1), else right (ls2, mu2).
DriftChoice DriftOnSide(const DriftResults& r, std::int16_t side);

// Drift length over purlin span, rounded down to one decimal, as the key of
// the bay-factor tables. A quotient within single-precision noise below a
// tenth counts as that tenth (5.2 m on 4 m is 1.3, not 1.2). A span that is
// not positive gives 0.
float SpanRatioKey(float driftLength, float span);
// The ratios the longitudinal check works with: 1 to 4.
bool RatioInWorkingRange(float ratio);

}  // namespace snow
