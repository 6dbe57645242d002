// "Arx31X calls": the call log of the exerciser, one line per statement the
// main window ran against the control. Created with the program, then only
// shown and hidden; its lines stay until CLEAR.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include "platform/controls.h"

namespace probe31x {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  platform::SSPanel* Panel1 = nullptr;
  platform::SSCommand* Button1 = nullptr;

  void Button1Click();
};

}  // namespace probe31x
