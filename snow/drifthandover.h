// What the drift calculator hands to the two drift checks, and what the
// checks hand to their report pages. Written by the drift windows just
// before the next window opens or a report prints; read by the checks and
// the reports; kept after the windows close.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "snow/driftcases.h"

namespace snow {

// b1, b2, b3, ho1, ho2 (m), alpha, beta (degrees) of the selected case.
extern DriftDimensions DriftGeometry;
extern float DriftLength;       // m
extern float DriftCoefficient;  // mu of the drift handed on
extern float DriftSpanRatio;    // drift length over span, the bay-factor key
extern float DriftSlope;        // degrees, for the check across the purlins
extern std::int16_t DriftSide;  // 1 left of the obstruction, 2 right

// The check along the purlins, as last printed.
struct LongitudinalReportRecord {
  std::int16_t CaseIndex = 0;
  float Sd = 0;   // kN/m2, three decimals at most
  float Ls = 0;   // m
  float Fsd = 0;  // redistributed-snow factor
  float Fdl = 0;  // dead-load factor
  // Bays 1 to 3 in entries 1 to 3; entry 0 holds nothing.
  std::array<std::string, 4> BaySection{};  // 10 characters, blank-padded
  std::array<float, 4> BaySpacing{};        // m
  // kNm; not a number for a bay without a section.
  std::array<float, 4> RequiredMoment{};
  std::array<float, 4> SuppliedMoment{};
  std::array<std::string, 4> BayStatus{};  // "Pass" or "Fail"
  std::string Reference;
};
extern LongitudinalReportRecord LongitudinalReport;

// The layout across the purlins, as last printed.
struct TransverseReportRecord {
  std::int16_t CaseIndex = 0;
  float Sd = 0;                 // kN/m2, unfactored
  float Ls = 0;                 // m
  float ActiveDriftLength = 0;  // m
  std::int16_t PurlinCount = 0;
};
extern TransverseReportRecord TransverseReport;

// One purlin of the layout across the drift; purlin 1 is nearest the
// drift's origin.
struct TransversePurlin {
  std::string SectionName;
  float Centres = 0;      // m from the previous purlin (purlin 1: from the origin)
  float Load = 0;         // factored load per metre run, kN/m
  float Utilisation = 0;  // span x load / capacity; infinite when the capacity is not positive
  float Running = 0;      // m from the origin
  float PrimeWidth = 0;   // m of drift the purlin can carry
  std::int16_t SectionRow = 0;  // row of ZSections
  float Capacity = 0;     // factored download capacity over the span, kN
};
inline constexpr int kTransverseRows = 50;
// Rows 1 to 50; row 0 holds nothing.
extern std::vector<TransversePurlin> TransversePurlins;

// Back to the state of a fresh run.
void ResetDriftHandOver();

}  // namespace snow
