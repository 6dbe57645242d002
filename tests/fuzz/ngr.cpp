// Grid references as typed or read from site files: a reference that parses
// formats back to the same text, and every failure leaves the failure values.
#include <cctype>

#include "tests/fuzz/fuzz_support.h"
#include "windengine/ngr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace windengine;
  const std::string_view text = fuzz::Bytes(data, size);
  std::uint8_t square = 0;
  std::int16_t easting = 0, northing = 0;
  const int code = ParseNGR(text, square, easting, northing);
  FUZZ_CHECK(code >= 0 && code <= 3);
  if (code != 0) {
    FUZZ_CHECK(code == 1 || (square == kNoSquare && easting == -1 && northing == -1));
    return 0;
  }
  FUZZ_CHECK(square < kSquareCount);
  FUZZ_CHECK(easting >= 0 && easting <= 999 && northing >= 0 && northing <= 999);
  const std::string formatted = FormatNGR(square, easting, northing);
  FUZZ_CHECK(formatted.size() == 8);
  for (std::size_t i = 0; i < 8; ++i)
    FUZZ_CHECK(std::toupper(static_cast<unsigned char>(text[i])) == static_cast<unsigned char>(formatted[i]));
  std::uint8_t s2 = 0;
  std::int16_t e2 = 0, n2 = 0;
  FUZZ_CHECK(ParseNGR(formatted, s2, e2, n2) == 0);
  FUZZ_CHECK(s2 == square && e2 == easting && n2 == northing);
  return 0;
}
