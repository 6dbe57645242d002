/*
 * Sets up the Qt application and its user-interface services, then runs both windows until the
 * event loop ends; the exit code stays 1 if an exception comes first.
 */
#include <QApplication>
#include <exception>
#include <memory>

#include "platform/buttonpress.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "windhosts/probe/Probe31Xu.h"
#include "windhosts/probe/Probe31Xu2.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::HoldKeysBetweenWindows();
  QApplication::setApplicationName("Probe31X");
  platform::UseWindowsKeyboard();
  platform::QtUiServices ui;
  platform::SetUi(&ui);
  int rc = 1;
  try {
    auto form1 = std::make_unique<probe31x::TForm1>();
    auto form2 = std::make_unique<probe31x::TForm2>();
    form1->SetLogWindow(form2.get());
    form1->show();
    rc = QApplication::exec();
    // The main window keeps a plain pointer to the log, so it goes first; scope exit alone would
    // destroy form2 before it.
    form1.reset();
  } catch (const std::exception& e) {
    // Without its control the exerciser has nothing to do.
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical);
  }
  platform::SetUi(nullptr);
  return rc;
}
