// Aerix3's start when the settings file, which holds the control's
// registration, cannot be used: the window's start returns at once without
// the control, and the reason is there for the one message that names the
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/registry.h"
#include "platform/ui_services.h"
#include "tests/support/test_env.h"
#include "windhosts/aerix3/ui/TAerix3F.h"

namespace {

namespace fs = std::filesystem;

TEST(Aerix3SettingsFile, UnusableFileGivesNoControlAndItsReason) {
  const std::string path = platform::registry::SettingsFilePath();
  const std::string folder = testenv::TempDir() + "/aerix3_settings/";
  fs::create_directories(folder);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  };
  const Case cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {"endless device", [&] { fs::create_symlink("/dev/zero", path); }, "not a regular file"},
      {"folder", [&] { fs::create_directories(path); }, std::strerror(EISDIR)},  // "Is a directory" in English
  };
  platform::ScriptedUi ui;
  platform::SetUi(&ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testenv::ResetSettings();
    fs::create_directories(fs::path(path).parent_path());
    c.make();
    {
      aerix3::TAerix3F w(nullptr, folder, {});
      EXPECT_FALSE(w.HasControl());
    }
    EXPECT_TRUE(ui.shown.empty());  // the program's one message follows
    EXPECT_EQ(platform::registry::SettingsFileProblem(), c.reason);
  }
  platform::SetUi(nullptr);
  testenv::ResetSettings();
}

}  // namespace
