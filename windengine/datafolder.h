// Where the wind engine's programs keep their data: the user's data
// directory and the engine's folder under it.
#pragma once

#include <string>

namespace windengine {

// The user's data directory ($XDG_DATA_HOME, else ~/.local/share), the
// Linux counterpart of the all-users application-data folder.
std::string GetCommonAppData();

// Where the engine keeps its data when nothing overrides it:
// GetCommonAppData() + "/ZEF Wind/Aerix/3/".
std::string UserEngineDataFolder();

}  // namespace windengine
