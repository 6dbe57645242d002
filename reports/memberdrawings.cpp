/*
 * Draws the eaves beam's cross-section with its dimension lines and letters, in painter units
 * taken as millimetres. DrawEavesBeam strokes the profile, adds thin extension lines, then calls
 * Dimension, which draws a line and has Arrow put a head at each end. Letter comes last because it
 * replaces the painter's pen and font.
 */
#include "reports/memberdrawings.h"

#include <QFont>
#include <QPolygonF>
#include <cmath>

#include "platform/reportsurface.h"

namespace reports {

// The head is 1.3 long and 0.9 wide at its base. With tip (5, 12) and from (5, 56), u is (0, -1)
// and the base corners are (5.45, 13.3) and (4.55, 13.3).
void Arrow(QPainter& p, QPointF tip, QPointF from) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  // Coinciding points give no direction, and the division below would be by zero.
  if (len <= 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  const double a = 1.3, w = 0.45;
  p.drawPolygon(QPolygonF({tip, tip - u * a + n * w, tip - u * a - n * w}));
}

void Dimension(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  Arrow(p, a, b);
  Arrow(p, b, a);
}

void Letter(QPainter& p, const QString& text, QPointF centre, double width) {
  QFont f("Arial");
  f.setPointSizeF(platform::PicturePointSize(p, 3.0));
  f.setHintingPreference(QFont::PreferNoHinting);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRectF(centre.x() - width / 2, centre.y() - 2, width, 4), Qt::AlignCenter, text);
}

namespace {

// Flat caps end the lips exactly at their drawn length, and mitre joins keep the corners sharp.
QPen SectionPen() { return QPen(Qt::black, 0.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

}  // namespace

void DrawEavesBeam(QPainter& p, bool depth280) {
  // Web at x 14; the top flange falls with the roof towards its lip, the
  // bottom flange is level with its lip turned up.
  const double web = 14, top = 12, bottom = depth280 ? 56 : 52, flange = 36, fall = 5, lip = 7;
  p.setPen(SectionPen());
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{flange, top + fall - lip}, {flange, top + fall}, {web, top}, {web, bottom},
                            {flange, bottom}, {flange, bottom - lip}}));
  // The extension lines start 1 mm off the profile so that they do not read as part of it.
  p.setPen(QPen(Qt::black, 0.18));
  p.drawLine(QPointF(web - 1, top), QPointF(3, top));
  p.drawLine(QPointF(web - 1, bottom), QPointF(3, bottom));
  p.drawLine(QPointF(web, top - 1), QPointF(web, 3));
  p.drawLine(QPointF(flange, top + fall - lip - 1), QPointF(flange, 3));
  p.drawLine(QPointF(flange + 1, top + fall - lip), QPointF(46, top + fall - lip));
  p.drawLine(QPointF(flange + 1, top + fall), QPointF(46, top + fall));
  p.drawLine(QPointF(flange + 1, bottom), QPointF(46, bottom));
  p.drawLine(QPointF(flange + 1, bottom - lip), QPointF(46, bottom - lip));
  // Arrow fills its head with the current brush, which was off while the profile was drawn.
  p.setBrush(Qt::black);
  Dimension(p, {5, top}, {5, bottom});
  Dimension(p, {web, 5}, {flange, 5});
  Dimension(p, {44, top + fall - lip}, {44, top + fall});
  Dimension(p, {44, bottom - lip}, {44, bottom});
  Letter(p, "D", {8, (top + bottom) / 2});
  if (depth280) Letter(p, "D = 280 mm", {(web + flange) / 2, bottom + 4.5});
  Letter(p, "T", {(web + flange) / 2, 2.5});
  Letter(p, "L1", {47, top + fall - lip / 2 + 5});
  Letter(p, "L2", {47, bottom - lip / 2 - 5});
}

}  // namespace reports
