#include "windengine/siteops.h"

#include <filesystem>
#include <stdexcept>

#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/mapdata.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/roughness.h"
#include "windengine/topography.h"
#include "windengine/wizard.h"

namespace windengine {

namespace {

SiteWindows& Windows() {
  static SiteWindows windows;
  return windows;
}

// The working copy and the current distances from the current site.
void StartWorkingCopy(TSiteRecord& site, TSectorDistances& dist) {
  EngineState& e = Engine();
  site = e.CurrentSite;
  for (int s = 0; s < kSectors; ++s) SectorDistances(e.CurrentDistances, e.CurrentSite, s);
  dist = e.CurrentDistances;
}

// Tick 0 while unattended means no pause at all; the display is skipped.
void ShowTopography(bool autoSite, std::uint16_t tick) {
  if (Windows().topography && !(autoSite && tick == 0)) Windows().topography(!autoSite, tick);
}

// The build itself: CurrentSite is written only at its end, on 1.
int BuildSite(const std::string& given, bool autoSite, std::uint16_t tick) {
  EngineState& e = Engine();
  try {
    TSiteRecord& site = e.EditorSite;
    site = e.DefaultSite;
    site.Title = "INCOMPLETE site data for " + given;
    site.SiteID = given;
    std::uint8_t q;
    std::int16_t E, N;
    if (ParseNGR(given, q, E, N) != 0) return 0;
    // The site and its topography cache go by the reference as it is
    // written (tq301802 is TQ301802), so one place has one cache file.
    const std::string ref = FormatNGR(q, E, N);
    site.Title = "INCOMPLETE site data for " + ref;
    site.SiteID = ref;
    const int e10 = E / 100, n10 = N / 100;

    e.ErrorCode = 0;
    const float en = ENukV50(q, e10, n10);
    const std::uint16_t enCode = e.ErrorCode;
    // A damaged EN map (code 10, reported) is no site, as a damaged BS map.
    if (enCode == 10) return 0;
    e.ErrorCode = 0;
    site.BaseV = GBV50(q, e10, n10);
    if (e.ErrorCode != 0) return 0;
    // Without an EN speed (square HP has none) the site keeps its BS
    // values and its EN values are unavailable, never the failure value.
    if (enCode != 0 || !(en > 0)) {
      ReportError("BuildGBSite : EN basic wind speed not available for " + ref + " - EN values set to 0");
      site.ENukV = 0;
    } else {
      site.ENukV = en;
    }

    const std::uint8_t cat = GBCat(q, E / 10, N / 10);
    if (cat > 5) return 10;

    TopographyState& topo = e.Topography;
    topo.TopoDataFolder = EngineWriteFolder(e.DataPath);
    // The engine's site range, which the display, the editor, the wizards
    // and a rerun use too: the one a host put is the one the build uses.
    const int topography = RunTopography(ref, float(GetSiteRange()));
    // Analysed but not cached still gives a result to use.
    if (topography == 4) ReportError("BuildGBSite : Topography cache could not be written for " + ref);
    else if (topography == 0 && topo.CacheDamaged)
      ReportError("BuildGBSite : Damaged topography cache replaced - " + TopoCachePath());
    e.UDDRun = topography == 0 || topography == 4;
    if (!e.UDDRun) return 0;
    ApplyTopography(site);
    ShowTopography(autoSite, tick);

    for (int s = 0; s < kSectors; ++s) {
      site.ObsHt[std::size_t(s)] = e.StdObsHeight[cat];
      site.ObsSep[std::size_t(s)] = e.StdObsSeparation[cat];
    }

    SetMaxChanges(19);
    SetAutoSite(autoSite);
    SetTick(tick);
    TFetchRecord fetches;
    const int rough = getGBfetches(fetches, q, E, N);
    if (rough != 1) return rough;
    for (int s = 0; s < kSectors; ++s) {
      const auto k = std::size_t(s);
      const int steps = std::min(int(fetches.Counts[k]) + 1, kSteps);
      for (int j = 0; j < steps; ++j) {
        site.Categories[k][std::size_t(j)] = fetches.Cats[k][std::size_t(j)];
        site.Fetches[k][std::size_t(j)] = fetches.Ends[k][std::size_t(j)];
      }
    }
    site.Title = "Aerix3 site data for " + ref;
    e.CurrentSite = site;
    for (int s = 0; s < kSectors; ++s) SectorDistances(e.CurrentDistances, e.CurrentSite, s);
    return 1;
  } catch (...) {
    return 10;
  }
}

}  // namespace

void SetSiteWindows(SiteWindows windows) { Windows() = std::move(windows); }
const SiteWindows& CurrentSiteWindows() { return Windows(); }

bool TakeBackSiteReference(const std::string& built) {
  TSiteRecord& site = Engine().CurrentSite;
  if (!site.PriorSiteID || site.SiteID.str() != built) return false;
  site.SiteID = *site.PriorSiteID;
  site.PriorSiteID.reset();
  return true;
}

int BuildGBSite(const std::string& given, bool autoSite, std::uint16_t tick) {
  EngineState& e = Engine();
  // The analysis the open site was shown, rerun and wizarded with stays
  // its own unless the new site is built (the new one's cache is kept).
  const TopographyState topography = e.Topography;
  const bool uddRun = e.UDDRun;
  const int result = BuildSite(given, autoSite, tick);
  if (result != 1) {
    e.Topography = topography;
    e.UDDRun = uddRun;
    TakeBackSiteReference(given);
  }
  return result;
}

bool BrowseSite(std::string& ref, int mapType) {
  SetBrowseMapType(mapType);
  const SiteWindows& w = Windows();
  if (!w.selectSquare || !w.selectLocation) return false;
  std::uint8_t square = 53;
  if (w.selectSquare(square) != 1) return false;
  int east = 0, north = 0;
  if (w.selectLocation(square, east, north) != 1) return false;
  ref = FormatNGR(square, east, north);
  return ref.size() == 8;
}

int EditArx() {
  EngineState& e = Engine();
  StartWorkingCopy(e.EditorSite, e.EditorDistances);
  const int result = Windows().editor ? Windows().editor() : 2;
  if (result == 1) {
    e.CurrentSite = e.EditorSite;
    // The reference the editor showed is the one adopted with the data.
    e.CurrentSite.PriorSiteID.reset();
    e.CurrentDistances = e.EditorDistances;
  } else if (result != 2) {
    ReportError("EditArx : Returned " + std::to_string(result));
  }
  return result;
}

bool SetArxOptions() {
  try {
    return Windows().options && Windows().options() == 1;
  } catch (...) {
    ReportError("SetArxOptions : Exception");
    return false;
  }
}

int ManualWizard() {
  EngineState& e = Engine();
  StartWorkingCopy(e.WizardSite, e.WizardDistances);
  const int result = Windows().wizard ? Windows().wizard() : 2;
  if (result == 1 || result == 3) {
    e.CurrentSite = e.WizardSite;
    e.CurrentDistances = e.WizardDistances;
  }
  return result == 3 ? EditArx() : result;
}

bool AutoWizard(bool showSummary) {
  EngineState& e = Engine();
  if (TopographyHeldFor(e.CurrentSite) && e.Topography.Record.Range < 500) {
    SetSiteRange(500);
    RerunTopography();
  }
  StartWorkingCopy(e.WizardSite, e.WizardDistances);
  bool adopted = false;
  try {
    adopted = RunAutoWizard(showSummary);
  } catch (...) {
    ReportError("AutoWizard : Failed");
    adopted = false;
  }
  if (adopted) {
    e.CurrentSite = e.WizardSite;
    e.CurrentDistances = e.WizardDistances;
  }
  return adopted;
}

bool setArxSHF(const std::string& path) {
  if (path.empty()) {
    Engine().CurrentSite.ShFile = "";
    return true;
  }
  if (path.size() > 40) {
    ReportError("setArxSHF: File path greater than 40 characters");
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ReportError("setArxSHF: File not found on path = " + path);
    return false;
  }
  Engine().CurrentSite.ShFile = path;
  return true;
}

bool RerunTopography() {
  EngineState& e = Engine();
  // Only the current site's own analysis (built here, or read from its
  // cache) may be evaluated again: a site loaded without one would get the
  // terrain of the site held before it.
  if (!TopographyHeldFor(e.CurrentSite)) return false;
  // Bounds not read from the settings file leave the analysis's own.
  if (e.EngineSaMax > 0) SetSaBounds(e.EngineSaMax, e.EngineSaMin);
  if (RecomputeTopography(float(GetSiteRange())) != 0) return false;
  try {
    ApplyTopography(e.CurrentSite);
  } catch (const std::out_of_range&) {
    return false;
  }
  return true;
}

}  // namespace windengine
