// A spin box of whole numbers whose text is read and written like the
// engine's other boxes: digits with a point whatever the locale. A
// character that does not belong is kept on screen rather than dropped, so
// digits are never run together ("12,5" is not 125); such a text is not
// taken, and the last value comes back when the box is left.
#pragma once

#include <QSpinBox>

namespace windengine {

class WholeNumberBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit WholeNumberBox(QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& text) const override;
};

}  // namespace windengine
