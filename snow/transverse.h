// The layout of purlins across a snow drift: the drift load is highest at
// the drift's origin and falls linearly to nothing over the drift length,
// so the purlins near the origin carry more. Works on the rows of
// TransversePurlins: purlin 1 nearest the origin, purlins 1 to n listed and
// purlin n + 1, the first beyond the active length, worked out with them.
#pragma once

#include <cstdint>
#include <string>

#include "shell/settings.h"
#include "snow/drifthandover.h"

namespace snow {

// The loads across the drift, kN/m2 of roof, normal to the slope.
struct TransverseLoads {
  float qDead = 0;     // dead x factor D x cos
  float qService = 0;  // service x factor D x cos
  float qImposed = 0;  // imposed x factor S x cos^2
  float qDrift = 0;    // mu x So x factor RS x cos^2, at the origin
  float gradient = 0;  // qDrift / ls per metre; -1 without a drift length
  float qPeak = 0;     // qDead + qService + qDrift
  float active = 0;    // m over which the drift exceeds the imposed load
};

struct TransverseInputs {
  float dead = 0, service = 0, imposed = 0;  // kN/m2, unfactored
  float coefficient = 0;  // mu
  float So = 0;           // site snow load, kN/m2
  float driftLength = 0;  // m
  float slope = 0;        // degrees
  modMain::LoadFactorSet factors;
};

TransverseLoads WorkOutLoads(const TransverseInputs& in);

// The purlin design the layout starts from.
struct TransverseDesign {
  float span = 0;     // m
  float centres = 0;  // m, the design's spacing and the widest the layout uses
  float system = 0;   // stored purlin system, compared exactly
  float factorD = 1.4f;
  float effectiveLength = 0;
  float unrestrainedFactor = 0;
};

// Ultimate download capacity (kN) of ZSections row `row` on the design's
// span, less its factored self weight; 0 for an unknown system or row.
float UCD(const TransverseDesign& design, std::int16_t row);

// Purlins listed at most: purlin n + 1 is worked out too, and its load
// reads the centres of row n + 2.
inline constexpr int kMaxListedPurlins = kTransverseRows - 2;

class TransverseLayout {
 public:
  TransverseLayout(const TransverseLoads& loads, const TransverseDesign& design,
                   std::vector<TransversePurlin>& rows = TransversePurlins);

  // Every row takes the design's section and centres, purlin 1 sits 0.5 m
  // from the origin, and n counts the purlins until their running position
  // reaches the active length. False (rows filled, n 0) when that needs
  // more purlins than the list holds.
  bool Start(std::int16_t sectionRow, const std::string& sectionName);

  int Count() const { return n_; }
  const TransverseLoads& Loads() const { return loads_; }
  const TransverseDesign& Design() const { return design_; }
  TransversePurlin& Purlin(int i) { return rows_[static_cast<std::size_t>(i)]; }
  const TransversePurlin& Purlin(int i) const { return rows_[static_cast<std::size_t>(i)]; }

  void RecalcRunning();
  // Loads and utilisations of purlins 1 to `to`.
  void RecalcLoads(int to);
  // Both, for purlins 1 to n + 1.
  void Recalculate();

  // The first layout: the widest strip of drift each purlin can carry, up to
  // the design's centres, and the centres from it. False, changing nothing,
  // when the active length needs more purlins than the list holds (a
  // section too weak, or without capacity).
  bool GetPrimes();

  enum class OptimiseResult { Done, FirstFails, TooManyPurlins };
  // The layout search, then spacings widened 0.5 mm a pass from the origin
  // outwards while each purlin and the one before it have room.
  OptimiseResult Optimise();
  int LastPasses() const { return passes_; }

  // A purlin's own section (its capacity follows).
  void ChangeSection(int i, std::int16_t sectionRow, const std::string& name);

 private:
  TransverseLoads loads_;
  TransverseDesign design_;
  std::vector<TransversePurlin>& rows_;
  int n_ = 0;
  int passes_ = 0;
};

}  // namespace snow
