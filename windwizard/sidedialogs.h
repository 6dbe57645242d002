// The rules of the wind wizard's side dialogs: dynamic classification,
// dominant openings, parapets and funnelling. The dialogs under ui/ show
// them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "windwizard/windbuilding.h"

namespace windwizard {

// Building type factor Kb of types 1..5.
double BuildingTypeFactor(int type);
extern const char* const kBuildingTypeTexts[5];

struct Classification {
  double kb = 0;
  double cr = 0;
  bool valid = false;  // a height above 0.1 m gives a factor
  bool pass = false;   // 0 < Cr < 0.25
  std::string crText;  // "0.##0", or "-" without a factor
};
// Cr = Kb (10 H)^0.75 / (800 log10(10 H)); written into the record.
Classification CalcCr(WindBuildingRecord& record, double height, int buildingType);

// Dominant openings: the messages OK gives (none: the values are taken).
std::vector<std::string> DomOpenProblems(const std::array<bool, 4>& faces, const std::array<double, 4>& doorDims);

// Parapets: the messages OK gives for the ticked sets.
struct ParapetSet {
  bool ticked = false;
  double h = 0, hr = 0, dimA = 0;
  bool returnCorners = false;
};
std::vector<std::string> ParapetProblems(const ParapetSet& gables, const ParapetSet& sides);

// Funnelling: whether each face (1..4) funnels for its gap, judged from the
// dimensions given (the step-2 values in force).
std::array<bool, 5> FunnellingFaces(const std::array<double, 5>& gaps, double length, double span, double eaves,
                                    double gable);

}  // namespace windwizard
