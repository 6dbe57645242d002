// The wizard's own vector pictures for its side dialogs and its internal
// pressure presets: the parapet zones, the building plan with its faces,
// the curved roof with the ratios of its limits, and per roof type the
// internal pressure cases.
#pragma once

#include <QPixmap>
#include <QSize>
#include <array>

#include "platform/controls.h"

namespace windwizard {

// A parapet along a roof edge in elevation: zones A to D from the corner
// with their lengths, and the parapet height h over the building height Hr.
QPixmap ParapetZonesPicture(QSize size);

// The building seen from above with its faces 1 (left) to 4 (bottom) as on
// the results plan.
QPixmap BuildingPlanPicture(QSize size);

// A curved roof across its span S with its rise r and eaves height H.
QPixmap CurvedRoofPicture(QSize size);

// The internal pressure case `which` for a roof type 0..5: 0 wind onto a
// permeable face, 1 wind onto an impermeable face with the other walls
// permeable, 2 a building sub-divided into rooms.
QPixmap CpiCasePicture(int roofType, int which, QSize size);

// The pictures of the roof type on the four internal pressure preset
// buttons (the fifth, manual entry, has none): case 0, 1, 1 and 2.
void SetCpiPresetPictures(const std::array<platform::SSRibbon*, 5>& presets, int roofType);

}  // namespace windwizard
