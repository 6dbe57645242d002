// A private, temporary home for one test program's settings and data.
#pragma once

#include <string>

namespace testenv {

// Creates the folder and points the settings file and the data folders at it.
void Prepare();
// The test program's temporary folder.
const std::string& TempDir();
// A fresh, empty settings file for the next test.
void ResetSettings();
// Makes folder (ending with '/') a data folder of links to the shipped
// sample engine data; files already there are kept.
void LinkSampleEngineData(const std::string& folder);
// Writes a text file (folders created as needed) and returns its path.
std::string WriteFile(const std::string& relativePath, const std::string& content);

}  // namespace testenv
