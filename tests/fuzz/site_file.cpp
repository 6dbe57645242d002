// Site files (".Kwo") as a user opens and saves them. A file that does not
// read leaves the current site as it was; one that reads is saved over
// itself, read again and saved again: the two saves are the same bytes.
#include <string>

#include "platform/atomicfile.h"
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

// The engine as a host starts it, reports kept in the memory log.
void StartAfresh() {
  fuzz::FreshEngine();
  Engine().DataPath = g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  g_folder = fuzz::Home() + "/engine/";
  // A cached topography for the seeds' grid reference: a site naming it
  // also reads the cache.
  TUDDRecord cached;
  cached.SiteID = "TQ301802";
  cached.MaxAlt = 42.0f;
  fuzz::WriteHomeFile("engine/Vault/TQ301802.kwp", SerializeUdd(cached));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartAfresh();
  const std::string path = fuzz::WriteHomeFile("site.Kwo", fuzz::Bytes(data, size));
  if (!ReadKwo(path)) {
    FUZZ_CHECK(Engine().CurrentSite == DefaultSite());
    FUZZ_CHECK(!Engine().UDDRun);
    return 0;
  }
  FUZZ_CHECK(ValidateSite(Engine().CurrentSite));
  // A site that read is always written, over the file it came from.
  FUZZ_CHECK(WriteArx(path));
  const std::string first = platform::ReadWholeFile(path);
  Engine().CurrentSite = DefaultSite();
  FUZZ_CHECK(ReadKwo(path));
  FUZZ_CHECK(WriteArx(path));
  FUZZ_CHECK(platform::ReadWholeFile(path) == first);
  return 0;
}
