// The results plan framed by its four face options, each at the side of the
// plan whose wall it names: face 1 left, 2 top, 3 right, 4 bottom.
#pragma once

#include <QGridLayout>
#include <QRadioButton>
#include <array>

#include "platform/drawsurface.h"

namespace windresults {

// A layout holding the plan in the middle and the options round it, in the
// tab order face 1 to 4.
QGridLayout* PlanWithFaceOptions(platform::DrawSurface* plan, const std::array<QRadioButton*, 4>& options);

}  // namespace windresults
