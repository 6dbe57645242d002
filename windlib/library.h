// The flat library's own state beside the engine's, its start-up, and the
// windows its exports open (built on Qt in ui/).
#pragma once

#include <cstdint>
#include <string>

#include "windengine/sitereport.h"

namespace windlib {

constexpr const char* kVersion = "3.0.7";

// The four settings of the library, all 0 after loading.
struct LibrarySettings {
  std::int32_t Tick = 0;
  bool AutoSite = false;
  bool AutoWizard = false;
  std::int32_t BrowseMap = 0;
};
LibrarySettings& Settings();

// Starts the engine on the first export; once.
void Start();
// Back to a freshly loaded library (tests).
void ResetLibrary();

// A failure of an export itself, with the library's code: "name: what".
void Fail(const std::string& name, const std::string& what, int code);

// ---- Windows (ui/libwindows.cpp)

// Message boxes and file dialogs: the host's Qt desktop when there is one,
// else the console. Installed at start unless a program installed its own.
void InstallLibraryUi();
// A Qt application to show windows in: the host's, or one made on this
// thread when a display can be reached. False when no window can be shown.
bool EnsureGui();
// False when a window can be shown; else says "name: Exception - no display
// to show the window on" with the library's code and gives true.
bool NoDisplay(const char* name);

// Each shows its window modally; false when the window was already open
// (said) or could not be shown (said).
bool ShowPanelWindow();
// The selector over the engine's SelectedNGR: true when closed with OK.
bool ShowSelectorWindow(bool& shown);
bool ShowQuickReportWindow();
bool ShowFormattedReportWindow(const windengine::ReportSettings& settings, bool calculated);

// The library's reports: recalculations through the exports, the time
// shown at midnight too.
windengine::ReportDialect LibraryReportDialect();

}  // namespace windlib
