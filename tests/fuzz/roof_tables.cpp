// The roof pressure-coefficient tables the wind wizard reads from the
// program's folder. The first byte picks the file the rest of the input
// replaces; the other three stay the shipped ones. A load that fails names
// that file; after a load every row the wizard can calculate from gives
// finite coefficients, and a row no file named is never calculated from.
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/ui_services.h"
#include "tests/fuzz/fuzz_support.h"
#include "windwizard/windpressures.h"

namespace {

using namespace windwizard;

std::string g_shipped[4];
platform::ScriptedUi& g_ui = fuzz::Messages();

// Roof types by table: duopitch +, duopitch -, monopitch, hipped.
constexpr std::int16_t kRoofTypeOf[4] = {0, 1, 4, 3};

std::string Folder() { return fuzz::Home() + "/tables/"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  for (int n = 0; n < 4; ++n) {
    std::ifstream in(std::string(PURLEX_SOURCE_DIR) + "/data/" + kRoofTableFiles[n], std::ios::binary);
    g_shipped[n].assign(std::istreambuf_iterator<char>(in), {});
    FUZZ_CHECK(!g_shipped[n].empty());
    fuzz::WriteHomeFile(std::string("tables/") + kRoofTableFiles[n], g_shipped[n]);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int chosen = data[0] % 4;
  const std::string rel = std::string("tables/") + kRoofTableFiles[chosen];
  fuzz::WriteHomeFile(rel, fuzz::Bytes(data + 1, size - 1));
  g_ui.Clear();
  Tables() = {};
  const bool loaded = LoadRoofCpe(Folder());
  fuzz::WriteHomeFile(rel, g_shipped[chosen]);

  const RoofTables& t = Tables();
  if (!loaded) {
    // The shipped files always load: only the replaced one can fail.
    FUZZ_CHECK(g_ui.shown.size() == 1);
    FUZZ_CHECK(g_ui.shown.back().prompt == "Error loading data from " + Folder() + kRoofTableFiles[chosen]);
    return 0;
  }
  FUZZ_CHECK(g_ui.shown.empty());
  for (int n = 0; n < 4; ++n)
    if (n != chosen)
      for (bool row : t.present[std::size_t(n)]) FUZZ_CHECK(row);

  // Every pitch the wizard can ask for, as CalcRoofCpe rounds it.
  static WindResults r;
  for (int n = 0; n < 4; ++n) {
    WindBuildingRecord b;
    b.RoofType = kRoofTypeOf[n];
    for (int row = -1; row <= RoofTables::kRows; ++row) {
      g_ui.Clear();
      r = {};
      // Duopitch - reads its row from the negated pitch.
      r.Form.Pitch = (n == 1 ? -row : row) + 0.3;
      const bool present = row >= 0 && row < RoofTables::kRows && t.present[std::size_t(n)][std::size_t(row)];
      FUZZ_CHECK(CalcRoofCpe(b, r) == present);
      FUZZ_CHECK(g_ui.shown.size() == (present ? 0u : 1u));
      for (int z = 0; z < kZones; ++z)
        for (int f = 1; f <= 4; ++f) {
          FUZZ_CHECK(std::isfinite(r.RoofCpeNeg[std::size_t(z)][std::size_t(f)]));
          FUZZ_CHECK(std::isfinite(r.RoofCpePos[std::size_t(z)][std::size_t(f)]));
        }
    }
  }
  return 0;
}
