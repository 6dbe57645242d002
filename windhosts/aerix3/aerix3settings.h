// The wind application's settings: the sections Screen, Options and
// Reporting of "Aerix3.ini", also written into every site file it saves
// and read back from every site file it opens.
#pragma once

#include <string>

#include "windengine/inifile.h"
#include "windhosts/aerix3/halists.h"

namespace aerix3 {

struct Aerix3Settings {
  bool Maximized = true;
  // The Design Guide setting: the Options menu item, the Reporting group's
  // box and the control's DGmode together.
  bool Guide = true;
  int BrowseMap = 0;
  bool AutoWiz = false;
  bool AutoSite = false;
  bool Gust = true, Mean = false, Standard = true, Directional = false;
  bool BSDG = false, ENDG = false, ENUK = false, Hybrid = true, QA = false;
  int Season = 0, Month = 0, Topog = 0, Units = 0;
  bool UKSd = true, Obstructions = true;
  std::string Heights = kDefaultHeightsText;
  std::string Diagonals = kDefaultDiagonalsText;
  bool operator==(const Aerix3Settings&) const = default;
};

// Missing or unreadable keys give their defaults. The Design Guide setting
// is the key DG when the file has it (the box written last), else Guide.
Aerix3Settings ReadSettings(const windengine::IniFile& ini);
// In the file's key order; Booleans 1/0, whole numbers in decimal; Guide
// and DG both carry the Design Guide setting.
void WriteSettings(windengine::IniFile& ini, const Aerix3Settings& settings);

// The settings file in a folder.
inline constexpr const char* kSettingsFile = "Aerix3.ini";
// Where the settings file is kept: $AERIX_DATA_DIR when set, else the
// user's engine data folder. Ends with '/'.
std::string SettingsFolder();

}  // namespace aerix3
