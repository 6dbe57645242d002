// Typing into a shown window's box as a user does, and the one warning a
// refused entry shows through the scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"

namespace testenv {

// The scripted desktop, whose message boxes are also put on the screen as
// a desktop's are and answered as soon as they are up: a box takes the
// focus from the window while it is up and the window gets it back only
// once the box has gone, without a new visit to the box the focus was
// moving to. Answers and records as the scripted desktop does.
class DesktopMessages : public platform::ScriptedUi {
 public:
  int MsgBox(const std::string& prompt, int style, const std::string& title) override {
    const int answer = ScriptedUi::MsgBox(prompt, style, title);
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    answerer.start();
    platform::QtUiServices().MsgBox(prompt, style, title);
    // The desktop gives the window back its activation when it gets round
    // to it: after the box has gone.
    if (owner) owner->activateWindow();
    return answer;
  }
};

// Types `text` key by key, characters beyond ASCII among them (an accent,
// a thin or an ideographic space), which QTest::keyClicks cannot send.
inline void KeyClicks(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClicks(widget, QString(c));
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
  }
}

// Whether a text can be typed key by key: a box takes no character nobody
// sees (a zero-width space, say) from the keyboard, only pasted.
inline bool Typable(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSpace(); });
}

// Gives the box the focus as Tab would and types over its text, without
// ending the entry; returns the widget that has the keys (none: no focus).
inline QWidget* TypeOver(QWidget* box, const QString& text) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return nullptr;
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(focus, Qt::Key_Backspace);
  KeyClicks(focus, text);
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

// Everything the window shows as text: its boxes, captions and read-outs,
// the choices of its lists and the cells of its grids.
inline QStringList ShownTexts(QWidget& window) {
  QStringList out;
  for (const QLineEdit* e : window.findChildren<QLineEdit*>()) out << e->objectName() + " = " + e->text();
  for (const QLabel* l : window.findChildren<QLabel*>()) out << l->objectName() + " : " + l->text();
  for (const QComboBox* c : window.findChildren<QComboBox*>()) out << c->objectName() + " > " + c->currentText();
  for (const QAbstractItemView* v : window.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* m = v->model();
    if (!m || qobject_cast<QComboBox*>(v->parentWidget())) continue;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) out << m->index(r, c).data().toString();
  }
  return out;
}

// Types over the text of the box that has the focus, once the window has
// it back, and Tab, as a user goes on typing where the focus is. The box
// typed in, or nullptr when the window did not get the focus back.
inline QWidget* TypeWhereTheFocusIs(QWidget& window, const QString& text) {
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window && QApplication::focusWidget(); }))
    return nullptr;
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(focus, text);
  QTest::keyClick(focus, Qt::Key_Tab);
  QApplication::processEvents();
  return focus;
}

// The number box a focused control stands for: itself, or the edit of an
// editable list.
inline QLineEdit* NumberBoxOf(QWidget* focus, const std::vector<QLineEdit*>& numbers) {
  for (QLineEdit* e : numbers)
    if (e == focus || e->parentWidget() == focus) return e;
  return nullptr;
}

// For each number box of the shown window in turn: "abc" and Tab there,
// refused on a desktop's message box (`desktop` must be the services in
// force); then, where the focus has gone when that is a number box too,
// "xyz" and Tab, refused again. Each refused box shows its own last value
// again, nothing else the window shows changes, and working the window out
// again (`rerun`) from what it shows changes nothing either: its results
// are the ones of the values shown. Returns the pairs of boxes refused one
// after the other.
inline int SweepRefusedPairs(QWidget& window, DesktopMessages& desktop, const std::vector<QLineEdit*>& numbers,
                             const std::function<void()>& rerun) {
  int pairs = 0;
  const QStringList shown = ShownTexts(window);
  for (QLineEdit* first : numbers) {
    QWidget* box = qobject_cast<QComboBox*>(first->parentWidget()) ? first->parentWidget() : first;
    const std::string row = window.objectName().toStdString() + " " + box->accessibleName().toStdString();
    const QString firstText = first->text();
    desktop.Clear();
    box->setFocus(Qt::TabFocusReason);
    if (TypeWhereTheFocusIs(window, "abc") != box) {
      ADD_FAILURE() << row << ": not typed in";
      continue;
    }
    EXPECT_EQ(desktop.shown.size(), 1u) << row;
    EXPECT_EQ(first->text(), firstText) << row;
    // Tab has gone on, under the message box, to the next control.
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; })) {
      ADD_FAILURE() << row << ": the window did not get the focus back";
      continue;
    }
    QLineEdit* second = NumberBoxOf(QApplication::focusWidget(), numbers);
    if (second) {
      ++pairs;
      const std::string pair = row + " then " + second->accessibleName().toStdString() + " " +
                               second->objectName().toStdString();
      const QString secondText = second->text();
      TypeWhereTheFocusIs(window, "xyz");
      EXPECT_EQ(desktop.shown.size(), 2u) << pair;
      EXPECT_EQ(second->text(), secondText) << pair;
      EXPECT_EQ(first->text(), firstText) << pair;
    }
    EXPECT_EQ(ShownTexts(window), shown) << row;
  }
  if (rerun) rerun();
  EXPECT_EQ(ShownTexts(window), shown) << window.objectName().toStdString() << " worked out again";
  desktop.Clear();
  return pairs;
}

}  // namespace testenv
