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
  platform::UseWindowsKeyboard();
  // The test desktop's keyboard says which keys are down, as X would.
  platform::SetKeyboardSource(testenv::KeyIsDown);
  platform::SetRepeatSource([] {
    return std::optional<platform::KeyRepeat>({testenv::kRepeatDelayMs, testenv::kRepeatIntervalMs});
  });
  // Far beyond any answer a test scripts (milliseconds), well inside each
  // test's own time limit.
  testenv::WatchModalWindows(60);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(testenv::TempDir(), ec);
  return rc;
}
