#include "windengine/help.h"

#include <filesystem>

#include "platform/apppath.h"
#include "platform/ui_services.h"
#include "windengine/engine.h"

namespace windengine {

std::string DefaultEngineHelpFile() { return platform::JoinPath(platform::AppPath(), "enginehelp/index.html"); }

std::string HelpTopicPage(int context) {
  const std::filesystem::path folder = std::filesystem::path(Engine().EngineHelpFile).parent_path();
  return (folder / ("topic" + std::to_string(context) + ".html")).string();
}

void ShowHelpTopic(int context) {
  std::string page = HelpTopicPage(context);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) page = Engine().EngineHelpFile;
  platform::OpenInBrowser(page);
}

}  // namespace windengine
