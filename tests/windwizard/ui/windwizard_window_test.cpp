#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <tuple>
#include <filesystem>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/control/TArx31X.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/siteops.h"
#include "windresults/ui/frmWindPreview.h"
#include "windwizard/ui/frmWindWizard.h"

namespace {

using namespace windwizard;

class WindWizardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindWizard();
    windengine::ResetEngine();
    platform::SetUi(&ui);
    windengine::SetErrorLog(nullptr);
    folder = testenv::TempDir() + "/wizardwindow/";
    std::filesystem::create_directories(folder);
    testenv::LinkSampleEngineData(folder);
    ASSERT_TRUE(windengine::StartEngine(folder));
    windengine::SiteWindows w;
    w.selectReference = [] {
      windengine::Pickers().SelectedNGR = "TQ301802";
      return 1;
    };
    windengine::SetSiteWindows(w);
  }
  void TearDown() override {
    windengine::SetSiteWindows({});
    platform::SetUi(nullptr);
    windengine::ResetEngine();
    ResetWindWizard();
  }
  static void Type(platform::TextBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    emit box->LostFocus();
  }
  platform::ScriptedUi ui;
  std::string folder;
};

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

  Type(w.txtL, "40");
  Type(w.txtS, "20");
  Type(w.txtPitch, "10");
  Type(w.txtH, "6");
  EXPECT_EQ(w.txtRoofHeight->text(), "7.763");  // 6 + 10 tan 10
  EXPECT_EQ(w.txtGableHeight->text(), "7.763");
  Type(w.txtDimAR, "45");
  Type(w.txtDimAS, "40");
  Type(w.txtDimAG, "21");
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
  w.optFace[2]->click();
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

}  // namespace
