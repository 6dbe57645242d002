#include "windengine/entables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "windengine/bsfactors.h"

// The generator's model, compiled in here so the test needs no extra library.
#include "tools/entables/entables_model.cpp"

namespace {

using namespace windengine;

TEST(ENTables, Breaks) {
  EXPECT_FLOAT_EQ(HeightBreaks[0], 0.30f);
  EXPECT_FLOAT_EQ(HeightBreaks[35], 1.0f);
  EXPECT_FLOAT_EQ(HeightBreaks[50], 1.30f);
  EXPECT_FLOAT_EQ(HeightBreaks[85], 2.0f);
  EXPECT_FLOAT_EQ(HeightBreaks[99], 2.28f);
  EXPECT_FLOAT_EQ(HeightBreaks[100], 2.3011f);
  EXPECT_FLOAT_EQ(DistanceBreaks[0], -1.001f);
  EXPECT_FLOAT_EQ(DistanceBreaks[1], -0.97f);
  EXPECT_FLOAT_EQ(DistanceBreaks[33], -0.01f);
  EXPECT_FLOAT_EQ(DistanceBreaks[100], 2.0f);
  for (int k = 1; k < kENGridSize; ++k) {
    EXPECT_LT(HeightBreaks[k - 1], HeightBreaks[k]) << k;
    EXPECT_LT(DistanceBreaks[k - 1], DistanceBreaks[k]) << k;
  }
  EXPECT_LT(std::log10(200.0f), HeightBreaks[100]);
  EXPECT_GT(std::log10(2.0f), HeightBreaks[0]);
}

struct Checkpoints {
  const char* name;
  const ENTable& table;
  float near[5], far[5], at1km, at10km;
};

// The published values: heights 2, 10, 20, 100, 200 m (columns 0, 35, 50,
// 85, 100) at 0.1 km (row 0) and 100 km (row 100); 10 m at rows 33 and 66.
const Checkpoints kCheckpoints[] = {
    {"Ce",
     CeTable,
     {1.9124f, 2.8196f, 3.2097f, 3.9844f, 4.2607f},
     {1.4068f, 2.3285f, 2.7792f, 3.8104f, 4.1947f},
     2.7431f,
     2.4940f},
    {"CeT",
     CeTTable,
     {0.8822f, 1.0010f, 1.0010f, 1.0010f, 1.0010f},
     {0.5506f, 0.7239f, 0.7857f, 0.9225f, 0.9730f},
     0.9219f,
     0.7984f},
    {"Cr",
     CrTable,
     {0.8438f, 1.1709f, 1.3141f, 1.5934f, 1.7335f},
     {0.7237f, 1.0043f, 1.1271f, 1.4352f, 1.5912f},
     1.0900f,
     1.0394f},
    {"CrT",
     CrTTable,
     {0.6741f, 0.9016f, 0.9650f, 1.0010f, 1.0010f},
     {0.5326f, 0.7123f, 0.7624f, 0.8479f, 0.8763f},
     0.8038f,
     0.7481f},
    {"Iv",
     IvTable,
     {0.2130f, 0.1447f, 0.1211f, 0.0842f, 0.0636f},
     {0.2130f, 0.1731f, 0.1597f, 0.1200f, 0.0957f},
     0.1731f,
     0.1731f},
    {"kIT",
     kITTable,
     {2.0088f, 1.3192f, 1.1118f, 1.0000f, 1.0000f},
     {2.0088f, 1.5688f, 1.5019f, 1.5015f, 1.5633f},
     1.5688f,
     1.5688f},
};
constexpr int kCheckColumns[5] = {0, 35, 50, 85, 100};

TEST(ENTables, PublishedValues) {
  for (const auto& c : kCheckpoints) {
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(c.table[0][kCheckColumns[k]], c.near[k]) << c.name << " row 0 column " << kCheckColumns[k];
      EXPECT_EQ(c.table[100][kCheckColumns[k]], c.far[k]) << c.name << " row 100 column " << kCheckColumns[k];
    }
    EXPECT_EQ(c.table[33][35], c.at1km) << c.name;
    EXPECT_EQ(c.table[66][35], c.at10km) << c.name;
  }
}

// Along distance: cr, ce and the town corrections cr,T, ce,T fall; Iv and
// kI,T rise. Along height every chart is monotonic except kI,T far inside
// town above 100 m, where the published values turn up again.
TEST(ENTables, MonotonicAlongTheAxes) {
  auto check = [](const char* name, const ENTable& t, int distanceSign, int heightSign, int lastColumn) {
    for (int j = 0; j + 1 < kENGridSize; ++j)
      for (int i = 0; i < kENGridSize; ++i) {
        ASSERT_GE(distanceSign * (t[j + 1][i] - t[j][i]), 0) << name << " row " << j << " column " << i;
        if (i + 1 <= lastColumn) {
          ASSERT_GE(heightSign * (t[j][i + 1] - t[j][i]), 0) << name << " row " << j << " column " << i;
        }
      }
  };
  check("Ce", CeTable, -1, 1, 100);
  check("CeT", CeTTable, -1, 1, 100);
  check("Cr", CrTable, -1, 1, 100);
  check("CrT", CrTTable, -1, 1, 100);
  check("Iv", IvTable, 1, -1, 100);
  check("kIT", kITTable, 1, -1, 85);
}

// ce = (cr (1 + 3 Iv))^2 and ce,T = (cr,T (1 + 3 kI,T Iv) / (1 + 3 Iv))^2
// (Iv of the country far from the sea), the relations the annex's charts are
// built on, hold over the whole grid to the tables' four decimals.
TEST(ENTables, ExposureFromRoughnessAndTurbulence) {
  auto ce = [](int j, int i) { return std::pow(CrTable[j][i] * (1 + 3 * IvTable[j][i]), 2); };
  auto ceT = [](int j, int i) {
    const double iv = IvTable[100][i];
    return std::pow(CrTTable[j][i] * (1 + 3 * kITTable[j][i] * iv) / (1 + 3 * iv), 2);
  };
  for (int j = 0; j < kENGridSize; ++j)
    for (int i = 0; i < kENGridSize; ++i) {
      ASSERT_NEAR(ce(j, i) / CeTable[j][i], 1, 6e-4) << j << " " << i;
      if (CeTTable[j][i] < 1) {
        ASSERT_NEAR(ceT(j, i) / CeTTable[j][i], 1, 6e-4) << j << " " << i;
      }
    }
}

// Above 50 m the gust comes from mean and turbulence; both routes to the peak
// pressure give the same within 2 %, for any town distance up to the distance
// to the sea (the town lies between the site and the shore).
TEST(ENTables, PeakPressureRoutesAgreeAbove50m) {
  bool changes = false;
  for (float z : {50.0f, 70.0f, 100.0f, 150.0f, 200.0f})
    for (float sea : {100.0f, 300.0f, 1000.0f, 3000.0f, 10000.0f, 30000.0f, 100000.0f})
      for (float town : {0.0f, 100.0f, 300.0f, 1000.0f, 3000.0f, 10000.0f, 20000.0f}) {
        if (town > sea) continue;
        const double a = double(ENCe(changes, sea, z)) * ENCeT(changes, town, z);
        const double b = std::pow(ENCr(sea, z) * ENCrT(town, z) * (1 + 3 * ENIv(sea, z) * ENkIT(town, z)), 2);
        EXPECT_NEAR(b / a, 1, 0.02) << "z " << z << " sea " << sea << " town " << town;
      }
}

// Readings of the annex's Figures NA.7 and NA.8 between the published points.
TEST(ENTables, AnnexFigureReadings) {
  bool changes = false;
  EXPECT_NEAR(ENCe(changes, 2000, 2) / 1.60, 1, 0.015);
  EXPECT_NEAR(ENCe(changes, 300, 5) / 2.40, 1, 0.015);
  EXPECT_NEAR(ENCeT(changes, 300, 5) / 0.92, 1, 0.015);
}

// The generator's own check: every published value met and the identities
// and routes within their bounds on the rounded tables.
TEST(ENTables, GeneratorCheck) {
  const auto d = entables::Check(entables::BuildTables());
  EXPECT_EQ(d.published, 0);
  EXPECT_LT(d.ceIdentity, 6e-4);
  EXPECT_LT(d.ceTIdentity, 6e-4);
  EXPECT_LT(d.routes, 0.02);
}

// Far from the sea the roughness factor is the BS country profile.
TEST(ENTables, FarRoughnessIsTheCountryProfile) {
  for (int i = 0; i < kENGridSize; i += 5) {
    const float z = std::pow(10.0f, HeightBreaks[i]);
    EXPECT_NEAR(CrTable[100][i], MeanProfile(2550, 0.03f, z), 6e-4) << z;
  }
}

TEST(ENTables, RangeCheck) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float town, sea, z;
    int code;
  };
  const Case cases[] = {
      {0, 0, 2, 0},       {20000, 100000, 200, 0}, {0, 0, 1.99f, -1},  {0, 0, 200.01f, -1},
      {0, -0.5f, 10, -2}, {0, 100001, 10, -2},     {-1, 0, 10, -4},    {20001, 0, 10, -4},
      {-1, -1, 300, -7},  {0, 0, nan, -1},         {nan, nan, 10, -6}, {0, INFINITY, 10, -2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ENRangeCheck(c.town, c.sea, c.z), c.code) << c.town << " " << c.sea << " " << c.z;
}

TEST(ENTables, LookupAtGridPointsAndEnds) {
  bool changes = false;
  // 100 m lies 1/31 of the first distance interval above row 0.
  EXPECT_NEAR(ENTableLookup(CrTable, 100, 10, changes), CrTable[0][35] + (CrTable[1][35] - CrTable[0][35]) / 31, 1e-5f);
  EXPECT_NEAR(ENTableLookup(CrTable, 100000, 10, changes), 1.0043f, 2e-6f);
  // 2 m and 200 m lie inside the first and last height intervals.
  EXPECT_NEAR(ENTableLookup(CrTable, 100000, 2, changes), 0.7237f, 5e-4f);
  EXPECT_NEAR(ENTableLookup(CrTable, 100000, 200, changes), 1.5912f, 5e-4f);
  // Below 100 m reads as 100 m.
  EXPECT_EQ(ENTableLookup(IvTable, 0, 30, changes), ENTableLookup(IvTable, 100, 30, changes));
  // Halfway in log height between two columns.
  const float z = std::pow(10.0f, (HeightBreaks[40] + HeightBreaks[41]) / 2);
  EXPECT_NEAR(ENTableLookup(CeTable, 100000, z, changes), (CeTable[100][40] + CeTable[100][41]) / 2, 2e-5f);
  EXPECT_NEAR(ENCr(1000, 10), 1.09f, 0.002f);
}

// The lookup places a value by the breaks' spacing; it must land on the same
// interval as a scan of the breaks, on the breaks themselves and between.
TEST(ENTables, LookupAgreesWithAScanOfTheBreaks) {
  auto scan = [](const float (&b)[kENGridSize], double v) {
    int k = 0;
    while (k < kENGridSize && !(b[k] >= v)) ++k;
    return std::clamp(k - 1, 0, kENGridSize - 2);
  };
  auto reference = [&](const ENTable& t, float x, float z) {
    const double lz = std::log10(double(z)), lx = std::log10((x < 100 ? 100.0 : double(x)) / 1000);
    const int i = scan(HeightBreaks, lz), j = scan(DistanceBreaks, lx);
    auto along = [&](int r) {
      return t[r][i] + (lz - HeightBreaks[i]) * (t[r][i + 1] - t[r][i]) / (HeightBreaks[i + 1] - HeightBreaks[i]);
    };
    const double va = along(j), vb = along(j + 1);
    return float(va + (lx - DistanceBreaks[j]) * (vb - va) / (DistanceBreaks[j + 1] - DistanceBreaks[j]));
  };
  std::vector<float> heights{1.0f, 1.99f, 2.0f, 199.99f, 200.0f, 201.0f, 1e5f}, distances{0, 99, 100, 1e5f, 2e5f};
  for (int k = 0; k < kENGridSize; ++k) {
    for (float d : {-1e-6f, 0.0f, 1e-6f}) {
      heights.push_back(std::pow(10.0f, HeightBreaks[k] + d));
      distances.push_back(1000 * std::pow(10.0f, DistanceBreaks[k] + d));
    }
  }
  bool changes = false;
  for (float z : heights)
    for (float x : distances) ASSERT_EQ(ENTableLookup(CeTable, x, z, changes), reference(CeTable, x, z)) << x << " " << z;
}

TEST(ENTables, LookupGuardsItsIndices) {
  bool changes = false;
  for (float z : {0.5f, 1.0f, 500.0f, 1e6f})
    for (float x : {0.0f, 1e3f, 1e6f, 1e9f})
      EXPECT_TRUE(std::isfinite(ENTableLookup(CeTable, x, z, changes))) << x << " " << z;
  EXPECT_THROW(ENTableLookup(CeTable, 1000, std::numeric_limits<float>::quiet_NaN(), changes), FloatingPointError);
  EXPECT_THROW(ENTableLookup(CeTable, 1000, 0, changes), FloatingPointError);
}

TEST(ENTables, ChangesFlag) {
  bool changes = false;
  ENTableLookup(CrTable, 1000, 10, changes);
  EXPECT_TRUE(changes);
  changes = true;
  ENTableLookup(IvTable, 20000, 10, changes);  // Iv at 10 m no longer depends on the distance
  EXPECT_FALSE(changes);
}

TEST(ENTables, OutOfRangeCodes) {
  bool changes = true;
  EXPECT_EQ(ENCe(changes, 1000, 250), -1.0f);
  EXPECT_EQ(ENCe(changes, -5, 1), -3.0f);
  EXPECT_TRUE(changes);  // untouched
  EXPECT_EQ(ENCeT(changes, 150000, 10), -6.0f);
  EXPECT_EQ(ENCrT(25000, 10), -4.0f);
  EXPECT_EQ(ENkIT(100, 201), -1.0f);
  EXPECT_EQ(ENCr(100001, 10), -2.0f);
  EXPECT_EQ(ENIv(-1, 1), -3.0f);
  char zone = 'X';
  EXPECT_EQ(ENCsZone(zone, 30000, 1000, 10), -4.0f);
  EXPECT_EQ(zone, 'X');
}

TEST(ENTables, TownBelow100mIsUnity) {
  bool changes = true;
  EXPECT_EQ(ENCeT(changes, 99, 10), 1.0f);
  EXPECT_FALSE(changes);
  EXPECT_EQ(ENCrT(0, 10), 1.0f);
  EXPECT_EQ(ENkIT(50, 10), 1.0f);
  EXPECT_NEAR(ENkIT(100, 10), 1.3192f, 5e-4f);
  EXPECT_NEAR(ENCrT(100, 10), 0.9016f, 5e-4f);
}

TEST(ENTables, TownExposurePlateauIsExactlyOne) {
  bool changes = false;
  EXPECT_EQ(ENCeT(changes, 100, 50), 1.0f);
  EXPECT_EQ(ENCeT(changes, 100, 10), 1.0f);
  const float v = ENCeT(changes, 20000, 10);
  EXPECT_LT(v, 0.9969f);
  EXPECT_EQ(v, ENTableLookup(CeTTable, 20000, 10, changes));
  // Some value just above the threshold, found on the grid, reads as 1.
  for (int j = 1; j < kENGridSize; ++j)
    for (int i = 0; i < kENGridSize; ++i)
      if (CeTTable[j][i] >= 0.9969f && CeTTable[j][i] < 1.0f && DistanceBreaks[j] <= std::log10(20.0f)) {
        const float x = 1000 * std::pow(10.0f, DistanceBreaks[j]);
        const float z = std::pow(10.0f, HeightBreaks[i]);
        EXPECT_EQ(ENCeT(changes, x, z), 1.0f) << x << " " << z;
        return;
      }
  ADD_FAILURE() << "no value between 0.9969 and 1 in the town exposure table";
}

TEST(ENTables, FunctionsReadTheirTables) {
  bool changes = false;
  EXPECT_NEAR(ENCe(changes, 100000, 10), 2.3285f, 2e-6f);
  EXPECT_NEAR(ENCe(changes, 0, 100), 3.9844f, 2e-6f);
  EXPECT_NEAR(ENIv(100000, 100), 0.1200f, 2e-6f);
  EXPECT_NEAR(ENCr(100, 20), 1.3141f, 5e-4f);
  EXPECT_NEAR(ENCeT(changes, 20000, 100), ENTableLookup(CeTTable, 20000, 100, changes), 0);
  EXPECT_NEAR(ENCrT(20000, 100), ENTableLookup(CrTTable, 20000, 100, changes), 0);
  EXPECT_NEAR(ENkIT(20000, 100), ENTableLookup(kITTable, 20000, 100, changes), 0);
}

// x and z in the middle of the grid cell whose upper column is i + 1.
void CellMiddle(int j, int i, float& x, float& z) {
  x = 1000 * std::pow(10.0f, (DistanceBreaks[j] + DistanceBreaks[j + 1]) / 2);
  z = std::pow(10.0f, (HeightBreaks[i] + HeightBreaks[i + 1]) / 2);
}

TEST(ENTables, SizeFactorZones) {
  // B: ce depends on the distance to the sea; the town correction is 1.
  char zone = 'X';
  bool changes = false;
  EXPECT_EQ(ENCsZone(zone, 0, 1000, 10), ENCe(changes, 1000, 10));
  EXPECT_EQ(zone, 'B');
  // C: the town correction depends on the distance in town.
  const float ce = ENCe(changes, 1000, 10), ceT = ENCeT(changes, 5000, 10);
  EXPECT_EQ(ENCsZone(zone, 5000, 1000, 10), ce * ceT);
  EXPECT_EQ(zone, 'C');
  // A: a cell whose ce is the same on both distance rows.
  for (int j = 0; j + 1 < kENGridSize; ++j)
    for (int i = 0; i + 1 < kENGridSize; ++i)
      if (CeTable[j][i + 1] == CeTable[j + 1][i + 1]) {
        float x, z;
        CellMiddle(j, i, x, z);
        zone = 'X';
        ENCsZone(zone, 0, x, z);
        EXPECT_EQ(zone, 'A') << x << " " << z;
        return;
      }
  ADD_FAILURE() << "no cell of the exposure table is flat along distance";
}

TEST(ENTables, SizeFactorZoneInTownPlateau) {
  // At the town's edge high up the correction is the plateau: 1, not C.
  char zone = 'X';
  bool changes = false;
  const float ce = ENCe(changes, 50000, 150);
  EXPECT_EQ(ENCsZone(zone, 100, 50000, 150), ce);
  EXPECT_EQ(zone, changes ? 'B' : 'A');
}

// Nobody edits the compiled-in tables by hand: they are what the generator
// writes.
TEST(ENTables, DataFileIsTheGeneratorsOutput) {
  char name[64];
  std::snprintf(name, sizeof name, "entables_regenerated_%p.inc", static_cast<const void*>(&kCheckpoints));
  const auto temp = std::filesystem::temp_directory_path() / name;
  {
    std::ofstream out(temp, std::ios::binary);
    out << entables::DataFileText(entables::BuildTables());
  }
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string regenerated = slurp(temp);
  const std::string committed = slurp(std::filesystem::path(PURLEX_SOURCE_DIR) / "windengine" / "entables_data.inc");
  std::filesystem::remove(temp);
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(regenerated == committed) << "windengine/entables_data.inc differs from the generator's output; "
                                           "build the target update_entables";
}

// The generator's grid is the engine's.
TEST(ENTables, GeneratorGridMatchesTheBreaks) {
  for (int k = 0; k < kENGridSize; ++k) {
    EXPECT_FLOAT_EQ(float(entables::HeightBreak(k)), HeightBreaks[k]) << k;
    EXPECT_FLOAT_EQ(float(entables::DistanceBreak(k)), DistanceBreaks[k]) << k;
  }
}

}  // namespace
