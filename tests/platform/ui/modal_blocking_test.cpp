// Which windows a modal window blocks, as the key watch knows it: Qt's own
// word, which follows transient parents across windows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/buttonpress.h"
#include "tests/support/desktop_input.h"

namespace {

bool Blocked(QWidget& window) { return platform::BlockedByModal(window.windowHandle()); }

bool Show(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

// A window opened from an application-modal dialog is not blocked by it;
// the window beneath is.
TEST(ModalBlocking, AWindowOpenedFromAnApplicationModalDialogIsNotBlocked) {
  testenv::NewKeyboardSession();
  QWidget main;
  ASSERT_TRUE(Show(main));
  QDialog dialog(&main);
  dialog.setWindowModality(Qt::ApplicationModal);
  ASSERT_TRUE(Show(dialog));
  QDialog tool(&dialog);
  ASSERT_TRUE(Show(tool));
  EXPECT_TRUE(Blocked(main));
  EXPECT_FALSE(Blocked(dialog));
  EXPECT_FALSE(Blocked(tool));
  dialog.hide();
  EXPECT_FALSE(Blocked(main));
}

// A window-modal dialog opened from a dialog of the main window blocks both,
// the main window too.
TEST(ModalBlocking, AWindowModalDialogBlocksEveryWindowItWasOpenedFrom) {
  testenv::NewKeyboardSession();
  QWidget main;
  ASSERT_TRUE(Show(main));
  QDialog options(&main);
  ASSERT_TRUE(Show(options));
  QDialog question(&options);
  question.setWindowModality(Qt::WindowModal);
  ASSERT_TRUE(Show(question));
  EXPECT_TRUE(Blocked(options));
  EXPECT_TRUE(Blocked(main));
  EXPECT_FALSE(Blocked(question));
  question.hide();
  EXPECT_FALSE(Blocked(options));
  EXPECT_FALSE(Blocked(main));
}

}  // namespace
