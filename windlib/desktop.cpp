/*
 * Picks the Qt platform entry an application can be made on. QtPlatformOrder turns environment
 * variables into an ordered list of candidates, and DesktopPlatform walks such a list against the
 * caller's probes until one entry settles the answer. Neither reads the system itself, so the
 * result rests on the arguments alone.
 */
#include "windlib/desktop.h"

#include <cstring>

namespace windlib {

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::vector<std::string> QtPlatformOrder(const std::function<const char*(const char*)>& environment) {
  std::string list;
  if (const char* set = environment("QT_QPA_PLATFORM"); set && *set) {
    list = set;
  } else {
    const char* session = environment("XDG_SESSION_TYPE");
    const bool wayland =
        environment("WAYLAND_DISPLAY") != nullptr || (session && std::strcmp(session, "wayland") == 0);
    list = wayland ? "wayland;xcb" : "xcb";
  }
  std::vector<std::string> order;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    // An empty piece has end equal to start and is dropped, so "xcb;;wayland" gives two entries.
    if (end > start) order.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return order;
}

std::optional<std::string> DesktopPlatform(const std::vector<std::string>& order, const DesktopProbes& probes) {
  for (const std::string& entry : order) {
    const std::size_t colon = entry.find(':');
    const std::string name = AsciiLower(entry.substr(0, colon));
    const std::string options = colon == std::string::npos ? "" : entry.substr(colon);
    if (!probes.installed(name)) continue;
    if (name == "xcb") {
      if (probes.xServerAnswers()) return name + options;
      continue;
    }
    // A prefix test, so "wayland-egl" is probed like plain "wayland".
    if (name.rfind("wayland", 0) == 0) {
      if (probes.waylandCompositorAnswers()) return name + options;
      continue;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace windlib
