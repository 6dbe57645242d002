// The mezzanine floor beam window, used as an engineer would.
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include "members/floorcalc.h"
#include "members/memberdesign.h"
#include "members/ui/frmFloor.h"
#include "members/ui/registereavesfloor.h"
#include "tests/purlins/ui/window_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace modMain;
using namespace purlintest;
using members::frmFloor;

// Tests share one path: Open gives a shown and active window, Enter types into a number box and
// moves the focus away, and the checks read the window's labels and grid or the SectionResults its
// design run filled.
class FloorWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Sections are read from index 1, so more than two entries means at least two sections to
    // design with.
    ASSERT_GT(FloorSections.size(), 2u);
  }
  std::unique_ptr<frmFloor> Open() {
    auto w = std::make_unique<frmFloor>();
    // A fatal ASSERT may only stand in a function returning void, so a window that fails to become
    // active is reported here and still returned.
    EXPECT_TRUE(ShowActive(*w));
    return w;
  }
  // A box is held to its bounds and the design run when the entry ends, so the focus has to go
  // elsewhere; the sheet number box takes it.
  static void Enter(frmFloor& w, int i, const QString& text) { TypeAndLeave(w.Text1[i], text, w.Text2[0]); }
};

TEST_F(FloorWindowTest, OpensWithThePreferencesAndTheLightestPassChosen) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Purlex Mezzanine Floor Beam Design");
  // The boxes run span in m, centres in mm, then the dead, service and imposed loads.
  EXPECT_EQ(QStringList({w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text(),
                         w->Text1[4]->text()}),
            QStringList({"5.000", "500", "1.000", "1.000", "1.000"}));
  EXPECT_EQ(w->Combo1->currentText(), "360");
  EXPECT_TRUE(w->Option1[0]->isChecked());
  // W = (1.4 + 1.4 + 1.6) x 5 x 0.5 = 11; Wu = 7.5; 5 / 360 x 1000 = 13.9 mm.
  EXPECT_EQ(w->lblFactoredDownload->text(), "11.000");
  EXPECT_EQ(w->lblServiceability->text(), "7.500");
  EXPECT_EQ(w->lblDeflectionLimit->text(), "14");

  // Row 1, M15016: s = 5 x 3.889 / 98.07 = 0.19828; F = 11.27759; P = 9 x 8.335 / 5 = 15.003
  // (75.17 %); d = 5/443 x 7.69828 e3 x 5000^3 / (179.1 x 205000 x 1e4) = 29.5815 mm (212.99 %).
  ASSERT_EQ(FloorSections[1].SectionName, "M15016");
  // Self weight s joins both loads: F = 11 + 1.4 x 0.19828 = 11.27759, and the deflection load is
  // 7.5 + 0.19828. The row passes on strength and fails on deflection. That percentage is taken of
  // the unrounded limit of 13.889 mm; the 14 on the label would give 211.30.
  const QStringList row1 = {w->MSFlexGrid1->TextMatrix(1, 2), w->MSFlexGrid1->TextMatrix(1, 3),
                            w->MSFlexGrid1->TextMatrix(1, 4), w->MSFlexGrid1->TextMatrix(1, 5),
                            w->MSFlexGrid1->TextMatrix(1, 6)};
  EXPECT_EQ(row1, QStringList({"15.003", "75.17", "29.582", "212.99", "FAIL"}));
  EXPECT_EQ(VerdictColour(w->MSFlexGrid1, 1), QColor(255, 0, 0));

  // The expected row is worked out again from the results the window left behind, so the test
  // holds whichever section in the table is lightest. A row of 0 would mean that none passes.
  const std::int16_t lightest = members::LightestPass(FloorSections, SectionResults);
  ASSERT_GT(lightest, 0);
  EXPECT_EQ(w->SelectedRow, lightest);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), FloorSections[lightest].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(lightest, 6), "OPTIMUM");
  EXPECT_EQ(VerdictColour(w->MSFlexGrid1, lightest), QColor(196, 196, 255));
  testenv::Grab(w.get(), "frmFloor_open");
}

// No box is entered or left here: the bounds must already apply while the window loads its
// preferences. The imposed load of 10 lies on its bound and stays.
TEST_F(FloorWindowTest, PreferencesOutsideTheBoundsAreHeldAtOnce) {
  Preferences[PrefFloorSpan] = 0.5f;
  Preferences[PrefFloorCentres] = 1200;
  Preferences[PrefFloorDead] = 11;
  Preferences[PrefFloorService] = -1;
  Preferences[PrefFloorImposed] = 10;
  auto w = Open();
  EXPECT_EQ(QStringList({w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text(),
                         w->Text1[4]->text()}),
            QStringList({"1.000", "1000", "10.000", "0.000", "10.000"}));
}

TEST_F(FloorWindowTest, LeavingABoxHoldsItToItsBounds) {
  auto w = Open();
  struct Case {
    int box;
    const char* typed;
    const char* shown;
  };
  // The cases share one window, so their order matters: "abc" holds no number and the box keeps
  // its last value, the 10.000 that the "12" before it was held to.
  const Case cases[] = {{0, "0.5", "1.000"}, {0, "12", "10.000"}, {0, "abc", "10.000"}, {0, "1", "1.000"},
                        {0, "10", "10.000"}, {1, "250", "300"},   {1, "1200", "1000"},  {1, "300", "300"},
                        {1, "1000", "1000"}, {2, "-1", "0.000"},  {3, "11", "10.000"},  {4, "0", "0.000"},
                        {4, "10", "10.000"}};
  for (const Case& c : cases) {
    Enter(*w, c.box, c.typed);
    EXPECT_EQ(w->Text1[c.box]->text(), c.shown) << "box " << c.box << " typed " << c.typed;
  }
}

TEST_F(FloorWindowTest, SpanTypeAndRatioRedesignOnceEach) {
  auto w = Open();
  // The spy is attached after opening, so the design run that fills the window at the start is not
  // counted.
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  // Copied before the span type changes, because the next run overwrites SectionResults. The
  // expected ratio is 443 / 735 = 0.6027, which takes row 1 from 29.58 to about 17.83 mm.
  const float single = SectionResults[1].Values[members::FloorDeflection];
  // Choosing one option also clears the other, yet the pair of changes may cause just one run.
  w->Option1[1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Option1[1], Qt::Key_Space);
  EXPECT_EQ(runs.count(), 1);
  // Double span: k = 1/147 instead of 5/443.
  EXPECT_NEAR(SectionResults[1].Values[members::FloorDeflection], single * (1.0f / 147) / (5.0f / 443), 1e-3);
  PickEntry(w->Combo1, 0);
  EXPECT_EQ(runs.count(), 2);
  // 5 / 240 x 1000 = 20.8 mm.
  EXPECT_EQ(w->lblDeflectionLimit->text(), "21");
  // Slot 12 holds 2 for a double span. Slot 13 holds a code and not the list position: the list
  // runs 240, 300, 360, while the codes stored for them are 0, 2 and 1.
  w->AssignParameters();
  EXPECT_EQ(CurrentSection.Params[12], 2.0f);
  EXPECT_EQ(CurrentSection.Params[13], 0.0f);
  PickEntry(w->Combo1, 1);
  w->AssignParameters();
  EXPECT_EQ(CurrentSection.Params[13], 2.0f);
  PickEntry(w->Combo1, 2);
  w->AssignParameters();
  EXPECT_EQ(CurrentSection.Params[13], 1.0f);
}

TEST_F(FloorWindowTest, NothingPassingHidesTheGridAndOkRefusesInOrder) {
  frmMain::RegisterPreview([](QWidget*) {});
  auto w = Open();
  // Opening has already chosen a section, so the empty sheet number is what stops OK here.
  w->SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Please enter a sheet number");
  TypeAndLeave(w->Text2[0], "F1", w->Text2[1]);
  // These entries give W = (1.4 + 1.4 + 1.6 x 10) x 10 x 1 = 188 kN over a 10 m span, against 11
  // kN over 5 m at opening, and no section carries that.
  Enter(*w, 0, "10");
  Enter(*w, 1, "1000");
  Enter(*w, 4, "10");
  ASSERT_EQ(w->OptimumRow, 0);
  EXPECT_FALSE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " NO SUITABLE SECTIONS AVAILABLE");
  // The section chosen at opening must be cleared, or its name would stand beside a design it
  // fails. The sheet number is the user's own entry and stays.
  EXPECT_TRUE(w->Text2[2]->text().isEmpty());
  EXPECT_EQ(w->Text2[0]->text(), "F1");
  w->SSCommand1[0]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
  // Centres stay at 1000, so the load is now 4.4 x 5 x 1 = 22 kN, twice that at opening, and
  // sections pass again.
  Enter(*w, 0, "5");
  Enter(*w, 4, "1");
  EXPECT_TRUE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " Sections");
}

TEST_F(FloorWindowTest, OkStoresEverySlotAndEditReopensWithTheValues) {
  members::RegisterEavesAndFloorWindows();
  frmMain& main = Project();
  SectionRecord expected;
  {
    // AddSection returns after its window has closed, so the user's part is set up beforehand as a
    // callback. It answers false for a window of another kind and true once it has pressed OK.
    ModalDriver add([&](QWidget* modal) {
      auto* w = qobject_cast<frmFloor*>(modal);
      if (!w) return false;
      // Typing needs the window active, as a user's would be.
      w->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      Enter(*w, 0, "4.5");
      Enter(*w, 1, "600");
      Enter(*w, 2, "0.8");
      Enter(*w, 3, "0.4");
      Enter(*w, 4, "2.5");
      w->Option1[1]->click();
      PickEntry(w->Combo1, 1);
      w->Text2[0]->setText("F9");
      w->Text2[1]->setText("Mezzanine, bay 3");
      const std::vector<int> passing = RowsWhere(true);
      // Takes the last passing row, or the first if the last is already selected, so with two or
      // more passing the stored section must come from the click and not from the automatic
      // choice. It need not be the heavier one.
      const int heavier = passing.back() == w->SelectedRow ? passing.front() : passing.back();
      ClickCell(w->MSFlexGrid1, heavier, 0);
      const SectionProps& sec = FloorSections[heavier];
      const SectionResult& res = SectionResults[heavier];
      expected.SectionName = sec.SectionName;
      // W = (1.4 x 0.8 + 1.4 x 0.4 + 1.6 x 2.5) x 4.5 x 0.6 = 15.336; Wu = 3.7 x 2.7 = 9.99.
      const float values[22] = {0, 4.5f, 600, sec.Depth, sec.TopFlange, sec.BottomFlange, sec.TopLip, sec.BottomLip,
                                sec.Thickness, sec.Weight, 0.8f, 0.4f, 2, 2, -1, res.Values[7], res.Values[9], 15.336f,
                                9.99f, sec.Mcxx, sec.Ixx, 2.5f};
      // Each index is the slot number, so entry 0 is a filler and is skipped. The imposed load
      // sits in slot 21, apart from the dead and service loads in 10 and 11; the 2 in slot 13 is
      // the code for ratio 300.
      for (int i = 1; i < 22; ++i) expected.Params[static_cast<std::size_t>(i)] = values[i];
      testenv::Grab(w, "frmFloor_before_ok");
      w->SSCommand1[1]->click();
      return true;
    });
    // A leftover in a slot that the expected record leaves at its default: the comparison of slots
    // 1 to 49 fails if it reaches the stored section.
    CurrentSection.Params[30] = 5;
    main.AddSection(4);
    ASSERT_EQ(add.handled, 1);
  }
  ASSERT_EQ(SectionCount(), 1);
  const SectionRecord& stored = ProjectSections[1];
  EXPECT_EQ(stored.SheetNo.Trimmed(), "F9");
  EXPECT_EQ(stored.Product.Trimmed(), kProductFloor);
  EXPECT_EQ(stored.SectionName.Trimmed(), expected.SectionName.Trimmed());
  for (int slot = 1; slot <= 49; ++slot) EXPECT_EQ(stored.Params[slot], expected.Params[slot]) << "slot " << slot;
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 0), "F9");
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 3).toStdString(), kProductFloor);
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 6), "600");

  // SectionEdit works on the grid's current row, so it is set first.
  main.MSFlexGrid1->SetRow(1);
  QStringList seen;
  ModalDriver edit([&](QWidget* modal) {
    auto* w = qobject_cast<frmFloor*>(modal);
    if (!w) return false;
    // The texts are copied while the window is open and compared after SectionEdit returns.
    seen = {w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text(),
            w->Text1[4]->text(), w->Option1[1]->isChecked() ? "double" : "single", w->Combo1->currentText(),
            w->Text2[0]->text(), w->Text2[1]->text(), w->Text2[2]->text()};
    testenv::Grab(w, "frmFloor_edit");
    w->SSCommand1[1]->click();
    return true;
  });
  main.SectionEdit();
  ASSERT_EQ(edit.handled, 1);
  EXPECT_EQ(seen, QStringList({"4.500", "600", "0.800", "0.400", "2.500", "double", "300", "F9", "Mezzanine, bay 3",
                               QString::fromStdString(expected.SectionName.Trimmed())}));
  // OK on an edited section replaces its record: the count stays at 1, and the section clicked
  // earlier is kept in place of the optimum.
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].SectionName.Trimmed(), expected.SectionName.Trimmed());
}

TEST_F(FloorWindowTest, StoredCodesSelectTheirListEntries) {
  SectionRecord r;
  r.SheetNo = "1";
  r.Product = kProductFloor;
  r.Params[1] = 5;
  r.Params[2] = 500;
  // Entry 0 is a placeholder and not a section, so the record pushed next lands at index 1, where
  // EditIndex points.
  ProjectSections.resize(1);
  ProjectSections.push_back(r);
  EditMode = 1;
  EditIndex = 1;
  // An unknown code such as 7 falls back to 360. So does 1.6, which rounding to the nearest code
  // would have turned into 2, the 300 entry.
  const std::pair<float, const char*> ratios[] = {{0, "240"}, {1, "360"}, {2, "300"}, {7, "360"}, {1.6f, "360"}};
  for (const auto& [code, shown] : ratios) {
    ProjectSections[1].Params[13] = code;
    // The stored record is read while the window is constructed, so each code needs a new window,
    // which need not be shown.
    frmFloor w;
    EXPECT_EQ(w.Combo1->currentText(), shown) << code;
  }
  // Only type 1 selects the single span; an unset 0 opens as double.
  for (const auto& [type, single] : {std::pair{1.0f, true}, {2.0f, false}, {0.0f, false}}) {
    ProjectSections[1].Params[12] = type;
    frmFloor w;
    EXPECT_EQ(w.Option1[0]->isChecked(), single) << type;
  }
}

}  // namespace

namespace {

TEST_F(FloorWindowTest, KeyboardAndScreenReaders) {
  auto w = Open();
  for (QWidget* c : w->findChildren<platform::TextBox*>())
    EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
  EXPECT_FALSE(w->Combo1->accessibleName().isEmpty());
  // Return in a number box, in the ratio list and in a text box must each send one Tab, hence
  // three more than this count.
  const int tabs = ui.tabsSent;
  w->Text1[1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Text1[1], Qt::Key_Return);
  w->Combo1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Combo1, Qt::Key_Return);
  w->Text2[1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Text2[1], Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 3);
}

// A keyboard user tabs from the sheet number past the grids to OK and
// stores the design with it.
// OK with the focus left in a box takes the entry still being typed first:
// a refused one keeps the window open and stores nothing, a taken one is
// the value stored.
TEST_F(FloorWindowTest, OkTakesTheEntryStillBeingTypedFirst) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "C1", w->Text2[1]);
  // TypeOver leaves the focus in the box, and click() does not move it either, so OK itself has to
  // end the entry.
  ASSERT_NE(testenv::TypeOver(w->Text1[1], "1 000"), nullptr);
  w->SSCommand1[1]->click();
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Centres: 1 000 is not one."));
  EXPECT_NE(w->result(), QDialog::Accepted);
  EXPECT_EQ(w->Text1[1]->text(), "500");
  EXPECT_EQ(modMain::SectionCount(), 0);

  ui.Clear();
  // 450 lies within the bounds of 300 to 1000, so it is stored as typed, with no message.
  ASSERT_NE(testenv::TypeOver(w->Text1[1], "450"), nullptr);
  w->SSCommand1[1]->click();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  ASSERT_EQ(modMain::SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].Params[2], 450.0f);
}

TEST_F(FloorWindowTest, TabReachesOkAndStores) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "T1", w->Text2[1]);
  // The names of the widgets passed are collected, so a failure shows where the focus went.
  const QStringList path = TabUntil(w->Text2[0], w->SSCommand1[1]);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]) << path.join(" ").toStdString();
  EXPECT_LT(path.indexOf("MSFlexGrid1"), path.indexOf("SSCommand1(1)")) << path.join(" ").toStdString();
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Space);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(modMain::SectionCount(), 1);
}

}  // namespace
