#include "shell/project.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "tests/support/test_env.h"

namespace {

using namespace modMain;

// Little-endian helpers for building files by hand, independent of the code
// under test.
void Text(std::string& rec, std::size_t at, const std::string& text) { std::memcpy(&rec[at], text.data(), text.size()); }
void I16(std::string& rec, std::size_t at, int v) {
  rec[at] = static_cast<char>(v & 0xFF);
  rec[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void F32(std::string& rec, std::size_t at, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Current layout: header, then one section "S1".
std::string CurrentGolden() {
  std::string header(512, ' ');
  Text(header, 0, "fileversion1");
  Text(header, 20, "J-100");
  Text(header, 70, "01/02/2024");
  Text(header, 80, "Customer \xA3");  // a pound sign in the 8-bit code page
  Text(header, 180, "Site");
  Text(header, 380, "Designer");
  I16(header, 480, -5);
  F32(header, 482, 0.5f);
  F32(header, 486, 22.5f);
  I16(header, 490, 1);
  std::memset(&header[492], 0, 20);
  std::string section(512, ' ');
  Text(section, 0, "S1");
  Text(section, 10, "Roof purlins");
  Text(section, 60, "Z17016");
  Text(section, 70, "Z Purlin (<=25 deg.)");
  for (int k = 1; k <= 49; ++k) F32(section, 120 + 4 * (k - 1), k * 0.5f);
  Text(section, 316, "03/04/2024");
  return header + section;
}

std::string WriteBytes(const std::string& name, const std::string& bytes) { return testenv::WriteFile("projects/" + name, bytes); }

std::string ReadBytes(const std::string& path) { return platform::ReadWholeFile(path); }

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    Reset();
    FileVersionTag = "fileversion1        ";
  }
};

TEST_F(ProjectTest, CurrentLayoutReadsAndRoundTripsByteForByte) {
  const std::string golden = CurrentGolden();
  const std::string path = WriteBytes("current.pxj", golden);
  const ProjectFile file = ReadProjectFile(path);
  EXPECT_TRUE(file.currentLayout);
  EXPECT_EQ(file.header.JobNo, "J-100");
  EXPECT_EQ(file.header.JobDate, "01/02/2024");
  EXPECT_EQ(file.header.Customer, "Customer \xC2\xA3");
  EXPECT_EQ(file.header.Altitude, -5);
  EXPECT_EQ(file.header.BasicSnowLoad, 0.5f);
  EXPECT_EQ(file.header.BasicWindSpeed, 22.5f);
  ASSERT_EQ(file.sections.size(), 2u);
  const SectionRecord& s = file.sections[1];
  EXPECT_EQ(s.SheetNo.Get(), "S1        ");
  EXPECT_EQ(s.SectionName.Trimmed(), "Z17016");
  EXPECT_EQ(s.Params[1], 0.5f);
  EXPECT_EQ(s.Params[49], 24.5f);
  EXPECT_EQ(s.RevisionDate.Get(), "03/04/2024");
  EXPECT_EQ(EncodeProjectFile(file.header, file.sections), golden);

  const std::string copy = testenv::TempDir() + "/projects/copy.pxj";
  WriteProjectFile(copy, file.header, file.sections);
  EXPECT_EQ(ReadBytes(copy), golden);
}

TEST_F(ProjectTest, EarlierLayoutMovesTheSlotsAndDropsTheLips) {
  std::string header(512, ' ');
  Text(header, 0, "Old job");
  Text(header, 50, "5/6/1999");
  I16(header, 460, 250);
  F32(header, 462, 0.6f);
  F32(header, 466, 21.0f);
  I16(header, 470, 1);
  std::memset(&header[472], 0, 40);
  std::string section(512, ' ');
  Text(section, 0, "7");
  Text(section, 70, "Side Rail");
  for (int k = 1; k <= 47; ++k) F32(section, 120 + 4 * (k - 1), static_cast<float>(k));
  Text(section, 308, "rev A");
  Text(section, 318, "old reserved text");
  const std::string path = WriteBytes("old.pxj", header + section);
  const ProjectFile file = ReadProjectFile(path);
  EXPECT_FALSE(file.currentLayout);
  EXPECT_EQ(file.header.JobNo, "Old job");
  EXPECT_EQ(file.header.Altitude, 250);
  EXPECT_EQ(file.header.BasicSnowLoad, 0.6f);
  ASSERT_EQ(file.sections.size(), 2u);
  const SectionRecord& s = file.sections[1];
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.Params[k], k) << k;
  EXPECT_EQ(s.Params[6], 0);
  EXPECT_EQ(s.Params[7], 0);
  EXPECT_EQ(s.Params[8], 6);  // the old thickness slot
  for (int k = 8; k <= 49; ++k) EXPECT_EQ(s.Params[k], k - 2) << k;
  EXPECT_EQ(s.RevisionDate.Trimmed(), "rev A");
  EXPECT_EQ(s.Reserved.Get(), std::string(186, ' '));

  // The same conversion through the shared lists.
  OldProjectSections.assign(2, OldSectionRecord{});
  OldProjectSections[1] = OldSectionRecord::Decode(section.data());
  ProjectSections.assign(2, SectionRecord{});
  ConvertProjectFile(1);
  EXPECT_EQ(ProjectSections[1].Encode(), s.Encode());
  EXPECT_EQ(OldProjectSections[1].Encode(), section);
}

TEST_F(ProjectTest, TheTagTestIsExact) {
  std::string file = CurrentGolden();
  Text(file, 0, "FileVersion1");
  I16(file, 470, 0);  // read as the earlier layout, its count lies here
  EXPECT_FALSE(ReadProjectFile(WriteBytes("case.pxj", file)).currentLayout);
  // An earlier file whose Job No. is "fileversion1" reads as the current layout.
  std::string old(512, ' ');
  Text(old, 0, "fileversion1");
  I16(old, 490, 0);
  EXPECT_TRUE(ReadProjectFile(WriteBytes("jobno.pxj", old)).currentLayout);
}

// Both layouts begin with a whole header record: an empty or shorter file is
// no project, and no upgrade question is asked of it.
TEST_F(ProjectTest, FileShorterThanAHeaderIsNoProject) {
  for (std::size_t size : {0u, 100u, 511u}) {
    const std::string path = WriteBytes("empty.pxj", CurrentGolden().substr(0, size));
    try {
      ReadProjectFile(path);
      ADD_FAILURE() << size << " bytes read";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(std::string(e.what()), "The file " + path + " is not a Purlex project file.");
    }
  }
}

// No project holds more than 32767 sections: a larger file is refused before
// it is read (a sparse file, so the test writes next to nothing).
TEST_F(ProjectTest, FileLargerThanAnyProjectIsNoProject) {
  const std::string path = WriteBytes("huge.pxj", CurrentGolden());
  for (std::uintmax_t size : {std::uintmax_t(512) * 32768, std::uintmax_t(512) * 32768 + 1}) {
    std::filesystem::resize_file(path, size);
    if (size == 512u * 32768u) {
      EXPECT_NO_THROW(ReadProjectFile(path));
      continue;
    }
    try {
      ReadProjectFile(path);
      ADD_FAILURE() << size << " bytes read";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(std::string(e.what()), "The file " + path + " is not a Purlex project file.");
    }
  }
}

TEST_F(ProjectTest, DamagedFilesFailWithAClearMessage) {
  std::string bytes = CurrentGolden();
  I16(bytes, 490, -3);
  const std::string path = WriteBytes("negative.pxj", bytes);
  try {
    ReadProjectFile(path);
    ADD_FAILURE() << "read";
  } catch (const platform::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("section count is -3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
  EXPECT_THROW(ReadProjectFile(testenv::TempDir() + "/projects/none.pxj"), platform::FileError);
}

// A file cut short keeps the sections it holds open to the user.
TEST_F(ProjectTest, ShortFileOpensTheSectionsItHolds) {
  struct Case {
    int count;
    std::size_t cut;  // bytes kept
    int held;
    const char* text;
  } cases[] = {
      {30000, 1024, 1, "its header lists 30000 sections but the file holds 1.\n29999 sections are missing"},
      {1, 800, 0, "its header lists 1 sections but the file holds 0.\n1 section is missing"},
  };
  const ProjectFile whole = ReadProjectFile(WriteBytes("whole.pxj", CurrentGolden()));
  for (const auto& c : cases) {
    std::string bytes = CurrentGolden();
    I16(bytes, 490, c.count);
    bytes.resize(c.cut);
    const std::string path = WriteBytes("short.pxj", bytes);
    const ProjectFile file = ReadProjectFile(path);
    ASSERT_EQ(file.sections.size(), std::size_t(c.held) + 1);
    EXPECT_EQ(file.missing, c.count - c.held);
    if (c.held > 0) {
      EXPECT_EQ(file.sections[1].Encode(), whole.sections[1].Encode());
    }
    const std::string text = MissingSectionsText(path, file);
    EXPECT_EQ(text.find("The project file " + path + " is damaged: "), 0u) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

TEST_F(ProjectTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string path = WriteBytes("keep.pxj", CurrentGolden());
  std::vector<SectionRecord> many(11);
  for (int i = 1; i <= 10; ++i) many[i].SheetNo = std::to_string(i);
  // Writes past 2 KB fail, so the new file is cut off half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 2048;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(WriteProjectFile(path, JobHeader{}, many), platform::FileError);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(ReadBytes(path), CurrentGolden());
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (e.path().filename().string().rfind("keep.pxj", 0) == 0) ++files;
  EXPECT_EQ(files, 1);  // no temporary left behind
}

TEST_F(ProjectTest, ProjectWithoutSectionsIsOneRecord) {
  const std::string path = testenv::TempDir() + "/projects/none-sections.pxj";
  std::filesystem::create_directories(testenv::TempDir() + "/projects");
  WriteProjectFile(path, JobHeader{"J", "", "", "", "", 0, 0, 0}, std::vector<SectionRecord>(1));
  EXPECT_EQ(ReadBytes(path).size(), 512u);
  EXPECT_EQ(ReadProjectFile(path).sections.size(), 1u);
}

TEST_F(ProjectTest, HeaderTextsAreTrimmedAndCut) {
  JobHeader job;
  job.JobNo = "   " + std::string(60, 'j');
  const std::string bytes = EncodeProjectFile(job, std::vector<SectionRecord>(1));
  EXPECT_EQ(bytes.substr(20, 50), std::string(50, 'j'));
  EXPECT_EQ(bytes.substr(0, 20), "fileversion1        ");
}

std::vector<std::string> SheetsAfterSort(const std::vector<std::string>& sheets) {
  ProjectSections.assign(1, SectionRecord{});
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SectionRecord r;
    r.SheetNo = sheets[i];
    r.Description = std::to_string(i);  // to see the order of equal sheets
    ProjectSections.push_back(r);
  }
  SortSections();
  std::vector<std::string> out;
  for (std::size_t i = 1; i < ProjectSections.size(); ++i)
    out.push_back(ProjectSections[i].SheetNo.Trimmed() + "#" + ProjectSections[i].Description.Trimmed());
  return out;
}

TEST_F(ProjectTest, SortIsPlainCharacterOrderOfThePaddedField) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SheetsAfterSort({"9", "10"}), (V{"10#1", "9#0"}));
  EXPECT_EQ(SheetsAfterSort({"1.1", "1"}), (V{"1#1", "1.1#0"}));
  EXPECT_EQ(SheetsAfterSort({"a1", "A1"}), (V{"A1#1", "a1#0"}));
  EXPECT_EQ(SheetsAfterSort({"5", "3", "5", "3"}), (V{"3#1", "3#3", "5#0", "5#2"}));
  EXPECT_EQ(SheetsAfterSort({"2", "  ", "1"}), (V{"1#2", "2#0"}));
  EXPECT_EQ(SheetsAfterSort({" "}), V{});
  EXPECT_EQ(SheetsAfterSort({"x"}), V{"x#0"});
  EXPECT_EQ(SheetsAfterSort({}), V{});
  EXPECT_EQ(ProjectSections.size(), 1u);
}

TEST(SiteSnow, AgainstHandWorking) {
  struct Case {
    float altitude, basic;
    const char* shown;
  } cases[] = {
      {100, 0.5f, "0.50"},   // equals the basic load
      {0, 0.5f, "0.36"},     // k = 0.14: 0.5 - 0.14
      {350, 0.4f, "0.73"},   // k = 0.13: 0.4 + 2.5 x 0.13 = 0.725
      {0, 0, "0.00"},        // -0.09 held at 0
      {1100, 0.5f, "1.90"},  // 0.5 + 10 x 0.14
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::FormatPattern(SiteSnowLoad(c.altitude, c.basic), "0.#0"), c.shown) << c.altitude;
  EXPECT_NEAR(SiteSnowLoad(350, 0.4f), 0.725f, 1e-6);
}

TEST(ProjectRules, AltitudeDateAndGridTexts) {
  EXPECT_EQ(AltitudeOf(12.5), 12);
  EXPECT_EQ(AltitudeOf(13.5), 14);
  EXPECT_EQ(AltitudeOf(99999), 32767);
  EXPECT_EQ(AltitudeOf(-40000), -32768);

  EXPECT_EQ(FormatDate("1/2/2024"), "01/02/2024");
  EXPECT_EQ(FormatDate(" 31-12-99 "), "31/12/1999");
  EXPECT_EQ(FormatDate("5.6.07"), "05/06/2007");
  EXPECT_EQ(FormatDate("2024-02-29"), "29/02/2024");
  EXPECT_EQ(FormatDate("29/02/2023"), "29/02/2023");  // not a date: left as typed
  EXPECT_EQ(FormatDate("next week"), "next week");
  EXPECT_EQ(FormatDate(""), "");
  EXPECT_TRUE(IsDateText(" 5.6.07"));
  EXPECT_FALSE(IsDateText("29/02/2023"));
  // Ten characters that only begin like a date.
  for (const char* text : {"2/4/200414", "1/1/1999xx", "1/ 2/ 2024"}) {
    EXPECT_FALSE(IsDateText(text)) << text;
    EXPECT_NE(HeaderRefusal(2, text), "") << text;
  }
  EXPECT_EQ(TodayText().size(), 10u);

  SectionRecord r;
  struct Case {
    const char* product;
    float system, shape, span;
    const char* text;
  } cases[] = {
      {"Z Purlin (<=25 deg.)", 2, 0, 0, "Heavy End Bay"}, {"Z Purlin (<=25 deg.)", 3, 0, 0, "Unrestrained"},
      {"Z Purlin (>25 deg.)", 1, 0, 0, "Butted"},         {"Z Purlin (>25 deg.)", 2, 0, 0, ""},
      {"Side Rail", 0, 1, 0, "C / Sleeved"},               {"Side Rail", 1, 0, 0, "Z / Butted"},
      {"Side Rail", 2, 1, 0, "C / "},                      {"Floor Beam", 0, 0, 2, "Double Span"},
      {"Eaves Beam", 0, 0, 0, ""},                         {"z purlin (<=25 deg.)", 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    r.Product = c.product;
    r.Params[10] = c.system;
    r.Params[20] = c.shape;
    r.Params[12] = c.span;
    EXPECT_EQ(SystemText(r), c.text) << c.product << " " << c.system;
  }
  r.Product = "Floor Beam";
  r.Params[2] = 600;
  EXPECT_EQ(CentresText(r), "600");
  r.Product = "Side Rail";
  r.Params[2] = 1.5f;
  EXPECT_EQ(CentresText(r), "1.500");
}

TEST(ProjectRules, CopyOfASection) {
  SectionRecord r;
  r.Params[1] = 6;
  struct Case {
    const char* sheet;
    const char* copied;
  } cases[] = {{"12", "12.1"}, {"12.1", "12.1.1"}, {"ABCDEFGHIJ", "ABCDEFGH.1"}, {"  7", "7.1"}};
  for (const auto& c : cases) {
    r.SheetNo = c.sheet;
    EXPECT_EQ(CopyOfSection(r).SheetNo.Trimmed(), c.copied);
  }
  r.Description = std::string(50, 'd');
  const SectionRecord copy = CopyOfSection(r);
  EXPECT_EQ(copy.Description.Get(), "Copy of " + std::string(42, 'd'));
  EXPECT_EQ(copy.Params[1], 6);
}

TEST_F(ProjectTest, RecentFilesAndTheProjectCounter) {
  RecentFileList.assign(6, "");
  for (const char* p : {"/a.pxj", "/b.pxj", "/a.pxj", "/a.pxj"}) AddRecent(p);
  EXPECT_EQ(RecentFileList[1], "/a.pxj");
  EXPECT_EQ(RecentFileList[2], "/b.pxj");
  EXPECT_EQ(RecentFileList[3], "/a.pxj");
  EXPECT_EQ(RecentFileList[4], "");
  SaveRecent();
  RecentFileList.assign(6, "x");
  ReadRecent();
  EXPECT_EQ(RecentFileList[3], "/a.pxj");
  EXPECT_EQ(RecentFileList[5], "");

  const std::string p50 = "/" + std::string(45, 'p') + ".pxj";
  const std::string p60 = "/dir/" + std::string(51, 'q') + ".pxj";
  EXPECT_EQ(RecentCaption(p50), p50);
  EXPECT_EQ(RecentCaption(p60), "..." + p60.substr(10));

  EXPECT_EQ(GetIncrement(), "0001");
  PutIncrement(1);
  EXPECT_EQ(GetIncrement(), "0002");
  modRegistry::SetRegValue(RegistryRoot, "SOFTWARE\\Purlex\\Settings", "Last Increment", "123");
  EXPECT_EQ(GetIncrement(), "0123");
  modRegistry::SetRegValue(RegistryRoot, "SOFTWARE\\Purlex\\Settings", "Last Increment", "10000");
  EXPECT_EQ(GetIncrement(), "0000");
  PutIncrement(0);
  EXPECT_EQ(GetIncrement(), "0001");
}

}  // namespace
