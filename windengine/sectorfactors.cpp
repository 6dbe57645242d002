#include "windengine/sectorfactors.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/atomicfile.h"
#include "platform/numtext.h"
#include "windengine/bsfactors.h"
#include "windengine/entables.h"
#include "windengine/errorsink.h"
#include "windengine/inifile.h"
#include "windengine/numbers.h"
#include "windengine/sitefiles.h"
#include "windengine/sitelimits.h"

namespace windengine {

namespace {

constexpr float kShFallback = 0.6f;    // the largest increment the standard allows
constexpr std::size_t kMaxLine = 255;  // a topography-factor file's line
constexpr std::size_t kShfDataLine = 5;
constexpr std::size_t kMaxShfBytes = 1 << 20;  // far beyond any real table

// A range error instead of reading past a table when a category was set
// to a value no roughness exists for.
std::uint8_t CheckedCategory(std::uint8_t category) {
  if (category >= ZeroTable.size()) throw std::out_of_range("Roughness category out of range");
  return category;
}
float Z0(std::uint8_t category) { return ZeroTable[CheckedCategory(category)]; }

// The values of one line of a topography-factor file.
template <std::size_t N>
struct LineValues {
  std::array<float, N> values{};
  // The first value that is not a number a single can hold ("abc", "nan",
  // "1e39" would carry into every factor), by place and text; -1 for none.
  int bad = -1;
  std::string badText;
  std::size_t count = 0;  // values found on the line, up to N
};

constexpr const char* kBlanks = " \t";  // between the values of a line
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first n values of a line separated by blanks, 0 past its last value.
template <std::size_t N>
LineValues<N> ReadValues(std::string_view line) {
  LineValues<N> read;
  std::size_t pos = 0;
  for (std::size_t k = 0; k < N; ++k) {
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
    const std::string text(line.substr(pos, end - pos));
    const auto v = ParseReal(text);
    if (!v || !FitsSingle(*v)) {
      read.bad = int(k);
      read.badText = text;
      return read;
    }
    read.values[k] = NearestSingle(*v);
    read.count = k + 1;
    pos = end;
  }
  return read;
}

// The line up to its last whole value: the part of a value the cut left is
// no value.
std::string_view WholeValues(const ShfLine& line) {
  const std::string_view text(line.text);
  if (!line.valueCut) return text;
  const std::size_t blank = text.find_last_of(kBlanks);
  return blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
}

bool Blank(std::string_view line) { return line.find_first_not_of(kBlanks) == std::string_view::npos; }

bool RevertToSiteAltitude(const CalcContext& c) {
  ReportError("BuildFullParams : Reverting to site altitude");
  c.Factors.Sa.fill(float(AltitudeFactor(c.Site.SiteAlt)));
  return true;
}

bool BadReadOfAltitudes(const CalcContext& c, const std::string& file) {
  ReportError("BuildFullParams: Bad read of altitudes in" + file);
  return RevertToSiteAltitude(c);
}

// A file's factor outside what any site has: "<what> of sector 3 in <file>
// is 1000 - must be at most 100.9999".
std::string FileValueRefusal(const std::string& what, int s, const std::string& file, const std::string& value,
                             const std::string& rule) {
  return what + " of sector " + std::to_string(s) + " in " + file + " is " + value + " - " + rule;
}

// The altitude factor of the highest site altitude the engine takes.
double HighestAltitudeFactor() { return AltitudeFactor(LimitsOf(SiteValue::SiteAltitude).high); }
// The engine's own largest topographic increment (2 x 0.3 x s at the crest).
const ValueLimits kShLimits{0, kShFallback, false, false, "0 to 0.6", ""};

// Sa from line 4 of the site's topography-factor file, falling back to the
// site altitude when the file cannot be read or the line is not a whole "SA"
// line (a missing factor read as 0 would take the sea's gusts in silence).
// False, reported, when a factor on it is no number, below 0 or above that of
// any site; from 0 up to 1 (ground from -1000 m to the sea) it is the sea's.
bool AltitudeFactorsFromFile(const CalcContext& c) {
  const std::string name = c.Site.ShFile.str();
  std::vector<ShfLine> lines;
  if (!OpenSHF(name, lines)) {
    ReportError("BuildFullParams : Unable to read from " + name);
    return RevertToSiteAltitude(c);
  }
  const ShfLine line4 = lines.size() > 3 ? lines[3] : ShfLine{};
  if (!platform::ToUpperAscii(line4.text).starts_with("SA")) return BadReadOfAltitudes(c, name);
  // A factor the cut shortened is missing, as on a short line.
  const std::string_view whole = WholeValues(line4);
  const auto read = ReadValues<kSectors>(whole.size() > 2 ? whole.substr(2) : std::string_view());
  if (read.bad >= 0) {
    ReportError("BuildFullParams : " + FileValueRefusal("Altitude factor", read.bad, name, read.badText, "not a number"));
    return false;
  }
  if (read.count < kSectors) return BadReadOfAltitudes(c, name);
  const double highest = HighestAltitudeFactor();
  for (int s = 0; s < kSectors; ++s) {
    const float sa = read.values[std::size_t(s)];
    // The highest as a single read from the file is still inside.
    const bool tooHigh = double(sa) > highest * (1 + double(std::numeric_limits<float>::epsilon()));
    if (tooHigh || sa < 0) {
      const std::string rule = tooHigh ? "must be at most " + BoxText("%.4f", highest) : "must be at least 0";
      ReportError("BuildFullParams : " + FileValueRefusal("Altitude factor", s, name, BoxText("%g", sa), rule));
      return false;
    }
    // From 0 (the lowest ground, -1000 m) up to 1 is at or below the sea,
    // whose factor it takes.
    c.Factors.Sa[s] = std::max(sa, 1.0f);
  }
  return true;
}

// A data row of the file whose values are not all numbers, or whose
// increment for sector s lies outside the engine's: what is wrong with it.
std::string RowRefusal(const LineValues<kSectors + 1>& row, int s, const std::string& file) {
  if (row.bad == 0) return "Height of a row in " + file + " is " + row.badText + " - not a number";
  if (row.bad > 0) return FileValueRefusal("Topographic increment", row.bad - 1, file, row.badText, "not a number");
  const float sh = row.values[std::size_t(s) + 1];
  if (const std::string refusal = kShLimits.Refusal(double(sh)); !refusal.empty())
    return "Topographic increment of sector " + std::to_string(s) + " in " + file + " " + refusal;
  return "";
}

struct Interpolated {
  std::optional<float> sh;  // nothing: no rows around He to interpolate between
  std::string refusal;      // a row read is damaged
};

// A data row as read, and whether the cut took one of the values read,
// wholly or in part (one past them, on a longer row, is not read).
struct DataRow {
  LineValues<kSectors + 1> read;
  bool cut = false;
  // Whether the cut reached sector s's value (or the height before it):
  // the values before the cut are whole and read.
  bool Lost(int s) const { return cut && std::size_t(s) + 1 >= read.count; }
};
DataRow ReadRow(const ShfLine& line) {
  DataRow row{ReadValues<kSectors + 1>(WholeValues(line))};
  row.cut = line.textCut && row.read.bad < 0 && row.read.count < kSectors + 1;
  return row;
}

// Sh of one sector at height he from the data rows, linear in ln z between
// the rows around he (below the first row, from the first two, kept to the
// increments a file may hold). A row that lost the sector's value to the
// cut cannot be read for it: nothing to interpolate with.
Interpolated InterpolateSh(const std::vector<const ShfLine*>& rows, int s, float he, const std::string& file) {
  Interpolated result;
  if (rows.empty()) return result;
  const DataRow first = ReadRow(*rows[0]);
  if (result.refusal = RowRefusal(first.read, s, file); !result.refusal.empty() || first.Lost(s)) return result;
  double zlo = first.read.values[0], below = first.read.values[std::size_t(s) + 1];
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const DataRow next = ReadRow(*rows[i]);
    if (result.refusal = RowRefusal(next.read, s, file); !result.refusal.empty() || next.Lost(s)) return result;
    const auto& row = next.read;
    const double zhi = row.values[0], above = row.values[std::size_t(s) + 1];
    if (zhi < he) {
      zlo = zhi;
      below = above;
      continue;
    }
    if (!(zlo > 0 && zhi > 0 && he > 0) || zhi == zlo) return result;
    const double sh = below + (above - below) * (std::log(he) - std::log(zlo)) / (std::log(zhi) - std::log(zlo));
    if (!std::isfinite(sh)) return result;
    // Between two rows it lies between their increments; only a height
    // below the first row, extrapolated, can leave them.
    result.sh = float(std::clamp(sh, kShLimits.low, kShLimits.high));
    return result;
  }
  return result;
}

bool ShFromFile(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  const std::string name = c.Site.ShFile.str();
  std::vector<ShfLine> lines;
  if (!OpenSHF(name, lines)) {
    f.Sh.fill(kShFallback);
    ReportError("SetSh: SHFile not accessible - Maximum value Sh=0.6 adopted");
    return true;
  }
  std::vector<const ShfLine*> rows;
  for (std::size_t i = kShfDataLine; i < lines.size(); ++i)
    if (!Blank(lines[i].text)) rows.push_back(&lines[i]);
  for (int s = 0; s < kSectors; ++s) {
    const Interpolated sh = InterpolateSh(rows, s, f.He[s], name);
    if (!sh.refusal.empty()) {
      ReportError("SetSh: " + sh.refusal);
      return false;
    }
    if (sh.sh) {
      f.Sh[s] = *sh.sh;
      continue;
    }
    ReportError("SetSh: Unable to interpolate He[" + std::to_string(s) +
                "] = " + platform::FormatPattern(f.He[s], "0.0") + " in " + name);
    ReportError("SetSh: Maximum value Sh=0.6 adopted");
    f.Sh[s] = kShFallback;
  }
  return true;
}

// Product of the roughness-change factors from each step out to the far
// field; both terrains of a change take the far field's boundary layer.
// A value of the site the calculation cannot use, named as the site file
// names it.
class SiteValueRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void FillDGTable(const CalcContext& c, int s) {
  TCalcFactors& f = c.Factors;
  auto& row = f.DGTable[s];
  const int far = f.FarStep[s];
  const float zg = f.Zg[s];
  row.fill(1.0);
  for (int k = 0; k < far; ++k) {
    const std::uint8_t category = c.Site.Categories[s][k];
    try {
      row[k] = FetchChangeFactor(zg, Z0(c.Site.Categories[s][k + 1]), zg, Z0(category), c.Site.Fetches[s][k] * 1000);
    } catch (const FloatingPointError&) {
      // The change of terrain has no fetch factor this near the site: the
      // boundary layer of a rough step needs a few tens of metres to grow.
      throw SiteValueRefused(
          FetchRefusal(c.Site, s, k, "is too short a fetch for category " + std::to_string(int(category))));
    }
  }
  for (int k = kSteps - 2; k >= 0; --k) row[k] *= row[k + 1];
}

// The option values the tables have entries for; anything else is refused
// rather than read past a table or left over from an earlier site.
void CheckOptions(const TCalcOptions& o) {
  if (o.Season > 5) throw std::out_of_range("Season out of range");
  if (o.Season >= 3 && (o.StartMonth < 0 || o.StartMonth > 11)) throw std::out_of_range("Start month out of range");
  if (o.TopogMode > 2) throw std::out_of_range("Topography mode out of range");
}

float SeasonFactor(const TCalcOptions& o) {
  switch (o.Season) {
    case 2:
      return 0.84f;
    case 3:
      return SeasonalFactors[std::size_t(o.StartMonth)][kFourMonths];
    case 4:
      return SeasonalFactors[std::size_t(o.StartMonth)][kTwoMonths];
    case 5:
      return SeasonalFactors[std::size_t(o.StartMonth)][kOneMonth];
    default:
      return 1.0f;
  }
}

}  // namespace

bool OpenSHF(const std::string& file, std::vector<ShfLine>& lines) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    ReportError("OpenSHF: " + file + " File not found");
    return false;
  }
  // Only a regular file of a size a table can have: a device or a FIFO
  // named in a site file would be read without end or block.
  std::string text;
  try {
    text = platform::ReadWholeFile(file, kMaxShfBytes);
  } catch (const platform::FileError&) {
    ReportError("OpenSHF: Unable to open " + file);
    return false;
  }
  lines.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    ShfLine line{text.substr(pos, end - pos)};
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (line.text.size() > kMaxLine) {
      // A value that runs on past the last character kept is cut short; one
      // that ends on it, a blank after, is whole.
      line.valueCut = !IsBlank(line.text[kMaxLine - 1]) && !IsBlank(line.text[kMaxLine]);
      // A value wholly past the cut is lost as much as one cut inside.
      line.textCut = line.text.find_first_not_of(kBlanks, kMaxLine) != std::string::npos;
      line.text.resize(kMaxLine);
    }
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return true;
}

bool BuildFullParams(const CalcContext& c, Height H) {
  const TSiteRecord& site = c.Site;
  TCalcFactors& f = c.Factors;
  try {
    CheckOptions(c.Options);
  } catch (const std::out_of_range& e) {
    ReportError(std::string("BuildFullParams : ") + e.what());
    return false;
  }
  try {
    // A terrain the file or a put could not have given (a site set some
    // other way) is refused naming its list and value.
    if (const std::string bad = TerrainRefusal(site); !bad.empty()) {
      ReportError("BuildFullParams : Exception " + bad);
      return false;
    }
    f.Sp = ProbabilityFactor(site.Risk);
    f.Ss = SeasonFactor(c.Options);
    for (int s = 0; s < kSectors; ++s) {
      f.Sd[s] = c.Options.UKSd ? UKDirectionFactors[s] : 1.0f;
      const float zd = 1.2f * site.ObsHt[s] - 0.2f * site.ObsSep[s];
      f.Zd[s] = std::max(0.0f, std::min(zd, 0.8f * site.ObsHt[s]));
      const auto& fetches = site.Fetches[s];
      const auto far = std::find_if(fetches.begin(), fetches.end(), IsFarField);
      if (far == fetches.end()) throw std::out_of_range("no far field");
      f.FarStep[s] = std::uint8_t(far - fetches.begin());
      f.Zg[s] = ZgTable[CheckedCategory(site.Categories[s][f.FarStep[s]])];
      FillDGTable(c, s);
    }
    switch (c.Options.TopogMode) {
      case 0:
        for (int s = 0; s < kSectors; ++s)
          f.Sa[s] = float(AltitudeFactor(site.CrestHt[s] >= 1 ? site.BaseAlt[s] : site.SiteAlt));
        break;
      case 1:
        if (!AltitudeFactorsFromFile(c)) return false;
        break;
      default:
        f.Sa.fill(float(AltitudeFactor(site.SiteAlt)));
        break;
    }
    for (int s = 0; s < kSectors; ++s)
      f.Calt[s] = H.m <= 10 ? f.Sa[s] : float(1 + (double(f.Sa[s]) - 1) * std::pow(10.0 / double(H.m), 0.2));
    return true;
  } catch (const SiteValueRefused& e) {
    ReportError(std::string("BuildFullParams : Exception ") + e.what());
    return false;
  } catch (...) {
    ReportError("BuildFullParams : Exception");
    return false;
  }
}

void SetEffectiveHeights(const CalcContext& c, Height H) {
  TCalcFactors& f = c.Factors;
  const float h = std::max(H.m, 2.0f);
  for (int s = 0; s < kSectors; ++s) {
    float he = h;
    if (c.Options.Obstructions) {
      he = h - f.Zd[s];
      if (he < 0.4f * h) he = 0.4f * h;
      if (he < 2) he = 2;
    }
    f.He[s] = he;
  }
}

bool SetSh(const CalcContext& c) {
  const TSiteRecord& site = c.Site;
  TCalcFactors& f = c.Factors;
  switch (c.Options.TopogMode) {
    case 0:
      for (int s = 0; s < kSectors; ++s) {
        // Without a crest there is no hill, and its lengths are not read.
        if (!(site.CrestHt[s] > 0)) {
          f.Sh[s] = 0;
          continue;
        }
        // With no downwind slope the ground stays up behind the crest, as
        // behind an escarpment.
        f.Sh[s] = float(double(TopographicLocationFactor(site.DnwLen[s], site.UpwLen[s], site.CrestHt[s],
                                                         site.CrestX[s], f.He[s], FeatureShape::Escarpment)) *
                        2 * double(EffectiveSlope(site.UpwLen[s], site.CrestHt[s])));
      }
      break;
    case 1:
      return ShFromFile(c);
    case 2:
      f.Sh.fill(0);
      break;
    default:
      break;
  }
  return true;
}

void SelectDGSteps(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  for (int s = 0; s < kSectors; ++s) {
    const float z = f.He[s], T = f.DGDuration[s], h = f.Zg[s];
    const auto& categories = c.Site.Categories[s];
    auto G = [&](int k) {
      const float z0 = Z0(categories[k]);
      return double(RoughnessRatio(h, z0)) * MeanProfile(h, z0, z) * (double(GustFactor(h, z0, z, T)) + f.Sh[s]) *
             f.DGTable[s][k];
    };
    // The far field goes on beyond the last step: when no pair of steps
    // stops the search, the last step is the one chosen.
    double ga = G(0);
    int k = 1;
    for (; k < kSteps; ++k) {
      const double gb = G(k);
      if (Z0(categories[k - 1]) < Z0(categories[k]) ? ga >= gb : ga <= gb) break;
      ga = gb;
    }
    f.DGStep[s] = std::uint8_t(k - 1);
    f.DGGustFac[s] = float(ga);
  }
}

void SetDGFactors(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  f.DGDuration.fill(3600);
  SelectDGSteps(c);
  f.DGMeanStep = f.DGStep;
  f.DGMeanFac = f.DGGustFac;
  f.DGDuration.fill(1);
  SelectDGSteps(c);
  for (int s = 0; s < kSectors; ++s) f.DGTurbFac[s] = (f.DGGustFac[s] - f.DGMeanFac[s]) / float(kGustPeak);
}

void SetDGDurations(const CalcContext& c, Diagonal a) {
  TCalcFactors& f = c.Factors;
  for (int s = 0; s < kSectors; ++s) {
    // The gust duration for the diagonal at the sector's mean speed.
    const double mean = double(f.DGMeanFac[s]) * f.Sp * f.Ss * f.Sa[s] * f.Sd[s] * c.Site.BaseV;
    f.DGDuration[s] = float(4.5 * a.m / mean);
  }
}

void SetFetchFactors(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  for (int s = 0; s < kSectors; ++s) {
    const float xs = c.Distances.ToSea[s] * 1000, xt = c.Distances.InTown[s] * 1000;
    f.Sc[s] = ScFactor(xs, f.He[s]);
    f.Tc[s] = TcFactor(xt, f.He[s]);
    f.St[s] = StFactor(xs, f.He[s]);
    f.Tt[s] = TtFactor(xt, f.He[s]);
  }
}

void SetGustPeakFactors(const CalcContext& c, Diagonal x) {
  for (int s = 0; s < kSectors; ++s) c.Factors.gt[s] = GustPeakFactor(c.Factors.He[s], x.m);
}

void SetTerrainFactors(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  for (int s = 0; s < kSectors; ++s) {
    const double fetch = double(f.Sc[s]) * f.Tc[s];
    f.Sb[s] = float(fetch * (double(f.gt[s]) * f.St[s] * f.Tt[s] + 1 + f.Sh[s]));
    f.BSMeanFac[s] = float(fetch * (1 + double(f.Sh[s])));
    f.BSTurbFac[s] = float(fetch * f.St[s] * f.Tt[s]);
  }
}

PerSector<bool> SetENFactors(const CalcContext& c) {
  TCalcFactors& f = c.Factors;
  PerSector<bool> inside{};
  int outside = 0;  // the range codes met, as bits
  for (int s = 0; s < kSectors; ++s) {
    const float xs = std::min(c.Distances.ToSea[s] * 1000, 100000.0f);
    const float xt = std::min(c.Distances.InTown[s] * 1000, 20000.0f);
    const float z = f.He[s];
    f.Cr[s] = ENCr(xs, z);
    f.CrT[s] = ENCrT(xt, z);
    f.Iv[s] = ENIv(xs, z);
    f.kIT[s] = ENkIT(xt, z);
    bool changes = false;
    f.Ce[s] = ENCe(changes, xs, z);
    f.CeT[s] = ENCeT(changes, xt, z);
    if (f.CeT[s] >= 0.9969f) f.CeT[s] = 1;
    f.CsZone[s] = ' ';
    ENCsZone(f.CsZone[s], xt, xs, z);
    const int range = ENRangeCheck(xt, xs, z);
    inside[s] = range == 0;
    outside |= -range;
  }
  // Distances come from validated fetch steps and are held to the tables'
  // ends above, so only the height can lie outside them.
  if (outside & -kENHeightOutOfRange) ReportError("SetENFactors : Height out of range - EN values set to 0");
  return inside;
}

}  // namespace windengine
