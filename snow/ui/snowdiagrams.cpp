#include "snow/ui/snowdiagrams.h"

namespace snow {

const SnowDiagramStore& frmSnowDiagrams() {
  static const SnowDiagramStore store = [] {
    SnowDiagramStore s;
    for (QPixmap* p : {&s.imgFig5, &s.imgFig6a, &s.imgFig7, &s.imgFig6de, &s.imgFig6f, &s.imgFig6g, &s.imgFig6h,
                       &s.imgFig8, &s.imgFig9a, &s.imgFig9b, &s.imgFig9c}) {
      *p = QPixmap(480, 320);
      p->fill(Qt::white);
    }
    s.imgBays = QPixmap(640, 150);
    s.imgBays.fill(Qt::white);
    return s;
  }();
  return store;
}

const QPixmap& DriftFigure(int caseIndex) {
  const SnowDiagramStore& s = frmSnowDiagrams();
  static const QPixmap none;
  const QPixmap* figures[] = {&s.imgFig5,  &s.imgFig6a, &s.imgFig7, &s.imgFig6de, &s.imgFig6f, &s.imgFig6g,
                              &s.imgFig6h, &s.imgFig8,  &s.imgFig9a, &s.imgFig9b, &s.imgFig9c};
  return caseIndex >= 0 && caseIndex < 11 ? *figures[caseIndex] : none;
}

}  // namespace snow
