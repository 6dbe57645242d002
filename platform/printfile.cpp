#include "platform/printfile.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

#include "platform/atomicfile.h"

namespace platform {

void PrintOn(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint) {
  const QString file = printer.outputFileName();
  if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
    if (!paint(printer) || printer.printerState() == QPrinter::Error) throw std::runtime_error("Printer error");
    return;
  }
  // Qt would truncate the old file before writing; the pages go to memory
  // with the printer's settings and replace the file whole.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(printer.pdfVersion());
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setPageRanges(printer.pageRanges());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    if (!paint(writer)) throw std::runtime_error("Printer error");
  }
  WriteFileAtomically(file.toStdString(), buffer.data().toStdString());
}

}  // namespace platform
