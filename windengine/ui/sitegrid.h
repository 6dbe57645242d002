// A grid of numbers typed in as a spreadsheet's cells are.
#pragma once

#include <QTableWidget>

namespace windengine {

// Tab from a cell's editor moves on and opens the next cell's editor with
// its text selected, for typing over. Until something is typed there, a
// click on that cell chooses it as a click on any cell does (what is typed
// next replaces the text; a double click opens it again) rather than
// putting the cursor into the old text. An editor opened by F2 or a double
// click, or one already typed in, takes a click as any text box does.
class SiteGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  using QTableWidget::edit;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

}  // namespace windengine
