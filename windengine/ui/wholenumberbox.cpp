#include "windengine/ui/wholenumberbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/buttonpress.h"
#include "platform/ui_services.h"
#include "windengine/numbers.h"

namespace windengine {

namespace {
// The whole number a box text holds, if it is one.
std::optional<int> Whole(const QString& text, int minimum, int maximum) {
  const std::optional<double> v = BoxNumber(text.toStdString());
  if (!v || *v != std::floor(*v) || *v < minimum || *v > maximum) return std::nullopt;
  return int(*v);
}

// Focus that goes to another window or a menu for a while is not leaving
// the box: the entry goes on when it comes back.
bool Leaves(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

WholeNumberBox::WholeNumberBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(false);
}

void WholeNumberBox::SetNoLimits() { setRange(INT_MIN, INT_MAX); }

QValidator::State WholeNumberBox::validate(QString& text, int&) const {
  // Anything else is still being typed: nothing is dropped from it.
  return Whole(text, minimum(), maximum()) ? QValidator::Acceptable : QValidator::Intermediate;
}

int WholeNumberBox::valueFromText(const QString& text) const {
  return Whole(text, minimum(), maximum()).value_or(value());
}

QString WholeNumberBox::textFromValue(int value) const { return QString::number(value); }

void WholeNumberBox::fixup(QString&) const {}

std::string WholeNumberBox::Refusal(const QString& typed) const {
  const std::string text = typed.trimmed().toStdString();
  // A box without limits of its own says none: the bounds of a machine
  // integer are not the box's.
  const bool limited = minimum() > INT_MIN || maximum() < INT_MAX;
  std::string message = "Enter a whole number";
  if (limited) message += " from " + std::to_string(minimum()) + " to " + std::to_string(maximum());
  const QString name = accessibleName().isEmpty() ? objectName() : accessibleName();
  message += " in " + name.toStdString();
  return text.empty() ? message + "." : message + "; " + text + " is not one.";
}

bool WholeNumberBox::Typing() const { return lineEdit()->displayText() != textFromValue(value()); }

bool WholeNumberBox::Commit() {
  if (!Typing()) return true;
  const QString typed = lineEdit()->displayText();
  if (const std::optional<int> v = Whole(typed, minimum(), maximum())) {
    setValue(*v);  // also writes the text as the box writes its numbers
    // The window may refuse the value it was told of (a height its
    // calculation will not take) and put its own back: then the entry was
    // refused, and no default button acts on it.
    if (value() == *v) return true;
    platform::NoteRefusedEntry();
    return false;
  }
  // Shown again before the message, so a second look finds nothing to
  // refuse.
  setValue(value());
  platform::NoteRefusedEntry();
  platform::MsgBox(Refusal(typed), platform::OKOnly | platform::Exclamation, window()->windowTitle().toStdString());
  return false;
}

void WholeNumberBox::stepBy(int steps) {
  if (Commit()) QSpinBox::stepBy(steps);
}

void WholeNumberBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A refused text ends there: no default button acts on it.
      if (!Commit()) {
        selectAll();
        event->accept();
        return;
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (!Commit()) {
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QSpinBox::keyPressEvent(event);
}

void WholeNumberBox::mousePressEvent(QMouseEvent* event) {
  // On an arrow, the typed text is settled before the step repeats.
  if (event->button() == Qt::LeftButton && Typing()) {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const QStyle::SubControl hit = style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, event->pos(), this);
    if ((hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown) && !Commit()) {
      event->accept();
      return;
    }
  }
  QSpinBox::mousePressEvent(event);
}

void WholeNumberBox::focusOutEvent(QFocusEvent* event) {
  if (!Leaves(event->reason())) {
    // Only the text's own editor hears of it; the typed text stays.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
    return;
  }
  // Ended once a press that moved the focus onto a button is over.
  const Qt::FocusReason reason = event->reason();
  const QPointer<WholeNumberBox> box = this;
  platform::EndEntryWhenLeft(this, reason, [box, reason] {
    if (!box) return;
    const bool taken = box->Commit();
    // A refused entry does not end as a taken one does.
    const QSignalBlocker quiet(taken ? nullptr : box.data());
    QFocusEvent out(QEvent::FocusOut, reason);
    box->QSpinBox::focusOutEvent(&out);
  });
}

void WholeNumberBox::hideEvent(QHideEvent* event) {
  if (Typing()) {
    // Closed with its window, a text not yet taken goes with it rather
    // than being taken after the window has gone on without it; hidden
    // with its page, the entry ends there.
    if (!event->spontaneous() && !window()->isVisible()) setValue(value());
    else Commit();
  }
  QSpinBox::hideEvent(event);
}

}  // namespace windengine
