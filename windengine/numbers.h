// The number texts of the engine's reports and of the programs that host
// the engine: plain code with no engine state, so a host links it alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace windengine {

// v in fixed point with `decimals` decimals, halves away from zero on v's
// exact binary value.
std::string FixedHalfAway(double v, int decimals);

// The number text of every report: v rounded to `precision` significant
// digits and written with exactly `decimals` decimals; exponent form when
// it has more whole digits than that. Empty when v cannot be written.
std::string FormatFixed(double v, int precision, int decimals);

// v in a field about `width` characters wide, its decimals chosen by its
// whole part (width - 3 below 10, width - 4 below 100, width - 5 below
// 1000, none above, none for a negative value unless truncatedNegatives,
// which gives a value between -1 and 0 three decimals); blanks on the left
// up to the width, or none when trim. Empty when v cannot be written.
std::string FormatField(int width, bool trim, float v, bool truncatedNegatives = false);

// The label right-aligned in 15 characters (cut to 15), " :", then each
// value in a 6-character field.
std::string SectorLine(std::string_view label, const std::vector<float>& values, bool truncatedNegatives = false);

// The texts of the engine's entry boxes and grids, written and read with a
// point whatever the process locale.
// value as printf would write it with a one-number pattern
// "%[-][width][.precision](f|F|g|G)", in the C locale.
std::string BoxText(const char* format, double value);
// The number of a box text: blanks around it, one leading sign, digits and
// at most one point, at least one digit; nothing for any other text
// ("12,5", "1.5e3", "1.2.3", "abc"). "-0" reads as 0.
std::optional<double> BoxNumber(std::string_view text);
// Whether a single holds the value (finite, within its range): a stored
// value beyond it would be infinity.
bool FitsSingle(double v);
// The single nearest v, for a v that FitsSingle (a plain conversion of a
// value beyond the largest single is undefined).
float NearestSingle(double v);

}  // namespace windengine
