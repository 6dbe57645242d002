// "Aerix Quick Report": the quick report in fixed-pitch text, recalculated
// as the height or the diagonal is changed in its spin boxes.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/controls.h"
#include "windengine/quickreport.h"
#include "windengine/ui/wholenumberbox.h"

namespace windengine {

class TQuickRep2F : public QDialog {
  Q_OBJECT
 public:
  // calculated false: the calculation before the report failed; the
  // report says so until the height or diagonal is changed.
  explicit TQuickRep2F(QuickReportDialect dialect = {}, QWidget* parent = nullptr, bool calculated = true);

  QPlainTextEdit* QRMemo = nullptr;
  WholeNumberBox* Hed = nullptr;
  WholeNumberBox* aed = nullptr;
  platform::SSCommand* OKBtn = nullptr;

  void FillQuickReport();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void HedChange(int value);
  void aedChange(int value);
  // Calculates for the kept sizes with `kept` set to `value`; when the
  // engine refuses, `kept` and the box go back to the sizes of the report.
  void SizeChanged(float& kept, WholeNumberBox* box, int value);
  QuickReportDialect dialect_;
  bool calculated_;
};

// Shows the quick report modally for the kept height and diagonal.
int ShowQuickReport(QWidget* parent = nullptr, bool calculated = true);

}  // namespace windengine
