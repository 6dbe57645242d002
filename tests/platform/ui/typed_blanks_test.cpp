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
#include <string>
#include <string_view>

#include "platform/numtext.h"
#include "platform/textbox.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

// In UTF-8 (QString::fromUcs4 would drop a byte order mark).
std::string Utf8(char32_t c) { return QStringView(QChar::fromUcs4(c)).toString().toStdString(); }

// Every character of every plane between two digits: a separator of any
// kind (space, line, paragraph), a control or format character (nobody
// sees them), a semicolon, a sign, a comma, an apostrophe, a prime, an
// underscore, a slash, a colon or a middle dot splits the number and is
// refused; nothing else is (a point or an exponent letter is part of the
// number, other text ends it). Characters this Qt does not know yet are
// left out: the rule may know newer ones.
TEST(TypedBlanks, EverySeparatorUnseenCharacterAndMarkAndNoOtherCharacterSplitsANumber) {
  int spaces = 0, unseen = 0;
  const std::u32string marks = U",;+-'`_/:\u00B4\u00B7\u02BC\u2018\u2019\u2032\u2044";
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_NotAssigned) continue;
    const bool separator = category == QChar::Separator_Space || category == QChar::Separator_Line ||
                           category == QChar::Separator_Paragraph;
    const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format;
    const bool mark = marks.find(c) != std::u32string::npos;
    if (category == QChar::Separator_Space) ++spaces;
    if (category == QChar::Other_Format) ++unseen;
    const std::string text = "1" + Utf8(c) + "5";
    EXPECT_EQ(!platform::TypedNumberRefusal(text, "Span").empty(), separator || invisible || mark)
        << "U+" << std::hex << unsigned(c);
  }
  EXPECT_EQ(spaces, 17);  // U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000
  EXPECT_GE(unseen, 161);  // soft hyphen, zero-width space, word joiner, byte order mark, tags and the rest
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
