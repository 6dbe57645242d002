// The automatic topography: from 200-m terrain heights around a site, one
// equivalent hill, ridge or escarpment per wind sector, for a near and a
// wide search, and the altitude factor Sa it gives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "windengine/records.h"

namespace windengine {

constexpr std::size_t kUddRecordSize = 2867;
constexpr int kProfilePoints = 11;  // points -5..5, index j + 5
constexpr int kMaxSiteRange = 500;

template <typename T>
using PerCase = std::array<std::array<T, 2>, kSectors>;  // [sector][case]
template <typename T>
using PerStage = std::array<std::array<std::array<T, 2>, 2>, kSectors>;  // [sector][case][stage]
using SectorProfile = std::array<std::array<float, kProfilePoints>, kSectors>;

// One site's result; serialised it is also the cache file's layout.
struct TUDDRecord {
  ShortString<8> SiteID{"NullSite"};
  float Range = 0;
  float MaxAlt = 0;
  float MinAlt = 0;
  SectorProfile Profile{};
  SectorProfile HillProfile{};
  // 0-1 upslope line at base, 2-3 at crest, 4-5 downslope line at crest,
  // 6-7 at base (case 0, 1 each); metres from the site.
  std::array<std::array<float, 8>, kSectors> SlopeLines{};
  PerCase<float> BaseAltCase{};
  PerCase<float> CrestAltCase{};
  PerStage<std::uint8_t> ShapeCase{};  // 1 hill or ridge, 2 escarpment
  PerStage<float> SitePosCase{};
  PerStage<float> SiteAltCase{};
  PerStage<float> SaCase{};
  PerStage<float> CrestXCase{};
  PerCase<float> UpwLenCase{};
  PerCase<float> DnwLenCase{};
  PerCase<float> EffLenCase{};
  PerCase<float> CrestHtCase{};
  PerSector<std::uint8_t> WideCase{};
  std::int16_t TopoClass = 0;
  bool operator==(const TUDDRecord&) const = default;
};

// The analysis unit's state besides the record.
struct TopographyState {
  TUDDRecord Record;
  bool FromCache = false;
  // The last RunTopography found a cache file it could not read, or whose
  // values no analysis gives, and analysed the site again (rewriting the
  // cache unless it returned 4).
  bool CacheDamaged = false;
  // Where the "Vault" cache lives; ends with '/'.
  std::string TopoDataFolder;
  float SaMax = 1.01f;
  float SaMin = 0.95f;
  std::int32_t SiteRangeValue = 0;
};

// 2867 bytes, packed, little-endian.
std::string SerializeUdd(const TUDDRecord& record);
// False (record untouched) unless bytes is one whole record.
bool DeserializeUdd(const std::string& bytes, TUDDRecord& record);

// 200-m terrain heights: [easting][northing].
using HeightBlock = std::array<std::array<float, 100>, 100>;
using HeightWindow = std::array<std::array<float, 50>, 50>;

// Nearest whole number, halves to even.
double RoundHalfEven(double x);

// The 20 x 20 km block around the 10-km grid point (c, r) (global 10-km
// indices). False when the terrain file or a needed tile cannot be read.
bool LoadHeightBlock(int c, int r, HeightBlock& block);
// The 10 x 10 km window whose centre is the site (E, N in global 100-m
// units) rounded to 200 m.
bool LoadHeightWindow(int E, int N, HeightWindow& window);
// The centre offset in 200-m steps of a site from its 10-km grid point.
int WindowOffset(int units100FromGridPoint);

// Mean heights of rings 0..5 per sector around the window centre, then
// the profiles, the hill profiles and everything of stage 0 and stage 1.
void AnalyseWindow(const HeightWindow& window, TUDDRecord& record);
// Stage 1 of one sector and case for the record's Range.
void SectorCase(TUDDRecord& record, int s, int c);
void AltitudeRange(TUDDRecord& record);
void ClassifyTopography(TUDDRecord& record, float saMax, float saMin);

// 0 done; 1 failure during the analysis (terrain unreadable) or digits not
// numbers; 2 square not covered; 3 not 8 characters; 4 analysed but the
// cache could not be written. A cached site is read, not analysed again, and
// gives 0; a cache that cannot be read, or holds values no analysis gives,
// is analysed as if it were absent (CacheDamaged tells it). Only 0 and 4 leave a result to apply: after
// 1 the record holds what was analysed before the failure.
int RunTopography(const std::string& siteID, float range);
// 0 done; 1 failure; 2 the record is the empty "NullSite" record.
int RecomputeTopography(float range);
// Copies the record into a site, noting its range as the site's; throws
// std::out_of_range, leaving the site untouched, when a rounded altitude
// does not fit 16 bits.
void ApplyTopography(TSiteRecord& site);
// The site range (whole metres) the site's topography rows were computed
// with: known while they are the rows an analysis applied; nullopt for rows
// read from a file, typed or set since, or never analysed.
std::optional<int> KnownSiteRange(const TSiteRecord& site);
// The held result evaluated again for the engine's site range when it holds
// another (read from the cache, or the range set since), so what is shown
// and applied next uses the one range every analysis uses. As
// RecomputeTopography; 0 when nothing was to be done.
int RecomputeForSiteRange();

void SetSaBounds(float max, float min);
std::int32_t GetSiteRange();
void SetSiteRange(std::int32_t v);

std::string TopoCachePath();
bool TopoCacheExists();
// Whether every value of the record is one an analysis of the terrain can
// give: heights (and so base altitudes) inside the terrain data's range,
// crest heights from 0 up to the span of that range, every number finite.
bool RecordValuesSound(const TUDDRecord& record);
// False for a file that is not one whole record, whose site range lies
// outside 0..kMaxSiteRange, whose values are not sound (a damaged file) or
// that holds another site; the record is then untouched.
bool ReadTopoCache();
bool WriteTopoCache();

}  // namespace windengine
