// What every engine window does alike: F1 opens its one help topic; it
// opens centred on the desktop.
#pragma once

class QWidget;

namespace windengine {

// Gives the window an F1 shortcut that calls ShowHelpTopic(context).
void AttachHelpTopic(QWidget* window, int context);

// Centres the window on the primary screen at the size it has now; called
// when it is shown, once its layout has given it its size.
void CentreOnScreen(QWidget* window);

}  // namespace windengine
