// The engine's module data, held in one explicit record so the control, the
// flat library, the hosts and the tests share the same state and can start
// it afresh on any data folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windengine/pickers.h"
#include "windengine/records.h"
#include "windengine/roughness.h"
#include "windengine/topography.h"
#include "windengine/wizard.h"

namespace windengine {

struct EngineState {
  // Map data folder, always ending with '/'; empty until SetMapDataPath.
  std::string DataFolder;
  // Last failure or stage code, engine-wide.
  std::uint16_t ErrorCode = 0;
  // 1 error-log window, 2 message box, anything else a beep.
  std::uint8_t ErrorSinkMode = 0;
  // Holds on the sink (HoldErrors), and the distinct lines held meanwhile.
  int ErrorHolds = 0;
  std::vector<std::string> HeldErrors;
  // Design Guide results wanted; deletions of fetch steps beep when on.
  bool DGmode = false;
  // The engine's help contents page; topic pages lie beside it.
  std::string EngineHelpFile;

  // The sites: the one every operation works on, the fixed default, and
  // the working copies of the site editor and the new-site wizards.
  TSiteRecord CurrentSite = windengine::DefaultSite();
  TSiteRecord DefaultSite = windengine::DefaultSite();
  TSectorDistances CurrentDistances{};
  TSiteRecord EditorSite{};
  TSectorDistances EditorDistances{};
  TSiteRecord WizardSite{};
  TSectorDistances WizardDistances{};
  TCalcOptions EngineOptions = DefaultOptions;
  // The current site's topography came from the terrain analysis.
  bool UDDRun = false;
  // From "defaults.ini"; 0 until it is read.
  float EngineSaMax = 0;
  float EngineSaMin = 0;
  std::array<float, 6> StdObsHeight{};
  std::array<float, 6> StdObsSeparation{};
  // The engine data folder (at most 255 characters, ending with '/').
  std::string DataPath;
  // The last calculation.
  TWindResults Results{};
  TCalcFactors Factors{};
  // The topography analysis.
  TopographyState Topography{};
  // The roughness analysis's settings and working data.
  RoughnessState Roughness{};
  // The map selection dialogs' state.
  PickerState Pickers{};
  // The new-site wizard's state.
  WizardState Wizard{};
  // StartEngine has run (and ShutdownEngine not since).
  bool Started = false;
};

// The one instance of the process.
EngineState& Engine();

// Whether the held topography result is an analysis of this site in this
// run (built, or read from its cache): only then may it be shown, rerun or
// applied to the site.
bool TopographyHeldFor(const TSiteRecord& site);

// Back to the state of a freshly loaded library (help file at its default).
void ResetEngine();

// Start-up of the loaded library on a data folder (EngineDataFolder() when
// empty): default site and options, data folder, "defaults.ini". False when
// the default site could not be filled (the host should terminate). Every
// host of the process shares the engine: a second start changes nothing.
bool StartEngine(const std::string& dataFolder = "");
// Shut-down: releases the engine's strings; writes nothing.
void ShutdownEngine();

// Where the engine writes (the "Vault" cache) for a data folder: the folder
// itself, except the read-only sample set beside the programs, whose
// results go to "sample/" under the user's engine data folder; "" for
// no folder (no cache).
std::string EngineWriteFolder(const std::string& dataFolder);
// A further read-only sample set (the flat library's, beside it, which a
// program elsewhere starts on): its cache goes where the programs' goes.
void SetLibrarySampleFolder(const std::string& folder);

}  // namespace windengine
