// "Aerix Formatted Report": the formatted site report in a rich-text box,
// built afresh each time the window is shown, with printing and saving as
// RTF. The engine's report and the flat library's differ only in the
// settings and dialect the window is given.
#pragma once

#include <QDialog>

#include "platform/controls.h"
#include "platform/richview.h"
#include "windengine/sitereport.h"

namespace windengine {

class TRTFRep2F : public QDialog {
  Q_OBJECT
 public:
  // calculated false: the calculation before the report failed.
  TRTFRep2F(const ReportSettings& settings, ReportDialect dialect, bool calculated = true, QWidget* parent = nullptr);

  platform::RichTextBox* repmem = nullptr;
  platform::SSCommand* BitBtn1 = nullptr;  // "&OK"
  platform::SSCommand* BitBtn2 = nullptr;  // "&Print"
  platform::SSCommand* BitBtn3 = nullptr;  // "File ..."

  void BuildReport();
  void PrnButClick();
  void FileButClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ReportSettings& settings_;
  ReportDialect dialect_;
  bool calculated_;
};

// Shows the report window modally for the report settings in force.
int ShowFormattedReport(bool calculated = true, QWidget* parent = nullptr);

}  // namespace windengine
