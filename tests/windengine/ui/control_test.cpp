#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "platform/com.h"
#include "platform/ui_services.h"
#include "platform/vclstream.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/site_roads.h"
#include "tests/support/test_env.h"
#include "windengine/control/TArx31X.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/roughness.h"
#include "windengine/siteops.h"
#include "windengine/ui/TQuickRep2F.h"
#include "windengine/ui/TRTFRep2F.h"
#include "windengine/ui/sitewindows.h"

namespace {

using namespace windengine;
using namespace platform::com;

// Controls on the engine started over a linked copy of the sample data,
// reporting to the memory log.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    SetErrorLog(nullptr);
    BuiltInErrorLog().lines.clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = testenv::TempDir() + "/control_" + info->name() + "/";
    std::filesystem::create_directories(folder);
    testenv::LinkSampleEngineData(folder);
    ASSERT_TRUE(StartEngine(folder));
    control = std::make_unique<TArx31X>();
    ASSERT_EQ(control->put_Errormode(1), S_OK);
  }
  void TearDown() override {
    control.reset();
    platform::SetUi(nullptr);
    ResetEngine();
  }
  // Acts on the window of class T once it is up.
  template <class T, class F>
  static void OnModal(F act) {
    ::OnModal<T>([act](T* window) {
      ASSERT_NE(window, nullptr);
      act(window);
    });
  }
  InvokeResult Call(const char* name, QVariantList args = {}) { return Invoke(*control, name, DISPATCH_METHOD, args); }
  InvokeResult Get(const char* name) {
    QVariantList none;
    return Invoke(*control, name, DISPATCH_PROPERTYGET, none);
  }
  InvokeResult Put(const char* name, QVariant v) {
    QVariantList args{v};
    return Invoke(*control, name, DISPATCH_PROPERTYPUT, args);
  }
  // A built and calculated London site.
  void BuildAndCalculate() {
    ASSERT_EQ(Put("SiteID", "TQ301802").hr, S_OK);
    ASSERT_EQ(Put("AutoSite", true).hr, S_OK);
    ASSERT_EQ(Put("Tick", 0).hr, S_OK);
    ASSERT_EQ(Call("GBSite").value.toInt(), 1);
    ASSERT_EQ(Call("Calculate").value.toInt(), -1);
  }
  platform::ScriptedUi ui;
  std::string folder;
  std::unique_ptr<TArx31X> control;
};

// Every member through the dispatch layer, by DISPID and by its name in
// another case, against the same member of the C++ interface where it
// reads a value, and against its expected result where one is fixed.
TEST_F(ControlTest, EveryDispidThroughTheDispatchLayer) {
  BuildAndCalculate();
  // Arguments by member (the rest take sector 3, step 0, 1.5 or a text).
  const std::map<std::string, QVariantList> arguments = {
      {"LoadSite", {QString::fromStdString(folder + "missing.Kwo")}},
      {"SaveSite", {QString::fromStdString(folder + "site.Kwo")}},
      {"Select", {"TQ301802"}},
      {"RTFFile", {QString::fromStdString(folder + "report.txt")}},
      {"showerror", {"a test line"}},
      {"setErrorCaption", {"Errors"}},
      {"setCat", {3, 0, 4}},
      {"setFetch", {3, 0, 1.5}},
  };
  struct Expected {
    QVariant value;
  };
  const std::map<std::string, QVariant> expected = {
      // In table order: the failed load leaves the site not good, so the
      // save is refused; the default site is built again; Select then moves
      // it to another reference, so it is not good any more.
      {"Version", "3.1.7"},      {"getSaMax", 1.01f},  {"getSaMin", 0.95f}, {"LoadSite", short(0)},
      {"SaveSite", short(0)},    {"Edit", 2},          {"setOptions", short(0)}, {"Wizard", 2},
      {"Browse", short(0)},      {"GBSite", 1},        {"Calculate", short(-1)}, {"Select", short(-1)},
      {"SelectDlg", short(0)},   {"HH", 10.0f},        {"aa", 5.0f},        {"GoodSite", short(0)},
      {"DrawTextBiDiModeFlagsReadingOnly", 0},
      {"IsRightToLeft", short(0)}, {"VisibleDockClientCount", 0},
  };
  std::set<int> seen;
  for (const DispMember& m : TArx31X::Members().Members()) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(seen.insert(m.dispid).second) << "DISPID used twice";
    QVariantList args;
    if (auto it = arguments.find(m.name); it != arguments.end()) {
      args = it->second;
    } else if (m.kind == DispMember::Method) {
      // Sector 3 for an index, 1.5 for a value.
      const QMetaObject* meta = control->DispatchObject()->metaObject();
      for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != m.name) continue;
        for (int p = 0; p < method.parameterCount(); ++p)
          args << (method.parameterMetaType(p).id() == QMetaType::Float ? QVariant(1.5f)
                   : method.parameterMetaType(p).id() == QMetaType::QString ? QVariant("x")
                                                                             : QVariant(3));
      }
    }
    if (m.kind == DispMember::Method) {
      QVariantList copy = args;
      const InvokeResult byId = Invoke(*control, m.dispid, DISPATCH_METHOD, args);
      ASSERT_EQ(byId.hr, S_OK) << byId.error.description;
      if (auto it = expected.find(m.name); it != expected.end()) {
        EXPECT_EQ(byId.value, it->second);
      }
      // By name, in upper case: a reader gives the same value again.
      const std::string upper = QString(m.name).toUpper().toStdString();
      const InvokeResult byName = Invoke(*control, upper, DISPATCH_METHOD, copy);
      ASSERT_EQ(byName.hr, S_OK) << byName.error.description;
      if (std::string(m.name).starts_with("get") || !byId.value.isValid() || std::string(m.name) == "Version") {
        EXPECT_EQ(byName.value, byId.value);
      }
    } else {
      QVariantList none;
      const InvokeResult got = Invoke(*control, m.dispid, DISPATCH_PROPERTYGET, none);
      ASSERT_EQ(got.hr, S_OK) << got.error.description;
      if (auto it = expected.find(m.name); it != expected.end()) {
        EXPECT_EQ(got.value, it->second);
      }
      if (m.kind == DispMember::PropertyGetOnly) {
        QVariantList one{got.value};
        EXPECT_EQ(Invoke(*control, m.dispid, DISPATCH_PROPERTYPUT, one).hr, DISP_E_MEMBERNOTFOUND);
      } else {
        // Putting back what was read keeps it.
        QVariantList one{got.value};
        const InvokeResult put = Invoke(*control, m.dispid, DISPATCH_PROPERTYPUT, one);
        EXPECT_EQ(put.hr, S_OK) << put.error.description;
        QVariantList none2;
        EXPECT_EQ(Invoke(*control, m.dispid, DISPATCH_PROPERTYGET, none2).value, got.value);
      }
    }
  }
  EXPECT_EQ(seen.size(), 140u);  // 138, TopographyRange and HoldErrors
  EXPECT_EQ(Call("getCat", {3, 0}).value.toInt(), 4);
  EXPECT_EQ(Call("getFetch", {3, 0}).value.toFloat(), 1.5f);

  // Late-bound and C++ results agree.
  for (int i = 0; i < 12; ++i) {
    float direct = 0;
    ASSERT_EQ(control->BSGust(i, &direct), S_OK);
    EXPECT_EQ(Call("BSGust", {i}).value.toFloat(), direct) << i;
    ASSERT_EQ(control->BSHybCa(i, &direct), S_OK);
    EXPECT_EQ(Call("bshybca", {i}).value.toFloat(), direct) << i;
  }
}

// A host holds the engine's messages over many calls: each distinct one
// comes once when it lets go, in its own error mode; one that ends holding
// gives them up.
TEST_F(ControlTest, HeldMessagesComeOnceEachInTheControlsMode) {
  BuildAndCalculate();
  auto other = std::make_unique<TArx31X>();
  ASSERT_EQ(Put("HoldErrors", true).hr, S_OK);
  EXPECT_EQ(Get("HoldErrors").value, QVariant(short(-1)));
  EXPECT_EQ(Invoke(*other, "HoldErrors", DISPATCH_PROPERTYGET, *std::make_unique<QVariantList>()).value,
            QVariant(short(0)));
  ASSERT_EQ(Put("BSBaseV", 0.0f).hr, S_OK);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("Calculate").value.toInt(), 0);
  ASSERT_EQ(Put("HoldErrors", true).hr, S_OK);  // held once, however often put
  EXPECT_TRUE(BuiltInErrorLog().lines.empty());
  ASSERT_EQ(other->put_Errormode(2), S_OK);  // another control's mode
  ASSERT_EQ(Put("HoldErrors", false).hr, S_OK);
  EXPECT_EQ(BuiltInErrorLog().lines,
            (std::vector<std::string>{"ArxCalculate: Basic wind speed zero or negative (33)", "Calculate: Failed (33)"}));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(Get("HoldErrors").value, QVariant(short(0)));

  // Two holding: the lines wait for the last; one ended holding lets go.
  BuiltInErrorLog().lines.clear();
  ASSERT_EQ(other->put_Errormode(1), S_OK);
  ASSERT_EQ(Put("HoldErrors", true).hr, S_OK);
  ASSERT_EQ(other->put_HoldErrors(-1), S_OK);
  EXPECT_EQ(Call("Calculate").value.toInt(), 0);
  ASSERT_EQ(Put("HoldErrors", false).hr, S_OK);
  EXPECT_TRUE(BuiltInErrorLog().lines.empty());
  other.reset();
  EXPECT_EQ(BuiltInErrorLog().lines.size(), 2u);
}

TEST_F(ControlTest, FailuresCarryErrorInformationAndChangeNothing) {
  BuildAndCalculate();
  const TSiteRecord before = Engine().CurrentSite;
  struct Case {
    const char* name;
    QVariantList args;
  };
  const Case cases[] = {{"BSMean", {12}}, {"getCat", {0, 20}}, {"setCat", {0, 0, 256}}, {"BSHybCa", {12}},
                        {"setObsHt", {-1, 2.0f}}, {"CsZone", {12}}};
  for (const Case& c : cases) {
    QVariantList args = c.args;
    const InvokeResult r = Invoke(*control, c.name, DISPATCH_METHOD, args);
    EXPECT_EQ(r.hr, E_UNEXPECTED) << c.name;
    EXPECT_EQ(r.error.description, "Range check error") << c.name;
    EXPECT_EQ(r.error.source, "Arx31XControl1.Arx31X") << c.name;
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->description, "Range check error");
  }
  EXPECT_EQ(Engine().CurrentSite, before);
  // The same through the C++ interface.
  float v = 7;
  EXPECT_EQ(control->BSMean(12, &v), E_UNEXPECTED);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(GetErrorInfo()->source, "Arx31XControl1.Arx31X");
  // Puts the component refuses.
  EXPECT_EQ(Put("SiteID", "").hr, E_UNEXPECTED);
  EXPECT_EQ(Put("Season", 6).hr, E_UNEXPECTED);
  EXPECT_EQ(Put("Errormode", 300).hr, E_UNEXPECTED);
  EXPECT_EQ(Get("Errormode").value.toInt(), 1);
  // Unknown names and DISPIDs, and wrong argument counts.
  int dispid = 0;
  EXPECT_EQ(GetIDsOfNames(TArx31X::Members(), "NoSuchMember", dispid), DISP_E_UNKNOWNNAME);
  QVariantList none;
  EXPECT_EQ(Invoke(*control, 20, DISPATCH_METHOD, none).hr, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call("BSMean").hr, DISP_E_BADPARAMCOUNT);
  // A failed calculation is a result, not a failure.
  ASSERT_EQ(Put("SiteID", "TQ301803").hr, S_OK);
  const InvokeResult calc = Call("Calculate");
  EXPECT_EQ(calc.hr, S_OK);
  EXPECT_EQ(calc.value.toInt(), 0);
}

// The values the engine cannot use, refused by DISPID with what is wrong as
// the error information, and what reads back after each.
TEST_F(ControlTest, ValuesRefusedByDispidWithWhatReadsBack) {
  const float inf = INFINITY, nan = NAN;
  struct Case {
    const char* input;
    int dispid;
    int flags;
    QVariantList args;
    const char* message;
    int readDispid;
    QVariantList readArgs;
    float expected;
  };
  const int put = DISPATCH_PROPERTYPUT, call = DISPATCH_METHOD, get = DISPATCH_PROPERTYGET;
  const char* const kNotFinite = "Value not a finite number";
  const Case cases[] = {
      {"BSBaseV := NaN", 111, put, {nan}, kNotFinite, 111, {}, 25.0f},
      {"ENBaseV := inf", 112, put, {inf}, kNotFinite, 112, {}, 26.0f},
      {"Risk := -inf", 115, put, {-inf}, kNotFinite, 115, {}, 0.0f},
      {"SiteAltitude := NaN", 116, put, {nan}, kNotFinite, 116, {}, 0.0f},
      {"H := NaN", 130, put, {nan}, kNotFinite, 130, {}, 10.0f},
      {"A := inf", 131, put, {inf}, kNotFinite, 131, {}, 5.0f},
      {"setObsHt(3, NaN)", 101, call, {3, nan}, kNotFinite, 89, {3}, 0.0f},
      {"setObsSep(3, inf)", 102, call, {3, inf}, kNotFinite, 90, {3}, 100.0f},
      {"setCrestHt(0, NaN)", 105, call, {0, nan}, kNotFinite, 91, {0}, 0.0f},
      {"setBaseAlt(4, inf)", 100, call, {4, inf}, kNotFinite, 88, {4}, 0.0f},
      {"setCrestX(4, NaN)", 106, call, {4, nan}, kNotFinite, 92, {4}, 0.0f},
      {"setUpwLen(4, -inf)", 107, call, {4, -inf}, kNotFinite, 93, {4}, 1000.0f},
      {"setDnwLen(4, NaN)", 108, call, {4, nan}, kNotFinite, 94, {4}, 1000.0f},
      {"setFetch(2, 1, NaN)", 104, call, {2, 1, nan}, kNotFinite, 96, {2, 1}, 200.0f},
      {"setToSea(5, NaN)", 109, call, {5, nan}, kNotFinite, 97, {5}, 0.0f},
      {"setInTown(6, inf)", 110, call, {6, inf}, kNotFinite, 98, {6}, 0.0f},
      {"Season := 9", 118, put, {9}, "Season must be 0 to 5", 118, {}, 0.0f},
      {"StartMonth := 12", 119, put, {12}, "StartMonth must be 0 to 11", 119, {}, 0.0f},
  };
  const TSiteRecord before = Engine().CurrentSite;
  QSignalSpy heightChanged(control.get(), SIGNAL(OnHchanged()));
  for (const Case& c : cases) {
    QVariantList args = c.args;
    const InvokeResult r = Invoke(*control, c.dispid, c.flags, args);
    EXPECT_EQ(r.hr, E_UNEXPECTED) << c.input;
    EXPECT_EQ(r.error.description, c.message) << c.input;
    QVariantList readArgs = c.readArgs;
    const InvokeResult back = Invoke(*control, c.readDispid, c.readDispid == c.dispid ? get : call, readArgs);
    ASSERT_EQ(back.hr, S_OK) << c.input;
    EXPECT_NEAR(back.value.toDouble(), c.expected, 1e-6) << c.input;
  }
  EXPECT_EQ(Engine().CurrentSite, before);
  EXPECT_EQ(heightChanged.count(), 0);
}

// Every put and writer of a site value against the limits of the site
// editor, the site file and the calculation, by DISPID: the largest single
// and just past it (3.5e38 as a double, and infinity), 1e38, an absurd
// value, -1, and each limit and one step of its last shown decimal beyond
// it. A refused value fails the call with the range as the error
// information and leaves the site as it was, which the control still saves
// and loads back; a taken one reads back as given, and the site saves,
// loads back and calculates as it was, or, where it would not load again
// (a fetch below the one before it), its write fails.
TEST_F(ControlTest, SiteValuesRefusedOutsideTheSiteEditorsLimits) {
  using siteroads::Kind;
  using siteroads::Tries;
  using siteroads::Try;
  struct Member {
    const char* name;
    int dispid;     // a put when it reads back through itself
    int readDispid;
    QVariantList index;
    const char* message;
    std::vector<Try> tries;
  };
  const double largest = std::numeric_limits<float>::max(), inf = std::numeric_limits<double>::infinity();
  const char* const speed = "Value must be 0 to 999.9 m/s";
  const char* const infinite = "Value not a finite number";
  // The control's distances are the ones a host writes: up to the editor's 200 km.
  std::vector<Try> distances = Tries(Kind::Distance);
  distances.push_back({200, true});
  const Member members[] = {
      {"BSBaseV", 111, 111, {}, speed, Tries(Kind::Speed)},
      {"ENBaseV", 112, 112, {}, speed, Tries(Kind::Speed)},
      {"Risk", 115, 115, {}, "Value must be above 0 and below 1", Tries(Kind::Risk)},
      {"SiteAltitude", 116, 116, {}, "Value must be 0 to 99999.9 m", Tries(Kind::SiteAltitude)},
      {"setObsHt", 101, 89, {3}, "Value must be 0 to 999.99 m", Tries(Kind::ObstructionHeight)},
      {"setObsSep", 102, 90, {3}, "Value must be above 0 and at most 9999.9 m", Tries(Kind::ObstructionSpacing)},
      {"setToSea", 109, 97, {5}, "Value must be 0 to 200 km", distances},
      {"setInTown", 110, 98, {6}, "Value must be 0 to 200 km", distances},
      // A fetch from 0 (what a short list leaves past the far field) to the
      // editor's 200 km, whatever the order of the sector.
      {"setFetch", 104, 96, {2, 1}, "Value must be 0 to 200 km", Tries(Kind::Fetch)},
      // The hill as the terrain analysis gives it and the calculation takes
      // it: no negative crest or downwind slope, an upwind slope above 0,
      // each as long as a single holds; the site position anywhere.
      {"setUpwLen", 107, 93, {4}, "Value must be above 0 m", Tries(Kind::Upwind)},
      {"setDnwLen", 108, 94, {4}, "Value must be at least 0 m", Tries(Kind::NotNegative)},
      // A base below the sea down to the lowest ground the terrain data
      // hold is a real site's.
      {"setBaseAlt", 100, 88, {4}, "Value must be -1000 to 99999.9 m", Tries(Kind::BaseAltitude)},
      {"setCrestHt", 105, 91, {4}, "Value must be at least 0 m", Tries(Kind::NotNegative)},
      {"setCrestX", 106, 92, {4}, "", Tries(Kind::Position)},
  };
  const int put = DISPATCH_PROPERTYPUT, call = DISPATCH_METHOD, get = DISPATCH_PROPERTYGET;
  for (const Member& m : members) {
    std::vector<Try> tries = m.tries;
    // Past the largest single every member refuses.
    tries.insert(tries.end(), {{3.5e38, false}, {-3.5e38, false}, {inf, false}, {-inf, false}});
    const bool property = m.dispid == m.readDispid;
    const auto read = [&] {
      QVariantList args = m.index;
      const InvokeResult back = Invoke(*control, m.readDispid, property ? get : call, args);
      EXPECT_EQ(back.hr, S_OK);
      return back.value.toFloat();
    };
    for (const Try& t : tries) {
      SCOPED_TRACE(std::string(m.name) + " " + std::to_string(t.value));
      ASSERT_EQ(Call("setDefaultSite").hr, S_OK);
      const float before = read();
      const TSiteRecord site = Engine().CurrentSite;
      QVariantList args = m.index;
      // A float as a float; past the largest single, as the double it is.
      if (std::fabs(t.value) <= largest) args << float(t.value);
      else args << t.value;
      const InvokeResult r = Invoke(*control, m.dispid, property ? put : call, args);
      EXPECT_EQ(siteroads::NonFinite(Engine().CurrentSite), "");
      if (!t.taken) {
        EXPECT_EQ(r.hr, E_UNEXPECTED);
        EXPECT_EQ(r.error.description, std::fabs(t.value) > largest ? infinite : m.message);
        EXPECT_EQ(read(), before);
        EXPECT_EQ(Engine().CurrentSite, site);
        // The site refused a value is still one the control saves and loads.
        const QString path = QString::fromStdString(folder + "kept.Kwo");
        EXPECT_EQ(Call("SaveSite", {path}).value.toInt(), -1);
        EXPECT_EQ(Call("LoadSite", {path}).value.toInt(), -1);
        TSiteRecord loaded = Engine().CurrentSite;
        loaded.TopoSource = site.TopoSource;
        loaded.PriorSiteID = site.PriorSiteID;
        EXPECT_EQ(loaded, site);
        continue;
      }
      EXPECT_EQ(r.hr, S_OK);
      EXPECT_EQ(read(), float(t.value));
      if (!ValidateSite(Engine().CurrentSite)) {
        const std::string path = folder + "unordered.Kwo";
        EXPECT_EQ(Call("SaveSite", {QString::fromStdString(path)}).value.toBool(), false);
        EXPECT_FALSE(std::filesystem::exists(path));
        continue;
      }
      siteroads::ExpectSavedLoadedAndCalculatedAlike(folder + "put.Kwo", [] { return BuiltInErrorLog().lines; });
    }
  }
}

// Through the control's dispatch, as a host calls it, on one sector: a
// category above 5, a fetch below 0 or past 200 km, a crest below its
// base, an upwind slope of none and a downwind slope below 0 each fail the
// call with the range as the error information, the site kept and still
// saved; the sound values around them are stored as before, and the site
// they make saves, loads back as it was set and calculates. A category the
// calculation cannot use, held by a site set some other way, fails the
// calculation named.
TEST_F(ControlTest, PutsRefuseWhatTheSiteFileCannotHold) {
  ASSERT_EQ(Call("setDefaultSite").hr, S_OK);
  const char* const category = "Value must be 0 to 5";
  const char* const fetch = "Value must be 0 to 200 km";
  struct Case {
    const char* what;
    const char* member;
    QVariantList args;
    const char* said;  // nullptr when taken
  };
  const Case cases[] = {
      {"category 6", "setCat", {3, 0, 6}, category},
      {"category 9", "setCat", {3, 0, 9}, category},
      {"category 255", "setCat", {3, 0, 255}, category},
      {"category 256", "setCat", {3, 0, 256}, "Range check error"},
      {"category -1", "setCat", {3, 0, -1}, "Range check error"},
      {"town in the first step", "setCat", {3, 0, 4}, nullptr},
      {"city in the last step", "setCat", {3, 19, 5}, nullptr},
      {"rough country in the second step", "setCat", {3, 1, 3}, nullptr},
      {"fetch -1", "setFetch", {3, 0, -1.0f}, fetch},
      {"fetch -250", "setFetch", {3, 0, -250.0f}, fetch},
      {"fetch -1e38", "setFetch", {3, 0, -1e38f}, fetch},
      {"fetch 250", "setFetch", {3, 1, 250.0f}, fetch},
      {"fetch 0.5 km", "setFetch", {3, 0, 0.5f}, nullptr},
      {"fetch 199.9 km, the far field", "setFetch", {3, 1, 199.9f}, nullptr},
      {"fetch 0 past the far field", "setFetch", {3, 2, 0.0f}, nullptr},
      {"crest -1", "setCrestHt", {3, -1.0f}, "Value must be at least 0 m"},
      {"upwind slope 0", "setUpwLen", {3, 0.0f}, "Value must be above 0 m"},
      {"upwind slope -1", "setUpwLen", {3, -1.0f}, "Value must be above 0 m"},
      {"downwind slope -1", "setDnwLen", {3, -1.0f}, "Value must be at least 0 m"},
      {"crest 12", "setCrestHt", {3, 12.0f}, nullptr},
      {"upwind slope 0.78", "setUpwLen", {3, 0.78f}, nullptr},
      {"no downwind slope", "setDnwLen", {3, 0.0f}, nullptr},
  };
  const QString path = QString::fromStdString(folder + "cannot.Kwo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSiteRecord before = Engine().CurrentSite;
    const InvokeResult r = Call(c.member, c.args);
    if (!c.said) {
      EXPECT_EQ(r.hr, S_OK);
      EXPECT_NE(Engine().CurrentSite, before);
      continue;
    }
    EXPECT_EQ(r.hr, E_UNEXPECTED);
    EXPECT_EQ(r.error.description, c.said);
    EXPECT_EQ(Engine().CurrentSite, before);
    EXPECT_EQ(Call("SaveSite", {path}).value.toInt(), -1);
  }
  EXPECT_EQ(Call("getCat", {3, 0}).value.toInt(), 4);
  EXPECT_EQ(Call("getCat", {3, 19}).value.toInt(), 5);
  EXPECT_EQ(Call("getFetch", {3, 0}).value.toFloat(), 0.5f);
  EXPECT_EQ(Call("getCat", {3, 1}).value.toInt(), 3);
  EXPECT_EQ(Call("getFetch", {3, 1}).value.toFloat(), 199.9f);
  EXPECT_EQ(Call("getFetch", {3, 2}).value.toFloat(), 0.0f);
  EXPECT_EQ(Call("getCrestHt", {3}).value.toFloat(), 12.0f);
  EXPECT_EQ(Call("getUpwLen", {3}).value.toFloat(), 0.78f);
  EXPECT_EQ(Call("getDnwLen", {3}).value.toFloat(), 0.0f);
  EXPECT_TRUE(BuiltInErrorLog().lines.empty());
  // Saved, read back over the default site and calculated alike.
  ASSERT_EQ(Call("Calculate").value.toInt(), -1);
  const TWindResults results = Engine().Results;
  const TSiteRecord set = Engine().CurrentSite;
  ASSERT_EQ(Call("SaveSite", {path}).value.toInt(), -1);
  ASSERT_EQ(Call("setDefaultSite").hr, S_OK);
  ASSERT_EQ(Call("LoadSite", {path}).value.toInt(), -1);
  TSiteRecord read = Engine().CurrentSite;
  read.TopoSource = set.TopoSource;
  read.PriorSiteID = set.PriorSiteID;
  EXPECT_EQ(read, set);
  ASSERT_EQ(Call("Calculate").value.toInt(), -1);
  EXPECT_TRUE(Engine().Results == results);
  EXPECT_TRUE(BuiltInErrorLog().lines.empty());

  Engine().CurrentSite.Categories[3][0] = 9;
  std::string categories = "9,3";
  for (int k = 2; k < 19; ++k) categories += ",0";
  categories += ",5";
  EXPECT_EQ(Call("Calculate").value.toInt(), 0);
  EXPECT_EQ(BuiltInErrorLog().lines,
            (std::vector<std::string>{"BuildFullParams : Exception [Categories] 3=\"" + categories +
                                          "\": \"9\" is out of range (101)",
                                      "ArxCalculate: Failed to build full parameters (101)",
                                      "Calculate: Failed (101)"}));
  EXPECT_TRUE(Engine().Results == results);

  // A fetch of 0 is taken (a short list leaves it past the far field);
  // before the far field no fetch factor can be worked out that near the
  // site, and the calculation says which fetch.
  Engine().CurrentSite = set;
  ASSERT_EQ(Call("setFetch", {3, 0, 0.0f}).hr, S_OK);
  BuiltInErrorLog().lines.clear();
  EXPECT_EQ(Call("Calculate").value.toInt(), 0);
  ASSERT_EQ(BuiltInErrorLog().lines.size(), 3u);
  EXPECT_TRUE(BuiltInErrorLog().lines[0].starts_with("BuildFullParams : Exception [Fetches] 3=\"0,"))
      << BuiltInErrorLog().lines[0];
  EXPECT_TRUE(BuiltInErrorLog().lines[0].ends_with("\": \"0\" is too short a fetch for category 4 (101)"))
      << BuiltInErrorLog().lines[0];
  EXPECT_TRUE(Engine().Results == results);
  BuiltInErrorLog().lines.clear();
}

// A topography file's altitude factors of 3.4e35, which would carry the
// speeds past what a single holds, fail the calculation named, and the
// control's Calculate says so; the base altitudes are refused by the puts.
TEST_F(ControlTest, TopographyFileFactorsPastAnySitesFailTheCalculation) {
  ASSERT_EQ(Call("setDefaultSite").hr, S_OK);
  ASSERT_EQ(Put("BSBaseV", 999.9f).hr, S_OK);
  ASSERT_EQ(Call("Calculate").value.toInt(), -1);
  const float gust = Call("BSGust", {3}).value.toFloat();
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(Call("setCrestHt", {i, 1.0f}).hr, S_OK);
    EXPECT_EQ(Call("setBaseAlt", {i, 3.4e38f}).hr, E_UNEXPECTED);
  }
  std::string text = "Topography factors\n\n\nSA";
  for (int i = 0; i < 12; ++i) text += " 3.4e35";
  text += "\nz Sh\n1 0 0 0 0 0 0 0 0 0 0 0 0\n100 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::string path = testenv::TempDir() + "/huge.shf";  // at most 40 characters
  std::ofstream(path) << text;
  ASSERT_EQ(Put("ShFile", QString::fromStdString(path)).hr, S_OK);
  ASSERT_EQ(Put("TopogMode", 1).hr, S_OK);
  BuiltInErrorLog().lines.clear();
  const InvokeResult calc = Call("Calculate");
  EXPECT_EQ(calc.hr, S_OK);
  EXPECT_EQ(calc.value.toInt(), 0);
  EXPECT_EQ(BuiltInErrorLog().lines,
            (std::vector<std::string>{"BuildFullParams : Altitude factor of sector 0 in " + path +
                                          " is 3.4e+35 - must be at most 100.9999 (101)",
                                      "ArxCalculate: Failed to build full parameters (101)",
                                      "Calculate: Failed (101)"}));
  EXPECT_EQ(Call("BSGust", {3}).value.toFloat(), gust);
  ASSERT_EQ(Put("TopogMode", 0).hr, S_OK);
}

// Late-bound arguments and puts convert as the dispatch rules do: a number
// that is not finite or does not fit the integer, or a Boolean for a whole
// number, fails the conversion and changes nothing.
TEST_F(ControlTest, LateBoundConversionsRefuseWhatNoIntegerHolds) {
  ASSERT_EQ(Put("Season", 2).hr, S_OK);
  const struct {
    const char* input;
    const char* name;
    int flags;
    QVariantList args;
    HRESULT hr;
  } cases[] = {
      {"getToSea(NaN)", "getToSea", DISPATCH_METHOD, {NAN}, DISP_E_TYPEMISMATCH},
      {"getToSea(inf)", "getToSea", DISPATCH_METHOD, {INFINITY}, DISP_E_TYPEMISMATCH},
      {"getToSea(1e30)", "getToSea", DISPATCH_METHOD, {1e30}, DISP_E_OVERFLOW},
      {"getToSea(true)", "getToSea", DISPATCH_METHOD, {true}, DISP_E_TYPEMISMATCH},
      {"BSMean(2^40)", "BSMean", DISPATCH_METHOD, {qlonglong(1) << 40}, DISP_E_OVERFLOW},
      {"setCat(3, 0, NaN)", "setCat", DISPATCH_METHOD, {3, 0, NAN}, DISP_E_TYPEMISMATCH},
      {"Season := NaN", "Season", DISPATCH_PROPERTYPUT, {NAN}, DISP_E_TYPEMISMATCH},
      {"Season := 1e30", "Season", DISPATCH_PROPERTYPUT, {1e30}, DISP_E_OVERFLOW},
      {"Season := true", "Season", DISPATCH_PROPERTYPUT, {true}, DISP_E_TYPEMISMATCH},
      {"DGmode := NaN", "DGmode", DISPATCH_PROPERTYPUT, {NAN}, DISP_E_TYPEMISMATCH},
      {"DGmode := 1e30", "DGmode", DISPATCH_PROPERTYPUT, {1e30}, DISP_E_OVERFLOW},
  };
  const TSiteRecord before = Engine().CurrentSite;
  for (const auto& c : cases) {
    QVariantList args = c.args;
    EXPECT_EQ(Invoke(*control, c.name, c.flags, args).hr, c.hr) << c.input;
  }
  EXPECT_EQ(Engine().CurrentSite, before);
  EXPECT_EQ(Get("Season").value.toInt(), 2);
  EXPECT_EQ(Get("DGmode").value.toInt(), 0);
  // What fits converts: a whole double, a Boolean for a Boolean.
  EXPECT_EQ(Call("getToSea", {3.0}).hr, S_OK);
  EXPECT_EQ(Put("Season", 4.0).hr, S_OK);
  EXPECT_EQ(Get("Season").value.toInt(), 4);
  EXPECT_EQ(Put("DGmode", true).hr, S_OK);
  EXPECT_EQ(Get("DGmode").value.toInt(), -1);
}

// A report file without a name, a zone before any calculation and an
// unreadable reference of a million characters.
TEST_F(ControlTest, SmallFailuresSaidAsTheLibrarySaysThem) {
  BuiltInErrorLog().lines.clear();
  const InvokeResult rtf = Call("RTFFile", {""});
  EXPECT_EQ(rtf.hr, S_OK);
  ASSERT_EQ(BuiltInErrorLog().lines.size(), 1u);
  EXPECT_EQ(BuiltInErrorLog().lines[0], "RTFReport: Exception - no file name (901)");
  EXPECT_FALSE(std::filesystem::exists(".RTF"));

  QVariantList zoneArgs{3};
  const InvokeResult zone = Invoke(*control, 87, DISPATCH_METHOD, zoneArgs);
  EXPECT_EQ(zone.hr, S_OK);
  EXPECT_EQ(zone.value.toString(), "");

  BuiltInErrorLog().lines.clear();
  const std::string huge(1000000, 'x');
  const InvokeResult id = Put("SiteID", QString::fromStdString(huge));
  EXPECT_EQ(id.hr, E_UNEXPECTED);
  EXPECT_EQ(id.error.description, "Invalid grid reference: " + std::string(255, 'x'));
  ASSERT_EQ(BuiltInErrorLog().lines.size(), 1u);
  EXPECT_EQ(BuiltInErrorLog().lines[0].rfind("SiteID: Invalid grid reference - " + std::string(255, 'x') + " (", 0), 0u);
  EXPECT_LT(BuiltInErrorLog().lines[0].size(), 300u);

  // Other texts a caller gives are quoted as short in the lines said.
  const struct {
    const char* name;
    int flags;
    const char* said;
  } quoted[] = {
      {"ShFile", DISPATCH_PROPERTYPUT, "setShFile: Failed to set path = "},
      {"LoadSite", DISPATCH_METHOD, "LoadSite: Path not found - "},
  };
  for (const auto& q : quoted) {
    BuiltInErrorLog().lines.clear();
    Invoke(*control, q.name, q.flags, {QString::fromStdString(huge)});
    ASSERT_FALSE(BuiltInErrorLog().lines.empty()) << q.name;
    const std::string& line = BuiltInErrorLog().lines.back();
    EXPECT_EQ(line.rfind(q.said + std::string(255, 'x') + " (", 0), 0u) << q.name;
    EXPECT_LT(line.size(), 300u) << q.name;
  }
}

TEST_F(ControlTest, BooleansAndNames) {
  EXPECT_EQ(control->put_DGmode(1), S_OK);
  VariantBool b = 0;
  control->get_DGmode(&b);
  EXPECT_EQ(b, VARIANT_TRUE);
  EXPECT_EQ(Get("dgMODE").value.value<short>(), -1);
  EXPECT_EQ(Put("uksd", 0).hr, S_OK);
  EXPECT_FALSE(Engine().EngineOptions.UKSd);
  int dispid = 0;
  EXPECT_EQ(GetIDsOfNames(TArx31X::Members(), "caption", dispid), S_OK);
  EXPECT_EQ(dispid, -518);
  EXPECT_EQ(Get("Caption").value.toString(), "");
  std::string text = "not empty";
  EXPECT_EQ(control->get_SiteID(&text), S_OK);
  EXPECT_EQ(text, "");  // no site reference until one is put or read
}

TEST_F(ControlTest, EventsArriveInsideTheCallAndOneSinkOnly) {
  std::vector<int> received;
  bool inCall = false;
  std::uint32_t cookie = 0;
  ASSERT_EQ(control->Advise([&](int dispid, QVariantList&) { received.push_back(inCall ? dispid : -dispid); }, &cookie),
            S_OK);
  std::uint32_t second = 0;
  EXPECT_EQ(control->Advise([](int, QVariantList&) {}, &second), CONNECT_E_ADVISELIMIT);
  QSignalSpy idChanged(control.get(), &TArx31X::OnIDChanged);
  inCall = true;
  Put("H", 12.0f);
  Put("H", 12.0f);  // no change, no event
  Put("SiteID", "tq123456");
  Put("SiteID", "u");
  Call("setDefaultSite");
  Call("Calculate");
  inCall = false;
  EXPECT_EQ(received, (std::vector<int>{kOnHchanged, kOnIDChanged, kOnIDUnknown, kOnCalculated}));
  EXPECT_EQ(idChanged.count(), 1);

  // A handler may call back into the control.
  received.clear();
  ASSERT_EQ(control->Unadvise(cookie), S_OK);
  ASSERT_EQ(control->Advise(
                [&](int dispid, QVariantList&) {
                  received.push_back(dispid);
                  if (dispid == kOnSelected) {
                    QVariantList none;
                    received.push_back(Invoke(*control, "Calculate", DISPATCH_METHOD, none).value.toInt());
                  }
                },
                &cookie),
            S_OK);
  Call("Select", {"SV000000"});
  EXPECT_EQ(received, (std::vector<int>{kOnSelected, kOnCalculated, -1}));

  // OnKeyPress: the sink may change the key; 0 discards it.
  received.clear();
  control->Unadvise(cookie);
  int clicks = 0;
  QObject::connect(control.get(), &TArx31X::OnClick, [&] { ++clicks; });
  control->Advise(
      [&](int dispid, QVariantList& args) {
        if (dispid == kOnKeyPress) args[0] = QVariant::fromValue<short>(0);
      },
      &cookie);
  ASSERT_TRUE(ShowActive(*control));
  control->Button()->setFocus();
  QTest::keyClick(control->Button(), Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(clicks, 0);
  control->Unadvise(cookie);
  QTest::keyClick(control->Button(), Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(clicks, 1);
  Call("Click");
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlTest, PersistenceRoundTripsInStreamOrder) {
  control->setGeometry(8, 16, 129, 30);
  control->put_Caption("Arx31X1 calls OFF");
  control->put_Errormode(2);
  control->put_Obstructions(VARIANT_TRUE);
  control->put_TopogMode(1);
  control->put_Tick(1000);
  control->put_H(7.5f);
  control->put_A(0);
  control->put_RTFMethods(127);
  control->put_SiteRange(250);
  const std::string stream = control->SaveToStream();
  EXPECT_EQ(stream.substr(0, 4), "TPF0");
  const auto object = platform::ReadComponentStream(stream);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->className, "TArx31");
  std::vector<std::string> names;
  for (const auto& p : object->properties) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Top", "Width", "Height", "Caption", "Errormode", "DGmode",
                                             "AutoSite", "AutoWizard", "TopogMode", "Units", "UKSd", "Obstructions",
                                             "Tick", "BrowseMap", "H", "RTFMethods", "SiteRange"}));

  TArx31X other;
  QSignalSpy hChanged(&other, &TArx31X::OnHchanged);
  QSignalSpy aChanged(&other, &TArx31X::OnAchanged);
  ASSERT_EQ(other.LoadFromStream(stream), S_OK);
  EXPECT_EQ(other.geometry(), QRect(8, 16, 129, 30));
  std::string caption;
  other.get_Caption(&caption);
  EXPECT_EQ(caption, "Arx31X1 calls OFF");
  float h = 0, a = 0;
  other.get_H(&h);
  other.get_A(&a);
  EXPECT_EQ(h, 7.5f);
  EXPECT_EQ(a, 5.0f);  // not stored at 0: the creation value stays
  EXPECT_EQ(hChanged.count(), 1);
  EXPECT_EQ(aChanged.count(), 0);
  arx31x::Long tick = 0, methods = 0, range = 0, topog = 0;
  other.get_Tick(&tick);
  other.get_RTFMethods(&methods);
  other.get_SiteRange(&range);
  other.get_TopogMode(&topog);
  EXPECT_EQ(tick, 1000);
  EXPECT_EQ(methods, 127);
  EXPECT_EQ(range, 250);
  EXPECT_EQ(topog, 1);
  EXPECT_TRUE(Engine().EngineOptions.Obstructions);

  // The creation values, as the design program stores them: obstructions
  // go off, nothing else reaches the host.
  control->put_Obstructions(VARIANT_FALSE);
  control->put_TopogMode(0);
  control->put_Tick(500);
  control->put_H(10);
  control->put_A(5);
  control->put_RTFMethods(0);
  control->put_SiteRange(500);
  const QVariantMap bag = control->SaveToPropertyBag();
  TArx31X third;
  third.put_Obstructions(VARIANT_TRUE);
  QSignalSpy thirdH(&third, &TArx31X::OnHchanged);
  ASSERT_EQ(third.LoadFromPropertyBag(bag), S_OK);
  EXPECT_FALSE(Engine().EngineOptions.Obstructions);
  EXPECT_EQ(thirdH.count(), 0);

  EXPECT_EQ(other.LoadFromStream("not a stream"), E_FAIL);
}

// A control just created puts its site range, 500, into the engine; a site
// built then is analysed for it, and the shown quick and formatted reports
// name the range the site's topography was computed with. NY342151's
// altitude is the highest ring mean within the range: over rings 0 to 3
// (600 m) 632 m, ring 3 towards 300 degrees; over rings 0 and 1 (200 m, a
// 100 m range) 619 m, ring 1 towards 330 degrees.
TEST_F(ControlTest, ReportsNameTheRangeTheSiteWasBuiltWith) {
  auto reports = [this] {
    RegisterEngineWindows();
    std::pair<QString, QString> shown;
    OnModal<TQuickRep2F>([&](TQuickRep2F* quick) {
      shown.first = quick->QRMemo->toPlainText();
      QTest::mouseClick(quick->OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(control->QuickReport(), S_OK);
    OnModal<TRTFRep2F>([&](TRTFRep2F* formatted) {
      shown.second = formatted->repmem->toPlainText();
      QTest::mouseClick(formatted->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(control->RTFReport(), S_OK);
    SetSiteWindows({});
    SetRoughnessWindow(nullptr);
    return shown;
  };
  auto build = [this](const char* ref) {
    ASSERT_EQ(Put("SiteID", ref).hr, S_OK);
    ASSERT_EQ(Put("AutoSite", true).hr, S_OK);
    ASSERT_EQ(Put("Tick", 0).hr, S_OK);
    ASSERT_EQ(Call("GBSite").value.toInt(), 1);
  };
  const struct {
    const char* name;
    std::function<void()> act;
    int siteRange;
    int computed;    // TopographyRange: -1 not known
    float altitude;  // -1: the default site's
    const char* quick;
    const char* formatted;
  } steps[] = {
      {"created, default site", [this] { ASSERT_EQ(Call("setDefaultSite").value.toInt(), -1); }, 500, -1, -1,
       "Internal topography (Range not known)", "internal parameters (Range not known)."},
      {"built", [&] { build("NY342151"); }, 500, 500, 632, "Internal topography (Range=500m)",
       "internal parameters (Range =500m)."},
      {"range put for the next build", [this] { ASSERT_EQ(Put("SiteRange", 100).hr, S_OK); }, 100, 500, 632,
       "Internal topography (Range=500m)", "internal parameters (Range =500m)."},
      {"built again", [&] { build("NY342151"); }, 100, 100, 619, "Internal topography (Range=100m)",
       "internal parameters (Range =100m)."},
      {"a crest height set", [this] { ASSERT_EQ(Call("setCrestHt", {3, 25.0f}).hr, S_OK); }, 100, -1, 619,
       "Internal topography (Range not known)", "internal parameters (Range not known)."},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(Get("SiteRange").value.toInt(), step.siteRange);
    EXPECT_EQ(Get("TopographyRange").value.toInt(), step.computed);
    if (step.altitude >= 0) {
      EXPECT_EQ(Get("SiteAltitude").value.toFloat(), step.altitude);
    }
    const auto [quick, formatted] = reports();
    EXPECT_TRUE(quick.contains(QString(", ") + step.quick + ", ")) << quick.toStdString();
    EXPECT_TRUE(formatted.contains(QString("\nTopographic increment from ") + step.formatted + "\n"))
        << formatted.toStdString();
  }
  BuiltInErrorLog().lines.clear();
}

TEST_F(ControlTest, PopupMenuAndTheEngineWindows) {
  TArx31* button = control->Button();
  control->put_AutoSite(VARIANT_TRUE);
  button->PopUpOpening();  // a right click does this before the menu shows
  VariantBool autoSite = -1;
  control->get_AutoSite(&autoSite);
  EXPECT_EQ(autoSite, VARIANT_FALSE);
  EXPECT_TRUE(button->Manual->isChecked());
  button->AutoSafe->trigger();
  VariantBool autoWizard = 0;
  control->get_AutoWizard(&autoWizard);
  EXPECT_EQ(autoWizard, VARIANT_TRUE);
  EXPECT_FALSE(button->Manual->isChecked());
  EXPECT_TRUE(button->AutoSafe->isChecked());
  // The menu's Open: a cancelled dialog loads nothing.
  button->OpenItem->trigger();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filter, "Aerix files (*.Kwo)|*.Kwo");

  // The quick report after a failed calculation says so.
  RegisterEngineWindows();
  QString shown;
  OnModal<TQuickRep2F>([&](TQuickRep2F* report) {
    shown = report->QRMemo->toPlainText();
    report->OKBtn->click();
  });
  EXPECT_EQ(control->QuickReport(), S_OK);
  EXPECT_TRUE(shown.startsWith("The calculation for this report failed")) << shown.toStdString();
  SetSiteWindows({});
  SetRoughnessWindow(nullptr);
}

}  // namespace
