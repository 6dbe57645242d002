// The lists of heights and diagonals the wind application reports for: their
// stored text (the count, then the values, comma-separated), the marker
// editor's logarithmic scroll scale, and the list editor's lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerix3 {

using HaList = std::vector<float>;

HaList DefaultHeights();    // 2, 5, 10, 15, 20, 30, 50, 100
HaList DefaultDiagonals();  // 5, 20, 50
inline constexpr const char* kDefaultHeightsText = "8,2,5,10,15,20,30,50,100";
inline constexpr const char* kDefaultDiagonalsText = "3,5,20,50";
inline constexpr std::size_t kMaxListText = 255;

// A line read as a decimal number: optional leading blanks, an optional
// sign, digits with an optional point and fraction, an optional exponent,
// nothing else. A point is the only decimal mark.
std::optional<double> ReadDecimal(std::string_view line);

// A line read as a list value: nothing when it is not a number, is 0 or
// less, or would not read back from the list's text (below 0.05, which the
// text's one decimal makes 0, or beyond the range of a single).
std::optional<float> ReadListValue(std::string_view line);

// A stored text as a list, sorted: nothing when the count is not a number,
// when it does not match the values, or when a value does not read as a
// list value.
std::optional<HaList> ParseList(std::string_view text);

// A value as the lists write it: four significant digits, one decimal,
// a point whatever the locale.
std::string ValueText(float v);

// The stored text of a list: the count and the values. A list too long for
// the 255 characters keeps its first values, with the count to match, so
// the text never ends inside a value.
std::string ListText(const HaList& list);

// Ascending; equal values keep their order.
void SortAscending(HaList& list);

// The marker editor's scroll bar: positions 0..1000 across 1..1000 m on a
// logarithmic scale, rounded by size (whole metres from 100, halves from
// 30, fifths from 10, tenths below).
float ScrollValue(int position);
int ScrollPosition(float value);

// The list editor's lines as a list: lines that do not read as list values
// are dropped; an empty result is the single value `fallback`.
HaList ListFromLines(const std::vector<std::string>& lines, float fallback);

}  // namespace aerix3
