// Typing into a shown window's box as a user does, and the one warning a
// refused entry shows through the scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <clocale>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"

namespace testenv {

// Gives the box the focus as Tab would and types over its text, without
// ending the entry; returns the widget that has the keys (none: no focus).
inline QWidget* TypeOver(QWidget* box, const QString& text) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return nullptr;
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(focus, Qt::Key_Backspace);
  QTest::keyClicks(focus, text);
  return focus;
}

// Gives the box the focus as Tab would, types over its text, then Tab.
inline void TypeAndTab(QWidget* box, const QString& text) {
  QWidget* focus = TypeOver(box, text);
  if (!focus) return;
  QTest::keyClick(focus, Qt::Key_Tab);
  QApplication::processEvents();
}

// Runs `check` in the C locale and in a comma-decimal one, Qt's default
// locale following the process's as it does from LANG; back to C after.
template <class F>
void InPointAndCommaLocales(F check) {
  const QLocale saved;
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing (tools/install_packages.sh makes it)";
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    SCOPED_TRACE(name);
    check();
  }
  QLocale::setDefault(saved);
  std::setlocale(LC_ALL, "C");
}

// The prompts of the messages shown, in order.
inline std::vector<std::string> Prompts(const platform::ScriptedUi& ui) {
  std::vector<std::string> prompts;
  for (const auto& shown : ui.shown) prompts.push_back(shown.prompt);
  return prompts;
}

// Exactly one message was shown: `prompt`, with OK and the exclamation mark.
inline ::testing::AssertionResult WarnedOnce(const platform::ScriptedUi& ui, const std::string& prompt) {
  if (ui.shown.size() != 1) return ::testing::AssertionFailure() << ui.shown.size() << " messages shown";
  if (ui.shown[0].prompt != prompt) return ::testing::AssertionFailure() << "shown \"" << ui.shown[0].prompt << '"';
  if (ui.shown[0].style != (platform::OKOnly | platform::Exclamation))
    return ::testing::AssertionFailure() << "style " << ui.shown[0].style;
  return ::testing::AssertionSuccess();
}

// Types "7,5" and Tab in every box of the shown window a user can type in.
// A text box keeps it as typed, silently (its text is then put back); a
// number box shows exactly one message quoting it and gets its last text
// back. Returns the number boxes, for further entries.
inline std::vector<QLineEdit*> SweepDecimalComma(QWidget& window, platform::ScriptedUi& ui) {
  std::vector<QLineEdit*> numbers;
  for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
    if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) continue;
    QWidget* box = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e;
    const std::string row = window.objectName().toStdString() + " " + e->objectName().toStdString() + " " +
                            box->accessibleName().toStdString();
    const QString last = e->text();
    ui.Clear();
    TypeAndTab(box, "7,5");
    if (ui.shown.empty()) {
      EXPECT_EQ(e->text(), "7,5") << row;  // a text, held as typed
      e->setText(last);
      continue;
    }
    numbers.push_back(e);
    EXPECT_EQ(ui.shown.size(), 1u) << row;
    EXPECT_NE(ui.shown[0].prompt.find("7,5"), std::string::npos) << row << ": " << ui.shown[0].prompt;
    EXPECT_EQ(e->text(), last) << row;
  }
  ui.Clear();
  return numbers;
}

// Types texts that hold no number ("abc", "o.6": a typo for 0.6) and Tab in
// each of the number boxes: each is refused with exactly one message, in the
// box's own words (`ownWords`, when it has them) or "Enter a number in
// <box>.", and the box gets its last text back. An empty box is never
// refused by that rule: it keeps the meaning its window gives it.
inline void SweepNoNumber(QWidget& window, platform::ScriptedUi& ui, const std::vector<QLineEdit*>& numbers,
                          const std::function<std::string(QWidget*)>& ownWords = {}) {
  for (QLineEdit* e : numbers) {
    QWidget* box = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e;
    const std::string name = box->accessibleName().toStdString();
    const std::string row = window.objectName().toStdString() + " " + name;
    std::string expected = ownWords ? ownWords(box) : "";
    if (expected.empty()) expected = "Enter a number in " + name + ".";
    for (const char* typed : {"abc", "o.6"}) {
      const QString last = e->text();
      ui.Clear();
      TypeAndTab(box, typed);
      EXPECT_TRUE(WarnedOnce(ui, expected)) << row << " typed " << typed;
      EXPECT_EQ(e->text(), last) << row << " typed " << typed;
    }
    const QString last = e->text();
    ui.Clear();
    TypeAndTab(box, "");
    for (const auto& shown : ui.shown)
      EXPECT_EQ(shown.prompt.find("Enter a number"), std::string::npos) << row << ": " << shown.prompt;
    // Back to where it was, for the next box.
    ui.Clear();
    TypeAndTab(box, last);
  }
  ui.Clear();
}

// Makes and shows each window in turn, sweeps it (SweepDecimalComma), checks
// it has at least `fewest` number boxes and hands them to `each`.
inline void SweepEachWindow(const std::vector<std::function<std::unique_ptr<QDialog>()>>& windows,
                            platform::ScriptedUi& ui, std::size_t fewest,
                            const std::function<void(QDialog&, const std::vector<QLineEdit*>&)>& each) {
  for (const auto& make : windows) {
    std::unique_ptr<QDialog> w = make();
    ASSERT_TRUE(ShowActive(*w));
    const std::vector<QLineEdit*> numbers = SweepDecimalComma(*w, ui);
    ASSERT_GE(numbers.size(), fewest) << w->objectName().toStdString();
    each(*w, numbers);
  }
}

}  // namespace testenv
