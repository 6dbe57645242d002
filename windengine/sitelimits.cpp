#include "windengine/sitelimits.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "windengine/numbers.h"

namespace windengine {

namespace {

std::string Number(double v) { return BoxText("%g", v); }

std::string WithUnit(const std::string& number, const char* unit) {
  return *unit ? number + " " + unit : number;
}

std::string Sector(const char* name, int s) { return std::string(name) + " of sector " + std::to_string(s); }

}  // namespace

bool ValueLimits::Hold(double v) const {
  // The single nearest a limit (999.9 is 999.900024) lies within one unit
  // of its last place from it.
  const auto slack = [](double limit) { return std::abs(limit) * double(std::numeric_limits<float>::epsilon()); };
  const bool aboveLow = lowOpen ? v > low : v >= low - slack(low);
  const bool belowHigh = highOpen ? v < high : v <= high + slack(high);
  // A finite limit holds no value that would be stored as infinity, also
  // where the slack of the largest single reaches past it.
  return aboveLow && belowHigh && (std::isinf(high) || FitsSingle(v));
}

std::string ValueLimits::Refusal(double v) const {
  if (Hold(v)) return "";
  if (std::isnan(v)) return "is not a number - must be " + std::string(range);
  std::string bound;
  if (v < low || (lowOpen && v <= low))
    bound = (lowOpen ? "above " : "at least ") + WithUnit(Number(low), unit);
  else if (high >= double(std::numeric_limits<float>::max()))
    bound = "finite";  // only infinity lies beyond any single
  else
    bound = (highOpen ? "below " : "at most ") + WithUnit(Number(high), unit);
  return "is " + WithUnit(Number(v), unit) + " - must be " + bound;
}

const ValueLimits& LimitsOf(SiteValue value) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // Any finite single.
  constexpr double kFinite = std::numeric_limits<float>::max();
  static constexpr ValueLimits table[] = {
      {0, 999.9, false, false, "0 to 999.9 m/s", "m/s"},                     // BasicSpeed
      {0, 1, true, true, "above 0 and below 1", ""},                         // Risk
      {0, 99999.9, false, false, "0 to 99999.9 m", "m"},                     // SiteAltitude
      {0, 999.99, false, false, "0 to 999.99 m", "m"},                       // ObstructionHeight
      {0, 9999.9, true, false, "above 0 and at most 9999.9 m", "m"},         // ObstructionSpacing
      {0, 200, false, false, "0 to 200 km", "km"},                           // Distance
      {0, 200, true, false, "above 0 and at most 200 km", "km"},             // Fetch
      {1, kNone, false, false, "at least 1 m", "m"},                         // SlopeLength
      {kLowestGround, 99999.9, false, false, "-1000 to 99999.9 m", "m"},     // BaseAltitude
      {0, kFinite, false, false, "at least 0 m", "m"},                       // CrestHeight
      {0, kFinite, true, false, "above 0 m", "m"},                           // UpwindLength
      {0, kFinite, false, false, "at least 0 m", "m"},                       // DownwindLength
      {0, kHighestCategory, false, false, "0 to 5", ""},                     // Category
      {0, 200, false, false, "0 to 200 km", "km"},                           // FetchEdge
  };
  static_assert(std::size(table) == std::size_t(SiteValue::FetchEdge) + 1, "one row for each value");
  return table[std::size_t(value)];
}

const ValueLimits* LimitsOf(PerSector<float> TSiteRecord::*field) {
  if (field == &TSiteRecord::ObsHt) return &LimitsOf(SiteValue::ObstructionHeight);
  if (field == &TSiteRecord::ObsSep) return &LimitsOf(SiteValue::ObstructionSpacing);
  if (field == &TSiteRecord::BaseAlt) return &LimitsOf(SiteValue::BaseAltitude);
  if (field == &TSiteRecord::CrestHt) return &LimitsOf(SiteValue::CrestHeight);
  if (field == &TSiteRecord::UpwLen) return &LimitsOf(SiteValue::UpwindLength);
  if (field == &TSiteRecord::DnwLen) return &LimitsOf(SiteValue::DownwindLength);
  return nullptr;
}

std::string SiteOutsideLimits(const TSiteRecord& site, std::uint8_t topogMode) {
  const auto check = [](const std::string& name, float v, SiteValue value) {
    const std::string refusal = LimitsOf(value).Refusal(double(v));
    return refusal.empty() ? refusal : name + " " + refusal;
  };
  std::string bad = check("BS basic wind speed", site.BaseV, SiteValue::BasicSpeed);
  // 0 or less is a site without an EN speed (square HP has none): its EN
  // values are unavailable, its BS ones still calculate.
  if (bad.empty() && !(site.ENukV <= 0)) bad = check("EN basic wind speed", site.ENukV, SiteValue::BasicSpeed);
  if (bad.empty()) bad = check("Risk", site.Risk, SiteValue::Risk);
  if (bad.empty()) bad = check("Site altitude", site.SiteAlt, SiteValue::BaseAltitude);
  // The hill is read only in the internal topography mode, its slopes only
  // under a crest: without one there is no hill, whatever its lengths say.
  enum Read { Always, Hill, Slopes };
  const struct {
    const char* name;
    const PerSector<float>& values;
    SiteValue limits;
    Read read;
  } sectors[] = {
      {"Base altitude", site.BaseAlt, SiteValue::BaseAltitude, Always},
      {"Crest height", site.CrestHt, SiteValue::CrestHeight, Hill},
      {"Upwind length", site.UpwLen, SiteValue::UpwindLength, Slopes},
      {"Downwind length", site.DnwLen, SiteValue::DownwindLength, Slopes},
      {"Obstruction height", site.ObsHt, SiteValue::ObstructionHeight, Always},
      {"Obstruction spacing", site.ObsSep, SiteValue::ObstructionSpacing, Always},
  };
  const auto read = [&](Read when, int s) {
    return when == Always || (topogMode == 0 && (when == Hill || site.CrestHt[s] > 0));
  };
  for (const auto& row : sectors)
    for (int s = 0; s < kSectors && bad.empty(); ++s)
      if (read(row.read, s)) bad = check(Sector(row.name, s), row.values[s], row.limits);
  return bad;
}

std::string DistancesOutsideLimits(const TSectorDistances& dist) {
  const ValueLimits& limits = LimitsOf(SiteValue::Distance);
  for (const auto& [name, values] : {std::pair<const char*, const PerSector<float>*>{"Distance to sea", &dist.ToSea},
                                     {"Distance in town", &dist.InTown}})
    for (int s = 0; s < kSectors; ++s)
      if (const std::string refusal = limits.Refusal(double((*values)[s])); !refusal.empty())
        return Sector(name, s) + " " + refusal;
  return "";
}

}  // namespace windengine
