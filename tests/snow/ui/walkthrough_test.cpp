// A purlin design with its snow drift checks, as a user goes through them:
// from the purlin window to the drift calculator, the check along the
// purlins and its report, the layout across them and its report.
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "platform/apppath.h"
#include "purlins/ui/frmPurlin.h"
#include "reports/frmPreview.h"
#include "snow/ui/frmLongitudinal.h"
#include "snow/ui/frmSnowCalc.h"
#include "snow/ui/frmTransverse.h"
#include "snow/ui/frmTransverseDialog.h"
#include "snow/ui/registersnow.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace snow;
using purlintest::ModalDriver;
using purlintest::TypeAndLeave;

class DriftWalkthrough : public purlintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ResetDriftHandOver();
    ASSERT_TRUE(modMain::LoadBayFactors(platform::JoinPath(PURLEX_BIN_DIR, "slvfact.csv"), modMain::SleevedBayFactors));
    ASSERT_TRUE(modMain::LoadBayFactors(platform::JoinPath(PURLEX_BIN_DIR, "buttfact.csv"), modMain::ButtedBayFactors));
    // The project's site: 150 m, Sb 0.6, site snow load 0.72 kN/m2.
    Project().Text1[6]->setText("150");
    Project().Text1[7]->setText("0.6");
    Project().Text1[8]->setText("0.72");
    RegisterSnowDriftWindows();
    reports::RegisterPreview();
  }

  // The preview of `kind`: once its document is drawn, its pages are
  // counted and grabbed and it is closed (again, should its own event
  // handling show it again).
  void ReadPreview(QWidget* modal, const std::string& kind, int& pages) {
    auto* preview = qobject_cast<frmPreview*>(modal);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(modMain::ReportKind, kind);
    auto* closer = new QTimer(preview);
    closer->setInterval(10);
    QObject::connect(closer, &QTimer::timeout, preview, [preview, kind, &pages] {
      if (!preview->isVisible() || !preview->vsPrinter1->Surface().Finished()) return;
      pages = preview->vsPrinter1->Surface().PageTotal();
      testenv::Grab(preview, "walkthrough_preview_" + kind);
      preview->reject();
    });
    closer->start();
  }
};

TEST_F(DriftWalkthrough, FromThePurlinDesignToBothReports) {
  purlins::frmPurlin purlin;
  ASSERT_TRUE(ShowActive(purlin));
  TypeAndLeave(purlin.Text1[1], "0.6", purlin.Text2[0]);  // close centres: a long layout
  ASSERT_GT(purlin.SelectedRow, 0);
  const std::string section = purlin.Text2[2]->text().toStdString();

  // Each window is acted on whenever it is the active one again, one step
  // at a time; a step that opens a window returns first (the driver's timer
  // does not run again while it is busy).
  auto later = [](QAbstractButton* button) { QTimer::singleShot(0, button, &QAbstractButton::click); };
  int calculators = 0, longitudinals = 0, transverses = 0, longPages = 0, transPages = 0, purlinsListed = 0;
  ModalDriver driver([&](QWidget* modal) {
    if (auto* calc = qobject_cast<frmSnowCalc*>(modal)) {
      switch (calculators++) {
        case 0:
          EXPECT_TRUE(ShowActive(*calc));
          EXPECT_EQ(calc->Text2[2]->text(), "0.72");
          // A flat roof below a higher one: ls1 = min(8, 5 x 1.6) = 8 m on 6 m, the ratio 1.3;
          // mu1 = min(2 x 1.6 / 0.72, 2 x 20 / 8) = 4.444.
          calc->SelectCase(3);
          TypeAndLeave(calc->Text1[DimB1], "8", calc->List1);
          TypeAndLeave(calc->Text1[DimB2], "20", calc->List1);
          TypeAndLeave(calc->Text1[DimHo1], "1.6", calc->List1);
          EXPECT_EQ(calc->Label4[ResMu1]->text(), "4.444");
          testenv::Grab(calc, "walkthrough_calculator");
          later(calc->SSCommand1[1]);
          break;
        case 1:
          // An obstruction 4 m high, 20 m from the edge: ls1 = 20 m, mu1 = 11.1 limited to 5.
          EXPECT_TRUE(ShowActive(*calc));
          calc->SelectCase(8);
          TypeAndLeave(calc->Text1[DimB1], "20", calc->List1);
          TypeAndLeave(calc->Text1[DimB2], "5", calc->List1);
          TypeAndLeave(calc->Text1[DimHo1], "4", calc->List1);
          TypeAndLeave(calc->Text1[DimHo2], "1", calc->List1);
          later(calc->SSCommand1[2]);
          break;
        default:
          later(calc->SSCommand1[0]);
      }
      return true;
    }
    if (auto* check = qobject_cast<frmLongitudinal*>(modal)) {
      if (longitudinals++ == 0) {
        EXPECT_EQ(check->Combo1[0]->currentText().toStdString(), section);
        EXPECT_EQ(check->BayFactor[0], modMain::SleevedBayFactors[4][1]);  // the row keyed 1.3
        testenv::Grab(check, "walkthrough_longitudinal");
        later(check->SSCommand1[0]);
      } else {
        later(check->SSCommand1[1]);
      }
      return true;
    }
    if (auto* side = qobject_cast<frmTransverseDialog*>(modal)) {
      later(side->SSCommand1);  // left of the obstruction
      return true;
    }
    if (auto* layout = qobject_cast<frmTransverse*>(modal)) {
      if (transverses++ == 0) {
        purlinsListed = layout->Layout().Count();
        testenv::Grab(layout, "walkthrough_transverse");
        later(layout->SSCommand1[0]);
      } else {
        later(layout->SSCommand1[1]);
      }
      return true;
    }
    if (qobject_cast<frmPreview*>(modal)) {
      if (modMain::ReportKind == "Longitudinal") ReadPreview(modal, "Longitudinal", longPages);
      else ReadPreview(modal, "Transverse", transPages);
      return true;
    }
    return false;
  });
  purlin.SSCommand1[5]->click();
  EXPECT_EQ(calculators, 3);
  EXPECT_EQ(longitudinals, 2);
  EXPECT_EQ(transverses, 2);
  EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].prompt;
  EXPECT_EQ(snow::DriftSpanRatio, 1.3f);
  EXPECT_EQ(LongitudinalReport.BaySection[1].substr(0, section.size()), section);
  EXPECT_EQ(longPages, 1);
  // qDrift = 5 x 0.72 x 1.05 x cos2 10 = 3.666, qImposed = 0.6 x 1.6 x cos2 10 = 0.931,
  // a = (3.666 - 0.931) x 20 / 3.666 = 14.92 m: 0.5 m and 25 x 0.6 m, 26 purlins on two pages.
  EXPECT_EQ(purlinsListed, 26);
  EXPECT_EQ(TransverseReport.PurlinCount, 26);
  EXPECT_EQ(transPages, 2);
}

}  // namespace
