// What a user types in a number box: the engine's box texts (BoxNumber and
// BoxText) and the typed-entry checks of the design windows
// (TypedNumberRefusal, BeyondSingle). The input is "typed text|box name";
// its first bytes are also taken as the bits of a double, so every value,
// however rare, is written to a box and read back.
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/numtext.h"
#include "tests/fuzz/fuzz_support.h"
#include "windengine/numbers.h"

namespace {

using windengine::BoxNumber;
using windengine::BoxText;

constexpr double kSingleMax = std::numeric_limits<float>::max();

// The patterns the engine's windows write their boxes and grids with, and
// the precisions either side of them.
constexpr const char* kFormats[] = {"%6.2f", "%6.1f", "%7.1f", "%.1f", "%.3f", "%-10.5f", "%.0f", "%f", "%.15f"};

struct Format {
  int width = 0;
  int decimals = 6;
};

Format Parse(std::string_view f) {
  Format r;
  std::size_t i = 1;
  if (f[i] == '-') ++i;
  while (f[i] >= '0' && f[i] <= '9') r.width = r.width * 10 + (f[i++] - '0');
  if (f[i] == '.') {
    r.decimals = 0;
    for (++i; f[i] >= '0' && f[i] <= '9';) r.decimals = r.decimals * 10 + (f[i++] - '0');
  }
  return r;
}

// The box text grammar: blanks around, one sign, digits and at most one
// point, at least one digit.
bool IsBoxText(std::string_view t) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  int digits = 0, points = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++points;
    else return false;
  }
  return digits > 0 && points <= 1;
}

// A finite value written with each pattern reads back within half the
// pattern's last place (and the reader's own rounding).
void CheckWritten(double v) {
  if (!std::isfinite(v)) return;
  for (const char* format : kFormats) {
    const std::string text = BoxText(format, v);
    const Format f = Parse(format);
    FUZZ_CHECK(text.size() >= std::size_t(f.width));
    FUZZ_CHECK(text.find(',') == std::string::npos);
    const std::optional<double> back = BoxNumber(text);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(std::isfinite(*back));
    const double slack = 0.5 * std::pow(10.0, -f.decimals) * (1 + 1e-12) + std::fabs(v) * 0x1p-52;
    FUZZ_CHECK(std::fabs(*back - v) <= slack);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A comma-decimal locale where the machine has one: no reader or writer
  // here may follow it.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const auto [typed, boxName] = fuzz::SplitAt(input, "|");
  const std::string name = boxName.empty() ? std::string("the Span") : std::string(boxName);

  // The engine's boxes: only a plain number is read, to the value the
  // leading-number rule gives it, and written back it reads the same.
  const std::optional<double> boxed = BoxNumber(typed);
  if (boxed) {
    FUZZ_CHECK(IsBoxText(typed));
    FUZZ_CHECK(std::isfinite(*boxed));
    FUZZ_CHECK(*boxed == platform::LeadingNumber(typed));
    CheckWritten(*boxed);
  } else if (IsBoxText(typed)) {
    // Refused only beyond a double's range, which no text this short is.
    FUZZ_CHECK(platform::Trim(typed).size() > 20);
  }
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    CheckWritten(raw);
    float single = 0;
    std::memcpy(&single, data, sizeof single);
    CheckWritten(single);
  }

  // The design windows' boxes: a refusal names the box, and what is let
  // through reads to a value a single holds.
  const std::string refusal = platform::TypedNumberRefusal(typed, name);
  FUZZ_CHECK(refusal.empty() || refusal.find(name) != std::string::npos);
  const bool beyond = platform::BeyondSingle(typed);
  const std::optional<double> leading = platform::TryLeadingNumber(typed);
  if (beyond) {
    FUZZ_CHECK(!refusal.empty());
    FUZZ_CHECK(leading.has_value());
    FUZZ_CHECK(*leading == 0 || std::fabs(*leading) > kSingleMax);
  } else if (leading) {
    FUZZ_CHECK(std::fabs(*leading) <= kSingleMax);
  }
  if (refusal.empty()) {
    const double v = platform::LeadingNumber(typed);
    FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= kSingleMax);
    FUZZ_CHECK(std::isfinite(platform::ToSingle(v)));
  }
  // A plain number a single holds is never refused.
  if (boxed && std::fabs(*boxed) <= kSingleMax) FUZZ_CHECK(refusal.empty());
  // A plain number followed by a blank of any kind, a semicolon, a sign, a
  // dash, a digit of another script or a combining mark and more digits is
  // never its first part.
  if (boxed) {
    for (const char* split : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE3\x80\x80", ";", " - ", "+",
                              "\xE2\x80\x93", "\xEF\xBC\x90", "\xCC\x81", "\xEF\xB8\x8F"}) {
      const std::string longer = platform::Trim(typed) + split + "5";
      const std::string said = platform::TypedNumberRefusal(longer, name);
      FUZZ_CHECK(!said.empty() && said.find(name) != std::string::npos);
    }
  }
  return 0;
}
