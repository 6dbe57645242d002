#include "reports/drawings.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>

#include "reports/memberdrawings.h"

namespace reports {

namespace {

const QColor kNavy(0, 0, 128);

void DrawLogo(QPainter& p) {
  // The product emblem (a Z purlin in section) in its 96 x 120 design grid.
  const double s = std::min(14.3 / 96.0, 18.5 / 120.0);
  p.translate((14.3 - 96.0 * s) / 2, (18.5 - 120.0 * s) / 2);
  p.scale(s, s);
  p.setPen(QPen(kNavy, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath z;
  z.moveTo(22, 30);
  z.lineTo(14, 18);
  z.lineTo(52, 18);
  z.lineTo(52, 102);
  z.lineTo(82, 102);
  z.lineTo(74, 90);
  p.drawPath(z);
}

void DrawZPurlin(QPainter& p) {
  // Web at x 28, depth from y 10 to 53.5; top flange to the right with its
  // lip turned down, bottom flange to the left with its lip turned up.
  const double web = 28, top = 10, bottom = 53.5, b1 = 41.5, b2 = 14.5, lip = 7;
  QPen section(Qt::black, 0.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(section);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{b1, top + lip}, {b1, top}, {web, top}, {web, bottom}, {b2, bottom}, {b2, bottom - lip}}));

  QPen thin(Qt::black, 0.18);
  p.setPen(thin);
  // Extension lines.
  p.drawLine(QPointF(web - 1, top), QPointF(1.5, top));
  p.drawLine(QPointF(b2 - 1, bottom), QPointF(1.5, bottom));
  p.drawLine(QPointF(web, top - 1), QPointF(web, 2.5));
  p.drawLine(QPointF(b1, top - 1), QPointF(b1, 2.5));
  p.drawLine(QPointF(b1 + 1, top), QPointF(47.5, top));
  p.drawLine(QPointF(b1 + 1, top + lip), QPointF(47.5, top + lip));
  p.drawLine(QPointF(b2, bottom + 1), QPointF(b2, 61));
  p.drawLine(QPointF(web, bottom + 1), QPointF(web, 61));
  p.drawLine(QPointF(b2 - 1, bottom - lip), QPointF(8.5, bottom - lip));

  p.setBrush(Qt::black);
  Dimension(p, {3.5, top}, {3.5, bottom});
  Dimension(p, {web, 4.5}, {b1, 4.5});
  Dimension(p, {45.5, top}, {45.5, top + lip});
  Dimension(p, {b2, 59.5}, {web, 59.5});
  Dimension(p, {10, bottom - lip}, {10, bottom});

  Letter(p, "D", {6.2, (top + bottom) / 2}, 10);
  Letter(p, "B1", {(web + b1) / 2, 2.0}, 10);
  Letter(p, "L1", {47.6, top + lip / 2}, 10);
  Letter(p, "B2", {(b2 + web) / 2, 61.9}, 10);
  Letter(p, "L2", {6.6, bottom - lip / 2}, 10);
}

void DrawCChannel(QPainter& p) {
  // Web at x 16, depth from y 10 to 53.5; both flanges to the right with
  // their lips turned in.
  const double web = 16, top = 10, bottom = 53.5, b1 = 37.5, b2 = 35.5, lip = 7;
  QPen section(Qt::black, 0.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(section);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(
      QPolygonF({{b1, top + lip}, {b1, top}, {web, top}, {web, bottom}, {b2, bottom}, {b2, bottom - lip}}));

  QPen thin(Qt::black, 0.18);
  p.setPen(thin);
  // Extension lines.
  p.drawLine(QPointF(web - 1, top), QPointF(1.5, top));
  p.drawLine(QPointF(web - 1, bottom), QPointF(1.5, bottom));
  p.drawLine(QPointF(web, top - 1), QPointF(web, 2.5));
  p.drawLine(QPointF(b1, top - 1), QPointF(b1, 2.5));
  p.drawLine(QPointF(b1 + 1, top), QPointF(47.5, top));
  p.drawLine(QPointF(b1 + 1, top + lip), QPointF(47.5, top + lip));
  p.drawLine(QPointF(web, bottom + 1), QPointF(web, 61));
  p.drawLine(QPointF(b2, bottom + 1), QPointF(b2, 61));
  p.drawLine(QPointF(b2 + 1, bottom), QPointF(47.5, bottom));
  p.drawLine(QPointF(b2 + 1, bottom - lip), QPointF(47.5, bottom - lip));

  p.setBrush(Qt::black);
  Dimension(p, {3.5, top}, {3.5, bottom});
  Dimension(p, {web, 4.5}, {b1, 4.5});
  Dimension(p, {45.5, top}, {45.5, top + lip});
  Dimension(p, {web, 59.5}, {b2, 59.5});
  Dimension(p, {45.5, bottom - lip}, {45.5, bottom});

  Letter(p, "D", {6.2, (top + bottom) / 2}, 10);
  Letter(p, "B1", {(web + b1) / 2, 2.0}, 10);
  Letter(p, "L1", {47.6, top + lip / 2}, 10);
  Letter(p, "B2", {(web + b2) / 2, 61.9}, 10);
  Letter(p, "L2", {47.6, bottom - lip / 2}, 10);
}


}  // namespace

const DrawingStore& frmDrawings() {
  static const DrawingStore store{platform::VectorPicture(14.3, 18.5, DrawLogo), platform::VectorPicture(49.0, 63.5, DrawZPurlin),
                                     platform::VectorPicture(49.0, 63.5, DrawCChannel),
                                     platform::VectorPicture(49.0, 63.5, [](QPainter& p) { DrawEavesBeam(p, false); }),
                                     platform::VectorPicture(49.0, 63.5, [](QPainter& p) { DrawEavesBeam(p, true); })};
  return store;
}

}  // namespace reports
