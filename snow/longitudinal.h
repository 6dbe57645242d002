// The check of a purlin run against a snow drift along it: three bays (the
// end bay and two inner bays), each with its own section and span, under
// the dead and service loads of the purlin design and the drift load
// spread over the bays by the bay factors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/sectiontables.h"

namespace snow {

// The purlin systems as the purlin designs store them.
enum PurlinSystem : int { SystemSleeved = 0, SystemButted = 1, SystemHeavyEndBay = 2, SystemUnrestrained = 3 };

// A stored system value as a whole number (halves to even).
int SystemCode(float stored);
// "SLEEVED SYSTEM RESTRAINED BY CLADDING" and the others; "" for an
// unknown code.
const char* LongitudinalSystemCaption(int code);
inline constexpr const char* kContinuityNote = "Continuity assumed by sleeves at all points between bay 1 and bay 2";

// The moment coefficient: 0.125 for butted purlins, 0.086 for continuous.
float MomentCoefficient(int code);

// The row of the butted table (butted system) or of the sleeved table
// whose key equals the ratio exactly; nothing when there is none.
std::optional<modMain::BayFactorRow> FindBayFactors(int code, float ratio);

// The ZSections rows the bay lists offer, in table order: butted, every
// section that passed in the purlin design; heavy end bay, every section of
// the design's depth; otherwise the passing sections of that depth.
std::vector<std::int16_t> LongitudinalSectionRows(int code, float depth);

// The drift load Sd = mu x So as the window shows it, to three decimals.
float RoundedDriftLoad(float coefficient, float So);

struct LongitudinalLoads {
  int system = SystemSleeved;
  float Sd = 0;       // kN/m2
  float dead = 0;     // kN/m2, unfactored
  float service = 0;  // kN/m2, unfactored
  float factorRS = 1.05f;  // redistributed snow
  float factorD = 1.4f;    // dead
  float effectiveLength = 0;     // of the unrestrained purlin design, m
  float unrestrainedFactor = 0;  // ditto
};

struct BayCheck {
  float applied = 0;   // kNm
  float capacity = 0;  // kNm
  bool pass = false;
};

// One bay: section `row` of ZSections on `span` m at `centres` m with bay
// factor `factor`. The applied moment is
// centres x span^2 x (factor x Sd x factorRS + c x (dead + service + self weight) x factorD),
// the self weight spread over the centres; the capacity is Mcxx, for the
// unrestrained system the smaller of Mcxx and the buckling resistance
// moment. A bay passes when its capacity is at least the moment.
BayCheck CheckBay(const LongitudinalLoads& loads, float factor, std::int16_t row, float span, float centres);

// Bays 1 and 2 are joined by sleeves: both have a section, of equal depth,
// and the system is not butted.
bool ContinuityAssumed(int code, std::int16_t row1, std::int16_t row2);

}  // namespace snow
