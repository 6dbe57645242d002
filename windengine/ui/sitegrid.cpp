#include "windengine/ui/sitegrid.h"

#include <QLineEdit>

namespace windengine {

bool SiteGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableWidget::edit(index, trigger, event);
  // Moving on from the cell before opens an editor on every trigger; a grid
  // that edits its current cell opens one as a cell becomes current.
  const bool movedOn = trigger == AllEditTriggers || trigger == CurrentChanged;
  auto* editor = opened && movedOn ? qobject_cast<QLineEdit*>(indexWidget(index)) : nullptr;
  if (editor) {
    // Its clicks go to the cell under it until it is typed in: the focus
    // coming to the grid closes it, nothing typed, and the grid takes the
    // click as on any cell.
    editor->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(editor, &QLineEdit::textEdited, editor,
            [editor] { editor->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
  }
  return opened;
}

}  // namespace windengine
