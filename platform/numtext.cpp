#include "numtext.h"

#include "charclass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as digits and the power of ten of its first digit:
// value = d0.d1d2... x 10^exp10.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exp10 = 0;
};

Decimal FromScientificText(const char* text) {
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (IsDigit(*p)) d.digits.push_back(*p);
  }
  if (*p == 'e' || *p == 'E') d.exp10 = std::atoi(p + 1);
  if (d.digits.empty()) d.digits.push_back('0');
  return d;
}

Decimal DecimalOf(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  return FromScientificText(buf);
}

Decimal DecimalOf(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
  *res.ptr = '\0';
  return FromScientificText(buf);
}

struct PatternShape {
  int minIntDigits = 1;
  int decimals = 0;
};

PatternShape ParsePattern(std::string_view pattern) {
  PatternShape shape;
  int zeros = 0;
  auto point = pattern.find('.');
  std::string_view intPart = pattern.substr(0, point);
  for (char c : intPart)
    if (c == '0') ++zeros;
  shape.minIntDigits = std::max(1, zeros);
  if (point != std::string_view::npos) {
    for (char c : pattern.substr(point + 1))
      if (c == '0' || c == '#') ++shape.decimals;
  }
  return shape;
}

std::string FormatDecimal(Decimal d, std::string_view pattern) {
  const PatternShape shape = ParsePattern(pattern);
  // A leading zero digit leaves room for a carry out of the first digit.
  d.digits.insert(d.digits.begin(), '0');
  d.exp10 += 1;
  const int keep = d.exp10 + 1 + shape.decimals;  // digits that stay
  std::string kept;
  if (keep > 0) {
    kept = d.digits.substr(0, std::min<size_t>(keep, d.digits.size()));
    if (static_cast<size_t>(keep) < d.digits.size() && d.digits[keep] >= '5') {
      int i = static_cast<int>(kept.size()) - 1;
      for (; i >= 0; --i) {
        if (kept[i] == '9') {
          kept[i] = '0';
        } else {
          ++kept[i];
          break;
        }
      }
    }
    kept.resize(keep, '0');
  }
  const int intCount = d.exp10 + 1;
  std::string intDigits;
  std::string fraction;
  for (int pos = 0; pos < intCount; ++pos)
    intDigits.push_back(pos < static_cast<int>(kept.size()) ? kept[pos] : '0');
  for (int k = 0; k < shape.decimals; ++k) {
    int pos = intCount + k;
    fraction.push_back(pos >= 0 && pos < static_cast<int>(kept.size()) ? kept[pos] : '0');
  }
  size_t firstNonZero = intDigits.find_first_not_of('0');
  intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
  if (static_cast<int>(intDigits.size()) < shape.minIntDigits)
    intDigits = std::string(shape.minIntDigits - intDigits.size(), '0') + intDigits;
  const bool allZero = intDigits.find_first_not_of('0') == std::string::npos &&
                       fraction.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (d.negative && !allZero) out.push_back('-');
  out += intDigits;
  if (shape.decimals > 0) {
    out.push_back('.');
    out += fraction;
  }
  return out;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

template <typename T>
std::string Shortest(T value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  char buf[400];
  const T mag = std::fabs(value);
  const auto fmt = (mag >= T(1e-5) && mag < T(1e15)) ? std::chars_format::fixed
                                                     : std::chars_format::scientific;
  auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
  return std::string(buf, res.ptr);
}

}  // namespace

namespace {

// The leading number of a text as written: its characters in the C form,
// where it ends in the text, and whether its magnitude overflows a double.
struct LeadingScan {
  bool found = false;
  std::string number;
  size_t end = 0;
  bool overflows = false;
};

LeadingScan ScanLeadingNumber(std::string_view text) {
  LeadingScan scan;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (IsBlank(text[i]) || text[i] == '\r' || text[i] == '\n')) ++i;
  std::string& number = scan.number;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number.push_back('-');
    ++i;
  }
  bool mantissaDigits = false;
  // Decimal exponent of the first significant digit, for telling an
  // overflow from an underflow.
  long long magnitude = 0;
  bool significant = false;
  while (i < n && IsDigit(text[i])) {
    if (text[i] != '0') significant = true;
    if (significant) ++magnitude;
    number.push_back(text[i++]);
    mantissaDigits = true;
  }
  if (i < n && text[i] == '.') {
    number.push_back('.');
    ++i;
    while (i < n && IsDigit(text[i])) {
      if (!significant) {
        if (text[i] != '0') significant = true;
        else --magnitude;
      }
      number.push_back(text[i++]);
      mantissaDigits = true;
    }
  }
  if (!mantissaDigits) return scan;
  scan.found = true;
  // An exponent counts only when digits follow it.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    bool expDigits = false;
    long long expValue = 0;
    while (j < n && IsDigit(text[j])) {
      if (expValue < 100000) expValue = expValue * 10 + (text[j] - '0');
      exponent.push_back(text[j++]);
      expDigits = true;
    }
    if (expDigits) {
      number += exponent;
      magnitude += exponent[1] == '-' ? -expValue : expValue;
      i = j;
    }
  }
  scan.end = i;
  scan.overflows = significant && magnitude > 300;
  return scan;
}

bool BeyondSingle(const LeadingScan& scan) {
  if (!scan.found) return false;
  if (scan.overflows) return true;
  double value = 0.0;
  std::from_chars(scan.number.data(), scan.number.data() + scan.number.size(), value);
  return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max();
}

// The code point that starts at byte `i` of a UTF-8 text and its length in
// bytes; a byte that starts no well-formed character is taken alone.
struct CodePoint {
  char32_t value = 0;
  size_t length = 0;
};

CodePoint CodePointAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) return {b0, 1};
  const size_t length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0) return {b0, 1};
  char32_t value = b0 & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned b = byte(k);
    if ((b & 0xC0) != 0x80) return {b0, 1};
    value = (value << 6) | (b & 0x3F);
  }
  return {value, length};
}

// A blank: a space, tab or line break, or any other Unicode space, line or
// paragraph separator (no-break U+00A0, U+1680, the spaces U+2000 to
// U+200A among them figure and thin, U+2028, U+2029, narrow no-break
// U+202F, U+205F, ideographic U+3000). Figures pasted from documents and
// spreadsheets, and Qt's own group separator in French, come with them.
bool IsTypedBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Letters to Unicode that are written as an apostrophe or a prime: between
// digits they are group separators or feet and inches, not a unit.
bool IsApostropheLetter(char32_t c) { return c == 0x02B9 || c == 0x02BA || c == 0x02BC; }

// Whether more digits, of any script, follow the number that ends at `end`
// before any letter: "1 000", "7, 5", "1.5.5", "7;5", "7 - 5", "7–5",
// "1'000", "1０", "7½". Whatever stands between them (blanks, punctuation,
// dashes, symbols, characters nobody sees, combining marks), that is a typo
// or digits written in groups, never the part before the break. A letter
// begins a unit ("7.5m", "7 m/s") and ends the walk: "7 m 5" is 7. A mark
// belongs to a unit only after its letter, where the walk has ended; with
// no letter before it (U+0301, a variation selector, an enclosing circle)
// it is unseen or sits on a digit, and "1" U+0301 "000" looks like 1000.
// A sign inside an exponent ("1e-5") belongs to the number.
bool RunsOn(std::string_view text, size_t end) {
  for (size_t i = end; i < text.size();) {
    const CodePoint c = CodePointAt(text, i);
    // A byte that starts no character is neither a digit nor a letter.
    const bool wellFormed = c.value < 0x80 || c.length > 1;
    if (wellFormed && IsNumberChar(c.value)) return true;
    if (wellFormed && IsLetter(c.value) && !IsApostropheLetter(c.value)) return false;
    i += c.length;
  }
  return false;
}

// A typed text as the messages quote it: without blanks of any kind around it.
// It is walked forwards a character at a time, as a character's later bytes
// may look like a blank on their own (the 0xA0 ending "à" or "٠").
std::string TrimTyped(std::string_view text) {
  size_t begin = std::string_view::npos, end = 0;
  for (size_t i = 0; i < text.size();) {
    const CodePoint c = CodePointAt(text, i);
    if (!IsTypedBlank(c.value)) {
      if (begin == std::string_view::npos) begin = i;
      end = i + c.length;
    }
    i += c.length;
  }
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin, end - begin));
}

// Whether a whole number as written (sign and digits) could be the first
// group of a number written with thousands separators: one to three digits,
// not starting with 0.
bool MayGroupThousands(std::string_view number) {
  if (!number.empty() && number.front() == '-') number.remove_prefix(1);
  if (number.empty() || number.size() > 3 || number.front() == '0') return false;
  for (char c : number)
    if (!IsDigit(c)) return false;
  return true;
}

}  // namespace

double LeadingNumber(std::string_view text) { return TryLeadingNumber(text).value_or(0.0); }

std::optional<double> TryLeadingNumber(std::string_view text) {
  const LeadingScan scan = ScanLeadingNumber(text);
  if (!scan.found) return std::nullopt;
  double value = 0.0;
  auto res = std::from_chars(scan.number.data(), scan.number.data() + scan.number.size(), value);
  if (res.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

std::string TypedNumberRefusal(std::string_view text, std::string_view name) {
  return TypedNumberRefusal(text, name, "");
}

std::string TypedNumberRefusal(std::string_view text, std::string_view name, std::string_view noNumber) {
  const LeadingScan scan = ScanLeadingNumber(text);
  if (!scan.found) {
    // An empty box keeps its own meaning; a typo such as "o.6" must not
    // read as 0 and drop a load.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "";
    if (!noNumber.empty()) return std::string(noNumber);
    return "Enter a number in " + std::string(name) + ".";
  }
  const size_t end = scan.end;
  if (end + 1 < text.size() && text[end] == ',' && IsDigit(text[end + 1])) {
    size_t digitsEnd = end + 1;
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
    // The number offered is the whole text with a point for its comma.
    // Where that is no number either ("1.000,5", "1,000,5", "1,5 2"),
    // nothing is offered.
    std::string pointed(text);
    pointed[end] = '.';
    const LeadingScan meant = ScanLeadingNumber(pointed);
    if (meant.end < digitsEnd || RunsOn(pointed, meant.end))
      return "Use a decimal point in " + std::string(name) + ": " + TrimTyped(text) + " is not a number.";
    // "1,000" may be a thousand with its separator as well as one with a
    // decimal comma: neither is offered.
    if (digitsEnd - end == 4 && meant.end == digitsEnd && MayGroupThousands(scan.number))
      return "Use a decimal point and no thousands separators in " + std::string(name) + ": " + TrimTyped(text) +
             " is not a number.";
    return "Use a decimal point in " + std::string(name) + ": " + TrimTyped(pointed) + ", not " + TrimTyped(text) + ".";
  }
  // "1 000", "7, 5", "1.5.5", "7;5" and "7–5" are typos or separators,
  // never the number they begin with.
  if (RunsOn(text, end)) return "Enter a number in " + std::string(name) + ": " + TrimTyped(text) + " is not one.";
  if (BeyondSingle(scan)) return "The number in " + std::string(name) + " is too large.";
  return "";
}

bool BeyondSingle(std::string_view text) { return BeyondSingle(ScanLeadingNumber(text)); }

float ToSingle(double value) {
  // Casting a finite double beyond the single's range is undefined: such a
  // value becomes the infinity IEEE rounding gives, which callers test for.
  constexpr double kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (std::isfinite(value) && std::fabs(value) > kLargest) {
    // Values within half a unit of the largest single still round to it.
    const double halfUnit = std::ldexp(1.0, 103);
    if (value > 0) return value < kLargest + halfUnit ? std::numeric_limits<float>::max() : kInfinity;
    return value > -kLargest - halfUnit ? -std::numeric_limits<float>::max() : -kInfinity;
  }
  return static_cast<float>(value);
}

std::string FormatPattern(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FormatDecimal(DecimalOf(value), pattern);
}

std::string FormatPattern(float value, std::string_view pattern) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FormatDecimal(DecimalOf(value), pattern);
}

std::string FigureText(float value, std::string_view pattern) {
  std::string text = FormatPattern(value == 0.0f ? 0.0f : value, pattern);
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff > 0.5) return lower + 1.0;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

double RoundHalfAway(double value) {
  if (!std::isfinite(value)) return value;
  return std::round(value);
}

int16_t ToInt16(double value) {
  if (!std::isfinite(value)) return 0;
  const double r = RoundHalfEven(value);
  return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

int32_t ToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  const double r = RoundHalfEven(value);
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(0, e));
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

}  // namespace platform
