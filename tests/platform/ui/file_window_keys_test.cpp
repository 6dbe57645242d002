// Keys in Qt's file window as the programs show it, while its completion
// list shows under the File name box: the list has the keys and hands each
// press on to the box, so one press reaches two widgets in two windows.
// Return there does what the window's Open or Save button does; every
// character typed reaches the box, at a typing tool's speed too; a held
// key types as long as it is held.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/qt_ui_services.h"
#include "platform/richview.h"
#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/file_window.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

using namespace platform;
using testenv::Repeats;

namespace {

// A folder holding Proj0000.pxj, as a project folder does. The keys are
// watched as in the programs, whose buttons and boxes start the watch.
std::string ProjectFolder() {
  testenv::NewKeyboardSession();
  const std::string folder = testenv::TempDir() + "/projects";
  testenv::WriteFile("projects/Proj0000.pxj", "project\n");
  return folder;
}

// Shows the program's file window (Open Project, or Save Project As) on
// `folder`, runs `drive` on it once it is up, and gives what it returned.
std::optional<std::string> RunFileWindow(bool save, const std::string& folder,
                                         const std::function<void(QFileDialog*, QLineEdit*)>& drive) {
  const FileDialogRequest request = testenv::ProjectFileRequest(save, folder);
  testenv::OnNextFileWindow(drive);
  return save ? QtUiServices().SaveFileDialog(request) : QtUiServices().OpenFileDialog(request);
}

using testenv::TypeUntilTheListShows;

// How the typed name is confirmed.
struct Confirm {
  const char* name;
  std::function<void()> keys;
};

std::vector<Confirm> Confirms() {
  return {
      {"Return", [] { testenv::TapKey(Qt::Key_Return); }},
      {"keypad Enter", [] { testenv::TapKey(Qt::Key_Enter, Qt::KeypadModifier); }},
      {"Return twice",
       [] {
         testenv::TapKey(Qt::Key_Return);
         testenv::TapKey(Qt::Key_Return);
       }},
      {"Down into the list, then Return",
       [] {
         testenv::TapKey(Qt::Key_Down);
         testenv::TapKey(Qt::Key_Return);
       }},
  };
}

bool SameFile(const std::optional<std::string>& chosen, const std::string& path) {
  return chosen && std::filesystem::equivalent(*chosen, path);
}

TEST(FileWindowKeys, TheFullPathTypedAndReturnWithTheListShowingOpens) {
  const std::string folder = ProjectFolder();
  const QString path = QString::fromStdString(folder + "/Proj0000.pxj");
  for (const Confirm& confirm : Confirms()) {
    SCOPED_TRACE(confirm.name);
    const std::optional<std::string> chosen = RunFileWindow(false, folder, [&](QFileDialog*, QLineEdit* box) {
      ASSERT_TRUE(TypeUntilTheListShows(box, path));
      confirm.keys();
    });
    EXPECT_TRUE(SameFile(chosen, path.toStdString())) << (chosen ? *chosen : "nothing chosen");
  }
}

// Over an existing file Save asks whether to replace it; Yes saves there.
TEST(FileWindowKeys, TheFullPathTypedAndReturnWithTheListShowingSavesOverTheFileAsked) {
  const std::string folder = ProjectFolder();
  const QString path = QString::fromStdString(folder + "/Proj0000.pxj");
  for (const Confirm& confirm : Confirms()) {
    SCOPED_TRACE(confirm.name);
    testenv::YesToReplace yes;
    const std::optional<std::string> chosen = RunFileWindow(true, folder, [&](QFileDialog*, QLineEdit* box) {
      ASSERT_TRUE(TypeUntilTheListShows(box, path));
      confirm.keys();
    });
    EXPECT_EQ(yes.asked, 1);
    EXPECT_TRUE(yes.text.contains("already exists")) << yes.text.toStdString();
    EXPECT_TRUE(SameFile(chosen, path.toStdString())) << (chosen ? *chosen : "nothing chosen");
  }
}

// Return with the list showing over a file there, then Y for the question
// Return opens, typed at once: the keys after Return were sent to the list
// while it showed, but the question has them, not the name box behind it.
// Y answers it and the file is chosen under the name typed.
TEST(FileWindowKeys, YTypedRightAfterReturnWithTheListShowingAnswersTheQuestion) {
  const std::string folder = ProjectFolder();
  const QString path = QString::fromStdString(folder + "/Proj0000.pxj");
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    SCOPED_TRACE(testenv::PaceName(strokeMs, readAhead));
    testenv::NewKeyboardSession();
    QString name, asked;
    const std::optional<std::string> chosen = RunFileWindow(true, folder, [&](QFileDialog* dialog, QLineEdit* box) {
      ASSERT_TRUE(TypeUntilTheListShows(box, path));
      testenv::ToolKeysAhead(dialog, {"Return", "y"}, strokeMs, readAhead, [&](QWidget* up) {
        if (auto* question = qobject_cast<QMessageBox*>(up)) {
          asked = question->text();
          question->reject();
        }
      });
      name = box->text();
      if (dialog->isVisible()) dialog->reject();
    });
    EXPECT_EQ(name, path);
    EXPECT_EQ(asked, "") << "the question is still up";
    EXPECT_TRUE(SameFile(chosen, path.toStdString())) << (chosen ? *chosen : "nothing chosen");
  }
}

// A name that matches no file is still refused with its message.
TEST(FileWindowKeys, ANameOfNoFileTypedAndReturnIsRefused) {
  const std::string folder = ProjectFolder();
  int refused = 0;
  testenv::ModalDriver answer([&](QWidget* up) {
    auto* box = qobject_cast<QMessageBox*>(up);
    if (!box) return false;
    ++refused;
    DesktopClick(box->buttons().front());
    return true;
  });
  const std::optional<std::string> chosen = RunFileWindow(false, folder, [&](QFileDialog* dialog, QLineEdit* box) {
    testenv::TypeText("zzz.pxj", 150);
    testenv::TapKey(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused == 1; }, 2000));
    EXPECT_TRUE(dialog->isVisible());
    // The name is typed anew: that of the project, and Return opens it.
    // (The desktop gives the keys back to the file window.)
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    box->setFocus(Qt::OtherFocusReason);
    box->clear();
    testenv::TypeText("Proj0000.pxj", 150);
    testenv::TapKey(Qt::Key_Return);
  });
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(SameFile(chosen, folder + "/Proj0000.pxj"));
}

// "1" held with the list showing types for as long as it is held, also
// once the list has gone (nothing matches "Proj00001"), however the
// repeats come.
TEST(FileWindowKeys, AKeyHeldWithTheListShowingTypesWhileHeld) {
  const std::string folder = ProjectFolder();
  for (bool save : {true, false}) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      SCOPED_TRACE(std::string(save ? "Save" : "Open") + ", " + testenv::RepeatsName(repeats));
      QString typed;
      RunFileWindow(save, folder, [&](QFileDialog* dialog, QLineEdit* box) {
        ASSERT_TRUE(TypeUntilTheListShows(box, "Proj0000"));
        testenv::HoldKey(Qt::Key_1, 1500, repeats);
        typed = box->text();
        dialog->reject();
      });
      EXPECT_TRUE(typed.startsWith("Proj00001")) << typed.toStdString();
      EXPECT_GE(typed.size(), 8 + 20) << typed.toStdString();
      EXPECT_EQ(typed.mid(8), QString(typed.size() - 8, QChar('1'))) << typed.toStdString();
    }
  }
}

// At a typing tool's speed every character reaches the box, doubled ones
// too and characters that share a key with the one before (")" after "0",
// "+" after "=", "_" and "-", "!" after "1"), a path into a folder too, and
// Return then saves under the name typed; also when X's events for the
// name were all read before Qt delivers them, each key's release stamped
// with the millisecond of its press.
TEST(FileWindowKeys, EveryCharacterTypedFastReachesTheBox) {
  const std::string folder = ProjectFolder();
  std::filesystem::create_directories(folder + "/run_fw2");
  for (const auto& [strokeMs, readAhead] :
       {std::pair{60, false}, {40, false}, {12, false}, {2, false}, {1, false}, {0, false}, {2, true}, {0, true}}) {
    for (const QString name : {"Proj0000111", "Proj0000.11", "Proj0000aab", "Proj00000000", "Proj10)x=+y-_z!1",
                               "run_fw2/Purlex-s1407"}) {
      SCOPED_TRACE(name.toStdString() + ", a key every " + std::to_string(strokeMs) + " ms" +
                   (readAhead ? ", read ahead" : ""));
      testenv::NewKeyboardSession();
      QString typed;
      const std::optional<std::string> chosen = RunFileWindow(true, folder, [&](QFileDialog*, QLineEdit* box) {
        testenv::TypeText(name, strokeMs, readAhead);
        typed = box->text();
        testenv::TapKey(Qt::Key_Return);
      });
      EXPECT_EQ(typed, name);
      // Not saved yet: the same place by name.
      const auto place = [](const std::string& p) { return std::filesystem::weakly_canonical(p); };
      const std::string path = folder + "/" + name.toStdString();
      EXPECT_TRUE(chosen && (place(*chosen) == place(path) || place(*chosen) == place(path + ".pxj")))
          << (chosen ? *chosen : "nothing chosen");
    }
  }
}

}  // namespace

namespace {

// One press handed on by the widget that has the keys to a box in another
// window, as a completion list hands its keys to its box: the press is
// judged once, at its first sighting. Return there is taken once for each
// press, keys pressed fast type every character, and a key held types for
// as long as it is held.
class HandsOn : public QObject {
 public:
  explicit HandsOn(QWidget* to) : to_(to) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        QCoreApplication::sendEvent(to_, event);
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        QCoreApplication::sendEvent(to_, event);
        return true;
      default:
        return false;
    }
  }

 private:
  QWidget* to_;
};

TEST(FileWindowKeys, OnePressHandedToAWidgetInAnotherWindowIsJudgedOnce) {
  testenv::NewKeyboardSession();
  QWidget boxWindow;
  auto* layout = new QVBoxLayout(&boxWindow);
  auto* box = new QLineEdit(&boxWindow);
  layout->addWidget(box);
  int returns = 0;
  QObject::connect(box, &QLineEdit::returnPressed, [&] { ++returns; });
  QWidget keysWindow;
  keysWindow.resize(200, 100);
  keysWindow.setFocusPolicy(Qt::StrongFocus);
  HandsOn hands(box);
  keysWindow.installEventFilter(&hands);
  ASSERT_TRUE(ShowActive(boxWindow));
  ASSERT_TRUE(ShowActive(keysWindow));
  keysWindow.setFocus();
  for (const auto& [strokeMs, readAhead] : {std::pair{150, false}, {12, false}, {2, false}, {0, true}}) {
    SCOPED_TRACE("a key every " + std::to_string(strokeMs) + " ms" + (readAhead ? ", read ahead" : ""));
    box->clear();
    returns = 0;
    testenv::TypeText("aab11", strokeMs, readAhead);
    EXPECT_EQ(box->text(), "aab11");
    testenv::TapKey(Qt::Key_Return);
    testenv::TapKey(Qt::Key_Return);
    EXPECT_EQ(returns, 2);
  }
  box->clear();
  testenv::HoldKey(Qt::Key_A, 1000, Repeats::PressOnly);
  EXPECT_GE(box->text().size(), 10) << box->text().toStdString();
}

}  // namespace

namespace {

// One press and release of `key` on a loaded desktop: its word that the
// program's window has lost the keys (as it may for a moment when a popup
// closes) comes before the program's own events are delivered, and its
// word that the window has them back once they are.
void TapKeyAsTheWindowLosesTheKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  const QPointer<QWidget> window = QApplication::activeWindow();
  quint64& now = testenv::KeyClock();
  testenv::DeliverKey(QEvent::KeyPress, key, modifiers, false, now += 300);
  QApplication::setActiveWindow(nullptr);
  QApplication::processEvents();
  if (window && window->isVisible() && !QApplication::activeWindow()) QApplication::setActiveWindow(window);
  testenv::DeliverKey(QEvent::KeyRelease, key, modifiers, false, now += 90);
  QApplication::processEvents();
}

// The print window's output file box completes a path too: a path typed
// in full and Return or keypad Enter prints to it, as Print does, with the
// list showing (over a file there, once its replacement is confirmed) or
// not (a new file); so does a file chosen from the list by Down and Return.
// A folder chosen so goes into the box and prints nothing, as Qt's file
// windows go into it: a name typed after it then prints there. Return
// prints also when the window gets the keys back only after the list has
// closed, as on a loaded desktop.
TEST(FileWindowKeys, ThePrintWindowsOutputFileTypedAndReturnPrints) {
  testenv::NewKeyboardSession();
  QTextDocument document;
  document.setPlainText("A report line.");
  const struct Case {
    const char* name;
    const char* typed;  // after the folder
    bool listShows;
    std::vector<Qt::Key> keys;
    const char* printed;
    const char* chosen = nullptr;  // what the box reads after the keys, the window still up
    const char* then = nullptr;    // typed after that, then Return
    bool keysBackLate = false;     // the last key as the window loses the keys for a moment
  } cases[] = {
      {"a new file, Return", "report.pdf", false, {Qt::Key_Return}, "report.pdf"},
      {"a file there, Return", "old.pdf", true, {Qt::Key_Return}, "old.pdf"},
      {"a file there, keypad Enter", "old.pdf", true, {Qt::Key_Enter}, "old.pdf"},
      {"a file chosen from the list", "ol", true, {Qt::Key_Down, Qt::Key_Return}, "old.pdf"},
      {"a folder chosen from the list", "su", true, {Qt::Key_Down, Qt::Key_Return}, "sub/new.pdf", "sub", "/new.pdf"},
      {"a folder chosen from the list, keypad Enter", "su", true, {Qt::Key_Down, Qt::Key_Enter}, "sub/new.pdf", "sub",
       "/new.pdf"},
      {"a file chosen from the list, the keys back late", "ol", true, {Qt::Key_Down, Qt::Key_Return}, "old.pdf", nullptr,
       nullptr, true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own, holding old.pdf and an empty folder.
    const std::string folder = "out" + std::to_string(++round);
    testenv::WriteFile(folder + "/old.pdf", "old\n");
    const std::string path = testenv::TempDir() + "/" + folder + "/";
    std::filesystem::create_directories(path + "sub");
    testenv::YesToReplace yes;
    // Any other message (Qt's refusal of a folder) is answered and kept.
    QStringList messages;
    testenv::ModalDriver answer([&](QWidget* up) {
      auto* box = qobject_cast<QMessageBox*>(up);
      if (!box || box->button(QMessageBox::Yes)) return false;
      messages << box->text();
      DesktopClick(box->buttons().front());
      return true;
    });
    // Qt's list reads folders in the background; on a loaded machine it
    // now and then never lists one. The window is then opened again, a
    // fresh list with it: what is tested is Return once the list shows.
    std::string unlisted;
    bool typed = false, printed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
      OnModal<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        if (!box || !box->isVisible()) {
          ADD_FAILURE() << "no output file box";
          if (dialog) dialog->reject();
          return;
        }
        box->setFocus(Qt::TabFocusReason);
        box->clear();
        // The folder first, until the list shows what it holds, then the
        // name.
        if (const auto listed = testenv::TypeUntilTheListShows(box, QString::fromStdString(path)); !listed) {
          unlisted = listed.message();
          dialog->reject();
          return;
        }
        testenv::TypeText(c.typed, 150);
        EXPECT_EQ(QTest::qWaitFor([&] { return testenv::CompletionListShows(box); }, c.listShows ? 5000 : 300),
                  c.listShows);
        EXPECT_EQ(box->text().toStdString(), path + c.typed);
        typed = true;
        for (Qt::Key key : c.keys) {
          const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
          if (c.keysBackLate && key == c.keys.back()) TapKeyAsTheWindowLosesTheKeys(key, modifiers);
          else testenv::TapKey(key, modifiers);
        }
        if (c.chosen) {
          EXPECT_FALSE(QTest::qWaitFor([&] { return !dialog->isVisible() || !messages.isEmpty(); }, 500));
          EXPECT_EQ(box->text().toStdString(), path + c.chosen);
          testenv::TypeText(c.then, 150);
          testenv::TapKey(Qt::Key_Return);
        }
        if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000)) {
          ADD_FAILURE() << "the print window is still up, its box reading \"" << box->text().toStdString() << '"';
          dialog->reject();
        }
      });
      printed = PrintTextDocument(document, "Report", nullptr);
    }
    ASSERT_TRUE(typed) << unlisted;
    EXPECT_TRUE(printed);
    EXPECT_EQ(yes.asked, std::string(c.printed) == "old.pdf" ? 1 : 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // No file there fails this case alone, not the cases after it.
    const std::string target = path + c.printed;
    EXPECT_EQ(std::filesystem::is_regular_file(target) ? ReadWholeFile(target).substr(0, 5) : std::string(), "%PDF-");
  }
}

}  // namespace
