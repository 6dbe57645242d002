// Keys that act the moment the program reads them: a button's letter, Alt
// with a letter nothing takes, and Enter's move to the next box, each
// before the keys typed after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/qt_ui_services.h"
#include "platform/textbox.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"

using namespace platform;

namespace {

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// A window with a box beneath the window the keys are typed into.
struct Beneath {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  Beneath() { (new QVBoxLayout(&window))->addWidget(box); }
};

// A window that a letter answers, over the window beneath. It keeps the
// answer, and what its box read then, as properties.
struct Answered {
  std::unique_ptr<QDialog> window;
  QLineEdit* box = nullptr;  // its own box, if any
};

// A dialog of a box and a button of the letter that accepts it, as the
// program's dialogs are.
template <class Button>
Answered ButtonDialog(QWidget* parent) {
  Answered a;
  a.window = std::make_unique<QDialog>(parent);
  auto* layout = new QVBoxLayout(a.window.get());
  a.box = new QLineEdit(a.window.get());
  auto* ok = new Button("&OK", a.window.get());
  auto* cancel = new Button("&Cancel", a.window.get());
  layout->addWidget(a.box);
  layout->addWidget(ok);
  layout->addWidget(cancel);
  QDialog* dialog = a.window.get();
  QLineEdit* box = a.box;
  QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog, box] {
    dialog->setProperty("boxWhenAnswered", box->text());
    dialog->setProperty("answer", "OK");
    dialog->accept();
  });
  QObject::connect(cancel, &QAbstractButton::clicked, dialog, [dialog] {
    dialog->setProperty("answer", "Cancel");
    dialog->reject();
  });
  return a;
}

// A message asking Yes or No, as the program asks.
Answered Question(QWidget* parent) {
  Answered a;
  auto* box = new QMessageBox(QMessageBox::Question, "Purlex", "Save the project?",
                              QMessageBox::Yes | QMessageBox::No, parent);
  a.window.reset(box);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [box](QAbstractButton* button) {
    box->setProperty("answer", box->standardButton(button) == QMessageBox::Yes ? "Yes" : "No");
  });
  return a;
}

// A letter answers the window at once, as Enter on its button does: the
// keys typed right after it (before the desktop has given the window
// beneath the keys) find the window gone and go to the window beneath;
// the answer saw the window's box as it was.
TEST(ButtonLetters, ALetterAnswersAtOnceAndTheKeysAfterItGoBeneath) {
  const struct {
    const char* name;
    std::function<Answered(QWidget*)> open;
    const char* keys;
    const char* answer;
  } cases[] = {
      {"Qt's button, Alt+O", ButtonDialog<QPushButton>, "alt+o x 9", "OK"},
      {"the program's button, Alt+O", ButtonDialog<SSCommand>, "alt+o x 9", "OK"},
      {"the program's button, Alt+C", ButtonDialog<SSCommand>, "alt+c x 9", "Cancel"},
      {"a message, Y", Question, "y x 9", "Yes"},
      {"a message, N", Question, "n x 9", "No"},
      {"a message, Shift+N", Question, "N x 9", "No"},
  };
  for (const auto& c : cases) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(c.name + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      Beneath beneath;
      ASSERT_TRUE(ShowActive(beneath.window));
      beneath.box->setFocus(Qt::TabFocusReason);
      Answered up = c.open(&beneath.window);
      up.window->open();
      ASSERT_TRUE(ShowActive(*up.window));
      testenv::ToolKeysAhead(up.window.get(), QString(c.keys).split(' '), strokeMs, readAhead, [](QWidget*) {});
      EXPECT_FALSE(up.window->isVisible());
      EXPECT_EQ(up.window->property("answer").toString(), c.answer);
      if (up.box) {
        EXPECT_EQ(up.box->text(), "");
        if (QString(c.answer) == "OK") {
          EXPECT_EQ(up.window->property("boxWhenAnswered").toString(), "");
        }
      }
      EXPECT_EQ(beneath.box->text(), "x9");
    }
  }
}

// A question a key opens, and keys typed ahead of it: its letter answers
// it, and the keys after the letter, which went to it and found it closed,
// go on to the window beneath and act there, each once.
TEST(ButtonLetters, KeysTypedAheadOfAQuestionGoOnBeneathOnceItIsAnswered) {
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    // The copies sent on read one at a time, or all before Qt delivers any.
    testenv::ReadCopiesAhead() = readAhead;
    SCOPED_TRACE(testenv::PaceName(strokeMs, readAhead));
    testenv::NewKeyboardSession();
    Beneath beneath;
    auto* ask = new QPushButton("&Ask", &beneath.window);
    beneath.window.layout()->addWidget(ask);
    QString answer;
    QObject::connect(ask, &QPushButton::clicked, [&] {
      Answered up = Question(&beneath.window);
      static_cast<QMessageBox*>(up.window.get())->exec();
      answer = up.window->property("answer").toString();
    });
    ASSERT_TRUE(ShowActive(beneath.window));
    beneath.box->setFocus(Qt::TabFocusReason);
    testenv::ToolKeysAhead(&beneath.window, {"alt+a", "n", "x", "9"}, strokeMs, readAhead, [](QWidget*) {});
    QApplication::processEvents();
    testenv::DeliverSentBack();
    QApplication::processEvents();
    EXPECT_EQ(answer, "No");
    EXPECT_EQ(beneath.box->text(), "x9");
  }
  testenv::ReadCopiesAhead() = false;
}

// A letter two buttons share keeps Qt's rule: it moves the focus between
// them and clicks neither. A button that stays in is in at once, and
// comes up again on its next letter.
TEST(ButtonLetters, ASharedLetterClicksNothingAndAToggleTogglesAtOnce) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new QLineEdit(&window);
  auto* open = new QPushButton("&Open", &window);
  auto* other = new QPushButton("&Other", &window);
  auto* wide = new SSRibbon("&Wide", &window);
  for (QWidget* w : std::initializer_list<QWidget*>{box, open, other, wide}) layout->addWidget(w);
  int clicks = 0;
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(open), static_cast<QAbstractButton*>(other)})
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
  ASSERT_TRUE(ShowActive(window));
  box->setFocus(Qt::TabFocusReason);
  testenv::TapKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), open);
  testenv::TapKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), other);
  QTest::qWait(150);
  EXPECT_EQ(clicks, 0);

  const struct {
    bool in;
  } steps[] = {{true}, {false}, {true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.in ? "in" : "out");
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_W, Qt::AltModifier, false, testenv::KeyClock() += 300);
    EXPECT_EQ(wide->isChecked(), step.in);
    EXPECT_FALSE(wide->isDown());
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, false, testenv::KeyClock() += 90);
    QTest::qWait(150);
    EXPECT_EQ(wide->isChecked(), step.in);
  }
}

// A button's letter held down clicks it once, however long it is held, as
// Enter on a focused button does: Qt's buttons and the program's, that stay
// up, at X's repeat (presses alone) and where the desktop marks repeats.
// Alt with a letter nothing takes, held, types nothing, also once Alt is
// let go before the letter.
TEST(ButtonLetters, AHeldLetterClicksOnceForEachPress) {
  testenv::KeyboardRepeat() = {660, 40};
  for (testenv::Repeats repeats : testenv::kAllRepeats) {
    SCOPED_TRACE(testenv::RepeatsName(repeats));
    testenv::NewKeyboardSession();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* qtButton = new QPushButton("&Add", &window);
    auto* ownButton = new SSCommand(&window);
    ownButton->setText("&Insert");
    for (QWidget* w : std::initializer_list<QWidget*>{box, qtButton, ownButton}) layout->addWidget(w);
    int added = 0, inserted = 0;
    QObject::connect(qtButton, &QAbstractButton::clicked, [&] { ++added; });
    QObject::connect(ownButton, &QAbstractButton::clicked, [&] { ++inserted; });
    ASSERT_TRUE(ShowActive(window));
    box->setFocus(Qt::TabFocusReason);
    testenv::HoldKey(Qt::Key_A, 1500, repeats, Qt::AltModifier);
    testenv::HoldKey(Qt::Key_I, 1500, repeats, Qt::AltModifier);
    testenv::TapKey(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(inserted, 1);
    // The button comes up (enabled) while its letter is held, the keys on
    // a widget that takes no text: the repeats click nothing.
    quint64& now = testenv::KeyClock();
    qtButton->setFocus(Qt::TabFocusReason);
    ownButton->setEnabled(false);
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, false, now += 300);
    ownButton->setEnabled(true);
    for (int i = 0; i < 5; ++i)
      testenv::DeliverKey(QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, repeats == testenv::Repeats::Marked,
                          now += 40);
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_I, Qt::NoModifier, false, now += 20);
    EXPECT_EQ(inserted, 1);
    // Held Alt+S, which nothing takes; Alt let go, the letter held on.
    box->setText("X");
    box->setFocus(Qt::TabFocusReason);
    testenv::HoldKey(Qt::Key_S, 1500, repeats, Qt::AltModifier);
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, false, now += 300);
    for (int i = 0; i < 5; ++i)
      testenv::DeliverKey(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, repeats == testenv::Repeats::Marked,
                          now += 40);
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, false, now += 20);
    EXPECT_EQ(box->text(), "X");
  }
  testenv::KeyboardRepeat() = {};
}

// A message box with the keys itself (no button of it has them) is not
// answered by the repeats of a letter held down in the window beneath:
// they act nowhere else than where the key went down. Its next press does.
TEST(ButtonLetters, ALetterHeldElsewhereAnswersNoMessage) {
  testenv::NewKeyboardSession();
  Beneath beneath;
  ASSERT_TRUE(ShowActive(beneath.window));
  beneath.box->setFocus(Qt::TabFocusReason);
  quint64& now = testenv::KeyClock();
  testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, false, now += 300);
  Answered up = Question(&beneath.window);
  up.window->open();
  ASSERT_TRUE(ShowActive(*up.window));
  // No button of the box has the keys: they come to the box itself.
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  QApplication::processEvents();
  for (int i = 0; i < 5; ++i)
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, false, now += 40, up.window.get());
  testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, false, now += 20, up.window.get());
  QApplication::processEvents();
  EXPECT_TRUE(up.window->isVisible());
  EXPECT_EQ(up.window->property("answer").toString(), "");
  EXPECT_EQ(beneath.box->text(), "y");
  testenv::TapKey(Qt::Key_N);
  EXPECT_FALSE(up.window->isVisible());
  EXPECT_EQ(up.window->property("answer").toString(), "No");
}

// Widgets that take typed text: each made, set to read "X" with the cursor
// after it, and read.
struct TextWidget {
  const char* name;
  std::function<QWidget*(QWidget* parent)> make;
  std::function<void(QWidget*)> setX;
  std::function<QString(QWidget*)> text;
};

template <class Edit>
TextWidget TextOf(const char* name) {
  return {name, [](QWidget* p) { return new Edit(p); },
          [](QWidget* w) {
            auto* edit = static_cast<Edit*>(w);
            edit->setPlainText("X");
            edit->moveCursor(QTextCursor::End);
          },
          [](QWidget* w) { return static_cast<Edit*>(w)->toPlainText(); }};
}

std::vector<TextWidget> TextWidgets() {
  auto setLine = [](QWidget* w) { static_cast<QLineEdit*>(w)->setText("X"); };
  auto line = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
  return {
      {"a line edit", [](QWidget* p) { return new QLineEdit(p); }, setLine, line},
      {"the program's box", [](QWidget* p) { return new TextBox(p); }, setLine, line},
      TextOf<QPlainTextEdit>("a plain text"),
      TextOf<QTextEdit>("a rich text"),
      {"an editable list",
       [](QWidget* p) {
         auto* combo = new QComboBox(p);
         combo->setEditable(true);
         return combo;
       },
       [](QWidget* w) { static_cast<QComboBox*>(w)->setEditText("X"); },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
  };
}

// A window with a File menu and a Run button, and the widget under test.
struct AltWindow {
  QMainWindow window;
  QMenu* file = nullptr;
  QWidget* typed = nullptr;
  int runs = 0, ran = 0;
  explicit AltWindow(const TextWidget& kind) {
    file = window.menuBar()->addMenu("&File");
    QObject::connect(file->addAction("&Save"), &QAction::triggered, [this] { ++ran; });
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    typed = kind.make(central);
    auto* run = new QPushButton("&Run", central);
    QObject::connect(run, &QPushButton::clicked, [this] { ++runs; });
    layout->addWidget(typed);
    layout->addWidget(run);
    window.setCentralWidget(central);
  }
};

// A character typed with a third-level key: the press as the desktop
// delivers it.
void TypeWith(Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
  testenv::DeliverKey(QEvent::KeyPress, key, modifiers, false, testenv::KeyClock() += 300, nullptr,
                      QString::fromUtf8(text));
  QApplication::processEvents();
}

// Alt with a letter that no button or menu takes types nothing; a menu's
// or a button's letter still works; a character typed with AltGr (no Alt
// on X, or the group switch) still types.
TEST(AltLetters, AnAltLetterNothingTakesTypesNothing) {
  const struct {
    const char* name;
    std::function<void()> keys;
    const char* reads;
    bool menuOpens;
    int runs;
  } cases[] = {
      {"Alt+Q, Alt+W, 9", [] { testenv::ToolKeys({"alt+q", "alt+w", "9"}, 12); }, "X9", false, 0},
      {"Alt+Shift+Q, 9", [] { testenv::ToolKeys({"alt+shift+q", "9"}, 12); }, "X9", false, 0},
      {"Alt+F", [] { testenv::ToolKeys({"alt+f"}, 12); }, "X", true, 0},
      {"Alt+R", [] { testenv::ToolKeys({"alt+r"}, 12); }, "X", false, 1},
      {"AltGr+Q on X", [] { TypeWith(Qt::Key_At, Qt::NoModifier, "@"); }, "X@", false, 0},
      {"AltGr+Q with the group switch", [] { TypeWith(Qt::Key_At, Qt::GroupSwitchModifier, "@"); }, "X@", false, 0},
  };
  for (const TextWidget& kind : TextWidgets()) {
    testenv::NewKeyboardSession();
    AltWindow w(kind);
    ASSERT_TRUE(ShowActive(w.window));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window; }, 5000));
      w.typed->setFocus(Qt::OtherFocusReason);
      kind.setX(w.typed);
      w.runs = 0;
      c.keys();
      EXPECT_EQ(kind.text(w.typed), QString::fromUtf8(c.reads));
      EXPECT_EQ(OpenMenu() == w.file, c.menuOpens);
      EXPECT_EQ(w.runs, c.runs);
      EXPECT_EQ(w.ran, 0);
      for (int i = 0; i < 2 && OpenMenu(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
    }
  }
}

// Boxes in which Enter moves on, as the forms' boxes do, a last one a
// second Tab would move to, a button of a letter and a shortcut of a key
// alone (F4).
struct EnterForm {
  QWidget window;
  std::vector<TextBox*> boxes;
  QtUiServices desktop;
  int runs = 0;
  EnterForm() {
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 3; ++i) {
      auto* box = new TextBox(&window);
      layout->addWidget(box);
      QObject::connect(box, &TextBox::KeyPress, [this](int& key) {
        if (key != 13) return;
        key = 0;
        desktop.SendTab();
      });
      boxes.push_back(box);
    }
    auto* run = new QPushButton("&Run", &window);
    layout->addWidget(run);
    QObject::connect(run, &QPushButton::clicked, [this] { ++runs; });
    QObject::connect(new QShortcut(Qt::Key_F4, &window), &QShortcut::activated, [this] { ++runs; });
  }
};

// Keys as a typing tool sends them, all delivered before the program gets
// round to any event of its own; on a keypad, digits and point too.
void DeliverBackToBack(const QStringList& keys, int strokeMs, bool readAhead, bool keypad) {
  std::vector<testenv::ToolEvent> events = testenv::ToolEvents(keys, strokeMs);
  if (keypad)
    for (testenv::ToolEvent& e : events)
      if ((e.key >= Qt::Key_0 && e.key <= Qt::Key_9) || e.key == Qt::Key_Period) e.modifiers |= Qt::KeypadModifier;
  if (readAhead) testenv::ReadAheadX(events);
  for (const testenv::ToolEvent& e : events)
    testenv::DeliverKey(e.type, e.key, e.modifiers, false, e.time, nullptr,
                        e.text.isEmpty() ? std::nullopt : std::optional<QString>(e.text));
}

// Enter in a box moves on before the next key, however soon that comes:
// the keys after it are typed in the next box, and the move happens once.
TEST(EnterMovesOn, TheKeysAfterEnterGoToTheNextBox) {
  const struct {
    const char* keys;
    bool keypad;
    const char* first;
    const char* second;
    int focus;     // the box with the focus at the end
    int runs = 0;  // the button's clicks
  } cases[] = {
      {"X Return 9", false, "X", "9", 1},
      {"6 KP_Enter 1 . 5", true, "6", "1.5", 1},
      {"X Return", false, "X", "", 1},
      {"X Return 9 Return", false, "X", "9", 2},
      // The next box takes no Alt+R: the button's letter still works.
      {"X Return alt+r 9", false, "X", "9", 1, 1},
      {"X Return F4 9", false, "X", "9", 1, 1},
  };
  for (const auto& c : cases) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(c.keys + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      EnterForm form;
      ASSERT_TRUE(ShowActive(form.window));
      form.boxes[0]->setFocus(Qt::TabFocusReason);
      DeliverBackToBack(QString(c.keys).split(' '), strokeMs, readAhead, c.keypad);
      QApplication::processEvents();
      testenv::DeliverSentBack();
      QApplication::processEvents();
      EXPECT_EQ(form.boxes[0]->text(), c.first);
      EXPECT_EQ(form.boxes[1]->text(), c.second);
      EXPECT_EQ(form.boxes[2]->text(), "");
      EXPECT_EQ(QApplication::focusWidget(), form.boxes[size_t(c.focus)]);
      EXPECT_EQ(form.runs, c.runs);
    }
  }
}

}  // namespace
