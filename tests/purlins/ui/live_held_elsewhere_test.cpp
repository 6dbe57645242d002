// Keys held down in another program when the keys come to one window of
// the program, let go, and later to another window opened since, through a
// live X server: xdotool presses the server's own keys and moves the keys
// between windows. Run by hand on an X display with a window manager:
//
//   Xvfb :99 -screen 0 2560x2048x24 &
//   DISPLAY=:99 openbox &
//   PURLEX_LIVE_X=1 DISPLAY=:99 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
//     build/tests/purlex_purlins_ui_tests --gtest_filter='LiveHeldElsewhere*'
// (one command line)
//
// Skipped unless PURLEX_LIVE_X is set, the platform is X, and xdotool,
// wmctrl, a window manager and xclock are there.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

#include "platform/qt_ui_services.h"
#include "platform/textbox.h"
#include "purlins/ui/frmPurlin.h"
#include "tests/purlins/ui/window_test_util.h"
#include "tests/support/live_x.h"

namespace {

using namespace modMain;
using namespace purlintest;
using purlins::frmPurlin;
using testenv::NativeAt;
using testenv::Presses;
using testenv::Settle;
using testenv::WindowManagerRuns;
using testenv::Xdo;

class LiveHeldElsewhere : public WindowTest {
 protected:
  void SetUp() override {
    if (!testenv::LiveX()) GTEST_SKIP() << testenv::kNoLiveX;
    if (!WindowManagerRuns()) GTEST_SKIP() << "needs a window manager (openbox) and wmctrl";
    if (QStandardPaths::findExecutable(QStringLiteral("xclock")).isEmpty()) GTEST_SKIP() << "needs xclock";
    WindowTest::SetUp();
    platform::SetUi(&desktop_);
    // The other program must stay up and take no key as a command: xlogo,
    // say, quits on Escape, and a key meant for it then goes down here.
    other_.start(QStringLiteral("xclock"), {"-name", "purlex-held-elsewhere"});
    ASSERT_TRUE(other_.waitForStarted(3000));
    (void)QTest::qWaitFor(
        [&] {
          return Xdo({"search", "--limit", "1", "--classname", "purlex-held-elsewhere"}, &otherId_) &&
                 !otherId_.isEmpty();
        },
        5000);
    ASSERT_FALSE(otherId_.isEmpty());
  }
  void TearDown() override {
    if (other_.state()) {
      other_.kill();
      other_.waitForFinished(2000);
    }
    WindowTest::TearDown();
  }

  static void ShowByX(QWidget* w) {
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    Xdo({"windowactivate", "--sync", QString::number(w->winId())});
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }

  // `key` goes down in the other program's window; 0.3 s later the keys
  // come to `window` (as `wmctrl -a` gives them), the key still down 1.2 s
  // more, then let go. Whether the key went down where the other program
  // had the keys, and it is still up.
  ::testing::AssertionResult HeldElsewhereInto(QWidget* window, const QString& key) {
    if (!Xdo({"windowfocus", "--sync", otherId_})) return ::testing::AssertionFailure() << "the other program took no keys";
    Settle(300);
    QString focus;
    Xdo({"getwindowfocus"}, &focus);
    if (focus.toULongLong() != otherId_.toULongLong())
      return ::testing::AssertionFailure() << "X gave the keys to " << focus.toStdString() << ", not the other program";
    const bool held = Xdo({"keydown", key, "sleep", "0.3", "windowactivate", "--sync", QString::number(window->winId()),
                           "sleep", "1.2", "keyup", key});
    Settle(400);
    if (!held) return ::testing::AssertionFailure() << "xdotool failed";
    if (other_.state() != QProcess::Running) return ::testing::AssertionFailure() << "the other program quit";
    return ::testing::AssertionSuccess();
  }

  platform::QtUiServices desktop_;
  QProcess other_;
  QString otherId_;
};

// Escape held down in another program and given to the project window,
// let go; then a purlin window opened, x and Return pressed in Sheet No.
// and "X9" typed over it, and x, then Return, each held down in another
// program and given to the purlin window: Sheet No. still reads X9 and
// keeps the focus, the window stays open. Then a message opened since,
// Return held so into it: it is not answered; Escape then cancels it.
TEST_F(LiveHeldElsewhere, AKeyHeldDownInAnotherProgramActsNowhereInAWindowOpenedSince) {
  int drift = 0;
  purlins::SetSnowDriftOpener([&](QWidget*) { ++drift; });
  frmMain& project = Project();
  ShowByX(&project);
  {
    Presses presses(Qt::Key_Escape);
    ASSERT_TRUE(HeldElsewhereInto(&project, "Escape"));
    EXPECT_GT(presses.count, 10);  // X's repeats came here
    EXPECT_TRUE(project.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  auto w = std::make_unique<frmPurlin>();
  ShowByX(w.get());
  platform::TextBox* sheet = w->Text2[0];
  // x and Return go down in this window first: a key that went down here
  // before goes down elsewhere now.
  Xdo(QStringList{"mousemove"} + NativeAt(sheet));
  Xdo({"click", "1"});
  Xdo({"key", "--delay", "60", "x", "Return"});
  Settle();
  Xdo({"click", "1"});
  Xdo({"key", "ctrl+a"});
  Xdo({"type", "--delay", "40", "X9"});
  Settle();
  ASSERT_EQ(sheet->text().toStdString(), "X9");
  ASSERT_EQ(QApplication::focusWidget(), sheet);
  for (const char* key : {"x", "Return"}) {
    SCOPED_TRACE(std::string(key) + ", scale " + std::to_string(qApp->devicePixelRatio()));
    Presses presses(QString(key) == "x" ? Qt::Key_X : Qt::Key_Return);
    ASSERT_TRUE(HeldElsewhereInto(w.get(), key));
    EXPECT_GT(presses.count, 10);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sheet->text().toStdString(), "X9");
    EXPECT_EQ(QApplication::focusWidget(), sheet);
    EXPECT_EQ(drift, 0);
  }
  Xdo({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 2000));
  modMain::ProjectDirty = 0;

  ShowByX(&project);
  bool stayed = false;
  int returns = 0;
  OnModal<QMessageBox>([&](QMessageBox* message) {
    ASSERT_NE(message, nullptr);
    Presses presses(Qt::Key_Return);
    EXPECT_TRUE(HeldElsewhereInto(message, "Return"));
    returns = presses.count;
    stayed = message->isVisible();
    if (stayed) Xdo({"key", "Escape"});
    if (!QTest::qWaitFor([&] { return !message->isVisible(); }, 2000)) message->reject();
  });
  const int answer = platform::MsgBox("Carry on?", platform::OKCancel);
  EXPECT_GT(returns, 10);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(answer, platform::ResultCancel);
}

}  // namespace
