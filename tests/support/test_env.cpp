#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testenv {

namespace fs = std::filesystem;

namespace {

std::string g_root;  // the program's folder
std::string g_dir;   // the running test's, else the program's

// Of the same length wherever it is made: the tests keep some paths within
// the 40 characters a file's fields hold, and a menu shortens long ones.
std::string NewFolder() {
  char tmpl[] = "/tmp/purlex-test-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

void UseFolder(const std::string& dir) {
  g_dir = dir;
  ::setenv("PURLEX_SETTINGS_FILE", (dir + "/settings/registry.ini").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
}

// Run whole, a program's tests would otherwise share one folder, and a
// file one test saves would be there for the next.
class FolderPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { UseFolder(NewFolder()); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::string dir = g_dir;
    UseFolder(g_root);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

void Prepare() {
  g_root = NewFolder();
  UseFolder(g_root);
  // The program's for the whole run: Qt reads it once, at its first use.
  ::setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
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
