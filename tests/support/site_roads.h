// What every road that stores a site value must leave: the site it refused
// as it was, or a site of finite singles that is written, read back and
// calculated as it was stored. The editor's, the wizard's, the library's
// and the control's tests hold their roads to it alike.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/records.h"
#include "windengine/sitefiles.h"

namespace siteroads {

// Typed texts: the largest single written out, the 2^128 - 1 just
// past it (a single would hold it as infinity), and 1e38.
inline const std::string kLargest = "340282346638528859811704183484516925440";
inline const std::string kPastLargest = "340282366920938463463374607431768211455";
inline const std::string k1e38 = "100000000000000000000000000000000000000";

// The first value of the site that is not a finite single, "" for none.
inline std::string NonFinite(const windengine::TSiteRecord& site) {
  using windengine::kSectors;
  const auto bad = [](const char* name, float v) { return std::isfinite(v) ? "" : std::string(name); };
  std::string found;
  for (const auto& [name, v] : {std::pair<const char*, float>{"BaseV", site.BaseV},
                                {"ENukV", site.ENukV},
                                {"Risk", site.Risk},
                                {"SiteAlt", site.SiteAlt}})
    if (found.empty()) found = bad(name, v);
  for (int s = 0; s < kSectors && found.empty(); ++s) {
    for (const auto& [name, values] : {std::pair<const char*, const windengine::PerSector<float>*>{"BaseAlt", &site.BaseAlt},
                                       {"ObsHt", &site.ObsHt},
                                       {"ObsSep", &site.ObsSep},
                                       {"CrestHt", &site.CrestHt},
                                       {"CrestX", &site.CrestX},
                                       {"UpwLen", &site.UpwLen},
                                       {"DnwLen", &site.DnwLen}})
      if (found.empty()) found = bad(name, (*values)[s]);
    for (float f : site.Fetches[s])
      if (found.empty()) found = bad("Fetches", f);
    if (!found.empty()) found += " of sector " + std::to_string(s);
  }
  return found;
}

// A value tried through a setter of the site, and whether it is taken.
struct Try {
  double value;
  bool taken;
};

// The kinds of site value a setter keeps in limits.
enum class Kind {
  Speed,
  Risk,
  SiteAltitude,
  ObstructionHeight,
  ObstructionSpacing,
  Distance,      // from 0 up to where the sector's terrain ends
  BaseAltitude,  // down to the lowest ground the terrain data hold
  Fetch,         // of step 1 of the default site, after 1 km
  NotNegative,   // crest height, downwind slope
  Upwind,
  Position,      // any finite number
};

// The values the library's setters and the control's puts of a kind are
// tried with on the default site: 3.4e38, an absurd 1e30, -1, each limit
// and one step of its last shown decimal beyond it, the largest single and
// 1e38 (past every limit above). Past the largest single every setter
// refuses; those are the tests' own.
inline std::vector<Try> Tries(Kind kind) {
  const double big = 3.4e38f, absurd = 1e30f, largest = std::numeric_limits<float>::max();
  const auto upTo = [&](std::vector<Try> tries) {
    tries.insert(tries.end(), {{largest, false}, {1e38, false}});
    return tries;
  };
  switch (kind) {
    case Kind::Speed:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {-0.1f, false}, {0, true}, {999.9f, true},
                   {1000.0f, false}});
    case Kind::Risk:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {0, false}, {0.00001f, true}, {0.99999f, true},
                   {1, false}});
    case Kind::SiteAltitude:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {-0.1f, false}, {0, true}, {99999.9f, true},
                   {100000.0f, false}});
    case Kind::ObstructionHeight:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {-0.01f, false}, {0, true}, {999.99f, true},
                   {1000.0f, false}});
    case Kind::ObstructionSpacing:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {0, false}, {0.1f, true}, {9999.9f, true},
                   {10000.0f, false}});
    case Kind::Distance:
      return upTo({{big, false}, {absurd, false}, {-1, false}, {-0.01f, false}, {0, true}, {200.01f, false}});
    case Kind::BaseAltitude:
      return upTo({{big, false}, {absurd, false}, {-1, true}, {-1000, true}, {-1000.1f, false}, {99999.9f, true},
                   {100000.0f, false}});
    case Kind::Fetch:
      // 0 and 0.5 km after 1 km are a sector out of order: its write fails.
      return upTo({{big, false}, {absurd, false}, {-1, false}, {-250, false}, {-1e38, false}, {-0.01f, false},
                   {0, true}, {0.5f, true}, {1, true}, {200, true}, {200.01f, false}, {250, false}});
    case Kind::NotNegative:
      return {{big, true}, {absurd, true}, {largest, true}, {1e38, true}, {-1, false},
              {-0.1f, false}, {-1e-30f, false}, {-largest, false}, {0, true}, {0.5f, true}};
    case Kind::Upwind:
      return {{big, true}, {absurd, true}, {largest, true}, {1e38, true}, {-1, false},
              {0, false}, {-largest, false}, {1e-30f, true}, {0.78f, true}};
    case Kind::Position:
      return {{big, true}, {absurd, true}, {-1, true}, {0, true}, {largest, true}, {-largest, true}, {1e38, true}};
  }
  return {};
}

// One calculation of the current site for 10 m and a 5-m diagonal from
// nothing: whether it ran, what it gave and the lines it said.
struct Calculation {
  bool ok = false;
  windengine::TWindResults results;
  windengine::TCalcFactors factors;
  std::vector<std::string> said;
};
inline Calculation Calculate(const std::function<std::vector<std::string>()>& said) {
  using namespace windengine;
  EngineState& e = Engine();
  e.Results = {};
  e.Factors = {};
  const std::size_t before = said().size();
  Calculation c;
  c.ok = ArxCalculate(Diagonal{5}, Height{10});
  c.results = e.Results;
  c.factors = e.Factors;
  const std::vector<std::string> all = said();
  c.said.assign(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end());
  return c;
}

// The current site holds finite singles only, saves to path, loads back as
// the same record and calculates as it did before it was saved.
inline void ExpectSavedLoadedAndCalculatedAlike(const std::string& path,
                                                const std::function<std::vector<std::string>()>& said) {
  using namespace windengine;
  EngineState& e = Engine();
  EXPECT_EQ(NonFinite(e.CurrentSite), "");
  const TSiteRecord stored = e.CurrentSite;
  const Calculation first = Calculate(said);
  ASSERT_TRUE(WriteArx(path));
  e.CurrentSite = DefaultSite();
  ASSERT_TRUE(ReadKwo(path));
  TSiteRecord read = e.CurrentSite;
  // Not part of the file.
  read.TopoSource = stored.TopoSource;
  read.PriorSiteID = stored.PriorSiteID;
  EXPECT_EQ(read, stored);
  const Calculation again = Calculate(said);
  EXPECT_EQ(again.ok, first.ok);
  EXPECT_EQ(again.results, first.results);
  EXPECT_EQ(again.factors, first.factors);
  EXPECT_EQ(again.said, first.said);
}

}  // namespace siteroads
