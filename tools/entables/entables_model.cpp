#include "tools/entables/entables_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "windengine/bsfactors.h"

namespace entables {
namespace {

using windengine::kCountryTerrain;
using windengine::kSeaTerrain;
using windengine::kTownTerrain;

// Monotone cubic Hermite interpolation (Fritsch and Carlson): no
// overshoot, flat where neighbouring knots are equal.
class Pchip {
 public:
  Pchip(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)), d_(x_.size()) {
    const size_t n = x_.size();
    std::vector<double> h(n - 1), m(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
      h[k] = x_[k + 1] - x_[k];
      m[k] = (y_[k + 1] - y_[k]) / h[k];
    }
    for (size_t k = 1; k + 1 < n; ++k) {
      if (m[k - 1] * m[k] <= 0) {
        d_[k] = 0;
      } else {
        const double w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
        d_[k] = (w1 + w2) / (w1 / m[k - 1] + w2 / m[k]);
      }
    }
    d_[0] = End(h[0], h[1], m[0], m[1]);
    d_[n - 1] = End(h[n - 2], h[n - 3], m[n - 2], m[n - 3]);
  }

  double operator()(double x) const {
    size_t k = 0;
    while (k + 2 < x_.size() && x > x_[k + 1]) ++k;
    const double h = x_[k + 1] - x_[k], t = (x - x_[k]) / h;
    const double h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t);
    const double h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
    return h00 * y_[k] + h10 * h * d_[k] + h01 * y_[k + 1] + h11 * h * d_[k + 1];
  }

 private:
  static double End(double h0, double h1, double m0, double m1) {
    double d = ((2 * h0 + h1) * m0 - h0 * m1) / (h0 + h1);
    if (d * m0 <= 0) return 0;
    if (m0 * m1 <= 0 && std::fabs(d) > std::fabs(3 * m0)) return 3 * m0;
    return d;
  }
  std::vector<double> x_, y_, d_;
};

// Straight lines between knots, constant beyond the ends.
double Polyline(const std::vector<double>& x, const std::vector<double>& y, double v) {
  if (v <= x.front()) return y.front();
  if (v >= x.back()) return y.back();
  size_t k = 0;
  while (v > x[k + 1]) ++k;
  return y[k] + (v - x[k]) * (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
}

const Points kCe{{1.9124, 2.8196, 3.2097, 3.9844, 4.2607}, {1.4068, 2.3285, 2.7792, 3.8104, 4.1947}, 2.7431, 2.4940};
const Points kCeT{{0.8822, 1.0010, 1.0010, 1.0010, 1.0010}, {0.5506, 0.7239, 0.7857, 0.9225, 0.9730}, 0.9219, 0.7984};
const Points kCr{{0.8438, 1.1709, 1.3141, 1.5934, 1.7335}, {0.7237, 1.0043, 1.1271, 1.4352, 1.5912}, 1.0900, 1.0394};
const Points kCrT{{0.6741, 0.9016, 0.9650, 1.0010, 1.0010}, {0.5326, 0.7123, 0.7624, 0.8479, 0.8763}, 0.8038, 0.7481};
const Points kIv{{0.2130, 0.1447, 0.1211, 0.0842, 0.0636}, {0.2130, 0.1731, 0.1597, 0.1200, 0.0957}, 0.1731, 0.1731};
const Points kKIT{{2.0088, 1.3192, 1.1118, 1.0000, 1.0000}, {2.0088, 1.5688, 1.5019, 1.5015, 1.5633}, 1.5688, 1.5688};

constexpr int kRow33 = 33, kRow66 = 66, kCol10 = 35;

// The town charts' plateau where the town has not yet reached the height: the
// annex draws it at 1, the data hold it 0.001 above so the lookup's 0.9969
// test takes it for 1 all the way to the plateau's edge.
constexpr double kTownPlateau = 1.0010;

double Height(int i) { return std::pow(10.0, HeightBreak(i)); }
double Distance(int j) { return 1000 * std::pow(10.0, DistanceBreak(j)); }  // m; row 0 is 0.1 km

double Profile(const windengine::Terrain& t, double z) { return windengine::MeanProfile(float(t.h), float(t.z0), float(z)); }
double Fetch(const windengine::Terrain& from, const windengine::Terrain& to, double x) {
  return windengine::FetchChangeFactor(float(from.h), float(from.z0), float(to.h), float(to.z0), float(std::max(x, 100.0)));
}

// Mean speed: the Deaves and Harris roughness change, its fetch factor taken
// relative to its value 100 km from the change (the annex's far edge), so the
// country far from the sea is the plain country profile. Near the shore the
// mean speed cannot exceed the sea profile's, nor in town the country's.
double SeaFetch(double x) { return Fetch(kSeaTerrain, kCountryTerrain, x) / Fetch(kSeaTerrain, kCountryTerrain, 100000); }
double TownFetch(double x) {
  return Fetch(kCountryTerrain, kTownTerrain, x) / Fetch(kCountryTerrain, kTownTerrain, 100000);
}

// Height profile shaped like a Deaves and Harris profile between published
// heights: the shape times a monotone interpolation in log height of the
// published-to-shape ratios (constant beyond the first and last knot).
using Shape = double (*)(double z);
std::array<double, 101> Shaped(Shape shape, const std::vector<double>& knotZ, const std::vector<double>& values) {
  std::vector<double> lz, ratio;
  for (size_t k = 0; k < knotZ.size(); ++k) {
    lz.push_back(std::log10(knotZ[k]));
    ratio.push_back(values[k] / shape(knotZ[k]));
  }
  std::array<double, 101> row{};
  for (int i = 0; i < 101; ++i) {
    const double l = HeightBreak(i);
    const double r = lz.size() >= 3 ? Pchip(lz, ratio)(std::clamp(l, lz.front(), lz.back())) : Polyline(lz, ratio, l);
    row[i] = shape(Height(i)) * r;
  }
  return row;
}

double KnotZ(int k) { return Height(kColumns[k]); }
std::vector<double> AllKnotZ() { return {KnotZ(0), KnotZ(1), KnotZ(2), KnotZ(3), KnotZ(4)}; }

double CountryIu(double z) { return windengine::TurbulenceIntensity(float(kCountryTerrain.h), float(kCountryTerrain.z0), float(z)); }
double SeaIu(double z) { return windengine::TurbulenceIntensity(float(kSeaTerrain.h), float(kSeaTerrain.z0), float(z)); }
double CountryMean(double z) { return Profile(kCountryTerrain, z); }
double SeaMean(double z) { return windengine::kSeaSpeedRatio * Profile(kSeaTerrain, z); }
double TownMean(double z) { return windengine::kTownSpeedRatio * Profile(kTownTerrain, z); }
double TownToCountryIu(double z) {
  z = std::min(z, 10.0);
  return windengine::TurbulenceIntensity(float(kTownTerrain.h), float(kTownTerrain.z0), float(z)) / CountryIu(z);
}

// The published values are four-decimal readings and over-determine the
// model by a rounding step here and there; a residual factor within a few
// parts in 10^4 makes each table meet them exactly. It is a function of how
// far the value has gone from the 100-km edge towards the 0.1-km edge at its
// height, so a stretch that is flat along distance stays flat, plus a bump
// that meets the 1-km and 10-km values at 10 m.
void Calibrate(Table& t, const Points& p) {
  std::vector<double> lz, nearR, farR;
  for (int k = 0; k < 5; ++k) {
    lz.push_back(HeightBreak(kColumns[k]));
    nearR.push_back(std::log(p.near[k] / t[0][kColumns[k]]));
    farR.push_back(std::log(p.far[k] / t[100][kColumns[k]]));
  }
  auto share = [&](int j, int i) {
    const double span = t[0][i] - t[100][i];
    return std::fabs(span) < 1e-12 ? 0.0 : std::clamp((t[j][i] - t[100][i]) / span, 0.0, 1.0);
  };
  auto edges = [&](double w, int i) {
    return w * Polyline(lz, nearR, HeightBreak(i)) + (1 - w) * Polyline(lz, farR, HeightBreak(i));
  };
  std::vector<double> bx{0.0}, by{0.0};
  for (auto [row, value] : {std::pair{kRow66, p.r66}, std::pair{kRow33, p.r33}}) {
    const double w = share(row, kCol10);
    const double b = std::log(value / t[row][kCol10]) - edges(w, kCol10);
    if (w > bx.back() + 1e-9) {
      bx.push_back(w);
      by.push_back(b);
    }
  }
  bx.push_back(1.0);
  by.push_back(0.0);
  const Table model = t;
  for (int j = 0; j < 101; ++j)
    for (int i = 0; i < 101; ++i) {
      const double w = share(j, i);
      const double bump = bx.size() >= 3 ? Polyline(bx, by, w) : 0.0;
      t[j][i] = model[j][i] * std::exp(edges(w, i) + bump);
    }
}

// Cumulative limit along distance, for tables that must not rise (sign -1)
// or fall (sign +1) away from the shore or the town's edge: a guard against
// the residual factors tilting a flat stretch.
void HoldMonotone(Table& t, int sign) {
  for (int i = 0; i < 101; ++i)
    for (int j = 1; j < 101; ++j)
      t[j][i] = sign < 0 ? std::min(t[j][i], t[j - 1][i]) : std::max(t[j][i], t[j - 1][i]);
}

// The annex's identities: ce = (cr (1 + 3 Iv))^2 and, with the turbulence of
// the country far from the sea, ce,T = (cr,T (1 + 3 kI,T Iv) / (1 + 3 Iv))^2.
double CeIdentity(const Tables& t, int j, int i) { return std::pow(t.cr[j][i] * (1 + 3 * t.iv[j][i]), 2); }
double CeTIdentity(const Tables& t, int j, int i) {
  const double iv = t.iv[100][i];
  return std::pow(t.crT[j][i] * (1 + 3 * t.kIT[j][i] * iv) / (1 + 3 * iv), 2);
}

}  // namespace

double HeightBreak(int i) { return i == 100 ? 2.3011 : 0.30 + 0.02 * i; }
double DistanceBreak(int j) { return j == 0 ? -1.001 : -1 + 0.03 * j; }

const Points& Published(Chart c) {
  switch (c) {
    case Chart::Ce: return kCe;
    case Chart::CeT: return kCeT;
    case Chart::Cr: return kCr;
    case Chart::CrT: return kCrT;
    case Chart::Iv: return kIv;
    case Chart::KIT: return kKIT;
  }
  return kCe;
}

Tables BuildTables() {
  // Profiles in height, each through the published values it carries.
  std::vector<double> farCr, farIv, townMean, townIv;
  for (int k = 0; k < 5; ++k) {
    farCr.push_back(kCr.far[k]);
    farIv.push_back(kIv.far[k]);
  }
  const auto country = Shaped(CountryMean, AllKnotZ(), farCr);  // mean, country far from the sea
  const auto countryIv = Shaped(CountryIu, AllKnotZ(), farIv);  // its turbulence
  for (int k = 0; k < 5; ++k) {
    townMean.push_back(kCrT.far[k] * kCr.far[k]);
    townIv.push_back(kKIT.far[k]);
  }
  const auto town = Shaped(TownMean, AllKnotZ(), townMean);  // mean, 100 km inside town
  // Town turbulence relative to the country's: the Deaves and Harris shape
  // low down; from 10 m the published values are nearly flat up to 100 m and
  // turn up again above, which no Deaves and Harris profile does, so there
  // they are interpolated directly.
  const auto townRatio = Shaped(TownToCountryIu, AllKnotZ(), townIv);
  std::array<double, 101> townIvRow{};
  for (int i = 0; i < 101; ++i) townIvRow[i] = townRatio[i] * countryIv[i];

  // Next to the shore the mean and the gust cannot exceed the sea's: the
  // published 0.1-km values where they lie below the country's fetch-boosted
  // profile fix the sea profiles.
  auto countryGustAt = [&](int k, double x) {
    return country[kColumns[k]] * SeaFetch(x) * (1 + 3 * countryIv[kColumns[k]]);
  };
  std::vector<double> seaMeanZ, seaMean, seaGustZ, seaGust;
  for (int k = 0; k < 5; ++k) {
    if (kCr.near[k] < country[kColumns[k]] * SeaFetch(100) * (1 - 1e-4)) {
      seaMeanZ.push_back(KnotZ(k));
      seaMean.push_back(kCr.near[k]);
    }
    if (std::sqrt(kCe.near[k]) < countryGustAt(k, 100) * (1 - 1e-4)) {
      seaGustZ.push_back(KnotZ(k));
      seaGust.push_back(std::sqrt(kCe.near[k]));
    }
  }
  const auto seaM = Shaped(SeaMean, seaMeanZ, seaMean);
  // The sea gust has the shape of the sea profile with its own turbulence.
  std::vector<double> seaIvAtKnots;
  for (size_t k = 0; k < seaGustZ.size(); ++k) {
    const int i = int(std::lround((std::log10(seaGustZ[k]) - 0.30) / 0.02));
    seaIvAtKnots.push_back((seaGust[k] / seaM[i] - 1) / 3);
  }
  const auto seaIv = Shaped(SeaIu, seaGustZ, seaIvAtKnots);

  Tables t;
  for (int j = 0; j < 101; ++j) {
    const double xs = Distance(j);
    for (int i = 0; i < 101; ++i) {
      // Country near the sea: the lesser of the country's (boosted by the
      // fetch from the shore) and the sea's mean and gust.
      const double mc = country[i] * SeaFetch(xs), ms = seaM[i];
      const double gc = mc * (1 + 3 * countryIv[i]), gs = ms * (1 + 3 * seaIv[i]);
      const double m = std::min(mc, ms), g = std::min(gc, gs);
      t.cr[j][i] = m;
      t.ce[j][i] = g * g;
      t.iv[j][i] = (g - m) / (3 * m);
      // Town: the lesser of the town's (boosted by the fetch from its edge)
      // and the country's mean and gust, relative to the country far from the
      // sea.
      const double mt = town[i] * TownFetch(xs), gt = mt * (1 + 3 * townIvRow[i]);
      const double gcf = country[i] * (1 + 3 * countryIv[i]);
      const double tm = std::min(mt, country[i]), tg = std::min(gt, gcf);
      t.crT[j][i] = mt >= country[i] ? kTownPlateau : tm / country[i];
      t.ceT[j][i] = gt >= gcf ? kTownPlateau : (tg / gcf) * (tg / gcf);
      t.kIT[j][i] = (tg - tm) / (3 * tm) / countryIv[i];
    }
  }

  Calibrate(t.cr, kCr);
  Calibrate(t.iv, kIv);
  Calibrate(t.ce, kCe);
  Calibrate(t.crT, kCrT);
  Calibrate(t.kIT, kKIT);
  Calibrate(t.ceT, kCeT);
  for (auto* town : {&t.crT, &t.ceT})
    for (auto& row : *town)
      for (double& v : row) v = std::min(v, kTownPlateau);
  for (auto& row : t.kIT)
    for (double& v : row) v = std::max(v, 1.0);
  HoldMonotone(t.cr, -1);
  HoldMonotone(t.ce, -1);
  HoldMonotone(t.crT, -1);
  HoldMonotone(t.ceT, -1);
  HoldMonotone(t.iv, 1);
  HoldMonotone(t.kIT, 1);
  return t;
}

Table Rounded(const Table& t) {
  Table r{};
  for (int j = 0; j < 101; ++j)
    for (int i = 0; i < 101; ++i) r[j][i] = std::round(t[j][i] * 10000.0) / 10000.0;
  return r;
}

Deviations Check(const Tables& raw) {
  Tables t{Rounded(raw.ce), Rounded(raw.ceT), Rounded(raw.cr), Rounded(raw.crT), Rounded(raw.iv), Rounded(raw.kIT)};
  Deviations d;
  const std::pair<Chart, const Table*> charts[] = {{Chart::Ce, &t.ce}, {Chart::CeT, &t.ceT}, {Chart::Cr, &t.cr},
                                                    {Chart::CrT, &t.crT}, {Chart::Iv, &t.iv}, {Chart::KIT, &t.kIT}};
  for (const auto& [chart, table] : charts) {
    const Points& p = Published(chart);
    auto note = [&](double v, double q) { d.published = std::max(d.published, std::fabs(v / q - 1)); };
    for (int k = 0; k < 5; ++k) {
      note((*table)[0][kColumns[k]], p.near[k]);
      note((*table)[100][kColumns[k]], p.far[k]);
    }
    note((*table)[kRow33][kCol10], p.r33);
    note((*table)[kRow66][kCol10], p.r66);
  }
  for (int j = 0; j < 101; ++j)
    for (int i = 0; i < 101; ++i) {
      d.ceIdentity = std::max(d.ceIdentity, std::fabs(t.ce[j][i] / CeIdentity(t, j, i) - 1));
      if (t.ceT[j][i] < kTownPlateau)
        d.ceTIdentity = std::max(d.ceTIdentity, std::fabs(t.ceT[j][i] / CeTIdentity(t, j, i) - 1));
    }
  // The two routes to the peak pressure above 50 m: qb ce ce,T against
  // (cr cr,T (1 + 3 Iv kI,T))^2 qb, for every town distance up to the sea
  // distance (a town lies between its sites and the sea).
  for (int i = 0; i < 101; ++i) {
    if (Height(i) < 50) continue;
    for (int js = 0; js < 101; ++js)
      for (int jt = 0; jt <= js; ++jt) {
        if (Distance(jt) > 20000) break;
        const double ceT = t.ceT[jt][i] >= 0.9969 ? 1.0 : t.ceT[jt][i];
        const double a = t.ce[js][i] * ceT;
        const double b = std::pow(t.cr[js][i] * t.crT[jt][i] * (1 + 3 * t.iv[js][i] * t.kIT[jt][i]), 2);
        d.routes = std::max(d.routes, std::fabs(b / a - 1));
      }
  }
  return d;
}

std::string DataFileText(const Tables& t) {
  std::string out =
      "// Generated by tools/entables (target update_entables); do not edit.\n"
      "// Rows: distance breaks 0..100; columns: height breaks 0..100.\n";
  auto table = [&](const char* name, const Table& tab) {
    out += "const float ";
    out += name;
    out += "[101][101] = {\n";
    char buf[32];
    for (const auto& row : Rounded(tab)) {
      out += "    {";
      for (int i = 0; i < 101; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%.4ff" : "%.4ff", row[i]);
        out += buf;
      }
      out += "},\n";
    }
    out += "};\n";
  };
  table("CeTable", t.ce);
  table("CeTTable", t.ceT);
  table("CrTable", t.cr);
  table("CrTTable", t.crT);
  table("IvTable", t.iv);
  table("kITTable", t.kIT);
  return out;
}

}  // namespace entables
