// "Aerix   Reporting options": the engine's calculation options, each click
// written to the engine at once. Closed by its close box it puts back the
// options it found.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <array>

#include "platform/controls.h"
#include "windengine/records.h"

namespace windengine {

class TOption2F : public QDialog {
  Q_OBJECT
 public:
  explicit TOption2F(QWidget* parent = nullptr);

  QButtonGroup* Topography = nullptr;
  QButtonGroup* DirectionFactors = nullptr;
  QCheckBox* Obstructions = nullptr;
  QButtonGroup* Units = nullptr;
  QButtonGroup* SeasonLength = nullptr;
  QComboBox* StartMonth = nullptr;
  platform::SSCommand* Button1 = nullptr;  // "Done"

  // Sets the controls from the engine's options.
  void LoadOptions();
  // The close box (and Escape): the options go back to what the window
  // found, so the failure it reports is true.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QGroupBox* Group(const QString& caption, QButtonGroup*& group, const QStringList& items, const QString& name);
  TCalcOptions found_;
  bool loading_ = false;
};

// Shows the options modally; true when closed with "Done".
bool ShowReportingOptions(QWidget* parent = nullptr);

}  // namespace windengine
