/*
 * Works out the figures and messages behind the side dialogs without touching a window. CalcCr
 * writes its inputs and results into the wizard's record, while the other functions only return
 * what they find. The two problem checks return an empty list when the entries can be taken.
 * Building types and faces count from 1.
 */
#include "windwizard/sidedialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/numtext.h"

namespace windwizard {

const char* const kBuildingTypeTexts[5] = {
    "Welded steel unclad frames.",
    "Bolted steel and reinforced concrete unclad frames.",
    "Portal sheds and similar light structures with few internal walls.",
    "Framed buildings with structural walls around lifts and stairs only (e.g. office buildings of open plan or with "
    "partitioning).",
    "Framed buildings with structural walls around lifts and stairs with additional masonry subdivision walls (e.g. "
    "apartment buildings), buildings of masonry construction and timber framed housing.",
};

// A type outside 1 to 5 gives 0, which makes Cr 0 in CalcCr, so the pass test fails.
double BuildingTypeFactor(int type) {
  static const double kb[5] = {8, 4, 2, 1, 0.5};
  return type >= 1 && type <= 5 ? kb[type - 1] : 0;
}

Classification CalcCr(WindBuildingRecord& record, double height, int buildingType) {
  Classification c;
  record.DcHeight = height;
  record.DcBuildingType = std::int16_t(buildingType);
  c.kb = record.DcKb = BuildingTypeFactor(buildingType);
  // At 0.1 m or less the formula has no value: no factor, and no pass.
  c.valid = height > 0.1;
  if (c.valid) {
    // The divisor is zero at exactly 0.1 m, since log10(1) is 0. A height of 10 m with type 4
    // gives 31.62 / 1600, about 0.020, which passes.
    c.cr = c.kb * std::pow(10 * height, 0.75) / (800 * std::log10(10 * height));
    c.pass = c.cr > 0 && c.cr < 0.25;
    c.crText = platform::FormatPattern(c.cr, "0.##0");
  } else {
    c.crText = "-";
  }
  record.DcCr = c.cr;
  return c;
}

// The arrays count faces from 0, the messages from 1.
std::vector<std::string> DomOpenProblems(const std::array<bool, 4>& faces, const std::array<double, 4>& doorDims) {
  std::vector<std::string> problems;
  for (int n = 0; n < 4; ++n)
    if (faces[std::size_t(n)] && !(doorDims[std::size_t(n)] > 0))
      problems.push_back("Please enter a Dim a for face " + std::to_string(n + 1));
  return problems;
}

std::vector<std::string> ParapetProblems(const ParapetSet& gables, const ParapetSet& sides) {
  std::vector<std::string> problems;
  auto incomplete = [](const ParapetSet& s) { return s.ticked && !(s.h > 0 && s.hr > 0 && s.dimA > 0); };
  if (incomplete(gables)) problems.push_back("Gable parameters incomplete");
  if (incomplete(sides)) problems.push_back("Side parameters incomplete");
  return problems;
}

std::array<bool, 5> FunnellingFaces(const std::array<double, 5>& gaps, double length, double span, double eaves,
                                    double gable) {
  // With length 20 and eaves 4, bL is 8, so faces 1 and 3 funnel for gaps strictly between 2 and
  // 20. Element 0 of the result stays false.
  const double bL = std::min(length, 2 * eaves), bS = std::min(span, 2 * gable);
  std::array<bool, 5> funnels{};
  for (int f = 1; f <= 4; ++f) {
    const double gap = gaps[std::size_t(f)];
    funnels[std::size_t(f)] = (f == 1 || f == 3) ? (bL / 4 < gap && gap < length) : (bS / 4 < gap && gap < span);
  }
  return funnels;
}

}  // namespace windwizard
