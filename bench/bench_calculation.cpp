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

// varied: obstructions and the first fetch edges differ from sector to
// sector, so no two sectors share an effective height or a fetch.
void FillSite(TSiteRecord& site, bool varied = false) {
  site.BaseV = 22;
  site.ENukV = 23.3f;
  site.SiteAlt = 45;
  for (int s = 0; s < kSectors; ++s) {
    site.Categories[s].fill(0);
    site.Fetches[s].fill(200);
    const std::uint8_t categories[] = {4, 3, 2, 0, 1, 2, 0};
    const float v = varied ? float(s) : 0.0f;
    const float edges[] = {3 + 0.3f * v, 6 + 0.5f * v, 15, 17, 25, 40 + 5.0f * float(s), 200};
    std::copy(std::begin(categories), std::end(categories), site.Categories[s].begin());
    std::copy(std::begin(edges), std::end(edges), site.Fetches[s].begin());
    site.ObsHt[s] = 8 + 0.4f * v;
    site.ObsSep[s] = 20;
    site.CrestHt[s] = 25;
    site.CrestX[s] = -40;
    site.UpwLen[s] = 300;
    site.DnwLen[s] = 600;
    site.BaseAlt[s] = 30;
  }
}

// Mean microseconds of one calculation over batches; counts failures.
double Time(int& failures) {
  for (int i = 0; i < 200; ++i) failures += !ArxCalculate(Diagonal(20), Height(10));  // warm up
  constexpr int kBatches = 20, kRuns = 500;
  double total = 0;
  for (int b = 0; b < kBatches; ++b) {
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) failures += !ArxCalculate(Diagonal(20 + float(i % 3)), Height(10));
    total += std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns;
  }
  return total / kBatches;
}

}  // namespace

int main() {
  SetErrorMode(0);
  Engine().DGmode = true;
  Engine().EngineOptions.Units = 1;
  int failures = 0;

  FillSite(Engine().CurrentSite);
  const double same = Time(failures);
  std::printf("one full calculation: %.1f us mean (20 batches of 500)\n", same);
  std::printf("BS directional q in sector 8: %.1f Pa, EN peak q: %.1f Pa\n", double(Engine().Results.BSDirVal[8]),
              double(Engine().Results.ENGust[8]));
  FillSite(Engine().CurrentSite, true);
  const double varied = Time(failures);
  std::printf("every sector with its own obstructions and fetches: %.1f us mean\n", varied);
  std::printf("target: under 40 us per calculation: %s (%d failed)\n", same < 40 ? "met" : "NOT met", failures);
  return failures == 0 ? 0 : 1;
}
