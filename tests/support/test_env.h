// A private, temporary home for each test's settings and data.
#pragma once

#include <string>

namespace testenv {

// Creates the test program's folder and points the settings file and the
// config and data folders at it; from then on each test gets a fresh folder
// of its own for its files, the settings file and the data folder, made when
// the test starts and removed when it ends, so no test sees what another one
// left.
void Prepare();
// The running test's folder, or the program's outside a test (where a test
// suite's own setup keeps what its tests share).
const std::string& TempDir();
// A fresh, empty settings file for the next test.
void ResetSettings();
// Makes folder (ending with '/') a data folder of links to the shipped
// sample engine data; files already there are kept.
void LinkSampleEngineData(const std::string& folder);
// Writes a text file (folders created as needed) and returns its path.
std::string WriteFile(const std::string& relativePath, const std::string& content);

}  // namespace testenv
