// What every road that stores a site value must leave: the site it refused
// as it was, or a site of finite singles that is written, read back and
// calculated as it was stored. The editor's, the wizard's, the library's
// and the control's tests hold their roads to it alike.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
