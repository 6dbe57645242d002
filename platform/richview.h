// The rich-text box the report windows show their document in, and the
// printing of a text document through the print dialog.
#pragma once

#include <QTextEdit>
#include <functional>
#include <string>

#include "platform/richtext.h"

class QPrinter;
class QTextDocument;

namespace platform {

// Shows a RichDocument: paragraphs added to the document appear as they
// are added (the window repaints while a long report is built).
class RichTextBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  RichDocument& Document() { return document_; }
  // Empties the box and the document.
  void Clear();
  // Shows the whole document afresh.
  void Refresh();

 private:
  void AppendShown(const RichParagraph& paragraph);
  RichDocument document_;
  std::size_t shown_ = 0;
};

// The document as a Qt text document (tab stops, fonts, sizes, styles and
// colours; the default colour is the palette's text colour).
void FillTextDocument(const RichDocument& from, QTextDocument& to);

// Prints a text document: the print dialog (a printer or a PDF file), then
// the whole document under the job title. False when cancelled; throws
// std::runtime_error with the reason when the printer or the file fails (a
// PDF file that cannot be written whole is left as it was). Tests install a
// hook that answers instead.
bool PrintTextDocument(QTextDocument& document, const std::string& jobTitle, QWidget* parent);
// The printing after the dialog, on a printer set up already.
void PrintTextDocumentOn(QTextDocument& document, const std::string& jobTitle, QPrinter& printer);
using PrintHook = std::function<bool(QTextDocument& document, const std::string& jobTitle)>;
void SetPrintHook(PrintHook hook);

}  // namespace platform
