// Topography-factor files (".SHF") named by a site: the lines as read, the
// altitude factors of line 4 and the Sh values interpolated from the data
// rows. A file is refused, or every factor comes from it or is the
// documented fall-back, within what a site can have.
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui_services.h"
#include "tests/fuzz/engine_support.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/sectorfactors.h"

namespace {

using namespace windengine;

platform::ScriptedUi& g_ui = fuzz::Messages();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshEngine();
  const std::string_view input = fuzz::Bytes(data, size);
  const std::string path = fuzz::WriteHomeFile("h.shf", input);

  std::vector<ShfLine> lines;
  FUZZ_CHECK(OpenSHF(path, lines));
  for (const ShfLine& line : lines) {
    FUZZ_CHECK(line.text.size() <= 255 && line.text.find('\n') == std::string::npos);
    FUZZ_CHECK(!line.valueCut || line.text.size() == 255);
  }
  FUZZ_CHECK(lines.size() <= input.size());

  TSiteRecord site = DefaultSite();
  site.ShFile = path;
  FUZZ_CHECK(site.ShFile.str() == path);  // the home's path fits the 40 characters
  site.SiteAlt = 120;
  TCalcOptions options = DefaultOptions;
  options.TopogMode = 1;
  TSectorDistances distances{};
  for (int s = 0; s < kSectors; ++s) SectorDistances(distances, site, s);
  TCalcFactors factors{};
  const CalcContext context{site, options, distances, factors};
  // A file is refused, or gives only factors a site can have.
  if (BuildFullParams(context, Height(10)))
    for (float sa : factors.Sa) FUZZ_CHECK(sa >= 1 && sa <= 101);

  // Effective heights from a low wall to a tower, below and above any row.
  factors.He = {2, 2.5f, 3, 5, 7, 10, 15, 20, 30, 50, 100, 300};
  if (SetSh(context))
    for (float sh : factors.Sh) FUZZ_CHECK(sh >= 0 && sh <= 0.6f);
  return 0;
}
