// The registry of the original, kept in one settings file.
//
// Keys are paths below a root ("SOFTWARE\Purlex\Settings\PDF"), compared
// without regard to case; every value is text. The file lies where the
// environment variable PURLEX_SETTINGS_FILE says, else in the user's
// configuration folder. Each write re-reads the file under a lock and
// replaces it atomically, so two programs sharing it lose no change and a
// crash mid-write leaves the previous file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::registry {

constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// A settings file that exists but cannot be read or written.
class RegistryError : public std::runtime_error {
 public:
  RegistryError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

std::string SettingsFilePath();

// Why the settings file cannot be used ("not a regular file"); nothing
// when it can be read or is not there yet.
std::optional<std::string> SettingsFileProblem();

// The value's text; nothing when the key or the value is missing (a missing
// settings file is an empty registry). Throws RegistryError.
std::optional<std::string> ReadValue(std::uint32_t root, const std::string& keyPath,
                                     const std::string& valueName);
// Creates the key path when needed. Throws RegistryError.
void WriteValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                const std::string& text);

// One value to write below the root; keyOnly creates the key alone (a key
// that holds no value, such as a marker key). The empty value name is the
// key's default value.
struct ValueWrite {
  std::string keyPath, valueName, text;
  bool keyOnly = false;
};
// All the values in one replacement of the file: either every one is
// written or (RegistryError) none is.
void WriteValues(std::uint32_t root, const std::vector<ValueWrite>& writes);

// Whether the key is there (with or without values). Throws RegistryError.
bool KeyExists(std::uint32_t root, const std::string& keyPath);
// Removes each key with every key below it, in one replacement of the file.
// Keys that are not there are no error. Throws RegistryError.
void DeleteTrees(std::uint32_t root, const std::vector<std::string>& keyPaths);

}  // namespace platform::registry
