// INI text that keeps its order: sections, keys, comments and blank lines
// stay where they were; a written key replaces its value in place or joins
// the end of its section, a new section the end of the text. Names compare
// without regard to case; the first of duplicate sections or keys counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace windengine {

class IniFile {
 public:
  // Empty text.
  IniFile() = default;
  // Parses text; CR LF or LF line ends (the style is kept when writing).
  static IniFile Parse(const std::string& text);
  // Reads a file; throws platform::FileError when it cannot be read.
  static IniFile Load(const std::string& path);

  // The value with surrounding blanks (and one pair of quotes) removed.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal, or hexadecimal after "0x"; the default for anything else or
  // a value outside 32 bits.
  long ReadInteger(const std::string& section, const std::string& key, long def) const;
  // A point as decimal separator whatever the locale.
  double ReadReal(const std::string& section, const std::string& key, double def) const;

  // Replaces the key or appends it; the value is written so that Get reads
  // it back unchanged (quoted when needed; a line feed becomes a blank).
  void Write(const std::string& section, const std::string& key, const std::string& value);

  std::string Text() const;
  // Writes the whole text atomically; throws platform::FileError.
  void Save(const std::string& path) const;

 private:
  struct Line {
    std::string text;
    std::string key;  // empty for anything but key=value lines
  };
  struct Section {
    std::string name;  // empty for the lines before the first section
    std::string header;
    std::vector<Line> lines;
  };
  const Section* Find(const std::string& name) const;
  std::vector<Section> sections_;
  std::string eol_ = "\r\n";
};

// Number texts of the engine's files, a point whatever the locale.
// General format with at most 15 significant digits, no trailing zeros.
std::string FormatReal(double value);
// What a real's text holds: the whole text one number, blanks around
// allowed, with at most one sign ("+-250" is no number). A number beyond any
// double ("1e309") is out of range; one too small to tell from 0
// ("1e-400") reads as 0, as "1e-50" does in a single.
enum class RealText { Number, OutOfRange, NotANumber };
RealText ReadRealText(const std::string& text, double& value);
// The number of a text that ReadRealText reads as one.
std::optional<double> ParseReal(const std::string& text);
std::optional<long> ParseInteger(const std::string& text);

}  // namespace windengine
