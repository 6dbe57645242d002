// The wind wizard's side dialogs: "Dynamic Classification", dominant
// openings, "Parapets (Roof pitch <30 deg.)", "Funnelling" and the
// curved-roof limit window. Each reads the building record when it opens;
// all but the classification write it back only on OK.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>

#include "platform/controls.h"
#include "windwizard/sidedialogs.h"
#include "windwizard/ui/numberentry.h"

namespace windwizard {

// A number box of the side dialogs: selects its text on focus, Enter moves
// on where asked; read through `entry` when left: "0.##0", then `left`.
platform::TextBox* NumberBox(NumberEntry& entry, const QString& name, QWidget* parent, bool enterMovesOn,
                             std::function<void()> left = {});

class frmWindDC : public QDialog {
  Q_OBJECT
 public:
  explicit frmWindDC(QWidget* parent = nullptr);
  platform::TextBox* txtMaxHeight = nullptr;
  std::array<platform::SSRibbon*, 5> SSRibbon1{};
  QLineEdit* txtKb = nullptr;
  QLineEdit* txtCr = nullptr;
  QLabel* lblResult = nullptr;
  QLabel* lblResultText = nullptr;
  platform::SSCommand* sscmdClose = nullptr;
  void CalcCr();

 private:
  NumberEntry* entry_ = nullptr;
  bool pressing_ = false;
};

class frmWindDomOpen : public QDialog {
  Q_OBJECT
 public:
  explicit frmWindDomOpen(QWidget* parent = nullptr);
  std::array<platform::SSRibbon*, 2> SSRibbon1{};
  std::array<QCheckBox*, 5> chkDOFace{};  // 1..4
  std::array<platform::TextBox*, 5> txtDiaDoor{};
  std::array<QLabel*, 5> lblDoor{};
  std::array<platform::SSCommand*, 2> SSCommand1{};  // OK, Cancel
  void Ok();

 private:
  NumberEntry* entry_ = nullptr;
};

class frmWindParapets : public QDialog {
  Q_OBJECT
 public:
  explicit frmWindParapets(QWidget* parent = nullptr);
  QCheckBox* chkGables = nullptr;
  QCheckBox* chkSides = nullptr;
  platform::TextBox *txtGableParaHeight, *txtGableMaxHeight, *txtGableDimA;
  platform::TextBox *txtSideParaHeight, *txtSideMaxHeight, *txtSideDimA;
  std::array<QRadioButton*, 2> optGableRC{}, optSideRC{};
  QWidget *gablePanel = nullptr, *sidePanel = nullptr;
  std::array<platform::SSCommand*, 2> sscmd{};
  void Ok();

 private:
  void ApplyTick(bool gables);
  NumberEntry* entry_ = nullptr;
};

class frmWindFunnelling : public QDialog {
  Q_OBJECT
 public:
  // Judged against the step-2 values in force (length, span, eaves and
  // gable heights), not a record Next has not stored yet.
  frmWindFunnelling(double length, double span, double eaves, double gable, QWidget* parent = nullptr);
  QCheckBox* chkFunnelling = nullptr;
  QWidget* panel = nullptr;
  std::array<platform::TextBox*, 5> txtGap{};
  std::array<QLabel*, 5> lblUsed{};
  std::array<platform::SSCommand*, 2> sscmd{};
  void CalcFunnelling();
  void Ok();

 private:
  NumberEntry* entry_ = nullptr;
  double length_, span_, eaves_, gable_;
};

class frmWindCRError : public QDialog {
  Q_OBJECT
 public:
  explicit frmWindCRError(QWidget* parent = nullptr);
  QLabel* lblMsg = nullptr;
  platform::SSCommand* Close = nullptr;
};

}  // namespace windwizard
