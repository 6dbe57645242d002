#include "windresults/windpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "windwizard/windbuilding.h"

namespace windresults {

namespace {

const QColor kNavy(0, 0, 128);


// A point of the building: along its length l, across its span s, height z.
struct P3 {
  double l, s, z;
};
struct Face {
  std::vector<P3> corners;
  QColor fill;
};

// The oblique view: the span recedes up and to the right at half scale, so
// the long wall at s = 0 faces the reader and the end at l = L shows beside
// it. Faces are listed from the back to the front and painted in that order.
std::vector<Face> BuildingFaces(int roofType) {
  constexpr double L = 100, S = 40, h = 18, H = 28;
  const QColor wall(235, 235, 235), roof(200, 220, 240), roofBack(170, 195, 225), end(215, 215, 215);
  std::vector<Face> faces;
  // The gable (end) outline across the span, from s = 0 to s = S.
  std::vector<std::pair<double, double>> profile;
  switch (roofType) {
    case 0: profile = {{0, h}, {S / 2, H}, {S, h}}; break;
    case 1: profile = {{0, H}, {S / 2, h}, {S, H}}; break;
    case 2:
      for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        profile.emplace_back(S * t, h + (H - h) * 4 * t * (1 - t));
      }
      break;
    case 4: profile = {{0, h}, {S, H}}; break;
    case 5: profile = {{0, h}, {S, h}}; break;
    default: break;
  }
  if (roofType == 3) {
    const double r0 = S / 2, r1 = L - S / 2;
    faces.push_back({{{0, S, h}, {L, S, h}, {r1, S / 2, H}, {r0, S / 2, H}}, roofBack});
    faces.push_back({{{0, 0, h}, {0, S, h}, {r0, S / 2, H}}, roofBack});
    faces.push_back({{{0, 0, h}, {L, 0, h}, {r1, S / 2, H}, {r0, S / 2, H}}, roof});
    faces.push_back({{{0, 0, 0}, {L, 0, 0}, {L, 0, h}, {0, 0, h}}, wall});
    faces.push_back({{{L, 0, 0}, {L, S, 0}, {L, S, h}, {L, 0, h}}, end});
    faces.push_back({{{L, 0, h}, {L, S, h}, {r1, S / 2, H}}, roof});
    return faces;
  }
  if (profile.empty()) return faces;
  // Roof strips, the farthest first.
  for (std::size_t i = profile.size() - 1; i >= 1; --i) {
    const auto [s0, z0] = profile[i - 1];
    const auto [s1, z1] = profile[i];
    const bool facingBack = z1 < z0;  // slopes down away from the reader
    faces.push_back({{{0, s0, z0}, {L, s0, z0}, {L, s1, z1}, {0, s1, z1}}, facingBack ? roofBack : roof});
  }
  faces.push_back({{{0, 0, 0}, {L, 0, 0}, {L, 0, profile.front().second}, {0, 0, profile.front().second}}, wall});
  Face gable{{{L, 0, 0}, {L, S, 0}}, end};
  for (auto it = profile.rbegin(); it != profile.rend(); ++it) gable.corners.push_back({L, it->first, it->second});
  faces.push_back(gable);
  return faces;
}

void DrawBuilding(QPainter& p, int roofType) {
  constexpr double x0 = 12, ground = 52;
  const double c = 0.5 * std::cos(M_PI / 6), k = 0.5 * std::sin(M_PI / 6);
  auto at = [&](const P3& q) { return QPointF(x0 + q.l + c * q.s, ground - q.z - k * q.s); };
  QPen pen(kNavy);
  pen.setWidthF(0.6);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  for (const Face& f : BuildingFaces(roofType)) {
    QPolygonF polygon;
    for (const P3& q : f.corners) polygon << at(q);
    p.setBrush(f.fill);
    p.drawPolygon(polygon);
  }
  QFont font("Arial");
  font.setPointSizeF(platform::PicturePointSize(p, 9.0));
  p.setFont(font);
  p.setPen(kNavy);
  p.drawText(QRectF(140, 0, kRoofPictureWidthMm - 140, kRoofPictureHeightMm), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(windwizard::RoofTypeName(roofType)));
}

void DrawArrow(QPainter& p, int face) {
  // Drawn pointing right along a 10.3 x 4 mm box, then turned.
  p.save();
  switch (face) {
    case 2:  // down
      p.translate(kArrowShortMm, 0);
      p.rotate(90);
      break;
    case 3:  // left
      p.translate(kArrowLongMm, kArrowShortMm);
      p.rotate(180);
      break;
    case 4:  // up
      p.translate(0, kArrowLongMm);
      p.rotate(-90);
      break;
    default: break;
  }
  QPen pen(kNavy);
  pen.setWidthF(0.5);
  p.setPen(pen);
  p.drawLine(QPointF(0.3, 2), QPointF(7.0, 2));
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  p.drawPolygon(QPolygonF({QPointF(6.3, 0.4), QPointF(10.2, 2), QPointF(6.3, 3.6)}));
  p.restore();
}

}  // namespace

platform::PictureRef DrawingPicture(const platform::Drawing& drawing, double widthMm, double heightMm) {
  auto copy = std::make_shared<const platform::Drawing>(drawing);
  return platform::VectorPicture(widthMm, heightMm, [copy, widthMm, heightMm](QPainter& p) {
    platform::RenderDrawing(p, *copy, QRectF(0, 0, widthMm, heightMm), platform::DrawScaleMode::Stretch);
  });
}

platform::PictureRef PlanPicture(const platform::Drawing& plan, double sideMm) {
  auto copy = std::make_shared<const platform::Drawing>(plan);
  return platform::VectorPicture(sideMm, sideMm, [copy, sideMm](QPainter& p) {
    // The plan's walls, dimensions and texts lie within 500 units of its
    // centre lines (of 2000); beyond that its corners hold only background.
    const double arm = sideMm * 0.25;
    QPainterPath across, along;
    across.addRect(QRectF(0, arm, sideMm, sideMm - 2 * arm));
    along.addRect(QRectF(arm, 0, sideMm - 2 * arm, sideMm));
    p.save();
    p.setClipPath(across.united(along));
    platform::RenderDrawing(p, *copy, QRectF(0, 0, sideMm, sideMm), platform::DrawScaleMode::Stretch);
    p.restore();
  });
}

platform::PictureRef RoofTypePicture(int roofType) {
  return platform::VectorPicture(kRoofPictureWidthMm, kRoofPictureHeightMm, [roofType](QPainter& p) {
    if (roofType >= 0 && roofType <= 5) DrawBuilding(p, roofType);
  });
}

platform::PictureRef WindArrowPicture(int face) {
  const bool vertical = face == 2 || face == 4;
  return platform::VectorPicture(vertical ? kArrowShortMm : kArrowLongMm, vertical ? kArrowLongMm : kArrowShortMm,
                [face](QPainter& p) { DrawArrow(p, face); });
}

}  // namespace windresults
