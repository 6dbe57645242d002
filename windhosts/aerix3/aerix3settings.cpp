/*
 * Moves the program's settings between an ini file and the settings struct, and finds the folder
 * the program's own file lies in. ReadSettings gives each field a default in case its key is
 * absent, and WriteSettings puts the same keys back. Ranges are not checked on the way: whoever
 * applies the struct deals with an odd number.
 */
#include "windhosts/aerix3/aerix3settings.h"

#include <cstdlib>

#include "windengine/datafolder.h"

namespace aerix3 {

namespace {

// Any whole number other than 0 counts as true, so -1 reads the same as 1.
bool Flag(const windengine::IniFile& ini, const char* section, const char* key, bool def) {
  return ini.ReadInteger(section, key, def ? 1 : 0) != 0;
}
int Whole(const windengine::IniFile& ini, const char* section, const char* key, int def) {
  return int(ini.ReadInteger(section, key, def));
}

}  // namespace

Aerix3Settings ReadSettings(const windengine::IniFile& ini) {
  Aerix3Settings s;
  s.Maximized = Flag(ini, "Screen", "Maximized", true);
  s.Guide = Flag(ini, "Options", "Guide", true);
  // The value just read from Guide serves as the default here, so with Guide=0 and DG=1 the result
  // is true.
  if (ini.Get("Reporting", "DG")) s.Guide = Flag(ini, "Reporting", "DG", s.Guide);
  s.BrowseMap = Whole(ini, "Options", "BrowseMap", 0);
  s.AutoWiz = Flag(ini, "Options", "AutoWiz", false);
  s.AutoSite = Flag(ini, "Options", "AutoSite", false);
  s.Gust = Flag(ini, "Reporting", "Gust", true);
  s.Mean = Flag(ini, "Reporting", "Mean", false);
  s.Standard = Flag(ini, "Reporting", "Standard", true);
  s.Directional = Flag(ini, "Reporting", "Directional", false);
  s.BSDG = Flag(ini, "Reporting", "BSDG", false);
  s.ENDG = Flag(ini, "Reporting", "ENDG", false);
  s.ENUK = Flag(ini, "Reporting", "ENUK", false);
  s.Hybrid = Flag(ini, "Reporting", "Hybrid", true);
  s.QA = Flag(ini, "Reporting", "QA", false);
  s.Season = Whole(ini, "Reporting", "Season", 0);
  s.Month = Whole(ini, "Reporting", "Month", 0);
  s.Topog = Whole(ini, "Reporting", "Topog", 0);
  s.Units = Whole(ini, "Reporting", "Units", 0);
  s.UKSd = Flag(ini, "Reporting", "UKSd", true);
  s.Obstructions = Flag(ini, "Reporting", "Obstructions", true);
  // A text over the limit loses its tail, after which its leading count may no longer match and
  // ParseList may refuse it.
  s.Heights = ini.ReadString("Reporting", "Heights", kDefaultHeightsText).substr(0, kMaxListText);
  s.Diagonals = ini.ReadString("Reporting", "Diagonals", kDefaultDiagonalsText).substr(0, kMaxListText);
  return s;
}

void WriteSettings(windengine::IniFile& ini, const Aerix3Settings& s) {
  auto flag = [&](const char* section, const char* key, bool v) { ini.Write(section, key, v ? "1" : "0"); };
  auto whole = [&](const char* section, const char* key, int v) { ini.Write(section, key, std::to_string(v)); };
  flag("Screen", "Maximized", s.Maximized);
  flag("Options", "Guide", s.Guide);
  whole("Options", "BrowseMap", s.BrowseMap);
  flag("Options", "AutoWiz", s.AutoWiz);
  flag("Options", "AutoSite", s.AutoSite);
  flag("Reporting", "Gust", s.Gust);
  flag("Reporting", "Mean", s.Mean);
  flag("Reporting", "Standard", s.Standard);
  flag("Reporting", "Directional", s.Directional);
  // Must carry the same value as Guide above: ReadSettings prefers DG, so a stale DG would win
  // over a new Guide.
  flag("Reporting", "DG", s.Guide);
  flag("Reporting", "Hybrid", s.Hybrid);
  flag("Reporting", "QA", s.QA);
  flag("Reporting", "BSDG", s.BSDG);
  flag("Reporting", "ENDG", s.ENDG);
  flag("Reporting", "ENUK", s.ENUK);
  whole("Reporting", "Season", s.Season);
  whole("Reporting", "Month", s.Month);
  whole("Reporting", "Topog", s.Topog);
  whole("Reporting", "Units", s.Units);
  flag("Reporting", "UKSd", s.UKSd);
  flag("Reporting", "Obstructions", s.Obstructions);
  ini.Write("Reporting", "Heights", s.Heights);
  ini.Write("Reporting", "Diagonals", s.Diagonals);
}

std::string SettingsFolder() {
  std::string folder;
  // An empty variable counts as not set.
  if (const char* over = std::getenv("AERIX_DATA_DIR"); over && *over) folder = over;
  else folder = windengine::UserEngineDataFolder();
  // Callers append the file name directly, so the slash has to be there.
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace aerix3
