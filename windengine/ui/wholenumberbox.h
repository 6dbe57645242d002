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

  void stepBy(int steps) override;

 signals:
  // A typed text the box would not take has just given way to the last
  // value (on Enter, on leaving the box or on a step); `text` as typed.
  void Refused(const QString& text);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& text) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Runs `done`, which gives the last value back when the text is not
  // taken, and tells of that once.
  template <class F>
  void Settle(F done);
};

}  // namespace windengine
