#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "fixtures.h"
#include "platform/atomicfile.h"
#include "tests/support/test_env.h"
#include "windengine/engine.h"
#include "windengine/inifile.h"
#include "windengine/sitefiles.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;
namespace fs = std::filesystem;

class SiteFiles : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine().DataPath = folder;
  }
  std::string Write(const std::string& name, const std::string& text) {
    enginetest::WriteBytes(folder + name, text);
    return folder + name;
  }
  static std::string Read(const std::string& path) { return platform::ReadWholeFile(path); }
};

TEST_F(SiteFiles, NumberTexts) {
  EXPECT_EQ(FormatReal(double(25.0f)), "25");
  EXPECT_EQ(FormatReal(double(26.5f)), "26.5");
  EXPECT_EQ(FormatReal(double(0.02f)), "0.0199999995529652");
  EXPECT_EQ(FormatReal(double(-99.0f)), "-99");
  EXPECT_EQ(float(*ParseReal("0.0199999995529652")), 0.02f);
  EXPECT_FALSE(ParseReal("abc"));
  EXPECT_FALSE(ParseReal("1,5"));
  for (const char* text : {"nan", "inf", "-Infinity", "1e400"}) EXPECT_FALSE(ParseReal(text)) << text;
  EXPECT_EQ(*ParseInteger("0x1F"), 31);
  EXPECT_EQ(*ParseInteger("-12"), -12);
  EXPECT_FALSE(ParseInteger("12a"));
}

TEST_F(SiteFiles, DefaultSiteRoundTripsEverySlot) {
  const std::string path = folder + "site.Kwo";
  ASSERT_TRUE(WriteArx(path));
  Engine().CurrentSite = TSiteRecord{};
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, DefaultSite());
  TSectorDistances expected{};
  for (int s = 0; s < kSectors; ++s) SectorDistances(expected, DefaultSite(), s);
  EXPECT_EQ(Engine().CurrentDistances.ToSea, expected.ToSea);
  EXPECT_EQ(Engine().CurrentDistances.FetchBeforeSea, expected.FetchBeforeSea);
  EXPECT_FALSE(Engine().UDDRun);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(SiteFiles, OddValuesRoundTrip) {
  TSiteRecord& site = Engine().CurrentSite;
  site.Title = "Hill farm = north";
  site.Risk = 0.001f;
  site.SiteAlt = 123.456f;
  site.SiteHi = -32768;
  site.SiteLo = 32767;
  site.CrestX[7] = -1e-7f;
  site.Categories[3] = {4, 2, 0, 5, 1, 3};
  site.Fetches[3][0] = 0.333f;
  site.ShFile = "factors.SHF";
  const TSiteRecord written = site;
  const std::string path = folder + "odd.Kwo";
  ASSERT_TRUE(WriteArx(path));
  site = DefaultSite();
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, written);
}

TEST_F(SiteFiles, WriteOrderOfANewFile) {
  const std::string path = folder + "new.Kwo";
  ASSERT_TRUE(WriteArx(path));
  const std::string text = Read(path);
  const std::string head =
      "[Site parameters]\r\nSiteID=SV000000\r\nTitle=Default site\r\nBaseV=25\r\nENukV=26.5\r\n"
      "Risk=0.0199999995529652\r\nSiteAlt=0\r\nSiteHi=0\r\nSiteLo=0\r\nShFile=\r\n\r\n[Base altitude]\r\n0=0\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::size_t shFile = text.find("ShFile=\r\n");
  EXPECT_LT(shFile, text.find("[Base altitude]"));
  EXPECT_GT(shFile, text.find("SiteLo=0"));
  std::size_t at = 0;
  for (const char* section : {"[Base altitude]", "[Obstruction height]", "[Obstruction separation]", "[Categories]",
                              "[Fetches]", "[Crest height]", "[Site position]", "[Upwind length]", "[Downwind length]"}) {
    const std::size_t next = text.find(section);
    ASSERT_NE(next, std::string::npos) << section;
    EXPECT_GT(next, at) << section;
    at = next;
  }
  EXPECT_NE(text.find("[Categories]\r\n0=2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n1="), std::string::npos);
  EXPECT_NE(text.find("[Fetches]\r\n0=1,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("11=1000\r\n"), std::string::npos);
}

TEST_F(SiteFiles, ExistingKeysReplacedInPlaceOtherContentKept) {
  const std::string path = Write("keep.Kwo",
                                 "; notes of the user\n[Extra]\nColour=red\n\n[Site parameters]\nTitle=Old title\n"
                                 "Owner=me\nSiteID=XX\n\n[Fetches]\n0=5,200\n");
  ASSERT_TRUE(WriteArx(path));
  const std::string text = Read(path);
  const std::string head =
      "; notes of the user\n[Extra]\nColour=red\n\n[Site parameters]\nTitle=Default site\nOwner=me\nSiteID=SV";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("Owner=me\nSiteID=SV000000\nBaseV=25\n"), std::string::npos);
  EXPECT_NE(text.find("[Fetches]\n0=1,200,"), std::string::npos);
  EXPECT_EQ(text.find("0=5,200"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);  // the file's own line ends
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, DefaultSite());
}

TEST_F(SiteFiles, OnlyTheSiteID) {
  ASSERT_TRUE(ReadKwo(Write("id.Kwo", "[Site parameters]\nSiteID=TQ301802\n")));
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.SiteID, "TQ301802");
  EXPECT_EQ(site.Title, "No title");
  EXPECT_EQ(site.BaseV, -99.0f);
  EXPECT_EQ(site.ENukV, -99.0f);
  EXPECT_EQ(site.Risk, 0.02f);
  EXPECT_EQ(site.SiteAlt, 1000.0f);
  EXPECT_EQ(site.SiteHi, 1000);
  EXPECT_EQ(site.SiteLo, 0);
  EXPECT_EQ(site.ShFile, "");
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(site.BaseAlt[s], 0.0f);
    EXPECT_EQ(site.ObsHt[s], 0.0f);
    EXPECT_EQ(site.ObsSep[s], 1.0f);
    EXPECT_EQ(site.Categories[s][0], 2);
    EXPECT_EQ(site.Categories[s][1], 0);
    EXPECT_EQ(site.Fetches[s][0], 0.1f);
    EXPECT_EQ(site.Fetches[s][19], 200.0f);
    EXPECT_EQ(site.CrestHt[s], 1000.0f);
    EXPECT_EQ(site.CrestX[s], 0.0f);
    EXPECT_EQ(site.UpwLen[s], 3000.0f);
    EXPECT_EQ(site.DnwLen[s], 3000.0f);
    EXPECT_EQ(Engine().CurrentDistances.ToSea[s], 0.1f);
  }
}

TEST_F(SiteFiles, LongTextsAndShortLists) {
  ASSERT_TRUE(ReadKwo(Write("long.Kwo", "[Site parameters]\nSiteID=TQ301802XYZ\nShFile=" + std::string(50, 'f') +
                                            "\nSiteHi=0x10\nBaseV=abc\n[Categories]\n3=4,2\n"
                                            "[Fetches]\n3=0.5,2,200,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,x\n")));
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.SiteID, "TQ301802");
  EXPECT_EQ(site.ShFile.str().size(), 40u);
  EXPECT_EQ(site.SiteHi, 16);
  EXPECT_EQ(site.BaseV, -99.0f);
  EXPECT_EQ(site.Categories[3][0], 4);
  EXPECT_EQ(site.Categories[3][1], 2);
  for (int k = 2; k < kSteps; ++k) EXPECT_EQ(site.Categories[3][k], 0);
  EXPECT_EQ(site.Fetches[3][2], 200.0f);
  EXPECT_EQ(site.Fetches[3][19], 17.0f);
}

TEST_F(SiteFiles, BadValuesAreRefusedAndChangeNothing) {
  Engine().CurrentSite = DefaultSite();
  for (const char* text : {"[Site parameters]\nSiteID=TQ301802\nSiteHi=40000\n",
                           "[Site parameters]\nSiteID=TQ301802\nSiteLo=-40000\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Categories]\n5=2,x\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Categories]\n5=2,7\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Categories]\n5=-1\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Fetches]\n5=0.1,y,200\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Fetches]\n5=0.1,50\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Fetches]\n5=5,3,200\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Fetches]\n5=0.1,nan,200\n",
                           "[Site parameters]\nSiteID=TQ301802\n[Fetches]\n5=0.1,50,1e39\n"}) {
    BuiltInErrorLog().lines.clear();
    Engine().ErrorCode = 7;
    EXPECT_FALSE(ReadKwo(Write("bad.Kwo", text))) << text;
    ASSERT_EQ(Logged().size(), 1u) << text;
    EXPECT_EQ(Logged()[0], "ReadKwo : Exception  (7)");
    EXPECT_EQ(Engine().CurrentSite, DefaultSite()) << text;
  }
}

// The lists are read as delimited text: empty fields are skipped.
TEST_F(SiteFiles, EmptyListFieldsAreSkipped) {
  ASSERT_TRUE(ReadKwo(Write("gaps.Kwo", "[Site parameters]\nSiteID=TQ301802\n[Categories]\n2=2,,4,\n5=2,0,\n"
                                        "[Fetches]\n2=1,,3,200\n5=0.5,,200,\n")));
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.Categories[2][0], 2);
  EXPECT_EQ(site.Categories[2][1], 4);
  EXPECT_EQ(site.Categories[2][2], 0);
  EXPECT_EQ(site.Fetches[2][1], 3.0f);
  EXPECT_EQ(site.Fetches[2][2], 200.0f);
  EXPECT_EQ(site.Fetches[5][1], 200.0f);
  EXPECT_EQ(Engine().CurrentDistances.ToSea[5], 0.5f);
}

// No edit can save a site that would not load or calculate.
TEST_F(SiteFiles, InvalidSiteIsNotWritten) {
  Engine().CurrentSite.Fetches[6][0] = 250;
  Engine().CurrentSite.Fetches[6][1] = 10;
  Engine().CurrentSite.Categories[6][1] = 4;
  Engine().CurrentSite.Fetches[6][2] = 200;
  ASSERT_TRUE(ValidateSite(Engine().CurrentSite));  // the far field ends the list
  Engine().CurrentSite.Fetches[6][0] = 20;
  ASSERT_FALSE(ValidateSite(Engine().CurrentSite));
  Engine().ErrorCode = 0;
  EXPECT_FALSE(WriteArx(folder + "bad.Kwo"));
  EXPECT_EQ(Logged(), std::vector<std::string>{"WriteArx : Exception (0)"});
  EXPECT_FALSE(fs::exists(folder + "bad.Kwo"));
}

// A site identifier read from a file never steers the cache path: only a
// grid reference names a cache file.
TEST_F(SiteFiles, SiteIDThatIsNoReferenceReadsNoCache) {
  GetDataPath();
  TUDDRecord planted;
  planted.SiteID = "TQ301802";
  planted.MaxAlt = 99.0f;
  fs::create_directories(folder + "Vault");
  enginetest::WriteBytes(folder + "x.kwp", SerializeUdd(planted));
  enginetest::WriteBytes(folder + "Vault/..kwp", SerializeUdd(planted));
  for (const char* id : {"../x", "..", "TQ30/../"}) {
    ASSERT_TRUE(ReadKwo(Write("odd.Kwo", std::string("[Site parameters]\nSiteID=") + id + "\n"))) << id;
    EXPECT_FALSE(Engine().UDDRun) << id;
    EXPECT_NE(Engine().Topography.Record.MaxAlt, 99.0f) << id;
    EXPECT_FALSE(TopoCacheExists()) << id;
    EXPECT_FALSE(WriteTopoCache()) << id;
  }
  EXPECT_FALSE(fs::exists(folder + "Vault/TQ30/"));
}

// Text values come back as they were written: quotes at both ends, blanks
// at the ends and a carriage return survive; a line feed becomes a blank.
TEST_F(SiteFiles, TextValuesRoundTrip) {
  const std::string path = folder + "texts.Kwo";
  for (const std::string& title : {std::string("\"North\" and \"South\""), std::string("  padded  "),
                                   std::string("cr\rinside"), std::string("ends with cr\r"), std::string("\""),
                                   std::string("\"\""), std::string("plain")}) {
    Engine().CurrentSite.Title = title;
    ASSERT_TRUE(WriteArx(path));
    for (int pass = 0; pass < 2; ++pass) {
      Engine().CurrentSite.Title = "";
      ASSERT_TRUE(ReadKwo(path));
      EXPECT_EQ(Engine().CurrentSite.Title.str(), title);
      ASSERT_TRUE(WriteArx(path));  // and again over the file just read
    }
  }
  Engine().CurrentSite.Title = "two\nlines";
  ASSERT_TRUE(WriteArx(path));
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite.Title.str(), "two lines");
}

// A number a single cannot hold, "nan" or "inf" reads as no number: the
// field keeps its default.
TEST_F(SiteFiles, NonFiniteValuesReadAsTheDefault) {
  ASSERT_TRUE(ReadKwo(Write("plain.Kwo", "[Site parameters]\nSiteID=TQ301802\n")));
  const TSiteRecord plain = Engine().CurrentSite;
  ASSERT_TRUE(ReadKwo(Write("nan.Kwo", "[Site parameters]\nSiteID=TQ301802\nRisk=nan\nSiteAlt=1e39\nBaseV=-inf\n")));
  EXPECT_EQ(Engine().CurrentSite, plain);
}

// A site saved again over the file it was read from changes nothing, also
// where the file's own lines end in doubled carriage returns.
TEST_F(SiteFiles, SavingAgainChangesNothing) {
  for (const char* text : {"[Site parameters]\nSiteID=TQ301802\n[Extra]\nnote=x\r\r\n",
                           "[Site parameters]\r\r\nSiteID=TQ301802\r\r\nTitle=a\r\r\n[Extra]\r\nnote=\r\r\r\n"}) {
    const std::string path = Write("again.Kwo", text);
    ASSERT_TRUE(ReadKwo(path)) << text;
    ASSERT_TRUE(WriteArx(path));
    const std::string first = Read(path);
    ASSERT_TRUE(ReadKwo(path)) << text;
    ASSERT_TRUE(WriteArx(path));
    EXPECT_EQ(Read(path), first) << text;
  }
}

// Files that are no site: a settings file, a note, random bytes, a missing
// file, a folder, and INI text without the site's identifier. Each is one
// failed load, reported once, and the site already loaded stays whole.
TEST_F(SiteFiles, FilesThatAreNoSiteAreRefused) {
  ASSERT_TRUE(ReadKwo(Write("kept.Kwo", "[Site parameters]\nSiteID=NY342151\nTitle=Kept\nBaseV=24.5\nSiteAlt=120\n"
                                        "[Categories]\n3=1,0\n[Fetches]\n3=12,200\n")));
  const TSiteRecord site = Engine().CurrentSite;
  const TSectorDistances distances = Engine().CurrentDistances;
  const TUDDRecord topography = Engine().Topography.Record;
  ASSERT_EQ(distances.ToSea[3], 12.0f);
  std::string random;
  std::uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    random += char(x >> 24);
  }
  fs::create_directories(folder + "folder.Kwo");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"settings file",
       Write("defaults.ini", Read(std::string(PURLEX_SOURCE_DIR) + "/data/engine/defaults.ini"))},
      {"two-line text", Write("note.txt", "Site visit on Tuesday\nbring the survey\n")},
      {"random bytes", Write("noise.Kwo", random)},
      {"empty file", Write("empty.Kwo", "")},
      {"identifier in another section", Write("other.Kwo", "[Site]\nSiteID=TQ301802\n")},
      {"site section without identifier", Write("noid.Kwo", "[Site parameters]\nTitle=x\nBaseV=21\n")},
      {"missing file", folder + "nowhere.Kwo"},
      {"folder", folder + "folder.Kwo"},
  };
  for (const auto& c : cases) {
    BuiltInErrorLog().lines.clear();
    Engine().ErrorCode = 3;
    EXPECT_FALSE(ReadKwo(c.path)) << c.name;
    EXPECT_EQ(Logged(), std::vector<std::string>{"ReadKwo : Exception  (3)"}) << c.name;
    EXPECT_EQ(Engine().CurrentSite, site) << c.name;
    EXPECT_EQ(Engine().CurrentDistances, distances) << c.name;
    EXPECT_EQ(Engine().Topography.Record, topography) << c.name;
  }
}

// A file that fails after many fields were read leaves none of them behind.
TEST_F(SiteFiles, FailedLoadLeavesTheSiteAsItWas) {
  ASSERT_TRUE(ReadKwo(Write("kept.Kwo", "[Site parameters]\nSiteID=NY342151\nTitle=Kept\n[Fetches]\n6=30,200\n")));
  const TSiteRecord site = Engine().CurrentSite;
  const TSectorDistances distances = Engine().CurrentDistances;
  const bool uddRun = Engine().UDDRun;
  // Everything up to sector 11's list reads; its last fetch is no number.
  EXPECT_FALSE(ReadKwo(Write("late.Kwo", "[Site parameters]\nSiteID=TQ301802\nTitle=New\nBaseV=21.5\nSiteAlt=14\n"
                                         "[Obstruction height]\n0=8\n[Categories]\n0=4,2\n[Fetches]\n0=3,200\n"
                                         "6=0.1,200\n11=0.1,x\n")));
  EXPECT_EQ(Engine().CurrentSite, site);
  EXPECT_EQ(Engine().CurrentSite.Title.str(), "Kept");
  EXPECT_EQ(Engine().CurrentDistances, distances);
  EXPECT_EQ(Engine().CurrentDistances.ToSea[6], 30.0f);
  EXPECT_EQ(Engine().UDDRun, uddRun);
}

TEST_F(SiteFiles, WriteFailureReports) {
  EXPECT_FALSE(WriteArx(folder + "no/such/folder/site.Kwo"));
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], "WriteArx : Exception (0)");
}

TEST_F(SiteFiles, PointWhateverTheLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing (tools/install_packages.sh makes it)";
  Engine().CurrentSite.SiteAlt = 12.5f;
  const std::string path = folder + "locale.Kwo";
  ASSERT_TRUE(WriteArx(path));
  EXPECT_NE(Read(path).find("SiteAlt=12.5\r\n"), std::string::npos);
  Engine().CurrentSite.SiteAlt = 0;
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite.SiteAlt, 12.5f);
  std::setlocale(LC_ALL, "C");
}

TEST_F(SiteFiles, LoadedSiteTakesItsCachedTopography) {
  GetDataPath();
  TUDDRecord cached;
  cached.SiteID = "TQ301802";
  cached.MaxAlt = 42.0f;
  // Flat ground: slopes of 10 km, as the analysis gives them.
  for (auto& sector : cached.UpwLenCase) sector = {10000, 10000};
  for (auto& sector : cached.EffLenCase) sector = {10000, 10000};
  fs::create_directories(folder + "Vault");
  enginetest::WriteBytes(folder + "Vault/TQ301802.kwp", SerializeUdd(cached));
  ASSERT_TRUE(ReadKwo(Write("cached.Kwo", "[Site parameters]\nSiteID=TQ301802\n")));
  EXPECT_TRUE(Engine().UDDRun);
  EXPECT_EQ(Engine().Topography.Record, cached);
  ASSERT_TRUE(ReadKwo(Write("other.Kwo", "[Site parameters]\nSiteID=TQ301803\n")));
  EXPECT_FALSE(Engine().UDDRun);
  EXPECT_EQ(Engine().Topography.Record.SiteID, "TQ301803");
}

TEST_F(SiteFiles, IniKeepsOrderAndIgnoresCase) {
  IniFile ini = IniFile::Parse("[A]\nx = 1 \n;c=2\n[b]\ny=\"quoted\"\n");
  EXPECT_EQ(ini.ReadString("a", "X", ""), "1");
  EXPECT_EQ(ini.ReadString("B", "y", ""), "quoted");
  EXPECT_EQ(ini.ReadString("A", ";c", "none"), "none");
  ini.Write("A", "z", "3");
  ini.Write("a", "X", "9");
  ini.Write("C", "w", "4");
  EXPECT_EQ(ini.Text(), "[A]\nx =9\n;c=2\nz=3\n[b]\ny=\"quoted\"\n\n[C]\nw=4\n");
}

// ---- settings and start-up

class Defaults : public SiteFiles {};

TEST_F(Defaults, ClampsTheRangeAndHandsTheBoundsOver) {
  Write("defaults.ini", "[Cat4]\nHeight=8\nSeparation=20\n[UDD]\nSaMax=1.05\nSaMin=0.9\nRange=900\n");
  ASSERT_TRUE(LoadDefaults());
  EngineState& e = Engine();
  EXPECT_EQ(e.StdObsHeight[4], 8.0f);
  EXPECT_EQ(e.StdObsSeparation[4], 20.0f);
  EXPECT_EQ(e.StdObsHeight[0], 0.0f);
  EXPECT_EQ(GetSiteRange(), 500);
  EXPECT_EQ(e.Topography.Record.Range, 500.0f);
  EXPECT_EQ(e.EngineSaMax, 1.05f);
  EXPECT_EQ(e.Topography.SaMax, 1.05f);
  EXPECT_EQ(e.Topography.SaMin, 0.9f);
  EXPECT_EQ(e.Topography.TopoDataFolder, folder);

  Write("defaults.ini", "[UDD]\nRange=-5\n");
  ASSERT_TRUE(LoadDefaults());
  EXPECT_EQ(GetSiteRange(), 0);
  EXPECT_EQ(e.EngineSaMax, 1.0f);
  EXPECT_EQ(e.EngineSaMin, 1.0f);

  Write("defaults.ini", "[Cat1]\nHeight=3\n");
  ASSERT_TRUE(LoadDefaults());
  EXPECT_EQ(GetSiteRange(), 500);
}

TEST_F(Defaults, StartUpWithoutSettings) {
  Engine().CurrentSite = TSiteRecord{};
  ASSERT_TRUE(StartEngine(folder));
  const EngineState& e = Engine();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Aerix failed to load standard obstructions");
  EXPECT_EQ(e.CurrentSite, DefaultSite());
  EXPECT_EQ(e.DefaultSite, DefaultSite());
  EXPECT_EQ(e.EngineOptions, DefaultOptions);
  EXPECT_EQ(e.DataPath, folder);
  EXPECT_EQ(e.DataFolder, folder);
  EXPECT_EQ(e.StdObsHeight, (std::array<float, 6>{}));
  EXPECT_EQ(e.StdObsSeparation, (std::array<float, 6>{}));
  EXPECT_EQ(e.EngineSaMax, 0.0f);
  EXPECT_EQ(e.EngineSaMin, 0.0f);
  EXPECT_EQ(GetSiteRange(), 0);
  EXPECT_EQ(e.Topography.SaMax, 1.01f);
  ShutdownEngine();
  EXPECT_EQ(Engine().DataPath, "");
}

// The control, the flat library and the hosts may each start the engine
// of the process: a second start keeps the current site and folder.
TEST_F(Defaults, SecondStartChangesNothing) {
  Write("defaults.ini", "[UDD]\nRange=200\n");
  ASSERT_TRUE(StartEngine(folder));
  Engine().CurrentSite.SiteID = "TQ301802";
  Engine().CurrentSite.BaseV = 23;
  const std::string other = folder + "other/";
  fs::create_directories(other);
  ASSERT_TRUE(StartEngine(other));
  EXPECT_EQ(Engine().CurrentSite.SiteID, "TQ301802");
  EXPECT_EQ(Engine().CurrentSite.BaseV, 23.0f);
  EXPECT_EQ(Engine().DataPath, folder);
  EXPECT_TRUE(ui.shown.empty());
  // After a shut-down the engine starts afresh.
  ShutdownEngine();
  ASSERT_TRUE(StartEngine(folder));
  EXPECT_EQ(Engine().CurrentSite, DefaultSite());
}

TEST_F(Defaults, SampleSettingsLoad) {
  const std::string sample = std::string(PURLEX_SOURCE_DIR) + "/data/engine/";
  ASSERT_TRUE(StartEngine(sample));
  EXPECT_TRUE(ui.shown.empty());
  const EngineState& e = Engine();
  EXPECT_EQ(e.Topography.SaMax, 1.01f);
  EXPECT_EQ(e.Topography.SaMin, 0.95f);
  EXPECT_EQ(GetSiteRange(), 100);
  for (int c = 0; c <= 5; ++c) EXPECT_GT(e.StdObsSeparation[std::size_t(c)], 0.0f) << c;
  EXPECT_GT(e.StdObsHeight[5], e.StdObsHeight[2]);
}

}  // namespace
