// The flat library inside a host that is no Qt program (xlib_host, a plain
// Xlib window standing for the host's text box), driven on a real X server
// as a user drives it: the host given the keys by a click, the library's
// window called up from it and closed by a key, then keys typed into the
// host at once and later. Once the library's window has closed, X's keys
// are the host's and every key typed after reaches it; the library moves
// none to a window of its own.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/live_x.h"

namespace {

using testenv::Settle;
using testenv::Xdo;

// The host, its lines as printed.
class Host {
 public:
  explicit Host(const QString& call) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", PURLEX_BIN_DIR);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QString(PURLEX_BIN_DIR) + "/../tests/xlib_host", {call});
    process_.waitForStarted(3000);
    if (WaitFor("window ")) id = lines_.filter(QRegularExpression("^window ")).first().mid(7);
  }
  ~Host() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(2000);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool Running() const { return process_.state() == QProcess::Running; }
  qint64 Pid() const { return process_.processId(); }
  // Its lines so far.
  const QStringList& Lines() {
    lines_ += QString::fromUtf8(process_.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return lines_;
  }
  // Whether a line starting `start` came within `ms`.
  bool WaitFor(const QString& start, int ms = 5000) {
    return QTest::qWaitFor(
        [&] {
          for (const QString& line : Lines())
            if (line.startsWith(start)) return true;
          return false;
        },
        ms);
  }
  // The keys it heard after the library's call returned.
  QString KeysAfterTheCall() {
    QStringList keys;
    bool returned = false;
    for (const QString& line : Lines()) {
      if (line == "returned") returned = true;
      else if (returned && line.startsWith("key ")) keys << line.mid(4);
    }
    return keys.join(' ');
  }

  QString id;  // X's name for its window

 private:
  QProcess process_;
  QStringList lines_;
};

QString KeysWindowNow() {
  QString focus;
  Xdo({"getwindowfocus"}, &focus);
  return focus;
}

// The library's own window up in the host's process (Qt names the process
// on its windows): its X name, or empty.
QString LibraryWindow(const Host& host) {
  QString found;
  (void)QTest::qWaitFor(
      [&] {
        QString ids;
        Xdo({"search", "--onlyvisible", "--pid", QString::number(host.Pid())}, &ids);
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
          if (id != host.id) found = id;
        return !found.isEmpty();
      },
      5000);
  return found;
}

// Clicks into X's window `id`, near its top left corner (a dialog's
// margin, clear of its buttons).
bool ClickInto(const QString& id, int x = 8, int y = 8) {
  return Xdo({"mousemove", "--window", id, QString::number(x), QString::number(y), "click", "1"});
}

struct Road {
  const char* call;   // the library's window
  const char* close;  // the key that closes it
  double after;       // seconds before the keys typed into the host
  bool pointerAway;   // the pointer moved off every window before the close
};

void PrintTo(const Road& road, std::ostream* os) {
  *os << road.call << ", closed by " << road.close << ", keys " << road.after << " s later"
      << (road.pointerAway ? ", the pointer away" : "");
}

class LiveLibraryInAnXlibHost : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    if (!testenv::LiveX()) GTEST_SKIP() << testenv::kNoLiveX;
    if (!testenv::WindowManagerRuns()) GTEST_SKIP() << "needs a window manager (openbox) and wmctrl";
  }
};

TEST_P(LiveLibraryInAnXlibHost, TheHostHasTheKeysOnceTheLibrarysWindowClosesAndHearsEveryKey) {
  const Road& road = GetParam();
  Host host(road.call);
  ASSERT_FALSE(host.id.isEmpty()) << "the host's window did not come up: " << host.Lines().join('|').toStdString();
  // The harness first: a click gives the host the keys, and it hears them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ClickInto(host.id, 160, 60) && KeysWindowNow() == host.id; }, 5000))
      << "X gave the keys to " << KeysWindowNow().toStdString();
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "xy"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.Lines().contains("key y"); }, 3000)) << "the host heard no key";

  ASSERT_TRUE(Xdo({"key", "F2"}));
  ASSERT_TRUE(host.WaitFor("calling"));
  const QString library = LibraryWindow(host);
  ASSERT_FALSE(library.isEmpty()) << "no window of the library came up";
  // Where the window manager gives a new window no keys, the user clicks
  // into it.
  if (!QTest::qWaitFor([&] { return KeysWindowNow() == library; }, 1500)) ClickInto(library);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KeysWindowNow() == library; }, 3000))
      << "the library's window did not get the keys: " << KeysWindowNow().toStdString();
  Settle(300);
  if (road.pointerAway) Xdo({"mousemove", "2000", "1900"});
  ASSERT_TRUE(Xdo({"key", road.close}));
  ASSERT_TRUE(host.WaitFor("returned")) << "the library's window did not close on " << road.close;
  if (road.after > 0) QTest::qWait(int(road.after * 1000));
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "abc"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.KeysAfterTheCall() == "a b c"; }, 3000))
      << "the host heard [" << host.KeysAfterTheCall().toStdString() << "]; X's keys in "
      << KeysWindowNow().toStdString() << ", the host is " << host.id.toStdString();
  EXPECT_EQ(KeysWindowNow(), host.id) << "X's keys are not the host's";
  EXPECT_TRUE(host.Running());
}

INSTANTIATE_TEST_SUITE_P(
    LiveRoads, LiveLibraryInAnXlibHost,
    ::testing::Values(Road{"error", "Escape", 0, false}, Road{"error", "Return", 0.3, false},
                      Road{"error", "Escape", 3, true}, Road{"error", "Return", 5.5, true},
                      Road{"options", "Escape", 0, false}, Road{"options", "Escape", 0.3, true},
                      Road{"options", "Return", 3, false}, Road{"edit", "Escape", 0, false},
                      Road{"edit", "Escape", 0.3, true}),
    [](const auto& info) {
      const Road& r = info.param;
      return std::string(r.call) + "_" + r.close + "_" + std::to_string(int(r.after * 1000)) + "ms" +
             (r.pointerAway ? "_PointerAway" : "");
    });

}  // namespace
