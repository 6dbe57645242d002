// Shared set-up of the wind wizard window tests: the sample engine data in a
// private folder, a scripted desktop, a grid reference chosen for the site,
// and typing as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <filesystem>
#include <string>

#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/siteops.h"
#include "windwizard/ui/frmWindWizard.h"

namespace wizardtest {

class WindWizardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windwizard::ResetWindWizard();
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
    windwizard::ResetWindWizard();
  }
  static void Type(platform::TextBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    emit box->LostFocus();
  }
  // Length 40, span 20, pitch 10, eaves 6 and the three diagonals, on a
  // duopitch roof.
  static void TypeDimensions(windwizard::frmWindWizard& w) {
    Type(w.txtL, "40");
    Type(w.txtS, "20");
    Type(w.txtPitch, "10");
    Type(w.txtH, "6");
    EXPECT_EQ(w.txtRoofHeight->text(), "7.763");  // 6 + 10 tan 10
    Type(w.txtDimAR, "45");
    Type(w.txtDimAS, "40");
    Type(w.txtDimAG, "21");
  }
  // The site from its grid reference and a duopitch roof, then step 2
  // with the dimensions typed.
  void ToStep2WithDimensions(windwizard::frmWindWizard& w) {
    w.sscmdGR->click();
    w.SSRibbon1[0]->click();
    w.sscmdNav[1]->click();
    ASSERT_EQ(w.Steps().CurrentStep, 2) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
    TypeDimensions(w);
  }
  platform::ScriptedUi ui;
  std::string folder;
};

// The side dialogs on a fresh building record and a scripted desktop.
class WindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windwizard::ResetWindWizard();
    platform::SetUi(&ui);
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    windwizard::ResetWindWizard();
  }
  // The program's own text put in a box and the box left.
  static void Leave(platform::TextBox* box, const QString& text) {
    box->setText(text);
    emit box->LostFocus();
  }
  platform::ScriptedUi ui;
};

using ::AccessiblePress;

}  // namespace wizardtest
