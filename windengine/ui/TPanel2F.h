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

// What the panel drives: the engine and the panel's settings above, or the
// flat library through its exported functions.
class PanelBackend {
 public:
  virtual ~PanelBackend() = default;
  virtual std::string Version() = 0;
  virtual std::string SiteTitle() = 0;
  virtual std::string SiteID() = 0;
  virtual int MapType() = 0;
  virtual void SetMapType(int type) = 0;
  virtual bool AutoSite() = 0;
  virtual void SetAutoSite(bool on) = 0;
  virtual bool AutoWizard() = 0;
  virtual void SetAutoWizard(bool on) = 0;
  virtual bool DGMode() = 0;
  virtual void SetDGMode(bool on) = 0;
  // The selector over ref: true with the chosen reference.
  virtual bool SelectReference(std::string& ref) = 0;
  // The new site at ref built from the national data: 1 built, 2 cancelled.
  virtual int BuildSite(const std::string& ref) = 0;
  // The maps: true with the chosen reference in ref.
  virtual bool BrowseReference(std::string& ref) = 0;
  // The wizard after a new site was built.
  virtual void NewSiteWizard(bool afterBrowse) = 0;
  // The wizard the Auto Wizard setting chooses.
  virtual void ChosenWizard() = 0;
  virtual void ManualWizard() = 0;
  virtual void EditSite() = 0;
  virtual void DefaultSite() = 0;
  virtual void ReportingOptions() = 0;
  virtual void QuickReport(QWidget* owner) = 0;
  virtual bool ReadSite(const std::string& path) = 0;
  virtual bool WriteSite(const std::string& path) = 0;
  // What the panel says when a new site did not build (build result r);
  // nothing when it says nothing.
  virtual std::string BuildFailedMessage(int r, bool afterBrowse) = 0;
};

// The engine's own panel backend.
PanelBackend& EnginePanel();

class TPanel2F : public QDialog {
  Q_OBJECT
 public:
  explicit TPanel2F(QWidget* parent = nullptr) : TPanel2F(EnginePanel(), parent) {}
  TPanel2F(PanelBackend& backend, QWidget* parent);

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
  PanelBackend& backend_;
};

// Shows the panel modally.
int ShowPanel(QWidget* parent = nullptr);
int ShowPanel(PanelBackend& backend, QWidget* parent);

}  // namespace windengine
