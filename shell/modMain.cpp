#include "shell/modMain.h"

#include <cmath>
#include <exception>

#include "platform/apppath.h"
#include "platform/numtext.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/modRegistry.h"
#include "shell/designresults.h"
#include "shell/project.h"
#include "shell/settings.h"

namespace modMain {

std::uint32_t RegistryRoot = platform::registry::HKEY_LOCAL_MACHINE;
std::string FileVersionTag;
std::vector<std::string> RecentFileList;
std::string ManualPath;
std::array<std::string, 7> ManualPages;
std::string CompanyName;
std::string CompanyDetails;
std::array<float, 20> Preferences{};
std::int16_t LoadFactorsModified = 0;

SectionTable ZSections(1);
SectionTable CSections(1);
SectionTable EavesSections(1);
SectionTable FloorSections(1);
BayFactorTable SleevedBayFactors(1);
BayFactorTable ButtedBayFactors(1);

namespace {
constexpr std::array<const char*, 7> kManualPageNames = {
    "Butted Purlin Page", "Sleeved Purlin Page", "Heavy End Bay Page", "Unrestrained Purlin Page",
    "Eaves Beam Page",    "Side Rail Page",      "Floor Beam Page"};
}

void Reset() {
  modRegistry::ForgetShownError();
  RegistryRoot = platform::registry::HKEY_LOCAL_MACHINE;
  FileVersionTag.clear();
  RecentFileList.clear();
  ManualPath.clear();
  ManualPages = {};
  CompanyName.clear();
  CompanyDetails.clear();
  Preferences = {};
  LoadFactorsModified = 0;
  for (SectionTable* t : {&ZSections, &CSections, &EavesSections, &FloorSections}) t->assign(1, SectionProps{});
  SleevedBayFactors.assign(1, BayFactorRow{});
  ButtedBayFactors.assign(1, BayFactorRow{});
  ReportLoadFactors = LoadFactorSet{};
  ProjectSections.assign(1, SectionRecord{});
  OldProjectSections.assign(1, OldSectionRecord{});
  CurrentSection = SectionRecord{};
  EditMode = 0;
  EditIndex = 0;
  ProjectDirty = 0;
  ReportKind.clear();
  ClearSectionResults(0);
  EffectiveLength = 0;
  UnrestrainedFactor = 0;
}

bool PrepareRun() {
  using modRegistry::GetRegValue;
  modRegistry::ForgetShownError();
  RecentFileList.assign(6, std::string());
  RegistryRoot = platform::registry::HKEY_LOCAL_MACHINE;
  FileVersionTag = kFileVersion;
  FileVersionTag.resize(20, ' ');
  const std::string pdfKey = modRegistry::SubKey("Settings\\PDF");
  ManualPath = GetRegValue(RegistryRoot, pdfKey, "PDF Path", "");
  for (std::size_t i = 0; i < ManualPages.size(); ++i)
    ManualPages[i] = GetRegValue(RegistryRoot, pdfKey, kManualPageNames[i], "");
  ReadPreferences();
  // A bay-factor table that fails has shown its message; the run goes on.
  const std::string folder = platform::AppPath();
  LoadBayFactors(platform::JoinPath(folder, "slvfact.csv"), SleevedBayFactors);
  LoadBayFactors(platform::JoinPath(folder, "buttfact.csv"), ButtedBayFactors);
  const bool tablesLoaded = LoadSectionProperties(platform::JoinPath(folder, "props.csv"));
  ResetCurrentLoadFactors();
  LoadFactorsModified = 0;
  return tablesLoaded;
}

double DegToRad(double degrees) { return degrees * 3.14159265358979 / 180.0; }

double PerryBuckling(std::int16_t sectionIndex, float factor, float effectiveLength) {
  if (sectionIndex < 1 || static_cast<std::size_t>(sectionIndex) >= ZSections.size()) return 0.0;
  const SectionProps& row = ZSections[sectionIndex];
  if (!(row.Ryy > 0.0f)) return 0.0;
  constexpr double kPiSquared = 9.869604401089338;
  const float mp = row.Zxx * row.Py / 1000.0f;
  const float lambda = effectiveLength / row.Ryy * 100.0f;
  const float eta = (lambda - 40.0f * factor) * 0.002f;
  float me = 0.0f;
  if (lambda != 0.0f) {
    const float denominator = lambda * 1000.0f * lambda;
    me = static_cast<float>(row.Area * kPiSquared * 5250.0 * row.Depth * factor / denominator);
  }
  const float phi = (eta + 1.0f) * me + mp;
  const float fourMpMe = 4.0f * mp * me;
  const double discriminant = static_cast<double>(phi) * phi - fourMpMe;
  if (!(discriminant >= 0.0)) return 0.0;
  const double result = (phi - std::sqrt(discriminant)) / 2.0;
  if (!std::isfinite(result) || result < 0.0) return 0.0;
  return result;
}

std::int16_t EnterToTab(std::int16_t keyAscii) {
  if (keyAscii != 13) return keyAscii;
  platform::Ui().SendTab();
  return 0;
}

void OpenDesignManual(std::int16_t page) {
  const std::string parameters = page >= 0 ? " " + std::to_string(page) : std::to_string(page);
  try {
    platform::Ui().ShellExecute({"OPEN", ManualPath, parameters});
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly, kAppTitle);
  }
}

}  // namespace modMain
