#include "reports/reportformat.h"

#include <charconv>
#include <cmath>

#include "platform/numtext.h"

namespace reports {

std::string Fmt(float value, std::string_view pattern) { return platform::FigureText(value, pattern); }

std::string Fmt(std::optional<float> value, std::string_view pattern) {
  return value ? Fmt(*value, pattern) : std::string("-");
}

std::string FmtText(const std::string& text, std::string_view pattern) {
  const std::string t = platform::Trim(text);
  if (t.empty()) return text;
  double value = 0;
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(begin, t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) return text;
  return platform::FormatPattern(value, pattern);
}

std::optional<float> Divide(float a, float b) {
  if (b == 0.0f) return std::nullopt;
  const float q = a / b;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

}  // namespace reports
