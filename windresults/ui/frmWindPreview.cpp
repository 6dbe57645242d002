/*
 * Gathers the wizard's shared building and results, the plan and today's date, and draws one of
 * two documents on the preview's surface. The base window gets a callback that repeats this choice
 * by WindReportMode, so the mode is read at each drawing.
 */
#include "windresults/ui/frmWindPreview.h"

#include <QDate>

namespace windresults {

frmWindPreview::frmWindPreview(windwizard::WizardControl& control, const platform::Drawing& plan, QWidget* parent)
    : frmPreview(parent,
                 [this](platform::ReportSurface&) {
                   PreviewReport();
                   return reports::PrintOutcome{};
                 }),
      control_(control),
      plan_(plan) {
  setObjectName("frmWindPreview");
}

// Hands out pointers, not copies, so the inputs must be used while the wizard's data and the plan
// live.
WindReportInputs frmWindPreview::Inputs() {
  WindReportInputs in;
  in.building = &windwizard::Building();
  in.results = &windwizard::Results();
  in.plan = &plan_;
  in.today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  return in;
}

void frmWindPreview::PreviewReport() {
  // Any mode other than 3 or 4 draws nothing.
  if (windwizard::Wizard().WindReportMode == 3) PreviewWindResults();
  else if (windwizard::Wizard().WindReportMode == 4) PreviewWindReport();
}

void frmWindPreview::PreviewWindReport() { windresults::PreviewWindReport(vsPrinter1->Surface(), Inputs()); }

void frmWindPreview::PreviewWindResults() {
  WindReportInputs in = Inputs();
  // The site as the engine holds it now, not as the record stored it.
  using windwizard::WizardControl;
  in.siteId = control_.GetText(WizardControl::kSiteID);
  in.siteAltitude = control_.GetNumber(WizardControl::kSiteAltitude);
  in.basicSpeed = control_.GetNumber(WizardControl::kBSBaseV);
  windresults::PreviewWindResults(vsPrinter1->Surface(), in);
}

}  // namespace windresults
