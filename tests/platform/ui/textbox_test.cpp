#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

#include "platform/textbox.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"

using namespace platform;

namespace {

struct KeyCase {
  Qt::Key key;
  QString text;
  Qt::KeyboardModifiers modifiers;
  int reported;  // -1: not reported
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << "key 0x" << std::hex << int(c.key); }

class TextBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextBoxKeys, ReportsKeyAscii) {
  const KeyCase& c = GetParam();
  TextBox box;
  std::vector<int> seen;
  QObject::connect(&box, &TextBox::KeyPress, [&](int& key) { seen.push_back(key); });
  QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
  QApplication::sendEvent(&box, &press);
  if (c.reported < 0)
    EXPECT_TRUE(seen.empty());
  else
    EXPECT_EQ(seen, std::vector<int>{c.reported});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextBoxKeys,
    ::testing::Values(KeyCase{Qt::Key_Return, "\r", Qt::NoModifier, 13},
                      KeyCase{Qt::Key_Enter, "\r", Qt::KeypadModifier, 13},
                      KeyCase{Qt::Key_Backspace, "\b", Qt::NoModifier, 8},
                      KeyCase{Qt::Key_Escape, "\x1b", Qt::NoModifier, 27},
                      KeyCase{Qt::Key_A, "a", Qt::NoModifier, 'a'},
                      KeyCase{Qt::Key_A, "A", Qt::ShiftModifier, 'A'},
                      KeyCase{Qt::Key_Period, ".", Qt::NoModifier, '.'},
                      KeyCase{Qt::Key_Space, " ", Qt::NoModifier, ' '},
                      KeyCase{Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier, 0xE9},
                      KeyCase{Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier, 0x20AC},
                      KeyCase{Qt::Key_Tab, "\t", Qt::NoModifier, -1},
                      KeyCase{Qt::Key_Left, "", Qt::NoModifier, -1},
                      KeyCase{Qt::Key_Delete, "\x7f", Qt::NoModifier, -1},
                      KeyCase{Qt::Key_C, "\x03", Qt::ControlModifier, -1}));

TEST(TextBox, HandlerCanSwallowOrReplaceKeys) {
  TextBox box;
  // Digits only, and a comma typed as a point: the forms' number boxes.
  QObject::connect(&box, &TextBox::KeyPress, [](int& key) {
    if (key == ',') key = '.';
    else if (key != 8 && (key < '0' || key > '9') && key != '.') key = 0;
  });
  QTest::keyClicks(&box, "12x,5");
  EXPECT_EQ(box.text(), "12.5");
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "12.");
}

TEST(TextBox, EnterReachesTheDialogUnlessSwallowed) {
  for (bool swallow : {false, true}) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new TextBox;
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(ok);
    QSignalSpy pressed(ok, &QPushButton::clicked);
    QObject::connect(box, &TextBox::KeyPress, [&](int& key) {
      if (swallow && key == 13) key = 0;
    });
    ASSERT_TRUE(ShowActive(dialog));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), swallow ? 0 : 1) << "swallow=" << swallow;
  }
}

TEST(TextBox, ChangeOnTypingAndOnProgramText) {
  TextBox box;
  QSignalSpy changes(&box, &TextBox::Change);
  box.setText("3.5");
  EXPECT_EQ(changes.count(), 1);
  QTest::keyClick(&box, Qt::Key_0);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(box.text(), "3.50");
}

class TextBoxFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    before_ = new QLineEdit;
    box_ = new TextBox;
    layout->addWidget(before_);
    layout->addWidget(box_);
    box_->setText("12.5");
    ASSERT_TRUE(ShowActive(window_));
    before_->setFocus();
  }

  QWidget window_;
  QLineEdit* before_ = nullptr;
  TextBox* box_ = nullptr;
};

TEST_F(TextBoxFocus, TabIntoTheBoxSelectsAllAndReportsFocus) {
  QSignalSpy got(box_, &TextBox::GotFocus);
  QSignalSpy lost(box_, &TextBox::LostFocus);
  QTest::keyClick(before_, Qt::Key_Tab);
  ASSERT_TRUE(box_->hasFocus());
  EXPECT_EQ(box_->selectedText(), "12.5");
  EXPECT_EQ(got.count(), 1);
  QTest::keyClick(box_, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(before_->hasFocus());
  EXPECT_EQ(lost.count(), 1);
}

TEST_F(TextBoxFocus, ClickIntoTheBoxKeepsEverythingSelected) {
  QTest::mouseClick(box_, Qt::LeftButton, Qt::NoModifier, QPoint(4, box_->height() / 2));
  ASSERT_TRUE(box_->hasFocus());
  EXPECT_EQ(box_->selectedText(), "12.5");
  // Typing replaces the old value, the reason for selecting it.
  QTest::keyClick(box_, Qt::Key_7);
  EXPECT_EQ(box_->text(), "7");
  // A second click, with the focus already there, places the cursor.
  QTest::mouseClick(box_, Qt::LeftButton, Qt::NoModifier, QPoint(box_->width() - 4, box_->height() / 2));
  EXPECT_TRUE(box_->selectedText().isEmpty());
}

// The value a box holds: what the program wrote or the window took, never
// a text the user is still typing, whatever happened to the focus.
TEST(TextBox, HoldsTheProgramsTextOrTheEntryTaken) {
  auto type = [](TextBox& box, const char* text) {
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, text);
  };
  struct Case {
    const char* name;
    std::function<void(TextBox&)> act;
    const char* held;
    const char* shown;
  };
  const Case cases[] = {
      {"written", [](TextBox& b) { b.setText("2.000"); }, "2.000", "2.000"},
      {"typed", [&](TextBox& b) { type(b, "abc"); }, "1.500", "abc"},
      {"typed, then written over", [&](TextBox& b) { type(b, "abc"); b.setText("3.000"); }, "3.000", "3.000"},
      {"typed and taken", [&](TextBox& b) { type(b, "7"); b.Hold(); }, "7", "7"},
      {"taken, then typed again", [&](TextBox& b) { type(b, "7"); b.Hold(); type(b, "x"); }, "7", "x"},
      // Written as it was typed: no change of text, yet the value it holds.
      {"typed, written the same, typed",
       [&](TextBox& b) { type(b, "7.000"); b.setText("7.000"); type(b, "abc"); }, "7.000", "abc"},
      {"typed and given back", [&](TextBox& b) { type(b, "abc"); b.GiveBack(); }, "1.500", "1.500"},
      {"pasted", [](TextBox& b) {
         QApplication::clipboard()->setText("9,5");
         QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
       }, "1.500", "9,5"},
  };
  for (const Case& c : cases) {
    TextBox box;
    box.setText("1.500");
    c.act(box);
    EXPECT_EQ(box.HeldText(), c.held) << c.name;
    EXPECT_EQ(box.text(), c.shown) << c.name;
  }
}

// A command ends the entry in progress as leaving the box does, the focus
// staying in the box: the leave handling runs on a changed text only, and a
// refusal (the value given back) tells the command not to go on.
TEST_F(TextBoxFocus, EndEntryRunsTheLeaveHandlingOnAChangedText) {
  int left = 0;
  // The window's rule: numbers below 100 are taken, anything else refused.
  QObject::connect(box_, &TextBox::LostFocus, [&] {
    ++left;
    if (box_->text().toDouble() < 100) box_->Hold();
    else box_->GiveBack();
  });
  struct Case {
    const char* typed;  // nullptr: no change since the value was held
    bool taken;
    const char* shown;
    int leaves;
  };
  const Case cases[] = {{nullptr, true, "12.5", 0}, {"250", false, "12.5", 1}, {"42", true, "42", 1},
                        {nullptr, true, "42", 0},   {"999", false, "42", 1}};
  box_->setFocus(Qt::TabFocusReason);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "unchanged");
    left = 0;
    if (c.typed) {
      QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box_, c.typed);
    }
    EXPECT_EQ(TextBox::EndEntryIn(&window_), c.taken);
    EXPECT_EQ(box_->text(), c.shown);
    EXPECT_EQ(box_->HeldText(), c.shown);
    EXPECT_EQ(left, c.leaves);
    EXPECT_TRUE(box_->hasFocus());
  }
  // The focus gone on to another control without the box hearing of it
  // (as Qt moves it in a window that is not active): a command still ends
  // the box's entry, and refuses it here.
  QTest::keyClicks(box_, "0");
  before_->setFocus(Qt::ActiveWindowFocusReason);
  left = 0;
  EXPECT_FALSE(TextBox::EndEntryIn(&window_));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(box_->text(), "42");
  // Once ended, there is nothing more to end.
  left = 0;
  EXPECT_TRUE(TextBox::EndEntryIn(&window_));
  EXPECT_EQ(left, 0);
}

// The focus lent to a menu, by mouse or from the keyboard, comes back to an
// entry still in progress: no visit ends, and a command of the menu finds
// the entry. Where the focus goes on to another control of the window
// instead, the box has been left and its entry ends there, once.
TEST_F(TextBoxFocus, AnEntryLentToAMenuEndsWhereTheFocusGoesOn) {
  auto* bar = new QMenuBar(&window_);
  QMenu* menu = bar->addMenu("&File");
  int commands = 0, taken = 0;
  menu->addAction("&Save", [&] {
    ++commands;
    if (TextBox::EndEntryIn(&window_)) ++taken;
  });
  window_.layout()->setMenuBar(bar);
  bar->show();
  QMenu popup;
  popup.addAction("Copy");
  QSignalSpy got(box_, &TextBox::GotFocus);
  QSignalSpy lost(box_, &TextBox::LostFocus);
  // The window's rule: numbers below 100 are taken, anything else refused.
  QObject::connect(box_, &TextBox::LostFocus, [&] {
    if (box_->text().toDouble() < 100) box_->Hold();
    else box_->GiveBack();
  });
  const auto alt = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    return qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
  };
  struct Case {
    const char* road;
    const char* typed;
    std::function<void()> act;
    int leaves;
    const char* shown;
    QWidget* focus;  // where the focus ends up
  };
  const auto altThenClick = [&] {
    ASSERT_TRUE(alt());
    QTest::mouseClick(before_, Qt::LeftButton);
  };
  const Case cases[] = {
      {"Alt, Alt again", "abc",
       [&] {
         ASSERT_TRUE(alt());
         QTest::keyClick(bar, Qt::Key_Alt);
       },
       0, "abc", box_},
      {"Alt, Escape", "abc",
       [&] {
         ASSERT_TRUE(alt());
         QTest::keyClick(bar, Qt::Key_Escape);
       },
       0, "abc", box_},
      {"pop-up menu opened and closed", "abc",
       [&] {
         popup.popup(box_->mapToGlobal(QPoint(4, 4)));
         ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, 2000));
         QTest::keyClick(&popup, Qt::Key_Escape);
         ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, 2000));
         ASSERT_TRUE(ShowActive(window_));
       },
       0, "abc", box_},
      {"Alt, then a click into the other box", "250", altThenClick, 1, "12.5", before_},
      {"Alt, then a click into the other box, taken", "42", altThenClick, 1, "42", before_},
      {"pop-up menu, then the focus moved by the program", "250",
       [&] {
         popup.popup(box_->mapToGlobal(QPoint(4, 4)));
         ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, 2000));
         before_->setFocus(Qt::OtherFocusReason);
         popup.close();
         ASSERT_TRUE(ShowActive(window_));
       },
       1, "12.5", before_},
      // The command, chosen from the keyboard, finds the entry: one leave.
      {"Alt, F, S", "250",
       [&] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
         QTest::keyClick(menu, Qt::Key_S);
         ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
         ASSERT_TRUE(ShowActive(window_));
       },
       1, "12.5", box_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    ASSERT_TRUE(ShowActive(window_));
    box_->setText("12.5");
    box_->setFocus(Qt::TabFocusReason);
    got.clear();
    lost.clear();
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box_, c.typed);
    c.act();
    QApplication::processEvents();
    EXPECT_EQ(got.count(), 0);
    EXPECT_EQ(lost.count(), c.leaves);
    EXPECT_EQ(box_->text(), c.shown);
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    // Once ended, the entry does not end again; a box the focus came back
    // to is left as usual.
    box_->setFocus(Qt::TabFocusReason);
    before_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost.count(), c.leaves + 1);
  }
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(taken, 0);
}

// A command that reads what the boxes hold ends the entry waiting for a
// menu command though the focus is in the menu bar, not in the box.
TEST_F(TextBoxFocus, ACommandEndsTheEntryLeftForTheMenuBar) {
  auto* bar = new QMenuBar(&window_);
  bar->addMenu("&File")->addAction("&Save");
  window_.layout()->setMenuBar(bar);
  bar->show();
  int leaves = 0;
  QObject::connect(box_, &TextBox::LostFocus, [&] {
    ++leaves;
    if (box_->text().toDouble() < 100) box_->Hold();
    else box_->GiveBack();
  });
  for (auto [typed, taken, shown] : {std::tuple{"250", false, "12.5"}, std::tuple{"42", true, "42"}}) {
    SCOPED_TRACE(typed);
    leaves = 0;
    box_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box_, typed);
    QTest::keyClick(box_, Qt::Key_Alt);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(TextBox::EndEntryIn(&window_), taken);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(box_->text(), shown);
    // Ended, the entry is not ended again by the next command.
    EXPECT_TRUE(TextBox::EndEntryIn(&window_));
    EXPECT_EQ(leaves, 1);
    QTest::keyClick(bar, Qt::Key_Escape);
  }
}

TEST_F(TextBoxFocus, TheValueHeldDoesNotFollowTheFocus) {
  box_->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(box_, "abc");
  // Away and back as a message box takes the focus and gives it back.
  before_->setFocus(Qt::ActiveWindowFocusReason);
  box_->setFocus(Qt::ActiveWindowFocusReason);
  before_->setFocus(Qt::TabFocusReason);
  box_->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(box_->text(), "abc");
  EXPECT_EQ(box_->HeldText(), "12.5");
  box_->GiveBack();
  EXPECT_EQ(box_->text(), "12.5");
}

}  // namespace

namespace {

// Qt moves the focus of a window that is not active without telling the
// box it leaves: the box's entry ends all the same, once, and the box the
// focus moved to is visited when the window comes back. A window's first
// showing visits nothing, as before.
TEST(TextBoxInactive, TheFocusMovedWhileTheWindowIsNotActiveEndsTheEntry) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* altitude = new TextBox(&window);
  auto* date = new TextBox(&window);
  layout->addWidget(altitude);
  layout->addWidget(date);
  altitude->setText("100");
  date->setText("01/12/2026");
  QSignalSpy left(altitude, &TextBox::LostFocus);
  QSignalSpy visited(date, &TextBox::GotFocus);
  QSignalSpy firstVisit(altitude, &TextBox::GotFocus);
  altitude->setFocus();
  ASSERT_TRUE(ShowActive(window));
  EXPECT_EQ(firstVisit.count(), 0);
  altitude->setFocus(Qt::TabFocusReason);
  QTest::keyClick(altitude, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(altitude, "15/12/2026");
  testenv::OtherProgram other;
  ASSERT_TRUE(other.TakeKeys());
  EXPECT_EQ(left.count(), 0);  // the window going is no leave
  // A click on the other box, the window not active.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, testenv::PointOf(date));
  EXPECT_EQ(left.count(), 1);
  ASSERT_TRUE(other.GiveKeysBack(&window));
  EXPECT_EQ(QApplication::focusWidget(), date);
  EXPECT_EQ(visited.count(), 1);
  EXPECT_EQ(date->selectedText(), "01/12/2026");
  EXPECT_EQ(left.count(), 1);
  // Its entry ended: a command finds nothing more to end there.
  EXPECT_TRUE(TextBox::EndEntryIn(&window));
  EXPECT_EQ(left.count(), 1);
}

}  // namespace
