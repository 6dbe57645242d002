// The engine settings "defaults.ini" of the data folder, read as the engine
// starts. Any readable file loads; one that holds none of the settings is
// said so in a message and leaves every default, while one that holds any
// loads without a word. The site range stays within its bounds and the
// topography takes the bounds read.
#include <string>

#include "platform/ui_services.h"
#include "tests/fuzz/engine_support.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/sitefiles.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;

platform::ScriptedUi& g_ui = fuzz::Messages();
std::string g_folder;

bool Same(float a, float b) { return a == b || (a != a && b != b); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  g_folder = fuzz::Home() + "/engine/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshEngine();
  fuzz::WriteHomeFile("engine/defaults.ini", fuzz::Bytes(data, size));
  FUZZ_CHECK(StartEngine(g_folder));
  const EngineState& engine = Engine();
  const std::int32_t range = GetSiteRange();
  FUZZ_CHECK(range >= 0 && range <= kMaxSiteRange);
  FUZZ_CHECK(engine.Topography.Record.Range == float(range));
  FUZZ_CHECK(Same(engine.Topography.SaMax, engine.EngineSaMax));
  FUZZ_CHECK(Same(engine.Topography.SaMin, engine.EngineSaMin));
  FUZZ_CHECK(engine.Topography.TopoDataFolder == g_folder);
  const auto heights = engine.StdObsHeight;
  const auto separations = engine.StdObsSeparation;
  const float saMax = engine.EngineSaMax, saMin = engine.EngineSaMin;

  // The file is a regular one the process can read: the loader reads it
  // through, and reading it again gives what the start read.
  bool holdsSettings = false;
  FUZZ_CHECK(LoadDefaults(&holdsSettings));
  for (std::size_t c = 0; c < heights.size(); ++c) {
    FUZZ_CHECK(Same(engine.StdObsHeight[c], heights[c]));
    FUZZ_CHECK(Same(engine.StdObsSeparation[c], separations[c]));
  }
  FUZZ_CHECK(Same(engine.EngineSaMax, saMax));
  FUZZ_CHECK(Same(engine.EngineSaMin, saMin));
  FUZZ_CHECK(GetSiteRange() == range);

  if (holdsSettings) {
    FUZZ_CHECK(g_ui.shown.empty());
  } else {
    // Random bytes or another file in its place: the one message of a file
    // without settings, and the built-in values throughout.
    FUZZ_CHECK(g_ui.shown.size() == 1);
    FUZZ_CHECK(g_ui.shown[0].prompt == "Aerix failed to load standard obstructions: " + g_folder +
                                           kDefaultsFile + " holds no engine settings");
    for (std::size_t c = 0; c < heights.size(); ++c) FUZZ_CHECK(heights[c] == 0 && separations[c] == 0);
    FUZZ_CHECK(saMax == 1.0f && saMin == 1.0f);
    FUZZ_CHECK(range == 500);
  }
  ShutdownEngine();
  return 0;
}
