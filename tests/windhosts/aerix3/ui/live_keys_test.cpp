// Keys held down in another program when the keys come to the wind
// application's windows, through a live X server: xdotool presses the
// server's own keys and moves the keys between windows, and the program
// reads them from X as it does on a desktop. Run by hand on an X display
// with a window manager:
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
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/com.h"
#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/host/arx31xhost.h"
#include "windhosts/aerix3/ui/TAerix3F.h"

namespace {

using namespace aerix3;

// xdotool with `arguments`, the program's events delivered meanwhile.
bool Xdo(const QStringList& arguments, QString* output = nullptr) {
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"), arguments);
  if (!QTest::qWaitFor([&] { return xdo.state() == QProcess::NotRunning; }, 8000)) {
    xdo.kill();
    xdo.waitForFinished(1000);
    return false;
  }
  if (output) *output = QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
  return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

// Where X has the middle of `widget`: the screen's own pixels.
QStringList NativeAt(QWidget* widget) {
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  const QScreen* screen = widget->screen();
  const QPointF origin = screen->geometry().topLeft();
  const QPointF native = origin + (QPointF(global) - origin) * screen->devicePixelRatio();
  return {QString::number(qRound(native.x())), QString::number(qRound(native.y()))};
}

void Settle(int ms = 150) { QTest::qWait(ms); }

bool Runs(const QString& program, const QStringList& arguments) {
  QProcess run;
  run.start(program, arguments);
  return run.waitForFinished(3000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// The window X has given the keys to.
QString XFocus() {
  QString id;
  Xdo({"getwindowfocus"}, &id);
  return id;
}

// Counts the presses of a key the program gets: X's repeats among them.
class Presses : public QObject {
 public:
  explicit Presses(Qt::Key key) : key_(key) { qApp->installEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && receiver->isWindowType() &&
        static_cast<QKeyEvent*>(event)->key() == key_)
      ++count;
    return false;
  }

 private:
  Qt::Key key_;
};

class LiveAerix3Keys : public ::testing::Test {
 protected:
  // The control's engine keeps the data folder it started on: the same
  // one for the whole run, as the window tests use.
  static void SetUpTestSuite() {
    data_ = testenv::TempDir() + "/aerix3data/";
    testenv::LinkSampleEngineData(data_);
  }
  void SetUp() override {
    if (!std::getenv("PURLEX_LIVE_X") || QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs PURLEX_LIVE_X, an X display and xdotool";
    // The keys go back to our windows as a user gives them: through the
    // window manager.
    if (!Runs(QStringLiteral("wmctrl"), {"-m"})) GTEST_SKIP() << "needs a window manager (openbox) and wmctrl";
    if (QStandardPaths::findExecutable(QStringLiteral("xclock")).isEmpty()) GTEST_SKIP() << "needs xclock";
    folder_ = testenv::TempDir() + "/live_keys/";
    std::filesystem::create_directories(folder_);
    ::setenv("AERIX_DATA_DIR", data_.c_str(), 1);
    ASSERT_FALSE(platform::com::Failed(
        platform::com::RegisterServerLibrary(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so")));
    platform::SetUi(&ui_);
    // The other program must stay up and take no key as a command: xlogo,
    // say, quits on Escape, and a key meant for it then goes down here.
    other_.start(QStringLiteral("xclock"), {"-name", "purlex-other"});
    ASSERT_TRUE(other_.waitForStarted(3000));
    (void)QTest::qWaitFor(
        [&] { return Xdo({"search", "--limit", "1", "--classname", "purlex-other"}, &otherId_) && !otherId_.isEmpty(); },
        5000);
    ASSERT_FALSE(otherId_.isEmpty());
  }
  void TearDown() override {
    if (other_.state()) {
      other_.kill();
      other_.waitForFinished(2000);
    }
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

  // `key` goes down in the other program's window; 0.3 s later the keys
  // come to `window` (as `wmctrl -a` gives them), the key still down 1.2 s
  // more, then let go. Whether the key went down where the other program
  // had the keys, and it is still up.
  ::testing::AssertionResult HeldElsewhereInto(QWidget* window, const QString& key) {
    if (!Xdo({"windowfocus", "--sync", otherId_})) return ::testing::AssertionFailure() << "the other program took no keys";
    Settle(300);
    const QString before = XFocus();
    if (before.isEmpty() || before.toULongLong() != otherId_.toULongLong())
      return ::testing::AssertionFailure() << "X gave the keys to " << before.toStdString() << ", not the other program";
    const bool held = Xdo({"keydown", key, "sleep", "0.3", "windowactivate", "--sync", QString::number(window->winId()),
                           "sleep", "1.2", "keyup", key});
    Settle(400);
    if (!held) return ::testing::AssertionFailure() << "xdotool failed";
    if (other_.state() != QProcess::Running) return ::testing::AssertionFailure() << "the other program quit";
    return ::testing::AssertionSuccess();
  }

  platform::ScriptedUi ui_;
  std::string folder_;
  std::unique_ptr<QObject> control_;
  QProcess other_;
  QString otherId_;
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
    ASSERT_TRUE(HeldElsewhereInto(w.get(), "Escape"));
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
      EXPECT_TRUE(HeldElsewhereInto(editor, "x"));
      xPresses = presses.count;
      afterX = title->text();
      openAfterX = editor->isVisible();
    }
    if (!editor->isVisible()) return;
    {
      Presses presses(Qt::Key_Return);
      EXPECT_TRUE(HeldElsewhereInto(editor, "Return"));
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
