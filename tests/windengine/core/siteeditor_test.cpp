/*
 * Feeds typed text to the site editor's entry functions and checks what comes back: the verdict
 * and message, the value stored, and the text shown. Accepted text lands in a site record or in
 * the distances kept beside it; refused text must leave the old value standing. Most tests are
 * tables of cases run through a loop, often on a fresh Working so that no case sees another's
 * store. Others keep one record through a run of entries, and there the order of the lines
 * matters. The limits table behind the entries is also tested directly, with the wording it gives
 * for a value outside a limit.
 */
#include "windengine/siteeditor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "windengine/records.h"

namespace {

using namespace windengine;

// A site and its distances as the editor holds them together. The member initialisers run before
// the constructor body, so site is already the default one when the loop reads it.
struct Working {
  TSiteRecord site = DefaultSite();
  TSectorDistances dist{};
  Working() {
    // The distances start at zero and are worked out here for each sector, so that they agree with
    // the site's fetches before a test types anything. Checks that compare town with sea would
    // otherwise start from 0 km.
    for (int s = 0; s < kSectors; ++s) SectorDistances(dist, site, s);
  }
};

// Runs `check` in the C locale and again in a comma-decimal one: every box
// text must read and write alike in both.
template <class F>
void InBothLocales(F check) {
  // "C" comes first, so a failure under its trace has nothing to do with the comma.
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    // ASSERT_NE returns from this helper alone, which is why it must return void. A setlocale that
    // fails changes nothing, so leaving here on a missing German locale still leaves the C locale
    // of the first pass in force.
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing (tools/install_packages.sh makes it)";
    SCOPED_TRACE(name);
    // The name is made a std::string because comparing two const char* would compare addresses,
    // not letters.
    check(std::string(name) != "C");
  }
  // The locale belongs to the whole process. Without this line the tests that run afterwards would
  // inherit the decimal comma.
  std::setlocale(LC_ALL, "C");
}

TEST(BoxTexts, ReadAndWrittenWithAPointInEveryLocale) {
  InBothLocales([](bool comma) {
    // The locale really is in force: the C library writes its comma.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 21.5);
    EXPECT_EQ(std::string(buffer), comma ? "21,5" : "21.5");
    // One text for BoxNumber; no value means the text must be refused, not read as 0.
    struct Read {
      const char* text;
      std::optional<double> value;
    };
    // Blanks and tabs around the number are dropped, and digits may be missing on one side of the
    // point, as in ".5" and "5.". A blank inside, a second sign, an exponent, hex and "inf" are
    // refused, although strtod would read some of these.
    const Read reads[] = {
        {"12,5", std::nullopt}, {"1.5e3", std::nullopt}, {" 7 ", 7.0},         {"-0", 0.0},
        {"abc", std::nullopt},  {"1.2.3", std::nullopt}, {"12.5", 12.5},       {"+3", 3.0},
        {".5", 0.5},            {"5.", 5.0},             {"", std::nullopt},   {"-", std::nullopt},
        {"1 2", std::nullopt},  {"--1", std::nullopt},   {"1-", std::nullopt}, {"\t-2.25 ", -2.25},
        {"0x10", std::nullopt}, {"inf", std::nullopt},
    };
    for (const Read& r : reads) {
      const auto v = BoxNumber(r.text);
      EXPECT_EQ(v, r.value) << '"' << r.text << '"';
      // -0.0 compares equal to 0.0, so the comparison above cannot tell them apart; the sign bit
      // can.
      if (v && *v == 0) {
        EXPECT_FALSE(std::signbit(*v)) << '"' << r.text << '"' << " (no negative nought)";
      }
    }
    struct Write {
      const char* format;
      double value;
      const char* text;
    };
    // Exact halves go to the even digit, as printf does by default: 0.0625 at three decimals gives
    // "0.062", and 1234.5 at four significant digits gives "1234".
    const Write writes[] = {
        {"%6.2f", 12.5, " 12.50"},    {"%-10.5f", 0.02, "0.02000   "}, {"%4.1f", 21.5, "21.5"},
        {"%7.1f", -3, "   -3.0"},     {"%.3f", 0.0625, "0.062"},       {"%.3g", 0.35, "0.35"},
        {"%.4g", 1234.5, "1234"},     {"%.3g", 12345, "1.23e+04"},     {"%.1f", 21.5, "21.5"},
        {"%6.1F", 100, " 100.0"},
    };
    for (const Write& w : writes) EXPECT_EQ(BoxText(w.format, w.value), w.text) << w.format;
  });
}

// Each entry of the editor and the directional form, fed the same texts.
TEST(BoxTexts, EveryEntryStoresTheSameInEveryLocale) {
  // Brings entry functions of different shapes down to one: text in, stored value or nothing out.
  // The loop at the end can then treat the boxes, the grids and the directional form alike.
  struct Entry {
    const char* name;
    std::function<std::optional<float>(const std::string&)> store;  // the stored value, or none when refused
    std::optional<float> seven, negativeNought;                       // " 7 " and "-0"
  };
  // Wraps a box function, which writes through a float reference. The 42 is a marker that no text
  // in this test types, so a refused entry that still wrote something is caught.
  auto box = [](BoxEntry (*edit)(const std::string&, float&)) {
    return [edit](const std::string& text) -> std::optional<float> {
      float v = 42;
      const BoxEntry e = edit(text, v);
      if (!e.check.valid) {
        EXPECT_EQ(v, 42.0f) << text;
        return std::nullopt;
      }
      return v;
    };
  };
  // Wraps a check that writes into a site or its distances. A new Working for each text keeps a
  // value stored by an earlier text from being read as the result of this one.
  auto check = [](auto run) {
    return [run](const std::string& text) -> std::optional<float> {
      Working w;
      const auto [valid, value] = run(text, w);
      if (!valid) return std::nullopt;
      return value;
    };
  };
  // Risk refuses both texts: 7 is not below 1, and nought is not above 0.
  const Entry entries[] = {
      {"site altitude", box(EditSiteAlt), 7.0f, 0.0f},
      {"BS speed", box(EditBaseV), 7.0f, 0.0f},
      {"EN speed", box(EditENukV), 7.0f, 0.0f},
      {"risk", box(EditRisk), std::nullopt, std::nullopt},
      {"obstruction height", check([](const std::string& t, Working& w) {
         // The braces matter: a braced list is evaluated left to right, so the check stores before
         // the height is read. With std::pair(...) in round brackets the order would be open, and
         // the old value could be read.
         return std::pair{CheckObstruction(1, 3, t, w.site).valid, w.site.ObsHt[3]};
       }),
       7.0f, std::nullopt},  // no height below 0 is typed with a minus sign
      {"obstruction spacing", check([](const std::string& t, Working& w) {
         return std::pair{CheckObstruction(2, 3, t, w.site).valid, w.site.ObsSep[3]};
       }),
       7.0f, std::nullopt},
      {"to sea in the grid", check([](const std::string& t, Working& w) {
         return std::pair{CheckDistance(1, 3, t, w.dist).valid, w.dist.ToSea[3]};
       }),
       7.0f, std::nullopt},
      {"fetch box", check([](const std::string& t, Working& w) {
         return std::pair{CheckFetchBox(3, 0, t, w.site, w.dist).valid, w.site.Fetches[3][0]};
       }),
       7.0f, std::nullopt},  // a fetch is above 0
      {"fetch cell", check([](const std::string& t, Working& w) {
         // A cell holds fetch and category together, so the text gets a category to be complete. "
         // 7 " becomes " 7 @2", and the blank before the @ must do no harm.
         return std::pair{CheckFetchCell(3, 0, t + "@2", w.site, w.dist).valid, w.site.Fetches[3][0]};
       }),
       7.0f, std::nullopt},
      {"crest height", check([](const std::string& t, Working& w) {
         return std::pair{CheckTopography(1, 3, t, w.site).valid, w.site.CrestHt[3]};
       }),
       7.0f, 0.0f},
      {"directional to sea", check([](const std::string& t, Working& w) {
         return std::pair{StoreDirectionalValue(1, 1, 3, t, w.site, w.dist).valid, w.dist.ToSea[3]};
       }),
       7.0f, std::nullopt},
      {"directional in town", check([](const std::string& t, Working& w) {
         // 7 km is expected to be stored although the default sea begins at 1 km. The directional
         // form does not compare town with sea at this point, whereas CheckDistance refuses 3 km
         // of town in the same state (see DistanceGrid).
         return std::pair{StoreDirectionalValue(2, 1, 3, t, w.site, w.dist).valid, w.dist.InTown[3]};
       }),
       7.0f, std::nullopt},
      {"directional height", check([](const std::string& t, Working& w) {
         return std::pair{StoreDirectionalValue(3, 1, 3, t, w.site, w.dist).valid, w.site.ObsHt[3]};
       }),
       7.0f, std::nullopt},
      {"directional spacing", check([](const std::string& t, Working& w) {
         return std::pair{StoreDirectionalValue(3, 2, 3, t, w.site, w.dist).valid, w.site.ObsSep[3]};
       }),
       7.0f, std::nullopt},
  };
  InBothLocales([&](bool) {
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.name);
      // A dropped character never joins digits: "12,5" is not 125.
      for (const char* refused : {"12,5", "1.5e3", "abc", "1.2.3", "2,00", "1 5"})
        EXPECT_EQ(e.store(refused), std::nullopt) << refused;
      EXPECT_EQ(e.store(" 7 "), e.seven);
      // 0.0f equals -0.0f here, so this shows that "-0" was taken as nought but not which sign was
      // stored. CellsTakeTheDecimalsTheyShow looks at the sign.
      EXPECT_EQ(e.store("-0"), e.negativeNought);
    }
  });
}

// A cell, and the fetch box, takes a value to the decimals it shows it with,
// rounded halves away from zero on the digits as typed, before its checks:
// the text it then shows reads back as the value stored. The doubles
// nearest 12.345, 2.675, 0.355, 3.255, 1.005, 0.15 and 1000.05 lie below
// their halves; 10.25 lies on its half.
TEST(SiteEditorRules, CellsTakeTheDecimalsTheyShow) {
  // One way into a cell and the two ways of looking at the result. Enter must run first; the other
  // two read what it left in the same Working.
  struct Road {
    std::function<EntryCheck(const std::string&, Working&)> enter;
    std::function<float(const Working&)> stored;
    std::function<std::string(const Working&)> shown;
  };
  // Row 1 is the height and row 2 the spacing. The lambdas capture row by value because the Road
  // outlives this call; a reference to the parameter would dangle.
  const auto obstruction = [](int row) {
    return Road{[row](const std::string& t, Working& w) { return CheckObstruction(row, 3, t, w.site); },
                [row](const Working& w) { return row == 1 ? w.site.ObsHt[3] : w.site.ObsSep[3]; },
                [row](const Working& w) {
                  return DirectionalCellText(3, row, 3, w.site, w.dist);  // the editor's formats too
                }};
  };
  const Road toSea{[](const std::string& t, Working& w) { return CheckDistance(1, 3, t, w.dist); },
                   [](const Working& w) { return w.dist.ToSea[3]; },
                   [](const Working& w) { return BoxText("%6.2f", w.dist.ToSea[3]); }};
  const Road directionalToSea{
      [](const std::string& t, Working& w) { return StoreDirectionalValue(1, 1, 3, t, w.site, w.dist); },
      [](const Working& w) { return w.dist.ToSea[3]; },
      [](const Working& w) { return DirectionalCellText(1, 1, 3, w.site, w.dist); }};
  // Category 1 differs from the default 2, so the shown text tells whether the whole cell was
  // taken: "3.26@1" after a good entry, "1.00@2" after a refused one.
  const Road fetchCell{[](const std::string& t, Working& w) { return CheckFetchCell(3, 0, t + "@1", w.site, w.dist); },
                       [](const Working& w) { return w.site.Fetches[3][0]; },
                       [](const Working& w) { return FetchCellText(w.site, 3, 0); }};
  // This box enters the fetch alone, so the default category stays and the cell shows "1.01@2".
  const Road fetchBox{[](const std::string& t, Working& w) { return CheckFetchBox(3, 0, t, w.site, w.dist); },
                      [](const Working& w) { return w.site.Fetches[3][0]; },
                      [](const Working& w) { return FetchCellText(w.site, 3, 0); }};
  // Used here for rows 1, 3 and 5. The reader treats a row other than 1 and 3 as base altitude, so
  // another row needs its own branch before it is added to the table.
  const auto topography = [](int row) {
    return Road{[row](const std::string& t, Working& w) { return CheckTopography(row, 3, t, w.site); },
                [row](const Working& w) {
                  const auto& f = row == 1 ? w.site.CrestHt : row == 3 ? w.site.UpwLen : w.site.BaseAlt;
                  return f[3];
                },
                [row](const Working& w) { return TopographyCellText(w.site, row, 3); }};
  };
  // Rounding comes before the limits. For heights, 999.994 becomes 999.99 and is taken, while
  // 999.995 becomes 1000.00 and is refused. For upwind lengths, 0.95 becomes 1.0 and meets the
  // minimum of 1, while 0.94 becomes 0.9 and fails. A refused row expects the value the cell held
  // before.
  const struct Case {
    const char* name;
    Road road;
    const char* typed;
    bool taken;
    float value;        // stored: the typed value, or the one kept
    const char* shown;  // the cell's text, blanks trimmed
  } cases[] = {
      {"height", obstruction(1), "0.003", true, 0.0f, "0.00"},
      {"height", obstruction(1), "0.005", true, 0.01f, "0.01"},
      {"height", obstruction(1), "12.345", true, 12.35f, "12.35"},
      {"height", obstruction(1), "-0.004", false, 0.0f, "0.00"},  // a minus sign: refused, not 0.00
      {"height", obstruction(1), "9.995", true, 10.0f, "10.00"},
      {"height", obstruction(1), "999.994", true, 999.99f, "999.99"},
      {"height", obstruction(1), "999.995", false, 0.0f, "0.00"},  // 1000.00
      {"height", obstruction(1), "7.5", true, 7.5f, "7.50"},
      {"spacing", obstruction(2), "10.25", true, 10.3f, "10.3"},
      {"spacing", obstruction(2), "0.04", false, 100.0f, "100.0"},  // 0.0
      {"to sea", toSea, "1.003", true, 1.0f, "1.00"},
      {"to sea", toSea, "2.675", true, 2.68f, "2.68"},
      {"to sea", toSea, "200.004", true, 200.0f, "200.00"},
      {"to sea", toSea, "-0.004", false, 5.0f, "5.00"},
      {"directional to sea", directionalToSea, "0.355", true, 0.36f, "0.36"},
      {"directional to sea", directionalToSea, "0.004", true, 0.0f, "0.00"},
      {"directional to sea", directionalToSea, "-0.004", false, 5.0f, "5.00"},
      {"fetch cell", fetchCell, "3.255", true, 3.26f, "3.26@1"},
      {"fetch cell", fetchCell, "0.004", false, 1.0f, "1.00@2"},  // 0.00
      {"fetch box", fetchBox, "1.005", true, 1.01f, "1.01@2"},
      {"crest height", topography(1), "0.15", true, 0.2f, "0.2"},
      {"upwind length", topography(3), "1000.05", true, 1000.1f, "1000.1"},
      {"upwind length", topography(3), "10003", true, 10003.0f, "10003.0"},
      {"upwind length", topography(3), "0.95", true, 1.0f, "1.0"},
      {"upwind length", topography(3), "0.94", false, 1000.0f, "1000.0"},
      {"base altitude", topography(5), "-0.04", true, 0.0f, "0.0"},
      {"base altitude", topography(5), "99999.95", false, 0.0f, "0.0"},  // 100000.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.typed);
    Working w;
    // Set in the distances alone, after the constructor has derived them from the site. The
    // refused distance rows expect this 5 back.
    w.dist.ToSea[3] = 5;  // a sea for the distance to move
    EXPECT_EQ(c.road.enter(c.typed, w).valid, c.taken);
    // An exact comparison is right: the stored single must be the one nearest to the rounded
    // decimal, not merely close to it.
    EXPECT_EQ(c.road.stored(w), c.value);
    std::string shown = c.road.shown(w);
    // Formats with a width pad on the left, so only the leading blanks go. The table can then
    // ignore the width of the cell.
    shown.erase(0, shown.find_first_not_of(' '));
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(std::signbit(c.road.stored(w)));
    // The text shown reads back as the single stored.
    const std::string number = shown.substr(0, shown.find('@'));
    // A fetch cell's number ends at the @; without one, find gives npos and the whole text is
    // kept. The assertion stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(BoxNumber(number));
    // The reading is narrowed to float first. The double nearest 0.36 and the single nearest 0.36
    // are different numbers and would not compare equal.
    EXPECT_EQ(float(*BoxNumber(number)), c.road.stored(w));
  }
}

// One v runs through the whole test, so the order counts: 23.25 is stored by the first entry and
// must survive the refused "x" that follows.
TEST(SiteEditorRules, NumbersAndBoxes) {
  float v = 7;
  BoxEntry e = EditBaseV("23.25", v);
  EXPECT_TRUE(e.check.valid);
  EXPECT_EQ(v, 23.25f);
  // 23.25 is exact in binary, so printf's tie goes to the even digit, 23.2, while v keeps 23.25.
  // This box does not round what it stores to what it shows, unlike the cells in the test above.
  EXPECT_EQ(e.shown, "23.2");  // %4.1f of the single-precision value
  e = EditENukV("x", v);
  EXPECT_FALSE(e.check.valid);
  EXPECT_EQ(e.check.message, "Error in EN basic wind speed value");
  EXPECT_EQ(e.check.style, StatusStyle::Error);
  EXPECT_EQ(v, 23.25f);
  EXPECT_EQ(e.shown, "23.2");  // the stored value shown again
  // The shown risk is a blank followed by the number, left-justified in ten places.
  EXPECT_EQ(EditRisk("0.02", v).shown, " 0.02000   ");
  EXPECT_EQ(EditSiteAlt("60", v).shown, "   60.0");
  EXPECT_EQ(EditSiteAlt("", v).check.message, "Error in Site altitude value");
}

// The ranges the entry templates allowed, checked when an entry is made:
// a value on a limit is inside it; outside, the box's own message and the
// value kept.
TEST(SiteEditorRules, LimitsOfTheEntries) {
  struct Case {
    const char* name;
    BoxEntry (*edit)(const std::string&, float&);
    const char* text;
    bool valid;
    const char* message;
  };
  // Speed and altitude include both ends of their ranges, but risk excludes 0 and 1. Each end is
  // tried with a value on or just inside it and one on or just beyond it.
  const Case cases[] = {
      {"BS", EditBaseV, "-5", false, "Error in BS basic wind speed value"},
      {"BS", EditBaseV, "0", true, ""},
      {"BS", EditBaseV, "999.9", true, ""},
      {"BS", EditBaseV, "1000", false, "Error in BS basic wind speed value"},
      {"EN", EditENukV, "-0.1", false, "Error in EN basic wind speed value"},
      {"EN", EditENukV, "21.5", true, ""},
      {"risk", EditRisk, "1.5", false, "Error in Annual risk value"},
      {"risk", EditRisk, "1", false, "Error in Annual risk value"},
      {"risk", EditRisk, "0", false, "Error in Annual risk value"},
      {"risk", EditRisk, "-0.02", false, "Error in Annual risk value"},
      {"risk", EditRisk, "0.99999", true, ""},
      {"risk", EditRisk, "0.00001", true, ""},
      {"altitude", EditSiteAlt, "-1", false, "Error in Site altitude value"},
      {"altitude", EditSiteAlt, "0", true, ""},
      {"altitude", EditSiteAlt, "99999.9", true, ""},
      {"altitude", EditSiteAlt, "100000", false, "Error in Site altitude value"},
  };
  for (const Case& c : cases) {
    // 0.5 lies inside the range of each box used here and is not typed by a row, so a value kept
    // after a refusal can be recognised.
    float v = 0.5f;
    const BoxEntry e = c.edit(c.text, v);
    EXPECT_EQ(e.check.valid, c.valid) << c.name << " " << c.text;
    EXPECT_EQ(e.check.message, c.message) << c.name << " " << c.text;
    if (!c.valid) {
      EXPECT_EQ(v, 0.5f) << c.name << " " << c.text;
    }
  }

  // One row for two functions: mode 0 goes to CheckObstruction, the others go to
  // StoreDirectionalValue as its mode.
  struct Grid {
    int mode;  // 0 the editor's obstruction grid, 1..3 the directional form
    int row;
    const char* text;
    const char* message;  // empty: taken
  };
  // The leading blank is part of the message and is compared with the rest.
  const char* const height = " Obstruction height must be in the range 0.00 to 999.99 m";
  const char* const spacing = " Obstruction spacing must be above 0 and at most 9999.9 m";
  const char* const distance = " Distance must be in the range 0.00 to 200.00 km";
  const Grid grid[] = {
      {0, 1, "-3", height},  {0, 1, "0", ""},          {0, 1, "999.99", ""}, {0, 1, "1000", height},
      {0, 2, "0", spacing},  {0, 2, "-10", spacing},   {0, 2, "0.1", ""},    {0, 2, "9999.9", ""},
      {0, 2, "10000", spacing},
      {1, 1, "-5", distance}, {1, 1, "0", ""},         {1, 1, "200", ""},    {1, 1, "200.5", distance},
      {2, 1, "-0.5", distance}, {2, 1, "1.5", ""},
      {3, 1, "-3", height},  {3, 2, "0", spacing},     {3, 2, "25", ""},
      // A minus sign is refused whatever the value rounds to.
      {0, 1, "-0.004", height}, {0, 1, " -0", height}, {0, 2, "-0.04", spacing},
      {1, 1, "-0.004", distance}, {1, 1, "-0", distance}, {1, 1, "-0.00", distance},
      {2, 1, "-0.001", distance}, {2, 1, "	-0", distance},
      {3, 1, "-0.001", height}, {3, 2, "-0.01", spacing},
  };
  for (const Grid& g : grid) {
    Working w;
    // A second, untouched Working gives the values to expect after a refusal, so the test does not
    // repeat the defaults.
    const Working before;
    const EntryCheck c = g.mode == 0 ? CheckObstruction(g.row, 6, g.text, w.site)
                                     : StoreDirectionalValue(g.mode, g.row, 6, g.text, w.site, w.dist);
    EXPECT_EQ(c.message, g.message) << g.mode << " " << g.row << " " << g.text;
    // In this table an empty message goes with a valid entry. That is no general rule: a good
    // fetch cell comes back valid with a hint as its message.
    EXPECT_EQ(c.valid, std::string(g.message).empty()) << g.text;
    // After a refusal the four fields that these modes can write are compared, so a value that
    // went to the wrong field shows up too.
    if (!c.valid) {
      EXPECT_EQ(w.site.ObsHt[6], before.site.ObsHt[6]);
      EXPECT_EQ(w.site.ObsSep[6], before.site.ObsSep[6]);
      EXPECT_EQ(w.dist.ToSea[6], before.dist.ToSea[6]);
      EXPECT_EQ(w.dist.InTown[6], before.dist.InTown[6]);
    } else {
      // Comparing with the text as typed works because the accepted texts have no more decimals
      // than their cells show, so rounding leaves them alone.
      const float typed = float(*BoxNumber(g.text));
      // Modes 1 and 2 have a field each. Modes 0 and 3 both edit the obstructions, so for them the
      // row chooses between height and spacing.
      const float stored = g.mode == 1 ? w.dist.ToSea[6] : g.mode == 2 ? w.dist.InTown[6]
                                                       : g.row == 1  ? w.site.ObsHt[6]
                                                                     : w.site.ObsSep[6];
      EXPECT_EQ(stored, typed) << g.text;
    }
  }
}

// The one table of the site's limits that the editor, the control and the
// flat library read: a value on a closed end is inside, also as the single
// nearest it (9999.9 is 9999.900390625 as a single); an open end is not.
TEST(SiteValueLimits, OneTableForEveryValue) {
  // A single widened to double may pass the decimal limit: 999.9f is 999.9000244140625, yet it
  // must be held. NaN compares false with everything, so a check that merely looked for "too
  // small" or "too large" would let it in; it must not be held.
  const struct {
    SiteValue value;
    double v;
    bool held;
  } cases[] = {
      {SiteValue::BasicSpeed, -0.1, false},          {SiteValue::BasicSpeed, 0, true},
      {SiteValue::BasicSpeed, double(999.9f), true},  {SiteValue::BasicSpeed, 1000.0, false},
      {SiteValue::Risk, 0, false},                    {SiteValue::Risk, double(0.00001f), true},
      {SiteValue::Risk, double(0.99999f), true},      {SiteValue::Risk, 1, false},
      {SiteValue::SiteAltitude, -0.1, false},         {SiteValue::SiteAltitude, 0, true},
      {SiteValue::SiteAltitude, double(99999.9f), true}, {SiteValue::SiteAltitude, 100000.0, false},
      {SiteValue::ObstructionHeight, -0.01, false},   {SiteValue::ObstructionHeight, 0, true},
      {SiteValue::ObstructionHeight, double(999.99f), true}, {SiteValue::ObstructionHeight, 1000.0, false},
      {SiteValue::ObstructionSpacing, 0, false},      {SiteValue::ObstructionSpacing, 0.1, true},
      {SiteValue::ObstructionSpacing, double(9999.9f), true}, {SiteValue::ObstructionSpacing, 10000.0, false},
      {SiteValue::Distance, -0.01, false},            {SiteValue::Distance, 0, true},
      {SiteValue::Distance, 200, true},               {SiteValue::Distance, double(200.01f), false},
      {SiteValue::Fetch, 0, false},                   {SiteValue::Fetch, double(0.01f), true},
      {SiteValue::Fetch, 200, true},                  {SiteValue::Fetch, double(200.01f), false},
      {SiteValue::SlopeLength, double(0.9f), false},  {SiteValue::SlopeLength, 1, true},
      {SiteValue::SlopeLength, 3.4e38, true},         {SiteValue::BaseAltitude, -1000.1, false},
      {SiteValue::BaseAltitude, -1000, true},         {SiteValue::BaseAltitude, -0.1, true},
      {SiteValue::BaseAltitude, double(99999.9f), true}, {SiteValue::BaseAltitude, 100000.0, false},
      {SiteValue::BaseAltitude, 3.4e38, false},       {SiteValue::BaseAltitude, INFINITY, false},
      {SiteValue::BasicSpeed, std::nan(""), false},   {SiteValue::BaseAltitude, std::nan(""), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LimitsOf(c.value).Hold(c.v), c.held) << int(c.value) << " " << c.v;
  // The wording shows the kind of end: "to" joins two closed ends, while "above" and "below" mark
  // open ones.
  EXPECT_STREQ(LimitsOf(SiteValue::BasicSpeed).range, "0 to 999.9 m/s");
  EXPECT_STREQ(LimitsOf(SiteValue::Risk).range, "above 0 and below 1");
  EXPECT_STREQ(LimitsOf(SiteValue::ObstructionSpacing).range, "above 0 and at most 9999.9 m");

  EXPECT_STREQ(LimitsOf(SiteValue::BaseAltitude).range, "-1000 to 99999.9 m");

  // The per-sector fields a put keeps in range: the obstructions', the
  // base altitude's and the hill's as the calculation takes it; the site
  // position takes any finite number.
  EXPECT_EQ(LimitsOf(&TSiteRecord::ObsHt), &LimitsOf(SiteValue::ObstructionHeight));
  // Addresses are compared, not contents. The overload for a field must point at the table's own
  // entry, so that the two cannot drift apart.
  EXPECT_EQ(LimitsOf(&TSiteRecord::ObsSep), &LimitsOf(SiteValue::ObstructionSpacing));
  EXPECT_EQ(LimitsOf(&TSiteRecord::BaseAlt), &LimitsOf(SiteValue::BaseAltitude));
  EXPECT_EQ(LimitsOf(&TSiteRecord::CrestHt), &LimitsOf(SiteValue::CrestHeight));
  // The limit for a value that is put is looser than the one for typing: UpwindLength accepts 0.78
  // m, while row 3 of the editor refuses 0.9 because it asks for at least 1.
  EXPECT_EQ(LimitsOf(&TSiteRecord::UpwLen), &LimitsOf(SiteValue::UpwindLength));
  EXPECT_EQ(LimitsOf(&TSiteRecord::DnwLen), &LimitsOf(SiteValue::DownwindLength));
  // Null means that no limits apply, so a caller has to test the pointer before using it.
  EXPECT_EQ(LimitsOf(&TSiteRecord::CrestX), nullptr);
  // A step's category and fetch put on their own: what a site file holds.
  for (double c : {0.0, 5.0}) EXPECT_TRUE(LimitsOf(SiteValue::Category).Hold(c)) << c;
  // 255 is the largest value a std::uint8_t can hold, the type in which categories are stored.
  for (double c : {-1.0, 6.0, 9.0, 255.0}) EXPECT_FALSE(LimitsOf(SiteValue::Category).Hold(c)) << c;
  // Nought is held here but not by SiteValue::Fetch, which is open at 0. The two must stay
  // separate entries.
  for (double km : {0.0, 0.01, 200.0}) EXPECT_TRUE(LimitsOf(SiteValue::FetchEdge).Hold(km)) << km;
  for (double km : {-0.01, -250.0, 200.01, 250.0}) EXPECT_FALSE(LimitsOf(SiteValue::FetchEdge).Hold(km)) << km;

  // The editor's entries keep the same limits, topography's too.
  TSiteRecord site = DefaultSite();
  EXPECT_FALSE(CheckTopography(3, 0, "0.9", site).valid);
  EXPECT_TRUE(CheckTopography(3, 0, "1", site).valid);
  EXPECT_FALSE(CheckTopography(4, 0, "0.9", site).valid);
  // The editor is narrower than the table: BaseAltitude holds values down to -1000, but a typed
  // base altitude below 0 is refused.
  EXPECT_FALSE(CheckTopography(5, 0, "-0.1", site).valid);
  EXPECT_TRUE(CheckTopography(5, 0, "0", site).valid);
  EXPECT_TRUE(CheckTopography(5, 0, "99999.9", site).valid);
  EXPECT_FALSE(CheckTopography(5, 0, "100000", site).valid);
  // A crest stands on its base; every finite height above it is a crest.
  EXPECT_FALSE(CheckTopography(1, 0, "-1", site).valid);
  EXPECT_EQ(CheckTopography(1, 0, "-0.1", site).message, " Crest height must not be negative");
  EXPECT_TRUE(CheckTopography(1, 0, "0", site).valid);
  EXPECT_TRUE(CheckTopography(1, 0, "6000", site).valid);
  // A 1 with forty noughts is 1e40, which a double holds but a single, ending near 3.4e38, does
  // not. It must be refused rather than stored as infinity, and the 6000 typed before it must
  // remain.
  EXPECT_EQ(CheckTopography(1, 0, "1" + std::string(40, '0'), site).message, " Value of crest height is invalid");
  EXPECT_EQ(site.CrestHt[0], 6000.0f);
}

// What the calculation says of a value outside its limits: the value as
// "%g" writes it, the unit, and the limit it passed.
TEST(SiteEditorRules, LimitsSayWhatIsWrong) {
  // An empty string means that the value is within its limits.
  const struct {
    SiteValue value;
    double v;
    const char* said;
  } cases[] = {
      {SiteValue::BaseAltitude, 99999.9, ""},
      {SiteValue::BaseAltitude, 1e30, "is 1e+30 m - must be at most 99999.9 m"},
      {SiteValue::BaseAltitude, -1e30, "is -1e+30 m - must be at least -1000 m"},
      {SiteValue::BasicSpeed, 5000, "is 5000 m/s - must be at most 999.9 m/s"},
      {SiteValue::BasicSpeed, -99, "is -99 m/s - must be at least 0 m/s"},
      {SiteValue::Risk, 0.02, ""},
      {SiteValue::Risk, 0, "is 0 - must be above 0"},
      {SiteValue::Risk, 1, "is 1 - must be below 1"},
      {SiteValue::ObstructionSpacing, 0, "is 0 m - must be above 0 m"},
      {SiteValue::ObstructionHeight, 1234.5678, "is 1234.57 m - must be at most 999.99 m"},
      {SiteValue::Distance, INFINITY, "is inf km - must be at most 200 km"},
      {SiteValue::SiteAltitude, std::nan(""), "is not a number - must be 0 to 99999.9 m"},
      {SiteValue::CrestHeight, -1000, "is -1000 m - must be at least 0 m"},
      {SiteValue::CrestHeight, INFINITY, "is inf m - must be finite"},
      {SiteValue::CrestHeight, 0, ""},
      {SiteValue::UpwindLength, 0, "is 0 m - must be above 0 m"},
      {SiteValue::UpwindLength, 0.78, ""},
      {SiteValue::DownwindLength, 0, ""},
      {SiteValue::DownwindLength, -1, "is -1 m - must be at least 0 m"},
  };
  // "%g" keeps six significant digits, so 1234.5678 is reported as 1234.57. The wording follows
  // the limit: "at least" and "at most" for closed ends, "above" and "below" for open ones. NaN
  // passes neither end, so the whole range is quoted, and an infinite crest height, having no
  // upper figure to quote, "must be finite".
  for (const auto& c : cases) EXPECT_EQ(LimitsOf(c.value).Refusal(c.v), c.said) << c.v;
}

TEST(SiteEditorRules, GridReferenceBox) {
  TSiteRecord site = DefaultSite();
  EXPECT_EQ(ShownSiteId(site), "UNKNOWN!");
  IdEntry id = EditSiteId("u", site);
  EXPECT_EQ(id.kind, IdEntry::Unknown);
  EXPECT_EQ(id.shown, "UNKNOWN!");
  // Unknown is not stored as an empty reference: "u" stores this one, and the box shows "UNKNOWN!"
  // in its place.
  EXPECT_EQ(site.SiteID, "SV000000");
  id = EditSiteId("tq301802", site);
  EXPECT_EQ(id.kind, IdEntry::Good);
  // Letters are stored in capitals, however they were typed.
  EXPECT_EQ(site.SiteID, "TQ301802");
  // Five digits cannot be split into two equal halves, so the entry is bad and the reference from
  // before stays.
  EXPECT_EQ(EditSiteId("TQ30180", site).kind, IdEntry::Bad);
  EXPECT_EQ(site.SiteID, "TQ301802");
}

TEST(SiteEditorRules, DistanceGrid) {
  // Shared by the whole table, so its rows must stay in order. Town at 3 km is refused while the
  // sea is still at 1 km; the sea is then moved to 5 and later 12.5 km, after which 2 km of town
  // is accepted.
  Working w;
  struct Case {
    int row;
    const char* text;
    bool valid;
    const char* message;
    StatusStyle style;
  };
  // Text that cannot be read, an empty one included, gets the format as a hint. A number that was
  // read but breaks a rule gets an error.
  const Case cases[] = {
      {1, "", false, " Format entry as XXX.XX, where XXX.XX is distance to sea or in town", StatusStyle::Hint},
      {1, "abc", false, " Format entry as XXX.XX, where XXX.XX is distance to sea or in town", StatusStyle::Hint},
      {1, "250.00", false, " Distance must be in the range 0.00 to 200.00 km", StatusStyle::Error},
      {1, "-1", false, " Distance must be in the range 0.00 to 200.00 km", StatusStyle::Error},
      {2, "003.00", false, " Distance from sea must be greater or equal to distance in town", StatusStyle::Error},
      {2, "3", false, " Distance from sea must be greater or equal to distance in town", StatusStyle::Error},
      {1, "5", true, "", StatusStyle::Plain},
      {2, "0", true, "", StatusStyle::Plain},
      {1, "012.50", true, "", StatusStyle::Plain},
      {2, "002.00", true, "", StatusStyle::Plain},
  };
  for (const Case& c : cases) {
    const EntryCheck check = CheckDistance(c.row, 4, c.text, w.dist);
    EXPECT_EQ(check.valid, c.valid) << c.text;
    EXPECT_EQ(check.message, c.message) << c.text;
    EXPECT_EQ(check.style, c.style) << c.text;
  }
  EXPECT_EQ(w.dist.ToSea[4], 12.5f);
  EXPECT_EQ(w.dist.InTown[4], 2.0f);
  // CheckDistance was given the distances alone, so the site's steps are still the old ones up to
  // this call, which rebuilds them from the distances.
  BringSectorInLine(w.site, w.dist, 4);
  // 2 km of town, country to 12.5 km, then the sea: the distances as typed.
  EXPECT_EQ(w.site.Categories[4][0], 4);
  EXPECT_EQ(w.site.Fetches[4][0], 2.0f);
  EXPECT_EQ(w.site.Categories[4][1], 2);
  // A fetch is the far edge of its step, not its length: the country is 10.5 km wide here, but
  // 12.5 is stored.
  EXPECT_EQ(w.site.Fetches[4][1], 12.5f);
  EXPECT_EQ(w.site.Categories[4][2], 0);
  // Rebuilding the steps must not shift the distances it started from.
  EXPECT_EQ(w.dist.ToSea[4], 12.5f);
  EXPECT_EQ(w.dist.InTown[4], 2.0f);
  EXPECT_TRUE(ValidateSite(w.site));
}

TEST(SiteEditorRules, FetchGridAndBoxes) {
  Working w;  // every sector: 1 km of category 2, then sea to 200 km
  EXPECT_EQ(FetchCellText(w.site, 0, 0), "  1.00@2");
  EXPECT_EQ(FetchCellText(w.site, 0, 1), "200.00@0");
  // The step before already reaches 200 km, so the steps behind it are shown blank.
  EXPECT_EQ(FetchCellText(w.site, 0, 2), "");
  struct Case {
    const char* text;
    bool valid;
    const char* message;
  };
  // "5" and "1.50@4" bring the same message, one refused and one accepted. Whether an entry was
  // taken must therefore be read from valid, not from the message.
  const Case cases[] = {
      {"1.50@7", false, "Roughness category must be in range 0 to 5"},
      {"250@2", false, " Fetch value must be in the range 0.01 to 200.00 km"},
      {"5", false, " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code"},
      {"1.50@4", true, " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code"},
  };
  for (const Case& c : cases) {
    const EntryCheck check = CheckFetchCell(1, 0, c.text, w.site, w.dist);
    EXPECT_EQ(check.valid, c.valid) << c.text;
    EXPECT_EQ(check.message, c.message) << c.text;
  }
  EXPECT_EQ(w.site.Fetches[1][0], 1.5f);
  EXPECT_EQ(w.dist.InTown[1], 1.5f);  // a town first step is the distance in town
  // The second step may not fall below the first.
  EXPECT_EQ(CheckFetchCell(1, 1, "1.20@0", w.site, w.dist).message,
            " Fetch value must be greater than (or equal to) previous value of   1.50 km");
  EXPECT_EQ(CheckFetchBox(1, 0, "210", w.site, w.dist).message, " Fetch value must be in the range 0.01 to 200.00 km");
  EXPECT_EQ(CheckFetchBox(1, 0, "300", w.site, w.dist).valid, false);
  EXPECT_TRUE(CheckFetchBox(1, 0, "0.8", w.site, w.dist).valid);
  // The first step is still town, category 4 from the cell above, so changing its fetch moves the
  // distance in town from 1.5 to 0.8 km with it.
  EXPECT_EQ(w.dist.InTown[1], 0.8f);
  EXPECT_EQ(CheckCategoryBox(1, 0, "9", w.site, w.dist).message, "Roughness category must be in range 0 to 5");
  EXPECT_TRUE(CheckCategoryBox(1, 0, "2", w.site, w.dist).valid);

  // Remove on row 1 of a sector whose second step is town.
  w.site.Categories[2] = {2, 4, 0};
  w.site.Fetches[2] = {1, 3, 200};
  // Assigning a short braced list to the array sets the remaining fetches to 0. They are filled
  // with 200 so that the edges do not fall again behind the far field.
  for (int j = 3; j < kSteps; ++j) w.site.Fetches[2][std::size_t(j)] = 200;
  // With step 0 gone, the town step moves to the front and brings its 3 km edge along. The
  // distance in town has to be worked out anew, or it would still describe the removed step.
  RemoveFetchStep(2, 0, w.site, w.dist);
  EXPECT_EQ(w.dist.InTown[2], 3.0f);
  // Insert is refused when it would push the far field off the end.
  for (int j = 0; j < kSteps; ++j) {
    // Fills the sector to its last step: categories alternate 1, 2, 1, 2 so that neighbours
    // differ, and the edges run 1, 2, 3 and so on, with 200 in the last place. One more step would
    // push that 200 out.
    w.site.Categories[3][std::size_t(j)] = std::uint8_t(j % 2 + 1);
    w.site.Fetches[3][std::size_t(j)] = j == kSteps - 1 ? 200.0f : float(j + 1);
  }
  EXPECT_FALSE(InsertFetchStep(3, 5, w.site, w.dist));
  EXPECT_TRUE(InsertFetchStep(0, 0, w.site, w.dist));
  EXPECT_EQ(w.site.Fetches[0][1], 1.0f);  // step 0 held twice
  // A sector left without its far field cannot be left.
  w.site.Fetches[5].fill(150);
  // With each edge at 150 km no step reaches 200, so a reason must come back. An empty string
  // means that the grid may be left.
  EXPECT_FALSE(FetchGridRefusal(w.site).empty());
  w.site.Fetches[5].fill(200);
  EXPECT_TRUE(FetchGridRefusal(w.site).empty());
}

TEST(SiteEditorRules, TopographyAndFile) {
  TSiteRecord site = DefaultSite();
  EXPECT_EQ(CheckTopography(3, 0, "0.5", site).message, " Length of upwind slope must be at least 1.0 m");
  EXPECT_EQ(CheckTopography(5, 0, "-3", site).message, " Base altitude must be positive");
  EXPECT_EQ(CheckTopography(5, 0, "1000000", site).message, " Base altitude must be at most 99999.9 m");
  // The last two entries were refused, one below and one above the range, and neither may have
  // changed the default.
  EXPECT_EQ(site.BaseAlt[0], 0.0f);
  EXPECT_EQ(CheckTopography(1, 0, "x", site).message, " Value of crest height is invalid");
  const EntryCheck ok = CheckTopography(2, 7, "-45.5", site);
  EXPECT_TRUE(ok.valid);
  // The style does not tell success from failure: this accepted entry carries a hint.
  EXPECT_EQ(ok.style, StatusStyle::Hint);
  EXPECT_EQ(site.CrestX[7], -45.5f);
  EXPECT_EQ(TopographyCellText(site, 2, 7), "  -45.5");
  // One character more than the longest path allowed, to test the limit at its edge.
  const std::string long41(41, 'p');
  ShFileChoice choice = ChooseShFile(long41, site);
  EXPECT_EQ(choice.check.message, "Maximum path length of 40 exceeded");
  EXPECT_EQ(choice.shown, "Using internal data");
  // A path that is too long is dropped whole, not cut to 40 characters, which would name a
  // different file.
  EXPECT_EQ(site.ShFile.str(), "");
  choice = ChooseShFile("/data/hill.SHF", site);
  EXPECT_EQ(choice.shown, "Using : /data/hill.SHF");
  EXPECT_TRUE(choice.enabled);
}

// The site range button names the range the rows were computed with; a
// row typed in the grid (to another value) makes it not known.
TEST(SiteEditorRules, SiteRangeButton) {
  TSiteRecord analysed = DefaultSite();
  // Values unlike those typed below, so that typing 41 or 0 is a real change and typing 40 is
  // none.
  analysed.CrestHt.fill(40);
  analysed.CrestX.fill(-120);
  // Builds a site as if its rows had just been computed for the given range. It returns a copy, so
  // the cases do not share a record.
  const auto from = [&analysed](float range) {
    TSiteRecord site = analysed;
    // Keeps the range together with a copy of the five rows as they stand. Later edits change the
    // site's rows but not this copy, which is what lets a change be noticed.
    site.TopoSource = {range, site.CrestHt, site.CrestX, site.UpwLen, site.DnwLen, site.BaseAlt};
    return site;
  };
  // A range of 0 m is a known range and must not be taken for a missing one. Retyping the same
  // height, or typing a length that is refused, leaves the rows equal to their copies, so the
  // range stays.
  const struct {
    const char* name;
    TSiteRecord site;
    int row;  // 0: nothing typed
    const char* typed;
    const char* caption;
  } cases[] = {
      {"the default site", DefaultSite(), 0, "", "Site range not known"},
      {"analysed for 100 m", from(100), 0, "", "Site range = 100m"},
      {"analysed for 0 m", from(0), 0, "", "Site range = 0m"},
      {"analysed for 500 m", from(500), 0, "", "Site range = 500m"},
      {"the same crest height typed", from(100), 1, "40", "Site range = 100m"},
      {"a refused upwind length", from(100), 3, "0.5", "Site range = 100m"},
      {"a crest height typed", from(100), 1, "41", "Site range not known"},
      {"a site position typed", from(100), 2, "0", "Site range not known"},
      {"an upwind length typed", from(100), 3, "999", "Site range not known"},
      {"a downwind length typed", from(100), 4, "999", "Site range not known"},
      {"a base altitude typed", from(100), 5, "3", "Site range not known"},
  };
  // Taken by value because the table is const and CheckTopography writes to the site.
  for (auto c : cases) {
    // One sector is typed and the others keep their computed values; a single difference is enough
    // to lose the range. The result is ignored because the caption shows whether the entry had an
    // effect.
    if (c.row) CheckTopography(c.row, 6, c.typed, c.site);
    EXPECT_EQ(SiteRangeButtonText(c.site), c.caption) << c.name;
  }
}

}  // namespace
