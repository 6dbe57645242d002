// National Grid references: the 53 covered 100-km squares and the
// 8-character references ("TQ301802") that name every site.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace windengine {

constexpr int kSquareCount = 53;
constexpr std::uint8_t kNoSquare = 53;

// Square index order is the record key of every map file: never reorder.
extern const std::array<const char*, kSquareCount> GridSquares;

struct SquarePos {
  std::uint8_t e;  // 100-km easting index 0..6
  std::uint8_t n;  // 100-km northing index 0..12
};
extern const std::array<SquarePos, kSquareCount> SquareOrigin;

// The square index at a 100-km position, kNoSquare outside the covered area.
std::uint8_t SquareAt(int eIndex, int nIndex);

// The two letters of a square, "" for an index past 52.
std::string SquareLetters(int square);

bool IsGridSquare(std::string_view text);
std::uint8_t GridSquareIndex(std::string_view text);

// 0 accepted, 1 a digit group is not three decimal digits, 2 not a covered
// square, 3 not 8 characters (blanks may follow). Failure values: square 53, easting and
// northing -1.
int ParseNGR(std::string_view reference, std::uint8_t& square, std::int16_t& easting, std::int16_t& northing);
std::string FormatNGR(int square, int easting, int northing);

}  // namespace windengine
