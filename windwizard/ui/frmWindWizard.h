// "Wind Calculation": the four-step building wind-load wizard. The steps'
// rules are the WindWizardSteps controller; this window shows its state,
// passes clicks and typing back, and hosts the hidden wind engine control
// created by its ProgID.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/drawsurface.h"
#include "windresults/windplan.h"
#include "windwizard/ui/numberentry.h"
#include "windwizard/ui/windcontrollink.h"
#include "windwizard/wizardsteps.h"

namespace windwizard {

class frmWindWizard : public QDialog {
  Q_OBJECT
 public:
  // projectFile: the project window's file name (for the ".pxw" proposal).
  // control: the wind engine control to use; created by its ProgID when none.
  // programFolder: where the roof tables are (the program's folder when "").
  explicit frmWindWizard(const std::string& projectFile, QWidget* parent = nullptr, QObject* control = nullptr,
                         const std::string& programFolder = "");
  ~frmWindWizard() override;

  // False when the wind engine control could not be created (said already).
  bool HasControl() const { return link_ != nullptr; }
  WindWizardSteps& Steps() { return *steps_; }

  QLabel* sspanelHelp = nullptr;
  QStackedWidget* Panels = nullptr;
  std::array<platform::SSCommand*, 3> sscmdNav{};
  // Step 1.
  QLineEdit* txtGR = nullptr;
  platform::SSCommand *sscmdGR = nullptr, *sscmdLocate = nullptr, *sscmdDynClass = nullptr, *sscmdLoadParams = nullptr;
  std::array<platform::SSRibbon*, 6> SSRibbon1{};
  QCheckBox *chkWizard = nullptr, *chkTopography = nullptr, *chkObstructions = nullptr;
  QLabel* lblObstructions = nullptr;
  // Step 2.
  QLineEdit* txtGR2 = nullptr;
  platform::SSCommand* sscmdSiteEditor = nullptr;
  QLineEdit *txtAltitude = nullptr, *TxtBasicWindSpeed = nullptr;
  QWidget* flatOptions = nullptr;
  std::array<QRadioButton*, 4> optFlatRoofStyle{};
  QWidget* flatAltPanel = nullptr;
  QLabel* lblFlatAlt = nullptr;
  platform::TextBox* txtFlatAlt = nullptr;
  platform::TextBox *txtL, *txtS, *txtPitch, *txtH, *txtRoofHeight, *txtGableHeight, *txtDimAR, *txtDimAS, *txtDimAG;
  QLabel *lblPitch, *lblH, *lblRoofHeight, *lblGableHeight;
  platform::SSCommand *sscmdParapets = nullptr, *sscmdFunnelling = nullptr;
  QLabel* Picture1 = nullptr;
  QLineEdit *txtWidth = nullptr, *txtLength = nullptr, *txtHeight = nullptr;
  // Step 3.
  QCheckBox* chkOrientationUnknown = nullptr;
  platform::TextBox* txtDegreesToN = nullptr;
  QLabel* lblDegreesToN = nullptr;
  platform::DrawSurface* VSDraw1 = nullptr;  // the compass
  QLabel* lblMono = nullptr;
  platform::TextBox *txtCpiPos = nullptr, *txtCpiNeg = nullptr, *txtInternalVolume = nullptr;
  std::array<platform::SSRibbon*, 5> optCpi{};
  platform::SSCommand* SSCommand1 = nullptr;  // "Dominant Openings"
  // Step 4.
  std::array<platform::SSCommand*, 3> sscmdAerixReport{};
  platform::SSCommand *cmdRoofDetails = nullptr, *sscmdResults = nullptr, *sscmdReport = nullptr;
  platform::SSCommand* cmdParapetDetails = nullptr;
  std::array<QRadioButton*, 4> optFace{};
  platform::DrawSurface* VSDraw2 = nullptr;  // the results plan
  QLabel* imgKey = nullptr;

  // Shows the controller's state in every part.
  void Refresh();

 protected:
  void reject() override;

 private:
  void BuildStep1(QWidget* page);
  void BuildStep2(QWidget* page);
  void BuildStep3(QWidget* page);
  void BuildStep4(QWidget* page);
  void Nav(int button);
  windresults::PlanDimensions dims_;
  // A number box showing `field`, which takes the box's text when it is
  // left and the number rule lets it through; then `rule(typed)` and a
  // refresh.
  platform::TextBox* Box(const char* name, QWidget* parent, bool enterMovesOn, std::string* field,
                         std::function<void(bool typed)> rule);
  NumberEntry* entry_ = nullptr;
  QObject* control_ = nullptr;
  std::unique_ptr<QObject> ownedControl_;
  std::unique_ptr<DispatchWindControl> link_;
  std::unique_ptr<WizardControl> nullControl_;
  std::unique_ptr<WindWizardSteps> steps_;
  bool refreshing_ = false;
  // The roof type the internal pressure presets show (drawn again only when it changes).
  int cpiPicturesRoofType_ = -1;
};

// The control created by ProgID with the wizard's stored properties; the
// server library beside the program registers itself when it is not
// registered yet. Nothing (said) when it cannot be created.
std::unique_ptr<QObject> CreateWindEngineControl(QWidget* parent);

// Plugs the wizard into the project window's "Wind Code Calc." button.
void RegisterWindWizard();

}  // namespace windwizard
