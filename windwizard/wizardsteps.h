// The wind wizard's four steps as a controller: the boxes' texts and
// states, the site set-up through the control, the checks of each step,
// the calculation and Finish. The wizard window only shows this state and
// passes clicks and typing back; tests drive it without a window.
#pragma once

#include <functional>
#include <string>

#include "windwizard/windbuilding.h"
#include "windwizard/windpressures.h"

namespace windwizard {

class WindWizardSteps {
 public:
  // projectFile: the project window's file name, for the proposed ".pxw".
  WindWizardSteps(WizardControl& control, std::string programFolder, std::string projectFile);

  // The drawings and the wind report's windows (not shown when empty).
  std::function<void(double degrees)> drawCompass;
  std::function<void(int face)> drawDiagram;
  std::function<void()> showZonePopUp;  // RoofDetailKind says which
  std::function<void()> showPreview;    // WindReportMode says which
  // The side dialogs, shown modally by their buttons.
  std::function<void()> showDynamicClassification, showDominantOpenings, showParapets, showFunnelling;
  std::function<void()> showCurvedRoofLimits;  // CurvedRoofMessage holds the text

  // ---- what the window shows
  int CurrentStep = 1;
  // Step 1.
  std::string txtGR, txtGR2;
  int pressedRoofType = -1;  // none
  bool showWizard = false, ignoreTopography = false, considerObstructions = false;
  bool nextEnabled = false;
  std::string lblObstructions;
  // Step 2.
  Step2Boxes boxes;
  std::string txtAltitude, TxtBasicWindSpeed;
  int flatStyle = 0;  // the eaves option selected
  std::string txtFlatAlt;
  // Step 3.
  bool orientationUnknown = false;
  std::string txtDegreesToN, txtCpiPos, txtCpiNeg, txtInternalVolume;
  bool cpiBoxesEnabled = true;
  // The user has typed in Cpi -ve since a preset or a load set it.
  bool cpiNegTyped = false;

  // Derived texts and visibility.
  std::string HelpLine() const;
  std::string NextCaption() const { return CurrentStep == 4 ? "Finish" : "Next"; }
  bool BackEnabled() const { return CurrentStep > 1; }
  std::string PitchLabel() const;
  std::string EavesLabel() const;
  std::string ApexLabel() const;
  std::string GableLabel() const;
  bool FlatOptionsVisible() const { return Building().RoofType == 5; }
  bool ParapetsVisible() const { return Building().RoofType != 5; }
  FlatEavesBox FlatEaves() const;  // the label and visibility of the eaves value box
  int DiagramIndex() const;        // 0..5 by roof type, 6..8 for flat eaves
  bool MonopitchNoteVisible() const { return Building().RoofType == 4; }
  bool RoofDetailsVisible() const { return Building().RoofType == 2 || Building().RoofType == 3; }
  bool ParapetDetailsVisible() const { return Building().SideParapets == 1 || Building().GableParapets == 1; }

  // ---- actions
  void Open();
  enum class Outcome { Stay, Moved, Close };
  // The navigation buttons: 0 Back, 1 Next or Finish, 2 Cancel.
  Outcome Nav(int button);
  void EnterGridRef();
  void SelectLocation();
  void SiteEditor();
  void ClickObstructions(bool ticked);
  void PressRoofType(int type);
  void LoadBuildingParameters();
  void SelectFlatStyle(int style);
  void ClickCpiPreset(int button);
  void ClickOrientationUnknown(bool ticked);
  void SelectFace(int face);
  // "&Side", "&Gable", "&Roof": the engine's formatted report for a size.
  void EngineReport(int which);
  void ShowResults(int mode);          // 3 tables, 4 report
  void ShowDetails(const char* kind);  // "Roof", "Parapet"
  // The degrees box and the Cpi boxes (Cpi -ve when negativeBox) left.
  void LeaveDegreesToN();
  void LeaveCpi(bool negativeBox);
  // The engine control the wizard drives (the reports read its site values).
  WizardControl& Control() { return control_; }

 private:
  bool NextOnStep1();
  bool NextOnStep2();
  bool NextOnStep3();
  void ShowStep();
  void RefreshSite();
  WindForm FormFromBoxes() const;
  // Step 2 shows the record's flat-roof eaves option and value only at the
  // opening and after a load; otherwise it keeps what was on show.
  bool takeEavesFromRecord_ = true;
  WizardControl& control_;
  std::string programFolder_, projectFile_;
};

}  // namespace windwizard
