// A key held on a button that opens a window: its repeats come to that
// window, and there they press nothing, answer nothing and type nothing,
// whatever kind of window it is (a message, Qt's file window, a dialog of
// the program's buttons, a form of boxes, a dialog of Qt's buttons). A
// new press then acts there as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QComboBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

using namespace platform;
using testenv::Repeats;

namespace {

// What a window that a button opens did with the keys.
struct Outcome {
  int answers = 0;  // buttons of the window pressed, or the window accepted
};

// One kind of window: opens it modally (returning once it has gone) and
// counts its answers.
struct WindowKind {
  const char* name;
  std::function<void(QWidget* parent, Outcome& outcome)> open;
  const char* firstBox;  // the text its first box opens with (nullptr: none)
  int answeredByEnter;   // answers a new Enter gives (0: it moves on in a box)
};

// A dialog of the program's own buttons: confirm (the default) and cancel,
// with a box, as the settings dialogs have.
void OpenProgramDialog(QWidget* parent, Outcome& outcome) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Configure");
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new TextBox(&dialog);
  box->setText("1.4");
  layout->addWidget(box);
  SSCommand* ok = nullptr;
  SSCommand* cancel = nullptr;
  layout->addLayout(ConfirmButtons(&dialog, "OK", ok, cancel));
  QObject::connect(ok, &SSCommand::Click, &dialog, [&] {
    ++outcome.answers;
    dialog.accept();
  });
  QObject::connect(cancel, &SSCommand::Click, &dialog, [&] {
    ++outcome.answers;
    dialog.reject();
  });
  box->setFocus(Qt::TabFocusReason);
  dialog.exec();
}

// A form of boxes in which Enter moves on, then Adopt (the default) and
// Close: as the load calculator.
void OpenForm(QWidget* parent, Outcome& outcome) {
  QDialog form(parent);
  form.setWindowTitle("Wind UDL Calculator");
  auto* layout = new QVBoxLayout(&form);
  TextBox* first = nullptr;
  for (const char* value : {"0.5", "3", "0.3", "2"}) {
    auto* box = new TextBox(&form);
    box->setText(value);
    layout->addWidget(box);
    QObject::connect(box, &TextBox::KeyPress, [](int& key) {
      if (key != 13) return;
      key = 0;
      Ui().SendTab();
    });
    if (!first) first = box;
  }
  auto* adopt = new SSCommand("Adopt", &form);
  adopt->setDefault(true);
  auto* close = new SSCommand("Close", &form);
  layout->addWidget(adopt);
  layout->addWidget(close);
  QObject::connect(adopt, &SSCommand::Click, &form, [&] {
    ++outcome.answers;
    form.accept();
  });
  QObject::connect(close, &SSCommand::Click, &form, [&] {
    ++outcome.answers;
    form.reject();
  });
  first->setFocus(Qt::TabFocusReason);
  form.exec();
}

// A dialog of Qt's own buttons with a default.
void OpenQtDialog(QWidget* parent, Outcome& outcome) {
  QDialog dialog(parent);
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QLineEdit("name", &dialog);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    ++outcome.answers;
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
    ++outcome.answers;
    dialog.reject();
  });
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  edit->setFocus(Qt::TabFocusReason);
  dialog.exec();
}

std::vector<WindowKind> Kinds() {
  return {
      {"a message",
       [](QWidget*, Outcome& outcome) {
         const int answer = QtUiServices().MsgBox("Save changes to the current project?", YesNoCancel | Question, "Exit");
         if (answer != ResultCancel) ++outcome.answers;
       },
       nullptr, 1},
      {"the file window",
       [](QWidget*, Outcome& outcome) {
         FileDialogRequest request;
         request.title = "Save Project As";
         request.filter = "Purlex Project Files (*.pxj)|*.pxj";
         request.defaultExt = "pxj";
         request.fileName = "Proj0001.pxj";
         request.initialDir = testenv::TempDir() + "/held";
         std::filesystem::create_directories(request.initialDir);
         if (QtUiServices().SaveFileDialog(request)) ++outcome.answers;
       },
       "Proj0001.pxj", 1},
      {"a dialog of the program's buttons", OpenProgramDialog, "1.4", 1},
      {"a form of boxes", OpenForm, "0.5", 0},
      {"a dialog of Qt's buttons", OpenQtDialog, "name", 1},
  };
}

const char* KeyName(Qt::Key key) {
  return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space";
}

Qt::KeyboardModifiers ModifiersOf(Qt::Key key) { return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier; }

// The first box of a window, as the window's kind makes it.
QLineEdit* FirstBox(QWidget* window) {
  if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
  }
  return window->findChild<QLineEdit*>();
}

TEST(HeldKeys, AKeyHeldOnAButtonAnswersNothingInTheWindowItsPressOpened) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new SSCommand("Exit", &window);
  layout->addWidget(button);
  ASSERT_TRUE(ShowActive(window));
  for (const WindowKind& kind : Kinds()) {
    Outcome outcome;
    int opened = 0;
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QAbstractButton::clicked, [&] {
      ++opened;
      kind.open(&window, outcome);
      window.activateWindow();
    });
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
        for (int held : {500, 1600, 3000}) {
          SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key) + " held " + std::to_string(held) + " ms, " +
                       testenv::RepeatsName(repeats));
          ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
          button->setFocus(Qt::TabFocusReason);
          outcome = {};
          opened = 0;
          bool sawIt = false;
          testenv::HoldKeyOpening(key, held, repeats, ModifiersOf(key), [&](QWidget* up) {
            if (!up) return;
            sawIt = true;
            // Nothing pressed, answered or typed.
            EXPECT_EQ(outcome.answers, 0);
            if (kind.firstBox) {
              QLineEdit* box = FirstBox(up);
              ASSERT_NE(box, nullptr);
              EXPECT_EQ(box->text(), kind.firstBox);
            }
            // A new press acts: Enter answers the window, or in a box
            // moves on; Escape then closes what is left.
            QWidget* focus = QApplication::focusWidget();
            const QPointer<QWidget> window = up;
            testenv::TapKey(Qt::Key_Return);
            QApplication::processEvents();
            const bool gone = !window || !window->isVisible();
            EXPECT_EQ(gone, kind.answeredByEnter > 0);
            if (!gone) {
              EXPECT_NE(QApplication::focusWidget(), focus);
              testenv::TapKey(Qt::Key_Escape);
            }
          });
          EXPECT_TRUE(sawIt) << "the window was gone before the hold ended";
          EXPECT_EQ(opened, 1);
          EXPECT_EQ(outcome.answers, kind.answeredByEnter);
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
      }
    }
  }
}

// In its own window a held key still types: Return held in an editable
// text of several lines types a line for each repeat, Space held in a box
// a blank for each.
TEST(HeldKeys, AHeldKeyStillTypesWhereItWentDown) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* memo = new QPlainTextEdit(&window);
  auto* box = new QLineEdit(&window);
  layout->addWidget(memo);
  layout->addWidget(box);
  ASSERT_TRUE(ShowActive(window));
  memo->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Return, 1000, Repeats::Marked);
  EXPECT_GT(memo->blockCount(), 10);
  box->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Space, 1000, Repeats::Marked);
  EXPECT_GT(box->text().size(), 10);
}

}  // namespace

namespace {

// A key held to answer a message that leaving a box brought up: the key
// goes down on the message, and once it has gone its repeats come to the
// window beneath. There they do nothing at all, whatever the key (Escape
// cancels no window, Tab walks no focus, an arrow moves no cursor, a
// letter types nothing), however the repeats come; a new press then acts.
// Held in its own window the same keys act as usual.
TEST(HeldKeys, AKeyHeldToAnswerAMessageLeavesTheWindowBeneathAlone) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  desktop.answer = testenv::LiveDesktop::Answer::ByProgram;
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new TextBox(&window);
  auto* second = new TextBox(&window);
  auto* ok = new SSCommand("OK", &window);
  layout->addWidget(first);
  layout->addWidget(second);
  layout->addWidget(ok);
  int clicks = 0;
  QObject::connect(ok, &SSCommand::Click, [&] { ++clicks; });
  QObject::connect(first, &TextBox::LostFocus, [first] {
    if (!first->isModified()) return;
    const bool held = first->text().toDouble() > 10;
    if (held) first->setText("10");
    first->Hold();
    if (held) MsgBox("box was held to 10", OKOnly | Exclamation);
  });
  ASSERT_TRUE(ShowActive(window));
  const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Right, Qt::Key_A};
  for (Qt::Key key : keys) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      SCOPED_TRACE(QKeySequence(key).toString().toStdString() + " held 1.2 s, " + testenv::RepeatsName(repeats));
      second->setText("7.5");
      first->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(first, "20");
      desktop.Clear();
      // The key goes down on the message; what it does not answer, the
      // program closes.
      const quint64 down = testenv::TabIntoAMessageAndPress(desktop, key);
      ASSERT_EQ(desktop.shown.size(), 1u);
      ASSERT_NE(down, 0u);
      ASSERT_TRUE(window.isVisible());
      QWidget* focus = QApplication::focusWidget();
      const QString text = second->text(), selected = second->selectedText();
      const int cursor = second->cursorPosition();
      testenv::HoldKey(key, 1200, repeats, Qt::NoModifier, down);
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), focus);
      EXPECT_EQ(second->text(), text);
      EXPECT_EQ(second->selectedText(), selected);
      EXPECT_EQ(second->cursorPosition(), cursor);
      EXPECT_EQ(first->text(), "10");
      EXPECT_EQ(desktop.shown.size(), 1u);
      EXPECT_EQ(clicks, 0);
      // A new press acts.
      second->setFocus(Qt::TabFocusReason);
      testenv::TapKey(Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), ok);
    }
  }
  // Held in its own window: Tab walks on, an arrow moves the cursor, a
  // letter types, each repeat.
  second->setText("7.5");
  second->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_A, 1000, Repeats::PressOnly);
  EXPECT_GT(second->text().size(), 10);
  second->setCursorPosition(0);
  testenv::HoldKey(Qt::Key_Right, 700, Repeats::PressOnly);
  EXPECT_GT(second->cursorPosition(), 3);
  int moves = 0;
  const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&] { ++moves; });
  testenv::HoldKey(Qt::Key_Tab, 1000, Repeats::PressOnly);
  QObject::disconnect(watch);
  EXPECT_GT(moves, 5);
}

}  // namespace

namespace {

// A shortcut held: Alt+C presses Configure, and the window that opens has
// a Cancel of Alt+C too. The repeats that come there work no shortcut,
// however they come; a new Alt+C then presses Cancel.
TEST(HeldKeys, AHeldShortcutWorksNoShortcutInTheWindowItOpened) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* configure = new SSCommand("&Configure", &window);
  layout->addWidget(configure);
  ASSERT_TRUE(ShowActive(window));
  int opened = 0, cancelled = 0;
  QObject::connect(configure, &SSCommand::Click, [&] {
    ++opened;
    QDialog dialog(&window);
    auto* inner = new QVBoxLayout(&dialog);
    inner->addWidget(new QLineEdit(&dialog));
    auto* cancel = new SSCommand("&Cancel", &dialog);
    inner->addWidget(cancel);
    QObject::connect(cancel, &SSCommand::Click, [&] {
      ++cancelled;
      dialog.reject();
    });
    dialog.exec();
    window.activateWindow();
  });
  for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
    for (int held : {600, 1600}) {
      SCOPED_TRACE("Alt+C held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
      opened = cancelled = 0;
      bool sawIt = false;
      // A shortcut clicks its button at once, so the window comes up
      // before the first repeat, as on a desktop.
      const quint64 down = testenv::KeyClock() += 1000;
      testenv::ModalDriver driver([&](QWidget* up) {
        if (up == &window) return false;
        sawIt = true;
        testenv::HoldKey(Qt::Key_C, held, repeats, Qt::AltModifier, down);
        // Time for a click the shortcut would animate.
        QTest::qWait(250);
        EXPECT_EQ(cancelled, 0);
        testenv::TapKey(Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 1; }, 2000));
        if (up->isVisible()) static_cast<QDialog*>(up)->reject();
        return true;
      });
      testenv::DeliverKey(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, false, down);
      ASSERT_TRUE(QTest::qWaitFor([&] { return driver.handled == 1 && !QApplication::activeModalWidget(); }, 5000));
      EXPECT_TRUE(sawIt) << "the window was gone before the hold ended";
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(cancelled, 1);
    }
  }
}

}  // namespace

namespace {

// A popup (a menu, a combo box's list) is a window of its own for a held
// key: the repeats of the press that opened it do nothing there, and the
// repeats of a key that went down in it do nothing in the window beneath
// once it has closed. A key that went down in it repeats there as usual.

// A menu bar whose menus hold an item of their own letter, and a dialog
// that one item opens.
struct MenuWindow {
  QMainWindow window;
  int ran = 0;      // items run
  int answers = 0;  // the dialog's OK pressed
  QMenu* data = nullptr;
  QMenu* options = nullptr;
  MenuWindow() {
    data = window.menuBar()->addMenu("&Data");
    for (const char* item : {"&Default", "&Edit", "&Copy", "&Paste", "&Mirror", "&Turn", "&Scale", "&Fill"})
      QObject::connect(data->addAction(item), &QAction::triggered, [this] { ++ran; });
    options = window.menuBar()->addMenu("&Options");
    QObject::connect(options->addAction("Set &options"), &QAction::triggered, [this] {
      ++ran;
      QDialog dialog(&window);
      auto* layout = new QVBoxLayout(&dialog);
      layout->addWidget(new QLineEdit("1.0", &dialog));
      auto* ok = new QPushButton("OK", &dialog);
      ok->setDefault(true);
      layout->addWidget(ok);
      QObject::connect(ok, &QPushButton::clicked, [&] {
        ++answers;
        dialog.accept();
      });
      dialog.exec();
      window.activateWindow();
    });
    window.setCentralWidget(new QLineEdit("entry", &window));
  }
};

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

TEST(HeldKeys, AHeldAltLetterOpensItsMenuAndRunsNothing) {
  testenv::NewKeyboardSession();
  MenuWindow menus;
  ASSERT_TRUE(ShowActive(menus.window));
  // Should an item run and open its dialog, it is closed.
  testenv::ModalDriver close([](QWidget* up) {
    if (auto* dialog = qobject_cast<QDialog*>(up)) dialog->reject();
    return true;
  });
  for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
    for (auto [letter, menu] : {std::pair{Qt::Key_D, menus.data}, {Qt::Key_O, menus.options}}) {
      SCOPED_TRACE(QKeySequence(letter | Qt::AltModifier).toString().toStdString() + " held 1.5 s, " +
                   testenv::RepeatsName(repeats));
      menus.ran = 0;
      testenv::HoldKey(letter, 1500, repeats, Qt::AltModifier);
      EXPECT_EQ(OpenMenu(), menu);
      EXPECT_EQ(menus.ran, 0);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      // A new press acts in the menu: Escape closes it.
      testenv::TapKey(Qt::Key_Escape);
      if (OpenMenu()) testenv::TapKey(Qt::Key_Escape);
      EXPECT_EQ(OpenMenu(), nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &menus.window; }, 5000));
    }
  }
}

// Down held in an open menu moves through it; Return held on an item runs
// it once and presses nothing in the dialog it opens.
TEST(HeldKeys, KeysHeldInAnOpenMenuActThereOnly) {
  testenv::NewKeyboardSession();
  MenuWindow menus;
  ASSERT_TRUE(ShowActive(menus.window));
  for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
    SCOPED_TRACE(testenv::RepeatsName(repeats));
    testenv::TapKey(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), menus.data);
    int moves = 0;
    const auto watch = QObject::connect(menus.data, &QMenu::hovered, [&] { ++moves; });
    testenv::HoldKey(Qt::Key_Down, 1000, repeats);
    QObject::disconnect(watch);
    EXPECT_GT(moves, 5);
    testenv::TapKey(Qt::Key_Escape);
    ASSERT_EQ(OpenMenu(), nullptr);

    menus.ran = menus.answers = 0;
    testenv::TapKey(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), menus.options);
    bool sawIt = false;
    testenv::HoldKeyOpening(Qt::Key_Return, 1500, repeats, Qt::NoModifier, [&](QWidget* up) {
      ASSERT_NE(up, nullptr);
      sawIt = true;
      EXPECT_EQ(menus.answers, 0);
      // A new press acts there.
      testenv::TapKey(Qt::Key_Return);
    });
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(menus.ran, 1);
    EXPECT_EQ(menus.answers, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &menus.window; }, 5000));
  }
}

// A combo box's list opened by a click or from the keyboard: Escape held
// closes the list and leaves the window with its entries; Return held on
// an item chooses it once and presses no default button; Down held moves
// through the list.
TEST(HeldKeys, AKeyHeldInAComboBoxsListLeavesTheWindowBeneathAlone) {
  testenv::NewKeyboardSession();
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* entry = new QLineEdit(&window);
  auto* combo = new QComboBox(&window);
  for (int i = 0; i < 40; ++i) combo->addItem(QString("Section %1").arg(i));
  auto* ok = new QPushButton("OK", &window);
  ok->setDefault(true);
  layout->addWidget(entry);
  layout->addWidget(combo);
  layout->addWidget(ok);
  int okPressed = 0, chosen = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
  QObject::connect(combo, &QComboBox::activated, [&] { ++chosen; });
  ASSERT_TRUE(ShowActive(window));
  auto openList = [&](bool byClick) {
    combo->setFocus(Qt::TabFocusReason);
    if (byClick) DesktopClick(combo);
    else testenv::TapKey(Qt::Key_F4);
    return QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 2000);
  };
  for (bool byClick : {true, false}) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      SCOPED_TRACE(std::string(byClick ? "opened by a click, " : "opened by F4, ") + testenv::RepeatsName(repeats));
      entry->setText("12.5");
      combo->setCurrentIndex(0);
      okPressed = chosen = 0;
      ASSERT_TRUE(openList(byClick));
      testenv::HoldKey(Qt::Key_Escape, 1500, repeats);
      EXPECT_FALSE(combo->view()->isVisible());
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(window.result(), 0);
      EXPECT_EQ(entry->text(), "12.5");
      EXPECT_EQ(combo->currentIndex(), 0);

      ASSERT_TRUE(openList(byClick));
      testenv::TapKey(Qt::Key_Down);
      chosen = 0;
      testenv::HoldKey(Qt::Key_Return, 1500, repeats);
      EXPECT_FALSE(combo->view()->isVisible());
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(combo->currentIndex(), 1);
      EXPECT_EQ(chosen, 1);
      EXPECT_EQ(okPressed, 0);

      ASSERT_TRUE(openList(byClick));
      testenv::HoldKey(Qt::Key_Down, 1000, repeats);
      testenv::TapKey(Qt::Key_Return);
      EXPECT_GT(combo->currentIndex(), 6);
      EXPECT_EQ(okPressed, 0);
    }
  }
}

}  // namespace

namespace {

// Characters that share a key, typed as a typing tool types them: each
// press of a character whose key came up a moment before with the other
// character is a new press, and types, at any speed, also as the first key
// of its kind in the window.
TEST(TypedKeys, CharactersThatShareAKeyAllReachTheBox) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new TextBox(&window);
  layout->addWidget(box);
  ASSERT_TRUE(ShowActive(window));
  for (const auto& [strokeMs, readAhead] :
       {std::pair{40, false}, {12, false}, {1, false}, {0, false}, {12, true}, {0, true}}) {
    for (const QString text : {"10)", "=+", "-_", "1!", ")0", "+=", "_-", "!1", "Proj10)x=+y-_z!1"}) {
      SCOPED_TRACE(text.toStdString() + ", a key every " + std::to_string(strokeMs) + " ms" +
                   (readAhead ? ", read ahead" : ""));
      testenv::NewKeyboardSession();
      box->clear();
      box->setFocus(Qt::TabFocusReason);
      testenv::TypeText(text, strokeMs, readAhead);
      EXPECT_EQ(box->text(), text);
    }
  }
}

// A key held in a box goes on as itself when Shift is pressed or let go
// during the hold: its repeats type the key's other character there, and
// in another window they type nothing.
TEST(TypedKeys, AHeldKeyGoesOnAsItselfWhenShiftChanges) {
  QWidget window, other;
  for (QWidget* w : {&window, &other}) w->setLayout(new QVBoxLayout);
  auto* box = new TextBox(&window);
  auto* otherBox = new TextBox(&other);
  window.layout()->addWidget(box);
  other.layout()->addWidget(otherBox);
  ASSERT_TRUE(ShowActive(window));
  const struct {
    Qt::Key key, shifted;
    bool shiftWentDown;
    QChar first, then;
  } holds[] = {{Qt::Key_0, Qt::Key_ParenRight, true, '0', ')'}, {Qt::Key_ParenRight, Qt::Key_0, false, ')', '0'}};
  for (const auto& hold : holds) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      SCOPED_TRACE(QString("%1 held, Shift %2, ").arg(hold.first).arg(hold.shiftWentDown ? "pressed" : "let go").toStdString() +
                   testenv::RepeatsName(repeats));
      testenv::NewKeyboardSession();
      ASSERT_TRUE(ShowActive(window));
      box->clear();
      box->setFocus(Qt::TabFocusReason);
      testenv::HoldKeyShifting(hold.key, hold.shifted, hold.shiftWentDown, 1500, 1000, repeats);
      const QString typed = box->text();
      const qsizetype firsts = typed.indexOf(hold.then);
      EXPECT_GE(firsts, 5) << typed.toStdString();
      EXPECT_EQ(typed, QString(firsts, hold.first) + QString(typed.size() - firsts, hold.then));
      EXPECT_GE(typed.size() - firsts, 10) << typed.toStdString();

      // Another window has the keys when Shift changes: nothing types there.
      box->clear();
      otherBox->clear();
      testenv::HoldKeyShifting(hold.key, hold.shifted, hold.shiftWentDown, 1500, 1000, repeats, [&] {
        ASSERT_TRUE(ShowActive(other));
        otherBox->setFocus(Qt::TabFocusReason);
      });
      EXPECT_TRUE(box->text().startsWith(hold.first)) << box->text().toStdString();
      EXPECT_EQ(otherBox->text(), "");
      other.hide();
    }
  }
}

}  // namespace

namespace {

// Return in a box opens a message; keys are typed there and the message is
// closed by a click; Qt then hands the same Return on to the window, which
// presses its default button, as it does with no watch: the press is known
// for as long as Qt may hand it on, however many keys came meanwhile.
TEST(HandedOnKeys, APressHandedOnAfterTheMessageItOpenedIsStillKnown) {
  testenv::NewKeyboardSession();
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new QLineEdit(&window);
  auto* ok = new QPushButton("OK", &window);
  ok->setDefault(true);
  layout->addWidget(box);
  layout->addWidget(ok);
  int okPressed = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
  QString typedInMessage;
  int messages = 0;
  QObject::connect(box, &QLineEdit::returnPressed, [&] {
    ++messages;
    QMessageBox message(QMessageBox::Information, "Check", "The span is held to 9.500.", QMessageBox::Ok, &window);
    QTimer::singleShot(0, &message, [&] {
      testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, testenv::KeyClock() += 90);
      testenv::TypeText(typedInMessage, 60);
      DesktopClick(message.button(QMessageBox::Ok));
    });
    message.exec();
  });
  window.setModal(false);
  for (const QString typed : {"", "qwertyuiqwertyui", "qwertyuiqwertyuiqwertyuiqwertyuiqwertyui"}) {
    SCOPED_TRACE(std::to_string(typed.size()) + " keys typed in the message");
    typedInMessage = typed;
    okPressed = messages = 0;
    ASSERT_TRUE(ShowActive(window));
    box->setFocus(Qt::TabFocusReason);
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, testenv::KeyClock() += 300);
    QApplication::processEvents();
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(okPressed, 1);
  }
}

}  // namespace

namespace {

// Keys as typing tools, macro keys and assistive tools send them: a key
// pressed again a few ms after it was let go (Alt let go before the
// letter) is a new press wherever it lands, at any speed: in a menu it
// runs its item or moves, in a combo box's list it moves or chooses.

// A menu bar of three menus; Data holds a submenu, Options two items.
struct ToolMenuWindow {
  QMainWindow window;
  QStringList ran;
  QMenu* data = nullptr;
  ToolMenuWindow() {
    auto add = [this](QMenu* menu, const char* item) {
      QAction* action = menu->addAction(item);
      QObject::connect(action, &QAction::triggered, [this, action] { ran << action->text().remove('&'); });
    };
    data = window.menuBar()->addMenu("&Data");
    add(data, "&Default");
    QMenu* aligned = data->addMenu("&Aligned");
    add(aligned, "&Left");
    add(aligned, "&Right");
    add(data, "&Edit");
    QMenu* options = window.menuBar()->addMenu("&Options");
    add(options, "Set &options");
    add(options, "&Units");
    QMenu* help = window.menuBar()->addMenu("&Help");
    add(help, "&Contents");
    add(help, "&About");
    window.setCentralWidget(new QLineEdit("entry", &window));
  }
};

TEST(ToolKeys, EveryKeyATypingToolSendsActsOnceInTheMenus) {
  ToolMenuWindow menus;
  ASSERT_TRUE(ShowActive(menus.window));
  const struct {
    const char* keys;
    const char* runs;  // the item run, or "" for none
  } orders[] = {
      {"alt+o o", "Set options"},
      {"alt o o", "Set options"},
      {"alt+d d", "Default"},
      {"alt+h Left Left Down Down Return", "Edit"},
      {"alt+d Right Right Down Return", "About"},
      {"alt+d Down Up Right Down Return", "Units"},
      {"alt+d Down Right Down Return", "Right"},
      {"alt+d a Escape Escape Escape", ""},
  };
  for (const auto& order : orders) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(order.keys + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      ASSERT_TRUE(ShowActive(menus.window));
      menus.ran.clear();
      testenv::ToolKeys(QString(order.keys).split(' '), strokeMs, readAhead);
      EXPECT_EQ(menus.ran, QString(order.runs).isEmpty() ? QStringList() : QStringList{order.runs});
      EXPECT_EQ(OpenMenu(), nullptr);
      // Whatever a faulty build left open is closed for the next order.
      for (int i = 0; i < 3 && OpenMenu(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
    }
  }
}

TEST(ToolKeys, EveryKeyATypingToolSendsActsOnceInAComboBoxsList) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* entry = new QLineEdit(&window);
  auto* combo = new QComboBox(&window);
  for (const char* item : {"Sleeved", "Butted", "Continuous", "Simple"}) combo->addItem(item);
  auto* ok = new QPushButton("OK", &window);
  ok->setDefault(true);
  layout->addWidget(entry);
  layout->addWidget(combo);
  layout->addWidget(ok);
  int okPressed = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
  const struct {
    const char* keys;
    int index;    // where the choice ends
    bool closes;  // the window is cancelled
  } orders[] = {
      {"alt+Down Down Return", 1, false},
      {"Down F4 Down Return", 2, false},
      {"F4 Escape Escape", 0, true},
      {"alt+Down Escape Escape", 0, true},
      // Escape closes the list only, also read while the program was busy
      // (sent to the window before the list came up).
      {"F4 Escape", 0, false},
  };
  for (const auto& order : orders) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(order.keys + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      window.setResult(0);
      ASSERT_TRUE(ShowActive(window));
      entry->setText("12.5");
      combo->setCurrentIndex(0);
      combo->setFocus(Qt::TabFocusReason);
      okPressed = 0;
      testenv::ToolKeys(QString(order.keys).split(' '), strokeMs, readAhead);
      EXPECT_FALSE(combo->view()->isVisible());
      EXPECT_EQ(combo->currentIndex(), order.index);
      EXPECT_EQ(window.isVisible(), !order.closes);
      EXPECT_EQ(okPressed, 0);
      EXPECT_EQ(entry->text(), "12.5");
      if (combo->view()->isVisible()) combo->hidePopup();
    }
  }
}

// A key held past the repeat delay with a modifier, let go, and pressed
// again plain in the same millisecond (the tool lets the key go before the
// modifier), or held plain and pressed again with a modifier: the press
// types another character than the release before it, so it is a new
// press, which the key's own repeat never is: Space clicks the button.
TEST(ToolKeys, AKeyPressedAgainWithOtherModifiersIsANewPress) {
  const struct {
    Qt::KeyboardModifier before, after;
  } changes[] = {{Qt::ShiftModifier, Qt::NoModifier}, {Qt::ControlModifier, Qt::NoModifier},
                 {Qt::AltModifier, Qt::NoModifier},   {Qt::NoModifier, Qt::ControlModifier},
                 {Qt::NoModifier, Qt::AltModifier}};
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton("Run", &window);
  layout->addWidget(button);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  ASSERT_TRUE(ShowActive(window));
  auto modifierKey = [](Qt::KeyboardModifier modifier) {
    return modifier == Qt::ShiftModifier ? Qt::Key_Shift : modifier == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Alt;
  };
  for (const auto& change : changes) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      SCOPED_TRACE(QKeySequence(int(change.before) | Qt::Key_Space).toString().toStdString() + " held, then " +
                   QKeySequence(int(change.after) | Qt::Key_Space).toString().toStdString() + ", " +
                   testenv::RepeatsName(repeats));
      testenv::NewKeyboardSession();
      button->setFocus(Qt::TabFocusReason);
      clicks = 0;
      quint64& now = testenv::KeyClock();
      if (change.before) testenv::DeliverKey(QEvent::KeyPress, modifierKey(change.before), change.before, false, now += 200);
      // Held a second with its repeats; its last release is not sent yet.
      testenv::Hold hold = testenv::MakeHold(Qt::Key_Space, 1000, repeats, change.before, true);
      hold.steps.pop_back();
      testenv::DeliverHold(hold);
      // One moment: the key up with the modifiers of the hold, the
      // modifier changed, the key down again.
      const quint64 at = now += 5;
      testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Space, change.before, false, at);
      QApplication::processEvents();
      const int held = clicks;
      ASSERT_EQ(held, 1) << "the hold clicks once";
      if (change.before) testenv::DeliverKey(QEvent::KeyRelease, modifierKey(change.before), change.before, false, at);
      if (change.after) testenv::DeliverKey(QEvent::KeyPress, modifierKey(change.after), change.after, false, at);
      testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Space, change.after, false, at);
      QApplication::processEvents();
      testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Space, change.after, false, now += 60);
      if (change.after) testenv::DeliverKey(QEvent::KeyRelease, modifierKey(change.after), change.after, false, now);
      QApplication::processEvents();
      EXPECT_EQ(clicks, held + 1);
    }
  }
}

}  // namespace

namespace {

// Return goes down in one window and comes up where the program never
// hears it (neither Qt nor X tells it); the program still has the keys.
// A Return pressed a while later in another window is a new press there,
// and presses its default button: only X's own repeat timing (a press one
// repeat delay after the key went down, then one an interval after the
// one before) makes a press with no release before it the key held.
TEST(HeldKeys, AReturnPressedLongAfterAReleaseNeverHeardIsANewPress) {
  QWidget first;
  first.setLayout(new QVBoxLayout);
  auto* box = new QLineEdit(&first);
  first.layout()->addWidget(box);
  QDialog second;
  second.setLayout(new QVBoxLayout);
  auto* name = new QLineEdit("Site 1", &second);
  auto* save = new QPushButton("Save", &second);
  save->setDefault(true);
  second.layout()->addWidget(name);
  second.layout()->addWidget(save);
  int saved = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
  for (int after : {600, 1000, 2400}) {
    SCOPED_TRACE(std::to_string(after) + " ms later");
    testenv::NewKeyboardSession();
    ASSERT_TRUE(ShowActive(first));
    box->setFocus(Qt::TabFocusReason);
    quint64& now = testenv::KeyClock();
    const quint64 down = now += 300;
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, down);
    testenv::ReleaseElsewhere(Qt::Key_Return);
    saved = 0;
    ASSERT_TRUE(ShowActive(second));
    name->setFocus(Qt::TabFocusReason);
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, now = down + after);
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, now += 80);
    QApplication::processEvents();
    EXPECT_EQ(saved, 1);
    second.hide();
  }
}

}  // namespace

namespace {

// A menu or a combo box's list open, Escape pressed twice while the
// program is busy: X sends both to the popup, which holds the keyboard,
// and the program reads the second only once the first has closed it. The
// second acts where the keys are then: the menu bar gives them back to the
// box, the window is cancelled.
TEST(ToolKeys, AKeySentToAPopupThatHasSinceClosedActsWhereTheKeysAre) {
  testenv::NewKeyboardSession();
  ToolMenuWindow menus;
  ASSERT_TRUE(ShowActive(menus.window));
  QWidget* box = menus.window.centralWidget();
  box->setFocus(Qt::TabFocusReason);
  quint64& now = testenv::KeyClock();
  auto escapeTo = [&](QWidget* popup) {
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, false, now += 12, popup);
    testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, false, now += 12, popup);
  };
  testenv::ToolKeys({"alt+d"}, 12);
  QMenu* menu = OpenMenu();
  ASSERT_EQ(menu, menus.data);
  escapeTo(menu);
  ASSERT_EQ(OpenMenu(), nullptr);
  ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
  escapeTo(menu);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), box);

  QDialog window;
  window.setLayout(new QVBoxLayout);
  auto* combo = new QComboBox(&window);
  combo->addItems({"Sleeved", "Butted"});
  window.layout()->addWidget(combo);
  ASSERT_TRUE(ShowActive(window));
  combo->setFocus(Qt::TabFocusReason);
  testenv::ToolKeys({"F4"}, 12);
  ASSERT_TRUE(combo->view()->isVisible());
  QWidget* list = combo->view();
  // The first Escape's release goes nowhere: its press acted in the list,
  // which has gone (the second's comes once the window has gone too).
  struct Releases : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      count += event->type() == QEvent::KeyRelease;
      return false;
    }
  } releases;
  window.installEventFilter(&releases);
  escapeTo(list);
  ASSERT_FALSE(list->isVisible());
  ASSERT_TRUE(window.isVisible());
  escapeTo(list);
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(releases.count, 0);

  // Qt gives the second Escape to no object (the list's window has gone
  // when it reads it): only X's own event tells of it, and it acts where
  // the keys are once they are back in the window.
  window.setResult(0);
  ASSERT_TRUE(ShowActive(window));
  combo->setFocus(Qt::TabFocusReason);
  testenv::ToolKeys({"F4"}, 12);
  ASSERT_TRUE(combo->view()->isVisible());
  const quint32 listWindow = testenv::XWindowOf(combo->view());
  const quint64 first = now += 12, second = now += 24;
  testenv::XKeyPress(Qt::Key_Escape, first);
  testenv::XKeyRelease(Qt::Key_Escape, first + 12);
  testenv::XKeyEvent(2, Qt::Key_Escape, second, Qt::NoModifier, listWindow);
  testenv::XKeyEvent(3, Qt::Key_Escape, second + 12, Qt::NoModifier, listWindow);
  testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, false, first);
  testenv::DeliverKey(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, false, first + 12);
  ASSERT_FALSE(combo->view()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 500));
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
