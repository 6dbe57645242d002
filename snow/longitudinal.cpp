/*
 * Tests purlin bays against a snow drift lying along the run. The stored system value becomes a
 * code, and the code picks the moment coefficient, the bay factor table and the sections on offer.
 * CheckBay then sets the applied moment of one bay against the capacity of its section. The
 * functions keep no state of their own; they read the section, result and bay factor tables of
 * modMain, where rows count from 1.
 */
#include "snow/longitudinal.h"

#include <cmath>

#include "platform/numtext.h"
#include "shell/designresults.h"
#include "shell/modMain.h"

namespace snow {

namespace {

// Row 0 stands for no section. It and rows past the end give null, so callers test the pointer
// before use.
const modMain::SectionProps* Row(std::int16_t row) {
  if (row < 1 || static_cast<std::size_t>(row) >= modMain::ZSections.size()) return nullptr;
  return &modMain::ZSections[static_cast<std::size_t>(row)];
}

bool Passed(std::size_t row) {
  return row < modMain::SectionResults.size() && modMain::SectionResults[row].Pass != 0;
}

}  // namespace

int SystemCode(float stored) { return platform::ToInt16(stored); }

const char* LongitudinalSystemCaption(int code) {
  switch (code) {
    case SystemSleeved: return "SLEEVED SYSTEM RESTRAINED BY CLADDING";
    case SystemButted: return "BUTTED SYSTEM RESTRAINED BY CLADDING";
    case SystemHeavyEndBay: return "HEAVY END BAY SYSTEM RESTRAINED BY CLADDING";
    case SystemUnrestrained: return "SLEEVED SYSTEM UNRESTRAINED BY CLADDING";
  }
  return "";
}

float MomentCoefficient(int code) { return code == SystemButted ? 0.125f : 0.086f; }

std::optional<modMain::BayFactorRow> FindBayFactors(int code, float ratio) {
  const modMain::BayFactorTable& table =
      code == SystemButted ? modMain::ButtedBayFactors : modMain::SleevedBayFactors;
  // Entry 0 holds the key. The match is exact, so a ratio of 1.52 does not find a row keyed 1.5.
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i][0] == ratio) return table[i];
  return std::nullopt;
}

std::vector<std::int16_t> LongitudinalSectionRows(int code, float depth) {
  std::vector<std::int16_t> rows;
  // The upper limit keeps i within a 16-bit row number, so the cast below cannot wrap.
  for (std::size_t i = 1; i < modMain::ZSections.size() && i <= 32767; ++i) {
    const bool sameDepth = modMain::ZSections[i].Depth == depth;
    bool listed = false;
    if (code == SystemButted) listed = Passed(i);
    else if (code == SystemHeavyEndBay) listed = sameDepth;
    else listed = Passed(i) && sameDepth;
    if (listed) rows.push_back(static_cast<std::int16_t>(i));
  }
  return rows;
}

float RoundedDriftLoad(float coefficient, float So) {
  return platform::ToSingle(platform::LeadingNumber(platform::FormatPattern(coefficient * So, "0.##0")));
}

BayCheck CheckBay(const LongitudinalLoads& loads, float factor, std::int16_t row, float span, float centres) {
  BayCheck check;
  const modMain::SectionProps* section = Row(row);
  // Without a section the result stays at zero moments and pass false.
  if (!section) return check;
  const float c = MomentCoefficient(loads.system);
  // The self weight as a load on plan (w x 9.812 / 1000 / centres) times
  // the centres: taken per metre run, so a zero spacing needs no division.
  const float selfWeightPerMetre = section->Weight * 9.812f / 1000.0f;
  // With span 6, centres 1.5, factor 0.05, Sd 2, dead plus service 0.25, weight 4, c 0.086 and
  // factors 1.05 and 1.4, the drift gives 0.105, the dead part 0.0301 and the self weight 0.0047:
  // 36 x (1.5 x 0.1351 + 0.0047) is about 7.47 kNm.
  check.applied = span * span *
                  (centres * (factor * loads.Sd * loads.factorRS + c * (loads.dead + loads.service) * loads.factorD) +
                   c * selfWeightPerMetre * loads.factorD);
  check.capacity = section->Mcxx;
  if (loads.system == SystemUnrestrained)
    check.capacity = modMain::MinOf(
        section->Mcxx,
        static_cast<float>(modMain::PerryBuckling(row, loads.unrestrainedFactor, loads.effectiveLength)));
  // Without the finite tests an infinite capacity would pass any moment.
  check.pass = std::isfinite(check.applied) && std::isfinite(check.capacity) && check.capacity >= check.applied;
  return check;
}

bool ContinuityAssumed(int code, std::int16_t row1, std::int16_t row2) {
  const modMain::SectionProps* a = Row(row1);
  const modMain::SectionProps* b = Row(row2);
  return a && b && a->Depth == b->Depth && code != SystemButted;
}

}  // namespace snow
