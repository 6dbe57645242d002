// The engine settings "defaults.ini" of the data folder, read as the engine
// starts. Any readable file loads (no start-up complaint), the site range
// stays within its bounds and the topography takes the bounds read.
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
  FUZZ_CHECK(g_ui.shown.empty());
  const EngineState& engine = Engine();
  FUZZ_CHECK(GetSiteRange() >= 0 && GetSiteRange() <= kMaxSiteRange);
  FUZZ_CHECK(engine.Topography.Record.Range == float(GetSiteRange()));
  const auto same = [](float a, float b) { return a == b || (a != a && b != b); };
  FUZZ_CHECK(same(engine.Topography.SaMax, engine.EngineSaMax));
  FUZZ_CHECK(same(engine.Topography.SaMin, engine.EngineSaMin));
  FUZZ_CHECK(engine.Topography.TopoDataFolder == g_folder);
  ShutdownEngine();
  return 0;
}
