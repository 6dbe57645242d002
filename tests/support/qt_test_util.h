// Helpers shared by the widget tests: an active test window, modal windows
// driven as they come up, and readable Qt strings in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < list.size(); ++i) *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
  *out << '}';
}

// The screen the tests put their windows on: PURLEX_TEST_SCREEN numbers
// it (0, the first, when not set), for the runs on a second screen.
inline QScreen* TestScreen() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int wanted = qEnvironmentVariableIntValue("PURLEX_TEST_SCREEN");
  return wanted > 0 && wanted < screens.size() ? screens[wanted] : nullptr;
}

// Shows the window and makes it the active one, so focus and keyboard tests
// behave as on a desktop.
inline ::testing::AssertionResult ShowActive(QWidget& window) {
  if (QScreen* screen = TestScreen(); screen && !window.isVisible() && window.isWindow()) {
    window.move(screen->geometry().topLeft() + QPoint(40, 40));
  }
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return ::testing::AssertionFailure() << "window did not become active";
  return ::testing::AssertionSuccess();
}

// The modal window of class T that is up for the user: the modal window on
// top, shown and active. Keys sent before it is active (a shortcut such as
// Alt+O) reach the window under it, and nothing would answer it. When no
// window is active (the platform without a desktop activates none once a
// window above has closed) it is given the activation, as a desktop does.
template <class T = QWidget>
T* ModalUp() {
  auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
  if (!window || !window->isVisible()) return nullptr;
  if (QApplication::activeWindow() == window) return window;
  if (!QApplication::activeWindow()) window->activateWindow();
  return nullptr;
}

// Runs `act` on the modal window of class T once it is up (a window opened
// from another modal window waits for its own turn); with nullptr when none
// is up within `timeoutMs`. Looks again every 10 ms, also while the window
// is opening (its opening may let this timer run).
template <class T = QWidget, class F>
void OnModalBefore(F act, QDeadlineTimer deadline) {
  QTimer::singleShot(10, [act, deadline] {
    T* window = ModalUp<T>();
    if (!window && !deadline.hasExpired()) return OnModalBefore<T>(act, deadline);
    act(window);
  });
}
template <class T = QWidget, class F>
void OnModal(F act, int timeoutMs = 10000) {
  OnModalBefore<T>(act, QDeadlineTimer(timeoutMs));
}

// Acts on the modal windows as they come up, until `act` says it is done
// (or the tries run out). The next look is due before `act` runs, as a
// click may open a window of its own. Windows of a control's library are
// found by their object names, not by class.
inline void DriveModals(std::function<bool(QWidget* modal)> act, int tries = 1500,
                        std::shared_ptr<bool> done = std::make_shared<bool>(false)) {
  QTimer::singleShot(20, [act, tries, done] {
    if (*done) return;
    if (tries > 0) DriveModals(act, tries - 1, done);
    QWidget* modal = ModalUp();
    if (modal && act(modal)) *done = true;
  });
}

// A screen reader's press on a button: its press action, or the first
// action it offers (a toggle button offers "Toggle").
inline void AccessiblePress(QWidget* button, bool firstOffered = false) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(face, nullptr);
  QAccessibleActionInterface* actions = face->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_FALSE(actions->actionNames().isEmpty());
  actions->doAction(firstOffered ? actions->actionNames().front() : QAccessibleActionInterface::pressAction());
}

// A window's child by object name, when it can be used (shown and enabled).
template <class T = QWidget>
T* Usable(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(name);
  return child && child->isVisible() && child->isEnabled() ? child : nullptr;
}

// A click as the desktop delivers it: to the window the widget is on, so a
// modal window that blocks that window blocks the click too (QTest's click
// on a widget reaches it past any modal window).
inline void DesktopClick(QWidget* widget) {
  QWidget* window = widget->window();
  ASSERT_NE(window->windowHandle(), nullptr);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    widget->mapTo(window, widget->rect().center()));
}
