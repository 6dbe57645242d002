#include "windengine/ui/wholenumberbox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <optional>

#include "windengine/numbers.h"

namespace windengine {

namespace {
// The whole number a box text holds, if it is one.
std::optional<int> Whole(const QString& text, int minimum, int maximum) {
  const std::optional<double> v = BoxNumber(text.toStdString());
  if (!v || *v != std::floor(*v) || *v < minimum || *v > maximum) return std::nullopt;
  return int(*v);
}
}  // namespace

WholeNumberBox::WholeNumberBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State WholeNumberBox::validate(QString& text, int&) const {
  // Anything else is still being typed: nothing is dropped from it.
  return Whole(text, minimum(), maximum()) ? QValidator::Acceptable : QValidator::Intermediate;
}

int WholeNumberBox::valueFromText(const QString& text) const {
  return Whole(text, minimum(), maximum()).value_or(value());
}

QString WholeNumberBox::textFromValue(int value) const { return QString::number(value); }

void WholeNumberBox::fixup(QString&) const {}

template <class F>
void WholeNumberBox::Settle(F done) {
  const QString typed = lineEdit()->text();
  const bool refused = !hasAcceptableInput();
  done();
  // Told after the box shows its value again, so a second look finds
  // nothing to refuse.
  if (refused) emit Refused(typed);
}

void WholeNumberBox::stepBy(int steps) {
  Settle([&] { QSpinBox::stepBy(steps); });
}

void WholeNumberBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    Settle([&] { QSpinBox::keyPressEvent(event); });
  else
    QSpinBox::keyPressEvent(event);
}

void WholeNumberBox::focusOutEvent(QFocusEvent* event) {
  Settle([&] { QSpinBox::focusOutEvent(event); });
}

}  // namespace windengine
