#include "tests/support/test_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testenv {

namespace fs = std::filesystem;

namespace {
std::string g_dir;
}

void Prepare() {
  char tmpl[] = "/tmp/purlex-test-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  g_dir = tmpl;
  ::setenv("PURLEX_SETTINGS_FILE", (g_dir + "/settings/registry.ini").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (g_dir + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (g_dir + "/data").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

const std::string& TempDir() { return g_dir; }

void ResetSettings() {
  std::error_code ec;
  fs::remove_all(g_dir + "/settings", ec);
}

void LinkSampleEngineData(const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& f : fs::directory_iterator(std::string(PURLEX_SOURCE_DIR) + "/data/engine/")) {
    const fs::path link = fs::path(folder) / f.path().filename();
    if (!fs::exists(link)) fs::create_symlink(f.path(), link);
  }
}

std::string WriteFile(const std::string& relativePath, const std::string& content) {
  const fs::path path = fs::path(g_dir) / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path.string();
}

}  // namespace testenv
