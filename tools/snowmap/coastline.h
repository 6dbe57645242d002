// The GSHHG coastline as GMT dumps it: each shoreline cut into one piece
// per data bin. The pieces are joined end to end, and those left open where
// the dump's box cut the continent are closed along the box, keeping land on
// the left.
#pragma once

#include <string>
#include <vector>

namespace snowmap {

struct LonLat {
  double lon, lat;
  bool operator==(const LonLat&) const = default;
};
using Chain = std::vector<LonLat>;

struct Box {
  double west, east, south, north;
};
// The box the committed coastline was dumped in.
inline constexpr Box kDumpBox{-15, 7, 48.5, 62};

// The pieces of a dump ("> ..." starts a piece, then "lon lat" lines); the
// program ends with a message when the file cannot be read.
std::vector<Chain> ReadSegments(const std::string& path);
std::vector<Chain> JoinSegments(std::vector<Chain> pieces);
std::vector<Chain> CloseAlongBox(std::vector<Chain> chains, const Box& box);

}  // namespace snowmap
