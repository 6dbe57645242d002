/*
 * Paints small diagrams into pixmaps. Each picture function makes a Canvas of the requested size,
 * draws through its painter and returns the result from Done(), so nothing is kept between calls.
 * Main positions are fractions of the width and height, with y growing downwards, while tick
 * lengths, arrow heads and text offsets are fixed in pixels. CpiCasePicture takes its outline from
 * RoofLine, and SetCpiPresetPictures puts the finished pictures on the buttons.
 */
#include "windwizard/ui/wizardpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <vector>

namespace windwizard {

namespace {

const QColor kInk(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kWind(0, 0, 192);
const QColor kZoneA(200, 255, 200), kZoneB(255, 220, 200), kZoneC(255, 200, 230), kZoneD(200, 200, 255);

// A white picture with a painter set up for thin, smooth lines.
struct Canvas {
  // Declared before the painter so that it is built first and destroyed last: a painter must not
  // outlive the pixmap it paints on.
  QPixmap pixmap;
  QPainter p;
  explicit Canvas(QSize size) : pixmap(size) {
    pixmap.fill(Qt::white);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    QFont font("Arial");
    // A ninth of the picture's height, but at least 8 pixels: a height of 180 gives 20, a height
    // of 36 would give 4 and is raised to 8.
    font.setPixelSize(std::max(8, size.height() / 9));
    p.setFont(font);
  }
  // Ends the painter before the pixmap is copied out, so this has to be the last call on a canvas.
  QPixmap Done() {
    p.end();
    return pixmap;
  }
};

// A dimension between two points with end ticks and its text beside the
// middle (offset in pixels, along the line's normal).
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& text, QPointF textOffset) {
  p.save();
  p.setPen(QPen(kNavy, 1));
  p.drawLine(a, b);
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  // Two equal points have no direction to divide by, so they get no ticks. Otherwise n is the
  // line's normal, 4 pixels long: for a line from (0, 0) to (10, 0) it is (0, 4), and each tick
  // reaches 4 pixels to both sides.
  if (length > 0) {
    const QPointF n(-d.y() / length * 4, d.x() / length * 4);
    p.drawLine(a - n, a + n);
    p.drawLine(b - n, b + n);
  }
  // The offset is added as plain x and y and does not turn with the line, so callers choose it to
  // suit the line's direction.
  const QPointF mid = (a + b) / 2 + textOffset;
  const QRectF box(mid.x() - 40, mid.y() - 10, 80, 20);
  p.drawText(box, Qt::AlignCenter, text);
  p.restore();
}

// The wind arrow, pointing right, with its tip at `tip`.
void WindArrow(QPainter& p, QPointF tip, double length) {
  p.save();
  p.setPen(QPen(kWind, 1.5));
  // The shaft stops 3 pixels short, inside the 6 pixel head, so that its thicker end does not
  // blunt the point.
  p.drawLine(tip - QPointF(length, 0), tip - QPointF(3, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(kWind);
  p.drawPolygon(QPolygonF({tip, tip + QPointF(-6, -3.5), tip + QPointF(-6, 3.5)}));
  p.restore();
}

// The roof line of a roof type across the span, from the left eaves to the
// right, as heights over the ground in 0..1 of the wall height scale.
std::vector<QPointF> RoofLine(int roofType) {
  // Every shape starts at x = 0 and ends at x = 1, because CpiCasePicture ends the two outer walls
  // at the first and last points. Unknown types are drawn flat.
  switch (roofType) {
    case 0: return {{0, 0.55}, {0.5, 0.9}, {1, 0.55}};
    case 1: return {{0, 0.85}, {0.5, 0.55}, {1, 0.85}};
    case 2: {
      std::vector<QPointF> arc;
      for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        // 4t(1 - t) is 0 at both eaves and 1 in the middle, so the arc climbs from 0.55 to 0.9 at
        // t = 0.5, as high as the ridge of type 0.
        arc.emplace_back(t, 0.55 + 0.35 * 4 * t * (1 - t));
      }
      return arc;
    }
    case 3: return {{0, 0.55}, {0.3, 0.9}, {0.7, 0.9}, {1, 0.55}};
    case 4: return {{0, 0.5}, {1, 0.9}};
    default: return {{0, 0.6}, {1, 0.6}};
  }
}

}  // namespace

QPixmap ParapetZonesPicture(QSize size) {
  Canvas c(size);
  QPainter& p = c.p;
  const double w = size.width(), h = size.height();
  // Section: the building with its parapet, h above the roof and Hr to the
  // parapet's top.
  const double ground = h * 0.85, roof = h * 0.45, top = h * 0.2, x0 = w * 0.1, x1 = w * 0.24;
  p.drawLine(QPointF(x0 - 4, ground), QPointF(x1 + 12, ground));
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(x0, roof, x1 - x0, ground - roof));
  p.setBrush(kZoneA);
  p.drawRect(QRectF(x1 - 4, top, 4, roof - top));
  Dimension(p, QPointF(x1 + 8, top), QPointF(x1 + 8, roof), "h", QPointF(8, 0));
  Dimension(p, QPointF(x0 - 8, top), QPointF(x0 - 8, ground), "Hr", QPointF(-16, 0));
  // Elevation of the parapet from the corner: zones A, B, C then D.
  const double left = w * 0.34, right = w * 0.97, y0 = h * 0.25, y1 = h * 0.55;
  // The edges are running sums of the zone lengths: 0.3, then 0.3 + 1.7 = 2.0, then 2.0 + 3.7 =
  // 5.7. Of the seven units, 1.3 are left for D.
  const double unit = (right - left) / 7.0;  // A 0.3h, B 1.7h, C 3.7h, D the rest
  const double edges[5] = {left, left + 0.3 * unit, left + 2.0 * unit, left + 5.7 * unit, right};
  const QColor colours[4] = {kZoneA, kZoneB, kZoneC, kZoneD};
  const char* const letters[4] = {"A", "B", "C", "D"};
  QFont bold = p.font();
  bold.setBold(true);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(colours[i]);
    p.drawRect(QRectF(edges[i], y0, edges[i + 1] - edges[i], y1 - y0));
    // Keeps the bold font to the zone letter; the corner text and the dimensions below use the
    // normal one.
    p.save();
    p.setFont(bold);
    p.drawText(QRectF(edges[i], y0, edges[i + 1] - edges[i], y1 - y0), Qt::AlignCenter, letters[i]);
    p.restore();
  }
  p.drawLine(QPointF(left, y0 - 6), QPointF(left, y1 + 6));  // the corner
  p.drawText(QRectF(left - 40, y0 - 22, 80, 14), Qt::AlignCenter, "corner");
  // D has no fixed length and so gets no dimension. The first label sits lower than the others
  // because zone A is narrower than its text: at a width of 400 a unit is 36 pixels and A only
  // 10.8.
  const char* const lengths[3] = {"0.3h", "1.7h", "3.7h"};
  for (int i = 0; i < 3; ++i)
    Dimension(p, QPointF(edges[i], y1 + 10), QPointF(edges[i + 1], y1 + 10), lengths[i], QPointF(0, i == 0 ? 24 : 12));
  return c.Done();
}

QPixmap BuildingPlanPicture(QSize size) {
  Canvas c(size);
  QPainter& p = c.p;
  const double w = size.width(), h = size.height();
  const QRectF plan(w * 0.2, h * 0.08, w * 0.6, h * 0.84);
  p.setPen(QPen(kInk, 3));
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(plan);
  p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DashLine));
  p.drawLine(QPointF(plan.center().x(), plan.top()), QPointF(plan.center().x(), plan.bottom()));
  p.setPen(kNavy);
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(std::max(10, int(h / 10)));
  p.setFont(bold);
  // Follows the letter size, so the numbers stay just inside the walls: a height of 200 gives 20
  // pixel digits and an inset of 24.
  const double inset = bold.pixelSize() * 1.2;
  const QPointF centres[4] = {{plan.left() + inset, plan.center().y()},
                              {plan.center().x(), plan.top() + inset},
                              {plan.right() - inset, plan.center().y()},
                              {plan.center().x(), plan.bottom() - inset}};
  for (int n = 0; n < 4; ++n)
    p.drawText(QRectF(centres[n].x() - 20, centres[n].y() - 12, 40, 24), Qt::AlignCenter, QString::number(n + 1));
  return c.Done();
}

QPixmap CurvedRoofPicture(QSize size) {
  Canvas c(size);
  QPainter& p = c.p;
  const double w = size.width(), h = size.height();
  const double left = w * 0.2, right = w * 0.8, ground = h * 0.78, eaves = h * 0.5, crown = h * 0.18;
  p.drawLine(QPointF(w * 0.05, ground), QPointF(w * 0.95, ground));
  QPainterPath outline;
  outline.moveTo(left, ground);
  outline.lineTo(left, eaves);
  // A quadratic curve passes halfway between its chord and its control point, so the control point
  // lies as far above the crown as the eaves lie below it. With h = 100, eaves 50 and crown 18 it
  // is at -14, and (50 - 14) / 2 = 18.
  outline.quadTo((left + right) / 2, 2 * crown - eaves, right, eaves);
  outline.lineTo(right, ground);
  p.setBrush(QColor(235, 235, 235));
  p.drawPath(outline);
  p.setPen(QPen(kNavy, 1, Qt::DotLine));
  p.drawLine(QPointF(left, eaves), QPointF(right + 16, eaves));
  p.drawLine(QPointF((left + right) / 2, crown), QPointF(right + 16, crown));
  Dimension(p, QPointF(right + 12, eaves), QPointF(right + 12, crown), "r", QPointF(10, 0));
  Dimension(p, QPointF(left - 12, ground), QPointF(left - 12, eaves), "H", QPointF(-10, 0));
  Dimension(p, QPointF(left, ground + 10), QPointF(right, ground + 10), "S", QPointF(0, 12));
  p.setPen(kNavy);
  p.drawText(QRectF(0, 0, w, h * 0.14), Qt::AlignCenter, "0.1 \u2264 r/S \u2264 0.3,  H/S \u2264 0.5");
  return c.Done();
}

QPixmap CpiCasePicture(int roofType, int which, QSize size) {
  Canvas c(size);
  QPainter& p = c.p;
  const double w = size.width(), h = size.height();
  const double left = w * 0.3, right = w * 0.95, ground = h * 0.9, scale = h * 0.85;
  // Maps unit coordinates, y upwards from the ground, to pixels. At 72 x 36 the point (0.5, 0.9)
  // lands at x = 21.6 + 23.4 = 45 and y = 32.4 - 27.54 = 4.86.
  auto at = [&](QPointF q) { return QPointF(left + q.x() * (right - left), ground - q.y() * scale); };
  const auto line = RoofLine(roofType);
  QPolygonF outline;
  outline << at({0, 0});
  for (const QPointF& q : line) outline << at(q);
  outline << at({1, 0});
  // The fill goes first and without a pen, so that roof, ground and walls can each be drawn over
  // it in their own line style.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  p.drawPolygon(outline);
  // Roof and ground solid; the walls solid when impermeable, dashed when
  // permeable.
  p.setPen(QPen(kInk, 1.2));
  for (std::size_t i = 1; i < line.size(); ++i) p.drawLine(at(line[i - 1]), at(line[i]));
  p.drawLine(QPointF(left - 4, ground), QPointF(right + 2, ground));
  const bool permeableEnds = which == 0;
  p.setPen(permeableEnds ? QPen(kWind, 2, Qt::DashLine) : QPen(kInk, 1.2));
  p.drawLine(at({0, 0}), at(line.front()));
  p.drawLine(at({1, 0}), at(line.back()));
  if (which == 1) {
    // The side walls (the one seen here) permeable: openings along it.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    for (int k = 0; k < 3; ++k) {
      const QPointF o = at({0.2 + 0.25 * k, 0.22});
      p.drawRect(QRectF(o.x(), o.y(), (right - left) * 0.1, scale * 0.16));
    }
  } else if (which == 2) {
    // Rooms: internal walls.
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    // The partitions stop at 0.5, the lowest point of any roof line, so they stay inside the
    // outline for every type.
    for (double x : {0.33, 0.66}) p.drawLine(at({x, 0}), at({x, 0.5}));
    p.drawLine(at({0, 0.3}), at({1, 0.3}));
  }
  // The tip stays 5 pixels off the wall and the tail starts 5 pixels from the picture's left edge.
  WindArrow(p, QPointF(left - 5, ground - scale * 0.3), left - 10);
  return c.Done();
}

void SetCpiPresetPictures(const std::array<platform::SSRibbon*, 5>& presets, int roofType) {
  // Buttons 1 and 2 share a picture, just as CpiPresetOf gives them the same pair of values.
  static const int cases[4] = {0, 1, 1, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!presets[i]) continue;
    presets[i]->SetPicture(CpiCasePicture(roofType, cases[i], QSize(72, 36)));
    presets[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
}

}  // namespace windwizard
