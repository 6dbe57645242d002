#include <gtest/gtest.h>

#include <limits>

#include "purlins/ui/designwindow.h"

namespace {

using purlins::BoundedText;

TEST(NumericEntry, BoundsAreInclusiveAndTestedOnTheFormattedText) {
  EXPECT_EQ(BoundedText(9.5, "0.##0", 3, 9.5), "9.500");
  EXPECT_EQ(BoundedText(9.5004, "0.##0", 3, 9.5), "9.500");
  EXPECT_EQ(BoundedText(9.5006, "0.##0", 3, 9.5), "9.500");
  EXPECT_EQ(BoundedText(2.9996, "0.##0", 3, 9.5), "3.000");
  EXPECT_EQ(BoundedText(2.9994, "0.##0", 3, 9.5), "3.000");
  EXPECT_EQ(BoundedText(999.4, "##0", 180, 999), "999");
  EXPECT_EQ(BoundedText(999.6, "##0", 180, 999), "999");
  EXPECT_EQ(BoundedText(-0.0004, "0.##0", 0, 9.99), "0.000");
  EXPECT_EQ(BoundedText(0.1, "0.#0", 1, 89), "1.00");
}

TEST(NumericEntry, TheUpperBoundIsAppliedFirst) {
  // Only crossed bounds tell the order: the lower bound has the last word.
  EXPECT_EQ(BoundedText(5, "0", 9, 3), "9");
}

TEST(NumericEntry, NumbersAreTheTextsLeadingNumber) {
  EXPECT_FLOAT_EQ(purlins::NumberIn("  7.25 m"), 7.25f);
  EXPECT_FLOAT_EQ(purlins::NumberIn("abc"), 0.0f);
  EXPECT_FLOAT_EQ(purlins::NumberIn(""), 0.0f);
}

TEST(ResultCells, AValueWithoutANumberShowsADash) {
  EXPECT_EQ(purlins::ResultText(std::numeric_limits<double>::quiet_NaN(), "0.#0"), "-");
  EXPECT_EQ(purlins::ResultText(12.345f, "0.#0"), "12.35");
  // A value that rounds to zero shows no minus sign, as in the reports.
  EXPECT_EQ(purlins::ResultText(-0.0004f, "0.##0"), "0.000");
}

}  // namespace
