// The order-keeping INI text of site files and settings, and the number
// texts of the engine's files and reports. The input is an INI text, then
// after each NUL byte a value to write. Every value read comes back the
// same from a fresh file; every value written reads back (a line feed as a
// blank, which an INI line cannot hold); a saved text parses to the same
// text. Reals from the values go through the number writers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "windengine/inifile.h"
#include "windengine/numbers.h"

namespace {

using windengine::IniFile;

std::string Trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Names to ask for: every bracketed name and every text before an '='.
// A superset of what the parser takes as names is fine: Get answers for
// any name, and both sides of each comparison are asked the same.
void Names(const std::string& text, std::vector<std::string>& sections, std::vector<std::string>& keys) {
  std::size_t pos = 0;
  while (pos < text.size() && sections.size() + keys.size() < 48) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = Trimmed(line);
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string::npos)
      sections.push_back(Trimmed(t.substr(1, t.find(']') - 1)));
    else if (line.find('=') != std::string::npos)
      keys.push_back(Trimmed(line.substr(0, line.find('='))));
  }
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// What a written value reads back as.
std::string Written(std::string value) {
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

// A number text is within half a unit of its last digit of the value it
// stands for (the digits after the point, shifted by an exponent).
double HalfUnit(const std::string& text) {
  std::size_t e = text.find_first_of("eE");
  int exponent = 0;
  if (e != std::string::npos) exponent = std::stoi(text.substr(e + 1));
  else e = text.size();
  const std::size_t point = text.find('.');
  const int decimals = point == std::string::npos || point > e ? 0 : int(e - point - 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

bool Near(double shown, double v, double tolerance) {
  return std::fabs(shown - v) <= tolerance * (1 + 1e-9) + std::fabs(v) * 1e-15 + 1e-300;
}

void CheckNumbers(double d, const std::vector<long>& widths) {
  using namespace windengine;
  if (std::isfinite(d)) {
    // The engine's files hold singles: one of them comes back exactly.
    const float single = float(d);
    if (std::isfinite(single)) {
      const auto back = ParseReal(FormatReal(double(single)));
      FUZZ_CHECK(back && float(*back) == single);
    }
    // Fifteen digits are stable: the text of what was read is the text.
    const std::string text = FormatReal(d);
    const auto again = ParseReal(text);
    FUZZ_CHECK(again && FormatReal(*again) == text);
  }

  std::vector<int> sizes{0, 1, 3, 5, 6};
  for (long w : widths) sizes.push_back(int(std::clamp(w, -8L, 400L)));
  for (int precision : sizes)
    for (int decimals : sizes) {
      const std::string text = FormatFixed(d, precision, decimals);
      FUZZ_CHECK(text.empty() == !std::isfinite(d));
      if (text.empty()) continue;
      const bool exponent = text.find('E') != std::string::npos;
      const std::size_t point = text.find('.');
      if (!exponent) {
        // Exactly the decimals asked for.
        if (decimals > 0) FUZZ_CHECK(point != std::string::npos && text.size() - point - 1 == std::size_t(decimals));
        else FUZZ_CHECK(point == std::string::npos);
      }
      // Rounded to the fewer of the significant digits and the decimals.
      const int p = std::clamp(precision, 1, 17);
      const int magnitude = d == 0 ? 0 : int(std::floor(std::log10(std::fabs(d))));
      const double tolerance = 0.5 * std::max(std::pow(10.0, -std::max(decimals, 0)), std::pow(10.0, magnitude + 2 - p));
      const auto shown = ParseReal(text);
      FUZZ_CHECK(shown && Near(*shown, d, tolerance));
    }

  const float v = float(d);
  for (int width : sizes)
    for (int flags = 0; flags < 4; ++flags) {
      const bool trim = flags & 1, negatives = flags & 2;
      const std::string text = FormatField(width, trim, v, negatives);
      FUZZ_CHECK(text.empty() == (!std::isfinite(v) || std::fabs(v) >= 9.2e18f));
      if (text.empty()) continue;
      if (trim) FUZZ_CHECK(text.front() != ' ');
      else FUZZ_CHECK(int(text.size()) >= width);
      const auto shown = ParseReal(text);
      FUZZ_CHECK(shown && Near(*shown, double(v), HalfUnit(Trimmed(text))));
    }
  const std::string line = SectorLine(std::to_string(d), {v, v, -v}, true);
  FUZZ_CHECK(line.size() >= 17 && line.substr(15, 2) == " :");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzz::Bytes(data, size));
  const std::size_t nul = input.find('\0');
  const std::string text = input.substr(0, nul);
  std::vector<std::string> values;
  for (std::size_t pos = nul; pos != std::string::npos && values.size() < 16;) {
    const std::size_t next = input.find('\0', pos + 1);
    values.push_back(input.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
    pos = next;
  }

  IniFile ini = IniFile::Parse(text);
  std::vector<std::string> sections, keys;
  Names(text, sections, keys);
  sections.push_back("Added section");
  keys.push_back("added key");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& s : sections)
    for (const auto& k : keys)
      if (pairs.size() < 256) pairs.emplace_back(s, k);

  // Every value read comes back the same from a file of its own.
  std::vector<long> widths;
  std::vector<double> reals;
  for (const auto& [section, key] : pairs) {
    const auto value = ini.Get(section, key);
    if (!value) continue;
    IniFile fresh;
    fresh.Write(section, key, *value);
    FUZZ_CHECK(IniFile::Parse(fresh.Text()).Get(section, key) == value);
    if (const auto n = windengine::ParseInteger(*value)) {
      FUZZ_CHECK(ini.ReadInteger(section, key, 0) == *n);
      if (widths.size() < 3) widths.push_back(*n);
    }
    if (const auto d = windengine::ParseReal(*value)) {
      const double read = ini.ReadReal(section, key, 0);
      FUZZ_CHECK(read == *d || (std::isnan(read) && std::isnan(*d)));
      if (reals.size() < 6) reals.push_back(*d);
    }
  }

  // Values written read back; the entries not written keep theirs. Only
  // keys a program could write: none empty or starting with '[', ';' or
  // '#' (such a line is no key line).
  std::vector<std::pair<std::string, std::string>> targets;
  for (const auto& p : pairs)
    if (!p.second.empty() && std::string("[;#").find(p.second.front()) == std::string::npos) targets.push_back(p);
  std::vector<std::optional<std::string>> expected;
  for (const auto& [section, key] : pairs) expected.push_back(ini.Get(section, key));
  for (std::size_t i = 0; i < values.size() && !targets.empty(); ++i) {
    const auto [section, key] = targets[(i * 7) % targets.size()];
    ini.Write(section, key, values[i]);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (SameName(pairs[k].first, section) && SameName(pairs[k].second, key)) expected[k] = Written(values[i]);
      FUZZ_CHECK(ini.Get(pairs[k].first, pairs[k].second) == expected[k]);
    }
  }

  // The saved text reads the same and saves to the same text.
  const std::string saved = ini.Text();
  const IniFile reread = IniFile::Parse(saved);
  for (std::size_t k = 0; k < pairs.size(); ++k) FUZZ_CHECK(reread.Get(pairs[k].first, pairs[k].second) == expected[k]);
  FUZZ_CHECK(reread.Text() == saved);
  // And through a file.
  static const std::string path = fuzz::Home() + "/saved.ini";
  ini.Save(path);
  FUZZ_CHECK(IniFile::Load(path).Text() == saved);

  for (double d : reals) CheckNumbers(d, widths);
  return 0;
}
