// The A30_ exports: one read or write of the engine's state, or one call of
// an engine routine, each; the few that compute or combine are spelt out.
#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <exception>
#include <string>

#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/quickreport.h"
#include "windengine/siteops.h"
#include "windengine/sitefiles.h"
#include "windengine/sitereport.h"
#include "windengine/topography.h"
#include "windlib/aerix30.h"
#include "windlib/library.h"
#include "windlib/widestring.h"

#define A30_EXPORT extern "C" __attribute__((visibility("default")))

namespace windlib {

using namespace windengine;

LibrarySettings& Settings() {
  static LibrarySettings settings;
  return settings;
}

namespace {
bool g_started = false;
}

void Start() {
  if (g_started) return;
  g_started = true;
  InstallLibraryUi();
  StartEngine();
  // The help pages lie beside the library, wherever the program that loaded
  // it is.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Start), &info) != 0 && info.dli_fname) {
    const auto help = std::filesystem::path(info.dli_fname).parent_path() / "enginehelp" / "index.html";
    std::error_code ec;
    if (std::filesystem::exists(help, ec)) Engine().EngineHelpFile = help.string();
  }
}

void ResetLibrary() {
  Settings() = {};
  ResetEngine();
  QuickReportState() = {};
  ReportState() = {};
  g_started = false;
}

void Fail(const std::string& name, const std::string& what, int code) {
  Engine().ErrorCode = std::uint16_t(code);
  ReportError(name + ": " + what);
}

namespace {

constexpr float kRealFailure = -999.0f;
constexpr std::int32_t kWholeFailure = 255;

bool InRange(const char* name, std::int32_t v, std::int32_t count) {
  if (v >= 0 && v < count) return true;
  Fail(name, "index out of range", A30_ERROR_RANGE);
  return false;
}
bool Sector(const char* name, std::int32_t i) { return InRange(name, i, kSectors); }
bool SectorStep(const char* name, std::int32_t i, std::int32_t j) {
  return Sector(name, i) && InRange(name, j, kSteps);
}

EngineState& E() {
  Start();
  return Engine();
}

A30_BOOL B(bool v) { return v ? 1 : 0; }

// A failure that escapes one of the exports that catch their own.
std::string What(const std::exception_ptr& p) {
  try {
    std::rethrow_exception(p);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

}  // namespace windlib

using namespace windengine;
using windlib::B;
using windlib::E;
using windlib::FromWide;
using windlib::kRealFailure;
using windlib::kWholeFailure;
using windlib::Sector;
using windlib::SectorStep;
using windlib::Settings;
using windlib::StoreWide;

// ---------------------------------------------------------------- version and settings

A30_EXPORT void A30_Version(A30_BSTR* s) {
  windlib::Start();
  StoreWide(s, windlib::kVersion);
}

A30_EXPORT void A30_setDGMode(A30_BOOL mode) { E().DGmode = mode != 0; }
A30_EXPORT A30_BOOL A30_getDGMode(void) { return B(E().DGmode); }
A30_EXPORT A30_BOOL A30_UDDRun(void) { return B(E().UDDRun); }

A30_EXPORT int32_t A30_getSiteRange(void) {
  windlib::Start();
  return GetSiteRange();
}

A30_EXPORT A30_BOOL A30_setSiteRange(int32_t range) {
  windlib::Start();
  SetSiteRange(range);
  return B(RerunTopography());
}

A30_EXPORT void A30_setSaMax(float v) {
  EngineState& e = E();
  e.EngineSaMax = v;
  SetSaBounds(e.EngineSaMax, e.EngineSaMin);
}
A30_EXPORT float A30_getSaMax(void) { return E().EngineSaMax; }
A30_EXPORT void A30_setSaMin(float v) {
  EngineState& e = E();
  e.EngineSaMin = v;
  SetSaBounds(e.EngineSaMax, e.EngineSaMin);
}
A30_EXPORT float A30_getSaMin(void) { return E().EngineSaMin; }

A30_EXPORT void A30_DataPath(A30_BSTR* s) {
  windlib::Start();
  StoreWide(s, GetDataPath());
}

A30_EXPORT void A30_setTick(int32_t ms) {
  windlib::Start();
  Settings().Tick = ms;
}
A30_EXPORT int32_t A30_getTick(void) {
  windlib::Start();
  return Settings().Tick;
}
A30_EXPORT void A30_setAutoWizard(A30_BOOL on) {
  windlib::Start();
  Settings().AutoWizard = on != 0;
}
A30_EXPORT A30_BOOL A30_getAutoWizard(void) {
  windlib::Start();
  return B(Settings().AutoWizard);
}
A30_EXPORT void A30_setAutoSite(A30_BOOL on) {
  windlib::Start();
  Settings().AutoSite = on != 0;
}
A30_EXPORT A30_BOOL A30_getAutoSite(void) {
  windlib::Start();
  return B(Settings().AutoSite);
}
A30_EXPORT void A30_setBrowseMap(int32_t map) {
  windlib::Start();
  Settings().BrowseMap = map;
}
A30_EXPORT int32_t A30_getBrowseMap(void) {
  windlib::Start();
  return Settings().BrowseMap;
}

// ---------------------------------------------------------------- site data

A30_EXPORT void A30_DefaultSite(void) {
  EngineState& e = E();
  e.CurrentSite = e.DefaultSite;
}

A30_EXPORT void A30_setSiteID(const A30_WCHAR* id) { E().CurrentSite.SiteID = windlib::SiteText(FromWide(id), 8); }
A30_EXPORT void A30_getSiteID(A30_BSTR* s) { StoreWide(s, E().CurrentSite.SiteID.str()); }
A30_EXPORT void A30_setTitle(const A30_WCHAR* t) { E().CurrentSite.Title = windlib::SiteText(FromWide(t), 255); }
A30_EXPORT void A30_getTitle(A30_BSTR* s) { StoreWide(s, E().CurrentSite.Title.str()); }

A30_EXPORT void A30_setBaseV(float v) { E().CurrentSite.BaseV = v; }
A30_EXPORT float A30_getBaseV(void) { return E().CurrentSite.BaseV; }
A30_EXPORT void A30_setENukV(float v) { E().CurrentSite.ENukV = v; }
A30_EXPORT float A30_getENukV(void) { return E().CurrentSite.ENukV; }
A30_EXPORT void A30_setRisk(float v) { E().CurrentSite.Risk = v; }
A30_EXPORT float A30_getRisk(void) { return E().CurrentSite.Risk; }

// The altitude, and for a site on one hill the same in every direction, the
// distance from the crest of the point at that altitude on the upwind slope.
A30_EXPORT A30_BOOL A30_SetSiteAlt(float alt) {
  TSiteRecord& site = E().CurrentSite;
  auto same = [&](const PerSector<float>& v) {
    for (int i = 1; i < kSectors; ++i)
      if (RoundHalfEven(v[std::size_t(i)]) != RoundHalfEven(v[0])) return false;
    return true;
  };
  const bool uniform =
      same(site.BaseAlt) && same(site.CrestHt) && same(site.CrestX) && same(site.UpwLen) && same(site.DnwLen);
  site.SiteAlt = alt;
  if (uniform) {
    float x = 0;
    if (!(alt >= float(site.SiteHi) || site.CrestHt[0] == 0))
      x = (site.BaseAlt[0] + site.CrestHt[0] - alt) * site.UpwLen[0] / site.CrestHt[0];
    site.CrestX.fill(x);
  }
  return 1;
}
A30_EXPORT float A30_getSiteAlt(void) { return E().CurrentSite.SiteAlt; }

#define A30_SITE_SECTOR(Field)                                                      \
  A30_EXPORT void A30_set##Field(int32_t i, float v) {                              \
    TSiteRecord& site = E().CurrentSite;                                            \
    if (Sector("A30_set" #Field, i)) site.Field[std::size_t(i)] = v;                \
  }                                                                                 \
  A30_EXPORT float A30_get##Field(int32_t i) {                                      \
    const TSiteRecord& site = E().CurrentSite;                                      \
    return Sector("A30_get" #Field, i) ? site.Field[std::size_t(i)] : kRealFailure; \
  }
A30_SITE_SECTOR(BaseAlt)
A30_SITE_SECTOR(ObsHt)
A30_SITE_SECTOR(ObsSep)
A30_SITE_SECTOR(CrestHt)
A30_SITE_SECTOR(CrestX)
A30_SITE_SECTOR(UpwLen)
A30_SITE_SECTOR(DnwLen)
#undef A30_SITE_SECTOR

A30_EXPORT void A30_setCat(int32_t i, int32_t j, A30_BYTE cat) {
  TSiteRecord& site = E().CurrentSite;
  if (SectorStep("A30_setCat", i, j)) site.Categories[std::size_t(i)][std::size_t(j)] = cat;
}
A30_EXPORT int32_t A30_getCat(int32_t i, int32_t j) {
  const TSiteRecord& site = E().CurrentSite;
  return SectorStep("A30_getCat", i, j) ? site.Categories[std::size_t(i)][std::size_t(j)] : kWholeFailure;
}
A30_EXPORT void A30_setFetch(int32_t i, int32_t j, float km) {
  TSiteRecord& site = E().CurrentSite;
  if (SectorStep("A30_setFetch", i, j)) site.Fetches[std::size_t(i)][std::size_t(j)] = km;
}
A30_EXPORT float A30_getFetch(int32_t i, int32_t j) {
  const TSiteRecord& site = E().CurrentSite;
  return SectorStep("A30_getFetch", i, j) ? site.Fetches[std::size_t(i)][std::size_t(j)] : kRealFailure;
}

// A path, not a site text: kept as it is, cut at 40 characters.
A30_EXPORT void A30_setShFile(const A30_WCHAR* path) { E().CurrentSite.ShFile = FromWide(path); }
A30_EXPORT A30_BOOL A30_setSHF(const A30_WCHAR* path) {
  windlib::Start();
  return B(setArxSHF(FromWide(path)));
}
A30_EXPORT void A30_getShFile(A30_BSTR* s) { StoreWide(s, E().CurrentSite.ShFile.str()); }

// ---------------------------------------------------------------- options

A30_EXPORT void A30_setSeason(A30_BYTE v) {
  TCalcOptions& o = E().EngineOptions;
  if (windlib::InRange("A30_setSeason", v, 6)) o.Season = v;
}
A30_EXPORT int32_t A30_getSeason(void) { return E().EngineOptions.Season; }
A30_EXPORT void A30_setStartMonth(int32_t v) {
  TCalcOptions& o = E().EngineOptions;
  if (windlib::InRange("A30_setStartMonth", v, 12)) o.StartMonth = v;
}
A30_EXPORT int32_t A30_getStartMonth(void) { return E().EngineOptions.StartMonth; }
A30_EXPORT void A30_setTopog(A30_BYTE v) {
  TCalcOptions& o = E().EngineOptions;
  if (windlib::InRange("A30_setTopog", v, 3)) o.TopogMode = v;
}
A30_EXPORT int32_t A30_getTopog(void) { return E().EngineOptions.TopogMode; }
A30_EXPORT void A30_setUnits(A30_BYTE v) { E().EngineOptions.Units = v; }
A30_EXPORT int32_t A30_getUnits(void) { return E().EngineOptions.Units; }
A30_EXPORT void A30_setUKSd(A30_BOOL v) { E().EngineOptions.UKSd = v != 0; }
A30_EXPORT A30_BOOL A30_getUKSd(void) { return B(E().EngineOptions.UKSd); }
A30_EXPORT void A30_setObstructions(A30_BOOL v) { E().EngineOptions.Obstructions = v != 0; }
A30_EXPORT A30_BOOL A30_getObstructions(void) { return B(E().EngineOptions.Obstructions); }

// ---------------------------------------------------------------- sector distances

A30_EXPORT float A30_getToSea(int32_t i) {
  const EngineState& e = E();
  return Sector("A30_getToSea", i) ? e.CurrentDistances.ToSea[std::size_t(i)] : kRealFailure;
}
A30_EXPORT float A30_getInTown(int32_t i) {
  const EngineState& e = E();
  return Sector("A30_getInTown", i) ? e.CurrentDistances.InTown[std::size_t(i)] : kRealFailure;
}

namespace {
// One distance of sector i set, the sector's terrain rewritten to agree with
// it, and the distances read back from the rewritten terrain.
void SetDistance(const char* name, int32_t i, float km, PerSector<float> TSectorDistances::*field) {
  EngineState& e = E();
  if (!Sector(name, i)) return;
  if (!(km >= 0)) {
    windlib::Fail(name, "distance negative", A30_ERROR_RANGE);
    return;
  }
  SectorDistances(e.CurrentDistances, e.CurrentSite, i);
  (e.CurrentDistances.*field)[std::size_t(i)] = km;
  Updatedistances(e.CurrentSite, e.CurrentDistances, i);
  SectorDistances(e.CurrentDistances, e.CurrentSite, i);
}
}  // namespace

A30_EXPORT void A30_setToSea(int32_t i, float km) { SetDistance("A30_setToSea", i, km, &TSectorDistances::ToSea); }
A30_EXPORT void A30_setInTown(int32_t i, float km) { SetDistance("A30_setInTown", i, km, &TSectorDistances::InTown); }
A30_EXPORT int32_t A30_FetchBeforeSea(int32_t i) {
  const EngineState& e = E();
  return Sector("A30_FetchBeforeSea", i) ? e.CurrentDistances.FetchBeforeSea[std::size_t(i)] : kWholeFailure;
}
A30_EXPORT int32_t A30_FetchOfTown(int32_t i) {
  const EngineState& e = E();
  return Sector("A30_FetchOfTown", i) ? e.CurrentDistances.FetchOfTown[std::size_t(i)] : kWholeFailure;
}

// ---------------------------------------------------------------- site files and dialogs

A30_EXPORT A30_BOOL A30_ReadKwo(const A30_WCHAR* path) {
  windlib::Start();
  return B(ReadKwo(FromWide(path)));
}
A30_EXPORT A30_BOOL A30_WriteKwo(const A30_WCHAR* path) {
  windlib::Start();
  return B(WriteArx(FromWide(path)));
}

A30_EXPORT int32_t A30_EditArx(void) {
  windlib::Start();
  windlib::EnsureGui();
  return EditArx();
}
A30_EXPORT A30_BOOL A30_setOptions(void) {
  windlib::Start();
  windlib::EnsureGui();
  return B(SetArxOptions());
}
A30_EXPORT int32_t A30_ManWiz(void) {
  windlib::Start();
  windlib::EnsureGui();
  return ManualWizard();
}
A30_EXPORT A30_BOOL A30_AutoWiz(A30_BOOL flag) {
  windlib::Start();
  windlib::EnsureGui();
  return B(AutoWizard(flag != 0));
}

A30_EXPORT int32_t A30_Wizard(void) {
  windlib::Start();
  int32_t result;
  try {
    windlib::EnsureGui();
    result = Settings().AutoWizard ? (AutoWizard(!Settings().AutoSite) ? 1 : 0) : ManualWizard();
  } catch (...) {
    result = 10;
    ReportError("Wizard: Exception - " + windlib::What(std::current_exception()));
  }
  if (result != 1 && result != 2) ReportError("Wizard: Failed");
  return result;
}

// A cancelled browse keeps the site's reference.
A30_EXPORT A30_BOOL A30_Browse(void) {
  windlib::Start();
  try {
    windlib::EnsureGui();
    std::string ref = Engine().CurrentSite.SiteID.str();
    if (!BrowseSite(ref, Settings().BrowseMap & 0xFF)) return 0;
    Engine().CurrentSite.SiteID = ref;
    return 1;
  } catch (...) {
    return 0;
  }
}

A30_EXPORT int32_t A30_GBSite(void) {
  windlib::Start();
  windlib::EnsureGui();
  return BuildGBSite(Engine().CurrentSite.SiteID.str(), Settings().AutoSite, std::uint16_t(Settings().Tick));
}

A30_EXPORT A30_BOOL A30_SelectDlg(void) {
  windlib::Start();
  try {
    Pickers().SelectedNGR = Engine().CurrentSite.SiteID.str().substr(0, 8);
    bool shown = false;
    if (!windlib::ShowSelectorWindow(shown)) return 0;
    Engine().CurrentSite.SiteID = windlib::SiteText(Pickers().SelectedNGR, 8);
    return 1;
  } catch (...) {
    ReportError("SelectDlg: Exception - " + windlib::What(std::current_exception()));
    return 0;
  }
}

A30_EXPORT void A30_ShowPanel(void) {
  windlib::Start();
  try {
    windlib::ShowPanelWindow();
  } catch (...) {
    ReportError("ShowPanel: Exception - " + windlib::What(std::current_exception()));
  }
}

// ---------------------------------------------------------------- calculation and results

A30_EXPORT A30_BOOL A30_Calculate(float H, float a) {
  windlib::Start();
  return B(ArxCalculate(Diagonal{a}, Height{H}));
}

A30_EXPORT float A30_Height(void) { return E().Results.H; }
A30_EXPORT float A30_Diagonal(void) { return E().Results.a; }
A30_EXPORT float A30_BSStdVal(void) { return E().Results.BSStdVal; }
A30_EXPORT void A30_StdSite(A30_BSTR* s) { StoreWide(s, E().Results.StdSite.str()); }

#define A30_RESULT(Name)                                                                   \
  A30_EXPORT float A30_##Name(int32_t i) {                                                 \
    const EngineState& e = E();                                                            \
    return Sector("A30_" #Name, i) ? e.Results.Name[std::size_t(i)] : kRealFailure;        \
  }
A30_RESULT(BSMean)
A30_RESULT(BSTurb)
A30_RESULT(BSGust)
A30_RESULT(BSDirVal)
A30_RESULT(ENMean)
A30_RESULT(ENTurb)
A30_RESULT(ENGust)
A30_RESULT(BSDGMean)
A30_RESULT(BSDGTurb)
A30_RESULT(BSDGGust)
A30_RESULT(BSDGVal)
A30_RESULT(ENDGMean)
A30_RESULT(ENDGTurb)
A30_RESULT(ENDGGust)
A30_RESULT(ENDGVal)
#undef A30_RESULT

A30_EXPORT float A30_Sp(void) { return E().Factors.Sp; }
A30_EXPORT float A30_Ss(void) { return E().Factors.Ss; }
A30_EXPORT float A30_StdSb(void) { return E().Factors.StdSb; }
A30_EXPORT float A30_NearestInTown(void) { return E().Factors.NearestInTown; }
A30_EXPORT float A30_NearestToSea(void) { return E().Factors.NearestToSea; }
A30_EXPORT float A30_BiggestHe(void) { return E().Factors.BiggestHe; }
A30_EXPORT float A30_BiggestSa(void) { return E().Factors.BiggestSa; }

#define A30_FACTOR_AS(Name, Field)                                                        \
  A30_EXPORT float A30_##Name(int32_t i) {                                                \
    const EngineState& e = E();                                                           \
    return Sector("A30_" #Name, i) ? e.Factors.Field[std::size_t(i)] : kRealFailure;      \
  }
#define A30_FACTOR(Name) A30_FACTOR_AS(Name, Name)
A30_FACTOR(He)
A30_FACTOR(Zd)
A30_FACTOR(Zg)
A30_FACTOR(Sd)
A30_FACTOR(Sh)
A30_FACTOR(Sa)
A30_FACTOR(Sb)
A30_FACTOR(Sc)
A30_FACTOR(St)
A30_FACTOR(Tc)
A30_FACTOR(Tt)
A30_FACTOR(gt)
A30_FACTOR(Calt)
A30_FACTOR(Cr)
A30_FACTOR(CrT)
A30_FACTOR(Iv)
A30_FACTOR(kIT)
A30_FACTOR(Ce)
A30_FACTOR(CeT)
A30_FACTOR(DGMeanFac)
A30_FACTOR(DGGustFac)
A30_FACTOR(DGTurbFac)
A30_FACTOR(BSMeanFac)
A30_FACTOR(BSTurbFac)
A30_FACTOR_AS(Duration, DGDuration)
#undef A30_FACTOR
#undef A30_FACTOR_AS

// The design-guide value at the fetch step chosen for the sector.
A30_EXPORT float A30_DGSx(int32_t i) {
  const EngineState& e = E();
  if (!Sector("A30_DGSx", i)) return kRealFailure;
  const int step = e.Factors.DGStep[std::size_t(i)];
  if (step >= kSteps) return kRealFailure;
  return float(e.Factors.DGTable[std::size_t(i)][std::size_t(step)]);
}

A30_EXPORT void A30_ENCsZone(A30_BSTR* s, int32_t i) {
  const EngineState& e = E();
  const char zone = Sector("A30_ENCsZone", i) ? e.Factors.CsZone[std::size_t(i)] : '\0';
  StoreWide(s, zone ? std::string(1, zone) : std::string());
}

A30_EXPORT float A30_BSStdCa(void) {
  windlib::Start();
  return CalcStdCa();
}
A30_EXPORT float A30_BSHybCa(int32_t i) {
  windlib::Start();
  return Sector("A30_BSHybCa", i) ? CalcHybCa(i) : kRealFailure;
}

// ---------------------------------------------------------------- errors

A30_EXPORT void A30_setErrorCaption(const A30_WCHAR* s) {
  windlib::Start();
  SetErrorCaption(FromWide(s));
}
A30_EXPORT void A30_setErrorMode(int32_t mode) {
  windlib::Start();
  // The list window and the boxes need a desktop; without one they go to the console.
  if ((mode & 0xFF) == 1 || (mode & 0xFF) == 2) windlib::EnsureGui();
  SetErrorMode(mode & 0xFF);
}
A30_EXPORT void A30_ShowError(const A30_WCHAR* s) {
  windlib::Start();
  ReportError(FromWide(s));
}

// ---------------------------------------------------------------- reports

// A height or diagonal of 0 or less keeps the report's own: the report is
// calculated for the kept values, not for the placeholder.
A30_EXPORT void A30_QuickReport(float H, float a) {
  windlib::Start();
  try {
    QuickReportSettings& q = QuickReportState();
    if (H > 0) q.QRHeight = H;
    if (a > 0) q.QRDiagonal = a;
    ArxCalculate(Diagonal{q.QRDiagonal}, Height{q.QRHeight});
    windlib::ShowQuickReportWindow();
  } catch (...) {
    Engine().ErrorCode = A30_ERROR_REPORT;
    ReportError("QuickReport: Exception - " + windlib::What(std::current_exception()));
  }
}

namespace {
// The report's settings for a call; the calculation's success.
bool PrepareReport(float H, float a, int32_t flags) {
  ReportSettings& s = ReportState();
  s.ReportH = H;
  s.ReportA = a;
  s.ReportProvenance = windlib::kVersion;
  const bool calculated = ArxCalculate(Diagonal{a}, Height{H});
  SetReportMethods(s, flags & 0x7F);
  s.ReportDGmode = Engine().DGmode;
  return calculated;
}
}  // namespace

A30_EXPORT void A30_RTFReport(float H, float a, int32_t flags) {
  windlib::Start();
  try {
    const bool calculated = PrepareReport(H, a, flags);
    windlib::ShowFormattedReportWindow(ReportState(), calculated);
  } catch (...) {
    Engine().ErrorCode = A30_ERROR_REPORT;
    ReportError("RTFReport: Exception - " + windlib::What(std::current_exception()));
  }
}

A30_EXPORT void A30_RTFFile(float H, float a, int32_t flags, const char* path) {
  windlib::Start();
  try {
    if (!path || !*path) throw std::runtime_error("no file name");
    const bool calculated = PrepareReport(H, a, flags);
    RTFFile(path, ReportState(), windlib::LibraryReportDialect(), calculated);
  } catch (...) {
    Engine().ErrorCode = A30_ERROR_REPORT;
    ReportError("RTFReport: Exception - " + windlib::What(std::current_exception()));
  }
}

namespace windlib {

ReportDialect LibraryReportDialect() {
  ReportDialect d;
  d.calculate = [](float h, float a) { return A30_Calculate(h, a) != 0; };
  d.timeAtMidnight = true;
  return d;
}

}  // namespace windlib
