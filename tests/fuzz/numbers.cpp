// Number texts as typed into boxes and read from settings and tables, the
// display patterns, and the project header's date and number boxes. The
// input is "value text|pattern"; its first bytes are also taken as the bits
// of a double and a single, so every value, however rare, is written.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/numtext.h"
#include "reports/reportformat.h"
#include "shell/project.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using platform::LeadingNumber;

// "-" at most once in front, digits, then "." and digits when decimals.
bool IsPatternText(const std::string& s, std::size_t* decimals) {
  std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == intStart) return false;
  *decimals = 0;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  const std::size_t fracStart = ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  *decimals = i - fracStart;
  return i == s.size() && *decimals > 0;
}

bool IsZeroText(const std::string& s) { return s.find_first_not_of("-0.") == std::string::npos; }

// A pattern's text of a finite value: a plain number within half its last
// place of the value's decimal form, which is itself `error` from the value.
void CheckPatternText(double value, const std::string& text, double error) {
  std::size_t decimals = 0;
  FUZZ_CHECK(IsPatternText(text, &decimals));
  FUZZ_CHECK(!(text[0] == '-' && IsZeroText(text)));
  const double back = LeadingNumber(text);
  if (std::fabs(value) > 1e300 || std::fabs(back) > 1e300) return;  // beyond the reader's range
  const double place = decimals > 320 ? 0.0 : 0.5 * std::pow(10.0, -static_cast<double>(decimals));
  const double slack = place * (1 + 1e-9) + error + std::fabs(back) * 1e-15 + 1e-300;
  FUZZ_CHECK(std::fabs(back - value) <= slack);
}

template <typename T>
bool SameValue(T a, T b) {
  if (a == 0 && b == 0) return true;  // a minus zero is written as "0"
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckShortest(double v) {
  const std::string text = platform::ShortestText(v);
  if (!std::isfinite(v)) {
    FUZZ_CHECK(text == "NaN" || text == "Infinity" || text == "-Infinity");
    return;
  }
  FUZZ_CHECK(SameValue(LeadingNumber(text), v));
}

void CheckShortest(float v) {
  const std::string text = platform::ShortestText(v);
  if (!std::isfinite(v)) return;
  // Settings read a single back through the double reader.
  FUZZ_CHECK(SameValue(platform::ToSingle(LeadingNumber(text)), v));
}

template <typename Int>
void CheckWhole(double v, Int r) {
  constexpr double lo = std::numeric_limits<Int>::min(), hi = std::numeric_limits<Int>::max();
  if (!std::isfinite(v)) {
    FUZZ_CHECK(r == 0);
  } else if (v <= lo - 0.5) {
    FUZZ_CHECK(r == std::numeric_limits<Int>::min());
  } else if (v >= hi + 0.5) {
    FUZZ_CHECK(r == std::numeric_limits<Int>::max());
  } else {
    const double diff = std::fabs(static_cast<double>(r) - v);
    FUZZ_CHECK(diff <= 0.5);
    if (diff == 0.5) FUZZ_CHECK(r % 2 == 0);
  }
}

void CheckValue(double v, std::string_view pattern) {
  const std::string text = platform::FormatPattern(v, pattern);
  // A double's decimal form has 15 significant digits.
  if (std::isfinite(v)) CheckPatternText(v, text, std::fabs(v) * 1e-14);
  CheckShortest(v);
  CheckWhole(v, platform::ToInt16(v));
  CheckWhole(v, platform::ToInt32(v));
  CheckWhole(v, modMain::AltitudeOf(v));
}

void CheckSingle(float f, std::string_view pattern) {
  CheckShortest(f);
  if (!std::isfinite(f)) return;
  // A single's decimal form is its shortest: within half a unit in its last
  // place, which for the smallest singles is far more than 1e-7 of them.
  const float mag = std::fabs(f);
  const double error = 0.5 * (static_cast<double>(std::nextafter(mag, INFINITY)) - mag);
  CheckPatternText(f, platform::FormatPattern(f, pattern), error);
  CheckPatternText(f, platform::FigureText(f, pattern), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const auto [valueText, pattern] = fuzz::SplitAt(input, "|");

  const std::optional<double> maybe = platform::TryLeadingNumber(valueText);
  const double v = LeadingNumber(valueText);
  FUZZ_CHECK(std::isfinite(v));
  FUZZ_CHECK(maybe ? SameValue(*maybe, v) : v == 0);
  CheckValue(v, pattern);
  CheckSingle(platform::ToSingle(v), pattern);
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    CheckValue(raw, pattern);
    float single = 0;
    std::memcpy(&single, data, sizeof single);
    CheckSingle(single, pattern);
  }

  const std::string trimmed = platform::Trim(input);
  FUZZ_CHECK(input.find(trimmed) != std::string_view::npos);
  FUZZ_CHECK(trimmed.empty() || (trimmed.front() != ' ' && trimmed.front() != '\t' && trimmed.back() != ' ' &&
                                 trimmed.back() != '\t'));
  FUZZ_CHECK(platform::Trim(platform::TrimRight(input)) == trimmed);

  // A box's text in a report: a whole number text formatted, else as typed.
  const std::string box(valueText);
  const std::string shown = reports::FmtText(box, pattern);
  if (shown != box) {
    const std::string t = platform::Trim(box);
    double value = 0;
    std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), value);
    CheckPatternText(value, shown, std::fabs(value) * 1e-14);
  }

  // The project header's boxes.
  const std::string date = modMain::FormatDate(box);
  if (modMain::IsDateText(box)) {
    FUZZ_CHECK(date.size() == 10 && modMain::FormatDate(date) == date && modMain::IsDateText(date));
    for (std::size_t i = 0; i < 10; ++i)
      FUZZ_CHECK(i == 2 || i == 5 ? date[i] == '/' : date[i] >= '0' && date[i] <= '9');
  } else {
    FUZZ_CHECK(date == box);
  }
  for (int field : {2, 6, 7, 9}) {
    const std::string refusal = modMain::HeaderRefusal(field, box);
    if (!refusal.empty()) continue;
    if (platform::Trim(box).empty()) continue;
    if (field == 2) FUZZ_CHECK(modMain::IsDateText(box));
    if (field == 6) {
      const std::int16_t altitude = modMain::AltitudeOf(LeadingNumber(platform::Trim(box)));
      FUZZ_CHECK(altitude >= modMain::kMinAltitude && altitude <= modMain::kMaxAltitude);
    }
  }
  return 0;
}
