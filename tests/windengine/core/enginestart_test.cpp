// The engine's start on its settings file "defaults.ini": a file that holds
// none of its settings is told, naming it, and the start goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "windengine/engine.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;
using EngineStart = enginetest::EngineTest;

TEST_F(EngineStart, SettingsFileWithoutSettingsIsTold) {
  std::string random(700, '\0');
  std::uint32_t x = 977;
  for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
  const std::string path = folder + "defaults.ini";
  struct Case {
    const char* what;
    std::string text;
    bool told;
  };
  const Case cases[] = {
      {"random bytes", random, true},
      {"another file", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n", true},
      {"sections of its own only", "[Screen]\nLeft=10\n", true},
      {"empty", "", true},
      {"one setting", "[Cat2]\nHeight=2\n", false},
      {"the site range alone", "[udd]\nrange=100\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    ui.Clear();
    enginetest::WriteBytes(path, c.text);
    ASSERT_TRUE(StartEngine(folder));
    EXPECT_TRUE(Engine().Started);
    if (c.told) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].prompt, "Aerix failed to load standard obstructions: " + path + " holds no engine settings");
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
  }
  // The start went on with the values a missing key reads as.
  ResetEngine();
  ui.Clear();
  enginetest::WriteBytes(path, random);
  ASSERT_TRUE(StartEngine(folder));
  EXPECT_EQ(Engine().StdObsHeight, (std::array<float, 6>{}));
  EXPECT_EQ(Engine().EngineSaMax, 1.0f);
  EXPECT_EQ(GetSiteRange(), 500);
}

// A settings file that is there but cannot be read is told with its name and
// the reason; a missing one with the plain message. The start goes on.
TEST_F(EngineStart, SettingsFileThatCannotBeReadIsTold) {
  const std::string path = folder + "defaults.ini";
  const std::string told = "Aerix failed to load standard obstructions: " + path + " cannot be read (";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string message;
  };
  const Case cases[] = {
      {"missing", [] {}, "Aerix failed to load standard obstructions"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, told + "not a regular file)"},
      {"folder", [&] { std::filesystem::create_directories(path); }, told + "Is a directory)"},
      {"endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, told + "not a regular file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path);
    c.make();
    ResetEngine();
    ui.Clear();
    ASSERT_TRUE(StartEngine(folder));
    EXPECT_TRUE(Engine().Started);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].prompt, c.message);
  }
  std::filesystem::remove_all(path);
}

}  // namespace
