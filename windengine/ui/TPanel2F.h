// "Aerix - Site Control Panel": a tool bar, a menu and a status bar from
// which a user manages the engine's current site: new sites by reference
// or map, site files, the wizards and the editor, the default site, the
// reporting options and the quick report.
#pragma once

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <string>

namespace windengine {

// The panel's own settings, kept for the process.
struct PanelSettings {
  std::string PanelVersion;
  int PanelMapType = 0;  // 0 categories, 1 topography, 2 land/sea/town
  bool PanelAutoWizard = false;
  bool PanelAutoSite = false;
};
PanelSettings& PanelState();

class TPanel2F : public QDialog {
  Q_OBJECT
 public:
  explicit TPanel2F(QWidget* parent = nullptr);

  QToolButton *BrowseBtn, *GridBtn, *OpenBtn, *SaveBtn, *AWizBtn, *MWizBtn, *EditBtn, *OptBtn, *QRBtn, *ExitBtn;
  QMenuBar* Menu = nullptr;
  QAction *Enter1, *Browse1, *Open1, *Save1, *Exit1, *Wizard1, *Edit1, *Default1, *Report1;
  QAction *CatChk, *TopChk, *LandChk, *AutoSiteChk, *AutoWizChk, *DG;
  QLabel* VersionPanel = nullptr;
  QLabel* StatusPanel = nullptr;

  void ShowPanelStatus(const std::string& text);
  void ShowCurrentSite();
  void EnableSave(bool on);
  void FormActivate();

  // The commands.
  void Enter1Click();
  void Browse1Click();
  void Open1Click();
  void Save1Click();
  void Wizard1Click();
  void AWizBtnClick();
  void MWizBtnClick();
  void Edit1Click();
  void Default1Click();
  void Report1Click();
  void QRBtnClick();
  void DisplayClick(int mapType);
  void AutoSiteChkClick();
  void AutoWizChkClick();
  void DGClick();

 protected:
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QToolButton* ToolButton(const char* name, const QString& hint, int icon);
  void NewSite(const std::string& ref, bool fromBrowse);
  void RunWizard(bool showSummary);
};

// Shows the panel modally.
int ShowPanel(QWidget* parent = nullptr);

}  // namespace windengine
