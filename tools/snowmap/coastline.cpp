#include "coastline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace snowmap {

std::vector<Chain> ReadSegments(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::vector<Chain> segments;
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    if (line[first] == '>') {
      segments.emplace_back();
      continue;
    }
    std::istringstream fields(line);
    LonLat p{};
    if (!(fields >> p.lon >> p.lat) || segments.empty()) continue;
    segments.back().push_back(p);
  }
  std::erase_if(segments, [](const Chain& c) { return c.size() < 2; });
  return segments;
}

std::vector<Chain> JoinSegments(std::vector<Chain> pieces) {
  std::vector<Chain> done;
  std::vector<Chain> open;
  for (auto& p : pieces) (p.front() == p.back() ? done : open).push_back(std::move(p));
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t a = 0; a < open.size() && !joined; ++a) {
      if (open[a].front() == open[a].back()) continue;
      for (std::size_t b = 0; b < open.size(); ++b) {
        if (a == b || open[a].back() != open[b].front()) continue;
        open[a].insert(open[a].end(), open[b].begin() + 1, open[b].end());
        open.erase(open.begin() + std::ptrdiff_t(b));
        joined = true;
        break;
      }
    }
  }
  for (auto& c : open) done.push_back(std::move(c));
  return done;
}

namespace {

// Distance along the box edge, anticlockwise from the south-west corner.
double EdgePosition(const LonLat& p, const Box& box) {
  const double w = box.east - box.west, h = box.north - box.south;
  constexpr double tol = 1e-6;
  if (std::abs(p.lat - box.south) < tol) return p.lon - box.west;
  if (std::abs(p.lon - box.east) < tol) return w + p.lat - box.south;
  if (std::abs(p.lat - box.north) < tol) return w + h + box.east - p.lon;
  return 2 * w + h + box.north - p.lat;
}

}  // namespace

std::vector<Chain> CloseAlongBox(std::vector<Chain> chains, const Box& box) {
  const double perimeter = 2 * (box.east - box.west + box.north - box.south);
  const LonLat corners[4] = {{box.east, box.south}, {box.east, box.north}, {box.west, box.north}, {box.west, box.south}};
  const double cornerPos[4] = {box.east - box.west, box.east - box.west + box.north - box.south,
                               2 * (box.east - box.west) + box.north - box.south, perimeter};
  std::vector<Chain> closed;
  std::vector<Chain> open;
  for (auto& c : chains) (c.front() == c.back() ? closed : open).push_back(std::move(c));
  while (!open.empty()) {
    Chain current = std::move(open.back());
    open.pop_back();
    while (true) {
      const double endPos = EdgePosition(current.back(), box);
      // The next start met going anticlockwise: this chain's own or another's.
      auto ahead = [&](double pos) { return std::fmod(pos - endPos + perimeter, perimeter); };
      double best = ahead(EdgePosition(current.front(), box));
      int bestChain = -1;
      for (std::size_t i = 0; i < open.size(); ++i) {
        const double d = ahead(EdgePosition(open[i].front(), box));
        if (d < best) best = d, bestChain = int(i);
      }
      std::vector<std::pair<double, LonLat>> passed;  // corners on the way
      for (int k = 0; k < 4; ++k) {
        const double d = ahead(cornerPos[k]);
        if (d > 0 && d < best) passed.push_back({d, corners[k]});
      }
      std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& c : passed) current.push_back(c.second);
      if (bestChain < 0) {
        current.push_back(current.front());
        break;
      }
      current.insert(current.end(), open[std::size_t(bestChain)].begin(), open[std::size_t(bestChain)].end());
      open.erase(open.begin() + bestChain);
    }
    closed.push_back(std::move(current));
  }
  return closed;
}

}  // namespace snowmap
