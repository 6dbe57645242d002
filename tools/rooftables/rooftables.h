// The sample roof pressure coefficient tables of the wind wizard: four
// comma-separated files with one row per whole degree of pitch, written
// from a few anchor values per column. They are shaped as the standard's
// tables are (corner and edge zones more onerous than the middle) but are
// NOT the standard's values.
#pragma once

#include <string>

namespace rooftables {

// The text of table n: 0 duopitchplus.csv, 1 duopitchminus.csv,
// 2 monopitch.csv, 3 hipped.csv.
std::string TableText(int n);
const char* TableFile(int n);

}  // namespace rooftables
