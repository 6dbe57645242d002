// The side rail window, driven as a user would.
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <QSignalSpy>

#include "members/siderailcalc.h"
#include "members/ui/frmSideRail.h"
#include "members/ui/registersiderail.h"
#include "purlins/ui/udlhandover.h"
#include "tests/purlins/ui/window_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace modMain;
using namespace purlintest;
using members::frmSideRail;
namespace rail = members::rail;

// Each test opens a real side rail window, types, picks and clicks in it, and then compares what
// it shows with the global tables behind it. Grid row, section table index and SectionResults
// index are the same number, counted from 1, and row 0 is the heading or no selection. A finished
// design ends up in ProjectSections, again from element 1. Because the results are global, a
// calculation made outside the window would overwrite the window's own, which is why Expected
// saves and restores them.
class SideRailWindowTest : public WindowTest {
 protected:
  // The caller owns the window, and it closes when the pointer goes out of scope. It is shown and
  // made active because the tests depend on keyboard focus.
  std::unique_ptr<frmSideRail> Open() {
    auto w = std::make_unique<frmSideRail>();
    EXPECT_TRUE(ShowActive(*w));
    return w;
  }
  // The focus ends in the sheet number box, because the window takes a number when its box is
  // left, not while it is typed.
  static void Enter(frmSideRail& w, int i, const QString& text) { TypeAndLeave(w.Text1[i], text, w.Text2[0]); }
  static void EnterRatio(frmSideRail& w, const QString& text) {
    // The ratio list is editable, so the typing goes to its line edit. Selecting the old text
    // first makes the new text replace it, and moving the focus away afterwards makes the window
    // take the ratio.
    w.cboDeflection->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w.cboDeflection->lineEdit()->selectAll();
    QTest::keyClicks(w.cboDeflection->lineEdit(), text);
    w.Text2[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  static QStringList Headings(platform::MSFlexGrid* grid) {
    QStringList h;
    for (int c = 0; c < grid->Cols(); ++c) h << grid->TextMatrix(0, c);
    return h;
  }
  // The design run of the window's inputs, worked apart from the window.
  static members::SideRailDesign Expected(const members::SideRailInputs& in) {
    // RecalculateSideRails writes into the global SectionResults, which the open window still
    // reads. The copy is put back before returning, so calling this leaves the window's results as
    // they were.
    const std::vector<SectionResult> kept = SectionResults;
    // One less than the table size, as element 0 of the table is not a section.
    ClearSectionResults(members::RailTable(in.ZSection).size() - 1);
    const members::SideRailDesign d = members::RecalculateSideRails(in);
    SectionResults = kept;
    return d;
  }
};

TEST_F(SideRailWindowTest, OpensWithThePreferencesAndTheLightestPassChosen) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Purlex Side Rail Design");
  EXPECT_EQ(QStringList({w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text(),
                         w->Text1[4]->text()}),
            QStringList({"5.000", "1.500", "0.100", "0.100", "0.100"}));
  EXPECT_EQ(w->cboDeflection->currentText(), "150");
  EXPECT_EQ(w->cboCladding->currentText(), "Vertical");
  EXPECT_EQ(w->cboSectionType->currentText(), "Z Section");
  EXPECT_EQ(w->cboSystem->count(), 2);
  EXPECT_EQ(w->cboSystem->currentText(), "Sleeved");
  EXPECT_EQ(w->cboSags->currentText(), "1 pair at mid-span");
  EXPECT_EQ(w->Text2[3]->text().toStdString(), TodayText());
  EXPECT_FALSE(w->fraPointLoads->isVisible());
  EXPECT_TRUE(w->Text1[4]->isVisible());
  EXPECT_EQ(Headings(w->MSFlexGrid1),
            QStringList({"Section", "Weight kg/m", "Ultimate Capacity (Pressure) kN",
                         "Ultimate Capacity (Suction) kN", "Deflection mm", "Result"}));
  // The heading row of the grid lines up with the unused element 0 of the table, so the two sizes
  // match without a correction.
  EXPECT_EQ(w->MSFlexGrid1->Rows(), static_cast<int>(ZSections.size()));
  // 1.4 x 0.1 x 5 x 1.5 = 1.05 kN; 5000 / 150 = 33 mm; 1.5 / (5 / 2) = 0.6.
  EXPECT_EQ(w->lblFWP->text(), "1.050");
  EXPECT_EQ(w->lblFWS->text(), "1.050");
  EXPECT_EQ(w->lblDeflectionLimit->text(), "33");
  EXPECT_EQ(w->lblDTA[0]->text(), ">=30 deg.");
  // The design is worked again from the inputs the window reports, so the optimum is checked
  // against the calculation and not against a fixed section name.
  const members::SideRailDesign d = Expected(w->ReadInputs());
  // Row 0 means that nothing passed; stopping here keeps the lookups below on a real section.
  ASSERT_GT(d.OptimumRow, 0);
  EXPECT_EQ(w->OptimumRow, d.OptimumRow);
  EXPECT_EQ(w->SelectedRow, d.OptimumRow);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[d.OptimumRow].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(d.OptimumRow, 5), "OPTIMUM");
  EXPECT_EQ(VerdictColour(w->MSFlexGrid1, d.OptimumRow), QColor(196, 196, 255));
  testenv::Grab(w.get(), "frmSideRail_vertical");
}

TEST_F(SideRailWindowTest, SwitchingCladdingChangesSystemsControlsAndColumns) {
  auto w = Open();
  // Starting from the second system makes the next check tell: "Sleeved" after the cladding switch
  // shows that the list went back to its first entry.
  PickEntry(w->cboSystem, 1);
  PickEntry(w->cboCladding, 1);
  EXPECT_EQ(w->cboSystem->count(), 3);
  EXPECT_EQ(w->cboSystem->itemText(2), "Double span");
  EXPECT_EQ(w->cboSystem->currentText(), "Sleeved");
  EXPECT_EQ(Headings(w->MSFlexGrid1), QStringList({"Section", "Weight kg/m", "Moment Capacity kNm", "%",
                                                   "Deflection mm", "%", "Result"}));
  EXPECT_TRUE(w->fraPointLoads->isVisible());
  for (QWidget* hidden : std::initializer_list<QWidget*>{w->Text1[4], w->cboSags, w->lblSags, w->lblFWS, w->lblDTA[0],
                                                         w->lblCladdingSW[0], w->lblLoad[1]})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  EXPECT_EQ(w->lblLoad[0]->text(), "Max Moment");
  EXPECT_EQ(w->lblLoad[2]->text(), "kNm");
  // One point load: Pu = 0.1 x 1.5 x 5 / 2 = 0.375, M = 0.1855 x 1.4 Pu x 5.
  EXPECT_EQ(w->lblFWP->text(), "0.487");
  // The sum gives 0.1855 x 1.4 x 0.375 x 5 = 0.48694, which the label above shows as 0.487.
  EXPECT_NEAR(SectionResults[w->OptimumRow].Values[rail::Moment], 0.1855 * 1.4 * 0.375 * 5, 1e-5);
  // The cell that held the vertical verdicts is white again.
  {
    // The model does not count the heading row, so grid row n is model row n - 1. Column 5 was
    // "Result" for vertical cladding and is the second "%" column now.
    const QModelIndex cell = w->MSFlexGrid1->model()->index(w->OptimumRow - 1, 5);
    EXPECT_EQ(w->MSFlexGrid1->model()->data(cell, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
  }
  // The buttons count from 0, so the third one stands for three point loads.
  w->optPointLoads[2]->click();
  EXPECT_EQ(w->PointCount, 3);
  testenv::Grab(w.get(), "frmSideRail_horizontal");

  PickEntry(w->cboSystem, 2);
  // Double span is the third system and is offered for horizontal cladding only.
  EXPECT_FALSE(w->sscmdUDL->isEnabled());
  PickEntry(w->cboCladding, 0);
  // Going back to vertical takes away the entry that was chosen, and the selection must fall back
  // to one that still exists.
  EXPECT_EQ(w->cboSystem->count(), 2);
  EXPECT_EQ(w->cboSystem->currentText(), "Sleeved");
  EXPECT_TRUE(w->Text1[4]->isVisible());
  EXPECT_EQ(w->MSFlexGrid1->Cols(), 6);
  // Nothing of the horizontal run is left behind.
  for (std::size_t i = 1; i < SectionResults.size(); ++i) {
    // Both claddings write to the same result rows, so a value that the vertical run does not set
    // itself has to be cleared.
    EXPECT_EQ(SectionResults[i].Values[rail::Moment], 0.0f);
    EXPECT_EQ(SectionResults[i].ExtraValue, 0.0f);
  }
}

TEST_F(SideRailWindowTest, SectionTypeSwitchesTheTable) {
  auto w = Open();
  PickEntry(w->cboSectionType, 1);
  EXPECT_FALSE(w->IsZSection);
  EXPECT_EQ(w->MSFlexGrid1->Rows(), static_cast<int>(CSections.size()));
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 0).toStdString(), CSections[1].SectionName);
  // The selected row indexes CSections on the next line, so 0 must be ruled out first.
  ASSERT_GT(w->SelectedRow, 0);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), CSections[w->SelectedRow].SectionName);
  EXPECT_EQ(w->OptimumRow, Expected(w->ReadInputs()).OptimumRow);
}

// The sag bars follow a span that changed from the one the box last took,
// however the focus came back to it: here from a desktop's message box.
TEST_F(SideRailWindowTest, TheSagBarsFollowAChangeFromTheSpanLastTaken) {
  auto w = Open();
  // 7 m puts the sag bars at entry 1. The user then picks entry 2, so a later reset to the span's
  // own choice would show as 1.
  Enter(*w, 0, "7");
  ASSERT_EQ(w->cboSags->currentIndex(), 1);
  PickEntry(w->cboSags, 2);
  testenv::DesktopMessages desktop;
  platform::SetUi(&desktop);
  // A typo in the centres, then Shift+Tab: the focus is back in the span.
  w->Text1[1]->setFocus(Qt::TabFocusReason);
  // Ctrl+A first, so that the letters replace the old centres and do not join them.
  QTest::keyClick(w->Text1[1], Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w->Text1[1], "abc");
  QTest::keyClick(w->Text1[1], Qt::Key_Backtab, Qt::ShiftModifier);
  // The message box takes the activation, so the test waits for the window to be active again
  // before it looks at the focus.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w.get(); }));
  ASSERT_EQ(QApplication::focusWidget(), w->Text1[0]);
  EXPECT_EQ(desktop.shown.size(), 1u);
  // The same span again: the user's sag bars stay.
  QTest::keyClick(w->Text1[0], Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w->Text1[0], "7");
  QTest::keyClick(w->Text1[0], Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(w->cboSags->currentIndex(), 2);
  // The fixture's handler goes back before desktop is destroyed at the end of the test; otherwise
  // the platform would keep a pointer to a dead object.
  platform::SetUi(&ui);
  // Another span moves them.
  Enter(*w, 0, "9");
  EXPECT_EQ(w->cboSags->currentIndex(), 2);
  // Dropping to 6 m moves the sag bars from entry 2 to entry 0, so a real change of span overrides
  // what was chosen before.
  Enter(*w, 0, "6");
  EXPECT_EQ(w->cboSags->currentIndex(), 0);
}

TEST_F(SideRailWindowTest, BoxesAreHeldToTheirBoundsAndSagBarsFollowTheSpan) {
  auto w = Open();
  // A value out of range is moved to the nearer bound without a refusal: spans to 3 to 10 m,
  // centres to 0.5 to 2.5 m. The sag bars follow the corrected span, here 10 m.
  Enter(*w, 0, "12");
  EXPECT_EQ(w->Text1[0]->text(), "10.000");
  EXPECT_EQ(w->cboSags->currentIndex(), 2);
  Enter(*w, 0, "2");
  EXPECT_EQ(w->Text1[0]->text(), "3.000");
  EXPECT_EQ(w->cboSags->currentIndex(), 0);
  Enter(*w, 0, "7");
  EXPECT_EQ(w->cboSags->currentIndex(), 1);
  // Leaving the span unchanged keeps the user's sag bars.
  PickEntry(w->cboSags, 2);
  Enter(*w, 0, "7");
  EXPECT_EQ(w->cboSags->currentIndex(), 2);
  // A long span never has one pair.
  PickEntry(w->cboSags, 0);
  // At 7 m the choice of one pair is turned into entry 1 at once.
  EXPECT_EQ(w->cboSags->currentIndex(), 1);
  Enter(*w, 1, "3");
  EXPECT_EQ(w->Text1[1]->text(), "2.500");
  Enter(*w, 1, "0.1");
  EXPECT_EQ(w->Text1[1]->text(), "0.500");
  // A load above the range stops at 9.999, and a negative one below becomes 0.
  Enter(*w, 2, "12");
  EXPECT_EQ(w->Text1[2]->text(), "9.999");
  Enter(*w, 3, "-1");
  EXPECT_EQ(w->Text1[3]->text(), "0.000");
}

TEST_F(SideRailWindowTest, TheRatioBox) {
  auto w = Open();
  // A ratio above the range is cut to 999, while a negative one becomes the empty entry, which
  // means no deflection check.
  EnterRatio(*w, "1500");
  EXPECT_EQ(w->cboDeflection->currentText(), "999");
  EnterRatio(*w, "-5");
  EXPECT_EQ(w->cboDeflection->currentText(), "");
  EXPECT_EQ(w->lblDeflectionLimit->text(), "0");
  ASSERT_GT(w->OptimumRow, 0);
  // Without a check the deflection is stored as -1 and sections can still pass, which is why there
  // is an optimum at all.
  EXPECT_EQ(SectionResults[w->OptimumRow].Values[rail::Deflection], -1.0f);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(w->OptimumRow, 4), "-1.00");
  EnterRatio(*w, "0");
  EXPECT_EQ(w->lblDeflectionLimit->text(), "0");
  w->cboDeflection->setFocus();
  w->cboDeflection->setCurrentIndex(3);
  // In Qt, setCurrentIndex does not emit activated, which is kept for a choice made by the user,
  // so the test emits it itself.
  emit w->cboDeflection->activated(3);
  EXPECT_EQ(w->lblDeflectionLimit->text(), "14");  // 5000 / 360

  // A text that is no ratio ("l50" for 150), or one below 1, is refused: read
  // as 0 it would drop the deflection check and pass every section.
  for (const char* typed : {"l50", "abc", "0.5"}) {
    // The messages are cleared for each text, so the count of one below belongs to this entry
    // alone.
    ui.shown.clear();
    EnterRatio(*w, typed);
    ASSERT_EQ(ui.shown.size(), 1u) << typed;
    EXPECT_EQ(ui.shown[0].prompt,
              "Enter a deflection ratio from 1 to 999, or choose the empty entry for no deflection check.");
    // A refused text gives way to the last ratio taken, the 360 chosen above, and the limit stays
    // with it.
    EXPECT_EQ(w->cboDeflection->currentText(), "360") << typed;
    EXPECT_EQ(w->lblDeflectionLimit->text(), "14");
  }
  // Read as it stands, an unreadable ratio passes nothing.
  members::SideRailInputs in = w->ReadInputs();
  // setEditText changes the text without leaving the list, so the check made on leaving does not
  // run and ReadInputs meets the raw text. It answers NaN, which cannot be confused with the 0
  // that means no check.
  w->cboDeflection->setEditText("l50");
  EXPECT_TRUE(std::isnan(w->ReadInputs().Ratio));
  // Only the ratio is replaced. The other inputs were read while the window was in order, so the
  // failures below come from the ratio alone.
  in.Ratio = w->ReadInputs().Ratio;
  members::RecalculateSideRails(in);
  for (std::size_t i = 1; i < SectionResults.size(); ++i) EXPECT_EQ(SectionResults[i].Pass, 0);
}

TEST_F(SideRailWindowTest, AFailingRowCannotBeChosen) {
  auto w = Open();
  // The suction becomes 1.4 x 1.2 x 5 x 1.5 = 12.6 kN, a load that some sections carry and others
  // do not. The test needs both kinds and stops below if one is absent.
  Enter(*w, 3, "1.2");
  int failing = 0, passing = 0;
  for (int i = 1; i < static_cast<int>(SectionResults.size()); ++i) {
    if (SectionResults[i].Pass == 0 && !failing) failing = i;
    // The optimum is passed over because it is already selected, and a click on it would not show
    // the selection moving.
    if (SectionResults[i].Pass != 0 && i != w->OptimumRow && !passing) passing = i;
  }
  ASSERT_GT(failing, 0);
  ASSERT_GT(passing, 0);
  ClickCell(w->MSFlexGrid1, failing, 0);
  // The click on the failing row is ignored and the selection stays on the optimum.
  EXPECT_EQ(w->SelectedRow, w->OptimumRow);
  ClickCell(w->MSFlexGrid1, passing, 0);
  EXPECT_EQ(w->SelectedRow, passing);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[passing].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(passing, 5), "PASS");
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(failing, 5), "FAIL");
}

TEST_F(SideRailWindowTest, NothingPassesThenNothingIsStored) {
  auto w = Open();
  // With the sheet number filled in, the one message shown on OK is about the section.
  TypeAndLeave(w->Text2[0], "7", w->Text2[1]);
  Enter(*w, 0, "10");
  // At the top of both ranges the suction is 1.4 x 9.999 x 10 x 1.5 = 209.98 kN, more than the
  // listed sections carry.
  Enter(*w, 3, "9.999");
  EXPECT_EQ(w->OptimumRow, 0);
  EXPECT_EQ(w->SelectedRow, 0);
  EXPECT_FALSE(w->MSFlexGrid1->Visible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " NO SUITABLE SECTIONS AVAILABLE");
  w->SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "No section selected");
  // A result of 0 means that the dialog was not accepted, so OK was refused and the window stays.
  EXPECT_EQ(w->result(), 0);
  EXPECT_EQ(SectionCount(), 0);
}

TEST_F(SideRailWindowTest, TheUdlCalculatorRoundTrip) {
  auto w = Open();
  purlins::UdlInputBlock seen;
  std::int16_t mode = 0;
  platform::TextBox* target = nullptr;
  // Stands in for the calculator and runs inside the button's click, so the handed-over values are
  // captured by the time click returns. It holds references to locals of this test; the second
  // opener, set further down, replaces it.
  purlins::SetUdlCalculatorOpener([&](QWidget*) {
    seen = purlins::UdlInputs;
    mode = purlins::UdlMode;
    target = purlins::UdlTargetBox;
    EXPECT_EQ(purlins::UdlAdopted, 0);
    purlins::UdlTargetBox->setText("0.800");
    purlins::UdlAdopted = -1;
  });
  // The button follows the registration when the system is next chosen.
  PickEntry(w->cboSystem, 1);
  ASSERT_TRUE(w->sscmdUDL->isEnabled());
  Enter(*w, 2, "0.3");
  EnterRatio(*w, "175.6");
  // Created after the entries above, which recalculate too, so it counts only what the calculator
  // sets off.
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->sscmdUDL->click();
  EXPECT_EQ(mode, 2);
  // The result goes to the suction box, so that box is the one that changes to 0.800.
  EXPECT_EQ(target, w->Text1[3]);
  EXPECT_FLOAT_EQ(seen.Span, 5.0f);
  EXPECT_FLOAT_EQ(seen.Centres, 1.5f);
  EXPECT_FLOAT_EQ(seen.RoofSlope, 0.0f);
  // The typed 175.6 is rounded to a whole ratio before it is handed over.
  EXPECT_FLOAT_EQ(seen.DeflectionRatio, 176.0f);
  EXPECT_FLOAT_EQ(seen.SagRods, 0.0f);
  EXPECT_FLOAT_EQ(seen.SystemIndex, 1.0f);
  EXPECT_FLOAT_EQ(seen.DeadLoad, 0.0f);
  EXPECT_FLOAT_EQ(seen.ServiceLoad, 0.0f);
  // The pressure load travels in the imposed load field and the suction in the wind uplift field.
  EXPECT_FLOAT_EQ(seen.ImposedLoad, 0.3f);
  EXPECT_FLOAT_EQ(seen.WindUplift, 0.1f);
  EXPECT_EQ(w->Text1[3]->text(), "0.800");
  // Adopting a value recalculates the design once.
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->lblFWS->text(), "8.400");  // 1.4 x 0.8 x 5 x 1.5

  // Closing without adopting changes nothing.
  purlins::SetUdlCalculatorOpener([](QWidget*) {});
  w->sscmdUDL->click();
  EXPECT_EQ(w->Text1[3]->text(), "0.800");
  // The count is still 1, so closing without adopting does not even start a recalculation.
  EXPECT_EQ(runs.count(), 1);

  // The calculator has no double span.
  PickEntry(w->cboCladding, 1);
  PickEntry(w->cboSystem, 2);
  EXPECT_FALSE(w->sscmdUDL->isEnabled());
}

// OK with the focus left in the ratio list takes the ratio still being
// typed first, as it does a number box's entry: "1 000" is refused and
// nothing stored; a ratio taken is the one stored.
TEST_F(SideRailWindowTest, OkTakesTheRatioStillBeingTypedFirst) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "41", w->Text2[1]);
  const QString ratio = w->cboDeflection->currentText();
  // TypeOver leaves the focus in the list. click does not move it either, so OK has to take the
  // pending ratio by itself.
  ASSERT_NE(testenv::TypeOver(w->cboDeflection, "1 000"), nullptr);
  w->SSCommand1[1]->click();
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Deflection Ratio: 1 000 is not one."));
  // The ratio from before the typing is back, as after a refusal on leaving the list.
  EXPECT_EQ(w->cboDeflection->currentText(), ratio);
  EXPECT_EQ(SectionCount(), 0);

  // The first warning is removed so that the check for no messages covers the second OK alone.
  ui.Clear();
  ASSERT_NE(testenv::TypeOver(w->cboDeflection, "300"), nullptr);
  w->SSCommand1[1]->click();
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_FLOAT_EQ(ProjectSections[1].Params[13], 300);
}

TEST_F(SideRailWindowTest, OkStoresTheDesignedRecord) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "40", w->Text2[1]);
  TypeAndLeave(w->Text2[1], "Rails, side B", w->Text2[0]);
  Enter(*w, 0, "6");
  Enter(*w, 2, "0.5");
  Enter(*w, 3, "0.8");
  // 200.4 is stored as the whole ratio 200, which also sets the limit of 30 mm used below.
  EnterRatio(*w, "200.4");
  ASSERT_GT(w->SelectedRow, 0);
  // Row and results are copied before OK is pressed, so the stored record is compared with what
  // the window had on show at that moment.
  const int row = w->SelectedRow;
  const SectionResult res = SectionResults[row];
  w->SSCommand1[1]->click();
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_EQ(SectionCount(), 1);
  const SectionRecord& r = ProjectSections[1];
  EXPECT_EQ(r.Product.Trimmed(), kProductSideRail);
  EXPECT_EQ(r.SheetNo.Trimmed(), "40");
  EXPECT_EQ(r.SectionName.Trimmed(), ZSections[row].SectionName);
  const auto& P = r.Params;
  EXPECT_FLOAT_EQ(P[1], 6.0f);
  EXPECT_FLOAT_EQ(P[2], 1.5f);
  EXPECT_FLOAT_EQ(P[9], ZSections[row].Weight);
  EXPECT_FLOAT_EQ(P[10], 0);
  EXPECT_FLOAT_EQ(P[11], 0.5f);
  EXPECT_FLOAT_EQ(P[12], 0.8f);
  EXPECT_FLOAT_EQ(P[13], 200);
  // The pass flag as the report reads it: -1 for PASS.
  EXPECT_FLOAT_EQ(P[14], -1);
  EXPECT_FLOAT_EQ(P[15], res.Values[rail::PressureCapacity]);
  EXPECT_FLOAT_EQ(P[16], res.Values[rail::SuctionCapacity]);
  // The chosen section must carry the factored suction, 1.4 x 0.8 x 6 x 1.5 = 10.08 kN.
  EXPECT_GE(P[16], 1.4f * 0.8f * 6 * 1.5f);
  EXPECT_FLOAT_EQ(P[17], res.Values[rail::Deflection]);
  EXPECT_LT(P[17], 30.0f);  // 6000 / 200
  EXPECT_FLOAT_EQ(P[18], 1);  // a 6 m span: one pair
  EXPECT_FLOAT_EQ(P[19], 1);  // 1.5 / 3 = 0.5
  EXPECT_FLOAT_EQ(P[20], 0);
  EXPECT_FLOAT_EQ(P[21], 0);
  EXPECT_FLOAT_EQ(P[22], 0.1f);
  // The two moment slots belong to horizontal cladding and stay 0 here.
  EXPECT_FLOAT_EQ(P[23], 0);
  EXPECT_FLOAT_EQ(P[24], 0);
  // Storing marks the project as changed, with -1 for true.
  EXPECT_EQ(ProjectDirty, -1);
}

// An edited rail keeps its stored section while that still passes, as the
// other design windows do; the lightest is only proposed.
TEST_F(SideRailWindowTest, EditKeepsTheStoredSectionWhileItPasses) {
  {
    // This window is opened only for its run on the preferences. Its results stay in the global
    // table after it closes, and RowsWhere picks the passing rows from them.
    auto w = Open();
    ASSERT_GT(w->OptimumRow, 0);
  }
  const std::vector<int> passing = RowsWhere(true);
  ASSERT_GE(passing.size(), 2u);
  // The last passing row is used. With at least two passing it can differ from the proposed one,
  // and the check at the end makes sure that it does.
  const int heavier = passing.back();
  SectionRecord stored;
  stored.SheetNo = "60";
  stored.SectionName = ZSections[heavier].SectionName;
  stored.Product = kProductSideRail;
  auto& P = stored.Params;
  P[1] = 5;  // the preferences' design: span, centres, loads, ratio 150
  P[2] = 1.5f;
  P[11] = 0.5f;
  P[12] = 0.5f;
  P[13] = 150;
  P[18] = 1;
  P[22] = 0.1f;
  ProjectSections = {SectionRecord{}, stored};
  // Both must be set before the window opens, as they tell it to load record 1 and not to start a
  // new design.
  EditMode = 1;
  EditIndex = 1;
  auto w = Open();
  // The stored loads are 0.5 and not the 0.1 of the first run, so the row has to be seen passing
  // again before its selection means anything.
  ASSERT_TRUE(modMain::SectionResults[heavier].Pass != 0);
  EXPECT_EQ(w->SelectedRow, heavier);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), ZSections[heavier].SectionName);
  EXPECT_NE(w->OptimumRow, heavier);
}

TEST_F(SideRailWindowTest, EditReopensAHorizontalChannelThroughTheProjectWindow) {
  // The project window opens a design window by product, so the side rail window has to be
  // registered before SectionEdit is called.
  members::RegisterSideRailWindow();
  frmMain& main = Project();
  SectionRecord stored;
  stored.SheetNo = "50";
  stored.Description = "Cladding rails";
  stored.SectionName = "C15015";
  stored.RevisionDate = "02/03/2025";
  stored.Product = kProductSideRail;
  auto& P = stored.Params;
  P[1] = 6.5f;
  P[2] = 1.2f;
  P[10] = 2;
  P[11] = 0.3f;
  P[12] = 0.4f;
  // Ratio 0 comes back as an empty entry in the list and is stored again as 0.
  P[13] = 0;
  P[18] = 2;
  P[20] = 1;
  P[21] = 1;
  // Unlike the preference of 0.1, so the "0.100" seen in the window proves that the stored weight
  // was not loaded.
  P[22] = 0.7f;
  ProjectSections = {SectionRecord{}, stored};
  // The grid is filled from the project first; only then is there a row 1 to select for editing.
  main.DisplaySections();
  main.MSFlexGrid1->SetRow(1);

  QStringList seen;
  int optimum = -1;
  // SectionEdit does not return while its dialog is open, so the driver works on the dialog from
  // inside that call. The values are copied to locals because they are compared after the dialog
  // has closed. Returning false leaves a window of another kind alone.
  ModalDriver driver([&](QWidget* modal) {
    auto* w = qobject_cast<frmSideRail*>(modal);
    if (!w) return false;
    seen = {w->Text2[0]->text(),          w->Text2[1]->text(),      w->Text2[3]->text(),
            w->cboCladding->currentText(), w->cboSectionType->currentText(), w->cboSystem->currentText(),
            w->Text1[0]->text(),          w->Text1[1]->text(),      w->Text1[2]->text(),
            w->Text1[3]->text(),          w->Text1[4]->text(),      w->cboDeflection->currentText(),
            QString::number(w->PointCount)};
    optimum = w->OptimumRow;
    testenv::Grab(w, "frmSideRail_edit");
    w->SSCommand1[1]->click();
    return true;
  });
  main.SectionEdit();
  ASSERT_EQ(driver.handled, 1);
  // The cladding weight of a horizontal record is not put back.
  EXPECT_EQ(seen, QStringList({"50", "Cladding rails", "02/03/2025", "Horizontal", "C Channel", "Double span",
                               "6.500", "1.200", "0.300", "0.400", "0.100", "", "2"}));
  ASSERT_GT(optimum, 0);
  // Still one record: the edit replaces the stored one and does not add another.
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].SectionName.Trimmed(), CSections[optimum].SectionName);
  EXPECT_FLOAT_EQ(ProjectSections[1].Params[13], 0);
  // With no deflection check the record keeps -1 as its deflection.
  EXPECT_FLOAT_EQ(ProjectSections[1].Params[17], -1);
  // The load capacities belong to vertical cladding, so a horizontal record holds 0 in both.
  EXPECT_FLOAT_EQ(ProjectSections[1].Params[15], 0);
  EXPECT_FLOAT_EQ(ProjectSections[1].Params[16], 0);
  EXPECT_GT(ProjectSections[1].Params[23], 0);
  // M = 1/3 x 1.4 x (1.2 x 0.4 x 6.5 / 3) x 6.5
  EXPECT_NEAR(ProjectSections[1].Params[24], 1.4 * 1.2 * 0.4 * 6.5 / 3 * 6.5 / 3, 1e-4);
}

TEST_F(SideRailWindowTest, PrintAndManual) {
  std::string kind;
  SectionRecord printed;
  // Stands in for the preview and copies the globals when it is called, which shows what a report
  // would have been drawn from.
  frmMain::RegisterPreview([&](QWidget*) {
    kind = ReportKind;
    printed = CurrentSection;
  });
  auto w2 = Open();
  w2->SSCommand1[0]->click();
  EXPECT_EQ(kind, kProductSideRail);
  // Print works on the design on show, without OK being pressed first.
  EXPECT_EQ(printed.SectionName.Trimmed(), ZSections[w2->SelectedRow].SectionName);
  EXPECT_FALSE(w2->SSCommand1[3]->isEnabled());  // no manual set
}

TEST_F(SideRailWindowTest, KeyboardAndScreenReaders) {
  auto w = Open();
  // Enter moves on from boxes, lists and the ratio box.
  const int tabs = ui.tabsSent;
  w->Text1[0]->setFocus(Qt::TabFocusReason);
  // Arriving by Tab selects the whole entry, so that typing replaces it.
  EXPECT_EQ(w->Text1[0]->selectedText(), w->Text1[0]->text());
  QTest::keyClick(w->Text1[0], Qt::Key_Return);
  for (QComboBox* list : {w->cboCladding, w->cboSags, w->cboDeflection}) {
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Return);
  }
  w->Text2[3]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Text2[3], Qt::Key_Return);
  // One for the span box, three for the lists and one for the date box make five.
  EXPECT_EQ(ui.tabsSent, tabs + 5);
  // Enter only moved the focus; it did not press a button and close the dialog.
  EXPECT_TRUE(w->isVisible());

  for (auto* box : w->findChildren<platform::TextBox*>())
    EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
  for (auto* list : w->findChildren<QComboBox*>())
    EXPECT_FALSE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
  EXPECT_EQ(w->Text1[0]->accessibleName(), "Side Rail Span");
  EXPECT_EQ(w->cboDeflection->accessibleName(), "Deflection Ratio : Span /");
  EXPECT_EQ(w->MSFlexGrid1->accessibleName(), "Sections");
  const QStringList captions = {"&Print", "&OK", "&Cancel", "&Manual"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->SSCommand1[i]->text(), captions[i]);
  EXPECT_EQ(w->sscmdUDL->toolTip(), "Wind UDL Calculator");

  QTest::keyClick(w->Text1[1], Qt::Key_Escape);
  // Escape in a number box closes the whole window as a cancel, and nothing is stored.
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(SectionCount(), 0);
}

// A keyboard user tabs from the sheet number past the grids to OK and
// stores the design with it.
TEST_F(SideRailWindowTest, TabReachesOkAndStores) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "T1", w->Text2[1]);
  // TabUntil returns the names of the controls it passed, which are printed if the focus does not
  // end on OK.
  const QStringList path = TabUntil(w->Text2[0], w->SSCommand1[1]);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]) << path.join(" ").toStdString();
  EXPECT_LT(path.indexOf("MSFlexGrid1"), path.indexOf("SSCommand1(1)")) << path.join(" ").toStdString();
  // Space presses the focused button, so the design is stored without the mouse.
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Space);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(modMain::SectionCount(), 1);
}

}  // namespace
