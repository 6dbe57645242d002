/*
 * Checks the conversions between two-letter grid squares, their column and row, and
 * eight-character references. The table kSquares drives the forward and inverse lookups, and the
 * positions it leaves out must come back as kNoSquare. The parser cases fix the result code and
 * also what the outputs hold after a failure. The last test ties FormatNGR and ParseNGR together
 * over every square index.
 */
#include <gtest/gtest.h>

#include <set>

#include "windengine/ngr.h"

namespace {

using namespace windengine;

// Column e and row n count whole squares from SV at (0, 0). The index runs west to east along a
// row, then on to the row above, so TQ at column 5, row 1 has index 10.
struct SquareRow {
  int index;
  const char* code;
  int e, n;
};

// The square table, row by row.
const SquareRow kSquares[] = {
    {0, "SV", 0, 0},   {1, "SW", 1, 0},   {2, "SX", 2, 0},   {3, "SY", 3, 0},   {4, "SZ", 4, 0},   {5, "TV", 5, 0},
    {6, "SR", 1, 1},   {7, "SS", 2, 1},   {8, "ST", 3, 1},   {9, "SU", 4, 1},   {10, "TQ", 5, 1},  {11, "TR", 6, 1},
    {12, "SM", 1, 2},  {13, "SN", 2, 2},  {14, "SO", 3, 2},  {15, "SP", 4, 2},  {16, "TL", 5, 2},  {17, "TM", 6, 2},
    {18, "SH", 2, 3},  {19, "SJ", 3, 3},  {20, "SK", 4, 3},  {21, "TF", 5, 3},  {22, "TG", 6, 3},  {23, "SC", 2, 4},
    {24, "SD", 3, 4},  {25, "SE", 4, 4},  {26, "TA", 5, 4},  {27, "NW", 1, 5},  {28, "NX", 2, 5},  {29, "NY", 3, 5},
    {30, "NZ", 4, 5},  {31, "NR", 1, 6},  {32, "NS", 2, 6},  {33, "NT", 3, 6},  {34, "NU", 4, 6},  {35, "NL", 0, 7},
    {36, "NM", 1, 7},  {37, "NN", 2, 7},  {38, "NO", 3, 7},  {39, "NF", 0, 8},  {40, "NG", 1, 8},  {41, "NH", 2, 8},
    {42, "NJ", 3, 8},  {43, "NK", 4, 8},  {44, "NA", 0, 9},  {45, "NB", 1, 9},  {46, "NC", 2, 9},  {47, "ND", 3, 9},
    {48, "HY", 3, 10}, {49, "HZ", 4, 10}, {50, "HT", 3, 11}, {51, "HU", 4, 11}, {52, "HP", 4, 12},
};

TEST(GridSquares, TableAndInverse) {
  std::set<std::pair<int, int>> covered;
  for (const auto& row : kSquares) {
    EXPECT_STREQ(GridSquares[row.index], row.code);
    EXPECT_EQ(SquareOrigin[row.index].e, row.e) << row.code;
    EXPECT_EQ(SquareOrigin[row.index].n, row.n) << row.code;
    EXPECT_EQ(SquareAt(row.e, row.n), row.index) << row.code;
    // The grid has 7 x 13 = 91 positions and 53 squares, so the sweep below has 38 gaps to check.
    covered.insert({row.e, row.n});
  }
  for (int n = 0; n <= 12; ++n)
    for (int e = 0; e <= 6; ++e)
      if (!covered.count({e, n})) {
        EXPECT_EQ(SquareAt(e, n), kNoSquare) << e << "," << n;
      }
  // Row 12 is 53 four times, HP, 53, 53.
  EXPECT_EQ(SquareAt(4, 12), 52);
  EXPECT_EQ(SquareAt(3, 12), kNoSquare);
  // One step outside the grid on each side must give kNoSquare too, not read beyond the table.
  for (auto [e, n] : {std::pair{-1, 0}, {7, 0}, {0, -1}, {0, 13}}) EXPECT_EQ(SquareAt(e, n), kNoSquare);
}

TEST(GridSquares, IsGridSquareAndIndex) {
  EXPECT_TRUE(IsGridSquare("tq"));
  EXPECT_TRUE(IsGridSquare("Tq301802"));
  EXPECT_FALSE(IsGridSquare("T"));
  EXPECT_FALSE(IsGridSquare(""));
  EXPECT_FALSE(IsGridSquare("TW"));
  EXPECT_EQ(GridSquareIndex("HP999999"), 52);
  EXPECT_EQ(GridSquareIndex("tq"), 0);  // not upper-cased
  // An unknown pair gives 0, which is also the index of SV, so only IsGridSquare can tell the two
  // apart.
  EXPECT_EQ(GridSquareIndex("XX"), 0);
}

// Result 0 is success, 1 a bad digit group, 2 unknown letters and 3 a wrong length. Reading stops
// at the first bad group: TQ3O1802 leaves the northing at -1 although 802 is a number.
struct ParseCase {
  const char* reference;
  int result, square, easting, northing;
};

TEST(ParseNGR, Table) {
  const ParseCase cases[] = {
      {"sv000000", 0, 0, 0, 0},
      {"SV00000", 3, 53, -1, -1},
      {"", 3, 53, -1, -1},
      // Anything but blanks after the eighth character: a ten-figure
      // reference read as eight would land 20 km away.
      {"TQ3018021", 3, 53, -1, -1},
      {"NN1665071250", 3, 53, -1, -1},
      {"NN166712", 0, 37, 166, 712},
      {"TQ301802  ", 0, 10, 301, 802},
      {"TQ301802", 0, 10, 301, 802},
      {"TW000000", 2, 53, -1, -1},
      {"XX123456", 2, 53, -1, -1},
      {"TQ3O1802", 1, 10, -1, -1},
      {"TQ301 02", 1, 10, 301, -1},
      // A group is exactly three digits: signs and blanks never place a site.
      {"TQ-01802", 1, 10, -1, -1},
      {"TQ+01802", 1, 10, -1, -1},
      {"TQ 01802", 1, 10, -1, -1},
      {"TQ301-02", 1, 10, 301, -1},
      {"HP999999", 0, 52, 999, 999},
  };
  for (const auto& c : cases) {
    // Starting from 0 shows that the 53 and -1 expected after a failure were written by ParseNGR.
    std::uint8_t square = 0;
    std::int16_t e = 0, n = 0;
    EXPECT_EQ(ParseNGR(c.reference, square, e, n), c.result) << c.reference;
    EXPECT_EQ(square, c.square) << c.reference;
    EXPECT_EQ(e, c.easting) << c.reference;
    EXPECT_EQ(n, c.northing) << c.reference;
  }
}

TEST(FormatNGR, Table) {
  EXPECT_EQ(FormatNGR(10, 5, 42), "TQ005042");
  EXPECT_EQ(FormatNGR(52, 999, 999), "HP999999");
  EXPECT_EQ(FormatNGR(0, 0, 0), "SV000000");
  // Easting 1234 needs four digits, so TQ1234005 loses its last character and would read back as
  // easting 123, northing 400.
  EXPECT_EQ(FormatNGR(10, 1234, 5), "TQ123400");  // cut to 8 characters
}

TEST(FormatNGR, RoundTripOverEverySquare) {
  for (int sq = 0; sq < kSquareCount; ++sq)
    for (auto [e, n] : {std::pair{0, 0}, {7, 993}, {500, 50}, {999, 999}}) {
      const std::string ref = FormatNGR(sq, e, n);
      std::uint8_t square = 0;
      std::int16_t pe = 0, pn = 0;
      ASSERT_EQ(ParseNGR(ref, square, pe, pn), 0) << ref;
      EXPECT_EQ(square, sq) << ref;
      EXPECT_EQ(pe, e) << ref;
      EXPECT_EQ(pn, n) << ref;
      EXPECT_EQ(FormatNGR(square, pe, pn), ref);
    }
}

}  // namespace
