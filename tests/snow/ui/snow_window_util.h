// Shared set-up of the drift window tests: fresh settings, a small Z
// section table with a purlin design run over it, the project window's
// site boxes and a scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "reports/modReports.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "shell/settings.h"
#include "snow/drifthandover.h"
#include "tests/purlins/ui/window_test_util.h"
#include "tests/snow/core/fixtures.h"

namespace snowtest {

using purlintest::ModalDriver;
using purlintest::TypeAndLeave;

class DriftWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    LoadSections();
    modMain::ResetCurrentLoadFactors();
    modMain::SleevedBayFactors = {{}, {1.0f, 0.0518f, 0.0313f, 0.0084f, 0.0022f}, {1.1f, 0.0554f, 0.0346f, 0.0092f, 0.0025f}};
    modMain::ButtedBayFactors = {{}, {1.1f, 0.09f, 0.07f, 0.05f, 0.004f}};
    boxes = {{6, "120"}, {7, "0.45"}, {8, "0.5"}};
    reports::SetHeaderBoxReader([this](int i) { return boxes.count(i) ? boxes[i] : std::string(); });
    ui.Clear();
    platform::SetUi(&ui);
    frmMain::RegisterPreview([this](QWidget*) { printed.push_back(modMain::ReportKind); });
    Design();
  }
  void TearDown() override {
    frmMain::RegisterPreview({});
    reports::SetHeaderBoxReader({});
    platform::SetUi(nullptr);
  }

  // A Sleeved purlin design with Z17020 on 6 m at 1.5 m, 10 degrees.
  void Design(float system = 0, const char* section = "Z17020", const char* inner = "") {
    modMain::SectionRecord r;
    r.SheetNo = "7";
    r.SectionName = section;
    r.InnerSection = inner;
    r.Product = modMain::kProductPurlin;
    r.Params[1] = 6.0f;
    r.Params[2] = 1.5f;
    r.Params[3] = 170.0f;
    r.Params[10] = system;
    r.Params[11] = 10.0f;
    r.Params[14] = 0.15f;
    r.Params[15] = 0.10f;
    r.Params[16] = 0.6f;
    modMain::CurrentSection = r;
  }

  std::map<int, std::string> boxes;
  platform::ScriptedUi ui;
  std::vector<std::string> printed;
};

inline QString Fmt(double value, const char* pattern) {
  return QString::fromStdString(platform::FormatPattern(value, pattern));
}

}  // namespace snowtest
