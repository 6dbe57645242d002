/*
 * Reads, writes and sorts the lists of heights and diagonals and converts between scroll positions
 * and metres. ReadDecimal is the base of all reading; ReadListValue narrows it to values a list
 * may hold, and ParseList and ListFromLines build sorted lists from those.
 */
#include "windhosts/aerix3/halists.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/numtext.h"
#include "windengine/numbers.h"

namespace aerix3 {

HaList DefaultHeights() { return {2, 5, 10, 15, 20, 30, 50, 100}; }
HaList DefaultDiagonals() { return {5, 20, 50}; }

std::optional<double> ReadDecimal(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i, ++digits;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (digits == 0) return std::nullopt;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
    // An "e" without digits after it, as in "2e", spoils the whole line.
    if (j == expStart) return std::nullopt;
    i = j;
  }
  if (i != line.size()) return std::nullopt;
  // from_chars: a point whatever the locale the program runs in.
  const char* first = line.data() + start;
  // from_chars accepts a minus but not a plus, so the plus is stepped over.
  if (*first == '+') ++first;
  double v = 0;
  const auto [end, ec] = std::from_chars(first, line.data() + line.size(), v);
  if (ec != std::errc() || end != line.data() + line.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<float> ReadListValue(std::string_view line) {
  const auto v = ReadDecimal(line);
  // The upper bound is tested before the cast, because converting a double beyond the float range
  // is undefined.
  if (!v || !(*v > 0) || *v > std::numeric_limits<float>::max()) return std::nullopt;
  const float value = float(*v);
  // The value as the list will store it must read back as one.
  const auto stored = ReadDecimal(ValueText(value));
  if (!stored || !(*stored > 0) || *stored > std::numeric_limits<float>::max()) return std::nullopt;
  return value;
}

std::optional<HaList> ParseList(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const auto count = ReadDecimal(fields[0]);
  // "3,5,20,50" has four fields, so the count must be 3. An empty text fails as it has no count,
  // while "0" gives an empty list.
  if (!count || *count != std::floor(*count) || *count < 0 || *count != double(fields.size() - 1)) return std::nullopt;
  HaList list;
  for (std::size_t k = 1; k < fields.size(); ++k) {
    const auto v = ReadListValue(fields[k]);
    if (!v) return std::nullopt;
    list.push_back(*v);
  }
  SortAscending(list);
  return list;
}

std::string ValueText(float v) { return windengine::FormatFixed(v, 4, 1); }

std::string ListText(const HaList& list) {
  // Drops one value at a time from the end and rebuilds the text with the new count; kept == 0
  // ends the loop before the unsigned counter could wrap.
  for (std::size_t kept = list.size();; --kept) {
    std::string text = std::to_string(kept);
    for (std::size_t k = 0; k < kept; ++k) text += "," + ValueText(list[k]);
    if (text.size() <= kMaxListText || kept == 0) return text;
  }
}

void SortAscending(HaList& list) {
  // Written as i + 1 < size so that an empty list does not wrap size() - 1.
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (list[i] > list[j]) std::swap(list[i], list[j]);
}

float ScrollValue(int position) {
  // Position 500 gives 31.62, which falls in the halves and becomes 31.5.
  const double v = std::exp((std::log(1000.0) - std::log(1.0)) * position / 1000.0 + std::log(1.0));
  const double step = v >= 100 ? 1 : v >= 30 ? 0.5 : v >= 10 ? 0.2 : 0.1;
  return float(platform::RoundHalfEven(v / step) * step);
}

int ScrollPosition(float value) {
  if (!(value > 0)) return 0;
  // Rounding makes the trip back inexact: 31.5 gives 499, not 500. The result is not held to
  // 0..1000, so 0.5 gives -100.
  return int(platform::RoundHalfEven(1000 * (std::log(double(value)) - std::log(1.0)) / (std::log(1000.0) - std::log(1.0))));
}

HaList ListFromLines(const std::vector<std::string>& lines, float fallback) {
  HaList list;
  for (const std::string& line : lines)
    if (const auto v = ReadListValue(line)) list.push_back(*v);
  if (list.empty()) list.push_back(fallback);
  SortAscending(list);
  return list;
}

}  // namespace aerix3
