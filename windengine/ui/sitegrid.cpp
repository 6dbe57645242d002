#include "windengine/ui/sitegrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <utility>

#include "platform/buttonpress.h"

namespace windengine {

namespace {

// Commits a cell's editor when the focus leaves it, as Qt's delegate does,
// but for a press that moved the focus onto a button only once that press
// is over: nothing the entry shows (a refusal) comes while the mouse is
// down, and a refusal stops the click.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || event->type() != QEvent::FocusOut) return QStyledItemDelegate::eventFilter(object, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const QPointer<QWidget> left = editor;
    platform::EndEntryWhenLeft(editor, reason, [this, left, reason] {
      if (!left) return;
      QFocusEvent leave(QEvent::FocusOut, reason);
      QStyledItemDelegate::eventFilter(left, &leave);
    });
    return false;
  }
};

}  // namespace

SiteGrid::SiteGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
  setItemDelegate(new CellDelegate(this));
  platform::WatchButtonPresses();
}

bool SiteGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableWidget::edit(index, trigger, event);
  // Moving on from the cell before opens an editor on every trigger; a grid
  // that edits its current cell opens one as a cell becomes current.
  const bool movedOn = trigger == AllEditTriggers || trigger == CurrentChanged;
  auto* editor = opened && movedOn ? qobject_cast<QLineEdit*>(indexWidget(index)) : nullptr;
  if (editor) {
    // Its clicks go to the cell under it until it is typed in: the focus
    // coming to the grid closes it, nothing typed, and the grid takes the
    // click as on any cell. Its arrow keys go to the grid until then.
    untyped_ = editor;
    editor->setAttribute(Qt::WA_TransparentForMouseEvents);
    editor->installEventFilter(this);
    connect(editor, &QLineEdit::textEdited, editor, [this, editor] {
      editor->setAttribute(Qt::WA_TransparentForMouseEvents, false);
      if (untyped_ == editor) untyped_ = nullptr;
    });
  }
  return opened;
}

bool SiteGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == untyped_) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int k = key->key();
    if (plain && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)) {
      // The grid moves its current cell, which ends this editor's entry
      // (nothing typed, so nothing changes) as a key with no editor open
      // does. With no cell beyond, the editor stays as it was, its text
      // still selected for typing over.
      keyPressEvent(key);
      return true;
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

void SiteGrid::mousePressEvent(QMouseEvent* event) {
  pressedOnCurrent_ = event->button() == Qt::LeftButton && currentIndex().isValid() &&
                      indexAt(event->position().toPoint()) == currentIndex();
  QTableWidget::mousePressEvent(event);
}

// A click on the current cell of a grid whose cells open as they become
// current opens it at once, as a click on another cell does: Qt would wait
// for a double click, and open nothing when the press closed the cell's
// own editor.
void SiteGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (std::exchange(pressedOnCurrent_, false) && event->button() == Qt::LeftButton && (editTriggers() & CurrentChanged) &&
      at.isValid() && at == currentIndex() && state() != EditingState)
    edit(at, AllEditTriggers, nullptr);
  QTableWidget::mouseReleaseEvent(event);
}

}  // namespace windengine
