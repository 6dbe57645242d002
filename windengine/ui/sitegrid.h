// A grid of numbers typed in as a spreadsheet's cells are, for the site
// editor and the directional entry form.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace windengine {

// The grid opens a cell's editor itself, its text selected for typing
// over: on Tab from the editor before and, in a grid that edits a cell as
// soon as it becomes current, on an arrow key or a click. Until something
// is typed there, a click on that cell chooses it as a click on any cell
// does (what is typed next replaces the text; a double click opens it
// again) rather than putting the cursor into the old text, and an arrow
// key moves to the neighbouring cell as it does with no editor open. In a
// grid that edits a cell as soon as it becomes current, a click on the
// current cell opens it at once, its text selected, as a click on another
// cell opens that one (Qt waits for a double click, or opens nothing when
// the click closed the cell's editor). An editor opened by F2 or a double
// click, or one already typed in, takes a click and the arrow keys as any
// text box does.
//
// A cell's entry ends as a box's does: when a mouse press moves the focus
// from its editor onto a button, once the mouse is let go.
class SiteGrid : public QTableWidget {
 public:
  SiteGrid(int rows, int columns, QWidget* parent = nullptr);
  using QTableWidget::edit;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The editor the grid opened on moving on, while nothing is typed there.
  QPointer<QLineEdit> untyped_;
  // The left button went down on the current cell.
  bool pressedOnCurrent_ = false;
};

}  // namespace windengine
