// Side rail design: every row of the Z section or C channel table checked
// against wind on the wall, with vertical cladding (uniform load, sag bars,
// cladding weight) or horizontal cladding (equal point loads).
#pragma once

#include <cstdint>

#include "shell/sectiontables.h"

namespace members {

enum RailCladding : std::int16_t { RailVertical = 0, RailHorizontal = 1 };
enum RailSystem : std::int16_t { RailSleeved = 0, RailButted = 1, RailDoubleSpan = 2 };

// The window's inputs, each as the number its box holds.
struct SideRailInputs {
  std::int16_t Cladding = RailVertical;
  std::int16_t System = RailSleeved;
  float Span = 5.0f;           // L, m
  float Centres = 1.5f;        // c, m
  float Pressure = 0.1f;       // p, kN/m2, unfactored
  float Suction = 0.1f;        // s, kN/m2, unfactored
  float CladdingWeight = 0.1f; // w, kN/m2; vertical cladding only
  float Ratio = 150;           // the ratio box's number; 0 or less: no deflection check;
                               // not a number (a text the box refuses): nothing passes
  std::int16_t Count = 1;      // n: pairs of sag bars or point loads, 1 to 3
  bool ZSection = true;        // which table, and the buckling shape factor
};

// Run-level figures of the last design run.
struct SideRailDesign {
  float Ratio = 0;             // R, the whole ratio the run used; 0 none
  float DeflectionLimit = 0;   // L / R x 1000, mm; 0 without a check
  float Fp = 0;                // ultimate wind pressure load, kN
  float Fs = 0;                // ultimate wind suction load, kN
  float W = 0;                 // unfactored wind load on the rail, kN
  float Pu = 0;                // unfactored point load, kN
  float P = 0;                 // factored point load, kN
  float M = 0;                 // maximum factored moment, kNm (horizontal)
  std::int16_t PointCount = 1;
  std::int16_t TieAngleCode = 0;  // 1 "<30 deg.", 2 ">=30 deg."; vertical only
  std::int16_t OptimumRow = 0;
};

// Where each row's figures sit in its SectionResult.
namespace rail {
inline constexpr int Deflection = 1;        // mm; -1 without a check
inline constexpr int Moment = 7;            // M, kNm (horizontal)
inline constexpr int MomentPercent = 10;    // M / Mb x 100 (horizontal)
inline constexpr int PressureCapacity = 21; // kN (vertical)
inline constexpr int SuctionCapacity = 22;  // kN (vertical)
inline constexpr int DeflectionPercent = 23;// of the limit (horizontal)
// SectionResult::ExtraValue holds the row's Mb (horizontal).
}  // namespace rail

// The section table a side rail of the type is designed from.
const modMain::SectionTable& RailTable(bool zSection);

// Moment ratio for the buckling moment; 0 for a combination without one.
float RailBeta(std::int16_t cladding, std::int16_t system, std::int16_t n);
// k of M = k P L and of deflection = k Pu L^3 / (E Ixx), horizontal cladding;
// 0 for a combination without one.
double RailMomentCoefficient(std::int16_t system, std::int16_t n);
double RailDeflectionCoefficient(std::int16_t system, std::int16_t n);
// The ratio the run uses: the whole number nearest (halves to even); 0 when
// there is no check.
float RailRatio(float typed);

// Checks every row of the table into SectionResults (sized to the table
// when it is not) and returns the run's figures; OptimumRow stays 0.
SideRailDesign DesignSideRails(const SideRailInputs& in, const modMain::SectionTable& table);
// Lightest passing row of the table; ties go to the earlier row; 0 none.
std::int16_t FindLightestRailPass(const modMain::SectionTable& table);
// DesignSideRails on the inputs' table, then FindLightestRailPass.
SideRailDesign RecalculateSideRails(const SideRailInputs& in);

}  // namespace members
