/*
 * Fills a table of callables, one per window, and hands it to SetSiteWindows; a window is built
 * only when its callable runs. Each asks at() for its parent at that moment, so the callables may
 * be kept for longer than the owner lives.
 */
#include "windengine/ui/sitewindows.h"

#include <QPointer>
#include <QWidget>

#include "windengine/arx31component.h"
#include "windengine/siteops.h"
#include "windengine/ui/TArxEdit2F.h"
#include "windengine/ui/TCategF.h"
#include "windengine/ui/TOption2F.h"
#include "windengine/ui/TPanel2F.h"
#include "windengine/ui/TQuickRep2F.h"
#include "windengine/ui/TRTFRep2F.h"
#include "windengine/ui/TSiteWiz2F.h"
#include "windengine/ui/TTopogF.h"
#include "windengine/ui/pickerdialogs.h"

namespace windengine {

void RegisterEngineWindows(QWidget* owner) {
  // This pointer turns null when the owner is destroyed, so a later call opens its window without
  // a parent instead of over a deleted one.
  QPointer<QWidget> parent(owner);
  auto at = [parent]() -> QWidget* { return parent ? parent.data() : nullptr; };
  SiteWindows w;
  w.editor = [at] {
    TArxEdit2F editor(at());
    return editor.exec();
  };
  w.options = [at] { return ShowReportingOptions(at()) ? 1 : 2; };
  w.wizard = [at] {
    TSiteWiz2F wizard(at());
    return wizard.exec();
  };
  w.topography = [at](bool interactive, int tick) { ShowTopographyDisplay(interactive, tick, at()); };
  w.selectSquare = [at](std::uint8_t& square) { return SelectSquare(square, at()); };
  w.selectLocation = [at](int square, int& easting, int& northing) {
    return SelectLocation(square, easting, northing, at());
  };
  w.selectReference = [at] { return SelectSiteReference(at()); };
  w.quickReport = [at](bool calculated) { return ShowQuickReport(at(), calculated); };
  w.formattedReport = [at](bool calculated) { return ShowFormattedReport(calculated, at()); };
  w.panel = [at] {
    // Set before each showing, so the panel opens with the version already in its state.
    PanelState().PanelVersion = kControlVersion;
    return ShowPanel(at());
  };
  SetSiteWindows(std::move(w));
  RegisterRoughnessWindow();
}

}  // namespace windengine
