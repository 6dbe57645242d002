#include "windengine/inifile.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <charconv>
#include <climits>

#include "platform/atomicfile.h"

namespace windengine {

namespace {

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

// The text of a value that Get reads back as `value`: a line break would
// end the line, so it becomes a blank; blanks at either end, a carriage
// return, or quotes at both ends are kept by quoting the whole value, whose
// outer pair the reader takes off.
std::string Encoded(const std::string& value) {
  std::string text = value;
  for (char& c : text)
    if (c == '\n') c = ' ';
  const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  if (quoted || Trim(text) != text || text.find('\r') != std::string::npos) return '"' + text + '"';
  return text;
}

}  // namespace

IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  ini.sections_.push_back(Section{});
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd != std::string::npos && (firstEnd == 0 || text[firstEnd - 1] != '\r'))
    ini.eol_.erase(0, 1);  // LF line ends: no CR
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // "\r\r\n" too is a line end: a CR kept at a line's end would be eaten
    // by the line end it is written with.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.find(']') != std::string::npos) {
      Section section;
      section.name = Trim(trimmed.substr(1, trimmed.find(']') - 1));
      section.header = line;
      ini.sections_.push_back(section);
      continue;
    }
    Line entry{line, ""};
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#')
      entry.key = Trim(line.substr(0, eq));
    ini.sections_.back().lines.push_back(entry);
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path) { return Parse(platform::ReadWholeFile(path)); }

const IniFile::Section* IniFile::Find(const std::string& name) const {
  for (std::size_t k = 1; k < sections_.size(); ++k)
    if (SameName(sections_[k].name, name)) return &sections_[k];
  return nullptr;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const Line& line : s->lines)
    if (!line.key.empty() && SameName(line.key, key)) {
      std::string value = Trim(line.text.substr(line.text.find('=') + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
  return std::nullopt;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  auto v = Get(section, key);
  return v ? *v : def;
}

long IniFile::ReadInteger(const std::string& section, const std::string& key, long def) const {
  auto v = Get(section, key);
  if (!v) return def;
  auto n = ParseInteger(*v);
  return n ? *n : def;
}

double IniFile::ReadReal(const std::string& section, const std::string& key, double def) const {
  auto v = Get(section, key);
  if (!v) return def;
  auto n = ParseReal(*v);
  return n ? *n : def;
}

void IniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  if (sections_.empty()) sections_.push_back(Section{});
  Section* s = const_cast<Section*>(Find(section));
  if (!s) {
    Section added;
    added.name = section;
    added.header.append(1, '[').append(section).append(1, ']');
    // A blank line between sections; none at the start of an empty text.
    bool empty = sections_.size() == 1 && sections_[0].lines.empty();
    if (!empty) {
      auto& last = sections_.back().lines;
      if (last.empty() || !Trim(last.back().text).empty()) last.push_back(Line{"", ""});
    }
    sections_.push_back(added);
    s = &sections_.back();
  }
  for (Line& line : s->lines)
    if (!line.key.empty() && SameName(line.key, key)) {
      line.text.erase(line.text.find('=') + 1);
      line.text += Encoded(value);
      return;
    }
  // After the section's last non-blank line.
  std::size_t at = s->lines.size();
  while (at > 0 && Trim(s->lines[at - 1].text).empty()) --at;
  Line added{key, key};
  added.text += '=';
  added.text += Encoded(value);
  s->lines.insert(s->lines.begin() + std::ptrdiff_t(at), added);
}

std::string IniFile::Text() const {
  std::string out;
  for (std::size_t k = 0; k < sections_.size(); ++k) {
    if (k > 0) out += sections_[k].header + eol_;
    for (const Line& line : sections_[k].lines) out += line.text + eol_;
  }
  return out;
}

void IniFile::Save(const std::string& path) const { platform::WriteFileAtomically(path, Text()); }

std::string FormatReal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

namespace {

// Whether a decimal text that no double holds ("1e309", "1e-400") lies
// below the smallest rather than beyond the largest: its first significant
// digit stands after the point. The text is one number.
bool TooSmall(const char* first, const char* last) {
  if (first != last && (*first == '+' || *first == '-')) ++first;
  // Digits from the first significant one up to the point, and the zeros
  // after the point before it.
  long long whole = 0, zeros = 0;
  bool point = false, significant = false;
  for (; first != last && *first != 'e' && *first != 'E'; ++first) {
    if (*first == '.') {
      point = true;
      continue;
    }
    significant = significant || *first != '0';
    if (!point && significant) ++whole;
    else if (point && !significant) ++zeros;
  }
  long long exponent = 0;
  if (first != last) {
    ++first;
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-')) ++first;
    for (; first != last; ++first) exponent = std::min(exponent * 10 + (*first - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  return (whole > 0 ? whole - 1 : -(zeros + 1)) + exponent < 0;
}

}  // namespace

RealText ReadRealText(const std::string& text, double& value) {
  const std::string t = Trim(text);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return RealText::NotANumber;
  }
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (first == last || end != last || ec == std::errc::invalid_argument) return RealText::NotANumber;
  if (ec == std::errc::result_out_of_range) {
    if (!TooSmall(first, last)) return RealText::OutOfRange;
    value = *first == '-' ? -0.0 : 0.0;
    return RealText::Number;
  }
  // "nan" and "inf" are no value any engine file holds.
  if (ec != std::errc() || !std::isfinite(v)) return RealText::NotANumber;
  value = v;
  return RealText::Number;
}

std::optional<double> ParseReal(const std::string& text) {
  double v = 0;
  if (ReadRealText(text, v) != RealText::Number) return std::nullopt;
  return v;
}

std::optional<long> ParseInteger(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  int base = 10;
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    base = 16;
    first += 2;
  }
  if (first == last || *first == '+' || *first == '-') return std::nullopt;
  long long v = 0;
  auto [end, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc() || end != last) return std::nullopt;
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return long(v);
}

}  // namespace windengine
