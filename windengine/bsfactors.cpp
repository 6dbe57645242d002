#include "windengine/bsfactors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace windengine {
namespace {

// Values of a pure function remembered for the life of a FactorMemo scope:
// a calculation asks for the same fetch factors, profiles and intensities
// many times over (every sector, every method). Keys compare bit for bit, so
// a remembered value is exactly the one the function gives.
thread_local int memoDepth = 0;
thread_local std::uint32_t memoGeneration = 1;

template <std::size_t N>
class Memo {
 public:
  using Key = std::array<double, N>;
  template <class Compute>
  double Get(const Key& key, Compute compute) {
    if (memoDepth == 0) return compute();
    std::uint64_t h = 1469598103934665603ull;
    for (double k : key) h = (h ^ std::bit_cast<std::uint64_t>(k)) * 1099511628211ull;
    std::size_t i = std::size_t(h ^ (h >> 29)) & (kSlots - 1);
    for (int probe = 0; probe < 8; ++probe, i = (i + 1) & (kSlots - 1)) {
      Slot& s = slots_[i];
      if (s.generation != memoGeneration) {
        const double v = compute();  // a throw stores nothing
        s = {key, v, memoGeneration};
        return v;
      }
      if (std::memcmp(s.key.data(), key.data(), sizeof(Key)) == 0) return s.value;
    }
    return compute();
  }

 private:
  static constexpr std::size_t kSlots = 512;
  struct Slot {
    Key key{};
    double value = 0;
    std::uint32_t generation = 0;
  };
  std::array<Slot, kSlots> slots_{};
};

double Ratio(double h, double z0);
double Profile(double h, double z0, double z);

// Guards that raise where the arithmetic would: a logarithm of zero or less,
// a division by zero, and any non-finite value.
double Ln(double v) {
  if (!(v > 0)) throw FloatingPointError();
  return std::log(v);
}

double Div(double a, double b) {
  if (b == 0 || std::isnan(a) || std::isnan(b)) throw FloatingPointError();
  return a / b;
}

double Finite(double v) {
  if (!std::isfinite(v)) throw FloatingPointError();
  return v;
}

float Out(double v) {
  const float f = static_cast<float>(Finite(v));
  return static_cast<float>(Finite(f));
}

double Sp(double q) { return std::sqrt(Div(5 - Ln(-Ln(1 - q)), 5 - std::log(-std::log(0.98)))); }

double RatioOf(double h, double z0) {
  return Div(Ln(10 / z0) * (std::log(85000.0) + 2.79), (Ln(Div(h, z0)) + 2.79) * std::log(333.33333333333333));
}

double ProfileOf(double h, double z0, double z) {
  const double d = Div(z, h);
  return Div(Ln(Div(z, z0)) + 5.75 * d - 1.875 * d * d - 4 * d * d * d / 3 + d * d * d * d / 4, Ln(Div(10, z0)));
}

double FetchOf(double h1, double z01, double h2, double z02, double x) {
  double g = Div(x / 10, z02);
  for (int k = 0; k < 10; ++k) g = Div(0.32 * x / z02, Ln(g) - 1);
  return Ratio(h1, z01) * Div(Ln(Div(10, z02)), Ln(Div(10, z01))) * (1 - Div(Ln(Div(z01, z02)), Ln(g) + 0.42)) /
         Ratio(h2, z02);
}

double IuOf(double h, double z0, double z) {
  const double eta = 1 - Div(z, h);
  const double base = 0.538 + 0.09 * Ln(Div(z, z0));
  const double num = 3 * eta * Finite(std::pow(base, std::pow(eta, 16)));
  return Div(num, (1 + 0.156 * Ln(Div(6 * h, z0))) * Ln(Div(10, z0)) * Profile(h, z0, z));
}

thread_local Memo<2> ratioMemo;
thread_local Memo<3> profileMemo, iuMemo;
thread_local Memo<5> fetchMemo;

double Ratio(double h, double z0) {
  return ratioMemo.Get({h, z0}, [&] { return RatioOf(h, z0); });
}
double Profile(double h, double z0, double z) {
  return profileMemo.Get({h, z0, z}, [&] { return ProfileOf(h, z0, z); });
}
double Fetch(double h1, double z01, double h2, double z02, double x) {
  return fetchMemo.Get({h1, z01, h2, z02, x}, [&] { return FetchOf(h1, z01, h2, z02, x); });
}
double Iu(double h, double z0, double z) {
  return iuMemo.Get({h, z0, z}, [&] { return IuOf(h, z0, z); });
}

double Gust(double h, double z0, double z, double t) { return 1 + 0.42 * Iu(h, z0, z) * Ln(Div(3600, t)); }

// The sea-to-country fetch factor d of Sc and St.
double SeaFetch(double x) {
  // From 100 km the blend below reaches 1 exactly; the fetch need not be
  // worked out (the town factors ask for it at 100 km every time).
  if (x >= 100000) return 1.0;
  const double xc = std::clamp(x, 100.0, 30000.0);
  double d = Fetch(kSeaTerrain.h, kSeaTerrain.z0, kCountryTerrain.h, kCountryTerrain.z0, xc);
  if (x > 30000) d = x > 100000 ? 1.0 : d + (1 - d) * (x - 30000) / 70000;
  return d;
}

double Sc(double x, double z) {
  const double zp = std::max(z, 2.0);
  const double pc = Profile(kCountryTerrain.h, kCountryTerrain.z0, zp) * SeaFetch(x);
  const double ps = Profile(kSeaTerrain.h, kSeaTerrain.z0, zp) * kSeaSpeedRatio * 1.835 / 1.829649;
  return std::min(pc, ps);
}

// (G - M) / 3.44 / M for two terrains' means and one-second gusts.
double TurbulenceOfLesser(double m1, double g1, double m2, double g2) {
  const double m = std::min(m1, m2);
  const double g = std::min(g1, g2);
  return Div(Div(g - m, kGustPeak), m);
}

double St(double x, double z) {
  const double zp = std::max(z, 2.0);
  const double mc = Profile(kCountryTerrain.h, kCountryTerrain.z0, zp) * SeaFetch(x);
  const double ms = Profile(kSeaTerrain.h, kSeaTerrain.z0, zp) * kSeaSpeedRatio;
  const double gc = Gust(kCountryTerrain.h, kCountryTerrain.z0, zp, 1) * mc;
  const double gs = Gust(kSeaTerrain.h, kSeaTerrain.z0, zp, 1) * ms;
  return TurbulenceOfLesser(mc, gc, ms, gs);
}

double TownFetch(double x) {
  return Fetch(kCountryTerrain.h, kCountryTerrain.z0, kTownTerrain.h, kTownTerrain.z0, std::min(x, 30000.0));
}

double Tc(double x, double z) {
  if (x < 100) return 1;
  const double zp = std::max(z, 2.0);
  const double mt = kTownSpeedRatio * Profile(kTownTerrain.h, kTownTerrain.z0, zp) * TownFetch(x);
  const double mc = Profile(kCountryTerrain.h, kCountryTerrain.z0, zp);
  return Div(std::min(mt, mc), Sc(100000, z));
}

double Tt(double x, double z) {
  if (x < 100) return 1;
  const double zp = std::max(z, 2.0);
  const double mc = Profile(kCountryTerrain.h, kCountryTerrain.z0, zp);
  const double mt = kTownSpeedRatio * Profile(kTownTerrain.h, kTownTerrain.z0, zp) * TownFetch(x);
  const double gc = Gust(kCountryTerrain.h, kCountryTerrain.z0, zp, 1) * mc;
  const double gt = Gust(kTownTerrain.h, kTownTerrain.z0, zp, 1) * mt;
  return Div(TurbulenceOfLesser(mt, gt, mc, gc), St(100000, z));
}

}  // namespace

FactorMemo::FactorMemo() {
  if (memoDepth++ == 0 && ++memoGeneration == 0) memoGeneration = 1;
}
FactorMemo::~FactorMemo() { --memoDepth; }

double AltitudeFactor(double altitude) { return 1 + 0.001 * std::max(altitude, 0.0); }
float ProbabilityFactor(float q) { return Out(Sp(q)); }
float RoughnessRatio(float h, float z0) { return Out(Ratio(h, z0)); }
float MeanProfile(float h, float z0, float z) { return Out(Profile(h, z0, z)); }
float FetchChangeFactor(float h1, float z01, float h2, float z02, float x) { return Out(Fetch(h1, z01, h2, z02, x)); }
float TurbulenceIntensity(float h, float z0, float z) { return Out(Iu(h, z0, z)); }
float GustFactor(float h, float z0, float z, float t) { return Out(Gust(h, z0, z, t)); }
float ScFactor(float x, float z) { return Out(Sc(x, z)); }
float StFactor(float x, float z) { return Out(St(x, z)); }
float TcFactor(float x, float z) { return Out(Tc(x, z)); }
float TtFactor(float x, float z) { return Out(Tt(x, z)); }

float GustPeakFactor(float z, float a) {
  const double v = 0.42 * Ln(Div(20000 * Sc(30000, std::max<double>(z, 10)), std::max<double>(a, 5)));
  return Out(std::min(kGustPeak, v));
}

float StandardSb(bool inTown, float x, float z) {
  if (inTown) return Out(Sc(x, z) * Tc(2000, z) * (1 + kGustPeak * St(x, z) * Tt(2000, z)));
  return Out(Sc(x, z) * (1 + kGustPeak * St(x, z)));
}

float EffectiveSlope(float lu, float h) { return Out(std::min(0.3, Div(h, lu))); }

float TopographicLocationFactor(float ld, float lu, float h, float x, float z, FeatureShape shape) {
  // Plain IEEE quotients: a zero length puts the site beyond the feature
  // (s = 0); only a non-finite result is an error.
  const double Ld = ld, Lu = lu, H = h, X = x, Z = z;
  bool hill = shape == FeatureShape::HillOrRidge;
  if (Ld > 0) hill = H / Ld > 0.05;
  const bool steep = Lu <= 0 || H / Lu > 0.3;
  const double le = steep ? H / 0.3 : Lu;
  const double t = std::max(Z / le, 1 / le);
  const double a = (((0.1552 * t - 0.8575) * t + 1.8133) * t - 1.9115) * t + 1.0124;
  const bool tooHigh = Z / le > 2;
  double s;
  if (X <= 0) {
    const double rel = X / Lu;
    if (rel < -1.5 || tooHigh) return 0.0f;
    s = a * std::exp((0.3542 * t * t - 1.0577 * t + 2.6456) * rel);
  } else if (hill) {
    const double rel = X / Ld;
    if (rel > 2 || tooHigh) return 0.0f;
    s = a * std::exp((-0.3056 * t * t + 1.0212 * t - 1.7637) * rel);
  } else {
    if (X / Ld > 3.5 || tooHigh) return 0.0f;
    const double l1 = std::log10(std::max(t, 0.1));
    const double xl = X / le;
    const double l2 = std::log10(std::max(xl, 0.1));
    const double a1 = ((-1.342 * l1 - 0.8222) * l1 + 0.4609) * l1 - 0.0791;
    const double b1 = ((-1.0196 * l1 - 0.891) * l1 + 0.5343) * l1 - 0.1156;
    const double c1 = ((0.803 * l1 + 0.4236) * l1 - 0.5738) * l1 + 0.1606;
    s = (a1 * l2 + b1) * l2 + c1;
    if (xl < 0.1) s = a + (s - a) * 10 * xl;
  }
  // The fits turn negative beyond the range they were made on (an
  // escarpment's downwind one well before X = 3.5 Ld): a hill never
  // lowers the wind below the flat site's.
  return Out(s < 0 ? 0.0 : s);
}

}  // namespace windengine
