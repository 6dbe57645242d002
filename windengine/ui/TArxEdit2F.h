// "Aerix Site Editor": the full editor of one site, working on the engine's
// EditorSite and EditorDistances only. Every entry is checked by the rules
// of windengine/siteeditor.h as it is made; problems show in the status line.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "platform/controls.h"
#include "windengine/siteeditor.h"

namespace windengine {

class TArxEdit2F : public QDialog {
  Q_OBJECT
 public:
  explicit TArxEdit2F(QWidget* parent = nullptr);
  ~TArxEdit2F() override;

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* TitleEdt = nullptr;
  QLineEdit* IDEdt = nullptr;
  QLineEdit* SiteAEdt = nullptr;
  QLineEdit* RiskEdt = nullptr;
  QLineEdit* BaseVEdt = nullptr;
  QLineEdit* ENVedit = nullptr;
  QTableWidget* Obst = nullptr;
  QTableWidget* BSDist = nullptr;
  QTableWidget* Fetches = nullptr;  // Design Guide mode only
  platform::SSCommand* Insert = nullptr;
  platform::SSCommand* Remove = nullptr;
  QLabel* FetchLbl = nullptr;
  QLineEdit* FetchEd = nullptr;
  QLineEdit* CatEd = nullptr;
  QTableWidget* Topog = nullptr;
  QLineEdit* ShFileEdit = nullptr;
  platform::SSCommand* ShfBtn = nullptr;
  platform::SSPanel* StatusPnl = nullptr;
  platform::SSCommand* BtnUDD = nullptr;
  platform::SSCommand* BitBtn1 = nullptr;  // "&Adopt"
  platform::SSCommand* CancelBtn = nullptr;

  QString Status() const { return StatusPnl->Caption(); }
  StatusStyle StatusStyleShown() const { return style_; }
  // A grid cell typed as the user would (committed).
  void EnterCell(QTableWidget* grid, int row, int column, const QString& text);
  void ShowSiteStatus(const std::string& message, StatusStyle style);
  // Escape and the close box: Cancel (2).
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildSitePage();
  QWidget* BuildFetchesPage();
  QWidget* BuildTopographyPage();
  QTableWidget* Grid(const QString& name, const QString& title, int rows, const QStringList& rowTitles,
                     const QString& hint);
  void FillBoxes();
  void FillAll();
  void FillObst();
  void FillDistances();
  void FillFetches();
  void FillTopography();
  void SelectFetch(int row, int column);
  void CellChanged(QTableWidget* grid, QTableWidgetItem* item);
  // Shows what a check said and counts a refused entry, whatever the
  // colour of its message.
  void Report(const EntryCheck& check);
  // Each ends one box's entry; false when it was refused.
  bool BoxLeft(QLineEdit* box);
  bool FetchBoxLeft();
  bool CategoryBoxLeft();
  // Ends a box's entry, by whichever of Enter, leaving the box and Adopt
  // comes first; a taken entry is not ended again until the box is entered
  // or typed in anew. False when refused.
  bool EndBoxEntry(QLineEdit* box);
  // Ends the entry still being typed in a cell or box as leaving it does;
  // false when that refused it.
  bool EndEntryInProgress();
  // The focus went from the grid, or its cell's editor, to another control;
  // `refused` when the entry ended on the way out was refused.
  void GridLeft(QTableWidget* grid, bool refused);
  void PageChanged(int index);
  void Adopt();
  void BrowseShFile();
  void SiteRange();
  void HelpForFocus();
  bool filling_ = false;
  int fetchSector_ = 0, fetchStep_ = 0;  // the selected fetch
  StatusStyle style_ = StatusStyle::Plain;
  int refusals_ = 0;  // entries refused so far
  int refusalsAtFocusChange_ = 0;
  QLineEdit* ended_ = nullptr;  // the box whose entry was taken and not begun again
  QMetaObject::Connection focusWatch_;
};

}  // namespace windengine
