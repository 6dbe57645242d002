// The eaves beam window, used as an engineer would.
#include <QLabel>
#include <QSignalSpy>

#include "members/eavescalc.h"
#include "members/memberdesign.h"
#include "members/ui/frmEaves.h"
#include "members/ui/registereavesfloor.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace modMain;
using namespace purlintest;
using members::frmEaves;

class EavesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_GT(EavesSections.size(), 2u);
  }
  std::unique_ptr<frmEaves> Open() {
    auto w = std::make_unique<frmEaves>();
    EXPECT_TRUE(ShowActive(*w));
    return w;
  }
  static void Enter(frmEaves& w, int i, const QString& text) { TypeAndLeave(w.Text1[i], text, w.Text2[0]); }
  static QStringList Texts(const frmEaves& w) {
    QStringList t;
    for (auto* box : w.Text1) t << box->text();
    return t;
  }
};

TEST_F(EavesWindowTest, OpensWithThePreferencesAndTheLightestPassChosen) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Purlex Eaves Beam Design");
  EXPECT_EQ(Texts(*w), QStringList({"5.000", "0.100", "0.000", "0.100", "200", "0.000", "0.000", "0.000", "0.000",
                                    "0.000", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(w->Text2[3]->text().toStdString(), TodayText());
  EXPECT_EQ(w->lblDeflectionLimit->text(), "25");
  EXPECT_EQ(w->lblSags->text(), "1");
  EXPECT_FALSE(w->SSCommand1[3]->isEnabled());
  EXPECT_EQ(w->FormLoading, 0);
  EXPECT_EQ(w->EntryChanged, 0);

  // Row 1, E15015: S = 3.709 x 5 / 98.07 = 0.18910; F = 0.7; Mx = 5 (1.4 S + 0.7) / 9 = 0.53597;
  // My = 2.5 x 0.35 / 8 = 0.109375; ratio 0.53597 / 7.481 + 0.109375 / 2.004 = 0.12622;
  // d = 5 x 0.68910 e3 x 5000^3 / (171.59e4 x 7.872e7) = 3.18849 mm.
  ASSERT_EQ(EavesSections[1].SectionName, "E15015");
  EXPECT_NEAR(SectionResults[1].Values[members::EavesDeflection], 3.18849f, 1e-4);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 3), "0.126");
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 2), "3.188");
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 3), "Combined Ultimate Bend Ratio");

  const std::int16_t lightest = members::LightestPass(EavesSections, SectionResults);
  ASSERT_GT(lightest, 0);
  EXPECT_EQ(w->SelectedRow, lightest);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), EavesSections[lightest].SectionName);
  EXPECT_EQ(w->MSFlexGrid1->TextMatrix(lightest, 4), "OPTIMUM");
  EXPECT_EQ(VerdictColour(w->MSFlexGrid1, lightest), QColor(196, 196, 255));
  for (int row = 1; row < w->MSFlexGrid1->Rows(); ++row) {
    if (row == lightest) continue;
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 4), SectionResults[row].Pass ? "PASS" : "FAIL") << row;
  }
  testenv::Grab(w.get(), "frmEaves_open");
}

TEST_F(EavesWindowTest, PreferencesOutsideTheBoundsAreHeldAtOnce) {
  Preferences[PrefEavesSpan] = 12;
  Preferences[PrefEavesVertical] = -1;
  Preferences[PrefEavesHorizontal] = 5;
  auto w = Open();
  EXPECT_EQ(w->Text1[0]->text(), "10.000");
  EXPECT_EQ(w->Text1[1]->text(), "0.000");
  EXPECT_EQ(w->Text1[3]->text(), "3.000");
  EXPECT_EQ(w->lblSags->text(), "2");
}

// A value held to a bound is said once, in the box's tool-tip words.
TEST_F(EavesWindowTest, LeavingABoxHoldsItToItsBoundsAndSaysSo) {
  auto w = Open();
  struct Case {
    int box;
    const char* typed;
    const char* shown;
    bool held;
  };
  const Case cases[] = {{0, "12", "10.000", true},  {0, "0.4", "1.000", true},  {0, "6.1", "6.100", false},
                        {1, "9", "8.000", true},    {2, "-1", "0.000", true},   {3, "3.5", "3.000", true},
                        {4, "1500", "999", true},   {4, "0", "1", true},        {4, "abc", "1", true},
                        {4, "250", "250", false},   {5, "3", "2.000", true},    {8, "1", "0.500", true},
                        {9, "4", "3.000", true},    {10, "2.5", "2.500", false}, {11, "0.6", "0.500", true},
                        {12, "x", "0.000", true}};
  for (const Case& c : cases) {
    ui.Clear();
    Enter(*w, c.box, c.typed);
    EXPECT_EQ(w->Text1[c.box]->text(), c.shown) << "box " << c.box << " typed " << c.typed;
    EXPECT_EQ(ui.shown.size(), c.held ? 1u : 0u) << "box " << c.box << " typed " << c.typed;
  }
  ui.Clear();
  Enter(*w, 11, "7");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Enter the gutter height.\nGutter height was held to 0.500: it takes values from 0 to 0.5.");
  // A ratio of 1 on a 6.1 m span: the limit is 6100 mm.
  ui.Clear();
  Enter(*w, 4, "0");
  EXPECT_EQ(w->lblDeflectionLimit->text(), "6100");
  ASSERT_EQ(ui.shown.size(), 1u);
  ui.Clear();
  // 6.1 m keeps one support, 6.101 m needs two.
  EXPECT_EQ(w->lblSags->text(), "1");
  Enter(*w, 0, "6.101");
  EXPECT_EQ(w->lblSags->text(), "2");
}

TEST_F(EavesWindowTest, LeavingWithoutAChangeDoesNotRedesign) {
  auto w = Open();
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->Text1[2]->setFocus(Qt::TabFocusReason);
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(runs.count(), 0);
  Enter(*w, 2, "0.5");
  EXPECT_EQ(runs.count(), 1);
  // Calculator boxes clamp and re-run with the line loads unchanged.
  Enter(*w, 7, "0.5");
  EXPECT_EQ(runs.count(), 2);
  EXPECT_EQ(w->Text1[3]->text(), "0.100");
}

TEST_F(EavesWindowTest, TheCalculatorWritesTheThreeLineLoads) {
  auto w = Open();
  Enter(*w, 5, "0.5");
  Enter(*w, 6, "0.75");
  Enter(*w, 7, "0.9");
  Enter(*w, 8, "0.05");
  Enter(*w, 9, "1.2");
  Enter(*w, 10, "1.5");
  Enter(*w, 11, "0.15");
  Enter(*w, 12, "0.2");
  QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
  w->SSCommand2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->SSCommand2, Qt::Key_Space);
  // 0.5 x 1.2 / 2 + 0.15 x 2/3 x 0.2 x 9.81 + 0.05 = 0.5462; 0.75 x 1.2 / 2 = 0.45; 0.9 x 1.5 / 2 = 0.675.
  EXPECT_EQ(w->Text1[1]->text(), "0.546");
  EXPECT_EQ(w->Text1[2]->text(), "0.450");
  EXPECT_EQ(w->Text1[3]->text(), "0.675");
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(w->SSCommand2->text(), "Calculate ");
  // The gutter height's unit stands between the extension lines (y 200 and
  // 250 on the drawing), clear of the dimension arrow at x 81 to 87.
  const QRect unit = w->findChild<QLabel*>("lblUnit(11)")->geometry();
  EXPECT_LT(unit.right(), 81);
  EXPECT_GT(unit.top(), 200);
  EXPECT_LT(unit.bottom(), 250);
  EXPECT_EQ(w->Text1[11]->accessibleName(), "Gutter height");
  EXPECT_EQ(w->Text1[12]->accessibleName(), "Gutter width");
  testenv::Grab(w.get(), "frmEaves_calculator");
}

TEST_F(EavesWindowTest, NothingPassingClearsTheChoiceButKeepsTheSheetNumber) {
  frmMain::RegisterPreview([](QWidget*) {});
  auto w = Open();
  TypeAndLeave(w->Text2[0], "E1", w->Text2[1]);
  Enter(*w, 0, "10");
  Enter(*w, 1, "8");
  Enter(*w, 2, "8");
  ASSERT_EQ(w->OptimumRow, 0);
  EXPECT_FALSE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " NO SUITABLE SECTIONS AVAILABLE");
  EXPECT_TRUE(w->Text2[2]->text().isEmpty());
  EXPECT_EQ(w->Text2[0]->text(), "E1");
  testenv::Grab(w.get(), "frmEaves_no_section");
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
  w->SSCommand1[0]->click();
  EXPECT_EQ(ui.shown.back().prompt, "No section selected");
  Enter(*w, 1, "0.1");
  Enter(*w, 2, "0");
  Enter(*w, 0, "5");
  EXPECT_TRUE(w->MSFlexGrid1->isVisible());
  EXPECT_EQ(w->SSPanel1[2]->Caption(), " Sections");
}

TEST_F(EavesWindowTest, AFailingRowCannotBeChosenAndAHeavierPassingOneCan) {
  auto w = Open();
  Enter(*w, 0, "7");
  Enter(*w, 1, "1.5");
  const std::vector<int> failing = RowsWhere(false), passing = RowsWhere(true);
  ASSERT_FALSE(failing.empty());
  ASSERT_GT(passing.size(), 1u);
  const int chosen = w->SelectedRow;
  ClickCell(w->MSFlexGrid1, failing.front(), 2);
  EXPECT_EQ(w->SelectedRow, chosen);
  EXPECT_EQ(w->MSFlexGrid1->Row(), chosen);
  const int heavier = passing.back() == chosen ? passing.front() : passing.back();
  ClickCell(w->MSFlexGrid1, heavier, 1);
  EXPECT_EQ(w->SelectedRow, heavier);
  EXPECT_EQ(w->Text2[2]->text().toStdString(), EavesSections[heavier].SectionName);
}

TEST_F(EavesWindowTest, OkStoresEverySlotAndEditReopensWithTheValues) {
  members::RegisterEavesAndFloorWindows();
  frmMain& main = Project();
  SectionRecord expected;
  {
    ModalDriver add([&](QWidget* modal) {
      auto* w = qobject_cast<frmEaves*>(modal);
      if (!w) return false;
      // Typing needs the window active, as a user's would be.
      w->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      const char* typed[13] = {"5.5", "0.6", "0.4", "0.3", "250", "0.3", "0.4", "0.5", "0.06", "1.1", "1.4", "0.12",
                               "0.18"};
      for (int i = 0; i < 13; ++i) Enter(*w, i, typed[i]);
      w->Text2[0]->setText("E7");
      w->Text2[1]->setText("Eaves, grid 1-2");
      // A heavier passing section than the optimum.
      const std::vector<int> passing = RowsWhere(true);
      const int heavier = passing.back() == w->SelectedRow ? passing.front() : passing.back();
      ClickCell(w->MSFlexGrid1, heavier, 0);
      const SectionProps& sec = EavesSections[heavier];
      const SectionResult& res = SectionResults[heavier];
      expected.Product = kProductEaves;
      expected.SectionName = sec.SectionName;
      auto& p = expected.Params;
      const float values[30] = {0, 5.5f, 0, sec.Depth, sec.TopFlange, sec.BottomFlange, sec.TopLip, sec.BottomLip,
                                sec.Thickness, sec.Weight, 0.6f, 0.4f, 0.3f, -1, res.Values[1], res.Values[2],
                                res.Values[3], res.Values[4], sec.Mcxx, sec.Mcyy, 0.06f, 1.1f, 1.4f, 0.12f, 0.18f,
                                250, 0.3f, 0.4f, 0.5f, 1};
      for (int i = 1; i < 30; ++i) p[static_cast<std::size_t>(i)] = values[i];
      testenv::Grab(w, "frmEaves_before_ok");
      w->SSCommand1[1]->click();
      return true;
    });
    // Nothing of an earlier record leaks into this one.
    CurrentSection.Params[40] = 9;
    CurrentSection.InnerSection = "OLD";
    main.AddSection(2);
    ASSERT_EQ(add.handled, 1);
  }
  ASSERT_EQ(SectionCount(), 1);
  const SectionRecord& stored = ProjectSections[1];
  EXPECT_EQ(stored.SheetNo.Trimmed(), "E7");
  EXPECT_EQ(stored.Description.Trimmed(), "Eaves, grid 1-2");
  EXPECT_EQ(stored.Product.Trimmed(), kProductEaves);
  EXPECT_EQ(stored.SectionName.Trimmed(), expected.SectionName.Trimmed());
  EXPECT_EQ(stored.RevisionDate.Trimmed(), TodayText());
  EXPECT_TRUE(stored.InnerSection.IsBlank());
  for (int slot = 1; slot <= 49; ++slot) EXPECT_EQ(stored.Params[slot], expected.Params[slot]) << "slot " << slot;
  EXPECT_EQ(ProjectDirty, -1);
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 0), "E7");
  EXPECT_EQ(main.MSFlexGrid1->TextMatrix(1, 3).toStdString(), kProductEaves);

  // Edit: every input and the chosen section come back; OK replaces the entry.
  ProjectSections[1].RevisionDate = "01/02/2024";
  main.DisplaySections();
  main.MSFlexGrid1->SetRow(1);
  QStringList seen;
  ModalDriver edit([&](QWidget* modal) {
    auto* w = qobject_cast<frmEaves*>(modal);
    if (!w) return false;
    seen = Texts(*w) << w->Text2[0]->text() << w->Text2[1]->text() << w->Text2[2]->text() << w->Text2[3]->text();
    testenv::Grab(w, "frmEaves_edit");
    w->Text2[0]->setText("E8");
    w->SSCommand1[1]->click();
    return true;
  });
  main.SectionEdit();
  ASSERT_EQ(edit.handled, 1);
  EXPECT_EQ(seen, QStringList({"5.500", "0.600", "0.400", "0.300", "250", "0.300", "0.400", "0.500", "0.060",
                               "1.100", "1.400", "0.120", "0.180", "E7", "Eaves, grid 1-2",
                               QString::fromStdString(expected.SectionName.Trimmed()), "01/02/2024"}));
  ASSERT_EQ(SectionCount(), 1);
  EXPECT_EQ(ProjectSections[1].SheetNo.Trimmed(), "E8");
  EXPECT_EQ(ProjectSections[1].SectionName.Trimmed(), expected.SectionName.Trimmed());
}

TEST_F(EavesWindowTest, OkRefusesInOrderAndCancelStoresNothing) {
  auto w = Open();
  w->SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Please enter a sheet number");
  EXPECT_EQ(ui.shown[0].style, platform::OKOnly);
  w->Text2[0]->setText("3");
  w->SelectedRow = static_cast<std::int16_t>(w->MSFlexGrid1->Rows() + 5);
  w->SSCommand1[1]->click();
  EXPECT_EQ(ui.shown.back().prompt, "Section failed");
  w->SSCommand1[2]->click();
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(SectionCount(), 0);
}

}  // namespace

#include "reports/frmPreview.h"
#include "reports/modReports.h"

namespace {

TEST_F(EavesWindowTest, PrintPreviewsTheReportPageOfTheChosenSection) {
  reports::SetHeaderBoxReader([](int) { return std::string("x"); });
  int pages = 0;
  bool titled = false, named = false;
  // The preview as the program opens it, looked at instead of waited on.
  frmMain::RegisterPreview([&](QWidget* parent) {
    frmPreview preview(parent);
    preview.show();
    preview.Load();
    const platform::ReportSurface& s = preview.vsPrinter1->Surface();
    pages = s.PageTotal();
    titled = s.FindText(1, "EAVES BEAM DESIGN TO BS 5950") != nullptr;
    named = s.FindText(1, "SECTION " + CurrentSection.SectionName.Get()) != nullptr;
    testenv::Grab(&preview, "frmEaves_print_preview");
  });
  auto w = Open();
  w->Text2[0]->setText("P1");
  w->SSCommand1[0]->click();
  reports::SetHeaderBoxReader({});
  EXPECT_EQ(ReportKind, kProductEaves);
  EXPECT_EQ(CurrentSection.SectionName.Trimmed(), EavesSections[w->SelectedRow].SectionName);
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(titled);
  EXPECT_TRUE(named);
  EXPECT_EQ(SectionCount(), 0);
}

TEST_F(EavesWindowTest, KeyboardAndScreenReaders) {
  auto w = Open();
  for (QWidget* c : w->findChildren<platform::TextBox*>()) EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
  // Enter moves on from the sheet boxes as from the number boxes.
  const int tabs = ui.tabsSent;
  w->Text2[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Text2[0], Qt::Key_Return);
  w->Text1[11]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->Text1[11], Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 2);
  EXPECT_EQ(w->Text2[0]->nextInFocusChain(), w->Text2[1]);
  EXPECT_EQ(w->Text1[11]->nextInFocusChain(), w->Text1[12]);
}

// A keyboard user tabs from the sheet number past the grids to OK and
// stores the design with it.
TEST_F(EavesWindowTest, TabReachesOkAndStores) {
  auto w = Open();
  TypeAndLeave(w->Text2[0], "T1", w->Text2[1]);
  const QStringList path = TabUntil(w->Text2[0], w->SSCommand1[1]);
  ASSERT_EQ(QApplication::focusWidget(), w->SSCommand1[1]) << path.join(" ").toStdString();
  EXPECT_LT(path.indexOf("MSFlexGrid1"), path.indexOf("SSCommand1(1)")) << path.join(" ").toStdString();
  QTest::keyClick(w->SSCommand1[1], Qt::Key_Space);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(modMain::SectionCount(), 1);
}

}  // namespace
