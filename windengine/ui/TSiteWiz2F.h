// "Aerix - New Site Wizard": a thin view over the NewSiteWizard controller,
// showing its page and passing clicks and typing back.
#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <array>
#include <memory>

#include "platform/controls.h"
#include "windengine/sitewizard.h"
#include "windengine/ui/wholenumberbox.h"

namespace windengine {

class TSiteWiz2F : public QDialog {
  Q_OBJECT
 public:
  explicit TSiteWiz2F(QWidget* parent = nullptr);
  ~TSiteWiz2F() override;

  QLabel* Banner = nullptr;
  QStackedWidget* PC1 = nullptr;
  QLabel* Image1 = nullptr;
  std::array<QLabel*, 9> Lines{};  // Label1 .. Label8, Label20
  QLabel* Label9 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QGroupBox* RG1 = nullptr;
  QButtonGroup* Choices = nullptr;
  std::array<QLabel*, 2> BoxCaption{};
  std::array<QLineEdit*, 2> Box{};  // P3Ed1, P3Ed2
  std::array<QLabel*, 8> Altitude{};  // Label11 .. Label18
  QLabel* Label10 = nullptr;
  WholeNumberBox* Spin1 = nullptr;
  platform::SSCommand* NextBtn = nullptr;
  platform::SSCommand* OKBtn = nullptr;
  platform::SSCommand* RestartBtn = nullptr;
  platform::SSCommand* CancelBtn = nullptr;

  NewSiteWizard& Controller() { return wizard_; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Render();
  void PushBoxes();
  NewSiteWizard wizard_;
  bool opened_ = false;
  bool rendering_ = false;
};

// The picture of the wizard's first page: our own drawing.
QPixmap WizardPicture(const QSize& size);

}  // namespace windengine
