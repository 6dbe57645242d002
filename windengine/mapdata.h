// The national map data files of the engine data folder and their readers.
// Every reader sets ErrorCode, reports through the error sink and returns a
// failure value instead of raising.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "windengine/datafolder.h"

namespace windengine {

constexpr float kNoWindSpeed = -999.9f;
constexpr std::uint8_t kNoCategory = 255;

constexpr const char* kBsSpeedFile = "UKV50.ZEF";
constexpr const char* kEnSpeedFile = "ENUKV.CSV";
constexpr const char* kCategoryFile = "GBBCAT.ZEF";
constexpr const char* kTopographyFile = "GBBTOP.ZEF";
constexpr const char* kNationalCategoryFile = "UK10CAT.ZEF";
constexpr const char* kTerrainHeightFile = "OSUDD.ZEF";

// 100 x 100 cells of 1 km, [northing][easting].
using KmTile = std::array<std::array<std::uint8_t, 100>, 100>;
// The 10-km map: 170 rows (row 0 = northing index -40) of 110 columns
// (column 0 = easting index -20).
using NationalCategoryMap = std::array<std::array<std::uint8_t, 110>, 170>;

// ---- data folder and special folders

// DataFolder := path with '/' appended when missing.
bool SetMapDataPath(const std::string& path);

// The sample data set copied beside the programs.
std::string SampleEngineDataFolder();
// The folder the engine starts on: $AERIX_DATA_DIR when set; else the user
// folder once it holds "UKV50.ZEF"; else the sample set beside the programs
// when that holds it; else the user folder. Always ends with '/'.
std::string EngineDataFolder();

// ---- comma-separated text over a string

// A text stream over a string variable: every separator character counts as
// a line end, so successive numeric reads return the fields of a line.
class CsvTextFile {
 public:
  void Reset();    // read from the start of the string
  void Rewrite();  // clear the string, write to it
  void Append();   // write at the string's end
  // Next number; throws std::runtime_error at the end or on a non-number.
  double ReadReal();
  long ReadInteger();
  bool SeekEof();  // only blanks and line ends remain
  void Write(const std::string& text);

 private:
  friend void AssignCsvLine(CsvTextFile& file, std::string& variable, char separator);
  std::string NextToken();
  std::string* text_ = nullptr;
  char separator_ = ',';
  std::size_t pos_ = 0;
};

void AssignCsvLine(CsvTextFile& file, std::string& variable, char separator);

// ---- readers (square index of the grid; eastings and northings in the square)

float ENukV50(int square, int easting10, int northing10);
float GBV50(int square, int easting10, int northing10);
std::uint8_t GBCat(int square, int easting, int northing);
bool UK10Cat(NationalCategoryMap& buffer);
// The category byte ('0'..'5') of the 10-km cell at easting and northing
// indices e10, n10 (10-km units from the grid's origin); '0' (sea) outside
// the map.
std::uint8_t UK10CatCell(const NationalCategoryMap& map, int e10, int n10);
// Category 0..5 of a map byte '0'..'5'; kNoCategory for any other byte, which
// would index past the obstruction and roughness tables.
std::uint8_t CategoryOfByte(std::uint8_t byte);
// How every map reader fails: ErrorCode set to `code`, the message logged.
void MapFailure(std::uint16_t code, const std::string& message);
// Code 10: the file at `path` holds a value its map cannot hold, a damaged
// file; `reader` names the reading function in the message.
void InvalidMapValue(const std::string& reader, const std::string& path);
// kind 1 reads the topography file, every other kind the category file. A
// tile with a byte outside its map's values (a category other than "0".."5",
// a topography byte below 40) is refused with code 10, as UK10Cat refuses a
// 10-km cell that is no category.
bool GBCkmBytes(KmTile& buffer, int kind, int square);
// A 100 x 100 km window centred on cell (easting, northing) of the square.
bool CentreCKmBytes(KmTile& window, int kind, int square, int easting, int northing);
void ShiftCopy(int dx, int dy, const KmTile& tile, KmTile& window);

}  // namespace windengine
