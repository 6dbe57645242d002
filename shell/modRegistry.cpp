#include "shell/modRegistry.h"

#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"

namespace modRegistry {

namespace {
void ShowError(const platform::registry::RegistryError& e) {
  platform::MsgBox("ERROR # " + std::to_string(e.Number()) + " : " + e.what(), platform::OKOnly,
                   modMain::kAppTitle);
}
}  // namespace

std::string GetRegValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                        const std::string& defaultText) {
  try {
    auto value = platform::registry::ReadValue(root, keyPath, valueName);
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
    return true;
  } catch (const platform::registry::RegistryError& e) {
    ShowError(e);
    return false;
  }
}

bool SetRegValues(std::uint32_t root, const std::vector<platform::registry::ValueWrite>& writes) {
  try {
    platform::registry::WriteValues(root, writes);
    return true;
  } catch (const platform::registry::RegistryError& e) {
    ShowError(e);
    return false;
  }
}

std::string SubKey(const std::string& below) { return std::string(kRootKey) + "\\" + below; }

}  // namespace modRegistry
