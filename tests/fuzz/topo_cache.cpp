// The topography cache ("Vault/<grid reference>.kwp"): one packed record,
// read as a cache only with a site range an analysis can have and values it
// can give (heights inside the terrain data's range, finite numbers). A record
// that reads writes back the same bytes past the site identifier
// (the identifier keeps at most 8 bytes; its length byte and the bytes past
// that length are padding), its bytes read back to the same bytes, and the
// file route reads what it wrote. The engine then goes on as it does with
// a cached record: re-evaluated for the site range and applied to a site,
// whose values then lie inside the calculation's limits, and its range
// taken into the next site's analysis.
#include <string>

#include "platform/atomicfile.h"
#include "platform/ui_services.h"
#include "tests/fuzz/engine_support.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/sitelimits.h"
#include "windengine/siteops.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;

platform::ScriptedUi& g_ui = fuzz::Messages();
std::string g_folder;
constexpr const char* kSite = "SN500500";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  g_folder = fuzz::Home() + "/engine/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshEngine();
  const std::string input(fuzz::Bytes(data, size));

  TUDDRecord record;
  const bool whole = DeserializeUdd(input, record);
  FUZZ_CHECK(whole == (size == kUddRecordSize));
  std::string bytes;
  if (!whole) {
    FUZZ_CHECK(record == TUDDRecord{});
  } else {
    bytes = SerializeUdd(record);
    FUZZ_CHECK(bytes.size() == kUddRecordSize);
    FUZZ_CHECK(bytes.compare(9, std::string::npos, input, 9, std::string::npos) == 0);
    TUDDRecord again;
    FUZZ_CHECK(DeserializeUdd(bytes, again));
    FUZZ_CHECK(again.SiteID == record.SiteID);
    FUZZ_CHECK(SerializeUdd(again) == bytes);
  }

  // The input as the cache file of a grid-reference site.
  TopographyState& topo = Engine().Topography;
  topo.TopoDataFolder = g_folder;
  topo.Record.SiteID = kSite;
  const std::string path = TopoCachePath();
  FUZZ_CHECK(path == g_folder + "Vault/" + kSite + ".kwp");
  fuzz::WriteHomeFile(std::string("engine/Vault/") + kSite + ".kwp", input);
  FUZZ_CHECK(TopoCacheExists());
  const bool ranged = whole && record.Range >= 0 && record.Range <= float(kMaxSiteRange);
  // Values no analysis gives make a damaged file, read as none.
  const bool sound = ranged && RecordValuesSound(record);
  // The file of one site holds that site's record; another's is refused.
  FUZZ_CHECK(ReadTopoCache() == (sound && record.SiteID == kSite));
  if (!sound || record.SiteID != kSite) {
    FUZZ_CHECK(topo.Record.SiteID == kSite && topo.Record.Range == 0);  // untouched
    if (!sound) return 0;
    // The same record as this site's own.
    TUDDRecord own = record;
    own.SiteID = kSite;
    bytes = SerializeUdd(own);
    fuzz::WriteHomeFile(std::string("engine/Vault/") + kSite + ".kwp", bytes);
    FUZZ_CHECK(ReadTopoCache());
  }
  FUZZ_CHECK(SerializeUdd(topo.Record) == bytes);

  // Written under the site's reference (only a reference names a file)
  // and read again.
  topo.Record.SiteID = kSite;
  const std::string named = SerializeUdd(topo.Record);
  FUZZ_CHECK(WriteTopoCache());
  FUZZ_CHECK(platform::ReadWholeFile(path) == named);
  topo.Record = TUDDRecord{};
  topo.Record.SiteID = kSite;
  FUZZ_CHECK(ReadTopoCache());
  FUZZ_CHECK(SerializeUdd(topo.Record) == named);

  // A cached site re-evaluated for the range and applied, as on a range
  // change; then a new site analysed with the record's range, as the site
  // build does (no terrain file here, so that analysis fails).
  SetSiteRange(100);
  RerunTopography();
  TSiteRecord site = DefaultSite();
  try {
    ApplyTopography(site);
    FUZZ_CHECK(SiteOutsideLimits(site, 0).empty());
  } catch (const std::out_of_range&) {
  }
  topo.Record = TUDDRecord{};
  topo.Record.SiteID = kSite;
  FUZZ_CHECK(ReadTopoCache());
  FUZZ_CHECK(RunTopography("SN510500", topo.Record.Range) == 1);
  return 0;
}
