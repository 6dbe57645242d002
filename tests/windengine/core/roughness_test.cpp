#include "windengine/roughness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"

namespace {

using namespace windengine;
using enginetest::WriteKmFile;
using enginetest::WriteNationalMap;

class RoughnessTest : public enginetest::EngineTest {
 protected:
  // Every 1-km and 10-km cell of one category.
  void UniformMaps(char category) {
    WriteKmFile(folder, kCategoryFile, 10, 0, 0, category, category);
    WriteNationalMap(folder, 0, 0, category, category);
  }
  static std::uint8_t Square(const char* letters) { return GridSquareIndex(letters); }
  // Sector s's ends, as far as its count.
  static std::vector<float> Ends(int s) {
    const RoughnessState& r = Roughness();
    std::vector<float> ends;
    for (int j = 0; j <= r.ChangeCount[std::size_t(s)]; ++j) ends.push_back(r.ChangeDists[std::size_t(s)][std::size_t(j)]);
    return ends;
  }
  static void FlatProfiles(float near, float far) {
    for (auto& sector : Roughness().NearProfile) sector.fill(near);
    for (auto& sector : Roughness().FarProfile) sector.fill(far);
  }
};

// One category everywhere: one segment per sector, to 200 km.
TEST_F(RoughnessTest, UniformMapGivesOneSegmentPerSector) {
  UniformMaps('2');
  SetAutoSite(true);
  SetTick(0);
  TFetchRecord record;
  EXPECT_EQ(getGBfetches(record, Square("TQ"), 500, 500), 1);
  EXPECT_EQ(Code(), 0);
  EXPECT_EQ(record.Square, Square("TQ"));
  EXPECT_EQ(record.Easting, 500);
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(record.Counts[std::size_t(s)], 0) << s;
    EXPECT_EQ(record.Cats[std::size_t(s)][0], 2) << s;
    EXPECT_EQ(record.Ends[std::size_t(s)][0], 200.0f) << s;
    for (float p : Roughness().NearProfile[std::size_t(s)]) EXPECT_EQ(p, 2.0f);
  }
  EXPECT_TRUE(Logged().empty());
}

// Ring means by sector: a map of the east-west distance shows every sector's
// geometry; the smoothing beyond ring 10 follows its two rules.
TEST_F(RoughnessTest, RingProfileSectorsAndSmoothing) {
  KmTile map{};
  // East of the site category 4, west 0, the north-south line 2.
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col) map[std::size_t(row)][std::size_t(col)] = col > 50 ? 4 : col < 50 ? 0 : 2;
  const RingProfile p = RingProfileOf(map);
  for (int r = 1; r <= 50; ++r) {
    EXPECT_EQ(p[3][std::size_t(r)], 4.0f) << r;  // east
    EXPECT_EQ(p[9][std::size_t(r)], 0.0f) << r;  // west
  }
  EXPECT_EQ(p[0][0], 2.0f);  // ring 0: the centre cell
  // North: ring 1 holds (0, 1) alone; further out the east and west halves
  // of the wedge balance around 2.
  EXPECT_EQ(p[0][1], 2.0f);
  EXPECT_NEAR(p[0][30], 2.0f, 1e-6);

  // Rings in steps: value r in ring r (site-centred squares of cells).
  KmTile rings{};
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col) {
      const int dx = col - 50, dy = row - 50;
      rings[std::size_t(row)][std::size_t(col)] = std::uint8_t(std::min(5, int(std::nearbyint(std::sqrt(dx * dx + dy * dy))) / 10));
    }
  const RingProfile q = RingProfileOf(rings);
  // Ring 19: (P19 + P20) / 2 = (1 + 2) / 2; ring 20: (P20 + 2 P21 + P22) / 4 = 2.
  EXPECT_FLOAT_EQ(q[5][19], 1.5f);
  EXPECT_FLOAT_EQ(q[5][20], 2.0f);
  EXPECT_FLOAT_EQ(q[5][9], 0.0f);
  EXPECT_FLOAT_EQ(q[5][29], (2 + 2 * 3 + 3) / 4.0f);
}

TEST_F(RoughnessTest, ChangesNearAndFar) {
  FlatProfiles(2, 2);
  auto& near = Roughness().NearProfile[1];
  for (int r = 20; r < kRings; ++r) near[std::size_t(r)] = 4;
  auto& far = Roughness().FarProfile[1];
  for (int r = 14; r < kRings; ++r) far[std::size_t(r)] = 0;
  CombineChanges(1);
  // Near ring 20: 19.5 km; the far field is read from ring 14, at 54 km.
  EXPECT_EQ(Ends(1), (std::vector<float>{19.5f, 54.0f, 200.0f}));
  EXPECT_EQ(Roughness().ChangeCats[1][0], 2);
  EXPECT_EQ(Roughness().ChangeCats[1][1], 4);
  EXPECT_EQ(Roughness().ChangeCats[1][2], 0);
  // A far change inside ring 14 is no change there: nothing lies between
  // 49.5 and 54 km.
  FlatProfiles(2, 2);
  for (int r = 0; r < kRings; ++r) Roughness().FarProfile[4][std::size_t(r)] = 3;
  CombineChanges(4);
  EXPECT_EQ(Ends(4), (std::vector<float>{54.0f, 200.0f}));
}

// Short segments go: equal neighbours merge, unequal ones share it on a
// logarithmic scale, and the edges stay in order.
TEST_F(RoughnessTest, DiscardMergesAndSplits) {
  RoughnessState& r = Roughness();
  auto set = [&](std::vector<int> cats, std::vector<float> ends) {
    r.ChangeCount[0] = std::uint8_t(cats.size() - 1);
    r.ChangeCats[0].fill(0);
    r.ChangeDists[0].fill(200);
    for (std::size_t j = 0; j < cats.size(); ++j) {
      r.ChangeCats[0][j] = std::uint8_t(cats[j]);
      r.ChangeDists[0][j] = ends[j];
    }
  };
  // Segment 2 (10..11 km, 10 %) between two of category 2: merged away.
  set({4, 2, 0, 2, 4}, {2, 10, 11, 50, 200});
  DiscardChanges(0, 0.2f);
  EXPECT_EQ(Ends(0), (std::vector<float>{2, 50, 200}));
  EXPECT_EQ(r.ChangeCats[0][1], 2);
  // Between 4 and 2 a segment of 3: its start moves halfway in log terms.
  set({0, 4, 3, 2, 0}, {2, 10, 11, 50, 200});
  DiscardChanges(0, 0.2f);
  EXPECT_EQ(r.ChangeCount[0], 3);
  EXPECT_NEAR(r.ChangeDists[0][1], std::sqrt(10.0 * 11.0), 1e-4);
  // A category outside its neighbours' (0 between 2 and 3): the edge moves
  // beyond the short segment, 3 times its log length: 10 x 1.1^3 km.
  set({4, 2, 0, 3, 0}, {2, 10, 11, 50, 200});
  DiscardChanges(0, 0.2f);
  EXPECT_EQ(r.ChangeCount[0], 3);
  EXPECT_NEAR(r.ChangeDists[0][1], 13.31, 1e-4);
  EXPECT_EQ(Ends(0)[2], 50.0f);
  // Pushed past the end of the segment after (0 between 3 and 4 moves the
  // edge 4 times its log length, to 10 x 1.1^4 = 14.64 km, beyond 14): the 3
  // takes that segment in whole, up to 14 km.
  set({4, 3, 0, 4, 0}, {2, 10, 11, 14, 200});
  DiscardChanges(0, 0.2f);
  EXPECT_EQ(Ends(0), (std::vector<float>{2, 14, 200}));
  EXPECT_EQ(r.ChangeCats[0][1], 3);
  EXPECT_EQ(r.ChangeCats[0][2], 0);
  // Pushed below the edge before (4 between 0 and 2 moves the edge back by
  // its log length, to 10 / 1.5 = 6.7 km, below 8): the 0 goes.
  set({3, 0, 4, 2, 0}, {8, 10, 15, 50, 200});
  DiscardChanges(0, 0.6f);
  EXPECT_EQ(Ends(0), (std::vector<float>{8, 50, 200}));
  EXPECT_EQ(r.ChangeCats[0][0], 3);
  EXPECT_EQ(r.ChangeCats[0][1], 2);
}

// With MaxChanges 19 no sector keeps more than 18 changes, whatever the map.
TEST_F(RoughnessTest, ReduceToFewerThanMaxChanges) {
  SetMaxChanges(19);
  for (int s = 0; s < kSectors; ++s) {
    for (int r = 0; r < kRings; ++r) {
      Roughness().NearProfile[std::size_t(s)][std::size_t(r)] = float((r * 7 + s) % 5);
      Roughness().FarProfile[std::size_t(s)][std::size_t(r)] = float((r * 3 + s) % 6);
    }
    CombineChanges(s);
    ASSERT_GT(Roughness().ChangeCount[std::size_t(s)], 30);
    ReduceChanges(s);
    EXPECT_LE(Roughness().ChangeCount[std::size_t(s)], 18) << s;
    const std::vector<float> ends = Ends(s);
    EXPECT_EQ(ends.back(), 200.0f);
    for (std::size_t j = 1; j < ends.size(); ++j) EXPECT_LT(ends[j - 1], ends[j]) << s << " " << j;
  }
  SetMaxChanges(1);
  EXPECT_EQ(Roughness().MaxChanges, 3);
}

// In square HP the far map takes the positions no square covers from the
// 10-km map, and the sea north of its top row.
TEST_F(RoughnessTest, SquareHPTakesTheTenKmMap) {
  WriteNationalMap(folder, 0, 0, '2', '2');
  KmTile map{};
  ASSERT_TRUE(FarFieldMap(map, Square("HP"), 50, 50));
  // Output row of a tile row y of 100-km row Y: (y + 100 (Y - 12) - 50 + 200) / 4.
  for (int row = 0; row < 100; ++row) {
    const char want = row <= 61 ? '2' : row >= 63 ? '0' : '1';
    for (int col = 0; col < 100; ++col) ASSERT_EQ(map[std::size_t(row)][std::size_t(col)], want) << row << " " << col;
  }
  // No 10-km map: the stage fails.
  std::filesystem::remove(folder + "UK10CAT.ZEF");
  EXPECT_FALSE(FarFieldMap(map, Square("HP"), 50, 50));
}

// A map byte that is no category fails the far map instead of indexing past
// the tables.
TEST_F(RoughnessTest, ByteThatIsNoCategoryFailsTheFarMap) {
  WriteNationalMap(folder, 0, 0, '2', '2');
  WriteKmFile(folder, kCategoryFile, 10, 20, 20, '9', '2');
  KmTile map{};
  EXPECT_FALSE(FarFieldMap(map, Square("TQ"), 50, 50));
}

// A near map that cannot be built fails the run; unattended it is cancelled
// and getGBfetches reports the status.
TEST_F(RoughnessTest, FailedRunIsCancelledAndReported) {
  SetAutoSite(true);
  SetTick(0);
  TFetchRecord record;
  record.Square = 7;
  EXPECT_EQ(getGBfetches(record, Square("TQ"), 500, 500), 12);
  EXPECT_EQ(Code(), 12);
  EXPECT_EQ(record.Square, 7);  // untouched
  ASSERT_FALSE(Logged().empty());
  EXPECT_EQ(Logged().back(), "getGBfetches : Failed to fill fetch record (12)");
  EXPECT_NE(std::find_if(Logged().begin(), Logged().end(),
                         [](const std::string& l) { return l.rfind("GBCategu ; Failed to get near-field roughness", 0) == 0; }),
            Logged().end());
}

// The run steps through its stages with their status texts and pauses.
TEST_F(RoughnessTest, StagesAndTheirTexts) {
  UniformMaps('3');
  RoughnessAnalysis a(Square("SU"), 123, 456);
  const RoughStep open = a.Open();
  EXPECT_EQ(open.status, "Generating near-field roughness map");
  EXPECT_FALSE(open.failed);
  EXPECT_EQ(a.NearMap()[50][50], '3');
  std::vector<std::string> texts;
  std::vector<bool> pauses;
  while (!a.Finished()) {
    const std::string before = a.Announce();
    const RoughStep step = a.Next();
    texts.push_back(before + "|" + step.status);
    pauses.push_back(step.pause);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Computing near-field roughness changes|Computing near-field roughness changes",
                       "|Displaying near-field roughness changes",
                       "Generating far-field roughness map|Displaying far-field roughness map",
                       "Computing far-field roughness changes|Computing far-field roughness changes",
                       "|Displaying far-field roughness changes",
                       "Combining near- and far-field roughness changes|Displaying all changes on logarithmic scale",
                       "Discarding insignificant roughness changes|Displaying significant changes on logarithmic scale",
                       "|Completed",
                   }));
  EXPECT_EQ(pauses, (std::vector<bool>{false, true, false, false, true, true, true, false}));
  EXPECT_EQ(a.Adopt(), 1);
}

TEST(MapColours, Tables) {
  EXPECT_EQ(MapColour(0, 0), (MapRgb{0, 0, 255}));
  EXPECT_EQ(MapColour(3, 0), (MapRgb{255, 0, 255}));
  EXPECT_EQ(MapColour(6, 0), (MapRgb{0, 0, 0}));
  EXPECT_EQ(MapColour(7, 1), (MapRgb{64, 255, 64}));
  EXPECT_EQ(MapColour(76, 1), (MapRgb{192, 0, 0}));
  EXPECT_EQ(MapColour(255, 1), (MapRgb{128, 0, 0}));
  EXPECT_EQ(MapColour(3, 2), (MapRgb{0, 128, 0}));
  EXPECT_EQ(MapColour(5, 2), (MapRgb{255, 0, 0}));
  EXPECT_EQ(MapColour(1, 3), (MapRgb{0, 0, 0}));
  EXPECT_EQ(MapValue('4', 0), 4);
  EXPECT_EQ(MapValue(52, 1), 12);
}

// The pickers' arithmetic, as the Part's examples give it.
TEST(Pickers, Conversions) {
  struct SquareCase {
    int x, y;
    const char* letters;  // "" for none
  };
  const SquareCase squares[] = {
      {15, 345, ""},    // west of SV: column 0, row 1 is sea
      {165, 345, "TQ"},  // column 5, row 1
      {15, 375, "SV"},   // column 0, row 0
      {15, 391, ""},    // the two rows under the picture: row -1
      {135, 15, "HP"},  // column 4, row 12
      {-1, 100, ""},
  };
  for (const auto& c : squares) {
    const std::uint8_t sq = SquareAtPixel(c.x, c.y);
    EXPECT_EQ(sq == kNoSquare ? std::string() : SquareLetters(sq), c.letters) << c.x << " " << c.y;
  }
  EXPECT_EQ(PositionAtPixel(0, 0).east, 0);
  EXPECT_EQ(PositionAtPixel(0, 0).north, 999);
  EXPECT_EQ(PositionAtPixel(400, 400).east, 999);
  EXPECT_EQ(PositionAtPixel(400, 400).north, 0);
  EXPECT_EQ(PositionAtPixel(1, 1).east, 2);    // 2.5: halves to even
  EXPECT_EQ(PositionAtPixel(3, 1).east, 8);    // 7.5
  EXPECT_EQ(ThreeDigits(7), "007");
  EXPECT_EQ(ThreeDigits(42), "042");

  const auto m = MetresOfReference("TQ123456");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->east, 512300);
  EXPECT_EQ(m->north, 145600);
  EXPECT_FALSE(MetresOfReference("UNKNOWN!"));
  EXPECT_EQ(WithEasting("TQ123456", 512350), "TQ123456");
  EXPECT_EQ(WithEasting("TQ123456", 498700), "SU987456");
  EXPECT_FALSE(WithEasting("TQ123456", 750000));
  EXPECT_FALSE(WithEasting("TQ123456", -100));
  EXPECT_FALSE(WithEasting("SV123456", 650000));  // row 0 has no square in column 6
  EXPECT_EQ(WithNorthing("NU123456", 1212300), "HP123123");  // row 12, column 4
  EXPECT_FALSE(WithNorthing("TQ123456", 1300000));
  EXPECT_EQ(NormalisedReference("tq123456"), "TQ123456");
  EXPECT_FALSE(NormalisedReference("TQ12345"));
}

}  // namespace
