#include "windengine/sitefiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/atomicfile.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/inifile.h"
#include "windengine/numbers.h"
#include "windengine/topography.h"

namespace windengine {

namespace {

constexpr const char* kParameters = "Site parameters";
constexpr const char* kBaseAlt = "Base altitude";
constexpr const char* kObsHt = "Obstruction height";
constexpr const char* kObsSep = "Obstruction separation";
constexpr const char* kCategories = "Categories";
constexpr const char* kFetches = "Fetches";
constexpr const char* kCrestHt = "Crest height";
constexpr const char* kCrestX = "Site position";
constexpr const char* kUpwLen = "Upwind length";
constexpr const char* kDnwLen = "Downwind length";
constexpr const char* kDefaultCategories = "2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
constexpr const char* kDefaultFetches =
    "0.1,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200";

// A value of the file that is no number the site can hold: the load fails,
// saying where it stands and what it holds.
class BadValue : public std::runtime_error {
 public:
  BadValue(const std::string& section, const std::string& key, const std::string& text, const std::string& why)
      : std::runtime_error("[" + section + "] " + key + "=\"" + text + "\" " + why) {}
  // One field of a comma list.
  BadValue(const std::string& section, const std::string& key, const std::string& list, const std::string& field,
           const std::string& why)
      : std::runtime_error("[" + section + "] " + key + "=\"" + list + "\": \"" + field + "\" " + why) {}
};

constexpr const char* kNotANumber = "is not a number";
constexpr const char* kNotAWholeNumber = "is not a whole number";
constexpr const char* kOutOfRange = "is out of range";

// The text of a key that holds a value; nothing for a missing key or an
// empty one, which keep their defaults.
std::optional<std::string> Present(const IniFile& ini, const std::string& section, const std::string& key) {
  std::optional<std::string> text = ini.Get(section, key);
  if (text && text->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  return text;
}

// What is wrong with a real's text, or nothing with v its value: every
// stored value is a single, so one beyond its range is none.
const char* RealFault(const std::string& text, double& v) {
  switch (ReadRealText(text, v)) {
    case RealText::NotANumber: return kNotANumber;
    case RealText::OutOfRange: return kOutOfRange;
    case RealText::Number: break;
  }
  return FitsSingle(v) ? nullptr : kOutOfRange;
}

// What is wrong with an integer's text that the reader does not take: a
// whole number written out but beyond 32 bits is out of range, another
// number ("1.5", "1e3") no whole number, anything else ("12abc") no number.
const char* IntegerFault(const std::string& text) {
  std::string_view t(text);
  t.remove_prefix(std::min(t.find_first_not_of(" \t"), t.size()));
  t = t.substr(0, t.find_last_not_of(" \t") + 1);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  if (hex) t.remove_prefix(2);
  const auto digit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  };
  if (!t.empty() && std::all_of(t.begin(), t.end(), digit)) return kOutOfRange;
  double v = 0;
  return ReadRealText(text, v) == RealText::NotANumber ? kNotANumber : kNotAWholeNumber;
}

float Real(const IniFile& ini, const std::string& section, const std::string& key, double def) {
  const std::optional<std::string> text = Present(ini, section, key);
  if (!text) return float(def);
  double v = 0;
  if (const char* fault = RealFault(*text, v)) throw BadValue(section, key, *text, fault);
  return NearestSingle(v);
}

std::int16_t Int16(const IniFile& ini, const char* section, const char* key, long def) {
  const std::optional<std::string> text = Present(ini, section, key);
  if (!text) return std::int16_t(def);
  const std::optional<long> v = ParseInteger(*text);
  if (!v) throw BadValue(section, key, *text, IntegerFault(*text));
  if (*v < -32768 || *v > 32767) throw BadValue(section, key, *text, kOutOfRange);
  return std::int16_t(*v);
}

// The settings file keeps its lenient reading: a value that is no number a
// single holds reads as its default.
float Setting(const IniFile& ini, const std::string& section, const std::string& key, double def) {
  const double v = ini.ReadReal(section, key, def);
  return FitsSingle(v) ? NearestSingle(v) : float(def);
}

// The fields of a comma list as the delimited-text reader gives them: empty
// fields ("2,,0", a trailing comma) are skipped.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t comma = std::min(text.find(',', pos), text.size());
    const std::string field = text.substr(pos, comma - pos);
    if (field.find_first_not_of(" \t") != std::string::npos) parts.push_back(field);
    pos = comma + 1;
  }
  return parts;
}

void ReadSector(const IniFile& ini, TSiteRecord& site, int s) {
  const std::string key = std::to_string(s);
  site.BaseAlt[s] = Real(ini, kBaseAlt, key, 0);
  site.ObsHt[s] = Real(ini, kObsHt, key, 0);
  site.ObsSep[s] = Real(ini, kObsSep, key, 1.0);
  const std::string categoryText = ini.ReadString(kCategories, key, kDefaultCategories);
  const auto categories = SplitList(categoryText);
  for (int k = 0; k < kSteps; ++k) {
    if (k >= int(categories.size())) {
      site.Categories[s][k] = 0;
      continue;
    }
    const std::string& field = categories[std::size_t(k)];
    const auto v = ParseInteger(field);
    if (!v) throw BadValue(kCategories, key, categoryText, field, IntegerFault(field));
    if (!IsCategory(int(*v))) throw BadValue(kCategories, key, categoryText, field, kOutOfRange);
    site.Categories[s][k] = std::uint8_t(*v);
  }
  const std::string fetchText = ini.ReadString(kFetches, key, kDefaultFetches);
  const auto fetches = SplitList(fetchText);
  for (int k = 0; k < kSteps; ++k) {
    if (k >= int(fetches.size())) {
      site.Fetches[s][k] = 0;
      continue;
    }
    const std::string& field = fetches[std::size_t(k)];
    double v = 0;
    if (const char* fault = RealFault(field, v)) throw BadValue(kFetches, key, fetchText, field, fault);
    site.Fetches[s][k] = NearestSingle(v);
  }
  site.CrestHt[s] = Real(ini, kCrestHt, key, 1000.0);
  site.CrestX[s] = Real(ini, kCrestX, key, 0);
  site.UpwLen[s] = Real(ini, kUpwLen, key, 3000.0);
  site.DnwLen[s] = Real(ini, kDnwLen, key, 3000.0);
}

std::string Real(float v) { return FormatReal(double(v)); }

// The terrain of sector s as SectorTerrainFault judges it, named as the
// reader names a value of the file; "" when it is sound.
std::string SectorTerrainRefusal(const TSiteRecord& site, int s) {
  const TerrainFault fault = SectorTerrainFault(site, s);
  const std::string key = std::to_string(s);
  const auto fetch = [&](const char* why) { return FetchRefusal(site, s, fault.step, why); };
  switch (fault.kind) {
    case TerrainFault::None: return "";
    case TerrainFault::Category:
      return BadValue(kCategories, key, FormatCategoryList(site.Categories, s),
                      std::to_string(int(site.Categories[s][fault.step])), kOutOfRange)
          .what();
    case TerrainFault::NotANumber: return fetch(kNotANumber);
    case TerrainFault::BelowZero: return fetch("is below 0");
    case TerrainFault::BelowPrevious: return fetch("is below the fetch before it");
    case TerrainFault::NoFarField:
      return BadValue(kFetches, key, FormatFetchList(site.Fetches, s), "does not reach the far field of 200 km").what();
  }
  return "";
}

// The first value of a site that its file would hold and the reader refuse,
// named as the reader names it, in the order the file is written; "" when
// the site loads again as it is.
std::string UnreadableValue(const TSiteRecord& site) {
  const auto real = [](const std::string& section, const std::string& key, float v) -> std::string {
    return std::isfinite(v) ? "" : BadValue(section, key, Real(v), kNotANumber).what();
  };
  std::string bad;
  for (const auto& [key, v] : {std::pair<const char*, float>{"BaseV", site.BaseV},
                               {"ENukV", site.ENukV},
                               {"Risk", site.Risk},
                               {"SiteAlt", site.SiteAlt}})
    if (bad.empty()) bad = real(kParameters, key, v);
  // In the order the file is written: a sector's values, its terrain, its hill.
  for (int s = 0; s < kSectors && bad.empty(); ++s) {
    const std::string key = std::to_string(s);
    for (const auto& [section, values] : {std::pair<const char*, const PerSector<float>*>{kBaseAlt, &site.BaseAlt},
                                          {kObsHt, &site.ObsHt},
                                          {kObsSep, &site.ObsSep}})
      if (bad.empty()) bad = real(section, key, (*values)[s]);
    if (bad.empty()) bad = SectorTerrainRefusal(site, s);
    for (const auto& [section, values] : {std::pair<const char*, const PerSector<float>*>{kCrestHt, &site.CrestHt},
                                          {kCrestX, &site.CrestX},
                                          {kUpwLen, &site.UpwLen},
                                          {kDnwLen, &site.DnwLen}})
      if (bad.empty()) bad = real(section, key, (*values)[s]);
  }
  return bad;
}

// Whether the file holds any of the settings read from it: random bytes or
// another file in its place read as no standard obstructions at all.
bool HoldsEngineSettings(const IniFile& ini) {
  for (int c = 0; c <= 5; ++c)
    for (const char* key : {"Height", "Separation"})
      if (ini.Get("Cat" + std::to_string(c), key)) return true;
  for (const char* key : {"SaMax", "SaMin", "Range"})
    if (ini.Get("UDD", key)) return true;
  return false;
}

}  // namespace

std::string FetchRefusal(const TSiteRecord& site, int s, int k, const std::string& why) {
  return BadValue(kFetches, std::to_string(s), FormatFetchList(site.Fetches, s), Real(site.Fetches[s][k]), why).what();
}

std::string TerrainRefusal(const TSiteRecord& site) {
  for (int s = 0; s < kSectors; ++s)
    if (std::string bad = SectorTerrainRefusal(site, s); !bad.empty()) return bad;
  return "";
}

std::string FormatCategoryList(const PerStep<std::uint8_t>& categories, int s) {
  std::string out;
  for (int k = 0; k < kSteps; ++k) out += (k ? "," : "") + std::to_string(int(categories[s][k]));
  return out;
}

std::string FormatFetchList(const PerStep<float>& fetches, int s) {
  std::string out;
  for (int k = 0; k < kSteps; ++k) out += (k ? "," : "") + Real(fetches[s][k]);
  return out;
}

bool ReadKwo(const std::string& path) {
  EngineState& engine = Engine();
  // Rows read from a file name no site range (TopoSource stays empty): the
  // file does not say which range, if any, they were computed with.
  TSiteRecord site;
  try {
    // A missing file or a folder is no site; neither is an INI or text file
    // without the site's identifier (a settings file, a note).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw std::invalid_argument("no file");
    const IniFile ini = IniFile::Load(path);
    const std::optional<std::string> id = ini.Get(kParameters, "SiteID");
    if (!id) throw std::invalid_argument("no site");
    site.SiteID = *id;
    site.Title = ini.ReadString(kParameters, "Title", "No title");
    site.BaseV = Real(ini, kParameters, "BaseV", -99.0);
    site.ENukV = Real(ini, kParameters, "ENukV", -99.0);
    site.Risk = Real(ini, kParameters, "Risk", 0.02);
    site.SiteAlt = Real(ini, kParameters, "SiteAlt", 1000.0);
    site.SiteHi = Int16(ini, kParameters, "SiteHi", 1000);
    site.SiteLo = Int16(ini, kParameters, "SiteLo", 0);
    for (int s = 0; s < kSectors; ++s) ReadSector(ini, site, s);
    site.ShFile = ini.ReadString(kParameters, "ShFile", "");
    if (!ValidateSite(site)) throw std::invalid_argument("terrain");
  } catch (const BadValue& e) {
    ReportError(std::string("ReadKwo : Exception ") + e.what());
    return false;
  } catch (...) {
    ReportError("ReadKwo : Exception ");
    return false;
  }
  engine.UDDRun = false;
  engine.CurrentSite = site;
  for (int s = 0; s < kSectors; ++s) SectorDistances(engine.CurrentDistances, engine.CurrentSite, s);
  TopographyState& topo = engine.Topography;
  topo.Record.SiteID = engine.CurrentSite.SiteID.str();
  topo.TopoDataFolder = EngineWriteFolder(engine.DataPath);
  // Only a grid reference names a cache file (TopoCacheExists checks it).
  if (TopoCacheExists()) engine.UDDRun = ReadTopoCache();
  return true;
}

bool WriteArx(const std::string& path) {
  try {
    const TSiteRecord& site = Engine().CurrentSite;
    // A site that would not load again is not written: the file stays as it was.
    if (const std::string bad = UnreadableValue(site); !bad.empty()) throw std::invalid_argument(bad);
    std::error_code ec;
    IniFile ini = std::filesystem::exists(path, ec) ? IniFile::Load(path) : IniFile();
    ini.Write(kParameters, "SiteID", site.SiteID.str());
    ini.Write(kParameters, "Title", site.Title.str());
    ini.Write(kParameters, "BaseV", Real(site.BaseV));
    ini.Write(kParameters, "ENukV", Real(site.ENukV));
    ini.Write(kParameters, "Risk", Real(site.Risk));
    ini.Write(kParameters, "SiteAlt", Real(site.SiteAlt));
    ini.Write(kParameters, "SiteHi", std::to_string(site.SiteHi));
    ini.Write(kParameters, "SiteLo", std::to_string(site.SiteLo));
    for (int s = 0; s < kSectors; ++s) {
      const std::string key = std::to_string(s);
      ini.Write(kBaseAlt, key, Real(site.BaseAlt[s]));
      ini.Write(kObsHt, key, Real(site.ObsHt[s]));
      ini.Write(kObsSep, key, Real(site.ObsSep[s]));
      ini.Write(kCategories, key, FormatCategoryList(site.Categories, s));
      ini.Write(kFetches, key, FormatFetchList(site.Fetches, s));
      ini.Write(kCrestHt, key, Real(site.CrestHt[s]));
      ini.Write(kCrestX, key, Real(site.CrestX[s]));
      ini.Write(kUpwLen, key, Real(site.UpwLen[s]));
      ini.Write(kDnwLen, key, Real(site.DnwLen[s]));
    }
    ini.Write(kParameters, "ShFile", site.ShFile.str());
    ini.Save(path);
    // Saved under its reference, the site is that reference's.
    Engine().CurrentSite.PriorSiteID.reset();
    return true;
  } catch (const std::exception& e) {
    // A failed write says why: the value the file could not load again, or
    // what kept the file from being read or written.
    ReportError(std::string("WriteArx : Exception ") + e.what());
    return false;
  } catch (...) {
    ReportError("WriteArx : Exception unknown error");
    return false;
  }
}

bool LoadDefaults(bool* holdsSettings) {
  if (holdsSettings) *holdsSettings = false;
  try {
    const std::string path = GetDataPath() + kDefaultsFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const IniFile ini = IniFile::Load(path);
    EngineState& engine = Engine();
    for (int c = 0; c <= 5; ++c) {
      const std::string section = "Cat" + std::to_string(c);
      engine.StdObsHeight[std::size_t(c)] = Setting(ini, section, "Height", 0);
      engine.StdObsSeparation[std::size_t(c)] = Setting(ini, section, "Separation", 0);
    }
    engine.EngineSaMax = Setting(ini, "UDD", "SaMax", 1.0);
    engine.EngineSaMin = Setting(ini, "UDD", "SaMin", 1.0);
    SetSiteRange(std::int32_t(ini.ReadInteger("UDD", "Range", 500)));
    engine.Topography.Record.Range = float(GetSiteRange());
    SetSaBounds(engine.EngineSaMax, engine.EngineSaMin);
    if (holdsSettings) *holdsSettings = HoldsEngineSettings(ini);
    return true;
  } catch (...) {
    return false;
  }
}

std::string GetDataPath() {
  EngineState& engine = Engine();
  engine.Topography.TopoDataFolder = EngineWriteFolder(engine.DataPath);
  return engine.DataPath;
}

}  // namespace windengine
