// Shared set-up of the purlin window tests: fresh settings, the shipped
// section table, a scripted desktop, and helpers that act as a user.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/ui/frmUDL.h"
#include "purlins/ui/registerudl.h"
#include "purlins/ui/snowdriftopener.h"
#include "purlins/ui/udlhandover.h"
#include "purlins/ui/udlopener.h"
#include "shell/designresults.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "shell/settings.h"
#include "tests/support/desktop_input.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "tests/support/typed_entry.h"

namespace purlintest {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    modMain::ReadPreferences();
    modMain::ResetCurrentLoadFactors();
    platform::SetAppPath(PURLEX_BIN_DIR);
    ASSERT_TRUE(modMain::LoadSectionProperties(platform::JoinPath(PURLEX_BIN_DIR, "props.csv")));
    ASSERT_GT(modMain::ZSections.size(), 10u);
    ui.Clear();
    platform::SetUi(&ui);
    modMain::EditMode = 2;
  }
  void TearDown() override {
    modMain::ProjectDirty = 0;  // no question while a project window closes
    project.reset();
    purlins::SetUdlCalculatorOpener({});
    purlins::SetSnowDriftOpener({});
    frmMain::RegisterPreview({});
    platform::SetUi(nullptr);
    platform::SetAppPath("");
  }

  // A project window, for the header fields and the section grid.
  frmMain& Project() {
    if (!project) project = std::make_unique<frmMain>();
    return *project;
  }

  platform::ScriptedUi ui;
  std::unique_ptr<frmMain> project;
};

// Types `text` over the box's text, as a user would, and leaves the box
// for `next`.
inline void TypeAndLeave(platform::TextBox* box, const QString& text, QWidget* next) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    testenv::KeyClicks(box, text);  // accents and marks too
  next->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// Picks a list entry in one step, as from the list's drop-down (the window
// may refuse it and choose another).
inline void PickEntry(QComboBox* list, int index) {
  list->setFocus(Qt::TabFocusReason);
  list->setCurrentIndex(index);
}

// Clicks a body cell of a grid.
inline void ClickCell(platform::MSFlexGrid* grid, int row, int col) {
  const QModelIndex index = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
}

// The verdict cell's colour.
inline QColor VerdictColour(platform::MSFlexGrid* grid, int row) {
  const QModelIndex index = grid->model()->index(row - 1, grid->Cols() - 1);
  return grid->model()->data(index, Qt::BackgroundRole).value<QBrush>().color();
}

using testenv::ModalDriver;

// Rows of the table that pass and fail in the last design run.
inline std::vector<int> RowsWhere(bool passing) {
  std::vector<int> rows;
  for (std::size_t i = 1; i < modMain::SectionResults.size(); ++i)
    if ((modMain::SectionResults[i].Pass != 0) == passing) rows.push_back(static_cast<int>(i));
  return rows;
}

inline int RowOf(const std::string& name) {
  for (std::size_t i = 1; i < modMain::ZSections.size(); ++i)
    if (modMain::ZSections[i].SectionName == name) return static_cast<int>(i);
  return 0;
}

// Tabs from `first` through the window, as a keyboard user would, until the
// focus reaches `target` (at most `limit` steps); the names on the way.
inline QStringList TabUntil(QWidget* first, QWidget* target, int limit = 80) {
  first->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QStringList path;
  for (int i = 0; i < limit && QApplication::focusWidget() != target; ++i) {
    QWidget* from = QApplication::focusWidget();
    if (!from) break;
    QTest::keyClick(from, Qt::Key_Tab);
    QApplication::processEvents();
    if (QApplication::focusWidget()) path << QApplication::focusWidget()->objectName();
  }
  return path;
}

inline QString Fmt(double value, const char* pattern) {
  return QString::fromStdString(platform::FormatPattern(value, pattern));
}

// "Wind UDL Calculator" pressed as a screen reader does, the span still
// being typed in its box: the calculator opens on the span the window holds
// once the entry has ended (held to its bounds with the window's message,
// taken, or refused, when nothing opens). Shared by both purlin windows,
// whose span boxes and bounds are the same.
template <class Window>
void UdlCalculatorGetsTheSpanTheWindowHolds(platform::ScriptedUi& ui) {
  purlins::RegisterUdlCalculator();
  auto w = std::make_unique<Window>();
  ASSERT_TRUE(ShowActive(*w));
  ASSERT_TRUE(w->sscmdUDL->isEnabled());
  struct Case {
    const char* typed;
    const char* held;     // what the window's span box then shows
    const char* message;  // the start of the one message, or none
    const char* opened;   // the calculator's span, or nullptr: not opened
  };
  const Case cases[] = {
      {"20", "9.500", "Enter a span from 3 to 9.5 m.\nPurlin Span was held to 9.500", "9.500"},
      {"2", "3.000", "Enter a span from 3 to 9.5 m.\nPurlin Span was held to 3.000", "3.000"},
      {"9.5", "9.500", nullptr, "9.500"},
      {"7.25m", "7.250", nullptr, "7.250"},
      {"7,5", "7.250", "Use a decimal point in Purlin Span", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(ShowActive(*w));  // the desktop's part once a calculator has gone
    ui.Clear();
    QString shown;
    double span = 0;
    int opened = 0;
    ModalDriver driver([&](QWidget* modal) {
      auto* calculator = qobject_cast<purlins::frmUDL*>(modal);
      if (!calculator) return false;
      ++opened;
      shown = calculator->Text1[0]->text();
      span = calculator->Span;
      calculator->sscmd->click();
      return true;
    });
    ASSERT_EQ(testenv::TypeOver(w->Text1[0], c.typed), w->Text1[0]);
    AccessiblePress(w->sscmdUDL);
    // The press is shown for a moment before the button acts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->sscmdUDL->isDown(); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->Text1[0]);
    EXPECT_EQ(w->Text1[0]->text(), c.held);
    if (c.message) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].prompt.rfind(c.message, 0), 0u) << ui.shown[0].prompt;
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
    if (c.opened) {
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(shown, c.opened);
      EXPECT_DOUBLE_EQ(span, platform::LeadingNumber(c.opened));
      EXPECT_FLOAT_EQ(purlins::UdlInputs.Span, float(platform::LeadingNumber(c.held)));
    } else {
      EXPECT_EQ(opened, 0);
    }
    EXPECT_EQ(w->EntryChanged, 0);
  }
}

using testenv::UseDesktop;

// Return held in Wind Uplift, the last box before the buttons of the
// loading frame: its repeats move on to the first button, Snow Drift Load,
// and press nothing there, however long it is held (0.5 to 3 s) and however
// the repeats arrive; when an uplift held to its bound says so on the way
// and the message is answered by Enter held on, nothing is pressed either.
// A new Enter or Space on the button then presses it once. Shared by both
// purlin windows.
template <class Window>
void HeldEnterBeforeAButtonOpensNothing() {
  testenv::LiveDesktop desktop;
  UseDesktop use(desktop);
  int drift = 0, opened = 0;
  purlins::SetSnowDriftOpener([&](QWidget*) { ++drift; });
  purlins::SetUdlCalculatorOpener([&](QWidget*) { ++opened; });
  frmMain::RegisterPreview([&](QWidget*) { ++opened; });
  ModalDriver others([&](QWidget* modal) {
    if (qobject_cast<QMessageBox*>(modal) || qobject_cast<Window*>(modal)) return false;
    ++opened;
    modal->close();
    return true;
  });
  struct Case {
    const char* typed;
    testenv::LiveDesktop::Answer answer;
  };
  const Case cases[] = {{nullptr, testenv::LiveDesktop::Answer::ByProgram},
                        {"12", testenv::LiveDesktop::Answer::ByProgram},
                        {"12", testenv::LiveDesktop::Answer::ByEnter}};
  for (const Case& c : cases) {
    for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
      for (int held : {500, 800, 1200, 2000, 3000}) {
        SCOPED_TRACE(std::string(c.typed ? "12 typed, its message answered by " : "nothing typed, ") +
                     (c.typed ? (c.answer == testenv::LiveDesktop::Answer::ByEnter ? "Enter, " : "the program, ")
                              : "") +
                     "held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
        auto w = std::make_unique<Window>();
        ASSERT_TRUE(ShowActive(*w));
        w->Text1[7]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (c.typed) QTest::keyClicks(w->Text1[7], c.typed);
        desktop.Clear();
        desktop.answer = c.answer;
        testenv::HoldKey(Qt::Key_Return, held, repeats);
        // A short hold may end in a box on the way (the steep window has two
        // boxes of wind load); the Enter that answered the message went down
        // on the message, and its repeats do nothing back in the window.
        QWidget* focus = QApplication::focusWidget();
        const bool answered = c.typed && c.answer == testenv::LiveDesktop::Answer::ByEnter;
        EXPECT_TRUE(focus == w->SSCommand1[5] ||
                    ((held < 800 || answered) && qobject_cast<platform::TextBox*>(focus)))
            << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(drift, 0);
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(desktop.shellRequests.empty());
        EXPECT_EQ(w->Text1[7]->text(), c.typed ? "9.990" : "0.000");
        EXPECT_EQ(desktop.shown.size(), c.typed ? 1u : 0u);
      }
    }
  }
  auto w = std::make_unique<Window>();
  ASSERT_TRUE(ShowActive(*w));
  desktop.answer = testenv::LiveDesktop::Answer::ByProgram;
  w->Text1[7]->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Return, 1600, testenv::Repeats::PressOnly);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[5]);
  testenv::TapKey(Qt::Key_Return);
  EXPECT_EQ(drift, 1);
  testenv::TapKey(Qt::Key_Space);
  EXPECT_EQ(drift, 2);
  testenv::HoldKey(Qt::Key_Enter, 1600, testenv::Repeats::PressOnly, Qt::KeypadModifier);
  EXPECT_EQ(drift, 3);
  EXPECT_EQ(opened, 0);
}

// "Wind UDL Calculator" clicked once with the mouse while the span is
// still being typed: the press ends the entry, the window's message takes
// the release, and once it is answered (by Enter, or a click on its OK)
// the calculator opens, on the span the window holds. Let go off the
// button, while the message is up or held through it, the click is
// cancelled. A refused entry opens nothing; the button is never left
// pressed in. Shared by both purlin windows.
template <class Window>
void OneClickOpensTheUdlCalculatorOnTheHeldSpan() {
  testenv::LiveDesktop desktop;
  UseDesktop use(desktop);
  purlins::RegisterUdlCalculator();
  struct Case {
    const char* typed;
    const char* held;     // the span box then
    const char* message;  // the start of the one message, or none
    const char* opened;   // the calculator's span, or nullptr: not opened
  };
  const Case cases[] = {
      {"20", "9.500", "Enter a span from 3 to 9.5 m.\nPurlin Span was held to 9.500", "9.500"},
      {"2", "3.000", "Enter a span from 3 to 9.5 m.\nPurlin Span was held to 3.000", "3.000"},
      {"7.25", "7.250", nullptr, "7.250"},
      {"abc", "6.000", "Enter a number in Purlin Span", nullptr},
  };
  // How the message is answered, and where the mouse is let go: over the
  // button, or elsewhere (cancelling the click), while the message is up
  // or, held through it, after.
  enum class Let { Over, Elsewhere, HeldThroughElsewhere };
  struct Road {
    testenv::LiveDesktop::Answer answer;
    Let let;
    const char* name;
  };
  const Road roads[] = {
      {testenv::LiveDesktop::Answer::ByProgram, Let::Over, "answered"},
      {testenv::LiveDesktop::Answer::ByEnter, Let::Over, "answered by Enter"},
      {testenv::LiveDesktop::Answer::ByMouse, Let::Over, "answered by a click on OK"},
      {testenv::LiveDesktop::Answer::ByMouse, Let::Elsewhere, "let go elsewhere, answered by a click on OK"},
      {testenv::LiveDesktop::Answer::ByEnter, Let::HeldThroughElsewhere, "held, answered by Enter, let go elsewhere"},
  };
  desktop.answerKeyHeld = false;
  for (const Road& road : roads) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + ", " + road.name);
      auto w = std::make_unique<Window>();
      ASSERT_TRUE(ShowActive(*w));
      desktop.answer = road.answer;
      const bool cancelled = road.let != Let::Over;
      int opened = 0;
      QString shown;
      ModalDriver driver([&](QWidget* modal) {
        auto* calculator = qobject_cast<purlins::frmUDL*>(modal);
        if (!calculator) return false;
        ++opened;
        shown = calculator->Text1[0]->text();
        calculator->sscmd->click();
        return true;
      });
      ASSERT_EQ(testenv::TypeOver(w->Text1[0], c.typed), w->Text1[0]);
      desktop.Clear();
      const QPoint elsewhere = testenv::PointOf(w->Text1[1]);
      if (road.let == Let::HeldThroughElsewhere)
        testenv::PressHeldThroughMessage(w->sscmdUDL, desktop, elsewhere);
      else
        testenv::ClickReleasedUnderMessage(w->sscmdUDL, desktop,
                                           road.let == Let::Elsewhere ? std::optional<QPoint>(elsewhere) : std::nullopt);
      const bool opens = c.opened && !cancelled;
      ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 0 || !opens; }, 5000));
      QApplication::processEvents();
      EXPECT_EQ(w->Text1[0]->text(), c.held);
      if (c.message) {
        ASSERT_EQ(desktop.shown.size(), 1u);
        EXPECT_EQ(desktop.shown[0].prompt.rfind(c.message, 0), 0u) << desktop.shown[0].prompt;
      } else {
        EXPECT_TRUE(desktop.shown.empty());
      }
      EXPECT_EQ(opened, opens ? 1 : 0);
      if (opens) {
        EXPECT_EQ(shown, c.opened);
      }
      EXPECT_FALSE(w->sscmdUDL->isDown());
      EXPECT_TRUE(w->isVisible());
    }
  }
}


// Return, keypad Enter or Space held on Load Factors or on Wind UDL
// Calculator: the window the press opens stays up, its repeats pressing
// none of its buttons (Configure's OK, the calculator's Close or Adopt);
// the factors are not written again. Return held in the calculator's last
// box with loads typed walks on at most and adopts nothing. A new press
// then acts. Shared by both purlin windows.
template <class Window>
void AHeldKeyAnswersNothingInTheWindowsItOpens() {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  purlins::RegisterUdlCalculator();
  auto w = std::make_unique<Window>();
  ASSERT_TRUE(ShowActive(*w));
  const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
  auto modifiersOf = [](Qt::Key key) { return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier; };
  auto nameOf = [](Qt::Key key) {
    return std::string(key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space");
  };
  for (Qt::Key key : keys) {
    for (testenv::Repeats repeats : {testenv::Repeats::PressOnly}) {
      for (int held : {500, 2000, 3000}) {
        const std::string hold = nameOf(key) + " held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats);
        {
          SCOPED_TRACE("Load Factors, " + hold);
          w->activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
          w->SSCommand1[4]->setFocus(Qt::TabFocusReason);
          QString up;
          testenv::HoldKeyOpening(key, held, repeats, modifiersOf(key), [&](QWidget* modal) {
            ASSERT_NE(modal, nullptr);
            up = modal->objectName();
            EXPECT_EQ(modMain::LoadFactorsModified, 0);
            testenv::TapKey(Qt::Key_Escape);
          });
          EXPECT_EQ(up, "frmLoadFactors");
          EXPECT_EQ(modMain::LoadFactorsModified, 0);
        }
        {
          SCOPED_TRACE("Wind UDL Calculator, " + hold);
          w->activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
          w->sscmdUDL->setFocus(Qt::TabFocusReason);
          QString up;
          testenv::HoldKeyOpening(key, held, repeats, modifiersOf(key), [&](QWidget* modal) {
            ASSERT_NE(modal, nullptr);
            up = modal->objectName();
            testenv::TapKey(Qt::Key_Escape);
          });
          EXPECT_EQ(up, "frmUDL");
          EXPECT_EQ(purlins::UdlAdopted, 0);
          EXPECT_EQ(w->Text1[7]->text(), "0.000");
        }
      }
    }
  }
  // In the calculator: 0.5, 3 and 0.3 typed in Load 1, Distance 1 and
  // Load 2, then Return held in Distance 2.
  for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
    for (int held : {1200, 2500}) {
      SCOPED_TRACE("in the calculator, Return held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
      bool stayed = false;
      int adoptable = 0;
      testenv::ModalDriver driver([&](QWidget* modal) {
        if (modal->objectName() != "frmUDL") return false;
        auto box = [modal](const char* name) { return modal->findChild<platform::TextBox*>(name); };
        const std::pair<const char*, const char*> typed[] = {
            {"txtLoad(1)", "0.5"}, {"txtDistance(1)", "3"}, {"txtLoad(2)", "0.3"}};
        for (const auto& [name, text] : typed) {
          if (testenv::TypeOver(box(name), text) != box(name)) ADD_FAILURE() << name;
        }
        box("txtDistance(2)")->setFocus(Qt::TabFocusReason);
        testenv::HoldKey(Qt::Key_Return, held, repeats);
        stayed = modal->isVisible();
        for (auto* adopt : modal->findChildren<platform::SSCommand*>())
          if (adopt->text() == "Adopt" && adopt->isEnabled()) ++adoptable;
        if (modal->isVisible()) testenv::TapKey(Qt::Key_Escape);
        return true;
      });
      DesktopClick(w->sscmdUDL);
      EXPECT_EQ(driver.handled, 1);
      EXPECT_TRUE(stayed);
      EXPECT_EQ(adoptable, 2);
      EXPECT_EQ(purlins::UdlAdopted, 0);
      EXPECT_EQ(w->Text1[7]->text(), "0.000");
    }
  }
}

// 0.5, 3 and 0.3 typed in the calculator's Load 1, Distance 1 and Load 2,
// each left by Tab; Distance 2, the box after them.
inline platform::TextBox* TypeCalculatorLoads(purlins::frmUDL* calculator) {
  auto box = [calculator](const char* name) { return calculator->findChild<platform::TextBox*>(name); };
  const std::pair<const char*, const char*> typed[] = {{"txtLoad(1)", "0.5"}, {"txtDistance(1)", "3"}, {"txtLoad(2)", "0.3"}};
  for (const auto& [name, text] : typed) testenv::TypeAndTab(box(name), text);
  return box("txtDistance(2)");
}

// The mouse held on OK, on Wind UDL Calculator or on the calculator's
// Adopt, with a value held to its bound (taken, in the calculator), a
// refused text or nothing pending, and a key pressed and let go before the
// mouse: nothing shows while the mouse is down. Under Shift or Ctrl the
// click goes on as a plain one (the entry ends with its message, then the
// command is carried out unless the entry was refused); Return, keypad
// Enter, Space and Escape cancel the click: nothing is carried out, no
// window closes, the entry ends with its message when the mouse is let go.
// Alt+F4 closes the window under the mouse as without the click, with
// nothing said and nothing carried out. No button is left pressed in.
// Shared by both purlin windows.
template <class Window>
void AKeyDuringAHeldClickCarriesOutNothingRefused() {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  desktop.answerKeyHeld = false;
  purlins::RegisterUdlCalculator();
  using testenv::KeyInClick;
  enum class Button { Ok, Calculator, Adopt };
  enum class Pending { Held, Refused, Nothing };
  struct Key {
    Qt::Key key;
    KeyInClick how;
    const char* name;
  };
  const Key keys[] = {{Qt::Key_Return, KeyInClick::Tapped, "Return"},
                      {Qt::Key_Enter, KeyInClick::Tapped, "keypad Enter"},
                      {Qt::Key_Space, KeyInClick::Tapped, "Space"},
                      {Qt::Key_Escape, KeyInClick::Tapped, "Escape"},
                      {Qt::Key_Escape, KeyInClick::HeldOn, "Escape held on"},
                      {Qt::Key_Shift, KeyInClick::Tapped, "Shift"},
                      {Qt::Key_Control, KeyInClick::Tapped, "Ctrl"},
                      {Qt::Key_Return, KeyInClick::CloseWindow, "Alt+F4"}};
  for (Button button : {Button::Ok, Button::Calculator, Button::Adopt}) {
    for (Pending pending : {Pending::Held, Pending::Refused, Pending::Nothing}) {
      for (const Key& key : keys) {
        // The message, where one comes, answered by a click on its OK or by Enter.
        for (testenv::LiveDesktop::Answer answer :
             {testenv::LiveDesktop::Answer::ByMouse, testenv::LiveDesktop::Answer::ByEnter}) {
          const char* buttonName = button == Button::Ok ? "OK" : button == Button::Calculator ? "Wind UDL Calculator" : "Adopt";
          const char* pendingName = pending == Pending::Held ? "a held value" : pending == Pending::Refused ? "a refused text" : "nothing";
          const bool closes = key.how == KeyInClick::CloseWindow;
          const size_t messages = closes || pending == Pending::Nothing || (button == Button::Adopt && pending == Pending::Held) ? 0u : 1u;
          if (messages == 0 && answer != testenv::LiveDesktop::Answer::ByMouse) continue;
          SCOPED_TRACE(std::string(buttonName) + ", " + pendingName + " pending, " + key.name +
                       (answer == testenv::LiveDesktop::Answer::ByEnter ? ", answered by Enter" : ", answered by a click"));
          desktop.answer = answer;
          const bool modifier = key.key == Qt::Key_Shift || key.key == Qt::Key_Control;
          const bool carriedOut = modifier && pending != Pending::Refused;
          auto w = std::make_unique<Window>();
          ASSERT_TRUE(ShowActive(*w));
          w->Text2[0]->setText("S1");
          const int sections = modMain::SectionCount();
          purlins::UdlAdopted = 0;
          desktop.Clear();
          bool shownWhileDown = false;
          bool pressedIn = false;
          auto look = [&](platform::SSCommand* pressed) {
            return [&, pressed] {
              shownWhileDown = !desktop.shown.empty();
              pressedIn = pressed->isDown();
            };
          };
          int calculators = 0;
          bool calculatorStayed = false;
          QString calculatorSpan;
          testenv::ModalDriver driver([&](QWidget* modal) {
            auto* calculator = qobject_cast<purlins::frmUDL*>(modal);
            if (!calculator) return false;
            ++calculators;
            calculatorSpan = calculator->Text1[0]->text();
            if (button == Button::Adopt) {
              platform::TextBox* last = TypeCalculatorLoads(calculator);
              if (pending != Pending::Nothing)
                testenv::TypeOver(last, pending == Pending::Held ? "2" : "abc");
              platform::SSCommand* adopt = calculator->sscmdAdopt[0];
              testenv::KeyDuringHeldClick(adopt, key.key, key.how, desktop, look(adopt));
              QApplication::processEvents();
              calculatorStayed = calculator->isVisible();
              EXPECT_FALSE(adopt->isDown());
            }
            if (calculator->isVisible()) calculator->sscmd->click();
            return true;
          });
          platform::SSCommand* pressed = nullptr;
          if (button == Button::Adopt) {
            DesktopClick(w->sscmdUDL);
            // The purlin window is modal itself.
            ASSERT_TRUE(QTest::qWaitFor([&] { return calculators == 1 && QApplication::activeModalWidget() == w.get(); }, 5000));
          } else {
            if (pending != Pending::Nothing) {
              ASSERT_EQ(testenv::TypeOver(w->Text1[0], pending == Pending::Held ? "20" : "abc"), w->Text1[0]);
            }
            pressed = button == Button::Ok ? w->SSCommand1[1] : w->sscmdUDL;
            testenv::KeyDuringHeldClick(pressed, key.key, key.how, desktop, look(pressed));
            QApplication::processEvents();
            QTest::qWait(20);
          }
          EXPECT_FALSE(shownWhileDown) << "a message came while the mouse was down";
          if (!closes) {
            EXPECT_EQ(pressedIn, modifier) << "pressed in while the mouse was down";
          }
          if (pressed) {
            EXPECT_FALSE(pressed->isDown());
          }
          EXPECT_EQ(desktop.shown.size(), messages);
          if (button != Button::Adopt && messages == 1 && !desktop.shown.empty()) {
            EXPECT_NE(desktop.shown[0].prompt.find(pending == Pending::Held ? "Purlin Span was held to 9.500" : "in Purlin Span"),
                      std::string::npos)
                << desktop.shown[0].prompt;
          }
          switch (button) {
            case Button::Ok:
              EXPECT_EQ(modMain::SectionCount(), sections + (carriedOut && !closes ? 1 : 0));
              EXPECT_EQ(w->isVisible(), !(carriedOut && !closes) && !closes);
              break;
            case Button::Calculator:
              EXPECT_EQ(calculators, carriedOut && !closes ? 1 : 0);
              if (calculators == 1) {
                EXPECT_EQ(calculatorSpan, pending == Pending::Held ? "9.500" : "6.000");
              }
              EXPECT_EQ(w->isVisible(), !closes);
              break;
            case Button::Adopt:
              EXPECT_EQ(calculatorStayed, !(carriedOut || closes));
              EXPECT_EQ(purlins::UdlAdopted, carriedOut && !closes ? -1 : 0);
              if (!(carriedOut && !closes)) {
                EXPECT_EQ(w->Text1[7]->text(), "0.000");
              }
              EXPECT_TRUE(w->isVisible());
              break;
          }
          modMain::ProjectDirty = 0;
        }
      }
    }
  }
}

// 20 typed in Purlin Span and Tab: the message that holds it to 9.500
// comes; Escape, Tab, an arrow or a letter goes down on it and is held
// 1.2 s. The message is answered once (by Escape, or else by the program)
// and the repeats that then come to the purlin window do nothing there:
// the window stays, every box keeps its text, the focus and its selection
// stay where the message left them. Shared by both purlin windows.
template <class Window>
void AKeyHeldToAnswerAMessageLeavesTheWindowAlone() {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  desktop.answer = testenv::LiveDesktop::Answer::ByProgram;
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Right, Qt::Key_A}) {
    for (testenv::Repeats repeats : {testenv::Repeats::PressOnly}) {
      SCOPED_TRACE(QKeySequence(key).toString().toStdString() + " held 1.2 s, " + testenv::RepeatsName(repeats));
      auto w = std::make_unique<Window>();
      ASSERT_TRUE(ShowActive(*w));
      ASSERT_EQ(testenv::TypeOver(w->Text1[0], "20"), w->Text1[0]);
      desktop.Clear();
      // The key goes down on the message; what it does not answer, the
      // program closes.
      const quint64 down = testenv::TabIntoAMessageAndPress(desktop, key);
      ASSERT_EQ(desktop.shown.size(), 1u);
      ASSERT_NE(down, 0u);
      ASSERT_TRUE(w->isVisible());
      QStringList texts;
      for (auto* box : w->template findChildren<platform::TextBox*>()) texts << box->text();
      QWidget* focus = QApplication::focusWidget();
      auto* focusBox = qobject_cast<QLineEdit*>(focus);
      const QString selected = focusBox ? focusBox->selectedText() : QString();
      const int cursor = focusBox ? focusBox->cursorPosition() : -1;
      testenv::HoldKey(key, 1200, repeats, Qt::NoModifier, down);
      EXPECT_TRUE(w->isVisible());
      EXPECT_EQ(desktop.shown.size(), 1u);
      QStringList after;
      for (auto* box : w->template findChildren<platform::TextBox*>()) after << box->text();
      EXPECT_EQ(after, texts);
      EXPECT_EQ(w->Text1[0]->text(), "9.500");
      EXPECT_EQ(QApplication::focusWidget(), focus);
      if (focusBox) {
        EXPECT_EQ(focusBox->selectedText(), selected);
        EXPECT_EQ(focusBox->cursorPosition(), cursor);
      }
      modMain::ProjectDirty = 0;
    }
  }
}

}  // namespace purlintest
