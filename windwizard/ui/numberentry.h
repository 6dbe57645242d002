// The number boxes of the wind wizard and of its side dialogs, read in one
// place. A box is read when it is left, or when a button is about to act
// while it still has the focus, and only as far as the design program's
// number rule allows: a decimal comma, a text with no number or a number
// beyond a single is refused with one message naming the box, the box gets
// back the text it last held, and nothing is worked out from what was typed.
// A blank box is left to the box's own rule.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "platform/textbox.h"

namespace windwizard {

class NumberEntry : public QObject {
 public:
  // The window's title heads the refusal's message box.
  explicit NumberEntry(QWidget* window);

  // What a box does with a text it may read: `typed` when the user changed
  // it since it last held a value, not when the focus only passed through.
  using Take = std::function<void(const std::string& text, bool typed)>;
  // Enter moves on to the next field where asked; `take` runs when the box
  // is left with a text the rule lets through.
  void Add(platform::TextBox* box, bool enterMovesOn, Take take);
  // The window's focused box, when it is one of these, read as if it were
  // left: false when its text was refused.
  bool CommitFocused();
  // The program's text for a box. While the user is typing there and the
  // program's text is still the one the box last held, the typing stays.
  void Show(platform::TextBox* box, const QString& text);

 private:
  bool Commit(platform::TextBox* box);
  // The text the box last held (what a refusal gives back).
  QString Held(const platform::TextBox* box) const;
  struct Box {
    Take take;
    QString held;
  };
  QWidget* window_;
  std::map<const platform::TextBox*, Box> boxes_;
};

}  // namespace windwizard
