// Which characters split a typed number, judged against Qt's own character
// table, and what a box hands the number rule when such a blank is typed
// or pasted into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChar>
#include <QClipboard>
#include <QDialog>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <string_view>

#include "platform/charclass.h"
#include "platform/numtext.h"
#include "platform/textbox.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

// In UTF-8 (QString::fromUcs4 would drop a byte order mark).
std::string Utf8(char32_t c) { return QStringView(QChar::fromUcs4(c)).toString().toStdString(); }

// The version of this Qt's character table that the number rule's tables
// were made from, or nothing when they are newer than any this Qt names.
std::optional<QChar::UnicodeVersion> TablesVersionInQt() {
  const auto [major, minor] = platform::CharClassUnicodeVersion();
  const struct {
    int major, minor;
    QChar::UnicodeVersion qt;
  } known[] = {{12, 0, QChar::Unicode_12_0}, {12, 1, QChar::Unicode_12_1}, {13, 0, QChar::Unicode_13_0},
               {14, 0, QChar::Unicode_14_0}};
  for (const auto& k : known)
    if (k.major == major && k.minor == minor) return k.qt;
  return std::nullopt;
}

// Whether the rule and this Qt both know what `c` is. Made from the same
// Unicode version they agree on every code point, unassigned ones too;
// otherwise a character only one side has assigned is left out.
bool BothKnow(char32_t c) {
  static const std::optional<QChar::UnicodeVersion> tables = TablesVersionInQt();
  if (!tables) return QChar::category(c) != QChar::Other_NotAssigned;
  return QChar::unicodeVersion(c) <= *tables;
}

// Every character of every plane between two digits: anything but a letter
// (a unit begins with one) splits the number and is refused, a space, a
// dash, a full-width comma, a digit of another script or a combining mark
// alike (with no letter to sit on, a mark is unseen or sits on the digit);
// a point or a digit is part of the number. The modifier letters written as
// a prime, a double prime or an apostrophe split it as those do.
TEST(TypedBlanks, EveryCharacterButALetterBetweenDigitsSplitsANumber) {
  int letters = 0, marks = 0, others = 0, spaces = 0, unseen = 0;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || !BothKnow(c)) continue;
    if (QChar::category(c) == QChar::Separator_Space) ++spaces;
    if (QChar::category(c) == QChar::Other_Format) ++unseen;
    if (QChar::isMark(c)) ++marks;
    const bool apostrophe = c == 0x02B9 || c == 0x02BA || c == 0x02BC;
    const bool letter = QChar::isLetter(c) && !apostrophe;
    const bool partOfNumber = (c >= '0' && c <= '9') || c == '.';
    ++(letter ? letters : others);
    const std::string text = "1" + Utf8(c) + "5";
    EXPECT_EQ(!platform::TypedNumberRefusal(text, "Span").empty(), !letter && !partOfNumber)
        << "U+" << std::hex << unsigned(c);
  }
  EXPECT_GE(letters, 131753);       // Unicode 14.0's letters
  EXPECT_GE(marks, 2408);           // and its marks, among the others
  EXPECT_GE(others, 1800 + marks);  // numbers, punctuation, symbols, separators, controls and format characters
  EXPECT_EQ(spaces, 17);            // U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000
  EXPECT_GE(unseen, 161);           // soft hyphen, zero-width space, word joiner, byte order mark, tags and the rest
}

// A number followed straight away by a digit of any script (a full-width or
// Arabic-Indic one, a superscript, a fraction, a Roman numeral) is refused;
// any other character after it is trailing text.
TEST(TypedBlanks, ANumberRightBeforeADigitOfAnyScriptIsRefused) {
  int numbers = 0;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= '0' && c <= '9') || !BothKnow(c)) continue;
    const bool number = QChar::isNumber(c);
    if (number) ++numbers;
    const std::string text = "1" + Utf8(c);
    EXPECT_EQ(!platform::TypedNumberRefusal(text, "Span").empty(), number) << "U+" << std::hex << unsigned(c);
  }
  EXPECT_GE(numbers, 1781);  // Unicode 14.0's numbers but the ASCII digits
}

// Typed with the keyboard or pasted, a blank reaches the rule as the box
// holds it, in UTF-8, whatever the process's locale.
TEST(TypedBlanks, ABoxHandsTheRuleTheBlankTypedOrPasted) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new platform::TextBox(&window);
  layout->addWidget(box);
  ASSERT_TRUE(ShowActive(window));
  testenv::InPointAndCommaLocales([&] {
    const struct {
      char16_t blank;
      const char* utf8;
    } blanks[] = {{u'\u00A0', "\xC2\xA0"}, {u'\u2007', "\xE2\x80\x87"}, {u'\u2009', "\xE2\x80\x89"},
                  {u'\u202F', "\xE2\x80\xAF"}, {u'\u3000', "\xE3\x80\x80"}};
    for (const auto& [blank, utf8] : blanks) {
      const QString typed = QStringLiteral("1") + QChar(blank) + QStringLiteral("000");
      const std::string text = std::string("1") + utf8 + "000";
      const std::string expected = "Enter a number in Span: " + text + " is not one.";
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      testenv::KeyClicks(box, typed);
      EXPECT_EQ(box->text().toStdString(), text) << int(blank);
      EXPECT_EQ(platform::TypedNumberRefusal(box->text().toStdString(), "Span"), expected) << int(blank);

      QApplication::clipboard()->setText(typed);
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(box->text().toStdString(), text) << int(blank);
      EXPECT_EQ(platform::TypedNumberRefusal(box->text().toStdString(), "Span"), expected) << int(blank);
    }
  });
}

}  // namespace
