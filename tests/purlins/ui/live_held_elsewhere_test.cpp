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
#include <optional>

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
    other_.emplace(QStringLiteral("purlex-held-elsewhere"));
    ASSERT_FALSE(other_->id.isEmpty());
  }
  void TearDown() override {
    other_.reset();
    WindowTest::TearDown();
  }

  static void ShowByX(QWidget* w) {
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    Xdo({"windowactivate", "--sync", QString::number(w->winId())});
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }


  platform::QtUiServices desktop_;
  std::optional<testenv::OtherXProgram> other_;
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
    ASSERT_TRUE(testenv::HeldElsewhereInto(*other_, &project, "Escape"));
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
    ASSERT_TRUE(testenv::HeldElsewhereInto(*other_, w.get(), key));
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
    EXPECT_TRUE(testenv::HeldElsewhereInto(*other_, message, "Return"));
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
