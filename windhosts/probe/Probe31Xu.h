// "Test of TArx31X ActiveX component": one wind engine control and a button,
// spin edit or check box for nearly every member of its interface. Each call
// is first written, as the statement a host program would write, into the
// call log window; every event of the control can be announced in a message
// box; and a value dump writes the site, its options and the per-sector
// results of the last calculation into the memo at the bottom.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "windengine/host/arx31xhost.h"

namespace probe31x {

class TForm2;

// Where the call log window goes (its frame's top left): beside the main
// window's frame, right if it fits on the screen, else left, else against
// the screen's right edge; at the main window's top, kept on the screen.
QPoint LogWindowPlace(const QRect& mainFrame, const QSize& logFrame, const QRect& screen);

// The altitude box while the altitude needs checking: a red that black text
// reads on.
inline QColor CheckAltitudeColour() { return QColor(255, 112, 112); }

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // Creates the control from its server library; throws
  // windengine::ControlCallError when it cannot be created.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The call log window (not owned).
  void SetLogWindow(TForm2* form) { Form2 = form; }
  windengine::Arx31X& Arx31X1() { return *arx_; }

  bool CallsOn = false;
  std::uint8_t errmode = 0;

  QLineEdit* NGREd = nullptr;
  QSpinBox *HEd = nullptr, *aEd = nullptr, *AltEd = nullptr, *SpRange = nullptr, *TickSpn = nullptr;
  QComboBox* MapofBox = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox *SitChk = nullptr, *WizChk = nullptr, *RepChk = nullptr;
  QCheckBox *StdChk = nullptr, *HybChk = nullptr, *DirChk = nullptr, *BSDGChk = nullptr, *QAChk = nullptr,
            *ENchk = nullptr, *ENDGchk = nullptr;
  QCheckBox* MessChk = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Tolerancelbl = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  platform::SSCommand *Open = nullptr, *Save = nullptr, *Edit = nullptr, *BrowseUK = nullptr, *VORodu = nullptr,
                      *SelectUK = nullptr, *SelDlg = nullptr, *WizBut = nullptr, *SetOptions = nullptr,
                      *CalcBut = nullptr, *DefaultBtn = nullptr, *ErrorMode = nullptr, *AutoSiteBut = nullptr,
                      *AutoWizBut = nullptr, *DGModebut = nullptr, *Unitsbtn = nullptr, *QRBut = nullptr,
                      *PanelBtn = nullptr, *RTFRepBut = nullptr, *RTFfilebut = nullptr, *ReportBtn = nullptr,
                      *RestrictBtn = nullptr;

  void FormCreate();
  void FormShow();
  void FormActivate();
  // Help requests end here: the exerciser has no help.
  bool FormHelp();

  void LogCall(const std::string& text);
  void UpdateButtons();
  void ShowValues();

  void OpenClick();
  void SaveClick();
  void EditClick();
  void BrowseUKClick();
  void VORoduClick();
  void SelectUKClick();
  void SelDlgClick();
  void WizButClick();
  void SetOptionsClick();
  void CalcButClick();
  void DefaultBtnClick();
  void ErrorModeClick();
  void AutoSiteButClick();
  void AutoWizButClick();
  void DGModebutClick();
  void UnitsbtnClick();
  void QRButClick();
  void PanelBtnClick();
  void RTFRepButClick();
  void RTFfilebutClick();
  void RestrictBtnClick();
  void Arx31X1Click();

  void HEdChange();
  void aEdChange();
  void AltEdChange();
  void SpRangeChange();
  void TickSpnChange();
  void MapofBoxChange();

  void Arx1Hchanged();
  void Arx1Achanged();
  void Arx1SiteChange();
  void Arx1Browsed();
  void Arx1Selected();
  void Arx1SiteLoaded();
  void Arx1SiteSaved();
  void Arx1Edited();
  void Arx1Calculated();
  void Arx1OptionsSet();
  void Arx1SiteBuilt();
  void Arx1WizardRun();
  void Arx1IDUnknown();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void Connect();
  // Runs a handler as the window's message loop would: a failure of the
  // control shows in an error box and the window goes on.
  template <typename F>
  void Run(F handler);
  // The control's value copied into a spin edit, rounded; a copy is not a
  // change by the user, so it is not put back into the control.
  void ShowInSpin(QSpinBox* box, double value);
  void SetAltEdColour(bool needsChecking);
  // The RTFMethods bits of the ticked report boxes.
  int ReportMethods() const;
  // The MessChk announcement of an event.
  void Announce(const char* message);

  TForm2* Form2 = nullptr;
  bool logPlaced_ = false;
  std::unique_ptr<QObject> control_;
  std::unique_ptr<windengine::Arx31X> arx_;
};

}  // namespace probe31x
