#include <QComboBox>
#include <QLabel>
#include <cmath>

#include "snow/ui/frmLongitudinal.h"
#include "tests/snow/ui/snow_window_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace snow;
using namespace snowtest;
using purlintest::PickEntry;

class LongitudinalWindowTest : public DriftWindowTest {
 protected:
  void SetUp() override {
    DriftWindowTest::SetUp();
    DriftLength = 7.0f;
    DriftCoefficient = 1.2346f;  // x So 0.5 = 0.6173, shown and used as 0.617
    snow::DriftSpanRatio = 1.1f;
  }
  const modMain::BayFactorRow factors{1.1f, 0.0554f, 0.0346f, 0.0092f, 0.0025f};

  static QStringList Entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  }
};

TEST_F(LongitudinalWindowTest, HeavyEndBayDesign) {
  Design(2, "Z17020", "Z17014");
  frmLongitudinal w(nullptr, 3, factors);
  EXPECT_EQ(w.windowTitle(), "Longitudinal Snow Loading");
  EXPECT_EQ(w.Label2[0]->text(), "Drift Length  ls = 7.000 m.");
  EXPECT_EQ(w.Label2[1]->text(), QString::fromUtf8("Snow Load  Sd = 0.617 kN/m\xC2\xB2"));
  EXPECT_EQ(w.Label2[2]->text(), QString::fromUtf8("Dead Load = 0.150 kN/m\xC2\xB2"));
  EXPECT_EQ(w.Label2[3]->text(), QString::fromUtf8("Service Load = 0.100 kN/m\xC2\xB2"));
  EXPECT_EQ(w.Sd, 0.617f);
  EXPECT_EQ(w.Label3[1]->text(), "HEAVY END BAY SYSTEM RESTRAINED BY CLADDING");
  // Every section of the depth, passed or not; the inner section in bays 2 and 3.
  for (QComboBox* list : w.Combo1) EXPECT_EQ(Entries(list), (QStringList{"Z17012", "Z17014", "Z17020"}));
  EXPECT_EQ(w.Combo1[0]->currentText(), "Z17020");
  EXPECT_EQ(w.Combo1[1]->currentText(), "Z17014");
  EXPECT_EQ(w.Combo1[2]->currentText(), "Z17014");
  EXPECT_EQ(w.Label3[0]->text(), QString(kContinuityNote));
  EXPECT_EQ(w.Text1[2]->text(), "6.000");
  EXPECT_EQ(w.Text2[0]->text(), "1.500");

  // Bay 1 by hand: g = 5 x 9.812 / 1000 / 1.5 = 0.032707;
  // M = 1.5 x 36 x (0.0554 x 0.617 x 1.05 + 0.086 x 0.282707 x 1.4) = 3.77615 kNm against Mcxx 15.
  EXPECT_EQ(w.lblApplied[0]->text(), "3.776");
  EXPECT_EQ(w.lblCapacity[0]->text(), "15.000");
  EXPECT_EQ(w.lblStatus[0]->text(), "PASS");
  EXPECT_EQ(w.lblStatus[0]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  testenv::Grab(&w, "longitudinal_heavy_end_bay");
}

TEST_F(LongitudinalWindowTest, OneSpacingForAllBays) {
  frmLongitudinal w(nullptr, 4, factors);
  ASSERT_TRUE(ShowActive(w));
  const QString before = w.lblApplied[0]->text();
  TypeAndLeave(w.Text2[2], "1.2", w.Text3);
  for (auto* box : w.Text2) EXPECT_EQ(box->text(), "1.200");
  EXPECT_NE(w.lblApplied[0]->text(), before);
  // A span changes its own bay.
  const QString bay2 = w.lblApplied[1]->text();
  TypeAndLeave(w.Text1[0], "9", w.Text3);
  EXPECT_EQ(w.Text1[0]->text(), "9.000");
  EXPECT_EQ(w.lblApplied[1]->text(), bay2);
  // Bay 1 on 9 m: 1.2 x 81 x (0.0554 x 0.617 x 1.05 + 0.086 x (0.25 + 0.040883) x 1.4) = 6.89277 kNm.
  EXPECT_EQ(w.lblApplied[0]->text(), "6.893");
}

// A bay the purlin windows would not take is refused: a span of 0 would
// pass with nothing applied, one of 99 m is no purlin.
TEST_F(LongitudinalWindowTest, SpansAndCentresOutsideThePurlinBoundsAreRefused) {
  frmLongitudinal w(nullptr, 4, factors);
  ASSERT_TRUE(ShowActive(w));
  const QString applied = w.lblApplied[0]->text();
  for (const char* typed : {"0", "99", "-6", "abc", "2.9"}) {
    ui.shown.clear();
    TypeAndLeave(w.Text1[0], typed, w.Text3);
    ASSERT_EQ(ui.shown.size(), 1u) << typed;
    EXPECT_EQ(ui.shown[0].prompt, "Enter a span from 3 to 9.5 m.");
    EXPECT_EQ(w.Text1[0]->text(), "6.000") << typed;
    EXPECT_EQ(w.lblApplied[0]->text(), applied);
  }
  for (const char* typed : {"0", "3", "0.4"}) {
    ui.shown.clear();
    TypeAndLeave(w.Text2[1], typed, w.Text3);
    ASSERT_EQ(ui.shown.size(), 1u) << typed;
    EXPECT_EQ(ui.shown[0].prompt, "Enter purlin centres from 0.5 to 2.5 m");
    for (auto* box : w.Text2) EXPECT_EQ(box->text(), "1.500") << typed;
  }
  ui.shown.clear();
  TypeAndLeave(w.Text1[0], "9.5", w.Text3);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(LongitudinalWindowTest, ButtedAndUnlistedSections) {
  // Butted: every passing section, any depth; no continuity.
  Design(1, "Z17020");
  frmLongitudinal butted(nullptr, 3, {1.1f, 0.09f, 0.07f, 0.05f, 0.004f});
  EXPECT_EQ(Entries(butted.Combo1[0]), (QStringList{"Z17012", "Z17020", "Z20020"}));
  EXPECT_TRUE(butted.Label3[0]->text().isEmpty());
  EXPECT_EQ(butted.MomentCoeff, 0.125f);

  // A design whose section is not listed (it failed) leaves the bays without one.
  Design(0, "Z17014");
  frmLongitudinal w(nullptr, 3, factors);
  EXPECT_EQ(w.Combo1[0]->currentIndex(), -1);
  EXPECT_EQ(w.lblApplied[0]->text(), "-");
  EXPECT_EQ(w.lblStatus[0]->text(), "FAIL");
  EXPECT_TRUE(w.Label3[0]->text().isEmpty());
  w.AssignParameters();
  EXPECT_EQ(LongitudinalReport.BaySection[1], "          ");
  EXPECT_TRUE(std::isnan(LongitudinalReport.RequiredMoment[1]));
  EXPECT_EQ(LongitudinalReport.BayStatus[1], "Fail");
  // Choosing a section checks the bay and the continuity.
  w.Combo1[0]->setCurrentIndex(1);
  w.Combo1[1]->setCurrentIndex(0);
  EXPECT_EQ(w.lblStatus[0]->text(), "PASS");
  EXPECT_EQ(w.Label3[0]->text(), QString(kContinuityNote));
}

TEST_F(LongitudinalWindowTest, PrintHandsTheCheckToTheReport) {
  frmLongitudinal w(nullptr, 4, factors);
  w.Text3->setText("  Gable A  ");
  w.SSCommand1[0]->click();
  ASSERT_EQ(printed, std::vector<std::string>{"Longitudinal"});
  const LongitudinalReportRecord& r = LongitudinalReport;
  EXPECT_EQ(r.CaseIndex, 4);
  EXPECT_EQ(r.Sd, 0.617f);
  EXPECT_EQ(r.Ls, 7.0f);
  EXPECT_FLOAT_EQ(r.Fsd, 1.05f);
  EXPECT_FLOAT_EQ(r.Fdl, 1.4f);
  EXPECT_EQ(r.BaySection[1], "Z17020    ");
  EXPECT_EQ(r.BaySpacing[3], 1.5f);
  EXPECT_NEAR(r.RequiredMoment[1], 3.77615f, 1e-4);
  EXPECT_EQ(r.SuppliedMoment[2], 15.0f);
  EXPECT_EQ(r.BayStatus[3], "Pass");
  EXPECT_EQ(r.Reference, "Gable A");
}

// Two refusals in a row, as on a desktop: a span that is no number, Tab and
// OK on the message box; the focus is then in the bay's centres, where the
// next typo is refused too. Each box gets back its own value, the bays stay
// worked for the values shown, and choosing a section or printing works
// with them.
TEST_F(LongitudinalWindowTest, ARefusedBoxGetsBackItsOwnValueWhereverTheFocusWent) {
  // By hand, each bay on 6 m at 1.5 m: g = 5 x 9.812 / 1000 / 1.5 = 0.032707;
  // M = 1.5 x 36 x (fk x 0.617 x 1.05 + 0.086 x 0.282707 x 1.4).
  const double applied[3] = {3.776154, 3.048489, 2.159898};  // fk 0.0554, 0.0346, 0.0092
  testenv::DesktopMessages desktop;
  platform::SetUi(&desktop);
  frmLongitudinal w(nullptr, 4, factors);
  ASSERT_TRUE(ShowActive(w));
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    desktop.Clear();
    w.Text1[k]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(testenv::TypeWhereTheFocusIs(w, "abc"), w.Text1[k]);
    ASSERT_EQ(testenv::TypeWhereTheFocusIs(w, "xyz"), w.Text2[k]);
    ASSERT_EQ(desktop.shown.size(), 2u);
    EXPECT_EQ(desktop.shown[0].prompt, "Enter a span from 3 to 9.5 m.");
    EXPECT_EQ(desktop.shown[1].prompt, "Enter purlin centres from 0.5 to 2.5 m");
    EXPECT_EQ(w.Text1[k]->text(), "6.000");
    for (auto* box : w.Text2) EXPECT_EQ(box->text(), "1.500");
    for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(w.lblApplied[b]->text(), Fmt(applied[b], "0.##0")) << b + 1;
    EXPECT_EQ(w.lblStatus[k]->text(), "PASS");

    // Choosing a section works the bays out again, with the same values.
    const int chosen = w.Combo1[k]->currentIndex();
    PickEntry(w.Combo1[k], chosen == 0 ? 1 : 0);
    PickEntry(w.Combo1[k], chosen);
    for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(w.lblApplied[b]->text(), Fmt(applied[b], "0.##0")) << b + 1;

    // The report's spacing is the one the moments were worked with.
    w.AssignParameters();
    EXPECT_EQ(LongitudinalReport.BaySpacing[k + 1], 1.5f);
    EXPECT_NEAR(LongitudinalReport.RequiredMoment[k + 1], applied[k], 1e-4);
  }
  platform::SetUi(&ui);
}

}  // namespace
