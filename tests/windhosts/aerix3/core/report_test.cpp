// The multi-method report against golden text, over a stand-in control
// whose every value names its member, direction and calculation.
#include "windhosts/aerix3/aerix3report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/support/richmarked.h"

namespace {

using namespace aerix3;

// Member m of direction i after a calculation at (H, A) reads
// base(m) + i / 100 + H / 1000 + A / 100000, so a row shows which
// calculation it came from.
class FakeControl : public ControlReader {
 public:
  std::map<std::string, double> numbers = {
      {"GoodSite", -1},   {"Units", 0},       {"Risk", 0.02},    {"SiteAltitude", 42.7}, {"Obstructions", -1},
      {"TopogMode", 0},   {"SiteRange", 500}, {"Season", 0},     {"StartMonth", 0},      {"UKSd", -1},
      {"BSBaseV", 21.5},  {"ENBaseV", 22.8},  {"getSaMin", 1.05}, {"getSaMax", 1.4},   {"TopographyRange", 500}};
  std::map<std::string, std::string> texts = {
      {"SiteID", "TQ301802"}, {"Title", "Grain store"}, {"ShFile", "C:\\Topo\\HILL.SHF"},
      {"BSStdSite", "Site is in town, nearest distance to sea = 66.0km."}};
  double H = 10, A = 5;
  std::vector<std::pair<double, double>> calculations;
  std::function<bool(double, double)> fails;

  static double Base(const std::string& m) {
    double b = 0;
    for (char c : m) b = std::fmod(b * 31 + c, 97);
    return 1 + b / 10;
  }
  double Number(const std::string& m) override {
    if (m == "H") return H;
    if (m == "A") return A;
    if (auto it = numbers.find(m); it != numbers.end()) return it->second;
    return Base(m) + H / 1000 + A / 100000;
  }
  double Number(const std::string& m, int i) override { return Base(m) + i / 100.0 + H / 1000 + A / 100000; }
  std::string Text(const std::string& m) override { return texts[m]; }
  std::string Text(const std::string& m, int i) override { return std::string(1, "ABC"[i % 3]); }
  void Put(const std::string& m, double v) override { (m == "H" ? H : A) = v; }
  bool Calculate() override {
    calculations.emplace_back(H, A);
    return !(fails && fails(H, A));
  }
};

class Aerix3ReportTest : public ::testing::Test {
 protected:
  void ExpectGolden(const platform::RichDocument& doc, const std::string& name) {
    const std::string path = std::string(PURLEX_TEST_DATA_DIR) + "/" + name;
    const std::string text = testenv::Marked(doc);
    if (std::getenv("PURLEX_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    const std::string golden(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, golden) << name;
  }
  ReportChoices Choices() {
    ReportChoices r;
    r.fileVersion = "3.0.3.1";
    r.now = "14/12/2026 21:30:00";
    r.heights = {2, 10};
    r.diagonals = {5, 20};
    r.gust = true;
    return r;
  }
  FakeControl control;
};

TEST_F(Aerix3ReportTest, EveryMethodWithFactors) {
  ReportChoices r = Choices();
  r.standard = r.hybrid = r.directional = r.bsdg = r.enuk = r.endg = true;
  r.mean = r.qa = true;
  std::vector<std::string> status;
  platform::RichDocument doc;
  ASSERT_TRUE(BuildMultiMethodReport(doc, control, r, [&](const std::string& s) { status.push_back(s); }));
  ExpectGolden(doc, "report_all_factors.txt");
  EXPECT_EQ(status.front(), "REPORTING: Provenance");
  EXPECT_EQ(status.back(), "REPORTING: EN1991-1-4 Design Guide Method - Effective gust , Mean and turbulence wind speeds");
  // The report ends on the last section's last calculation.
  EXPECT_EQ(control.calculations.back(), std::make_pair(10.0, 5.0));
}

// The topography line names the range the site's topography was computed
// with, which the control tells apart from SiteRange, the range of the
// next analysis; a negative one is not known.
TEST_F(Aerix3ReportTest, TopographyLineNamesTheRangeTheSiteWasComputedWith) {
  const struct {
    double computed, next;
    const char* line;
  } cases[] = {
      {500, 500, "internal parameters. (Range = 500 m, Tolerances: 1.050 to 1.400.)"},
      {100, 500, "internal parameters. (Range = 100 m, Tolerances: 1.050 to 1.400.)"},
      {0, 300, "internal parameters. (Range = 0 m, Tolerances: 1.050 to 1.400.)"},
      {-1, 500, "internal parameters. (Range not known, Tolerances: 1.050 to 1.400.)"},
  };
  for (const auto& c : cases) {
    control.numbers["TopographyRange"] = c.computed;
    control.numbers["SiteRange"] = c.next;
    ReportChoices r = Choices();
    platform::RichDocument doc;
    ASSERT_TRUE(BuildMultiMethodReport(doc, control, r));
    EXPECT_NE(testenv::Marked(doc).find(std::string("\nTopographic increment from ") + c.line + "\n"),
              std::string::npos)
        << testenv::Marked(doc);
  }
}

TEST_F(Aerix3ReportTest, PressuresSeasonsAndNoDataTypes) {
  control.numbers["Units"] = 1;
  control.numbers["Obstructions"] = 0;
  control.numbers["Season"] = 4;
  control.numbers["StartMonth"] = 11;
  control.numbers["TopogMode"] = 1;
  control.texts["SiteID"] = "SV000000";
  ReportChoices r = Choices();
  r.unitsItem = 1;
  r.standard = r.directional = r.enuk = true;
  r.gust = false;
  r.diagonals = {2.5f, 5.5f, 20};
  platform::RichDocument doc;
  ASSERT_TRUE(BuildMultiMethodReport(doc, control, r));
  ExpectGolden(doc, "report_pressures.txt");
}

TEST_F(Aerix3ReportTest, TheFirstFailedCalculationEndsTheReportWithItsRowsSaid) {
  struct Case {
    const char* golden;
    std::function<bool(double, double)> fails;
    std::pair<double, double> last;  // the failed calculation, the last one asked for
  };
  const Case cases[] = {
      // In a section: the height's rows say so, the next section is not written.
      {"report_failed.txt", [](double h, double a) { return h == 10 && a == 20; }, {10, 20}},
      // At once: the provenance says so, and nothing follows.
      {"report_failed_at_once.txt", [](double, double) { return true; }, {10, 5}},
  };
  for (const Case& c : cases) {
    control.calculations.clear();
    control.H = 10;
    control.A = 5;
    control.fails = c.fails;
    ReportChoices r = Choices();
    r.standard = r.hybrid = true;
    r.qa = true;
    platform::RichDocument doc;
    bool stopped = false;
    ASSERT_TRUE(BuildMultiMethodReport(doc, control, r, {}, &stopped));
    EXPECT_TRUE(stopped);
    ExpectGolden(doc, c.golden);
    EXPECT_EQ(control.calculations.back(), c.last) << c.golden;
  }
  // A report that runs through is not stopped.
  control.fails = nullptr;
  bool stopped = true;
  platform::RichDocument whole;
  ReportChoices r = Choices();
  r.standard = true;
  ASSERT_TRUE(BuildMultiMethodReport(whole, control, r, {}, &stopped));
  EXPECT_FALSE(stopped);
  // No good site: nothing.
  control.numbers["GoodSite"] = 0;
  control.fails = [](double, double) { return true; };
  platform::RichDocument none;
  EXPECT_FALSE(BuildMultiMethodReport(none, control, r));
  EXPECT_TRUE(none.paragraphs.empty());
}

}  // namespace
