// "Print Preview" of the wind wizard: the design reports' preview window
// drawing the wind results tables or the wind loading report, as the
// wizard's WindReportMode says (3 tables, 4 report).
#pragma once

#include "platform/drawsurface.h"
#include "reports/frmPreview.h"
#include "windresults/windreport.h"
#include "windwizard/windpressures.h"

namespace windresults {

class frmWindPreview : public frmPreview {
  Q_OBJECT
 public:
  // control: the wizard's engine control (its site values); plan: the
  // results plan as the wizard shows it. Both outlive the window.
  frmWindPreview(windwizard::WizardControl& control, const platform::Drawing& plan, QWidget* parent = nullptr);

  // The document WindReportMode names.
  void PreviewReport();
  void PreviewWindReport();
  void PreviewWindResults();

 private:
  WindReportInputs Inputs();
  windwizard::WizardControl& control_;
  const platform::Drawing& plan_;
};

}  // namespace windresults
