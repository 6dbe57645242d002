// Help in the host programs: F1 opens the engine's help page for the help
// context of the focused control (or the window's own), through the
// desktop's browser.
#pragma once

#include <string>

class QWidget;

namespace aerix3 {

// The help context of a control and of the controls inside it.
void SetHelpContext(QWidget* widget, int context);
// F1 on the window (and on its open menus) opens the page of the focused
// control's context, else `context`.
void AttachHostHelp(QWidget* window, int context);
// The page of a context in the help folder: its own page when there is one,
// else the contents (index.html); 0 and below give the contents.
std::string HostHelpPage(int context, const std::string& folder);
// Opens the page of a context in the browser, and says so when no browser
// could be started.
void ShowHostHelp(int context);

}  // namespace aerix3
