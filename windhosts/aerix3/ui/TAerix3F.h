// "Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4": the standalone
// wind application's main window. It hosts the wind engine control out of
// sight and drives it from a tool bar, menus and option controls; keeps its
// settings in "Aerix3.ini" and in the site files it saves; shows the
// heights and diagonals on a chart; and writes the multi-method report.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <memory>
#include <optional>

#include "platform/controls.h"
#include "platform/richview.h"
#include "windengine/host/arx31xhost.h"
#include "windhosts/aerix3/aerix3settings.h"
#include "windhosts/aerix3/halists.h"
#include "windhosts/aerix3/versioninfo.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QScatterSeries;
QT_END_NAMESPACE

namespace aerix3 {

class THaEditF;
class THaEnterF;
class TAboutF;

// A radio group as the original shows it: a titled box of options, one
// item index.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent);
  int ItemIndex() const;
  // Changing the index from code runs the click handler, as a click does.
  void SetItemIndex(int index);
  std::vector<QRadioButton*> Items;
 signals:
  void Click();

 private:
  QButtonGroup* group_;
};

class TAerix3F : public QMainWindow {
  Q_OBJECT
 public:
  // control: the wind engine control to host (made by its ProgID when
  // null); settingsFolder: where "Aerix3.ini" is ("" for the usual folder);
  // arguments: the command line after the program's name.
  explicit TAerix3F(QObject* control = nullptr, std::string settingsFolder = "", QStringList arguments = {});
  ~TAerix3F() override;

  // False when the control could not be created.
  bool HasControl() const { return bool(arx_); }
  windengine::Arx31X& ArxX1() { return *arx_; }

  // ---- controls, by their original names
  QWidget* SpeedPanel = nullptr;
  QToolButton *BrowseBtn, *GridBtn, *OpenBtn, *SaveBtn, *AWizBtn, *MWizBtn, *EditBtn, *OptBtn, *HaBtn, *ReportBtn,
      *PrintBtn, *FileBtn, *ExitBtn;
  RadioGroup *SiteRG = nullptr, *WizRG = nullptr, *UnitsRG = nullptr;
  QGroupBox* RepGB = nullptr;
  QCheckBox *DGCB = nullptr, *ObsCB = nullptr, *SdCB = nullptr, *QACB = nullptr;
  QComboBox *TopCB = nullptr, *SeasonCB = nullptr, *StartMCB = nullptr;
  QLabel* StartMlbl = nullptr;
  QChartView* Chart1 = nullptr;
  QScatterSeries *Series1 = nullptr, *Series2 = nullptr;
  QCheckBox *GustCB = nullptr, *MeanCB = nullptr, *BSStdCB = nullptr, *BSHybCB = nullptr, *BSDirCB = nullptr,
            *BSDGCB = nullptr, *ENUKCB = nullptr, *ENDGCB = nullptr;
  platform::SSCommand* RepBtn = nullptr;
  platform::RichTextBox* RepMem = nullptr;
  QLabel *VersionPanel = nullptr, *MessagePanel = nullptr;
  QMenu *File1, *New1, *Data1, *Report1, *Options1, *Display1, *Help1;
  QAction *Enter1, *Browse1, *Open1, *Save1, *Exit1, *Wizard1, *Edit1, *Default1, *Setheights1, *Report2, *Print1,
      *File2, *CatChk, *TopChk, *LandChk, *Setoptions1, *AutoSiteChk, *AutoWizChk, *DG, *Contents1, *Intro, *Aerix,
      *ActiveX1, *Support1, *About2;
  THaEditF* HaEditF = nullptr;
  THaEnterF* HaEnterF = nullptr;
  TAboutF* AboutF = nullptr;

  // ---- the lists and the module data
  HaList Heights, Diagonals;
  std::string HeightsText = kDefaultHeightsText, DiagonalsText = kDefaultDiagonalsText;
  std::string LastFolder;
  int CollapsedHeight = 0;
  bool ReportEnabled = false;
  TVersionInfo VersionInfo1;

  // ---- operations
  void SetSaveEnabled(bool on);
  void SetReportEnabled(bool on);
  // The report shown was written from the options and the lists as they
  // were: a change of either removes it, the reporting state kept.
  void ReportInputsChanged();
  void EnableMainControls();
  void EnableSiteControls();
  void RefreshOptionControls();
  void ReadSettings(const std::string& path);
  void WriteSettings(const std::string& path);
  void ShowStatus(const std::string& message);
  void UpdateTitles();
  // Runs when the window is first shown and after each of the program's own
  // modal windows: enables the commands and shows the options.
  void FormActivate();
  void RedrawChart();
  void SetDefaultLists();
  std::string SettingsPath() const;

  // ---- commands
  void Browse1Click();
  void Enter1Click();
  void Open1Click();
  void Save1Click();
  void Exit1Click();
  void Wizard1Click();
  void AWizBtnClick();
  void MWizBtnClick();
  void Edit1Click();
  void Default1Click();
  void SetOptions1Click();
  void DisplayClick(int map);
  void AutoSiteChkClick();
  void AutoWizChkClick();
  void DGClick();
  void SiteRGClick();
  void WizRGClick();
  void DGCBClick();
  void ObsCBClick();
  void TopCBClick();
  void SeasonCBClick();
  void StartMCBClick();
  void SdCBClick();
  void UnitsRGClick();
  void QACBClick();
  void Report2Click();
  void Print1Click();
  void Print2Click();
  void File2Click();
  void Setheights1Click();
  void SeriesClick(bool heights, int index);
  void Chart1DblClick();
  void About2Click();
  // Opens a site file and its settings, as Open does after its dialog.
  bool LoadSiteFile(const std::string& path);

  // The control's events.
  void ArxX1Selected();
  void ArxX1SiteBuilt();
  void ArxX1WizardRun();
  void ArxX1Edited();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenus();
  void BuildChart();
  // A handler run with the control's failures shown, as the platform shows
  // an error nobody caught.
  void Guarded(const std::function<void()>& action);
  // A check box set from code runs its handler when its state changes.
  void SetCheck(QCheckBox* box, bool on);
  void RefillSeries(bool heights);
  Aerix3Settings GatherSettings() const;
  void ApplySettings(const Aerix3Settings& settings);
  void SetClientHeight(int height);
  // After a report: the window's frame down to the bottom of the work area.
  void StretchToWorkArea();
  bool AskDiscard();
  // The control's site is now the loaded one.
  void NoteSiteLoaded();
  // The control still holds the site loaded, complete: what was reported
  // for it still holds.
  bool LoadedSiteOpen();

  std::unique_ptr<QObject> ownedControl_;
  std::unique_ptr<windengine::Arx31X> arx_;
  QWidget* controlWidget_ = nullptr;
  std::string settingsFolder_;
  std::string lastOpenName_;
  QScatterSeries* highlight_ = nullptr;
  bool closing_ = false;
  bool shown_ = false;
  struct LoadedSite {
    std::string id, title;
  };
  std::optional<LoadedSite> loadedSite_;
};

// The control's stored properties in the wind application.
QVariantMap Aerix3ControlProperties();

// Where a window's frame goes after a report: its bottom at the bottom of
// the work area, never shorter than it was; a frame that reaches below is
// lifted instead, and one taller than the work area is cut to it.
QRect FrameDownToWorkArea(const QRect& frame, const QRect& workArea);

}  // namespace aerix3
