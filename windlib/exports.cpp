// The A30_ exports: one read or write of the engine's state, or one call of
// an engine routine, each; the few that compute or combine are spelt out.
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <exception>
#include <string>

#include "windengine/arx31component.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/datafolder.h"
#include "windengine/errorsink.h"
#include "windengine/mapdata.h"
#include "windengine/numbers.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/quickreport.h"
#include "windengine/siteeditor.h"
#include "windengine/siteops.h"
#include "windengine/sitefiles.h"
#include "windengine/sitereport.h"
#include "windengine/topography.h"
#include "windlib/aerix30.h"
#include "windlib/library.h"
#include "windlib/widestring.h"

// C linkage keeps each exported name unmangled for a caller that looks it up by name, and default
// visibility exports it even when the build hides other symbols.
#define A30_EXPORT extern "C" __attribute__((visibility("default")))

namespace windlib {

using namespace windengine;

// The report exports store A30_ERROR_REPORT straight into the engine's ErrorCode, so the two
// constants must stay equal; changing one alone stops the build here.
static_assert(A30_ERROR_REPORT == kReportErrorCode, "the control and the library say a report failure alike");

// A function-local static is built on the first call, so it does not depend on the order in which
// other files' statics are initialised. ResetLibrary assigns over it, so a reference already taken
// stays valid.
LibrarySettings& Settings() {
  static LibrarySettings settings;
  return settings;
}

namespace {
bool g_started = false;
}

namespace {

// The folder of this library file, wherever the program that loaded it is.
std::filesystem::path LibraryFolder() {
  // The address looked up is this function's own, so the answer is the module holding this code
  // and not the host program. Failure gives an empty path, which callers must test before joining
  // names to it.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

bool IsFile(const std::filesystem::path& path) {
  // The error_code overload turns a missing file or an unreadable folder into false where the
  // other overload could throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// $AERIX_DATA_DIR, else the user's folder once it holds the data, else the
// sample set beside this library, else the engine's own choice.
std::string LibraryDataFolder(const std::filesystem::path& library) {
  const char* over = std::getenv("AERIX_DATA_DIR");
  // The override and the user's folder are tested only to stop the sample set from taking their
  // place; when either applies, the choice is left to EngineDataFolder at the end.
  if (!(over && *over) && !IsFile(UserEngineDataFolder() + kBsSpeedFile) && !library.empty()) {
    // File names are appended to the folder as plain text, so it has to end in a slash.
    const std::string beside = (library / "enginedata").string() + "/";
    if (IsFile(beside + kBsSpeedFile)) return beside;
  }
  return EngineDataFolder();
}

}  // namespace

void Start() {
  if (g_started) return;
  // Raised before the work begins, so a call that comes back into Start while the engine is
  // starting returns at once instead of recursing. The start then counts as done until
  // ResetLibrary clears the flag.
  g_started = true;
  InstallLibraryUi();
  const std::filesystem::path library = LibraryFolder();
  if (!library.empty()) SetLibrarySampleFolder((library / "enginedata").string());
  StartEngine(LibraryDataFolder(library));
  // The help pages lie beside the library too.
  const auto help = library / "enginehelp" / "index.html";
  // With an empty library folder the help path would be relative and looked up in the working
  // directory, hence the first test. Where the page is absent, EngineHelpFile keeps the value it
  // had after StartEngine.
  if (!library.empty() && IsFile(help)) Engine().EngineHelpFile = help.string();
}

// Puts the settings, the engine and both report states back, then clears the flag, so the next
// export runs Start afresh and chooses the data folder again from the environment as it is by
// then.
void ResetLibrary() {
  Settings() = {};
  ResetEngine();
  QuickReportState() = {};
  ReportState() = {};
  g_started = false;
}

void Fail(const std::string& name, const std::string& what, int code) {
  // The code is stored before the message goes out, so whatever handles the message can already
  // read it. A bad step in A30_setCat, for instance, leaves A30_ERROR_RANGE and reports
  // "A30_setCat: index out of range".
  Engine().ErrorCode = std::uint16_t(code);
  ReportError(name + ": " + what);
}

namespace {

// What the getters return in place of a value when an index is refused: this one for floats,
// kWholeFailure for integers. The reason goes through Fail.
constexpr float kRealFailure = -999.0f;
constexpr std::int32_t kWholeFailure = 255;

// Accepts 0 to count - 1. The index is signed, so a negative one from a C caller is caught here,
// before the exports cast it to std::size_t, where it would become a huge offset.
bool InRange(const char* name, std::int32_t v, std::int32_t count, const char* what = "index out of range") {
  if (v >= 0 && v < count) return true;
  Fail(name, what, A30_ERROR_RANGE);
  return false;
}
// An option's value, not an index.
bool ValueInRange(const char* name, std::int32_t v, std::int32_t count) {
  return InRange(name, v, count, "value out of range");
}
// No engine value is infinite or not a number.
bool Finite(const char* name, float v, const char* what = "value") {
  if (std::isfinite(v)) return true;
  Fail(name, std::string(what) + " not a finite number", A30_ERROR_RANGE);
  return false;
}
// What the site editor refuses, a setter refuses too.
bool Within(const char* name, float v, const ValueLimits* limits, const char* what = "value") {
  // Finiteness comes first because NaN makes every ordered comparison false, so its fate in a
  // limit test would depend on how that test is phrased. It also means one bad value gives one
  // message.
  if (!Finite(name, v, what)) return false;
  // Null limits stand for a value without a range of its own: any finite number passes.
  if (!limits || limits->Hold(v)) return true;
  Fail(name, std::string(what) + " must be " + limits->range, A30_ERROR_RANGE);
  return false;
}
// For values named by SiteValue, whose limits come as a reference and so are always there; the
// pointer overload above serves limits looked up by record member.
bool Within(const char* name, float v, SiteValue value, const char* what = "value") {
  return Within(name, v, &LimitsOf(value), what);
}
bool Sector(const char* name, std::int32_t i) { return InRange(name, i, kSectors); }
bool SectorStep(const char* name, std::int32_t i, std::int32_t j) {
  // A bad sector ends the test, so the caller gets one message even when the step is wrong as
  // well.
  return Sector(name, i) && InRange(name, j, kSteps);
}

// Gives the state with the library started. Fail writes to the engine too, so the exports take E()
// or call Start before they check an argument; keep that order in new ones.
EngineState& E() {
  Start();
  return Engine();
}

A30_BOOL B(bool v) { return v ? 1 : 0; }

// A failure that escapes one of the exports that catch their own.
std::string What(const std::exception_ptr& p) {
  // The type of a captured exception can only be recovered by throwing it again. A std::exception
  // supplies its text; anything else has none to read.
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
using windlib::Finite;
using windlib::FromWide;
using windlib::kRealFailure;
using windlib::kWholeFailure;
using windlib::Sector;
using windlib::SectorStep;
using windlib::Settings;
using windlib::StoreWide;
using windlib::Within;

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
  // The range is stored before the rerun and is not put back if that fails, so a return of 0 still
  // leaves the new range in force.
  SetSiteRange(range);
  // Asked before RerunTopography, so the message reflects what was held when the call came in,
  // whatever the rerun does to it.
  const bool analysed = TopographyHeldFor(Engine().CurrentSite);
  if (RerunTopography()) return 1;
  windlib::Fail("A30_setSiteRange",
                analysed ? "the topography could not be rerun for the new range"
                         : "no topography analysis to rerun - the range is kept for the next site build",
                A30_ERROR_SITE);
  return 0;
}

A30_EXPORT void A30_setSaMax(float v) {
  EngineState& e = E();
  if (!Finite("A30_setSaMax", v)) return;
  e.EngineSaMax = v;
  // SetSaBounds takes both bounds together, so each setter passes its new value with the other one
  // as stored. A refused value returns earlier and leaves the pair as it was.
  SetSaBounds(e.EngineSaMax, e.EngineSaMin);
}
A30_EXPORT float A30_getSaMax(void) { return E().EngineSaMax; }
A30_EXPORT void A30_setSaMin(float v) {
  EngineState& e = E();
  if (!Finite("A30_setSaMin", v)) return;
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
  // The whole record is replaced, so everything earlier setters put into the current site is
  // dropped, its reference and title included.
  e.CurrentSite = e.DefaultSite;
}

// A reference put on its own names a site to build: an incomplete build
// gives the site back the reference its data belong to.
A30_EXPORT void A30_setSiteID(const A30_WCHAR* id) {
  PutSiteReference(E().CurrentSite, windlib::SiteText(FromWide(id), 8));
}
A30_EXPORT void A30_getSiteID(A30_BSTR* s) { StoreWide(s, E().CurrentSite.SiteID.str()); }
A30_EXPORT void A30_setTitle(const A30_WCHAR* t) { E().CurrentSite.Title = windlib::SiteText(FromWide(t), 255); }
A30_EXPORT void A30_getTitle(A30_BSTR* s) { StoreWide(s, E().CurrentSite.Title.str()); }

A30_EXPORT void A30_setBaseV(float v) {
  TSiteRecord& site = E().CurrentSite;
  // A refused value leaves the field alone. The setter returns nothing, so the caller learns of it
  // only through the error code and the message.
  if (Within("A30_setBaseV", v, SiteValue::BasicSpeed)) site.BaseV = v;
}
A30_EXPORT float A30_getBaseV(void) { return E().CurrentSite.BaseV; }
A30_EXPORT void A30_setENukV(float v) {
  TSiteRecord& site = E().CurrentSite;
  if (Within("A30_setENukV", v, SiteValue::BasicSpeed)) site.ENukV = v;
}
A30_EXPORT float A30_getENukV(void) { return E().CurrentSite.ENukV; }
A30_EXPORT void A30_setRisk(float v) {
  TSiteRecord& site = E().CurrentSite;
  if (Within("A30_setRisk", v, SiteValue::Risk)) site.Risk = v;
}
A30_EXPORT float A30_getRisk(void) { return E().CurrentSite.Risk; }

// The altitude, and for a site on one hill the same in every direction, the
// distance from the crest of the point at that altitude on the upwind slope.
A30_EXPORT A30_BOOL A30_SetSiteAlt(float alt) {
  TSiteRecord& site = E().CurrentSite;
  // Compares sectors 1 onwards with sector 0 after rounding, so 99.8 and 100.3 count as the same.
  // Small differences between directions therefore do not stop a hill from being treated as
  // uniform.
  auto same = [&](const PerSector<float>& v) {
    for (int i = 1; i < kSectors; ++i)
      if (RoundHalfEven(v[std::size_t(i)]) != RoundHalfEven(v[0])) return false;
    return true;
  };
  // Nothing is written to the site until every check has passed, here and for the position below,
  // so a return of 0 means the site is unchanged.
  if (!Within("A30_SetSiteAlt", alt, SiteValue::SiteAltitude, "altitude")) return 0;
  const bool uniform =
      same(site.BaseAlt) && same(site.CrestHt) && same(site.CrestX) && same(site.UpwLen) && same(site.DnwLen);
  float x = 0;
  // At or above SiteHi the position stays 0, and so it does for a zero crest height, which would
  // otherwise be the divisor below.
  if (uniform && !(alt >= float(site.SiteHi) || site.CrestHt[0] == 0)) {
    // Linear along the slope, from sector 0, which speaks for all of them here. With base 100,
    // crest height 50 and upwind length 200, altitude 120 gives (100 + 50 - 120) * 200 / 50 = 120;
    // altitude 150 gives 0 and altitude 100 gives 200.
    x = (site.BaseAlt[0] + site.CrestHt[0] - alt) * site.UpwLen[0] / site.CrestHt[0];
    // Where the singles overflow on the way, the position as it is; one no
    // single holds (a long slope under a low crest) is refused, the site kept.
    if (!std::isfinite(x)) {
      // The one cast makes the whole expression double. The product of two singles fits easily
      // there, so what FitsSingle judges is the size of the answer and not of a step on the way.
      const double exact = (double(site.BaseAlt[0]) + site.CrestHt[0] - alt) * site.UpwLen[0] / site.CrestHt[0];
      if (!FitsSingle(exact)) {
        windlib::Fail("A30_SetSiteAlt", "site position is " + BoxText("%g", exact) + " m - must be finite",
                      A30_ERROR_RANGE);
        return 0;
      }
      x = NearestSingle(exact);
    }
  }
  site.SiteAlt = alt;
  // All sectors get the one position. Where the directions differ, only the altitude changes and
  // each CrestX stays as it was set.
  if (uniform) site.CrestX.fill(x);
  return 1;
}
A30_EXPORT float A30_getSiteAlt(void) { return E().CurrentSite.SiteAlt; }

// Makes a checked setter and getter from one member name: the name is pasted into the exported
// functions, turned into text for the messages and used as a member pointer to find the limits. An
// argument must therefore be spelt exactly as in TSiteRecord.
#define A30_SITE_SECTOR(Field)                                                                     \
  A30_EXPORT void A30_set##Field(int32_t i, float v) {                                             \
    TSiteRecord& site = E().CurrentSite;                                                           \
    if (Sector("A30_set" #Field, i) && Within("A30_set" #Field, v, LimitsOf(&TSiteRecord::Field))) \
      site.Field[std::size_t(i)] = v;                                                              \
  }                                                                                                \
  A30_EXPORT float A30_get##Field(int32_t i) {                                                     \
    const TSiteRecord& site = E().CurrentSite;                                                     \
    return Sector("A30_get" #Field, i) ? site.Field[std::size_t(i)] : kRealFailure;                \
  }
A30_SITE_SECTOR(BaseAlt)
A30_SITE_SECTOR(ObsHt)
A30_SITE_SECTOR(ObsSep)
A30_SITE_SECTOR(CrestHt)
A30_SITE_SECTOR(CrestX)
A30_SITE_SECTOR(UpwLen)
A30_SITE_SECTOR(DnwLen)
#undef A30_SITE_SECTOR

// A category or fetch no site file holds is refused; the order of a
// sector's fetches is not judged here: a caller setting them one by one
// passes through orders of its own, and the write and the calculation name
// a sector left out of order.
A30_EXPORT void A30_setCat(int32_t i, int32_t j, A30_BYTE cat) {
  TSiteRecord& site = E().CurrentSite;
  if (SectorStep("A30_setCat", i, j) && Within("A30_setCat", cat, SiteValue::Category, "category"))
    site.Categories[std::size_t(i)][std::size_t(j)] = cat;
}
A30_EXPORT int32_t A30_getCat(int32_t i, int32_t j) {
  const TSiteRecord& site = E().CurrentSite;
  return SectorStep("A30_getCat", i, j) ? site.Categories[std::size_t(i)][std::size_t(j)] : kWholeFailure;
}
A30_EXPORT void A30_setFetch(int32_t i, int32_t j, float km) {
  TSiteRecord& site = E().CurrentSite;
  if (SectorStep("A30_setFetch", i, j) && Within("A30_setFetch", km, SiteValue::FetchEdge, "fetch"))
    site.Fetches[std::size_t(i)][std::size_t(j)] = km;
}
A30_EXPORT float A30_getFetch(int32_t i, int32_t j) {
  const TSiteRecord& site = E().CurrentSite;
  return SectorStep("A30_getFetch", i, j) ? site.Fetches[std::size_t(i)][std::size_t(j)] : kRealFailure;
}

// A path, not a site text: kept as it is, cut at 40 characters.
A30_EXPORT void A30_setShFile(const A30_WCHAR* path) { E().CurrentSite.ShFile = FromWide(path); }
// Unlike A30_setShFile, which only stores the path, this hands it to setArxSHF and returns whether
// that succeeded.
A30_EXPORT A30_BOOL A30_setSHF(const A30_WCHAR* path) {
  windlib::Start();
  return B(setArxSHF(FromWide(path)));
}
A30_EXPORT void A30_getShFile(A30_BSTR* s) { StoreWide(s, E().CurrentSite.ShFile.str()); }

// ---------------------------------------------------------------- options

A30_EXPORT void A30_setSeason(A30_BYTE v) {
  TCalcOptions& o = E().EngineOptions;
  // The count is one past the highest value, so 0 to 5 are taken and 6 is refused.
  if (windlib::ValueInRange("A30_setSeason", v, 6)) o.Season = v;
}
A30_EXPORT int32_t A30_getSeason(void) { return E().EngineOptions.Season; }
A30_EXPORT void A30_setStartMonth(int32_t v) {
  TCalcOptions& o = E().EngineOptions;
  // Months count from zero: 0 to 11 are accepted and 12 is refused.
  if (windlib::ValueInRange("A30_setStartMonth", v, 12)) o.StartMonth = v;
}
A30_EXPORT int32_t A30_getStartMonth(void) { return E().EngineOptions.StartMonth; }
A30_EXPORT void A30_setTopog(A30_BYTE v) {
  TCalcOptions& o = E().EngineOptions;
  if (windlib::ValueInRange("A30_setTopog", v, 3)) o.TopogMode = v;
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
  // Reads the stored distance; nothing is worked out from the terrain in this call.
  const EngineState& e = E();
  return Sector("A30_getToSea", i) ? e.CurrentDistances.ToSea[std::size_t(i)] : kRealFailure;
}
A30_EXPORT float A30_getInTown(int32_t i) {
  const EngineState& e = E();
  return Sector("A30_getInTown", i) ? e.CurrentDistances.InTown[std::size_t(i)] : kRealFailure;
}

namespace {
// One distance of sector i set, the sector's terrain rewritten to agree with
// it, and the distances read back from the rewritten terrain. A refused
// distance reads back what the sector's terrain gives.
void SetDistance(const char* name, int32_t i, float km, PerSector<float> TSectorDistances::*field) {
  EngineState& e = E();
  if (!Sector(name, i)) return;
  // Brings both of the sector's distances in line with its terrain before anything can be refused.
  // Updatedistances is later given the whole record, so the distance not being set has to be
  // current as well. Note that the two routines take site and distances in opposite order.
  SectorDistances(e.CurrentDistances, e.CurrentSite, i);
  if (!Within(name, km, SiteValue::Distance, "distance")) return;
  // The terrain ends at the sector's last fetch: no step can be rewritten to
  // reach that far.
  if (km >= e.CurrentSite.Fetches[std::size_t(i)][kSteps - 1]) {
    windlib::Fail(name, "distance not inside the sector's terrain", A30_ERROR_RANGE);
    return;
  }
  (e.CurrentDistances.*field)[std::size_t(i)] = km;
  Updatedistances(e.CurrentSite, e.CurrentDistances, i);
  // The getters afterwards return what the rewritten terrain gives, which need not be exactly the
  // number passed in.
  SectorDistances(e.CurrentDistances, e.CurrentSite, i);
}
}  // namespace

// The member pointer selects the distance to set, so this and A30_setInTown share the same checks
// and the same rewrite.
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

// The dialogs need a display: without one they are refused and said, with
// a failure value rather than the dialog's "cancelled".
A30_EXPORT int32_t A30_EditArx(void) {
  windlib::Start();
  if (windlib::NoDisplay("EditArx")) return 0;
  return EditArx();
}
A30_EXPORT A30_BOOL A30_setOptions(void) {
  windlib::Start();
  if (windlib::NoDisplay("setOptions")) return 0;
  return B(SetArxOptions());
}
A30_EXPORT int32_t A30_ManWiz(void) {
  windlib::Start();
  // Ten is also what A30_Wizard uses for a failure, and it lies outside the 1 and 2 which that
  // export accepts without a report.
  if (windlib::NoDisplay("ManWiz")) return 10;
  return ManualWizard();
}
A30_EXPORT A30_BOOL A30_AutoWiz(A30_BOOL flag) {
  windlib::Start();
  // Only prepares the GUI and does not refuse: the automatic wizard goes on whether or not there
  // is a display.
  windlib::EnsureGui();
  return B(AutoWizard(flag != 0));
}

A30_EXPORT int32_t A30_Wizard(void) {
  windlib::Start();
  int32_t result;
  try {
    windlib::EnsureGui();
    // AutoSite is passed inverted: with it on, AutoWizard receives false. The yes or no that comes
    // back becomes 1 or 0, so a failed automatic run is reported below like a failed manual one.
    if (Settings().AutoWizard) result = AutoWizard(!Settings().AutoSite) ? 1 : 0;
    else result = windlib::NoDisplay("Wizard") ? 10 : ManualWizard();
  } catch (...) {
    result = 10;
    ReportError("Wizard: Exception - " + windlib::What(std::current_exception()));
  }
  // An exception sets 10 and so produces two messages, its own text first and then this one.
  if (result != 1 && result != 2) ReportError("Wizard: Failed");
  return result;
}

// A cancelled browse keeps the site's reference.
A30_EXPORT A30_BOOL A30_Browse(void) {
  windlib::Start();
  try {
    if (windlib::NoDisplay("Browse")) return 0;
    std::string ref = Engine().CurrentSite.SiteID.str();
    // Works on a copy of the reference, so a cancelled or throwing browse leaves the site alone.
    // Only the low byte of BrowseMap is used, although A30_getBrowseMap returns the number as it
    // was set.
    if (!BrowseSite(ref, Settings().BrowseMap & 0xFF)) return 0;
    PutSiteReference(Engine().CurrentSite, ref);
    return 1;
  } catch (...) {
    return 0;
  }
}

namespace {
// A reference the site build cannot start from is said, with why.
bool BuildableReference(const std::string& ref) {
  std::uint8_t square;
  std::int16_t e, n;
  // Only the return code matters here; the square, easting and northing are needed for the call
  // and then dropped, as the build is given the text itself.
  const int parsed = ParseNGR(ref, square, e, n);
  if (parsed == 0) return true;
  std::string why;
  // The empty and "UNKNOWN!" references are picked out before the parse code is looked at, so they
  // get their own wording and not a complaint about length, square or digits.
  if (ref.empty()) why = "the site has no grid reference";
  else if (ref == "UNKNOWN!") why = "the site's grid reference is unknown";
  else if (parsed == 3) why = "'" + ref + "' is not a grid reference of 8 characters";
  else if (parsed == 2) why = "'" + ref + "' is not in a covered 100-km square";
  else why = "'" + ref + "' - the easting and northing must be 3 digits each";
  windlib::Fail("A30_GBSite", why, A30_ERROR_SITE);
  return false;
}
}  // namespace

A30_EXPORT int32_t A30_GBSite(void) {
  windlib::Start();
  windlib::EnsureGui();
  const std::string ref = Engine().CurrentSite.SiteID.str();
  if (!BuildableReference(ref)) {
    // The reference may have been put on the site only for this build, so it is taken back before
    // returning 0.
    TakeBackSiteReference(ref);
    return 0;
  }
  // Only the low 16 bits of Tick reach the build, so 0 to 65535 pass unchanged.
  return BuildGBSite(ref, Settings().AutoSite, std::uint16_t(Settings().Tick));
}

A30_EXPORT A30_BOOL A30_SelectDlg(void) {
  windlib::Start();
  try {
    // The selector and this export exchange the reference through Pickers().SelectedNGR: it is
    // filled from the site beforehand and read back only when the window returns true, so any
    // other outcome keeps the site's reference.
    Pickers().SelectedNGR = Engine().CurrentSite.SiteID.str().substr(0, 8);
    bool shown = false;
    if (!windlib::ShowSelectorWindow(shown)) return 0;
    PutSiteReference(Engine().CurrentSite, windlib::SiteText(Pickers().SelectedNGR, 8));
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

namespace {
// The engine's calculation for a height and diagonal that are numbers; the
// previous results stay when either is refused.
bool Calculate(float H, float a) {
  // A refused height ends the test, so the diagonal is not reported as well. The messages name
  // A30_Calculate even when a report export made the call.
  if (!Finite("A30_Calculate", H, "height") || !Finite("A30_Calculate", a, "diagonal")) return false;
  // The engine takes the diagonal first while the exports take the height first; the two wrapper
  // types say which float is which.
  return ArxCalculate(Diagonal{a}, Height{H});
}
}  // namespace

A30_EXPORT A30_BOOL A30_Calculate(float H, float a) {
  windlib::Start();
  return B(Calculate(H, a));
}

// This and the result and factor getters below read what the engine holds and calculate nothing,
// so A30_Calculate has to come first. After a refused height or diagonal they still give the
// previous results.
A30_EXPORT float A30_Height(void) { return E().Results.H; }
A30_EXPORT float A30_Diagonal(void) { return E().Results.a; }
A30_EXPORT float A30_BSStdVal(void) { return E().Results.BSStdVal; }
A30_EXPORT void A30_StdSite(A30_BSTR* s) { StoreWide(s, E().Results.StdSite.str()); }

// The export and the Results member share one name, so a new result needs only its line in the
// list. E() is taken before the sector check, as Fail needs the started engine.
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

// Two names, because an export may be called something other than the member it reads:
// A30_Duration reads DGDuration. A30_FACTOR covers the usual case where they agree.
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
  // A step at or past kSteps does not index the table, so it gives the failure value. Nothing is
  // reported for it, unlike a bad sector.
  if (step >= kSteps) return kRealFailure;
  return float(e.Factors.DGTable[std::size_t(i)][std::size_t(step)]);
}

A30_EXPORT void A30_ENCsZone(A30_BSTR* s, int32_t i) {
  const EngineState& e = E();
  const char zone = Sector("A30_ENCsZone", i) ? e.Factors.CsZone[std::size_t(i)] : '\0';
  // A zero character means no zone and becomes an empty string; passed on as it is, it would make
  // a string of length one holding a NUL. A bad sector gives the same empty string, but with an
  // error.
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
  // The caller's text goes out as given; unlike Fail, this adds no export name and sets no code of
  // its own.
  ReportError(FromWide(s));
}

// ---------------------------------------------------------------- reports

// A height or diagonal of 0 or less, or not a finite number, keeps the
// report's own: the report is calculated for the kept values, not for the
// placeholder.
A30_EXPORT void A30_QuickReport(float H, float a) {
  windlib::Start();
  try {
    QuickReportSettings& q = QuickReportState();
    // The finite test is needed beside the sign test, since infinity is greater than 0. Accepted
    // values stay for later calls: after 20 and 30, a call with 0 and 40 calculates for 20 and 40.
    if (std::isfinite(H) && H > 0) q.QRHeight = H;
    if (std::isfinite(a) && a > 0) q.QRDiagonal = a;
    // The outcome is not looked at, so the window is shown even when the calculation fails.
    Calculate(q.QRHeight, q.QRDiagonal);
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
  // The height and diagonal are stored as given, even when Calculate then refuses them. The
  // returned flag tells the report about that; the settings do not.
  s.ReportH = H;
  s.ReportA = a;
  s.ReportProvenance = windlib::kVersion;
  const bool calculated = Calculate(H, a);
  // Only the low seven bits select methods, so 129 acts as 1.
  SetReportMethods(s, flags & 0x7F);
  // Copied at each call, so the report follows the mode last set through A30_setDGMode.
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
    // Thrown inside the try so that a null or empty name ends like any other report failure, with
    // the code and a message. It comes before PrepareReport, so the earlier results and report
    // settings survive.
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
  // Calculations the report asks for go through the export, so they pass the same finite checks
  // and replace the results that the getters read.
  d.calculate = [](float h, float a) { return A30_Calculate(h, a) != 0; };
  d.timeAtMidnight = true;
  return d;
}

}  // namespace windlib
