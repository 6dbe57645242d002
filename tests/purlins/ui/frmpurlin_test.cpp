#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <algorithm>
#include <filesystem>

#include "purlins/purlincalc.h"
#include "purlins/roofsnow.h"
#include "purlins/ui/frmPurlin.h"
#include "purlins/ui/registerwindows.h"
#include "purlins/ui/snowloadframe.h"
#include "purlins/ui/udlhandover.h"
#include "shell/frmLoadFactors.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace modMain;
using namespace purlintest;
using purlins::frmPurlin;

class PurlinWindowTest : public WindowTest {
 protected:
  // A shown, active window, ready for the keyboard.
  std::unique_ptr<frmPurlin> Open() {
    auto w = std::make_unique<frmPurlin>();
    EXPECT_TRUE(ShowActive(*w));
    return w;
  }
  // Types into input box i and leaves it for the sheet number.
  static void Enter(frmPurlin& w, int i, const QString& text) { TypeAndLeave(w.Text1[i], text, w.Text2[0]); }
};

TEST_F(PurlinWindowTest, OpensWithThePreferencesAndTheLightestPassChosen) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Purlex Z Purlin Design");
  const QStringList texts = {w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text(),
                             w->Text1[4]->text(), w->Text1[5]->text(), w->Text1[6]->text(), w->Text1[7]->text()};
  EXPECT_EQ(texts, QStringList({"6.000", "1.500", "10.00", "180", "0.130", "0.150", "0.600", "0.000"}));
  EXPECT_EQ(w->cboSystem->currentText(), "Sleeved");
  EXPECT_EQ(w->cboSags->currentText(), "1");
  EXPECT_EQ(w->lblStruts->text(), "Sag Rods");
  EXPECT_EQ(w->Frame1->Shape(), purlins::FlatMonopitch);
  EXPECT_EQ(w->Text2[4]->text().toStdString(), TodayText());
  EXPECT_TRUE(w->Text2[0]->text().isEmpty());
  EXPECT_FALSE(w->SSPanel4->isVisible());
  EXPECT_FALSE(w->lblLoadFact->isVisible());
  EXPECT_EQ(w->FormLoading, 0);
  EXPECT_EQ(w->EntryChanged, 0);

  // The lightest passing section is proposed, marked and named.
  const std::int16_t lightest = purlins::FindLightestPass();
  ASSERT_GT(lightest, 0);
  EXPECT_EQ(w->OptimumRow, lightest);
  EXPECT_EQ(w->SelectedRow, lightest);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[lightest].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->Row(), lightest);
  EXPECT_EQ(w->MSFlexGrid1->Col(), 0);
  EXPECT_EQ(w->MSFlexGrid1->ColSel(), 9);
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " Sections");
  for (int row = 1; row < w->MSFlexGrid1->Rows(); ++row) {
    const QString verdict = w->MSFlexGrid1->TextMatrix(row, 9);
    if (row == lightest) {
      EXPECT_EQ(verdict, "OPTIMUM");
      EXPECT_EQ(VerdictColour(w->MSFlexGrid1, row), QColor(196, 196, 255));
    } else if (SectionResults[row].Pass != 0) {
      EXPECT_EQ(verdict, "PASS") << row;
      EXPECT_EQ(VerdictColour(w->MSFlexGrid1, row), QColor(0, 255, 0));
    } else {
      EXPECT_EQ(verdict, "FAIL") << row;
      EXPECT_EQ(VerdictColour(w->MSFlexGrid1, row), QColor(255, 0, 0));
    }
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 0).toStdString(), ZSections[row].SectionName);
  }
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 7), "Factored Weight (kNx1.40)");
  testenv::Grab(w.get(), "frmPurlin_open");
}

TEST_F(PurlinWindowTest, PreferencesOutsideTheBoundsAreHeldAtOnce) {
  Preferences[PrefPurlinSpan] = 12;
  Preferences[PrefPurlinCentres] = 0.1f;
  Preferences[PrefPurlinSlopeShallow] = 30;
  Preferences[PrefPurlinDead] = -1;
  Preferences[PrefPurlinService] = 10;
  auto w = Open();
  EXPECT_EQ(w->Text1[0]->text(), "9.500");
  EXPECT_EQ(w->Text1[1]->text(), "0.500");
  EXPECT_EQ(w->Text1[2]->text(), "25.00");
  EXPECT_EQ(w->Text1[4]->text(), "0.000");
  EXPECT_EQ(w->Text1[5]->text(), "9.990");
}

TEST_F(PurlinWindowTest, LeavingABoxReformatsAndHoldsItToItsBounds) {
  auto w = Open();
  struct Case {
    int box;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {0, "12", "9.500"},   {0, "2", "3.000"},    {0, "abc", "3.000"},  {0, "9.5", "9.500"},
      {0, "9.5004", "9.500"}, {0, "2.9996", "3.000"}, {0, "7.25m", "7.250"}, {1, "3", "2.500"},
      {1, "0.4", "0.500"},  {2, "30", "25.00"},   {2, "-5", "0.00"},    {3, "950", "950"},
      {3, "1000", "999"},   {3, "100", "180"},    {3, "999.4", "999"},  {4, "-1", "0.000"},
      {4, "12", "9.990"},   {5, ".25", "0.250"},  {6, "9.9951", "9.990"}, {7, "0.5", "0.500"},
  };
  for (const Case& c : cases) {
    Enter(*w, c.box, c.typed);
    EXPECT_EQ(w->Text1[c.box]->text(), c.shown) << "box " << c.box << " typed " << c.typed;
  }
  TypeAndLeave(w->Frame1->Text3, "95", w->Text2[0]);
  EXPECT_EQ(w->Frame1->Text3->text(), "89.00");
  TypeAndLeave(w->Frame1->Text3, "0", w->Text2[0]);
  EXPECT_EQ(w->Frame1->Text3->text(), "1.00");
}

// "7,5" would read as 7: a decimal comma is refused on leaving the box,
// the box keeps its last value and the design is not run again.
TEST_F(PurlinWindowTest, ADecimalCommaIsRefusedAndTheLastValueKept) {
  auto w = Open();
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  struct Case {
    int box;
    std::string typed;
    const char* kept;
    const char* message;
  };
  const Case cases[] = {
      {0, "7,5", "6.000", "Use a decimal point in Purlin Span: 7.5, not 7,5."},
      {1, "1,8", "1.500", "Use a decimal point in Purlin Centres: 1.8, not 1,8."},
      {4, "0,15", "0.130", "Use a decimal point in Dead Load: 0.15, not 0,15."},
      {6, "0,6 kN", "0.600", "Use a decimal point in Imposed Load: 0.6 kN, not 0,6 kN."},
      {7, std::string(400, '7'), "0.000", "The number in Wind Uplift is too large."},
      // A number split by a comma and a blank, or by a second point.
      {7, "7, 5", "0.000", "Enter a number in Wind Uplift: 7, 5 is not one."},
      {6, "0, 7", "0.600", "Enter a number in Imposed Load: 0, 7 is not one."},
      {0, "1.5.5", "6.000", "Enter a number in Purlin Span: 1.5.5 is not one."},
      // Or by a combining mark with no letter to sit on.
      {0, "7\u20DD5", "6.000", "Enter a number in Purlin Span: 7\u20DD5 is not one."},
      {0, "1\u03055", "6.000", "Enter a number in Purlin Span: 1\u03055 is not one."},
      {0, "1\u0301000", "6.000", "Enter a number in Purlin Span: 1\u0301000 is not one."},
  };
  for (const Case& c : cases) {
    ui.Clear();
    runs.clear();
    Enter(*w, c.box, QString::fromStdString(c.typed));
    EXPECT_EQ(w->Text1[c.box]->text(), c.kept) << c.typed;
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(ui.shown[0].style, platform::OKOnly | platform::Exclamation);
    EXPECT_EQ(runs.count(), 0) << c.typed;
    EXPECT_EQ(w->EntryChanged, 0);
  }
  // A refused value is not the last value: the one before it comes back.
  Enter(*w, 0, "7.5m");
  EXPECT_EQ(w->Text1[0]->text(), "7.500");
  ui.Clear();
  Enter(*w, 0, "8,25");
  EXPECT_EQ(w->Text1[0]->text(), "7.500");
  EXPECT_EQ(ui.shown.size(), 1u);
  // Other trailing text keeps the leading-number rule, without a word.
  ui.Clear();
  runs.clear();
  for (auto [typed, shown] : {std::pair{"7.5m", "7.500"}, std::pair{"8, about", "8.000"}, std::pair{"6.25,", "6.250"}}) {
    Enter(*w, 0, typed);
    EXPECT_EQ(w->Text1[0]->text(), shown) << typed;
  }
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(runs.count(), 3);
}

// OK with a refused entry still in its box stores nothing.
TEST_F(PurlinWindowTest, OkWithADecimalCommaPendingStoresNothing) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "S1", w->Text1[4]);
  QTest::keyClicks(w->Text1[4], "0,15");
  // Alt+O: the focus stays in the box.
  QTest::keyClick(w->Text1[4], Qt::Key_O, Qt::AltModifier);
  QTest::qWait(300);  // a mnemonic presses its button visibly first
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Use a decimal point in Dead Load: 0.15, not 0,15.");
  EXPECT_EQ(w->Text1[4]->text(), "0.130");
  EXPECT_EQ(SectionCount(), 0);
  EXPECT_TRUE(w->isVisible());
}

// Load Factors by its key with a refused entry still in its box: the
// refusal alone is said, the dialog does not open, the box keeps its value.
TEST_F(PurlinWindowTest, LoadFactorsWithADecimalCommaPendingOpensNothing) {
  auto w = Open();
  int opened = 0;
  ModalDriver driver([&](QWidget* modal) {
    if (modal == w.get()) return false;
    ++opened;
    static_cast<QDialog*>(modal)->reject();
    return true;
  });
  TypeAndLeave(w->Text2[0], "S1", w->Text1[4]);
  ui.Clear();
  QTest::keyClicks(w->Text1[4], "0,15");
  QTest::keyClick(w->Text1[4], Qt::Key_F, Qt::AltModifier);
  QTest::qWait(300);  // a mnemonic presses its button visibly first
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Use a decimal point in Dead Load: 0.15, not 0,15.");
  EXPECT_EQ(w->Text1[4]->text(), "0.130");
  EXPECT_EQ(opened, 0);
}

// A typed value held to a bound is said once, with the value it was held to.
TEST_F(PurlinWindowTest, AValueHeldToItsBoundIsSaidOnce) {
  auto w = Open();
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  Enter(*w, 7, "1e3");
  EXPECT_EQ(w->Text1[7]->text(), "9.990");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Enter the wind uplift.\nWind Uplift was held to 9.990: it takes values from 0 to 9.99.");
  EXPECT_EQ(ui.shown[0].style, platform::OKOnly | platform::Exclamation);
  EXPECT_EQ(runs.count(), 1);
  // Passing through the box again, and OK, say nothing more.
  TypeAndLeave(w->Text1[7], "", w->Text2[0]);
  ui.Clear();
  Enter(*w, 7, "1e3");
  ui.Clear();
  w->Text1[7]->setFocus(Qt::TabFocusReason);
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  w->SSCommand1[1]->click();
  for (const auto& shown : ui.shown) EXPECT_EQ(shown.prompt.find("held"), std::string::npos) << shown.prompt;

  struct Case {
    int box;
    const char* typed;
    const char* shown;
    const char* message;  // empty: nothing said
  };
  const Case cases[] = {
      {0, "12", "9.500", "Enter a span from 3 to 9.5 m.\nPurlin Span was held to 9.500: it takes values from 3 to 9.5."},
      {1, "0.4", "0.500", "Enter purlin centres from 0.5 to 2.5 m.\nPurlin Centres was held to 0.500: it takes values from 0.5 to 2.5."},
      {0, "9.5004", "9.500", ""},  // a value on a bound is inside it
      {4, "0.2", "0.200", ""},
  };
  for (const Case& c : cases) {
    ui.Clear();
    Enter(*w, c.box, c.typed);
    EXPECT_EQ(w->Text1[c.box]->text(), c.shown) << c.typed;
    if (*c.message) {
      ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
      EXPECT_EQ(ui.shown[0].prompt, c.message);
    } else {
      EXPECT_TRUE(ui.shown.empty()) << c.typed;
    }
  }
}

TEST_F(PurlinWindowTest, SheetBoxesTakeNoMoreThanTheirFields) {
  auto w = Open();
  const struct {
    platform::TextBox* box;
    int width;
  } cases[] = {{w->Text2[0], 10}, {w->Text2[1], 50}, {w->Text2[4], 10}};
  for (const auto& c : cases) {
    c.box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(c.box, QString(c.width + 20, QChar('x')));
    EXPECT_EQ(c.box->text(), QString(c.width, QChar('x'))) << c.box->objectName().toStdString();
  }
}

TEST_F(PurlinWindowTest, EachInputChangeRedesignsExactlyOnce) {
  auto w = Open();
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);

  // Leaving a box the user did not change runs nothing, even first thing.
  w->Text1[1]->setFocus(Qt::TabFocusReason);
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(runs.count(), 0);

  // The span proposes sag rods (a list change of its own) and runs once.
  Enter(*w, 0, "8");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->cboSags->currentIndex(), 2);
  Enter(*w, 0, "4");
  EXPECT_EQ(runs.count(), 2);
  EXPECT_EQ(w->cboSags->currentIndex(), 0);

  // The slope also checks the snow load and the sag rods: still one run.
  Enter(*w, 2, "15");
  EXPECT_EQ(runs.count(), 3);
  Enter(*w, 4, "0.2");
  EXPECT_EQ(runs.count(), 4);
  // Typing the same value again is a change the user made.
  Enter(*w, 4, "0.2");
  EXPECT_EQ(runs.count(), 5);

  PickEntry(w->cboSystem, 1);
  EXPECT_EQ(runs.count(), 6);
  // Each step through a list by keyboard is a choice of its own.
  QTest::keyClick(w->cboSystem, Qt::Key_Up);
  EXPECT_EQ(w->cboSystem->currentIndex(), 0);
  EXPECT_EQ(runs.count(), 7);
  PickEntry(w->cboSystem, 1);
  runs.clear();
  PickEntry(w->cboSags, 2);
  EXPECT_EQ(runs.count(), 1);
  w->Frame1->Option1[1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Frame1->Option1[1], Qt::Key_Space);
  EXPECT_EQ(w->Frame1->Shape(), purlins::Pitched);
  EXPECT_EQ(runs.count(), 2);

  // Every run leaves the lightest pass chosen.
  EXPECT_EQ(w->SelectedRow, purlins::FindLightestPass());
}

TEST_F(PurlinWindowTest, ALongSpanKeepsAtLeastOneSagRod) {
  auto w = Open();
  Enter(*w, 0, "7.5");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  PickEntry(w->cboSags, 0);
  EXPECT_EQ(w->cboSags->currentText(), "1");
  EXPECT_EQ(runs.count(), 1);
  PickEntry(w->cboSystem, 3);
  EXPECT_EQ(w->lblStruts->text(), "Braces");
  EXPECT_EQ(w->cboSags->accessibleName(), "Braces");
}

TEST_F(PurlinWindowTest, AFailingRowCannotBeChosenAndAPassingOneCan) {
  auto w = Open();
  const int chosen = w->SelectedRow;
  const std::vector<int> failing = RowsWhere(false);
  ASSERT_FALSE(failing.empty());
  ClickCell(w->MSFlexGrid1, failing.front(), 3);
  EXPECT_EQ(w->SelectedRow, chosen);
  EXPECT_EQ(w->MSFlexGrid1->Row(), chosen);
  EXPECT_EQ(w->MSFlexGrid1->ColSel(), 9);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[chosen].SectionName);

  // A heavier passing section may be chosen; the next run proposes the
  // lightest again.
  const std::vector<int> passing = RowsWhere(true);
  const int heavier = passing.back() == chosen ? passing.front() : passing.back();
  ClickCell(w->MSFlexGrid1, heavier, 5);
  EXPECT_EQ(w->SelectedRow, heavier);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[heavier].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->Col(), 0);
  EXPECT_EQ(w->MSFlexGrid1->ColSel(), 9);
  Enter(*w, 5, "0.16");
  EXPECT_EQ(w->SelectedRow, purlins::FindLightestPass());

  // By keyboard: moving onto a failing row puts the choice back.
  w->MSFlexGrid1->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(w->MSFlexGrid1, i < 30 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(w->MSFlexGrid1->Row(), w->SelectedRow);
    ASSERT_NE(SectionResults[w->SelectedRow].Pass, 0);
    ASSERT_EQ(w->Text2[2]->text().toStdString(), ZSections[w->SelectedRow].SectionName);
  }
}

TEST_F(PurlinWindowTest, HeavyEndBayListsLighterSectionsAndNeverKeepsAStaleOne) {
  auto w = Open();
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  EXPECT_TRUE(w->SSPanel4->isVisible());
  EXPECT_TRUE(w->lblInnerSection->isVisible());
  EXPECT_TRUE(w->Text2[3]->isVisible());

  // Choose the heaviest passing section that has lighter ones of its depth.
  int main = 0;
  for (int row : RowsWhere(true)) {
    const auto cands = purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, row);
    if (!cands.empty()) main = row;
  }
  ASSERT_GT(main, 0);
  ClickCell(w->MSFlexGrid1, main, 0);
  ASSERT_EQ(w->SelectedRow, main);
  const auto cands = purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, main);
  ASSERT_EQ(w->MSFlexGrid2->Rows(), static_cast<int>(cands.size()) + 1);
  EXPECT_TRUE(w->MSFlexGrid2->isVisible());
  EXPECT_EQ(w->InnerRow, 1);
  EXPECT_EQ(w->Text2[3]->text().toStdString(), ZSections[cands[0].Row].SectionName);
  if (cands.size() > 1) {
    ClickCell(w->MSFlexGrid2, 2, 3);
    EXPECT_EQ(w->InnerRow, 2);
    EXPECT_EQ(w->Text2[3]->text().toStdString(), ZSections[cands[1].Row].SectionName);
  }
  testenv::Grab(w.get(), "frmPurlin_heavy_end_bay");

  // A run chooses the lightest main section again, and with it its own
  // inner section or none.
  Enter(*w, 4, "0.14");
  const std::int16_t lightest = purlins::FindLightestPass();
  ASSERT_EQ(w->SelectedRow, lightest);
  const auto now = purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, lightest);
  if (now.empty()) {
    EXPECT_TRUE(w->Text2[3]->text().isEmpty());
    EXPECT_EQ(w->InnerRow, 0);
    EXPECT_FALSE(w->MSFlexGrid2->isVisible());
  } else {
    EXPECT_EQ(w->Text2[3]->text().toStdString(), ZSections[now[0].Row].SectionName);
    EXPECT_EQ(w->InnerRow, 1);
  }

  // Another system drops the lighter section from the record.
  PickEntry(w->cboSystem, purlins::Sleeved);
  EXPECT_FALSE(w->SSPanel4->isVisible());
  EXPECT_TRUE(w->Text2[3]->text().isEmpty());
  w->AssignParameters();
  EXPECT_TRUE(CurrentSection.InnerSection.IsBlank());
  for (int slot = 28; slot <= 31; ++slot) EXPECT_EQ(CurrentSection.Params[slot], 0.0f) << slot;
}

TEST_F(PurlinWindowTest, HeavyEndBayWithoutALighterSectionIsRefused) {
  auto w = Open();
  // Without loads the lightest section of all passes, and nothing of its
  // depth is lighter.
  for (int i : {4, 5, 6}) Enter(*w, i, "0");
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  ASSERT_GT(w->SelectedRow, 0);
  ASSERT_TRUE(purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, w->SelectedRow).empty());
  EXPECT_TRUE(w->Text2[3]->text().isEmpty());
  EXPECT_FALSE(w->MSFlexGrid2->isVisible());
  w->Text2[0]->setText("7");
  w->SSCommand1[1]->click();
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().prompt, "Heavy End Bay - Please select the lighter section for the inner bay");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(SectionCount(), 0);
}

TEST_F(PurlinWindowTest, OkRefusesWithItsMessagesAndTheWindowStays) {
  frmMain::RegisterPreview([](QWidget*) {});
  auto w = Open();
  w->SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Please enter a sheet number");
  EXPECT_EQ(ui.shown[0].style, platform::OKOnly);
  EXPECT_EQ(ui.shown[0].title, "");
  EXPECT_TRUE(w->isVisible());

  // Nothing passes: the grid goes, nothing is named, the sheet number stays.
  TypeAndLeave(w->Text2[0], "12", w->Text2[1]);
  Enter(*w, 0, "9.5");
  Enter(*w, 4, "9.99");
  ASSERT_EQ(w->OptimumRow, 0);
  EXPECT_FALSE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " NO SUITABLE SECTIONS AVAILABLE");
  EXPECT_TRUE(w->Text2[2]->text().isEmpty());
  EXPECT_EQ(w->Text2[0]->text(), "12");
  EXPECT_EQ(w->SelectedRow, 0);
  testenv::Grab(w.get(), "frmPurlin_no_section");
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
  w->SSCommand1[0]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
  EXPECT_TRUE(ReportKind.empty());

  // Back to a design that passes: the grid returns with its caption.
  Enter(*w, 4, "0.13");
  Enter(*w, 0, "6");
  EXPECT_TRUE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " Sections");
  EXPECT_FALSE(w->Text2[2]->text().isEmpty());

  // A chosen row that does not pass is never stored.
  w->SelectedRow = static_cast<std::int16_t>(RowsWhere(false).front());
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "Section failed");
  EXPECT_EQ(SectionCount(), 0);
  EXPECT_EQ(ProjectDirty, 0);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(PurlinWindowTest, OkAddsTheSectionSortedAndMarksTheProject) {
  for (const char* sheet : {"1", "3"}) {
    SectionRecord r;
    r.SheetNo = sheet;
    r.Product = kProductEaves;
    ProjectSections.push_back(r);
  }
  auto w = Open();
  TypeAndLeave(w->Text2[0], "  2  ", w->Text2[1]);
  TypeAndLeave(w->Text2[1], "Roof, grid A-B", w->Text2[0]);
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->SSCommand1[1]->click();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(runs.count(), 0);
  ASSERT_EQ(SectionCount(), 3);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "1");
  EXPECT_EQ(ProjectSections[2].SheetNo.Trimmed(), "2");
  EXPECT_EQ(ProjectSections[3].SheetNo.Trimmed(), "3");
  EXPECT_EQ(ProjectSections[2].Product.Trimmed(), kProductPurlin);
  EXPECT_EQ(ProjectSections[2].Description.Trimmed(), "Roof, grid A-B");
  EXPECT_EQ(ProjectSections[2].SectionName.Trimmed(), ZSections[purlins::FindLightestPass()].SectionName);
  EXPECT_EQ(ProjectDirty, -1);
}

TEST_F(PurlinWindowTest, ALongSheetNumberIsStoredCut) {
  auto w = Open();
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(w->Text2[0], "ABCDEFGHIJKLM");
  w->SSCommand1[1]->click();
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].SheetNo.Get(), "ABCDEFGHIJ");
}

// A stored section heavier than the lightest pass, with every input set.
SectionRecord StoredPurlin(const std::string& sheet) {
  SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Edited line";
  r.Product = kProductPurlin;
  r.SectionName = "Z30525";
  r.RevisionDate = "01/02/2024";
  auto& p = r.Params;
  p[1] = 7.2f;
  p[2] = 1.2f;
  p[10] = 1;  // Butted
  p[11] = 12;
  p[12] = 200;
  p[13] = 2;
  p[14] = 0.2f;
  p[15] = 0.1f;
  p[16] = 0.75f;
  p[17] = 0.5f;
  p[32] = 1;  // Pitched
  p[33] = 30;
  return r;
}

TEST_F(PurlinWindowTest, EditReplacesTheEntryThroughTheProjectWindow) {
  purlins::RegisterPurlinWindows();
  frmMain& main = Project();
  for (const SectionRecord& r : {StoredPurlin("10"), StoredPurlin("20"), StoredPurlin("30")})
    ProjectSections.push_back(r);
  ProjectSections[2].Description = "Second";
  main.DisplaySections();
  main.MSFlexGrid1->SetRow(2);

  QStringList seen;
  {  // the driver stops with its block, so it leaves the next window alone
    ModalDriver driver([&](QWidget* modal) {
      auto* w = qobject_cast<frmPurlin*>(modal);
      if (!w) return false;
      seen = {w->Text2[0]->text(), w->Text2[1]->text(), w->Text2[4]->text(), w->Text1[0]->text(),
              w->Text1[1]->text(), w->cboSystem->currentText(), w->Text1[2]->text(), w->Text1[3]->text(),
              w->cboSags->currentText(), w->Text1[4]->text(), w->Text1[5]->text(), w->Text1[6]->text(),
              w->Text1[7]->text(), QString::number(w->Frame1->Shape()), w->Frame1->Text3->text(),
              w->Text2[2]->text()};
      testenv::Grab(w, "frmPurlin_edit");
      w->Text2[0]->setText("25");
      w->Text2[1]->setText("Moved");
      w->SSCommand1[1]->click();
      return true;
    });
    main.SectionEdit();
    ASSERT_EQ(driver.handled, 1);
  }
  EXPECT_EQ(seen, QStringList({"20", "Second", "01/02/2024", "7.200", "1.200", "Butted", "12.00", "200", "2",
                               "0.200", "0.100", "0.750", "0.500", "1", "30.00", "Z30525"}));
  ASSERT_EQ(SectionCount(), 3);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "10");
  EXPECT_EQ(ProjectSections[2].SheetNo.Trimmed(), "25");
  EXPECT_EQ(ProjectSections[2].Description.Trimmed(), "Moved");
  EXPECT_EQ(ProjectSections[3].SheetNo.Trimmed(), "30");
  for (int i = 1; i <= 3; ++i) EXPECT_NE(ProjectSections[i].Description.Trimmed(), "Second");
  EXPECT_EQ(ProjectDirty, -1);
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(2, 0), "25");

  // Cancel leaves the project as it was.
  ProjectDirty = 0;
  main.MSFlexGrid1->SetRow(1);
  ModalDriver cancel([](QWidget* modal) {
    auto* w = qobject_cast<frmPurlin*>(modal);
    if (!w) return false;
    w->Text2[1]->setText("Not kept");
    w->SSCommand1[2]->click();
    return true;
  });
  main.SectionEdit();
  EXPECT_EQ(cancel.handled, 1);
  EXPECT_EQ(ProjectSections[1].Description.Trimmed(), "Edited line");
  EXPECT_EQ(ProjectDirty, 0);
}

TEST_F(PurlinWindowTest, AddSectionFromTheProjectWindowShowsTheNewEntry) {
  purlins::RegisterPurlinWindows();
  frmMain& main = Project();
  ModalDriver driver([](QWidget* modal) {
    auto* w = qobject_cast<frmPurlin*>(modal);
    if (!w) return false;
    w->Text2[0]->setText("5");
    w->SSCommand1[1]->click();
    return true;
  });
  main.AddSection(0);
  ASSERT_EQ(driver.handled, 1);
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_TRUE(main.MSFlexGrid1->isVisibleTo(&main));
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 0), "5");
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 3).toStdString(), kProductPurlin);
}

TEST_F(PurlinWindowTest, AStoredSectionMissingOrFailingGivesWayToTheLightestPass) {
  SectionRecord r = StoredPurlin("1");
  r.SectionName = "NOSUCH";
  ProjectSections.push_back(r);
  EditMode = 1;
  EditIndex = 1;
  int failingRow = 0;
  {
    frmPurlin w;
    EXPECT_EQ(w.SelectedRow, purlins::FindLightestPass());
    EXPECT_EQ(w.Text2[2]->text().toStdString(), ZSections[w.SelectedRow].SectionName);
    failingRow = RowsWhere(false).front();
  }
  // A stored section that now fails is not chosen: name, row and grid agree.
  ProjectSections[1].SectionName = ZSections[failingRow].SectionName;
  frmPurlin w;
  EXPECT_EQ(w.SelectedRow, purlins::FindLightestPass());
  EXPECT_EQ(w.Text2[2]->text().toStdString(), ZSections[w.SelectedRow].SectionName);
  EXPECT_EQ(w.MSFlexGrid1->Row(), w.SelectedRow);
}

TEST_F(PurlinWindowTest, EditedValuesOutsideTheBoundsAreHeldAtOnce) {
  SectionRecord r = StoredPurlin("1");
  r.Params[1] = 20;
  r.Params[10] = 9;
  r.Params[12] = 50;
  r.Params[13] = -3;
  r.Params[17] = 15;
  r.Params[33] = 120;
  ProjectSections.push_back(r);
  EditMode = 1;
  EditIndex = 1;
  frmPurlin w;
  EXPECT_EQ(w.Text1[0]->text(), "9.500");
  EXPECT_EQ(w.cboSystem->currentIndex(), 3);
  EXPECT_EQ(w.Text1[3]->text(), "180");
  // Zero sag rods on a long span are raised to one.
  EXPECT_EQ(w.cboSags->currentIndex(), 1);
  EXPECT_EQ(w.Text1[7]->text(), "9.990");
  EXPECT_EQ(w.Frame1->Text3->text(), "89.00");
}

TEST_F(PurlinWindowTest, HeavyEndBayReopensWithItsStoredSections) {
  // Store a Heavy End Bay line whose inner section is not the first choice.
  SectionRecord stored;
  {
    auto w = Open();
    PickEntry(w->cboSystem, purlins::HeavyEndBay);
    int main = 0;
    for (int row : RowsWhere(true))
      if (purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, row).size() > 1) main = row;
    ASSERT_GT(main, 0);
    ClickCell(w->MSFlexGrid1, main, 0);
    ClickCell(w->MSFlexGrid2, 2, 0);
    w->Text2[0]->setText("4");
    w->SSCommand1[1]->click();
    ASSERT_EQ(SectionCount(), 1);
    stored = ProjectSections[1];
    EXPECT_EQ(stored.SectionName.Trimmed().c_str(), w->Text2[2]->text());
    EXPECT_EQ(stored.InnerSection.Trimmed(), w->MSFlexGrid2->TextMatrix(2, 0).toStdString());
    EXPECT_NE(stored.Params[28], 0.0f);
  }
  EditMode = 1;
  EditIndex = 1;
  frmPurlin w;
  EXPECT_EQ(w.Text2[2]->text().toStdString(), stored.SectionName.Trimmed());
  EXPECT_EQ(w.Text2[3]->text().toStdString(), stored.InnerSection.Trimmed());
  EXPECT_EQ(w.InnerRow, 2);
  EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
}

TEST_F(PurlinWindowTest, EverySlotRoundTripsThroughAProjectFile) {
  auto w = Open();
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  Enter(*w, 0, "6.4");
  Enter(*w, 1, "1.25");
  Enter(*w, 2, "17.5");
  Enter(*w, 3, "250");
  Enter(*w, 4, "0.15");
  Enter(*w, 5, "0.05");
  Enter(*w, 6, "0.75");
  Enter(*w, 7, "0.45");
  w->Frame1->Option1[2]->click();
  TypeAndLeave(w->Frame1->Text3, "40", w->Text2[0]);
  int main = 0;
  for (int row : RowsWhere(true))
    if (!purlins::InnerBayCandidates(w->ReadInputs(), w->Factors, w->Design, row).empty()) main = row;
  ASSERT_GT(main, 0);
  ClickCell(w->MSFlexGrid1, main, 0);
  ASSERT_GE(w->InnerRow, 1);
  w->Text2[0]->setText("R1");
  w->Text2[1]->setText("Round trip");

  // Nothing of an earlier record leaks into this one.
  CurrentSection.Params[40] = 123;
  CurrentSection.Reserved = "left over";
  w->AssignParameters();
  const SectionRecord r = CurrentSection;
  const auto& res = SectionResults[w->SelectedRow];
  const auto& sec = ZSections[w->SelectedRow];
  const auto& inner = w->InnerBayResults[w->InnerRow];
  const float expected[35] = {0,
                              6.4f, 1.25f, sec.Depth, sec.TopFlange, sec.BottomFlange, sec.TopLip, sec.BottomLip,
                              sec.Thickness, sec.Weight, 2, 17.5f, 250, static_cast<float>(w->cboSags->currentIndex()),
                              0.15f, 0.05f, 0.75f, 0.45f, 0, -1, w->Design.FactoredDownload, w->Design.FactoredUplift,
                              w->Design.UnfactoredLoad, res.Values[7], res.Values[8], res.Values[9], res.Values[10],
                              res.Values[11], inner.DownloadCapacity, inner.UpliftCapacity, inner.ServiceLimit,
                              inner.Percent, 2, 40, res.Values[23]};
  for (int slot = 1; slot <= 34; ++slot) EXPECT_EQ(r.Params[slot], expected[slot]) << "slot " << slot;
  for (int slot = 35; slot <= 49; ++slot) EXPECT_EQ(r.Params[slot], 0.0f) << "slot " << slot;
  EXPECT_TRUE(r.Reserved.IsBlank());
  EXPECT_EQ(r.SheetNo.Trimmed(), "R1");
  EXPECT_EQ(r.Product.Trimmed(), kProductPurlin);
  EXPECT_EQ(r.SectionName.Trimmed(), sec.SectionName);
  EXPECT_EQ(r.InnerSection.Trimmed(), w->Text2[3]->text().toStdString());
  EXPECT_EQ(r.RevisionDate.Trimmed(), TodayText());

  // Saved, read back and edited: the window shows the same design and
  // writes the same record.
  const std::string path = testenv::TempDir() + "/roundtrip.pxj";
  WriteProjectFile(path, JobHeader{}, {SectionRecord{}, r});
  const ProjectFile file = ReadProjectFile(path);
  ASSERT_EQ(file.sections.size(), 2u);
  EXPECT_EQ(file.sections[1].Encode(), r.Encode());
  ProjectSections = file.sections;
  w.reset();
  EditMode = 1;
  EditIndex = 1;
  frmPurlin again;
  again.AssignParameters();
  EXPECT_EQ(CurrentSection.Encode(), r.Encode());
}

TEST_F(PurlinWindowTest, LoadFactorsShowTheWarningAndRedesign) {
  auto w = Open();
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  {
    ModalDriver driver([](QWidget* modal) {
      auto* factors = qobject_cast<frmLoadFactors*>(modal);
      if (!factors) return false;
      factors->Text1[0]->setText("1.7");
      factors->SSCommand1[0]->click();
      return true;
    });
    w->SSCommand1[4]->click();
    EXPECT_EQ(driver.handled, 1);
  }
  EXPECT_EQ(LoadFactorsModified, -1);
  EXPECT_TRUE(w->lblLoadFact->isVisible());
  EXPECT_EQ(w->lblLoadFact->text(), "WARNING Load factors modified");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_FLOAT_EQ(w->Factors.Dead, 1.7f);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 7), "Factored Weight (kNx1.70)");
  testenv::Grab(w.get(), "frmPurlin_load_factors");
  {
    ModalDriver driver([](QWidget* modal) {
      auto* factors = qobject_cast<frmLoadFactors*>(modal);
      if (!factors) return false;
      factors->SSCommand1[2]->click();  // Default
      return true;
    });
    w->SSCommand1[4]->click();
  }
  EXPECT_EQ(LoadFactorsModified, 0);
  EXPECT_FALSE(w->lblLoadFact->isVisible());
  EXPECT_EQ(runs.count(), 2);

  // A window opened after a change shows the warning at once.
  LoadFactorsModified = -1;
  frmPurlin later;
  EXPECT_FALSE(later.lblLoadFact->isHidden());
}

TEST_F(PurlinWindowTest, TheSnowLoadReplacesTheImposedLoadWhileItGoverns) {
  frmMain& main = Project();
  main.Text1[6]->setText("300");
  main.Text1[7]->setText("0.6");
  auto w = Open();
  auto expectedImposed = [&](double user) {
    purlins::RoofSnowInputs in;
    in.Altitude = 300;
    in.BasicSnowLoad = 0.6f;
    in.Slope = purlins::NumberIn(w->Text1[2]->text());
    in.Shape = w->Frame1->Shape();
    in.EavesAngle = purlins::NumberIn(w->Frame1->Text3->text());
    const auto check = purlins::CheckSnow(purlins::SnowWindow::UpTo25, purlins::RoofSnow(in), in.Slope, user, true);
    return std::make_pair(check.Critical, Fmt(*check.ImposedLoad, "0.##0"));
  };
  // Opening only marks the frame.
  ASSERT_TRUE(expectedImposed(0.6).first);
  EXPECT_EQ(w->Frame1->Caption(), "Snow Load Critical");
  EXPECT_EQ(w->Text1[6]->text(), "0.600");

  // A slope change writes the snow load into the imposed load.
  Enter(*w, 2, "12");
  EXPECT_EQ(w->Text1[6]->text(), expectedImposed(0.6).second);
  EXPECT_NE(w->Text1[6]->text(), "0.600");
  EXPECT_EQ(w->Text1[6]->palette().color(QPalette::Text), QColor(Qt::red));
  testenv::Grab(w.get(), "frmPurlin_snow_critical");

  // A larger imposed load of the user's is never lowered.
  Enter(*w, 6, "1.5");
  Enter(*w, 2, "14");
  EXPECT_EQ(w->Text1[6]->text(), "1.500");

  // Once snow no longer governs, the user's own load comes back, not the
  // snow load the check wrote.
  Enter(*w, 6, "0.5");
  Enter(*w, 2, "16");
  EXPECT_EQ(w->Text1[6]->text(), expectedImposed(0.5).second);
  main.Text1[6]->setText("0");
  main.Text1[7]->setText("0.3");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->Frame1->Option1[1]->click();
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->Frame1->Caption(), "Snow Load");
  EXPECT_EQ(w->Text1[6]->text(), "0.500");
  EXPECT_EQ(w->Text1[6]->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(PurlinWindowTest, RoofShapesShowTheirFrames) {
  auto w = Open();
  EXPECT_FALSE(w->Frame1->Frame3->isVisible());
  EXPECT_FALSE(w->Frame1->Frame4->isVisible());
  w->Frame1->Option1[1]->click();
  EXPECT_TRUE(w->Frame1->Frame3->isVisible());
  EXPECT_TRUE(w->Frame1->lblCoeffA[0]->isVisible());
  EXPECT_FALSE(w->Frame1->lblCoeffA[1]->isVisible());
  EXPECT_FALSE(w->Frame1->Frame4->isVisible());
  w->Frame1->Option1[2]->click();
  EXPECT_TRUE(w->Frame1->lblCoeffA[2]->isVisible());
  EXPECT_TRUE(w->Frame1->Frame4->isVisible());
  testenv::Grab(w.get(), "frmPurlin_curved");
  w->Frame1->Option1[0]->click();
  EXPECT_FALSE(w->Frame1->Frame3->isVisible());
  EXPECT_TRUE(w->Frame1->lblCoeffA[0]->text().isEmpty());
}

TEST_F(PurlinWindowTest, AnAdoptedUdlIsHeldToItsBoundsAndRedesigns) {
  {
    auto w = Open();
    EXPECT_FALSE(w->sscmdUDL->isEnabled());
  }
  purlins::UdlInputBlock seen;
  std::int16_t mode = 0;
  purlins::SetUdlCalculatorOpener([&](QWidget*) {
    seen = purlins::UdlInputs;
    mode = purlins::UdlMode;
    EXPECT_EQ(purlins::UdlAdopted, 0);
    purlins::UdlTargetBox->setText("12.3456");
    purlins::UdlAdopted = -1;
  });
  auto w = Open();
  ASSERT_TRUE(w->sscmdUDL->isEnabled());
  EXPECT_EQ(w->sscmdUDL->text(), "Wind UDL Calculator");
  Enter(*w, 0, "7");
  PickEntry(w->cboSags, 2);
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->sscmdUDL->click();
  EXPECT_EQ(mode, 1);
  EXPECT_FLOAT_EQ(seen.Span, 7.0f);
  EXPECT_FLOAT_EQ(seen.Centres, 1.5f);
  EXPECT_FLOAT_EQ(seen.RoofSlope, 10.0f);
  EXPECT_FLOAT_EQ(seen.DeflectionRatio, 180.0f);
  EXPECT_FLOAT_EQ(seen.SagRods, 2.0f);
  EXPECT_FLOAT_EQ(seen.SystemIndex, 0.0f);
  EXPECT_FLOAT_EQ(seen.DeadLoad, 0.13f);
  EXPECT_FLOAT_EQ(seen.ServiceLoad, 0.15f);
  EXPECT_FLOAT_EQ(seen.ImposedLoad, 0.6f);
  EXPECT_FLOAT_EQ(seen.WindUplift, 0.0f);
  EXPECT_EQ(w->Text1[7]->text(), "9.990");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->EntryChanged, 0);
  EXPECT_EQ(purlins::UdlTargetBox, nullptr);

  // Closing without adopting changes nothing.
  purlins::SetUdlCalculatorOpener([](QWidget*) {});
  w->sscmdUDL->click();
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->Text1[7]->text(), "9.990");
}

TEST_F(PurlinWindowTest, TheUdlCalculatorGetsTheSpanTheWindowHolds) {
  UdlCalculatorGetsTheSpanTheWindowHolds<frmPurlin>(ui);
}

TEST_F(PurlinWindowTest, SnowDriftPrintAndManualButtons) {
  {
    auto w = Open();
    EXPECT_FALSE(w->SSCommand1[5]->isEnabled());
    EXPECT_FALSE(w->SSCommand1[0]->isEnabled());
    EXPECT_FALSE(w->SSCommand1[3]->isEnabled());
  }
  std::string driftSheet, driftSection;
  float driftSpan = 0;
  purlins::SetSnowDriftOpener([&](QWidget*) {
    driftSheet = CurrentSection.SheetNo.Trimmed();
    driftSection = CurrentSection.SectionName.Trimmed();
    driftSpan = CurrentSection.Params[1];
  });
  std::string printed;
  frmMain::RegisterPreview([&](QWidget*) { printed = ReportKind + "|" + CurrentSection.SectionName.Trimmed(); });
  ManualPath = "/opt/purlex/manual.pdf";
  ManualPages[HeavyEndBayPage] = "7.6";
  ManualPages[SleevedPage] = "3";
  auto w = Open();
  ASSERT_TRUE(w->SSCommand1[5]->isEnabled());
  EXPECT_EQ(w->SSCommand1[5]->text(), "Snow Drift Load");
  w->Text2[0]->setText("S1");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->SSCommand1[5]->click();
  EXPECT_EQ(driftSheet, "S1");
  EXPECT_EQ(driftSection, w->Text2[2]->text().toStdString());
  EXPECT_FLOAT_EQ(driftSpan, 6.0f);
  EXPECT_EQ(runs.count(), 0);

  ASSERT_TRUE(w->SSCommand1[0]->isEnabled());
  w->SSCommand1[0]->click();
  EXPECT_EQ(printed, std::string(kProductPurlin) + "|" + w->Text2[2]->text().toStdString());

  ASSERT_TRUE(w->SSCommand1[3]->isEnabled());
  w->SSCommand1[3]->click();
  ASSERT_EQ(ui.shellRequests.size(), 1u);
  EXPECT_EQ(ui.shellRequests[0].parameters, " 3");
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  w->SSCommand1[3]->click();
  EXPECT_EQ(ui.shellRequests.back().parameters, " 8");
  EXPECT_EQ(ui.shellRequests.back().file, "/opt/purlex/manual.pdf");
}

TEST_F(PurlinWindowTest, KeyboardAndScreenReaders) {
  auto w = Open();
  // Enter moves on from boxes and lists.
  const int tabs = ui.tabsSent;
  w->Text1[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(w->Text1[0]->selectedText(), w->Text1[0]->text());
  QTest::keyClick(w->Text1[0], Qt::Key_Return);
  w->cboSystem->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->cboSystem, Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 2);
  EXPECT_TRUE(w->isVisible());

  for (auto* box : w->findChildren<platform::TextBox*>())
    EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
  for (auto* list : w->findChildren<QComboBox*>())
    EXPECT_FALSE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
  EXPECT_EQ(w->Text1[0]->accessibleName(), "Purlin Span");
  EXPECT_EQ(w->Text2[2]->accessibleName(), "Selected Section");
  EXPECT_EQ(w->MSFlexGrid1->accessibleName(), "Sections");
  EXPECT_EQ(w->MSFlexGrid1->model()->headerData(2, Qt::Horizontal).toString(), "Ultimate Capacity +kN");
  const QStringList captions = {"&Print", "&OK", "&Cancel", "&Manual", "Load &Factors"};
  const QStringList names = {"Print", "OK", "Cancel", "Manual", "Load Factors"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w->SSCommand1[i]->text(), captions[i]);
    EXPECT_EQ(w->SSCommand1[i]->accessibleName(), names[i]);
  }

  // Escape closes without storing.
  QTest::keyClick(w->Text1[1], Qt::Key_Escape);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(SectionCount(), 0);
}

// Enter on a button reached by Tab presses it, as Space does; the boxes
// and lists keep moving on with Enter (above).
TEST_F(PurlinWindowTest, EnterOnAFocusedButtonPressesIt) {
  int opened = 0;
  purlins::SetUdlCalculatorOpener([&](QWidget*) { ++opened; });
  auto w = Open();
  const QStringList path = TabUntil(w->Text1[7], w->sscmdUDL);
  ASSERT_EQ(QApplication::focusWidget(), w->sscmdUDL) << path.join(" ").toStdString();
  QTest::keyClick(w->sscmdUDL, Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  QTest::keyClick(w->sscmdUDL, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(ui.shown.empty());

  // OK, reached by Tab: Enter stores the section and closes the window.
  TypeAndLeave(w->Text2[0], "E1", w->Text2[1]);
  ASSERT_EQ(TabUntil(w->Text2[0], w->SSCommand1[1]).isEmpty(), false);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]);
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Return);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(SectionCount(), 1);
}

// Return held in the box before the loading frame's buttons presses none
// of them; a new Enter on the button it reached presses that one.
TEST_F(PurlinWindowTest, AHeldKeyAnswersNothingInTheWindowsItOpens) { AHeldKeyAnswersNothingInTheWindowsItOpens<frmPurlin>(); }

TEST_F(PurlinWindowTest, AHeldEnterPressesNoButtonItRunsOnto) { HeldEnterBeforeAButtonOpensNothing<frmPurlin>(); }

TEST_F(PurlinWindowTest, AKeyDuringAHeldClickCarriesOutNothingRefused) {
  AKeyDuringAHeldClickCarriesOutNothingRefused<frmPurlin>();
}

TEST_F(PurlinWindowTest, AKeyHeldToAnswerAMessageLeavesTheWindowAlone) {
  AKeyHeldToAnswerAMessageLeavesTheWindowAlone<frmPurlin>();
}

// A list of the window opened by a click, by F4 or by Alt+Down: Escape
// held 1.5 s closes the list and leaves the window with what was typed;
// Return held on the entry below chooses it once, presses nothing and
// moves nowhere; Down held moves through the list.
TEST_F(PurlinWindowTest, AKeyHeldInAListLeavesTheWindowAlone) {
  const std::pair<const char*, std::function<void(QComboBox*)>> openings[] = {
      {"a click", [](QComboBox* list) { DesktopClick(list); }},
      {"F4", [](QComboBox*) { testenv::TapKey(Qt::Key_F4); }},
      {"Alt+Down", [](QComboBox*) { testenv::TapKey(Qt::Key_Down, Qt::AltModifier); }},
  };
  for (QComboBox* frmPurlin::*which : {&frmPurlin::cboSystem, &frmPurlin::cboSags}) {
    for (const auto& [how, open] : openings) {
      for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
        // A window of its own for each case: one a faulty build closed
        // spoils no other.
        auto w = Open();
        QComboBox* list = (*w).*which;
        SCOPED_TRACE(list->objectName().toStdString() + " opened by " + how + ", " + testenv::RepeatsName(repeats));
        TypeAndLeave(w->Text2[0], "S1", w->Text2[1]);
        TypeAndLeave(w->Text2[1], "Roof", w->Text2[0]);
        Enter(*w, 0, "7.25");
        const int start = list->currentIndex();
        ASSERT_LT(start + 2, list->count());
        int chosen = 0;
        QObject::connect(list, &QComboBox::activated, [&] { ++chosen; });
        auto openList = [&] {
          list->setFocus(Qt::TabFocusReason);
          open(list);
          return QTest::qWaitFor([&] { return list->view()->isVisible(); }, 2000);
        };
        const int tabs = ui.tabsSent;
        ASSERT_TRUE(openList());
        testenv::HoldKey(Qt::Key_Escape, 1500, repeats);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_TRUE(w->isVisible());
        if (!w->isVisible()) continue;
        EXPECT_EQ(list->currentIndex(), start);
        EXPECT_EQ(w->Text2[0]->text(), "S1");
        EXPECT_EQ(w->Text2[1]->text(), "Roof");
        EXPECT_EQ(w->Text1[0]->text(), "7.250");

        ASSERT_TRUE(openList());
        testenv::TapKey(Qt::Key_Down);
        testenv::HoldKey(Qt::Key_Return, 1500, repeats);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_TRUE(w->isVisible());
        if (!w->isVisible()) continue;
        EXPECT_EQ(list->currentIndex(), start + 1);
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(ui.tabsSent, tabs);
        EXPECT_EQ(SectionCount(), 0);

        ASSERT_TRUE(openList());
        testenv::HoldKey(Qt::Key_Down, 1000, repeats);
        testenv::TapKey(Qt::Key_Return);
        EXPECT_EQ(list->currentIndex(), list->count() - 1);
        EXPECT_TRUE(w->isVisible());
      }
    }
  }
}

TEST_F(PurlinWindowTest, OneClickOpensTheUdlCalculatorOnTheHeldSpan) {
  OneClickOpensTheUdlCalculatorOnTheHeldSpan<frmPurlin>();
}

// One mouse click on a command while a span beyond its bounds is being
// typed: the press ends the entry with the window's one message, and the
// command is carried out on the held span once the message is answered,
// by Enter or by a click on its OK. Held through the message and let go
// off the button, the click is cancelled. A refused entry stops the
// command with its message.
TEST_F(PurlinWindowTest, OneClickCarriesOutTheCommandThatEndedAHeldEntry) {
  testenv::LiveDesktop desktop;
  UseDesktop use(desktop);
  int drift = 0, printed = 0, factors = 0;
  float span = 0;
  purlins::SetSnowDriftOpener([&](QWidget*) {
    ++drift;
    span = CurrentSection.Params[1];
  });
  frmMain::RegisterPreview([&](QWidget*) {
    ++printed;
    span = CurrentSection.Params[1];
  });
  ModalDriver driver([&](QWidget* modal) {
    auto* dialog = qobject_cast<frmLoadFactors*>(modal);
    if (!dialog) return false;
    ++factors;
    dialog->reject();
    return true;
  });
  struct Command {
    const char* name;
    std::function<platform::SSCommand*(frmPurlin&)> button;
    std::function<int()> done;
  };
  const Command commands[] = {
      {"Print", [](frmPurlin& w) { return w.SSCommand1[0]; }, [&] { return printed; }},
      {"OK", [](frmPurlin& w) { return w.SSCommand1[1]; }, [] { return SectionCount(); }},
      {"Snow Drift Load", [](frmPurlin& w) { return w.SSCommand1[5]; }, [&] { return drift; }},
      {"Load Factors", [](frmPurlin& w) { return w.SSCommand1[4]; }, [&] { return factors; }},
  };
  using Answer = testenv::LiveDesktop::Answer;
  desktop.answerKeyHeld = false;
  for (const Command& command : commands) {
    for (const char* typed : {"20", "abc"}) {
      // Answered, by Enter or by a click on OK; the mouse let go off the
      // button after an answer by Enter cancels the click.
      for (const auto& [answer, elsewhere] :
           {std::pair{Answer::ByProgram, false}, std::pair{Answer::ByEnter, false}, std::pair{Answer::ByMouse, false},
            std::pair{Answer::ByEnter, true}}) {
        SCOPED_TRACE(std::string(command.name) + ", " + typed + " typed, answered" +
                     (answer == Answer::ByMouse   ? " by a click"
                      : answer == Answer::ByEnter ? " by Enter"
                                                  : "") +
                     (elsewhere ? ", let go elsewhere" : ""));
        const bool held = std::string(typed) == "20";
        auto w = Open();
        w->Text2[0]->setText("S1");
        ASSERT_EQ(testenv::TypeOver(w->Text1[0], typed), w->Text1[0]);
        const int before = command.done();
        span = 0;
        desktop.Clear();
        desktop.answer = answer;
        if (elsewhere)
          testenv::PressHeldThroughMessage(command.button(*w), desktop, testenv::PointOf(w->Text1[1]));
        else
          testenv::ClickReleasedUnderMessage(command.button(*w), desktop);
        QApplication::processEvents();
        ASSERT_EQ(desktop.shown.size(), 1u);
        EXPECT_NE(desktop.shown[0].prompt.find(held ? "Purlin Span was held to 9.500" : "in Purlin Span"),
                  std::string::npos)
            << desktop.shown[0].prompt;
        EXPECT_EQ(w->Text1[0]->text(), held ? "9.500" : "6.000");
        const bool done = held && !elsewhere;
        EXPECT_EQ(command.done(), before + (done ? 1 : 0));
        EXPECT_FALSE(command.button(*w)->isDown());
        if (done && (std::string(command.name) == "Print" || std::string(command.name) == "Snow Drift Load")) {
          EXPECT_FLOAT_EQ(span, 9.5f);
        }
        if (std::string(command.name) == "OK") {
          EXPECT_EQ(w->isVisible(), !done);
        }
      }
    }
  }
}

// A keyboard user reaches every button by Tab after the grids, and the
// captions' letters work with Alt.
TEST_F(PurlinWindowTest, TabReachesOkAndAltShortcutsWork) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "12", w->Text2[1]);
  const QStringList path = TabUntil(w->Text2[0], w->SSCommand1[1]);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]) << path.join(" ").toStdString();
  EXPECT_LT(path.indexOf("MSFlexGrid1"), path.indexOf("SSCommand1(1)")) << path.join(" ").toStdString();
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Space);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(SectionCount(), 1);

  auto again = Open();
  int factorsClicks = 0;
  QObject::connect(again->SSCommand1[4], &QPushButton::clicked, [&] { ++factorsClicks; });
  bool opened = false;
  ModalDriver driver([&](QWidget* modal) {
    if (modal == again.get()) return false;
    opened = modal->objectName() == "frmLoadFactors";
    static_cast<QDialog*>(modal)->reject();
    return true;
  });
  again->Text1[0]->setFocus();
  QApplication::processEvents();
  QTest::keyClick(again->Text1[0], Qt::Key_F, Qt::AltModifier);
  QTest::qWait(300);  // a mnemonic presses its button visibly first
  EXPECT_EQ(factorsClicks, 1);
  EXPECT_TRUE(opened);
  ASSERT_TRUE(ShowActive(*again));
  QTest::keyClick(again->Text1[0], Qt::Key_C, Qt::AltModifier);
  QTest::qWait(300);
  EXPECT_EQ(again->result(), QDialog::Rejected);
  EXPECT_FALSE(again->isVisible());
}

// Beyond its design size the window gives the spare height to the results.
TEST_F(PurlinWindowTest, ALargerWindowGivesTheSpareHeightToTheResults) {
  auto w = Open();
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  QApplication::processEvents();
  const int detail = w->SSPanel1[0]->height(), grid = w->MSFlexGrid1->height();
  w->resize(1600, 1200);
  QApplication::processEvents();
  EXPECT_EQ(w->SSPanel1[0]->height(), detail);
  EXPECT_GE(w->MSFlexGrid1->height(), grid + 1200 - w->minimumSizeHint().height() - 40);
  testenv::Grab(w.get(), "frmPurlin_1600x1200");
}

TEST_F(PurlinWindowTest, NothingInTheWindowIsCutOff) {
  auto w = Open();
  PickEntry(w->cboSystem, purlins::HeavyEndBay);
  w->Frame1->Option1[2]->click();
  QApplication::processEvents();
  // Every shown label and button has room for its text.
  for (auto* label : w->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
  }
  for (auto* button : w->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
  }
  EXPECT_GE(w->width(), w->minimumSizeHint().width());
  EXPECT_GE(w->height(), w->minimumSizeHint().height());
}

}  // namespace
