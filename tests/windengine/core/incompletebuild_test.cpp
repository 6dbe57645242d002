// A site build that ends incomplete, cancelled or failed, leaves the site
// that is open as it was: its data, its reference and the topography
// analysis it is shown, rerun and wizarded with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "fixtures.h"
#include "tests/support/test_env.h"
#include "windengine/ngr.h"
#include "windengine/roughness.h"
#include "windengine/siteops.h"
#include "windengine/sitefiles.h"
#include "windengine/sitewizard.h"
#include "windengine/topography.h"

namespace {

using namespace windengine;

const std::string kSample = std::string(PURLEX_SOURCE_DIR) + "/data/engine/";

// The roughness window opened on the analysis and closed by its Cancel.
int CancelAnalysis(RoughnessAnalysis& analysis) {
  analysis.Open();
  return analysis.Cancel();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The Lake District site built from the sample data (as a control puts the
// site range), on a linked copy of the data the cases may damage.
class IncompleteBuild : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testenv::LinkSampleEngineData(folder);
    ASSERT_TRUE(StartEngine(folder));
    SetSiteRange(500);
    ASSERT_EQ(BuildGBSite("NY342151", true, 0), 1);
    built = Engine().CurrentSite;
    distances = Engine().CurrentDistances;
    analysis = Engine().Topography.Record;
    ASSERT_EQ(built.SiteID, "NY342151");
    ASSERT_TRUE(TopographyHeldFor(built));
  }
  void TearDown() override {
    SetRoughnessWindow(nullptr);
    SetSiteWindows({});
    EngineTest::TearDown();
  }
  // The file put in the place of the linked sample file, or its link back.
  void Replace(const char* name, const std::string& bytes) {
    std::filesystem::remove(folder + name);
    enginetest::WriteBytes(folder + name, bytes);
  }
  void Restore(const char* name) {
    std::filesystem::remove(folder + name);
    testenv::LinkSampleEngineData(folder);
  }
  void ExpectSiteAsBuilt() {
    const EngineState& e = Engine();
    EXPECT_EQ(e.CurrentSite, built);
    EXPECT_EQ(e.CurrentSite.SiteID, "NY342151");
    EXPECT_EQ(e.CurrentSite.Title, "Aerix3 site data for NY342151");
    EXPECT_FALSE(e.CurrentSite.PriorSiteID.has_value());
    EXPECT_EQ(e.CurrentDistances, distances);
    EXPECT_TRUE(e.UDDRun);
    EXPECT_EQ(e.Topography.Record, analysis);
    EXPECT_TRUE(TopographyHeldFor(e.CurrentSite));
    EXPECT_EQ(GetSiteRange(), 500);
  }

  TSiteRecord built;
  TSectorDistances distances{};
  TUDDRecord analysis;
};

// London's reference put on the site and its build ended every way it can
// end incomplete: the site keeps the Lake District's data under its own
// reference, with its own analysis, whatever the build got through first.
TEST_F(IncompleteBuild, LeavesTheSiteWithItsOwnReferenceAndAnalysis) {
  std::string badTile = ReadAll(kSample + "GBBCAT.ZEF");
  std::uint8_t square;
  std::int16_t east, north;
  ASSERT_EQ(ParseNGR("TQ301802", square, east, north), 0);
  badTile[10000 * std::size_t(square + 1) + std::size_t(100 * (north / 10) + east / 10)] = '7';
  struct Case {
    const char* what;
    const char* put;         // the reference put on the site
    const char* file;        // damaged for the build, or none
    std::string bytes;
    bool cancel;             // the roughness window's Cancel
    int result;
  };
  const Case cases[] = {
      {"cancelled in the roughness analysis", "TQ301802", nullptr, "", true, 2},
      {"roughness analysis failed", "TQ301802", "UK10CAT.ZEF", "no national map", false, 42},
      {"terrain heights missing", "TQ301802", "OSUDD.ZEF", "", false, 0},
      {"speed map unreadable", "TQ301802", "UKV50.ZEF", "", false, 0},
      {"category not on the map", "TQ301802", "GBBCAT.ZEF", badTile, false, 10},
      {"not a grid reference", "QQ123456", nullptr, "", false, 0},
      {"reference unknown", "UNKNOWN!", nullptr, "", false, 0},
      {"its own reference built again, cancelled", "NY342151", nullptr, "", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder + "Vault");
    if (c.file) Replace(c.file, c.bytes);
    SetRoughnessWindow(c.cancel ? RoughnessWindow(CancelAnalysis) : nullptr);
    PutSiteReference(Engine().CurrentSite, c.put);
    EXPECT_EQ(Engine().CurrentSite.SiteID, c.put);
    EXPECT_EQ(BuildGBSite(c.put, false, 0), c.result);
    ExpectSiteAsBuilt();
    if (c.file) Restore(c.file);
    BuiltInErrorLog().lines.clear();
  }
  // The data mended, the same reference builds London.
  SetRoughnessWindow(nullptr);
  PutSiteReference(Engine().CurrentSite, "TQ301802");
  ASSERT_EQ(BuildGBSite("TQ301802", true, 0), 1);
  EXPECT_EQ(Engine().CurrentSite.SiteID, "TQ301802");
  EXPECT_EQ(Engine().CurrentSite.Title, "Aerix3 site data for TQ301802");
  EXPECT_FALSE(Engine().CurrentSite.PriorSiteID.has_value());
  EXPECT_EQ(Engine().Topography.Record.SiteID, "TQ301802");
  EXPECT_TRUE(Logged().empty());
}

// The reference the site's data belong to is kept across puts until it
// is built, read or adopted afresh; a put back to it is no put at all.
TEST_F(IncompleteBuild, TheOwnReferenceIsKeptAcrossPuts) {
  struct Case {
    const char* what;
    std::vector<const char*> puts;
    const char* shown;
    std::optional<std::string> prior;
  };
  const Case cases[] = {
      {"one put", {"TQ301802"}, "TQ301802", "NY342151"},
      {"the same put twice", {"TQ301802", "TQ301802"}, "TQ301802", "NY342151"},
      {"two puts", {"TQ301802", "SU123456"}, "SU123456", "NY342151"},
      {"put back to its own", {"TQ301802", "NY342151"}, "NY342151", std::nullopt},
      {"its own put", {"NY342151"}, "NY342151", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine().CurrentSite = built;
    for (const char* ref : c.puts) PutSiteReference(Engine().CurrentSite, ref);
    EXPECT_EQ(Engine().CurrentSite.SiteID, c.shown);
    EXPECT_EQ(Engine().CurrentSite.PriorSiteID, c.prior);
    // A build of another reference than the one shown takes nothing back.
    EXPECT_FALSE(TakeBackSiteReference("SK000000"));
    EXPECT_EQ(TakeBackSiteReference(c.shown), c.prior.has_value());
    EXPECT_EQ(Engine().CurrentSite, built);
  }
  // Saved under the reference put, or adopted in the editor with the one it
  // showed: that one is the site's.
  Engine().CurrentSite = built;
  PutSiteReference(Engine().CurrentSite, "TQ301802");
  ASSERT_TRUE(WriteArx(folder + "renamed.Kwo"));
  EXPECT_FALSE(Engine().CurrentSite.PriorSiteID.has_value());
  EXPECT_FALSE(TakeBackSiteReference("TQ301802"));
  Engine().CurrentSite = built;
  PutSiteReference(Engine().CurrentSite, "TQ301802");
  SiteWindows w;
  w.editor = [] { return 1; };
  SetSiteWindows(w);
  ASSERT_EQ(EditArx(), 1);
  EXPECT_EQ(Engine().CurrentSite.SiteID, "TQ301802");
  EXPECT_FALSE(Engine().CurrentSite.PriorSiteID.has_value());
  EXPECT_FALSE(TakeBackSiteReference("TQ301802"));
}

// After London's build was cancelled, a rerun and the manual wizard apply
// the site's own analysis: the Lake District's terrain (632 m at 500 m),
// never London's, and the wizard names the site it was made for.
TEST_F(IncompleteBuild, RerunAndWizardAfterwardsApplyTheSitesOwnAnalysis) {
  ASSERT_EQ(built.SiteAlt, 632.0f);
  SetRoughnessWindow(CancelAnalysis);
  PutSiteReference(Engine().CurrentSite, "TQ301802");
  ASSERT_EQ(BuildGBSite("TQ301802", false, 0), 2);
  EXPECT_TRUE(RerunTopography());
  ExpectSiteAsBuilt();

  std::array<std::string, 8> altitudePage{};
  SiteWindows w;
  w.wizard = [&] {
    NewSiteWizard wizard([](int) { return false; }, [] {});
    wizard.Open();
    for (int i = 0; i < 12 && Wizard().ShownStep != 7; ++i) {
      if (wizard.Page().sheet == WizardPage::Question && wizard.Page().selected < 0) wizard.Select(0);
      wizard.Next();
      if (wizard.Page().sheet == WizardPage::Altitude) altitudePage = wizard.Page().altitude;
    }
    EXPECT_EQ(Wizard().ShownStep, 7);
    return wizard.Finish();
  };
  SetSiteWindows(w);
  ASSERT_EQ(ManualWizard(), 1);
  EXPECT_EQ(altitudePage[2], "Topography adjusted for 500m range");
  EXPECT_EQ(altitudePage[3], "around site location NY342151");
  const TSiteRecord& site = Engine().CurrentSite;
  EXPECT_EQ(site.SiteID, "NY342151");
  EXPECT_EQ(site.SiteAlt, 632.0f);
  EXPECT_EQ(site.BaseV, built.BaseV);
  EXPECT_EQ(site.CrestHt, built.CrestHt);
  EXPECT_EQ(site.BaseAlt, built.BaseAlt);
  EXPECT_EQ(site.Fetches, built.Fetches);
}

}  // namespace
