// Printing to a printer or to a PDF file without losing the old file.
#pragma once

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

// Paints a document on the printer through `paint` (false when painting
// failed). A printer that prints to a PDF file gets the pages in memory
// first, and they replace the file in one step (WriteFileAtomically), so a
// print that fails leaves the old file as it was. Throws FileError with the
// system's reason when the file cannot be written, std::runtime_error
// ("Printer error") when painting fails or the printer reports an error.
void PrintOn(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint);

}  // namespace platform
