/*
 * Builds the call log window: an unwrapped text area that takes the spare height, above a fixed
 * strip whose CLEAR button empties it.
 */
#include "windhosts/probe/Probe31Xu2.h"

#include "platform/qt_ui_services.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace probe31x {

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  setObjectName("Form2");
  setWindowTitle("Arx31X calls");
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels keeps the text the same height whatever the screen's DPI; the style hint
  // picks a sans-serif substitute where the named family is absent.
  font.setPixelSize(11);
  setFont(font);
  // Closing the main window ends the program even while the log is open.
  setAttribute(Qt::WA_QuitOnClose, false);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setAccessibleName("Arx31X calls");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab belongs to the window, not to the text.
  Memo1->setTabChangesFocus(true);

  Panel1 = new platform::SSPanel(this);
  Panel1->setObjectName("Panel1");
  Panel1->SetBevel(platform::SSPanel::BevelInset);
  // The fixed height just fits the button: 8 margin + 25 button + 8 margin = 41.
  Panel1->setFixedHeight(41);
  Button1 = new platform::SSCommand("CLEAR", Panel1);
  Button1->setObjectName("Button1");
  Button1->setFixedSize(75, 25);
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(8, 8, 8, 8);
  bottom->addWidget(Button1);
  bottom->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Only the memo has a stretch factor, so at the initial height of 606 it gets 606 - 41 = 565.
  layout->addWidget(Memo1, 1);
  layout->addWidget(Panel1);
  resize(452, 606);

  connect(Button1, &platform::SSCommand::Click, this, &TForm2::Button1Click);
  platform::ShowAsAccessibleWindow(this);
  platform::PressButtonsOnEnter(this);
}

// Clearing also drops the undo history, so the lines cannot be brought back.
void TForm2::Button1Click() { Memo1->clear(); }

}  // namespace probe31x
