#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/qt_ui_services.h"
#include "tests/support/qt_test_util.h"

namespace {

// A shown window with Enter turned on: Enter (main or keypad) on a focused
// push or tool button presses it; a check box, a text box and Enter with a
// modifier are left as they were.
TEST(PressButtonsOnEnter, EnterPressesOnlyTheFocusedPlainButton) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* push = new QPushButton("Run", &window);
  auto* tool = new QToolButton(&window);
  tool->setText("More");
  tool->setFocusPolicy(Qt::StrongFocus);
  auto* check = new QCheckBox("Verbose", &window);
  auto* text = new QLineEdit(&window);
  for (QWidget* w : {static_cast<QWidget*>(push), static_cast<QWidget*>(tool), static_cast<QWidget*>(check),
                     static_cast<QWidget*>(text)})
    layout->addWidget(w);
  int pushed = 0, tooled = 0;
  QObject::connect(push, &QPushButton::clicked, [&] { ++pushed; });
  QObject::connect(tool, &QToolButton::clicked, [&] { ++tooled; });
  platform::PressButtonsOnEnter(&window);
  ASSERT_TRUE(ShowActive(window));

  push->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(pushed, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pushed, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(pushed, 2);

  tool->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), tool);
  QTest::keyClick(tool, Qt::Key_Return);
  EXPECT_EQ(tooled, 1);

  check->setFocus(Qt::TabFocusReason);
  QTest::keyClick(check, Qt::Key_Return);
  EXPECT_FALSE(check->isChecked());

  text->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(text, "abc");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(text->text(), "abc");
  EXPECT_EQ(pushed, 2);
  EXPECT_EQ(tooled, 1);
}

// Without it, Enter on a focused push button of a plain window does nothing
// (Qt's own rule), so the rule above is the filter's doing.
TEST(PressButtonsOnEnter, AWindowWithoutItKeepsQtsRule) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* push = new QPushButton("Run", &window);
  layout->addWidget(push);
  int pushed = 0;
  QObject::connect(push, &QPushButton::clicked, [&] { ++pushed; });
  ASSERT_TRUE(ShowActive(window));
  push->setFocus(Qt::TabFocusReason);
  QTest::keyClick(push, Qt::Key_Return);
  EXPECT_EQ(pushed, 0);
}

}  // namespace
