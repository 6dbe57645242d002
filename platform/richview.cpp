/*
 * Shows a rich-text document in a Qt text box and prints Qt text documents. Both the full refill
 * and the line-by-line display add paragraphs through AppendParagraph. The box counts the
 * paragraphs on show, and the document's lineAdded callback appends those past that count.
 * Printing asks an installed hook first and otherwise goes through the dialog to PrintOn.
 */
#include "platform/richview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

#include "platform/printfile.h"
#include "platform/qt_ui_services.h"

namespace platform {

namespace {

PrintHook& Hook() {
  static PrintHook hook;
  return hook;
}

QTextCharFormat CharFormat(const RichFormat& f, const std::string& defaultFont) {
  QTextCharFormat c;
  c.setFontFamilies({QString::fromStdString(f.font.empty() ? defaultFont : f.font)});
  c.setFontPointSize(f.size);
  c.setFontWeight(f.style & RichBold ? QFont::Bold : QFont::Normal);
  c.setFontItalic(f.style & RichItalic);
  c.setFontUnderline(f.style & RichUnderline);
  c.setFontStrikeOut(f.style & RichStrike);
  if (f.colour) {
    const std::uint32_t v = *f.colour;
    c.setForeground(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
  }
  return c;
}

// Points to the document's layout units (pixels at 96 per inch).
double Layout(double points) { return points * 96.0 / 72.0; }

void AppendParagraph(QTextCursor& cursor, const RichParagraph& p, const std::string& defaultFont, bool first) {
  QTextBlockFormat block;
  QList<QTextOption::Tab> tabs;
  for (double stop : p.tabs) tabs.append(QTextOption::Tab(Layout(stop), QTextOption::LeftTab));
  block.setTabPositions(tabs);
  block.setTopMargin(0);
  block.setBottomMargin(0);
  // An empty paragraph keeps the height of its size.
  const QTextCharFormat empty = CharFormat(RichFormat{0, std::nullopt, "", p.runs.empty() ? 8 : p.runs[0].format.size},
                                           defaultFont);
  // A cleared Qt document still holds one empty block, so the first paragraph formats that block;
  // inserting one would leave a blank line at the top.
  if (first) {
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(empty);
  } else {
    cursor.insertBlock(block, empty);
  }
  for (const RichRun& run : p.runs) cursor.insertText(QString::fromStdString(run.text), CharFormat(run.format, defaultFont));
}

}  // namespace

void FillTextDocument(const RichDocument& from, QTextDocument& to) {
  to.clear();
  QTextCursor cursor(&to);
  for (std::size_t i = 0; i < from.paragraphs.size(); ++i) AppendParagraph(cursor, from.paragraphs[i], from.defaultFont, i == 0);
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  // Has to follow setReadOnly, which sets interaction flags of its own.
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Catches up on however many paragraphs were appended since the last call. AppendShown raises
  // the count before events are processed, so a call made from within them does not add the same
  // paragraph twice.
  document_.lineAdded = [this] {
    while (shown_ < document_.paragraphs.size()) AppendShown(document_.paragraphs[shown_]);
    QApplication::processEvents();
  };
}

// Resets the count together with the contents; emptying only the document would leave the count
// too high, and the next paragraphs would not appear.
void RichTextBox::Clear() {
  document_.Clear();
  clear();
  shown_ = 0;
}

void RichTextBox::Refresh() {
  FillTextDocument(document_, *document());
  // Marks the paragraphs as shown, or the next lineAdded would append them again.
  shown_ = document_.paragraphs.size();
}

void RichTextBox::AppendShown(const RichParagraph& paragraph) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  AppendParagraph(cursor, paragraph, document_.defaultFont, shown_ == 0);
  ++shown_;
}

bool PrintTextDocument(QTextDocument& document, const std::string& jobTitle, QWidget* parent) {
  if (Hook()) return Hook()(document, jobTitle);
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("Print");
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  ReturnPassesCompletionLists(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  PrintTextDocumentOn(document, jobTitle, printer);
  return true;
}

void PrintTextDocumentOn(QTextDocument& document, const std::string& jobTitle, QPrinter& printer) {
  printer.setDocName(QString::fromStdString(jobTitle));
  PrintOn(printer, [&](QPagedPaintDevice& device) {
    // print() returns nothing, so the callback has only true to report.
    document.print(&device);
    return true;
  });
}

// Replaces the hook for the whole program; an empty function brings the print dialog back.
void SetPrintHook(PrintHook hook) { Hook() = std::move(hook); }

}  // namespace platform
