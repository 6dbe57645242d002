#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/controls.h"
#include "platform/qt_ui_services.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/project.h"
#include "tests/support/desktop_input.h"
#include "tests/support/file_window.h"
#include "tests/support/grab.h"
#include "tests/support/menu_keys.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"
#include "tests/support/test_env.h"

namespace {

using namespace modMain;
using platform::registry::HKEY_LOCAL_MACHINE;

SectionRecord Section(const std::string& sheet, const std::string& product, float span, float system = 0) {
  SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Sheet " + sheet;
  r.SectionName = "Z17016";
  r.Product = product;
  r.Params[1] = span;
  r.Params[2] = 1.5f;
  r.Params[10] = system;
  return r;
}

std::string Reg(const std::string& key, const std::string& name) {
  return modRegistry::GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\" + key, name, "<none>");
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    std::filesystem::create_directories(Dir());
    Reset();
    FileVersionTag = "fileversion1        ";
    RecentFileList.assign(6, "");
    ui.Clear();
    platform::SetUi(&ui);
    window = std::make_unique<frmMain>();
  }
  void TearDown() override {
    ProjectDirty = 0;  // no question while the window is destroyed
    window.reset();
    for (int type = 0; type < 5; ++type) frmMain::RegisterDesignWindow(type, {});
    frmMain::RegisterPreview({});
    frmMain::RegisterWindWizard({});
    platform::SetUi(nullptr);
  }
  static std::string Dir() { return testenv::TempDir() + "/projects"; }
  QString Box(int i) const { return window->Text1[i]->text(); }
  // Types into a header box and leaves it.
  void Type(int i, const QString& text) {
    window->Text1[i]->setFocus();
    QTest::keyClick(window->Text1[i], Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
      QTest::keyClick(window->Text1[i], Qt::Key_Delete);
    } else {
      testenv::KeyClicks(window->Text1[i], text);
    }
    const int tabs = ui.tabsSent;
    QTest::keyClick(window->Text1[i], Qt::Key_Return);  // Enter asks for a move on
    EXPECT_EQ(ui.tabsSent, tabs + 1);
    window->Text1[i == 5 ? 4 : 5]->setFocus();  // which the scripted desktop leaves to us
    QApplication::processEvents();
  }
  // Clicks into a header box and types over its text, without leaving it.
  void TypeInPlace(int i, const QString& text) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 2000));
    QTest::mouseClick(window->Text1[i], Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), window->Text1[i]);
    QTest::keyClick(window->Text1[i], Qt::Key_A, Qt::ControlModifier);  // a box clicked again keeps its place
    QTest::keyClicks(window->Text1[i], text);
    ASSERT_EQ(Box(i), text);
  }
  static QMenu* MenuOf(QAction* entry) {
    for (QObject* holder : entry->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
    return nullptr;
  }
  // Chooses a menu entry with the mouse: the menu's title on the bar, then
  // the entry.
  void ClickMenu(QMenu* menu, QAction* entry) {
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    MenuClosed(menu);
  }
  // Opens a menu of the bar by its Alt key and presses the entry's key.
  void KeyMenu(QMenu* menu, Qt::Key title, Qt::Key entry) {
    QTest::keyClick(QApplication::focusWidget(), title, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::keyClick(menu, entry);
    MenuClosed(menu);
  }
  // The desktop gives the window back its activation once the menu is gone
  // (the offscreen one leaves that to us).
  void MenuClosed(QMenu* menu) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    if (window->isVisible()) {
      ASSERT_TRUE(ShowActive(*window));
    }
  }
  // A project of site altitude 180 m and basic snow load 0.5 kN/m2 (site
  // snow load 0.5 + 0.8 x 0.14 = 0.612), saved once by the Save button.
  std::string SavedProject() {
    Type(6, "180");
    Type(7, "0.5");
    EXPECT_EQ(Box(8), "0.61");
    const std::string path = Dir() + "/site.pxj";
    std::filesystem::remove(path);
    ui.fileAnswers.push_back(path);
    QTest::mouseClick(window->SSCommand1[3], Qt::LeftButton);
    EXPECT_EQ(Box(0).toStdString(), path);
    EXPECT_FLOAT_EQ(ReadProjectFile(path).header.BasicSnowLoad, 0.5f);
    ui.Clear();
    return path;
  }
  void AddSections(std::initializer_list<SectionRecord> sections) {
    for (const auto& s : sections) ProjectSections.push_back(s);
    SortSections();
    window->DisplaySections();
  }

  platform::ScriptedUi ui;
  std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowTest, StartsWithAnUntitledProject) {
  ASSERT_TRUE(ShowActive(*window));
  EXPECT_EQ(window->windowTitle(), "Purlex Design Suite");
  EXPECT_EQ(Box(0), "Untitled.pxj");
  EXPECT_EQ(Box(2), QString::fromStdString(TodayText()));
  EXPECT_EQ(Box(8), "");
  EXPECT_FALSE(window->Text1[0]->isEnabled());
  EXPECT_FALSE(window->MSFlexGrid1->isVisible());
  EXPECT_TRUE(window->ProductPicture->isVisible());
  EXPECT_EQ(ProjectDirty, 0);
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(0, 0), "Sheet No.");
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(0, 6), "Centres");
  EXPECT_EQ(window->SSCommand1[7]->toolTip(), "Go to the Purlex web site");
  EXPECT_EQ(window->SSCommand1[0]->text(), "Exit");
  EXPECT_FALSE(window->SSCommand1[5]->isEnabled());  // no manual path
  EXPECT_FALSE(window->mnuHelp[1]->isEnabled());
  EXPECT_EQ(window->mnuSection[5]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(window->mnuAdd[0]->text(), QString::fromUtf8("&Z Purlin (Roof Slope <=25\xC2\xB0)"));
  EXPECT_FALSE(window->mnuProject[7]->isVisible());  // no recent files
  EXPECT_EQ(window->SSCommand2[2]->accessibleName(), "Eaves Beam");
  testenv::Grab(window.get(), "frmMain_new");
}

TEST_F(MainWindowTest, HeaderFieldsReformatAndMarkChanges) {
  ASSERT_TRUE(ShowActive(*window));
  Type(6, "12abc");
  EXPECT_EQ(Box(6), "12");
  EXPECT_EQ(ProjectDirty, -1);
  ProjectDirty = 0;
  Type(6, "350");
  Type(7, "0.4");
  EXPECT_EQ(Box(7), "0.40");
  EXPECT_EQ(Box(8), "0.73");  // 0.4 + 2.5 x 0.13
  Type(9, "22");
  EXPECT_EQ(Box(9), "22.0");
  Type(2, "1-2-2024");
  EXPECT_EQ(Box(2), "01/02/2024");

  ProjectDirty = 0;
  Type(1, "J1");
  EXPECT_EQ(ProjectDirty, -1);
  ProjectDirty = 0;
  window->Text1[1]->setFocus();  // in and out unchanged
  window->Text1[3]->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ProjectDirty, 0);
  Type(6, "");  // an empty altitude becomes 0
  EXPECT_EQ(Box(6), "0");
  EXPECT_EQ(ProjectDirty, -1);
  EXPECT_EQ(Box(8), "0.27");  // k = 0.13: 0.4 - 1 x 0.13
}

// Values no UK site has, and dates that are none, are refused with a
// message; the box keeps what it held and nothing is marked changed.
TEST_F(MainWindowTest, HeaderValuesOutsideTheMapsAreRefused) {
  ASSERT_TRUE(ShowActive(*window));
  Type(6, "350");
  Type(7, "0.4");
  Type(9, "22");
  Type(2, "14/12/2026");
  struct Case {
    int box;
    std::string typed;
    const char* message;
  };
  const Case cases[] = {
      // A decimal comma would read as the number before it ("0,6" as 0).
      {7, "0,6", "Use a decimal point in the basic snow load: 0.6, not 0,6."},
      {7, "0,15", "Use a decimal point in the basic snow load: 0.15, not 0,15."},
      {6, "7,5", "Use a decimal point in the altitude: 7.5, not 7,5."},
      {9, "22,5 m/s", "Use a decimal point in the basic wind speed: 22.5 m/s, not 22,5 m/s."},
      // A number split by a blank is not its first group (1 000 m read as 1 m).
      {6, "1 000", "Enter a number in the altitude: 1 000 is not one."},
      {7, "0 6", "Enter a number in the basic snow load: 0 6 is not one."},
      // So is one split by a comma and a blank (0, 7 read as 0), or by a
      // second point (1.5.5 read as 2).
      {7, "0, 7", "Enter a number in the basic snow load: 0, 7 is not one."},
      {6, "7, 5", "Enter a number in the altitude: 7, 5 is not one."},
      {6, "1.5.5", "Enter a number in the altitude: 1.5.5 is not one."},
      {9, "22.5.1", "Enter a number in the basic wind speed: 22.5.1 is not one."},
      // So is one split by a no-break space (pasted figures), a semicolon
      // or a sign.
      {6, "1\u00A0000", "Enter a number in the altitude: 1\u00A0000 is not one."},
      {7, "0,\u00A07", "Enter a number in the basic snow load: 0,\u00A07 is not one."},
      {7, "0;6", "Enter a number in the basic snow load: 0;6 is not one."},
      {9, "22 - 5", "Enter a number in the basic wind speed: 22 - 5 is not one."},
      {6, "350 +5", "Enter a number in the altitude: 350 +5 is not one."},
      // So is one split by an apostrophe (straight, or curly as Swiss
      // figures group thousands), an underscore, a slash or a colon.
      {6, "1'000", "Enter a number in the altitude: 1'000 is not one."},
      {6, "1\u2019000", "Enter a number in the altitude: 1\u2019000 is not one."},
      {7, "0'5", "Enter a number in the basic snow load: 0'5 is not one."},
      {6, "1_000", "Enter a number in the altitude: 1_000 is not one."},
      {9, "22/5", "Enter a number in the basic wind speed: 22/5 is not one."},
      {9, "22:5", "Enter a number in the basic wind speed: 22:5 is not one."},
      // A number no single can hold is outside the limits, never read as 0.
      {9, std::string(400, '7'), "The basic wind speed must be a number from 20 to 32 m/s, or 0 when it is not given."},
      {7, std::string(363, '7') + ",5", "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2."},
      {6, "99999", "The altitude must be a number from -5 to 1345 m."},
      {6, "-20", "The altitude must be a number from -5 to 1345 m."},
      {6, "abc", "The altitude must be a number from -5 to 1345 m."},
      {7, "25", "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2."},
      {7, "-0.1", "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2."},
      {9, "1e9", "The basic wind speed must be a number from 20 to 32 m/s, or 0 when it is not given."},
      {9, "12", "The basic wind speed must be a number from 20 to 32 m/s, or 0 when it is not given."},
      {2, "31/02/2026", "The date must be a date in the form dd/mm/yyyy."},
      {2, "yesterday", "The date must be a date in the form dd/mm/yyyy."},
  };
  for (const Case& c : cases) {
    const QString before = Box(c.box), snow = Box(8);
    ProjectDirty = 0;
    ui.shown.clear();
    Type(c.box, QString::fromStdString(c.typed));
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(Box(c.box), before) << c.typed;
    EXPECT_EQ(Box(8), snow) << c.typed;
    EXPECT_EQ(ProjectDirty, 0) << c.typed;
  }
  // Characters nobody sees come pasted: refused as well, named. So do
  // combining marks with no letter to sit on (1000 with a mark on its 1).
  for (const QString& pasted :
       {QStringLiteral("1\u200B000"), QStringLiteral("1\u2060000"), QStringLiteral("1\uFEFF000"),
        QStringLiteral("1\u034F000"), QStringLiteral("1\uFE0F000"), QStringLiteral("1\U000E0100000"),
        QStringLiteral("1\u180B000"), QStringLiteral("1\u0301000"), QStringLiteral("1\u03055"),
        QStringLiteral("7\u20DD5")}) {
    const QString before = Box(6);
    ProjectDirty = 0;
    ui.shown.clear();
    window->Text1[6]->setFocus();
    QTest::keyClick(window->Text1[6], Qt::Key_A, Qt::ControlModifier);
    window->Text1[6]->insert(pasted);
    QTest::keyClick(window->Text1[6], Qt::Key_Return);
    window->Text1[5]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ui.shown.size(), 1u) << pasted.toStdString();
    EXPECT_EQ(ui.shown[0].prompt, "Enter a number in the altitude: " + pasted.toStdString() + " is not one.");
    EXPECT_EQ(Box(6), before);
    EXPECT_EQ(ProjectDirty, 0);
  }
  // The ends of the ranges are taken.
  for (auto [box, typed, shown] : {std::tuple{6, "1345", "1345"}, std::tuple{6, "-5", "-5"}, std::tuple{7, "1.5", "1.50"},
                                   std::tuple{9, "0", "0.0"}, std::tuple{9, "32", "32.0"}, std::tuple{2, "29/02/2024", "29/02/2024"},
                                   std::tuple{7, "0.6kN", "0.60"}, std::tuple{9, "22.5, gusty", "22.5"},
                                   std::tuple{6, "75m", "75"}, std::tuple{7, "0.7 kN/m2", "0.70"},
                                   std::tuple{9, "24.5.", "24.5"}, std::tuple{6, "80\u00A0m", "80"},
                                   std::tuple{9, "25-", "25.0"}}) {
    ui.shown.clear();
    Type(box, typed);
    EXPECT_TRUE(ui.shown.empty()) << typed;
    EXPECT_EQ(Box(box), shown);
  }
}

// Two refusals in a row, each answered on a desktop's message box: the
// field refused and the one the focus went on to each get back their own
// value, the site snow load stays the one of the fields shown, and nothing
// is marked changed.
TEST_F(MainWindowTest, TwoRefusalsInARowGiveEachFieldItsOwnValue) {
  ASSERT_TRUE(ShowActive(*window));
  Type(6, "350");
  Type(7, "0.4");
  Type(9, "22");
  ProjectDirty = 0;
  testenv::DesktopMessages desktop;
  platform::SetUi(&desktop);
  const std::vector<QLineEdit*> fields = {window->Text1[2], window->Text1[6], window->Text1[7], window->Text1[9]};
  // Altitude then basic snow load, basic snow load then wind speed.
  EXPECT_EQ(testenv::SweepRefusedPairs(*window, desktop, fields, [this] { window->CalcSiteSnow(); }), 2);
  EXPECT_EQ(ProjectDirty, 0);
  platform::SetUi(&ui);
  // A field given its own value again is no change either.
  Type(7, "0.40");
  EXPECT_EQ(ProjectDirty, 0);
  Type(7, "0.5");
  EXPECT_EQ(ProjectDirty, -1);
}

// Save, by its button, its menu entry or the menu's keys, first ends the
// entry still being typed in a header box as leaving the box does: -999 in
// the basic snow load is refused once, the box and the site snow load keep
// their values and nothing is written; a load the box takes is the one
// saved, with the site snow load worked out from it.
TEST_F(MainWindowTest, SaveEndsTheEntryInProgressFirst) {
  ASSERT_TRUE(ShowActive(*window));
  const std::string path = SavedProject();
  const std::string refusal = "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2.";
  struct Case {
    const char* gesture;
    std::function<void()> save;
    const char* typed;  // taken: k = 0.1 sb + 0.09, site = sb + 0.8 k
    const char* shown;
    const char* site;
    float stored;
  };
  const Case cases[] = {
      {"tool button", [&] { QTest::mouseClick(window->SSCommand1[3], Qt::LeftButton); }, "0.6", "0.60", "0.72", 0.6f},
      {"menu", [&] { ClickMenu(window->ProjectMenu, window->mnuProject[2]); }, "0.7", "0.70", "0.83", 0.7f},
      {"keys Alt+P, S", [&] { KeyMenu(window->ProjectMenu, Qt::Key_P, Qt::Key_S); }, "0.8", "0.80", "0.94", 0.8f},
      {"Save As by its menu entry",
       [&] {
         ui.fileAnswers.push_back(path);
         ClickMenu(window->ProjectMenu, window->mnuProject[3]);
       },
       "0.45", "0.45", "0.56", 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    const std::string bytes = platform::ReadWholeFile(path);
    const QString load = Box(7), site = Box(8);
    ui.Clear();
    TypeInPlace(7, "-999");
    c.save();
    EXPECT_TRUE(testenv::WarnedOnce(ui, refusal));
    EXPECT_TRUE(ui.fileRequests.empty());
    EXPECT_EQ(Box(7), load);
    EXPECT_EQ(Box(8), site);
    EXPECT_EQ(platform::ReadWholeFile(path), bytes);
    EXPECT_EQ(ProjectDirty, 0);
    EXPECT_EQ(QApplication::focusWidget(), window->Text1[7]);

    ui.Clear();
    TypeInPlace(7, c.typed);
    c.save();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(Box(7), c.shown);
    EXPECT_EQ(Box(8), c.site);
    EXPECT_FLOAT_EQ(ReadProjectFile(path).header.BasicSnowLoad, c.stored);
    EXPECT_EQ(ProjectDirty, 0);
    ui.fileAnswers.clear();
  }
  // Reopened, the project has the load last saved and its site snow load.
  window->ProjectRecent(1);
  EXPECT_EQ(Box(7), "0.45");
  EXPECT_EQ(Box(8), "0.56");
}

// The save offered when the program ends is offered for the entry still
// being typed, once the box has taken it; a refused one keeps the window
// open without a question.
TEST_F(MainWindowTest, ExitEndsTheEntryInProgressBeforeItOffersTheSave) {
  ASSERT_TRUE(ShowActive(*window));
  const std::string path = SavedProject();
  const std::string bytes = platform::ReadWholeFile(path);
  TypeInPlace(7, "-999");
  QTest::mouseClick(window->SSCommand1[0], Qt::LeftButton);
  EXPECT_TRUE(testenv::WarnedOnce(ui, "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2."));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Box(7), "0.50");
  EXPECT_EQ(platform::ReadWholeFile(path), bytes);

  ui.Clear();
  TypeInPlace(7, "0.6");
  ui.msgBoxAnswers = {platform::ResultYes};
  QTest::mouseClick(window->SSCommand1[0], Qt::LeftButton);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Save changes to the current project?");
  EXPECT_EQ(ui.shown[0].title, "Exit");
  EXPECT_FALSE(window->isVisible());
  EXPECT_FLOAT_EQ(ReadProjectFile(path).header.BasicSnowLoad, 0.6f);
}

// The focus lent to the menu bar by Alt keeps the entry for a menu command;
// when it goes on to another box instead, or a tool bar button is clicked
// while the bar still has it, the entry is ended there: -999 in the basic
// snow load is refused once, the site snow load stays the one of the loads
// shown and -999 is never saved. A load the box takes on the same road is
// the one saved.
TEST_F(MainWindowTest, AnEntryLeftForTheMenuBarIsEndedWhereverTheFocusGoes) {
  ASSERT_TRUE(ShowActive(*window));
  const std::string path = SavedProject();
  const std::string refusal = "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2.";
  const auto alt = [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    return QApplication::focusWidget() == window->menuBar();
  };
  const auto save = [&] { QTest::mouseClick(window->SSCommand1[3], Qt::LeftButton); };

  // Alt, a click into Job No., a job number typed, Save.
  struct Case {
    const char* typed;
    bool taken;
    const char* shown;
    const char* site;  // site = sb + 0.8 (0.1 sb + 0.09)
    float stored;
  };
  const Case cases[] = {{"-999", false, "0.50", "0.61", 0.5f}, {"0.7", true, "0.70", "0.83", 0.7f}};
  int job = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.Clear();
    ProjectDirty = 0;
    TypeInPlace(7, c.typed);
    ASSERT_TRUE(alt());
    QTest::mouseClick(window->Text1[1], Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), window->Text1[1]);
    // The entry ends as the focus reaches Job No.: one refusal, before
    // anything more is typed.
    if (c.taken) {
      EXPECT_TRUE(ui.shown.empty());
    } else {
      EXPECT_TRUE(testenv::WarnedOnce(ui, refusal));
    }
    EXPECT_EQ(Box(7), c.shown);
    EXPECT_EQ(Box(8), c.site);
    const QString number = QString("J-%1").arg(++job);
    QTest::keyClick(window->Text1[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->Text1[1], number);
    save();
    EXPECT_EQ(ui.shown.size(), c.taken ? 0u : 1u);
    const ProjectFile saved = ReadProjectFile(path);
    EXPECT_FLOAT_EQ(saved.header.BasicSnowLoad, c.stored);
    EXPECT_EQ(saved.header.JobNo, number.toStdString());
    EXPECT_EQ(ProjectDirty, 0);
  }

  // Alt, then the Save tool button, the focus still in the menu bar.
  const Case fromTheBar[] = {{"-999", false, "0.70", "0.83", 0.7f}, {"0.45", true, "0.45", "0.56", 0.45f}};
  for (const Case& c : fromTheBar) {
    SCOPED_TRACE(std::string(c.typed) + " saved from the menu bar");
    const std::string bytes = platform::ReadWholeFile(path);
    ui.Clear();
    TypeInPlace(7, c.typed);
    ASSERT_TRUE(alt());
    save();
    ASSERT_EQ(QApplication::focusWidget(), window->menuBar());
    if (c.taken) {
      EXPECT_TRUE(ui.shown.empty());
    } else {
      EXPECT_TRUE(testenv::WarnedOnce(ui, refusal));
      EXPECT_EQ(platform::ReadWholeFile(path), bytes);
    }
    EXPECT_EQ(Box(7), c.shown);
    EXPECT_EQ(Box(8), c.site);
    EXPECT_FLOAT_EQ(ReadProjectFile(path).header.BasicSnowLoad, c.stored);
    EXPECT_EQ(ProjectDirty, 0);
    // Back to the box, then on: the entry ended once only.
    QTest::keyClick(window->menuBar(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), window->Text1[7]);
    QTest::mouseClick(window->Text1[1], Qt::LeftButton);
    EXPECT_EQ(ui.shown.size(), c.taken ? 0u : 1u);
    EXPECT_EQ(ProjectDirty, 0);
  }

  // The same for a pop-up menu: the box's own, opened on "abc" in the
  // altitude and closed, then a click into Job No.
  ui.Clear();
  TypeInPlace(6, "abc");
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4), window->Text1[6]->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(window->Text1[6], &request);
  QMenu* popup = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 2000));
  QTest::keyClick(popup, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 2000));
  ASSERT_TRUE(ShowActive(*window));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(Box(6), "abc");
  QTest::mouseClick(window->Text1[1], Qt::LeftButton);
  EXPECT_TRUE(testenv::WarnedOnce(ui, "The altitude must be a number from -5 to 1345 m."));
  EXPECT_EQ(Box(6), "180");

  // The section grid's pop-up menu, opened by a right click with "abc"
  // pending and closed: refused once, by the time the menu has closed.
  AddSections({Section("1", kProductPurlin, 6)});
  window->DisplaySections();
  ui.Clear();
  TypeInPlace(6, "abc");
  QWidget* cells = window->MSFlexGrid1->viewport();
  // The right button's press, then the request it makes of the grid.
  QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(8, 8));
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(8, 8), cells->mapToGlobal(QPoint(8, 8)));
  QApplication::sendEvent(cells, &click);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, 2000));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 2000));
  EXPECT_TRUE(testenv::WarnedOnce(ui, "The altitude must be a number from -5 to 1345 m."));
  EXPECT_EQ(Box(6), "180");
  QTest::mouseClick(window->Text1[1], Qt::LeftButton);
  EXPECT_EQ(ui.shown.size(), 1u);
}

// The commands that open a window reading the header (a design window, the
// preview) or that change the section list end the entry in progress first:
// a refused one opens and changes nothing; a taken one is what they read.
TEST_F(MainWindowTest, DesignPrintAndSectionCommandsEndTheEntryInProgressFirst) {
  std::vector<QString> opened;  // the basic snow load each window read
  const auto reader = [&](QWidget*) { opened.push_back(window->Text1[7]->text()); };
  frmMain::RegisterDesignWindow(0, reader);
  frmMain::RegisterPreview(reader);
  window = std::make_unique<frmMain>();
  ASSERT_TRUE(ShowActive(*window));
  Type(6, "180");
  Type(7, "0.5");
  AddSections({Section("1", kProductPurlin, 6)});
  window->MSFlexGrid1->SetRow(1);
  struct Case {
    const char* gesture;
    std::function<void()> command;
    std::function<bool()> done;
  };
  std::size_t windows = 0;
  const Case cases[] = {
      {"Add Section button", [&] { QTest::mouseClick(window->SSCommand2[0], Qt::LeftButton); },
       [&] { return opened.size() > windows; }},
      {"Print tool button", [&] { QTest::mouseClick(window->SSCommand1[4], Qt::LeftButton); },
       [&] { return opened.size() > windows; }},
      {"Print Section menu entry",
       [&] { ClickMenu(MenuOf(window->mnuSection[2]), window->mnuSection[2]); },
       [&] { return opened.size() > windows; }},
      {"Renumber Sheet by Ctrl+R",
       [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier); },
       [&] { return window->Text2->isVisible(); }},
  };
  const char* taken[] = {"0.6", "0.7", "0.8", "0.9"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.gesture);
    windows = opened.size();
    ProjectDirty = 0;
    ui.Clear();
    TypeInPlace(7, "-999");
    c.command();
    EXPECT_TRUE(testenv::WarnedOnce(ui, "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2."));
    EXPECT_FALSE(c.done());
    EXPECT_EQ(ProjectDirty, 0);

    ui.Clear();
    const QString typed = taken[i];
    TypeInPlace(7, typed);
    c.command();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(c.done());
    if (opened.size() > windows) {
      EXPECT_EQ(opened.back(), typed + "0");
    }
    EXPECT_EQ(Box(7), typed + "0");
    EXPECT_EQ(ProjectDirty, -1);
    if (window->Text2->isVisible()) QTest::keyClick(window->Text2, Qt::Key_Escape);
  }
}

// What the user sees is what the file keeps: no box takes more characters
// than its field, so nothing is cut on saving.
TEST_F(MainWindowTest, HeaderTextBoxesTakeNoMoreThanTheirFields) {
  ASSERT_TRUE(ShowActive(*window));
  const struct {
    int box;
    int width;
  } cases[] = {{1, 50}, {2, 10}, {3, 100}, {4, 200}, {5, 100}};
  for (const auto& c : cases) {
    window->Text1[c.box]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Text1[c.box], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->Text1[c.box], QString(c.width + 30, QChar('x')));
    EXPECT_EQ(window->Text1[c.box]->text(), QString(c.width, QChar('x'))) << c.box;
  }
  // The inline sheet-number editor holds a sheet number's width.
  EXPECT_EQ(window->Text2->maxLength(), 10);
}

// A stray Space or Enter at start-up or after a menu must not press Exit.
TEST_F(MainWindowTest, TheFocusStartsOnJobNoAndNoToolBarButtonTakesIt) {
  ASSERT_TRUE(ShowActive(*window));
  EXPECT_EQ(QApplication::focusWidget(), window->Text1[1]);
  for (auto* button : window->SSCommand1)
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->text().toStdString();

  // A menu opened from the bar and closed by a click outside it.
  QMenu* project = window->mnuProject[0]->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(window->mnuProject[0]->associatedObjects().first());
  ASSERT_NE(project, nullptr);
  window->menuBar()->setActiveAction(project->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return project->isVisible(); }, 2000));
  // The open menu takes the mouse: a press outside its own area closes it.
  QTest::mouseClick(project, Qt::LeftButton, Qt::NoModifier, QPoint(-40, project->height() + 40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !project->isVisible(); }, 2000));
  QApplication::processEvents();
  // The focus the window gets back is where it was.
  EXPECT_EQ(window->focusWidget(), window->Text1[1]);
  ASSERT_TRUE(ShowActive(*window));
  for (auto* button : window->SSCommand1) EXPECT_FALSE(button->hasFocus()) << button->text().toStdString();
  // A click on a tool bar button acts without taking the focus.
  window->Text1[3]->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(window->SSCommand1[6], Qt::LeftButton);
  EXPECT_EQ(window->focusWidget(), window->Text1[3]);
}

// A keyboard user tabs to a button and presses Enter (or keypad Enter), as
// in other programs of its kind: the button acts, as it does for Space. In
// a header box Enter still moves on to the next field.
TEST_F(MainWindowTest, EnterOnAFocusedButtonPressesIt) {
  int designs = 0, wizards = 0;
  frmMain::RegisterDesignWindow(3, [&](QWidget*) { ++designs; });
  frmMain::RegisterWindWizard([&](QWidget*) { ++wizards; });
  window = std::make_unique<frmMain>();
  ASSERT_TRUE(ShowActive(*window));
  struct Case {
    const char* button;
    QWidget* target;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<int()> acted;
  };
  const auto helps = [&] { return int(ui.shellRequests.size()); };
  const Case cases[] = {
      {"Add Section: Side Rail", window->SSCommand2[3], Qt::Key_Return, Qt::NoModifier, [&] { return designs; }},
      {"Add Section: Side Rail", window->SSCommand2[3], Qt::Key_Enter, Qt::KeypadModifier, [&] { return designs; }},
      {"Add Section: Side Rail", window->SSCommand2[3], Qt::Key_Space, Qt::NoModifier, [&] { return designs; }},
      {"Wind Code Calc.", window->sscmdWind, Qt::Key_Return, Qt::NoModifier, [&] { return wizards; }},
      {"tool bar: Help", window->SSCommand1[6], Qt::Key_Return, Qt::NoModifier, helps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(ShowActive(*window));
    window->Text1[1]->setFocus(Qt::TabFocusReason);
    QStringList path;
    for (int i = 0; i < 60 && QApplication::focusWidget() != c.target; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      path << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    ASSERT_EQ(QApplication::focusWidget(), c.target) << path.join(" ").toStdString();
    const int before = c.acted();
    QTest::keyClick(c.target, c.key, c.modifiers);
    EXPECT_EQ(c.acted(), before + 1);
  }
  EXPECT_TRUE(ui.shown.empty());

  // Enter in a header box moves on and presses nothing.
  ui.Clear();
  window->Text1[3]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->Text1[3], Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, 1);
  EXPECT_EQ(designs, 3);
  EXPECT_EQ(wizards, 1);
}

// Return held in a header box runs on through the fields to a button and
// presses nothing there, however long it is held (0.5 to 3 s) and however
// its repeats arrive: also when a refused basic snow load of -999 says so
// on the way and the message is answered by the program or by Enter. A new
// Enter on the button reached then presses it once.
TEST_F(MainWindowTest, AHeldEnterInTheHeaderPressesNoButton) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  int opened = 0;
  for (int type = 0; type < 5; ++type) frmMain::RegisterDesignWindow(type, [&](QWidget*) { ++opened; });
  frmMain::RegisterWindWizard([&](QWidget*) { ++opened; });
  frmMain::RegisterPreview([&](QWidget*) { ++opened; });
  testenv::ModalDriver others([&](QWidget* modal) {
    if (qobject_cast<QMessageBox*>(modal)) return false;
    ++opened;
    modal->close();
    return true;
  });
  window = std::make_unique<frmMain>();  // the commands registered above enabled
  ASSERT_TRUE(ShowActive(*window));
  struct Case {
    const char* typed;
    testenv::LiveDesktop::Answer answer;
  };
  const Case cases[] = {{nullptr, testenv::LiveDesktop::Answer::ByProgram},
                        {"-999", testenv::LiveDesktop::Answer::ByProgram},
                        {"-999", testenv::LiveDesktop::Answer::ByEnter}};
  for (const Case& c : cases) {
    for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
      for (int held : {500, 800, 1200, 2000, 3000}) {
        SCOPED_TRACE(std::string(c.typed ? "-999 typed, refused, answered by " : "nothing typed, ") +
                     (c.typed ? (c.answer == testenv::LiveDesktop::Answer::ByEnter ? "Enter, " : "the program, ")
                              : "") +
                     "held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
        ASSERT_TRUE(ShowActive(*window));
        window->Text1[7]->setText("0.50");
        window->Text1[8]->setFocus(Qt::TabFocusReason);
        if (c.typed) {
          ASSERT_EQ(testenv::TypeOver(window->Text1[7], c.typed), window->Text1[7]);
        } else {
          window->Text1[7]->setFocus(Qt::TabFocusReason);
        }
        desktop.Clear();
        desktop.answer = c.answer;
        testenv::HoldKey(Qt::Key_Return, held, repeats);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(qobject_cast<platform::SSCommand*>(focus) || qobject_cast<platform::TextBox*>(focus))
            << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(desktop.shellRequests.empty());
        EXPECT_EQ(window->Text1[7]->text(), "0.50");
        ASSERT_EQ(desktop.shown.size(), c.typed ? 1u : 0u);
        if (c.typed) {
          EXPECT_EQ(desktop.shown[0].prompt.find("The basic snow load must be"), 0u) << desktop.shown[0].prompt;
        }
      }
    }
  }
  window->Text1[7]->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Return, 3000, testenv::Repeats::PressOnly);
  auto* reached = qobject_cast<platform::SSCommand*>(QApplication::focusWidget());
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached, window->sscmdWind) << reached->objectName().toStdString();
  testenv::TapKey(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
}

// One click on a command of the project window while a header entry is
// pending: a refused entry stops it with its one message, however that is
// answered (Enter, a click on its OK), and leaves no button pressed in,
// and the next click carries it out; an entry taken (silently: the header
// holds no value to a bound) lets the one click carry it out.
TEST_F(MainWindowTest, OneClickWithAHeaderEntryPending) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  int designs = 0, wizards = 0, previews = 0, maps = 0;
  for (int type = 0; type < 5; ++type) frmMain::RegisterDesignWindow(type, [&](QWidget*) { ++designs; });
  frmMain::RegisterWindWizard([&](QWidget*) { ++wizards; });
  frmMain::RegisterPreview([&](QWidget*) { ++previews; });
  testenv::ModalDriver driver([&](QWidget* modal) {
    if (modal->objectName() != "frmMap2") return false;
    ++maps;
    modal->close();
    return true;
  });
  window = std::make_unique<frmMain>();  // the commands registered above enabled
  AddSections({Section("1", kProductPurlin, 6)});
  ProjectDirty = 0;
  ASSERT_TRUE(ShowActive(*window));
  struct Command {
    const char* name;
    platform::SSCommand* button;
    std::function<int()> done;
  };
  const Command commands[] = {
      {"Add Section: Z Purlin", window->SSCommand2[0], [&] { return designs; }},
      {"Add Section: Floor Beam", window->SSCommand2[4], [&] { return designs; }},
      {"Wind Code Calc.", window->sscmdWind, [&] { return wizards; }},
      {"Snow Load Map", window->sscmdMap, [&] { return maps; }},
      {"tool bar: Print", window->SSCommand1[4], [&] { return previews; }},
      {"tool bar: Save", window->SSCommand1[3], [&] { return int(desktop.fileRequests.size()); }},
  };
  desktop.answerKeyHeld = false;
  for (const Command& command : commands) {
    for (const char* typed : {"-999", "abc", "0.7"}) {
      for (const auto answer : {testenv::LiveDesktop::Answer::ByProgram, testenv::LiveDesktop::Answer::ByEnter,
                                testenv::LiveDesktop::Answer::ByMouse}) {
        const char* by = answer == testenv::LiveDesktop::Answer::ByMouse   ? "a click"
                         : answer == testenv::LiveDesktop::Answer::ByEnter ? "Enter"
                                                                           : "the program";
        SCOPED_TRACE(std::string(command.name) + ", " + typed + " typed, the message answered by " + by);
        desktop.answer = answer;
        const bool refused = std::string(typed) != "0.7";
        ASSERT_TRUE(ShowActive(*window));
        window->Text1[7]->setText("0.50");
        ASSERT_EQ(testenv::TypeOver(window->Text1[7], typed), window->Text1[7]);
        desktop.Clear();
        const int before = command.done();
        testenv::ClickReleasedUnderMessage(command.button, desktop);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
        QApplication::processEvents();
        EXPECT_EQ(command.done(), before + (refused ? 0 : 1));
        EXPECT_EQ(desktop.shown.size(), refused ? 1u : 0u);
        EXPECT_EQ(window->Text1[7]->text(), refused ? "0.50" : "0.70");
        EXPECT_FALSE(command.button->isDown());
        if (refused) {
          ASSERT_TRUE(ShowActive(*window));
          DesktopClick(command.button);
          ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
          QApplication::processEvents();
          EXPECT_EQ(command.done(), before + 1);
        }
      }
    }
  }
}

// Enter on Snow Load Map opens the map; the same Enter held on does not
// close it, however its repeats come, and a new press closes it.
TEST_F(MainWindowTest, AHeldEnterOpensTheMapAndLeavesItOpen) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  ASSERT_TRUE(ShowActive(*window));
  for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
    for (int held : {800, 3000}) {
      SCOPED_TRACE("held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
      int maps = 0;
      bool stayed = false, closedByNewPress = false;
      testenv::ModalDriver driver([&](QWidget* modal) {
        if (modal->objectName() != "frmMap2") return false;
        ++maps;
        // The rest of the hold comes to the map.
        testenv::HoldKey(Qt::Key_Return, held, repeats, Qt::NoModifier, testenv::KeyClock());
        stayed = modal->isVisible();
        testenv::TapKey(Qt::Key_Return);
        closedByNewPress = !modal->isVisible();
        if (modal->isVisible()) modal->close();
        return true;
      });
      ASSERT_TRUE(ShowActive(*window));
      window->sscmdMap->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), window->sscmdMap);
      testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, testenv::KeyClock() += 1000);
      EXPECT_EQ(maps, 1);
      EXPECT_TRUE(stayed);
      EXPECT_TRUE(closedByNewPress);
    }
  }
}

TEST_F(MainWindowTest, SaveReopenAndRecentFiles) {
  ASSERT_TRUE(ShowActive(*window));
  Type(1, "Job 42");
  Type(6, "100");
  Type(7, "0.5");
  AddSections({Section("2", kProductPurlin, 6.0f, 2), Section("1", kProductSideRail, 5.0f, 1)});
  EXPECT_TRUE(window->MSFlexGrid1->isVisible());
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(1, 0).trimmed(), "1");
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(2, 4), "Heavy End Bay");
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(1, 4), "Z / Butted");
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(2, 5), "6.000");

  ui.fileAnswers.push_back(Dir() + "/Proj0001");  // no extension typed
  window->mnuProject[2]->trigger();               // Save on an untitled project
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].title, "Save Project As");
  EXPECT_EQ(ui.fileRequests[0].fileName, "Proj0001.pxj");
  const std::string path = Dir() + "/Proj0001.pxj";
  EXPECT_EQ(Box(0).toStdString(), path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ProjectDirty, 0);
  EXPECT_EQ(Reg("Settings", "Last Increment"), "2");
  EXPECT_EQ(Reg("Settings\\RecentFiles", "Recent1"), path);
  ASSERT_TRUE(window->mnuProject[8]);
  EXPECT_EQ(window->mnuProject[8]->text().toStdString(), path);
  EXPECT_TRUE(window->mnuProject[7]->isVisible());

  window->NewProject();
  EXPECT_EQ(Box(1), "");
  EXPECT_FALSE(window->MSFlexGrid1->isVisible());
  window->ProjectRecent(1);
  EXPECT_EQ(Box(0).toStdString(), path);
  EXPECT_EQ(Box(1), "Job 42");
  EXPECT_EQ(Box(8), "0.50");
  EXPECT_EQ(SectionCount(), 2);
  EXPECT_TRUE(window->MSFlexGrid1->isVisible());
  EXPECT_EQ(ProjectDirty, 0);
  EXPECT_TRUE(ui.shown.empty());
  testenv::Grab(window.get(), "frmMain_project");
}

TEST_F(MainWindowTest, SaveAsNeverReplacesAnotherFileUnasked) {
  const std::string other = testenv::WriteFile("projects/other.pxj", "keep");
  ui.fileAnswers.push_back(other);
  ui.msgBoxAnswers.push_back(platform::ResultNo);
  EXPECT_FALSE(window->SaveProjectAs());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].title, "Save Project As");
  EXPECT_EQ(platform::ReadWholeFile(other), "keep");
  EXPECT_EQ(Box(0), "Untitled.pxj");
  EXPECT_EQ(Reg("Settings", "Last Increment"), "<none>");
}

TEST_F(MainWindowTest, AFailedSaveIsReportedAndKeepsTheChanges) {
  std::filesystem::create_directories(Dir() + "/taken.pxj");  // a folder in the way
  ProjectDirty = -1;
  EXPECT_FALSE(window->WriteProject(Dir() + "/taken.pxj"));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].title, "Save Project");
  EXPECT_EQ(platform::IconOf(ui.shown[0].style), platform::Exclamation);
  EXPECT_EQ(ProjectDirty, -1);
}

TEST_F(MainWindowTest, UnsavedChangesAreNeverLostByNewOpenOrExit) {
  ProjectDirty = -1;
  window->Text1[1]->setText("Keep me");
  ui.msgBoxAnswers = {platform::ResultCancel};
  window->NewProject();
  EXPECT_EQ(Box(1), "Keep me");
  EXPECT_EQ(ProjectDirty, -1);
  EXPECT_EQ(ui.shown.back().prompt, "Save changes to the current project?");
  EXPECT_EQ(ui.shown.back().title, "New Project");
  EXPECT_EQ(platform::ButtonSetOf(ui.shown.back().style), platform::YesNoCancel);

  // Yes, then the Save As dialog cancelled: as Cancel.
  ui.msgBoxAnswers = {platform::ResultYes};
  window->OpenProjectDialog();
  EXPECT_EQ(ui.shown.back().title, "Open Project");
  EXPECT_EQ(ui.fileRequests.size(), 1u);  // the Save As dialog only
  EXPECT_EQ(Box(1), "Keep me");

  ASSERT_TRUE(ShowActive(*window));
  ui.msgBoxAnswers = {platform::ResultCancel};
  window->ExitProgram();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(ui.shown.back().title, "Exit");

  ui.msgBoxAnswers = {platform::ResultNo};
  window->NewProject();
  EXPECT_EQ(Box(1), "");
  EXPECT_EQ(ProjectDirty, 0);

  // Yes on a titled project writes it first.
  const std::string path = Dir() + "/titled.pxj";
  window->Text1[0]->setText(QString::fromStdString(path));
  window->Text1[1]->setText("Written");
  ProjectDirty = -1;
  ui.msgBoxAnswers = {platform::ResultYes};
  window->NewProject();
  EXPECT_EQ(ReadProjectFile(path).header.JobNo, "Written");
  EXPECT_EQ(Box(0), "Untitled.pxj");

  // Nothing changed: nothing asked.
  const auto asked = ui.shown.size();
  window->NewProject();
  EXPECT_EQ(ui.shown.size(), asked);
}

TEST_F(MainWindowTest, EarlierLayoutAsksBeforeTheProjectIsCleared) {
  std::string header(512, ' ');
  std::memcpy(&header[0], "Old job", 7);
  header[470] = 0;
  header[471] = 0;
  const std::string path = testenv::WriteFile("projects/old.pxj", header);
  window->Text1[1]->setText("Current");
  ui.msgBoxAnswers = {platform::ResultNo};
  EXPECT_FALSE(window->OpenProject(path));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].title, "Project File Upgrade");
  EXPECT_EQ(ui.shown[0].prompt.rfind("This Project File was created with an earlier version\n", 0), 0u);
  EXPECT_NE(ui.shown[0].prompt.find("\nContinue to load file? "), std::string::npos);
  EXPECT_EQ(platform::DefaultButtonOf(ui.shown[0].style), 1);
  EXPECT_EQ(Box(1), "Current");

  ui.msgBoxAnswers = {platform::ResultYes};
  EXPECT_TRUE(window->OpenProject(path));
  EXPECT_EQ(Box(1), "Old job");
  EXPECT_EQ(Box(0).toStdString(), path);
}

TEST_F(MainWindowTest, AFailedOpenIsReportedAndLeavesACleanProject) {
  window->Text1[1]->setText("Before");
  const std::string missing = Dir() + "/gone.pxj";
  EXPECT_FALSE(window->OpenProject(missing));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].title, "Open Project");
  EXPECT_NE(ui.shown[0].prompt.find(missing), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(Box(0), "Untitled.pxj");
  EXPECT_EQ(Box(1), "");
  EXPECT_EQ(SectionCount(), 0);
  EXPECT_EQ(ProjectDirty, 0);
}

// An empty file is no project: no upgrade question, not a recent file.
TEST_F(MainWindowTest, EmptyFileIsNoProject) {
  const std::string path = Dir() + "/empty.pxj";
  platform::WriteFileAtomically(path, "");
  EXPECT_FALSE(window->OpenProject(path));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "The file " + path + " is not a Purlex project file.");
  EXPECT_EQ(ui.shown[0].title, "Open Project");
  EXPECT_EQ(RecentFileList[1], "");
  EXPECT_EQ(Box(0), "Untitled.pxj");
}

// A file cut short opens the sections it holds and says how many are
// missing; the file itself is left alone.
TEST_F(MainWindowTest, ShortFileOpensWhatItHolds) {
  std::vector<SectionRecord> sections{SectionRecord{}, Section("1", kProductPurlin, 6), Section("2", kProductEaves, 4)};
  std::string bytes = EncodeProjectFile(JobHeader{"J7", "", "", "", "", 0, 0, 0}, sections);
  bytes.resize(bytes.size() - 512);  // the second section lost
  const std::string path = Dir() + "/short.pxj";
  platform::WriteFileAtomically(path, bytes);
  EXPECT_TRUE(window->OpenProject(path));
  EXPECT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "1");
  EXPECT_EQ(Box(1), "J7");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].prompt.find("lists 2 sections but the file holds 1"), std::string::npos) << ui.shown[0].prompt;
  EXPECT_EQ(ProjectDirty, 0);
  EXPECT_EQ(platform::ReadWholeFile(path), bytes);
}

// Text that the file's character set cannot hold is named before saving;
// No keeps the project unsaved, Yes saves it with "?".
TEST_F(MainWindowTest, TextTheFileCannotHoldIsNamedBeforeSaving) {
  window->Text1[3]->setText(QString::fromUtf8("T\xC5\xB7 Newydd"));
  window->Text1[5]->setText(QString::fromUtf8("Zo\xC3\xAB"));  // fits the code page
  ProjectDirty = -1;
  const std::string path = Dir() + "/welsh.pxj";
  ui.msgBoxAnswers = {platform::ResultNo};
  EXPECT_FALSE(window->WriteProject(path));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "These characters cannot be kept in a project file and will be stored as \"?\":\n\n"
                                "Customer: \xC5\xB7\n\nStore the text anyway?");
  EXPECT_EQ(ui.shown[0].title, "Save Project");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(ProjectDirty, -1);
  ui.msgBoxAnswers = {platform::ResultYes};
  EXPECT_TRUE(window->WriteProject(path));
  EXPECT_EQ(ReadProjectFile(path).header.Customer, "T? Newydd");
  EXPECT_EQ(ReadProjectFile(path).header.Designer, "Zo\xC3\xAB");
}

// A settings file that cannot be written is reported once for a group of
// values (the recent files after an open), and nothing of it is written.
TEST_F(MainWindowTest, FailedSettingsWriteIsReportedOnce) {
  const std::string path = Dir() + "/fine.pxj";
  WriteProjectFile(path, JobHeader{}, std::vector<SectionRecord>(1));
  modRegistry::SetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings", "Seed", "1");
  const std::string settings = platform::registry::SettingsFilePath();
  ASSERT_EQ(::chmod(settings.c_str(), 0444), 0);
  EXPECT_TRUE(window->OpenProject(path));
  ::chmod(settings.c_str(), 0644);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt.rfind("ERROR # ", 0), 0u) << ui.shown[0].prompt;
  EXPECT_EQ(Reg("Settings\\RecentFiles", "Recent1"), "<none>");
}

TEST_F(MainWindowTest, SectionCommandsOnTheGrid) {
  ASSERT_TRUE(ShowActive(*window));
  AddSections({Section("1", kProductPurlin, 6), Section("2", kProductFloor, 5), Section("3", kProductEaves, 4)});
  window->MSFlexGrid1->SetRow(2);
  EXPECT_EQ(window->MSFlexGrid1->ColSel(), 6);  // the whole row is selected

  window->SectionCopy();
  EXPECT_EQ(SectionCount(), 4);
  EXPECT_EQ(ProjectSections[3].SheetNo.Trimmed(), "2.1");
  EXPECT_EQ(ProjectSections[3].Description.Trimmed(), "Copy of Sheet 2");
  EXPECT_EQ(ProjectDirty, -1);

  ProjectDirty = 0;
  window->MSFlexGrid1->SetRow(1);
  ui.msgBoxAnswers = {platform::ResultNo};
  window->SectionDelete();
  EXPECT_EQ(ui.shown.back().prompt, "Delete sheet 1. Are you sure? ");
  EXPECT_EQ(ui.shown.back().title, "Delete Sheet");
  EXPECT_EQ(SectionCount(), 4);
  EXPECT_EQ(ProjectDirty, 0);
  ui.msgBoxAnswers = {platform::ResultYes};
  window->MSFlexGrid1->setFocus();
  QTest::keyClick(window->MSFlexGrid1, Qt::Key_Delete);
  EXPECT_EQ(SectionCount(), 3);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "2");
  EXPECT_EQ(ProjectDirty, -1);

  // Renumber sheet "2" (row 1) to "9": it moves to the end and stays selected.
  window->MSFlexGrid1->SetRow(1);
  window->MSFlexGrid1->SetCol(3);
  window->RenumberSheet();
  ASSERT_TRUE(window->Text2->isVisible());
  EXPECT_EQ(window->Text2->text().trimmed(), "2");
  QTest::keyClicks(window->Text2, "9");
  QTest::keyClick(window->Text2, Qt::Key_Return);
  EXPECT_FALSE(window->Text2->isVisible());
  EXPECT_EQ(ProjectSections[3].SheetNo.Trimmed(), "9");
  EXPECT_EQ(window->MSFlexGrid1->Row(), 3);
  EXPECT_EQ(window->MSFlexGrid1->ColSel(), 6);

  // Blanks only: ignored and the editor stays; Escape closes it.
  window->RenumberSheet();
  window->Text2->setText("   ");
  QTest::keyClick(window->Text2, Qt::Key_Return);
  EXPECT_TRUE(window->Text2->isVisible());
  QTest::keyClick(window->Text2, Qt::Key_Escape);
  EXPECT_FALSE(window->Text2->isVisible());
  EXPECT_EQ(ProjectSections[3].SheetNo.Trimmed(), "9");
  testenv::Grab(window.get(), "frmMain_sections");

  // Deleting every section hides the grid again.
  ui.msgBoxAnswers = {platform::ResultYes, platform::ResultYes, platform::ResultYes};
  for (int i = 0; i < 3; ++i) {
    window->MSFlexGrid1->SetRow(1);
    window->SectionDelete();
  }
  EXPECT_EQ(SectionCount(), 0);
  EXPECT_FALSE(window->MSFlexGrid1->isVisible());
  EXPECT_TRUE(window->ProductPicture->isVisible());
  const auto asked = ui.shown.size();
  window->SectionDelete();
  window->SectionCopy();
  window->RenumberSheet();
  EXPECT_EQ(ui.shown.size(), asked);
}

TEST_F(MainWindowTest, DeleteProjectRemovesTheFileButNotTheRecentEntry) {
  window->DeleteProject();  // untitled: nothing asked
  EXPECT_TRUE(ui.shown.empty());
  const std::string path = Dir() + "/delete-me.pxj";
  ASSERT_TRUE(window->WriteProject(path));
  window->Text1[0]->setText(QString::fromStdString(path));
  ui.msgBoxAnswers = {platform::ResultYes};
  window->DeleteProject();
  EXPECT_EQ(ui.shown.back().prompt, "Delete Project " + path + ". Are you sure? ");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Box(0), "Untitled.pxj");
  EXPECT_EQ(RecentFileList[1], path);
}

TEST_F(MainWindowTest, WindowStateAndRecentCaptions) {
  ASSERT_TRUE(ShowActive(*window));
  window->close();
  EXPECT_EQ(Reg("Settings\\Configuration", "WindowState"), "0");

  const std::string longPath = Dir() + "/" + std::string(60, 'x') + ".pxj";
  RecentFileList = {"", longPath, "", "", "", ""};
  window->BuildRecent();
  ASSERT_TRUE(window->mnuProject[8]);
  EXPECT_EQ(window->mnuProject[8]->text().toStdString(), "..." + longPath.substr(longPath.size() - 50));
  EXPECT_FALSE(window->mnuProject[9]);

  modRegistry::SetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration", "WindowState", "1");
  frmMain second;
  EXPECT_FALSE(second.isMinimized());
}

TEST_F(MainWindowTest, HelpAndWebSiteOpenThroughTheShell) {
  window->ShowHelp();
  window->LoadWebSite();
  ASSERT_EQ(ui.shellRequests.size(), 2u);
  EXPECT_NE(ui.shellRequests[0].file.find("help/index.html"), std::string::npos);
  EXPECT_EQ(ui.shellRequests[1].file.rfind("https://", 0), 0u);
  EXPECT_TRUE(ui.shown.empty());
  // No browser could be started: the user is told, not left waiting.
  ui.shellResult = false;
  window->LoadWebSite();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "No web browser could be started for https://www.purlex.example/.");
}

}  // namespace

namespace {

// Return, keypad Enter or Space held on Exit, New, Open or Save with an
// unsaved change: the question (or the file window) the press brings up
// stays up, its repeats answering nothing, pressing nothing and typing
// nothing; no file is written and the program goes on. Closed by Escape,
// the change is still there to save.
TEST_F(MainWindowTest, AKeyHeldOnAProjectCommandAnswersNothing) {
  platform::QtUiServices desktop;
  testenv::UseDesktop use(desktop);
  // The file window opens in the test's folder, whatever happens in it.
  platform::RememberDialogFolder(QString::fromStdString(Dir() + "/Proj.pxj"));
  struct Command {
    int button;
    const char* name;
    bool asks;  // the question comes first; else the file window
  };
  const Command commands[] = {{0, "Exit", true}, {1, "New", true}, {2, "Open", true}, {3, "Save", false}};
  for (const Command& command : commands) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      for (testenv::Repeats repeats : {testenv::Repeats::PressOnly}) {
        for (int held : {500, 1600, 3000}) {
          SCOPED_TRACE(std::string(command.name) + ", " +
                       (key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space") +
                       " held " + std::to_string(held) + " ms, " + testenv::RepeatsName(repeats));
          ASSERT_TRUE(ShowActive(*window));
          window->Text1[1]->setText("");
          ASSERT_EQ(testenv::TypeOver(window->Text1[1], "J77"), window->Text1[1]);
          QTest::keyClick(window->Text1[1], Qt::Key_Tab);
          ASSERT_EQ(ProjectDirty, -1);
          window->SSCommand1[command.button]->setFocus(Qt::TabFocusReason);
          ASSERT_EQ(QApplication::focusWidget(), window->SSCommand1[command.button]);
          QString up;
          testenv::HoldKeyOpening(key, held, repeats, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
                                  [&](QWidget* modal) {
                                    ASSERT_NE(modal, nullptr);
                                    if (auto* box = qobject_cast<QMessageBox*>(modal)) up = box->text();
                                    else if (auto* files = qobject_cast<QFileDialog*>(modal))
                                      up = files->windowTitle() + ": " + files->selectedFiles().value(0).section('/', -1);
                                    testenv::TapKey(Qt::Key_Escape);
                                  });
          EXPECT_EQ(up, command.asks ? "Save changes to the current project?" : "Save Project As: Proj0001.pxj");
          EXPECT_TRUE(window->isVisible());
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
          EXPECT_EQ(ProjectDirty, -1);
          EXPECT_EQ(Box(1), "J77");
          EXPECT_EQ(Box(0), "Untitled.pxj");
          EXPECT_EQ(Reg("Settings", "Last Increment"), "<none>");
          EXPECT_FALSE(std::filesystem::exists(Dir() + "/Proj0001.pxj"));
        }
      }
    }
  }
  ProjectDirty = 0;
}

// Each menu of the bar opened by its Alt+letter, tapped or held 1.5 s: the
// menu opens and nothing in it runs, Print Project (Alt+P, then P) with a
// section stored included.
TEST_F(MainWindowTest, AnAltLetterHeldOrTappedOpensItsMenuAndRunsNothing) {
  int opened = 0;  // design windows and print previews
  for (int type = 0; type < 5; ++type) frmMain::RegisterDesignWindow(type, [&](QWidget*) { ++opened; });
  frmMain::RegisterPreview([&](QWidget*) { ++opened; });
  window = std::make_unique<frmMain>();
  ASSERT_TRUE(ShowActive(*window));
  AddSections({Section("1", kProductPurlin, 6)});
  window->Text1[1]->setFocus(Qt::TabFocusReason);
  testenv::ItemsRun run(window->menuBar());
  // Should an item open a window, it is closed and counted.
  testenv::ModalDriver close(testenv::CloseAndCount(opened));
  const auto menus = testenv::MenusByLetter(window->menuBar());
  ASSERT_EQ(testenv::Letters(menus), "PSH");
  for (const testenv::AltGesture& gesture : testenv::kAltGestures) {
    for (const testenv::BarMenu& menu : menus) {
      SCOPED_TRACE(QKeySequence(menu.letter | Qt::AltModifier).toString().toStdString() + " " + gesture.Name());
      testenv::OpenByAlt(window.get(), menu, gesture);
      EXPECT_EQ(run.items, QStringList());
      EXPECT_EQ(opened, 0);
      EXPECT_TRUE(ui.shown.empty());
      EXPECT_TRUE(ui.shellRequests.empty());
      EXPECT_EQ(SectionCount(), 1);
      EXPECT_EQ(ProjectDirty, 0);
      run.items.clear();
      opened = 0;
    }
  }
}

}  // namespace

namespace {

// Qt moves the focus of a window that is not active without telling the
// box it leaves: the file window of Open cancelled, the project window not
// yet given back, the user clicks Date and types. Altitude's entry ends
// all the same, with its check and message, and no save ever reads its
// text by another rule.
TEST_F(MainWindowTest, AnEntryLeftWhileTheWindowIsNotActiveIsChecked) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  const char* const typed[] = {"15/12/2026", "7;5", "15 12 2026"};
  for (const char* text : typed) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ShowActive(*window));
    window->Text1[6]->setText("100");
    window->Text1[6]->Hold();
    ASSERT_EQ(testenv::TypeOver(window->Text1[6], text), window->Text1[6]);
    testenv::OtherProgram fileWindow;
    ASSERT_TRUE(fileWindow.TakeKeys());
    desktop.Clear();
    // A click on Date, the project window not yet active.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, testenv::PointOf(window->Text1[2]));
    ASSERT_TRUE(fileWindow.GiveKeysBack(window.get()));
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].prompt, "Enter a number in the altitude: " + std::string(text) + " is not one.");
    EXPECT_EQ(Box(6), "100");
    EXPECT_EQ(QApplication::focusWidget(), window->Text1[2]);
    // The box the focus went to meanwhile is visited as by a click.
    EXPECT_EQ(window->Text1[2]->selectedText(), window->Text1[2]->text());

    desktop.Clear();
    const std::string path = Dir() + "/inactive.pxj";
    desktop.fileAnswers.push_back(path);
    ASSERT_TRUE(window->SaveProjectAs());
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_EQ(ReadProjectFile(path).header.Altitude, 100);
  }
}

// A save ends every box's entry that never ended, not only the focused
// one's: refused, nothing is stored from its text.
TEST_F(MainWindowTest, ASaveEndsEveryBoxsUnfinishedEntry) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  ASSERT_TRUE(ShowActive(*window));
  window->Text1[6]->setText("100");
  window->Text1[6]->Hold();
  ASSERT_EQ(testenv::TypeOver(window->Text1[6], "7;5"), window->Text1[6]);
  // The focus gone on with no leave (as to another window and back).
  window->Text1[2]->setFocus(Qt::ActiveWindowFocusReason);
  desktop.Clear();
  const std::string path = Dir() + "/unfinished.pxj";
  desktop.fileAnswers.push_back(path);
  EXPECT_FALSE(window->SaveProjectAs());
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_EQ(desktop.shown[0].prompt, "Enter a number in the altitude: 7;5 is not one.");
  EXPECT_EQ(Box(6), "100");
  EXPECT_FALSE(std::filesystem::exists(path));
  desktop.fileAnswers.push_back(path);
  ASSERT_TRUE(window->SaveProjectAs());
  EXPECT_EQ(ReadProjectFile(path).header.Altitude, 100);
}

// A text the project file cannot keep is refused as it is typed, naming
// the box and the characters; what the file keeps is saved and read back
// whole.
TEST_F(MainWindowTest, TextAProjectFileCannotKeepIsRefusedWhenTyped) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  ASSERT_TRUE(ShowActive(*window));
  struct Case {
    int box;
    const char* typed;
    const char* message;  // nullptr: taken
  };
  const Case cases[] = {
      {3, "\xC3\xA9\xC3\x9F\xE4\xB8\xAD\xE6\x96\x87", "Customer cannot hold \xE4\xB8\xAD\xE6\x96\x87: a project file keeps Western European characters only."},
      {1, "J\xE2\x86\x92" "77", "Job No. cannot hold \xE2\x86\x92: a project file keeps Western European characters only."},
      {5, "\xCE\xA9 Smith", "Designer cannot hold \xCE\xA9: a project file keeps Western European characters only."},
      {4, "Caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x9Cnew\xE2\x80\x9D", nullptr},
      {3, "\xC3\xA9\xC3\x9F M\xC3\xBCller", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    window->Text1[c.box]->setText("before");
    window->Text1[c.box]->Hold();
    desktop.Clear();
    testenv::TypeAndTab(window->Text1[c.box], QString::fromUtf8(c.typed));
    if (c.message) {
      ASSERT_EQ(desktop.shown.size(), 1u);
      EXPECT_EQ(desktop.shown[0].prompt, c.message);
      EXPECT_EQ(Box(c.box), "before");
    } else {
      EXPECT_TRUE(desktop.shown.empty());
      EXPECT_EQ(Box(c.box).toStdString(), c.typed);
    }
  }
  const std::string path = Dir() + "/kept.pxj";
  desktop.Clear();
  desktop.fileAnswers.push_back(path);
  ASSERT_TRUE(window->SaveProjectAs()) << (desktop.shown.empty() ? "" : desktop.shown[0].prompt);
  EXPECT_TRUE(desktop.shown.empty());
  const ProjectFile file = ReadProjectFile(path);
  EXPECT_EQ(platform::Trim(file.header.Customer), "\xC3\xA9\xC3\x9F M\xC3\xBCller");
  EXPECT_EQ(platform::Trim(file.header.ProjectSite), "Caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x9Cnew\xE2\x80\x9D");
  EXPECT_EQ(platform::Trim(file.header.JobNo), "before");
}

}  // namespace

namespace {

// A project's full path typed in the file window, its completion list
// showing, and Return or keypad Enter: Open Project, from its button or
// from the menu by the keyboard, opens the project; Save Project As over
// it asks whether to replace it, and Yes saves there.
TEST_F(MainWindowTest, AFullPathTypedInTheFileWindowAndReturnOpensAndSaves) {
  const std::string path = Dir() + "/Proj0000.pxj";
  ui.fileAnswers.push_back(path);
  window->Text1[1]->setText("J12");
  ASSERT_TRUE(window->SaveProjectAs());
  platform::QtUiServices desktop;
  testenv::UseDesktop use(desktop);
  ASSERT_TRUE(ShowActive(*window));
  for (Qt::Key confirm : {Qt::Key_Return, Qt::Key_Enter}) {
    for (bool byMenu : {false, true}) {
      SCOPED_TRACE(std::string(byMenu ? "Project menu" : "Open button") + ", " +
                   (confirm == Qt::Key_Return ? "Return" : "keypad Enter"));
      window->Text1[0]->setText("Untitled.pxj");
      window->Text1[1]->setText("J99");
      ProjectDirty = 0;
      testenv::TypePathIntoNextFileWindow(QString::fromStdString(path), confirm);
      if (byMenu) {
        testenv::TapKey(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 2000));
        testenv::TapKey(Qt::Key_O);
      } else {
        DesktopClick(window->SSCommand1[2]);
      }
      ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000));
      EXPECT_EQ(Box(0).toStdString(), path);
      EXPECT_EQ(Box(1), "J12");
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    SCOPED_TRACE(std::string("Save Project As, ") + (confirm == Qt::Key_Return ? "Return" : "keypad Enter"));
    window->Text1[0]->setText("Untitled.pxj");
    window->Text1[1]->setText("J34");
    testenv::YesToReplace yes;
    testenv::TypePathIntoNextFileWindow(QString::fromStdString(path), confirm);
    EXPECT_TRUE(window->SaveProjectAs());
    EXPECT_EQ(yes.asked, 1);
    EXPECT_EQ(yes.text.toStdString(), path + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadProjectFile(path).header.JobNo, "J34");
    window->Text1[1]->setText("J12");
    ui.fileAnswers.push_back(path);
    {
      testenv::UseDesktop scripted(ui);
      ui.msgBoxAnswers = {platform::ResultYes};
      window->Text1[0]->setText("Untitled.pxj");
      ASSERT_TRUE(window->SaveProjectAs());
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  ProjectDirty = 0;
}

}  // namespace

namespace {

// Typed by a tool as fast as it types, the Project/Site box gets every
// character, also those that share a key with the one before.
TEST_F(MainWindowTest, EveryCharacterATypingToolTypesReachesTheProjectBox) {
  ASSERT_TRUE(ShowActive(*window));
  platform::TextBox* box = window->Text1[4];
  for (const auto& [strokeMs, readAhead] : {std::pair{40, false}, {12, false}, {1, false}, {0, false}, {0, true}}) {
    SCOPED_TRACE("a key every " + std::to_string(strokeMs) + " ms" + (readAhead ? ", read ahead" : ""));
    testenv::NewKeyboardSession();
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    testenv::TypeText("Proj10)x=+y-_z!1", strokeMs, readAhead);
    EXPECT_EQ(Box(4), "Proj10)x=+y-_z!1");
  }
}

}  // namespace

namespace {

// Orders of keys a typing tool sends through the menus, a section stored:
// however soon a key follows its own release, it is a new press and acts
// in the menu it lands in, so each order runs its one item once and opens
// its one window, or closes every menu it opened.
TEST_F(MainWindowTest, KeyOrdersATypingToolSendsRunTheirMenuItemOnce) {
  QStringList opened;  // the windows the items opened, each closed once up
  const auto opener = [&](const QString& name) {
    return [&opened, name](QWidget* owner) {
      opened << name;
      QDialog up(owner);
      up.setWindowTitle(name);
      up.exec();
    };
  };
  const char* const designs[5] = {"Z purlin", "steep roof", "eaves beam", "side rail", "floor beam"};
  for (int type = 0; type < 5; ++type) frmMain::RegisterDesignWindow(type, opener(designs[type]));
  frmMain::RegisterPreview(opener("print preview"));
  window = std::make_unique<frmMain>();
  ASSERT_TRUE(ShowActive(*window));
  AddSections({Section("1", kProductPurlin, 6)});
  testenv::ItemsRun run(window->menuBar());
  int closed = 0;
  testenv::ModalDriver close(testenv::CloseAndCount(closed));
  struct Order {
    QStringList keys;
    QStringList items;  // run, in order
    QStringList windows;
  };
  const QString steep = QString::fromUtf8("Z &Purlin (Roof Slope >25\xC2\xB0)");
  const Order orders[] = {
      {{"alt+p", "p"}, {"&Print Project"}, {"print preview"}},
      // Alt alone lends the bar the keys: P opens Project, the next P prints.
      {{"alt", "p", "p"}, {"&Print Project"}, {"print preview"}},
      // Help, back to Section, back to Project, down to Open Project.
      {{"alt+h", "Left", "Left", "Down", "Return"}, {"&Open Project"}, {"file window: Open Project"}},
      // Project on to Section, into Add Section, down twice.
      {{"alt+p", "Right", "Right", "Down", "Down", "Return"}, {"&Eaves Beam"}, {"eaves beam"}},
      {{"alt+s", "Down", "Up", "Right", "Down", "Return"}, {steep}, {"steep roof"}},
      // Add Section, Section and the bar each let go by one Escape.
      {{"alt+s", "a", "Escape", "Escape", "Escape"}, {}, {}},
  };
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    for (const Order& order : orders) {
      SCOPED_TRACE(order.keys.join(' ').toStdString() + ", a key every " + std::to_string(strokeMs) + " ms" +
                   (readAhead ? ", read ahead" : ""));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
      window->Text1[1]->setFocus(Qt::TabFocusReason);
      // The tool is run a while after the last keys.
      testenv::KeyClock() += 1000;
      testenv::ToolKeys(order.keys, strokeMs, readAhead);
      ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
      EXPECT_EQ(closed, opened.size());
      for (const platform::FileDialogRequest& request : ui.fileRequests)
        opened << QString::fromStdString("file window: " + request.title);
      EXPECT_EQ(run.items, order.items);
      EXPECT_EQ(opened, order.windows);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_TRUE(window->isVisible());
      EXPECT_TRUE(ui.shown.empty());
      EXPECT_EQ(SectionCount(), 1);
      EXPECT_EQ(ProjectDirty, 0);
      EXPECT_EQ(Box(1), "");
      if (!QApplication::activePopupWidget()) {
        // The desktop gives the window back the keys once a window closes;
        // the offscreen one leaves that to the program.
        if (!QApplication::activeWindow()) window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
        // The keys are back in the box they came from, not left with the bar.
        EXPECT_EQ(QApplication::focusWidget(), window->Text1[1]);
      }
      // Whatever a faulty build left open or typed is undone, so no case
      // spoils the next.
      for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
      if (!QApplication::activeWindow()) window->activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
      window->Text1[1]->setText("");
      ProjectDirty = 0;
      run.items.clear();
      opened.clear();
      ui.Clear();
      closed = 0;
    }
  }
}

}  // namespace

namespace {

// Keys a typing tool sends after the key that opens a window, before the
// desktop has given that window the keys (X sends them to the project
// window beneath): they reach the new window in the order typed, at every
// pace. Section > Add Section > Z Purlin and "X7": its Sheet No. reads
// X7; Return on the Z Purlin button, then Tab Tab: the keys are two boxes
// on; Project > Open and "px": the file window's name reads px. Nothing
// acts in the project window or its menus.
TEST_F(MainWindowTest, KeysTypedAheadOfAWindowReachIt) {
  // The Z purlin window as the design windows are: Sheet No., Description
  // and Selected Section, each a box of the program's.
  std::array<platform::TextBox*, 3> boxes{};
  int opened = 0;
  frmMain::RegisterDesignWindow(0, [&](QWidget* owner) {
    ++opened;
    QDialog purlin(owner);
    auto* layout = new QVBoxLayout(&purlin);
    for (platform::TextBox*& box : boxes) {
      box = new platform::TextBox(&purlin);
      layout->addWidget(box);
    }
    boxes[0]->setFocus(Qt::TabFocusReason);
    purlin.exec();
    boxes = {};
  });
  window = std::make_unique<frmMain>();
  platform::QtUiServices desktop;
  testenv::UseDesktop real(desktop);
  ASSERT_TRUE(ShowActive(*window));
  testenv::ItemsRun run(window->menuBar());
  struct Order {
    QStringList keys;
    bool onButton;      // the Z Purlin button has the keys (else Job No.)
    const char* reads;  // Sheet No., or the file window's name
    int focus;          // the box of the Z purlin window with the keys at the end
    QStringList items;  // the menu items run
  };
  const Order orders[] = {
      {{"alt+s", "a", "z", "X", "7"}, false, "X7", 0, {"&Z Purlin (Roof Slope <=25\xC2\xB0)"}},
      {{"Return", "Tab", "Tab"}, true, "", 2, {}},
      {{"alt+p", "o", "p", "x"}, false, "px", -1, {"&Open Project"}},
  };
  for (const Order& order : orders) {
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(order.keys.join(' ').toStdString() + testenv::PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      ASSERT_TRUE(ShowActive(*window));
      if (order.onButton) window->SSCommand2[0]->setFocus(Qt::TabFocusReason);
      else window->Text1[1]->setFocus(Qt::TabFocusReason);
      run.items.clear();
      opened = 0;
      QString reads;
      int focus = -1;
      testenv::ToolKeysAhead(window.get(), order.keys, strokeMs, readAhead, [&](QWidget* up) {
        ASSERT_TRUE(up);
        if (auto* files = qobject_cast<QFileDialog*>(up)) {
          reads = testenv::FileNameBox(files)->text();
        } else if (boxes[0]) {
          reads = boxes[0]->text();
          for (int i = 0; i < 3; ++i)
            if (QApplication::focusWidget() == boxes[i]) focus = i;
        }
        static_cast<QDialog*>(up)->reject();
      });
      EXPECT_EQ(reads, order.reads);
      EXPECT_EQ(focus, order.focus);
      EXPECT_EQ(opened, order.focus >= 0 ? 1 : 0);
      EXPECT_EQ(QString(run.items.join('|')), QString::fromUtf8(order.items.join('|').toUtf8()));
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(Box(1), "");
      for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
    }
  }
}

}  // namespace
