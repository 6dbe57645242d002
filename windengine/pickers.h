// The map selection dialogs' state and arithmetic: the square picker, the
// position picker and the site selector. The windows only show and click;
// what a click or an entry means is worked out here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace windengine {

// Survives between uses of the dialogs, for the life of the engine.
struct PickerState {
  std::uint8_t SquareChoice = 53;   // square last clicked in the square picker; 53 none
  std::uint8_t PickerSquare = 53;   // square the position picker shows
  std::uint8_t PickerMapType = 0;   // 0 roughness categories, 1 topography, 2 land/sea/town
  std::int16_t PickerEast = 0, PickerNorth = 0;  // 100-m units 0..999
  bool PickerLocked = false;
  std::int16_t PickedEast = 0, PickedNorth = 0;  // handed back on Adopt
  std::string SelectedNGR;                       // the selector's reference
};

PickerState& Pickers();

void SetBrowseMapType(int kind);

// ---- square picker: 7 columns by 13 rows of 30-pixel cells, north up.

constexpr int kSquareCell = 30;
// The square clicked at picture pixel (x, y); 53 for none (the sea, or off
// the grid, such as the two pixel rows under the picture).
std::uint8_t SquareAtPixel(int x, int y);

// ---- position picker: 400 x 400 pixels for the square's 1000 x 1000
// 100-m positions, north up.

struct PickerPoint {
  std::int16_t east, north;
};
PickerPoint PositionAtPixel(int x, int y);
// The three-digit text of a position ("007").
std::string ThreeDigits(int value);
// Centre of the marker for a position, in pixels.
PickerPoint MarkerPixel(int east, int north);

// ---- site selector: a reference and its national easting and northing.

struct NationalMetres {
  long east, north;
};
// National metres of a reference; nothing when it does not parse.
std::optional<NationalMetres> MetresOfReference(const std::string& reference);
// The reference with the easting (national metres) changed and the
// northing kept; nothing ("Invalid Easting") when the reference does not
// parse, the easting is negative or at least 700000 m, or no covered square
// lies at the new column.
std::optional<std::string> WithEasting(const std::string& reference, long metres);
// Likewise for the northing (below 1300000 m, the new row).
std::optional<std::string> WithNorthing(const std::string& reference, long metres);
// The reference as FormatNGR writes it (capitals, leading zeros); nothing
// when it does not parse.
std::optional<std::string> NormalisedReference(const std::string& reference);

}  // namespace windengine
