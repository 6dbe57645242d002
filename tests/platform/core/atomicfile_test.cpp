#include "platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using platform::ReadWholeFile;
using platform::WriteFileAtomically;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testenv::TempDir() + "/atomic/";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  std::string dir;
};

// The rename only needs the folder to be writable: a file marked read-only
// is refused and kept, for the superuser too.
TEST_F(AtomicFileTest, ReadOnlyFileIsRefusedAndKept) {
  const std::string path = dir + "locked.pxj";
  WriteFileAtomically(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  try {
    WriteFileAtomically(path, "new");
    ADD_FAILURE() << "written";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot write " + path), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0444));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);  // no temporary left
  ::chmod(path.c_str(), 0644);
}

// Through a chain of links the file at the end is replaced; the links stay.
TEST_F(AtomicFileTest, SymbolicLinksAreFollowed) {
  fs::create_directories(dir + "real");
  const std::string target = dir + "real/site.Kwo";
  WriteFileAtomically(target, "old");
  fs::create_symlink("real/site.Kwo", dir + "link1");  // relative to the link's folder
  fs::create_symlink(dir + "link1", dir + "link2");
  WriteFileAtomically(dir + "link2", "new");
  EXPECT_TRUE(fs::is_symlink(dir + "link1"));
  EXPECT_TRUE(fs::is_symlink(dir + "link2"));
  EXPECT_EQ(ReadWholeFile(target), "new");
  // A dangling link creates the file it names.
  fs::create_symlink("real/fresh.Kwo", dir + "dangling");
  WriteFileAtomically(dir + "dangling", "made");
  EXPECT_TRUE(fs::is_symlink(dir + "dangling"));
  EXPECT_EQ(ReadWholeFile(dir + "real/fresh.Kwo"), "made");
  // A loop is refused.
  fs::create_symlink(dir + "loopB", dir + "loopA");
  fs::create_symlink(dir + "loopA", dir + "loopB");
  EXPECT_THROW(WriteFileAtomically(dir + "loopA", "x"), FileError);
}

// Only regular files are read: a device or a FIFO would be read without end
// or block; a size limit refuses what no real file of the kind reaches.
TEST_F(AtomicFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  EXPECT_THROW(ReadWholeFile("/dev/zero"), FileError);
  const std::string fifo = dir + "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(ReadWholeFile(fifo), FileError);  // returns at once: nobody writes to it
  EXPECT_THROW(ReadWholeFile(dir), FileError);
  WriteFileAtomically(dir + "big", std::string(2000, 'x'));
  EXPECT_THROW(ReadWholeFile(dir + "big", 1999), FileError);
  EXPECT_EQ(ReadWholeFile(dir + "big", 2000).size(), 2000u);
  // Nor is a FIFO replaced by a save.
  EXPECT_THROW(WriteFileAtomically(fifo, "x"), FileError);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A group of settings is one write: all or none, one failure.
TEST_F(AtomicFileTest, SettingsGroupIsWrittenWhole) {
  using namespace platform::registry;
  testenv::ResetSettings();
  WriteValues(HKEY_LOCAL_MACHINE, {{"SOFTWARE\\Purlex\\A", "x", "1"}, {"SOFTWARE\\Purlex\\B", "y", "2"}});
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\A", "x"), "1");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\B", "y"), "2");
  const std::string path = SettingsFilePath();
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_THROW(WriteValues(HKEY_LOCAL_MACHINE, {{"SOFTWARE\\Purlex\\A", "x", "3"}, {"SOFTWARE\\Purlex\\B", "y", "4"}}),
               RegistryError);
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\A", "x"), "1");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\B", "y"), "2");
}

// Records are read from a regular file only; a FIFO is refused without
// waiting for a writer, and a read past the end says so.
TEST_F(AtomicFileTest, RecordsAreReadFromRegularFilesOnly) {
  const std::string fifo = dir + "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& bad : {fifo, std::string("/dev/zero"), dir, dir + "missing"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(platform::RegularFile{bad}, FileError);
  }
  WriteFileAtomically(dir + "records", "0123456789");
  platform::RegularFile file(dir + "records");
  EXPECT_EQ(file.Size(), 10u);
  char buffer[4] = {};
  ASSERT_TRUE(file.ReadAt(6, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_FALSE(file.ReadAt(7, buffer, 4));
}

// A save killed mid-write leaves "<name>.tmp-XXXXXX" beside its target; the
// next save of that target removes such files made before this process
// started, and nothing else.
TEST_F(AtomicFileTest, NextSaveRemovesStaleTemporariesOfItsTarget) {
  const std::string target = dir + "site.Kwo";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto make = [&](const std::string& name, bool stale) {
    testenv::WriteFile("atomic/" + name, "left");
    if (stale) fs::last_write_time(dir + name, old);
  };
  make("site.Kwo.tmp-a1B2c3", true);    // killed save of this target: removed
  make("site.Kwo.tmp-Zz9Yy8", false);   // a save running now elsewhere: kept
  make("other.Kwo.tmp-a1B2c3", true);   // another target's: kept
  make("site.Kwo.tmp-a1B2c", true);     // not the pattern: kept
  make("site.Kwo.backup", true);        // the user's own file: kept
  make("site.Kwo.tmp-a1B2c3.x", true);  // kept
  WriteFileAtomically(target, "new");
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_FALSE(fs::exists(dir + "site.Kwo.tmp-a1B2c3"));
  for (const char* kept : {"site.Kwo.tmp-Zz9Yy8", "other.Kwo.tmp-a1B2c3", "site.Kwo.tmp-a1B2c", "site.Kwo.backup",
                           "site.Kwo.tmp-a1B2c3.x"})
    EXPECT_TRUE(fs::exists(dir + kept)) << kept;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 6);
}

}  // namespace
