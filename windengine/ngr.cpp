/*
 * Translates between square letters, square indices and 100-km grid positions, and reads and
 * writes site references built from them. Two constant tables that share one index hold the data,
 * and SquareAt searches by position through a reverse table derived from them. ParseNGR
 * upper-cases its text, then relies on IsGridSquare before GridSquareIndex, because the latter
 * cannot report an unknown pair.
 */
#include "windengine/ngr.h"

#include <cctype>

namespace windengine {

const std::array<const char*, kSquareCount> GridSquares = {
    "SV", "SW", "SX", "SY", "SZ", "TV", "SR", "SS", "ST", "SU", "TQ", "TR", "SM", "SN",
    "SO", "SP", "TL", "TM", "SH", "SJ", "SK", "TF", "TG", "SC", "SD", "SE", "TA", "NW",
    "NX", "NY", "NZ", "NR", "NS", "NT", "NU", "NL", "NM", "NN", "NO", "NF", "NG", "NH",
    "NJ", "NK", "NA", "NB", "NC", "ND", "HY", "HZ", "HT", "HU", "HP"};

// Entry i belongs to the letters at entry i of GridSquares: index 10 is "TQ" at 5, 1. A change to
// one table needs the same change in the other.
const std::array<SquarePos, kSquareCount> SquareOrigin = {{
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
    {6, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3},
    {6, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {1, 6}, {2, 6},
    {3, 6}, {4, 6}, {0, 7}, {1, 7}, {2, 7}, {3, 7}, {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8},
    {0, 9}, {1, 9}, {2, 9}, {3, 9}, {3, 10}, {4, 10}, {3, 11}, {4, 11}, {4, 12}}};

namespace {

std::array<std::array<std::uint8_t, 7>, 13> BuildSquareAt() {
  std::array<std::array<std::uint8_t, 7>, 13> at{};
  // Index 0 is a real square, so empty positions need kNoSquare; left at zero they would read as
  // "SV".
  for (auto& row : at) row.fill(kNoSquare);
  for (int i = 0; i < kSquareCount; ++i) at[SquareOrigin[i].n][SquareOrigin[i].e] = std::uint8_t(i);
  return at;
}

// Exactly three decimal digits: signs and blanks must not shift a site.
bool ThreeDigits(std::string_view group, std::int16_t& value) {
  // On any failure value is left untouched, which is how ParseNGR's -1 survives.
  if (group.size() != 3) return false;
  int v = 0;
  for (char c : group) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = std::int16_t(v);
  return true;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, which a plain char above 127 may
  // become.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::uint8_t SquareAt(int eIndex, int nIndex) {
  static const auto at = BuildSquareAt();
  if (eIndex < 0 || eIndex > 6 || nIndex < 0 || nIndex > 12) return kNoSquare;
  return at[nIndex][eIndex];
}

std::string SquareLetters(int square) {
  if (square < 0 || square >= kSquareCount) return "";
  return GridSquares[square];
}

bool IsGridSquare(std::string_view text) {
  const std::string pair = Upper(text.substr(0, 2));
  for (const char* code : GridSquares)
    if (pair == code) return true;
  return false;
}

std::uint8_t GridSquareIndex(std::string_view text) {
  const std::string_view pair = text.substr(0, 2);
  for (int i = 0; i < kSquareCount; ++i)
    if (pair == GridSquares[i]) return std::uint8_t(i);
  // An unknown or lower-case pair gives 0, the same as "SV", so test with IsGridSquare and pass
  // capitals.
  return 0;
}

int ParseNGR(std::string_view reference, std::uint8_t& square, std::int16_t& easting, std::int16_t& northing) {
  const std::string ref = Upper(reference.substr(0, 8));
  square = kNoSquare;
  easting = -1;
  northing = -1;
  // Only blanks may follow: a ten-figure reference read as its first eight
  // characters would land kilometres from the place meant.
  const bool tail = reference.size() > 8 && reference.find_first_not_of(' ', 8) != std::string_view::npos;
  if (ref.size() != 8 || tail) return 3;
  if (!IsGridSquare(ref)) return 2;
  // Set before the digits are checked, so code 1 comes back with a valid square: "TQ30A802" gives
  // square 10 and easting -1.
  square = GridSquareIndex(ref);
  if (!ThreeDigits(std::string_view(ref).substr(2, 3), easting)) return 1;
  if (!ThreeDigits(std::string_view(ref).substr(5, 3), northing)) return 1;
  return 0;
}

std::string FormatNGR(int square, int easting, int northing) {
  auto padded = [](int v) {
    std::string s = std::to_string(v);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
  };
  // Zeros keep the digit groups aligned: square 10 with 5 and 80 becomes "TQ005080". An invalid
  // square contributes no letters.
  return (SquareLetters(square) + padded(easting) + padded(northing)).substr(0, 8);
}

}  // namespace windengine
