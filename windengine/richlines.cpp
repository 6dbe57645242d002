#include "windengine/richlines.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace windengine {

namespace {

using platform::RichFormat;
using platform::RichRun;

// Byte length of the UTF-8 character starting with lead.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The characters of a line, each as its UTF-8 bytes.
std::vector<std::string_view> Characters(std::string_view line) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = std::min(CharLength(static_cast<unsigned char>(line[i])), line.size() - i);
    chars.push_back(line.substr(i, n));
    i += n;
  }
  return chars;
}

// A colour code's seven characters as an integer: decimal, or hexadecimal
// after '$'. Negative values are system colours: the default.
std::optional<std::uint32_t> ColourValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    ++i;
  }
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return std::nullopt;
  unsigned long long value = 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return std::nullopt;
    value = value * (hex ? 16 : 10) + unsigned(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  if (negative && value != 0) return std::nullopt;
  return std::uint32_t(value & 0xFFFFFF);
}

}  // namespace

void AddFormattedLine(platform::RichDocument& document, std::string_view line) {
  if (line.empty()) {
    document.Append({});
    return;
  }
  const std::vector<std::string_view> chars = Characters(line);
  std::vector<RichRun> runs;
  std::size_t kept = 0;
  RichFormat current;
  auto put = [&](std::string_view c) {
    if (kept >= kMaxLineCharacters) return;
    ++kept;
    if (runs.empty() || !(runs.back().format == current)) runs.push_back({std::string(), current});
    runs.back().text += c;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] != "\\") {
      put(chars[i++]);
      continue;
    }
    if (i + 1 >= chars.size()) break;  // a final backslash is dropped
    const std::string_view code = chars[i + 1];
    i += 2;
    if (code == "B") current.style ^= platform::RichBold;
    else if (code == "I") current.style ^= platform::RichItalic;
    else if (code == "U") current.style ^= platform::RichUnderline;
    else if (code == "S") current.style ^= platform::RichStrike;
    else if (code == "T") put("\t");
    else if (code == "\\") put("\\");
    else if (code == "C") {
      std::string value;
      for (int k = 0; k < 7 && i < chars.size(); ++k) value += chars[i++];
      current.colour = ColourValue(value);
    } else if (code == "N") {
      if (i < chars.size() && chars[i] == "{") {
        std::size_t close = i + 1;
        while (close < chars.size() && chars[close] != "}") ++close;
        if (close < chars.size()) {
          std::string name;
          for (std::size_t k = i + 1; k < close; ++k) name += chars[k];
          current.font = name == document.defaultFont ? std::string() : name;
          i = close + 1;
        } else {
          // No closing brace: the name is empty and "N{..." prints as text
          // (in the default font, the closest to an empty name).
          current.font.clear();
          i -= 1;
        }
      } else {
        current.font.clear();
      }
    }
    // Any other character after a backslash is dropped with it.
  }
  document.Append(std::move(runs));
  if (document.lineAdded) document.lineAdded();
}

void AddPlainLine(platform::RichDocument& document, std::string_view line) {
  document.Append({RichRun{std::string(line), RichFormat{}}});
}

void SetTabStops(platform::RichDocument& document, const std::array<double, 12>& stops) {
  document.insertionTabs.assign(stops.begin(), stops.end());
}

}  // namespace windengine
