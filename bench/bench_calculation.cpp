// Times one full wind calculation (every method, Design Guide included,
// twelve sectors, dynamic pressures) of a site with town, country, an
// estuary and the sea upwind and a hill in every sector.
// Run: build/bench/bench_calculation
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace windengine;

void FillSite(TSiteRecord& site) {
  site.BaseV = 22;
  site.ENukV = 23.3f;
  site.SiteAlt = 45;
  for (int s = 0; s < kSectors; ++s) {
    site.Categories[s].fill(0);
    site.Fetches[s].fill(200);
    const std::uint8_t categories[] = {4, 3, 2, 0, 1, 2, 0};
    const float edges[] = {3, 6, 15, 17, 25, 40 + 5.0f * float(s), 200};
    std::copy(std::begin(categories), std::end(categories), site.Categories[s].begin());
    std::copy(std::begin(edges), std::end(edges), site.Fetches[s].begin());
    site.ObsHt[s] = 8;
    site.ObsSep[s] = 20;
    site.CrestHt[s] = 25;
    site.CrestX[s] = -40;
    site.UpwLen[s] = 300;
    site.DnwLen[s] = 600;
    site.BaseAlt[s] = 30;
  }
}

}  // namespace

int main() {
  SetErrorMode(0);
  FillSite(Engine().CurrentSite);
  Engine().DGmode = true;
  Engine().EngineOptions.Units = 1;

  int failures = 0;
  for (int i = 0; i < 200; ++i) failures += !ArxCalculate(Diagonal(20), Height(10));  // warm up
  constexpr int kBatches = 20, kRuns = 500;
  double best = 1e9, total = 0;
  for (int b = 0; b < kBatches; ++b) {
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) failures += !ArxCalculate(Diagonal(20 + float(i % 3)), Height(10));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRuns;
    best = std::min(best, ms);
    total += ms;
  }
  const double mean = total / kBatches;
  std::printf("one full calculation: %.4f ms mean, %.4f ms best of %d batches of %d (%d failed)\n", mean, best,
              kBatches, kRuns, failures);
  std::printf("BS directional q in sector 8: %.1f Pa, EN peak q: %.1f Pa\n", double(Engine().Results.BSDirVal[8]),
              double(Engine().Results.ENGust[8]));
  std::printf("target: under 0.1 ms per calculation: %s\n", mean < 0.1 ? "met" : "NOT met");
  return failures == 0 ? 0 : 1;
}
