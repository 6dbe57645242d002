#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"

using namespace platform;
using testenv::HoldKey;
using testenv::LiveDesktop;
using testenv::Repeats;
using testenv::TapKey;
using testenv::kAllRepeats;

namespace {


// A shown window as the design windows build it: a number box whose Enter
// moves on and whose leave handling may hold or refuse what was typed,
// then the button under test; the desktop in force is a live one.
class ButtonPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUi(&desktop);
    // The keys the clicks' messages are answered with are let go.
    desktop.answerKeyHeld = false;
  }
  void TearDown() override { SetUi(nullptr); }

  // `button` after a box; `dialog` puts them in a dialog, where Qt gives
  // push buttons Enter of its own.
  void Build(QAbstractButton* button, bool dialog = false, bool enterFilter = false) {
    window.reset(dialog ? new QDialog : new QWidget);
    auto* layout = new QVBoxLayout(window.get());
    box = new TextBox(window.get());
    box->setObjectName("box");
    layout->addWidget(box);
    button->setParent(window.get());
    layout->addWidget(button);
    this->button = button;
    QObject::connect(box, &TextBox::KeyPress, [](int& key) {
      if (key != 13) return;
      key = 0;
      Ui().SendTab();
    });
    // Held above 10 with a message; "abc" refused with a message; other
    // texts taken silently.
    QObject::connect(box, &TextBox::LostFocus, [this] {
      if (!box->isModified()) return;
      if (box->text() == "abc") {
        box->GiveBack();
        MsgBox("Enter a number in box: abc is not one.", OKOnly | Exclamation);
        return;
      }
      const bool held = box->text().toDouble() > 10;
      if (held) box->setText("10");
      box->Hold();
      if (held) MsgBox("box was held to 10", OKOnly | Exclamation);
    });
    QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
    if (enterFilter) PressButtonsOnEnter(window.get());
    ASSERT_TRUE(ShowActive(*window));
  }

  LiveDesktop desktop;
  std::unique_ptr<QWidget> window;
  TextBox* box = nullptr;
  QAbstractButton* button = nullptr;
  int clicks = 0;
};

struct ButtonKind {
  const char* name;
  std::function<QAbstractButton*()> make;
  bool dialog;
  bool enterFilter;
  std::vector<Qt::Key> keys;
};

std::vector<ButtonKind> Kinds() {
  return {
      {"command button", [] { return new SSCommand("Calculate"); }, false, false,
       {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
      {"command button in a dialog", [] { return new SSCommand("Calculate"); }, true, false,
       {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
      {"command button, Enter turned on for the window", [] { return new SSCommand("Calculate"); }, true, true,
       {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
      {"ribbon, Enter turned on for the window",
       [] {
         auto* ribbon = new SSRibbon("Duopitch");
         ribbon->setFocusPolicy(Qt::StrongFocus);
         return ribbon;
       },
       true, true, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}},
      {"plain button, Enter turned on for the window", [] { return new QPushButton("Run"); }, false, true,
       {Qt::Key_Return, Qt::Key_Enter}},
  };
}

Qt::KeyboardModifiers ModifiersOf(Qt::Key key) {
  return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
}

const char* KeyName(Qt::Key key) {
  return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space";
}

// A key that goes down on a focused button presses it once, however long
// it is held and however its repeats arrive; a tap later presses it again.
TEST_F(ButtonPressTest, OneKeyDownOnAButtonPressesItOnce) {
  for (const ButtonKind& kind : Kinds()) {
    Build(kind.make(), kind.dialog, kind.enterFilter);
    for (Qt::Key key : kind.keys) {
      for (Repeats repeats : kAllRepeats) {
        for (int held : {100, 500, 800, 1600, 3000}) {
          SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key) + " held " + std::to_string(held) + " ms, " +
                       testenv::RepeatsName(repeats));
          button->setFocus(Qt::TabFocusReason);
          ASSERT_EQ(QApplication::focusWidget(), button);
          clicks = 0;
          HoldKey(key, held, repeats, ModifiersOf(key));
          EXPECT_EQ(clicks, 1);
          EXPECT_FALSE(button->isDown());
          TapKey(key, ModifiersOf(key));
          EXPECT_EQ(clicks, 2);
        }
      }
    }
  }
  EXPECT_TRUE(desktop.shown.empty());
}

// Enter in the box moves the focus onto the button while the key is down:
// held on, it presses nothing, whichever way its repeats come; a new
// press on the button then presses it.
TEST_F(ButtonPressTest, TheEnterThatBroughtTheFocusPressesNothing) {
  for (const ButtonKind& kind : Kinds()) {
    Build(kind.make(), kind.dialog, kind.enterFilter);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      for (Repeats repeats : kAllRepeats) {
        for (int held : {100, 500, 800, 1200, 3000}) {
          SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key) + " held " + std::to_string(held) + " ms, " +
                       testenv::RepeatsName(repeats));
          box->setFocus(Qt::TabFocusReason);
          clicks = 0;
          HoldKey(key, held, repeats, ModifiersOf(key));
          ASSERT_EQ(QApplication::focusWidget(), button);
          EXPECT_EQ(clicks, 0);
          TapKey(key, ModifiersOf(key));
          EXPECT_EQ(clicks, 1);
        }
      }
    }
  }
  EXPECT_TRUE(desktop.shown.empty());
}

// A press that shows a message answered by Enter: the Enter still down
// when the message goes presses nothing where the focus comes back.
TEST_F(ButtonPressTest, TheEnterThatAnsweredAMessagePressesNothing) {
  for (const ButtonKind& kind : Kinds()) {
    Build(kind.make(), kind.dialog, kind.enterFilter);
    QObject::connect(button, &QAbstractButton::clicked, [] { MsgBox("Section failed"); });
    desktop.answer = LiveDesktop::Answer::ByEnter;
    desktop.answerKeyHeld = true;
    for (Repeats repeats : kAllRepeats) {
      for (int held : {500, 1600, 3000}) {
        SCOPED_TRACE(std::string(kind.name) + ", held " + std::to_string(held) + " ms, " +
                     testenv::RepeatsName(repeats));
        desktop.Clear();
        button->setFocus(Qt::TabFocusReason);
        clicks = 0;
        HoldKey(Qt::Key_Return, held, repeats);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(desktop.shown.size(), 1u);
        EXPECT_EQ(QApplication::activeWindow(), window.get());
      }
    }
    // A held value's message answered by Enter, the focus moving on to
    // the button: nothing is pressed.
    for (Repeats repeats : kAllRepeats) {
      SCOPED_TRACE(std::string(kind.name) + ", from the box, " + testenv::RepeatsName(repeats));
      desktop.Clear();
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(box, "20");
      clicks = 0;
      HoldKey(Qt::Key_Return, 1600, repeats);
      EXPECT_EQ(box->text(), "10");
      EXPECT_EQ(clicks, 0);
      ASSERT_EQ(desktop.shown.size(), 1u);
      EXPECT_EQ(desktop.shown[0].prompt, "box was held to 10");
    }
    desktop.answer = LiveDesktop::Answer::ByProgram;
  }
}

// How a message is answered, by key and by mouse.
constexpr LiveDesktop::Answer kAllAnswers[] = {LiveDesktop::Answer::ByProgram, LiveDesktop::Answer::ByEnter,
                                               LiveDesktop::Answer::BySpace, LiveDesktop::Answer::ByEscape,
                                               LiveDesktop::Answer::ByMouse};

const char* AnswerName(LiveDesktop::Answer answer) {
  switch (answer) {
    case LiveDesktop::Answer::ByProgram: return "closed by the program";
    case LiveDesktop::Answer::ByEnter: return "answered by Enter";
    case LiveDesktop::Answer::BySpace: return "answered by Space";
    case LiveDesktop::Answer::ByEscape: return "answered by Escape";
    case LiveDesktop::Answer::ByMouse: return "answered by a click on its button";
  }
  return "";
}

// A mouse press on the button ends the box's entry. When that shows a
// message, the release comes while the message is up and the button never
// gets it: the click is carried out once the message has gone, however it
// was answered, when the mouse was let go over the button; let go
// elsewhere, or after a refused entry, it is not. Without a message the
// click is Qt's own. The button is never left pressed in.
TEST_F(ButtonPressTest, AClickThatEndsAnEntryWithAMessagePressesOnce) {
  struct Case {
    const char* typed;  // nullptr: no entry pending
    const char* message;  // nullptr: none
    const char* shown;
  };
  const Case cases[] = {
      {"20", "box was held to 10", "10"},
      {"abc", "Enter a number in box: abc is not one.", "5"},
      {"7", nullptr, "7"},
      {nullptr, nullptr, "5"},
  };
  // Where the mouse is let go, and whether the desktop reports a release
  // its window does not get (X does; where none does, the mouse is taken
  // as let go where it was pressed).
  enum class Let { OverReported, OverUnreported, Elsewhere };
  for (bool ribbon : {false, true}) {
    QAbstractButton* made = ribbon ? static_cast<QAbstractButton*>(new SSRibbon("Flat")) : new SSCommand("Calculate");
    // A click gives it the focus, as it does a command button.
    made->setFocusPolicy(Qt::StrongFocus);
    Build(made, true);
    const QPoint elsewhere = box->mapTo(window.get(), QPoint(box->width() - 4, box->height() / 2));
    for (const Case& c : cases) {
      for (LiveDesktop::Answer answer : kAllAnswers) {
        for (Let let : {Let::OverReported, Let::OverUnreported, Let::Elsewhere}) {
          SCOPED_TRACE(std::string(ribbon ? "ribbon, " : "command button, ") + (c.typed ? c.typed : "nothing typed") +
                       ", " + AnswerName(answer) +
                       (let == Let::Elsewhere        ? ", let go elsewhere"
                        : let == Let::OverUnreported ? ", let go unreported"
                                                     : ""));
          box->setText("5");
          box->setFocus(Qt::TabFocusReason);
          if (c.typed) QTest::keyClicks(box, c.typed);
          desktop.Clear();
          desktop.answer = answer;
          clicks = 0;
          testenv::ClickReleasedUnderMessage(button, desktop,
                                             let == Let::Elsewhere ? std::optional<QPoint>(elsewhere) : std::nullopt,
                                             let != Let::OverUnreported);
          QApplication::processEvents();
          const bool taken = c.typed == nullptr || std::string(c.typed) != "abc";
          EXPECT_EQ(clicks, taken && let != Let::Elsewhere ? 1 : 0);
          EXPECT_FALSE(button->isDown());
          EXPECT_EQ(box->text(), c.shown);
          ASSERT_EQ(desktop.shown.size(), c.message ? 1u : 0u);
          if (c.message) {
            EXPECT_EQ(desktop.shown[0].prompt, c.message);
          }
          // The next click is one click.
          const int before = clicks;
          DesktopClick(button);
          EXPECT_EQ(clicks, before + 1);
        }
      }
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// The mouse held down on the button: while it is down nothing is shown and
// the window under the mouse is never blocked; the entry ends when the
// mouse is let go, before the button hears of it. Let go over the button,
// the click follows the message, however that is answered; over the box it
// is cancelled, as Qt cancels a click; after a refused entry there is none.
// The button is never left pressed in.
TEST_F(ButtonPressTest, AClickHeldDownEndsTheEntryWhenItIsLetGo) {
  Build(new SSCommand("Calculate"), true);
  QWindow* handle = window->windowHandle();
  const QPoint on = button->mapTo(window.get(), button->rect().center());
  const QPoint off = box->mapTo(window.get(), box->rect().center());
  for (const char* typed : {"20", "abc"}) {
    for (LiveDesktop::Answer answer : kAllAnswers) {
      for (bool moved : {false, true}) {
        for (bool over : {true, false}) {
          SCOPED_TRACE(std::string(typed) + ", " + AnswerName(answer) + (moved ? ", moved about, " : ", ") +
                       (over ? "let go over the button" : "let go over the box"));
          box->setText("5");
          box->setFocus(Qt::TabFocusReason);
          QTest::keyClicks(box, typed);
          desktop.Clear();
          desktop.answer = answer;
          clicks = 0;
          QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, on);
          EXPECT_TRUE(desktop.shown.empty());
          EXPECT_TRUE(button->isDown());
          EXPECT_EQ(QApplication::focusWidget(), button);
          if (moved) {
            QTest::mouseMove(handle, off);
            QTest::mouseMove(handle, on);
          }
          QTest::mouseMove(handle, over ? on : off);
          QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, over ? on : off);
          QApplication::processEvents();
          const bool taken = std::string(typed) != "abc";
          ASSERT_EQ(desktop.shown.size(), 1u);
          EXPECT_EQ(desktop.shown[0].prompt, taken ? "box was held to 10" : "Enter a number in box: abc is not one.");
          EXPECT_EQ(box->text(), taken ? "10" : "5");
          EXPECT_EQ(clicks, taken && over ? 1 : 0);
          EXPECT_FALSE(button->isDown());
          // The next click is one click.
          DesktopClick(button);
          EXPECT_EQ(clicks, (taken && over ? 1 : 0) + 1);
        }
      }
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// A key pressed while the mouse is held on the button, with a held value,
// a refused text or nothing pending in the box: nothing is shown while the
// mouse is down; a modifier changes nothing (the click goes on); any other
// key cancels the click and does nothing else, held on past the release or
// not (Escape closes no window, Space leaves no button pressed in); the
// entry ends when the mouse is let go, as without the key. Alt+F4 closes
// the window as without the click, with nothing said.
TEST_F(ButtonPressTest, AKeyDuringAHeldClickCarriesOutNothing) {
  struct Pending {
    const char* typed;    // nullptr: nothing typed
    const char* message;  // at the release, or nullptr
    const char* shown;
  };
  const Pending pendings[] = {
      {"20", "box was held to 10", "10"},
      {"abc", "Enter a number in box: abc is not one.", "5"},
      {"7", nullptr, "7"},
      {nullptr, nullptr, "5"},
  };
  const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Tab,
                          Qt::Key_Right,  Qt::Key_A,     Qt::Key_Shift, Qt::Key_Control};
  auto name = [](Qt::Key key) { return QKeySequence(key).toString().toStdString(); };
  using testenv::KeyInClick;
  for (const Pending& p : pendings) {
    for (Qt::Key key : keys) {
      const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control;
      // Messages answered by a click on OK, by Enter and by Escape.
      for (LiveDesktop::Answer answer : {LiveDesktop::Answer::ByMouse, LiveDesktop::Answer::ByEnter,
                                         LiveDesktop::Answer::ByEscape}) {
        if (!p.message && answer != LiveDesktop::Answer::ByMouse) continue;
        for (KeyInClick how : {KeyInClick::Tapped, KeyInClick::HeldOn, KeyInClick::CloseWindow}) {
          if (how == KeyInClick::CloseWindow && key != Qt::Key_Return) continue;
          if (how == KeyInClick::HeldOn && modifier) continue;
          SCOPED_TRACE(std::string(p.typed ? p.typed : "nothing") + " typed, " +
                       (how == KeyInClick::CloseWindow ? std::string("Alt+F4")
                                                       : name(key) + (how == KeyInClick::HeldOn ? " held on" : "")) +
                       ", " + AnswerName(answer));
          Build(new SSCommand("Calculate"), true);
          box->setText("5");
          box->setFocus(Qt::TabFocusReason);
          box->selectAll();
          if (p.typed) QTest::keyClicks(box, p.typed);
          desktop.Clear();
          desktop.answer = answer;
          clicks = 0;
          testenv::KeyDuringHeldClick(button, key, how, desktop, [&] {
            EXPECT_TRUE(desktop.shown.empty()) << "a message came while the mouse was down";
            if (how != KeyInClick::CloseWindow) {
              EXPECT_EQ(button->isDown(), modifier);
            }
          });
          QApplication::processEvents();
          const bool refused = p.typed && std::string(p.typed) == "abc";
          if (how == KeyInClick::CloseWindow) {
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(desktop.shown.empty());
            EXPECT_EQ(clicks, 0);
            EXPECT_FALSE(button->isDown());
            continue;
          }
          EXPECT_TRUE(window->isVisible());
          EXPECT_EQ(clicks, modifier && !refused ? 1 : 0);
          EXPECT_FALSE(button->isDown());
          EXPECT_EQ(box->text(), p.shown);
          ASSERT_EQ(desktop.shown.size(), p.message ? 1u : 0u);
          if (p.message) {
            EXPECT_EQ(desktop.shown[0].prompt, p.message);
          }
          // The next click and the next key are one click each.
          DesktopClick(button);
          EXPECT_EQ(clicks, (modifier && !refused ? 1 : 0) + 1);
          button->setFocus(Qt::TabFocusReason);
          TapKey(Qt::Key_Return);
          EXPECT_EQ(clicks, (modifier && !refused ? 1 : 0) + 2);
        }
      }
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// A key pressed while the mouse is held on the button, handled only once
// the desktop has sent the mouse's release too (the program was busy):
// the key went down during the click, as its own event says, so it
// cancels the click and does nothing else, however late it is handled.
TEST_F(ButtonPressTest, AKeyDuringAHeldClickHandledAfterTheMouseWasLetGoCarriesOutNothing) {
  struct Pending {
    const char* typed;
    const char* message;  // at the release, or nullptr
    const char* shown;
  };
  const Pending pendings[] = {{"20", "box was held to 10", "10"}, {"7", nullptr, "7"}};
  for (const Pending& p : pendings) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_X}) {
      SCOPED_TRACE(std::string(p.typed) + " typed, " + QKeySequence(key).toString().toStdString());
      Build(new SSCommand("Wind UDL Calculator"), true);
      box->setText("5");
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      QTest::keyClicks(box, p.typed);
      desktop.Clear();
      desktop.answer = LiveDesktop::Answer::ByMouse;
      clicks = 0;
      QWindow* handle = window->windowHandle();
      const QPoint on = testenv::PointOf(button);
      QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, on);
      QApplication::processEvents();
      // The desktop: the key goes down with the mouse down, the mouse is let
      // go, the key comes up; the program reads it all only now.
      quint64& now = testenv::KeyClock();
      const quint64 down = now += 300, letGo = now += 40, up = now += 50;
      testenv::DesktopButtons() = Qt::LeftButton;
      testenv::XKeyPress(key, down);
      testenv::XMouseRelease(handle->mapToGlobal(on), letGo);
      testenv::XKeyRelease(key, up);
      testenv::DeliverKey(QEvent::KeyPress, key, Qt::NoModifier, false, down);
      QApplication::processEvents();
      testenv::DesktopButtons() = Qt::NoButton;
      testenv::DeliverKey(QEvent::KeyRelease, key, Qt::NoModifier, false, up);
      testenv::DesktopButtons().reset();
      QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, on);
      QApplication::processEvents();
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(static_cast<QDialog*>(window.get())->result(), 0);
      EXPECT_EQ(clicks, 0);
      EXPECT_FALSE(button->isDown());
      EXPECT_EQ(box->text(), p.shown);
      ASSERT_EQ(desktop.shown.size(), p.message ? 1u : 0u);
      // The next click is one click.
      DesktopClick(button);
      EXPECT_EQ(clicks, 1);
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// The mouse held on OK, the window closed by the desktop (Alt+F4), the
// mouse let go outside the program: Qt never hears the release and still
// counts the button as down. The window shown again, as the engine's
// editors are, is used as ever: what is typed reaches its box, Escape
// closes it, a click on OK is one click.
TEST_F(ButtonPressTest, AClickHeldWhenItsWindowClosesEndsWithIt) {
  for (const char* typed : {"7", "abc", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(typed ? std::string(typed) + " typed" : std::string("nothing typed"));
    Build(new SSCommand("OK"), true);
    box->setText("5");
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    if (typed) QTest::keyClicks(box, typed);
    desktop.Clear();
    clicks = 0;
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, testenv::PointOf(button));
    quint64& now = testenv::KeyClock();
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, false, now += 300);
    testenv::CloseByDesktop(window.get());
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, false, now += 120);
    ASSERT_FALSE(window->isVisible());
    ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton) << "Qt heard of a release";

    ASSERT_TRUE(ShowActive(*window));
    box->setFocus(Qt::TabFocusReason);
    box->clear();
    testenv::TypeText("5x", 150);
    EXPECT_EQ(box->text(), "5x");
    button->setFocus(Qt::TabFocusReason);
    TapKey(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(desktop.shown.empty());
    DesktopClick(button);
    EXPECT_EQ(clicks, 2);
    TapKey(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
}

// The desktop tells the program that its window lost the keys only some
// time after the window went (as an X window manager does), not as it
// hides: while this lives, that news never comes.
class KeysLostLater : public QObject {
 public:
  KeysLostLater() { qApp->installEventFilter(this); }
  ~KeysLostLater() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::WindowDeactivate; }
};

// An entry a held click left waiting, its window closed under the mouse
// (by the desktop, or hidden by the program) before the desktop says the
// window lost the keys: the entry is dropped with the window. Ended by the
// program (as a save ends every box's entry) while the window is away, its
// check runs: "abc" is refused, not reported taken. Not ended, nothing
// ends it when the window is shown again and the mouse moves.
TEST_F(ButtonPressTest, AnEntryAClickLeftWaitingInAClosedWindowIsCheckedWhenEnded) {
  for (bool byDesktop : {true, false}) {
    for (bool endedWhileAway : {true, false}) {
      SCOPED_TRACE(std::string(byDesktop ? "closed by the desktop" : "hidden by the program") +
                   (endedWhileAway ? ", the entry ended meanwhile" : ", shown again"));
      Build(new SSCommand("OK"), true);
      box->setText("5");
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      QTest::keyClicks(box, "abc");
      desktop.Clear();
      desktop.answer = LiveDesktop::Answer::ByMouse;
      clicks = 0;
      QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, testenv::PointOf(button));
      {
        KeysLostLater later;
        if (byDesktop) {
          testenv::CloseByDesktop(window.get());
        } else {
          window->hide();
        }
        ASSERT_FALSE(window->isVisible());
        EXPECT_TRUE(desktop.shown.empty());
        if (endedWhileAway) {
          EXPECT_FALSE(box->EndEntry());
          EXPECT_EQ(desktop.shown.size(), 1u);
          if (!desktop.shown.empty()) {
            EXPECT_EQ(desktop.shown[0].prompt, "Enter a number in box: abc is not one.");
          }
          EXPECT_EQ(box->text(), "5");
        }
      }
      ASSERT_TRUE(ShowActive(*window));
      if (!endedWhileAway) {
        // The mouse moves over it, its button up (let go outside, where
        // the program never heard it).
        QWindow* handle = window->windowHandle();
        const QPointF at = testenv::PointOf(box);
        QMouseEvent move(QEvent::MouseMove, at, handle->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&move);
        qApp->notify(handle, &move);
        QApplication::processEvents();
        EXPECT_TRUE(desktop.shown.empty());
        EXPECT_EQ(box->text(), "abc");
      }
      // The mouse let go where Qt hears it.
      DesktopClick(button);
      EXPECT_EQ(clicks, 1);
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// The mouse let go where Qt never heard it (another program had grabbed
// the mouse meanwhile): Qt still counts the button as down, while the
// desktop's next key (or motion) carries no button in its state. The click
// is over: the key does what it does, the entry the click left open ends
// first, and no button stays pressed in.
TEST_F(ButtonPressTest, AClickWhoseReleaseQtNeverHeardIsOverOnceTheMouseIsUp) {
  struct MouseUp {
    MouseUp() { testenv::DesktopButtons() = Qt::NoButton; }
    ~MouseUp() { testenv::DesktopButtons().reset(); }
  };
  for (const auto& [typed, byMotion] : {std::pair{"7", false}, {"20", false}, {"7", true}, {"20", true}}) {
    SCOPED_TRACE(std::string(typed) + " typed" + (byMotion ? ", the mouse moved first" : ""));
    Build(new SSCommand("OK"), true);
    box->setText("5");
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, typed);
    desktop.Clear();
    desktop.answer = LiveDesktop::Answer::ByMouse;
    clicks = 0;
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, testenv::PointOf(button));
    ASSERT_EQ(QApplication::focusWidget(), button);
    ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
    {
      MouseUp up;
      if (byMotion) {
        // The desktop's motion over the window, with no button down.
        QWindow* handle = window->windowHandle();
        const QPointF at = testenv::PointOf(button);
        QMouseEvent move(QEvent::MouseMove, at, handle->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&move);
        qApp->notify(handle, &move);
        QApplication::processEvents();
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(clicks, 0);
      }
      TapKey(Qt::Key_Return);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(box->text(), std::string(typed) == "20" ? "10" : typed);
    EXPECT_EQ(desktop.shown.size(), std::string(typed) == "20" ? 1u : 0u);
    box->setFocus(Qt::TabFocusReason);
    box->clear();
    testenv::TypeText("5x", 150);
    EXPECT_EQ(box->text(), "5x");
    // The mouse let go where Qt hears it.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, testenv::PointOf(box));
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// A second mouse button during a held click changes nothing of it: a
// click a key cancelled stays cancelled through a right click, moved off
// and back, until the left button is let go; one that goes on still
// clicks, and the entry it left open ends when the left button is let go.
TEST_F(ButtonPressTest, ASecondButtonDuringAHeldClickChangesNothingOfIt) {
  for (bool cancelled : {true, false}) {
    for (const char* typed : {"7", "20"}) {
      SCOPED_TRACE(std::string(typed) + " typed" + (cancelled ? ", Return during the click" : ""));
      Build(new SSCommand("Wind UDL Calculator"), true);
      box->setText("5");
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      QTest::keyClicks(box, typed);
      desktop.Clear();
      desktop.answer = LiveDesktop::Answer::ByMouse;
      clicks = 0;
      QWindow* handle = window->windowHandle();
      const QPoint on = testenv::PointOf(button), off = testenv::PointOf(box);
      QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, on);
      if (cancelled) {
        TapKey(Qt::Key_Return);
        EXPECT_FALSE(button->isDown());
      }
      QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, on);
      QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, on);
      QApplication::processEvents();
      EXPECT_TRUE(desktop.shown.empty()) << "the entry ended before the left button was let go";
      QTest::mouseMove(handle, off);
      QTest::mouseMove(handle, on);
      EXPECT_EQ(button->isDown(), !cancelled);
      QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, on);
      QApplication::processEvents();
      EXPECT_EQ(clicks, cancelled ? 0 : 1);
      EXPECT_EQ(box->text(), std::string(typed) == "20" ? "10" : typed);
      EXPECT_EQ(desktop.shown.size(), std::string(typed) == "20" ? 1u : 0u);
      EXPECT_FALSE(button->isDown());
    }
  }
  desktop.answer = LiveDesktop::Answer::ByProgram;
}

// No shortcut acts on a key pressed while the mouse is held on a button:
// Ctrl+S saves nothing, Alt+G presses no button; the key cancels the
// click. Once the mouse is up, both act.
TEST_F(ButtonPressTest, NoShortcutActsDuringAHeldClick) {
  Build(new SSCommand("Calculate"), true);
  auto* go = new SSCommand("&Go", window.get());
  window->layout()->addWidget(go);
  int saves = 0, goes = 0;
  QObject::connect(go, &SSCommand::Click, [&] { ++goes; });
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window.get());
  QObject::connect(save, &QShortcut::activated, [&] { ++saves; });
  QApplication::processEvents();
  const std::pair<Qt::Key, Qt::KeyboardModifiers> shortcuts[] = {{Qt::Key_S, Qt::ControlModifier},
                                                                 {Qt::Key_G, Qt::AltModifier}};
  for (const auto& [key, modifiers] : shortcuts) {
    SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
    saves = goes = clicks = 0;
    QWindow* handle = window->windowHandle();
    const QPoint on = testenv::PointOf(button);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, on);
    TapKey(key, modifiers);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, on);
    // A button's letter clicks it at once: nothing is left to come later.
    QApplication::processEvents();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(goes, 0);
    EXPECT_EQ(clicks, 0);
    TapKey(key, modifiers);
    EXPECT_EQ(saves + goes, 1);
  }
}

// A press that opens a modal window: its release comes once that window
// is up, and Qt gives it to no window (the one it went down on is
// blocked); X still reports it. The next press, a moment later, is a new
// press: on the new window's button, and on this one once the window has
// gone. A held key still presses neither again.
TEST_F(ButtonPressTest, APressAfterAReleaseAModalWindowTookPresses) {
  struct Step {
    enum Kind { TapInner, HoldInner, CloseThenTapOuter } kind;
    const char* name;
  };
  const Step steps[] = {{Step::TapInner, "a new press on the new window's button"},
                        {Step::HoldInner, "the key held on into the new window, then a new press there"},
                        {Step::CloseThenTapOuter, "the window closed by Escape, a new press on the button"}};
  for (const ButtonKind& kind : Kinds()) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      if (std::find(kind.keys.begin(), kind.keys.end(), key) == kind.keys.end()) continue;
      for (const Step& step : steps) {
        for (Repeats repeats : kAllRepeats) {
          if (step.kind != Step::HoldInner && repeats != Repeats::Marked) continue;
          SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key) + ", " + step.name +
                       (step.kind == Step::HoldInner ? std::string(", ") + testenv::RepeatsName(repeats) : ""));
          Build(kind.make(), kind.dialog, kind.enterFilter);
          int opened = 0, inner = 0;
          QObject::connect(button, &QAbstractButton::clicked, [&] {
            ++opened;
            QDialog dialog(window.get());
            auto* layout = new QVBoxLayout(&dialog);
            auto* enter = new SSCommand("Enter Grid Ref", &dialog);
            layout->addWidget(enter);
            QObject::connect(enter, &SSCommand::Click, [&] { ++inner; });
            QTimer::singleShot(0, &dialog, [&dialog, enter] {
              dialog.activateWindow();
              enter->setFocus(Qt::TabFocusReason);
            });
            dialog.exec();
            // The desktop gives the window the keys back.
            window->activateWindow();
          });
          quint64& now = testenv::KeyClock();
          // Drives the window the press opens, as the keys come once it is up.
          testenv::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return false;
            QApplication::processEvents();
            if (opened > 1) {
              dialog->reject();
              return true;
            }
            const quint64 down = now;
            switch (step.kind) {
              case Step::TapInner:
                testenv::LoseKeyRelease(key, now += 90);
                now += 60;
                TapKey(key, ModifiersOf(key));
                EXPECT_EQ(inner, 1);
                break;
              case Step::HoldInner:
                // The repeats come to the new window's button: no press.
                HoldKey(key, 1600, repeats, ModifiersOf(key), down);
                EXPECT_EQ(inner, 0);
                TapKey(key, ModifiersOf(key));
                EXPECT_EQ(inner, 1);
                break;
              case Step::CloseThenTapOuter:
                testenv::LoseKeyRelease(key, now += 90);
                TapKey(Qt::Key_Escape);
                break;
            }
            if (dialog->isVisible()) dialog->reject();
            return true;
          });
          button->setFocus(Qt::TabFocusReason);
          ASSERT_EQ(QApplication::focusWidget(), button);
          testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, now += 1000);
          ASSERT_EQ(opened, 1);
          if (step.kind == Step::CloseThenTapOuter) {
            // The focus comes back with the window, a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }, 5000));
            TapKey(key, ModifiersOf(key));
            EXPECT_EQ(opened, 2);
          }
          EXPECT_FALSE(button->isDown());
        }
      }
    }
  }
}

}  // namespace

namespace {

// The button opens a dialog with a button of its own, focused: as the
// project window's commands open their windows.
struct OpensADialog {
  int opened = 0, inner = 0;
  std::function<void(QDialog&)> whileUp;
  void Open(QWidget* parent) {
    ++opened;
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    auto* enter = new SSCommand("Enter Grid Ref", &dialog);
    layout->addWidget(enter);
    QObject::connect(enter, &SSCommand::Click, [this] { ++inner; });
    QTimer::singleShot(0, &dialog, [&dialog, enter] {
      dialog.activateWindow();
      enter->setFocus(Qt::TabFocusReason);
    });
    testenv::ModalDriver driver([&](QWidget* modal) {
      if (modal != &dialog) return false;
      QApplication::processEvents();
      if (whileUp) whileUp(dialog);
      if (dialog.isVisible()) dialog.reject();
      return true;
    });
    dialog.exec();
    parent->window()->activateWindow();
  }
};

// The first press of a run: X reports the release of Return before Qt has
// delivered its press, which opens a window. A new press of Return there,
// 0.6 s after the first, is a press, as is every later one; a key held on
// from the first press still presses nothing.
TEST_F(ButtonPressTest, TheFirstPressOfARunWhoseReleaseCameFirstLetsTheNextPressAct) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (bool heldOn : {false, true}) {
      SCOPED_TRACE(std::string(KeyName(key)) + (heldOn ? ", held on into the new window" : ", let go at once"));
      Build(new SSCommand("Wind Code Calc."));
      OpensADialog dialog;
      QObject::connect(button, &QAbstractButton::clicked, [&] { dialog.Open(window.get()); });
      button->setFocus(Qt::TabFocusReason);
      testenv::NewKeyboardSession();
      quint64& now = testenv::KeyClock();
      const quint64 down = now += 1000;
      dialog.whileUp = [&](QDialog&) {
        if (heldOn) {
          testenv::HoldKey(key, 1600, Repeats::PressOnly, ModifiersOf(key), down);
          EXPECT_EQ(dialog.inner, 0);
        }
        // 0.6 s after the first press, or a moment after the key held on
        // came up.
        now = heldOn ? now + 300 : down + 600;
        testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, now);
        testenv::DeliverKey(QEvent::KeyRelease, key, ModifiersOf(key), false, now += 90);
        EXPECT_EQ(dialog.inner, 1);
      };
      // The release, read from X before the press it ends is delivered.
      if (!heldOn) {
        testenv::XKeyPress(key, down, ModifiersOf(key));
        testenv::XKeyRelease(key, down + 80, ModifiersOf(key));
      }
      testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, down);
      EXPECT_EQ(dialog.opened, 1);
      EXPECT_EQ(dialog.inner, 1);
    }
  }
}

// Enter on a button that opens another program's window (help in the
// browser): the key comes up in that program. Back in this one, Enter or
// Space on a focused button a moment later presses it, also when Qt's X
// layer marks that press as a repeat; a key still held when the keys come
// back is still the same press (Space: pressed again in the browser), and
// presses nothing, held or let go; a new press then presses.
TEST_F(ButtonPressTest, AKeyLetGoInAnotherProgramIsUpWhenTheKeysComeBack) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    for (int back : {500, 800, 2300}) {
      for (const auto& [stillHeld, marked] : {std::pair{false, false}, {false, true}, {true, false}}) {
        // Space was seen to come up: Qt keeps no mark.
        if (marked && key == Qt::Key_Space) continue;
        SCOPED_TRACE(std::string(KeyName(key)) + ", back after " + std::to_string(back) + " ms" +
                     (stillHeld ? ", the key still held" : "") + (marked ? ", marked as a repeat" : ""));
        Build(new SSCommand("Help"));
        clicks = 0;
        testenv::OtherProgram browser;
        bool away = false;
        QObject::connect(button, &QAbstractButton::clicked, [&] { away = browser.TakeKeys(); });
        button->setFocus(Qt::TabFocusReason);
        quint64& now = testenv::KeyClock();
        const quint64 down = now += 1000;
        testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, down);
        if (key == Qt::Key_Space) {
          // Space clicks when it comes up; the browser then takes the keys
          // before the user presses it again.
          testenv::DeliverKey(QEvent::KeyRelease, key, ModifiersOf(key), false, now += 90);
          testenv::KeysDown().insert(testenv::KeyCode(key));
        }
        ASSERT_TRUE(away);
        ASSERT_EQ(clicks, 1);
        if (!stillHeld) testenv::ReleaseElsewhere(key);
        ASSERT_TRUE(browser.GiveKeysBack(window.get()));
        ASSERT_EQ(QApplication::focusWidget(), button);
        // The next press: a new one, or the held key's repeat.
        testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), marked, now = down + back);
        testenv::DeliverKey(QEvent::KeyRelease, key, ModifiersOf(key), false, now += 90);
        QApplication::processEvents();
        EXPECT_EQ(clicks, stillHeld ? 1 : 2);
        EXPECT_FALSE(button->isDown());
        if (stillHeld) {
          testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, now += 400);
          testenv::DeliverKey(QEvent::KeyRelease, key, ModifiersOf(key), false, now += 90);
          QApplication::processEvents();
          EXPECT_EQ(clicks, 2);
        }
      }
    }
  }
}

// A key tapped within one millisecond (as a typing tool taps it), X's
// press and release both read before Qt delivers the press: the release
// ends that press, and the press presses the button, each time.
TEST_F(ButtonPressTest, AKeyTappedWithinOneMillisecondPressesOnce) {
  for (const ButtonKind& kind : Kinds()) {
    Build(kind.make(), kind.dialog, kind.enterFilter);
    for (Qt::Key key : kind.keys) {
      SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key));
      button->setFocus(Qt::TabFocusReason);
      clicks = 0;
      for (int tap = 1; tap <= 3; ++tap) {
        const quint64 at = testenv::KeyClock() += 300;
        testenv::XKeyPress(key, at);
        testenv::XKeyRelease(key, at);
        testenv::DeliverKey(QEvent::KeyPress, key, ModifiersOf(key), false, at);
        testenv::DeliverKey(QEvent::KeyRelease, key, ModifiersOf(key), false, at);
        QApplication::processEvents();
        EXPECT_EQ(clicks, tap);
      }
    }
  }
}

// X's clock is 32 bits of milliseconds and wraps every 49.7 days of the
// server's life: a key held across the wrap presses once, however its
// repeats come, and a press after the wrap presses again.
TEST_F(ButtonPressTest, AKeyHeldAcrossTheWrapOfTheDesktopsClockPressesOnce) {
  Build(new SSCommand("Calculate"));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    for (Repeats repeats : kAllRepeats) {
      for (quint64 beforeWrap : {1, 400, 1200}) {
        SCOPED_TRACE(std::string(KeyName(key)) + ", down " + std::to_string(beforeWrap) + " ms before the wrap, " +
                     testenv::RepeatsName(repeats));
        button->setFocus(Qt::TabFocusReason);
        // A run of its own: the desktop's clock never goes back within one.
        testenv::NewKeyboardSession();
        // The key goes down 1000 ms after the clock's last reading.
        testenv::KeyClock() = (quint64(1) << 32) - beforeWrap - 1000;
        clicks = 0;
        HoldKey(key, 1600, repeats, ModifiersOf(key));
        EXPECT_EQ(clicks, 1);
        TapKey(key, ModifiersOf(key));
        EXPECT_EQ(clicks, 2);
      }
    }
  }
  testenv::KeyClock() = 1000000;
}

}  // namespace
