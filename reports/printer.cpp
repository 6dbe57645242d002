/*
 * Puts a Qt printer behind the interface the preview uses, or whatever an installed factory makes.
 * One QPrinter holds the state: Dialog leaves the chosen device, file and page range in it, and
 * Send reads them back through SendPages. Failures while rendering or writing leave as PrintError.
 */
#include "reports/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/atomicfile.h"
#include "platform/printfile.h"
#include "platform/qt_ui_services.h"

namespace reports {

namespace {

std::function<std::unique_ptr<PrinterAccess>()>& Factory() {
  static std::function<std::unique_ptr<PrinterAccess>()> factory;
  return factory;
}

class QtPrinter : public PrinterAccess {
 public:
  QtPrinter() : printer_(QPrinter::HighResolution) {
    // The reports are laid out for A4 portrait sheets.
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageOrientation(QPageLayout::Portrait);
  }

  // No printer name counts as printing to a file. Port makes the same test, so the two texts
  // agree.
  std::string DeviceName() override {
    if (printer_.outputFormat() == QPrinter::PdfFormat || printer_.printerName().isEmpty())
      return "Print to File (PDF)";
    return printer_.printerName().toStdString();
  }
  std::string Port() override {
    return printer_.outputFormat() == QPrinter::PdfFormat || printer_.printerName().isEmpty() ? "FILE:" : "CUPS";
  }
  double PaperWidthTwips() override { return PaperMm().width() * 56.7; }
  double PaperHeightTwips() override { return PaperMm().height() * 56.7; }

  bool Dialog(QWidget* parent, int pageTotal) override {
    // Clears the range left by an earlier print.
    printer_.setFromTo(0, 0);
    QPrintDialog dialog(&printer_, parent);
    dialog.setWindowTitle("Print");
    // The upper limit is at least 1, so an empty document still gives the dialog a valid range.
    dialog.setMinMax(1, std::max(1, pageTotal));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    platform::ReturnPassesCompletionLists(&dialog);
    return dialog.exec() == QDialog::Accepted;
  }

  void Send(const platform::ReportSurface& document) override { SendPages(printer_, document); }

 private:
  // Multiplying a QSize rounds to whole numbers: A4's 595 x 842 points become 210 x 297 mm, and
  // the width then gives 210 * 56.7 = 11907 twips.
  QSizeF PaperMm() const {
    return printer_.pageLayout().fullRectPoints().size() * (25.4 / 72.0);
  }
  QPrinter printer_;
};

}  // namespace

void SendPages(QPrinter& printer, const platform::ReportSurface& document) {
  // Puts the origin at the paper's corner instead of the printable area's, so positions on the
  // page hold.
  printer.setFullPage(true);
  printer.setDocName("Purlex Design Report");
  // A last page of 0 stands for no upper limit, so 1 and 0 together print everything.
  int first = 1, last = 0;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = printer.fromPage();
    last = printer.toPage();
  }
  try {
    platform::PrintOn(printer, [&](QPagedPaintDevice& device) { return platform::RenderDocument(document, device, first, last); });
  } catch (const platform::FileError& e) {
    // Keeps the system's reason for a file that could not be written; other failures carry the
    // standard text alone.
    throw PrintError(482, ErrorMessage(482) + ": " + e.what());
  } catch (const std::exception&) {
    throw PrintError(482);
  }
}

PrintError::PrintError(int number, const std::string& message)
    : std::runtime_error(message.empty() ? ErrorMessage(number) : message), number_(number) {}

std::string ErrorMessage(int number) {
  switch (number) {
    case 482: return "Printer error";
    case 483: return "Printer driver does not support specified property";
    case 484:
      return "Problem getting printer information from the system. Make sure the printer is set up correctly";
    default: return "Application-defined or object-defined error";
  }
}

std::unique_ptr<PrinterAccess> MakePrinter() {
  if (Factory()) return Factory()();
  return std::make_unique<QtPrinter>();
}

void SetPrinterFactory(std::function<std::unique_ptr<PrinterAccess>()> factory) { Factory() = std::move(factory); }

}  // namespace reports
