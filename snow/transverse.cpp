/*
 * Spaces purlins across a snow drift so that the strip each one supports suits its capacity.
 * WorkOutLoads turns the inputs into loads and the active length, and UCD gives the capacity of a
 * section. TransverseLayout then works on the shared rows: Start fills them and counts the
 * purlins, and Recalculate derives positions, loads and utilisations. Optimise replaces the
 * spacings with a layout of its own, so Start must have set the capacities and the first spacing
 * before it.
 */
#include "snow/transverse.h"

#include <cmath>
#include <limits>

#include "shell/modMain.h"

namespace snow {

TransverseLoads WorkOutLoads(const TransverseInputs& in) {
  TransverseLoads q;
  // Dead and service loads take the cosine once, imposed and drift loads twice: at 60 degrees the
  // factors are 0.5 and 0.25.
  const float c = static_cast<float>(std::cos(modMain::DegToRad(in.slope)));
  q.qDead = in.dead * in.factors.Dead * c;
  q.qService = in.service * in.factors.Dead * c;
  q.qImposed = in.imposed * in.factors.Superimposed * c * c;
  q.qDrift = in.coefficient * in.So * in.factors.RedistributedSnow * c * c;
  q.gradient = in.driftLength != 0.0f ? q.qDrift / in.driftLength : -1.0f;
  q.qPeak = q.qDead + q.qService + q.qDrift;
  // The distance at which the falling drift meets the imposed load: a drift of 2 over 4 m against
  // 0.5 imposed gives 1.5 x 4 / 2 = 3 m. It is negative when the imposed load is the larger, and
  // Start then counts no purlins.
  q.active = q.qDrift != 0.0f ? (q.qDrift - q.qImposed) * in.driftLength / q.qDrift : 0.0f;
  return q;
}

float UCD(const TransverseDesign& design, std::int16_t row) {
  if (row < 1 || static_cast<std::size_t>(row) >= modMain::ZSections.size()) return 0.0f;
  const modMain::SectionProps& p = modMain::ZSections[static_cast<std::size_t>(row)];
  const float L = design.span;
  const float selfWeight = design.factorD * p.Weight * L / 98.07f;
  const float s = design.system;
  // 11.63 and 8 are the reciprocals of the moment coefficients 0.086 and 0.125, turning a moment
  // into a total load on the span: 10 kNm on 5 m gives 23.26 or 16 kN before self weight.
  if (s == 0.0f || s == 2.0f) return 11.63f * p.Mcxx / L - selfWeight;
  if (s == 1.0f) return 8.0f * p.Mcxx / L - selfWeight;
  if (s == 3.0f) {
    float mc = p.Mcxx;
    // With both buckling values 0 the full Mcxx stands.
    if (design.unrestrainedFactor != 0.0f || design.effectiveLength != 0.0f)
      mc = modMain::MinOf(
          p.Mcxx, static_cast<float>(modMain::PerryBuckling(row, design.unrestrainedFactor, design.effectiveLength)));
    return 11.63f * mc / L - selfWeight;
  }
  return 0.0f;
}

TransverseLayout::TransverseLayout(const TransverseLoads& loads, const TransverseDesign& design,
                                   std::vector<TransversePurlin>& rows)
    : loads_(loads), design_(design), rows_(rows) {
  // Rows of the right size keep their contents. The vector is held by reference and must outlive
  // the layout.
  if (rows_.size() != kTransverseRows + 1) rows_.assign(kTransverseRows + 1, TransversePurlin{});
}

bool TransverseLayout::Start(std::int16_t sectionRow, const std::string& sectionName) {
  const float capacity = UCD(design_, sectionRow);
  for (int i = 1; i <= kTransverseRows; ++i) {
    TransversePurlin& p = Purlin(i);
    p = TransversePurlin{};
    p.SectionName = sectionName;
    p.SectionRow = sectionRow;
    p.Capacity = capacity;
    p.Centres = design_.centres;
  }
  Purlin(1).Centres = 0.5f;
  n_ = 0;
  float sum = 0.0f;
  // With centres of 1.5 m and an active length of 3 m the sum runs 0.5, 2, 3.5, so n is 3.
  while (sum < loads_.active) {
    if (n_ == kMaxListedPurlins) {
      n_ = 0;
      return false;
    }
    ++n_;
    sum += Purlin(n_).Centres;
  }
  return true;
}

void TransverseLayout::RecalcRunning() {
  Purlin(1).Running = Purlin(1).Centres;
  for (int i = 2; i <= n_ + 1; ++i) Purlin(i).Running = Purlin(i - 1).Running + Purlin(i).Centres;
}

void TransverseLayout::RecalcLoads(int to) {
  if (to > kTransverseRows - 1) to = kTransverseRows - 1;  // purlin i reads the centres of i + 1
  const TransverseLoads& q = loads_;
  const float deadAndService = q.qDead + q.qService;
  float qNear = 0.0f;
  for (int i = 1; i <= to; ++i) {
    TransversePurlin& p = Purlin(i);
    const float next = Purlin(i + 1).Centres;
    float width = 0.0f, qFar = 0.0f, qStart = 0.0f;
    if (i == 1) {
      width = p.Centres + next / 2.0f;
      // The drift never counts for less than the imposed load, which governs beyond the active
      // length.
      qFar = modMain::MaxOf(q.qDrift - width * q.gradient, q.qImposed);
      qStart = q.qDrift;
    } else {
      width = (p.Centres + next) / 2.0f;
      qFar = modMain::MaxOf(q.qDrift - (p.Running + next / 2.0f) * q.gradient, q.qImposed);
      qStart = qNear;
    }
    // The strip's drift as a trapezoid, plus its dead and service loads.
    p.Load = width * qFar + width * (qStart - qFar) / 2.0f + width * deadAndService;
    // The far edge of this strip is the near edge of the next, so purlins must be taken in order
    // from the origin.
    qNear = qFar;
  }
  for (int i = 1; i <= to; ++i) {
    TransversePurlin& p = Purlin(i);
    // A section without capacity cannot carry anything: it fails outright.
    p.Utilisation = p.Capacity > 0.0f ? design_.span * p.Load / p.Capacity
                                      : std::numeric_limits<float>::infinity();
  }
}

void TransverseLayout::Recalculate() {
  RecalcRunning();
  RecalcLoads(n_ + 1);
}

bool TransverseLayout::GetPrimes() {
  const TransverseLoads& q = loads_;
  const float L = design_.span;
  std::vector<float> prime(kTransverseRows + 1, 0.0f);
  prime[1] = 2.0f * Purlin(1).Centres;
  // At 12 kN on 6 m a purlin carries 2 kN/m; under a peak of 2.5 kN/m2 its strip shrinks from 1 m
  // to 0.8 m.
  if (Purlin(1).Capacity / L < q.qPeak * prime[1]) prime[1] = Purlin(1).Capacity / L / q.qPeak;
  float x = prime[1];
  int n = 1;
  do {
    // Widths go to a local list until the search succeeds, so this exit leaves the rows and n
    // untouched. Zero capacity ends here when the active length is not negative, because x then
    // stays at 0.
    if (n == kMaxListedPurlins) return false;
    ++n;
    const float load = q.qPeak - x * q.gradient;
    // The load is taken at the near edge of the strip, where the drift is highest.
    prime[static_cast<std::size_t>(n)] = modMain::MinOf(Purlin(n).Capacity / L / load, design_.centres);
    x += prime[static_cast<std::size_t>(n)];
  } while (!(x > q.active));
  prime[static_cast<std::size_t>(n + 1)] = design_.centres;

  n_ = n;
  for (int i = 1; i <= n + 1; ++i) Purlin(i).PrimeWidth = prime[static_cast<std::size_t>(i)];
  // The spacing is half of each adjoining strip: widths of 1 and 1.4 m put the purlins 1.2 m
  // apart. Purlin 1 keeps its place.
  for (int i = 2; i <= n + 1; ++i)
    Purlin(i).Centres = prime[static_cast<std::size_t>(i)] / 2.0f + prime[static_cast<std::size_t>(i - 1)] / 2.0f;
  return true;
}

TransverseLayout::OptimiseResult TransverseLayout::Optimise() {
  passes_ = 0;
  if (!GetPrimes()) return OptimiseResult::TooManyPurlins;
  Recalculate();
  if (Purlin(1).Utilisation > 1.0f) return OptimiseResult::FirstFails;

  constexpr float kStep = 0.0005f, kRoom = 0.99f, kRoomBefore = 0.995f;
  for (int pass = 1;; ++pass) {
    passes_ = pass;
    bool changed = false;
    for (int j = 2; j <= n_ + 1; ++j) {
      TransversePurlin& p = Purlin(j);
      // Widening this gap adds load to both purlins beside it, so both need room. The utilisations
      // are those from before the pass, since loads are worked out again after it.
      if (p.Utilisation < kRoom && p.Centres < design_.centres && Purlin(j - 1).Utilisation < kRoomBefore) {
        p.Centres += kStep;
        changed = true;
      }
    }
    Recalculate();
    // The limit ends the search after 4001 passes, at most about 2 m added to a gap.
    if (!changed || pass > 4000) break;
  }
  return OptimiseResult::Done;
}

void TransverseLayout::ChangeSection(int i, std::int16_t sectionRow, const std::string& name) {
  if (i < 1 || i > kTransverseRows) return;
  TransversePurlin& p = Purlin(i);
  p.SectionName = name;
  p.SectionRow = sectionRow;
  // Loads and utilisations still belong to the old section until Recalculate runs.
  p.Capacity = UCD(design_, sectionRow);
}

}  // namespace snow
