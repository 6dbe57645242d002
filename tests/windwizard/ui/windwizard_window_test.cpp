#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <tuple>
#include <filesystem>

#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/control/TArx31X.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/siteops.h"
#include "windresults/ui/frmWindPreview.h"
#include "tests/windwizard/ui/wizard_window_util.h"
#include "windwizard/ui/frmWindWizard.h"

namespace {

using namespace windwizard;

using wizardtest::AccessiblePress;
using wizardtest::WindWizardWindowTest;

TEST_F(WindWizardWindowTest, ADuopitchBuildingToItsPressuresAndBack) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  const std::string data = std::string(PURLEX_SOURCE_DIR) + "/data/";
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, data);
  ASSERT_TRUE(w.HasControl());
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Wind Calculation");
  EXPECT_FALSE(w.sscmdNav[1]->isEnabled());
  w.sscmdGR->click();
  EXPECT_EQ(w.txtGR->text(), "TQ301802");
  w.SSRibbon1[0]->click();
  testenv::Grab(&w, "wind_wizard_step1");
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 2) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_EQ(w.txtAltitude->text().isEmpty(), false);
  EXPECT_EQ(w.TxtBasicWindSpeed->text(), "21.5");

  TypeDimensions(w);
  EXPECT_EQ(w.txtGableHeight->text(), "7.763");
  testenv::Grab(&w, "wind_wizard_step2");
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  Type(w.txtDegreesToN, "30");
  w.optCpi[3]->click();
  EXPECT_EQ(w.txtCpiNeg->text(), "-0.30");
  EXPECT_FALSE(w.txtCpiPos->isEnabled());
  Type(w.txtInternalVolume, "4800");
  testenv::Grab(&w, "wind_wizard_step3");
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 4) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_TRUE(w.optFace[0]->isChecked());
  const double windward = Results().PWindward[1];
  EXPECT_GT(windward, 0.05);  // a London wall in kN/m2
  EXPECT_LT(windward, 1.5);
  // The plan writes it in red on the windward wall.
  bool shown = false;
  for (const auto& item : w.VSDraw2->Draw().Items())
    shown |= item.kind == platform::DrawKind::Text && item.text == windresults::Value3(windward) &&
             item.textColour == platform::Rgb(255, 0, 0) && item.points[0].x == 300;
  EXPECT_TRUE(shown);
  testenv::Grab(&w, "wind_wizard_step4");
  QTest::mouseClick(w.optFace[2], Qt::LeftButton);
  EXPECT_EQ(Building().SelectedFace, 3);

  // The report and results buttons open the preview on their document.
  for (auto [button, mode, name] : {std::tuple{w.sscmdReport, 4, "wind_loading_report"},
                                    std::tuple{w.sscmdResults, 3, "wind_results_tables"}}) {
    int pages = 0;
    std::string first;
    // Acts once the preview runs its own event loop (it builds before that).
    std::function<void()> look = [&, name = std::string(name)] {
      auto* preview = qobject_cast<windresults::frmWindPreview*>(QApplication::activeModalWidget());
      if (!preview || QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(10, look);
        return;
      }
      const auto& surface = preview->vsPrinter1->Surface();
      pages = surface.PageTotal();
      first = surface.TextRuns(1).empty() ? "" : surface.TextRuns(1).front().text;
      if (const char* dir = std::getenv("PURLEX_GRAB_DIR"))
        platform::WritePdf(surface, QString::fromStdString(std::string(dir) + "/" + name + ".pdf"));
      testenv::Grab(preview, name);
      preview->close();
    };
    QTimer::singleShot(0, look);
    button->click();
    EXPECT_EQ(Wizard().WindReportMode, mode);
    if (mode == 4) {
      EXPECT_EQ(pages, 1);
    } else {
      EXPECT_EQ(first, "Job No.");  // the job heads the tables
    }
    EXPECT_EQ(ui.shown.size(), 0u) << ui.shown.back().prompt;
  }

  // Finish saves the building and closes.
  ui.fileAnswers.push_back(folder + "J1.pxw");
  w.sscmdNav[1]->click();
  EXPECT_EQ(ui.fileRequests.back().fileName, folder + "J1.pxw");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(std::filesystem::file_size(folder + "J1.pxw"), 512u);

  // A new opening starts blank; loading the file brings the building back.
  frmWindWizard again(folder + "J1.pxj", nullptr, &control, data);
  EXPECT_EQ(Building().Length, 0);
  ui.fileAnswers.push_back(folder + "J1.pxw");
  again.sscmdLoadParams->click();
  EXPECT_EQ(again.txtGR->text(), "TQ301802");
  EXPECT_TRUE(again.SSRibbon1[0]->Value());
  EXPECT_EQ(again.txtL->text(), "40.000");
  EXPECT_EQ(again.txtDegreesToN->text(), "30");
  EXPECT_TRUE(again.sscmdNav[1]->isEnabled());
  EXPECT_EQ(Building().SelectedFace, 3);
}

// A monopitch building by keyboard and screen reader: the grid reference
// from its button, roof types pressed through accessibility, heights
// derived again for the new type, captions as accessible names, and the
// permeable-face preset pressed while either Cpi box has the focus.
// Apex and gable heights the window derived follow a new pitch; an apex
// typed by the user stays, and the derived gable follows it.
TEST_F(WindWizardWindowTest, ATypedApexStaysWhenThePitchChanges) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  const std::string data = std::string(PURLEX_SOURCE_DIR) + "/data/";
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, data);
  ASSERT_TRUE(ShowActive(w));
  ASSERT_NO_FATAL_FAILURE(ToStep2WithDimensions(w));
  Type(w.txtPitch, "15");
  EXPECT_EQ(w.txtRoofHeight->text(), "8.679");  // 6 + 10 tan 15
  EXPECT_EQ(w.txtGableHeight->text(), "8.679");
  Type(w.txtRoofHeight, "9");
  EXPECT_EQ(w.txtRoofHeight->text(), "9.000");
  EXPECT_EQ(w.txtGableHeight->text(), "8.679");
  Type(w.txtPitch, "20");
  EXPECT_EQ(w.txtRoofHeight->text(), "9.000");
  EXPECT_EQ(w.txtGableHeight->text(), "9.000");
}

TEST_F(WindWizardWindowTest, AMonopitchByKeyboardAndScreenReader) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  const std::string data = std::string(PURLEX_SOURCE_DIR) + "/data/";
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, data);
  ASSERT_TRUE(ShowActive(w));
  // The grid reference box is read-only and looks it; its button has the focus.
  EXPECT_TRUE(w.txtGR->isReadOnly());
  EXPECT_EQ(w.txtGR->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
  EXPECT_FALSE(w.txtGR->accessibleDescription().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), w.sscmdGR);
  QTest::keyClick(w.sscmdGR, Qt::Key_Space);
  EXPECT_EQ(w.txtGR->text(), "TQ301802");
  testenv::Grab(&w, "wind_wizard_step1_keyboard");
  AccessiblePress(w.SSRibbon1[0]);
  EXPECT_TRUE(w.SSRibbon1[0]->Value());
  EXPECT_EQ(w.Steps().pressedRoofType, 0);
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 2) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_EQ(w.txtH->accessibleName(), "Height to eaves (m)");
  TypeDimensions(w);

  // Back, monopitch instead: the derived heights follow.
  w.sscmdNav[0]->click();
  AccessiblePress(w.SSRibbon1[3], true);
  EXPECT_EQ(w.Steps().pressedRoofType, 3);
  AccessiblePress(w.SSRibbon1[4]);
  EXPECT_EQ(w.Steps().pressedRoofType, 4);
  EXPECT_FALSE(w.SSRibbon1[0]->Value());
  EXPECT_FALSE(w.SSRibbon1[3]->Value());
  // Pressed again it stays the one pressed.
  AccessiblePress(w.SSRibbon1[4], true);
  AccessiblePress(w.SSRibbon1[4]);
  EXPECT_TRUE(w.SSRibbon1[4]->Value());
  EXPECT_EQ(w.Steps().pressedRoofType, 4);
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 2);
  EXPECT_EQ(w.txtRoofHeight->text(), "9.527");  // 6 + 20 tan 10
  EXPECT_EQ(w.txtGableHeight->text(), "9.527");
  const std::pair<QLabel*, QWidget*> captions[] = {
      {w.lblH, w.txtH}, {w.lblRoofHeight, w.txtRoofHeight}, {w.lblGableHeight, w.txtGableHeight}};
  for (const auto& [label, box] : captions) EXPECT_EQ(box->accessibleName(), label->text());
  EXPECT_EQ(w.txtH->accessibleName(), "Low Eaves (m)");
  EXPECT_EQ(w.txtRoofHeight->accessibleName(), "Roof Height (m)");
  EXPECT_EQ(w.txtGableHeight->accessibleName(), "High Eaves (m)");
  testenv::Grab(&w, "wind_wizard_step2_monopitch");
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_EQ(Building().ApexHeight, 9.527);

  // Enter in "Degrees to North" moves on to Cpi +ve; the preset clicked
  // there, and again with the focus in Cpi -ve, gives 0.20 / 0.20.
  w.txtDegreesToN->setFocus();
  QTest::keyClicks(w.txtDegreesToN, "0");
  const int tabs = ui.tabsSent;
  QTest::keyClick(w.txtDegreesToN, Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 1);
  QTest::keyClick(w.txtDegreesToN, Qt::Key_Tab);  // the tab Enter asks for
  for (platform::TextBox* box : {w.txtCpiPos, w.txtCpiNeg}) {
    QTest::mouseClick(w.optCpi[4], Qt::LeftButton);
    ASSERT_TRUE(w.txtCpiNeg->isEnabled());
    if (box == w.txtCpiNeg) box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
    QTest::mouseClick(w.optCpi[0], Qt::LeftButton);
    EXPECT_EQ(w.txtCpiPos->text(), "0.20") << box->objectName().toStdString();
    EXPECT_EQ(w.txtCpiNeg->text(), "0.20") << box->objectName().toStdString();
    EXPECT_FALSE(box->isEnabled());
  }
  // Manual entry keeps the preset's values when the focus only passes
  // through Cpi -ve; what the user types there is negated.
  QTest::mouseClick(w.optCpi[4], Qt::LeftButton);
  w.txtCpiNeg->setFocus();
  QTest::keyClick(w.txtCpiNeg, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), w.txtCpiNeg);
  EXPECT_EQ(w.txtCpiNeg->text(), "0.20");
  w.txtCpiNeg->setFocus();
  w.txtCpiNeg->selectAll();
  QTest::keyClicks(w.txtCpiNeg, "0.3");
  QTest::keyClick(w.txtCpiNeg, Qt::Key_Tab);
  EXPECT_EQ(w.txtCpiNeg->text(), "-0.30");
  // The presets act on a screen reader's press too.
  AccessiblePress(w.optCpi[3]);
  EXPECT_EQ(w.txtCpiNeg->text(), "-0.30");
  AccessiblePress(w.optCpi[1], true);
  EXPECT_EQ(w.txtCpiPos->text(), "-0.30");
  AccessiblePress(w.optCpi[0]);
  EXPECT_TRUE(w.optCpi[0]->Value());
  EXPECT_FALSE(w.optCpi[3]->Value());
  EXPECT_EQ(w.txtCpiNeg->text(), "0.20");
  Type(w.txtInternalVolume, "4800");
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 4) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_EQ(Building().CpiPos, 0.2);
  EXPECT_EQ(Building().CpiNeg, 0.2);

  // Face 1: the windward wall with Cpi 0.2 on every case. Cpe by D/H =
  // 20 / 6: 0.85 - (10/3 - 1) x 0.25 / 3 = 0.65556; roof zone A positive
  // case from the table's A+ of 10 degrees, 0.1, less the same Cpi.
  const WindResults& r = Results();
  EXPECT_EQ(r.CpiWindwardBase, 0.2);
  EXPECT_EQ(r.CpiLeeward[1], 0.2);
  EXPECT_NEAR(r.CpeWindward[1], 0.85 - (20.0 / 6 - 1) * 0.25 / 3, 1e-12);
  EXPECT_NEAR(r.PWindward[1], r.CpeWindward[1] * r.QWall[1] * r.CaeWall[1] - 0.2 * r.QWall[1] * r.CaiWall[1], 1e-12);
  EXPECT_NEAR(r.RoofCpePos[A][1], 0.1, 1e-12);
  EXPECT_NEAR(r.RoofPPos[A][1], 0.1 * r.QRoof[1] * r.CaeRoof[1] - 0.2 * r.QRoof[1] * r.CaiRoof[1], 1e-12);
  EXPECT_GT(r.QWall[1], 0.1);
}

}  // namespace

namespace {

// The design program's way: the control by its ProgID, from a registered
// library, with the wizard's stored properties.
TEST(WindWizardControl, CreatedByProgIdWithTheStoredProperties) {
  platform::ScriptedUi ui;
  platform::SetUi(&ui);
  ASSERT_EQ(platform::com::RegisterServerLibrary(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so"),
            platform::com::S_OK);
  auto control = windwizard::CreateWindEngineControl(nullptr);
  ASSERT_NE(control, nullptr) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  auto* target = qobject_cast<platform::com::DispatchTarget*>(control.get());
  ASSERT_NE(target, nullptr);
  QVariantList none;
  EXPECT_EQ(platform::com::Invoke(*target, "Tick", platform::com::DISPATCH_PROPERTYGET, none).value.toInt(), 500);
  EXPECT_EQ(platform::com::Invoke(*target, "Errormode", platform::com::DISPATCH_PROPERTYGET, none).value.toInt(), 2);
  EXPECT_EQ(platform::com::Invoke(*target, "Obstructions", platform::com::DISPATCH_PROPERTYGET, none).value.toInt(), 0);
  control.reset();
  platform::SetUi(nullptr);
}

// Enter (or Space) held on the focused Next or Back moves one step, however
// long it is held and however its repeats arrive: Next at step 3 shows step
// 4, whose Next is "Finish", and the held key does not go on to press it;
// Back at step 4 goes back to step 3 only. A new press moves one more step.
TEST_F(WindWizardWindowTest, AHeldKeyOnNextOrBackMovesOneStep) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  const std::string data = std::string(PURLEX_SOURCE_DIR) + "/data/";
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, data);
  ASSERT_TRUE(ShowActive(w));
  ToStep2WithDimensions(w);
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  w.optCpi[3]->click();
  Type(w.txtInternalVolume, "4800");
  ui.Clear();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
      for (int held : {500, 1000, 1600, 2000}) {
        SCOPED_TRACE(std::string(key == Qt::Key_Return ? "Return" : "Space") + " held " + std::to_string(held) +
                     " ms, " + testenv::RepeatsName(repeats));
        ASSERT_EQ(w.Steps().CurrentStep, 3);
        w.sscmdNav[1]->setFocus(Qt::TabFocusReason);
        testenv::HoldKey(key, held, repeats);
        EXPECT_EQ(w.Steps().CurrentStep, 4);
        EXPECT_EQ(w.sscmdNav[1]->Caption(), "Finish");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        w.sscmdNav[0]->setFocus(Qt::TabFocusReason);
        testenv::HoldKey(key, held, repeats);
        EXPECT_EQ(w.Steps().CurrentStep, 3);
      }
    }
  }
  EXPECT_TRUE(ui.fileRequests.empty());
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
  // Each new press is a step.
  w.sscmdNav[0]->setFocus(Qt::TabFocusReason);
  testenv::TapKey(Qt::Key_Return);
  EXPECT_EQ(w.Steps().CurrentStep, 2);
  testenv::TapKey(Qt::Key_Space);
  EXPECT_EQ(w.Steps().CurrentStep, 1);
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
