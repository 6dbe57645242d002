#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/apppath.h"
#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/settings.h"
#include "tests/support/test_env.h"

namespace {

using namespace modMain;
using modRegistry::GetRegValue;
using modRegistry::SetRegValue;
using platform::registry::HKEY_LOCAL_MACHINE;

const std::string kCurrent = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Current";
const std::string kDefault = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Default";

std::string CurrentFactor(const char* name) { return GetRegValue(HKEY_LOCAL_MACHINE, kCurrent, name, "missing"); }

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    Reset();
    ui.Clear();
    platform::SetUi(&ui);
    // A program folder with small valid tables.
    folder = testenv::TempDir() + "/program";
    std::filesystem::remove_all(folder);
    std::string z = "Z,Z15015";
    for (int i = 0; i < 27; ++i) z += ",1";
    testenv::WriteFile("program/props.csv", z + "\n");
    testenv::WriteFile("program/slvfact.csv", "1.0,0.1,0.1,0.1,0.1\n");
    testenv::WriteFile("program/buttfact.csv", "1.0,0.1,0.1,0.1,0.1\n");
    platform::SetAppPath(folder);
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    platform::SetAppPath("");
  }
  platform::ScriptedUi ui;
  std::string folder;
};

TEST_F(SettingsTest, FirstStartTakesEveryDefault) {
  ASSERT_TRUE(PrepareRun());
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ManualPath, "");
  EXPECT_EQ(FileVersionTag, "fileversion1        ");
  EXPECT_EQ(RecentFileList.size(), 6u);
  const float expected[20] = {6, 1.5f, 10, 30, .13f, .15f, 5, .1f, .1f, 5, 1.5f, .1f, .1f, 150, .1f, 5, 500, 1, 1, 1};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Preferences[i], expected[i]) << i;
  EXPECT_EQ(CurrentFactor("Dead"), "1.4");
  EXPECT_EQ(CurrentFactor("Dead Restraining Uplift"), "1");
  EXPECT_EQ(CurrentFactor("Superimposed"), "1.6");
  EXPECT_EQ(CurrentFactor("Redistributed Snow"), "1.05");
  EXPECT_EQ(CurrentFactor("Wind"), "1.4");
  EXPECT_EQ(LoadFactorsModified, 0);
  EXPECT_EQ(ZSections.size(), 2u);
  EXPECT_EQ(SleevedBayFactors.size(), 2u);
}

TEST_F(SettingsTest, StartResetsCurrentFactorsFromTheDefaultsToTwoDecimals) {
  SetRegValue(HKEY_LOCAL_MACHINE, kDefault, "Dead", "1.456");
  SetRegValue(HKEY_LOCAL_MACHINE, kDefault, "Wind", "not a number");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Superimposed", "1.5");  // changed in the last run
  ASSERT_TRUE(PrepareRun());
  EXPECT_EQ(CurrentFactor("Dead"), "1.46");
  EXPECT_EQ(CurrentFactor("Wind"), "1.4");
  EXPECT_EQ(CurrentFactor("Superimposed"), "1.6");
  ReadLoadFactors();
  EXPECT_EQ(ReportLoadFactors.Dead, 1.46f);
  EXPECT_EQ(ReportLoadFactors.Superimposed, 1.6f);
}

TEST_F(SettingsTest, ReadLoadFactorsFallsBackOnANonNumber) {
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "abc");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "2.5xyz");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Superimposed", "0");  // a factor of 0 or less: the default too
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead Restraining Uplift", "-1");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Redistributed Snow", "1e39");  // no single holds it
  ReadLoadFactors();
  EXPECT_EQ(ReportLoadFactors.Dead, 1.4f);
  EXPECT_EQ(ReportLoadFactors.Wind, 2.5f);
  EXPECT_EQ(ReportLoadFactors.Superimposed, 1.6f);
  EXPECT_EQ(ReportLoadFactors.DeadRestrainingUplift, 1.0f);
  EXPECT_EQ(ReportLoadFactors.RedistributedSnow, 1.05f);
}

TEST_F(SettingsTest, PreferencesReadTheirLeadingNumberAndSaveShortest) {
  const std::string purlin = "SOFTWARE\\Purlex\\Settings\\Configuration\\Purlin";
  SetRegValue(HKEY_LOCAL_MACHINE, purlin, "Default Span", "2.5 metres");
  SetRegValue(HKEY_LOCAL_MACHINE, purlin, "Default Centres", "abc");
  SetRegValue(HKEY_LOCAL_MACHINE, purlin, "Default Dead Load", "1e39");  // beyond a single, as "1e999" beyond a double
  ReadPreferences();
  EXPECT_EQ(Preferences[PrefPurlinSpan], 2.5f);
  EXPECT_EQ(Preferences[PrefPurlinCentres], 0.0f);
  EXPECT_EQ(Preferences[PrefPurlinDead], 0.0f);
  Preferences[PrefFloorCentres] = 400;
  Preferences[PrefPurlinDead] = 0.13f;
  SavePreferences();
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Floor Beam", "Default Centres", ""), "400");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, purlin, "Default Dead Load", ""), "0.13");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Side Rail",
                        "Default Cladding Self-weight", ""), "0.1");
}

// The twenty preferences are one write: a settings file that cannot be
// written shows one message and keeps every old value.
TEST_F(SettingsTest, PreferencesAreWrittenWholeOrNotAtAll) {
  ReadPreferences();
  SavePreferences();
  const std::string before = platform::ReadWholeFile(platform::registry::SettingsFilePath());
  for (float& p : Preferences) p += 1;
  const std::string settings = platform::registry::SettingsFilePath();
  ASSERT_EQ(::chmod(settings.c_str(), 0444), 0);
  SavePreferences();
  ::chmod(settings.c_str(), 0644);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt.rfind("ERROR # 13 : Cannot write ", 0), 0u) << ui.shown[0].prompt;
  EXPECT_EQ(platform::ReadWholeFile(settings), before);
}

TEST_F(SettingsTest, LongValuesComeBackWhole) {
  const std::string text(300, 'p');
  ASSERT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\PDF", "PDF Path", text));
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\PDF", "PDF Path", ""), text);
}

TEST_F(SettingsTest, RegistryFailuresAreShownAndGiveTheDefault) {
  std::filesystem::create_directories(platform::registry::SettingsFilePath());  // not a file
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "1.4"), "1.4");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt.rfind("ERROR # ", 0), 0u);
  EXPECT_NE(ui.shown[0].prompt.find(" : "), std::string::npos);
  EXPECT_EQ(ui.shown[0].title, "Purlex Design Suite");
  // The same failure again is not told again; once an access succeeds, the
  // next failure is.
  EXPECT_FALSE(SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "2"));
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "1.4"), "1.4");
  EXPECT_EQ(ui.shown.size(), 1u);
  std::filesystem::remove_all(platform::registry::SettingsFilePath());
  EXPECT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "2"));
  std::filesystem::remove_all(platform::registry::SettingsFilePath());
  std::filesystem::create_directories(platform::registry::SettingsFilePath());
  EXPECT_FALSE(SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "3"));
  EXPECT_EQ(ui.shown.size(), 2u);
  std::filesystem::remove_all(platform::registry::SettingsFilePath());
}

TEST_F(SettingsTest, MissingSectionTableEndsTheRunAfterTheFactorReset) {
  std::filesystem::remove(folder + "/props.csv");
  std::filesystem::remove(folder + "/slvfact.csv");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "1.9");
  EXPECT_FALSE(PrepareRun());
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].prompt, "Error loading data from " + folder + "/slvfact.csv");  // bay factors load first
  EXPECT_EQ(ui.shown[1].prompt, "Error loading data from " + folder + "/props.csv");
  EXPECT_EQ(CurrentFactor("Dead"), "1.4");
  EXPECT_EQ(SleevedBayFactors.size(), 1u);
  EXPECT_EQ(ButtedBayFactors.size(), 2u);
}

}  // namespace
