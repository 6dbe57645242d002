/*
 * Installs a callback that runs a fresh calculator window modally until it is closed.
 */
#include "snow/ui/registersnow.h"

#include "purlins/ui/snowdriftopener.h"
#include "snow/ui/frmSnowCalc.h"

namespace snow {

void RegisterSnowDriftWindows() {
  purlins::SetSnowDriftOpener([](QWidget* parent) {
    frmSnowCalc window(parent);
    window.exec();
  });
}

}  // namespace snow
