// The site file (INI text, ".Kwo"), the engine's settings file
// "defaults.ini" and the engine data folder.
#pragma once

#include <string>

#include "windengine/records.h"

namespace windengine {

constexpr const char* kDefaultsFile = "defaults.ini";

// Loads a site file into the current site (and its distances) only when the
// whole file read; false, reported, for a missing or unreadable file, one
// without [Site parameters] "SiteID", or a bad value.
bool ReadKwo(const std::string& path);
// Writes the current site into a site file, keeping the file's other
// content; a reference put on the site is then the site's own.
bool WriteArx(const std::string& path);
// Reads "defaults.ini" from the data folder; false when it is missing or
// cannot be read. *holdsSettings tells whether the file read held any of
// its settings.
bool LoadDefaults(bool* holdsSettings = nullptr);
// The engine data folder; also makes its writable counterpart the
// topography cache's folder.
std::string GetDataPath();

// The first category or fetch that keeps the site's terrain from being
// read, written or calculated (SectorTerrainFault), named as the reader
// names a value of the file and as a failed write says it
// ("[Fetches] 3=\"-1,200,...\": \"-1\" is below 0"); "" when every
// sector's terrain is sound.
std::string TerrainRefusal(const TSiteRecord& site);
// Fetch k of sector s named the same way, with why it is refused.
std::string FetchRefusal(const TSiteRecord& site, int s, int k, const std::string& why);

// The texts of one fetch-step list ("2,0,0", "0.1,200,200").
std::string FormatCategoryList(const PerStep<std::uint8_t>& categories, int s);
std::string FormatFetchList(const PerStep<float>& fetches, int s);

}  // namespace windengine
