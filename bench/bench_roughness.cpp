// Times the unattended roughness analysis (no window, no pauses) over sites
// spread across the covered squares of the data set: the near map, the far
// map from 25 squares, both ring profiles, combining and discarding.
// Run: build/bench/bench_roughness [data folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/mapdata.h"
#include "windengine/ngr.h"
#include "windengine/roughness.h"

int main(int argc, char** argv) {
  using namespace windengine;
  using Clock = std::chrono::steady_clock;
  const std::string data = argc > 1 ? argv[1] : std::string(PURLEX_SOURCE_DIR) + "/data/engine/";
  SetErrorMode(0);
  SetMapDataPath(data);
  SetAutoSite(true);
  SetTick(0);
  SetMaxChanges(19);  // as the site build runs it

  std::vector<double> ms;
  int failures = 0;
  for (int square = 0; square < kSquareCount; ++square)
    for (int k = 0; k < 2; ++k) {
      TFetchRecord record;
      const auto start = Clock::now();
      const int result = getGBfetches(record, square, 250 + 500 * k, 500);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (result != 1) ++failures;
    }
  std::sort(ms.begin(), ms.end());
  double total = 0;
  for (double v : ms) total += v;
  const double mean = total / double(ms.size());
  std::printf("unattended roughness analysis of %zu sites: %.2f ms mean, %.2f ms median, %.2f ms worst (%d failed)\n",
              ms.size(), mean, ms[ms.size() / 2], ms.back(), failures);
  std::printf("target: under 20 ms a site: %s\n", mean < 20 ? "met" : "NOT met");
  return 0;
}
