/*
 * Asks in a modal, fixed-size window which side applies and leaves the answer in DriftSide, which
 * is not a member of the class. The constructor builds the controls and preselects the left
 * option. OK, Escape and closing the window all end in Confirm, so exec() returns Accepted
 * whichever way the user leaves.
 */
#include "snow/ui/frmTransverseDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "purlins/ui/designwindow.h"
#include "snow/drifthandover.h"

namespace snow {

frmTransverseDialog::frmTransverseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTransverseDialog");
  setWindowTitle("Transverse Drift Load");
  // No control box: the button is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* frame = new platform::SSFrame("Purlins lie", this);
  auto* options = new QVBoxLayout(frame);
  const char* captions[2] = {"Left of obstruction", "Right of obstruction"};
  for (int i = 0; i < 2; ++i) {
    Option1[static_cast<std::size_t>(i)] = new platform::SSOption(captions[i], frame);
    Option1[static_cast<std::size_t>(i)]->setObjectName(QString("Option1(%1)").arg(i));
    options->addWidget(Option1[static_cast<std::size_t>(i)]);
  }
  // One option is selected from the start, so Confirm has an answer even if the user touches
  // nothing.
  Option1[0]->SetValue(true);

  SSCommand1 = new platform::SSCommand("OK", this);
  SSCommand1->setObjectName("SSCommand1");
  SSCommand1->SetPicture(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24),
                         platform::SSCommand::PictureLeft);
  SSCommand1->setDefault(true);
  connect(SSCommand1, &platform::SSCommand::Click, this, &frmTransverseDialog::Confirm);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SSCommand1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Needs the size that adjustSize() has just settled: rect() starts at 0,0, so its centre is
    // half the window's size.
    move(area.center() - rect().center());
  }
  Option1[0]->setFocus();
}

void frmTransverseDialog::Confirm() {
  // Sides count from 1, and only the left option is read: selected gives 1, otherwise 2.
  DriftSide = Option1[0]->Value() ? 1 : 2;
  accept();
}

void frmTransverseDialog::reject() { Confirm(); }

}  // namespace snow
