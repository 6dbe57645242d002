// Keys the program did not see go down, keys typed ahead of a window, and
// keys that close a popup, as X sends them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"

namespace {

using testenv::Repeats;

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// A window as the design windows are: a Sheet No. box, a second box and
// OK, the default button; Escape cancels it.
struct SheetWindow {
  QDialog window;
  QLineEdit* sheet = new QLineEdit(&window);
  QLineEdit* second = new QLineEdit(&window);
  QPushButton* ok = new QPushButton("OK", &window);
  int okPressed = 0;
  explicit SheetWindow(QWidget* parent = nullptr) : window(parent) {
    auto* layout = new QVBoxLayout(&window);
    sheet->setObjectName("Sheet No.");
    layout->addWidget(sheet);
    layout->addWidget(second);
    layout->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, [this] {
      ++okPressed;
      window.accept();
    });
  }
};

// The project window: Section > Add Section > Z Purlin and a Z Purlin
// button, each opening the Z purlin window (its Sheet No. focused); Help's
// items, and the Z purlin windows opened, counted.
struct ProjectWindow {
  QMainWindow window;
  platform::SSCommand* zButton = nullptr;
  QStringList ran;
  int helpShown = 0;  // times the Help menu came up
  int opened = 0;
  std::function<void(SheetWindow&, bool& closedByTest)> whileOpen;
  ProjectWindow() {
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLineEdit("Job 12", central));
    zButton = new platform::SSCommand("Z Purlin", central);
    layout->addWidget(zButton);
    window.setCentralWidget(central);
    QMenu* section = window.menuBar()->addMenu("&Section");
    QMenu* add = section->addMenu("&Add Section");
    QObject::connect(add->addAction("&Z Purlin"), &QAction::triggered, [this] { Open(); });
    QMenu* help = window.menuBar()->addMenu("&Help");
    QObject::connect(help, &QMenu::aboutToShow, [this] { ++helpShown; });
    for (const char* item : {"&Contents", "&About"}) {
      QAction* action = help->addAction(item);
      QObject::connect(action, &QAction::triggered, [this, action] { ran << action->text().remove('&'); });
    }
    QObject::connect(zButton, &platform::SSCommand::Click, [this] { Open(); });
  }
  // How the last Z purlin window ended: its Sheet No., whether its OK was
  // pressed, and whether anything but the test closed it.
  QString sheet;
  int okPressed = 0;
  bool closedByKeys = false;
  void Open() {
    ++opened;
    SheetWindow purlin(&window);
    purlin.sheet->setFocus(Qt::TabFocusReason);
    bool byTest = false;
    QTimer::singleShot(0, &purlin.window, [this, &purlin, &byTest] {
      if (whileOpen) whileOpen(purlin, byTest);
    });
    purlin.window.exec();
    sheet = purlin.sheet->text();
    okPressed = purlin.okPressed;
    closedByKeys = !byTest;
  }
};

// A key pressed in another program (or before a window of the program had
// the keys) and still held when the keys come here: its repeats, its
// release and Alt with it do nothing anywhere in the program; a new press
// then acts.
TEST(KeysFromElsewhere, AKeyHeldDownBeforeTheKeysCameActsNowhereUntilLetGo) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier},
                      {"Return", Qt::Key_Return, Qt::NoModifier},
                      {"Alt+H", Qt::Key_H, Qt::AltModifier}};
  for (const Key& key : keys) {
    for (bool anotherProgram : {true, false}) {
      SCOPED_TRACE(std::string(key.name) + (anotherProgram ? ", held in another program" : ", held before the window came"));
      testenv::NewKeyboardSession();
      ProjectWindow project;
      SheetWindow dialog(&project.window);
      dialog.window.setModal(true);
      bool cancelled = false;
      QObject::connect(&dialog.window, &QDialog::rejected, [&] { cancelled = true; });
      // The Alt+H row works in the project window (its Help menu), the
      // others in the dialog.
      QWidget* window = key.key == Qt::Key_H ? static_cast<QWidget*>(&project.window) : &dialog.window;
      quint64& now = testenv::KeyClock();
      if (key.modifiers & Qt::AltModifier) testenv::KeysDown().insert(testenv::KeyCode(Qt::Key_Alt));
      testenv::KeysDown().insert(testenv::KeyCode(key.key));
      const quint64 down = now += 300;
      if (anotherProgram) {
        ASSERT_TRUE(ShowActive(project.window));
        if (window != &project.window) {
          ASSERT_TRUE(ShowActive(*window));
        }
        testenv::OtherProgram other;
        ASSERT_TRUE(other.TakeKeys());
        now += 300;
        ASSERT_TRUE(other.GiveKeysBack(window));
      } else {
        ASSERT_TRUE(ShowActive(project.window));
        if (window != &project.window) {
          ASSERT_TRUE(ShowActive(*window));
        }
      }
      dialog.sheet->setText("X9");
      dialog.sheet->setFocus(Qt::TabFocusReason);
      // X's repeats come here for 1.2 s, then the key is let go.
      testenv::HoldKey(key.key, 1500, Repeats::PressOnly, key.modifiers, down);
      testenv::KeysDown().erase(testenv::KeyCode(Qt::Key_Alt));
      QApplication::processEvents();
      EXPECT_EQ(OpenMenu(), nullptr);
      EXPECT_FALSE(cancelled);
      EXPECT_EQ(dialog.okPressed, 0);
      EXPECT_EQ(project.ran, QStringList());
      EXPECT_EQ(dialog.sheet->text(), "X9");
      // A new press acts.
      testenv::TapKey(key.key, key.modifiers);
      if (key.key == Qt::Key_H) {
        EXPECT_EQ(OpenMenu(), project.window.menuBar()->actions().at(1)->menu());
        testenv::TapKey(Qt::Key_Escape);
      } else {
        EXPECT_EQ(key.key == Qt::Key_Escape, cancelled);
        EXPECT_EQ(key.key == Qt::Key_Return, dialog.okPressed == 1);
      }
      dialog.window.hide();
    }
  }
}

// The keyboard's repeat set anew (at login, or a keyboard plugged in)
// while the program keeps the keys, sooner than ever before, off, on
// again: a held key is still the key held, whatever its repeats' pace.
// Alt+H held opens Help and runs nothing; Return held on an item runs it
// once; Escape held in a list closes it and leaves the window and its
// entries.
TEST(KeysFromElsewhere, AHeldKeyIsHeldWhateverTheRepeatIsSetToMeanwhile) {
  testenv::NewKeyboardSession();
  ProjectWindow project;
  ASSERT_TRUE(ShowActive(project.window));
  QMenu* help = project.window.menuBar()->actions().at(1)->menu();
  const testenv::RepeatSettings settings[] = {{500, 33, true}, {150, 50, true}, {250, 30, true},
                                              {660, 25, true}, {150, 50, false}, {150, 20, true}};
  for (const testenv::RepeatSettings& repeat : settings) {
    SCOPED_TRACE(repeat.on ? std::to_string(repeat.delayMs) + " ms, then every " + std::to_string(repeat.intervalMs)
                           : std::string("repeat off"));
    testenv::KeyboardRepeat() = repeat;
    project.ran.clear();
    testenv::HoldKey(Qt::Key_H, 1500, Repeats::PressOnly, Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), help);
    EXPECT_EQ(project.ran, QStringList());
    testenv::TapKey(Qt::Key_Down);
    testenv::HoldKey(Qt::Key_Return, 1500, Repeats::PressOnly);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(project.ran, QStringList{"About"});
    if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);

    SheetWindow window;
    auto* system = new QComboBox(&window.window);
    system->addItems({"Sleeved", "Butted", "Continuous"});
    window.window.layout()->addWidget(system);
    ASSERT_TRUE(ShowActive(window.window));
    window.sheet->setText("X9");
    system->setFocus(Qt::TabFocusReason);
    testenv::TapKey(Qt::Key_F4);
    ASSERT_TRUE(system->view()->isVisible());
    testenv::HoldKey(Qt::Key_Escape, 1500, Repeats::PressOnly);
    EXPECT_FALSE(system->view()->isVisible());
    EXPECT_TRUE(window.window.isVisible());
    EXPECT_EQ(system->currentText(), "Sleeved");
    EXPECT_EQ(window.sheet->text(), "X9");
    window.window.hide();
    ASSERT_TRUE(ShowActive(project.window));
  }
  testenv::KeyboardRepeat() = {};
}

// Keys a typing tool sends after the key that opens a window, before the
// desktop has given that window the keys (X sends them to the project
// window beneath, which the new one blocks): they reach the new window, in
// the order typed, and nothing of them acts in the project window or its
// menus. At every pace, and with the program busy (X's events read ahead).
TEST(TypedAhead, KeysTypedAheadOfAWindowReachIt) {
  const struct {
    const char* keys;
    bool onButton;        // the Z Purlin button has the keys (else a box)
    const char* sheet;    // what Sheet No. reads
    int focus;            // the widget of the purlin window with the keys once all came: Sheet No. and
                          // on; -1: the keys closed the window
    int okPressed;        // times its OK was pressed
    const char* job = "Job 12";  // what the project window's box reads at the end
  } orders[] = {
      {"alt+s a z X 7", false, "X7", 0, 0},
      // Alt+H works no menu of the project window, and types nothing in
      // the box it comes to.
      {"alt+s a z X 7 alt+h", false, "X7", 0, 0},
      {"Return Tab Tab", true, "", 2, 0},
      {"Return 4 2 Return", true, "42", -1, 1},
      {"Return Escape", true, "", -1, 0},
      // The keys after the Escape that closes it go back to the project
      // window's box.
      {"alt+s a z Escape 4 2", false, "", -1, 0, "Job 1242"},
  };
  for (const auto& order : orders) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(order.keys + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      ProjectWindow project;
      ASSERT_TRUE(ShowActive(project.window));
      if (order.onButton) project.zButton->setFocus(Qt::TabFocusReason);
      else project.window.centralWidget()->findChild<QLineEdit*>()->setFocus(Qt::TabFocusReason);
      SheetWindow* purlin = nullptr;
      bool* closedByTest = nullptr;
      project.whileOpen = [&](SheetWindow& window, bool& byTest) {
        purlin = &window;
        closedByTest = &byTest;
      };
      testenv::ToolKeysAhead(&project.window, QString(order.keys).split(' '), strokeMs, readAhead, [&](QWidget* up) {
        if (!up || !purlin || up != &purlin->window || !up->isVisible()) return;
        QWidget* const focusOn[] = {purlin->sheet, purlin->second, purlin->ok};
        if (order.focus >= 0) {
          EXPECT_EQ(QApplication::focusWidget(), focusOn[order.focus]);
        }
        *closedByTest = true;
        purlin->window.reject();
      });
      EXPECT_EQ(project.opened, 1);
      EXPECT_EQ(project.sheet, order.sheet);
      EXPECT_EQ(project.okPressed, order.okPressed);
      EXPECT_EQ(project.closedByKeys, order.focus < 0);
      EXPECT_EQ(project.ran, QStringList());
      EXPECT_EQ(project.helpShown, 0);
      EXPECT_EQ(OpenMenu(), nullptr);
      EXPECT_EQ(project.window.centralWidget()->findChild<QLineEdit*>()->text(), order.job);
      for (int i = 0; i < 3 && OpenMenu(); ++i) testenv::TapKey(Qt::Key_Escape);
    }
  }
}

// Keys typed right after the key that closes a window, before the desktop
// has given the window beneath the keys (X sends them to the closed one):
// they reach the window beneath, at every pace.
TEST(TypedAhead, KeysTypedAfterTheKeyThatClosesAWindowReachTheWindowBeneath) {
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    SCOPED_TRACE(testenv::PaceName(strokeMs, readAhead));
    testenv::NewKeyboardSession();
    ProjectWindow project;
    ASSERT_TRUE(ShowActive(project.window));
    auto* job = project.window.centralWidget()->findChild<QLineEdit*>();
    job->clear();
    job->setFocus(Qt::TabFocusReason);
    project.whileOpen = [&](SheetWindow& purlin, bool&) {
      testenv::ToolKeysAhead(&purlin.window, {"Escape", "4", "2"}, strokeMs, readAhead, [](QWidget*) {});
    };
    project.Open();
    QApplication::processEvents();
    EXPECT_TRUE(project.closedByKeys);
    EXPECT_EQ(project.sheet, "");
    EXPECT_EQ(job->text(), "42");
  }
}

}  // namespace
