// The printer behind the preview: its name, port and paper, its dialog and
// the sending of a finished document. Tests install a scripted one.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/reportsurface.h"

class QPrinter;
class QWidget;

namespace reports {

// A printing failure with the runtime's error number (482 printer error).
class PrintError : public std::runtime_error {
 public:
  explicit PrintError(int number, const std::string& message = "");
  int Number() const { return number_; }

 private:
  int number_;
};

// The runtime's standard message for an error number.
std::string ErrorMessage(int number);

class PrinterAccess {
 public:
  virtual ~PrinterAccess() = default;
  virtual std::string DeviceName() = 0;
  virtual std::string Port() = 0;
  virtual double PaperWidthTwips() = 0;
  virtual double PaperHeightTwips() = 0;
  // False when the user cancelled.
  virtual bool Dialog(QWidget* parent, int pageTotal) = 0;
  // Prints the pages the dialog chose. Throws PrintError.
  virtual void Send(const platform::ReportSurface& document) = 0;
};

// Sends the document's pages (the printer's page range, else all) to the
// printer, or to its PDF file through the platform's atomic save. Throws
// PrintError 482, with the system's reason when the file cannot be written;
// the old file is then left as it was.
void SendPages(QPrinter& printer, const platform::ReportSurface& document);

// The desktop's printer (Qt's print dialog, which can also print to a PDF
// file), or what the installed factory makes.
std::unique_ptr<PrinterAccess> MakePrinter();
// An empty factory restores the desktop's printer.
void SetPrinterFactory(std::function<std::unique_ptr<PrinterAccess>()> factory);

}  // namespace reports
