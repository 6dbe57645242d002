// Model of the six UK National Annex charts of EN 1991-1-4 sampled on the
// engine's 101 x 101 grid; see README.md for the construction.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace entables {

using Table = std::array<std::array<double, 101>, 101>;  // [distance row][height column]

struct Tables {
  Table ce, ceT, cr, crT, iv, kIT;
};

enum class Chart { Ce, CeT, Cr, CrT, Iv, KIT };

// The published points: heights 2, 10, 20, 100 and 200 m (columns 0, 35, 50,
// 85, 100) on rows 0.1 km (0) and 100 km (100), and 10 m on rows 1 km (33)
// and 10 km (66).
struct Points {
  double near[5];
  double far[5];
  double r33, r66;
};
inline constexpr int kColumns[5] = {0, 35, 50, 85, 100};
const Points& Published(Chart c);

// Grid positions as the engine holds them (log10 z in m, log10 x in km).
double HeightBreak(int i);
double DistanceBreak(int j);

Tables BuildTables();

// Values to four decimals, as they are compiled in.
Table Rounded(const Table& t);

// Worst relative deviations of the rounded tables: from the published
// values, from the two identities, and between the two routes to the peak
// pressure above 50 m.
struct Deviations {
  double published = 0, ceIdentity = 0, ceTIdentity = 0, routes = 0;
};
Deviations Check(const Tables& t);

// The compiled-in data file, values to four decimals.
std::string DataFileText(const Tables& t);

}  // namespace entables
