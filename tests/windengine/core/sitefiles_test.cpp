/*
 * Exercises the reading and writing of site files and the loading of the engine's settings,
 * against the one engine state reached through Engine(). A typical test puts text into its own
 * folder, loads it with ReadKwo or saves the current site with WriteArx, and compares CurrentSite,
 * CurrentDistances, UDDRun and the logged lines with what it expects. Two rules run through the
 * tests: a load that fails leaves the open site and its distances alone, and a save that fails
 * leaves the file on disk alone. Tests that expect a failure clear the log and set ErrorCode
 * first, because the logged line ends with that code in brackets. The last group of tests reuses
 * the same fixture for defaults.ini, start-up and shut-down.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "fixtures.h"
#include "platform/atomicfile.h"
#include "tests/support/site_roads.h"
#include "tests/support/test_env.h"
#include "windengine/engine.h"
#include "windengine/inifile.h"
#include "windengine/numbers.h"
#include "windengine/siteeditor.h"
#include "windengine/sitefiles.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;
namespace fs = std::filesystem;

// Fixture for the tests below. File names are appended straight to folder, so folder has to end in
// a separator.
class SiteFiles : public enginetest::EngineTest {
 protected:
  // DataPath is pointed at the test's folder after the base set-up, so a planted defaults.ini or a
  // cache file under Vault is what the engine finds when a test calls LoadDefaults or ReadKwo
  // without starting the engine.
  void SetUp() override {
    EngineTest::SetUp();
    Engine().DataPath = folder;
  }
  // Returns the full path so that a call can be nested in ReadKwo. The text has to reach the disk
  // byte for byte, since several tests depend on the exact line ends they pass in.
  std::string Write(const std::string& name, const std::string& text) {
    enginetest::WriteBytes(folder + name, text);
    return folder + name;
  }
  static std::string Read(const std::string& path) { return platform::ReadWholeFile(path); }
};

// Reals are held as singles but written by way of a double, so the expected texts show the
// single's true value and not the number that was typed.
TEST_F(SiteFiles, NumberTexts) {
  EXPECT_EQ(FormatReal(double(25.0f)), "25");
  EXPECT_EQ(FormatReal(double(26.5f)), "26.5");
  // 0.02f is really 0.01999999955296516..., which at 15 significant digits gives this text.
  // Reading the text back and narrowing it returns the same single, so the odd look does no harm.
  EXPECT_EQ(FormatReal(double(0.02f)), "0.0199999995529652");
  EXPECT_EQ(FormatReal(double(-99.0f)), "-99");
  EXPECT_EQ(float(*ParseReal("0.0199999995529652")), 0.02f);
  EXPECT_FALSE(ParseReal("abc"));
  // The point is the only decimal mark. A comma separates list fields in the site files, so "1,5"
  // must not pass as one and a half.
  EXPECT_FALSE(ParseReal("1,5"));
  for (const char* text : {"nan", "inf", "-Infinity", "1e400", "+-250", "-+1", "++1", "--1", "+", "-", "+ 1"})
    EXPECT_FALSE(ParseReal(text)) << text;
  // A number beyond any double is out of range; one too small to tell from
  // 0 reads as 0, as "1e-50" does in a single.
  const struct {
    const char* text;
    RealText read;
    double value;
  } texts[] = {{"1e309", RealText::OutOfRange, 0},      {"-1e309", RealText::OutOfRange, 0},
               {"1e99999999999", RealText::OutOfRange, 0}, {"-1e99999999999", RealText::OutOfRange, 0},
               {"1e-400", RealText::Number, 0},         {"-1e-400", RealText::Number, -0.0},
               {"0.0000000000e-999", RealText::Number, 0}, {"1e-320", RealText::Number, 1e-320},
               {"1e39", RealText::Number, 1e39},        {"+-250", RealText::NotANumber, 0},
               {"abc", RealText::NotANumber, 0},        {"inf", RealText::NotANumber, 0},
               {"+250", RealText::Number, 250},         {" -2.5e1 ", RealText::Number, -25}};
  for (const auto& t : texts) {
    // Starts at a value that no row expects, so a reader that reports a number without storing it
    // is caught.
    double v = 7;
    EXPECT_EQ(ReadRealText(t.text, v), t.read) << t.text;
    if (t.read == RealText::Number) {
      EXPECT_EQ(v, t.value) << t.text;
      // -0.0 compares equal to 0.0, so the sign needs its own check: "-1e-400" has to come back as
      // minus zero.
      EXPECT_EQ(std::signbit(v), std::signbit(t.value)) << t.text;
    }
  }
  // Digits past any double, and the least double's tenth written out.
  double v = 0;
  // 400 nines make about 1e400, past the largest double of about 1.8e308, although no exponent is
  // written.
  EXPECT_EQ(ReadRealText(std::string(400, '9'), v), RealText::OutOfRange);
  EXPECT_EQ(ReadRealText("0." + std::string(400, '0') + "1", v), RealText::Number);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(ReadRealText(std::string(400, '0') + "1e-400", v), RealText::Number);
  // A 1 with 400 zeros times 1e-400 is exactly 1. Digits and exponent have to be weighed together:
  // the digits alone would look too large and the exponent alone too small.
  EXPECT_EQ(ReadRealText("1" + std::string(400, '0') + "e-400", v), RealText::Number);
  EXPECT_EQ(v, 1.0);
  // The same digits with e-50 come to 1e350, which is still beyond a double.
  EXPECT_EQ(ReadRealText("1" + std::string(400, '0') + "e-50", v), RealText::OutOfRange);
  // 0.00001e-320 is 1e-325, less than half the least double of about 4.9e-324, so it rounds to 0
  // and still counts as a number.
  EXPECT_EQ(ReadRealText("0.00001e-320", v), RealText::Number);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(*ParseInteger("0x1F"), 31);
  EXPECT_EQ(*ParseInteger("-12"), -12);
  EXPECT_FALSE(ParseInteger("12a"));
  // A single holds what rounds to a finite single: up to less than half
  // its last step (2^104) beyond the largest.
  const double largest = std::numeric_limits<float>::max();
  // The last value is the tightest one that fits. The largest single is 2^128 - 2^104, half its
  // step is 2^103, and 2^75 is one step of a double of that size, so this is the last double
  // before the halfway point.
  for (double v : {0.0, -0.0, 1e-50, 3.4e38, -3.4e38, largest, -largest, 3.40282346638529e38, largest + 0x1p103 - 0x1p75})
    EXPECT_TRUE(FitsSingle(v)) << v;
  // Exactly half a step beyond the largest is a tie, and rounding to even takes it to infinity, so
  // it is refused already at that point. Infinities and NaN are refused as well.
  for (double v : {largest + 0x1p103, -largest - 0x1p103, 1e39, -1e39, double(INFINITY), -double(INFINITY), double(NAN)})
    EXPECT_FALSE(FitsSingle(v)) << v;
  // This is the largest single at 15 digits, which lies slightly above it. Rounding has to bring
  // it back, or a saved file could not be read again.
  EXPECT_EQ(NearestSingle(3.40282346638529e38), float(largest));
  EXPECT_EQ(NearestSingle(-largest - 0x1p102), -float(largest));
  EXPECT_EQ(NearestSingle(0.1), 0.1f);
}

// WriteArx saves CurrentSite and ReadKwo fills it again. The record is blanked in between, so
// equality can only come from what the file holds.
TEST_F(SiteFiles, DefaultSiteRoundTripsEverySlot) {
  const std::string path = folder + "site.Kwo";
  ASSERT_TRUE(WriteArx(path));
  Engine().CurrentSite = TSiteRecord{};
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, DefaultSite());
  TSectorDistances expected{};
  // The file holds categories and fetches but no sector distances. ReadKwo has to derive them, and
  // the expected ones are worked out here sector by sector from the same default site.
  for (int s = 0; s < kSectors; ++s) SectorDistances(expected, DefaultSite(), s);
  EXPECT_EQ(Engine().CurrentDistances.ToSea, expected.ToSea);
  EXPECT_EQ(Engine().CurrentDistances.FetchBeforeSea, expected.FetchBeforeSea);
  EXPECT_FALSE(Engine().UDDRun);
  EXPECT_TRUE(Logged().empty());
}

// Picks values that sit on an edge: a title holding an equals sign, so the key must end at the
// first one; both ends of the 16-bit range; a tiny negative number; and a sector whose first six
// categories use each of 0 to 5 once.
TEST_F(SiteFiles, OddValuesRoundTrip) {
  TSiteRecord& site = Engine().CurrentSite;
  site.Title = "Hill farm = north";
  site.Risk = 0.001f;
  site.SiteAlt = 123.456f;
  site.SiteHi = -32768;
  site.SiteLo = 32767;
  site.CrestX[7] = -1e-7f;
  site.Categories[3] = {4, 2, 0, 5, 1, 3};
  // Only the first fetch changes. The default 200 that follows keeps the list ascending to the far
  // field, without which WriteArx would refuse the site.
  site.Fetches[3][0] = 0.333f;
  site.ShFile = "factors.SHF";
  const TSiteRecord written = site;
  const std::string path = folder + "odd.Kwo";
  ASSERT_TRUE(WriteArx(path));
  // Puts the default values back first, so a key that the reader skipped would show up as a
  // difference.
  site = DefaultSite();
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, written);
}

// Fixes the layout of a file that did not exist before: the order of sections and keys, a blank
// line between sections, and carriage return plus line feed at each line end.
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
  // Holds the place where the last section was found. Each section must start beyond it, so the
  // loop checks order as well as presence.
  std::size_t at = 0;
  for (const char* section : {"[Base altitude]", "[Obstruction height]", "[Obstruction separation]", "[Categories]",
                              "[Fetches]", "[Crest height]", "[Site position]", "[Upwind length]", "[Downwind length]"}) {
    const std::size_t next = text.find(section);
    ASSERT_NE(next, std::string::npos) << section;
    EXPECT_GT(next, at) << section;
    at = next;
  }
  // A list key is the sector number counted from 0 and its value carries 20 fields, one for each
  // step, even where the tail only repeats 0 or 200.
  EXPECT_NE(text.find("[Categories]\r\n0=2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n1="), std::string::npos);
  EXPECT_NE(text.find("[Fetches]\r\n0=1,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200,200\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("11=1000\r\n"), std::string::npos);
}

// Saving over a file merges into it. Keys that exist keep their place and get new values, missing
// keys are added at the end of their section, and comments, foreign sections and foreign keys
// stay.
TEST_F(SiteFiles, ExistingKeysReplacedInPlaceOtherContentKept) {
  const std::string path = Write("keep.Kwo",
                                 "; notes of the user\n[Extra]\nColour=red\n\n[Site parameters]\nTitle=Old title\n"
                                 "Owner=me\nSiteID=XX\n\n[Fetches]\n0=5,200\n");
  ASSERT_TRUE(WriteArx(path));
  const std::string text = Read(path);
  // Title stands before SiteID here because the old file had them that way round. A new file has
  // SiteID first.
  const std::string head =
      "; notes of the user\n[Extra]\nColour=red\n\n[Site parameters]\nTitle=Default site\nOwner=me\nSiteID=SV";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // BaseV was missing, so it follows the last key the section already had, and the keys after it
  // line up behind in the writer's order.
  EXPECT_NE(text.find("Owner=me\nSiteID=SV000000\nBaseV=25\n"), std::string::npos);
  EXPECT_NE(text.find("[Fetches]\n0=1,200,"), std::string::npos);
  EXPECT_EQ(text.find("0=5,200"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);  // the file's own line ends
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, DefaultSite());
}

// The identifier is the one key a file must have. What else is missing gets the reader's own
// defaults, which differ from DefaultSite(): BaseV is -99 and not 25, SiteAlt is 1000 and not 0,
// and the title is "No title".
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
    // The default terrain is category 2 up to 0.1 km and category 0 from there, so the derived
    // distance to sea equals the first fetch, 0.1.
    EXPECT_EQ(Engine().CurrentDistances.ToSea[s], 0.1f);
  }
}

// Overlong texts are cut and not refused: the identifier to 8 characters, ShFile to 40. An empty
// BaseV falls back to its default, and a short list is filled up.
TEST_F(SiteFiles, LongTextsAndShortLists) {
  ASSERT_TRUE(ReadKwo(Write("long.Kwo", "[Site parameters]\nSiteID=TQ301802XYZ\nShFile=" + std::string(50, 'f') +
                                            "\nSiteHi=0x10\nBaseV=\n[Categories]\n3=4,2\n"
                                            "[Fetches]\n3=0.5,2,200,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,x\n")));
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.SiteID, "TQ301802");
  EXPECT_EQ(site.ShFile.str().size(), 40u);
  EXPECT_EQ(site.SiteHi, 16);
  EXPECT_EQ(site.BaseV, -99.0f);
  EXPECT_EQ(site.Categories[3][0], 4);
  EXPECT_EQ(site.Categories[3][1], 2);
  // The file gives two categories for sector 3, so the steps after them must read 0.
  for (int k = 2; k < kSteps; ++k) EXPECT_EQ(site.Categories[3][k], 0);
  EXPECT_EQ(site.Fetches[3][2], 200.0f);
  // The list has 21 fields. The 20th is 17 and lands in the last step; the "x" behind it is past
  // the end and is not looked at, so the load succeeds. The numbers after 200 start again at 1,
  // which is allowed because the far field has been reached.
  EXPECT_EQ(site.Fetches[3][19], 17.0f);
}

// A bad value names its section, its key and its text (for a list, the
// field too); terrain whose fetches do not ascend to the far field is one
// failure of the whole site.
TEST_F(SiteFiles, BadValuesAreRefusedAndChangeNothing) {
  Engine().CurrentSite = DefaultSite();
  const std::string id = "[Site parameters]\nSiteID=TQ301802\n";
  // An empty said means the message carries no detail. That applies to fetches made of good
  // numbers that fail as a list: "0.1,50" never gets to 200, and "5,3,200" goes down before it
  // goes up. For categories, 1e309 is called no whole number where a fetch would be out of range.
  const struct {
    std::string text, said;
  } cases[] = {
      {id + "SiteHi=40000\n", "[Site parameters] SiteHi=\"40000\" is out of range"},
      {id + "SiteLo=-40000\n", "[Site parameters] SiteLo=\"-40000\" is out of range"},
      {id + "[Categories]\n5=2,x\n", "[Categories] 5=\"2,x\": \"x\" is not a number"},
      {id + "[Categories]\n5=2,7\n", "[Categories] 5=\"2,7\": \"7\" is out of range"},
      {id + "[Categories]\n5=-1\n", "[Categories] 5=\"-1\": \"-1\" is out of range"},
      {id + "[Categories]\n5=2,1.5\n", "[Categories] 5=\"2,1.5\": \"1.5\" is not a whole number"},
      {id + "[Categories]\n5=2,99999999999\n", "[Categories] 5=\"2,99999999999\": \"99999999999\" is out of range"},
      {id + "[Fetches]\n5=0.1,y,200\n", "[Fetches] 5=\"0.1,y,200\": \"y\" is not a number"},
      {id + "[Fetches]\n5=0.1,50\n", ""},
      {id + "[Fetches]\n5=5,3,200\n", ""},
      {id + "[Fetches]\n5=0.1,nan,200\n", "[Fetches] 5=\"0.1,nan,200\": \"nan\" is not a number"},
      {id + "[Fetches]\n5=0.1,50,1e39\n", "[Fetches] 5=\"0.1,50,1e39\": \"1e39\" is out of range"},
      {id + "[Fetches]\n5=0.1,50,1e309\n", "[Fetches] 5=\"0.1,50,1e309\": \"1e309\" is out of range"},
      {id + "[Fetches]\n5=0.1,+-50,200\n", "[Fetches] 5=\"0.1,+-50,200\": \"+-50\" is not a number"},
      {id + "[Fetches]\n5=0.1,-+50,200\n", "[Fetches] 5=\"0.1,-+50,200\": \"-+50\" is not a number"},
      {id + "[Categories]\n5=2,+-1\n", "[Categories] 5=\"2,+-1\": \"+-1\" is not a number"},
      {id + "[Categories]\n5=++2\n", "[Categories] 5=\"++2\": \"++2\" is not a number"},
      {id + "[Categories]\n5=2,1e309\n", "[Categories] 5=\"2,1e309\": \"1e309\" is not a whole number"},
  };
  for (const auto& c : cases) {
    BuiltInErrorLog().lines.clear();
    // The value has no meaning of its own. It only has to come back as the "(7)" at the end of the
    // logged line.
    Engine().ErrorCode = 7;
    EXPECT_FALSE(ReadKwo(Write("bad.Kwo", c.text))) << c.text;
    EXPECT_EQ(Logged(), std::vector<std::string>{"ReadKwo : Exception " + c.said + " (7)"}) << c.text;
    // Each file starts with a sound identifier, so a reader that stored fields as it went would
    // already have changed SiteID here.
    EXPECT_EQ(Engine().CurrentSite, DefaultSite()) << c.text;
  }
}

// Every number key of the file, real or integer, the hill's among them:
// present with a text that is no number, or a number no single holds, it
// fails the load, named, and the open site and its distances stay.
TEST_F(SiteFiles, NumberKeysThatHoldNoNumberFailTheLoadNamed) {
  // The site that must survive differs both from DefaultSite() and from the reader's defaults, so
  // a partial load or a reset to either would be noticed.
  ASSERT_TRUE(ReadKwo(Write("kept.Kwo", "[Site parameters]\nSiteID=NY342151\nTitle=Kept\nBaseV=24.5\nSiteAlt=120\n"
                                        "[Crest height]\n3=40\n[Categories]\n3=1,0\n[Fetches]\n3=12,200\n")));
  const TSiteRecord site = Engine().CurrentSite;
  const TSectorDistances distances = Engine().CurrentDistances;
  const bool uddRun = Engine().UDDRun;
  // Each of these 13 keys is tried with each of the 23 texts below, which makes 299 failing loads.
  // Several sectors are included, so the check cannot hold for a single index only.
  const struct {
    const char* section;
    const char* key;
  } reals[] = {
      {"Site parameters", "BaseV"},  {"Site parameters", "ENukV"},    {"Site parameters", "Risk"},
      {"Site parameters", "SiteAlt"}, {"Base altitude", "0"},          {"Obstruction height", "4"},
      {"Obstruction separation", "11"}, {"Crest height", "3"},       {"Site position", "3"},
      {"Upwind length", "3"},        {"Downwind length", "3"},       {"Crest height", "11"},
      {"Upwind length", "0"},
  };
  // "1e39" is a good double that no single can hold, and "1e309" is beyond a double too; both give
  // the same message. "0x10" is refused here although the integer keys accept it.
  const struct {
    std::string text;
    const char* said;
  } realTexts[] = {
      {"abc", "is not a number"},   {"nan", "is not a number"},    {"inf", "is not a number"},
      {"-inf", "is not a number"},  {"Infinity", "is not a number"}, {"12abc", "is not a number"},
      {"1,5", "is not a number"},   {"0x10", "is not a number"},   {"1.5.2", "is not a number"},
      {"1e39", "is out of range"},  {"-1e39", "is out of range"},  {"1e400", "is out of range"},
      {"1e309", "is out of range"}, {"-1e309", "is out of range"}, {"1" + std::string(400, '0'), "is out of range"},
      // A sign after a sign is no number, whichever two.
      {"+-250", "is not a number"}, {"-+1", "is not a number"},   {"++1", "is not a number"},
      {"--1", "is not a number"},   {"+-40", "is not a number"},  {"+-0", "is not a number"},
      {"+-1e39", "is not a number"},
      // Half the last step beyond the largest single: infinity, rounded.
      {"3.4028235677973366e38", "is out of range"},
  };
  const auto fails = [&](const std::string& section, const std::string& key, const std::string& text,
                         const std::string& why) {
    SCOPED_TRACE("[" + section + "] " + key + "=" + text);
    // A whole file around the one value, its other keys sound.
    IniFile ini = IniFile::Parse("[Site parameters]\nSiteID=TQ301802\nTitle=New\nBaseV=21.5\nSiteAlt=14\n"
                                 "[Categories]\n0=4,2\n[Fetches]\n0=3,200\n[Crest height]\n3=25\n");
    // Replaces the key where the base text has it, as with BaseV or sector 3 of the crest heights,
    // and adds key or section where it does not. Either way the file has exactly one bad value.
    ini.Write(section, key, text);
    ini.Save(folder + "bad.Kwo");
    BuiltInErrorLog().lines.clear();
    Engine().ErrorCode = 5;
    EXPECT_FALSE(ReadKwo(folder + "bad.Kwo"));
    EXPECT_EQ(Logged(), std::vector<std::string>{"ReadKwo : Exception [" + section + "] " + key + "=\"" + text +
                                                 "\" " + why + " (5)"});
    EXPECT_EQ(Engine().CurrentSite, site);
    // The bad file gives sector 0 a first fetch of 3, so distances worked out before the failure
    // was noticed would show here.
    EXPECT_EQ(Engine().CurrentDistances, distances);
    EXPECT_EQ(Engine().UDDRun, uddRun);
  };
  for (const auto& r : reals)
    for (const auto& t : realTexts) fails(r.section, r.key, t.text, t.said);
  // The integer keys take a whole number in decimal or after "0x", within
  // 16 bits.
  const struct {
    // An integer key wants plain digits: "1e3" is refused as no whole number although it equals
    // 1000. "0x8000" is 32768 and out of range, so hexadecimal is not wrapped round to -32768.
    // "0x" without digits is no number.
    const char* text;
    const char* said;
  } integerTexts[] = {
      {"abc", "is not a number"},       {"nan", "is not a number"},
      {"inf", "is not a number"},       {"12abc", "is not a number"},
      {"0x", "is not a number"},        {"0xG1", "is not a number"},
      {"1.5", "is not a whole number"}, {"1e3", "is not a whole number"},
      {"1e39", "is not a whole number"}, {"-1e39", "is not a whole number"},
      {"32768", "is out of range"},     {"-32769", "is out of range"},
      {"0x8000", "is out of range"},    {"99999999999", "is out of range"},
      {"0x1FFFFFFFF", "is out of range"},
      {"+-250", "is not a number"},     {"-+1", "is not a number"},
      {"++1", "is not a number"},       {"+-0x10", "is not a number"},
      {"1e309", "is not a whole number"}, {"1e-400", "is not a whole number"},
  };
  for (const char* key : {"SiteHi", "SiteLo"})
    for (const auto& t : integerTexts) fails("Site parameters", key, t.text, t.said);
}

// A number key that is missing, or present with nothing (blanks, or an
// empty pair of quotes), keeps its default as before.
TEST_F(SiteFiles, EmptyNumberKeysKeepTheirDefaults) {
  // A file with nothing but the identifier supplies the expected record, so the test compares
  // missing keys with empty ones and not with a second list of defaults.
  ASSERT_TRUE(ReadKwo(Write("plain.Kwo", "[Site parameters]\nSiteID=TQ301802\n")));
  const TSiteRecord plain = Engine().CurrentSite;
  // These three checks make sure that some defaults are not 0. Without that, an empty key read as
  // 0 could pass unnoticed.
  ASSERT_EQ(plain.SiteAlt, 1000.0f);
  ASSERT_EQ(plain.CrestHt[3], 1000.0f);
  ASSERT_EQ(plain.UpwLen[3], 3000.0f);
  // Moves the current site away from the expected values, so the comparison below can only succeed
  // if the second load really fills the record.
  Engine().CurrentSite = DefaultSite();
  ASSERT_TRUE(ReadKwo(Write("empty.Kwo", "[Site parameters]\nSiteID=TQ301802\nBaseV=\nENukV=   \nRisk=\"\"\n"
                                         "SiteAlt=\t\nSiteHi=\nSiteLo=\" \"\n[Base altitude]\n0=\n"
                                         "[Obstruction height]\n0=\n[Obstruction separation]\n0=\n"
                                         "[Crest height]\n3=\n[Site position]\n3=\n[Upwind length]\n3=\n"
                                         "[Downwind length]\n3=\n")));
  EXPECT_EQ(Engine().CurrentSite, plain);
  EXPECT_TRUE(Logged().empty());
}

// Integers read as the files written so far hold them: decimal with a sign
// or blanks, and hexadecimal after "0x".
TEST_F(SiteFiles, IntegerTextsReadAsBefore) {
  // Covers both cases of the hexadecimal prefix, a sign before it, blanks round the digits, a pair
  // of quotes, and both ends of the 16-bit range.
  const struct {
    const char* text;
    std::int16_t value;
  } cases[] = {{"16", 16},      {"0x10", 16},      {"0X1f", 31},        {"-0x10", -16}, {" 7 ", 7},
               {"+3", 3},       {"-32768", -32768}, {"32767", 32767},   {"0x7FFF", 32767}, {"007", 7},
               {"\"12\"", 12}, {"-0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both integer keys get the same text in one load, so neither can follow rules of its own.
    ASSERT_TRUE(ReadKwo(Write("int.Kwo", std::string("[Site parameters]\nSiteID=TQ301802\nSiteHi=") + c.text +
                                             "\nSiteLo=" + c.text + "\n")));
    EXPECT_EQ(Engine().CurrentSite.SiteHi, c.value);
    EXPECT_EQ(Engine().CurrentSite.SiteLo, c.value);
  }
  EXPECT_TRUE(Logged().empty());
}

// The largest numbers a single holds load, and the largest single as the
// file is written (15 digits, just beyond it) reads back as itself.
TEST_F(SiteFiles, LargestSinglesLoadAndRoundTrip) {
  const float largest = std::numeric_limits<float>::max();
  const struct {
    const char* text;
    float value;
  } cases[] = {{"3.4e38", 3.4e38f},
               {"-3.4e38", -3.4e38f},
               {"3.40282346638529e+38", largest},
               {"-3.40282346638529e+38", -largest},
               {"3.40282356e38", largest},  // within half a step: rounds to it
               // Too small for a single, or for any double: 0 alike.
               {"1e-50", 0.0f},
               {"1e-400", 0.0f},
               {"-1e-400", -0.0f},
               {"1e-320", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fetch beyond 200 km is the far field.
    const std::string fetches = c.value > 200 ? std::string("\n[Fetches]\n5=0.1,") + c.text + "\n" : "";
    ASSERT_TRUE(ReadKwo(Write("big.Kwo", std::string("[Site parameters]\nSiteID=TQ301802\nSiteAlt=") + c.text +
                                             "\n[Site position]\n5=" + c.text + "\n" + fetches)));
    EXPECT_EQ(Engine().CurrentSite.SiteAlt, c.value);
    EXPECT_EQ(Engine().CurrentSite.CrestX[5], c.value);
    // Only values above 200 were put into the fetch list, where they end the ascent. For the small
    // and negative ones the file has no [Fetches] section, so the default of 200 has to stand
    // there.
    EXPECT_EQ(Engine().CurrentSite.Fetches[5][1], c.value > 200 ? c.value : 200.0f);
  }
  TSiteRecord& site = Engine().CurrentSite;
  site = DefaultSite();
  site.SiteAlt = largest;
  site.CrestX[2] = -largest;
  site.UpwLen[4] = largest;
  // The list becomes 1, the largest single, then 200 repeated. It goes down after the second
  // field, which is accepted because that field has already passed the far field.
  site.Fetches[6][1] = largest;
  const TSiteRecord written = site;
  const std::string path = folder + "largest.Kwo";
  ASSERT_TRUE(WriteArx(path));
  // The text is slightly larger than the number it stands for. A reader that compared it directly
  // with the largest single, without rounding first, would refuse the engine's own file.
  EXPECT_NE(Read(path).find("SiteAlt=3.40282346638529e+38"), std::string::npos);
  site = DefaultSite();
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite, written);
  EXPECT_TRUE(Logged().empty());
}

// The lists are read as delimited text: empty fields are skipped.
TEST_F(SiteFiles, EmptyListFieldsAreSkipped) {
  // Skipping moves later fields forward: "2,,4," reads as 2, 4 and "1,,3,200" as 1, 3, 200. Empty
  // fields therefore do not hold a step's place, and no zero is put in for them.
  ASSERT_TRUE(ReadKwo(Write("gaps.Kwo", "[Site parameters]\nSiteID=TQ301802\n[Categories]\n2=2,,4,\n5=2,0,\n"
                                        "[Fetches]\n2=1,,3,200\n5=0.5,,200,\n")));
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.Categories[2][0], 2);
  EXPECT_EQ(site.Categories[2][1], 4);
  EXPECT_EQ(site.Categories[2][2], 0);
  EXPECT_EQ(site.Fetches[2][1], 3.0f);
  EXPECT_EQ(site.Fetches[2][2], 200.0f);
  EXPECT_EQ(site.Fetches[5][1], 200.0f);
  // Sector 5 reads as categories 2, 0 with fetches 0.5, 200, so category 0 begins at 0.5 km and
  // that is the distance to sea.
  EXPECT_EQ(Engine().CurrentDistances.ToSea[5], 0.5f);
}

// No road can save a site that would not load again: a value that is no
// finite single, a category outside 0..5 or fetches that do not ascend to
// the far field fail the write, named as the reader would name them, and
// the file already there stays as it was.
TEST_F(SiteFiles, SiteThatWouldNotLoadIsNotWrittenAndSaysWhy) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A list of n values given, then 200 km to the 20th.
  const auto list = [](std::string head, int n) {
    // n must be the number of fields already in head. For example, "20,10" with 2 gets 18 more
    // fields of 200, which makes the 20 that the message quotes.
    for (int k = n; k < kSteps; ++k) head += ",200";
    return head;
  };
  // Each row spoils a default site in one way and gives the one message expected. Where a whole
  // row of sectors is bad, as with the site position, only the first sector is named.
  const struct {
    const char* what;
    std::function<void(TSiteRecord&)> edit;
    std::string said;
  } cases[] = {
      {"BS speed", [&](TSiteRecord& s) { s.BaseV = inf; }, "[Site parameters] BaseV=\"inf\" is not a number"},
      {"EN speed", [&](TSiteRecord& s) { s.ENukV = -inf; }, "[Site parameters] ENukV=\"-inf\" is not a number"},
      {"risk", [&](TSiteRecord& s) { s.Risk = nan; }, "[Site parameters] Risk=\"nan\" is not a number"},
      {"site altitude", [&](TSiteRecord& s) { s.SiteAlt = -inf; }, "[Site parameters] SiteAlt=\"-inf\" is not a number"},
      {"base altitude", [&](TSiteRecord& s) { s.BaseAlt[3] = inf; }, "[Base altitude] 3=\"inf\" is not a number"},
      {"obstruction height", [&](TSiteRecord& s) { s.ObsHt[0] = nan; }, "[Obstruction height] 0=\"nan\" is not a number"},
      {"obstruction spacing", [&](TSiteRecord& s) { s.ObsSep[11] = inf; },
       "[Obstruction separation] 11=\"inf\" is not a number"},
      {"crest typed past the largest single", [&](TSiteRecord& s) { s.CrestHt[3] = inf; },
       "[Crest height] 3=\"inf\" is not a number"},
      {"site position of a long slope", [&](TSiteRecord& s) { s.CrestX.fill(-inf); },
       "[Site position] 0=\"-inf\" is not a number"},
      {"upwind length", [&](TSiteRecord& s) { s.UpwLen[5] = nan; }, "[Upwind length] 5=\"nan\" is not a number"},
      {"downwind length", [&](TSiteRecord& s) { s.DnwLen[7] = inf; }, "[Downwind length] 7=\"inf\" is not a number"},
      {"fetch past the far field", [&](TSiteRecord& s) { s.Fetches[2][4] = inf; },
       "[Fetches] 2=\"" + list("1,200,200,200,inf", 5) + "\": "
       "\"inf\" is not a number"},
      {"category 7", [&](TSiteRecord& s) { s.Categories[6][1] = 7; },
       "[Categories] 6=\"2,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\": \"7\" is out of range"},
      {"fetches out of order", [&](TSiteRecord& s) { s.Fetches[0][0] = 5, s.Fetches[0][1] = 2, s.Fetches[0][2] = 9; },
       "[Fetches] 0=\"" + list("5,2,9", 3) + "\": \"2\" is below the fetch before it"},
      {"a first fetch below 0", [&](TSiteRecord& s) { s.Fetches[9][0] = -1; },
       "[Fetches] 9=\"" + list("-1", 1) + "\": \"-1\" is below 0"},
      {"no far field", [&](TSiteRecord& s) { s.Fetches[1].fill(150); },
       "[Fetches] 1=\"150,150,150,150,150,150,150,150,150,150,150,150,150,150,150,150,150,150,150,150\" "
       "does not reach the far field of 200 km"},
      // The far field ends the list: what lies past it is never read.
      {"a fetch after the far field first", [&](TSiteRecord& s) {
         s.Fetches[6][0] = 20, s.Fetches[6][1] = 10, s.Categories[6][1] = 4;
       }, "[Fetches] 6=\"" + list("20,10", 2) + "\": \"10\" is below the fetch before it"},
  };
  const std::string path = folder + "kept.Kwo";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine().CurrentSite = DefaultSite();
    Engine().CurrentSite.Title = "The old file";
    // Puts a sound file in place for each case. It is the old content that the refused save must
    // leave untouched.
    ASSERT_TRUE(WriteArx(path));
    const std::string old = Read(path);
    // The title changes together with the bad value, so a save that went through in any part would
    // differ from the old bytes.
    Engine().CurrentSite.Title = "Not written";
    c.edit(Engine().CurrentSite);
    // NaN is not equal to itself, so records holding one cannot be compared as a whole. The title
    // is what gets compared at the end of the loop.
    const TSiteRecord held = Engine().CurrentSite;
    BuiltInErrorLog().lines.clear();
    Engine().ErrorCode = 0;
    EXPECT_FALSE(WriteArx(path));
    EXPECT_EQ(Logged(), std::vector<std::string>{"WriteArx : Exception " + c.said + " (0)"});
    EXPECT_EQ(Read(path), old);
    // The same refusal for a path with no file yet: not even an empty or half-written file may
    // appear, so the site has to be judged before anything is created under that name.
    EXPECT_FALSE(WriteArx(folder + "new.Kwo"));
    EXPECT_FALSE(fs::exists(folder + "new.Kwo"));
    // The site is held as it was, for the user to mend.
    EXPECT_EQ(Engine().CurrentSite.Title.str(), held.Title.str());
  }
  // The far field first, what follows it out of order, is a site.
  Engine().CurrentSite = DefaultSite();
  // The first fetch of 250 is already beyond 200 km and closes the list, so the 10 behind it is
  // not held against the site. ValidateSite and WriteArx have to agree on that.
  Engine().CurrentSite.Fetches[6][0] = 250;
  Engine().CurrentSite.Fetches[6][1] = 10;
  ASSERT_TRUE(ValidateSite(Engine().CurrentSite));
  EXPECT_TRUE(WriteArx(path));
}

// Every entry of the site editor and of the directional form, fed the
// largest single, the value just past it and 1e38, each with and
// without a minus: refused with the working site kept, or taken, and then
// the site adopted from it saves, loads back and calculates as it was.
TEST_F(SiteFiles, EveryEditorEntryStoresOnlyWhatLoadsAgain) {
  using Road = std::function<bool(const std::string&, TSiteRecord&, TSectorDistances&)>;
  // Builds a road from an edit function and the field it fills. A road takes the typed text plus a
  // working site and working distances, and tells whether the entry was accepted.
  const auto box = [](BoxEntry (*edit)(const std::string&, float&), float TSiteRecord::*field) -> Road {
    return [=](const std::string& t, TSiteRecord& site, TSectorDistances&) { return edit(t, site.*field).check.valid; };
  };
  // The row picks the quantity, 1 to 5 in the table below. The 4 is the sector, the same one in
  // all the roads that work on a sector.
  const auto topography = [](int row) -> Road {
    return [=](const std::string& t, TSiteRecord& site, TSectorDistances&) {
      return CheckTopography(row, 4, t, site).valid;
    };
  };
  // Distances are brought in line with the terrain as leaving the grid does.
  const auto distance = [](int row, bool directional) -> Road {
    return [=](const std::string& t, TSiteRecord& site, TSectorDistances& dist) {
      const bool taken = directional ? StoreDirectionalValue(row, 1, 4, t, site, dist).valid
                                     : CheckDistance(row, 4, t, dist).valid;
      // Runs only for an accepted entry. A refused one must leave site and distances exactly as
      // they were, which is checked further down.
      if (taken) BringSectorInLine(site, dist, 4);
      return taken;
    };
  };
  // One row for each way a number can be typed in. takesLarge is true only for the four hill rows,
  // crest height to downwind length; the other entries have to refuse 1e38 as well.
  const struct {
    const char* name;
    Road road;
    bool takesLarge;  // the largest single and 1e38 are taken
  } roads[] = {
      {"BS speed box", box(EditBaseV, &TSiteRecord::BaseV), false},
      {"EN speed box", box(EditENukV, &TSiteRecord::ENukV), false},
      {"risk box", box(EditRisk, &TSiteRecord::Risk), false},
      {"site altitude box", box(EditSiteAlt, &TSiteRecord::SiteAlt), false},
      {"obstruction height cell",
       [](const std::string& t, TSiteRecord& site, TSectorDistances&) { return CheckObstruction(1, 4, t, site).valid; },
       false},
      {"obstruction spacing cell",
       [](const std::string& t, TSiteRecord& site, TSectorDistances&) { return CheckObstruction(2, 4, t, site).valid; },
       false},
      {"to sea cell", distance(1, false), false},
      {"in town cell", distance(2, false), false},
      {"fetch cell",
       [](const std::string& t, TSiteRecord& site, TSectorDistances& dist) {
         // This cell is given "@2" behind the number, while the fetch box in the next row takes
         // the bare number.
         return CheckFetchCell(4, 0, t + "@2", site, dist).valid;
       },
       false},
      {"fetch box",
       [](const std::string& t, TSiteRecord& site, TSectorDistances& dist) {
         return CheckFetchBox(4, 0, t, site, dist).valid;
       },
       false},
      {"crest height cell", topography(1), true},
      {"site position cell", topography(2), true},
      {"upwind length cell", topography(3), true},
      {"downwind length cell", topography(4), true},
      {"base altitude cell", topography(5), false},
      {"directional to sea", distance(1, true), false},
      {"directional in town", distance(2, true), false},
      {"directional obstruction height",
       [](const std::string& t, TSiteRecord& site, TSectorDistances& dist) {
         return StoreDirectionalValue(3, 1, 4, t, site, dist).valid;
       },
       false},
      {"directional obstruction spacing",
       [](const std::string& t, TSiteRecord& site, TSectorDistances& dist) {
         return StoreDirectionalValue(3, 2, 4, t, site, dist).valid;
       },
       false},
  };
  // A hill in every sector, so that the calculation reads each of its rows.
  TSiteRecord hill = DefaultSite();
  hill.SiteAlt = 80;
  hill.BaseAlt.fill(50);
  hill.CrestHt.fill(40);
  hill.CrestX.fill(-100);
  hill.UpwLen.fill(400);
  hill.DnwLen.fill(400);
  TSectorDistances hillDistances{};
  // Works the distances out from the hill itself, so that site and distances agree before either
  // is handed to the engine or to a road.
  for (int s = 0; s < kSectors; ++s) SectorDistances(hillDistances, hill, s);
  int taken = 0;
  for (const auto& r : roads)
    for (const std::string& number : {siteroads::kLargest, siteroads::kPastLargest, siteroads::k1e38})
      for (const char* sign : {"", "-"}) {
        const std::string text = sign + number;
        SCOPED_TRACE(std::string(r.name) + " " + text);
        Engine().CurrentSite = hill;
        Engine().CurrentDistances = hillDistances;
        // The road works on copies, as an editor does. The engine keeps the untouched hill until
        // the entry has been accepted.
        TSiteRecord site = hill;
        TSectorDistances dist = hillDistances;
        const bool took = r.road(text, site, dist);
        // Checked before the answer is looked at: whether accepted or refused, no entry may leave
        // an infinity or NaN in the working site.
        EXPECT_EQ(siteroads::NonFinite(site), "");
        // Past the largest single nothing is taken; the hill's rows take
        // the largest and 1e38, the position both ways.
        const bool large = number != siteroads::kPastLargest;
        // A crest can lie on either side of the site, so only the position row accepts a minus.
        const bool signOk = !*sign || std::string(r.name) == "site position cell";
        EXPECT_EQ(took, r.takesLarge && large && signOk);
        if (!took) {
          EXPECT_EQ(site, hill);
          EXPECT_EQ(dist, hillDistances);
          continue;
        }
        ++taken;
        Engine().CurrentSite = site;
        Engine().CurrentDistances = dist;
        siteroads::ExpectSavedLoadedAndCalculatedAlike(folder + "road.Kwo", [this] { return Logged(); });
      }
  // Four hill rows times two numbers, the largest single and 1e38, give 8, and the position row
  // adds the same two with a minus. The total shows that the save and load part above really ran,
  // and did not get skipped by refusals.
  EXPECT_EQ(taken, 10);
}
// A site identifier read from a file never steers the cache path: only a
// grid reference names a cache file.
TEST_F(SiteFiles, SiteIDThatIsNoReferenceReadsNoCache) {
  GetDataPath();
  TUDDRecord planted;
  // A record recognised by its MaxAlt of 99. The two copies below lie where a path made by simply
  // joining "Vault/", the identifier and ".kwp" would end up: "../x" leads to x.kwp beside Vault,
  // and ".." to "Vault/..kwp".
  planted.SiteID = "TQ301802";
  planted.MaxAlt = 99.0f;
  fs::create_directories(folder + "Vault");
  enginetest::WriteBytes(folder + "x.kwp", SerializeUdd(planted));
  enginetest::WriteBytes(folder + "Vault/..kwp", SerializeUdd(planted));
  for (const char* id : {"../x", "..", "TQ30/../"}) {
    // The load itself succeeds and the identifier is kept as text; it just finds no cached
    // topography. "TQ30/../" is exactly 8 characters long, so it is not cut short before it is
    // tried.
    ASSERT_TRUE(ReadKwo(Write("odd.Kwo", std::string("[Site parameters]\nSiteID=") + id + "\n"))) << id;
    EXPECT_FALSE(Engine().UDDRun) << id;
    EXPECT_NE(Engine().Topography.Record.MaxAlt, 99.0f) << id;
    EXPECT_FALSE(TopoCacheExists()) << id;
    // Looking for a cache file and writing one must both refuse the identifier, or a saved
    // topography could land outside the Vault folder.
    EXPECT_FALSE(WriteTopoCache()) << id;
  }
  EXPECT_FALSE(fs::exists(folder + "Vault/TQ30/"));
}

// Text values come back as they were written: quotes at both ends, blanks
// at the ends and a carriage return survive; a line feed becomes a blank.
TEST_F(SiteFiles, TextValuesRoundTrip) {
  const std::string path = folder + "texts.Kwo";
  // Reading an INI value trims blanks and takes off a pair of quotes, so most of these titles
  // would come back changed if they were written bare. The first one, for instance, would lose its
  // outer quotes. The writer has to protect them.
  for (const std::string& title : {std::string("\"North\" and \"South\""), std::string("  padded  "),
                                   std::string("cr\rinside"), std::string("ends with cr\r"), std::string("\""),
                                   std::string("\"\""), std::string("plain")}) {
    Engine().CurrentSite.Title = title;
    ASSERT_TRUE(WriteArx(path));
    // The first pass reads what the save above wrote, the second what was saved over the file just
    // read. Any quoting that grew or shrank with each save would show in the second.
    for (int pass = 0; pass < 2; ++pass) {
      Engine().CurrentSite.Title = "";
      ASSERT_TRUE(ReadKwo(path));
      EXPECT_EQ(Engine().CurrentSite.Title.str(), title);
      ASSERT_TRUE(WriteArx(path));  // and again over the file just read
    }
  }
  // A line feed would end the INI line and leave "lines" as a line of its own, so this character
  // cannot survive in a value.
  Engine().CurrentSite.Title = "two\nlines";
  ASSERT_TRUE(WriteArx(path));
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite.Title.str(), "two lines");
}

// A site saved again over the file it was read from changes nothing, also
// where the file's own lines end in doubled carriage returns.
TEST_F(SiteFiles, SavingAgainChangesNothing) {
  for (const char* text : {"[Site parameters]\nSiteID=TQ301802\n[Extra]\nnote=x\r\r\n",
                           "[Site parameters]\r\r\nSiteID=TQ301802\r\r\nTitle=a\r\r\n[Extra]\r\nnote=\r\r\r\n"}) {
    const std::string path = Write("again.Kwo", text);
    ASSERT_TRUE(ReadKwo(path)) << text;
    ASSERT_TRUE(WriteArx(path));
    // The first save may still add the keys the short text lacks. From then on the file is
    // complete, so the comparison is between the first save and the second, not with the original
    // text.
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
  // The site that has to outlast all the refused files below, with values that neither a reset nor
  // the reader's defaults would give.
  ASSERT_TRUE(ReadKwo(Write("kept.Kwo", "[Site parameters]\nSiteID=NY342151\nTitle=Kept\nBaseV=24.5\nSiteAlt=120\n"
                                        "[Categories]\n3=1,0\n[Fetches]\n3=12,200\n")));
  const TSiteRecord site = Engine().CurrentSite;
  const TSectorDistances distances = Engine().CurrentDistances;
  const TUDDRecord topography = Engine().Topography.Record;
  ASSERT_EQ(distances.ToSea[3], 12.0f);
  std::string random;
  // A fixed start value and a simple congruential step, wrapping at 32 bits, give the same 4096
  // bytes in each run, so a failure can be repeated. The top eight bits are used.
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
    // These failures have no key to name, so the detail is empty and two blanks stand between
    // "Exception" and the code.
    EXPECT_EQ(Logged(), std::vector<std::string>{"ReadKwo : Exception  (3)"}) << c.name;
    EXPECT_EQ(Engine().CurrentSite, site) << c.name;
    EXPECT_EQ(Engine().CurrentDistances, distances) << c.name;
    // The topography belongs to the loaded site, so it too must stay: a failed load may not clear
    // it or look up another.
    EXPECT_EQ(Engine().Topography.Record, topography) << c.name;
  }
}

// A file that fails after many fields were read leaves none of them behind.
TEST_F(SiteFiles, FailedLoadLeavesTheSiteAsItWas) {
  // Sector 6 gets a first fetch of 30, while the failing file below gives it 0.1. That makes a
  // distance left behind by the failed load visible.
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

// A write the file system refuses says why, the path and the system's
// reason named.
TEST_F(SiteFiles, WriteFailureReports) {
  // None of the folders on this path exists. WriteArx does not create them, it reports the
  // failure.
  const std::string path = folder + "no/such/folder/site.Kwo";
  EXPECT_FALSE(WriteArx(path));
  ASSERT_EQ(Logged().size(), 1u);
  // Finding the text at position 0 makes this a test of how the line begins. The middle is checked
  // separately for the path, and the end for the system's message and the error code.
  EXPECT_EQ(Logged()[0].rfind("WriteArx : Exception ", 0), 0u) << Logged()[0];
  EXPECT_NE(Logged()[0].find(path), std::string::npos) << Logged()[0];
  EXPECT_NE(Logged()[0].find(": No such file or directory (0)"), std::string::npos) << Logged()[0];
}

TEST_F(SiteFiles, PointWhateverTheLocale) {
  // The German locale writes a decimal comma, so a conversion that followed the locale would store
  // 12,5 and then fail to read it. An unavailable locale stops the test here, as it would prove
  // nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing (tools/install_packages.sh makes it)";
  Engine().CurrentSite.SiteAlt = 12.5f;
  const std::string path = folder + "locale.Kwo";
  ASSERT_TRUE(WriteArx(path));
  EXPECT_NE(Read(path).find("SiteAlt=12.5\r\n"), std::string::npos);
  // Clears the value, so the 12.5 checked below has to come from the file.
  Engine().CurrentSite.SiteAlt = 0;
  ASSERT_TRUE(ReadKwo(path));
  EXPECT_EQ(Engine().CurrentSite.SiteAlt, 12.5f);
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
}

// Loading a site also looks for its topography in Vault, under the site's identifier. A hit fills
// the record and sets UDDRun.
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
  // The neighbouring reference has no cache file. The flag has to drop and the record take the new
  // identifier, or the ground of the previous site would be used for this one.
  ASSERT_TRUE(ReadKwo(Write("other.Kwo", "[Site parameters]\nSiteID=TQ301803\n")));
  EXPECT_FALSE(Engine().UDDRun);
  EXPECT_EQ(Engine().Topography.Record.SiteID, "TQ301803");
}

TEST_F(SiteFiles, IniKeepsOrderAndIgnoresCase) {
  IniFile ini = IniFile::Parse("[A]\nx = 1 \n;c=2\n[b]\ny=\"quoted\"\n");
  // Sections and keys are matched without regard to case, blanks round the value go, and one pair
  // of quotes is taken off. A line starting with a semicolon is a comment and cannot be read as a
  // key.
  EXPECT_EQ(ini.ReadString("a", "X", ""), "1");
  EXPECT_EQ(ini.ReadString("B", "y", ""), "quoted");
  EXPECT_EQ(ini.ReadString("A", ";c", "none"), "none");
  ini.Write("A", "z", "3");
  ini.Write("a", "X", "9");
  ini.Write("C", "w", "4");
  // The key "x" was written as "X" but keeps its own spelling and the blank before the equals
  // sign. "z" goes to the end of [A], behind the comment, and the new section [C] follows at the
  // end after a blank line.
  EXPECT_EQ(ini.Text(), "[A]\nx =9\n;c=2\nz=3\n[b]\ny=\"quoted\"\n\n[C]\nw=4\n");
}

// ---- settings and start-up

class Defaults : public SiteFiles {};

// LoadDefaults reads defaults.ini from DataPath. A section such as [Cat4] fills index 4 of the
// standard obstructions, and indices without a section are 0.
TEST_F(Defaults, ClampsTheRangeAndHandsTheBoundsOver) {
  Write("defaults.ini", "[Cat4]\nHeight=8\nSeparation=20\n[UDD]\nSaMax=1.05\nSaMin=0.9\nRange=900\n");
  ASSERT_TRUE(LoadDefaults());
  EngineState& e = Engine();
  EXPECT_EQ(e.StdObsHeight[4], 8.0f);
  EXPECT_EQ(e.StdObsSeparation[4], 20.0f);
  EXPECT_EQ(e.StdObsHeight[0], 0.0f);
  // The range is held within 0 to 500: 900 becomes 500 here, and -5 becomes 0 in the next file.
  // The result is also handed to the topography record, as are the two Sa bounds and the folder.
  EXPECT_EQ(GetSiteRange(), 500);
  EXPECT_EQ(e.Topography.Record.Range, 500.0f);
  EXPECT_EQ(e.EngineSaMax, 1.05f);
  EXPECT_EQ(e.Topography.SaMax, 1.05f);
  EXPECT_EQ(e.Topography.SaMin, 0.9f);
  EXPECT_EQ(e.Topography.TopoDataFolder, folder);

  Write("defaults.ini", "[UDD]\nRange=-5\n");
  ASSERT_TRUE(LoadDefaults());
  EXPECT_EQ(GetSiteRange(), 0);
  // The second file gives no bounds, so both fall back to 1. The 1.05 and 0.9 of the load before
  // must not linger.
  EXPECT_EQ(e.EngineSaMax, 1.0f);
  EXPECT_EQ(e.EngineSaMin, 1.0f);

  Write("defaults.ini", "[Cat1]\nHeight=3\n");
  ASSERT_TRUE(LoadDefaults());
  // Without a [UDD] section the range is 500, not the 0 left by the file before.
  EXPECT_EQ(GetSiteRange(), 500);
}

TEST_F(Defaults, StartUpWithoutSettings) {
  // Blanks the site first, so that the default site found afterwards must have been set by
  // StartEngine.
  Engine().CurrentSite = TSiteRecord{};
  // A missing defaults.ini does not stop the start. It succeeds with one message to the user, and
  // the standard obstructions stay at 0.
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
  // Since no settings were loaded, the engine's own bounds stay 0 rather than the 1 a file without
  // those keys would give, while the topography keeps its 1.01.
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
  // With settings present the start shows no message, so anything in ui.shown later on would come
  // from the second start.
  Write("defaults.ini", "[UDD]\nRange=200\n");
  ASSERT_TRUE(StartEngine(folder));
  Engine().CurrentSite.SiteID = "TQ301802";
  Engine().CurrentSite.BaseV = 23;
  // This folder has no defaults.ini. A second start that really ran would show the obstruction
  // message and move DataPath; neither may happen, yet the call still reports success.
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

// Starts the engine on the settings kept in the source tree, so an edit to that file which breaks
// loading is noticed here. Changing the bounds or the range there means changing these numbers
// too.
TEST_F(Defaults, SampleSettingsLoad) {
  const std::string sample = std::string(PURLEX_SOURCE_DIR) + "/data/engine/";
  ASSERT_TRUE(StartEngine(sample));
  EXPECT_TRUE(ui.shown.empty());
  const EngineState& e = Engine();
  EXPECT_EQ(e.Topography.SaMax, 1.01f);
  EXPECT_EQ(e.Topography.SaMin, 0.95f);
  EXPECT_EQ(GetSiteRange(), 100);
  // Covers the six categories 0 to 5. Their separations have to be above 0, which is also what the
  // arrays would fail to show if a section were missing.
  for (int c = 0; c <= 5; ++c) EXPECT_GT(e.StdObsSeparation[std::size_t(c)], 0.0f) << c;
  EXPECT_GT(e.StdObsHeight[5], e.StdObsHeight[2]);
}

}  // namespace
