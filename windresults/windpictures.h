// The pictures of the wind loading report: a wind drawing taken as a
// picture, the building illustration of each roof type and the wind arrow
// beside each face marker. All vector, so they print sharp at any size.
#pragma once

#include "platform/drawsurface.h"
#include "platform/reportsurface.h"

namespace windresults {

// Own sizes (mm) of the pictures as the report places them.
inline constexpr double kPlanPictureMm = 170.0;  // the results plan, square
inline constexpr double kPopUpPictureWidthMm = 55.8, kPopUpPictureHeightMm = 50.5;
inline constexpr double kRoofPictureWidthMm = 221.0, kRoofPictureHeightMm = 58.0;
inline constexpr double kArrowLongMm = 10.3, kArrowShortMm = 4.0;

// A copy of the drawing as it stands, stretched over the picture's size.
platform::PictureRef DrawingPicture(const platform::Drawing& drawing, double widthMm, double heightMm);

// The results plan as a square picture of the given side, its four empty
// grey corners left out so that the frames printed beside it stay clear.
platform::PictureRef PlanPicture(const platform::Drawing& plan, double sideMm);

// The building with a roof of type 0..5 in an oblique view, named beside it.
// Any other type gives an empty picture of the same size.
platform::PictureRef RoofTypePicture(int roofType);

// The arrow of the wind onto face 1..4: faces 1 and 3 horizontal (towards
// the right and left), 2 and 4 vertical (down and up).
platform::PictureRef WindArrowPicture(int face);

}  // namespace windresults
