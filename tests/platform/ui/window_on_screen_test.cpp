#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/qt_ui_services.h"
#include "tests/support/qt_test_util.h"

namespace {

// The action waits for the window to come on the screen, runs once, and
// runs (queued) at once for a window already there.
TEST(WhenFirstOnScreen, RunsOnceTheWindowIsOnTheScreen) {
  QWidget window;
  window.resize(200, 100);
  int runs = 0;
  bool exposedWhenRun = false;
  window.winId();  // the platform window exists, not yet shown
  platform::WhenFirstOnScreen(&window, [&] {
    ++runs;
    exposedWhenRun = window.windowHandle()->isExposed();
  });
  QApplication::processEvents();
  EXPECT_EQ(runs, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 3000));
  EXPECT_TRUE(exposedWhenRun);
  // Hidden and shown again: not again.
  window.hide();
  window.show();
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);

  int later = 0;
  platform::WhenFirstOnScreen(&window, [&] { ++later; });
  EXPECT_EQ(later, 0);  // queued, not inside the caller
  ASSERT_TRUE(QTest::qWaitFor([&] { return later == 1; }, 3000));

  // A window that was never created: nothing to wait for, nothing runs.
  QWidget unshown;
  int never = 0;
  platform::WhenFirstOnScreen(&unshown, [&] { ++never; });
  QTest::qWait(20);
  EXPECT_EQ(never, 0);
}

}  // namespace
