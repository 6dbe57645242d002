// A program's menu bar opened from the keyboard, as a user does: Alt and a
// menu's letter, tapped or held past the key repeat delay with the
// desktop's repeats. The menu opens and nothing of the bar runs, also in a
// menu holding an item of its own letter.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/desktop_input.h"

namespace testenv {

// A menu of a bar and the letter Alt opens it with.
struct BarMenu {
  Qt::Key letter;
  QMenu* menu;
};

// The menus of `bar` that open by a letter, in the bar's order.
inline std::vector<BarMenu> MenusByLetter(QMenuBar* bar) {
  std::vector<BarMenu> menus;
  for (QAction* entry : bar->actions()) {
    const QKeySequence key = QKeySequence::mnemonic(entry->text());
    if (entry->menu() && !key.isEmpty()) menus.push_back({Qt::Key(key[0].key()), entry->menu()});
  }
  return menus;
}

// The letters of those menus, as typed: "FDROH".
inline QString Letters(const std::vector<BarMenu>& menus) {
  QString letters;
  for (const BarMenu& m : menus) letters += QChar(m.letter);
  return letters;
}

// The items of a bar that run while it lives: the items of its menus and
// their submenus, and the bar's own.
class ItemsRun : public QObject {
 public:
  explicit ItemsRun(QMenuBar* bar) { Watch(bar->actions()); }
  QStringList items;

 private:
  void Watch(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      if (action->menu()) Watch(action->menu()->actions());
      else if (!action->isSeparator())
        connect(action, &QAction::triggered, this, [this, action] { items << action->text(); });
    }
  }
};

// A ModalDriver's act for the windows an item that should not have run
// opens: each is closed (a dialog rejected) and counted in `opened`. A
// window `keep` says is wanted is left to the test.
inline std::function<bool(QWidget*)> CloseAndCount(int& opened, std::function<bool(QWidget*)> keep = {}) {
  return [&opened, keep](QWidget* up) {
    if (keep && keep(up)) return false;
    ++opened;
    if (auto* dialog = qobject_cast<QDialog*>(up)) dialog->reject();
    return true;
  };
}

// The ways a menu is opened by its letter: tapped, or held 1.5 s with the
// repeats as each desktop sends them.
struct AltGesture {
  std::optional<Repeats> held;  // none: tapped
  std::string Name() const { return held ? std::string("held 1.5 s, ") + RepeatsName(*held) : "tapped"; }
};
inline const AltGesture kAltGestures[] = {
    {{}}, {Repeats::Marked}, {Repeats::PressOnly}};

// Alt+`letter` as `gesture` says, where the keys are in `window`: the menu
// is the popup up, and once Escape has closed it the window has the keys
// again.
inline void OpenByAlt(QWidget* window, const BarMenu& bar, const AltGesture& gesture) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
  if (gesture.held) HoldKey(bar.letter, 1500, *gesture.held, Qt::AltModifier);
  else TapKey(bar.letter, Qt::AltModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), bar.menu) << bar.menu->title().toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), window->isModal() ? window : nullptr);
  // A new press acts in the menu: Escape closes it (a second one a
  // submenu a faulty build left open).
  for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) TapKey(Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The bar, left with the keys, gives them back to the box they came from.
  if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) TapKey(Qt::Key_Escape);
  if (!window->isVisible()) return;
  // The desktop gives the window back the keys; the offscreen one leaves
  // that to the program.
  if (!QApplication::activeWindow()) window->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
}

}  // namespace testenv
