// The records the whole engine works on: the site, the options,
// the sector distances, and the factors and results of a calculation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace windengine {

constexpr int kSectors = 12;
constexpr int kSteps = 20;

// The first n characters of a UTF-8 text (never half a character).
std::string_view CutCharacters(std::string_view text, std::size_t n);

// A text of at most N characters; longer assignments are cut.
template <std::size_t N>
class ShortString {
 public:
  ShortString() = default;
  ShortString(std::string_view text) { Set(text); }  // NOLINT: assignment from text is the point
  ShortString& operator=(std::string_view text) {
    Set(text);
    return *this;
  }
  void Set(std::string_view text) { text_ = std::string(CutCharacters(text, N)); }
  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }  // NOLINT
  bool operator==(const ShortString&) const = default;
  bool operator==(std::string_view other) const { return text_ == other; }

 private:
  std::string text_;
};

template <typename T>
using PerSector = std::array<T, kSectors>;
template <typename T>
using PerStep = std::array<std::array<T, kSteps>, kSectors>;

// The analysis that set a site's topography rows: its site range (m) and
// the rows as it left them, so rows changed since (typed, set through a
// member, moved by the wizard) no longer claim that range. Range below 0:
// the rows came from no analysis of this run (a file, the default site).
struct TopographySource {
  float Range = -1;
  PerSector<float> CrestHt{};
  PerSector<float> CrestX{};
  PerSector<float> UpwLen{};
  PerSector<float> DnwLen{};
  PerSector<float> BaseAlt{};
  bool operator==(const TopographySource&) const = default;
};

struct TSiteRecord {
  ShortString<8> SiteID;
  ShortString<255> Title;
  float BaseV = 0;  // BS basic wind speed, m/s
  float ENukV = 0;  // EN basic wind speed, m/s
  float Risk = 0;   // annual probability of exceedance
  float SiteAlt = 0;
  std::int16_t SiteHi = 0;
  std::int16_t SiteLo = 0;
  PerSector<float> BaseAlt{};
  PerSector<float> ObsHt{};
  PerSector<float> ObsSep{};
  PerStep<std::uint8_t> Categories{};
  PerStep<float> Fetches{};  // km to the far edge of each step
  PerSector<float> CrestHt{};
  PerSector<float> CrestX{};
  PerSector<float> UpwLen{};
  PerSector<float> DnwLen{};
  ShortString<40> ShFile;
  // Not part of the site file.
  TopographySource TopoSource;
  // While a new reference put on the site waits for its build: the
  // reference the site's data were read, built or adopted under.
  std::optional<std::string> PriorSiteID;
  bool operator==(const TSiteRecord&) const = default;
};

// A new reference put on a site (chosen for a build): the reference its
// data belong to is kept until the site is built, read or adopted afresh,
// so an incomplete build can give it back (TakeBackSiteReference).
void PutSiteReference(TSiteRecord& site, std::string_view ref);

// 1 km of typical country on every side, then sea out to 200 km.
const TSiteRecord& DefaultSite();

// The first fetch step whose edge reaches this far (km) is the far field
// that ends a sector's list.
inline constexpr float kFarField = 199.9f;
constexpr bool IsFarField(float km) { return km >= kFarField; }

// Roughness categories run from 0 (sea) to 5 (city): no table holds more.
inline constexpr int kHighestCategory = 5;
constexpr bool IsCategory(int c) { return c >= 0 && c <= kHighestCategory; }

// What keeps one sector's terrain from being read, calculated or written:
// the first step whose category is above 5; else the first fetch that is
// no number; else, walking out to the far field, the first fetch below 0
// or below the one before it; else no fetch reaching the far field.
struct TerrainFault {
  enum Kind { None, Category, NotANumber, BelowZero, BelowPrevious, NoFarField };
  Kind kind = None;
  int step = -1;
  explicit operator bool() const { return kind != None; }
};
TerrainFault SectorTerrainFault(const TSiteRecord& site, int s);

// The terrain every site must keep to be read, calculated or written: no
// sector with a fault above.
bool ValidateSite(const TSiteRecord& site);

struct TCalcOptions {
  std::uint8_t Season = 0;
  std::int32_t StartMonth = 0;
  std::uint8_t TopogMode = 0;
  std::uint8_t Units = 0;
  bool UKSd = true;
  bool Obstructions = true;
  bool operator==(const TCalcOptions&) const = default;
};

constexpr TCalcOptions DefaultOptions{0, 0, 0, 0, true, true};

struct TSectorDistances {
  PerSector<float> ToSea{};
  PerSector<float> InTown{};
  PerSector<std::int16_t> FetchBeforeSea{};
  PerSector<std::int16_t> FetchOfTown{};
  bool operator==(const TSectorDistances&) const = default;
};

struct TCalcFactors {
  float Sp = 0;
  float Ss = 0;
  PerStep<double> DGTable{};
  PerSector<float> Zd{};
  PerSector<float> Zg{};
  PerSector<float> Sd{};
  PerSector<std::uint8_t> FarStep{};
  PerSector<std::uint8_t> DGStep{};
  PerSector<std::uint8_t> DGMeanStep{};
  PerSector<float> He{};
  PerSector<float> Sh{};
  PerSector<float> Sa{};
  float StdSb = 0;
  PerSector<float> Sb{};
  PerSector<float> Sc{}, St{}, Tc{}, Tt{};
  PerSector<float> gt{};
  PerSector<float> Calt{};
  PerSector<float> Cr{}, CrT{}, Iv{}, kIT{}, Ce{}, CeT{};
  PerSector<char> CsZone{};
  PerSector<float> DGMeanFac{}, DGGustFac{}, DGTurbFac{};
  PerSector<float> BSMeanFac{}, BSTurbFac{};
  PerSector<float> DGDuration{};
  float NearestInTown = 0;
  float NearestToSea = 0;
  float BiggestHe = 0;
  float BiggestSa = 0;
  bool operator==(const TCalcFactors&) const = default;
};

struct TWindResults {
  std::uint8_t Units = 0;
  float H = 0;
  float a = 0;
  float BSStdVal = 0;
  PerSector<float> BSMean{}, BSTurb{}, BSGust{}, BSDirVal{};
  PerSector<float> ENMean{}, ENTurb{}, ENGust{};
  PerSector<float> BSDGMean{}, BSDGTurb{}, BSDGGust{}, BSDGVal{};
  PerSector<float> ENDGMean{}, ENDGTurb{}, ENDGGust{}, ENDGVal{};
  PerSector<char> CsZone{};
  PerSector<float> He{};
  ShortString<255> StdSite;
  bool operator==(const TWindResults&) const = default;
};

// Sector s of dist from the site's fetch steps.
void SectorDistances(TSectorDistances& dist, const TSiteRecord& site, int s);
// Rewrites sector s of the site's fetch steps to agree with dist.
void Updatedistances(TSiteRecord& site, const TSectorDistances& dist, int s);

}  // namespace windengine
