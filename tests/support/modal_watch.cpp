/*
 * Fails a test that leaves a modal window open, and closes the window so that the run can go on. A
 * gtest listener runs a timer for the length of each test; its ticks also arrive inside a dialog's
 * own event loop, so a test blocked in exec is still watched. Each tick times the window on top,
 * and the test's end sweeps up what is still open.
 */
#include "tests/support/modal_watch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

namespace testenv {

namespace {

std::string Describe(const QWidget* window) {
  const QString title = window->windowTitle();
  return std::string(window->metaObject()->className()) + " \"" +
         (title.isEmpty() ? window->objectName() : title).toStdString() + "\"";
}

// Ends the window's own event loop whatever its handlers say: a dialog's
// exec returns as rejected.
void CloseWindow(QWidget* window) {
  // The qualified call skips a subclass's override of done, which could keep the dialog open.
  if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->QDialog::done(QDialog::Rejected);
  else window->close();
  // A closeEvent may ignore close(), which leaves the window visible.
  if (window->isVisible()) window->hide();
}

bool Modal(const QWidget* w) { return w->isVisible() && (w->isModal() || w->windowModality() != Qt::NonModal); }

class ModalWatch : public ::testing::EmptyTestEventListener {
 public:
  explicit ModalWatch(int stuckSeconds) {
    SetLimit(stuckSeconds);
    timer_.setInterval(250);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  }

  int SetLimit(int stuckSeconds) {
    const int before = int(stuckMs_ / 1000);
    stuckMs_ = qint64(stuckSeconds) * 1000;
    return before;
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    top_ = nullptr;
    timer_.start();
  }

  // Listeners added after gtest's printer hear of a test's end before it,
  // so the failure is printed with the test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    timer_.stop();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!Modal(w)) continue;
      ADD_FAILURE() << "A modal window was still open when the test ended: " << Describe(w) << "; closed";
      CloseWindow(w);
    }
  }

 private:
  void Look() {
    QWidget* top = QApplication::activeModalWidget();
    // Time counts only while the same window stays on top: one opened above it restarts the count,
    // and so does its return to the top.
    if (top != top_) {
      top_ = top;
      since_.start();
      return;
    }
    if (!top || since_.elapsed() < stuckMs_) return;
    ADD_FAILURE() << "A modal window was left open " << stuckMs_ / 1000 << " s with nothing answering it: "
                  << Describe(top) << "; closed";
    CloseWindow(top);
    // Should the window still be up, the next look starts a new count instead of failing again
    // every 250 ms.
    top_ = nullptr;
  }

  qint64 stuckMs_ = 0;
  QTimer timer_;
  QPointer<QWidget> top_;
  QElapsedTimer since_;
};

ModalWatch* g_watch = nullptr;

}  // namespace

void WatchModalWindows(int stuckSeconds) {
  // gtest owns the appended listener; this pointer only lets the limit be changed later.
  g_watch = new ModalWatch(stuckSeconds);
  ::testing::UnitTest::GetInstance()->listeners().Append(g_watch);
}

int SetModalStuckSeconds(int stuckSeconds) { return g_watch ? g_watch->SetLimit(stuckSeconds) : 0; }

}  // namespace testenv
