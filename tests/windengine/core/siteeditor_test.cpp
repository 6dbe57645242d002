#include "windengine/siteeditor.h"

#include <gtest/gtest.h>

#include "windengine/records.h"

namespace {

using namespace windengine;

struct Working {
  TSiteRecord site = DefaultSite();
  TSectorDistances dist{};
  Working() {
    for (int s = 0; s < kSectors; ++s) SectorDistances(dist, site, s);
  }
};

TEST(SiteEditorRules, NumbersAndBoxes) {
  EXPECT_EQ(KeepNumericChars(" 12,5 km"), "125");
  EXPECT_EQ(KeepNumericChars("-0.5e3"), "-0.53");
  EXPECT_EQ(ConvertEntry(" 25.5 "), 25.5);
  EXPECT_FALSE(ConvertEntry("abc"));
  EXPECT_FALSE(ConvertEntry("1.2.3"));
  float v = 7;
  BoxEntry e = EditBaseV("23.25", v);
  EXPECT_TRUE(e.check.valid);
  EXPECT_EQ(v, 23.25f);
  EXPECT_EQ(e.shown, "23.2");  // %4.1f of the single-precision value
  e = EditENukV("x", v);
  EXPECT_FALSE(e.check.valid);
  EXPECT_EQ(e.check.message, "Error in EN basic wind speed value");
  EXPECT_EQ(e.check.style, StatusStyle::Error);
  EXPECT_EQ(v, 23.25f);
  EXPECT_EQ(EditRisk("0.02", v).shown, " 0.02000   ");
  EXPECT_EQ(EditSiteAlt("60", v).shown, "   60.0");
  EXPECT_EQ(EditSiteAlt("", v).check.message, "Error in Site altitude value");
}

TEST(SiteEditorRules, GridReferenceBox) {
  TSiteRecord site = DefaultSite();
  EXPECT_EQ(ShownSiteId(site), "UNKNOWN!");
  IdEntry id = EditSiteId("u", site);
  EXPECT_EQ(id.kind, IdEntry::Unknown);
  EXPECT_EQ(id.shown, "UNKNOWN!");
  EXPECT_EQ(site.SiteID, "SV000000");
  id = EditSiteId("tq301802", site);
  EXPECT_EQ(id.kind, IdEntry::Good);
  EXPECT_EQ(site.SiteID, "TQ301802");
  EXPECT_EQ(EditSiteId("TQ30180", site).kind, IdEntry::Bad);
  EXPECT_EQ(site.SiteID, "TQ301802");
}

TEST(SiteEditorRules, DistanceGrid) {
  Working w;
  struct Case {
    int row;
    const char* text;
    bool valid;
    const char* message;
    StatusStyle style;
  };
  const Case cases[] = {
      {1, "5", false, " Format entry as XXX.XX, where XXX.XX is distance to sea or in town", StatusStyle::Hint},
      {1, "abc", false, " Format entry as XXX.XX, where XXX.XX is distance to sea or in town", StatusStyle::Hint},
      {1, "250.00", false, " Distance must be in the range 0.01 to 200.00 km", StatusStyle::Error},
      {2, "003.00", false, " Distance from sea must be greater or equal to distance in town", StatusStyle::Error},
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
  BringSectorInLine(w.site, w.dist, 4);
  // 2 km of town, country to 12.5 km, then the sea: the distances as typed.
  EXPECT_EQ(w.site.Categories[4][0], 4);
  EXPECT_EQ(w.site.Fetches[4][0], 2.0f);
  EXPECT_EQ(w.site.Categories[4][1], 2);
  EXPECT_EQ(w.site.Fetches[4][1], 12.5f);
  EXPECT_EQ(w.site.Categories[4][2], 0);
  EXPECT_EQ(w.dist.ToSea[4], 12.5f);
  EXPECT_EQ(w.dist.InTown[4], 2.0f);
  EXPECT_TRUE(ValidateSite(w.site));
}

TEST(SiteEditorRules, FetchGridAndBoxes) {
  Working w;  // every sector: 1 km of category 2, then sea to 200 km
  EXPECT_EQ(FetchCellText(w.site, 0, 0), "  1.00@2");
  EXPECT_EQ(FetchCellText(w.site, 0, 1), "200.00@0");
  EXPECT_EQ(FetchCellText(w.site, 0, 2), "");
  struct Case {
    const char* text;
    bool valid;
    const char* message;
  };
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
  EXPECT_EQ(w.dist.InTown[1], 0.8f);
  EXPECT_EQ(CheckCategoryBox(1, 0, "9", w.site, w.dist).message, "Roughness category must be in range 0 to 5");
  EXPECT_TRUE(CheckCategoryBox(1, 0, "2", w.site, w.dist).valid);

  // Remove on row 1 of a sector whose second step is town.
  w.site.Categories[2] = {2, 4, 0};
  w.site.Fetches[2] = {1, 3, 200};
  for (int j = 3; j < kSteps; ++j) w.site.Fetches[2][std::size_t(j)] = 200;
  RemoveFetchStep(2, 0, w.site, w.dist);
  EXPECT_EQ(w.dist.InTown[2], 3.0f);
  // Insert is refused when it would push the far field off the end.
  for (int j = 0; j < kSteps; ++j) {
    w.site.Categories[3][std::size_t(j)] = std::uint8_t(j % 2 + 1);
    w.site.Fetches[3][std::size_t(j)] = j == kSteps - 1 ? 200.0f : float(j + 1);
  }
  EXPECT_FALSE(InsertFetchStep(3, 5, w.site, w.dist));
  EXPECT_TRUE(InsertFetchStep(0, 0, w.site, w.dist));
  EXPECT_EQ(w.site.Fetches[0][1], 1.0f);  // step 0 held twice
  // A sector left without its far field cannot be left.
  w.site.Fetches[5].fill(150);
  EXPECT_FALSE(FetchGridRefusal(w.site).empty());
  w.site.Fetches[5].fill(200);
  EXPECT_TRUE(FetchGridRefusal(w.site).empty());
}

TEST(SiteEditorRules, TopographyAndFile) {
  TSiteRecord site = DefaultSite();
  EXPECT_EQ(CheckTopography(3, 0, "0.5", site).message, " Length of upwind slope must be at least 1.0 m");
  EXPECT_EQ(CheckTopography(5, 0, "-3", site).message, " Base altitude must be positive");
  EXPECT_EQ(CheckTopography(1, 0, "x", site).message, " Value of crest height is invalid");
  const EntryCheck ok = CheckTopography(2, 7, "-45.5", site);
  EXPECT_TRUE(ok.valid);
  EXPECT_EQ(ok.style, StatusStyle::Hint);
  EXPECT_EQ(site.CrestX[7], -45.5f);
  EXPECT_EQ(TopographyCellText(site, 2, 7), "  -45.5");
  const std::string long41(41, 'p');
  ShFileChoice choice = ChooseShFile(long41, site);
  EXPECT_EQ(choice.check.message, "Maximum path length of 40 exceeded");
  EXPECT_EQ(choice.shown, "Using internal data");
  EXPECT_EQ(site.ShFile.str(), "");
  choice = ChooseShFile("/data/hill.SHF", site);
  EXPECT_EQ(choice.shown, "Using : /data/hill.SHF");
  EXPECT_TRUE(choice.enabled);
}

}  // namespace
