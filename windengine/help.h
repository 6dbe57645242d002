// The engine's help: our own HTML pages beside the programs, one page per
// topic number, opened in the desktop's browser.
#pragma once

#include <string>

namespace windengine {

// Topic numbers of the engine windows.
enum HelpTopic : int {
  kHelpPickers = 28,
  kHelpSiteSelector = 29,
  kHelpRoughness = 32,
  kHelpEditor = 44,
  kHelpEditorDetails = 47,
  kHelpEditorFetches = 48,
  kHelpEditorTopography = 49,
  kHelpWizard = 54,
  kHelpOptions = 57,
  kHelpControlPanel = 171,
  kHelpQuickReport = 173,
  kHelpReportWindow = 174,
  kHelpTopography = 204,
};

// "<program folder>/enginehelp/index.html".
std::string DefaultEngineHelpFile();

// The page of a topic: "topic<context>.html" in the help file's folder.
std::string HelpTopicPage(int context);

// Opens the topic's page, or the index page (the help file) for a topic
// without a page of its own; says so when no browser could be started.
void ShowHelpTopic(int context);

}  // namespace windengine
