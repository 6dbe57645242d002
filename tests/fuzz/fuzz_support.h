// Shared by the fuzz targets: a private home for settings and data, so a
// target never reads or writes the user's own, and a hard check that stops
// the run when a round trip loses or changes data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui_services.h"

namespace fuzz {

// Creates the target's temporary folder once and points the settings file and
// the data folders into it. Safe to call on every input.
void PrepareHome();
// The message boxes and file dialogs of the run: scripted, installed on
// first use, so a reader's message is read instead of shown.
platform::ScriptedUi& Messages();
// A single as a table file writes it, read back to the same value (an
// overflowed one as an infinity again).
std::string SingleText(float v);
// The temporary folder (ends without '/').
const std::string& Home();
// Writes bytes to a file under the home folder (folders created) and returns
// its path.
std::string WriteHomeFile(const std::string& relativePath, std::string_view bytes);
// Removes a file or folder under the home folder.
void RemoveHomePath(const std::string& relativePath);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at the first occurrence of sep: the part before it and the
// rest (empty when sep is absent).
std::pair<std::string_view, std::string_view> SplitAt(std::string_view input, std::string_view sep);

[[noreturn]] void Fail(const char* file, int line, const char* what);

}  // namespace fuzz

// A broken invariant is a finding: print where and abort, so libFuzzer keeps
// the input and the replay test fails.
#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) ::fuzz::Fail(__FILE__, __LINE__, #cond); \
  } while (0)
