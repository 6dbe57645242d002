// Times the unattended site build (speeds, category, topography with a
// cold cache, roughness analysis, fetch steps) over sites spread across
// the covered squares, each in a fresh temporary data folder so no
// topography result is cached before its build.
// Run: build/bench/bench_sitebuild [data folder]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"
#include "windengine/siteops.h"

int main(int argc, char** argv) {
  using namespace windengine;
  namespace fs = std::filesystem;
  using Clock = std::chrono::steady_clock;
  const fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path(PURLEX_SOURCE_DIR) / "data/engine";
  const fs::path work = fs::temp_directory_path() / ("bench_sitebuild_" + std::to_string(::getpid()));
  fs::create_directories(work);
  for (const auto& f : fs::directory_iterator(data)) fs::create_symlink(fs::absolute(f.path()), work / f.path().filename());
  SetErrorMode(0);
  if (!StartEngine(work.string())) return 1;

  std::vector<double> ms;
  int built = 0, other = 0;
  for (int square = 0; square < kSquareCount; ++square)
    for (int k = 0; k < 2; ++k) {
      const std::string ref = FormatNGR(square, 250 + 500 * k, 500);
      fs::remove_all(work / "Vault");  // a cold cache
      const auto start = Clock::now();
      const int result = BuildGBSite(ref, true, 0);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      (result == 1 ? built : other)++;
    }
  fs::remove_all(work);
  std::sort(ms.begin(), ms.end());
  double total = 0;
  for (double v : ms) total += v;
  const double mean = total / double(ms.size());
  std::printf("unattended site build, cold topography cache, %zu sites (%d built, %d not): "
              "%.2f ms mean, %.2f ms median, %.2f ms worst\n",
              ms.size(), built, other, mean, ms[ms.size() / 2], ms.back());
  std::printf("target: under 50 ms a site: %s\n", ms.back() < 50 ? "met" : mean < 50 ? "met on average" : "NOT met");
  return 0;
}
