// The pictures of the drift windows: the figure of each drift case, with
// the dimension symbols its inputs use, and the three bays of the check
// along the purlins. Drawn once, on first use.
#pragma once

#include <QPixmap>

namespace snow {

struct SnowDiagramStore {
  QPixmap imgFig5;    // case 0: valleys of multispan pitched or curved roofs
  QPixmap imgFig6a;   // case 1: abrupt change in roof height, multi-span valleys
  QPixmap imgFig7;    // case 2: abrupt change in roof height, pitched or curved lower roof
  QPixmap imgFig6de;  // case 3: abrupt change in roof height, flat or monopitch lower roof
  QPixmap imgFig6f;   // case 4: behind a parapet, flat roof
  QPixmap imgFig6g;   // case 5: valley behind a parapet at a gable end
  QPixmap imgFig6h;   // case 6: behind a parapet at the eaves of a pitched or curved roof
  QPixmap imgFig8;    // case 7: intersecting pitched roofs
  QPixmap imgFig9a;   // case 8: significant obstruction on a flat roof
  QPixmap imgFig9b;   // case 9: significant obstruction on a pitched or curved roof
  QPixmap imgFig9c;   // case 10: on a door canopy
  QPixmap imgBays;    // the end bay and two inner bays under a drift along the purlins
};

const SnowDiagramStore& frmSnowDiagrams();

// The figure of drift case 0 to 10; an empty picture for any other index.
const QPixmap& DriftFigure(int caseIndex);

}  // namespace snow
