#include <gtest/gtest.h>

#include <filesystem>

#include "platform/apppath.h"
#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/help.h"

namespace {

using namespace windengine;

const int kTopics[] = {28, 29, 32, 44, 47, 48, 49, 54, 57, 171, 173, 174, 204};

const std::string kPages = std::string(PURLEX_SOURCE_DIR) + "/windengine/help/";

// A topic with a page opens it; one without opens the index page (the help
// file); without a browser the user is told which page could not be shown.
TEST(EngineHelp, OpensTheTopicPageOrTheIndex) {
  platform::ScriptedUi ui;
  platform::SetUi(&ui);
  ResetEngine();
  EXPECT_EQ(Engine().EngineHelpFile, platform::JoinPath(platform::AppPath(), "enginehelp/index.html"));
  Engine().EngineHelpFile = kPages + "index.html";
  const struct {
    int context;
    bool browser;
    std::string page;
  } cases[] = {
      {57, true, kPages + "topic57.html"},
      {204, true, kPages + "topic204.html"},
      {99, true, kPages + "index.html"},
      {0, true, kPages + "index.html"},
      {57, false, kPages + "topic57.html"},
      {99, false, kPages + "index.html"},
  };
  for (const auto& c : cases) {
    ui.shellRequests.clear();
    ui.shown.clear();
    ui.shellResult = c.browser;
    ShowHelpTopic(c.context);
    ASSERT_EQ(ui.shellRequests.size(), 1u) << c.context;
    EXPECT_EQ(ui.shellRequests[0].verb, "OPEN");
    EXPECT_EQ(ui.shellRequests[0].file, c.page) << c.context;
    EXPECT_EQ(ui.shellRequests[0].parameters, "");
    if (c.browser) {
      EXPECT_TRUE(ui.shown.empty()) << c.context;
    } else {
      ASSERT_EQ(ui.shown.size(), 1u) << c.context;
      EXPECT_EQ(ui.shown[0].prompt, "No web browser could be started for " + c.page + ".");
      EXPECT_EQ(ui.shown[0].style, platform::OKOnly | platform::Exclamation);
    }
  }
  platform::SetUi(nullptr);
  ResetEngine();
}

TEST(EngineHelp, EveryTopicHasItsPage) {
  const std::filesystem::path folder = std::filesystem::path(PURLEX_SOURCE_DIR) / "windengine/help";
  EXPECT_TRUE(std::filesystem::exists(folder / "index.html"));
  for (int topic : kTopics)
    EXPECT_TRUE(std::filesystem::exists(folder / ("topic" + std::to_string(topic) + ".html"))) << topic;
}

}  // namespace
