// The wind engine control's component: its options, the height and
// diagonal it calculates for, its kept copies of the site values, the
// GoodSite and ExitSafe flags, its thirteen events and every operation and
// value accessor of the control. Plain code over the shared engine state;
// the control's button and COM class wrap it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "windengine/records.h"

namespace windengine {

constexpr const char* kControlVersion = "3.1.7";
// The error code a report that cannot be built or written is said with
// (the flat library's reports use the same).
constexpr std::uint16_t kReportErrorCode = 901;

// A failure that leaves the component: an index or a put value out of
// range, an empty or unreadable grid reference.
class ControlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The events, by the message numbers the component dispatches them with.
enum class Arx31Event : int {
  IDChanged = 0x82C6,
  Browsed = 0x82C7,
  Selected = 0x82C8,
  SiteLoaded = 0x82C9,
  SiteSaved = 0x82CA,
  Edited = 0x82CB,
  Calculated = 0x82CC,
  OptionsSet = 0x82CD,
  SiteBuilt = 0x82CE,
  WizardRun = 0x82CF,
  IDUnknown = 0x82D0,
  Hchanged = 0x82D3,
  Achanged = 0x82D4,
};

class Arx31Component {
 public:
  // Starts the engine once for the process, then the creation puts (which
  // reset the shared options and basic speeds, as every new control does).
  Arx31Component();
  // A control ended while it holds the engine's messages delivers them.
  ~Arx31Component();
  Arx31Component(const Arx31Component&) = delete;
  Arx31Component& operator=(const Arx31Component&) = delete;

  // Each event is handled at once, inside the call that raised it.
  std::function<void(Arx31Event)> onEvent;

  // ---- properties
  int Errormode() const { return errormode_; }
  void SetErrormode(int v);
  bool DGmode() const { return dgmode_; }
  void SetDGmode(bool v);
  bool AutoSite() const { return autoSite_; }
  void SetAutoSite(bool v) { autoSite_ = v; }
  bool AutoWizard() const { return autoWizard_; }
  void SetAutoWizard(bool v) { autoWizard_ = v; }
  int TopogMode() const { return topogMode_; }
  void SetTopogMode(int v);
  int Units() const { return units_; }
  void SetUnits(int v);
  bool UKSd() const { return ukSd_; }
  void SetUKSd(bool v);
  bool Obstructions() const { return obstructions_; }
  void SetObstructions(bool v);
  int Tick() const { return tick_; }
  void SetTick(int v) { tick_ = v; }
  int BrowseMap() const { return browseMap_; }
  void SetBrowseMap(int v) { browseMap_ = v; }
  float H() const { return h_; }
  void SetH(float v);
  float A() const { return a_; }
  void SetA(float v);
  int RTFMethods() const { return rtfMethods_; }
  void SetRTFMethods(int v) { rtfMethods_ = v; }
  int SiteRange() const { return siteRange_; }
  void SetSiteRange(int v);
  // The site range the current site's topography was computed with; -1
  // when that is not known. SiteRange is the range of the next analysis.
  int TopographyRange() const;
  // While true the engine's messages are held, each distinct one kept
  // once; back to false they are given in this control's mode.
  bool HoldErrors() const { return holdErrors_; }
  void SetHoldErrors(bool v);
  float BSBaseV() const { return bsBaseV_; }
  void SetBSBaseV(float v);
  float ENBaseV() const { return enBaseV_; }
  void SetENBaseV(float v);
  float Risk() const { return risk_; }
  void SetRisk(float v);
  float SiteAltitude() const { return siteAltitude_; }
  void SetSiteAltitude(float v);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& v);
  int Season() const { return season_; }
  void SetSeason(int v);
  int StartMonth() const { return startMonth_; }
  void SetStartMonth(int v);
  const std::string& ShFile() const { return shFile_; }
  void SetShFile(const std::string& v);
  const std::string& SiteID() const { return siteID_; }
  void SetSiteID(const std::string& v);
  bool GoodSite() const { return goodSite_; }
  bool ExitSafe() const { return exitSafe_; }

  // The kept values and mirrored options read again from the engine.
  void RefreshSiteValues();

  // ---- operations
  bool LoadSite(const std::string& filepath);
  bool SaveSite(const std::string& filepath);
  bool setDefaultSite();
  int Edit();
  bool setOptions();
  int Wizard();
  bool Browse();
  bool Select(const std::string& site);
  bool SelectDlg();
  int GBSite();
  bool Calculate();
  void QuickReport();
  void RTFReport();
  void RTFFile(const std::string& path);
  void ShowPanel();
  void showerror(const std::string& text);
  void setErrorCaption(const std::string& text);
  std::string Version() const { return kControlVersion; }
  std::string datapath() const;
  float getSaMax() const;
  float getSaMin() const;

  // ---- results and factors of the last calculation; sector indices
  // 0..11 and step indices 0..19, else ControlError.
  float HH() const;
  float aa() const;
  float BSStdVal() const;
  std::string BSStdSite() const;
  float Result(PerSector<float> TWindResults::*values, int i) const;
  float Sp() const;
  float Ss() const;
  float StdSb() const;
  float BSStdHe() const;
  float StdSa() const;
  float StdZd() const;
  float Factor(PerSector<float> TCalcFactors::*values, int i) const;
  std::string CsZone(int i) const;
  float DGSx(int i) const;
  float BSStdCa() const;
  float BSHybCa(int i) const;

  // ---- the current site's per-sector values and the sector distances
  float SiteValue(PerSector<float> TSiteRecord::*values, int i) const;
  void SetSiteValue(PerSector<float> TSiteRecord::*values, int i, float v);
  int getCat(int i, int j) const;
  void setCat(int i, int j, int v);
  float getFetch(int i, int j) const;
  void setFetch(int i, int j, float v);
  float Distance(PerSector<float> TSectorDistances::*values, int i) const;
  void SetDistance(PerSector<float> TSectorDistances::*values, int i, float v);

 private:
  void Raise(Arx31Event e) {
    if (onEvent) onEvent(e);
  }
  // A message through the error sink in this control's mode.
  void Report(const std::string& text) { showerror(text); }
  template <typename Op, typename R>
  R Guarded(const char* name, R failure, Op op);
  bool CalculateFor(bool& calculated);
  void SetReportSettings();
  // A new reference on the current site, chosen for a build.
  void PutReference(const std::string& ref);

  int errormode_ = 0;
  bool holdErrors_ = false;
  bool dgmode_ = false, autoSite_ = false, autoWizard_ = false;
  int topogMode_ = 0, units_ = 0;
  bool ukSd_ = true, obstructions_ = false;
  int tick_ = 0, browseMap_ = 0;
  float h_ = 0, a_ = 0;
  int rtfMethods_ = 0, siteRange_ = 0;
  float bsBaseV_ = 0, enBaseV_ = 0, risk_ = 0, siteAltitude_ = 0;
  std::string siteID_, title_, shFile_;
  int season_ = 0, startMonth_ = 0;
  bool goodSite_ = false, exitSafe_ = true;
  // GoodSite before a new reference was put on the site: an incomplete
  // build that gives the site its own reference back gives it back too.
  bool goodBeforeChoice_ = false;
};

}  // namespace windengine
