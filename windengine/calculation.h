// The engine's wind calculation: for the current site, a building height
// and diagonal dimension, the per-sector values of every method, and the
// size-effect factors and number texts the reports share.
#pragma once

#include <string>
#include <string_view>

#include "windengine/numbers.h"
#include "windengine/records.h"
#include "windengine/sectorfactors.h"

namespace windengine {

// Calculates the current site with the engine's options into the engine's
// factors, results and current distances. Those change only when the whole
// calculation succeeds; on failure (reported) they stay as the last
// successful calculation left them. A result that is not a finite number
// fails the calculation.
bool ArxCalculate(Diagonal a, Height H);

// Size-effect factors for the last calculation's diagonal: the standard
// method's, and sector i's of the hybrid method (-999 for no sector).
float CalcStdCa();
float CalcHybCa(int i);

// v in fixed point with `width` significant digits, its decimals chosen so
// the text keeps to about `width` characters; blanks on the left up to the
// width, or none when trim. Empty when v cannot be written.
std::string FormatValue(int width, bool trim, float v);
// The label right-aligned in 15 characters, " :", then the 12 values.
std::string FormatSectorRow(std::string_view label, const PerSector<float>& values);

}  // namespace windengine
