/*
 * Builds the zone detail dialog and draws its picture once, all in the constructor; the record and
 * results are not kept, so later changes to them do not show. OK closes it as accepted.
 */
#include "windresults/ui/frmWindPopUp.h"

#include <QVBoxLayout>

namespace windresults {

frmWindPopUp::frmWindPopUp(const std::string& kind, const WindBuildingRecord& b, const WindResults& r, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmWindPopUp");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
  VSDraw1 = new platform::DrawSurface(this);
  VSDraw1->setObjectName("VSDraw1");
  VSDraw1->setFixedSize(211, 191);
  VSDraw1->setAccessibleName("Zone details");
  SSCommand1 = new platform::SSCommand("OK", this);
  SSCommand1->setObjectName("SSCommand1");
  SSCommand1->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(VSDraw1);
  layout->addWidget(SSCommand1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(SSCommand1, &platform::SSCommand::Click, this, &QDialog::accept);
  // Drawing also yields the caption, so this must come before the description below, which reads
  // the window title back.
  setWindowTitle(QString::fromStdString(DrawZoneDetails(VSDraw1->Draw(), kind, b, r)));
  VSDraw1->setAccessibleDescription(windowTitle());
}

}  // namespace windresults
