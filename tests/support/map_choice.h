// The engine's two map pickers answered as a user who picks one place:
// the square, then the kilometre square's easting and northing.
#pragma once

#include <cstdint>
#include <string>

#include "windengine/ngr.h"
#include "windengine/siteops.h"

namespace testenv {

inline void ChooseOnTheMap(windengine::SiteWindows& w, const std::string& square, int east, int north) {
  w.selectSquare = [square](std::uint8_t& index) {
    index = windengine::GridSquareIndex(square);
    return 1;
  };
  w.selectLocation = [east, north](int, int& e, int& n) {
    e = east;
    n = north;
    return 1;
  };
}

}  // namespace testenv
