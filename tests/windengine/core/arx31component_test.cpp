#include "windengine/arx31component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "fixtures.h"
#include "windengine/calculation.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/quickreport.h"
#include "windengine/roughness.h"
#include "windengine/sitefiles.h"
#include "windengine/sitereport.h"
#include "windengine/siteops.h"
#include "tests/support/edited_sites.h"
#include "tests/support/map_choice.h"
#include "tests/support/test_env.h"

namespace {

using namespace windengine;

// A control on the engine started over a linked copy of the sample data,
// its reports going to the memory log (mode 1), its events recorded.
class ComponentTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testenv::LinkSampleEngineData(folder);
    ASSERT_TRUE(StartEngine(folder));
    control = std::make_unique<Arx31Component>();
    control->SetErrormode(1);
    control->onEvent = [this](Arx31Event e) { events.push_back(e); };
  }
  void TearDown() override {
    SetSiteWindows({});
    control.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<Arx31Component> control;
  std::vector<Arx31Event> events;
};

TEST_F(ComponentTest, CreationPutsAndSharedState) {
  Engine().EngineOptions.Season = 3;
  Engine().CurrentSite.BaseV = 19;
  Arx31Component second;  // a second control resets the shared values
  EXPECT_EQ(Engine().EngineOptions.Season, 0);
  EXPECT_EQ(Engine().CurrentSite.BaseV, 25.0f);
  EXPECT_EQ(Engine().CurrentSite.ENukV, 26.0f);
  EXPECT_EQ(Engine().ErrorSinkMode, 2);
  EXPECT_EQ(second.SiteID(), "");
  EXPECT_FALSE(second.Obstructions());
  EXPECT_EQ(second.H(), 10.0f);
  EXPECT_EQ(second.A(), 5.0f);
  EXPECT_FALSE(second.GoodSite());
  EXPECT_TRUE(second.ExitSafe());
  EXPECT_EQ(second.SiteRange(), 500);
  EXPECT_EQ(second.Tick(), 500);
}

TEST_F(ComponentTest, GridReferenceRules) {
  control->setDefaultSite();  // SV000000, a good site
  events.clear();
  // A handler inside the put still reads the previous reference.
  std::string seen;
  control->onEvent = [&](Arx31Event e) {
    events.push_back(e);
    if (e == Arx31Event::IDChanged) seen = control->SiteID();
  };
  control->SetSiteID("tq123456");
  EXPECT_EQ(control->SiteID(), "TQ123456");
  EXPECT_EQ(Engine().CurrentSite.SiteID, "TQ123456");
  EXPECT_EQ(seen, "SV000000");
  EXPECT_FALSE(control->GoodSite());
  EXPECT_EQ(events, std::vector<Arx31Event>{Arx31Event::IDChanged});
  control->SetSiteID("TQ123456");
  EXPECT_EQ(events.size(), 1u);

  control->SetSiteID("unknown");
  EXPECT_EQ(Engine().CurrentSite.SiteID, "UNKNOWN!");
  EXPECT_EQ(control->SiteID(), "TQ123456");
  EXPECT_EQ(events.back(), Arx31Event::IDUnknown);

  // Unreadable and empty references fail the put and change nothing.
  Engine().CurrentSite.SiteID = "TQ123456";
  for (const char* bad : {"TQ12345", "ZZ123456", ""}) {
    EXPECT_THROW(control->SetSiteID(bad), ControlError) << bad;
    EXPECT_EQ(Engine().CurrentSite.SiteID, "TQ123456") << bad;
    EXPECT_EQ(control->SiteID(), "TQ123456") << bad;
  }
  EXPECT_EQ(Logged().back(), "SiteID: Invalid grid reference - ZZ123456 (0)");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ComponentTest, PropertyPuts) {
  control->SetH(10);
  EXPECT_TRUE(events.empty());
  control->SetH(12);
  control->SetA(7);
  EXPECT_EQ(events, (std::vector<Arx31Event>{Arx31Event::Hchanged, Arx31Event::Achanged}));
  control->SetSiteRange(800);
  EXPECT_EQ(control->SiteRange(), 500);
  control->SetSiteRange(-5);
  EXPECT_EQ(control->SiteRange(), 0);
  control->SetTitle(std::string(300, 't'));
  EXPECT_EQ(control->Title().size(), 255u);
  EXPECT_EQ(Engine().CurrentSite.Title.str().size(), 255u);
  EXPECT_THROW(control->SetSeason(256), ControlError);
  EXPECT_THROW(control->SetSeason(7), ControlError);
  EXPECT_THROW(control->SetStartMonth(12), ControlError);
  EXPECT_THROW(control->SetTopogMode(256), ControlError);
  EXPECT_THROW(control->SetErrormode(-1), ControlError);
  EXPECT_EQ(control->Errormode(), 1);
  control->SetSeason(5);
  control->SetStartMonth(11);
  EXPECT_EQ(Engine().EngineOptions.Season, 5);
  EXPECT_EQ(Engine().EngineOptions.StartMonth, 11);
  control->SetObstructions(false);
  EXPECT_FALSE(Engine().EngineOptions.Obstructions);
  control->SetDGmode(true);
  EXPECT_TRUE(Engine().DGmode);

  // A refused topography file is reported; the property keeps the site's file.
  control->SetShFile("/no/such/HILL.SHF");
  EXPECT_EQ(Logged().back(), "setShFile: Failed to set path = /no/such/HILL.SHF (0)");
  EXPECT_EQ(control->ShFile(), "");
  EXPECT_EQ(Engine().CurrentSite.ShFile, "");
}

TEST_F(ComponentTest, SiteFilesAndTheirFlags) {
  EXPECT_FALSE(control->Calculate());
  EXPECT_EQ(Logged().back(), "Calculate: Failed (0)");
  EXPECT_TRUE(events.empty());

  EXPECT_FALSE(control->LoadSite(folder + "missing.Kwo"));
  EXPECT_EQ(Logged().back(), "LoadSite: Path not found - " + folder + "missing.Kwo (0)");
  EXPECT_TRUE(control->ExitSafe());

  EXPECT_FALSE(control->SaveSite(folder + "site.Kwo"));
  EXPECT_EQ(Logged().back(), "SaveSite: Site data invalid (0)");
  EXPECT_FALSE(control->ExitSafe());

  ASSERT_TRUE(control->setDefaultSite());
  EXPECT_EQ(control->Title(), "Default site");
  EXPECT_EQ(control->SiteID(), "SV000000");
  EXPECT_TRUE(control->GoodSite());
  EXPECT_TRUE(control->ExitSafe());
  EXPECT_TRUE(control->SaveSite(folder + "site.Kwo"));
  EXPECT_EQ(events.back(), Arx31Event::SiteSaved);

  control->SetTitle("Changed");
  control->SetSiteID("TQ301802");  // not good any more
  bool goodInsideEvent = true;
  control->onEvent = [&](Arx31Event e) {
    if (e == Arx31Event::SiteLoaded) goodInsideEvent = control->GoodSite();
  };
  EXPECT_TRUE(control->LoadSite(folder + "site.Kwo"));
  EXPECT_FALSE(goodInsideEvent);  // the flag follows the event
  EXPECT_TRUE(control->GoodSite());
  EXPECT_EQ(control->Title(), "Default site");
}

TEST_F(ComponentTest, AccessorsRefuseIndicesOutOfRange) {
  const TSiteRecord before = Engine().CurrentSite;
  EXPECT_THROW(control->Result(&TWindResults::BSMean, 12), ControlError);
  EXPECT_THROW(control->getCat(0, 20), ControlError);
  EXPECT_THROW(control->setCat(0, 0, 256), ControlError);
  EXPECT_THROW(control->setCat(-1, 0, 1), ControlError);
  EXPECT_THROW(control->BSHybCa(12), ControlError);
  EXPECT_THROW(control->SetSiteValue(&TSiteRecord::ObsHt, 12, 1), ControlError);
  EXPECT_EQ(Engine().CurrentSite, before);
  control->SetDistance(&TSectorDistances::ToSea, 3, 0.5f);
  EXPECT_EQ(control->Distance(&TSectorDistances::ToSea, 3), 0.5f);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ComponentTest, BuildCalculateAndReport) {
  control->SetAutoSite(true);
  control->SetTick(0);
  control->SetSiteID("TQ301802");
  events.clear();
  ASSERT_EQ(control->GBSite(), 1);
  EXPECT_EQ(events, std::vector<Arx31Event>{Arx31Event::SiteBuilt});
  EXPECT_TRUE(control->GoodSite());
  EXPECT_FALSE(control->ExitSafe());
  EXPECT_EQ(control->Title(), "Aerix3 site data for TQ301802");
  EXPECT_FLOAT_EQ(control->BSBaseV(), 21.5f);

  ASSERT_TRUE(control->Calculate());
  EXPECT_EQ(events.back(), Arx31Event::Calculated);
  EXPECT_EQ(control->HH(), 10.0f);
  EXPECT_EQ(control->aa(), 5.0f);
  EXPECT_GT(control->Result(&TWindResults::BSGust, 0), 20.0f);
  EXPECT_EQ(control->StdZd(), control->HH() - control->BSStdHe());

  // The report file takes the name with ".RTF".
  control->SetRTFMethods(127);
  control->RTFFile(folder + "site.txt");
  EXPECT_TRUE(std::filesystem::exists(folder + "site.RTF"));
  control->RTFFile(folder + "plain");
  EXPECT_TRUE(std::filesystem::exists(folder + "plain.RTF"));

  // A category the calculation cannot use is refused by the put; held by a
  // site set some other way, it fails the calculation named.
  const int first = control->getCat(0, 0);
  EXPECT_THROW(control->setCat(0, 0, 9), ControlError);
  EXPECT_EQ(control->getCat(0, 0), first);
  Engine().CurrentSite.Categories[0][0] = 9;
  BuiltInErrorLog().lines.clear();
  EXPECT_FALSE(control->Calculate());
  ASSERT_EQ(Logged().size(), 3u);
  EXPECT_TRUE(Logged()[0].starts_with("BuildFullParams : Exception [Categories] 0=\"9,")) << Logged()[0];
  EXPECT_TRUE(Logged()[0].ends_with("\": \"9\" is out of range (101)")) << Logged()[0];
  EXPECT_EQ(Logged().back(), "Calculate: Failed (101)");
  BuiltInErrorLog().lines.clear();
}

// A built site's file edited by hand past the limits loads through the
// control as before; Calculate then fails with the value named, keeps the
// last results, and the loaded site's values read back as the file holds
// them. The file as written calculates as the built site did.
TEST_F(ComponentTest, EditedSiteFilesLoadAndTheirCalculationFailsNamed) {
  control->SetAutoSite(true);
  control->SetTick(0);
  control->SetSiteID("NY342151");
  ASSERT_EQ(control->GBSite(), 1);
  const std::string built = folder + "built.Kwo";
  ASSERT_TRUE(control->SaveSite(built));
  ASSERT_TRUE(control->Calculate());
  const TWindResults results = Engine().Results;
  ASSERT_TRUE(control->LoadSite(built));
  ASSERT_TRUE(control->Calculate());
  EXPECT_TRUE(Engine().Results == results);
  EXPECT_TRUE(Logged().empty());
  for (const editedsites::EditedSite& e : editedsites::PastTheLimits()) {
    SCOPED_TRACE(e.what);
    const std::string path = folder + "edited.Kwo";
    editedsites::EditSiteFile(built, path, e.edits);
    ASSERT_TRUE(control->LoadSite(path));
    EXPECT_TRUE(control->GoodSite());
    const TSiteRecord loaded = Engine().CurrentSite;
    BuiltInErrorLog().lines.clear();
    events.clear();
    EXPECT_FALSE(control->Calculate());
    const std::string code = e.said.substr(e.said.rfind(" ("));
    EXPECT_EQ(Logged(), (std::vector<std::string>{e.said, "Calculate: Failed" + code}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Engine().Results == results);
    EXPECT_EQ(Engine().CurrentSite, loaded);
    EXPECT_EQ(control->SiteID(), "NY342151");
    EXPECT_EQ(control->BSBaseV(), loaded.BaseV);
    EXPECT_EQ(control->SiteAltitude(), loaded.SiteAlt);
    EXPECT_EQ(control->SiteValue(&TSiteRecord::BaseAlt, 3), loaded.BaseAlt[3]);
    EXPECT_EQ(control->Result(&TWindResults::BSGust, 3), results.BSGust[3]);
  }
  BuiltInErrorLog().lines.clear();
}

// A hill no ground has, through the control's per-sector puts: each value
// the calculation would refuse is refused by its put, the rest taken. Held
// by a site set some other way, the hill fails the calculation named, the
// last results kept.
TEST_F(ComponentTest, HillsNoGroundHasAreRefusedByThePuts) {
  ASSERT_TRUE(control->setDefaultSite());
  ASSERT_TRUE(control->Calculate());
  const TWindResults results = Engine().Results;
  const TSiteRecord start = Engine().CurrentSite;
  for (const editedsites::BadHill& hill : editedsites::BadHills()) {
    SCOPED_TRACE(hill.said);
    Engine().CurrentSite = start;
    TSiteRecord kept = start;
    std::vector<std::string> refused;
    const auto put = [&](PerSector<float> TSiteRecord::*field, int i, float v) {
      try {
        control->SetSiteValue(field, i, v);
        (kept.*field)[i] = v;
      } catch (const ControlError& e) {
        refused.push_back(e.what());
      }
    };
    for (int i = 0; i < kSectors; ++i) {
      put(&TSiteRecord::CrestHt, i, hill.crest);
      put(&TSiteRecord::CrestX, i, hill.position);
      put(&TSiteRecord::UpwLen, i, hill.upwind);
      put(&TSiteRecord::DnwLen, i, hill.downwind);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kSectors; ++i) {
      if (hill.crest < 0) expected.push_back("Value must be at least 0 m");
      if (!(hill.upwind > 0)) expected.push_back("Value must be above 0 m");
      if (hill.downwind < 0) expected.push_back("Value must be at least 0 m");
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(refused, expected);
    EXPECT_EQ(Engine().CurrentSite, kept);

    TSiteRecord& site = Engine().CurrentSite;
    site.CrestHt.fill(hill.crest);
    site.CrestX.fill(hill.position);
    site.UpwLen.fill(hill.upwind);
    site.DnwLen.fill(hill.downwind);
    BuiltInErrorLog().lines.clear();
    EXPECT_FALSE(control->Calculate());
    EXPECT_EQ(Logged(), (std::vector<std::string>{hill.said, "Calculate: Failed (34)"}));
    EXPECT_TRUE(Engine().Results == results);
  }
  BuiltInErrorLog().lines.clear();
}

// A crest on ground below the sea, through the control's per-sector puts:
// no gust below the same crest's on a base at sea level. A base past its
// limits is refused by the put.
TEST_F(ComponentTest, CrestsBelowTheSeaGiveNoLessThanAtSeaLevel) {
  ASSERT_TRUE(control->setDefaultSite());
  auto gusts = [&](float base) {
    for (int i = 0; i < kSectors; ++i) {
      control->SetSiteValue(&TSiteRecord::CrestHt, i, 10);
      control->SetSiteValue(&TSiteRecord::BaseAlt, i, base);
    }
    EXPECT_TRUE(control->Calculate());
    std::vector<float> g;
    for (int i = 0; i < kSectors; ++i)
      g.push_back(control->Result(&TWindResults::BSGust, i)), g.push_back(control->Result(&TWindResults::ENGust, i));
    return g;
  };
  const std::vector<float> sea = gusts(0);
  for (float base : {-0.5f, -500.0f, -999.0f, -1000.0f}) EXPECT_EQ(gusts(base), sea) << base;
  for (float base : {-1000.5f, 100000.0f, 3.4e38f}) {
    EXPECT_THROW(control->SetSiteValue(&TSiteRecord::BaseAlt, 3, base), ControlError) << base;
    EXPECT_EQ(control->SiteValue(&TSiteRecord::BaseAlt, 3), -1000.0f);
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ComponentTest, ReportsAreToldWhenTheCalculationFailed) {
  SiteWindows w;
  std::vector<bool> shown;
  w.quickReport = [&](bool calculated) {
    shown.push_back(calculated);
    return 1;
  };
  w.formattedReport = w.quickReport;
  SetSiteWindows(w);
  control->SetH(0);
  QuickReportState().QRHeight = 17;
  control->QuickReport();  // no good site yet
  control->setDefaultSite();
  control->SetH(12);
  control->RTFReport();
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(QuickReportState().QRHeight, 17.0f);  // H 0 kept the report's height
  EXPECT_EQ(ReportState().ReportH, 12.0f);
  EXPECT_EQ(ReportState().ReportProvenance, "3.1.7");
  BuiltInErrorLog().lines.clear();
}

TEST_F(ComponentTest, DialogOperations) {
  SiteWindows w;
  int editorAnswer = 2;
  w.editor = [&] {
    Engine().EditorSite.Title = "Edited";
    return editorAnswer;
  };
  w.wizard = []() -> int { throw std::runtime_error("wizard broke"); };
  testenv::ChooseOnTheMap(w, "TQ", 301, 802);
  w.selectReference = [] {
    Pickers().SelectedNGR = "SU123456";
    return 1;
  };
  SetSiteWindows(w);
  control->setDefaultSite();
  events.clear();

  EXPECT_EQ(control->Edit(), 2);
  EXPECT_TRUE(Logged().empty());
  EXPECT_TRUE(events.empty());
  editorAnswer = 1;
  EXPECT_EQ(control->Edit(), 1);
  EXPECT_EQ(control->Title(), "Edited");
  EXPECT_FALSE(control->ExitSafe());
  EXPECT_EQ(events.back(), Arx31Event::Edited);

  EXPECT_EQ(control->Wizard(), 10);
  ASSERT_EQ(Logged().size(), 2u);
  EXPECT_EQ(Logged()[0], "Wizard: Exception - wizard broke (0)");
  EXPECT_EQ(Logged()[1], "Wizard: Failed (0)");
  BuiltInErrorLog().lines.clear();

  // Select: the same text is taken at once; another case is a change.
  events.clear();
  EXPECT_TRUE(control->Select("SV000000"));
  EXPECT_TRUE(control->GoodSite());
  EXPECT_FALSE(control->Select("sv000000"));
  EXPECT_FALSE(control->GoodSite());
  EXPECT_EQ(events, std::vector<Arx31Event>{Arx31Event::Selected});

  // Browse goes through the grid reference rules.
  events.clear();
  control->setDefaultSite();
  EXPECT_TRUE(control->Browse());
  EXPECT_EQ(control->SiteID(), "TQ301802");
  EXPECT_FALSE(control->GoodSite());
  EXPECT_EQ(events, (std::vector<Arx31Event>{Arx31Event::IDChanged, Arx31Event::Browsed}));

  events.clear();
  EXPECT_TRUE(control->SelectDlg());
  EXPECT_EQ(control->SiteID(), "SU123456");
  EXPECT_EQ(events, (std::vector<Arx31Event>{Arx31Event::IDChanged, Arx31Event::Selected}));
}

// A new reference chosen by each of the control's ways and its build ended
// incomplete, cancelled or failed: the control keeps the site it had, its
// reference, kept values and flags included, and that site calculates and
// saves under its own reference.
TEST_F(ComponentTest, AnIncompleteBuildKeepsTheSiteItHad) {
  SiteWindows w;
  testenv::ChooseOnTheMap(w, "TQ", 301, 802);
  w.selectReference = [] {
    Pickers().SelectedNGR = "TQ301802";
    return 1;
  };
  SetSiteWindows(w);
  control->SetAutoSite(true);
  control->SetTick(0);
  control->SetSiteID("NY342151");
  ASSERT_EQ(control->GBSite(), 1);
  ASSERT_TRUE(control->SaveSite(folder + "ny.Kwo"));
  const TSiteRecord built = Engine().CurrentSite;
  const float speed = control->BSBaseV(), altitude = control->SiteAltitude();
  ASSERT_TRUE(control->Calculate());
  const float gust = control->Result(&TWindResults::BSGust, 3);

  using Put = std::function<void(Arx31Component&)>;
  const Put put = [](Arx31Component& c) { c.SetSiteID("TQ301802"); };
  struct Case {
    const char* what;
    Put choose;
    std::function<void()> spoil;  // what makes the build fail, or cancels it
    int result;
    std::vector<std::string> said;
  };
  auto cancel = [this] {
    control->SetAutoSite(false);
    SetRoughnessWindow([](RoughnessAnalysis& a) {
      a.Open();
      return a.Cancel();
    });
  };
  auto noSpeeds = [this] {
    std::filesystem::remove(folder + "UKV50.ZEF");
    enginetest::WriteBytes(folder + "UKV50.ZEF", "");
  };
  const Case cases[] = {
      {"put, cancelled", put, cancel, 2, {}},
      {"Select, cancelled", [](Arx31Component& c) { c.Select("TQ301802"); }, cancel, 2, {}},
      {"Browse, cancelled", [](Arx31Component& c) { c.Browse(); }, cancel, 2, {}},
      {"SelectDlg, cancelled", [](Arx31Component& c) { c.SelectDlg(); }, cancel, 2, {}},
      {"speed map unreadable", put, noSpeeds, 0,
       {"GBV50: Failed read from " + folder + "UKV50.ZEF", "GBSite: Failed"}},
      {"Tick out of range", put, [this] { control->SetTick(70000); }, 10,
       {"GBSite: Exception - Range check error", "GBSite: Failed"}},
      {"reference unknown", [](Arx31Component& c) { c.SetSiteID("unknown"); }, [] {}, 0, {"GBSite: Failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.choose(*control);
    ASSERT_NE(Engine().CurrentSite.SiteID, "NY342151");
    c.spoil();
    events.clear();
    BuiltInErrorLog().lines.clear();
    EXPECT_EQ(control->GBSite(), c.result);
    std::vector<std::string> said;
    for (const std::string& line : Logged()) said.push_back(line.substr(0, line.rfind(" (")));
    EXPECT_EQ(said, c.said);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Engine().CurrentSite, built);
    EXPECT_EQ(control->SiteID(), "NY342151");
    EXPECT_EQ(control->Title(), "Aerix3 site data for NY342151");
    EXPECT_EQ(control->BSBaseV(), speed);
    EXPECT_EQ(control->SiteAltitude(), altitude);
    EXPECT_TRUE(control->GoodSite());
    EXPECT_TRUE(control->ExitSafe());
    EXPECT_TRUE(TopographyHeldFor(Engine().CurrentSite));
    ASSERT_TRUE(control->Calculate());
    EXPECT_EQ(control->Result(&TWindResults::BSGust, 3), gust);
    SetRoughnessWindow(nullptr);
    control->SetAutoSite(true);
    control->SetTick(0);
    std::filesystem::remove(folder + "UKV50.ZEF");
    testenv::LinkSampleEngineData(folder);
  }
  BuiltInErrorLog().lines.clear();
  ASSERT_TRUE(control->SaveSite(folder + "after.Kwo"));
  ASSERT_TRUE(ReadKwo(folder + "after.Kwo"));
  EXPECT_EQ(Engine().CurrentSite.SiteID, "NY342151");
  EXPECT_EQ(Engine().CurrentSite.Title, "Aerix3 site data for NY342151");

  // A site that was not complete before the reference was put is not
  // complete after the build was cancelled either.
  Arx31Component fresh;
  fresh.SetErrormode(1);
  fresh.SetSiteID("TQ301802");
  cancel();
  fresh.SetAutoSite(false);
  EXPECT_EQ(fresh.GBSite(), 2);
  EXPECT_FALSE(fresh.GoodSite());
  EXPECT_EQ(fresh.SiteID(), "NY342151");
  SetRoughnessWindow(nullptr);
  EXPECT_TRUE(Logged().empty());
}

}  // namespace
