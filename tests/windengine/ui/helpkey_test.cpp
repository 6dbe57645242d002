/*
 * Presses F1 in a window with a help topic attached and checks, through a scripted UI, that the
 * topic's page is requested, and that a failed launch gives one message.
 */
#include <gtest/gtest.h>

#include <string>

#include <QTest>
#include <QWidget>

#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"
#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"

namespace {

using namespace windengine;

TEST(HelpKey, F1OpensTheWindowsTopicOnly) {
  platform::ScriptedUi ui;
  platform::SetUi(&ui);
  ResetEngine();
  const std::string pages = std::string(PURLEX_SOURCE_DIR) + "/windengine/help/";
  // Only the folder carries over to the expected page: help/index.html here, help/topic57.html for
  // kHelpOptions.
  Engine().EngineHelpFile = pages + "index.html";
  QWidget window;
  AttachHelpTopic(&window, kHelpOptions);
  ASSERT_TRUE(ShowActive(window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_EQ(ui.shellRequests.size(), 1u);
  EXPECT_EQ(ui.shellRequests[0].file, pages + "topic57.html");
  EXPECT_TRUE(ui.shown.empty());
  // No browser: F1 says so instead of doing nothing, and the window goes on.
  ui.shellResult = false;
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "No web browser could be started for " + pages + "topic57.html.");
  EXPECT_TRUE(window.isVisible());
  // The UI is a local object, so it is unregistered before it goes out of scope.
  platform::SetUi(nullptr);
  ResetEngine();
}

}  // namespace
