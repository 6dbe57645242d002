// The lists of heights and diagonals, the marker scale, the settings
// sections and the version block.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "windengine/inifile.h"
#include "windhosts/aerix3/aerix3settings.h"
#include "windhosts/aerix3/halists.h"
#include "windhosts/aerix3/versioninfo.h"

namespace {

using namespace aerix3;

TEST(HaLists, StoredTextsAsATable) {
  const struct {
    const char* text;
    std::optional<HaList> list;
  } cases[] = {
      {"8,2,5,10,15,20,30,50,100", HaList{2, 5, 10, 15, 20, 30, 50, 100}},
      {"3,5,20,50", HaList{5, 20, 50}},
      {"3,50,5,20", HaList{5, 20, 50}},           // sorted after reading
      {"3,5,5,20", HaList{5, 5, 20}},             // duplicates kept
      {"4,5,20,50", std::nullopt},                // fewer values than the count
      {"2,5,20,50", std::nullopt},                // more
      {"3,5,2x,50", std::nullopt},                // a value cut inside
      {"3,5,0,50", std::nullopt},                 // 0 refused
      {"3,5,-2,50", std::nullopt},                // below 0 refused
      {"2,5,0.04", std::nullopt},                 // stored as "0.0": could not be read back
      {"1,0.05", HaList{0.05f}},                  // stored as "0.1"
      {"2,5,1e39", std::nullopt},                 // beyond a single
      {"1,3.4028e38", std::nullopt},              // stored as "3.403E+38", beyond a single
      {"x,5", std::nullopt},
      {"0", HaList{}},
      {"2, 1.5e1,2.5", HaList{2.5f, 15}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseList(c.text), c.list) << c.text;
}

TEST(HaLists, TextsTheyWrite) {
  EXPECT_EQ(ListText(DefaultHeights()), "8,2.0,5.0,10.0,15.0,20.0,30.0,50.0,100.0");
  EXPECT_EQ(ListText({2.25f, 12.345f, 1234.5f}), "3,2.3,12.3,1235.0");
  // Moving the 15 m marker to 25.
  HaList heights = DefaultHeights();
  heights[3] = 25;
  SortAscending(heights);
  EXPECT_EQ(ListText(heights), "8,2.0,5.0,10.0,20.0,25.0,30.0,50.0,100.0");
  // Too long for 255 characters: whole values only, and a count to match.
  HaList many(60, 123.4f);
  const std::string text = ListText(many);
  EXPECT_LE(text.size(), kMaxListText);
  const auto back = ParseList(text);
  ASSERT_TRUE(back);
  EXPECT_GT(back->size(), 30u);
  for (float v : *back) EXPECT_EQ(v, 123.4f);
}

TEST(HaLists, ScrollScaleAndEditorLines) {
  EXPECT_FLOAT_EQ(ScrollValue(500), 31.5f);   // 31.6 to a half
  EXPECT_FLOAT_EQ(ScrollValue(350), 11.2f);   // 11.22 to a fifth
  EXPECT_FLOAT_EQ(ScrollValue(700), 126.0f);  // 125.89 to a whole metre
  EXPECT_FLOAT_EQ(ScrollValue(0), 1.0f);
  EXPECT_FLOAT_EQ(ScrollValue(1000), 1000.0f);
  EXPECT_EQ(ScrollPosition(31.5f), 499);  // 1000 ln 31.5 / ln 1000 = 499.4
  EXPECT_EQ(ScrollPosition(1), 0);
  EXPECT_EQ(ListFromLines({"abc", "", "7.5"}, 2), (HaList{7.5f}));
  EXPECT_EQ(ListFromLines({}, 2), (HaList{2}));
  EXPECT_EQ(ListFromLines({"0", "-3", " 4", "4 m"}, 5), (HaList{4}));
  EXPECT_EQ(ListFromLines({"0.04", "1e39", "3"}, 5), (HaList{3}));
  EXPECT_FALSE(ReadDecimal("1,5"));
  EXPECT_FALSE(ReadDecimal("."));
  EXPECT_EQ(ReadDecimal("  -2.5e-1"), -0.25);
  EXPECT_EQ(ReadDecimal("+.5"), 0.5);
  EXPECT_EQ(ReadDecimal("5."), 5.0);
}

TEST(HaLists, PointWhateverTheLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing (tools/install_packages.sh makes it)";
  EXPECT_EQ(ReadDecimal("2.5"), 2.5);
  EXPECT_EQ(ParseList("2,7.5,2.5"), (HaList{2.5f, 7.5f}));
  std::setlocale(LC_ALL, "C");
}

TEST(Aerix3Settings, DefaultsAndRoundTrip) {
  const Aerix3Settings none = ReadSettings(windengine::IniFile());
  EXPECT_EQ(none, Aerix3Settings{});
  EXPECT_TRUE(none.Maximized && none.Guide && none.Gust && none.Standard && none.Hybrid && none.UKSd);

  Aerix3Settings s;
  s.Maximized = false;
  s.Guide = false;
  s.BrowseMap = 2;
  s.AutoWiz = s.AutoSite = true;
  s.Mean = s.Directional = s.ENUK = s.QA = true;
  s.Season = 4;
  s.Month = 11;
  s.Topog = 2;
  s.Units = 1;
  s.UKSd = s.Obstructions = false;
  s.Heights = "2,7.5,12.0";
  windengine::IniFile ini = windengine::IniFile::Parse("[Site]\r\nSiteID=TQ301802\r\n");
  WriteSettings(ini, s);
  const std::string text = ini.Text();
  EXPECT_EQ(ReadSettings(windengine::IniFile::Parse(text)), s);
  // The site's own section stays first; the keys in the file's order.
  EXPECT_EQ(text.rfind("[Site]\r\nSiteID=TQ301802\r\n", 0), 0u);
  EXPECT_LT(text.find("Gust="), text.find("DG="));
  EXPECT_LT(text.find("DG="), text.find("Hybrid="));
  EXPECT_LT(text.find("BSDG="), text.find("ENDG="));
  EXPECT_NE(text.find("Units=1"), std::string::npos);

  // The Design Guide round-trips in both keys; DG, the box, wins on reading.
  const Aerix3Settings guide = ReadSettings(
      windengine::IniFile::Parse("[Options]\nGuide=1\n[Reporting]\nDG=1\nBSDG=0\n"));
  EXPECT_TRUE(guide.Guide);
  windengine::IniFile out;
  WriteSettings(out, guide);
  EXPECT_EQ(out.Get("Options", "Guide"), "1");
  EXPECT_EQ(out.Get("Reporting", "DG"), "1");
  EXPECT_FALSE(ReadSettings(windengine::IniFile::Parse("[Options]\nGuide=1\n[Reporting]\nDG=0\n")).Guide);
  // Any non-zero whole number reads as true; an unreadable key as its default.
  const Aerix3Settings odd = ReadSettings(windengine::IniFile::Parse("[Reporting]\nMean=5\nGust=yes\nSeason=x\n"));
  EXPECT_TRUE(odd.Mean);
  EXPECT_TRUE(odd.Gust);
  EXPECT_EQ(odd.Season, 0);

  // A file whose line ends were doubled ("\r\r\n") reads its values, and a
  // second save writes what the first did.
  windengine::IniFile doubled = windengine::IniFile::Parse("[Reporting]\r\r\nUnits=1\r\r\n\r\r");
  EXPECT_EQ(ReadSettings(doubled).Units, 1);
  WriteSettings(doubled, ReadSettings(doubled));
  windengine::IniFile again = windengine::IniFile::Parse(doubled.Text());
  WriteSettings(again, ReadSettings(again));
  EXPECT_EQ(again.Text(), doubled.Text());
}

TEST(VersionInfo, TheProgramsOwnResource) {
  TVersionInfo info(std::string(PURLEX_BIN_DIR) + "/Aerix3");
  EXPECT_EQ(info.FileVersion(), "3.0.3.1");
  EXPECT_EQ(info.FileDescription(), "Aerix3 Application");
  EXPECT_EQ(info.ProductName(), "Aerix3");
  EXPECT_EQ(info.FileVersionHigh(), 196608);
  EXPECT_EQ(info.FileVersionLow(), 196609);
  EXPECT_EQ(info.ProductVersionLow(), 196609);
  EXPECT_EQ(info.Comments(), "");  // not in the table
  EXPECT_EQ(info.GetValue("fileversion"), "");  // letter case counts
  EXPECT_EQ(info.ExecutableFileName(), std::string(PURLEX_BIN_DIR) + "/Aerix3");

  // A file without the resource.
  TVersionInfo none(std::string(PURLEX_BIN_DIR) + "/../tools/gen_versionblock");
  EXPECT_EQ(none.FileVersion(), "--not available--");
  EXPECT_EQ(none.FileVersionHigh(), -1);
  TVersionInfo missing("/no/such/file");
  EXPECT_EQ(missing.CompanyName(), "--not available--");
}

TEST(VersionInfo, TheControlLibrarysResourceMarksItSelfRegistering) {
  TVersionInfo info(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so");
  EXPECT_EQ(info.FileVersion(), "3.1.5.0");
  EXPECT_EQ(info.FileVersionHigh(), (3 << 16) | 1);
  EXPECT_EQ(info.FileVersionLow(), 5 << 16);
  EXPECT_EQ(info.InternalName(), "Arx31XControl1");
  EXPECT_TRUE(info.SelfRegistering());
  EXPECT_EQ(info.GetValue("OleSelfRegister"), "");
  // The wind application is a program, not a server.
  EXPECT_FALSE(TVersionInfo(std::string(PURLEX_BIN_DIR) + "/Aerix3").SelfRegistering());
  EXPECT_FALSE(TVersionInfo("/no/such/file").SelfRegistering());
}

TEST(VersionInfo, BlocksReadSafely) {
  VersionResource r;
  r.strings = {{"Comments", "a=b=c"}, {"FileVersion", "1.2"}};
  TVersionInfo info("/no/such/file");
  info.SetBlock(BuildVersionBlock(r));
  EXPECT_EQ(info.Comments(), "a=b=c");  // only the first "=" separates
  EXPECT_EQ(info.FileVersion(), "1.2");
  EXPECT_EQ(info.Keys().size(), 2u);

  // A block cut short, or an entry of no length, ends the table quietly.
  std::string block = BuildVersionBlock(r);
  info.SetBlock(block.substr(0, 170));
  EXPECT_LE(info.Keys().size(), 1u);
  std::string zero = block;
  zero[152] = zero[153] = 0;
  info.SetBlock(zero);
  EXPECT_TRUE(info.Keys().empty());
  // Not the string information first: refused.
  std::string other = block;
  other[98] = 'X';
  EXPECT_THROW(info.SetBlock(other), std::runtime_error);
}

}  // namespace
