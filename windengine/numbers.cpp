#include "windengine/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace windengine {

// to_chars alone would round a tie to even; the reports round 0.125 to "0.13".
std::string FixedHalfAway(double v, int decimals) {
  if (!std::isfinite(v)) return "";
  decimals = std::max(decimals, 0);
  // Exact: a single-precision value has at most 150 decimals, a double at
  // most 1074 (beyond them every digit is 0).
  const int exact = decimals < 160 ? 160 : 1074;
  char buffer[1400];
  const auto out = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed, exact);
  if (out.ec != std::errc()) return "";
  std::string digits(buffer, out.ptr);
  const std::size_t point = digits.find('.');
  digits.resize(std::max(digits.size(), point + 2 + std::size_t(decimals)), '0');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, std::size_t(decimals));
  if (digits[point + 1 + std::size_t(decimals)] >= '5') {
    int k = int(kept.size()) - 1;
    for (; k >= 0 && kept[std::size_t(k)] == '9'; --k) kept[std::size_t(k)] = '0';
    if (k < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[std::size_t(k)];
  }
  std::string text = std::signbit(v) ? "-" : "";
  text += kept.substr(0, kept.size() - std::size_t(decimals));
  if (decimals > 0) text += "." + kept.substr(kept.size() - std::size_t(decimals));
  return text;
}

std::string FormatFixed(double v, int precision, int decimals) {
  if (!std::isfinite(v)) return "";
  precision = std::clamp(precision, 1, 17);
  decimals = std::max(decimals, 0);
  const double magnitude = std::fabs(v);
  int exponent = magnitude == 0 ? 0 : int(std::floor(std::log10(magnitude)));
  // Rounded to its significant digits the value may gain a whole digit
  // (9999.5 to four digits is 1.000E+4).
  if (exponent + 1 == precision && FixedHalfAway(v, 0).size() > std::size_t(precision + (v < 0 ? 1 : 0)))
    ++exponent;
  if (exponent + 1 > precision) {
    // More whole digits than significant ones: d.dddddE+n.
    char buffer[64];
    const auto out = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision - 1);
    if (out.ec != std::errc()) return "";
    std::string text(buffer, out.ptr);
    const std::size_t e = text.find('e');
    const int power = std::stoi(text.substr(e + 1));
    return text.substr(0, e) + "E" + (power < 0 ? "-" : "+") + std::to_string(std::abs(power));
  }
  // One rounding, to the significant digits or the decimals, whichever is
  // fewer; then the decimals filled with zeros.
  const int kept = std::min(decimals, precision - exponent - 1);
  std::string text = FixedHalfAway(v, kept);
  if (text.empty()) return "";
  if (kept < decimals) text += (kept == 0 ? "." : "") + std::string(std::size_t(decimals - kept), '0');
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.0"
  return text;
}

std::string FormatField(int width, bool trim, float v, bool truncatedNegatives) {
  // Values a whole number cannot hold have no text.
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18f) return "";
  // -1 < v < 0 keeps its decimals when asked; other negatives have none.
  const double n = v < 0 && !(truncatedNegatives && v > -1) ? 1e19 : std::trunc(double(v));
  const int decimals = std::max(0, n < 10 ? width - 3 : n < 100 ? width - 4 : n < 1000 ? width - 5 : 0);
  const int precision = std::clamp(width, 1, 17);
  const double magnitude = std::fabs(double(v));
  const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
  std::string text;
  if (integerDigits > precision) {
    char buffer[64];
    const auto out = std::to_chars(buffer, buffer + sizeof buffer, double(v), std::chars_format::scientific, precision - 1);
    if (out.ec != std::errc()) return "";
    text.assign(buffer, out.ptr);
  } else {
    text = FixedHalfAway(double(v), decimals);
    if (text.empty()) return "";
  }
  // A negative value that shows as nought has no sign ("0.000", not "-0.000").
  if (truncatedNegatives && text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  if (trim)
    text.erase(0, text.find_first_not_of(' '));
  else if (int(text.size()) < width)
    text.insert(0, std::size_t(width - int(text.size())), ' ');
  return text;
}

std::string SectorLine(std::string_view label, const std::vector<float>& values, bool truncatedNegatives) {
  std::string line(label.substr(0, 15));
  line.insert(0, 15 - line.size(), ' ');
  line += " :";
  for (float v : values) line += FormatField(6, false, v, truncatedNegatives);
  return line;
}

std::string BoxText(const char* format, double value) {
  // Parsed by hand: snprintf would write the locale's decimal separator.
  std::string_view f(format ? format : "");
  std::size_t i = f.find('%');
  const std::string prefix(f.substr(0, i == std::string_view::npos ? f.size() : i));
  if (i == std::string_view::npos) return prefix;
  ++i;
  bool left = false;
  while (i < f.size() && (f[i] == '-' || f[i] == ' ' || f[i] == '+' || f[i] == '0')) left |= f[i++] == '-';
  int width = 0, precision = 6;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') width = width * 10 + (f[i++] - '0');
  if (i < f.size() && f[i] == '.') {
    precision = 0;
    for (++i; i < f.size() && f[i] >= '0' && f[i] <= '9';) precision = precision * 10 + (f[i++] - '0');
  }
  const char kind = i < f.size() ? f[i++] : 'f';
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  } else {
    char buffer[400];
    const bool general = kind == 'g' || kind == 'G';
    const auto out = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   general ? std::chars_format::general : std::chars_format::fixed,
                                   general ? std::max(precision, 1) : precision);
    if (out.ec != std::errc()) return "";
    text.assign(buffer, out.ptr);
    if (kind == 'G')
      for (char& c : text) c = c == 'e' ? 'E' : c;
  }
  if (int(text.size()) < width) text.insert(left ? text.size() : 0, std::size_t(width - int(text.size())), ' ');
  return prefix + text + std::string(f.substr(std::min(i, f.size())));
}

std::optional<double> BoxNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int digits = 0, points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++points;
    else return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (v == 0) return 0.0;
  return negative ? -v : v;
}

bool FitsSingle(double v) {
  // A value less than half the largest single's last step (2^104) beyond it
  // still rounds to it; from there on it becomes infinity. The largest single
  // as a file writes it (15 digits) lies just beyond it.
  constexpr double kLargest = std::numeric_limits<float>::max();
  return std::fabs(v) < kLargest + 0x1p103;
}

float NearestSingle(double v) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return float(std::clamp(v, -kLargest, kLargest));
}

}  // namespace windengine
