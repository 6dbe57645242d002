// Aerix3: the standalone wind application. A site file named on the command
// line opens at start.
#include <QApplication>

#include "platform/buttonpress.h"
#include "platform/qt_ui_services.h"
#include "platform/registry.h"
#include "windhosts/aerix3/ui/TAerix3F.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::HoldKeysBetweenWindows();
  QApplication::setApplicationName("Aerix3");
  platform::QtUiServices ui;
  // The services object is a local of main, so the pointer to it is taken back on both ways out,
  // after the failure message as well as after the event loop.
  platform::SetUi(&ui);
  platform::UseWindowsKeyboard();
  QStringList arguments = QApplication::arguments();
  // Drops the program's own name, so that the window finds a site file, if one was given, at the
  // front of the list.
  arguments.removeFirst();
  aerix3::TAerix3F window(nullptr, "", arguments);
  // Tested before show, so a window without its control does not appear; the exit code 1 tells the
  // caller of the failure.
  if (!window.HasControl()) {
    // The control's registration lives in the settings file.
    const auto problem = platform::registry::SettingsFileProblem();
    platform::MsgBox(problem ? "The settings file " + platform::registry::SettingsFilePath() + " cannot be used (" +
                                   *problem + "), so the wind engine control (Arx31XControl1.Arx31X) could not be started."
                             : "The wind engine control (Arx31XControl1.Arx31X) is not registered and could not be started.",
                     platform::OKOnly | platform::Critical, "Aerix3");
    platform::SetUi(nullptr);
    return 1;
  }
  window.show();
  const int result = app.exec();
  platform::SetUi(nullptr);
  return result;
}
