// The flat library's exports, called in-process: the start state, the
// index and distance checks, the texts at the boundary, the computed
// exports, the wizard choice, the reports and the windows, and the platform
// the library makes its own windows on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <clocale>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/ui_services.h"
#include "tests/support/edited_sites.h"
#include "tests/support/map_choice.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/site_roads.h"
#include "tests/support/test_env.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/ngr.h"
#include "windengine/numbers.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/quickreport.h"
#include "windengine/roughness.h"
#include "windengine/siteops.h"
#include "windengine/ui/TPanel2F.h"
#include "windengine/ui/TQuickRep2F.h"
#include "windengine/ui/TRTFRep2F.h"
#include "windengine/ui/pickerdialogs.h"
#include "windlib/aerix30.h"
#include "windlib/desktop.h"
#include "windlib/library.h"
#include "windlib/widestring.h"

namespace {

using namespace windengine;

// A wide string held for one call.
struct W {
  explicit W(const std::string& utf8) : s(windlib::ToWide(utf8)) {}
  ~W() { A30_SysFreeString(s); }
  operator const A30_WCHAR*() const { return s; }  // NOLINT
  A30_BSTR s;
};

std::string Read(void (*get)(A30_BSTR*)) {
  A30_BSTR s = nullptr;
  get(&s);
  std::string text = windlib::FromWide(s);
  A30_SysFreeString(s);
  return text;
}

// The library freshly loaded over a linked copy of the sample data, its
// boxes scripted.
class Aerix30Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = testenv::TempDir() + "/aerix30_" + info->name() + "/";
    std::filesystem::create_directories(folder);
    testenv::LinkSampleEngineData(folder);
    ::setenv("AERIX_DATA_DIR", folder.c_str(), 1);
    platform::SetUi(&ui);
    windlib::ResetLibrary();
    windlib::Start();
    SetSiteWindows({});
    SetRoughnessWindow({});  // no pauses to look at
  }
  void TearDown() override {
    SetSiteWindows({});
    SetErrorLog(nullptr);
    platform::SetUi(nullptr);
    windlib::ResetLibrary();
    ::unsetenv("AERIX_DATA_DIR");
  }
  // Reports as boxes, so each one is in ui.shown.
  void Boxes() {
    A30_setErrorMode(2);
    ui.shown.clear();
  }
  // NY342151 built from the national data, reports as boxes; its file
  // saved as built.Kwo.
  std::string BuiltSiteFile() {
    Boxes();
    A30_setSiteID(W("NY342151"));
    A30_setAutoSite(1);
    EXPECT_EQ(A30_GBSite(), 1);
    const std::string built = folder + "built.Kwo";
    EXPECT_EQ(A30_WriteKwo(W(built)), 1);
    return built;
  }
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& s : ui.shown) said.push_back(s.prompt);
    return said;
  }
  platform::ScriptedUi ui;
  std::string folder;
};

TEST_F(Aerix30Test, StartsAsTheLibraryIsLoaded) {
  EXPECT_EQ(Read(&A30_Version), "3.0.7");
  EXPECT_EQ(A30_getENukV(), 26.5f);
  EXPECT_EQ(A30_getBaseV(), 25.0f);
  EXPECT_EQ(Read(&A30_getSiteID), "SV000000");
  EXPECT_EQ(Read(&A30_getTitle), "Default site");
  EXPECT_EQ(A30_getTick(), 0);
  EXPECT_EQ(A30_getAutoWizard(), 0);
  EXPECT_EQ(A30_getAutoSite(), 0);
  EXPECT_EQ(A30_getBrowseMap(), 0);
  EXPECT_EQ(A30_getUKSd(), 1);
  EXPECT_EQ(A30_getObstructions(), 1);
  EXPECT_EQ(A30_getDGMode(), 0);
  EXPECT_EQ(A30_getSeason(), 0);
  EXPECT_EQ(A30_Height(), 0.0f);
  EXPECT_EQ(A30_BSMean(0), 0.0f);
  EXPECT_EQ(A30_BSStdCa(), 1.0f);  // no calculation yet: diagonal 0
  EXPECT_EQ(Engine().ErrorSinkMode, 0);
  EXPECT_EQ(Read(&A30_DataPath), folder);
  EXPECT_EQ(QuickReportState().QRHeight, 10.0f);
  EXPECT_EQ(QuickReportState().QRDiagonal, 5.0f);
}

TEST_F(Aerix30Test, IndicesOutsideTheirRangesAreRefusedAndSaid) {
  Boxes();
  struct Case {
    const char* name;
    std::function<double()> call;  // the getter's answer, or NAN for a setter
    double failure;
  };
  const Case cases[] = {
      {"A30_getBaseAlt", [] { return A30_getBaseAlt(12); }, -999},
      {"A30_getObsSep", [] { return A30_getObsSep(-1); }, -999},
      {"A30_BSMean", [] { return A30_BSMean(12); }, -999},
      {"A30_Sd", [] { return A30_Sd(-1); }, -999},
      {"A30_Duration", [] { return A30_Duration(12); }, -999},
      {"A30_BSHybCa", [] { return A30_BSHybCa(12); }, -999},
      {"A30_DGSx", [] { return A30_DGSx(12); }, -999},
      {"A30_getToSea", [] { return A30_getToSea(12); }, -999},
      {"A30_getCat", [] { return A30_getCat(0, 20); }, 255},
      {"A30_getFetch", [] { return A30_getFetch(12, 0); }, -999},
      {"A30_FetchBeforeSea", [] { return A30_FetchBeforeSea(-1); }, 255},
      {"A30_setCrestX", [] { return A30_setCrestX(12, 5), NAN; }, NAN},
      {"A30_setCat", [] { return A30_setCat(0, -1, 3), NAN; }, NAN},
      {"A30_setFetch", [] { return A30_setFetch(0, 20, 3), NAN; }, NAN},
      {"A30_setToSea", [] { return A30_setToSea(12, 3), NAN; }, NAN},
  };
  const TSiteRecord before = Engine().CurrentSite;
  const TCalcOptions options = Engine().EngineOptions;
  for (const Case& c : cases) {
    ui.shown.clear();
    const double got = c.call();
    if (!std::isnan(c.failure)) {
      EXPECT_EQ(got, c.failure) << c.name;
    }
    ASSERT_EQ(Said().size(), 1u) << c.name;
    EXPECT_EQ(Said()[0], std::string(c.name) + ": index out of range (902)");
  }
  EXPECT_EQ(Engine().CurrentSite, before);
  EXPECT_EQ(Engine().EngineOptions, options);
  // In range they read and write.
  A30_setSeason(5);
  A30_setStartMonth(11);
  A30_setTopog(2);
  A30_setCat(11, 19, 4);
  EXPECT_EQ(A30_getSeason(), 5);
  EXPECT_EQ(A30_getStartMonth(), 11);
  EXPECT_EQ(A30_getTopog(), 2);
  EXPECT_EQ(A30_getCat(11, 19), 4);
}

// Every value the engine cannot use, refused and said with what is wrong,
// and what reads back after it.
TEST_F(Aerix30Test, ValuesRefusedWithTheirMessageAndWhatReadsBack) {
  Boxes();
  const float inf = INFINITY, nan = NAN;
  struct Case {
    const char* input;
    std::function<void()> call;
    std::string message;
    std::function<double()> readBack;
    double expected;
  };
  // On the default site: sector 5 is 1 km of country before the sea, no town,
  // and every sector's terrain ends 200 km out.
  const Case cases[] = {
      {"setENukV(inf)", [&] { A30_setENukV(inf); }, "A30_setENukV: value not a finite number (902)",
       [] { return A30_getENukV(); }, 26.5},
      {"setBaseV(NaN)", [&] { A30_setBaseV(nan); }, "A30_setBaseV: value not a finite number (902)",
       [] { return A30_getBaseV(); }, 25},
      {"setRisk(-inf)", [&] { A30_setRisk(-inf); }, "A30_setRisk: value not a finite number (902)",
       [] { return A30_getRisk(); }, 0.02},
      {"SetSiteAlt(NaN)", [&] { EXPECT_EQ(A30_SetSiteAlt(nan), 0); }, "A30_SetSiteAlt: altitude not a finite number (902)",
       [] { return A30_getSiteAlt() + A30_getCrestX(0); }, 0},
      {"setObsHt(3, NaN)", [&] { A30_setObsHt(3, nan); }, "A30_setObsHt: value not a finite number (902)",
       [] { return A30_getObsHt(3); }, 0},
      {"setObsSep(3, inf)", [&] { A30_setObsSep(3, inf); }, "A30_setObsSep: value not a finite number (902)",
       [] { return A30_getObsSep(3); }, 100},
      {"setCrestHt(0, NaN)", [&] { A30_setCrestHt(0, nan); }, "A30_setCrestHt: value not a finite number (902)",
       [] { return A30_getCrestHt(0); }, 0},
      {"setBaseAlt(4, inf)", [&] { A30_setBaseAlt(4, inf); }, "A30_setBaseAlt: value not a finite number (902)",
       [] { return A30_getBaseAlt(4); }, 0},
      {"setCrestX(4, NaN)", [&] { A30_setCrestX(4, nan); }, "A30_setCrestX: value not a finite number (902)",
       [] { return A30_getCrestX(4); }, 0},
      {"setUpwLen(4, -inf)", [&] { A30_setUpwLen(4, -inf); }, "A30_setUpwLen: value not a finite number (902)",
       [] { return A30_getUpwLen(4); }, 1000},
      {"setDnwLen(4, NaN)", [&] { A30_setDnwLen(4, nan); }, "A30_setDnwLen: value not a finite number (902)",
       [] { return A30_getDnwLen(4); }, 1000},
      {"setFetch(2, 1, NaN)", [&] { A30_setFetch(2, 1, nan); }, "A30_setFetch: fetch not a finite number (902)",
       [] { return A30_getFetch(2, 1); }, 200},
      {"setSaMax(NaN)", [&] { A30_setSaMax(nan); }, "A30_setSaMax: value not a finite number (902)",
       [] { return A30_getSaMax(); }, 1.01},
      {"setSaMin(-inf)", [&] { A30_setSaMin(-inf); }, "A30_setSaMin: value not a finite number (902)",
       [] { return A30_getSaMin(); }, 0.95},
      {"setToSea(5, NaN)", [&] { A30_setToSea(5, nan); }, "A30_setToSea: distance not a finite number (902)",
       [] { return A30_getToSea(5); }, 1},
      {"setToSea(5, -2)", [&] { A30_setToSea(5, -2); }, "A30_setToSea: distance must be 0 to 200 km (902)",
       [] { return A30_getToSea(5); }, 1},
      {"setInTown(6, inf)", [&] { A30_setInTown(6, inf); }, "A30_setInTown: distance not a finite number (902)",
       [] { return A30_getInTown(6); }, 0},
      {"setInTown(6, 500)", [&] { A30_setInTown(6, 500); }, "A30_setInTown: distance must be 0 to 200 km (902)",
       [] { return A30_getInTown(6); }, 0},
      {"setToSea(7, 200)", [&] { A30_setToSea(7, 200); }, "A30_setToSea: distance not inside the sector's terrain (902)",
       [] { return A30_getToSea(7); }, 1},
      {"Calculate(NaN, 5)", [&] { EXPECT_EQ(A30_Calculate(nan, 5), 0); }, "A30_Calculate: height not a finite number (902)",
       [] { return A30_Height(); }, 0},
      {"Calculate(10, inf)", [&] { EXPECT_EQ(A30_Calculate(10, inf), 0); },
       "A30_Calculate: diagonal not a finite number (902)", [] { return A30_Diagonal(); }, 0},
      {"setSeason(9)", [&] { A30_setSeason(9); }, "A30_setSeason: value out of range (902)",
       [] { return A30_getSeason(); }, 0},
      {"setTopog(5)", [&] { A30_setTopog(5); }, "A30_setTopog: value out of range (902)", [] { return A30_getTopog(); }, 0},
      {"setStartMonth(12)", [&] { A30_setStartMonth(12); }, "A30_setStartMonth: value out of range (902)",
       [] { return A30_getStartMonth(); }, 0},
  };
  const TSiteRecord before = Engine().CurrentSite;
  for (const Case& c : cases) {
    ui.shown.clear();
    c.call();
    EXPECT_EQ(Said(), std::vector<std::string>{c.message}) << c.input;
    EXPECT_NEAR(c.readBack(), c.expected, 1e-6) << c.input;
  }
  EXPECT_EQ(Engine().CurrentSite, before);
  // Just inside: a distance short of the terrain's end is taken.
  A30_setToSea(7, 199);
  EXPECT_NEAR(A30_getToSea(7), 199, 1e-4);
}

// Every setter of a site value against the limits of the site editor, the
// site file and the calculation: the largest single and just past it
// (infinity), 1e38, an absurd value, -1, and each limit and one step of
// its last shown decimal beyond it. A refused value is said with the range
// and code 902 and leaves the site as it was, which still saves, loads back
// and calculates as it did; a taken one reads back as given, and the site
// saves, loads back and calculates as it was, or, where it would not load
// again (fetches out of order), its write fails named.
TEST_F(Aerix30Test, SettersRefuseWhatTheSiteEditorRefuses) {
  Boxes();
  using siteroads::Kind;
  using siteroads::Tries;
  using siteroads::Try;
  struct Setter {
    const char* name;
    std::function<void(float)> set;
    std::function<float()> get;
    const char* refusal;  // the message after the name; "" for none
    std::vector<Try> tries;
  };
  const auto with = [](Kind kind, std::vector<Try> more) {
    std::vector<Try> tries = Tries(kind);
    tries.insert(tries.end(), more.begin(), more.end());
    return tries;
  };
  const char* const speed = "value must be 0 to 999.9 m/s";
  const char* const distance = "distance must be 0 to 200 km";
  // The default site: sea from 1 km out in every sector, no town, the
  // terrain ending 200 km out, no hill.
  const Setter setters[] = {
      {"A30_setBaseV", A30_setBaseV, A30_getBaseV, speed, Tries(Kind::Speed)},
      {"A30_setENukV", A30_setENukV, A30_getENukV, speed, Tries(Kind::Speed)},
      {"A30_setRisk", A30_setRisk, A30_getRisk, "value must be above 0 and below 1", Tries(Kind::Risk)},
      {"A30_SetSiteAlt", [](float v) { A30_SetSiteAlt(v); }, A30_getSiteAlt, "altitude must be 0 to 99999.9 m",
       Tries(Kind::SiteAltitude)},
      {"A30_setObsHt", [](float v) { A30_setObsHt(3, v); }, [] { return A30_getObsHt(3); }, "value must be 0 to 999.99 m",
       Tries(Kind::ObstructionHeight)},
      {"A30_setObsSep", [](float v) { A30_setObsSep(3, v); }, [] { return A30_getObsSep(3); },
       "value must be above 0 and at most 9999.9 m", Tries(Kind::ObstructionSpacing)},
      {"A30_setToSea", [](float v) { A30_setToSea(5, v); }, [] { return A30_getToSea(5); }, distance,
       with(Kind::Distance, {{199.99f, true}})},
      {"A30_setInTown", [](float v) { A30_setInTown(6, v); }, [] { return A30_getInTown(6); }, distance,
       with(Kind::Distance, {{0.5f, true}})},
      // A base altitude up to the site altitude's limit, and below the sea
      // down to the lowest ground the terrain data hold (a real site).
      {"A30_setBaseAlt", [](float v) { A30_setBaseAlt(4, v); }, [] { return A30_getBaseAlt(4); },
       "value must be -1000 to 99999.9 m", Tries(Kind::BaseAltitude)},
      // A fetch from 0 (what a short list leaves past the far field) to the
      // editor's 200 km, whatever the order of the sector.
      {"A30_setFetch", [](float v) { A30_setFetch(2, 1, v); }, [] { return A30_getFetch(2, 1); },
       "fetch must be 0 to 200 km", Tries(Kind::Fetch)},
      // The hill as the terrain analysis gives it and the calculation takes
      // it: no negative crest or downwind slope, an upwind slope above 0,
      // each as long as a single holds; the site position anywhere.
      {"A30_setCrestHt", [](float v) { A30_setCrestHt(4, v); }, [] { return A30_getCrestHt(4); },
       "value must be at least 0 m", Tries(Kind::NotNegative)},
      {"A30_setUpwLen", [](float v) { A30_setUpwLen(4, v); }, [] { return A30_getUpwLen(4); },
       "value must be above 0 m", Tries(Kind::Upwind)},
      {"A30_setDnwLen", [](float v) { A30_setDnwLen(4, v); }, [] { return A30_getDnwLen(4); },
       "value must be at least 0 m", Tries(Kind::NotNegative)},
      {"A30_setCrestX", [](float v) { A30_setCrestX(4, v); }, [] { return A30_getCrestX(4); }, "",
       Tries(Kind::Position)},
  };
  const std::string path = folder + "setter.Kwo";
  const float past = std::numeric_limits<float>::infinity();  // a single just past the largest
  for (const Setter& setter : setters) {
    std::vector<Try> tries = setter.tries;
    tries.insert(tries.end(), {{past, false}, {-past, false}});
    // Past the largest single every setter refuses, naming the value.
    const std::string refusal = setter.refusal;
    const std::string infinite = (refusal.empty() ? "value" : refusal.substr(0, refusal.find(" must"))) +
                                 " not a finite number";
    for (const Try& t : tries) {
      SCOPED_TRACE(std::string(setter.name) + "(" + std::to_string(t.value) + ")");
      A30_DefaultSite();
      for (int i = 0; i < 12; ++i) SectorDistances(Engine().CurrentDistances, Engine().CurrentSite, i);
      const float before = setter.get();
      const TSiteRecord site = Engine().CurrentSite;
      ui.shown.clear();
      setter.set(float(t.value));
      EXPECT_EQ(siteroads::NonFinite(Engine().CurrentSite), "");
      if (!t.taken) {
        EXPECT_EQ(Said(), std::vector<std::string>{std::string(setter.name) + ": " +
                                                   (std::isinf(t.value) ? infinite : refusal) + " (902)"});
        EXPECT_EQ(setter.get(), before);
        EXPECT_EQ(Engine().CurrentSite, site);
        // The site refused a value is still one to save.
        siteroads::ExpectSavedLoadedAndCalculatedAlike(path, [this] { return Said(); });
        continue;
      }
      EXPECT_TRUE(Said().empty());
      EXPECT_NEAR(setter.get(), t.value, std::abs(t.value) * 1e-6);
      if (!ValidateSite(Engine().CurrentSite)) {
        // A fetch below the one before it: the site would not load again.
        std::filesystem::remove(path);
        EXPECT_EQ(A30_WriteKwo(W(path)), 0);
        ASSERT_EQ(Said().size(), 1u);
        EXPECT_EQ(Said()[0].rfind("WriteArx : Exception [Fetches] 2=\"1," + FormatReal(t.value), 0), 0u) << Said()[0];
        EXPECT_NE(Said()[0].find("\": \"" + FormatReal(t.value) + "\" is below the fetch before it ("),
                  std::string::npos)
            << Said()[0];
        EXPECT_FALSE(std::filesystem::exists(path));
        continue;
      }
      siteroads::ExpectSavedLoadedAndCalculatedAlike(path, [this] { return Said(); });
    }
  }
  // The terrain of the default site ends at 200 km, so no distance reaches
  // that far (the editor's 200 is a distance the terrain cannot take).
  ui.shown.clear();
  A30_setToSea(7, 200);
  EXPECT_EQ(Said(), std::vector<std::string>{"A30_setToSea: distance not inside the sector's terrain (902)"});
  EXPECT_EQ(A30_SetSiteAlt(100000.0f), 0);
  EXPECT_EQ(A30_SetSiteAlt(99999.9f), 1);
}

// Every value at the edge of its limits still calculates; a base altitude
// past them is refused by its setter, and a topography file's altitude
// factors of 3.4e35, which would carry the speeds past what a single holds,
// fail the calculation named. The last results stay.
TEST_F(Aerix30Test, CalculationAtTheEdgeOfTheLimits) {
  Boxes();
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const float gust = A30_BSGust(3);
  // Every value at the edge of its limits still calculates.
  A30_setBaseV(999.9f);
  A30_setENukV(999.9f);
  ASSERT_EQ(A30_SetSiteAlt(99999.9f), 1);
  for (int i = 0; i < 12; ++i) {
    A30_setCrestHt(i, 1);
    A30_setBaseAlt(i, 99999.9f);
  }
  A30_setUnits(1);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  EXPECT_TRUE(std::isfinite(A30_BSStdVal()));
  A30_setUnits(0);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const float edge = A30_BSGust(3);
  ui.shown.clear();
  A30_setBaseAlt(3, 3.4e38f);
  EXPECT_EQ(A30_getBaseAlt(3), 99999.9f);
  // Altitude factors 3.4e35 in every sector, increments 0 at every height.
  std::string text = "Topography factors\n\n\nSA";
  for (int i = 0; i < 12; ++i) text += " 3.4e35";
  text += "\nz Sh\n1 0 0 0 0 0 0 0 0 0 0 0 0\n100 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::string path = testenv::TempDir() + "/huge.shf";  // at most 40 characters
  std::ofstream(path) << text;
  ASSERT_EQ(A30_setSHF(W(path)), 1);
  A30_setTopog(1);
  EXPECT_EQ(A30_Calculate(10, 5), 0);
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "A30_setBaseAlt: value must be -1000 to 99999.9 m (902)",
                        "BuildFullParams : Altitude factor of sector 0 in " + path +
                            " is 3.4e+35 - must be at most 100.9999 (101)",
                        "ArxCalculate: Failed to build full parameters (101)"}));
  EXPECT_EQ(A30_BSGust(3), edge);
  EXPECT_NE(edge, gust);
}

// A hill no ground has, put through the setters on a built site: each of
// its values the calculation would refuse is refused and said, the rest
// taken. Held by a site set some other way, it fails the calculation
// named; the last results stay. A hill as the terrain analysis gives it (an
// upwind slope under a metre, no downwind slope) is taken and calculates.
TEST_F(Aerix30Test, HillsNoGroundHasAreRefusedByTheSetters) {
  BuiltSiteFile();
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const TWindResults results = Engine().Results;
  const TSiteRecord built = Engine().CurrentSite;
  const auto put = [](float crest, float position, float upwind, float downwind) {
    for (int i = 0; i < 12; ++i) {
      A30_setCrestHt(i, crest);
      A30_setCrestX(i, position);
      A30_setUpwLen(i, upwind);
      A30_setDnwLen(i, downwind);
    }
  };
  // The same hill in every sector, as a site set some other way holds it.
  const auto place = [](float crest, float position, float upwind, float downwind) {
    TSiteRecord& site = Engine().CurrentSite;
    site.CrestHt.fill(crest);
    site.CrestX.fill(position);
    site.UpwLen.fill(upwind);
    site.DnwLen.fill(downwind);
  };
  for (const editedsites::BadHill& hill : editedsites::BadHills()) {
    SCOPED_TRACE(hill.said);
    Engine().CurrentSite = built;
    ui.shown.clear();
    put(hill.crest, hill.position, hill.upwind, hill.downwind);
    TSiteRecord kept = built;
    std::vector<std::string> said;
    for (int i = 0; i < 12; ++i) {
      if (hill.crest >= 0) kept.CrestHt[i] = hill.crest;
      else said.push_back("A30_setCrestHt: value must be at least 0 m (902)");
      kept.CrestX[i] = hill.position;
      if (hill.upwind > 0) kept.UpwLen[i] = hill.upwind;
      else said.push_back("A30_setUpwLen: value must be above 0 m (902)");
      if (hill.downwind >= 0) kept.DnwLen[i] = hill.downwind;
      else said.push_back("A30_setDnwLen: value must be at least 0 m (902)");
    }
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(Said(), said);
    EXPECT_EQ(Engine().CurrentSite, kept);

    Engine().CurrentSite = built;
    place(hill.crest, hill.position, hill.upwind, hill.downwind);
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 0);
    EXPECT_EQ(Said(), std::vector<std::string>{hill.said});
    EXPECT_TRUE(Engine().Results == results);
    EXPECT_EQ(A30_getCrestHt(0), hill.crest);
  }
  Engine().CurrentSite = built;
  put(12, 30, 0.78f, 0);
  ui.shown.clear();
  EXPECT_EQ(A30_Calculate(10, 5), 1);
  EXPECT_TRUE(Said().empty());

  // Hill values nothing reads, held by a site set some other way, stop
  // nothing: with topography off the same hills calculate the gusts of the
  // site without them, and so do slopes of 0 and -1 under a crest of 0 (no
  // hill) in the internal mode.
  const auto gusts = [] {
    std::vector<float> g;
    for (int i = 0; i < 12; ++i) g.push_back(A30_BSGust(i)), g.push_back(A30_ENGust(i));
    return g;
  };
  const std::vector<std::pair<int, std::vector<float>>> unread = {{2, {-1000, 100, 5, 100}}, {2, {10, 100, 0, -1}},
                                                                  {2, {10, 100, -0.1f, 100}}, {0, {0, 100, 0, -1}},
                                                                  {0, {0, 0, -5, 0}}};
  for (const auto& [mode, hill] : unread) {
    SCOPED_TRACE("mode " + std::to_string(mode) + " crest " + std::to_string(hill[0]) + " upwind " +
                 std::to_string(hill[2]) + " downwind " + std::to_string(hill[3]));
    Engine().CurrentSite = built;
    A30_setTopog(mode);
    put(0, 0, 1000, 1000);
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    const std::vector<float> sound = gusts();
    place(hill[0], hill[1], hill[2], hill[3]);
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_TRUE(Said().empty()) << Said().front();
    EXPECT_EQ(gusts(), sound);
  }
  A30_setTopog(0);
}

// A topography-factor file stands in for the hill: an altitude factor
// below 1 is the sea's, and gives the gusts of factors of 1; a sound file
// calculates as before (the gusts rise with its factors); one above the
// factor of the highest altitude, an increment outside 0 to 0.6 or a value
// that is no number fails named, the last results kept.
TEST_F(Aerix30Test, TopographyFactorFilesGiveOnlyFactorsASiteCanHave) {
  Boxes();
  const std::string path = testenv::TempDir() + "/a30.shf";  // at most 40 characters
  const auto writeLine = [&](const std::string& saLine, const std::string& sh) {
    std::string text = "Topography factors\n\n\n" + saLine;
    for (const char* z : {"\nz Sh\n1", "\n100"})
      for (int i = -1; i < 12; ++i) text += i < 0 ? std::string(z) : " " + sh;
    std::ofstream(path) << text << "\n";
    EXPECT_EQ(A30_setSHF(W(path)), 1);
  };
  const auto saLine = [](const std::string& sa, int values) {
    std::string line = "SA";
    for (int i = 0; i < values; ++i) line += " " + sa;
    return line;
  };
  const auto write = [&](const std::string& sa, const std::string& sh) { writeLine(saLine(sa, 12), sh); };
  A30_setTopog(1);
  auto gusts = [] {
    std::vector<float> g;
    for (int i = 0; i < 12; ++i) g.push_back(A30_BSGust(i)), g.push_back(A30_ENGust(i));
    return g;
  };
  write("1", "0.1");
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const std::vector<float> sea = gusts();
  const TWindResults results = Engine().Results;
  for (const char* sa : {"0.001", "0", "0.999"}) {
    SCOPED_TRACE(sa);
    write(sa, "0.1");
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_EQ(gusts(), sea);
  }
  write("1.05", "0.1");
  EXPECT_EQ(A30_Calculate(10, 5), 1);
  const std::vector<float> higher = gusts();
  for (std::size_t k = 0; k < sea.size(); k += 2) EXPECT_FLOAT_EQ(higher[k], 1.05f * sea[k]) << k;
  EXPECT_TRUE(Said().empty()) << Said().front();

  // A line short of its twelve factors gives none of them: the site
  // altitude's factor everywhere, said, not the sea's for the missing.
  ASSERT_EQ(A30_SetSiteAlt(300), 1);
  char siteSa[32];
  std::snprintf(siteSa, sizeof siteSa, "%.6f", 1 + 0.001 * double(A30_getSiteAlt()));
  write(siteSa, "0.1");
  EXPECT_EQ(A30_Calculate(10, 5), 1);
  const std::vector<float> atSiteAltitude = gusts();
  for (const std::string& shortLine : {saLine("", 0), saLine("1.3", 1), saLine(siteSa, 11)}) {
    writeLine(shortLine, "0.1");
    SCOPED_TRACE(shortLine);
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_EQ(Said(), (std::vector<std::string>{"BuildFullParams: Bad read of altitudes in" + path + " (101)",
                                                "BuildFullParams : Reverting to site altitude (101)"}));
    const std::vector<float> g = gusts();
    for (std::size_t k = 0; k < g.size(); ++k) EXPECT_FLOAT_EQ(g[k], atSiteAltitude[k]) << k;
  }
  ui.shown.clear();
  Engine().Results = results;
  const struct {
    const char* sa;
    const char* sh;
    std::string said;
  } refused[] = {
      {"1000", "0.1", "BuildFullParams : Altitude factor of sector 0 in " + path + " is 1000 - must be at most 100.9999 (101)"},
      {"1e30", "0.1", "BuildFullParams : Altitude factor of sector 0 in " + path + " is 1e+30 - must be at most 100.9999 (101)"},
      {"x", "0.1", "BuildFullParams : Altitude factor of sector 0 in " + path + " is x - not a number (101)"},
      {"-1", "0.1", "BuildFullParams : Altitude factor of sector 0 in " + path + " is -1 - must be at least 0 (101)"},
      {"1", "100", "SetSh: Topographic increment of sector 0 in " + path + " is 100 - must be at most 0.6 (104)"},
      {"1", "-5", "SetSh: Topographic increment of sector 0 in " + path + " is -5 - must be at least 0 (104)"},
      {"1", "nan", "SetSh: Topographic increment of sector 0 in " + path + " is nan - not a number (104)"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.sa) + " " + r.sh);
    write(r.sa, r.sh);
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 0);
    std::vector<std::string> said{r.said};
    if (r.said.starts_with("BuildFullParams")) said.push_back("ArxCalculate: Failed to build full parameters (101)");
    EXPECT_EQ(Said(), said);
    EXPECT_TRUE(Engine().Results == results);
  }
}

// Topography-factor files are read to 255 characters a line. A factor the
// cut shortens is none: a twelfth "SA" value "1.30" cut to "1." gives the
// site altitude's factor in every sector, said, not the sea's to sector 11;
// a data row cut inside a value gives every sector that reads it the
// largest increment, said. A value ending on the 255th character, and a
// cut between values, read as they always did.
TEST_F(Aerix30Test, TopographyFactorValuesCutAtTheLineLimitAreNoValues) {
  Boxes();
  const std::string path = testenv::TempDir() + "/a30cut.shf";  // at most 40 characters
  // `head`, then blanks so that `last` ends on character 255, then what the
  // cut leaves off.
  const auto ending = [](const std::string& head, const std::string& last, const std::string& after) {
    return head + std::string(255 - head.size() - last.size(), ' ') + last + after;
  };
  const auto values = [](std::string head, const std::string& v, int n) {
    for (int i = 0; i < n; ++i) head += " " + v;
    return head;
  };
  std::string row1 = values("1", "0.1", 12);
  const auto write = [&](const std::string& saLine, const std::string& row100) {
    std::ofstream(path) << "Topography factors\n\n\n" << saLine << "\nz Sh\n" << row1 << "\n" << row100 << "\n";
    EXPECT_EQ(A30_setSHF(W(path)), 1);
  };
  const auto gusts = [] {
    std::vector<float> g;
    for (int i = 0; i < 12; ++i) g.push_back(A30_BSGust(i)), g.push_back(A30_ENGust(i));
    return g;
  };
  A30_setTopog(1);
  ASSERT_EQ(A30_SetSiteAlt(100), 1);  // the site altitude's factor 1.1
  const std::string row100 = values("100", "0.1", 12);
  write(values("SA", "1", 12), row100);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const std::vector<float> sea = gusts();
  ASSERT_TRUE(Said().empty()) << Said().front();

  // Eleven factors of 1.05 and a twelfth of 1.30 ending on the 255th
  // character: whole, with the line's end, a blank or a tab after it.
  const std::string eleven = values("SA", "1.05", 11);
  for (const std::string& after : {std::string(), std::string(" 9.99"), std::string("\t9")}) {
    SCOPED_TRACE("after the 255th: \"" + after + "\"");
    write(ending(eleven, "1.30", after), row100);
    ui.shown.clear();
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_TRUE(Said().empty()) << Said().front();
    const std::vector<float> g = gusts();
    for (std::size_t k = 0; k < 22; k += 2) EXPECT_FLOAT_EQ(g[k], 1.05f * sea[k]) << k;
    EXPECT_FLOAT_EQ(g[22], 1.3f * sea[22]);
  }
  // "1.30" cut to "1.", or "1.305" to "1.30": no twelfth factor.
  for (const auto& [last, after] : {std::pair<const char*, const char*>{"1.", "30"}, {"1.30", "5"}}) {
    SCOPED_TRACE(std::string(last) + "|" + after);
    write(ending(eleven, last, after), row100);
    ui.shown.clear();
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_EQ(Said(), (std::vector<std::string>{"BuildFullParams: Bad read of altitudes in" + path + " (101)",
                                                "BuildFullParams : Reverting to site altitude (101)"}));
    const std::vector<float> g = gusts();
    for (std::size_t k = 0; k < g.size(); k += 2) EXPECT_FLOAT_EQ(g[k], 1.1f * sea[k]) << k;
  }

  // The 100-m row: the increment 0.6 in every sector is what a row cut
  // inside a value gives.
  row1 = values("1", "0.6", 12);
  write(values("SA", "1", 12), values("100", "0.6", 12));
  ui.shown.clear();
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const std::vector<float> largest = gusts();
  ASSERT_TRUE(Said().empty()) << Said().front();
  row1 = values("1", "0.1", 12);
  const std::string eleventh = values("100", "0.1", 11);
  // The sectors whose value the cut reached, from `reached` on, take the
  // largest increment with its messages; the others read their whole values.
  const struct {
    std::string row;
    int reached;  // -1: none
  } rows[] = {
      {ending(eleventh, "0.", "10"), 11},
      {ending(eleventh, "0.1", "5"), 11},
      {ending(eleventh, "0.10", ""), -1},
      {ending(eleventh, "0.10", " 0.9"), -1},
      {ending(values("100", "0.1", 12), "0.", "9"), -1},  // a fourteenth value cut
      // Cut between values: the twelfth wholly past the cut is lost as
      // much as one cut inside, the eleventh too where it lies past.
      {ending(eleventh, " ", "0.10"), 11},
      {ending(values("100", "0.1", 10), "0.10", " 0.10"), 11},
      {ending(values("100", "0.1", 10), " ", "0.10 0.10"), 10},
      {ending(values("100", "0.1", 3), " ", "0.10 0.10 0.10 0.10 0.10 0.10 0.10 0.10 0.10"), 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row.substr(250));
    write(values("SA", "1", 12), r.row);
    ui.shown.clear();
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    std::vector<std::string> said;
    const std::vector<float> g = gusts();
    for (int s = 0; s < 12; ++s) {
      ASSERT_EQ(Engine().Results.He[s], 10.0f);
      const bool lost = r.reached >= 0 && s >= r.reached;
      if (lost) {
        said.push_back("SetSh: Unable to interpolate He[" + std::to_string(s) + "] = 10.0 in " + path + " (104)");
        said.push_back("SetSh: Maximum value Sh=0.6 adopted (104)");
      }
      for (int k = 2 * s; k < 2 * s + 2; ++k) EXPECT_EQ(g[std::size_t(k)], (lost ? largest : sea)[std::size_t(k)]) << s;
    }
    EXPECT_EQ(Said(), said);
  }
  A30_setTopog(0);
}

// A site file whose number key holds a text that is no number, or a number
// no single holds (as the earlier editor saved a 39-digit entry), fails to
// load, named; the open site stays and calculates as before. In the
// internal topography mode such a hill read as the file's defaults would
// be a hill from nowhere. A key left empty keeps its default.
TEST_F(Aerix30Test, SiteFileValuesThatAreNoNumberFailNamedAndKeepTheOpenSite) {
  const std::string built = BuiltSiteFile();
  std::vector<editedsites::Edit> hill;
  for (const auto& [section, value] : {std::pair<const char*, const char*>{"Crest height", "20"},
                                       {"Site position", "0"},
                                       {"Upwind length", "200"},
                                       {"Downwind length", "500"}})
    for (const editedsites::Edit& e : editedsites::EverySector(section, value)) hill.push_back(e);
  const std::string hillFile = folder + "hill.Kwo";
  editedsites::EditSiteFile(built, hillFile, hill);
  A30_setTopog(0);
  ASSERT_EQ(A30_ReadKwo(W(hillFile)), 1);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const TSiteRecord open = Engine().CurrentSite;
  const TWindResults results = Engine().Results;
  ASSERT_EQ(open.UpwLen[3], 200.0f);
  const struct {
    editedsites::Edit edit;
    const char* why;
  } bad[] = {
      {{"Upwind length", "3", "inf"}, "is not a number"},
      {{"Crest height", "0", "inf"}, "is not a number"},
      {{"Crest height", "6", "abc"}, "is not a number"},
      {{"Downwind length", "11", "1e39"}, "is out of range"},
      {{"Upwind length", "9", "-1e39"}, "is out of range"},
      {{"Site position", "5", "nan"}, "is not a number"},
      {{"Site parameters", "SiteAlt", "abc"}, "is not a number"},
      {{"Site parameters", "BaseV", "1e39"}, "is out of range"},
      {{"Site parameters", "SiteHi", "12abc"}, "is not a number"},
      {{"Site parameters", "SiteLo", "1.5"}, "is not a whole number"},
      {{"Base altitude", "7", "-inf"}, "is not a number"},
      {{"Obstruction height", "2", "nan"}, "is not a number"},
  };
  const std::string path = folder + "edited.Kwo";
  for (const auto& b : bad) {
    const std::string named = "[" + b.edit.section + "] " + b.edit.key + "=\"" + b.edit.value + "\" " + b.why;
    SCOPED_TRACE(named);
    editedsites::EditSiteFile(hillFile, path, {b.edit});
    Boxes();
    EXPECT_EQ(A30_ReadKwo(W(path)), 0);
    EXPECT_EQ(Said(), std::vector<std::string>{"ReadKwo : Exception " + named + " (" +
                                               std::to_string(Engine().ErrorCode) + ")"});
    EXPECT_EQ(Engine().CurrentSite, open);
    ui.shown.clear();
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_TRUE(Engine().Results == results);
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
  // Empty, the key reads as its default, as a missing one does; the largest
  // numbers a single holds load.
  editedsites::EditSiteFile(hillFile, path, {{"Upwind length", "3", ""}, {"Site position", "4", "3.4e38"}});
  Boxes();
  ASSERT_EQ(A30_ReadKwo(W(path)), 1);
  EXPECT_TRUE(Said().empty()) << Said().front();
  EXPECT_EQ(A30_getUpwLen(3), 3000.0f);
  EXPECT_EQ(A30_getCrestX(4), 3.4e38f);
}

// A site file saved on the Fens before sites were put at sea level holds
// its highest ground as it was, a few metres below the sea: it calculates,
// with the gusts of the same site at sea level.
TEST_F(Aerix30Test, ASiteFileOnLandBelowTheSeaGivesTheSeaLevelGusts) {
  const std::string built = BuiltSiteFile();
  auto gusts = [&](const char* alt) {
    // No hill: the site altitude gives every sector's altitude factor.
    std::vector<editedsites::Edit> edits = editedsites::EverySector("Crest height", "0");
    edits.push_back({"Site parameters", "SiteAlt", alt});
    editedsites::EditSiteFile(built, folder + "fen.Kwo", edits);
    EXPECT_EQ(A30_ReadKwo(W(folder + "fen.Kwo")), 1);
    EXPECT_EQ(A30_getSiteAlt(), std::stof(alt));
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    std::vector<float> g;
    for (int i = 0; i < 12; ++i) g.push_back(A30_BSGust(i)), g.push_back(A30_ENGust(i)), g.push_back(A30_Sa(i));
    return g;
  };
  const std::vector<float> sea = gusts("0");
  for (std::size_t k = 2; k < sea.size(); k += 3) EXPECT_EQ(sea[k], 1.0f);
  EXPECT_EQ(gusts("-2.5"), sea);
  EXPECT_EQ(gusts("-1000"), sea);
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A built site's file edited by hand past the limits loads as before, and
// its calculation fails with the value named and keeps the last results;
// the loaded site reads back as the file holds it. The file as written
// calculates as the built site did.
TEST_F(Aerix30Test, EditedSiteFilesLoadAndTheirCalculationFailsNamed) {
  const std::string built = BuiltSiteFile();
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const TWindResults results = Engine().Results;
  ASSERT_EQ(A30_ReadKwo(W(built)), 1);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  EXPECT_TRUE(Engine().Results == results);
  EXPECT_TRUE(Said().empty());
  for (const editedsites::EditedSite& e : editedsites::PastTheLimits()) {
    SCOPED_TRACE(e.what);
    const std::string path = folder + "edited.Kwo";
    editedsites::EditSiteFile(built, path, e.edits);
    ASSERT_EQ(A30_ReadKwo(W(path)), 1);
    const TSiteRecord loaded = Engine().CurrentSite;
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 0);
    EXPECT_EQ(Said(), std::vector<std::string>{e.said});
    EXPECT_TRUE(Engine().Results == results);
    EXPECT_EQ(Engine().CurrentSite, loaded);
    EXPECT_EQ(Read(A30_getSiteID), "NY342151");
    EXPECT_EQ(A30_BSGust(3), results.BSGust[3]);
  }
}

// A crest on ground below the sea gives no value below the same crest's
// on a base at sea level, from a file or through the setters; at 40 m the
// gusts rise by its altitude factor 1.04.
TEST_F(Aerix30Test, CrestsBelowTheSeaGiveNoLessThanAtSeaLevel) {
  const std::string built = BuiltSiteFile();
  auto gusts = [] {
    std::vector<float> g;
    for (int i = 0; i < 12; ++i) g.push_back(A30_BSGust(i)), g.push_back(A30_ENGust(i));
    return g;
  };
  auto fromFile = [&](const char* base) {
    std::vector<editedsites::Edit> edits = editedsites::EverySector("Crest height", "10");
    for (const auto& e : editedsites::EverySector("Base altitude", base)) edits.push_back(e);
    editedsites::EditSiteFile(built, folder + "crest.Kwo", edits);
    EXPECT_EQ(A30_ReadKwo(W(folder + "crest.Kwo")), 1);
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    return gusts();
  };
  auto throughSetters = [&](float base) {
    EXPECT_EQ(A30_ReadKwo(W(built)), 1);
    for (int i = 0; i < 12; ++i) {
      A30_setCrestHt(i, 10);
      A30_setBaseAlt(i, base);
    }
    EXPECT_EQ(A30_Calculate(10, 5), 1);
    return gusts();
  };
  const std::vector<float> sea = fromFile("0");
  EXPECT_EQ(throughSetters(0), sea);
  const std::pair<const char*, float> below[] = {{"-0.5", -0.5f}, {"-500", -500.0f}, {"-999", -999.0f}};
  for (const auto& [text, base] : below) {
    SCOPED_TRACE(text);
    EXPECT_EQ(fromFile(text), sea);
    EXPECT_EQ(throughSetters(base), sea);
  }
  const std::vector<float> high = throughSetters(40);
  for (std::size_t k = 0; k < sea.size(); k += 2) EXPECT_FLOAT_EQ(high[k], 1.04f * sea[k]) << k;
  EXPECT_TRUE(Said().empty()) << Said().front();
}

TEST_F(Aerix30Test, TextsCrossTheBoundaryAsUtf16) {
  // Site texts keep what Windows-1252 holds, cut at their lengths.
  A30_setSiteID(W("tq301802abcd"));
  EXPECT_EQ(Read(&A30_getSiteID), "tq301802");
  A30_setTitle(W("Caf\u00E9 \u20AC5 \u03A9 \U0001F600"));
  EXPECT_EQ(Read(&A30_getTitle), "Caf\u00E9 \u20AC5 ? ?");
  A30_setTitle(W(std::string(300, 'x')));
  EXPECT_EQ(Read(&A30_getTitle).size(), 255u);
  // A path keeps every character, cut at 40; A30_setSHF checks it.
  const std::string path = "/tmp/\u03A9/" + std::string(40, 'p');
  A30_setShFile(W(path));
  EXPECT_EQ(Read(&A30_getShFile), "/tmp/\u03A9/" + std::string(33, 'p'));
  EXPECT_EQ(A30_setSHF(W(path)), 0);
  A30_setShFile(W("/no/such/file"));
  EXPECT_EQ(Read(&A30_getShFile), "/no/such/file");
  EXPECT_EQ(A30_setSHF(W("/no/such/file")), 0);
  EXPECT_EQ(A30_setSHF(W("")), 1);
  EXPECT_EQ(Read(&A30_getShFile), "");

  // The strings themselves: length, surrogate pairs, lone halves, NULL.
  const A30_WCHAR pair[] = {0x41, 0xD83D, 0xDE00, 0xDC00, 0};
  A30_BSTR s = A30_SysAllocString(pair);
  EXPECT_EQ(A30_SysStringLen(s), 4u);
  EXPECT_EQ(windlib::FromWide(s), "A\U0001F600\uFFFD");
  A30_SysFreeString(s);
  s = windlib::ToWide("\U0001F600\xC3");  // a cut-off UTF-8 sequence
  ASSERT_EQ(A30_SysStringLen(s), 3u);
  EXPECT_EQ(s[0], 0xD83D);
  EXPECT_EQ(s[2], 0xFFFD);
  EXPECT_EQ(s[3], 0);
  // A variable handed back frees what it held.
  A30_getSiteID(&s);
  EXPECT_EQ(windlib::FromWide(s), "tq301802");
  A30_getSiteID(&s);
  A30_SysFreeString(s);
  EXPECT_EQ(A30_SysAllocString(nullptr), nullptr);
  EXPECT_EQ(A30_SysStringLen(nullptr), 0u);
  A30_SysFreeString(nullptr);
  s = A30_SysAllocStringLen(nullptr, 3);
  EXPECT_EQ(A30_SysStringLen(s), 3u);
  EXPECT_EQ(s[0], 0);
  A30_SysFreeString(s);
  EXPECT_EQ(windlib::FromWide(nullptr), "");
}

// Only a site file loads: anything else is said and leaves the site whole.
TEST_F(Aerix30Test, ReadKwoRefusesWhatIsNoSite) {
  A30_setSiteID(W("NY342151"));
  A30_setTitle(W("Kept"));
  ASSERT_EQ(A30_WriteKwo(W(folder + "kept.Kwo")), 1);
  const TSiteRecord site = Engine().CurrentSite;
  std::filesystem::create_directories(folder + "folder.Kwo");
  std::ofstream(folder + "note.txt") << "Site visit on Tuesday\nbring the survey\n";
  std::ofstream(folder + "noise.Kwo", std::ios::binary) << std::string("\x8f\x00\xff[\x13=\x01\x02", 8);
  for (const std::string& path : {folder + "missing.Kwo", folder + "folder.Kwo", folder + "defaults.ini",
                                  folder + "note.txt", folder + "noise.Kwo"}) {
    Boxes();
    EXPECT_EQ(A30_ReadKwo(W(path)), 0) << path;
    ASSERT_EQ(ui.shown.size(), 1u) << path;
    EXPECT_EQ(ui.shown[0].prompt.rfind("ReadKwo : Exception  (", 0), 0u) << ui.shown[0].prompt;
    EXPECT_EQ(Engine().CurrentSite, site) << path;
  }
  Engine().CurrentSite = DefaultSite();
  Boxes();
  EXPECT_EQ(A30_ReadKwo(W(folder + "kept.Kwo")), 1);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(Engine().CurrentSite, site);
}

TEST_F(Aerix30Test, SiteAltitudePlacesAUniformHillsCrestDistance) {
  // The default site: uniform, no crest.
  A30_setCrestX(3, 40);
  A30_setCrestX(3, 0);
  EXPECT_EQ(A30_SetSiteAlt(55), 1);
  EXPECT_EQ(A30_getSiteAlt(), 55.0f);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(A30_getCrestX(i), 0.0f);

  // A hill rising 50 m from 100 m over 500 m: at 125 m, 250 m from the crest.
  for (int i = 0; i < 12; ++i) {
    A30_setBaseAlt(i, 100);
    A30_setCrestHt(i, 50);
    A30_setUpwLen(i, 500);
  }
  Engine().CurrentSite.SiteHi = 160;
  A30_SetSiteAlt(125);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(A30_getCrestX(i), 250.0f) << i;
  A30_SetSiteAlt(170);  // above the site's highest point
  for (int i = 0; i < 12; ++i) EXPECT_EQ(A30_getCrestX(i), 0.0f) << i;
  // One direction's downwind length apart: only the altitude changes.
  A30_SetSiteAlt(125);
  A30_setDnwLen(7, 900);
  A30_SetSiteAlt(140);
  EXPECT_EQ(A30_getSiteAlt(), 140.0f);
  EXPECT_EQ(A30_getCrestX(0), 250.0f);
}

// The site's place on a uniform hill as the altitude puts it: where it
// lies beyond any single (a slope of the largest single, or of 1e10 m under
// a crest of 1e-30 m) the altitude is refused, said, and the site kept;
// where only the singles on the way overflow (1e38 hills), the place is
// the one the hill gives. A site taken saves, loads back and calculates as
// it was.
TEST_F(Aerix30Test, SiteAltitudeRefusesAPlaceNoSingleHolds) {
  Boxes();
  const float largest = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    float crest, upwind, altitude;
    bool taken;
    float position;
  } cases[] = {
      {"a crest of 1 on the largest slope, 10 m up", 1, largest, 10, false, 0},
      {"a crest of 1e-30 on a 1e10 slope, 10 m up", 1e-30f, 1e10f, 10, false, 0},
      {"a crest of 1 on the largest slope, at its top", 1, largest, 1, true, 0},
      {"a crest of 1 on the largest slope, at its foot", 1, largest, 0, true, largest},
      {"a 1e38 hill on a 1e38 slope", 1e38f, 1e38f, 10, true, 1e38f},
      {"a 1e38 hill on the largest slope", 1e38f, largest, 10, true, largest},
      {"the largest hill on the largest slope", largest, largest, 10, true, largest},
      {"a hill rising 50 m over 500 m, at 125 m", 50, 500, 25, true, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    A30_DefaultSite();
    for (int i = 0; i < 12; ++i) {
      A30_setCrestHt(i, c.crest);
      A30_setUpwLen(i, c.upwind);
      A30_setDnwLen(i, 100);
    }
    Engine().CurrentSite.SiteHi = 1000;
    for (int i = 0; i < 12; ++i) SectorDistances(Engine().CurrentDistances, Engine().CurrentSite, i);
    const TSiteRecord before = Engine().CurrentSite;
    ui.shown.clear();
    EXPECT_EQ(A30_SetSiteAlt(c.altitude), c.taken ? 1 : 0);
    EXPECT_EQ(siteroads::NonFinite(Engine().CurrentSite), "");
    if (!c.taken) {
      const double exact = (double(c.crest) - c.altitude) * c.upwind / c.crest;
      EXPECT_EQ(Said(), std::vector<std::string>{"A30_SetSiteAlt: site position is " + BoxText("%g", exact) +
                                                 " m - must be finite (902)"});
      EXPECT_EQ(Engine().CurrentSite, before);
      continue;
    }
    EXPECT_TRUE(Said().empty());
    EXPECT_EQ(A30_getSiteAlt(), c.altitude);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(A30_getCrestX(i), c.position) << i;
    siteroads::ExpectSavedLoadedAndCalculatedAlike(folder + "hill.Kwo", [this] { return Said(); });
  }
}

// Fetches of a sector set out of order (5, 2, 9 km) are a site the reader
// refuses: the write fails saying which list, which value and why, and the
// file already saved stays as it was.
TEST_F(Aerix30Test, WriteOfFetchesOutOfOrderSaysWhyAndKeepsTheFile) {
  Boxes();
  const std::string path = folder + "order.Kwo";
  ASSERT_EQ(A30_WriteKwo(W(path)), 1);
  const std::string old = platform::ReadWholeFile(path);
  A30_setFetch(4, 0, 5);
  A30_setFetch(4, 1, 2);
  A30_setFetch(4, 2, 9);
  A30_setCat(4, 1, 3);
  ui.shown.clear();
  Engine().ErrorCode = 0;
  EXPECT_EQ(A30_WriteKwo(W(path)), 0);
  std::string list = "5,2,9";
  for (int k = 3; k < 20; ++k) list += ",200";
  EXPECT_EQ(Said(), std::vector<std::string>{"WriteArx : Exception [Fetches] 4=\"" + list +
                                             "\": \"2\" is below the fetch before it (0)"});
  EXPECT_EQ(platform::ReadWholeFile(path), old);
  // Put in order, the site is written and loads as it was set.
  A30_setFetch(4, 1, 7);
  ui.shown.clear();
  ASSERT_EQ(A30_WriteKwo(W(path)), 1);
  ASSERT_EQ(A30_ReadKwo(W(path)), 1);
  EXPECT_EQ(A30_getFetch(4, 1), 7.0f);
  EXPECT_TRUE(Said().empty());
}

// Through the setters of one sector, the values no site file holds or no
// calculation takes: a category above 5, a fetch below 0 or past 200 km, a
// crest below its base, an upwind slope of none and a downwind slope below
// 0. Each is refused and said, the site kept and still written; the sound
// values around them are stored as before, and the site they make saves,
// loads back as it was set and calculates.
TEST_F(Aerix30Test, SettersRefuseWhatTheSiteFileCannotHold) {
  Boxes();
  const std::string category = "A30_setCat: category must be 0 to 5 (902)";
  const std::string fetch = "A30_setFetch: fetch must be 0 to 200 km (902)";
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string said;  // "" when taken
  };
  const Case cases[] = {
      {"category 6", [] { A30_setCat(3, 0, 6); }, category},
      {"category 9", [] { A30_setCat(3, 0, 9); }, category},
      {"category 255", [] { A30_setCat(3, 0, 255); }, category},
      {"town in the first step", [] { A30_setCat(3, 0, 4); }, ""},
      {"city in the last step", [] { A30_setCat(3, 19, 5); }, ""},
      {"rough country in the second step", [] { A30_setCat(3, 1, 3); }, ""},
      {"fetch -1", [] { A30_setFetch(3, 0, -1); }, fetch},
      {"fetch -250", [] { A30_setFetch(3, 0, -250); }, fetch},
      {"fetch -1e38", [] { A30_setFetch(3, 0, -1e38f); }, fetch},
      {"fetch 250", [] { A30_setFetch(3, 1, 250); }, fetch},
      {"fetch 0.5 km", [] { A30_setFetch(3, 0, 0.5f); }, ""},
      {"fetch 199.9 km, the far field", [] { A30_setFetch(3, 1, 199.9f); }, ""},
      {"fetch 0 past the far field", [] { A30_setFetch(3, 2, 0); }, ""},
      {"crest -1", [] { A30_setCrestHt(3, -1); }, "A30_setCrestHt: value must be at least 0 m (902)"},
      {"upwind slope 0", [] { A30_setUpwLen(3, 0); }, "A30_setUpwLen: value must be above 0 m (902)"},
      {"upwind slope -1", [] { A30_setUpwLen(3, -1); }, "A30_setUpwLen: value must be above 0 m (902)"},
      {"downwind slope -1", [] { A30_setDnwLen(3, -1); }, "A30_setDnwLen: value must be at least 0 m (902)"},
      {"crest 12", [] { A30_setCrestHt(3, 12); }, ""},
      {"upwind slope 0.78", [] { A30_setUpwLen(3, 0.78f); }, ""},
      {"no downwind slope", [] { A30_setDnwLen(3, 0); }, ""},
  };
  const std::string path = folder + "cannot.Kwo";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSiteRecord before = Engine().CurrentSite;
    ui.shown.clear();
    c.set();
    if (c.said.empty()) {
      EXPECT_TRUE(Said().empty());
      EXPECT_NE(Engine().CurrentSite, before);
      continue;
    }
    EXPECT_EQ(Said(), std::vector<std::string>{c.said});
    EXPECT_EQ(Engine().CurrentSite, before);
    ui.shown.clear();
    EXPECT_EQ(A30_WriteKwo(W(path)), 1);
    EXPECT_TRUE(Said().empty());
  }
  EXPECT_EQ(A30_getCat(3, 0), 4);
  EXPECT_EQ(A30_getCat(3, 1), 3);
  EXPECT_EQ(A30_getCat(3, 19), 5);
  EXPECT_EQ(A30_getFetch(3, 0), 0.5f);
  EXPECT_EQ(A30_getFetch(3, 1), 199.9f);
  EXPECT_EQ(A30_getFetch(3, 2), 0.0f);
  EXPECT_EQ(A30_getCrestHt(3), 12.0f);
  EXPECT_EQ(A30_getUpwLen(3), 0.78f);
  EXPECT_EQ(A30_getDnwLen(3), 0.0f);
  // Saved, read back over the default site and calculated alike.
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const TWindResults results = Engine().Results;
  const TSiteRecord set = Engine().CurrentSite;
  ASSERT_EQ(A30_WriteKwo(W(path)), 1);
  A30_DefaultSite();
  ASSERT_EQ(A30_ReadKwo(W(path)), 1);
  TSiteRecord read = Engine().CurrentSite;
  read.TopoSource = set.TopoSource;
  read.PriorSiteID = set.PriorSiteID;
  EXPECT_EQ(read, set);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  EXPECT_TRUE(Engine().Results == results);
  EXPECT_TRUE(Said().empty());

  // Such a value held by a site set some other way than by its setters
  // fails the calculation naming its list and value, as the write does;
  // the last results stay.
  std::string fetches = "-1," + FormatReal(double(199.9f)) + ",0";
  for (int k = 3; k < 20; ++k) fetches += ",200";
  std::string categories = "9,3";
  for (int k = 2; k < 19; ++k) categories += ",0";
  categories += ",5";
  const struct {
    const char* what;
    std::function<void(TSiteRecord&)> edit;
    std::string named;
  } held[] = {
      {"fetch -1", [](TSiteRecord& s) { s.Fetches[3][0] = -1; },
       "[Fetches] 3=\"" + fetches + "\": \"-1\" is below 0"},
      {"category 9", [](TSiteRecord& s) { s.Categories[3][0] = 9; },
       "[Categories] 3=\"" + categories + "\": \"9\" is out of range"},
  };
  for (const auto& h : held) {
    SCOPED_TRACE(h.what);
    Engine().CurrentSite = set;
    h.edit(Engine().CurrentSite);
    ui.shown.clear();
    EXPECT_EQ(A30_Calculate(10, 5), 0);
    EXPECT_EQ(Said(), (std::vector<std::string>{"BuildFullParams : Exception " + h.named + " (101)",
                                                "ArxCalculate: Failed to build full parameters (101)"}));
    EXPECT_TRUE(Engine().Results == results);
    ui.shown.clear();
    Engine().ErrorCode = 0;
    EXPECT_EQ(A30_WriteKwo(W(path)), 0);
    EXPECT_EQ(Said(), std::vector<std::string>{"WriteArx : Exception " + h.named + " (0)"});
  }

  // A fetch of 0 is taken (a short list leaves it past the far field) and
  // saved; before the far field no fetch factor can be worked out that near
  // the site, and the calculation says which fetch.
  Engine().CurrentSite = set;
  A30_setFetch(3, 0, 0);
  ui.shown.clear();
  EXPECT_EQ(A30_WriteKwo(W(path)), 1);
  EXPECT_EQ(A30_Calculate(10, 5), 0);
  fetches.replace(0, 2, "0");
  EXPECT_EQ(Said(), (std::vector<std::string>{"BuildFullParams : Exception [Fetches] 3=\"" + fetches +
                                                  "\": \"0\" is too short a fetch for category 4 (101)",
                                              "ArxCalculate: Failed to build full parameters (101)"}));
  EXPECT_TRUE(Engine().Results == results);
}

// A sector's fetches set one at a time may pass through an order of their
// own, which the setters take: 5, 10 km put out to 20, 50 km is 20, 10 km
// after the first call. The write names that sector until the second call
// puts it in order; the site then saves and loads as it was set.
TEST_F(Aerix30Test, FetchesSetOneByOneMayPassOutOfOrder) {
  Boxes();
  const std::string path = folder + "passing.Kwo";
  A30_setFetch(7, 0, 5);
  A30_setFetch(7, 1, 10);
  A30_setCat(7, 1, 3);
  ASSERT_EQ(A30_WriteKwo(W(path)), 1);
  A30_setFetch(7, 0, 20);
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(A30_getFetch(7, 0), 20.0f);
  std::string list = "20,10";
  for (int k = 2; k < 20; ++k) list += ",200";
  Engine().ErrorCode = 0;
  EXPECT_EQ(A30_WriteKwo(W(path)), 0);
  EXPECT_EQ(Said(), std::vector<std::string>{"WriteArx : Exception [Fetches] 7=\"" + list +
                                             "\": \"10\" is below the fetch before it (0)"});
  ui.shown.clear();
  A30_setFetch(7, 1, 50);
  EXPECT_TRUE(Said().empty());
  siteroads::ExpectSavedLoadedAndCalculatedAlike(path, [this] { return Said(); });
  EXPECT_EQ(A30_getFetch(7, 0), 20.0f);
  EXPECT_EQ(A30_getFetch(7, 1), 50.0f);
  EXPECT_EQ(A30_getCat(7, 1), 3);
}

TEST_F(Aerix30Test, SizeEffectFactorsAndDistances) {
  // Worked by hand: a = 1000 m with no sea or town anywhere gives k = 0.33,
  // Ca = 1 - (ln 1000 - ln 5) 0.33 / (ln 1000 - ln 5) = 0.67.
  Engine().Results.a = 1000;
  Engine().Factors.BiggestHe = 10;
  EXPECT_NEAR(A30_BSStdCa(), 0.67f, 1e-6);
  Engine().Results.a = 5;
  EXPECT_EQ(A30_BSStdCa(), 1.0f);
  // A distance set below 0 inside the engine counts as none, not as NaN.
  Engine().Results.a = 1000;
  Engine().CurrentDistances.ToSea[2] = -3;
  Engine().CurrentDistances.InTown[2] = -1;
  EXPECT_NEAR(A30_BSHybCa(2), 0.67f, 1e-6);

  // The exports refuse a negative distance and keep the terrain.
  Boxes();
  const TSiteRecord before = Engine().CurrentSite;
  A30_setToSea(4, -2);
  A30_setInTown(4, -0.5f);
  EXPECT_EQ(Engine().CurrentSite, before);
  EXPECT_EQ(Said(), (std::vector<std::string>{"A30_setToSea: distance must be 0 to 200 km (902)",
                                               "A30_setInTown: distance must be 0 to 200 km (902)"}));
  // Distances rewrite the sector's terrain to agree with them, and read
  // back from it: the default 1 km of country moves the sea to 10 km, then
  // 3 km of it become town.
  A30_setToSea(4, 10);
  EXPECT_NEAR(A30_getToSea(4), 10.0f, 1e-4);
  EXPECT_EQ(A30_FetchOfTown(4), -1);
  A30_setInTown(4, 3);
  EXPECT_NEAR(A30_getInTown(4), 3.0f, 1e-4);
  EXPECT_NEAR(A30_getToSea(4), 10.0f, 1e-4);
  EXPECT_NE(A30_FetchOfTown(4), -1);
  EXPECT_EQ(Engine().CurrentSite.Categories[5], DefaultSite().Categories[5]);  // one sector only
}

TEST_F(Aerix30Test, CalculationRefusalsKeepTheLastResults) {
  Boxes();
  A30_setSiteID(W("TQ301802"));
  A30_setAutoSite(1);
  ASSERT_EQ(A30_GBSite(), 1);
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  EXPECT_EQ(A30_Height(), 10.0f);
  EXPECT_EQ(A30_Diagonal(), 5.0f);
  const float gust = A30_BSGust(3);
  EXPECT_GT(gust, 20.0f);
  ui.shown.clear();
  EXPECT_EQ(A30_Calculate(-1, 5), 0);
  EXPECT_EQ(A30_Calculate(10, 0), 0);
  EXPECT_EQ(Said(), (std::vector<std::string>{"ArxCalculate: Height negative (31)",
                                               "ArxCalculate: Diagonal dimension zero or negative (32)"}));
  EXPECT_EQ(A30_Height(), 10.0f);
  EXPECT_EQ(A30_BSGust(3), gust);
  // The same numbers as the engine's own calculation.
  ArxCalculate(Diagonal{5}, Height{10});
  EXPECT_EQ(A30_BSGust(3), Engine().Results.BSGust[3]);
}

// A site build that cannot start says why; a site range with nothing to
// rerun says so and keeps the range; a lower-case reference builds the site
// and its one cache under the reference as written.
TEST_F(Aerix30Test, SiteBuildAndRangeSayWhyTheyFail) {
  Boxes();
  const struct {
    const char* ref;
    const char* message;
  } cases[] = {
      {"", "A30_GBSite: the site has no grid reference (903)"},
      {"XX", "A30_GBSite: 'XX' is not a grid reference of 8 characters (903)"},
      {"TQ30180", "A30_GBSite: 'TQ30180' is not a grid reference of 8 characters (903)"},
      {"ZZ123456", "A30_GBSite: 'ZZ123456' is not in a covered 100-km square (903)"},
      {"UNKNOWN!", "A30_GBSite: the site's grid reference is unknown (903)"},
      {"TQ30x802", "A30_GBSite: 'TQ30x802' - the easting and northing must be 3 digits each (903)"},
  };
  for (const auto& c : cases) {
    A30_setSiteID(W(c.ref));
    ui.shown.clear();
    EXPECT_EQ(A30_GBSite(), 0) << c.ref;
    EXPECT_EQ(Said(), std::vector<std::string>{c.message}) << c.ref;
  }
  ui.shown.clear();
  A30_DefaultSite();
  EXPECT_EQ(A30_setSiteRange(300), 0);
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "A30_setSiteRange: no topography analysis to rerun - the range is kept for the next site build (903)"});
  EXPECT_EQ(A30_getSiteRange(), 300);

  A30_setSiteRange(500);
  A30_setSiteID(W("tq301802"));
  A30_setAutoSite(1);
  ui.shown.clear();
  ASSERT_EQ(A30_GBSite(), 1);
  EXPECT_EQ(Read(&A30_getSiteID), "TQ301802");
  EXPECT_EQ(Read(&A30_getTitle), "Aerix3 site data for TQ301802");
  std::vector<std::string> caches;
  for (const auto& f : std::filesystem::directory_iterator(folder + "Vault")) caches.push_back(f.path().filename());
  EXPECT_EQ(caches, std::vector<std::string>{"TQ301802.kwp"});
  // With an analysis to rerun, a new range is applied and nothing is said.
  EXPECT_EQ(A30_setSiteRange(300), 1);
  EXPECT_TRUE(Said().empty());
}

TEST_F(Aerix30Test, SettingsNarrowedWhereTheyAreUsed) {
  A30_setTick(70000);
  A30_setAutoSite(1);
  A30_setSiteID(W("TQ301802"));
  ASSERT_EQ(A30_GBSite(), 1);
  EXPECT_EQ(Roughness().Tick, 4464);  // 70000 mod 65536

  int offered = -1;
  SiteWindows w;
  w.selectSquare = [&](std::uint8_t&) {
    offered = Pickers().PickerMapType;
    return 2;  // cancelled
  };
  w.selectLocation = [](int, int&, int&) { return 2; };
  SetSiteWindows(w);
  A30_setBrowseMap(258);
  EXPECT_EQ(A30_Browse(), 0);
  EXPECT_EQ(offered, 2);
  // A cancelled browse keeps the reference.
  EXPECT_EQ(Read(&A30_getSiteID), "TQ301802");
  testenv::ChooseOnTheMap(w, "SU", 123, 456);
  SetSiteWindows(w);
  EXPECT_EQ(A30_Browse(), 1);
  EXPECT_EQ(Read(&A30_getSiteID), "SU123456");
}

TEST_F(Aerix30Test, WizardChosenBySettingAndItsFailures) {
  Boxes();
  SiteWindows w;
  w.wizard = [] { return 2; };  // the manual wizard cancelled
  SetSiteWindows(w);
  EXPECT_EQ(A30_Wizard(), 2);
  EXPECT_TRUE(Said().empty());
  w.wizard = [] { return 7; };
  SetSiteWindows(w);
  EXPECT_EQ(A30_Wizard(), 7);
  ASSERT_FALSE(Said().empty());
  EXPECT_EQ(Said().back().rfind("Wizard: Failed", 0), 0u);
  w.wizard = []() -> int { throw std::runtime_error("no map data"); };
  SetSiteWindows(w);
  ui.shown.clear();
  EXPECT_EQ(A30_Wizard(), 10);
  ASSERT_EQ(Said().size(), 2u);
  EXPECT_EQ(Said()[0].rfind("Wizard: Exception - no map data", 0), 0u);
  EXPECT_EQ(Said()[1].rfind("Wizard: Failed", 0), 0u);
}

TEST_F(Aerix30Test, FormattedReportFileAndItsFailures) {
  Boxes();
  A30_setSiteID(W("TQ301802"));
  A30_setAutoSite(1);
  ASSERT_EQ(A30_GBSite(), 1);
  A30_RTFFile(12, 30, 1 | 2 | 128, (folder + "site.txt").c_str());
  ASSERT_TRUE(std::filesystem::exists(folder + "site.RTF"));
  std::ifstream in(folder + "site.RTF");
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(rtf.find("Report generated by 3.0.7"), std::string::npos);
  EXPECT_NE(rtf.find("Hybrid Method"), std::string::npos);
  EXPECT_EQ(rtf.find("Directional Method"), std::string::npos);
  // The report's recalculations end on the caller's height and diagonal.
  EXPECT_EQ(A30_Height(), 12.0f);
  EXPECT_EQ(A30_Diagonal(), 30.0f);
  EXPECT_TRUE(Said().empty());

  // A folder that does not exist, and no name: said, with the report's code.
  A30_RTFFile(10, 5, 1, (folder + "none/site.txt").c_str());
  A30_RTFFile(10, 5, 1, nullptr);
  ASSERT_EQ(Said().size(), 2u);
  EXPECT_EQ(Said()[0].rfind("RTFReport: Exception - ", 0), 0u);
  EXPECT_NE(Said()[0].find("(901)"), std::string::npos);
  EXPECT_EQ(Said()[1], "RTFReport: Exception - no file name (901)");
  // The window: the same report, for the switches given.
  QString shown;
  OnModal<TRTFRep2F>([&](TRTFRep2F* window) {
    ASSERT_NE(window, nullptr);
    shown = window->repmem->toPlainText();
    window->BitBtn1->click();
  });
  A30_RTFReport(10, 5, 16);
  EXPECT_TRUE(shown.startsWith("Provenance\nReport generated by 3.0.7, ")) << shown.left(80).toStdString();
  EXPECT_TRUE(shown.contains("Probability factor, Sp = "));
  EXPECT_FALSE(shown.contains("Standard Method"));
  // A calculation that fails is said in the report, not hidden.
  A30_RTFFile(-1, 5, 1, (folder + "bad.txt").c_str());
  std::ifstream bad(folder + "bad.RTF");
  const std::string badText((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
  EXPECT_NE(badText.find("failed"), std::string::npos);
}

// The library builds with the site range of defaults.ini (100 m in the
// sample) and its formatted report names the range the site's topography
// was computed with. NY342151's altitude is the highest ring mean within
// the range: rings 0 and 1 (100 m) 619 m, ring 1 towards 330 degrees;
// rings 0 to 3 (500 m) 632 m, ring 3 towards 300 degrees. The quick
// report names a topography file, never a range.
TEST_F(Aerix30Test, ReportsNameTheRangeTheSiteWasBuiltWith) {
  Boxes();
  auto formatted = [this] {
    const std::string path = folder + "range.RTF";
    std::filesystem::remove(path);
    A30_RTFFile(10, 5, 1, path.c_str());
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const struct {
    const char* name;
    std::function<void()> act;
    int siteRange;
    float altitude;  // -1: not looked at
    const char* line;
  } steps[] = {
      {"loaded, default site", [] {}, 100, -1, "internal parameters (Range not known)."},
      {"built",
       [] {
         A30_setSiteID(W("NY342151"));
         A30_setAutoSite(1);
         ASSERT_EQ(A30_GBSite(), 1);
       },
       100, 619, "internal parameters (Range =100m)."},
      {"range set and rerun", [] { ASSERT_EQ(A30_setSiteRange(500), 1); }, 500, 632,
       "internal parameters (Range =500m)."},
      {"saved and read back",
       [this] {
         ASSERT_EQ(A30_WriteKwo(W(folder + "ny.Kwo")), 1);
         ASSERT_EQ(A30_ReadKwo(W(folder + "ny.Kwo")), 1);
         EXPECT_EQ(A30_UDDRun(), 1);  // its analysis is in the cache, at another range
       },
       500, 632, "internal parameters (Range not known)."},
      {"a file written elsewhere", [this] {
         std::ofstream(folder + "old.Kwo") << "[Site parameters]\nSiteID=NY342151\nBaseV=24.5\nENukV=26\nSiteAlt=619\n";
         ASSERT_EQ(A30_ReadKwo(W(folder + "old.Kwo")), 1);
       },
       500, 619, "internal parameters (Range not known)."},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(A30_getSiteRange(), step.siteRange);
    if (step.altitude >= 0) {
      EXPECT_EQ(A30_getSiteAlt(), step.altitude);
    }
    const std::string rtf = formatted();
    EXPECT_NE(rtf.find(std::string("Topographic increment from ") + step.line), std::string::npos) << rtf;
  }
  // The formatted report window says the same.
  QString shown;
  OnModal<TRTFRep2F>([&](TRTFRep2F* window) {
    ASSERT_NE(window, nullptr);
    shown = window->repmem->toPlainText();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
  });
  A30_RTFReport(10, 5, 1);
  EXPECT_TRUE(shown.contains("\nTopographic increment from internal parameters (Range not known).\n")) << shown.toStdString();
  QString quick;
  OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
    ASSERT_NE(report, nullptr);
    quick = report->QRMemo->toPlainText();
    QTest::mouseClick(report->OKBtn, Qt::LeftButton);
  });
  A30_QuickReport(10, 5);
  EXPECT_TRUE(quick.contains(", Topography in , Whole year.")) << quick.toStdString();
  EXPECT_FALSE(quick.contains("Range")) << quick.toStdString();
  EXPECT_TRUE(Said().empty()) << Said().front();
}

TEST_F(Aerix30Test, QuickReportKeepsItsSizesForAPlaceholder) {
  Boxes();
  A30_setSiteID(W("TQ301802"));
  A30_setAutoSite(1);
  ASSERT_EQ(A30_GBSite(), 1);
  QString text;
  OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
    ASSERT_NE(report, nullptr);
    text = report->QRMemo->toPlainText();
    report->OKBtn->click();
  });
  A30_QuickReport(-1, -1);
  EXPECT_TRUE(Said().empty());  // nothing refused: the kept 10 m and 5 m
  EXPECT_TRUE(text.startsWith("TQ301802 : "));
  EXPECT_TRUE(text.contains("Basic wind speeds: BS Vb = "));
  EXPECT_TRUE(text.contains("Height above ground = 10.0m, Diagonal dimension = 5.0m"));
  EXPECT_EQ(QuickReportState().QRHeight, 10.0f);

  OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
    ASSERT_NE(report, nullptr);
    text = report->QRMemo->toPlainText();
    testenv::Grab(report, "aerix30_quick_report");
    report->OKBtn->click();
  });
  A30_QuickReport(12.5f, 20);
  EXPECT_TRUE(text.contains("Height above ground = 12.0m, Diagonal dimension = 20.0m"));
  EXPECT_EQ(QuickReportState().QRHeight, 12.0f);  // whole metres once shown

  // Values that are not numbers keep the report's own as well.
  ui.shown.clear();
  OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
    ASSERT_NE(report, nullptr);
    text = report->QRMemo->toPlainText();
    report->OKBtn->click();
  });
  A30_QuickReport(NAN, INFINITY);
  EXPECT_TRUE(text.contains("Height above ground = 12.0m, Diagonal dimension = 20.0m"));
  EXPECT_TRUE(Said().empty());
}

TEST_F(Aerix30Test, SelectorAndPanelDriveTheLibrary) {
  // The selector, seeded with the site's reference.
  OnModal<TArxSiteSelect2F>([](TArxSiteSelect2F* selector) {
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->NGREd->text(), "SV000000");
    selector->NGREd->setText("tq301802");
    selector->OKBtn->click();
  });
  EXPECT_EQ(A30_SelectDlg(), 1);
  EXPECT_EQ(Read(&A30_getSiteID), "TQ301802");

  // The panel: a new site by reference, built and through the wizard; the
  // quick report; the settings through the exports; File > Exit.
  SiteWindows w = CurrentSiteWindows();
  int wizards = 0;
  w.wizard = [&] {
    ++wizards;
    return 1;
  };
  w.selectReference = [] {
    Pickers().SelectedNGR = "TQ300800";
    return 1;
  };
  SetSiteWindows(w);
  A30_setAutoSite(1);
  bool checked = false;
  OnModal<TPanel2F>([&](TPanel2F* panel) {
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_EQ(panel->windowTitle(), "Aerix - Site Control Panel");
    EXPECT_EQ(panel->VersionPanel->text(), "3.0.7");
    EXPECT_TRUE(panel->AutoSiteChk->isChecked());
    // The selector inside the panel is the library's own.
    OnModal<TArxSiteSelect2F>([](TArxSiteSelect2F* selector) {
      ASSERT_NE(selector, nullptr);
      EXPECT_EQ(selector->NGREd->text(), "TQ301802");
      selector->NGREd->setText("TQ300800");
      selector->OKBtn->click();
    });
    panel->GridBtn->click();
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(panel->StatusPanel->text(), "  Current site: Aerix3 site data for TQ300800, at: TQ300800");
    testenv::Grab(panel, "aerix30_panel");
    OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
      ASSERT_NE(report, nullptr);
      checked = report->QRMemo->toPlainText().startsWith("TQ300800 : ");
      report->OKBtn->click();
    });
    panel->QRBtn->click();
    panel->TopChk->trigger();
    panel->DG->trigger();
    panel->Exit1->trigger();
  });
  A30_ShowPanel();
  EXPECT_TRUE(checked);
  EXPECT_EQ(A30_getBrowseMap(), 1);
  EXPECT_EQ(A30_getDGMode(), 1);
  EXPECT_EQ(Read(&A30_getSiteID), "TQ300800");
}

// A new reference put, chosen in the selector or browsed, and its build
// ended incomplete: the library keeps the site it had under its own
// reference, with its data and its analysis; the panel's status names it.
TEST_F(Aerix30Test, AnIncompleteBuildKeepsTheSiteItHad) {
  A30_setAutoSite(1);
  A30_setSiteID(W("NY342151"));
  ASSERT_EQ(A30_GBSite(), 1);
  const TSiteRecord built = Engine().CurrentSite;
  ASSERT_EQ(A30_Calculate(10, 5), 1);
  const float gust = A30_BSGust(3);

  SiteWindows w;
  testenv::ChooseOnTheMap(w, "TQ", 301, 802);
  SetSiteWindows(w);
  auto cancel = [] {
    A30_setAutoSite(0);
    SetRoughnessWindow([](RoughnessAnalysis& a) {
      a.Open();
      return a.Cancel();
    });
  };
  auto noSpeeds = [this] {
    std::filesystem::remove(folder + "UKV50.ZEF");
    std::ofstream(folder + "UKV50.ZEF") << "";
  };
  auto select = [] {
    OnModal<TArxSiteSelect2F>([](TArxSiteSelect2F* selector) {
      ASSERT_NE(selector, nullptr);
      selector->NGREd->setText("TQ301802");
      QTest::mouseClick(selector->OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(A30_SelectDlg(), 1);
  };
  auto put = [] { A30_setSiteID(W("TQ301802")); };
  struct Case {
    const char* what;
    std::function<void()> choose, spoil;
    int result;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"put, cancelled", put, cancel, 2, {}},
      {"selected, cancelled", select, cancel, 2, {}},
      {"browsed, cancelled", [] { EXPECT_EQ(A30_Browse(), 1); }, cancel, 2, {}},
      {"speed map unreadable", put, noSpeeds, 0, {"GBV50: Failed read from " + folder + "UKV50.ZEF (24)"}},
      {"not a grid reference", [] { A30_setSiteID(W("XX")); }, [] {}, 0,
       {"A30_GBSite: 'XX' is not a grid reference of 8 characters (903)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.choose();
    ASSERT_NE(Read(&A30_getSiteID), "NY342151");
    c.spoil();
    Boxes();
    EXPECT_EQ(A30_GBSite(), c.result);
    EXPECT_EQ(Said(), c.said);
    EXPECT_EQ(Engine().CurrentSite, built);
    EXPECT_EQ(Read(&A30_getSiteID), "NY342151");
    EXPECT_EQ(Read(&A30_getTitle), "Aerix3 site data for NY342151");
    EXPECT_EQ(A30_UDDRun(), 1);
    EXPECT_EQ(A30_getSiteRange(), 100);
    ASSERT_EQ(A30_Calculate(10, 5), 1);
    EXPECT_EQ(A30_BSGust(3), gust);
    SetRoughnessWindow({});
    A30_setAutoSite(1);
    std::filesystem::remove(folder + "UKV50.ZEF");
    testenv::LinkSampleEngineData(folder);
  }
  // Its own analysis is the one rerun for a new range: the Lake District's
  // highest ring mean, 619 m within the library's 100 m and 632 m within
  // 500 m, never London's lowland.
  ui.shown.clear();
  ASSERT_EQ(built.SiteAlt, 619.0f);
  EXPECT_EQ(A30_setSiteRange(500), 1);
  EXPECT_EQ(A30_getSiteAlt(), 632.0f);
  EXPECT_EQ(A30_setSiteRange(100), 1);
  EXPECT_EQ(Engine().CurrentSite, built);
  // The panel's new site by reference, cancelled: the status names the site kept.
  cancel();
  OnModal<TPanel2F>([&](TPanel2F* panel) {
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    OnModal<TArxSiteSelect2F>([](TArxSiteSelect2F* selector) {
      ASSERT_NE(selector, nullptr);
      selector->NGREd->setText("TQ301802");
      QTest::mouseClick(selector->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(panel->GridBtn, Qt::LeftButton);
    EXPECT_EQ(panel->StatusPanel->text(), "  Current site: Aerix3 site data for NY342151, at: NY342151");
    panel->Exit1->trigger();
  });
  A30_ShowPanel();
  SetRoughnessWindow({});
  EXPECT_EQ(Engine().CurrentSite, built);
  EXPECT_TRUE(Said().empty());
}

// The platforms Qt tries for a program without a platform of its own, in
// its order: the setting's entries as written, or Qt's default on Linux.
TEST(DesktopPlatform, QtsOrderFromTheSettingOrItsDefault) {
  const struct {
    std::map<std::string, std::string> environment;
    std::vector<std::string> order;
  } rows[] = {
      {{}, {"xcb"}},
      {{{"QT_QPA_PLATFORM", ""}}, {"xcb"}},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"wayland", "xcb"}},
      {{{"WAYLAND_DISPLAY", ""}}, {"wayland", "xcb"}},
      {{{"XDG_SESSION_TYPE", "wayland"}}, {"wayland", "xcb"}},
      {{{"XDG_SESSION_TYPE", "Wayland"}}, {"xcb"}},
      {{{"XDG_SESSION_TYPE", "x11"}}, {"xcb"}},
      {{{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"wayland", "xcb"}},
      {{{"QT_QPA_PLATFORM", ""}, {"XDG_SESSION_TYPE", "wayland"}}, {"wayland", "xcb"}},
      {{{"QT_QPA_PLATFORM", "offscreen"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {"offscreen"}},
      {{{"QT_QPA_PLATFORM", ";;Vnc:size=640x480;;xcb;"}}, {"Vnc:size=640x480", "xcb"}},
      {{{"QT_QPA_PLATFORM", " offscreen"}}, {" offscreen"}},
      {{{"QT_QPA_PLATFORM", ";"}}, {}},
  };
  for (const auto& r : rows) {
    const auto environment = [&](const char* name) -> const char* {
      const auto it = r.environment.find(name);
      return it == r.environment.end() ? nullptr : it->second.c_str();
    };
    std::string what;
    for (const auto& [name, value] : r.environment) what += name + "='" + value + "' ";
    EXPECT_EQ(windlib::QtPlatformOrder(environment), r.order) << what;
  }
}

// The platform the library makes its application on: the first one Qt
// would take that shows windows on a desktop here; any other platform Qt
// would take, or none at all, is a console. Options stay with their name.
TEST(DesktopPlatform, TheFirstThatShowsWindowsHereOrAConsole) {
  const std::set<std::string> installed = {"xcb",    "wayland", "wayland-egl", "offscreen", "minimal",
                                           "vnc",    "linuxfb", "eglfs",       "minimalegl"};
  const struct {
    std::vector<std::string> order;
    bool x, compositor, qtWayland;
    std::optional<std::string> platform;
  } rows[] = {
      {{"xcb"}, true, false, true, "xcb"},
      {{"xcb"}, false, false, true, std::nullopt},
      {{"XCB:fontengine=freetype"}, true, false, true, "xcb:fontengine=freetype"},
      {{"wayland", "xcb"}, true, false, true, "xcb"},
      {{"wayland", "xcb"}, true, true, true, "wayland"},
      {{"wayland", "xcb"}, true, true, false, "xcb"},
      {{"wayland", "xcb"}, false, true, false, std::nullopt},
      {{"wayland", "xcb"}, false, false, true, std::nullopt},
      {{"Wayland-EGL"}, false, true, true, "wayland-egl"},
      {{"wayland-egl"}, true, false, true, std::nullopt},
      {{"wayland"}, false, true, false, std::nullopt},
      {{"vnc", "xcb"}, true, false, true, std::nullopt},
      {{"offscreen", "xcb"}, true, false, true, std::nullopt},
      {{"MINIMAL", "xcb"}, true, false, true, std::nullopt},
      {{"xcb", "minimal"}, false, false, true, std::nullopt},
      {{"xcb", "linuxfb"}, false, false, true, std::nullopt},
      {{"eglfs"}, true, true, true, std::nullopt},
      {{"minimalegl"}, true, true, true, std::nullopt},
      {{"foo"}, true, true, true, std::nullopt},
      {{"foo", "xcb"}, true, false, true, "xcb"},
      {{"xcb ", "xcb"}, true, false, true, "xcb"},
      {{" offscreen"}, true, false, true, std::nullopt},
      {{"xcbx"}, true, false, true, std::nullopt},
      {{}, true, true, true, std::nullopt},
  };
  for (const auto& r : rows) {
    int xAsked = 0;
    windlib::DesktopProbes probes;
    probes.installed = [&](const std::string& name) {
      return installed.count(name) > 0 && (r.qtWayland || name.rfind("wayland", 0) != 0);
    };
    probes.xServerAnswers = [&] { return ++xAsked, r.x; };
    probes.waylandCompositorAnswers = [&] { return r.compositor; };
    std::string what;
    for (const std::string& name : r.order) what += "'" + name + "' ";
    what += std::string(r.x ? "X" : "no X") + (r.compositor ? ", compositor" : "") + (r.qtWayland ? "" : ", no Qt Wayland");
    EXPECT_EQ(windlib::DesktopPlatform(r.order, probes), r.platform) << what;
    // No X connection is tried where a platform before it decides.
    if (!r.order.empty() && (r.order[0] == "vnc" || r.order[0] == "offscreen")) {
      EXPECT_EQ(xAsked, 0) << what;
    }
  }
}

// Names fold in ASCII whatever the process locale: a Turkish one folds I to
// a dotless i (where it can) and leaves I as it is in a single byte.
TEST(DesktopPlatform, NamesFoldInAsciiUnderATurkishLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr) << "tr_TR.UTF-8 is missing (tools/install_packages.sh makes it)";
  EXPECT_EQ(windlib::AsciiLower("MINIMAL"), "minimal");
  EXPECT_EQ(windlib::AsciiLower("LinuxFB;EGLFS:Opt=I"), "linuxfb;eglfs:opt=i");
  EXPECT_EQ(windlib::AsciiLower("\xC4\xB0\xC3\x9C"), "\xC4\xB0\xC3\x9C");  // İÜ: not ASCII, left alone
  windlib::DesktopProbes probes;
  probes.installed = [](const std::string& name) { return name == "minimal" || name == "xcb"; };
  probes.xServerAnswers = [] { return true; };
  probes.waylandCompositorAnswers = [] { return false; };
  EXPECT_EQ(windlib::DesktopPlatform({"MINIMAL", "xcb"}, probes), std::nullopt);
  EXPECT_EQ(windlib::DesktopPlatform({"XCB:Opt=I"}, probes), "xcb:Opt=I");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
