/*
 * Reads wind factors from tables laid out by distance (rows) and height (columns), both on log10
 * scales. Each public factor function first checks its inputs with ENRangeCheck and returns a
 * negative code, as a float, in place of a factor when one is out of range; otherwise
 * ENTableLookup finds the grid cell through Interval and interpolates in both directions. The
 * lookup also reports whether the table still varies with distance there, which ENCsZone turns
 * into a zone letter.
 */
#include "windengine/entables.h"

#include <algorithm>
#include <cmath>

#include "windengine/bsfactors.h"

namespace windengine {

#include "windengine/entables_data.inc"

namespace {

constexpr float kTownUnity = 0.9969f;  // the town plateau reads as exactly 1

// The first index whose break is at least v, minus 1, kept inside the grid
// so a value off the grid extrapolates from the end interval. The breaks
// are evenly spaced from `origin` by `step` but for the ends: the spacing
// gives the place, the breaks themselves the exact answer.
int Interval(const float (&breaks)[kENGridSize], double v, double origin, double step) {
  // A height of 10 m has log10 1.0, right on break 35, where rounding in the division could give
  // 35 or 36. The two loops settle on 35 by the breaks themselves, and the interval returned is
  // 34.
  int k;
  // The comparisons are negated so that NaN enters this branch, fails the next test too and ends
  // in the last interval instead of reaching the cast to int.
  if (!(v > breaks[0])) {
    k = breaks[0] >= v ? 0 : kENGridSize;  // at or below the first break; NaN
  } else if (!(v <= breaks[kENGridSize - 1])) {
    k = kENGridSize;
  } else {
    k = std::clamp(int(std::ceil((v - origin) / step)), 1, kENGridSize - 1);
    while (breaks[k - 1] >= v) --k;
    while (!(breaks[k] >= v)) ++k;
  }
  // The result stays within 0 and kENGridSize - 2, so callers can read the entry at index + 1.
  k -= 1;
  if (k < 0) return 0;
  if (k > kENGridSize - 2) return kENGridSize - 2;
  return k;
}

}  // namespace

// Entry i is 0.30 + 0.02 i; the last just above log10 200.
const float HeightBreaks[kENGridSize] = {
#define B(i) float(0.30 + 0.02 * (i))
    B(0),  B(1),  B(2),  B(3),  B(4),  B(5),  B(6),  B(7),  B(8),  B(9),  B(10),   B(11), B(12), B(13), B(14),
    B(15), B(16), B(17), B(18), B(19), B(20), B(21), B(22), B(23), B(24), B(25),   B(26), B(27), B(28), B(29),
    B(30), B(31), B(32), B(33), B(34), B(35), B(36), B(37), B(38), B(39), B(40),   B(41), B(42), B(43), B(44),
    B(45), B(46), B(47), B(48), B(49), B(50), B(51), B(52), B(53), B(54), B(55),   B(56), B(57), B(58), B(59),
    B(60), B(61), B(62), B(63), B(64), B(65), B(66), B(67), B(68), B(69), B(70),   B(71), B(72), B(73), B(74),
    B(75), B(76), B(77), B(78), B(79), B(80), B(81), B(82), B(83), B(84), B(85),   B(86), B(87), B(88), B(89),
    B(90), B(91), B(92), B(93), B(94), B(95), B(96), B(97), B(98), B(99), 2.3011f,
#undef B
};

// Entry 0 just below log10 0.1; entry j is -1 + 0.03 j.
const float DistanceBreaks[kENGridSize] = {
#define B(j) float(-1 + 0.03 * (j))
    -1.001f, B(1),  B(2),  B(3),  B(4),  B(5),  B(6),  B(7),  B(8),  B(9),  B(10),  B(11), B(12), B(13), B(14),
    B(15),   B(16), B(17), B(18), B(19), B(20), B(21), B(22), B(23), B(24), B(25),  B(26), B(27), B(28), B(29),
    B(30),   B(31), B(32), B(33), B(34), B(35), B(36), B(37), B(38), B(39), B(40),  B(41), B(42), B(43), B(44),
    B(45),   B(46), B(47), B(48), B(49), B(50), B(51), B(52), B(53), B(54), B(55),  B(56), B(57), B(58), B(59),
    B(60),   B(61), B(62), B(63), B(64), B(65), B(66), B(67), B(68), B(69), B(70),  B(71), B(72), B(73), B(74),
    B(75),   B(76), B(77), B(78), B(79), B(80), B(81), B(82), B(83), B(84), B(85),  B(86), B(87), B(88), B(89),
    B(90),   B(91), B(92), B(93), B(94), B(95), B(96), B(97), B(98), B(99), B(100),
#undef B
};

// Adds up the codes of the inputs that fail; 0 means all are in range. The negated tests make NaN
// fail. Callers take a negative sum as failure, so the codes must stay negative.
int ENRangeCheck(float town, float sea, float z) {
  int r = 0;
  if (!(z >= 2 && z <= 200)) r += kENHeightOutOfRange;
  if (!(sea >= 0 && sea <= 100000)) r += kENSeaOutOfRange;
  if (!(town >= 0 && town <= 20000)) r += kENTownOutOfRange;
  return r;
}

// Interpolates along height in the two neighbouring distance rows, then between those two values.
// At 1000 m, lx is 0 and lies between breaks 33 (-0.01) and 34 (0.02), so the result is a third of
// the way from row 33 to row 34.
float ENTableLookup(const ENTable& table, float distance, float z, bool& changes) {
  const double lz = std::log10(double(z));
  const int i = Interval(HeightBreaks, lz, 0.30, 0.02);
  // Distances under 100 m are read as 100 m, which also keeps log10 away from zero. That gives lx
  // = -1, just inside the first break of -1.001.
  const double d = distance < 100 ? 100.0 : double(distance);
  const double lx = std::log10(d / 1000);
  const int j = Interval(DistanceBreaks, lx, -1.0, 0.03);
  auto along = [&](int row) {
    const double a = table[row][i], b = table[row][i + 1];
    return a + (lz - HeightBreaks[i]) * (b - a) / (HeightBreaks[i + 1] - HeightBreaks[i]);
  };
  const double va = along(j), vb = along(j + 1);
  const double v = va + (lx - DistanceBreaks[j]) * (vb - va) / (DistanceBreaks[j + 1] - DistanceBreaks[j]);
  const float result = float(v);
  // A NaN or infinite result is thrown, not returned, so it cannot pass for a factor.
  if (!std::isfinite(result)) throw FloatingPointError();
  // Compares the two distance rows at the cell's upper height, exactly and without tolerance:
  // equal entries mean a plateau where distance no longer matters.
  changes = table[j][i + 1] != table[j + 1][i + 1];
  return result;
}

// There is no town distance here, so 0 is passed to satisfy that check. On a range error, changes
// is left as the caller set it.
float ENCe(bool& changes, float sea, float z) {
  const int r = ENRangeCheck(0, sea, z);
  if (r < 0) return float(r);
  return ENTableLookup(CeTable, sea, z, changes);
}

float ENCr(float sea, float z) {
  const int r = ENRangeCheck(0, sea, z);
  if (r < 0) return float(r);
  bool unused = false;
  return ENTableLookup(CrTable, sea, z, unused);
}

float ENIv(float sea, float z) {
  const int r = ENRangeCheck(0, sea, z);
  if (r < 0) return float(r);
  bool unused = false;
  return ENTableLookup(IvTable, sea, z, unused);
}

float ENCeT(bool& changes, float town, float z) {
  // The town distance stands in for the sea distance as well. 30000 m fails only the town limit,
  // while a negative distance fails both.
  const int r = ENRangeCheck(town, town, z);
  if (r < 0) return float(r);
  // Less than 100 m of town has no effect: the factor is 1 and no table is read.
  if (town < 100) {
    changes = false;
    return 1;
  }
  const float v = ENTableLookup(CeTTable, town, z, changes);
  // Values from 0.9969 up become exactly 1, so 0.998 gives 1 while 0.95 is returned as it is.
  return v >= kTownUnity ? 1.0f : v;
}

float ENCrT(float town, float z) {
  const int r = ENRangeCheck(town, town, z);
  if (r < 0) return float(r);
  if (town < 100) return 1;
  bool unused = false;
  return ENTableLookup(CrTTable, town, z, unused);
}

float ENkIT(float town, float z) {
  const int r = ENRangeCheck(town, town, z);
  if (r < 0) return float(r);
  if (town < 100) return 1;
  bool unused = false;
  return ENTableLookup(kITTable, town, z, unused);
}

// Returns the product of the sea and town factors and sets the zone: A where the sea table is flat
// with distance, B where it still changes, and C, which overrides both, where the town table
// changes. On a range error the code is returned and zone is not written.
float ENCsZone(char& zone, float town, float sea, float z) {
  // Checking all three inputs here means the calls below cannot return an error code that would be
  // multiplied as if it were a factor.
  const int r = ENRangeCheck(town, sea, z);
  if (r < 0) return float(r);
  bool changes = false;
  const float c = ENCe(changes, sea, z);
  zone = changes ? 'B' : 'A';
  // Cleared so that a change in the sea table is not taken for one in the town table when town is
  // under 100 m and ENCeT is not called.
  changes = false;
  float e = town >= 100 ? ENCeT(changes, town, z) : 1.0f;
  if (e >= kTownUnity) e = 1;
  if (changes) zone = 'C';
  return c * e;
}

}  // namespace windengine
