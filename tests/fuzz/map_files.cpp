// The national map files of the engine data folder. The first byte picks
// the file the rest replaces, one of a few sites to read at and whether the
// whole site is also built from the maps; the other files are the sample
// set's, so a reader that combines several files meets one bad file among
// sound ones. Every reader either gives a value of its kind or its failure
// value and code, a site built is one that can be calculated and saved,
// and the CSV fields of the EN speeds, written back, read as the same
// singles.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui_services.h"
#include "tests/fuzz/engine_support.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/inifile.h"
#include "windengine/mapdata.h"
#include "windengine/ngr.h"
#include "windengine/records.h"
#include "windengine/siteops.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;
namespace fs = std::filesystem;

platform::ScriptedUi& g_ui = fuzz::Messages();

// The file each selector replaces; the last selector reads the input as
// one CSV text only.
const char* const kFiles[] = {kBsSpeedFile,          kEnSpeedFile,       kCategoryFile, kTopographyFile,
                              kNationalCategoryFile, kTerrainHeightFile, nullptr};
constexpr int kSelectors = int(std::size(kFiles));

// Sites in 100-m units of their square: the seeds' 1-km files hold the
// records of the first squares only, so most lie there.
struct Site {
  int square, e100, n100;
};
constexpr Site kSites[] = {{1, 100, 600}, {0, 0, 0},     {2, 700, 300},   {1, 555, 444},
                           {37, 166, 712}, {10, 301, 802}, {52, 950, 50}, {3, 999, 999}};

std::string Folder(int selector) { return fuzz::Home() + "/maps" + std::to_string(selector) + "/"; }

bool SameSingle(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Every field of the text as a number, as the EN speed reader takes them;
// written back with the site files' number text they read the same.
void CsvRoundTrip(const std::string& input) {
  std::string text = input;
  CsvTextFile in;
  AssignCsvLine(in, text, ',');
  in.Reset();
  std::vector<float> fields;
  try {
    while (fields.size() < 256 && !in.SeekEof()) fields.push_back(float(in.ReadReal()));
  } catch (const std::runtime_error&) {
  }
  std::string written;
  CsvTextFile out;
  AssignCsvLine(out, written, ',');
  out.Rewrite();
  for (float v : fields) out.Write(FormatReal(double(v)) + ",");
  CsvTextFile back;
  AssignCsvLine(back, written, ',');
  back.Reset();
  for (float v : fields) FUZZ_CHECK(SameSingle(float(back.ReadReal()), v));
  FUZZ_CHECK(back.SeekEof());
  // Integers over the same text, as far as they go.
  in.Reset();
  try {
    for (int k = 0; k < 256 && !in.SeekEof(); ++k) in.ReadInteger();
  } catch (const std::runtime_error&) {
  }
}

// A failure code comes with the failure value (a file may hold that value
// itself, so not the other way round).
bool SpeedRead(float v) { return Engine().ErrorCode == 0 || v == kNoWindSpeed; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  const std::string sample = std::string(PURLEX_SOURCE_DIR) + "/data/engine/";
  for (int selector = 0; selector < kSelectors && kFiles[selector]; ++selector) {
    fs::create_directories(Folder(selector));
    for (int k = 0; k < kSelectors && kFiles[k]; ++k) {
      if (k == selector) continue;
      // The large terrain file copied once, linked into the other folders.
      const std::string to = Folder(selector) + kFiles[k];
      std::error_code ec = std::make_error_code(std::errc::no_link);
      if (selector > 0 && kFiles[k] == std::string(kTerrainHeightFile)) fs::create_hard_link(Folder(0) + kFiles[k], to, ec);
      if (ec) fs::copy_file(sample + kFiles[k], to, fs::copy_options::overwrite_existing);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::FreshEngine();
  const int selector = data[0] % kSelectors;
  const Site site = kSites[(data[0] / kSelectors) % std::size(kSites)];
  const bool build = (data[0] / (kSelectors * std::size(kSites))) % 2 == 1;
  const std::string body(fuzz::Bytes(data + 1, size - 1));
  if (!kFiles[selector]) {
    CsvRoundTrip(body);
    return 0;
  }
  const std::string folder = Folder(selector);
  fuzz::WriteHomeFile("maps" + std::to_string(selector) + "/" + kFiles[selector], body);
  SetMapDataPath(folder);
  const int e = site.e100 / 10, n = site.n100 / 10;

  switch (selector) {
    case 0:
      for (int k = -1; k <= 10; k += 3) FUZZ_CHECK(SpeedRead(GBV50(site.square, e / 10, k)));
      FUZZ_CHECK(SpeedRead(GBV50(site.square + 60, e / 10, n / 10)));
      break;
    case 1:
      FUZZ_CHECK(SpeedRead(ENukV50(site.square, e / 10, n / 10)));
      CsvRoundTrip(body.substr(0, body.find('\n')));
      break;
    case 2:
    case 3: {
      const int kind = selector == 3 ? 1 : 0;
      auto tile = std::make_unique<KmTile>();
      GBCkmBytes(*tile, kind, site.square);
      auto window = std::make_unique<KmTile>();
      CentreCKmBytes(*window, kind, site.square, e, n);
      if (kind == 0) {
        const std::uint8_t category = GBCat(site.square, e, n);
        FUZZ_CHECK(category <= 5 || category == kNoCategory);
        FUZZ_CHECK((category == kNoCategory) == (Engine().ErrorCode != 0));
      }
      break;
    }
    case 4: {
      auto map = std::make_unique<NationalCategoryMap>();
      if (UK10Cat(*map)) {
        FUZZ_CHECK(Engine().ErrorCode == 0);
        // The first body line is the heading; row 1 is the northernmost.
        const std::size_t row1 = body.find('\n') + 1;
        FUZZ_CHECK(UK10CatCell(*map, -20, 129) == std::uint8_t(body[row1]));
      } else {
        FUZZ_CHECK(Engine().ErrorCode != 0);
      }
      // Uncovered neighbours come from the 10-km map.
      auto window = std::make_unique<KmTile>();
      CentreCKmBytes(*window, 0, site.square, e, n);
      break;
    }
    case 5: {
      const int E = 1000 * SquareOrigin[std::size_t(site.square)].e + site.e100;
      const int N = 1000 * SquareOrigin[std::size_t(site.square)].n + site.n100;
      auto window = std::make_unique<HeightWindow>();
      LoadHeightWindow(E, N, *window);
      // The whole analysis on the heights read; no cache folder, so a
      // finished analysis reports the cache unwritten.
      const int result = RunTopography(FormatNGR(site.square, site.e100, site.n100), 100);
      FUZZ_CHECK(result == 1 || result == 4);
      if (result == 4) {
        TSiteRecord applied = DefaultSite();
        try {
          ApplyTopography(applied);
        } catch (const std::out_of_range&) {
        }
      }
      break;
    }
    default:
      break;
  }

  if (build) {
    // As the control builds a site at a reference, unattended; no cache
    // folder, so every input is analysed afresh.
    ResetEngine();
    SetErrorMode(1);
    SetMapDataPath(folder);
    Engine().Topography.Record.Range = 100;
    const int built = BuildGBSite(FormatNGR(site.square, site.e100, site.n100), true, 0);
    if (built == 1) FUZZ_CHECK(ValidateSite(Engine().CurrentSite));
    else FUZZ_CHECK(Engine().CurrentSite == DefaultSite());
    BuiltInErrorLog().lines.clear();
  }
  return 0;
}
