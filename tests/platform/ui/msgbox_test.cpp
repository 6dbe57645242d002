#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/qt_ui_services.h"
#include "tests/support/qt_test_util.h"

using namespace platform;

namespace {

std::vector<int> ResultsOf(const QMessageBox& box) {
  std::vector<int> results;
  for (QAbstractButton* button : box.buttons()) results.push_back(button->property("msgBoxResult").toInt());
  std::sort(results.begin(), results.end());
  return results;
}

int ResultOfButton(QAbstractButton* button) { return button ? button->property("msgBoxResult").toInt() : -1; }

struct StyleCase {
  int style;
  std::vector<int> buttons;  // result codes, sorted
  QMessageBox::Icon icon;
  int defaultResult;
  int escapeResult;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << "style " << c.style; }

class MsgBoxStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MsgBoxStyle, SetsButtonsIconDefaultAndEscape) {
  const StyleCase& c = GetParam();
  QMessageBox box;
  SetUpMessageBox(box, "Section too small", c.style, "Design");
  EXPECT_EQ(ResultsOf(box), c.buttons);
  EXPECT_EQ(box.icon(), c.icon);
  EXPECT_EQ(ResultOfButton(box.defaultButton()), c.defaultResult);
  EXPECT_EQ(ResultOfButton(box.escapeButton()), c.escapeResult);
  EXPECT_EQ(box.text(), "Section too small");
  EXPECT_EQ(box.windowTitle(), "Design");
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MsgBoxStyle,
    ::testing::Values(
        StyleCase{OKOnly, {ResultOK}, QMessageBox::NoIcon, ResultOK, ResultOK},
        StyleCase{OKCancel + Question, {ResultOK, ResultCancel}, QMessageBox::Question, ResultOK, ResultCancel},
        StyleCase{OKCancel + DefaultButton2, {ResultOK, ResultCancel}, QMessageBox::NoIcon, ResultCancel, ResultCancel},
        StyleCase{AbortRetryIgnore + Critical, {ResultAbort, ResultRetry, ResultIgnore}, QMessageBox::Critical,
                  ResultAbort, ResultAbort},
        StyleCase{AbortRetryIgnore + DefaultButton3, {ResultAbort, ResultRetry, ResultIgnore}, QMessageBox::NoIcon,
                  ResultIgnore, ResultAbort},
        StyleCase{YesNoCancel + Exclamation, {ResultCancel, ResultYes, ResultNo}, QMessageBox::Warning, ResultYes,
                  ResultCancel},
        StyleCase{YesNoCancel + DefaultButton3, {ResultCancel, ResultYes, ResultNo}, QMessageBox::NoIcon,
                  ResultCancel, ResultCancel},
        StyleCase{YesNo + Question + DefaultButton2, {ResultYes, ResultNo}, QMessageBox::Question, ResultNo,
                  ResultNo},
        StyleCase{RetryCancel + Information, {ResultCancel, ResultRetry}, QMessageBox::Information, ResultRetry,
                  ResultCancel},
        StyleCase{OKIgnore + Critical, {ResultOK, ResultIgnore}, QMessageBox::Critical, ResultOK, ResultIgnore},
        // A default beyond the set falls back to the first button.
        StyleCase{YesNo + DefaultButton3, {ResultYes, ResultNo}, QMessageBox::NoIcon, ResultYes, ResultNo}));

TEST(MsgBox, EmptyTitleIsTheApplicationNameAndTextIsPlainUtf8) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Purlex Tests"));
  QMessageBox box;
  SetUpMessageBox(box, "Span 6.0 m \xe2\x80\x94 <b>not</b> bold", OKOnly, "");
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Purlex Tests"));
  EXPECT_EQ(box.text(), QString::fromUtf8("Span 6.0 m \xe2\x80\x94 <b>not</b> bold"));
  EXPECT_EQ(box.textFormat(), Qt::PlainText);
}

// Runs `act` on the message box once it is up, then returns what MsgBox said.
int ShowAndAct(int style, std::function<void(QMessageBox&)> act) {
  bool acted = false;
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [&] {
    auto* box = ModalUp<QMessageBox>();
    if (!box || acted) return;
    acted = true;
    act(*box);
  });
  poll->start();
  QtUiServices ui;
  const int result = ui.MsgBox("Continue?", style, "Test");
  delete poll;
  return result;
}

QAbstractButton* ButtonFor(QMessageBox& box, int result) {
  for (QAbstractButton* button : box.buttons())
    if (ResultOfButton(button) == result) return button;
  return nullptr;
}

TEST(MsgBox, ShownBoxAnswersWithThePressedButton) {
  struct Case {
    int style;
    std::function<void(QMessageBox&)> act;
    int expected;
  };
  const std::vector<Case> cases = {
      {YesNoCancel, [](QMessageBox& b) { ButtonFor(b, ResultNo)->click(); }, ResultNo},
      {YesNo + DefaultButton2, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, ResultNo},
      {OKCancel, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, ResultCancel},
      {OKIgnore, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, ResultIgnore},
      {AbortRetryIgnore, [](QMessageBox& b) { ButtonFor(b, ResultRetry)->click(); }, ResultRetry},
      {OKOnly, [](QMessageBox& b) { b.close(); }, ResultOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(ShowAndAct(c.style, c.act), c.expected);
  }
}

}  // namespace
