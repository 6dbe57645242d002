// Keys through a live X server into the wind application's windows: keys
// held down in another program when the keys come here, a path typed fast
// into the file windows, and keys a typing tool sends through the site
// selector. xdotool presses the server's own keys and moves the keys
// between windows, and the program reads them from X as it does on a
// desktop. Run by hand on an X display with a window manager:
//
//   Xvfb :99 -screen 0 2560x2048x24 &
//   DISPLAY=:99 openbox &
//   PURLEX_LIVE_X=1 DISPLAY=:99 QT_QPA_PLATFORM=xcb
//     build/tests/purlex_aerix3_ui_tests --gtest_filter='LiveAerix3Keys*'
// (one command line)
//
// Skipped unless PURLEX_LIVE_X is set, the platform is X, and xdotool,
// wmctrl, a window manager and xclock are there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/com.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "tests/support/file_window.h"
#include "tests/support/live_x.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/host/arx31xhost.h"
#include "windengine/inifile.h"
#include "windhosts/aerix3/ui/TAerix3F.h"

namespace {

using namespace aerix3;
using testenv::NativeAt;
using testenv::Presses;
using testenv::Settle;
using testenv::Xdo;

class LiveAerix3Keys : public ::testing::Test {
 protected:
  // The control's engine keeps the data folder it started on: the same
  // one for the whole run, as the window tests use.
  static void SetUpTestSuite() {
    data_ = testenv::TempDir() + "/aerix3data/";
    testenv::LinkSampleEngineData(data_);
  }
  void SetUp() override {
    if (!testenv::LiveX()) GTEST_SKIP() << testenv::kNoLiveX;
    // The keys go back to our windows as a user gives them: through the
    // window manager.
    if (!testenv::WindowManagerRuns()) GTEST_SKIP() << "needs a window manager (openbox) and wmctrl";
    if (QStandardPaths::findExecutable(QStringLiteral("xclock")).isEmpty()) GTEST_SKIP() << "needs xclock";
    folder_ = testenv::TempDir() + "/live_keys/";
    std::filesystem::create_directories(folder_);
    ::setenv("AERIX_DATA_DIR", data_.c_str(), 1);
    ASSERT_FALSE(platform::com::Failed(
        platform::com::RegisterServerLibrary(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so")));
    platform::SetUi(&ui_);
    // The other program must stay up and take no key as a command: xlogo,
    // say, quits on Escape, and a key meant for it then goes down here.
    other_.emplace(QStringLiteral("purlex-other"));
    ASSERT_FALSE(other_->id.isEmpty());
  }
  void TearDown() override {
    other_.reset();
    platform::SetUi(nullptr);
    ::unsetenv("AERIX_DATA_DIR");
  }

  // The window with a site loaded from its command line.
  std::unique_ptr<TAerix3F> WindowWithASite() {
    const std::string site = folder_ + "site.Kwo";
    std::ofstream(site, std::ios::binary) << "[Site parameters]\r\nSiteID=SH609543\r\n";
    QVariantMap stored = Aerix3ControlProperties();
    stored["Tick"] = 0;
    control_ = windengine::CreateArx31X(nullptr, stored);
    auto w = std::make_unique<TAerix3F>(control_.get(), folder_, QStringList{QString::fromStdString(site)});
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Xdo({"windowactivate", "--sync", QString::number(w->winId())});
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
  }


  platform::ScriptedUi ui_;
  std::string folder_;
  std::unique_ptr<QObject> control_;
  std::optional<testenv::OtherXProgram> other_;
  static inline std::string data_;
};

// Escape held down in another program and given to the main window, let
// go; then the site editor opened, x then "T0" typed over its Title, and x, then
// Return, each held down in another program and given to the editor: the
// Title still reads T0 and the editor stays open; Escape then cancels it.
TEST_F(LiveAerix3Keys, KeysHeldDownInAnotherProgramActNowhereInAWindowOpenedSince) {
  auto w = WindowWithASite();
  {
    Presses presses(Qt::Key_Escape);
    ASSERT_TRUE(testenv::HeldElsewhereInto(*other_, w.get(), "Escape"));
    EXPECT_GT(presses.count, 10);  // X's repeats came here
    EXPECT_TRUE(w->isVisible());
  }
  QString typed, afterX, afterReturn;
  int xPresses = 0, returnPresses = 0;
  bool openAfterX = false, openAfterReturn = false, cancelled = false;
  OnModal<QDialog>([&](QDialog* editor) {
    ASSERT_NE(editor, nullptr);
    auto* title = editor->findChild<QLineEdit*>(QStringLiteral("TitleEdt"));
    ASSERT_NE(title, nullptr);
    Xdo(QStringList{"mousemove"} + NativeAt(title));
    Xdo({"click", "1"});
    // x typed here first: a key that went down in this window before
    // goes down elsewhere now.
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "60", "x"});
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "60", "T0"});
    Settle();
    typed = title->text();
    {
      Presses presses(Qt::Key_X);
      EXPECT_TRUE(testenv::HeldElsewhereInto(*other_, editor, "x"));
      xPresses = presses.count;
      afterX = title->text();
      openAfterX = editor->isVisible();
    }
    if (!editor->isVisible()) return;
    {
      Presses presses(Qt::Key_Return);
      EXPECT_TRUE(testenv::HeldElsewhereInto(*other_, editor, "Return"));
      returnPresses = presses.count;
      afterReturn = title->text();
      openAfterReturn = editor->isVisible();
    }
    if (!editor->isVisible()) return;
    Xdo({"key", "Escape"});
    cancelled = QTest::qWaitFor([&] { return !editor->isVisible(); }, 3000);
    if (!cancelled) editor->reject();
  });
  w->Edit1->trigger();
  ASSERT_EQ(typed.toStdString(), "T0");
  EXPECT_GT(xPresses, 10);
  EXPECT_EQ(afterX.toStdString(), "T0");
  EXPECT_TRUE(openAfterX);
  EXPECT_GT(returnPresses, 10);
  EXPECT_EQ(afterReturn.toStdString(), "T0");
  EXPECT_TRUE(openAfterReturn);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(w->windowTitle().endsWith("T0"));  // nothing adopted
  ui_.msgBoxAnswers = {platform::ResultYes};
  w->close();
}

}  // namespace

namespace {

using testenv::SayingDesktop;

// The names of the files in `folder`.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Menus the keys left open are closed, so no row spoils the next.
void CloseMenus() {
  for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
    Xdo({"key", "Escape"});
    Settle();
  }
  if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) Xdo({"key", "Escape"});
}

// A site file's full path, over 40 characters with runs of one character
// and folders the completion list shows as it goes, typed over the name
// offered (Ctrl+A) in the windows of File > Open and File > Save at 40, 12,
// 1 and 0 ms a key, then Return: the box reads the path whole before the
// Return. Open opens that site; Save writes the window's site under exactly
// that name, and nothing else in its folder.
TEST_F(LiveAerix3Keys, ASitesLongPathTypedFastArrivesWholeInOpenAndSaveAs) {
  const std::string inner = folder_ + "sub_0_1/savetype/";
  std::filesystem::create_directories(inner);
  std::filesystem::create_directories(folder_ + "sub_0_2");  // the list offers two on the way
  const std::string site = inner + "Site0000111.Kwo";
  std::ofstream(site, std::ios::binary) << "[Site parameters]\r\nSiteID=NY342151\r\nTitle=Typed path\r\n";
  auto w = WindowWithASite();
  const QString caption = w->windowTitle().section(" - ", 0, 0);
  SayingDesktop desktop;
  platform::SetUi(&desktop);
  int run = 0;
  for (const char* delay : {"40", "12", "1", "0", "0", "0"}) {
    for (bool save : {true, false}) {
      ++run;
      const std::string name = save ? "Site000022" + std::to_string(run) + ".Kwo" : "Site0000111.Kwo";
      const QString path = QString::fromStdString(inner + name);
      SCOPED_TRACE(path.toStdString() + (save ? ", Save" : ", Open") + ", --delay " + delay);
      testenv::NewKeyboardSession();
      // The window's own site again, changed (Save offered): an Open that
      // opened nothing shows it still.
      ASSERT_TRUE(w->LoadSiteFile(folder_ + "site.Kwo"));
      w->SetSaveEnabled(true);
      desktop.said.clear();
      const std::set<std::string> before = FilesIn(inner);
      Xdo({"windowactivate", "--sync", QString::number(w->winId())});
      ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
      Settle();
      QString typed;
      bool up = false, listShown = false, closed = false, done = false;
      OnModal<QFileDialog>([&](QFileDialog* dialog) {
        QLineEdit* box = dialog ? testenv::FileNameBox(dialog) : nullptr;
        if (box) {
          up = true;
          Xdo({"windowactivate", "--sync", QString::number(dialog->winId())});
          Settle(200);
          box->setFocus(Qt::OtherFocusReason);
          QTimer watch;
          watch.setInterval(5);
          QObject::connect(&watch, &QTimer::timeout, [&] { listShown = listShown || testenv::CompletionListShows(box); });
          watch.start();
          Xdo({"key", "ctrl+a"});
          Xdo({"type", "--delay", delay, "--", path});
          Settle(600);
          watch.stop();
          typed = box->text();
          Xdo({"key", "Return"});
          closed = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000);
        }
        if (dialog && dialog->isVisible()) {
          if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
          dialog->reject();
        }
        done = true;
      });
      Xdo({"key", "--delay", "100", "alt+f", save ? "s" : "o"});
      ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
      Settle(300);
      EXPECT_TRUE(up) << "no file window came up";
      EXPECT_EQ(typed.toStdString(), path.toStdString());
      EXPECT_TRUE(closed) << "the window stayed up";
      if (std::string(delay) == "40") {
        EXPECT_TRUE(listShown);
      }
      EXPECT_EQ(desktop.said.join('|').toStdString(), "");
      std::set<std::string> expected = before;
      if (save) expected.insert(name);
      EXPECT_EQ(FilesIn(inner), expected);
      if (save) {
        EXPECT_EQ(windengine::IniFile::Load(path.toStdString()).Get("Site parameters", "SiteID"), "SH609543");
        EXPECT_FALSE(w->Save1->isEnabled());  // saved
      } else {
        EXPECT_EQ(w->ArxX1().get_SiteID(), "NY342151");
        EXPECT_EQ(w->windowTitle().toStdString(), (caption + " - Typed path").toStdString());
        EXPECT_EQ(w->MessagePanel->text().toStdString(), "  Current site: Typed path, at: NY342151");
      }
      CloseMenus();
    }
  }
  platform::SetUi(&ui_);
  ui_.msgBoxAnswers = {platform::ResultYes};
  w->close();
}

// What the keys left: the site selector and its box, where the keys are,
// the message up, the messages said, any menu open and the window's site.
QString SelectorEnds(TAerix3F& w, const QStringList& said) {
  QWidget* selector = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("ArxSiteSelect2F") && top->isVisible()) selector = top;
  auto* reference = selector ? selector->findChild<QLineEdit*>(QStringLiteral("NGREd")) : nullptr;
  auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  QWidget* focus = QApplication::focusWidget();
  return QString("selector %1, Grid reference [%2], keys in %3; message up [%4]; said [%5]; menu %6; site %7")
      .arg(selector ? QStringLiteral("up") : QStringLiteral("gone"), reference ? reference->text() : QString(),
           focus ? focus->objectName() : QStringLiteral("nothing"), message ? message->text() : QString(),
           said.join('|'), QApplication::activePopupWidget() ? QStringLiteral("open") : QStringLiteral("none"),
           QString::fromStdString(w.ArxX1().get_SiteID()));
}

// File > New > Enter (Alt+F N E), "qq" over the grid reference the site
// selector offers, then Return twice, sent by a typing tool at 12, 1 and
// 0 ms a key, three times each: they end as at a user's 200 ms. There the
// first Return is the selector's OK, which refuses "qq" with a message, and
// the second answers the message: the selector stays up reading "qq", its
// box with the keys, and the window keeps its site.
TEST_F(LiveAerix3Keys, KeysThroughTheSiteSelectorEndAsAtAUsersPace) {
  auto w = WindowWithASite();
  SayingDesktop desktop;
  platform::SetUi(&desktop);
  const QStringList keys = {"alt+f", "n", "e", "q", "q", "Return", "Return"};
  QString atUsersPace;
  for (const char* delay : {"200", "12", "12", "12", "1", "1", "1", "0", "0", "0"}) {
    SCOPED_TRACE(keys.join(' ').toStdString() + ", --delay " + delay);
    testenv::NewKeyboardSession();
    desktop.said.clear();
    Xdo({"windowactivate", "--sync", QString::number(w->winId())});
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Settle();
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), QStringList{"key", "--delay", delay, "--"} + keys);
    // Once the keys are done and all they do is done, what they left is
    // noted, then whatever is up above the window goes.
    QString ends;
    QDeadlineTimer quiet = QDeadlineTimer::Forever;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (typing.state() != QProcess::NotRunning) return;
      if (quiet.isForever()) quiet.setRemainingTime(700);
      if (!quiet.hasExpired()) return;
      if (ends.isNull()) ends = SelectorEnds(*w, desktop.said);
      QWidget* up = QApplication::activeModalWidget();
      if (!up || up == w.get()) return;
      auto* message = qobject_cast<QMessageBox*>(up);
      if (message && message->escapeButton()) message->escapeButton()->click();
      else if (auto* dialog = qobject_cast<QDialog*>(up)) dialog->reject();
      else up->close();
    });
    closer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.isNull() && !QApplication::activeModalWidget(); }, 15000));
    closer.stop();
    if (std::string(delay) == "200") {
      atUsersPace = ends;
      EXPECT_EQ(ends.toStdString(),
                "selector up, Grid reference [qq], keys in NGREd; message up []; "
                "said [Invalid National Grid reference]; menu none; site SH609543");
    } else {
      EXPECT_EQ(ends.toStdString(), atUsersPace.toStdString());
    }
    EXPECT_TRUE(w->isVisible());
    CloseMenus();
  }
  platform::SetUi(&ui_);
  ui_.msgBoxAnswers = {platform::ResultYes};
  w->close();
}

}  // namespace
