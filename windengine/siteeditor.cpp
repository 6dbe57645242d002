/*
 * Takes the text typed into the site editor's boxes and grid cells, checks it, and stores what
 * passes in the site record or the per-sector distances. Text goes through BoxNumber or
 * CellNumber, then limits and neighbouring values, and is written last, so a refused number leaves
 * the stored data as it was. The answer carries the verdict, a message and its style, and for
 * boxes also the text to show. Companion functions format stored values back into cell text, with
 * the same decimals the checks round to. Fetch steps and the distances to sea and in town overlap,
 * so the fetch edits update both records together.
 */
#include "windengine/siteeditor.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "windengine/ngr.h"
#include "windengine/topography.h"

namespace windengine {

namespace {

const char* const kDistanceFormat = " Format entry as XXX.XX, where XXX.XX is distance to sea or in town";
const char* const kFetchFormat = " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code";
const char* const kCategoryRange = "Roughness category must be in range 0 to 5";
const char* const kFetchRange = " Fetch value must be in the range 0.01 to 200.00 km";

// A hint still counts as an accepted entry: its valid flag is true and only the message and style
// differ from Cleared. Callers must therefore test the flag, not whether a message is present.
EntryCheck Hint(const std::string& m) { return {true, m, StatusStyle::Hint}; }
EntryCheck Refused(const std::string& m, StatusStyle style = StatusStyle::Error) { return {false, m, style}; }
EntryCheck Cleared() { return {true, "", StatusStyle::Plain}; }

// A value outside its limits keeps the stored one.
BoxEntry Box(const std::string& text, float& target, SiteValue value, const char* format, const char* error,
             const char* prefix = "") {
  // The returned text is formatted from target on both paths, so a refused entry makes the box
  // fall back to the stored value. An accepted number is stored as typed, not rounded to the box's
  // decimals as CellNumber does for cells.
  const auto v = BoxNumber(text);
  if (v && LimitsOf(value).Hold(*v)) {
    target = float(*v);
    return {Cleared(), prefix + BoxText(format, target)};
  }
  return {Refused(error), prefix + BoxText(format, target)};
}

// The number of a cell's entry, to the decimals the cell shows: a value
// typed with more is taken rounded to them, halves away from zero, so that
// the cell shows what is stored. Rounded on the digits as typed: 2.675 is
// 2.68, though the double nearest it lies below the half.
std::optional<double> CellNumber(const std::string& text, int decimals) {
  const auto v = BoxNumber(text);
  if (!v) return v;
  std::string_view t(text);
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // The sign is set aside so that the rounding below works on the magnitude, which is what sends
  // halves away from zero for negative entries too.
  const bool negative = !t.empty() && t.front() == '-';
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  const std::size_t point = t.find('.');
  // With no more decimals than the cell shows there is nothing to round, and the parsed value
  // stands.
  if (point == std::string_view::npos || t.size() - point - 1 <= std::size_t(decimals)) return v;
  // The kept digits, the point left out; a leading 0 takes a carry out of
  // the whole part (9.995 is 10.00).
  std::string digits = "0" + std::string(t.substr(0, point)) + std::string(t.substr(point + 1, std::size_t(decimals)));
  // The first dropped digit alone decides. For 2.675 at two decimals the kept digits are 0267 and
  // the next is 5, so they become 0268 and, with the point back in, 02.68.
  if (t[point + 1 + std::size_t(decimals)] >= '5') {
    // The carry turns trailing nines into zeros and then raises the digit before them. For 9.995
    // the digits 0999 become 1000, read as 10.00. The leading 0 is never a nine, so the loop stops
    // before the front and digits[i - 1] exists.
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    ++digits[i - 1];
  }
  digits.insert(digits.size() - std::size_t(decimals), 1, '.');
  double rounded = 0;
  // from_chars ignores the locale, so the point is read as a decimal point whatever the system
  // settings.
  std::from_chars(digits.data(), digits.data() + digits.size(), rounded, std::chars_format::fixed);
  // No "-0.00" for a small negative value.
  if (rounded == 0) return 0.0;
  return negative ? -rounded : rounded;
}

// Whether an entry was typed with a minus sign. A cell that holds no value
// below 0 refuses it however near 0 it lies: rounded to the cell's
// decimals it would be taken as 0, a distance to sea of 0 being the sea at
// the site.
bool TypedNegative(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string::npos && text[first] == '-';
}

// 0 is a distance: the sea starts at the site, or the site is not in town.
const char* const kDistanceRange = " Distance must be in the range 0.00 to 200.00 km";

// The distance of a grid cell, or the check that refused it.
std::optional<double> DistanceValue(const std::string& text, EntryCheck& refusal) {
  // Writes refusal only when it returns no value. Text that is no number gets the format as a
  // hint, while a number out of range gets an error. The sign is tested on the text because -0.004
  // has already been rounded to 0 by then.
  const auto v = CellNumber(text, 2);
  if (!v) refusal = Refused(kDistanceFormat, StatusStyle::Hint);
  else if (TypedNegative(text) || !LimitsOf(SiteValue::Distance).Hold(*v)) refusal = Refused(kDistanceRange);
  else return v;
  return std::nullopt;
}

// The value must lie between the neighbouring steps' edges.
EntryCheck FetchOrder(double value, int s, int j, const TSiteRecord& site) {
  // The first step has no predecessor and is measured against 0; the last has no successor and is
  // measured against 200 km. Nothing is stored here, so callers can run this before they write.
  const auto& F = site.Fetches[std::size_t(s)];
  if (!LimitsOf(SiteValue::Fetch).Hold(value)) return Refused(kFetchRange);
  const double previous = j > 0 ? F[std::size_t(j - 1)] : 0.0;
  if (value < previous)
    return Refused(" Fetch value must be greater than (or equal to) previous value of " + BoxText("%6.2f", previous) +
                   " km");
  const double following = j + 1 < kSteps ? F[std::size_t(j + 1)] : 200.0;
  if (value > following)
    return Refused(" Fetch value must be less than (or equal to) following value of " + BoxText("%6.2f", following) +
                   " km");
  return Cleared();
}

// Returns kSteps, one past the last step, when the sector has no far field. FetchCellEmpty then
// finds no cell empty, and InsertFetchStep refuses to shift.
int FirstFarStep(const TSiteRecord& site, int s) {
  for (int j = 0; j < kSteps; ++j)
    if (IsFarField(site.Fetches[std::size_t(s)][std::size_t(j)])) return j;
  return kSteps;
}

}  // namespace

BoxEntry EditBaseV(const std::string& text, float& target) {
  return Box(text, target, SiteValue::BasicSpeed, "%4.1f", "Error in BS basic wind speed value");
}
BoxEntry EditENukV(const std::string& text, float& target) {
  return Box(text, target, SiteValue::BasicSpeed, "%4.1f", "Error in EN basic wind speed value");
}
// The leading blank is put before the shown text whether the entry is accepted or refused.
BoxEntry EditRisk(const std::string& text, float& target) {
  return Box(text, target, SiteValue::Risk, "%-10.5f", "Error in Annual risk value", " ");
}
BoxEntry EditSiteAlt(const std::string& text, float& target) {
  return Box(text, target, SiteValue::SiteAltitude, "%7.1f", "Error in Site altitude value");
}

IdEntry EditSiteId(const std::string& text, TSiteRecord& site) {
  std::string upper = text;
  // toupper is undefined for negative values, which a plain char may hold for non-ASCII input,
  // hence the cast.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  // Any entry starting with U counts as unknown, which includes the UNKNOWN! that ShownSiteId
  // displays, so leaving that text in the box is not an error. SV000000 is the reference that
  // stands for an unknown site. The record is not changed here.
  if (upper.rfind('U', 0) == 0 || upper == "SV000000") return {IdEntry::Unknown, "UNKNOWN!"};
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(upper, square, e, n) != 0) return {IdEntry::Bad, text};
  // The reference is stored as FormatNGR writes it and shown from the record, so the box may
  // differ from what was typed. A bad reference returns the typed text unchanged for correction.
  site.SiteID = FormatNGR(square, e, n);
  return {IdEntry::Good, site.SiteID.str()};
}

std::string ShownSiteId(const TSiteRecord& site) {
  return site.SiteID.str() == "SV000000" ? "UNKNOWN!" : site.SiteID.str();
}

EntryCheck CheckObstruction(int row, int s, const std::string& text, TSiteRecord& site) {
  // Heights are kept to two decimals and spacings to one, matching the formats in
  // DirectionalCellText. Change both together, or the cell will show something other than the
  // stored value.
  const auto v = CellNumber(text, row == 1 ? 2 : 1);
  const auto k = std::size_t(s);
  if (row == 1) {
    if (!v) return Refused(" Value of obstruction height is invalid");
    if (TypedNegative(text) || !LimitsOf(SiteValue::ObstructionHeight).Hold(*v))
      return Refused(" Obstruction height must be in the range 0.00 to 999.99 m");
    site.ObsHt[k] = float(*v);
  } else {
    if (!v) return Refused(" Value of obstruction spacing is invalid");
    if (TypedNegative(text) || !LimitsOf(SiteValue::ObstructionSpacing).Hold(*v))
      return Refused(" Obstruction spacing must be above 0 and at most 9999.9 m");
    site.ObsSep[k] = float(*v);
  }
  return Cleared();
}

// Row 1 is the distance to sea and row 2 the distance in town. With 5 km in town, a sea distance
// of 3 is refused and neither value changes. Only dist is written; the site's fetch steps are not
// touched.
EntryCheck CheckDistance(int row, int s, const std::string& text, TSectorDistances& dist) {
  EntryCheck refusal;
  const auto v = DistanceValue(text, refusal);
  if (!v) return refusal;
  const auto k = std::size_t(s);
  if ((row == 1 && *v < dist.InTown[k]) || (row == 2 && *v > dist.ToSea[k]))
    return Refused(" Distance from sea must be greater or equal to distance in town");
  (row == 1 ? dist.ToSea : dist.InTown)[k] = float(*v);
  return Cleared();
}

void BringSectorInLine(TSiteRecord& site, TSectorDistances& dist, int s) {
  Updatedistances(site, dist, s);
  SectorDistances(dist, site, s);
}

// The far-field step itself is still shown; only the steps after it are blank.
bool FetchCellEmpty(const TSiteRecord& site, int s, int j) { return j > FirstFarStep(site, s); }

std::string FetchCellText(const TSiteRecord& site, int s, int j) {
  if (FetchCellEmpty(site, s, j)) return "";
  return BoxText("%6.2f", site.Fetches[std::size_t(s)][std::size_t(j)]) + "@" +
         std::to_string(int(site.Categories[std::size_t(s)][std::size_t(j)]));
}

EntryCheck CheckFetchCell(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist) {
  const std::size_t n = text.size();
  // The last two characters are the @ and the category, and everything before them is the fetch:
  // 12.5@2 splits into 12.5 and 2. Requiring more than two characters also keeps the indexing from
  // the end below within the text.
  const auto value = n > 2 ? CellNumber(text.substr(0, n - 2), 2) : std::nullopt;
  if (!value) return Refused(kFetchFormat, StatusStyle::Hint);
  if (!(text[n - 1] >= '0' && text[n - 1] <= '5' && text[n - 2] == '@')) return Refused(kCategoryRange);
  if (EntryCheck order = FetchOrder(*value, s, j, site); !order.valid) return order;
  const auto k = std::size_t(s);
  site.Fetches[k][std::size_t(j)] = float(*value);
  site.Categories[k][std::size_t(j)] = std::uint8_t(text[n - 1] - '0');
  // FetchBeforeSea names the step whose fetch is also the distance to sea, so editing that step
  // must move ToSea with it.
  if (j == dist.FetchBeforeSea[k]) dist.ToSea[k] = float(*value);
  // Categories 4 and 5 in the first step mean the site is in town, and that step's fetch is then
  // the distance in town.
  if (j == 0 && site.Categories[k][0] > 3) dist.InTown[k] = float(*value);
  return Hint(kFetchFormat);
}

EntryCheck CheckFetchBox(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist) {
  const auto value = CellNumber(text, 2);
  if (!value) return Refused(kFetchFormat, StatusStyle::Hint);
  // The category is not part of this entry, so the one already stored decides below whether the
  // distance in town follows the fetch.
  if (EntryCheck order = FetchOrder(*value, s, j, site); !order.valid) return order;
  const auto k = std::size_t(s);
  site.Fetches[k][std::size_t(j)] = float(*value);
  if (j == dist.FetchBeforeSea[k]) dist.ToSea[k] = float(*value);
  if (j == 0 && site.Categories[k][0] > 3) dist.InTown[k] = float(*value);
  return Cleared();
}

EntryCheck CheckCategoryBox(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist) {
  // Only the first character is read. The test keeps the category within 0 to 5, the range of the
  // six-entry tables indexed by category.
  if (text.empty() || text[0] < '0' || text[0] > '5') return Refused(kCategoryRange);
  const auto k = std::size_t(s);
  site.Categories[k][std::size_t(j)] = std::uint8_t(text[0] - '0');
  if (j == 0 && site.Categories[k][0] > 3) dist.InTown[k] = site.Fetches[k][0];
  return Cleared();
}

bool InsertFetchStep(int s, int j, TSiteRecord& site, TSectorDistances& dist) {
  // The last step lost by the shift must not be the sector's far field.
  if (FirstFarStep(site, s) >= kSteps - 1 || j < 0 || j >= kSteps) return false;
  auto& C = site.Categories[std::size_t(s)];
  auto& F = site.Fetches[std::size_t(s)];
  // Runs from the top down so that each step is copied before it is overwritten. Step j keeps its
  // values and is duplicated in j + 1: inserting at the second of 1, 5, 200 gives 1, 5, 5, 200,
  // which is still ascending and ready to edit.
  for (int k = kSteps - 1; k > j; --k) {
    C[std::size_t(k)] = C[std::size_t(k - 1)];
    F[std::size_t(k)] = F[std::size_t(k - 1)];
  }
  // FetchBeforeSea is a step number, so after a shift the distances have to be worked out against
  // the new positions.
  SectorDistances(dist, site, s);
  return true;
}

void RemoveFetchStep(int s, int j, TSiteRecord& site, TSectorDistances& dist) {
  if (j < 0 || j >= kSteps) return;
  auto& C = site.Categories[std::size_t(s)];
  auto& F = site.Fetches[std::size_t(s)];
  // The last step has no successor and keeps its values, so it ends up twice: with three steps,
  // removing the second of 1, 5, 200 leaves 1, 200, 200. Removing the last step itself changes no
  // step.
  for (int k = j; k < kSteps - 1; ++k) {
    C[std::size_t(k)] = C[std::size_t(k + 1)];
    F[std::size_t(k)] = F[std::size_t(k + 1)];
  }
  if (j == 0 && C[0] > 3) dist.InTown[std::size_t(s)] = F[0];
  SectorDistances(dist, site, s);
}

// An empty string means the grid is accepted. Otherwise the message names the first failing sector
// by its bearing, sector 3 being 90 degrees.
std::string FetchGridRefusal(const TSiteRecord& site) {
  if (ValidateSite(site)) return "";
  for (int s = 0; s < kSectors; ++s) {
    // Each sector's steps are tried as sector 0 of an otherwise default site, so that a failure
    // can be put down to those steps alone.
    TSiteRecord one = DefaultSite();
    one.Categories[0] = site.Categories[std::size_t(s)];
    one.Fetches[0] = site.Fetches[std::size_t(s)];
    if (!ValidateSite(one))
      return " Sector " + std::to_string(30 * s) + "\xC2\xB0 must end with a fetch of 200 km, in ascending order";
  }
  return " Fetches must ascend to 200 km in every sector";
}

EntryCheck CheckTopography(int row, int s, const std::string& text, TSiteRecord& site) {
  // Indexed directly by row number; entry 0 only fills the place before row 1.
  static const char* const invalid[6] = {"",
                                         " Value of crest height is invalid",
                                         " Value of site position downwind from crest is invalid",
                                         " Value of upwind slope length is invalid",
                                         " Value of downwind slope length is invalid",
                                         " Value of base altitude is invalid"};
  // Guards the index into the messages. Other rows are answered as accepted, with nothing stored.
  if (row < 1 || row > 5) return Cleared();
  const auto v = CellNumber(text, 1);
  if (!v) return Refused(invalid[row]);
  const auto k = std::size_t(s);
  switch (row) {
    case 1:
      // A crest stands on its base: no feature has a negative height.
      if (*v < 0) return Refused(" Crest height must not be negative");
      if (!LimitsOf(SiteValue::CrestHeight).Hold(*v)) return Refused(invalid[row]);
      site.CrestHt[k] = NearestSingle(*v);
      return Hint(" Enter height of crest above base altitude datum");
    case 2:
      // The position may be negative, upwind of the crest, so the only bound is what a float can
      // hold. The check must precede the narrowing, since converting a double beyond that range is
      // undefined.
      if (!FitsSingle(*v)) return Refused(invalid[row]);
      site.CrestX[k] = NearestSingle(*v);
      return Hint(" Enter distance of site from crest (downwind-positive, upwind-negative)");
    case 3:
      // The lower limit is tested first so that a slope that is too short gets its own message,
      // and one too large for a float the general one.
      if (!LimitsOf(SiteValue::SlopeLength).Hold(*v)) return Refused(" Length of upwind slope must be at least 1.0 m");
      if (!FitsSingle(*v)) return Refused(invalid[row]);
      site.UpwLen[k] = NearestSingle(*v);
      return Hint(" Enter length of upwind slope");
    case 4:
      if (!LimitsOf(SiteValue::SlopeLength).Hold(*v))
        return Refused(" Length of downwind slope must be at least 1.0 m");
      if (!FitsSingle(*v)) return Refused(invalid[row]);
      site.DnwLen[k] = NearestSingle(*v);
      return Hint(" Enter length of downwind slope");
    default:
      // A base typed is above the sea; one below it comes only from the terrain.
      if (*v < 0) return Refused(" Base altitude must be positive");
      if (!LimitsOf(SiteValue::BaseAltitude).Hold(*v)) return Refused(" Base altitude must be at most 99999.9 m");
      site.BaseAlt[k] = float(*v);
      return Hint(" Enter base altitude above sea level");
  }
}

// Uses the row numbers of CheckTopography and its single decimal; row 5 is the default case.
std::string TopographyCellText(const TSiteRecord& site, int row, int s) {
  const auto k = std::size_t(s);
  switch (row) {
    case 1: return BoxText("%6.1f", site.CrestHt[k]);
    case 2: return BoxText("%7.1f", site.CrestX[k]);
    case 3: return BoxText("%7.1f", site.UpwLen[k]);
    case 4: return BoxText("%7.1f", site.DnwLen[k]);
    default: return BoxText("%7.1f", site.BaseAlt[k]);
  }
}

std::string SiteRangeButtonText(const TSiteRecord& site) {
  const std::optional<int> range = KnownSiteRange(site);
  return range ? "Site range = " + std::to_string(*range) + "m" : "Site range not known";
}

ShFileChoice ChooseShFile(const std::string& path, TSiteRecord& site) {
  // Unlike the other refusals this one changes the record: the earlier file is dropped and
  // internal data is used. The length is counted in bytes, so exactly 40 passes, and a non-ASCII
  // character may take several.
  if (path.size() > 40) {
    site.ShFile = "";
    return {Refused("Maximum path length of 40 exceeded"), "Using internal data", false};
  }
  site.ShFile = path;
  if (path.empty()) return {Cleared(), "Using internal data", false};
  return {Cleared(), "Using : " + path, true};
}

EntryCheck StoreDirectionalValue(int mode, int row, int s, const std::string& text, TSiteRecord& site,
                                 TSectorDistances& dist) {
  // Modes 1 and 2 edit a single distance and ignore row; any other mode edits obstructions, where
  // row picks height or spacing. The distances are checked for format and range here, while their
  // comparison with each other belongs to CheckDistance.
  if (mode != 1 && mode != 2) return CheckObstruction(row, s, text, site);
  EntryCheck refusal;
  const auto v = DistanceValue(text, refusal);
  if (!v) return refusal;
  (mode == 1 ? dist.ToSea : dist.InTown)[std::size_t(s)] = float(*v);
  return Cleared();
}

std::string DirectionalCellText(int mode, int row, int s, const TSiteRecord& site, const TSectorDistances& dist) {
  const auto k = std::size_t(s);
  switch (mode) {
    case 1: return BoxText("%6.2f", dist.ToSea[k]);
    case 2: return BoxText("%6.2f", dist.InTown[k]);
    default: return row == 1 ? BoxText("%6.2f", site.ObsHt[k]) : BoxText("%6.1f", site.ObsSep[k]);
  }
}

}  // namespace windengine
