// A small Z section table and the pass flags of a purlin design run over
// it, for the drift checks.
#pragma once

#include <string>

#include "shell/designresults.h"
#include "shell/modMain.h"
#include "snow/drifthandover.h"

namespace snowtest {

inline modMain::SectionProps Z(const std::string& name, float depth, float weight, float mcxx) {
  modMain::SectionProps p;
  p.SectionName = name;
  p.Depth = depth;
  p.Weight = weight;
  p.Mcxx = mcxx;
  p.Zxx = 38.0f;
  p.Py = 390.0f;
  p.Ryy = 1.9f;
  p.Area = 6.4f;
  return p;
}

// Rows 1 to 5; rows 1, 3 and 4 passed the purlin design.
inline void LoadSections() {
  modMain::Reset();
  snow::ResetDriftHandOver();
  modMain::ZSections = {modMain::SectionProps{},     Z("Z17012", 170, 3.0f, 8.0f),  Z("Z17014", 170, 3.5f, 10.0f),
                        Z("Z17020", 170, 5.0f, 15.0f), Z("Z20020", 200, 5.5f, 18.0f), Z("Z14012", 140, 2.6f, 6.0f)};
  modMain::ClearSectionResults(5);
  for (int row : {1, 3, 4}) modMain::SectionResults[static_cast<std::size_t>(row)].Pass = -1;
}

}  // namespace snowtest
