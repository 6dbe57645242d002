#include "windengine/arx31component.h"

#include <cmath>
#include <filesystem>

#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/quickreport.h"
#include "windengine/siteeditor.h"
#include "windengine/siteops.h"
#include "windengine/sitefiles.h"
#include "windengine/sitereport.h"
#include "windengine/topography.h"

namespace windengine {

namespace {

constexpr const char* kRangeError = "Range check error";

void CheckSector(int i) {
  if (i < 0 || i >= kSectors) throw ControlError(kRangeError);
}
void CheckStep(int j) {
  if (j < 0 || j >= kSteps) throw ControlError(kRangeError);
}
void CheckByte(int v) {
  if (v < 0 || v > 255) throw ControlError(kRangeError);
}
// No value of the engine is infinite or not a number.
void CheckFinite(float v) {
  if (!std::isfinite(v)) throw ControlError("Value not a finite number");
}
// What the site editor refuses, a put refuses too.
void CheckValue(float v, const ValueLimits* limits) {
  CheckFinite(v);
  if (limits && !limits->Hold(v)) throw ControlError(std::string("Value must be ") + limits->range);
}
void CheckValue(float v, SiteValue value) { CheckValue(v, &LimitsOf(value)); }
// A caller's text quoted in a message: its first 255 characters.
std::string Quoted(const std::string& text) { return text.substr(0, 255); }

}  // namespace

Arx31Component::Arx31Component() {
  StartEngine();
  SetErrormode(2);
  SetDGmode(false);
  SetBSBaseV(25.0f);
  SetENBaseV(26.0f);
  SetAutoSite(false);
  SetAutoWizard(false);
  SetTick(500);
  SetBrowseMap(0);
  SetSeason(0);
  SetTopogMode(0);
  SetUnits(0);
  SetUKSd(true);
  SetA(5);
  SetH(10);
  SetSiteRange(500);
}

Arx31Component::~Arx31Component() {
  try {
    SetHoldErrors(false);
  } catch (...) {
    // Nothing may leave a control being destroyed.
  }
}

// ---------------------------------------------------------------- properties

void Arx31Component::SetErrormode(int v) {
  CheckByte(v);
  errormode_ = v;
  SetErrorMode(v);
}

void Arx31Component::SetDGmode(bool v) {
  Engine().DGmode = v;
  dgmode_ = v;
}

void Arx31Component::SetTopogMode(int v) {
  CheckByte(v);
  Engine().EngineOptions.TopogMode = std::uint8_t(v);
  topogMode_ = v;
}

void Arx31Component::SetUnits(int v) {
  CheckByte(v);
  Engine().EngineOptions.Units = std::uint8_t(v);
  units_ = v;
}

void Arx31Component::SetUKSd(bool v) {
  Engine().EngineOptions.UKSd = v;
  ukSd_ = v;
}

void Arx31Component::SetObstructions(bool v) {
  Engine().EngineOptions.Obstructions = v;
  obstructions_ = v;
}

void Arx31Component::SetH(float v) {
  CheckFinite(v);
  if (v == h_) return;
  h_ = v;
  Raise(Arx31Event::Hchanged);
}

void Arx31Component::SetA(float v) {
  CheckFinite(v);
  if (v == a_) return;
  a_ = v;
  Raise(Arx31Event::Achanged);
}

void Arx31Component::SetSiteRange(int v) {
  windengine::SetSiteRange(v);
  siteRange_ = GetSiteRange();
}

void Arx31Component::SetHoldErrors(bool v) {
  if (v == holdErrors_) return;
  holdErrors_ = v;
  if (v) return windengine::HoldErrors();
  // The held lines are given in this control's mode, as its own reports
  // are (another control may have changed the sink's).
  const EngineState& e = Engine();
  if (e.ErrorHolds == 1 && !e.HeldErrors.empty()) SetErrorMode(errormode_);
  ReleaseErrors();
}

int Arx31Component::TopographyRange() const { return KnownSiteRange(Engine().CurrentSite).value_or(-1); }

void Arx31Component::SetBSBaseV(float v) {
  CheckValue(v, SiteValue::BasicSpeed);
  Engine().CurrentSite.BaseV = v;
  bsBaseV_ = Engine().CurrentSite.BaseV;
}

void Arx31Component::SetENBaseV(float v) {
  CheckValue(v, SiteValue::BasicSpeed);
  Engine().CurrentSite.ENukV = v;
  enBaseV_ = Engine().CurrentSite.ENukV;
}

void Arx31Component::SetRisk(float v) {
  CheckValue(v, SiteValue::Risk);
  Engine().CurrentSite.Risk = v;
  risk_ = Engine().CurrentSite.Risk;
}

void Arx31Component::SetSiteAltitude(float v) {
  CheckValue(v, SiteValue::SiteAltitude);
  Engine().CurrentSite.SiteAlt = v;
  siteAltitude_ = Engine().CurrentSite.SiteAlt;
}

void Arx31Component::SetTitle(const std::string& v) {
  Engine().CurrentSite.Title = v;
  title_ = Engine().CurrentSite.Title.str();
}

// Seasons 0..5 and months 0..11 are all the calculation knows.
void Arx31Component::SetSeason(int v) {
  if (v < 0 || v > 5) throw ControlError("Season must be 0 to 5");
  Engine().EngineOptions.Season = std::uint8_t(v);
  season_ = v;
}

void Arx31Component::SetStartMonth(int v) {
  if (v < 0 || v > 11) throw ControlError("StartMonth must be 0 to 11");
  Engine().EngineOptions.StartMonth = v;
  startMonth_ = v;
}

void Arx31Component::SetShFile(const std::string& v) {
  if (!setArxSHF(v)) Report("setShFile: Failed to set path = " + Quoted(v));
  // A refused path leaves the site's file, and the property shows that.
  shFile_ = Engine().CurrentSite.ShFile.str();
}

void Arx31Component::PutReference(const std::string& ref) {
  TSiteRecord& site = Engine().CurrentSite;
  const bool first = !site.PriorSiteID;
  PutSiteReference(site, ref);
  if (first && site.PriorSiteID) goodBeforeChoice_ = goodSite_;
}

void Arx31Component::SetSiteID(const std::string& v) {
  if (v.empty()) throw ControlError("SiteID must not be empty");
  TSiteRecord& site = Engine().CurrentSite;
  if (std::toupper(static_cast<unsigned char>(v[0])) == 'U') {
    PutReference("UNKNOWN!");
    Raise(Arx31Event::IDUnknown);
    return;
  }
  std::uint8_t square;
  std::int16_t e, n;
  if (ParseNGR(v.substr(0, 255), square, e, n) != 0) {
    Report("SiteID: Invalid grid reference - " + Quoted(v));
    throw ControlError("Invalid grid reference: " + Quoted(v));
  }
  const std::string ref = FormatNGR(square, e, n);
  if (ref != site.SiteID.str()) {
    PutReference(ref);
    goodSite_ = false;
    Raise(Arx31Event::IDChanged);
  }
  siteID_ = site.SiteID.str();
}

void Arx31Component::RefreshSiteValues() {
  const EngineState& e = Engine();
  dgmode_ = e.DGmode;
  topogMode_ = e.EngineOptions.TopogMode;
  units_ = e.EngineOptions.Units;
  ukSd_ = e.EngineOptions.UKSd;
  obstructions_ = e.EngineOptions.Obstructions;
  siteRange_ = GetSiteRange();
  bsBaseV_ = e.CurrentSite.BaseV;
  enBaseV_ = e.CurrentSite.ENukV;
  siteID_ = e.CurrentSite.SiteID.str();
  title_ = e.CurrentSite.Title.str();
  risk_ = e.CurrentSite.Risk;
  siteAltitude_ = e.CurrentSite.SiteAlt;
  shFile_ = e.CurrentSite.ShFile.str();
  season_ = e.EngineOptions.Season;
  startMonth_ = e.EngineOptions.StartMonth;
}

// ---------------------------------------------------------------- operations

template <typename Op, typename R>
R Arx31Component::Guarded(const char* name, R failure, Op op) {
  // A report of this call carries this call's code, not one left by an
  // earlier call (a calculation's last stage, say).
  Engine().ErrorCode = 0;
  try {
    return op();
  } catch (const std::exception& e) {
    Report(std::string(name) + ": Exception - " + e.what());
  } catch (...) {
    Report(std::string(name) + ": Exception - unknown error");
  }
  return failure;
}

void Arx31Component::showerror(const std::string& text) {
  // Another control, or the box's Ignore button, may have changed the mode.
  SetErrorMode(errormode_);
  ReportError(text);
}

void Arx31Component::setErrorCaption(const std::string& text) { SetErrorCaption(text); }

bool Arx31Component::LoadSite(const std::string& filepath) {
  std::error_code ec;
  bool ok = false;
  if (!std::filesystem::exists(filepath, ec)) {
    Report("LoadSite: Path not found - " + Quoted(filepath));
  } else {
    ok = Guarded("LoadSite", false, [&] {
      if (ReadKwo(filepath)) {
        RefreshSiteValues();
        return true;
      }
      Report("LoadSite: Failed to load");
      return false;
    });
  }
  if (ok) Raise(Arx31Event::SiteLoaded);
  goodSite_ = ok;
  if (ok) exitSafe_ = true;
  return ok;
}

bool Arx31Component::SaveSite(const std::string& filepath) {
  bool ok = false;
  if (!goodSite_) {
    Report("SaveSite: Site data invalid");
  } else {
    ok = Guarded("SaveSite", false, [&] {
      if (WriteArx(filepath)) return true;
      Report("SaveSite: Failed to save");
      return false;
    });
  }
  if (ok) Raise(Arx31Event::SiteSaved);
  exitSafe_ = ok;
  return ok;
}

bool Arx31Component::setDefaultSite() {
  try {
    EngineState& e = Engine();
    e.CurrentSite = e.DefaultSite;
  } catch (...) {
    goodSite_ = false;
    return false;
  }
  goodSite_ = true;
  exitSafe_ = true;
  RefreshSiteValues();
  return true;
}

int Arx31Component::Edit() {
  const int result = Guarded("Edit", 0, [&] {
    const int r = EditArx();
    SetSiteRange(GetSiteRange());
    RefreshSiteValues();
    return r;
  });
  if (result != 1 && result != 2) Report("Edit: Failed");
  if (result == 1) {
    goodSite_ = true;
    exitSafe_ = false;
    Raise(Arx31Event::Edited);
  }
  return result;
}

bool Arx31Component::setOptions() {
  const bool ok = Guarded("setOptions", false, [&] {
    const bool r = SetArxOptions();
    RefreshSiteValues();
    return r;
  });
  if (ok) Raise(Arx31Event::OptionsSet);
  else Report("setOptions: Failed");
  return ok;
}

int Arx31Component::Wizard() {
  const int result = Guarded("Wizard", 10, [&] {
    const int r = autoWizard_ ? (windengine::AutoWizard(!autoSite_) ? 1 : 0) : ManualWizard();
    SetSiteRange(GetSiteRange());
    RefreshSiteValues();
    return r;
  });
  if (result != 1 && result != 2) Report("Wizard: Failed");
  if (result == 1) Raise(Arx31Event::WizardRun);
  return result;
}

bool Arx31Component::Browse() {
  const bool ok = Guarded("Browse", false, [&] {
    std::string ref = Engine().CurrentSite.SiteID.str();
    if (!BrowseSite(ref, browseMap_)) return false;
    // A new reference goes through the grid reference rules: the site is
    // incomplete until it is built.
    SetSiteID(ref);
    goodSite_ = false;
    return true;
  });
  if (ok) Raise(Arx31Event::Browsed);
  return ok;
}

bool Arx31Component::Select(const std::string& site) {
  bool ok = site == siteID_;
  if (!ok) {
    try {
      SetSiteID(site);
    } catch (const ControlError&) {
      // An unreadable reference was reported by the put; the site stays.
    }
    goodSite_ = false;
    ok = siteID_ == site;
  }
  if (ok) Raise(Arx31Event::Selected);
  return ok;
}

bool Arx31Component::SelectDlg() {
  return Guarded("SelectDlg", false, [&] {
    Pickers().SelectedNGR = siteID_.substr(0, 8);
    const auto& select = CurrentSiteWindows().selectReference;
    if (!select || select() != 1) return false;
    SetSiteID(Pickers().SelectedNGR);
    Raise(Arx31Event::Selected);
    return true;
  });
}

int Arx31Component::GBSite() {
  const bool goodBefore = goodSite_, exitBefore = exitSafe_;
  const std::string ref = Engine().CurrentSite.SiteID.str();
  exitSafe_ = false;
  goodSite_ = false;
  const int result = Guarded("GBSite", 10, [&] {
    if (tick_ < 0 || tick_ > 65535) throw ControlError(kRangeError);
    return BuildGBSite(ref, autoSite_, std::uint16_t(tick_));
  });
  if (result != 1) {
    // Incomplete: the site is the one it was, with its own reference (the
    // build gives it back itself, a failure before the build has not), so
    // it is as complete and as saved as it was then.
    TakeBackSiteReference(ref);
    goodSite_ = Engine().CurrentSite.SiteID.str() != ref ? goodBeforeChoice_ : goodBefore;
    exitSafe_ = exitBefore;
  }
  RefreshSiteValues();
  if (result == 1) {
    goodSite_ = true;
    Raise(Arx31Event::SiteBuilt);
  } else if (result != 2) {
    Report("GBSite: Failed");
  }
  return result;
}

bool Arx31Component::Calculate() {
  bool ok = false;
  if (goodSite_) {
    ok = Guarded("Calculate", false, [&] {
      // Another control may have changed the shared flag.
      Engine().DGmode = dgmode_;
      return ArxCalculate(Diagonal{a_}, Height{h_});
    });
  }
  if (ok) Raise(Arx31Event::Calculated);
  else Report("Calculate: Failed");
  return ok;
}

void Arx31Component::QuickReport() {
  Guarded("QuickReport", 0, [&] {
    const bool calculated = Calculate();
    QuickReportSettings& q = QuickReportState();
    if (h_ > 0) q.QRHeight = h_;
    if (a_ > 0) q.QRDiagonal = a_;
    if (const auto& show = CurrentSiteWindows().quickReport) show(calculated);
    return 0;
  });
}

void Arx31Component::SetReportSettings() {
  ReportSettings& s = ReportState();
  s.ReportProvenance = kControlVersion;
  s.ReportH = h_;
  s.ReportA = a_;
}

void Arx31Component::RTFReport() {
  Guarded("RTFReport", 0, [&] {
    const bool calculated = Calculate();
    SetReportSettings();
    SetReportMethods(ReportState(), rtfMethods_);
    ReportState().ReportDGmode = dgmode_;
    if (const auto& show = CurrentSiteWindows().formattedReport) show(calculated);
    return 0;
  });
}

void Arx31Component::RTFFile(const std::string& path) {
  Guarded("RTFReport", 0, [&] {
    if (path.empty()) {
      Engine().ErrorCode = kReportErrorCode;
      throw ControlError("no file name");
    }
    SetReportSettings();
    const bool calculated = Calculate();
    SetReportMethods(ReportState(), rtfMethods_);
    ReportState().ReportDGmode = dgmode_;
    windengine::RTFFile(path, ReportState(), ReportDialect{}, calculated);
    return 0;
  });
}

void Arx31Component::ShowPanel() {
  Guarded("ShowPanel", 0, [&] {
    if (const auto& show = CurrentSiteWindows().panel) show();
    return 0;
  });
  RefreshSiteValues();
}

std::string Arx31Component::datapath() const { return GetDataPath(); }
float Arx31Component::getSaMax() const { return Engine().EngineSaMax; }
float Arx31Component::getSaMin() const { return Engine().EngineSaMin; }

// ---------------------------------------------------------------- accessors

float Arx31Component::HH() const { return Engine().Results.H; }
float Arx31Component::aa() const { return Engine().Results.a; }
float Arx31Component::BSStdVal() const { return Engine().Results.BSStdVal; }
std::string Arx31Component::BSStdSite() const { return Engine().Results.StdSite.str(); }

float Arx31Component::Result(PerSector<float> TWindResults::*values, int i) const {
  CheckSector(i);
  return (Engine().Results.*values)[std::size_t(i)];
}

float Arx31Component::Sp() const { return Engine().Factors.Sp; }
float Arx31Component::Ss() const { return Engine().Factors.Ss; }
float Arx31Component::StdSb() const { return Engine().Factors.StdSb; }
float Arx31Component::BSStdHe() const { return Engine().Factors.BiggestHe; }
float Arx31Component::StdSa() const { return Engine().Factors.BiggestSa; }
float Arx31Component::StdZd() const { return Engine().Results.H - Engine().Factors.BiggestHe; }

float Arx31Component::Factor(PerSector<float> TCalcFactors::*values, int i) const {
  CheckSector(i);
  return (Engine().Factors.*values)[std::size_t(i)];
}

std::string Arx31Component::CsZone(int i) const {
  CheckSector(i);
  // No zone before a calculation: an empty text, not a null character.
  const char zone = Engine().Factors.CsZone[std::size_t(i)];
  return zone ? std::string(1, zone) : std::string();
}

float Arx31Component::DGSx(int i) const {
  CheckSector(i);
  const TCalcFactors& f = Engine().Factors;
  const int step = f.DGStep[std::size_t(i)];
  CheckStep(step);
  return float(f.DGTable[std::size_t(i)][std::size_t(step)]);
}

float Arx31Component::BSStdCa() const { return CalcStdCa(); }

float Arx31Component::BSHybCa(int i) const {
  CheckSector(i);
  return CalcHybCa(i);
}

float Arx31Component::SiteValue(PerSector<float> TSiteRecord::*values, int i) const {
  CheckSector(i);
  return (Engine().CurrentSite.*values)[std::size_t(i)];
}

void Arx31Component::SetSiteValue(PerSector<float> TSiteRecord::*values, int i, float v) {
  CheckSector(i);
  CheckValue(v, LimitsOf(values));
  (Engine().CurrentSite.*values)[std::size_t(i)] = v;
}

int Arx31Component::getCat(int i, int j) const {
  CheckSector(i);
  CheckStep(j);
  return Engine().CurrentSite.Categories[std::size_t(i)][std::size_t(j)];
}

// A category or fetch no site file holds is refused; the order of a
// sector's fetches is not judged here: a host setting them one by one
// passes through orders of its own, and the save and the calculation name
// a sector left out of order.
void Arx31Component::setCat(int i, int j, int v) {
  CheckSector(i);
  CheckStep(j);
  CheckByte(v);
  CheckValue(float(v), SiteValue::Category);
  Engine().CurrentSite.Categories[std::size_t(i)][std::size_t(j)] = std::uint8_t(v);
}

float Arx31Component::getFetch(int i, int j) const {
  CheckSector(i);
  CheckStep(j);
  return Engine().CurrentSite.Fetches[std::size_t(i)][std::size_t(j)];
}

void Arx31Component::setFetch(int i, int j, float v) {
  CheckSector(i);
  CheckStep(j);
  CheckValue(v, SiteValue::FetchEdge);
  Engine().CurrentSite.Fetches[std::size_t(i)][std::size_t(j)] = v;
}

float Arx31Component::Distance(PerSector<float> TSectorDistances::*values, int i) const {
  CheckSector(i);
  return (Engine().CurrentDistances.*values)[std::size_t(i)];
}

void Arx31Component::SetDistance(PerSector<float> TSectorDistances::*values, int i, float v) {
  CheckSector(i);
  CheckValue(v, SiteValue::Distance);
  (Engine().CurrentDistances.*values)[std::size_t(i)] = v;
}

}  // namespace windengine
