// Roof snow load of the purlin windows' "Snow Load" frame: the site snow
// load from the project's altitude and basic snow load, the BS 6399-3 shape
// coefficients of the uniform and asymmetric load cases, and the check of
// the largest roof snow load against the minimum imposed roof load.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace purlins {

enum RoofShape : std::int16_t { FlatMonopitch = 0, Pitched = 1, Curved = 2 };

// The angle-at-eaves box takes 1 to 89 degrees.
inline constexpr float kMinEavesAngle = 1.0f;
inline constexpr float kMaxEavesAngle = 89.0f;

struct RoofSnowInputs {
  float Altitude = 0;        // site altitude, m (project header)
  float BasicSnowLoad = 0;   // kN/m2 (project header)
  float Slope = 0;           // roof slope, degrees
  RoofShape Shape = FlatMonopitch;
  // Angle at eaves of a curved roof, degrees, held to 1..89: an empty box
  // (read as 0) takes 1.
  float EavesAngle = 0;
};

// What the frame shows. Coefficients a shape does not use are 0.
struct RoofSnowResult {
  float SiteSnowLoad = 0;                 // s0, kN/m2; never below 0
  float UniformCoeff = 0;                 // mu1 of the uniform case
  float UniformLoad = 0;                  // mu1 x s0
  std::array<float, 3> AsymCoeff{};       // mu1..mu3 of the asymmetric case
  std::array<float, 3> AsymLoad{};        // each x s0
  int AsymLines = 0;                      // lines shown: 0 flat, 1 pitched, 3 curved
  float Load = 0;                         // largest of the products: the roof snow load
};

RoofSnowResult RoofSnow(const RoofSnowInputs& in);

// The two windows' checks differ in their minimum imposed load.
enum class SnowWindow { UpTo25, Steep };

struct SnowCheck {
  float Limit = 0.6f;     // minimum imposed roof load, kN/m2
  double SnowLoad = 0;    // the roof snow load to three decimals, as the box would hold it
  bool Critical = false;  // snow load above the limit: "Snow Load Critical" in red
  // The imposed load the box is to hold after the check; only when the
  // caller asked for the update. Never lower than the imposed load given.
  std::optional<double> ImposedLoad;
};

// `imposed` is the imposed load the user gave (the number in the box).
// With `update` on, the box takes:
//   snow critical:      the larger of `imposed` and the snow load;
//   not critical, UpTo25: `imposed`, unchanged;
//   not critical, Steep:  the larger of `imposed` and the limit.
// `slope` is the window's roof slope, which sets the Steep limit.
SnowCheck CheckSnow(SnowWindow window, const RoofSnowResult& snow, float slope, double imposed, bool update);

}  // namespace purlins
