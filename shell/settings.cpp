#include "shell/settings.h"

#include <cmath>

#include "platform/numtext.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"

namespace modMain {

using modRegistry::GetRegValue;
using modRegistry::SetRegValue;
using modRegistry::SubKey;

const std::array<PreferenceSetting, 20> kPreferenceSettings = {{
    {"Purlin", "Default Span", "6"},
    {"Purlin", "Default Centres", "1.5"},
    {"Purlin", "Default Slope (Shallow)", "10"},
    {"Purlin", "Default Slope (Steep)", "30"},
    {"Purlin", "Default Dead Load", ".13"},
    {"Purlin", "Default Service Load", ".15"},
    {"Eaves Beam", "Default Span", "5"},
    {"Eaves Beam", "Default Vertical Load", ".1"},
    {"Eaves Beam", "Default Horizontal Load", ".1"},
    {"Side Rail", "Default Span", "5"},
    {"Side Rail", "Default Centres", "1.5"},
    {"Side Rail", "Default Pressure", ".1"},
    {"Side Rail", "Default Suction", ".1"},
    {"Side Rail", "Default Deflection Ratio", "150"},
    {"Side Rail", "Default Cladding Self-weight", ".1"},
    {"Floor Beam", "Default Span", "5"},
    {"Floor Beam", "Default Centres", "500"},
    {"Floor Beam", "Default Dead Load", "1"},
    {"Floor Beam", "Default Service Load", "1"},
    {"Floor Beam", "Default Imposed Load", "1"},
}};

LoadFactorSet ReportLoadFactors;

namespace {
std::string PreferenceKey(const PreferenceSetting& s) {
  return SubKey(std::string("Settings\\Configuration\\") + s.subKey);
}
}  // namespace

void ReadPreferences() {
  for (std::size_t i = 0; i < kPreferenceSettings.size(); ++i) {
    const auto& s = kPreferenceSettings[i];
    const float value = platform::ToSingle(
        platform::LeadingNumber(GetRegValue(RegistryRoot, PreferenceKey(s), s.valueName, s.defaultText)));
    // Beyond a single's range reads as 0, as a number beyond a double's does
    // (a save would write "Infinity", which reads as 0 next time).
    Preferences[i] = std::isfinite(value) ? value : 0.0f;
  }
}

void SavePreferences() {
  std::vector<platform::registry::ValueWrite> writes;
  for (std::size_t i = 0; i < kPreferenceSettings.size(); ++i) {
    const auto& s = kPreferenceSettings[i];
    writes.push_back({PreferenceKey(s), s.valueName, platform::ShortestText(Preferences[i])});
  }
  modRegistry::SetRegValues(RegistryRoot, writes);
}

float& LoadFactorSet::operator[](int i) {
  switch (i) {
    case 0: return Dead;
    case 1: return DeadRestrainingUplift;
    case 2: return Superimposed;
    case 3: return RedistributedSnow;
    default: return Wind;
  }
}

float LoadFactorSet::operator[](int i) const { return const_cast<LoadFactorSet&>(*this)[i]; }

std::string LoadFactorsKey(bool current) {
  return SubKey(current ? "Settings\\Load Factors\\Current" : "Settings\\Load Factors\\Default");
}

LoadFactorSet ReadLoadFactorSet(bool current) {
  LoadFactorSet set;
  const std::string key = LoadFactorsKey(current);
  for (int i = 0; i < 5; ++i) {
    const std::string text = GetRegValue(RegistryRoot, key, kLoadFactorNames[i], kLoadFactorDefaults[i]);
    // A stored factor of 0 or less would turn the loads round: the default.
    const double fallback = platform::LeadingNumber(kLoadFactorDefaults[i]);
    const float value = platform::ToSingle(platform::TryLeadingNumber(text).value_or(fallback));
    // Beyond a single's range it would be an infinite factor: the default.
    set[i] = std::isfinite(value) && value > 0 ? value : platform::ToSingle(fallback);
  }
  return set;
}

void ReadLoadFactors() { ReportLoadFactors = ReadLoadFactorSet(true); }

void ResetCurrentLoadFactors() {
  const LoadFactorSet defaults = ReadLoadFactorSet(false);
  const std::string current = LoadFactorsKey(true);
  std::vector<platform::registry::ValueWrite> writes;
  for (int i = 0; i < 5; ++i) {
    // Two decimals, as the load-factor dialog shows them.
    const float twoDecimals =
        platform::ToSingle(platform::LeadingNumber(platform::FormatPattern(defaults[i], "0.#0")));
    writes.push_back({current, kLoadFactorNames[i], platform::ShortestText(twoDecimals)});
  }
  modRegistry::SetRegValues(RegistryRoot, writes);
}

}  // namespace modMain
