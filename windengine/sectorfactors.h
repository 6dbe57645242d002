// The per-sector factors of a calculation, filled stage by stage before the
// calculation combines them into each method's values, and the constant
// tables the stages read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windengine/records.h"

namespace windengine {

// Building height and diagonal dimension (m). Distinct types, constructed
// explicitly, so no call can pass one where the other belongs.
struct Height {
  explicit constexpr Height(float metres) : m(metres) {}
  float m;
};
struct Diagonal {
  explicit constexpr Diagonal(float metres) : m(metres) {}
  float m;
};

// Roughness length z0 (m) and boundary-layer height (m), by category 0..5.
inline constexpr std::array<float, 6> ZeroTable{0.003f, 0.01f, 0.03f, 0.1f, 0.3f, 0.8f};
inline constexpr std::array<float, 6> ZgTable{2210, 2380, 2550, 2770, 3000, 3250};
// Direction factor Sd by sector.
inline constexpr PerSector<float> UKDirectionFactors{0.78f, 0.73f, 0.73f, 0.74f, 0.73f, 0.80f,
                                                     0.85f, 0.93f, 1.00f, 0.99f, 0.91f, 0.82f};
// Seasonal factor by first month (0 January) and period length.
enum SeasonPeriod { kOneMonth, kTwoMonths, kFourMonths };
inline constexpr std::array<std::array<float, 3>, 12> SeasonalFactors{{
    {0.98f, 0.98f, 0.98f},
    {0.83f, 0.86f, 0.87f},
    {0.82f, 0.83f, 0.83f},
    {0.75f, 0.75f, 0.76f},
    {0.69f, 0.71f, 0.73f},
    {0.66f, 0.67f, 0.83f},
    {0.62f, 0.71f, 0.86f},
    {0.71f, 0.82f, 0.90f},
    {0.82f, 0.85f, 0.96f},
    {0.82f, 0.89f, 1.00f},
    {0.88f, 0.95f, 1.00f},
    {0.94f, 1.00f, 1.00f},
}};

// What the stages read and the factors they write. The calculation passes
// working copies, so a run that fails leaves the engine's records alone.
struct CalcContext {
  const TSiteRecord& Site;
  const TCalcOptions& Options;
  const TSectorDistances& Distances;
  TCalcFactors& Factors;
};

// Sp, Ss, Sd, Zd, FarStep, Zg, DGTable, Sa, Calt. False, reported, on an
// option outside its range, an error while computing, or an altitude factor
// of the ".SHF" file that is no number or above that of any site.
bool BuildFullParams(const CalcContext& c, Height H);
void SetEffectiveHeights(const CalcContext& c, Height H);
// Sh by the topography mode; a sector the ".SHF" file has no rows for, or
// whose value on a row it reads the line limit cut off, wholly or in part,
// gets 0.6. False, reported, when a row read holds a value that is no
// number or an increment outside 0 to 0.6.
bool SetSh(const CalcContext& c);
void SelectDGSteps(const CalcContext& c);
void SetDGFactors(const CalcContext& c);
void SetDGDurations(const CalcContext& c, Diagonal a);
void SetFetchFactors(const CalcContext& c);
void SetGustPeakFactors(const CalcContext& c, Diagonal x);
void SetTerrainFactors(const CalcContext& c);
// Sectors outside the EN tables keep the range code in every EN factor and
// a blank zone; they are reported once and come back false.
PerSector<bool> SetENFactors(const CalcContext& c);

// One line of a topography-factor file, cut to 255 characters.
struct ShfLine {
  std::string text;
  // The cut fell inside a value: the line's last value is not whole.
  bool valueCut = false;
  // The cut took more than blanks: a value, whole or in part, is lost.
  bool textCut = false;
};
// The lines of a topography-factor file; false, reported, when it is
// missing or cannot be read.
bool OpenSHF(const std::string& file, std::vector<ShfLine>& lines);

}  // namespace windengine
