/*
 * Fetches wind speeds, category bytes and topography bytes for grid squares from fixed-layout map
 * files, opening the file again on each read. A reader forms its path from the engine's
 * DataFolder, clears ErrorCode, checks that the file exists and reports a failure through
 * MapFailure, so the folder must be set beforehand and the code read before the next call.
 * CentreCKmBytes combines the pieces: GBCkmBytes supplies the squares, UK10Cat the coarse
 * categories where no square exists, and ShiftCopy lays each tile into the window. The speed table
 * is text, which ENukV50 parses through CsvTextFile.
 */
#include "windengine/mapdata.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/apppath.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"

namespace windengine {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The error_code overload makes a failed lookup count as false instead of throwing; a directory of
// that name is not accepted either.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// No slash is inserted here, so DataFolder must already end in one, as SetMapDataPath ensures.
std::string DataPath(const char* name) { return Engine().DataFolder + name; }

// The reader pattern's first steps: code 0, then the bounds.
bool InBounds(const char* reader, int easting, int northing, int bound) {
  EngineState& engine = Engine();
  engine.ErrorCode = 0;
  // Easting is tested first, so when both are out of range the code is 21 and northing is not
  // mentioned.
  if (easting < 0 || easting >= bound) {
    engine.ErrorCode = 21;
    MapError(std::string(reader) + ": Easting=" + std::to_string(easting) + " out of bounds");
    return false;
  }
  if (northing < 0 || northing >= bound) {
    engine.ErrorCode = 22;
    MapError(std::string(reader) + ": Northing=" + std::to_string(northing) + " out of bounds");
    return false;
  }
  return true;
}

// The basic wind speeds of both maps lie near 20 to 32 m/s over the whole
// grid; a value far outside that range is a damaged file, never a speed.
constexpr float kLeastMapSpeed = 10.0f;
constexpr float kMostMapSpeed = 60.0f;

// NaN fails both comparisons and is therefore refused like any speed outside the range.
bool PlausibleSpeed(float v) { return v >= kLeastMapSpeed && v <= kMostMapSpeed; }

// Reads record `record` of a file of fixed records; false on a short read.
bool ReadRecord(std::ifstream& in, std::size_t recordSize, std::size_t record, char* buffer) {
  in.seekg(std::streamoff(recordSize * record));
  if (!in) return false;
  in.read(buffer, std::streamsize(recordSize));
  // A seek beyond the end of a file can succeed, so the byte count is what reveals a missing or
  // cut-off record.
  return in.gcount() == std::streamsize(recordSize);
}

}  // namespace

void MapFailure(std::uint16_t code, const std::string& message) {
  Engine().ErrorCode = code;
  MapError(message);
}

void InvalidMapValue(const std::string& reader, const std::string& path) {
  MapFailure(10, reader + ": invalid value in " + path);
}

// The offsets move the map's south-west corner to index 0: e10 = -7 and n10 = 3 select column 13
// of row 43. The result is a character byte, not a category number, so it still has to go through
// CategoryOfByte.
std::uint8_t UK10CatCell(const NationalCategoryMap& map, int e10, int n10) {
  const int row = n10 + 40, column = e10 + 20;
  if (row < 0 || row >= 170 || column < 0 || column >= 110) return '0';
  return map[std::size_t(row)][std::size_t(column)];
}

// '3' gives 3, but the number 3 gives kNoCategory, so a value must not be converted twice.
std::uint8_t CategoryOfByte(std::uint8_t byte) { return byte >= '0' && byte <= '5' ? std::uint8_t(byte - '0') : kNoCategory; }

// ---------------------------------------------------------------- folders

bool SetMapDataPath(const std::string& path) {
  try {
    // The folder itself is not checked; a wrong one shows up only when a reader reports code 23.
    Engine().DataFolder = WithSlash(path);
    return true;
  } catch (...) {
    return false;
  }
}

std::string SampleEngineDataFolder() { return WithSlash(platform::JoinPath(platform::AppPath(), "enginedata")); }

std::string EngineDataFolder() {
  const char* over = std::getenv("AERIX_DATA_DIR");
  // An empty variable counts as unset. A non-empty one wins without any test that the map files
  // are there.
  if (over && *over) return WithSlash(over);
  const std::string user = UserEngineDataFolder();
  if (Exists(user + kBsSpeedFile)) return user;
  const std::string sample = SampleEngineDataFolder();
  if (Exists(sample + kBsSpeedFile)) return sample;
  return user;
}

// ---------------------------------------------------------------- CSV text

void AssignCsvLine(CsvTextFile& file, std::string& variable, char separator) {
  // Only the address is kept, so the string must outlive the stream and stay in place while it is
  // used.
  file.text_ = &variable;
  file.separator_ = separator;
  file.pos_ = 0;
}

void CsvTextFile::Reset() { pos_ = 0; }
void CsvTextFile::Rewrite() {
  if (text_) text_->clear();
  pos_ = 0;
}
void CsvTextFile::Append() { pos_ = text_ ? text_->size() : 0; }
void CsvTextFile::Write(const std::string& text) {
  if (!text_) throw std::runtime_error("file not assigned");
  // Text goes to the end of the string wherever the read position stands, and that position does
  // not move, so text written after Append can be read next.
  text_->append(text);
}

// A run of separators and blanks is skipped as one, so "1,,2" yields two tokens, not three with an
// empty middle one. The position stops on the break after the token, which the next call skips.
std::string CsvTextFile::NextToken() {
  if (!text_) throw std::runtime_error("file not assigned");
  const std::string& s = *text_;
  auto isBreak = [&](char c) { return c == separator_ || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (pos_ < s.size() && isBreak(s[pos_])) ++pos_;
  const std::size_t start = pos_;
  while (pos_ < s.size() && !isBreak(s[pos_])) ++pos_;
  if (start == pos_) throw std::runtime_error("read past end");
  return s.substr(start, pos_ - start);
}

double CsvTextFile::ReadReal() {
  const std::string token = NextToken();
  double v = 0;
  const char* first = token.data();
  // from_chars accepts a minus sign but no plus, so a plus is stepped over first.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, token.data() + token.size(), v);
  // The number must fill the whole token; "12x" throws rather than reading as 12. The token has
  // been consumed by then, so a further read goes on with the next field.
  if (ec != std::errc() || end != token.data() + token.size()) throw std::runtime_error("invalid number " + token);
  return v;
}

long CsvTextFile::ReadInteger() {
  const std::string token = NextToken();
  long v = 0;
  const char* first = token.data();
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, token.data() + token.size(), v);
  // A fraction is refused too: for "12.5" parsing stops at the point, short of the token's end.
  if (ec != std::errc() || end != token.data() + token.size()) throw std::runtime_error("invalid integer " + token);
  return v;
}

// Moves the position over the breaks it finds, which loses nothing because NextToken would skip
// them as well. With no string assigned it reports the end.
bool CsvTextFile::SeekEof() {
  if (!text_) return true;
  const std::string& s = *text_;
  while (pos_ < s.size() &&
         (s[pos_] == separator_ || s[pos_] == ' ' || s[pos_] == '\t' || s[pos_] == '\r' || s[pos_] == '\n'))
    ++pos_;
  return pos_ >= s.size();
}

// ---------------------------------------------------------------- readers

float ENukV50(int square, int easting10, int northing10) {
  if (!InBounds("ENukV50", easting10, northing10, 10)) return kNoWindSpeed;
  const std::string path = DataPath(kEnSpeedFile);
  if (!Exists(path)) {
    MapFailure(23, "ENukV50: Path not found - " + path);
    return kNoWindSpeed;
  }
  float value = 0;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("open");
    // One line per 10-km easting step, with 120 northing values in each. All 70 lines are parsed
    // for a single value, so a bad number anywhere in the table fails the call.
    std::vector<std::array<float, 120>> table(70);
    for (auto& row : table) {
      std::string line;
      if (!std::getline(in, line)) throw std::runtime_error("short file");
      line += ",";
      CsvTextFile csv;
      AssignCsvLine(csv, line, ',');
      csv.Reset();
      for (float& v : row) v = float(csv.ReadReal());
    }
    // Rows and fields past the table are read failures, not range errors.
    if (square < 0 || square >= kSquareCount) throw std::out_of_range("square");
    // Square 10 (TQ) lies at 5, 1, so easting10 3 and northing10 8 give x = 53 and y = 18.
    const int x = 10 * SquareOrigin[square].e + easting10;
    const int y = 10 * SquareOrigin[square].n + northing10;
    // Easting indices end at 6, so x stays within 69; y passes 119 for the square in the
    // northernmost row, index 12, which therefore ends in code 24.
    if (x >= 70 || y >= 120) throw std::out_of_range("index");
    value = table[std::size_t(x)][std::size_t(y)];
  } catch (...) {
    MapFailure(24, "ENukV50: Failed read from " + path);
    return kNoWindSpeed;
  }
  // 0 marks a cell without an EN speed, which the site build reports.
  if (value != 0 && !PlausibleSpeed(value)) {
    InvalidMapValue("ENukV50", path);
    return kNoWindSpeed;
  }
  return value;
}

float GBV50(int square, int easting10, int northing10) {
  if (!InBounds("GBV50", easting10, northing10, 10)) return kNoWindSpeed;
  const std::string path = DataPath(kBsSpeedFile);
  if (!Exists(path)) {
    MapFailure(23, "GBV50: Path not found - " + path);
    return kNoWindSpeed;
  }
  std::ifstream in(path, std::ios::binary);
  char record[200];
  // Squares start at record 1, so square 0 begins at byte 200 and square 10 at byte 2200. The
  // range test has to come before the conversion to an unsigned type.
  if (!in || square < 0 || square >= kSquareCount || !ReadRecord(in, 200, std::size_t(square) + 1, record)) {
    MapFailure(24, "GBV50: Failed read from " + path);
    return kNoWindSpeed;
  }
  const int entry = 10 * northing10 + easting10;
  // Going through unsigned char prevents sign extension, which would let a low byte of 0x80 or
  // more overwrite the high byte in the OR below.
  const auto lo = static_cast<unsigned char>(record[2 * entry]);
  const auto hi = static_cast<unsigned char>(record[2 * entry + 1]);
  const auto stored = static_cast<std::int16_t>(std::uint16_t(lo | (hi << 8)));
  // Speeds are stored in tenths: the bytes E6 00 form 230, which is 23.0 m/s. Unlike in ENukV50, a
  // stored 0 is refused by the test below.
  const float value = float(stored) / 10.0f;
  if (!PlausibleSpeed(value)) {
    InvalidMapValue("GBV50", path);
    return kNoWindSpeed;
  }
  return value;
}

namespace {

// One square's tile as stored, without checking its values; the path read
// goes to `path`.
bool ReadKmTile(KmTile& buffer, int kind, int square, std::string& path) {
  Engine().ErrorCode = 0;
  path = DataPath(kind == 1 ? kTopographyFile : kCategoryFile);
  if (!Exists(path)) {
    MapFailure(23, "GBCkmBytes: " + path + " not found");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MapFailure(10, "GBCkmBytes: " + path + " reset error");
    return false;
  }
  std::vector<char> record(10000);
  if (square < 0 || square >= kSquareCount || !ReadRecord(in, 10000, std::size_t(square) + 1, record.data())) {
    MapFailure(24, "GBCkmBytes: " + path + " read failure");
    return false;
  }
  // The tile is filled only after the full record has arrived, so a failed read leaves the
  // caller's buffer as it was.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) buffer[std::size_t(y)][std::size_t(x)] = std::uint8_t(record[std::size_t(100 * y + x)]);
  return true;
}

// Topography values 0..215 are stored as 40 + value; a byte below 40, like
// a category byte outside "0".."5", is a damaged file.
bool KmByteInRange(std::uint8_t byte, int kind) { return kind == 1 ? byte >= 40 : CategoryOfByte(byte) != kNoCategory; }

}  // namespace

bool GBCkmBytes(KmTile& buffer, int kind, int square) {
  std::string path;
  if (!ReadKmTile(buffer, kind, square, path)) return false;
  // The tile is checked after it has been copied, so after a refusal with code 10 the buffer holds
  // the damaged data and must not be used.
  for (const auto& row : buffer)
    for (std::uint8_t byte : row)
      if (!KmByteInRange(byte, kind)) {
        InvalidMapValue("GBCkmBytes", path);
        return false;
      }
  return true;
}

std::uint8_t GBCat(int square, int easting, int northing) {
  if (!InBounds("GBCat", easting, northing, 100)) return kNoCategory;
  auto tile = std::make_unique<KmTile>();
  // Only the site's own cell is converted, and a byte there that is no
  // category has a message of its own.
  std::string path;
  if (!ReadKmTile(*tile, 0, square, path)) {
    // Code 25 replaces whichever code ReadKmTile set; the cause remains only in the message
    // already reported.
    Engine().ErrorCode = 25;
    return kNoCategory;
  }
  const std::uint8_t byte = (*tile)[std::size_t(northing)][std::size_t(easting)];
  const std::uint8_t category = CategoryOfByte(byte);
  if (category == kNoCategory) {
    MapFailure(10, "GBCat: Failed to read category at " + SquareLetters(square) + std::to_string(100 * easting + northing));
    return kNoCategory;
  }
  return category;
}

bool UK10Cat(NationalCategoryMap& buffer) {
  Engine().ErrorCode = 0;
  const std::string path = DataPath(kNationalCategoryFile);
  if (!Exists(path)) {
    MapFailure(23, "UK10Cat: " + Engine().DataFolder + kNationalCategoryFile + " not found");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MapFailure(10, "UK10CAT: File reset failure");
    return false;
  }
  std::string line;
  // The heading, then 170 rows from the north; a short row is a read failure.
  bool ok = bool(std::getline(in, line));
  for (int k = 1; ok && k <= 170; ++k) {
    ok = bool(std::getline(in, line));
    if (!ok) break;
    // The file is opened in binary mode, so a CR LF line end may leave its CR here, and it must
    // not count towards the 110 columns.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 110) {
      ok = false;
      break;
    }
    // The file runs from north to south and the buffer from south to north: k = 1 fills row 169
    // and k = 170 fills row 0. Characters past column 110 are ignored.
    for (int c = 0; c < 110; ++c) buffer[std::size_t(170 - k)][std::size_t(c)] = std::uint8_t(line[std::size_t(c)]);
  }
  if (!ok) {
    MapFailure(24, "UK10CAT: File read failure");
    return false;
  }
  for (const auto& row : buffer)
    for (std::uint8_t byte : row)
      if (CategoryOfByte(byte) == kNoCategory) {
        InvalidMapValue("UK10Cat", path);
        return false;
      }
  return true;
}

// Window cell (x, y) takes tile cell (x + dx, y + dy). With dx = 30, columns 0 to 69 receive tile
// columns 30 to 99, and columns 70 to 99 keep what they held, which lets several calls build up
// one window.
void ShiftCopy(int dx, int dy, const KmTile& tile, KmTile& window) {
  for (int y = 0; y < 100; ++y) {
    const int sy = y + dy;
    if (sy < 0 || sy > 99) continue;
    for (int x = 0; x < 100; ++x) {
      const int sx = x + dx;
      if (sx < 0 || sx > 99) continue;
      window[std::size_t(y)][std::size_t(x)] = tile[std::size_t(sy)][std::size_t(sx)];
    }
  }
}

bool CentreCKmBytes(KmTile& window, int kind, int square, int easting, int northing) {
  Engine().ErrorCode = 0;
  // '(' is byte 40, the stored form of topography value 0. Cells that no tile reaches keep this
  // filling, so it must be in place before the first ShiftCopy.
  const std::uint8_t empty = kind == 1 ? '(' : '0';
  for (auto& row : window) row.fill(empty);
  auto tile = std::make_unique<KmTile>();
  if (!GBCkmBytes(*tile, kind, square)) {
    MapError("CentreCKmBytes: GBCkmBytes failed on " + SquareLetters(square));
    return false;
  }
  // The shift puts the site's own cell at window position (50, 50).
  ShiftCopy(easting - 50, northing - 50, *tile, window);

  // GBCkmBytes has already refused a square outside the table, so these lookups stay in range.
  const int x0 = SquareOrigin[std::size_t(square)].e, y0 = SquareOrigin[std::size_t(square)].n;
  // The window overlaps only the neighbours on the site's nearer side. At exactly 50 there is no
  // overlap and the shift of 100 copies nothing, yet the neighbour is still read and can fail the
  // call.
  const int x1 = easting > 50 ? x0 + 1 : x0 - 1;
  const int y1 = northing > 50 ? y0 + 1 : y0 - 1;
  const int visits[3][2] = {{x0, y1}, {x1, y1}, {x1, y0}};
  std::unique_ptr<NationalCategoryMap> national;
  for (const auto& v : visits) {
    const int xn = v[0], yn = v[1];
    // For easting 80 the eastern neighbour gets dx = -100 + 30 = -70, so its columns 0 to 29 fill
    // window columns 70 to 99, just where the site's own square stopped.
    const int dx = 100 * (x0 - xn) + easting - 50, dy = 100 * (y0 - yn) + northing - 50;
    const std::uint8_t sq = SquareAt(xn, yn);
    if (sq != kNoSquare) {
      if (!GBCkmBytes(*tile, kind, sq)) {
        MapError("CentreCKmBytes: GBCkmBytes failed on " + SquareLetters(sq));
        return false;
      }
      ShiftCopy(dx, dy, *tile, window);
    } else if (kind == 0 && xn >= -20 && xn <= 8 && yn >= -40 && yn <= 12) {
      // Loaded at the first position that needs it and reused for the remaining ones. Topography
      // has no such substitute and keeps its filling there.
      if (!national) {
        national = std::make_unique<NationalCategoryMap>();
        if (!UK10Cat(*national)) {
          MapError("CentreCKmBytes: UK10Cat failed");
          return false;
        }
      }
      // Each 10-km cell is spread over 10 x 10 cells of 1 km, so the result has the same layout as
      // a square's tile and can be shifted alike.
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
          (*tile)[std::size_t(y)][std::size_t(x)] = UK10CatCell(*national, 10 * xn + x / 10, 10 * yn + y / 10);
      ShiftCopy(dx, dy, *tile, window);
    }
  }
  return true;
}

}  // namespace windengine
