/*
 * Builds the default data paths from the environment alone, without checking that the folders
 * exist or creating them.
 */
#include "windengine/datafolder.h"

#include <cstdlib>

namespace windengine {

// An empty variable counts as unset, and without HOME the path starts at ".", so the result is
// never empty and back() below is valid.
std::string GetCommonAppData() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share";
}

std::string UserEngineDataFolder() {
  std::string folder = GetCommonAppData();
  if (folder.back() != '/') folder += '/';
  return folder + "ZEF Wind/Aerix/3/";
}

}  // namespace windengine
