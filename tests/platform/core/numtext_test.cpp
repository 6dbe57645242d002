#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using platform::FormatPattern;
using platform::LeadingNumber;
using platform::ShortestText;

TEST(LeadingNumber, TakesTheLongestLeadingNumber) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {".13", 0.13},   {"2.5xyz", 2.5}, {"abc", 0.0},   {"", 0.0},        {"   42", 42.0},
      {"-1.5", -1.5},  {"+3", 3.0},     {"-.5", -0.5},  {"5.", 5.0},      {".", 0.0},
      {"1e3", 1000.0}, {"1e", 1.0},     {"2E-2x", 0.02}, {"1.2.3", 1.2},  {"12 34", 12.0},
      {"1,5", 1.0},    {"\t7", 7.0},    {"-", 0.0},     {"1e999", 0.0},  {"0009", 9.0},
      // Files and settings keep this rule: only typed text is refused.
      {"7, 5", 7.0},   {"0, 7", 0.0},   {"1.5.5", 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
  EXPECT_FALSE(platform::TryLeadingNumber("abc").has_value());
  EXPECT_TRUE(platform::TryLeadingNumber("0").has_value());
}

TEST(TypedNumber, NoNumberADecimalCommaOrANumberBeyondASingleIsRefused) {
  const std::string huge(400, '7');
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {"7,5", "Use a decimal point in Span: 7.5, not 7,5."},
      {"0,15", "Use a decimal point in Span: 0.15, not 0,15."},
      // The offer is the whole text with a point for its comma.
      {" -1,25 m", "Use a decimal point in Span: -1.25 m, not -1,25 m."},
      {"7,5e3", "Use a decimal point in Span: 7.5e3, not 7,5e3."},
      {"1,5e2", "Use a decimal point in Span: 1.5e2, not 1,5e2."},
      {"1,0005", "Use a decimal point in Span: 1.0005, not 1,0005."},
      {"1,00", "Use a decimal point in Span: 1.00, not 1,00."},
      // Three digits after the comma may be thousands: nothing is offered,
      // unless the digits before it cannot begin a grouped number.
      {"1,000", "Use a decimal point and no thousands separators in Span: 1,000 is not a number."},
      {" -12,500 ", "Use a decimal point and no thousands separators in Span: -12,500 is not a number."},
      {"1,000 kN", "Use a decimal point and no thousands separators in Span: 1,000 kN is not a number."},
      {"0,500", "Use a decimal point in Span: 0.500, not 0,500."},
      {"1234,567", "Use a decimal point in Span: 1234.567, not 1234,567."},
      {"1,000e3", "Use a decimal point in Span: 1.000e3, not 1,000e3."},
      // With a point for the comma it is no number either: nothing offered.
      {"1.000,5", "Use a decimal point in Span: 1.000,5 is not a number."},
      {"1,000,5", "Use a decimal point in Span: 1,000,5 is not a number."},
      {" 7,5.3 ", "Use a decimal point in Span: 7,5.3 is not a number."},
      {"1e3,5", "Use a decimal point in Span: 1e3,5 is not a number."},
      {"-.5,5", "Use a decimal point in Span: -.5,5 is not a number."},
      {"1,000.5", "Use a decimal point in Span: 1,000.5 is not a number."},
      {"1,5 2", "Use a decimal point in Span: 1,5 2 is not a number."},
      {"7,5, 2", "Use a decimal point in Span: 7,5, 2 is not a number."},
      {"1,000 000", "Use a decimal point in Span: 1,000 000 is not a number."},
      // A number split by blanks is not its first group.
      {"1 000", "Enter a number in Span: 1 000 is not one."},
      {" 12 34 ", "Enter a number in Span: 12 34 is not one."},
      {"1\t000", "Enter a number in Span: 1\t000 is not one."},
      {"2 .5", "Enter a number in Span: 2 .5 is not one."},
      {"1 000,5", "Enter a number in Span: 1 000,5 is not one."},
      {"-1 5", "Enter a number in Span: -1 5 is not one."},
      // So is one split by a comma and a blank, or by a second point.
      {"7, 5", "Enter a number in Span: 7, 5 is not one."},
      {"0, 7", "Enter a number in Span: 0, 7 is not one."},
      {" 7 ,5", "Enter a number in Span: 7 ,5 is not one."},
      {"1.5.5", "Enter a number in Span: 1.5.5 is not one."},
      {"1..5", "Enter a number in Span: 1..5 is not one."},
      {"1.2.3 m", "Enter a number in Span: 1.2.3 m is not one."},
      {"1e3.5", "Enter a number in Span: 1e3.5 is not one."},
      {"7.5, 2", "Enter a number in Span: 7.5, 2 is not one."},
      // Whatever else stands between the number and more digits before any
      // letter: en and em dashes, a minus sign, full-width digits, commas
      // and points, a low-9 quote, a double prime, a dot operator, the
      // Arabic decimal and thousands separators; and digits of any script
      // count, a fraction among them.
      {"7\xE2\x80\x93" "5", "Enter a number in Span: 7\xE2\x80\x93" "5 is not one."},
      {"7\xE2\x80\x94" "5", "Enter a number in Span: 7\xE2\x80\x94" "5 is not one."},
      {"7\xE2\x88\x92" "5", "Enter a number in Span: 7\xE2\x88\x92" "5 is not one."},
      {"7 \xE2\x88\x92 5", "Enter a number in Span: 7 \xE2\x88\x92 5 is not one."},
      {"1\xEF\xBC\x90", "Enter a number in Span: 1\xEF\xBC\x90 is not one."},
      {"1\xEF\xBC\x8C" "000", "Enter a number in Span: 1\xEF\xBC\x8C" "000 is not one."},
      {"1\xEF\xBC\x8E" "5", "Enter a number in Span: 1\xEF\xBC\x8E" "5 is not one."},
      {"1\xE2\x80\x9E" "000", "Enter a number in Span: 1\xE2\x80\x9E" "000 is not one."},
      {"7\xE2\x80\xB3" "5", "Enter a number in Span: 7\xE2\x80\xB3" "5 is not one."},
      {"7\xE2\x8B\x85" "5", "Enter a number in Span: 7\xE2\x8B\x85" "5 is not one."},
      {"7\xD9\xAB" "5", "Enter a number in Span: 7\xD9\xAB" "5 is not one."},
      {"1\xD9\xAC" "000", "Enter a number in Span: 1\xD9\xAC" "000 is not one."},
      {"7\xC2\xBD", "Enter a number in Span: 7\xC2\xBD is not one."},
      {"1\xD9\xA5", "Enter a number in Span: 1\xD9\xA5 is not one."},
      {"1 \xD9\xA5\xD9\xA0\xD9\xA0", "Enter a number in Span: 1 \xD9\xA5\xD9\xA0\xD9\xA0 is not one."},
      // A character ending in the byte of a no-break space is quoted whole.
      {" 1 5\xC3\xA0 ", "Enter a number in Span: 1 5\xC3\xA0 is not one."},
      {"7,\xD9\xA5", "Enter a number in Span: 7,\xD9\xA5 is not one."},
      {"7 \xC2\xB1 5", "Enter a number in Span: 7 \xC2\xB1 5 is not one."},
      {"7%5", "Enter a number in Span: 7%5 is not one."},
      {"7 \xC2\xB0 5", "Enter a number in Span: 7 \xC2\xB0 5 is not one."},
      // With a point for its comma such a text is no number either.
      {"7,5\xE2\x80\x93" "2", "Use a decimal point in Span: 7,5\xE2\x80\x93" "2 is not a number."},
      {"7,5\xC2\xB1" "2", "Use a decimal point in Span: 7,5\xC2\xB1" "2 is not a number."},
      {huge, "The number in Span is too large."},
      {"-" + huge, "The number in Span is too large."},
      {"4e38", "The number in Span is too large."},
      {"1e999", "The number in Span is too large."},
      // A text that holds no number is no value; a blank box is its caller's.
      {"abc", "Enter a number in Span."}, {"o.6", "Enter a number in Span."}, {",5", "Enter a number in Span."},
      {"-", "Enter a number in Span."}, {".", "Enter a number in Span."}, {"e5", "Enter a number in Span."},
      {"  x7", "Enter a number in Span."}, {"", ""}, {"   ", ""}, {"\t", ""},
      // Other trailing text keeps the leading-number rule.
      // Separators with no digit after them are trailing text too, and
      // digits after other text do not continue the number.
      {"7.5m", ""}, {"7,", ""}, {"7,m", ""}, {".5", ""}, {"-.5x", ""},
      {"3e38", ""}, {"-3e38", ""}, {"1e-999", ""}, {" 42 ", ""}, {"\t7.5\t", ""}, {"7.5 m", ""},
      {"7 m 5", ""}, {"7.5, ", ""}, {"7.5.", ""}, {"5..", ""}, {"7, m", ""}, {"0.6 kN/m2", ""},
      // Units begin with a letter; marks and symbols with no digit after
      // them are trailing text.
      {"0.7 kN/m2", ""}, {"7 m/s", ""}, {"-7", ""}, {"+7", ""}, {"1e-5", ""}, {" 7.5 ", ""},
      {"0.7 kN/m\xC2\xB2", ""}, {"7 \xC3\xA9" "5", ""}, {"45\xC2\xB0", ""}, {"7\xE2\x80\x93", ""},
      {"7 \xCE\xBCm", ""}, {"7,5 m", "Use a decimal point in Span: 7.5 m, not 7,5 m."},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TypedNumberRefusal(c.text, "Span"), c.expected) << c.text;
  // Files and settings read the leading number as before.
  for (const char* text : {"7\xE2\x80\x93" "5", "7\xE2\x88\x92" "5", "1\xEF\xBC\x90", "1\xEF\xBC\x8C" "000",
                           "1\xEF\xBC\x8E" "5", "7\xC2\xBD", "1\xD9\xA5"})
    EXPECT_EQ(LeadingNumber(text), text[0] - '0') << text;
}

// The blanks of other writing systems and of pasted figures split a number
// as a space does ("1 000" with a no-break space read as 1), and so do a
// semicolon and a sign between two groups of digits ("7;5", "7 - 5").
TEST(TypedNumber, EveryKindOfBlankASemicolonOrASignBetweenDigitsSplitsTheNumber) {
  // Each Unicode space separator, in UTF-8.
  const struct {
    const char* name;
    const char* utf8;
  } blanks[] = {
      {"no-break space", "\xC2\xA0"},          {"ogham space mark", "\xE1\x9A\x80"},
      {"en quad", "\xE2\x80\x80"},             {"em quad", "\xE2\x80\x81"},
      {"en space", "\xE2\x80\x82"},            {"em space", "\xE2\x80\x83"},
      {"three-per-em space", "\xE2\x80\x84"},  {"four-per-em space", "\xE2\x80\x85"},
      {"six-per-em space", "\xE2\x80\x86"},    {"figure space", "\xE2\x80\x87"},
      {"punctuation space", "\xE2\x80\x88"},   {"thin space", "\xE2\x80\x89"},
      {"hair space", "\xE2\x80\x8A"},          {"narrow no-break space", "\xE2\x80\xAF"},
      {"medium mathematical space", "\xE2\x81\x9F"}, {"ideographic space", "\xE3\x80\x80"},
      {"line separator", "\xE2\x80\xA8"},    {"paragraph separator", "\xE2\x80\xA9"},
  };
  for (const auto& b : blanks) {
    const std::string s = b.utf8;
    struct Case {
      std::string text;
      std::string expected;
    } cases[] = {
        {"1" + s + "000", "Enter a number in Span: 1" + s + "000 is not one."},
        {"7" + s + "5", "Enter a number in Span: 7" + s + "5 is not one."},
        {"0," + s + "7", "Enter a number in Span: 0," + s + "7 is not one."},
        {"2" + s + "500" + s, "Enter a number in Span: 2" + s + "500 is not one."},
        {" 1 " + s + "000 ", "Enter a number in Span: 1 " + s + "000 is not one."},
        {"1" + s + "000,5", "Enter a number in Span: 1" + s + "000,5 is not one."},
        {"7,5" + s + "2", "Use a decimal point in Span: 7,5" + s + "2 is not a number."},
        {"1,000" + s + "000", "Use a decimal point in Span: 1,000" + s + "000 is not a number."},
        {"7" + s + "-" + s + "5", "Enter a number in Span: 7" + s + "-" + s + "5 is not one."},
        // After the number and before a unit it is trailing text, as a
        // space is; a box's text before it keeps its own rule.
        {"7.5" + s, ""},
        {"0.7" + s + "kN/m2", ""},
        {"7" + s + "m" + s + "5", ""},
        {"7," + s, ""},
        {"abc" + s + "5", "Enter a number in Span."},
        {s + "7", "Enter a number in Span."},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::TypedNumberRefusal(c.text, "Span"), c.expected) << b.name;
    // Files and settings read the leading number as before.
    EXPECT_EQ(LeadingNumber("1" + s + "000"), 1.0) << b.name;
    EXPECT_EQ(LeadingNumber("7.5" + s), 7.5) << b.name;
  }

  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"7;5", "Enter a number in Span: 7;5 is not one."},
      {"7; 5", "Enter a number in Span: 7; 5 is not one."},
      {"7 ;5", "Enter a number in Span: 7 ;5 is not one."},
      {"0, -7", "Enter a number in Span: 0, -7 is not one."},
      {"7 +5", "Enter a number in Span: 7 +5 is not one."},
      {"7 - 5", "Enter a number in Span: 7 - 5 is not one."},
      {"7-5", "Enter a number in Span: 7-5 is not one."},
      {"7+5", "Enter a number in Span: 7+5 is not one."},
      {"-7-5", "Enter a number in Span: -7-5 is not one."},
      {"7 -.5", "Enter a number in Span: 7 -.5 is not one."},
      {"1e3-5", "Enter a number in Span: 1e3-5 is not one."},
      {"1e-5-2", "Enter a number in Span: 1e-5-2 is not one."},
      {"7,-5", "Enter a number in Span: 7,-5 is not one."},
      {"7,5;2", "Use a decimal point in Span: 7,5;2 is not a number."},
      {"7,5-2", "Use a decimal point in Span: 7,5-2 is not a number."},
      {"7\n5", "Enter a number in Span: 7\n5 is not one."},
      // A sign with no digits after it, a sign inside an exponent and text
      // between the groups keep the leading-number rule.
      {"7-", ""}, {"7 -", ""}, {"7+", ""}, {"7;", ""}, {"7; m", ""}, {"7 - m", ""}, {"-7", ""}, {"+7", ""},
      {"1e-5", ""}, {"1E+3", ""}, {"1e+5 kN", ""}, {"1e-", ""}, {"1e- 5", ""}, {"7 m 5", ""}, {"7 m -5", ""},
      {"7.5m", ""}, {"0.7 kN/m2", ""}, {"7,", ""},
      {"- 7", "Enter a number in Span."}, {"+ 7", "Enter a number in Span."}, {"--7", "Enter a number in Span."},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TypedNumberRefusal(c.text, "Span"), c.expected) << c.text;
  // Files and settings read the leading number as before.
  const struct {
    const char* text;
    double value;
  } read[] = {{"7;5", 7.0}, {"0, -7", 0.0}, {"7 +5", 7.0}, {"7 - 5", 7.0}, {"7-5", 7.0}, {"1e-5", 1e-5}, {"1e- 5", 1.0},
              {"- 7", 0.0}};
  for (const auto& r : read) EXPECT_DOUBLE_EQ(LeadingNumber(r.text), r.value) << r.text;
}

// Apostrophes (the Swiss group separator, straight or curly), an
// underscore, a slash, a colon or a middle dot between two groups of
// digits, a character nobody sees, or a combining mark with no letter to
// sit on, split the number as a blank does: "1'000",
// "1<zero-width space>000" or "1<combining acute>000" never reads as 1.
TEST(TypedNumber, ApostrophesMarksAndUnseenCharactersBetweenDigitsSplitTheNumber) {
  const struct {
    const char* name;
    const char* utf8;
  } marks[] = {
      {"apostrophe", "'"},
      {"right single quotation mark", "\xE2\x80\x99"},
      {"modifier letter prime", "\xCA\xB9"},
      {"modifier letter double prime", "\xCA\xBA"},
      {"left single quotation mark", "\xE2\x80\x98"},
      {"modifier letter apostrophe", "\xCA\xBC"},
      {"prime", "\xE2\x80\xB2"},
      {"grave accent", "`"},
      {"acute accent", "\xC2\xB4"},
      {"underscore", "_"},
      {"slash", "/"},
      {"fraction slash", "\xE2\x81\x84"},
      {"colon", ":"},
      {"middle dot", "\xC2\xB7"},
      {"zero-width space", "\xE2\x80\x8B"},
      {"zero-width non-joiner", "\xE2\x80\x8C"},
      {"zero-width joiner", "\xE2\x80\x8D"},
      {"left-to-right mark", "\xE2\x80\x8E"},
      {"word joiner", "\xE2\x81\xA0"},
      {"zero-width no-break space", "\xEF\xBB\xBF"},
      {"soft hyphen", "\xC2\xAD"},
      {"escape", "\x1B"},
      {"language tag", "\xF3\xA0\x80\x81"},
      {"combining grapheme joiner", "\xCD\x8F"},
      {"variation selector-16", "\xEF\xB8\x8F"},
      {"variation selector-17", "\xF3\xA0\x84\x80"},
      {"Mongolian free variation selector one", "\xE1\xA0\x8B"},
      {"combining acute accent", "\xCC\x81"},
      {"combining overline", "\xCC\x85"},
      {"combining enclosing circle", "\xE2\x83\x9D"},
  };
  for (const auto& m : marks) {
    const std::string s = m.utf8;
    const struct {
      std::string text;
      std::string expected;
    } cases[] = {
        {"1" + s + "000", "Enter a number in Span: 1" + s + "000 is not one."},
        {"0" + s + "5", "Enter a number in Span: 0" + s + "5 is not one."},
        {"7" + s + "5", "Enter a number in Span: 7" + s + "5 is not one."},
        {"2" + s + "500" + s + "000", "Enter a number in Span: 2" + s + "500" + s + "000 is not one."},
        {"7.5" + s + "2", "Enter a number in Span: 7.5" + s + "2 is not one."},
        {"7 " + s + " 5", "Enter a number in Span: 7 " + s + " 5 is not one."},
        {"1" + s + "000,5", "Enter a number in Span: 1" + s + "000,5 is not one."},
        {"7,5" + s + "2", "Use a decimal point in Span: 7,5" + s + "2 is not a number."},
        // With no digits after it, it is trailing text, as before.
        {"7" + s, ""},
        {"7.5" + s + "m", ""},
        {"7 m" + s + "5", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::TypedNumberRefusal(c.text, "Span"), c.expected) << m.name;
    // Files and settings read the leading number as before.
    EXPECT_EQ(LeadingNumber("1" + s + "000"), 1.0) << m.name;
  }
  // Numbers and units read as before, a unit with an accented letter or a
  // letter and its combining mark among them.
  const struct {
    const char* text;
    double value;
  } units[] = {
      {"7.5m", 7.5}, {"7.5 m", 7.5}, {"0.7 kN/m2", 0.7}, {"0.7 kN/m\xC2\xB2", 0.7}, {"7 m 5", 7}, {"-7", -7},
      {"+7", 7}, {"1e-5", 1e-5}, {"7 m/s", 7}, {"20 m/s", 20}, {"45\xC2\xB0", 45},
      {"7 m\xCC\x81", 7}, {"7 m\xCC\x81" "5", 7}, {"7 e\xCC\x81" "5", 7}, {"7 \xC3\xA9" "5", 7},
      {"7 \xC3\xA9\xCC\x85" "5", 7}, {"7m\xEF\xB8\x8F" "5", 7},
  };
  for (const auto& u : units) {
    EXPECT_EQ(platform::TypedNumberRefusal(u.text, "Span"), "") << u.text;
    EXPECT_DOUBLE_EQ(LeadingNumber(u.text), u.value) << u.text;
  }
}

TEST(TypedNumber, BeyondSingleTellsTheRange) {
  EXPECT_FALSE(platform::BeyondSingle("3.4e38"));
  EXPECT_TRUE(platform::BeyondSingle("3.5e38"));
  EXPECT_TRUE(platform::BeyondSingle(std::string(363, '7')));
  EXPECT_FALSE(platform::BeyondSingle("0." + std::string(400, '0') + "1"));
  EXPECT_FALSE(platform::BeyondSingle("x1e99"));
}

TEST(ToSingle, NeverCastsAValueBeyondTheSinglesRange) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(platform::ToSingle(1e300), kInf);
  EXPECT_EQ(platform::ToSingle(-1e300), -kInf);
  EXPECT_EQ(platform::ToSingle(4e38), kInf);
  EXPECT_EQ(platform::ToSingle(static_cast<double>(kMax)), kMax);
  // Within half a unit of the largest single (2^104 / 2) it still rounds to it.
  EXPECT_EQ(platform::ToSingle(static_cast<double>(kMax) + 0x1p102), kMax);
  EXPECT_EQ(platform::ToSingle(-static_cast<double>(kMax) - 0x1p102), -kMax);
  EXPECT_EQ(platform::ToSingle(1.5), 1.5f);
  EXPECT_TRUE(std::isinf(platform::ToSingle(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(platform::ToSingle(std::numeric_limits<double>::quiet_NaN())));
}

TEST(LeadingNumber, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing (tools/install_packages.sh makes it)";
  EXPECT_DOUBLE_EQ(LeadingNumber("2.5"), 2.5);
  EXPECT_EQ(FormatPattern(2.5, "0.#0"), "2.50");
  EXPECT_EQ(ShortestText(1.4f), "1.4");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatPattern, ShowsEveryDecimalOfThePattern) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {1.4, "0.#0", "1.40"},        {0.6, "0.##0", "0.600"},    {1.23456, "0.###0", "1.2346"},
      {1.23456, "0.####0", "1.23456"}, {12.34, "0.0", "12.3"},  {12.5, "0", "13"},
      {7, "##0", "7"},              {0.4, "##0", "0"},          {1234.5, "0.0", "1234.5"},
      {0.004, "0.#0", "0.00"},      {-0.004, "0.#0", "0.00"},   {-1.5, "0.#0", "-1.50"},
      {0, "0.##0", "0.000"},        {999.9996, "0.##0", "1000.000"}, {0.0001, "0.0", "0.0"},
      {123456789.0, "0", "123456789"}, {0.05, "0.0", "0.1"},     {1.5e-7, "0.##0", "0.000"},
      {3.0, "0.00", "3.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// Halves round away from zero on the number as it is written, not on its
// binary approximation.
TEST(FormatPattern, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(FormatPattern(2.675, "0.#0"), "2.68");     // 2.67499999... in binary
  EXPECT_EQ(FormatPattern(1.005, "0.#0"), "1.01");
  EXPECT_EQ(FormatPattern(0.125, "0.#0"), "0.13");
  EXPECT_EQ(FormatPattern(-0.125, "0.#0"), "-0.13");
  EXPECT_EQ(FormatPattern(2.5, "0"), "3");
  EXPECT_EQ(FormatPattern(-2.5, "0"), "-3");
  EXPECT_EQ(FormatPattern(0.5, "0"), "1");
  EXPECT_EQ(FormatPattern(1.456f, "0.#0"), "1.46");
  EXPECT_EQ(FormatPattern(0.145f, "0.#0"), "0.15");    // 0.14499999... as a single
  EXPECT_EQ(FormatPattern(1.2345f, "0.##0"), "1.235");
}

TEST(FormatPattern, NonFiniteValuesStayVisible) {
  EXPECT_EQ(FormatPattern(std::numeric_limits<double>::quiet_NaN(), "0.#0"), "NaN");
  EXPECT_EQ(FormatPattern(-std::numeric_limits<double>::infinity(), "0"), "-Infinity");
}

TEST(ShortestText, WritesTheShortestDecimalThatReadsBack) {
  EXPECT_EQ(ShortestText(1.4f), "1.4");
  EXPECT_EQ(ShortestText(0.13f), "0.13");
  EXPECT_EQ(ShortestText(150.0f), "150");
  EXPECT_EQ(ShortestText(1.0f), "1");
  EXPECT_EQ(ShortestText(1.46f), "1.46");
  EXPECT_EQ(ShortestText(-0.0f), "0");
  EXPECT_EQ(ShortestText(0.1), "0.1");
  for (float v : {0.1f, 1.05f, 123.456f, 3.3e-7f, 6.02e23f, -2.5f})
    EXPECT_EQ(static_cast<float>(LeadingNumber(ShortestText(v))), v) << v;
}

TEST(Rounding, WholeNumbersTakeHalvesToEven) {
  struct Case {
    double value;
    int expected;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2}};
  for (const auto& c : cases) EXPECT_EQ(platform::ToInt16(c.value), c.expected) << c.value;
  EXPECT_EQ(platform::ToInt16(1e9), 32767);
  EXPECT_EQ(platform::ToInt16(-1e9), -32768);
  EXPECT_EQ(platform::ToInt16(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(platform::RoundHalfAway(2.5), 3.0);
  EXPECT_DOUBLE_EQ(platform::RoundHalfAway(-2.5), -3.0);
}

TEST(TextHelpers, TrimAndCompare) {
  EXPECT_EQ(platform::Trim("  Z150 \t"), "Z150");
  EXPECT_EQ(platform::Trim("   "), "");
  EXPECT_EQ(platform::TrimRight("  a  "), "  a");
  EXPECT_TRUE(platform::EqualsNoCase("Settings\\PDF", "SETTINGS\\pdf"));
  EXPECT_FALSE(platform::EqualsNoCase("a", "ab"));
}

}  // namespace
