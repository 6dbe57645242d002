// Typing into a shown window's box as a user does, and the one warning a
// refused entry shows through the scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform/ui_services.h"

namespace testenv {

// Gives the box the focus as Tab would, types over its text, then Tab.
inline void TypeAndTab(QWidget* box, const QString& text) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(focus, text);
  QTest::keyClick(focus, Qt::Key_Tab);
  QApplication::processEvents();
}

// Exactly one message was shown: `prompt`, with OK and the exclamation mark.
inline ::testing::AssertionResult WarnedOnce(const platform::ScriptedUi& ui, const std::string& prompt) {
  if (ui.shown.size() != 1) return ::testing::AssertionFailure() << ui.shown.size() << " messages shown";
  if (ui.shown[0].prompt != prompt) return ::testing::AssertionFailure() << "shown \"" << ui.shown[0].prompt << '"';
  if (ui.shown[0].style != (platform::OKOnly | platform::Exclamation))
    return ::testing::AssertionFailure() << "style " << ui.shown[0].style;
  return ::testing::AssertionSuccess();
}

}  // namespace testenv
