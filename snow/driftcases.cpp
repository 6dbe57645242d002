#include "snow/driftcases.h"

#include <cmath>
#include <initializer_list>

#include "shell/modMain.h"

namespace snow {

namespace {

constexpr bool Y = true, N = false;

float TanDeg(float degrees) { return static_cast<float>(std::tan(modMain::DegToRad(degrees))); }
float Min(float a, float b) { return modMain::MinOf(a, b); }
float Max(float a, float b) { return modMain::MaxOf(a, b); }
// Limits compare strictly: a value equal to the limit stays.
float Cap(float value, float limit) { return value > limit ? limit : value; }

// Abrupt change of height and parapets: ls1 and mu1 with the 15 m and 8
// limits.
void StepDrift(int caseIndex, float b1, float b2, float b3, float ho1, float alpha, float So, DriftResults& r) {
  r.ls1 = Cap(Min(b1, 5.0f * ho1), 15.0f);
  if (caseIndex == 1 && alpha > 60.0f && b3 == b1) r.ls1 = Min(r.ls1, b3 / 2.0f);
  if (So > 0.0f && r.ls1 > 0.0f) r.mu1 = Cap(Min(2.0f * ho1 / So, 2.0f * Max(b1, b2) / r.ls1), 8.0f);
}

}  // namespace

const std::array<DriftCaseInfo, kDriftCaseCount>& DriftCases() {
  //                                       b1 b2 b3 ho1 ho2 al be      h ls1 ls2 m1 m2 m4 m5 S1 S2 S4 S5
  static const std::array<DriftCaseInfo, kDriftCaseCount> cases{{
      {"Valleys of multispan pitched or curved roofs (Fig.5)", "imgFig5",
       {Y, Y, Y, N, N, Y, Y}, {Y, Y, Y, Y, N, N, N, Y, N, N, N}, false, true},
      {"Area of abrupt change in roof height: multi-span valleys (Fig.6a)", "imgFig6a",
       {Y, Y, Y, Y, N, Y, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, false, true},
      {"Area of abrupt change in roof height: pitched/curved (Figs.6b,6c & 7)", "imgFig7",
       {Y, Y, N, Y, N, Y, N}, {N, Y, N, Y, N, Y, Y, Y, N, Y, Y}, true, false},
      {"Area of abrupt change in roof height: flat/monopitch (Figs.6d & e)", "imgFig6de",
       {Y, Y, N, Y, N, N, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, true, true},
      {"Behind parapet: flat roof (Fig.6f)", "imgFig6f",
       {Y, N, N, Y, N, N, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, true, true},
      {"Valley behind parapet at gable end (Fig.6g)", "imgFig6g",
       {Y, N, N, Y, N, N, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, true, false},
      {"Behind parapet at eaves: pitched or curved roof (Fig.6h)", "imgFig6h",
       {Y, Y, N, Y, N, N, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, false, true},
      {"Intersecting pitched roofs (Fig.8)", "imgFig8",
       {Y, Y, N, N, N, Y, N}, {Y, Y, Y, Y, N, N, Y, Y, N, N, Y}, true, false},
      {"Significant obstruction on flat roof (Fig.9a)", "imgFig9a",
       {Y, Y, N, Y, Y, N, N}, {N, Y, Y, Y, Y, N, N, Y, Y, N, N}, true, true},
      {"Significant obstruction on pitched or curved roof (Fig.9b)", "imgFig9b",
       {Y, Y, N, Y, Y, N, N}, {N, Y, Y, Y, Y, N, N, Y, Y, N, N}, false, true},
      {"On door canopy (Fig.9c)", "imgFig9c",
       {Y, Y, N, Y, N, N, N}, {N, Y, N, Y, N, N, N, Y, N, N, N}, false, true},
  }};
  return cases;
}

DriftResults CalculateDrift(int caseIndex, const DriftDimensions& dims, float So) {
  DriftResults r;
  if (caseIndex < 0 || caseIndex >= kDriftCaseCount) return r;
  DriftDimensions d{};
  const DriftCaseInfo& info = DriftCases()[static_cast<std::size_t>(caseIndex)];
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = info.inputs[i] ? dims[i] : 0.0f;
  const float b1 = d[DimB1], b2 = d[DimB2], b3 = d[DimB3], ho1 = d[DimHo1], ho2 = d[DimHo2];
  const float alpha = d[DimAlpha], beta = d[DimBeta];

  switch (caseIndex) {
    case 0: {  // valleys
      if ((b1 > 0.0f || b2 > 0.0f) && b1 + b2 > 0.0f) {
        const float rise = b2 * TanDeg(beta);
        r.h = rise - (rise - b1 * TanDeg(alpha)) * b2 / (b1 + b2);
      }
      r.ls1 = b1;
      r.ls2 = b2;
      if (So > 0.0f && r.ls1 + r.ls2 > 0.0f) r.mu1 = Cap(Min(2.0f * r.h / So, 2.0f * b3 / (r.ls1 + r.ls2)), 5.0f);
      break;
    }
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
      StepDrift(caseIndex, b1, b2, b3, ho1, alpha, So, r);
      break;
    case 2:
      StepDrift(caseIndex, b1, b2, b3, ho1, alpha, So, r);
      if (alpha <= 15.0f) {
        r.mu4 = r.mu5 = r.mu1;
      } else if (alpha <= 30.0f) {
        r.mu5 = r.mu1;
        r.mu4 = (30.0f - alpha) * r.mu1 / 15.0f;
      } else if (alpha < 60.0f) {
        r.mu5 = (60.0f - alpha) * r.mu1 / 30.0f;
      }
      break;
    case 7: {  // intersecting pitched roofs
      r.ls1 = Min(b1, 7.5f);
      r.ls2 = Min(b2, 7.5f);
      if (r.ls1 + r.ls2 > 0.0f) r.h = TanDeg(alpha) * r.ls1 * r.ls2 / (r.ls1 + r.ls2);
      if (So > 0.0f) r.mu1 = Cap(2.0f * r.h / So, 5.0f);
      if (alpha <= 30.0f) r.mu5 = r.mu1;
      else if (alpha < 60.0f) r.mu5 = (60.0f - alpha) * r.mu1 / 30.0f;
      break;
    }
    case 8:
    case 9:  // obstructions, no 15 m limit
      r.ls1 = Min(b1, 5.0f * ho1);
      r.ls2 = Min(b2, 5.0f * ho2);
      if (So > 0.0f) {
        r.mu1 = Cap(2.0f * ho1 / So, 5.0f);
        r.mu2 = Cap(2.0f * ho2 / So, 5.0f);
      }
      break;
    case 10: {  // door canopy
      r.ls1 = Min(b1, 5.0f * ho1);
      if (So > 0.0f) r.mu1 = Cap(2.0f * ho1 / So, 5.0f);
      if (r.ls1 > 0.0f && b1 < 5.0f) {
        const float limit = 2.0f * Max(b1, b2) / r.ls1;
        if (r.mu1 > limit) r.mu1 = limit;
      }
      break;
    }
  }
  // Dimensions outside the drift rules (a roof sloping below level, a
  // negative height) must never give a drift that takes snow away.
  for (float* mu : {&r.mu1, &r.mu2, &r.mu4, &r.mu5})
    if (!(*mu >= 0.0f)) *mu = 0.0f;
  return r;
}

bool RoofAngleTaken(double degrees) { return degrees >= 0.0 && degrees < 90.0; }

float ResultValue(const DriftResults& r, int box, float So) {
  switch (box) {
    case ResH: return r.h;
    case ResLs1: return r.ls1;
    case ResLs2: return r.ls2;
    case ResMu1: return r.mu1;
    case ResMu2: return r.mu2;
    case ResMu4: return r.mu4;
    case ResMu5: return r.mu5;
    case ResSd1: return So * r.mu1;
    case ResSd2: return So * r.mu2;
    case ResSd4: return So * r.mu4;
    case ResSd5: return So * r.mu5;
  }
  return 0.0f;
}

DriftChoice LargerDrift(const DriftResults& r) {
  return {r.mu1 > r.mu2 ? r.ls1 : r.ls2, modMain::MaxOf(r.mu1, r.mu2)};
}

DriftChoice DriftOnSide(const DriftResults& r, std::int16_t side) {
  return side == 1 ? DriftChoice{r.ls1, r.mu1} : DriftChoice{r.ls2, r.mu2};
}

float SpanRatioKey(float driftLength, float span) {
  if (!(span > 0.0f)) return 0.0f;
  const float tenths = driftLength / span * 10.0f;
  if (!std::isfinite(tenths)) return 0.0f;
  float whole = std::floor(tenths);
  if (tenths - whole > 1.0f - 1e-4f) whole += 1.0f;
  return whole / 10.0f;
}

bool RatioInWorkingRange(float ratio) { return !(ratio < 1.0f) && !(ratio > 4.0f); }

}  // namespace snow
