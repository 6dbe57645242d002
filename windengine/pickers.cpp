/*
 * Turns clicks and typed entries into grid squares, 100-m positions and references. The pixel
 * helpers are plain arithmetic; the reference helpers parse the text, change the square or an
 * offset, and have FormatNGR write it back. Only Pickers and SetBrowseMapType touch shared state,
 * the PickerState held by the engine.
 */
#include "windengine/pickers.h"

#include <algorithm>
#include <cmath>

#include "windengine/engine.h"
#include "windengine/ngr.h"

namespace windengine {

PickerState& Pickers() { return Engine().Pickers; }

// Clamped before narrowing, so 300 becomes 2 and not 44.
void SetBrowseMapType(int kind) { Pickers().PickerMapType = static_cast<std::uint8_t>(std::clamp(kind, 0, 2)); }

std::uint8_t SquareAtPixel(int x, int y) {
  // Negatives go first because division truncates toward zero: x = -5 would land in column 0.
  if (x < 0 || y < 0) return kNoSquare;
  const int c = x / kSquareCell, r = 12 - y / kSquareCell;
  return SquareAt(c, r);
}

PickerPoint PositionAtPixel(int x, int y) {
  auto unit = [](double v) { return static_cast<std::int16_t>(std::clamp(std::nearbyint(v), 0.0, 999.0)); };
  // The far edge, x = 400, gives 1000 and is held at 999.
  return {unit(x / 0.4), unit(999 - y / 0.4)};
}

std::string ThreeDigits(int value) {
  // The clamp holds the text to three characters, so the unsigned subtraction below cannot wrap.
  std::string text = std::to_string(std::clamp(value, 0, 999));
  return std::string(3 - text.size(), '0') + text;
}

PickerPoint MarkerPixel(int east, int north) {
  return {static_cast<std::int16_t>(std::nearbyint(east * 0.4)), static_cast<std::int16_t>(std::nearbyint(north * 0.4))};
}

std::optional<NationalMetres> MetresOfReference(const std::string& reference) {
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(reference, square, e, n) != 0) return std::nullopt;
  const SquarePos pos = SquareOrigin[square];
  return NationalMetres{(pos.e * 1000L + e) * 100L, (pos.n * 1000L + n) * 100L};
}

std::optional<std::string> WithEasting(const std::string& reference, long metres) {
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(reference, square, e, n) != 0 || metres < 0 || metres >= 700000) return std::nullopt;
  const std::uint8_t moved = SquareAt(int(metres / 100000), SquareOrigin[square].n);
  if (moved == kNoSquare) return std::nullopt;
  // Metres below 100 are dropped, not rounded: 412399 gives column 4 and offset 123.
  return FormatNGR(moved, int(metres / 100 % 1000), n);
}

std::optional<std::string> WithNorthing(const std::string& reference, long metres) {
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(reference, square, e, n) != 0 || metres < 0 || metres >= 1300000) return std::nullopt;
  const std::uint8_t moved = SquareAt(SquareOrigin[square].e, int(metres / 100000));
  if (moved == kNoSquare) return std::nullopt;
  return FormatNGR(moved, e, int(metres / 100 % 1000));
}

std::optional<std::string> NormalisedReference(const std::string& reference) {
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(reference, square, e, n) != 0) return std::nullopt;
  return FormatNGR(square, e, n);
}

}  // namespace windengine
