#include "shell/frmRegistration.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"

frmRegistration::frmRegistration(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRegistration");
  setWindowTitle("Registration Details");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* intro = new QLabel(
      "Please enter your company details. These will appear on the top line of the reports:", this);
  intro->setWordWrap(true);

  const char* captions[2] = {"Company Name", "Address Details"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(captions[i], this);
    Text1[i] = new platform::TextBox(this);
    Text1[i]->setObjectName(QString("Text1(%1)").arg(i));
    Text1[i]->setAccessibleName(captions[i]);
    label->setBuddy(Text1[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(Text1[i], i, 1);
  }
  Text1[0]->setMinimumWidth(260);
  Text1[1]->setMinimumWidth(420);
  Text1[0]->setText(QString::fromStdString(modMain::CompanyName));
  Text1[1]->setText(QString::fromStdString(modMain::CompanyDetails));

  SSCommand1 = new platform::SSCommand("Continue", this);
  SSCommand1->setObjectName("SSCommand1");
  connect(SSCommand1, &platform::SSCommand::Click, this, &frmRegistration::Continue);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SSCommand1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRegistration::Continue() {
  using modMain::RegistryRoot;
  modMain::CompanyName = platform::Trim(Text1[0]->text().toStdString());
  modMain::CompanyDetails = platform::Trim(Text1[1]->text().toStdString());
  const std::string key = modRegistry::SubKey("Registration");
  modRegistry::SetRegValues(RegistryRoot, {{key, "Company Name", modMain::CompanyName},
                                           {key, "Company Details", modMain::CompanyDetails}});
  leaving_ = true;
  accept();
}

// "Continue" is the only way out.
void frmRegistration::closeEvent(QCloseEvent* event) {
  if (leaving_) {
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

void frmRegistration::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
