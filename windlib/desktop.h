// Which Qt platform the library may make its own application on: the one
// Qt would take first, when it shows windows on a desktop the library can
// reach; none in a console. Plain C++: the probes come from the caller.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windlib {

// Letters A-Z to a-z and nothing else, whatever the process locale: Qt
// folds platform names without it (a Turkish "MINIMAL" is still minimal).
std::string AsciiLower(std::string text);

// The platform entries Qt tries, in its order, as written ("xcb:opt=1"):
// QT_QPA_PLATFORM split at ';' with empty entries left out, or, when it is
// unset or empty, Qt's default on Linux: xcb, with wayland before it when
// WAYLAND_DISPLAY is set (even empty) or XDG_SESSION_TYPE is "wayland".
// environment(name) gives a variable's value or nullptr when unset.
std::vector<std::string> QtPlatformOrder(const std::function<const char*(const char*)>& environment);

struct DesktopProbes {
  // A Qt platform plugin answers to this name (folded) here.
  std::function<bool(const std::string& name)> installed;
  std::function<bool()> xServerAnswers;
  std::function<bool()> waylandCompositorAnswers;
};

// The entry (its name folded, its options kept) the library's application
// is made on, or nothing for a console. Walks the order as Qt does: a
// platform with no plugin here, an X platform whose server does not answer
// and a Wayland one whose compositor does not are passed over; any other
// platform (offscreen, minimal, vnc, framebuffer, EGL, ...) shows nothing
// the library can be sure someone sees, so it is a console, as is the end
// of the list.
std::optional<std::string> DesktopPlatform(const std::vector<std::string>& order, const DesktopProbes& probes);

}  // namespace windlib
