// The wind application's main window over the real control, made by its
// ProgID: settings through "Aerix3.ini" and site files, a site file from
// the command line, the report, and the chart's markers and list editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/apppath.h"
#include "platform/com.h"
#include "platform/qt_ui_services.h"
#include "platform/richview.h"
#include "platform/ui_services.h"
#include "tests/support/file_limit.h"
#include "tests/support/file_window.h"
#include "tests/support/grab.h"
#include "tests/support/menu_keys.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/host/arx31xhost.h"
#include "windengine/inifile.h"
#include "windhosts/aerix3/ui/TAboutF.h"
#include "windhosts/aerix3/ui/TAerix3F.h"
#include "windhosts/aerix3/ui/haeditors.h"
#include "windhosts/aerix3/ui/hosthelp.h"

namespace {

using namespace aerix3;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct London;

class Aerix3WindowTest : public ::testing::Test {
  friend struct London;

 protected:
  // The control's engine is the process's: once started it keeps the data
  // folder it started on, so that folder is the suite's, not one test's.
  static void SetUpTestSuite() {
    data = testenv::TempDir() + "/aerix3data/";
    testenv::LinkSampleEngineData(data);
  }
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = testenv::TempDir() + "/aerix3_" + info->name() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ::setenv("AERIX_DATA_DIR", data.c_str(), 1);
    ASSERT_FALSE(platform::com::Failed(
        platform::com::RegisterServerLibrary(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so")));
    platform::SetUi(&ui);
  }
  void TearDown() override {
    platform::SetPrintHook(nullptr);
    platform::SetUi(nullptr);
    ::unsetenv("AERIX_DATA_DIR");
  }
  // A control as the window makes it, but with no pauses in a site build.
  std::unique_ptr<QObject> Control() {
    QVariantMap stored = Aerix3ControlProperties();
    stored["Tick"] = 0;
    return windengine::CreateArx31X(nullptr, stored);
  }
  platform::ScriptedUi ui;
  std::string folder;
  static inline std::string data;
};

std::string LondonSiteFile(const std::string& folder, std::unique_ptr<QObject> control, bool maximized = true);

// The window started with a site file of London on its command line.
struct London {
  explicit London(Aerix3WindowTest& test, bool maximized = true);
  std::unique_ptr<QObject> control;
  std::unique_ptr<TAerix3F> window;
};

TEST_F(Aerix3WindowTest, StartsWithDefaultsAndKeepsItsSettings) {
  {
    auto control = Control();
    ASSERT_TRUE(control);
    TAerix3F w(control.get(), folder);
    ASSERT_TRUE(w.HasControl());
    ASSERT_TRUE(ShowActive(w));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    for (QCheckBox* on : {w.GustCB, w.BSStdCB, w.BSHybCB, w.SdCB, w.ObsCB, w.DGCB}) EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (QCheckBox* off : {w.MeanCB, w.BSDirCB, w.BSDGCB, w.ENUKCB, w.ENDGCB, w.QACB}) EXPECT_FALSE(off->isChecked());
    EXPECT_TRUE(w.DG->isChecked());
    EXPECT_EQ(w.ArxX1().get_DGmode(), -1);
    EXPECT_TRUE(w.CatChk->isChecked());
    EXPECT_EQ(w.Heights, DefaultHeights());
    EXPECT_EQ(w.Series1->count(), 8);
    EXPECT_EQ(w.Series2->count(), 3);
    EXPECT_TRUE(w.windowTitle().startsWith("Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4"));
    EXPECT_TRUE(w.VersionPanel->text().endsWith(" / 3.1.7"));  // the test program has no version resource
    // The first activation enables the site commands and Save.
    EXPECT_TRUE(w.GridBtn->isEnabled());
    EXPECT_TRUE(w.SaveBtn->isEnabled());
    EXPECT_FALSE(w.ReportBtn->isEnabled());  // no site yet
    testenv::Grab(&w, "aerix3_start");

    // Options changed as a user would.
    w.MeanCB->click();
    w.UnitsRG->Items[1]->click();
    EXPECT_EQ(w.ArxX1().get_Units(), 1);
    w.DG->trigger();
    EXPECT_FALSE(w.DGCB->isChecked());
    EXPECT_EQ(w.ArxX1().get_DGmode(), 0);
    w.TopChk->trigger();
    EXPECT_EQ(w.ArxX1().get_BrowseMap(), 1);
    // External topography without a file: warned, and back to internal.
    w.TopCB->setCurrentIndex(1);
    emit w.TopCB->activated(1);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().prompt, "First enter filename using Site Editor");
    EXPECT_EQ(w.TopCB->currentIndex(), 0);
    EXPECT_EQ(w.ArxX1().get_TopogMode(), 0);
    w.showNormal();
    // Closing asks while there are unsaved changes; No keeps the window.
    ui.msgBoxAnswers = {platform::ResultNo};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(ui.shown.back().prompt, "OK to discard site and reporting data?");
    ui.msgBoxAnswers = {platform::ResultYes};
    EXPECT_TRUE(w.close());
  }
  const std::string ini = Slurp(folder + "Aerix3.ini");
  EXPECT_NE(ini.find("Guide=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("DG=0"), std::string::npos);
  EXPECT_NE(ini.find("Mean=1"), std::string::npos);
  EXPECT_NE(ini.find("Units=1"), std::string::npos);
  EXPECT_NE(ini.find("BrowseMap=1"), std::string::npos);
  EXPECT_NE(ini.find("Heights=8,2,5,10,15,20,30,50,100"), std::string::npos);

  // The next start reads them back.
  auto control = Control();
  TAerix3F again(control.get(), folder);
  EXPECT_TRUE(again.MeanCB->isChecked());
  EXPECT_EQ(again.UnitsRG->ItemIndex(), 1);
  EXPECT_FALSE(again.DG->isChecked());
  EXPECT_FALSE(again.DGCB->isChecked());
  EXPECT_EQ(again.ArxX1().get_DGmode(), 0);
  EXPECT_TRUE(again.TopChk->isChecked());
  EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
}

TEST_F(Aerix3WindowTest, OpensASiteFileFromTheCommandLineAndReports) {
  // A site built and saved by a control, with its settings sections.
  const std::string site = folder + "site.KWO";  // any letter case of the extension
  {
    auto control = Control();
    windengine::Arx31X arx(control.get());
    arx.put_SiteID("TQ301802");
    arx.put_AutoSite(-1);
    ASSERT_EQ(arx.GBSite(), 1);
    ASSERT_EQ(arx.SaveSite(site), -1);
    windengine::IniFile ini = windengine::IniFile::Load(site);
    ini.Write("Screen", "Maximized", "0");
    ini.Write("Reporting", "QA", "1");
    ini.Write("Reporting", "Directional", "1");
    ini.Write("Reporting", "Heights", "3,20,5,10");
    ini.Write("Reporting", "Diagonals", "2,5,50");
    ini.Save(site);
  }
  auto control = Control();
  TAerix3F opened(control.get(), folder, {QString::fromStdString(site)});
  ASSERT_EQ(opened.ArxX1().get_SiteID(), "TQ301802");
  EXPECT_TRUE(opened.QACB->isChecked());
  EXPECT_TRUE(opened.BSDirCB->isChecked());
  EXPECT_EQ(opened.Heights, (HaList{5, 10, 20}));  // sorted after reading
  EXPECT_EQ(opened.Diagonals, (HaList{5, 50}));
  EXPECT_TRUE(opened.ReportEnabled);
  EXPECT_FALSE(opened.SaveBtn->isEnabled());
  EXPECT_TRUE(opened.windowTitle().endsWith(QString::fromStdString(opened.ArxX1().get_Title())));
  ASSERT_TRUE(ShowActive(opened));

  opened.ReportBtn->click();
  const QString text = opened.RepMem->toPlainText();
  EXPECT_TRUE(text.startsWith("Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4")) << text.left(80).toStdString();
  EXPECT_TRUE(text.contains("Report generated by Aerix "));
  EXPECT_TRUE(text.contains("BS6399-2 Standard Method - Effective gust wind speeds"));
  EXPECT_TRUE(text.contains("BS6399-2 Directional Method - Effective gust wind speeds"));
  EXPECT_TRUE(text.contains("Height above ground = 20.0 m"));
  EXPECT_FALSE(text.contains("calculation failed"));
  EXPECT_TRUE(opened.RepMem->isVisible());
  EXPECT_TRUE(opened.PrintBtn->isEnabled());
  EXPECT_TRUE(opened.MessagePanel->text().startsWith("  Current site: "));
  testenv::Grab(&opened, "aerix3_report");

  // Print: the pane's document under the title "Aerix".
  std::string job;
  platform::SetPrintHook([&](QTextDocument& doc, const std::string& title) {
    job = title;
    if (const char* dir = std::getenv("PURLEX_GRAB_DIR")) {
      QPdfWriter pdf(QString::fromStdString(std::string(dir) + "/aerix3_report.pdf"));
      doc.print(&pdf);
    }
    return true;
  });
  opened.PrintBtn->click();
  EXPECT_EQ(job, "Aerix");
  // Printed over an existing PDF that cannot be completed (the disk is
  // full): the old file stays byte for byte and the reason is said.
  const std::string pdf = folder + "report.pdf";
  const std::string oldPdf = "%PDF-1.4\n" + std::string(1500, 'o') + "\n%%EOF\n";
  std::ofstream(pdf, std::ios::binary) << oldPdf;
  platform::SetPrintHook([&](QTextDocument& doc, const std::string& title) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    platform::PrintTextDocumentOn(doc, title, printer);
    return true;
  });
  ui.Clear();
  {
    testenv::FileSizeLimit full(4096);
    QTest::mouseClick(opened.PrintBtn, Qt::LeftButton);
  }
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Cannot write " + pdf + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ui.shown[0].title, "Print");
  EXPECT_EQ(Slurp(pdf), oldPdf);
  platform::SetPrintHook(nullptr);
  // To a file: as RTF; an existing file is replaced only on Yes.
  ui.fileAnswers = {folder + "report.RTF"};
  opened.FileBtn->click();
  const std::string rtf = Slurp(folder + "report.RTF");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(rtf.find("Directional Method"), std::string::npos);
  std::ofstream(folder + "report.RTF") << "old";
  ui.fileAnswers = {folder + "report.RTF"};
  ui.msgBoxAnswers = {platform::ResultNo};
  opened.FileBtn->click();
  EXPECT_EQ(ui.shown.back().prompt, "Existing file will be overwritten");
  EXPECT_EQ(Slurp(folder + "report.RTF"), "old");

  // Ticking a method box removes the report shown.
  opened.MeanCB->click();
  EXPECT_TRUE(opened.RepMem->toPlainText().isEmpty());
  EXPECT_TRUE(opened.SaveBtn->isEnabled());

  // Saving carries the settings sections; a failed save does not get them.
  ui.fileAnswers = {folder + "saved.Kwo"};
  opened.SaveBtn->click();
  EXPECT_FALSE(opened.SaveBtn->isEnabled());
  const std::string saved = Slurp(folder + "saved.Kwo");
  EXPECT_NE(saved.find("[Reporting]"), std::string::npos);
  EXPECT_NE(saved.find("Mean=1"), std::string::npos);
  opened.GustCB->click();  // a change to save
  ui.fileAnswers = {folder + "no/such/folder/x.Kwo"};
  opened.Save1->trigger();
  EXPECT_FALSE(std::filesystem::exists(folder + "no/such/folder/x.Kwo"));
  EXPECT_TRUE(opened.SaveBtn->isEnabled());
  ui.msgBoxAnswers = {platform::ResultYes};
  opened.close();
}

TEST_F(Aerix3WindowTest, MarkersAndTheListEditor) {
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  w.SaveBtn->setEnabled(false);

  // Move the 15 m marker to 25.
  OnModal<THaEditF>([](THaEditF* editor) {
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edit height above ground");
    EXPECT_EQ(editor->MaskEdit1->text(), "15.0");
    editor->MaskEdit1->setText("25");
    editor->BitBtn2->click();
  });
  w.SeriesClick(true, 3);
  EXPECT_EQ(w.Heights, (HaList{2, 5, 10, 20, 25, 30, 50, 100}));
  EXPECT_EQ(w.HeightsText, "8,2.0,5.0,10.0,20.0,25.0,30.0,50.0,100.0");
  EXPECT_TRUE(w.SaveBtn->isEnabled());
  EXPECT_EQ(w.Series1->count(), 8);

  // The scroll bar sets the value; New adds it only when the box reads.
  OnModal<THaEditF>([](THaEditF* editor) {
    editor->ScrollBar1->setValue(500);
    EXPECT_EQ(editor->MaskEdit1->text(), "31.5");
    editor->BitBtn4->click();
  });
  w.SeriesClick(false, 0);
  EXPECT_EQ(w.Diagonals, (HaList{5, 20, 31.5f, 50}));
  OnModal<THaEditF>([](THaEditF* editor) {
    editor->MaskEdit1->setText("0");  // refused
    editor->BitBtn4->click();
  });
  w.SeriesClick(false, 0);
  EXPECT_EQ(w.Diagonals.size(), 4u);
  OnModal<THaEditF>([](THaEditF* editor) { editor->BitBtn3->click(); });  // delete 5
  w.SeriesClick(false, 0);
  EXPECT_EQ(w.Diagonals, (HaList{20, 31.5f, 50}));
  testenv::Grab(w.Chart1, "aerix3_chart");

  // The list editor: lines that are no numbers are dropped.
  OnModal<THaEnterF>([](THaEnterF* editor) {
    ASSERT_NE(editor, nullptr);
    editor->Memo1->setPlainText("abc\n\n7.5");
    editor->Memo2->setPlainText("");
    testenv::Grab(editor, "aerix3_list_editor");
    editor->OkBtn->click();
  });
  w.Setheights1Click();
  EXPECT_EQ(w.Heights, (HaList{7.5f}));
  EXPECT_EQ(w.Diagonals, (HaList{5}));
  EXPECT_EQ(w.HeightsText, "1,7.5");
  // The set-default button, then Cancel: the lists as the editor found them.
  OnModal<THaEnterF>([](THaEnterF* editor) {
    editor->BitBtn3->click();
    EXPECT_EQ(editor->Memo1->toPlainText().split('\n').size(), 8);
    editor->CancelBtn->click();
  });
  w.Setheights1Click();
  EXPECT_EQ(w.Heights, (HaList{7.5f}));
  EXPECT_EQ(w.Series1->count(), 1);
  // A double click on the chart: the default lists, the texts as they were.
  w.Chart1DblClick();
  EXPECT_EQ(w.Heights, DefaultHeights());
  EXPECT_EQ(w.HeightsText, "1,7.5");
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace

namespace {

TEST_F(Aerix3WindowTest, ANewSiteIsBuiltAndGoesOnIntoTheWizard) {
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  w.SiteRG->Items[1]->click();  // automatic site analysis
  EXPECT_EQ(w.ArxX1().get_AutoSite(), -1);
  w.ArxX1().put_SiteID("TQ301802");
  // The built site raises its event inside the build; the window then runs
  // the manual wizard, cancelled here.
  bool wizard = false;
  OnModal<QDialog>([&](QDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    wizard = true;
    dialog->reject();
  });
  w.ArxX1Selected();
  EXPECT_TRUE(wizard);
  EXPECT_TRUE(w.ReportEnabled);
  EXPECT_TRUE(w.ReportBtn->isEnabled());
  EXPECT_TRUE(w.windowTitle().endsWith("TQ301802"));

  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// The report's topography line names the range the site's topography was
// computed with: the control's 500 m for a site built in the window, and
// no range for the same site saved and opened again, whose rows came from
// the file.
TEST_F(Aerix3WindowTest, TheReportNamesTheRangeTheSiteWasComputedWith) {
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  QTest::mouseClick(w.SiteRG->Items[1], Qt::LeftButton);  // automatic site analysis
  QTest::mouseClick(w.WizRG->Items[1], Qt::LeftButton);   // and wizard
  w.ArxX1().put_SiteID("NY342151");
  w.ArxX1Selected();
  ASSERT_EQ(w.ArxX1().get_GoodSite(), -1);
  auto topographyLine = [&w] {
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    for (const QString& line : w.RepMem->toPlainText().split('\n'))
      if (line.startsWith("Topographic increment")) return line.toStdString();
    return std::string();
  };
  EXPECT_EQ(w.ArxX1().get_SiteRange(), 500);
  EXPECT_EQ(topographyLine(),
            "Topographic increment from internal parameters. (Range = 500 m, Tolerances: 0.950 to 1.010.)");
  ui.fileAnswers = {folder + "ny.Kwo"};
  QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
  ASSERT_FALSE(w.SaveBtn->isEnabled());
  ui.fileAnswers = {folder + "ny.Kwo"};
  QTest::mouseClick(w.OpenBtn, Qt::LeftButton);
  ASSERT_EQ(w.ArxX1().get_SiteID(), "NY342151");
  EXPECT_EQ(w.ArxX1().get_TopographyRange(), -1);
  EXPECT_EQ(topographyLine(),
            "Topographic increment from internal parameters. (Range not known, Tolerances: 0.950 to 1.010.)");
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace

namespace {

// A site file of London with the window's settings sections, for a window
// that starts with it.
std::string LondonSiteFile(const std::string& folder, std::unique_ptr<QObject> control, bool maximized) {
  const std::string site = folder + "london.Kwo";
  windengine::Arx31X arx(control.get());
  arx.put_SiteID("TQ301802");
  arx.put_AutoSite(-1);
  EXPECT_EQ(arx.GBSite(), 1);
  EXPECT_EQ(arx.SaveSite(site), -1);
  windengine::IniFile ini = windengine::IniFile::Load(site);
  ini.Write("Screen", "Maximized", maximized ? "1" : "0");
  ini.Save(site);
  return site;
}

London::London(Aerix3WindowTest& test, bool maximized) {
  const std::string site = LondonSiteFile(test.folder, test.Control(), maximized);
  control = test.Control();
  window = std::make_unique<TAerix3F>(control.get(), test.folder, QStringList{QString::fromStdString(site)});
}

// Where a marker of a series is drawn, in the chart view's viewport.
QPoint MarkerAt(TAerix3F& w, QScatterSeries* series, int index) {
  QChart* chart = w.Chart1->chart();
  const QPointF inChart = chart->mapToPosition(series->at(index), series);
  return w.Chart1->mapFromScene(chart->mapToScene(inChart));
}

TEST_F(Aerix3WindowTest, AMarkerClickedOnTheChartOpensTheEditorAndTheListFollowsTheChoice) {
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  QTest::qWait(50);  // the chart laid out
  struct Case {
    const char* name;
    bool heights;
    int index;
    const char* typed;  // into the value box; nullptr leaves it
    void (*press)(THaEditF*);
    HaList heightsAfter, diagonalsAfter;
  };
  const Case cases[] = {
      {"move 15 to 25", true, 3, "25", [](THaEditF* e) { e->BitBtn2->setFocus(); e->BitBtn2->click(); },
       {2, 5, 10, 20, 25, 30, 50, 100}, {5, 20, 50}},
      {"new 31.5", false, 0, "31.5", [](THaEditF* e) { e->BitBtn4->setFocus(); e->BitBtn4->click(); },
       {2, 5, 10, 20, 25, 30, 50, 100}, {5, 20, 31.5f, 50}},
      {"delete 5", false, 0, nullptr, [](THaEditF* e) { e->BitBtn3->setFocus(); e->BitBtn3->click(); },
       {2, 5, 10, 20, 25, 30, 50, 100}, {20, 31.5f, 50}},
      {"cancel", true, 7, "7", [](THaEditF* e) { e->BitBtn1->setFocus(); e->BitBtn1->click(); },
       {2, 5, 10, 20, 25, 30, 50, 100}, {20, 31.5f, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QScatterSeries* series = c.heights ? w.Series1 : w.Series2;
    const QPoint at = MarkerAt(w, series, c.index);
    bool answered = false;
    OnModal<THaEditF>([&](THaEditF* editor) {
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->windowTitle(), c.heights ? "Edit height above ground" : "Edit diagonal dimension");
      // The value box has the focus with its text selected, whatever was
      // pressed the time before, so typing replaces the value.
      EXPECT_EQ(editor->focusWidget(), editor->MaskEdit1);
      if (c.typed) QTest::keyClicks(editor->focusWidget(), c.typed);
      answered = true;
      c.press(editor);
    });
    QTest::mouseClick(w.Chart1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(w.Heights, c.heightsAfter);
    EXPECT_EQ(w.Diagonals, c.diagonalsAfter);
    EXPECT_EQ(w.Series1->count(), int(c.heightsAfter.size()));
    EXPECT_EQ(w.Series2->count(), int(c.diagonalsAfter.size()));
  }
  EXPECT_EQ(w.HeightsText, "8,2.0,5.0,10.0,20.0,25.0,30.0,50.0,100.0");
  EXPECT_EQ(w.DiagonalsText, "3,20.0,31.5,50.0");
  testenv::Grab(&w, "aerix3_after_marker_edit");
  testenv::Grab(w.Chart1, "aerix3_chart_after_marker_edit");
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// The desktop, noting for each message whether the report had ended (its
// pane shown and its button back) when the message came.
struct ReportWatchingUi : platform::ScriptedUi {
  explicit ReportWatchingUi(TAerix3F& w) : window(w) {}
  int MsgBox(const std::string& prompt, int style, const std::string& title) override {
    ended.push_back(Ended());
    return ScriptedUi::MsgBox(prompt, style, title);
  }
  void Beep() override {
    ended.push_back(Ended());
    ScriptedUi::Beep();
  }
  bool Ended() const { return window.RepMem->isVisible() && window.ReportBtn->isEnabled(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& box : shown) texts.push_back(box.prompt);
    return texts;
  }
  TAerix3F& window;
  std::vector<bool> ended;
};

TEST_F(Aerix3WindowTest, AReportOnASiteThatCannotBeCalculatedShowsWhyOnceAndFinishes) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  w.BSDirCB->click();  // two sections
  w.ArxX1().put_BSBaseV(0);  // no basic wind speed: nothing can be calculated
  ReportWatchingUi watch(w);
  platform::SetUi(&watch);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  platform::SetUi(&ui);
  // The engine's reasons once each, then the report's one message, all
  // once the report is shown.
  EXPECT_EQ(watch.Texts(), (std::vector<std::string>{"ArxCalculate: Basic wind speed zero or negative (33)",
                                                     "Calculate: Failed (33)",
                                                     "Report: calculation failed, report stopped (33)"}));
  EXPECT_EQ(watch.ended, std::vector<bool>(watch.shown.size(), true));
  EXPECT_EQ(watch.beeps, 0);
  // The report as far as it got, and the window given back.
  const QString text = w.RepMem->toPlainText();
  EXPECT_TRUE(text.contains("Provenance"));
  EXPECT_TRUE(text.contains("calculation failed"));
  EXPECT_TRUE(text.contains("Report stopped: calculation failed"));
  EXPECT_FALSE(text.contains("Directional Method"));
  EXPECT_TRUE(w.RepMem->isVisible());
  for (QToolButton* b : {w.ReportBtn, w.PrintBtn, w.FileBtn}) EXPECT_TRUE(b->isEnabled());
  // The control's error boxes are back for what follows, nothing held.
  EXPECT_EQ(w.ArxX1().get_Errormode(), 2);
  EXPECT_EQ(w.ArxX1().get_HoldErrors(), 0);
  ui.shown.clear();
  w.ArxX1().showerror("after");
  EXPECT_EQ(ui.shown.size(), 1u);
  testenv::Grab(&w, "aerix3_report_stopped");
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// Rows at 5, 10, 20, 50 and 100 m; its "SA" line as given.
std::string FactorFile(const std::string& saLine) {
  std::string text = "Topography factors\nof a test hill\n\n" + saLine + "\nz  Sh by sector\n";
  for (const char* row : {"5", "10", "20", "50", "100"}) {
    text += row;
    for (int s = 0; s < 12; ++s) text += " 0.2";
    text += "\n";
  }
  return text;
}

// A site whose topography comes from a factor file: the engine's messages
// on the file come once each when the report has ended, however many
// calculations met them; a sound file gives none.
TEST_F(Aerix3WindowTest, AReportGivesTheEngineMessagesOnTheFactorFileOnceWhenItEnds) {
  const std::string shf = testenv::WriteFile("hill.shf", "");
  ASSERT_LE(shf.size(), 40u);
  const std::string whole = "SA 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3";
  // A missing file is said by the altitude stage (101) and again by the
  // topography stage (104), as one calculation says it.
  const std::vector<std::string> missing{
      "OpenSHF: " + shf + " File not found (101)", "BuildFullParams : Unable to read from " + shf + " (101)",
      "BuildFullParams : Reverting to site altitude (101)", "OpenSHF: " + shf + " File not found (104)",
      "SetSh: SHFile not accessible - Maximum value Sh=0.6 adopted (104)"};
  struct Case {
    const char* name;
    std::string file;  // empty: the file is gone by the time of the report
    std::vector<std::string> messages;
  } cases[] = {
      {"sound", FactorFile(whole), {}},
      {"short SA line", FactorFile("SA 1.3 1.3"),
       {"BuildFullParams: Bad read of altitudes in" + shf + " (101)",
        "BuildFullParams : Reverting to site altitude (101)"}},
      {"missing", "", missing},
  };
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  for (QCheckBox* box : {w.BSDirCB, w.ENUKCB, w.MeanCB, w.QACB}) box->click();  // many calculations
  testenv::WriteFile("hill.shf", FactorFile(whole));
  w.ArxX1().put_ShFile(shf);
  w.TopCB->setCurrentIndex(1);
  emit w.TopCB->activated(1);
  ASSERT_EQ(w.ArxX1().get_TopogMode(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file.empty()) std::filesystem::remove(shf);
    else testenv::WriteFile("hill.shf", c.file);
    ReportWatchingUi watch(w);
    platform::SetUi(&watch);
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    platform::SetUi(&ui);
    EXPECT_EQ(watch.Texts(), c.messages);
    EXPECT_EQ(watch.ended, std::vector<bool>(watch.shown.size(), true));
    const QString text = w.RepMem->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromStdString("Topographic increment from external data file " + shf + ".")));
    EXPECT_TRUE(text.contains("EN1991-1-4 UK National Annex Method"));  // the report went to its end
    EXPECT_FALSE(text.contains("calculation failed"));
  }
  // A report begun from the menu while one is built: the lines wait for
  // the first to end.
  {
    testenv::WriteFile("hill.shf", FactorFile("SA 1.3 1.3"));
    ReportWatchingUi watch(w);
    platform::SetUi(&watch);
    bool nested = false;
    QTimer::singleShot(0, &w, [&] {
      nested = !w.ReportBtn->isEnabled();
      w.Report2->trigger();
    });
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    platform::SetUi(&ui);
    EXPECT_TRUE(nested);
    EXPECT_EQ(watch.Texts(), (std::vector<std::string>{"BuildFullParams: Bad read of altitudes in" + shf + " (101)",
                                                       "BuildFullParams : Reverting to site altitude (101)"}));
    std::filesystem::remove(shf);
  }
  // In the other modes: the lines once each in the error list, a beep for
  // each line.
  QWidget* list = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "MapLibErrF") list = top;
  ASSERT_NE(list, nullptr);
  auto* memo = list->findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  memo->clear();
  w.ArxX1().put_Errormode(1);
  ReportWatchingUi watch(w);
  platform::SetUi(&watch);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  std::vector<std::string> lines;
  for (const QString& line : memo->toPlainText().split('\n')) lines.push_back(line.toStdString());
  EXPECT_EQ(lines, missing);
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(watch.shown.empty());
  w.ArxX1().put_Errormode(0);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  EXPECT_EQ(watch.beeps, int(missing.size()));
  EXPECT_EQ(watch.ended, std::vector<bool>(missing.size(), true));
  platform::SetUi(&ui);
  w.ArxX1().put_Errormode(2);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// After Load site data the option boxes show what the site calculates with:
// the topography mode, the season and its start month the file gave the
// control, not what was chosen before the load. A site file written by a
// control has no settings of the window: internal topography, all year.
TEST_F(Aerix3WindowTest, AfterALoadTheOptionBoxesShowWhatTheSiteCalculatesWith) {
  const std::string shf = testenv::WriteFile("hill.shf", FactorFile("SA 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3"));
  ASSERT_LE(shf.size(), 40u);
  const std::string london = LondonSiteFile(folder, Control());
  // The London site file with settings of the window's own.
  const auto withSettings = [&](const char* name, const char* topog, const char* season, const char* month,
                                const std::string& factorFile) {
    windengine::IniFile ini = windengine::IniFile::Load(london);
    ini.Write("Reporting", "Topog", topog);
    ini.Write("Reporting", "Season", season);
    ini.Write("Reporting", "Month", month);
    if (!factorFile.empty()) ini.Write("Site parameters", "ShFile", factorFile);
    const std::string path = folder + name;
    ini.Save(path);
    return path;
  };
  const struct Case {
    const char* name;
    std::string file;
    int topog, season, month;
  } cases[] = {
      {"written by a control", london, 0, 0, 0},
      {"site altitude only, winter", withSettings("altitude.Kwo", "2", "1", "0", ""), 2, 1, 0},
      {"external, 4 months from June", withSettings("external.Kwo", "1", "3", "5", shf), 1, 3, 5},
  };
  London start(*this);
  TAerix3F& w = *start.window;
  ASSERT_TRUE(ShowActive(w));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // External topography and the summer chosen by the keyboard.
    w.ArxX1().put_ShFile(shf);
    w.TopCB->setFocus();
    QTest::keyClick(w.TopCB, Qt::Key_Home);
    QTest::keyClick(w.TopCB, Qt::Key_Down);
    ASSERT_EQ(w.TopCB->currentText(), "External topography");
    ASSERT_EQ(w.ArxX1().get_TopogMode(), 1);
    w.SeasonCB->setFocus();
    QTest::keyClick(w.SeasonCB, Qt::Key_Home);
    QTest::keyClick(w.SeasonCB, Qt::Key_Down);
    QTest::keyClick(w.SeasonCB, Qt::Key_Down);
    ASSERT_EQ(w.SeasonCB->currentText(), "Summer");
    ASSERT_EQ(w.ArxX1().get_Season(), 2);

    ui.fileAnswers = {c.file};
    QTest::mouseClick(w.OpenBtn, Qt::LeftButton);
    ASSERT_EQ(w.ArxX1().get_SiteID(), "TQ301802");
    EXPECT_EQ(w.ArxX1().get_TopogMode(), c.topog);
    EXPECT_EQ(w.TopCB->currentIndex(), c.topog);
    EXPECT_EQ(w.ArxX1().get_Season(), c.season);
    EXPECT_EQ(w.SeasonCB->currentIndex(), c.season);
    EXPECT_EQ(w.ArxX1().get_StartMonth(), c.month);
    EXPECT_EQ(w.StartMCB->currentIndex(), c.month);
    EXPECT_EQ(w.StartMCB->isEnabled(), c.season > 2);
    // The report is built with the mode the box shows.
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    const QString report = w.RepMem->toPlainText();
    if (c.topog == 0) {
      EXPECT_TRUE(report.contains("Topographic increment from internal parameters."));
    } else if (c.topog == 1) {
      EXPECT_TRUE(report.contains(QString::fromStdString("Topographic increment from external data file " + shf + ".")));
    }
  }
  testenv::Grab(&w, "aerix3_after_load");
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

TEST_F(Aerix3WindowTest, AfterASuccessfulSaveExitClosesWithoutAsking) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  w.MeanCB->click();
  ASSERT_TRUE(w.SaveBtn->isEnabled());
  ui.fileAnswers = {folder + "saved.Kwo"};
  w.SaveBtn->click();
  EXPECT_FALSE(w.SaveBtn->isEnabled());
  EXPECT_FALSE(w.Save1->isEnabled());
  // The window losing and regaining the focus (a dialog closing) leaves it so.
  QWidget other;
  ASSERT_TRUE(ShowActive(other));
  ASSERT_TRUE(ShowActive(w));
  EXPECT_FALSE(w.SaveBtn->isEnabled());
  ui.shown.clear();
  w.ExitBtn->click();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(w.isVisible());
}

TEST_F(Aerix3WindowTest, AWindowThatIsNotMaximisedHasItsFrameAtOneOne) {
  London london(*this, false);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_FALSE(w.isMaximized());
  // Under a window manager the frame is known, and moved, only once the
  // window is on the screen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == QPoint(1, 1); }, 3000))
      << "frame at " << w.frameGeometry().x() << "," << w.frameGeometry().y();
  EXPECT_GE(w.geometry().top(), 1);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

TEST_F(Aerix3WindowTest, EachChangedOptionRemovesTheReportShown) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  struct Option {
    const char* name;
    std::function<void()> change;
  };
  const Option options[] = {
      {"units", [&] { QTest::mouseClick(w.UnitsRG->Items[1], Qt::LeftButton); }},
      {"obstructions", [&] { QTest::keyClick(w.ObsCB, Qt::Key_Space); }},
      {"direction factors", [&] { QTest::keyClick(w.SdCB, Qt::Key_Space); }},
      {"topography", [&] { QTest::keyClick(w.TopCB, Qt::Key_End); }},
      {"season", [&] { QTest::keyClick(w.SeasonCB, Qt::Key_End); }},
      {"start month", [&] { QTest::keyClick(w.StartMCB, Qt::Key_Down); }},
  };
  for (const Option& o : options) {
    SCOPED_TRACE(o.name);
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    ASSERT_FALSE(w.RepMem->toPlainText().isEmpty());
    o.change();
    EXPECT_TRUE(w.RepMem->toPlainText().isEmpty());
    EXPECT_TRUE(w.ReportBtn->isEnabled());
  }
  EXPECT_EQ(w.ArxX1().get_Units(), 1);
  EXPECT_EQ(w.ArxX1().get_TopogMode(), 2);
  EXPECT_EQ(w.ArxX1().get_Season(), 5);
  EXPECT_EQ(w.ArxX1().get_StartMonth(), 1);
  // After switching to pressures the new report says so.
  w.ReportBtn->click();
  EXPECT_TRUE(w.RepMem->toPlainText().contains("Design dynamic pressures in Pa"));
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// A change of the lists, as of the options, removes the report shown, so
// Print and "Report to file" report the lists as they now are.
TEST_F(Aerix3WindowTest, EachChangeOfTheListsRemovesTheReportShown) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  QTest::qWait(50);  // the chart laid out
  // A marker clicked with the mouse, a value typed and a button pressed.
  auto marker = [&](bool heights, int index, const char* typed, platform::SSCommand* THaEditF::*button) {
    return [&w, heights, index, typed, button] {
      bool answered = false;
      OnModal<THaEditF>([&](THaEditF* editor) {
        ASSERT_NE(editor, nullptr);
        if (typed) QTest::keyClicks(editor->focusWidget(), typed);
        answered = true;
        QTest::mouseClick(editor->*button, Qt::LeftButton);
      });
      QTest::mouseClick(w.Chart1->viewport(), Qt::LeftButton, Qt::NoModifier,
                        MarkerAt(w, heights ? w.Series1 : w.Series2, index));
      ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 5000));
      QApplication::processEvents();
    };
  };
  struct Edit {
    const char* name;
    std::function<void()> edit;
    HaList heights;
    const char* gone;  // a line of the last report that the lists no longer give
    const char* added;  // one they now give
  };
  const Edit edits[] = {
      {"move 15 to 25", marker(true, 3, "25", &THaEditF::BitBtn2), {2, 5, 10, 20, 25, 30, 50, 100},
       "Height above ground = 15.0 m", "Height above ground = 25.0 m"},
      {"new 40", marker(true, 0, "40", &THaEditF::BitBtn4), {2, 5, 10, 20, 25, 30, 40, 50, 100}, nullptr,
       "Height above ground = 40.0 m"},
      {"delete 2", marker(true, 0, nullptr, &THaEditF::BitBtn3), {5, 10, 20, 25, 30, 40, 50, 100},
       "Height above ground = 2.0 m", nullptr},
      {"new diagonal 31.5", marker(false, 0, "31.5", &THaEditF::BitBtn4), {5, 10, 20, 25, 30, 40, 50, 100}, nullptr,
       "a = 31.5m"},
      {"list editor OK",
       [&] {
         // Reporting, Set heights by their keys; the lines typed, then Alt+O.
         OnModal<THaEnterF>([](THaEnterF* editor) {
           ASSERT_NE(editor, nullptr);
           editor->Memo1->setFocus();
           QTest::keyClick(editor->Memo1, Qt::Key_A, Qt::ControlModifier);
           QTest::keyClicks(editor->Memo1, "12");
           QTest::keyClick(editor->Memo1, Qt::Key_Return);
           QTest::keyClicks(editor->Memo1, "7.5");
           QTest::keyClick(editor, Qt::Key_O, Qt::AltModifier);
         });
         QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
         ASSERT_TRUE(QTest::qWaitFor([&] { return w.Report1->isVisible(); }, 3000));
         QTest::keyClick(w.Report1, Qt::Key_H);
         ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && !w.Report1->isVisible(); }, 5000));
         QApplication::processEvents();
       },
       {7.5f, 12}, "Height above ground = 25.0 m", "Height above ground = 7.5 m"},
      {"double click",
       [&] {
         QTest::mouseDClick(w.Chart1->viewport(), Qt::LeftButton, Qt::NoModifier, w.Chart1->viewport()->rect().center());
       },
       DefaultHeights(), "Height above ground = 7.5 m", "Height above ground = 15.0 m"},
  };
  std::string printed;
  platform::SetPrintHook([&](QTextDocument& doc, const std::string&) {
    printed = doc.toPlainText().toStdString();
    return true;
  });
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(ShowActive(w));
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    ASSERT_FALSE(w.RepMem->toPlainText().isEmpty());
    if (e.gone) {
      ASSERT_TRUE(w.RepMem->toPlainText().contains(e.gone));
    }
    e.edit();
    EXPECT_EQ(w.Heights, e.heights);
    EXPECT_TRUE(w.RepMem->toPlainText().isEmpty());
    EXPECT_TRUE(w.ReportBtn->isEnabled());
    // Print reports the lists as they are now.
    printed.clear();
    QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
    ASSERT_FALSE(printed.empty());
    if (e.gone) {
      EXPECT_EQ(printed.find(e.gone), std::string::npos);
    }
    if (e.added) {
      EXPECT_NE(printed.find(e.added), std::string::npos);
    }
  }
  // And so does the file, after a change with no report taken since.
  w.Chart1DblClick();
  ASSERT_TRUE(w.RepMem->toPlainText().isEmpty());
  ui.fileAnswers = {folder + "lists.RTF"};
  QTest::mouseClick(w.FileBtn, Qt::LeftButton);
  const std::string rtf = Slurp(folder + "lists.RTF");
  EXPECT_NE(rtf.find("Height above ground = 15.0 m"), std::string::npos);
  platform::SetPrintHook(nullptr);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// After a report the window reaches down to the bottom of the work area,
// its frame (title bar and borders too) inside it.
TEST(Aerix3Frame, DownToTheBottomOfTheWorkArea) {
  struct Case {
    const char* name;
    QRect frame, workArea, expected;
  };
  const QRect area(0, 0, 1920, 1040);  // a 1080 screen with a 40 pixel taskbar below
  const Case cases[] = {
      {"at the top", QRect(1, 1, 792, 470), area, QRect(1, 1, 792, 1039)},
      {"lower down", QRect(1, 300, 792, 470), area, QRect(1, 300, 792, 740)},
      {"reaching below: lifted", QRect(1, 700, 792, 470), area, QRect(1, 570, 792, 470)},
      {"ending at the bottom", QRect(1, 569, 792, 471), area, QRect(1, 569, 792, 471)},
      {"taller than the work area", QRect(1, 0, 792, 1200), area, QRect(1, 0, 792, 1040)},
      {"a panel above", QRect(1, 1, 792, 470), QRect(0, 30, 1920, 1050), QRect(1, 30, 792, 1050)},
      {"a second screen", QRect(1930, 100, 792, 470), QRect(1920, 0, 1280, 984), QRect(1930, 100, 792, 884)},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameDownToWorkArea(c.frame, c.workArea), c.expected) << c.name;
}

TEST_F(Aerix3WindowTest, AfterAReportTheFrameEndsAtTheBottomOfTheWorkArea) {
  struct Case {
    const char* name;
    bool maximized;
    int above;  // the frame's top moved to this far above the work area's bottom; 0 leaves it
    bool lifted;  // the collapsed frame reaches below the work area
  };
  const Case cases[] = {{"as placed", false, 0, false},
                        {"lower down", false, 600, false},
                        {"reaching below", false, 300, true},
                        {"maximised", true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    London london(*this, c.maximized);
    TAerix3F& w = *london.window;
    ASSERT_TRUE(ShowActive(w));
    QTest::qWait(100);  // placed at (1, 1) once on the screen, unless maximised
    const QRect available = w.screen()->availableGeometry();
    if (c.above > 0) {
      const int top = available.bottom() - c.above;
      w.move(1, top);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().top() == top; }, 3000));
    }
    const QRect before = w.frameGeometry();
    ASSERT_EQ(before.bottom() > available.bottom(), c.lifted);
    QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
    ASSERT_FALSE(w.RepMem->toPlainText().isEmpty());
    (void)QTest::qWaitFor([&] { return w.frameGeometry().bottom() == available.bottom(); }, 3000);
    const QRect after = w.frameGeometry();
    EXPECT_TRUE(available.contains(after)) << after.top() << " to " << after.bottom();
    EXPECT_EQ(after.bottom(), available.bottom());
    if (c.lifted) {
      EXPECT_EQ(after.height(), before.height());  // moved up, not shortened
    } else if (!c.maximized) {
      EXPECT_EQ(after.top(), before.top());  // stretched down, not moved
    }
    EXPECT_TRUE(w.statusBar()->isVisible());
    if (!c.maximized && c.above == 0) testenv::Grab(&w, "aerix3_report_stretched");
    ui.msgBoxAnswers = {platform::ResultYes};
    w.close();
  }
}

TEST_F(Aerix3WindowTest, EnterOnAFocusedButtonPressesIt) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  const std::pair<QAbstractButton*, Qt::Key> presses[] = {{w.ReportBtn, Qt::Key_Return}, {w.RepBtn, Qt::Key_Enter}};
  for (const auto& [button, key] : presses) {
    w.RepMem->Clear();
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_FALSE(w.RepMem->toPlainText().isEmpty()) << button->objectName().toStdString();
  }
  // A check box keeps its own keys: Enter does not tick it.
  const bool qa = w.QACB->isChecked();
  w.QACB->setFocus();
  QTest::keyClick(w.QACB, Qt::Key_Return);
  EXPECT_EQ(w.QACB->isChecked(), qa);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

TEST_F(Aerix3WindowTest, CaptionAndStatusShowTheSiteThatIsLoaded) {
  const std::string site = LondonSiteFile(folder, Control());
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4");
  EXPECT_EQ(w.MessagePanel->text(), "  No site loaded");
  ui.fileAnswers = {site};
  w.OpenBtn->click();
  const QString title = QString::fromStdString(w.ArxX1().get_Title());
  ASSERT_FALSE(title.isEmpty());
  EXPECT_EQ(w.windowTitle(), "Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4 - " + title);
  EXPECT_EQ(w.MessagePanel->text(), "  Current site: " + title + ", at: TQ301802");
  // A new reference whose build is cancelled: still the site that is loaded.
  w.ArxX1().put_SiteID("SU123456");
  // The topography analysis gone on from, the site analysis once it has run
  // cancelled: the build is incomplete.
  int tries = 1000;
  bool cancelled = false;
  std::function<void()> cancel = [&] {
    if (QWidget* window = QApplication::activeModalWidget()) {
      auto* stop = window->findChild<QAbstractButton*>("Cancel");
      if (stop && stop->isVisible() && stop->isEnabled()) {
        cancelled = true;
        return stop->click();
      }
      for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->text() == "&Continue" && b->isVisible() && b->isEnabled()) b->click();
    }
    if (--tries > 0) QTimer::singleShot(20, cancel);
  };
  QTimer::singleShot(10, cancel);
  w.ArxX1Selected();
  EXPECT_TRUE(cancelled);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().prompt, "Site build incomplete\nSelect site again to rebuild");
  EXPECT_EQ(w.MessagePanel->text(), "  Current site: " + title + ", at: TQ301802");
  EXPECT_EQ(w.windowTitle(), "Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4 - " + title);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// A report's text without the line that says when it was made.
QString WithoutTime(const QString& report) {
  QStringList lines = report.split('\n');
  lines.removeIf([](const QString& line) { return line.startsWith("Report generated by"); });
  return lines.join('\n');
}

// The Lake District built from the sample data by a control and saved.
std::string LakeDistrictSiteFile(const std::string& folder, std::unique_ptr<QObject> control) {
  const std::string site = folder + "lakes.Kwo";
  windengine::Arx31X arx(control.get());
  arx.put_SiteID("NY342151");
  arx.put_AutoSite(-1);
  EXPECT_EQ(arx.GBSite(), 1);
  EXPECT_EQ(arx.SaveSite(site), -1);
  return site;
}

// The built Lake District open, London's reference entered and its build
// cancelled in the roughness analysis: the window, its editor, its reports
// and the manual wizard go on with the Lake District under its own
// reference, never London's name or terrain.
TEST_F(Aerix3WindowTest, ACancelledBuildKeepsTheOpenSiteItsReferenceAndItsReport) {
  const std::string site = LakeDistrictSiteFile(folder, Control());
  auto control = Control();
  TAerix3F w(control.get(), folder, {QString::fromStdString(site)});
  ASSERT_TRUE(ShowActive(w));
  windengine::Arx31X& arx = w.ArxX1();
  ASSERT_EQ(arx.get_SiteID(), "NY342151");
  const QString ownStatus = "  Current site: Aerix3 site data for NY342151, at: NY342151";
  EXPECT_EQ(w.MessagePanel->text(), ownStatus);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  const QString report = w.RepMem->toPlainText();
  ASSERT_TRUE(report.contains("NY342151\tAerix3 site data for NY342151") ||
              report.contains("NY342151\t\tAerix3 site data for NY342151"))
      << report.left(400).toStdString();

  // The editor's boxes, read and left by Cancel or Adopt.
  auto editorBoxes = [&](const char* leaveBy) {
    QStringList boxes;
    DriveModals([&](QWidget* modal) {
      if (modal->objectName() != "ArxEdit2F") return false;
      for (const char* name : {"IDEdt", "TitleEdt", "SiteAEdt", "BaseVEdt", "ENVedit"})
        boxes << modal->findChild<QLineEdit*>(name)->text().trimmed();
      QTest::mouseClick(modal->findChild<QAbstractButton*>(leaveBy), Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(w.EditBtn, Qt::LeftButton);
    return boxes;
  };
  const QStringList own = editorBoxes("CancelBtn");
  ASSERT_EQ(own.size(), 5);
  EXPECT_EQ(own[0], "NY342151");
  EXPECT_EQ(own[2], "632.0");

  // Enter new site NGR: London, Continue after its topography, Cancel in
  // its roughness analysis, OK on the message.
  bool cancelled = false;
  DriveModals([&](QWidget* modal) {
    if (modal->objectName() == "ArxSiteSelect2F") {
      auto* box = modal->findChild<QLineEdit*>("NGREd");
      box->selectAll();
      QTest::keyClicks(box, "TQ301802");
      QTest::mouseClick(modal->findChild<QAbstractButton*>("OKBtn"), Qt::LeftButton);
    } else if (auto* go = modal->objectName() == "TopogF" ? Usable<QAbstractButton>(modal, "Button1") : nullptr) {
      QTest::mouseClick(go, Qt::LeftButton);
    } else if (auto* stop = modal->objectName() == "CategF" ? Usable<QAbstractButton>(modal, "Cancel") : nullptr) {
      cancelled = true;
      QTest::mouseClick(stop, Qt::LeftButton);
      return true;
    }
    return false;
  });
  ui.shown.clear();
  QTest::mouseClick(w.GridBtn, Qt::LeftButton);
  ASSERT_TRUE(cancelled);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Site build incomplete\nSelect site again to rebuild");

  // The site open, its reference, status, caption and report as they were.
  EXPECT_EQ(arx.get_SiteID(), "NY342151");
  EXPECT_EQ(arx.get_Title(), "Aerix3 site data for NY342151");
  EXPECT_EQ(arx.get_GoodSite(), -1);
  EXPECT_EQ(w.MessagePanel->text(), ownStatus);
  EXPECT_TRUE(w.windowTitle().endsWith("Aerix3 site data for NY342151"));
  EXPECT_EQ(w.RepMem->toPlainText(), report);
  for (QToolButton* b : {w.ReportBtn, w.PrintBtn, w.FileBtn}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  // Saved, the file names the site whose data it holds.
  ui.fileAnswers = {folder + "saved.Kwo"};
  QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
  EXPECT_FALSE(w.SaveBtn->isEnabled());
  const windengine::IniFile saved = windengine::IniFile::Load(folder + "saved.Kwo");
  EXPECT_EQ(saved.Get("Site parameters", "SiteID"), "NY342151");
  EXPECT_EQ(saved.Get("Site parameters", "Title"), "Aerix3 site data for NY342151");

  // The editor shows the site's own reference and data; adopted, the report
  // names that site and no other.
  EXPECT_EQ(editorBoxes("BitBtn1"), own);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  QString after = w.RepMem->toPlainText();
  EXPECT_TRUE(after.contains("Aerix3 site data for NY342151"));
  EXPECT_FALSE(after.contains("TQ301802"));
  EXPECT_EQ(WithoutTime(after), WithoutTime(report));

  // The manual wizard applies the site's own topography: 632 m around
  // NY342151, not London's 17 m.
  QString location;
  DriveModals([&](QWidget* modal) {
    if (modal->objectName() == "TopogF") {
      if (auto* go = Usable<QAbstractButton>(modal, "Button1")) QTest::mouseClick(go, Qt::LeftButton);
      return false;
    }
    if (modal->objectName() != "SiteWiz2F") return false;
    for (QLabel* label : modal->findChildren<QLabel*>())
      if (label->text().startsWith("around site location")) location = label->text();
    if (auto* finish = Usable<QAbstractButton>(modal, "OKBtn")) {
      QTest::mouseClick(finish, Qt::LeftButton);
      return true;
    }
    // A question goes on with its first choice when none is preselected.
    if (auto* question = Usable<QGroupBox>(modal, "RG1")) {
      const auto choices = question->findChildren<QRadioButton*>();
      if (std::none_of(choices.begin(), choices.end(), [](QRadioButton* r) { return r->isChecked(); }) &&
          !choices.isEmpty())
        QTest::mouseClick(choices.first(), Qt::LeftButton);
    }
    if (auto* next = Usable<QAbstractButton>(modal, "NextBtn")) QTest::mouseClick(next, Qt::LeftButton);
    return false;
  });
  QTest::mouseClick(w.MWizBtn, Qt::LeftButton);
  EXPECT_EQ(location, "around site location NY342151");
  EXPECT_EQ(arx.get_SiteID(), "NY342151");
  EXPECT_FLOAT_EQ(arx.get_SiteAltitude(), 632.0f);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  after = w.RepMem->toPlainText();
  EXPECT_TRUE(after.contains("Aerix3 site data for NY342151"));
  EXPECT_FALSE(after.contains("TQ301802"));
  EXPECT_TRUE(after.contains("Site altitude = 632.0m."));

  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// The same reference entered with the site analysed unattended and the
// build failing, before its topography or in its roughness analysis: the
// window goes on with the site it had and its report.
TEST_F(Aerix3WindowTest, AFailedBuildKeepsTheOpenSiteAndItsReport) {
  const std::string site = LakeDistrictSiteFile(folder, Control());
  auto control = Control();
  TAerix3F w(control.get(), folder, {QString::fromStdString(site)});
  ASSERT_TRUE(ShowActive(w));
  QTest::mouseClick(w.SiteRG->Items[1], Qt::LeftButton);  // automatic site analysis
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  const QString report = w.RepMem->toPlainText();
  ASSERT_TRUE(report.contains("Aerix3 site data for NY342151"));
  // The folder the engine reads, which the first control of the process set.
  std::string data = w.ArxX1().datapath();
  if (!data.empty() && data.back() != '/') data += '/';
  struct Case {
    const char* what;
    const char* file;  // made unreadable
    std::string lastBox;
  };
  const Case cases[] = {
      {"speed map unreadable", "UKV50.ZEF", "Site build incomplete\nSelect site again to rebuild"},
      {"roughness analysis failed", "UK10CAT.ZEF", "GBSite: Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(data + c.file);
    std::ofstream(data + c.file) << "damaged\n";
    DriveModals([](QWidget* modal) {
      if (modal->objectName() != "ArxSiteSelect2F") return false;
      auto* box = modal->findChild<QLineEdit*>("NGREd");
      box->selectAll();
      QTest::keyClicks(box, "TQ301802");
      QTest::mouseClick(modal->findChild<QAbstractButton*>("OKBtn"), Qt::LeftButton);
      return true;
    });
    ui.shown.clear();
    QTest::mouseClick(w.GridBtn, Qt::LeftButton);
    ASSERT_FALSE(ui.shown.empty());
    std::string last = ui.shown.back().prompt;
    if (last.ends_with(")")) last = last.substr(0, last.rfind(" ("));  // the control's error code
    EXPECT_EQ(last, c.lastBox);
    EXPECT_EQ(w.ArxX1().get_SiteID(), "NY342151");
    EXPECT_EQ(w.ArxX1().get_GoodSite(), -1);
    EXPECT_EQ(w.MessagePanel->text(), "  Current site: Aerix3 site data for NY342151, at: NY342151");
    EXPECT_EQ(w.RepMem->toPlainText(), report);
    for (QToolButton* b : {w.ReportBtn, w.PrintBtn, w.FileBtn}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    std::filesystem::remove(data + c.file);
    testenv::LinkSampleEngineData(data);
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// With no complete site (a load that failed) the Report command makes no
// report: Print and Report to file go off with it, and the reporting
// menu's File makes no empty file.
TEST_F(Aerix3WindowTest, WithoutACompleteSiteThereIsNoReportToPrintOrSave) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  std::ofstream(folder + "broken.Kwo") << "not a site\n";
  ui.fileAnswers = {folder + "broken.Kwo"};
  QTest::mouseClick(w.OpenBtn, Qt::LeftButton);
  ASSERT_EQ(w.ArxX1().get_GoodSite(), 0);
  ASSERT_TRUE(w.ReportEnabled);
  QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
  EXPECT_TRUE(w.RepMem->toPlainText().isEmpty());
  for (QToolButton* b : {w.ReportBtn, w.PrintBtn, w.FileBtn}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(w.Print1->isEnabled());
  ASSERT_TRUE(ShowActive(w));
  ui.fileRequests.clear();
  QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Report1->isVisible(); }, 3000));
  QTest::keyClick(w.Report1, Qt::Key_F);
  QTest::qWait(50);
  EXPECT_TRUE(ui.fileRequests.empty());
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

TEST_F(Aerix3WindowTest, MenusOpenTheAboutBoxAndTheListEditorByKeyboard) {
  London london(*this);  // the reporting menu needs a site
  TAerix3F& w = *london.window;
  const HaList heights = w.Heights;
  struct Item {
    const char* name;
    Qt::Key menuKey;
    QMenu* menu;
    Qt::Key itemKey;
  };
  const Item items[] = {{"about", Qt::Key_H, w.Help1, Qt::Key_B}, {"set heights", Qt::Key_R, w.Report1, Qt::Key_H}};
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    ASSERT_TRUE(ShowActive(w));  // back from the last dialog
    ASSERT_TRUE(item.menu->menuAction()->isEnabled());
    QTest::keyClick(&w, item.menuKey, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.menu->isVisible(); }, 3000));
    QWidget* opened = nullptr;
    OnModal<QDialog>([&opened](QDialog* dialog) {
      opened = dialog;
      if (dialog) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(item.menu, item.itemKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened != nullptr; }, 3000));
    EXPECT_TRUE(item.menuKey == Qt::Key_H ? qobject_cast<TAboutF*>(opened) != nullptr
                                          : qobject_cast<THaEnterF*>(opened) != nullptr);
    EXPECT_FALSE(opened->isVisible());
  }
  EXPECT_EQ(w.Heights, heights);  // the list editor cancelled
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// Each menu of the bar opened by its Alt+letter, tapped or held 1.5 s with
// London loaded: the menu opens and nothing in it runs, also where an item
// has the menu's own letter (Data > Default, Reporting > Report, Options >
// Set options): the site stays, no report is made and no window opens.
TEST_F(Aerix3WindowTest, AnAltLetterHeldOrTappedOpensItsMenuAndRunsNothing) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  ASSERT_TRUE(w.RepMem->toPlainText().isEmpty());
  const QString title = w.windowTitle();
  testenv::ItemsRun run(w.menuBar());
  int opened = 0;
  testenv::ModalDriver close(testenv::CloseAndCount(opened));
  const auto menus = testenv::MenusByLetter(w.menuBar());
  ASSERT_EQ(testenv::Letters(menus), "FDROH");
  for (const testenv::AltGesture& gesture : testenv::kAltGestures) {
    for (const testenv::BarMenu& menu : menus) {
      SCOPED_TRACE(QKeySequence(menu.letter | Qt::AltModifier).toString().toStdString() + " " + gesture.Name());
      testenv::OpenByAlt(&w, menu, gesture);
      EXPECT_EQ(run.items, QStringList());
      EXPECT_EQ(opened, 0);
      EXPECT_EQ(w.ArxX1().get_SiteID(), "TQ301802");
      EXPECT_EQ(w.windowTitle(), title);
      EXPECT_TRUE(w.RepMem->toPlainText().isEmpty());
      EXPECT_TRUE(ui.shown.empty());
      // What an item did is undone, so each case starts from London alone.
      if (w.ArxX1().get_SiteID() != "TQ301802") {
        ui.fileAnswers = {folder + "london.Kwo"};
        ui.msgBoxAnswers = {platform::ResultYes};
        w.OpenBtn->click();
      }
      w.RepMem->Clear();
      ui.shown.clear();
      run.items.clear();
      opened = 0;
    }
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

TEST_F(Aerix3WindowTest, HelpOpensAPageThatExistsAndSaysWhenNoBrowserStarts) {
  const std::string pages = std::string(PURLEX_BIN_DIR) + "/enginehelp";
  const std::pair<int, const char*> contexts[] = {{0, "index.html"}, {44, "topic44.html"}, {23, "index.html"},
                                                  {10, "index.html"}, {-1, "index.html"}};
  for (const auto& [context, page] : contexts)
    EXPECT_EQ(HostHelpPage(context, pages), platform::JoinPath(pages, page)) << context;

  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  const std::string index = HostHelpPage(0, platform::JoinPath(platform::AppPath(), "enginehelp"));
  ui.shellResult = false;
  ui.shown.clear();
  w.Contents1->trigger();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "No web browser could be started for " + index + ".");
  ASSERT_FALSE(ui.shellRequests.empty());
  EXPECT_EQ(ui.shellRequests.back().file, index);
  ui.shellResult = true;
  ui.shown.clear();
  w.Aerix->trigger();  // a context without a page of its own
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.shellRequests.back().file, index);

  // Every item of the Help menu has its own access key.
  std::set<QChar> keys;
  for (QAction* a : w.Help1->actions()) {
    const QString text = a->text();
    const qsizetype amp = text.indexOf('&');
    ASSERT_GE(amp, 0) << text.toStdString();
    EXPECT_TRUE(keys.insert(text[amp + 1].toLower()).second) << text.toStdString();
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace

namespace {

// A site file's full path typed in the file window, its completion list
// showing, and Return or keypad Enter: Load site data loads the site;
// Save site data over the file asks whether to replace it, and Yes saves.
TEST_F(Aerix3WindowTest, ASitePathTypedInTheFileWindowAndReturnLoadsAndSaves) {
  const std::string site = LondonSiteFile(folder, Control());
  auto control = Control();
  TAerix3F w(control.get(), folder);
  ASSERT_TRUE(ShowActive(w));
  platform::QtUiServices desktop;
  platform::SetUi(&desktop);
  for (Qt::Key confirm : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(confirm == Qt::Key_Return ? "Return" : "keypad Enter");
    w.ArxX1().put_SiteID("SU000000");
    testenv::TypePathIntoNextFileWindow(QString::fromStdString(site), confirm);
    DesktopClick(w.OpenBtn);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000));
    EXPECT_EQ(w.ArxX1().get_SiteID(), "TQ301802");

    // The file spoilt, then saved over.
    std::ofstream(site) << "spoilt\n";
    testenv::YesToReplace yes;
    w.SaveBtn->setEnabled(true);
    testenv::TypePathIntoNextFileWindow(QString::fromStdString(site), confirm);
    DesktopClick(w.SaveBtn);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000));
    EXPECT_EQ(yes.asked, 1);
    EXPECT_TRUE(yes.text.contains("already exists")) << yes.text.toStdString();
    EXPECT_EQ(windengine::IniFile::Load(site).Get("Site parameters", "SiteID"), "TQ301802");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  platform::SetUi(&ui);
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace

namespace {


std::string PaceName(int strokeMs, bool readAhead) {
  return "a key every " + std::to_string(strokeMs) + " ms" + (readAhead ? ", read ahead" : "");
}

// A menu's letter with Alt and the same letter again, sent by a typing
// tool with London loaded: the second press is a new one however soon it
// follows the first's release, and runs the menu's item of that letter
// once (Options > Set options, Data > Default, Reporting > Report).
TEST_F(Aerix3WindowTest, AMenusLetterTwiceFromATypingToolRunsItsItemOnce) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  testenv::ItemsRun run(w.menuBar());
  // The windows the items open, each OK'd as it stands once up (a
  // cancelled options window is reported as a failed setOptions).
  QStringList opened;
  testenv::ModalDriver close([&](QWidget* up) {
    opened << up->objectName();
    if (auto* dialog = qobject_cast<QDialog*>(up)) dialog->accept();
    return true;
  });
  struct Order {
    QStringList keys;
    QString item;
    QStringList windows;
    std::string site;
    bool reports;
  };
  const Order orders[] = {
      {{"alt+o", "o"}, "Set &options ...", {"Option2F"}, "TQ301802", false},
      {{"alt+d", "d"}, "&Default", {}, "SV000000", false},
      {{"alt+r", "r"}, "&Report", {}, "TQ301802", true},
  };
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    for (const Order& order : orders) {
      SCOPED_TRACE(order.keys.join(' ').toStdString() + ", " + PaceName(strokeMs, readAhead));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 5000));
      // The tool is run a while after the last keys.
      testenv::KeyClock() += 1000;
      testenv::ToolKeys(order.keys, strokeMs, readAhead);
      ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
      EXPECT_EQ(run.items, QStringList{order.item});
      EXPECT_EQ(opened, order.windows);
      EXPECT_EQ(w.ArxX1().get_SiteID(), order.site);
      EXPECT_EQ(!w.RepMem->toPlainText().isEmpty(), order.reports);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
      // Whatever a faulty build left open is closed, and London loaded
      // again, so no case spoils the next.
      for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
      if (!QApplication::activeWindow()) w.activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 5000));
      if (w.ArxX1().get_SiteID() != "TQ301802") {
        ui.fileAnswers = {folder + "london.Kwo"};
        ui.msgBoxAnswers = {platform::ResultYes};
        w.OpenBtn->click();
        ASSERT_EQ(w.ArxX1().get_SiteID(), "TQ301802");
      }
      w.RepMem->Clear();
      ui.shown.clear();
      run.items.clear();
      opened.clear();
    }
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

// The season list, its box focused, opened by Alt+Down or by F4 after a
// Down, as a typing tool sends the keys: each Down is a new press where it
// lands, in the box or in its list, so the season moves as far as the
// Downs say, once each, and the report follows it.
TEST_F(Aerix3WindowTest, TheSeasonMovesAsFarAsATypingToolsDownsSay) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  w.QACB->setChecked(true);  // the report gives the seasonal factor
  int chosen = 0;
  QObject::connect(w.SeasonCB, &QComboBox::activated, [&] { ++chosen; });
  struct Order {
    QStringList keys;
    int chosen;  // times a season was taken
    const char* season;
    const char* length;  // as the report words it
    const char* factor;
    const char* speed10m;  // the standard method's effective gust speed at 10 m
  };
  const Order orders[] = {
      {{"alt+Down", "Down", "Return"}, 1, "Winter", "6 months of winter.", "1.000", "29.7"},
      {{"Down", "F4", "Down", "Return"}, 2, "Summer", "6 months of summer.", "0.840", "25.0"},
  };
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    for (const Order& order : orders) {
      SCOPED_TRACE(order.keys.join(' ').toStdString() + ", " + PaceName(strokeMs, readAhead));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 5000));
      w.SeasonCB->setFocus(Qt::TabFocusReason);
      QTest::keyClick(w.SeasonCB, Qt::Key_Home);
      ASSERT_EQ(w.ArxX1().get_Season(), 0);
      chosen = 0;
      testenv::KeyClock() += 1000;
      testenv::ToolKeys(order.keys, strokeMs, readAhead);
      EXPECT_FALSE(w.SeasonCB->view()->isVisible());
      EXPECT_EQ(w.SeasonCB->currentText(), order.season);
      EXPECT_EQ(chosen, order.chosen);
      EXPECT_EQ(QApplication::focusWidget(), w.SeasonCB);
      QTest::mouseClick(w.ReportBtn, Qt::LeftButton);
      const QString report = w.RepMem->toPlainText();
      EXPECT_TRUE(report.contains(QString("Season length is ") + order.length));
      EXPECT_TRUE(report.contains(QString("Seasonal factor, Ss & Cseason = ") + order.factor));
      EXPECT_TRUE(report.contains(QString("\n10.0\t") + order.speed10m + "\t1.000\t0.874"));
      // A list a faulty build left open is closed.
      if (w.SeasonCB->view()->isVisible()) testenv::TapKey(Qt::Key_Escape);
    }
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace

namespace {

// What a window shows of the keys it got: its name, the widget with the
// keys, its boxes' texts and its lists' choices.
QString WhatTheKeysDid(QWidget* window) {
  if (!window) return QStringLiteral("no window");
  QStringList parts{window->objectName()};
  QWidget* focus = QApplication::focusWidget();
  parts << "keys in " + (focus ? focus->objectName() + ":" + focus->metaObject()->className() : QString("nothing"));
  for (QLineEdit* box : window->findChildren<QLineEdit*>())
    if (box->isVisible()) parts << box->objectName() + "=" + box->text();
  for (QComboBox* list : window->findChildren<QComboBox*>())
    if (list->isVisible()) parts << list->objectName() + "#" + QString::number(list->currentIndex());
  return parts.join(QLatin1String(", "));
}

// Keys a typing tool sends after the key that opens a window, before the
// desktop gives that window the keys: the window does with them what it
// does with the same keys typed once it has them, at every pace, and
// nothing of them acts in the main window or its menus. Set options, then
// Tab Tab or Down; Data > Edit, then "s" (into Title) or Escape.
TEST_F(Aerix3WindowTest, KeysTypedAheadOfAWindowDoWhatTheyDoInIt) {
  London london(*this);
  TAerix3F& w = *london.window;
  ASSERT_TRUE(ShowActive(w));
  testenv::ItemsRun run(w.menuBar());
  const QStringList orders[] = {{"alt+o", "o", "Tab", "Tab"},
                                {"alt+o", "o", "Down"},
                                {"alt+d", "e", "s"},
                                {"alt+d", "e", "Escape"}};
  for (const QStringList& keys : orders) {
    // What the keys do typed once the window has them.
    QString expected;
    auto look = [](QString& seen) {
      return [&seen](QWidget* up) {
        seen = WhatTheKeysDid(up);
        if (auto* dialog = qobject_cast<QDialog*>(up); dialog && dialog->isVisible()) dialog->reject();
      };
    };
    // The messages that came (a cancelled options window is a failed
    // setOptions).
    auto said = [this] {
      QStringList prompts;
      for (const auto& shown : ui.shown) prompts << QString::fromStdString(shown.prompt);
      ui.shown.clear();
      return prompts.join('|');
    };
    ASSERT_TRUE(ShowActive(w));
    testenv::ToolKeysAhead(&w, keys, 40, false, look(expected), false);
    const QString expectedSaid = said();
    for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
      SCOPED_TRACE(keys.join(' ').toStdString() + ", " + PaceName(strokeMs, readAhead));
      testenv::NewKeyboardSession();
      ASSERT_TRUE(ShowActive(w));
      run.items.clear();
      QString seen;
      testenv::ToolKeysAhead(&w, keys, strokeMs, readAhead, look(seen));
      EXPECT_EQ(seen, expected);
      EXPECT_EQ(run.items.size(), 1) << run.items.join('|').toStdString();
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_EQ(w.ArxX1().get_SiteID(), "TQ301802");
      EXPECT_EQ(said(), expectedSaid);
      for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) testenv::TapKey(Qt::Key_Escape);
      if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) testenv::TapKey(Qt::Key_Escape);
    }
  }
  ui.msgBoxAnswers = {platform::ResultYes};
  w.close();
}

}  // namespace
