#include "shell/modRegistry.h"

#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"

namespace modRegistry {

namespace {
// The last failure shown: a settings file that cannot be used fails every
// read and write that follows for the same reason, and is told once until
// an access succeeds again.
std::string& LastShown() {
  static std::string text;
  return text;
}

void ShowError(const platform::registry::RegistryError& e) {
  const std::string text = "ERROR # " + std::to_string(e.Number()) + " : " + e.what();
  if (text == LastShown()) return;
  LastShown() = text;
  platform::MsgBox(text, platform::OKOnly, modMain::kAppTitle);
}

void Succeeded() { LastShown().clear(); }
}  // namespace

void ForgetShownError() { LastShown().clear(); }

std::string GetRegValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                        const std::string& defaultText) {
  try {
    auto value = platform::registry::ReadValue(root, keyPath, valueName);
    Succeeded();
    return value ? *value : defaultText;
  } catch (const platform::registry::RegistryError& e) {
    ShowError(e);
    return defaultText;
  }
}

bool SetRegValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                 const std::string& text) {
  try {
    platform::registry::WriteValue(root, keyPath, valueName, text);
    Succeeded();
    return true;
  } catch (const platform::registry::RegistryError& e) {
    ShowError(e);
    return false;
  }
}

bool SetRegValues(std::uint32_t root, const std::vector<platform::registry::ValueWrite>& writes) {
  try {
    platform::registry::WriteValues(root, writes);
    Succeeded();
    return true;
  } catch (const platform::registry::RegistryError& e) {
    ShowError(e);
    return false;
  }
}

std::string SubKey(const std::string& below) { return std::string(kRootKey) + "\\" + below; }

}  // namespace modRegistry
