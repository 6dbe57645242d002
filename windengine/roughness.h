// The terrain roughness analysis: for every wind sector, the roughness
// categories the wind crosses on its way to the site, as segments with the
// distance (km) at which each ends, from the 1-km map near the site (to
// 50 km) and a 4-km map built from the 1-km and 10-km maps (to 200 km).
// The analysis is a sequence of stages that a window can show one at a time;
// run unattended it shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "windengine/mapdata.h"
#include "windengine/records.h"

namespace windengine {

constexpr int kRings = 51;  // rings 0..50 of the 100 x 100 maps

using RingProfile = std::array<std::array<float, kRings>, kSectors>;
using SegmentCats = std::array<std::array<std::uint8_t, kRings>, kSectors>;
using SegmentEnds = std::array<std::array<float, kRings>, kSectors>;

// What the site build takes over, sector by sector: segments 0..Counts[s].
struct TFetchRecord {
  std::uint8_t Square = kNoSquareIndex;
  std::int16_t Easting = 0, Northing = 0;  // 100-m units, as passed
  PerSector<std::uint8_t> Counts{};
  SegmentCats Cats{};
  SegmentEnds Ends{};
  bool operator==(const TFetchRecord&) const = default;
  static constexpr std::uint8_t kNoSquareIndex = 53;
};

// The analysis's settings and working data, one set for the process.
struct RoughnessState {
  std::uint8_t MaxChanges = 14;  // the site build sets 19; at least 3
  bool AutoSite = false;         // run unattended and adopt (or cancel) by itself
  std::uint16_t Tick = 500;      // ms of pause after each display stage
  std::int16_t RoughStatus = 0;  // 0 good, 10 near map, 20..80 the stage that failed
  RingProfile NearProfile{}, FarProfile{};
  PerSector<std::uint8_t> ChangeCount{};  // a sector has ChangeCount + 1 segments
  SegmentCats ChangeCats{};
  SegmentEnds ChangeDists{};  // far end of segment j, km; the last ends at 200
  // The location being analysed: square index, 100-m units in the square.
  std::uint8_t Square = TFetchRecord::kNoSquareIndex;
  std::int16_t Easting = 0, Northing = 0;
};

RoughnessState& Roughness();

void SetAutoSite(bool flag);
void SetMaxChanges(int n);  // held to at least 3
void SetTick(int ms);       // held to 0..65535

// ---- the steps of the analysis, each usable on its own

// Map characters "0".."5" to their numbers; false (the map unchanged from
// the first bad cell on) when a byte is no category.
bool FromDigits(KmTile& map);
void ToDigits(KmTile& map);
// Mean category by sector and ring of a map of numbers (site in cell
// (50, 50)), smoothed beyond ring 10.
RingProfile RingProfileOf(const KmTile& numbers);
// The 4-km map 200 km either side of the site (e, n: km in its square), of
// characters. False when the 10-km map could not be read or a 1-km byte is
// no category (the map is built as far as it goes).
bool FarFieldMap(KmTile& map, int square, int e, int n);
// Sector s's segments from the two profiles into ChangeCount, ChangeCats
// and ChangeDists.
void CombineChanges(int s);
// Removes sector s's segments shorter than `threshold` of their start
// distance until none is left.
void DiscardChanges(int s, float threshold);
void RemoveSegment(int s, int b);
// Discards with a threshold rising from 0.2 by 0.05 a pass until sector s
// has fewer than MaxChanges changes (at least one pass).
void ReduceChanges(int s);

// ---- map colours (shared with the map pickers)

struct MapRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const MapRgb&) const = default;
};
// kind 0 roughness categories, 1 topography, 2 land / sea / town.
MapRgb MapColour(int value, int kind);
// The value a map byte stands for in a kind: its character less "0" (kinds
// 0 and 2) or less 40 (kind 1), as a byte.
std::uint8_t MapValue(std::uint8_t byte, int kind);

// ---- the run, stage by stage

enum class RoughEvent {
  NearMap,             // the near map was built (its characters)
  NearRings,           // the near map turned into numbers and profiled
  NearProfile,         // the near profile to show
  FarMap,              // the far map was built
  FarRings,            // the far map profiled
  FarProfile,          // the far profile to show
  AllChanges,          // every change combined
  SignificantChanges,  // what is left after discarding
  Finished,            // status "Completed" or "ERROR : n"
};

struct RoughStep {
  RoughEvent event;
  std::string status;  // the status line after the stage
  bool pause = false;  // the stage is one to look at: wait Tick ms after it
  bool failed = false;  // the stage failed (and reported); only Finished follows
};

// One run of the analysis for a location (square index, 100-m units). Open
// builds the near map; then Announce gives the status text of the coming
// stage and Next runs it, until Next returns the Finished step. A window
// shows each step; an unattended run just steps through.
class RoughnessAnalysis {
 public:
  RoughnessAnalysis(int square, int easting, int northing);

  RoughStep Open();
  // The status text shown while the next stage runs; empty when none.
  std::string Announce() const;
  RoughStep Next();
  bool Finished() const { return stage_ > kLastStage; }

  const KmTile& NearMap() const { return near_; }  // characters until NearRings
  const KmTile& FarMap() const { return far_; }
  int Status() const { return Roughness().RoughStatus; }
  // Site position in its square, km (what the grid lines are drawn for).
  int SiteKmEast() const { return easting_ / 10; }
  int SiteKmNorth() const { return northing_ / 10; }

  // The window's two ways out; each gives the modal result.
  int Adopt();   // RoughStatus + 1 (the result is kept for getGBfetches)
  int Cancel();  // RoughStatus + 2

 private:
  static constexpr int kLastStage = 8;
  int square_, easting_, northing_;
  int stage_ = 1;
  KmTile near_{}, far_{};
};

// Runs the analysis without showing anything, adopting when it succeeds and
// cancelling when it fails; the modal result.
int RunRoughnessUnattended(int square, int easting, int northing);

// The window the analysis is shown in: given the analysis, shows it modally
// and returns the modal result. Registered by the engine's window library;
// without one every run is unattended.
using RoughnessWindow = std::function<int(RoughnessAnalysis&)>;
void SetRoughnessWindow(RoughnessWindow window);

// Analyses a location and fills the record. 1: adopted (record filled,
// ErrorCode 0); 2: cancelled (ErrorCode 0, record untouched); any other
// result is a failure, reported, with ErrorCode set to it.
std::int16_t getGBfetches(TFetchRecord& record, int square, int easting, int northing);

}  // namespace windengine
