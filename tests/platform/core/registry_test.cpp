/*
 * Checks the settings registry from outside: what WriteValue stores must come back from ReadValue,
 * and where the stored form matters a test opens the file at SettingsFilePath itself. The fixture
 * resets the settings before each test, so no test relies on what another wrote. The later tests
 * put hand-written junk, a file without permissions or something other than a regular file in that
 * place. Junk lines are passed over, while a file that cannot be used raises RegistryError.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/test_env.h"

namespace {

using namespace platform::registry;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { testenv::ResetSettings(); }
};

// The first read must stay ahead of the write, because it covers the state before anything is
// stored. The later reads miss by value name, then by key.
TEST_F(RegistryTest, MissingFileKeyOrValueReadsAsNothing) {
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Last Increment"));
  WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Other", "x");
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Last Increment"));
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Nothing", "Other"));
}

TEST_F(RegistryTest, ValuesRoundTripWithAnyText) {
  // Several texts imitate the file's own syntax: a bracketed line looks like a key, and "=" in
  // quotes looks like the joint between a name and its value. The empty text must come back as a
  // present value, not as nothing.
  const std::string texts[] = {"", "1.4", std::string(300, 'x'), "quote \" back\\slash",
                               "line1\nline2\ttab", "Caf\xC3\xA9 \xE2\x82\xAC", "[not a key]", "\"=\""};
  int i = 0;
  for (const auto& t : texts) WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Registration", "v" + std::to_string(i++), t);
  // Counting restarts so that v0 to v7 meet the same texts again. All eight are written before the
  // first is read, so a write that damages an earlier value shows.
  i = 0;
  for (const auto& t : texts) EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Registration", "v" + std::to_string(i++)), t);
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndRootsAreSeparate) {
  WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\PDF", "PDF Path", "/a.pdf");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "software\\purlex\\settings\\pdf", "pdf path"), "/a.pdf");
  EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, "SOFTWARE\\Purlex\\Settings\\PDF", "PDF Path"));
  WriteValue(HKEY_LOCAL_MACHINE, "software\\PURLEX\\Settings\\PDF", "pdf PATH", "/b.pdf");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\PDF", "PDF Path"), "/b.pdf");
  // Replaced in place, not added twice.
  std::ifstream in(SettingsFilePath());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  EXPECT_EQ(text.find("/a.pdf"), std::string::npos);
  // A stored line has the form "name"="value", so the quoted equals sign occurs once per value.
  // The first and last match share a position when there is no second line.
  EXPECT_EQ(text.find("\"=\""), text.rfind("\"=\""));  // one value line
}

TEST_F(RegistryTest, EnvironmentChoosesTheFileAndWritesLeaveNoTemporaries) {
  const std::string path = SettingsFilePath();
  EXPECT_EQ(path, std::string(std::getenv("PURLEX_SETTINGS_FILE")));
  // Rewriting one value five times gives a leftover temporary file five chances to show up.
  for (int i = 0; i < 5; ++i) WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "n", std::to_string(i));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "registry.ini" || name == "registry.ini.lock") << name;
    ++files;
  }
  EXPECT_LE(files, 2);
}

TEST_F(RegistryTest, HandEditedJunkIsSkipped) {
  testenv::WriteFile("settings/registry.ini",
                     "garbage line\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Purlex\\Settings]\n"
                     "\"Last Increment\"=\"7\"\nnot=a value\n\"broken=\"\n[unclosed\n\"x\"=\"y\"\n");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Last Increment"), "7");
  // The broken header still ends the Settings key, so the "x" below it must not be read as a value
  // of Settings.
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "x"));
  // Writing into a file that holds junk must keep the good values already there.
  WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Other", "1");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Last Increment"), "7");
}

TEST_F(RegistryTest, UnreadableOrUnwritableFileThrowsWithANumber) {
  if (::geteuid() == 0) {
    // Root reads and writes through permissions; a folder in the file's place fails for anyone.
    std::filesystem::create_directories(SettingsFilePath());
  } else {
    WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a", "b");
    ::chmod(SettingsFilePath().c_str(), 0);
  }
  try {
    ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a");
    FAIL() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_NE(e.Number(), 0);
    EXPECT_NE(std::string(e.what()).find(SettingsFilePath()), std::string::npos);
  }
  EXPECT_THROW(WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a", "c"), RegistryError);
  std::filesystem::remove_all(SettingsFilePath());
}

// A FIFO, an endless device or a folder in the settings file's place is
// refused at once with the file and the reason, never read or waited on,
// and nothing is made beside it.
TEST_F(RegistryTest, FileThatIsNoRegularFileIsRefusedAtOnce) {
  namespace fs = std::filesystem;
  const std::string path = SettingsFilePath();
  const fs::path folder = fs::path(path).parent_path();
  struct Case {
    const char* what;
    // Run inside the loop, once the folder has been emptied. An ASSERT in it leaves only the
    // lambda, not the test.
    std::function<void()> make;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {"endless device", [&] { fs::create_symlink("/dev/zero", path); }, "not a regular file"},
      {"folder", [&] { fs::create_directories(path); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make();
    EXPECT_EQ(SettingsFileProblem(), c.reason);
    try {
      ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a");
      // Unlike FAIL, this does not return, so the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const RegistryError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot read settings file " + path + ": " + c.reason);
    }
    EXPECT_THROW(WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a", "b"), RegistryError);
    // An unusable file must raise an error here too, since a plain false would pass for a missing
    // key.
    EXPECT_THROW(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE"), RegistryError);
    // The one entry is what make() put there, so the refused write must not have created its lock
    // file first.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);  // no lock file beside it
  }
  fs::remove_all(folder);
  EXPECT_FALSE(SettingsFileProblem());  // a missing file is an empty registry
  // The whole folder was just removed, so this write has to succeed without it.
  WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex", "a", "b");
  EXPECT_FALSE(SettingsFileProblem());
}

}  // namespace
