// Writes the engine's illustrative sample national data set: land and sea
// from the committed GSHHG coastline, towns around the main cities, terrain
// categories from those, smooth basic wind speed maps and terrain heights on
// the upland areas. data/engine/README.md describes the model.
//
// usage: gen_enginedata <coast text> <output folder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/snowmap/coastline.h"
#include "tools/snowmap/osgrid.h"
#include "windengine/ngr.h"

namespace {

using windengine::SquareAt;
using windengine::SquareOrigin;

// ---------------------------------------------------------------------------
// Coastline.

using snowmap::Chain;
using snowmap::CloseAlongBox;
using snowmap::JoinSegments;
using snowmap::kDumpBox;
using snowmap::LonLat;
using snowmap::ReadSegments;

// Points put in along long sides (the box edges), so that they follow their
// parallel or meridian once projected.
Chain Densified(const Chain& chain) {
  Chain out;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const LonLat a = chain[i], b = chain[i + 1];
    const int steps = std::max(1, int(std::max(std::abs(b.lon - a.lon), std::abs(b.lat - a.lat)) / 0.05));
    for (int k = 0; k < steps; ++k)
      out.push_back({a.lon + (b.lon - a.lon) * k / steps, a.lat + (b.lat - a.lat) * k / steps});
  }
  out.push_back(chain.back());
  return out;
}

// ---------------------------------------------------------------------------
// Grid positions in km.

struct Km {
  double e, n;
};

Km Grid(double lat, double lon) {
  const snowmap::GridPoint g = snowmap::ToNationalGrid(lat, lon);
  return {g.e / 1000.0, g.n / 1000.0};
}

// The inverse by Newton steps on the forward projection.
LonLat LatLonOf(double e, double n) {
  double lat = 49.0 + (n + 100.0) / 111.0, lon = -2.0 + (e - 400.0) / (111.0 * std::cos(lat * std::numbers::pi / 180));
  for (int i = 0; i < 8; ++i) {
    const Km p = Grid(lat, lon);
    const Km pa = Grid(lat + 1e-4, lon), po = Grid(lat, lon + 1e-4);
    const double a = (pa.e - p.e) / 1e-4, b = (po.e - p.e) / 1e-4;
    const double c = (pa.n - p.n) / 1e-4, d = (po.n - p.n) / 1e-4;
    const double re = e - p.e, rn = n - p.n, det = a * d - b * c;
    lat += (d * re - b * rn) / det;
    lon += (a * rn - c * re) / det;
  }
  return {lon, lat};
}

// Land by the even-odd rule over the closed shorelines, sampled at cell
// centres: cells [row][column] of `cell` km from (e0, n0).
std::vector<std::vector<std::uint8_t>> Rasterise(const std::vector<std::vector<Km>>& polygons, double e0, double n0,
                                                 double cell, int columns, int rows) {
  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(rows));
  for (const auto& poly : polygons) {
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
      const Km a = poly[i], b = poly[i + 1];
      if (a.n == b.n) continue;
      const double lo = std::min(a.n, b.n), hi = std::max(a.n, b.n);
      int j0 = int(std::ceil((lo - n0) / cell - 0.5)), j1 = int(std::ceil((hi - n0) / cell - 0.5)) - 1;
      j0 = std::max(j0, 0);
      j1 = std::min(j1, rows - 1);
      for (int j = j0; j <= j1; ++j) {
        const double y = n0 + (j + 0.5) * cell;
        crossings[std::size_t(j)].push_back(a.e + (y - a.n) * (b.e - a.e) / (b.n - a.n));
      }
    }
  }
  std::vector<std::vector<std::uint8_t>> mask(std::size_t(rows), std::vector<std::uint8_t>(std::size_t(columns), 0));
  for (int j = 0; j < rows; ++j) {
    auto& xs = crossings[std::size_t(j)];
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      int c0 = int(std::ceil((xs[k] - e0) / cell - 0.5)), c1 = int(std::ceil((xs[k + 1] - e0) / cell - 0.5)) - 1;
      c0 = std::max(c0, 0);
      c1 = std::min(c1, columns - 1);
      for (int c = c0; c <= c1; ++c) mask[std::size_t(j)][std::size_t(c)] = 1;
    }
  }
  return mask;
}

// South of the coastline data the continent is taken as a straight coast
// along the Bay of Biscay; east of it, land.
bool OutsideDumpIsLand(const LonLat& p) {
  if (p.lon >= kDumpBox.east) return true;
  if (p.lat < kDumpBox.south) return p.lon > -4.7 + 2.0 * (kDumpBox.south - p.lat);
  return false;
}

bool InsideDump(const LonLat& p) {
  return p.lon > kDumpBox.west && p.lon < kDumpBox.east && p.lat > kDumpBox.south && p.lat < kDumpBox.north;
}

// ---------------------------------------------------------------------------
// The model.

struct Town {
  const char* name;
  double lat, lon, radius, core;  // km; core 0 = no city core
};

const Town kTowns[] = {
    {"London", 51.507, -0.128, 16, 0},   {"City of London", 51.514, -0.092, 1.5, 1.5},
    {"Birmingham", 52.480, -1.900, 9, 1.5},
    {"Manchester", 53.480, -2.240, 9, 1.5}, {"Glasgow", 55.860, -4.250, 8, 1.5},
    {"Liverpool", 53.410, -2.980, 6, 0}, {"Leeds", 53.800, -1.550, 7, 0},
    {"Sheffield", 53.380, -1.470, 6, 0}, {"Newcastle", 54.970, -1.610, 6, 0},
    {"Bristol", 51.450, -2.590, 6, 0}, {"Edinburgh", 55.950, -3.190, 6, 0},
    {"Cardiff", 51.480, -3.180, 5, 0}, {"Nottingham", 52.950, -1.150, 5, 0},
    {"Leicester", 52.630, -1.130, 4, 0}, {"Southampton", 50.900, -1.400, 4, 0},
    {"Portsmouth", 50.800, -1.090, 4, 0}, {"Plymouth", 50.370, -4.140, 4, 0},
    {"Aberdeen", 57.150, -2.090, 4, 0}, {"Dundee", 56.460, -2.970, 3, 0},
    {"Hull", 53.740, -0.330, 4, 0}, {"Stoke-on-Trent", 53.000, -2.180, 4, 0},
    {"Coventry", 52.410, -1.510, 4, 0}, {"Norwich", 52.630, 1.300, 3, 0},
    {"Swansea", 51.620, -3.940, 3, 0}, {"Inverness", 57.480, -4.220, 2, 0},
    {"Belfast", 54.600, -5.930, 5, 0}, {"Dublin", 53.350, -6.260, 8, 0},
};

struct Upland {
  const char* name;
  double lat, lon, radius, peak;  // km, m
};

const Upland kUplands[] = {
    {"Cairngorms", 57.08, -3.67, 25, 950},      {"Lochaber", 56.80, -5.00, 30, 900},
    {"North-west Highlands", 57.60, -5.10, 45, 700}, {"Sutherland", 58.20, -4.60, 40, 500},
    {"Grampians", 56.75, -3.90, 35, 700},        {"Southern Uplands", 55.40, -3.50, 40, 500},
    {"Galloway", 55.10, -4.40, 25, 500},         {"Cheviots", 55.45, -2.20, 15, 550},
    {"Lake District", 54.50, -3.10, 20, 750},    {"North Pennines", 54.70, -2.40, 22, 550},
    {"Yorkshire Dales", 54.20, -2.20, 22, 500},  {"South Pennines", 53.60, -1.95, 20, 420},
    {"Peak District", 53.35, -1.80, 18, 450},    {"North York Moors", 54.38, -0.90, 18, 350},
    {"Snowdonia", 53.07, -3.95, 22, 800},        {"Mid Wales", 52.40, -3.70, 35, 480},
    {"Brecon Beacons", 51.88, -3.45, 20, 600},   {"Dartmoor", 50.57, -3.92, 12, 450},
    {"Exmoor", 51.15, -3.65, 12, 400},           {"Skye", 57.25, -6.20, 15, 700},
    {"Arran", 55.60, -5.25, 8, 600},             {"Mull", 56.45, -5.90, 12, 600},
    {"Harris", 57.90, -6.80, 12, 500},
};

struct PlacedTown {
  Km at;
  double radius, core;
};
struct PlacedUpland {
  Km at;
  double radius, peak;
};
std::vector<PlacedTown> g_towns;
std::vector<PlacedUpland> g_uplands;

void PlaceFeatures() {
  for (const Town& t : kTowns) g_towns.push_back({Grid(t.lat, t.lon), t.radius, t.core});
  for (const Upland& u : kUplands) g_uplands.push_back({Grid(u.lat, u.lon), u.radius, u.peak});
}

// Ground height (m) on land: a low rolling base, the upland blocks as
// smooth domes, and ridges and valleys from crossed waves of 4 to 8 km.
double GroundHeight(double e, double n) {
  double upland = 0;
  for (const auto& u : g_uplands) {
    const double d = std::hypot(e - u.at.e, n - u.at.n) / u.radius;
    upland = std::max(upland, u.peak * std::exp(-d * d));
  }
  const double ripple = 0.5 * std::sin(e / 1.3 + 0.7 * std::sin(n / 2.9)) * std::cos(n / 1.1 - 0.4 * std::sin(e / 3.7)) +
                        0.5 * std::sin((e + n) / 0.9);
  const double base = 40 + 30 * std::sin(e / 23.0) * std::cos(n / 31.0);
  return std::max(2.0, base + upland * (0.75 + 0.25 * ripple));
}

// BS basic wind speed (m/s): rising to the west and north from about 21.5 in
// London, with an extra rise beyond 900 km north, never below 21.
double BasicSpeed(double e, double n) {
  const double v = 21.4 + 1.04 * (540 - e) / 100 + 0.39 * (n - 170) / 100 + 0.6 * std::max(0.0, n - 900) / 100;
  return std::max(21.0, v);
}

// EN basic wind speed: the BS map's value times 1.06 (ten-minute against
// hourly mean), as the default site's 25.0 and 26.5 m/s.
double EnSpeed(double e, double n) { return 1.06 * BasicSpeed(e, n); }

int TownCategory(double e, double n) {
  int category = -1;
  for (const auto& t : g_towns) {
    const double d = std::hypot(e - t.at.e, n - t.at.n);
    if (t.core > 0 && d <= t.core) return 5;
    if (d <= t.radius) category = 4;
    else if (d <= 1.4 * t.radius && category < 0) category = 3;  // suburbs and parks
  }
  return category;
}

// The category of a land cell: towns, then open moorland and coastal flats
// smooth, everything else typical country.
char LandCategory(double e, double n, bool nearSea) {
  const int town = TownCategory(e, n);
  if (town >= 0) return char('0' + town);
  if (nearSea || GroundHeight(e, n) > 400) return '1';
  return '2';
}

void Put16(std::string& out, std::size_t at, int value) {
  out[at] = char(value & 0xFF);
  out[at + 1] = char((value >> 8) & 0xFF);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_enginedata <coast text> <output folder>\n");
    return 2;
  }
  const std::string out = std::string(argv[2]) + "/";
  PlaceFeatures();

  std::vector<std::vector<Km>> polygons;
  for (const Chain& c : CloseAlongBox(JoinSegments(ReadSegments(argv[1])), kDumpBox)) {
    std::vector<Km> poly;
    for (const LonLat& p : Densified(c)) poly.push_back(Grid(p.lat, p.lon));
    polygons.push_back(std::move(poly));
  }

  // Land at 200 m over the covered grid (0..700 km, 0..1300 km).
  const auto fine = Rasterise(polygons, 0, 0, 0.2, 3500, 6500);
  auto fineLand = [&](double e, double n) {
    const int c = int(std::floor(e / 0.2)), r = int(std::floor(n / 0.2));
    return c >= 0 && c < 3500 && r >= 0 && r < 6500 && fine[std::size_t(r)][std::size_t(c)];
  };
  // A 1-km cell is land when most of its 25 points are.
  std::vector<std::vector<std::uint8_t>> kmLand(1300, std::vector<std::uint8_t>(700, 0));
  for (int n = 0; n < 1300; ++n)
    for (int e = 0; e < 700; ++e) {
      int count = 0;
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) count += fine[std::size_t(5 * n + j)][std::size_t(5 * e + i)];
      kmLand[std::size_t(n)][std::size_t(e)] = count >= 13;
    }
  auto nearSea = [&](int e, int n) {
    for (int dn = -2; dn <= 2; ++dn)
      for (int de = -2; de <= 2; ++de) {
        const int ee = e + de, nn = n + dn;
        if (ee < 0 || ee >= 700 || nn < 0 || nn >= 1300 || !kmLand[std::size_t(nn)][std::size_t(ee)]) return true;
      }
    return false;
  };

  // GBBCAT.ZEF and GBBTOP.ZEF: one 100 x 100 record per square.
  std::string cat(10000 * 54, '\0'), top(10000 * 54, '\0');
  for (int sq = 0; sq < windengine::kSquareCount; ++sq) {
    for (int n = 0; n < 100; ++n)
      for (int e = 0; e < 100; ++e) {
        const int ge = 100 * SquareOrigin[sq].e + e, gn = 100 * SquareOrigin[sq].n + n;
        const std::size_t at = 10000 * std::size_t(sq + 1) + std::size_t(100 * n + e);
        if (!kmLand[std::size_t(gn)][std::size_t(ge)]) {
          cat[at] = '0';
          top[at] = char(40);
          continue;
        }
        cat[at] = LandCategory(ge + 0.5, gn + 0.5, nearSea(ge, gn));
        double mean = 0;
        for (int i = 0; i < 5; ++i)
          for (int j = 0; j < 5; ++j) mean += GroundHeight(ge + 0.1 + 0.2 * i, gn + 0.1 + 0.2 * j);
        const int value = std::clamp(int(std::lround(mean / 25 / 10)), 1, 215);
        top[at] = char(40 + value);
      }
  }
  WriteFile(out + "GBBCAT.ZEF", cat);
  WriteFile(out + "GBBTOP.ZEF", top);

  // UKV50.ZEF: speeds x 10 at the 10-km cell centres, per square.
  std::string bs(200 * 54, '\0');
  for (int sq = 0; sq < windengine::kSquareCount; ++sq)
    for (int n = 0; n < 10; ++n)
      for (int e = 0; e < 10; ++e) {
        const double ge = 100 * SquareOrigin[sq].e + 10 * e + 5, gn = 100 * SquareOrigin[sq].n + 10 * n + 5;
        Put16(bs, 200 * std::size_t(sq + 1) + 2 * std::size_t(10 * n + e), int(std::lround(10 * BasicSpeed(ge, gn))));
      }
  WriteFile(out + "UKV50.ZEF", bs);

  // ENUKV.CSV: line = 10-km easting index 0..69, field = northing index 0..119.
  std::string en;
  for (int x = 0; x < 70; ++x) {
    for (int y = 0; y < 120; ++y) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s%.1f", y ? "," : "", EnSpeed(10 * x + 5, 10 * y + 5));
      en += buf;
    }
    en += "\r\n";
  }
  WriteFile(out + "ENUKV.CSV", en);

  // UK10CAT.ZEF: 10-km cells over -200..900 km east, -400..1300 km north,
  // land where most of the cell's 1-km points are; the northernmost row first.
  const auto wide = Rasterise(polygons, -200, -400, 1.0, 1100, 1700);
  std::string national = "UK10CAT illustrative sample: 10 km terrain categories, northernmost row first\r\n";
  for (int k = 1; k <= 170; ++k) {
    const int n10 = 130 - k;
    std::string line;
    for (int c = 1; c <= 110; ++c) {
      const int e10 = c - 21;
      int land = 0;
      for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
          const double e = 10 * e10 + i + 0.5, n = 10 * n10 + j + 0.5;
          bool isLand = wide[std::size_t(10 * (n10 + 40) + j)][std::size_t(10 * (e10 + 20) + i)];
          if (n < -100 || e > 840) {
            const LonLat p = LatLonOf(e, n);
            if (!InsideDump(p)) isLand = OutsideDumpIsLand(p);
          }
          land += isLand;
        }
      const double e = 10 * e10 + 5, n = 10 * n10 + 5;
      line += land < 50 ? '0' : TownCategory(e, n) >= 4 ? '4' : '2';
    }
    national += line + "\r\n";
  }
  WriteFile(out + "UK10CAT.ZEF", national);

  // OSUDD.ZEF: 200-m heights for every 10-km cell with land; a cell of sea
  // only has no tile (height 0). The engine uses only the whole metres, so
  // only those are stored (they also pack far smaller).
  std::string heights(2 * 10600, '\0');
  int tiles = 0;
  for (int sq = 0; sq < windengine::kSquareCount; ++sq)
    for (int e = 0; e < 10; ++e)
      for (int n = 0; n < 10; ++n) {
        const double e0 = 100 * SquareOrigin[sq].e + 10 * e, n0 = 100 * SquareOrigin[sq].n + 10 * n;
        bool land = false;
        for (int a = 0; a < 50 && !land; ++a)
          for (int b = 0; b < 50 && !land; ++b) land = fineLand(e0 + 0.2 * a, n0 + 0.2 * b);
        if (!land) continue;
        const int record = 2 + tiles++;
        Put16(heights, 10600 + 2 * std::size_t(100 * sq + 10 * e + n), record);
        std::string tile(10600, '\0');
        for (int a = 0; a < 50; ++a)
          for (int b = 0; b < 50; ++b) {
            const double pe = e0 + 0.2 * a, pn = n0 + 0.2 * b;
            const float h = fineLand(pe, pn) ? float(std::trunc(GroundHeight(pe, pn))) : 0.0f;
            std::uint32_t bits;
            std::memcpy(&bits, &h, 4);
            for (int k = 0; k < 4; ++k) tile[4 * std::size_t(50 * a + b) + std::size_t(k)] = char((bits >> (8 * k)) & 0xFF);
          }
        heights += tile;
      }
  std::printf("%d terrain tiles\n", tiles);
  WriteFile(out + "OSUDD.ZEF", heights);
  return 0;
}
