/*
 * Owns the process-wide engine state and takes it through start, reset and shut-down. StartEngine
 * fills the default site and options, settles the data folder, hands it to the map data and then
 * loads the settings file; the Started flag makes later starts do nothing until ShutdownEngine or
 * ResetEngine clears it. The rest decides where results may be written and whether the held
 * topography belongs to a given site.
 */
#include "windengine/engine.h"

#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/ui_services.h"
#include "windengine/help.h"
#include "windengine/mapdata.h"
#include "windengine/sitefiles.h"

namespace windengine {

// Built on the first call, so other static initializers can use it whatever the order of the
// source files.
EngineState& Engine() {
  static EngineState state = [] {
    EngineState s;
    s.EngineHelpFile = DefaultEngineHelpFile();
    return s;
  }();
  return state;
}

bool TopographyHeldFor(const TSiteRecord& site) {
  const EngineState& e = Engine();
  return e.UDDRun && e.Topography.Record.SiteID.str() == site.SiteID.str();
}

// Assigns into the same object, so references got from Engine() stay valid. The library sample
// folder lies outside the record and survives the reset.
void ResetEngine() {
  Engine() = EngineState{};
  Engine().EngineHelpFile = DefaultEngineHelpFile();
}

namespace {
std::string& LibrarySampleFolder() {
  static std::string folder;
  return folder;
}

// Why a settings file that is there could not be loaded ("not a regular
// file", "Permission denied"); empty when it is missing, which the plain
// message tells.
std::string DefaultsFileProblem(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as there and the read below
  // supplies the reason.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return "";
  try {
    platform::ReadWholeFile(path);
  } catch (const platform::FileError& e) {
    return e.Reason();
  }
  // The file could be read, so it was its content that LoadDefaults turned down.
  return "not a settings file";
}
}  // namespace

void SetLibrarySampleFolder(const std::string& folder) {
  LibrarySampleFolder() = folder;
  // EngineWriteFolder compares whole strings after adding a final slash, so the stored folder
  // needs one too.
  if (!folder.empty() && folder.back() != '/') LibrarySampleFolder() += '/';
}

std::string EngineWriteFolder(const std::string& dataFolder) {
  if (dataFolder.empty()) return "";
  std::string folder = dataFolder;
  if (folder.back() != '/') folder += '/';
  // A plain text comparison. An unset library folder is "" and cannot match, since the folder here
  // is not empty.
  if (folder == SampleEngineDataFolder() || folder == LibrarySampleFolder()) return UserEngineDataFolder() + "sample/";
  return folder;
}

// Only a failure to fill the site or options makes this return false, and Started then stays false
// so a later call tries again. Trouble with the settings file is reported in a message, but the
// engine still counts as started.
bool StartEngine(const std::string& dataFolder) {
  EngineState& engine = Engine();
  if (engine.Started) return true;
  try {
    engine.DefaultSite = DefaultSite();
    engine.CurrentSite = engine.DefaultSite;
    engine.EngineOptions = DefaultOptions;
  } catch (...) {
    platform::MsgBox("Unable to initialize RUDIVURI unit", platform::OKOnly);
    return false;
  }
  std::string folder = dataFolder.empty() ? EngineDataFolder() : dataFolder;
  if (folder.back() != '/') folder += '/';
  engine.DataPath = folder.substr(0, 255);
  SetMapDataPath(engine.DataPath);
  // Tells a file that loaded but held no settings from one that failed to load; each has its own
  // message.
  bool holdsSettings = false;
  if (!LoadDefaults(&holdsSettings)) {
    const std::string path = engine.DataPath + kDefaultsFile;
    const std::string problem = DefaultsFileProblem(path);
    platform::MsgBox(problem.empty() ? "Aerix failed to load standard obstructions"
                                     : "Aerix failed to load standard obstructions: " + path + " cannot be read (" +
                                           problem + ")",
                     platform::OKOnly);
  } else if (!holdsSettings) {
    const std::string path = engine.DataPath + kDefaultsFile;
    platform::MsgBox("Aerix failed to load standard obstructions: " + path + " holds no engine settings", platform::OKOnly);
  }
  engine.Started = true;
  return true;
}

// Clears the paths and the flag only. Sites, options and results keep their values; the next
// StartEngine refills the default site, current site and options.
void ShutdownEngine() {
  EngineState& engine = Engine();
  engine.DataPath.clear();
  engine.DataFolder.clear();
  engine.Topography.TopoDataFolder.clear();
  engine.Started = false;
}

}  // namespace windengine
