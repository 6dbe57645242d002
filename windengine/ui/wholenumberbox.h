// A spin box of whole numbers whose text is read and written like the
// engine's other boxes: digits with a point whatever the locale. A typed
// text is taken when its entry ends (Enter, leaving the box, a step, or a
// button that commits it first), never keystroke by keystroke; a character
// that does not belong is kept on screen rather than dropped, so digits are
// never run together ("12,5" is not 125). A text that is not a whole number
// within the range is refused with one message naming the box and its
// range, and the box shows its last value again.
#pragma once

#include <QSpinBox>
#include <string>

namespace windengine {

class WholeNumberBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit WholeNumberBox(QWidget* parent = nullptr);

  // Ends the entry now, as leaving the box does: a whole number within the
  // range becomes the value; any other text is refused once and the last
  // value comes back. False when refused, by the box or by its window
  // putting another value back when told of the new one. A button that acts
  // while the box may hold a typed text calls this first.
  bool Commit();

  // The range of a box without limits of its own.
  void SetNoLimits();

  void stepBy(int steps) override;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& text) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // What the box says of a text it will not take: the whole numbers it
  // takes (no range for a box without limits), its name and the text.
  std::string Refusal(const QString& typed) const;
  bool Typing() const;
};

}  // namespace windengine
