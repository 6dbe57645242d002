// Printing a text document to a PDF file: the old file is replaced whole or
// kept byte for byte, and a failure says why.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/atomicfile.h"
#include "platform/richview.h"
#include "tests/support/file_limit.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

class PrintToPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testenv::TempDir() + "/print/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    target = dir + "report.pdf";
    QString text;
    for (int i = 1; i <= 120; ++i) text += QString("<p>Line %1 of the report, with <b>bold</b> text.</p>").arg(i);
    document.setHtml(text);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
  }
  std::size_t FilesInDir() const { return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator{})); }

  std::string dir, target;
  QTextDocument document;
  QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintToPdfTest, AFileThatCannotBeCompletedKeepsTheOldPdfAndSaysWhy) {
  const std::string old = "%PDF-1.4\n" + std::string(1500, 'o') + "\n%%EOF\n";
  platform::WriteFileAtomically(target, old);
  try {
    testenv::FileSizeLimit full(4096);  // the new PDF is larger: as a full disk
    platform::PrintTextDocumentOn(document, "Report", printer);
    ADD_FAILURE() << "printed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": " + std::strerror(EFBIG));
  }
  EXPECT_EQ(platform::ReadWholeFile(target), old);
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary left

  // With room, the old file is replaced by the whole new PDF.
  platform::PrintTextDocumentOn(document, "Report", printer);
  const std::string pdf = platform::ReadWholeFile(target);
  EXPECT_GT(pdf.size(), 4096u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
