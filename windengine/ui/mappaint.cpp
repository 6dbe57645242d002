/*
 * Paints the kilometre map and its overlays with a painter the caller supplies. The drawings share
 * one square, 100 * scale pixels on a side with the site at its centre and north at the top, so
 * that they can be laid over each other. Map, grid and ring profile use a linear scale of one
 * kilometre to scale pixels, while the roughness changes use a logarithmic one. The painter's
 * state is saved and restored around each drawing.
 */
#include "windengine/ui/mappaint.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace windengine {

namespace {

const QColor kGridBlue(128, 128, 255);

QFont LabelFont(bool bold = false) {
  QFont font("Arial");
  font.setPixelSize(16);  // 12 points at 96 dpi
  font.setBold(bold);
  return font;
}

// Qt angles run counter-clockwise from three o'clock in 1/16 degree;
// bearings run clockwise from north.
int QtAngle(double bearing) { return static_cast<int>(std::lround((90.0 - bearing) * 16)); }

// Qt sweeps counter-clockwise, so the slice starts at the later bearing. From -15 to 15 it starts
// at 75 degrees, 1200 sixteenths, and spans 480. A radius of zero or less draws nothing, which
// LogRadius can produce for short distances.
void Pie(QPainter& painter, QPoint centre, int radius, double fromBearing, double toBearing) {
  if (radius <= 0) return;
  const QRect box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  painter.drawPie(box, QtAngle(toBearing), static_cast<int>(std::lround((toBearing - fromBearing) * 16)));
}

}  // namespace

QColor ToQColor(const MapRgb& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

void PaintMap(QPainter& painter, int scale, const KmTile& map, int kind) {
  if (scale <= 0) return;
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col) {
      const int value = MapValue(map[std::size_t(row)][std::size_t(col)], kind);
      // Row 0 is the southernmost and pixels count down from the top, so row 0 lands at 99 *
      // scale.
      painter.fillRect(col * scale, (99 - row) * scale, scale, scale, ToQColor(MapColour(value, kind)));
    }
  painter.restore();
}

void DrawGridLines(QPainter& painter, int scale, int x, int y) {
  int c = 50 - x, d = 50 - y;
  if (c < 0) c += 100;
  if (d < 0) d += 100;
  const int size = 100 * scale;
  painter.save();
  // Only the width is changed; the colour comes from the pen the caller has set.
  QPen pen = painter.pen();
  pen.setWidth(1);
  painter.setPen(pen);
  for (int i = 0; i < 10; ++i) {
    const int across = (100 - d % 10 - 10 * i) * scale;
    const int down = (c % 10 + 10 * i) * scale;
    painter.drawLine(0, across, size, across);
    painter.drawLine(down, 0, down, size);
  }
  pen.setWidth(3);
  painter.setPen(pen);
  painter.drawLine(0, (100 - d) * scale, size, (100 - d) * scale);
  painter.drawLine(c * scale, 0, c * scale, size);
  if (c == 0) painter.drawLine(size, 0, size, size);
  if (d == 0) painter.drawLine(0, size, size, size);
  painter.restore();
}

void DrawSectorLines(QPainter& painter, int scale) {
  const double R = 50.0 * scale;
  const QPointF centre(R, R);
  painter.save();
  painter.setPen(QPen(Qt::white, 1));
  for (int i = 0; i < 12; ++i) {
    const double b = (15 + 30 * i) * M_PI / 180;
    painter.drawLine(centre, QPointF(R + R * std::sin(b), R - R * std::cos(b)));
  }
  painter.restore();
}

void DrawAnalysisCircle(QPainter& painter, int scale, const QString& label) {
  const int size = 100 * scale;
  painter.save();
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRect(-2, -2, size + 4, size + 4));
  painter.setFont(LabelFont());
  // 0.853 is about half plus half of 0.7071, the point where the circle crosses the lower right
  // diagonal. For a size of 400 the label's top left corner is at 341.
  const int at = static_cast<int>(std::lround(0.853 * size));
  painter.drawText(QPoint(at, at + painter.fontMetrics().ascent()), label);
  painter.restore();
}

void DrawProfile(QPainter& painter, int scale, const RingProfile& profile, int siteKmEast, int siteKmNorth) {
  const QPoint centre(50 * scale, 50 * scale);
  painter.save();
  painter.setPen(Qt::NoPen);
  // Slices are painted from the rim inwards, each covering the middle of the one before, so ring r
  // stays visible only between r - 1 and r.
  for (int q = 0; q < 12; ++q)
    for (int r = 50; r >= 1; --r) {
      // Rounds to the nearest category, with halves going to the even one in the default rounding
      // mode: 2.5 gives 2.
      const int category = static_cast<int>(std::nearbyint(profile[std::size_t(q)][std::size_t(r)]));
      painter.setBrush(ToQColor(MapColour(category, 0)));
      Pie(painter, centre, r * scale, 30.0 * q - 15, 30.0 * q + 15);
    }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(kGridBlue);
  DrawGridLines(painter, scale, siteKmEast, siteKmNorth);
  painter.restore();
}

// Maps 0.4 km to the centre and 500 times that, 200 km, to the rim. At scale 4, 1 km lies at 29
// pixels, 10 km at 104 and 100 km at 178. Below 0.4 km the result is negative, and km must be
// above zero for the logarithm.
int LogRadius(double km, int scale) {
  const double R = 50.0 * scale;
  return static_cast<int>(std::lround((std::log(km) - std::log(0.4)) * R / std::log(500.0)));
}

void DrawChanges(QPainter& painter, int scale, const RoughnessState& state) {
  const int size = 100 * scale;
  const QPoint centre(50 * scale, 50 * scale);
  painter.save();
  painter.fillRect(0, 0, size, size, QApplication::palette().color(QPalette::Button));
  // The legend: categories 0 to 4 along the top edge, numbered.
  painter.setFont(LabelFont(true));
  for (int c = 0; c <= 4; ++c) {
    const QRect box(c * 5 * scale, 0, 5 * scale, 5 * scale);
    painter.fillRect(box, ToQColor(MapColour(c, 0)));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::number(c));
  }
  painter.setPen(Qt::NoPen);
  // Goes from entry ChangeCount down to 0, one more than the count. The distances must rise with
  // the index, so that each nearer slice is painted over the farther one.
  for (int q = 0; q < 12; ++q)
    for (int j = state.ChangeCount[std::size_t(q)]; j >= 0; --j) {
      painter.setBrush(ToQColor(MapColour(state.ChangeCats[std::size_t(q)][std::size_t(j)], 0)));
      Pie(painter, centre, LogRadius(state.ChangeDists[std::size_t(q)][std::size_t(j)], scale), 30.0 * q - 15,
          30.0 * q + 15);
    }
  painter.setBrush(Qt::NoBrush);
  DrawSectorLines(painter, scale);
  painter.setPen(QPen(Qt::white, 1));
  painter.setFont(LabelFont());
  // Distance rings on the same logarithmic scale, drawn last so that the slices do not cover them.
  for (int km : {1, 10, 100}) {
    const int r = LogRadius(km, scale);
    painter.drawEllipse(centre, r, r);
    const QString label = QString::number(km) + "km";
    const int w = painter.fontMetrics().horizontalAdvance(label);
    painter.drawText(QPoint(centre.x() - w / 2, centre.y() + r), label);
  }
  painter.restore();
}

}  // namespace windengine
