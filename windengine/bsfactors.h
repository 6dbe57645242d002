// BS 6399-2 factors from the Deaves and Harris boundary-layer model: pure
// functions of single-precision reals (computed in double, rounded on return).
#pragma once

#include <stdexcept>

namespace windengine {

// A result that would be NaN or infinite (a logarithm of zero or less, a
// division by zero); the calculation reports its message.
class FloatingPointError : public std::runtime_error {
 public:
  FloatingPointError() : std::runtime_error("Invalid floating point operation") {}
};

// Reference terrains: boundary-layer height h and roughness length z0 (m).
struct Terrain {
  double h;
  double z0;
};
inline constexpr Terrain kSeaTerrain{2210.0, 0.003};
inline constexpr Terrain kCountryTerrain{2550.0, 0.03};
inline constexpr Terrain kTownTerrain{3000.0, 0.3};

// Factors of the standard that the sea and town profiles carry.
inline constexpr double kSeaSpeedRatio = 1.211;   // sea to country at 10 m
inline constexpr double kTownSpeedRatio = 0.711;  // town to country at 10 m
inline constexpr double kGustPeak = 3.44;

enum class FeatureShape { HillOrRidge, Escarpment };

// While one lives on a thread, the formulas below remember the values they
// worked out (exactly as worked out) and give them again for the same
// arguments; a calculation opens one around its stages.
class FactorMemo {
 public:
  FactorMemo();
  ~FactorMemo();
  FactorMemo(const FactorMemo&) = delete;
  FactorMemo& operator=(const FactorMemo&) = delete;
};

// The altitude factor 1 + 0.001 A of a ground altitude A (m); ground
// below the sea gives the sea's, never less.
double AltitudeFactor(double altitude);
float ProbabilityFactor(float q);
float RoughnessRatio(float h, float z0);
float MeanProfile(float h, float z0, float z);
float FetchChangeFactor(float h1, float z01, float h2, float z02, float x);
float TurbulenceIntensity(float h, float z0, float z);
float GustFactor(float h, float z0, float z, float t);
float ScFactor(float x, float z);
float StFactor(float x, float z);
float TcFactor(float x, float z);
float TtFactor(float x, float z);
float GustPeakFactor(float z, float a);
float StandardSb(bool inTown, float x, float z);
float EffectiveSlope(float lu, float h);
// Never below 0: a hill, ridge or escarpment does not lower the wind.
float TopographicLocationFactor(float ld, float lu, float h, float x, float z, FeatureShape shape);

}  // namespace windengine
