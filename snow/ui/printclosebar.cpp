/*
 * Builds a right-aligned row of two buttons, returns their pointers through the caller's array and
 * wires both to the window.
 */
#include "snow/ui/printclosebar.h"

#include <QHBoxLayout>

#include "platform/controls.h"
#include "purlins/ui/designwindow.h"
#include "shell/frmMain.h"

namespace snow {

platform::SSPanel* BuildPrintCloseBar(QDialog* window, std::array<platform::SSCommand*, 2>& buttons,
                                      const std::function<void()>& print) {
  using purlins::X;
  auto* bar = new platform::SSPanel(window);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(X(90), X(60), X(90), X(60));
  row->addStretch();
  const char* names[2] = {"Print", "Close"};
  const char* tips[2] = {"Print this calculation", "Quit this screen"};
  for (int i = 0; i < 2; ++i) {
    auto*& b = buttons[static_cast<std::size_t>(i)];
    b = new platform::SSCommand(names[i], bar);
    b->setObjectName(QString("SSCommand1(%1)").arg(i));
    b->setToolTip(tips[i]);
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press one of
    // these.
    b->setAutoDefault(false);
    b->setMinimumWidth(X(1200));
    row->addWidget(b);
  }
  // Tested once, here: an opener set after the bar is built leaves Print disabled.
  buttons[0]->setEnabled(static_cast<bool>(frmMain::PreviewOpener()));
  // With the window as context, the connection ends when the window is destroyed.
  QObject::connect(buttons[0], &platform::SSCommand::Click, window, print);
  QObject::connect(buttons[1], &platform::SSCommand::Click, window, &QDialog::accept);
  return bar;
}

}  // namespace snow
