#include <gtest/gtest.h>

#include <memory>

#include "fixtures.h"
#include "windengine/ngr.h"

namespace {

using namespace windengine;
using enginetest::EngineTest;

using MapReaders = EngineTest;

TEST_F(MapReaders, SetMapDataPathAddsTheSeparator) {
  EXPECT_TRUE(SetMapDataPath("/data/maps"));
  EXPECT_EQ(Engine().DataFolder, "/data/maps/");
  EXPECT_TRUE(SetMapDataPath("/data/maps/"));
  EXPECT_EQ(Engine().DataFolder, "/data/maps/");
}

// One marked cell: read where it is and with easting and northing swapped.
TEST_F(MapReaders, GBV50OneCellBothOrientations) {
  enginetest::WriteBsSpeeds(folder, 10, 3, 7, 234, 200);
  EXPECT_FLOAT_EQ(GBV50(10, 3, 7), 23.4f);
  EXPECT_EQ(Code(), 0);
  EXPECT_FLOAT_EQ(GBV50(10, 7, 3), 20.0f);
  EXPECT_FLOAT_EQ(GBV50(11, 3, 7), 20.0f);
  EXPECT_TRUE(Logged().empty());
}

// The stored values are signed tenths of m/s; only 10 to 60 m/s (limits
// inside) are speeds of the map, anything else a damaged file.
TEST_F(MapReaders, GBV50RefusesImplausibleSpeeds) {
  const std::pair<int, float> read[] = {{100, 10.0f}, {600, 60.0f}, {315, 31.5f}};
  for (const auto& [stored, speed] : read) {
    enginetest::WriteBsSpeeds(folder, 0, 0, 0, stored, 200);
    EXPECT_FLOAT_EQ(GBV50(0, 0, 0), speed) << stored;
    EXPECT_EQ(Code(), 0);
  }
  EXPECT_TRUE(Logged().empty());
  for (int stored : {99, 601, 0, -5, -250, 32639, -32768}) {
    enginetest::WriteBsSpeeds(folder, 0, 0, 0, stored, 200);
    EXPECT_FLOAT_EQ(GBV50(0, 0, 0), kNoWindSpeed) << stored;
    EXPECT_EQ(Code(), 10) << stored;
    ASSERT_EQ(Logged().size(), 1u) << stored;
    EXPECT_EQ(Logged()[0], "GBV50: invalid value in " + folder + "UKV50.ZEF (10)");
    BuiltInErrorLog().lines.clear();
  }
}

// The EN map likewise; 0 marks a cell without an EN speed and is read.
TEST_F(MapReaders, ENukV50RefusesImplausibleSpeeds) {
  const std::pair<const char*, float> read[] = {{"10", 10.0f}, {"60", 60.0f}, {"0", 0.0f}};
  for (const auto& [text, speed] : read) {
    enginetest::WriteEnSpeeds(folder, 53, 17, text, "21");
    EXPECT_FLOAT_EQ(ENukV50(10, 3, 7), speed) << text;
    EXPECT_EQ(Code(), 0);
  }
  EXPECT_TRUE(Logged().empty());
  for (const char* text : {"9.99", "60.01", "-21", "3263.9"}) {
    enginetest::WriteEnSpeeds(folder, 53, 17, text, "21");
    EXPECT_FLOAT_EQ(ENukV50(10, 3, 7), kNoWindSpeed) << text;
    EXPECT_EQ(Code(), 10) << text;
    ASSERT_EQ(Logged().size(), 1u) << text;
    EXPECT_EQ(Logged()[0], "ENukV50: invalid value in " + folder + "ENUKV.CSV (10)");
    BuiltInErrorLog().lines.clear();
  }
}

TEST_F(MapReaders, ENukV50OneCellBothOrientations) {
  // TQ is at 100-km position (5, 1): line 53, field 17 is its cell (3, 7).
  enginetest::WriteEnSpeeds(folder, 53, 17, "24.6", "21");
  EXPECT_FLOAT_EQ(ENukV50(10, 3, 7), 24.6f);
  EXPECT_FLOAT_EQ(ENukV50(10, 7, 3), 21.0f);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(MapReaders, GBCatOneCellBothOrientations) {
  enginetest::WriteKmFile(folder, kCategoryFile, 10, 20, 70, '4', '2');
  EXPECT_EQ(GBCat(10, 20, 70), 4);
  EXPECT_EQ(GBCat(10, 70, 20), 2);
  EXPECT_EQ(GBCat(9, 20, 70), 2);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(MapReaders, GBCkmBytesReadsTheFileOfItsKind) {
  enginetest::WriteKmFile(folder, kCategoryFile, 52, 1, 98, '5', '2');
  enginetest::WriteKmFile(folder, kTopographyFile, 52, 1, 98, char(40 + 120), '(');
  KmTile tile{};
  for (int kind : {0, 2}) {
    ASSERT_TRUE(GBCkmBytes(tile, kind, 52));
    EXPECT_EQ(tile[98][1], '5');
    EXPECT_EQ(tile[1][98], '2');
  }
  ASSERT_TRUE(GBCkmBytes(tile, 1, 52));
  EXPECT_EQ(tile[98][1], 40 + 120);
  EXPECT_EQ(tile[1][98], '(');
}

TEST_F(MapReaders, UK10CatOneCellBothOrientations) {
  // Cell (30, 60): row 60 + 40, column 30 + 20 in memory.
  enginetest::WriteNationalMap(folder, 30, 60, '4', '2');
  auto map = std::make_unique<NationalCategoryMap>();
  ASSERT_TRUE(UK10Cat(*map));
  EXPECT_EQ((*map)[100][50], '4');
  EXPECT_EQ((*map)[70][80], '2');
  // The first line after the heading is the northernmost row.
  enginetest::WriteNationalMap(folder, -20, 129, '5', '0');
  ASSERT_TRUE(UK10Cat(*map));
  EXPECT_EQ((*map)[169][0], '5');
  EXPECT_EQ((*map)[0][0], '0');
}

// The roughness analysis reads the 10-km cells and the 1-km bytes itself.
TEST_F(MapReaders, TenKmCellsAndCategoryBytes) {
  enginetest::WriteNationalMap(folder, 30, 60, '4', '2');
  auto map = std::make_unique<NationalCategoryMap>();
  ASSERT_TRUE(UK10Cat(*map));
  EXPECT_EQ(UK10CatCell(*map, 30, 60), '4');
  EXPECT_EQ(UK10CatCell(*map, -21, 60), '0');
  EXPECT_EQ(UK10CatCell(*map, 30, 130), '0');
  for (char c = '0'; c <= '5'; ++c) EXPECT_EQ(CategoryOfByte(std::uint8_t(c)), c - '0');
  for (int b : {0, int('/'), int('6'), int('9'), int('A'), int('('), 255}) EXPECT_EQ(CategoryOfByte(std::uint8_t(b)), kNoCategory) << b;
}

TEST_F(MapReaders, CategoryBytesOutsideZeroToFiveFail) {
  // Only "0".."5" are categories: a larger byte would index past the tables.
  for (char bad : {'7', '/', 'A'}) {
    enginetest::WriteKmFile(folder, kCategoryFile, 10, 20, 70, bad, '2');
    BuiltInErrorLog().lines.clear();
    EXPECT_EQ(GBCat(10, 20, 70), kNoCategory) << bad;
    EXPECT_EQ(Code(), 10);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0], "GBCat: Failed to read category at TQ2070 (10)");
  }
}

// A tile or a 10-km map with a value outside its map's values is refused
// whole, naming the file; the limits of the values are inside them. GBCat
// converts only its own cell, which here is a category.
TEST_F(MapReaders, ValuesOutsideTheirMapsAreRefused) {
  struct Case {
    const char* what;
    const char* file;
    int kind;
    char value;
    bool refused;
  };
  const Case cases[] = {
      {"category 6", kCategoryFile, 0, '6', true},
      {"category byte below 0", kCategoryFile, 2, '/', true},
      {"category 0", kCategoryFile, 0, '0', false},
      {"category 5", kCategoryFile, 0, '5', false},
      {"topography byte 39", kTopographyFile, 1, '\x27', true},
      {"topography byte 0", kTopographyFile, 1, '\0', true},
      {"topography value 0", kTopographyFile, 1, '(', false},
      {"topography value 215", kTopographyFile, 1, '\xFF', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enginetest::WriteKmFile(folder, c.file, 10, 99, 0, c.value, c.file == kCategoryFile ? '2' : '(');
    KmTile tile{};
    EXPECT_EQ(GBCkmBytes(tile, c.kind, 10), !c.refused);
    if (c.refused) {
      EXPECT_EQ(Code(), 10);
      ASSERT_EQ(Logged().size(), 1u);
      EXPECT_EQ(Logged()[0], "GBCkmBytes: invalid value in " + folder + c.file + " (10)");
    } else {
      EXPECT_EQ(tile[0][99], std::uint8_t(c.value));
      EXPECT_TRUE(Logged().empty());
    }
    BuiltInErrorLog().lines.clear();
  }
  enginetest::WriteKmFile(folder, kCategoryFile, 10, 99, 0, '6', '2');
  EXPECT_EQ(GBCat(10, 20, 70), 2);
  EXPECT_TRUE(Logged().empty());

  auto map = std::make_unique<NationalCategoryMap>();
  for (char value : {'6', 'A', ' '}) {
    enginetest::WriteNationalMap(folder, 89, -40, value, '0');
    EXPECT_FALSE(UK10Cat(*map)) << value;
    EXPECT_EQ(Code(), 10);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0], "UK10Cat: invalid value in " + folder + "UK10CAT.ZEF (10)");
    BuiltInErrorLog().lines.clear();
  }
  enginetest::WriteNationalMap(folder, 89, -40, '5', '0');
  EXPECT_TRUE(UK10Cat(*map));
  EXPECT_TRUE(Logged().empty());
}

struct BoundsCase {
  const char* reader;
  int easting, northing;
  const char* line;
};

TEST_F(MapReaders, BoundsCodesAndLines) {
  enginetest::WriteBsSpeeds(folder, 0, 0, 0, 250, 250);
  enginetest::WriteEnSpeeds(folder, 0, 0, "26", "26");
  enginetest::WriteKmFile(folder, kCategoryFile, 0, 0, 0, '2', '2');
  const BoundsCase cases[] = {
      {"GBV50", 10, 0, "GBV50: Easting=10 out of bounds (21)"},
      {"GBV50", 0, 10, "GBV50: Northing=10 out of bounds (22)"},
      {"GBV50", 12, 11, "GBV50: Easting=12 out of bounds (21)"},
      {"ENukV50", 10, 0, "ENukV50: Easting=10 out of bounds (21)"},
      {"ENukV50", 0, 255, "ENukV50: Northing=255 out of bounds (22)"},
      {"GBCat", 100, 0, "GBCat: Easting=100 out of bounds (21)"},
      {"GBCat", 0, 100, "GBCat: Northing=100 out of bounds (22)"},
  };
  for (const auto& c : cases) {
    BuiltInErrorLog().lines.clear();
    const std::string reader = c.reader;
    if (reader == "GBV50") {
      EXPECT_FLOAT_EQ(GBV50(0, c.easting, c.northing), kNoWindSpeed);
    } else if (reader == "ENukV50") {
      EXPECT_FLOAT_EQ(ENukV50(0, c.easting, c.northing), kNoWindSpeed);
    } else {
      EXPECT_EQ(GBCat(0, c.easting, c.northing), kNoCategory);
    }
    ASSERT_EQ(Logged().size(), 1u) << c.line;
    EXPECT_EQ(Logged()[0], c.line);
    EXPECT_EQ(Code(), std::string(c.line).find("Easting") != std::string::npos ? 21 : 22);
  }
  // A good read afterwards clears the code.
  EXPECT_FLOAT_EQ(GBV50(0, 9, 9), 25.0f);
  EXPECT_EQ(Code(), 0);
}

TEST_F(MapReaders, MissingFilesGiveCode23) {
  auto map = std::make_unique<NationalCategoryMap>();
  KmTile tile{};
  EXPECT_FLOAT_EQ(GBV50(10, 3, 7), kNoWindSpeed);
  EXPECT_EQ(Code(), 23);
  EXPECT_FLOAT_EQ(ENukV50(10, 3, 7), kNoWindSpeed);
  EXPECT_EQ(Code(), 23);
  EXPECT_FALSE(UK10Cat(*map));
  EXPECT_EQ(Code(), 23);
  EXPECT_FALSE(GBCkmBytes(tile, 1, 10));
  EXPECT_EQ(Code(), 23);
  // The category reader reports through the tile reader, then holds 25.
  EXPECT_EQ(GBCat(10, 30, 80), kNoCategory);
  EXPECT_EQ(Code(), 25);
  const std::vector<std::string> expected = {
      "GBV50: Path not found - " + folder + "UKV50.ZEF (23)",
      "ENukV50: Path not found - " + folder + "ENUKV.CSV (23)",
      "UK10Cat: " + folder + "UK10CAT.ZEF not found (23)",
      "GBCkmBytes: " + folder + "GBBTOP.ZEF not found (23)",
      "GBCkmBytes: " + folder + "GBBCAT.ZEF not found (23)",
  };
  EXPECT_EQ(Logged(), expected);
}

TEST_F(MapReaders, ENukV50FailsInSquareHP) {
  // The table ends at northing 1200 km; HP starts there.
  enginetest::WriteEnSpeeds(folder, 0, 0, "26", "26");
  EXPECT_FLOAT_EQ(ENukV50(52, 5, 5), kNoWindSpeed);
  EXPECT_EQ(Code(), 24);
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0], "ENukV50: Failed read from " + folder + "ENUKV.CSV (24)");
  // HU, just south of it, still reads.
  EXPECT_FLOAT_EQ(ENukV50(51, 5, 9), 26.0f);
}

TEST_F(MapReaders, ShortOrBadFilesAreReadFailures) {
  auto map = std::make_unique<NationalCategoryMap>();
  KmTile tile{};
  enginetest::WriteEnSpeeds(folder, 0, 0, "26", "26", 69);  // a line short
  EXPECT_FLOAT_EQ(ENukV50(0, 0, 0), kNoWindSpeed);
  EXPECT_EQ(Code(), 24);
  enginetest::WriteEnSpeeds(folder, 3, 4, "x", "26");  // not a number
  EXPECT_FLOAT_EQ(ENukV50(0, 0, 0), kNoWindSpeed);
  EXPECT_EQ(Code(), 24);
  std::string speeds;
  for (int v = 0; v < 100 * 10; ++v) speeds += std::string("\xFA\0", 2);  // 25.0 m/s, squares 0..8 only
  enginetest::WriteBytes(folder + "UKV50.ZEF", speeds);
  EXPECT_FLOAT_EQ(GBV50(8, 0, 0), 25.0f);
  EXPECT_FLOAT_EQ(GBV50(9, 0, 0), kNoWindSpeed);
  EXPECT_EQ(Code(), 24);
  enginetest::WriteKmFile(folder, kCategoryFile, 0, 0, 0, '2', '2', 11);  // squares 0..9 only
  EXPECT_FALSE(GBCkmBytes(tile, 0, 10));
  EXPECT_EQ(Code(), 24);
  enginetest::WriteNationalMap(folder, 0, 0, '2', '2', 109);  // lines one short
  EXPECT_FALSE(UK10Cat(*map));
  EXPECT_EQ(Code(), 24);
  const std::vector<std::string> expected = {
      "ENukV50: Failed read from " + folder + "ENUKV.CSV (24)",
      "ENukV50: Failed read from " + folder + "ENUKV.CSV (24)",
      "GBV50: Failed read from " + folder + "UKV50.ZEF (24)",
      "GBCkmBytes: " + folder + "GBBCAT.ZEF read failure (24)",
      "UK10CAT: File read failure (24)",
  };
  EXPECT_EQ(Logged(), expected);
}

// ---------------------------------------------------------------- window

// Each square of the topography file filled with its own letter (a
// topography value; no category).
void WriteLetteredSquares(const std::string& folder, std::size_t records = 54) {
  std::string bytes(10000 * records, '\0');
  for (std::size_t r = 1; r < records; ++r) std::fill_n(bytes.begin() + std::ptrdiff_t(10000 * r), 10000, char('A' + (r - 1) % 26));
  enginetest::WriteBytes(folder + kTopographyFile, bytes);
}
char Letter(int square) { return char('A' + square % 26); }

using CentreWindow = EngineTest;

TEST_F(CentreWindow, SiteCellLandsOnTheCentre) {
  enginetest::WriteKmFile(folder, kCategoryFile, 9, 51, 40, '4', '2');
  auto window = std::make_unique<KmTile>();
  ASSERT_TRUE(CentreCKmBytes(*window, 0, 9, 51, 40));
  EXPECT_EQ((*window)[50][50], '4');
  EXPECT_EQ((*window)[40][60], '2');
}

TEST_F(CentreWindow, EastingAbove50TakesTheEasternNeighbour) {
  WriteLetteredSquares(folder);
  auto window = std::make_unique<KmTile>();
  // SU (9) at (51, 40): east TQ (10), south SZ (4), south-east TV (5).
  ASSERT_TRUE(CentreCKmBytes(*window, 1, 9, 51, 40));
  EXPECT_EQ((*window)[50][50], Letter(9));
  EXPECT_EQ((*window)[50][99], Letter(10));
  EXPECT_EQ((*window)[0][50], Letter(4));
  EXPECT_EQ((*window)[0][99], Letter(5));
  EXPECT_EQ((*window)[50][0], Letter(9));
  // Easting 49: the west column comes from ST (8).
  ASSERT_TRUE(CentreCKmBytes(*window, 1, 9, 49, 40));
  EXPECT_EQ((*window)[50][0], Letter(8));
  EXPECT_EQ((*window)[0][0], Letter(3));
}

TEST_F(CentreWindow, Easting50ReadsTheWesternNeighbour) {
  // Squares 0..9 only: reading TQ (10), east of SU, fails.
  WriteLetteredSquares(folder, 11);
  auto window = std::make_unique<KmTile>();
  EXPECT_TRUE(CentreCKmBytes(*window, 1, 9, 50, 40));
  EXPECT_EQ((*window)[50][0], Letter(9));
  EXPECT_EQ((*window)[50][99], Letter(9));
  EXPECT_TRUE(Logged().empty());
  EXPECT_FALSE(CentreCKmBytes(*window, 1, 9, 51, 40));
  ASSERT_EQ(Logged().size(), 2u);
  EXPECT_EQ(Logged()[0], "GBCkmBytes: " + folder + "GBBTOP.ZEF read failure (24)");
  EXPECT_EQ(Logged()[1], "CentreCKmBytes: GBCkmBytes failed on TQ (24)");
}

TEST_F(CentreWindow, UncoveredNeighbourFromTheTenKmMap) {
  // SW (1) at (10, 60): north SR, west nothing at (0, 1), south-west SV.
  enginetest::WriteKmFile(folder, kCategoryFile, 1, 10, 60, '2', '2');
  enginetest::WriteKmFile(folder, kTopographyFile, 1, 10, 60, '*', '*');
  enginetest::WriteNationalMap(folder, 6, 10, '4', '1');
  auto window = std::make_unique<KmTile>();
  ASSERT_TRUE(CentreCKmBytes(*window, 0, 1, 10, 60));
  // Window (x, y) with x <= 39, y >= 90 is 10-km cell (6 + x div 10, 10 + (y - 90) div 10).
  for (int x = 0; x <= 9; ++x) EXPECT_EQ((*window)[95][x], '4') << x;
  EXPECT_EQ((*window)[90][0], '4');
  EXPECT_EQ((*window)[99][9], '4');
  EXPECT_EQ((*window)[95][10], '1');
  EXPECT_EQ((*window)[95][39], '1');
  EXPECT_EQ((*window)[89][0], '2');  // SV below
  EXPECT_EQ((*window)[95][40], '2');  // SR beside
  // Topography keeps its empty value there.
  ASSERT_TRUE(CentreCKmBytes(*window, 1, 1, 10, 60));
  EXPECT_EQ((*window)[95][0], '(');
  EXPECT_EQ((*window)[50][50], '*');
}

TEST_F(CentreWindow, MissingTenKmMapFails) {
  enginetest::WriteKmFile(folder, kCategoryFile, 1, 10, 60, '2', '2');
  auto window = std::make_unique<KmTile>();
  EXPECT_FALSE(CentreCKmBytes(*window, 0, 1, 10, 60));
  ASSERT_EQ(Logged().size(), 2u);
  EXPECT_EQ(Logged()[1], "CentreCKmBytes: UK10Cat failed (23)");
}

TEST(ShiftCopy, CopiesOnlyCellsWithASource) {
  auto tile = std::make_unique<KmTile>();
  auto window = std::make_unique<KmTile>();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) (*tile)[y][x] = std::uint8_t(x + y);
  for (auto& row : *window) row.fill(255);
  ShiftCopy(30, -20, *tile, *window);
  EXPECT_EQ((*window)[20][0], 30);       // tile (x 30, y 0)
  EXPECT_EQ((*window)[99][69], 99 + 79);  // tile (99, 79)
  EXPECT_EQ((*window)[19][0], 255);       // source row -1
  EXPECT_EQ((*window)[20][70], 255);      // source column 100
}

// ---------------------------------------------------------------- CSV text

TEST(AssignCsvLine, ReadsFieldsInOrder) {
  std::string line = "1.5,-2, 3e2,+4,";
  windengine::CsvTextFile f;
  AssignCsvLine(f, line, ',');
  f.Reset();
  EXPECT_DOUBLE_EQ(f.ReadReal(), 1.5);
  EXPECT_EQ(f.ReadInteger(), -2);
  EXPECT_DOUBLE_EQ(f.ReadReal(), 300);
  EXPECT_DOUBLE_EQ(f.ReadReal(), 4);
  EXPECT_TRUE(f.SeekEof());
  EXPECT_THROW(f.ReadReal(), std::runtime_error);
  f.Reset();
  EXPECT_DOUBLE_EQ(f.ReadReal(), 1.5);

  std::string bad = "1,x";
  AssignCsvLine(f, bad, ',');
  f.Reset();
  EXPECT_EQ(f.ReadInteger(), 1);
  EXPECT_THROW(f.ReadReal(), std::runtime_error);
}

TEST(AssignCsvLine, WritesAndAppends) {
  std::string text = "old";
  windengine::CsvTextFile f;
  AssignCsvLine(f, text, ';');
  f.Rewrite();
  f.Write("1;2");
  EXPECT_EQ(text, "1;2");
  f.Append();
  f.Write(";3");
  EXPECT_EQ(text, "1;2;3");
  f.Reset();
  EXPECT_EQ(f.ReadInteger(), 1);
  EXPECT_EQ(f.ReadInteger(), 2);
  EXPECT_EQ(f.ReadInteger(), 3);
}

}  // namespace
