// "OSUDD.ZEF" fixtures: terrain heights from a function of the national
// grid position, written in tiles around one site.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "fixtures.h"
#include "windengine/ngr.h"

namespace enginetest {

// Height in metres at a point x m east, y m north of the national origin.
using Terrain = std::function<float(double x, double y)>;

// Tiles for the 10-km cells ce0..ce1 x cn0..cn1 (global 10-km indices);
// every other cell has no tile (height 0).
inline void WriteTerrainFile(const std::string& folder, int ce0, int ce1, int cn0, int cn1, const Terrain& height) {
  std::string bytes(2 * 10600, '\0');
  int record = 2;
  for (int ce = ce0; ce <= ce1; ++ce)
    for (int cn = cn0; cn <= cn1; ++cn) {
      const std::uint8_t square = windengine::SquareAt(ce / 10, cn / 10);
      if (square == windengine::kNoSquare) continue;
      const std::size_t entry = 10600 + 2 * std::size_t(100 * square + 10 * (ce % 10) + cn % 10);
      bytes[entry] = char(record & 0xFF);
      bytes[entry + 1] = char(record >> 8);
      std::string tile(10600, '\0');
      for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 50; ++b) {
          const float h = height(10000.0 * ce + 200.0 * a, 10000.0 * cn + 200.0 * b);
          std::memcpy(&tile[4 * std::size_t(50 * a + b)], &h, 4);
        }
      bytes += tile;
      ++record;
    }
  WriteBytes(folder + "OSUDD.ZEF", bytes);
}

// Tiles for the four cells around the 10-km grid point nearest the site
// at (x, y) m.
inline void WriteTerrainAround(const std::string& folder, double x, double y, const Terrain& height) {
  const int c = int(std::lround(x / 10000)), r = int(std::lround(y / 10000));
  WriteTerrainFile(folder, c - 1, c, r - 1, r, height);
}

}  // namespace enginetest
