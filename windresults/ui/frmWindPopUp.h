// The zone detail pop-up: the roof zone table ("Roof Zone Details") or the
// parapet strips ("Parapet Zone Details") of the selected face.
#pragma once

#include <QDialog>

#include "platform/controls.h"
#include "platform/drawsurface.h"
#include "windresults/windplan.h"

namespace windresults {

class frmWindPopUp : public QDialog {
  Q_OBJECT
 public:
  // Draws at once from the wizard's record and results; kind is "Roof" or
  // "Parapet".
  frmWindPopUp(const std::string& kind, const WindBuildingRecord& b, const WindResults& r, QWidget* parent = nullptr);
  platform::DrawSurface* VSDraw1 = nullptr;
  platform::SSCommand* SSCommand1 = nullptr;
};

}  // namespace windresults
