// What the live tests share: xdotool driving a real X server, as a user's
// keys and mouse come, with the program's events delivered meanwhile.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <optional>

namespace testenv {

// Whether the live tests can run: asked for (PURLEX_LIVE_X), on X, with
// xdotool.
inline bool LiveX() {
  return std::getenv("PURLEX_LIVE_X") && QGuiApplication::platformName() == QLatin1String("xcb") &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}
inline constexpr char kNoLiveX[] = "needs PURLEX_LIVE_X, an X display and xdotool";

// xdotool with `arguments`, the program's events delivered meanwhile;
// what it printed in `output`.
inline bool Xdo(const QStringList& arguments, QString* output = nullptr) {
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

// Where X has the middle of `widget` (or the point `at` of it): the
// screen's own pixels, not Qt's scaled ones.
inline QStringList NativeAt(QWidget* widget, std::optional<QPoint> at = {}) {
  const QPoint global = widget->mapToGlobal(at.value_or(widget->rect().center()));
  const QScreen* screen = widget->screen();
  const QPointF origin = screen->geometry().topLeft();
  const QPointF native = origin + (QPointF(global) - origin) * screen->devicePixelRatio();
  return {QString::number(qRound(native.x())), QString::number(qRound(native.y()))};
}

// Lets X and the program settle: the events in flight are delivered.
inline void Settle(int ms = 150) { QTest::qWait(ms); }

inline bool WindowManagerRuns() {
  QProcess wm;
  wm.start(QStringLiteral("wmctrl"), {"-m"});
  return wm.waitForFinished(3000) && wm.exitStatus() == QProcess::NormalExit && wm.exitCode() == 0;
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

}  // namespace testenv
