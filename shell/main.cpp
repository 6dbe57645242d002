#include <QApplication>

#include "platform/buttonpress.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "members/ui/registereavesfloor.h"
#include "members/ui/registersiderail.h"
#include "purlins/ui/registerudl.h"
#include "purlins/ui/registerwindows.h"
#include "reports/frmPreview.h"
#include "shell/startup.h"
#include "snow/ui/registersnow.h"
#include "windwizard/ui/frmWindWizard.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::HoldKeysBetweenWindows();
  QApplication::setApplicationName("Purlex");
  QApplication::setApplicationDisplayName("Purlex Design Suite");
  platform::UseWindowsKeyboard();
  platform::QtUiServices ui;
  platform::SetUi(&ui);
  // The windows the project window opens, as they are built.
  reports::RegisterPreview();
  purlins::RegisterUdlCalculator();
  purlins::RegisterPurlinWindows();
  snow::RegisterSnowDriftWindows();
  members::RegisterEavesAndFloorWindows();
  members::RegisterSideRailWindow();
  windwizard::RegisterWindWizard();
  auto window = modMain::Main();
  if (!window) return 1;
  const int rc = QApplication::exec();
  platform::SetUi(nullptr);
  return rc;
}
