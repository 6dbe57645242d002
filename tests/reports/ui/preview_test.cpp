// The print-preview window: loading, page moves and keys, status panels,
// zoom, printing and its error message, and opening from the project window.
#include <QSlider>
#include <QThread>
#include <QTimer>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/controls.h"
#include "reports/frmPreview.h"
#include "shell/frmMain.h"
#include "snow/drifthandover.h"
#include "tests/support/file_limit.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/reports/ui/report_fixture.h"

namespace {

using namespace reportstest;

// Opens the real preview window on a report, works it through its buttons, keys, menu and slider,
// and reads the results from its status panels and drawn surface. The section data must be in the
// globals before the window is opened, because loading draws the pages. Message boxes and the
// printer are scripted by the fixture: messages collect in ui.shown, and printerScript decides how
// a print job goes and counts the dialogs and the jobs sent.
class PreviewTest : public ReportTest {
 protected:
  std::unique_ptr<frmPreview> Open(const std::string& kind) {
    // Neither the constructor nor Load takes the kind, so it travels through this global and must
    // be set first.
    modMain::ReportKind = kind;
    auto w = std::make_unique<frmPreview>();
    w->show();
    w->Load();
    return w;
  }
  void ThreeSections() {
    modMain::ProjectSections = {modMain::SectionRecord{}, ShallowPurlin("1"), SteepPurlin("2"), ShallowPurlin("3")};
  }
  // The first status panel holds the page line, such as "Page 1 of 3".
  static QString Status(frmPreview& w) { return w.SSPanel3[0]->Caption(); }
};

TEST_F(PreviewTest, LoadsAtTheFirstPageWithItsStatus) {
  ThreeSections();
  auto w = Open("All");
  EXPECT_EQ(w->windowTitle(), "Print Preview");
  EXPECT_EQ(w->vsPrinter1->Surface().PageTotal(), 3);
  EXPECT_EQ(w->vsPrinter1->ShownPage(), 1);
  EXPECT_EQ(Status(*w), "Page 1 of 3");
  EXPECT_EQ(w->SSPanel3[1]->Caption(), " Office Laser on LPT1:");
  EXPECT_EQ(w->SSPanel3[2]->Caption(), "Portrait");
  EXPECT_EQ(w->SSPanel3[3]->Caption(), " 210 x 297 mm");
  // Opened at the page width of a window sized to the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // At least nine tenths of the screen's height; the 1 allows for the rounding of the whole-number
  // division.
  EXPECT_GE(w->height(), screen.height() * 9 / 10 - 1);
  EXPECT_LE(w->height(), screen.height());
  const double zoom = w->vsPrinter1->ZoomPercent();
  w->SSCommandZoom[2]->click();
  // Clicking Page Width again changes nothing, which shows that loading had already chosen this
  // fit.
  EXPECT_DOUBLE_EQ(w->vsPrinter1->ZoomPercent(), zoom);
  EXPECT_EQ(w->SSPanel5->Caption().toStdString(), platform::FormatPattern(zoom, "#0") + "%");
  EXPECT_EQ(w->SSPanel4->Caption(), "  Zoom");
  EXPECT_TRUE(ui.shown.empty());
  testenv::Grab(w.get(), "preview_all");
}

TEST_F(PreviewTest, DrawsTheDriftReports) {
  modMain::CurrentSection = ShallowPurlin();
  snow::ResetDriftHandOver();
  // A page holds 22 purlin rows, so 25 are enough for a second page.
  snow::TransverseReport.PurlinCount = 25;
  for (int i = 1; i <= 25; ++i) snow::TransversePurlins[static_cast<std::size_t>(i)].SectionName = "Z17016    ";
  auto w = Open("Transverse");
  EXPECT_EQ(Status(*w), "Page 1 of 2");
  EXPECT_TRUE(ui.shown.empty());
  testenv::Grab(w.get(), "preview_transverse");
  // The new window is opened before the assignment destroys the old one, so for a moment both
  // exist.
  w = Open("Longitudinal");
  EXPECT_EQ(Status(*w), "Page 1 of 1");
  EXPECT_TRUE(w->vsPrinter1->Surface().FindText(1, "LONGITUDINAL SNOW LOAD PURLIN CHECK"));
}

TEST_F(PreviewTest, PageButtonsAndKeys) {
  ThreeSections();
  auto w = Open("All");
  ASSERT_TRUE(ShowActive(*w));
  // The page buttons are, from index 0: first, previous, next and last.
  w->SSCommandPage[2]->click();
  EXPECT_EQ(Status(*w), "Page 2 of 3");
  w->SSCommandPage[3]->click();
  EXPECT_EQ(Status(*w), "Page 3 of 3");
  w->SSCommandPage[2]->click();  // no page after the last
  EXPECT_EQ(w->vsPrinter1->ShownPage(), 3);
  w->SSCommandPage[1]->click();
  EXPECT_EQ(Status(*w), "Page 2 of 3");
  w->SSCommandPage[0]->click();
  EXPECT_EQ(Status(*w), "Page 1 of 3");

  QTest::keyClick(w.get(), Qt::Key_PageDown);
  EXPECT_EQ(Status(*w), "Page 2 of 3");
  // A slider moves by itself on Page Down. Its value is kept so that the check below can show that
  // the key turned the page and did not change the zoom as well.
  const int zoom = w->Slider1->value();
  QTest::keyClick(w->Slider1, Qt::Key_PageDown, Qt::ControlModifier);  // the window sees it first
  EXPECT_EQ(Status(*w), "Page 3 of 3");
  EXPECT_EQ(w->Slider1->value(), zoom);
  QTest::keyClick(w.get(), Qt::Key_PageUp);
  EXPECT_EQ(Status(*w), "Page 2 of 3");
  // Page Up and Page Down work the same with Ctrl held as without it.
  QTest::keyClick(w.get(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(Status(*w), "Page 1 of 3");
  QTest::keyClick(w.get(), Qt::Key_PageUp);
  EXPECT_EQ(Status(*w), "Page 1 of 3");
}

TEST_F(PreviewTest, AOnePageDocumentStaysOnItsPage) {
  modMain::CurrentSection = ShallowPurlin();
  auto w = Open(modMain::kProductPurlin);
  // First, previous, next and last in turn; with a single page none of them may leave it or fail.
  for (auto* b : w->SSCommandPage) b->click();
  w->KeyDown(Qt::Key_PageDown, Qt::ControlModifier);
  w->KeyDown(Qt::Key_PageUp, Qt::NoModifier);
  EXPECT_EQ(Status(*w), "Page 1 of 1");
}

TEST_F(PreviewTest, AKindThatDrawsNothingStillOpens) {
  auto w = Open("Nothing");
  // A kind without a builder leaves one blank page, so the status still has a page to count and no
  // error is raised.
  EXPECT_EQ(Status(*w), "Page 1 of 1");
  EXPECT_TRUE(w->vsPrinter1->Surface().Page(1).items.empty());
}

TEST_F(PreviewTest, ZoomButtonsAndSlider) {
  modMain::CurrentSection = ShallowPurlin();
  auto w = Open(modMain::kProductPurlin);
  w->SSCommandZoom[1]->click();  // Whole Page
  const double whole = w->vsPrinter1->ZoomPercent();
  EXPECT_LT(whole, 100.0);
  EXPECT_EQ(w->SSPanel5->Caption().toStdString(), platform::FormatPattern(whole, "#0") + "%");
  // The slider holds whole numbers from 10 upwards: a fitted zoom of 63.6 would set it to 64, and
  // one of 7 would set it to 10.
  EXPECT_EQ(w->Slider1->value(), std::max(10, static_cast<int>(std::lround(whole))));
  w->resize(w->width() + 300, w->height() + 300);  // a fitted zoom is kept
  // Lets the window handle the resize before the zoom is read; otherwise the check could pass too
  // early.
  QApplication::processEvents();
  // The zoom also keeps its fraction, so the rounded slider value is not written back to it.
  EXPECT_DOUBLE_EQ(w->vsPrinter1->ZoomPercent(), whole);

  testenv::Grab(w.get(), "preview_whole_page");
  w->SSCommandZoom[2]->click();  // Page Width
  EXPECT_GT(w->vsPrinter1->ZoomPercent(), whole);
  w->SSCommandZoom[0]->click();  // Full Size
  EXPECT_EQ(w->SSPanel5->Caption(), "100%");
  EXPECT_EQ(w->Slider1->value(), 100);

  w->Slider1->setValue(150);
  // Moving the slider sets the zoom directly and replaces the fit chosen before.
  EXPECT_DOUBLE_EQ(w->vsPrinter1->ZoomPercent(), 150.0);
  EXPECT_EQ(w->SSPanel5->Caption(), "150%");
}

TEST_F(PreviewTest, PrintingAndItsErrorMessage) {
  modMain::CurrentSection = ShallowPurlin();
  auto w = Open(modMain::kProductPurlin);
  w->SSCommandToolbar[1]->click();
  // The toolbar button prints after the dialog is confirmed, which is the first of the two dialogs
  // counted below.
  EXPECT_EQ(printerScript.sent, 1);
  EXPECT_TRUE(ui.shown.empty());

  printerScript.confirm = false;  // cancelled: nothing printed, nothing shown
  w->MenuFile[0]->trigger();
  EXPECT_EQ(printerScript.dialogs, 2);
  // The dialog opened a second time, but cancelling it left the number of jobs sent at 1.
  EXPECT_EQ(printerScript.sent, 1);
  EXPECT_TRUE(ui.shown.empty());

  printerScript.confirm = true;
  printerScript.failWith = 482;
  w->PrintDocument();
  ASSERT_EQ(ui.shown.size(), 1u);
  // The number comes first, then the printer's own text. The failure is reported in a message and
  // the preview stays open.
  EXPECT_EQ(ui.shown[0].prompt, "Error 482 Printer error");
  EXPECT_EQ(ui.shown[0].title, "Printing document");
  EXPECT_EQ(ui.shown[0].style, platform::OKOnly);
  EXPECT_TRUE(w->isVisible());
}

// The print dialog's PDF printer, chosen with a file name: the real sending.
class PdfFilePrinter : public ScriptedPrinter {
 public:
  PdfFilePrinter(Script* script, const std::string& file) : ScriptedPrinter(script) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(file));
    printer_.setPageSize(QPageSize(QPageSize::A4));
  }
  // Replaces only the sending, and the scripted dialog stays in use. The scripted Send is not
  // called, so a failure can come only from writing the file.
  void Send(const platform::ReportSurface& document) override { reports::SendPages(printer_, document); }

 private:
  QPrinter printer_{QPrinter::HighResolution};
};

// Printing over an existing PDF that cannot be completed (the disk is full)
// keeps the old file byte for byte and tells the system's reason.
TEST_F(PreviewTest, APdfThatCannotBeCompletedKeepsTheOldFileAndSaysWhy) {
  namespace fs = std::filesystem;
  const std::string dir = testenv::TempDir() + "/preview-pdf/";
  // Removes what an earlier run may have left, since the number of files in the folder is checked
  // later.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string target = dir + "report.pdf";
  // 1516 bytes in all, with a filler that no real report would contain, so any change to the file
  // shows up.
  const std::string old = "%PDF-1.4\n" + std::string(1500, 'o') + "\n%%EOF\n";
  platform::WriteFileAtomically(target, old);
  // The lambda refers to the local target, so the factory must not be used after this test has
  // ended.
  reports::SetPrinterFactory([&] { return std::make_unique<PdfFilePrinter>(&printerScript, target); });
  modMain::CurrentSection = ShallowPurlin();
  auto w = Open(modMain::kProductPurlin);
  {
    // No file may grow past 4096 bytes while this block runs, which takes the place of a full
    // disk. The limit ends with the block, before the files are read and the second print is made.
    testenv::FileSizeLimit full(4096);
    QTest::mouseClick(w->SSCommandToolbar[1], Qt::LeftButton);
  }
  ASSERT_EQ(ui.shown.size(), 1u);
  // The system's reason for passing a size limit is EFBIG, and its text must reach the user
  // together with the file's path.
  EXPECT_EQ(ui.shown[0].prompt, "Error 482 Printer error: Cannot write " + target + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ui.shown[0].title, "Printing document");
  EXPECT_EQ(platform::ReadWholeFile(target), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);  // no temporary left
  EXPECT_TRUE(w->isVisible());

  // With room the whole report replaces it.
  ui.Clear();
  QTest::mouseClick(w->SSCommandToolbar[1], Qt::LeftButton);
  EXPECT_TRUE(ui.shown.empty());
  const std::string pdf = platform::ReadWholeFile(target);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The end mark must begin within the last 8 bytes. It is 5 characters long, so up to 3 bytes
  // such as line ends may follow it.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  // The full report is larger than the limit, which shows that the first attempt really was cut
  // off by it.
  EXPECT_GT(pdf.size(), 4096u);
}

TEST_F(PreviewTest, ALoadErrorIsShownAndThePagesDrawnSoFarStay) {
  modMain::CurrentSection = ShallowPurlin();
  // The record is still a purlin's; only the product name changes, so that the builder replaced
  // below is the one called.
  modMain::CurrentSection.Product = modMain::kProductFloor;
  const reports::ReportBuilder floor = reports::FindReportBuilder(modMain::kProductFloor);
  reports::SetReportBuilder(modMain::kProductFloor, [](platform::ReportSurface& s, const modMain::SectionRecord& r) {
    reports::PrintPageHeader(s, r);
    throw std::runtime_error("Overflow");
  });
  auto w = Open(modMain::kProductFloor);
  // Load has already drawn the pages by now, so the real builder can go back before any check has
  // a chance to end the test.
  reports::SetReportBuilder(modMain::kProductFloor, floor);
  ASSERT_EQ(ui.shown.size(), 1u);
  // A load error shows the exception's text alone, without the number and "Printing document"
  // title that a print error gets.
  EXPECT_EQ(ui.shown[0].prompt, "Overflow");
  EXPECT_EQ(ui.shown[0].title, modMain::kAppTitle);
  EXPECT_TRUE(Has(w->vsPrinter1->Surface(), 1, "Design Suite"));
}

TEST_F(PreviewTest, PrintProjectOpensThePreviewAtItsFirstPage) {
  modMain::RecentFileList.assign(6, "");
  auto main = std::make_unique<frmMain>();
  // Connects the preview to the project window. This is a global setting, so it is undone at the
  // end of the test.
  reports::RegisterPreview();
  ThreeSections();
  main->DisplaySections();
  QString status;
  // Looks at the preview once its own modal loop runs, then closes it.
  QTimer poll;
  poll.setInterval(10);
  // PrintProject does not return while the preview is open, so the checks have to run from a timer
  // inside the preview's own event loop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<frmPreview*>(QApplication::activeModalWidget());
    // The preview may be the active modal window before its loop has started, and closing it then
    // would be too early. The timer simply tries again 10 ms later.
    if (!preview || QThread::currentThread()->loopLevel() < 1) return;
    // Stopped before the window is captured and closed, so that this code does not run a second
    // time.
    poll.stop();
    status = preview->SSPanel3[0]->Caption();
    testenv::Grab(preview, "preview_from_project");
    // Ends the modal loop and lets PrintProject return to the test.
    preview->close();
  });
  poll.start();
  main->PrintProject();
  // Still empty if the preview never appeared, so this also proves that it was opened.
  EXPECT_EQ(status, "Page 1 of 3");
  frmMain::RegisterPreview({});
  // Also a global, cleared while the main window still exists; that window is destroyed when the
  // test returns.
  modMain::ProjectDirty = 0;
}

}  // namespace
