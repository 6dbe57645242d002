// The test programs' own guard: a modal window that nothing answers does
// not hold the run until the time limit of the whole test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>

#include "tests/support/modal_watch.h"

namespace {

// Left open past the watch's limit, it is closed (exec returns, rejected)
// and the test fails, naming the window.
TEST(ModalWatch, AModalWindowNothingAnswersIsClosedAndFailsTheTest) {
  const int limit = testenv::SetModalStuckSeconds(1);
  QDialog dialog;
  dialog.setWindowTitle("Nobody answers");
  int result = -1;
  QElapsedTimer clock;
  clock.start();
  EXPECT_NONFATAL_FAILURE(result = dialog.exec(),
                          "left open 1 s with nothing answering it: QDialog \"Nobody answers\"; closed");
  testenv::SetModalStuckSeconds(limit);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_LT(clock.elapsed(), 10000);
}

}  // namespace
