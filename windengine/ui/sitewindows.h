// Hands the engine's windows to the site operations and the roughness
// analysis, so a host's calls show them.
#pragma once

class QWidget;

namespace windengine {

// The windows open over owner (the active window when none).
void RegisterEngineWindows(QWidget* owner = nullptr);

}  // namespace windengine
