// The limits of a site's values: one table that the site editor, the
// control's and the flat library's puts and the calculation all keep, and
// the range of ground heights the terrain data hold.
#pragma once

#include <string>

#include "windengine/records.h"

namespace windengine {

// Ground heights in the UK lie between a few metres below the sea and
// 1345 m; a terrain height far outside (or not a number) is a damaged file.
inline constexpr float kLowestGround = -1000.0f;
inline constexpr float kHighestGround = 5000.0f;

// The range one value of the site must lie in. A value on a closed end is
// inside, also when a single-precision rounding puts it a little beyond.
struct ValueLimits {
  double low, high;
  bool lowOpen, highOpen;
  const char* range;  // what the control and the library say, "0 to 999.9 m/s"
  const char* unit;   // "m/s", "m", "km"; empty for a plain number
  bool Hold(double v) const;
  // "" when v is inside; else what is wrong with it, "is 1e+30 m - must be
  // at most 99999.9 m".
  std::string Refusal(double v) const;
};

enum class SiteValue {
  BasicSpeed,          // BaseV, ENukV
  Risk,
  SiteAltitude,
  ObstructionHeight,   // ObsHt
  ObstructionSpacing,  // ObsSep
  Distance,            // ToSea, InTown
  Fetch,
  SlopeLength,         // UpwLen, DnwLen as the editor takes them
  // BaseAlt: up to the site altitude's limit, and down to the lowest ground
  // the terrain data hold (the editor takes none below the sea). Also the
  // site altitude the calculation takes: files saved from the terrain
  // analysis hold sites on land below the sea.
  BaseAltitude,
  // The hill as the calculation takes it: the terrain analysis gives upwind
  // slopes shorter than 1 m and no downwind slope (0) for a feature without
  // one, but no ground has a negative height or length.
  CrestHeight,
  UpwindLength,
  DownwindLength,
  // A step's roughness category, as the file and the tables hold it.
  Category,
  // The fetch of any step, put on its own: out to the editor's 200 km, and
  // from 0, which a short list leaves in the steps past the far field.
  // Their order is the sector's, judged when it is written or calculated.
  FetchEdge,
};
const ValueLimits& LimitsOf(SiteValue value);
// The limits a put of a per-sector field of the site keeps: the
// obstructions', the base altitude's and the hill's as the calculation takes
// it (the terrain analysis gives slopes of any length, also below the
// editor's 1 m). The site position takes any finite number.
const ValueLimits* LimitsOf(PerSector<float> TSiteRecord::*field);

// The first value of the site that the calculation reads and that lies
// outside its limits, named with its sector and its limits ("Base altitude
// of sector 3 is 1e+30 m - must be at most 99999.9 m"); "" when every one
// lies inside. An EN basic speed of 0 or less is a site without one; the
// site altitude may lie below the sea as far as the base altitudes. The hill
// is read only in the internal topography mode (0), and its slopes only in
// sectors with a crest above 0: elsewhere its values are not judged.
std::string SiteOutsideLimits(const TSiteRecord& site, std::uint8_t topogMode);
// The same for the distances to sea and in town of the site's terrain.
std::string DistancesOutsideLimits(const TSectorDistances& dist);

}  // namespace windengine
