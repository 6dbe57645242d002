#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "platform/buttonpress.h"
#include "platform/qt_ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/modal_watch.h"
#include "tests/support/test_env.h"

int main(int argc, char** argv) {
  testenv::Prepare();
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::HoldKeysBetweenWindows();
  platform::UseWindowsKeyboard();
  // Without X (offscreen) the test desktop stands in for it: its key
  // events are X's, X follows Qt's focus, and what the program sends its
  // own windows comes back as X would deliver it. The live tests have X.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    platform::SetStandInX(testenv::SendBackToProgram);
    testenv::FollowFocusAsX();
  }
  // Far beyond any answer a test scripts (milliseconds), well inside each
  // test's own time limit.
  testenv::WatchModalWindows(60);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(testenv::TempDir(), ec);
  return rc;
}
