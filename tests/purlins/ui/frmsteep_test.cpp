/*
 * These tests drive the steep-roof purlin window the way a user does: typing in boxes, tabbing,
 * clicking grid rows and pressing buttons, then reading back what the window shows. Expected
 * values come mostly from the same globals and design functions the window uses, such as
 * SectionResults, ZSections and FindLightestPass, so few computed figures are fixed here. Leaving
 * a box reformats its text and, if the value changed, runs the design again, which refreshes the
 * grid, the chosen row and the load cases. OK writes the design into ProjectSections, so the later
 * tests also cover editing, project files, the snow check and the UDL handover.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

#include "purlins/purlincalc.h"
#include "purlins/roofsnow.h"
#include "purlins/steepcalc.h"
#include "purlins/ui/frmSteep.h"
#include "purlins/ui/registerwindows.h"
#include "purlins/ui/snowloadframe.h"
#include "purlins/ui/udlhandover.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace modMain;
using namespace purlintest;
using purlins::frmSteep;

// Adds the steep-window helpers to the shared WindowTest fixture. A grid row number doubles as the
// index into SectionResults and ZSections; row 0 is the heading row, so real sections start at 1.
class SteepWindowTest : public WindowTest {
 protected:
  // Uses EXPECT_TRUE because googletest's ASSERT macros return without a value and so can't be
  // used in a function that returns the window. The caller owns the window, which closes when the
  // pointer goes out of scope.
  std::unique_ptr<frmSteep> Open() {
    auto w = std::make_unique<frmSteep>();
    EXPECT_TRUE(ShowActive(*w));
    return w;
  }
  // Focus has to leave the box for the entry to take effect, so this moves on to Text2[0]. A test
  // that needs text in Text2[0] can set it before or after, since only focus lands there.
  static void Enter(frmSteep& w, int i, const QString& text) { TypeAndLeave(w.Text1[i], text, w.Text2[0]); }

  // The load-case lines show the chosen row's moments with the run's
  // coefficients and the window's factors.
  static void ExpectCasesOf(frmSteep& w, int row) {
    // The captions depend on the wind load in Text1[8], which is read from the box at the time of
    // the call. Call this after the last edit, or the lines are built for a load the window no
    // longer holds.
    const auto lines = purlins::steep::LoadCaseLines(w.Design, w.Factors, purlins::NumberIn(w.Text1[8]->text()),
                                                     static_cast<std::int16_t>(row));
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(w.lblCase[k]->text().toStdString(), lines[k].Caption) << k;
      // The six moments lie side by side in Values[12] to Values[17], in the order of the lines,
      // so line k = 2 shows Values[14].
      EXPECT_EQ(w.Label5[k]->text(), Fmt(SectionResults[row].Values[12 + k], "0.##0")) << k;
    }
  }
};

TEST_F(SteepWindowTest, OpensWithThePreferencesAndTheLightestPassChosen) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Purlex Z Purlin Design (Steep Roof)");
  const QStringList texts = {w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(),
                             w->Text1[3]->text(), w->Text1[4]->text(), w->Text1[5]->text(),
                             w->Text1[6]->text(), w->Text1[7]->text(), w->Text1[8]->text()};
  EXPECT_EQ(texts, QStringList({"6.000", "1.500", "30.00", "180", "0.130", "0.150", "0.600", "0.000", "0.000"}));
  EXPECT_EQ(w->cboSystem->currentText(), "Sleeved");
  EXPECT_EQ(w->cboSystem->count(), 2);
  EXPECT_EQ(w->cboSags->currentText(), "1");
  EXPECT_EQ(w->cboSP[0]->currentText(), "Slope");
  EXPECT_EQ(w->cboSP[1]->currentText(), "Slope");
  EXPECT_EQ(w->cboSP[2]->currentText(), "Plan");
  EXPECT_FALSE(w->Check1->isChecked());
  EXPECT_EQ(w->Frame1->Shape(), purlins::FlatMonopitch);
  EXPECT_EQ(w->Text2[3]->text().toStdString(), TodayText());
  EXPECT_EQ(w->EntryChanged, 0);

  // FindLightestPass gives a row above 0 when something passes. The assertion stops the test
  // before 0 could be used to index the heading row.
  const std::int16_t lightest = purlins::FindLightestPass();
  ASSERT_GT(lightest, 0);
  EXPECT_EQ(w->SelectedRow, lightest);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[lightest].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(lightest, 6), "OPTIMUM");
  EXPECT_EQ(w->MSFlexGrid1->ColSel(), 6);
  EXPECT_TRUE(w->SSFrame3->isVisible());
  // 0.086 is the coefficient for the Sleeved system the window opens with; choosing Butted turns
  // it into 0.125, as a later test checks.
  EXPECT_EQ(w->lblCase[0]->text(), "FMxx = 0.086(1.4Wdl + 1.6Wil)*L =");
  ExpectCasesOf(*w, lightest);
  // No uplift: the case-2 column has no ratio to show.
  for (int row = 1; row < w->MSFlexGrid1->Rows(); ++row) EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 3), "-");
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 2), "Case 1 (FMxx/Mcxx + FMyy/Mcyy)");
  testenv::Grab(w.get(), "frmSteep_open");
}

TEST_F(SteepWindowTest, LeavingABoxReformatsAndHoldsItToItsBounds) {
  // The preference must be set before Open, because the window reads it while being built. The
  // stored 80 is held to the same upper bound as typed text and shows as 75.00.
  Preferences[PrefPurlinSlopeSteep] = 80;
  auto w = Open();
  EXPECT_EQ(w->Text1[2]->text(), "75.00");
  struct Case {
    int box;
    const char* typed;
    const char* shown;
  };
  // Each entry is the box index, the typed text and the text after leaving. Out-of-range values
  // move to a bound, so a slope of 20 becomes 25.00 and 80 becomes 75.00, while exactly 25 and 75
  // stay. The number of decimals differs by box: none for box 3, two for the slope, three for the
  // others here. The cases share one window, so each is typed over the result of earlier ones.
  const Case cases[] = {{2, "20", "25.00"}, {2, "80", "75.00"}, {2, "25", "25.00"}, {2, "75", "75.00"},
                        {3, "950", "950"},  {3, "1000", "999"}, {3, "100", "180"},   {0, "10", "9.500"},
                        {8, "-1", "0.000"}, {8, "12", "9.990"}, {1, "0.1", "0.500"}};
  for (const Case& c : cases) {
    Enter(*w, c.box, c.typed);
    EXPECT_EQ(w->Text1[c.box]->text(), c.shown) << "box " << c.box << " typed " << c.typed;
  }
}

TEST_F(SteepWindowTest, EachChangeRedesignsOnceAndChoosesTheLightest) {
  auto w = Open();
  // Connected after Open so that the design made while opening isn't counted.
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  // Passing focus through a box without changing its text must not start a design, hence the count
  // of 0 below.
  w->Text1[0]->setFocus(Qt::TabFocusReason);
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(runs.count(), 0);
  // Just above 7.5 the sag rod list moves to 2, and at exactly 7.5 it returns to 1. The list
  // changes along with the span, yet each edit still counts as a single run.
  Enter(*w, 0, "7.51");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->cboSags->currentText(), "2");
  Enter(*w, 0, "7.5");
  EXPECT_EQ(runs.count(), 2);
  EXPECT_EQ(w->cboSags->currentText(), "1");
  Enter(*w, 2, "40");
  EXPECT_EQ(runs.count(), 3);
  // Entry 1 is Slope and entry 0 is Plan. This list opens on Plan, so the pick is a real change
  // and adds one run.
  PickEntry(w->cboSP[2], 1);
  EXPECT_EQ(runs.count(), 4);
  PickEntry(w->cboSystem, 1);
  EXPECT_EQ(runs.count(), 5);
  EXPECT_EQ(w->SelectedRow, purlins::FindLightestPass());
  EXPECT_EQ(w->lblCase[0]->text(), "FMxx = 0.125(1.4Wdl + 1.6Wil)*L =");
}

TEST_F(SteepWindowTest, ATiledRoofHoldsTheDeflectionToSpanOver300) {
  auto w = Open();
  // A value other than the default 180 is entered first, so the test can tell what unticking
  // brings back: 180, not the 220 typed here.
  Enter(*w, 3, "220");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->Check1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Check1, Qt::Key_Space);
  EXPECT_TRUE(w->Check1->isChecked());
  EXPECT_EQ(w->Text1[3]->text(), "300");
  EXPECT_EQ(runs.count(), 1);
  // A span of 6 at a ratio of 300 allows 6.0 * 1000 / 300 = 20.
  EXPECT_EQ(w->lblAllowableDeflection->text(), Fmt(6.0 * 1000 / 300, "0.#0"));
  QTest::keyClick(w->Check1, Qt::Key_Space);
  EXPECT_EQ(w->Text1[3]->text(), "180");
  EXPECT_EQ(runs.count(), 2);
  // Enter moves on from the check box too.
  const int tabs = ui.tabsSent;
  // Return sends a Tab instead of toggling, so the box must still be unticked afterwards; Space is
  // the key that toggles it.
  QTest::keyClick(w->Check1, Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 1);
  EXPECT_FALSE(w->Check1->isChecked());
}

TEST_F(SteepWindowTest, OnlyOneWindLoadIsAboveZero) {
  auto w = Open();
  // The 0.3 is there to be cleared: entering 0.5 in box 7 sets box 8 to zero. The second pair of
  // entries below checks the opposite direction, where 0.4 in box 8 clears the 0.2 in box 7.
  Enter(*w, 8, "0.3");
  Enter(*w, 7, "0.5");
  EXPECT_EQ(w->Text1[7]->text(), "0.500");
  EXPECT_EQ(w->Text1[8]->text(), "0.000");
  // With uplift the case-2 ratio shows where it is not negative.
  for (int row = 1; row < w->MSFlexGrid1->Rows(); ++row) {
    // Values[19] is the case-2 ratio. Zero counts as a ratio to show; a negative value shows as a
    // dash.
    const float u2 = SectionResults[row].Values[19];
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 3), u2 >= 0 ? Fmt(u2, "0.###0") : QString("-")) << row;
  }
  Enter(*w, 7, "0.2");
  Enter(*w, 8, "0.4");
  EXPECT_EQ(w->Text1[7]->text(), "0.000");
  EXPECT_EQ(w->Text1[8]->text(), "0.400");
  // With the load now in box 8, this caption carries the Wwl term, while the fifth line has dead
  // load alone.
  EXPECT_EQ(w->lblCase[1]->text(), "FMxx = 0.086(1.4Wdl + 1.4Wwl)*L  =");
  EXPECT_EQ(w->lblCase[4]->text(), "FMyy = 0.03125(1.4Wdl)*L  =");
  ExpectCasesOf(*w, w->SelectedRow);
}

TEST_F(SteepWindowTest, ChoosingARowShowsItsLoadCasesAndAFailingRowIsRefused) {
  auto w = Open();
  const std::vector<int> passing = RowsWhere(true);
  // Picks a passing row other than the one already chosen, falling back to the first if the last
  // is selected. The click only proves something when at least two rows pass.
  const int heavier = passing.back() == w->SelectedRow ? passing.front() : passing.back();
  ClickCell(w->MSFlexGrid1, heavier, 2);
  EXPECT_EQ(w->SelectedRow, heavier);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[heavier].SectionName);
  ExpectCasesOf(*w, heavier);
  const std::vector<int> failing = RowsWhere(false);
  ASSERT_FALSE(failing.empty());
  // Clicking a failing row must leave the selection, the grid's current row and the load-case
  // lines on the earlier choice.
  ClickCell(w->MSFlexGrid1, failing.front(), 2);
  EXPECT_EQ(w->SelectedRow, heavier);
  EXPECT_EQ(w->MSFlexGrid1->Row(), heavier);
  ExpectCasesOf(*w, heavier);

  // Nothing passes: grid and load cases go, nothing is named.
  TypeAndLeave(w->Text2[0], "S9", w->Text2[1]);
  // 9.5 is the largest span the window accepts, and the two loads are set high as well, so that no
  // section can pass.
  Enter(*w, 0, "9.5");
  Enter(*w, 4, "9.99");
  Enter(*w, 6, "9.99");
  ASSERT_EQ(w->OptimumRow, 0);
  EXPECT_FALSE(w->MSFlexGrid1->isVisible());
  EXPECT_FALSE(w->SSFrame3->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " NO SUITABLE SECTIONS AVAILABLE");
  EXPECT_TRUE(w->Text2[2]->text().isEmpty());
  EXPECT_EQ(w->Text2[0]->text(), "S9");
  testenv::Grab(w.get(), "frmSteep_no_section");
  // The sheet number S9 is already filled in, so the missing section is what stops OK here, not
  // the sheet-number check.
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
}

TEST_F(SteepWindowTest, OkRefusesThenStores) {
  auto w = Open();
  w->SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Please enter a sheet number");
  EXPECT_TRUE(w->isVisible());
  // Set directly because a click on a failing row is refused, and OK has to make its own check of
  // the selected row.
  w->SelectedRow = static_cast<std::int16_t>(RowsWhere(false).front());
  w->Text2[0]->setText("3");
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "Section failed");
  EXPECT_EQ(SectionCount(), 0);
  w->SelectedRow = w->OptimumRow;
  w->SSCommand1[1]->click();
  // Still two messages: the OK that succeeds stores without showing another.
  EXPECT_EQ(ui.shown.size(), 2u);
  // Stored sections start at index 1; entry 0 of ProjectSections isn't counted by SectionCount.
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].Product.Trimmed(), kProductSteep);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "3");
  EXPECT_EQ(ProjectDirty, -1);
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

// Builds a stored record by slot number, with values mostly unlike the window's defaults, so a
// slot that isn't loaded shows up as a default. Slot 33 is the tiled-roof tick, slot 38 the roof
// shape and slots 41 to 43 the Plan or Slope lists. Slots left out keep the record's initial
// values.
SectionRecord StoredSteep(const std::string& sheet) {
  SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Steep line";
  r.Product = kProductSteep;
  r.SectionName = "Z30525";
  r.RevisionDate = "03/04/2024";
  auto& p = r.Params;
  p[1] = 6.5f;
  p[2] = 1.4f;
  p[10] = 1;
  p[11] = 45;
  p[12] = 250;
  p[13] = 2;
  p[14] = 0.2f;
  p[15] = 0.1f;
  p[16] = 0.7f;
  p[17] = 0;
  p[18] = 0.35f;
  p[33] = 1;
  p[38] = 2;
  p[39] = 20;
  p[41] = 0;
  p[42] = 1;
  p[43] = 1;
  return r;
}

TEST_F(SteepWindowTest, EditReplacesTheEntryWithItsStoredValues) {
  purlins::RegisterPurlinWindows();
  frmMain& main = Project();
  for (const char* sheet : {"1", "2"}) ProjectSections.push_back(StoredSteep(sheet));
  // The two records are otherwise alike apart from the sheet number, so a different description
  // shows which one was edited.
  ProjectSections[1].Description = "First";
  main.DisplaySections();
  main.MSFlexGrid1->SetRow(1);
  QStringList seen;
  // SectionEdit doesn't return until the modal window closes, so the reading and the OK click
  // happen in this callback. Returning false leaves a window of another type unhandled. The texts
  // are copied into seen because the window may be gone once SectionEdit returns.
  ModalDriver driver([&](QWidget* modal) {
    auto* w = qobject_cast<frmSteep*>(modal);
    if (!w) return false;
    seen = {w->Text2[0]->text(),          w->Text2[1]->text(),         w->Text2[3]->text(),
            w->Text1[0]->text(),          w->Text1[1]->text(),         w->cboSystem->currentText(),
            w->Text1[2]->text(),          w->Text1[3]->text(),         QString::number(w->Check1->isChecked()),
            w->cboSags->currentText(),    w->Text1[4]->text(),         w->Text1[5]->text(),
            w->Text1[6]->text(),          w->Text1[7]->text(),         w->Text1[8]->text(),
            QString::number(w->Frame1->Shape()), w->Frame1->Text3->text(), w->cboSP[0]->currentText(),
            w->cboSP[1]->currentText(),   w->cboSP[2]->currentText(),  w->Text2[2]->text()};
    testenv::Grab(w, "frmSteep_edit");
    w->SSCommand1[1]->click();
    return true;
  });
  main.SectionEdit();
  ASSERT_EQ(driver.handled, 1);
  // The ratio reads 250 with the tiled roof ticked: loading a stored tick must not reset the ratio
  // to 300 as a user's click does.
  EXPECT_EQ(seen, QStringList({"1", "First", "03/04/2024", "6.500", "1.400", "Butted", "45.00", "250", "1", "2",
                               "0.200", "0.100", "0.700", "0.000", "0.350", "2", "20.00", "Plan", "Slope", "Slope",
                               "Z30525"}));
  // The count stays at 2 because editing replaces the entry in place, and the second record must
  // be untouched.
  ASSERT_EQ(SectionCount(), 2);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "1");
  EXPECT_EQ(ProjectSections[1].Description.Trimmed(), "First");
  EXPECT_EQ(ProjectSections[2].SheetNo.Trimmed(), "2");
  EXPECT_EQ(ProjectSections[2].Description.Trimmed(), "Steep line");
  EXPECT_EQ(ProjectDirty, -1);
}

TEST_F(SteepWindowTest, EverySlotRoundTripsThroughAProjectFile) {
  auto w = Open();
  PickEntry(w->cboSystem, 1);
  Enter(*w, 0, "8");
  Enter(*w, 1, "1.1");
  Enter(*w, 2, "35");
  Enter(*w, 4, "0.25");
  Enter(*w, 5, "0.05");
  Enter(*w, 6, "0.8");
  Enter(*w, 8, "0.3");
  // Ticking comes before the ratio is typed, since the tick sets it to 300 and would overwrite the
  // 260.
  w->Check1->click();
  Enter(*w, 3, "260");
  PickEntry(w->cboSP[0], 0);
  PickEntry(w->cboSP[2], 1);
  w->Frame1->Option1[1]->click();
  const std::vector<int> passing = RowsWhere(true);
  ASSERT_FALSE(passing.empty());
  ClickCell(w->MSFlexGrid1, passing.back(), 0);
  w->Text2[0]->setText("S2");
  w->Text2[1]->setText("Round trip");

  // Leftovers planted in an unused slot and in InnerSection. AssignParameters must clear them,
  // which the checks on slots 44 to 49 and IsBlank confirm.
  CurrentSection.Params[45] = 7;
  CurrentSection.InnerSection = "Z99999";
  w->AssignParameters();
  const SectionRecord r = CurrentSection;
  const int row = w->SelectedRow;
  ASSERT_EQ(row, passing.back());
  const auto& res = SectionResults[row];
  const auto& sec = ZSections[row];
  // Indexed by slot number, with entry 0 as a filler. Slots 3 to 9 come from the section table, 23
  // to 31 are Values[12] to Values[20] in order, and the plain numbers are the entries made above.
  // Slot 13 is 2 although no sag rods were picked, because a span of 8 is over 7.5.
  const float expected[44] = {0,
                              8, 1.1f, sec.Depth, sec.TopFlange, sec.BottomFlange, sec.TopLip, sec.BottomLip,
                              sec.Thickness, sec.Weight, 1, 35, 260, 2, 0.25f, 0.05f, 0.8f, 0, 0.3f, -1,
                              w->Design.FactoredDownload, w->Design.FactoredPressure, w->Design.UnfactoredLoad,
                              res.Values[12], res.Values[13], res.Values[14], res.Values[15], res.Values[16],
                              res.Values[17], res.Values[18], res.Values[19], res.Values[20], res.Values[1], 1,
                              w->Design.MajorMomentCoeff, w->Design.MinorMomentCoeff, res.Values[5], sec.Mcyy, 1, 0,
                              sec.Mcxx, 0, 1, 1};
  // Compares floats exactly, so the window must turn its text into the same float as the literal
  // here.
  for (int slot = 1; slot <= 43; ++slot) EXPECT_EQ(r.Params[slot], expected[slot]) << "slot " << slot;
  for (int slot = 44; slot <= 49; ++slot) EXPECT_EQ(r.Params[slot], 0.0f) << "slot " << slot;
  EXPECT_TRUE(r.InnerSection.IsBlank());
  EXPECT_EQ(r.Product.Trimmed(), kProductSteep);
  EXPECT_EQ(r.SectionName.Trimmed(), sec.SectionName);

  const std::string path = testenv::TempDir() + "/steep.pxj";
  // The blank first record fills index 0, so the real one lands at index 1, where EditIndex
  // points.
  WriteProjectFile(path, JobHeader{}, {SectionRecord{}, r});
  const ProjectFile file = ReadProjectFile(path);
  ASSERT_EQ(file.sections.size(), 2u);
  EXPECT_EQ(file.sections[1].Encode(), r.Encode());
  ProjectSections = file.sections;
  w.reset();
  // Both must be set before the window is built, since it loads the stored entry in its
  // constructor. The second window is never shown, so the checks rest on construction alone.
  EditMode = 1;
  EditIndex = 1;
  frmSteep again;
  EXPECT_EQ(again.Text1[3]->text(), "260");
  EXPECT_TRUE(again.Check1->isChecked());
  again.AssignParameters();
  // Equality over the whole encoded record means the reopened window must choose the stored
  // section again, not just the lightest one that passes.
  EXPECT_EQ(CurrentSection.Encode(), r.Encode());
}

TEST_F(SteepWindowTest, TheSnowCheckKeepsTheImposedLoadAtLeastTheLimit) {
  frmMain& main = Project();
  main.Text1[6]->setText("400");
  main.Text1[7]->setText("0.7");
  auto w = Open();
  // Works out the expected result from whatever the boxes hold at the time of the call. The user's
  // load is passed in because the box may show a raised value instead of what was typed.
  auto expected = [&](double user) {
    purlins::RoofSnowInputs in;
    in.Altitude = purlins::NumberIn(main.Text1[6]->text());
    in.BasicSnowLoad = purlins::NumberIn(main.Text1[7]->text());
    in.Slope = purlins::NumberIn(w->Text1[2]->text());
    in.Shape = w->Frame1->Shape();
    const auto check = purlins::CheckSnow(purlins::SnowWindow::Steep, purlins::RoofSnow(in), in.Slope, user, true);
    return std::make_pair(check.Critical, Fmt(*check.ImposedLoad, "0.##0"));
  };
  // On opening, the caption already reports snow as critical while the box still reads 0.600;
  // changing the slope to 32 makes the box take the checked load.
  ASSERT_TRUE(expected(0.6).first);
  EXPECT_EQ(w->Frame1->Caption(), "Snow Load Critical");
  EXPECT_EQ(w->Text1[6]->text(), "0.600");
  Enter(*w, 2, "32");
  EXPECT_EQ(w->Text1[6]->text(), expected(0.6).second);
  testenv::Grab(w.get(), "frmSteep_snow_critical");
  // Steeper, snow no longer governs: the user's own 0.6 comes back.
  Enter(*w, 2, "65");
  ASSERT_FALSE(expected(0.6).first);
  EXPECT_EQ(w->Frame1->Caption(), "Snow Load");
  EXPECT_EQ(w->Text1[6]->text(), "0.600");
  // An imposed load below the limit is raised to it.
  Enter(*w, 2, "40");
  Enter(*w, 6, "0.1");
  main.Text1[6]->setText("0");
  main.Text1[7]->setText("0");
  // Editing the project window's boxes comes first; the change of roof shape then makes the steep
  // window check again with zero altitude and snow load. Snow isn't critical now, but the typed
  // 0.1 is still below the limit and gets raised.
  w->Frame1->Option1[1]->click();
  ASSERT_FALSE(expected(0.1).first);
  EXPECT_EQ(w->Text1[6]->text(), expected(0.1).second);
  EXPECT_NE(w->Text1[6]->text(), "0.100");
}

TEST_F(SteepWindowTest, AnAdoptedUdlIsTakenAsTypedAndRedesigns) {
  // Stands in for the calculator: it writes a load into the target box and marks it adopted,
  // without opening a window.
  purlins::SetUdlCalculatorOpener([](QWidget*) {
    purlins::UdlTargetBox->setText("0.45");
    purlins::UdlAdopted = -1;
  });
  auto w = Open();
  // Gives box 8 a load so that clearing it is visible when the adopted value arrives in box 7.
  // Both boxes change, but only one design may run.
  Enter(*w, 8, "0.3");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->sscmdUDL->click();
  EXPECT_EQ(w->Text1[7]->text(), "0.450");
  EXPECT_EQ(w->Text1[8]->text(), "0.000");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(purlins::UdlMode, 1);
  // The calculator receives the window's current slope of 30 and its one sag rod.
  EXPECT_FLOAT_EQ(purlins::UdlInputs.RoofSlope, 30.0f);
  EXPECT_FLOAT_EQ(purlins::UdlInputs.SagRods, 1.0f);
}

// The body is a template on the window type, as in the held-key tests below, so a change to such a
// helper affects each window type that uses it.
TEST_F(SteepWindowTest, TheUdlCalculatorGetsTheSpanTheWindowHolds) {
  UdlCalculatorGetsTheSpanTheWindowHolds<frmSteep>(ui);
}

// Return held in the box before the loading frame's buttons presses none
// of them; a new Enter on the button it reached presses that one.
TEST_F(SteepWindowTest, AHeldKeyAnswersNothingInTheWindowsItOpens) { AHeldKeyAnswersNothingInTheWindowsItOpens<frmSteep>(); }

TEST_F(SteepWindowTest, AHeldEnterPressesNoButtonItRunsOnto) { HeldEnterBeforeAButtonOpensNothing<frmSteep>(); }

TEST_F(SteepWindowTest, AKeyDuringAHeldClickCarriesOutNothingRefused) {
  AKeyDuringAHeldClickCarriesOutNothingRefused<frmSteep>();
}

TEST_F(SteepWindowTest, AKeyHeldToAnswerAMessageLeavesTheWindowAlone) {
  AKeyHeldToAnswerAMessageLeavesTheWindowAlone<frmSteep>();
}

TEST_F(SteepWindowTest, OneClickOpensTheUdlCalculatorOnTheHeldSpan) {
  OneClickOpensTheUdlCalculatorOnTheHeldSpan<frmSteep>();
}

TEST_F(SteepWindowTest, ManualPagesAndAccessibleNames) {
  ManualPath = "/opt/purlex/manual.pdf";
  ManualPages[SleevedPage] = "11";
  // The page is passed as a whole number after a space, so 14.4 is sent as " 14".
  ManualPages[ButtedPage] = "14.4";
  auto w = Open();
  w->SSCommand1[3]->click();
  PickEntry(w->cboSystem, 1);
  w->SSCommand1[3]->click();
  ASSERT_EQ(ui.shellRequests.size(), 2u);
  EXPECT_EQ(ui.shellRequests[0].parameters, " 11");
  EXPECT_EQ(ui.shellRequests[1].parameters, " 14");
  // Searches the window's children instead of naming them, so a box added later without an
  // accessible name fails here too.
  for (auto* box : w->findChildren<platform::TextBox*>())
    EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
  for (auto* list : w->findChildren<QComboBox*>())
    EXPECT_FALSE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
  EXPECT_EQ(w->Text1[8]->accessibleName(), "Wind Pressure");
  EXPECT_EQ(w->SSCommand1[4]->text(), "Load &Factors");
}

TEST_F(SteepWindowTest, NothingInTheWindowIsCutOff) {
  auto w = Open();
  w->Frame1->Option1[2]->click();
  // Lets pending layout work finish after the shape change, so the sizes measured below are the
  // final ones.
  QApplication::processEvents();
  for (auto* label : w->findChildren<QLabel*>()) {
    // Hidden and empty labels are skipped, as they have no visible text to cut off.
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
    EXPECT_GE(label->height(), label->minimumSizeHint().height()) << label->text().toStdString();
  }
  for (auto* button : w->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
  }
  testenv::Grab(w.get(), "frmSteep_curved");
}

// A keyboard user tabs from the sheet number past the grids to OK and
// stores the design with it.
TEST_F(SteepWindowTest, TabReachesOkAndStores) {
  auto w = Open();
  // Without a sheet number OK would refuse, and the dialog would never be accepted.
  TypeAndLeave(w->Text2[0], "T1", w->Text2[1]);
  const QStringList path = TabUntil(w->Text2[0], w->SSCommand1[1]);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]) << path.join(" ").toStdString();
  EXPECT_LT(path.indexOf("MSFlexGrid1"), path.indexOf("SSCommand1(1)")) << path.join(" ").toStdString();
  // Space presses the button that has focus, so the design is stored without the mouse.
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Space);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(modMain::SectionCount(), 1);
}

}  // namespace
