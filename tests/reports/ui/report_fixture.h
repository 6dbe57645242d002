// Shared set-up of the report tests: a clean run state, the project
// window's boxes as a map, hand-built purlin designs and a scripted printer.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/reportsurface.h"
#include "platform/ui_services.h"
#include "reports/modReports.h"
#include "reports/printer.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/project.h"
#include "tests/support/test_env.h"

namespace reportstest {

inline std::map<int, std::string>& Boxes() {
  static std::map<int, std::string> boxes;
  return boxes;
}

// A Sleeved purlin design on a 10 degree roof.
inline modMain::SectionRecord ShallowPurlin(const std::string& sheet = "12") {
  modMain::SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Roof purlins, grid lines A-B";
  r.SectionName = "Z17016";
  r.Product = modMain::kProductPurlin;
  r.RevisionDate = "14/03/2025";
  auto& P = r.Params;
  P[1] = 6.0f;
  P[2] = 1.5f;
  P[3] = 170;
  P[4] = 65;
  P[5] = 59;
  P[6] = 20;
  P[7] = 18;
  P[8] = 1.6f;
  P[9] = 3.73f;
  P[10] = 0;
  P[11] = 10;
  P[12] = 200;
  P[13] = 1;
  P[14] = 0.15f;
  P[15] = 0.10f;
  P[16] = 0.60f;
  P[17] = 0.80f;
  P[19] = -1;
  P[20] = 11.5f;
  P[21] = -7.2f;
  P[22] = 7.5f;
  P[23] = 14.2f;
  P[24] = 9.1f;
  P[25] = 16.0f;
  P[26] = 81.0f;
  P[34] = 79.1f;
  return r;
}

// A Sleeved steep-roof design at 30 degrees under wind suction.
inline modMain::SectionRecord SteepPurlin(const std::string& sheet = "20") {
  modMain::SectionRecord r;
  r.SheetNo = sheet;
  r.Description = "Mansard purlins";
  r.SectionName = "Z20018";
  r.Product = modMain::kProductSteep;
  r.RevisionDate = "15/03/2025";
  auto& P = r.Params;
  P[1] = 5.0f;
  P[2] = 1.2f;
  P[3] = 200;
  P[4] = 70;
  P[5] = 62;
  P[6] = 20;
  P[7] = 20;
  P[8] = 1.8f;
  P[9] = 4.95f;
  P[10] = 0;
  P[11] = 30;
  P[12] = 180;
  P[13] = 1;
  P[14] = 0.2f;
  P[15] = 0.1f;
  P[16] = 0.6f;
  P[17] = 0.5f;
  P[18] = 0;
  P[19] = -1;
  P[23] = 2.345f;
  P[24] = -1.234f;
  P[25] = 1.876f;
  P[26] = 0.321f;
  P[27] = 0.112f;
  P[28] = 0.256f;
  P[29] = 0.7123f;
  P[30] = 0.4567f;
  P[31] = 0.6012f;
  P[32] = 12.34f;
  P[34] = 0.086f;
  P[35] = 0.03125f;
  P[36] = 5.5f;
  P[37] = 2.1f;
  P[40] = 6.2f;
  P[41] = 1;
  P[42] = 1;
  P[43] = 0;
  return r;
}

class ScriptedPrinter : public reports::PrinterAccess {
 public:
  struct Script {
    bool confirm = true;
    int failWith = 0;  // error number Send throws, 0 none
    int dialogs = 0;
    int sent = 0;
  };
  explicit ScriptedPrinter(Script* script) : script_(script) {}
  std::string DeviceName() override { return "Office Laser"; }
  std::string Port() override { return "LPT1:"; }
  double PaperWidthTwips() override { return 210 * 56.7; }
  double PaperHeightTwips() override { return 297 * 56.7; }
  bool Dialog(QWidget*, int) override {
    ++script_->dialogs;
    return script_->confirm;
  }
  void Send(const platform::ReportSurface&) override {
    if (script_->failWith) throw reports::PrintError(script_->failWith);
    ++script_->sent;
  }

 private:
  Script* script_;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    // The maker's texts as an installation supplies them.
    const std::string makerKey = "SOFTWARE\\Purlex\\Settings\\Report";
    const std::pair<const char*, const char*> maker[] = {
        {"Notice", "Cold-rolled steel sections"}, {"Contact 1", "1 Mill Lane, Leeds LS1 1AA"},
        {"Contact 2", "Tel 0113 000 0000"}, {"Contact 3", "www.purlex.example"}, {"Contact 4", "design@purlex.example"}};
    for (const auto& [name, text] : maker) modRegistry::SetRegValue(modMain::RegistryRoot, makerKey, name, text);
    Boxes() = {{1, "J1234"},       {2, "14/03/2025"}, {3, "Acme Sheds Ltd"}, {4, "Unit 4, Riverside Park"},
               {5, "A. Engineer"}, {6, "150"},        {7, "0.5"},            {8, "0.54"}};
    reports::SetHeaderBoxReader([](int i) { return Boxes().count(i) ? Boxes()[i] : std::string(); });
    ui.Clear();
    platform::SetUi(&ui);
    reports::SetPrinterFactory([this] { return std::make_unique<ScriptedPrinter>(&printerScript); });
  }
  void TearDown() override {
    reports::SetHeaderBoxReader({});
    reports::SetPrinterFactory({});
    platform::SetUi(nullptr);
  }

  // The run of `text` on `page`; fails the test when there is none.
  static const platform::TextRun& Run(const platform::ReportSurface& s, int page, const std::string& text) {
    const platform::TextRun* run = s.FindText(page, text);
    if (!run) {
      ADD_FAILURE() << "no text \"" << text << "\" on page " << page;
      static platform::TextRun none;
      return none;
    }
    return *run;
  }
  static bool Has(const platform::ReportSurface& s, int page, const std::string& text) {
    return s.FindText(page, text) != nullptr;
  }

  // Saves a page as a picture when PURLEX_GRAB_DIR names a folder.
  static void SavePage(const platform::ReportSurface& s, int page, const std::string& name) {
    const char* dir = std::getenv("PURLEX_GRAB_DIR");
    if (!dir || !*dir) return;
    QDir().mkpath(dir);
    platform::RenderPageImage(s, page, 150).save(QString(dir) + "/" + QString::fromStdString(name) + ".png");
  }

  // Prints the document to a PDF file as the print dialog's PDF printer
  // does, when PURLEX_GRAB_DIR names a folder.
  static void SavePdf(const platform::ReportSurface& s, const std::string& name) {
    const char* dir = std::getenv("PURLEX_GRAB_DIR");
    if (!dir || !*dir) return;
    QDir().mkpath(dir);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString(dir) + "/" + QString::fromStdString(name) + ".pdf");
    printer.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_NO_THROW(reports::SendPages(printer, s));
  }

  platform::ScriptedUi ui;
  ScriptedPrinter::Script printerScript;
};

}  // namespace reportstest
