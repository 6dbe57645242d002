// The bay-factor tables (slvfact.csv, buttfact.csv) as read at start-up.
// The program has no writer for them, so the entries read are written here
// five numbers a line and must read back the same.
#include <cmath>
#include <string>

#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"
#include "shell/sectiontables.h"
#include "tests/fuzz/fuzz_support.h"

using namespace modMain;

namespace {

platform::ScriptedUi& g_ui = fuzz::Messages();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_ui.Clear();
  const std::string path = fuzz::WriteHomeFile("program/slvfact.csv", fuzz::Bytes(data, size));
  // The table the program fills, with entries of an earlier read in it.
  BayFactorTable& table = SleevedBayFactors;
  table.assign(3, BayFactorRow{1, 2, 3, 4, 5});
  const bool ok = LoadBayFactors(path, table);
  FUZZ_CHECK(g_ui.shown.size() == (ok ? 0u : 1u));
  if (!ok) FUZZ_CHECK(g_ui.shown[0].prompt == "Error loading data from " + path);
  FUZZ_CHECK(!table.empty() && table[0] == BayFactorRow{});
  // Each field read takes at least one byte; a failed read keeps the entry
  // it stopped in.
  const std::size_t entries = table.size() - 1;
  FUZZ_CHECK(ok ? entries * 5 <= size : entries >= 1 && (entries - 1) * 5 + 1 <= size);
  for (std::size_t i = 1; i < table.size(); ++i)
    for (float v : table[i]) FUZZ_CHECK(!std::isnan(v));

  // Written back one entry a line and read again. A failed read keeps the
  // entry it stopped in, which the rewrite completes with its zeros.
  const BayFactorTable before = table;
  std::string text;
  for (std::size_t i = 1; i < before.size(); ++i) {
    for (std::size_t k = 0; k < 5; ++k) text += (k ? "," : "") + fuzz::SingleText(before[i][k]);
    text += "\n";
  }
  const std::string copy = fuzz::WriteHomeFile("program/copy.csv", text);
  BayFactorTable again;
  FUZZ_CHECK(LoadBayFactors(copy, again));
  FUZZ_CHECK(again.size() == before.size());
  for (std::size_t i = 1; i < before.size(); ++i)
    for (std::size_t k = 0; k < 5; ++k) FUZZ_CHECK(again[i][k] == before[i][k]);  // minus zero reads as 0
  table.assign(1, BayFactorRow{});
  return 0;
}
