// The only access to the settings: text values under the program's key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace modRegistry {

inline constexpr const char* kRootKey = "SOFTWARE\\Purlex";

// The value's text, or `defaultText` when the key or value is missing. A
// settings file that cannot be read shows "ERROR # n : description" and
// gives the default too. The same failure is shown once until an access
// succeeds again, so an unusable file is told once and the run goes on
// with the defaults.
std::string GetRegValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                        const std::string& defaultText);
// Creates the key path when needed. A failure shows the same message and
// returns false.
bool SetRegValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                 const std::string& text);

// A group of values that belong together (the preferences, the load
// factors, the recent files), written in one replacement of the settings:
// a failure writes none of them and shows the message once.
bool SetRegValues(std::uint32_t root, const std::vector<platform::registry::ValueWrite>& writes);

// A new run tells a failure again.
void ForgetShownError();

// Key path below the program's key: SubKey("Settings\\PDF").
std::string SubKey(const std::string& below);

}  // namespace modRegistry
