#include "snow/ui/snowdiagrams.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cmath>
#include <utility>

namespace snow {

namespace {

const QColor kInk(25, 25, 25);
const QColor kDimInk(60, 60, 60);
const QColor kSnowFill(222, 236, 250);
const QColor kSnowHatch(135, 170, 210);
const QColor kSnowEdge(60, 100, 150);

constexpr double kFigureW = 480, kFigureH = 320;

// Pen, font and the few marks every figure is built from.
class Sketch {
 public:
  explicit Sketch(QPixmap& pm) : p_(&pm) {
    p_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    p_.setFont(font);
  }

  // Roof, walls and other parts of the building.
  void Line(const QPolygonF& pts, double width = 2.0, Qt::PenStyle style = Qt::SolidLine) {
    p_.setPen(QPen(kInk, width, style, Qt::FlatCap, Qt::MiterJoin));
    p_.drawPolyline(pts);
  }

  // A body of snow: filled, hatched and outlined. Drawn before the roof so
  // the roof line stays on top.
  void Snow(const QPolygonF& outline) {
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    p_.fillPath(path, kSnowFill);
    p_.save();
    p_.setClipPath(path);
    p_.setPen(QPen(kSnowHatch, 0.8));
    const QRectF box = path.boundingRect();
    for (double x = box.left() - box.height(); x < box.right(); x += 7)
      p_.drawLine(QPointF(x, box.top()), QPointF(x + box.height(), box.bottom()));
    p_.restore();
    p_.setPen(QPen(kSnowEdge, 1.4));
    p_.drawPath(path);
  }

  void Ground(double x0, double x1, double y) {
    p_.setPen(QPen(kInk, 1.2));
    p_.drawLine(QPointF(x0, y), QPointF(x1, y));
    for (double x = x0 + 4; x < x1; x += 9) p_.drawLine(QPointF(x, y), QPointF(x - 5, y + 5));
  }

  // Horizontal dimension of a to b, its line at height y.
  void DimH(QPointF a, QPointF b, double y, const QString& text) {
    Dim(a, b, QPointF(a.x(), y), QPointF(b.x(), y), text);
  }
  // Vertical dimension of a to b, its line at x.
  void DimV(QPointF a, QPointF b, double x, const QString& text) {
    Dim(a, b, QPointF(x, a.y()), QPointF(x, b.y()), text);
  }

  // Angle at v from the horizontal arm `fromDeg` to `toDeg` (degrees, counter-
  // clockwise as seen).
  void Angle(QPointF v, double fromDeg, double toDeg, double r, const QString& text) {
    p_.setPen(QPen(kDimInk, 1, Qt::DashLine));
    p_.drawLine(v, v + Direction(fromDeg) * (r + 12));
    p_.setPen(QPen(kDimInk, 1));
    p_.drawArc(QRectF(v.x() - r, v.y() - r, 2 * r, 2 * r), qRound(fromDeg * 16), qRound((toDeg - fromDeg) * 16));
    Text(v + Direction((fromDeg + toDeg) / 2) * (r + 9), text);
  }

  // Text placed by `align` around `at`; boxed text blanks what lies under it.
  void Text(QPointF at, const QString& text, Qt::Alignment align = Qt::AlignCenter, bool boxed = false) {
    const QFontMetricsF fm(p_.font());
    QRectF r(0, 0, fm.horizontalAdvance(text), fm.height());
    if (align & Qt::AlignLeft) r.moveLeft(at.x());
    else if (align & Qt::AlignRight) r.moveRight(at.x());
    else r.moveLeft(at.x() - r.width() / 2);
    if (align & Qt::AlignTop) r.moveTop(at.y());
    else if (align & Qt::AlignBottom) r.moveBottom(at.y());
    else r.moveTop(at.y() - r.height() / 2);
    if (boxed) p_.fillRect(r.adjusted(-2, 0, 2, 0), Qt::white);
    p_.setPen(kInk);
    p_.drawText(r, Qt::AlignCenter, text);
  }

 private:
  static QPointF Direction(double deg) { return {std::cos(qDegreesToRadians(deg)), -std::sin(qDegreesToRadians(deg))}; }

  // Extension lines from the measured points a, b to the ends of the
  // dimension line da-db, then the line, its arrows and the symbol.
  // A dimension too short for its symbol has its arrows outside and the
  // symbol beside it.
  void Dim(QPointF a, QPointF b, QPointF da, QPointF db, const QString& text) {
    Extension(a, da);
    Extension(b, db);
    const QLineF line(da, db);
    const bool vertical = std::abs(line.dy()) > std::abs(line.dx());
    const QFontMetricsF fm(p_.font());
    const QPointF mid = (da + db) / 2;
    p_.setPen(QPen(kDimInk, 1));
    if (line.length() >= (vertical ? fm.height() : fm.horizontalAdvance(text)) + 20) {
      p_.drawLine(da, db);
      Arrow(da, db);
      Arrow(db, da);
      Text(mid, text, Qt::AlignCenter, true);
      return;
    }
    const QPointF u = (db - da) / line.length() * 12;
    p_.drawLine(da - u, db + u);
    Arrow(da, da - u);
    Arrow(db, db + u);
    if (vertical) Text(mid + QPointF(4, 0), text, Qt::AlignLeft | Qt::AlignVCenter, true);
    else Text(mid - QPointF(0, 3), text, Qt::AlignHCenter | Qt::AlignBottom, true);
  }

  void Extension(QPointF from, QPointF to) {
    const QLineF l(from, to);
    if (l.length() < 5) return;
    const QPointF u = (to - from) / l.length();
    p_.setPen(QPen(kDimInk, 1));
    p_.drawLine(from + u * 3, to + u * 4);
  }

  // Arrowhead at tip, its body towards `toward`.
  void Arrow(QPointF tip, QPointF toward) {
    const QLineF l(tip, toward);
    if (l.length() < 1) return;
    const QPointF u = (toward - tip) / l.length(), n(-u.y(), u.x());
    p_.setPen(Qt::NoPen);
    p_.setBrush(kDimInk);
    p_.drawPolygon(QPolygonF{tip, tip + u * 8 + n * 2.6, tip + u * 8 - n * 2.6});
    p_.setBrush(Qt::NoBrush);
  }

  QPainter p_;
};

// The y of the straight roof line a-b at x.
double RoofY(QPointF a, QPointF b, double x) { return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()); }
// The pitch of the roof line a-b, degrees.
double Pitch(QPointF a, QPointF b) {
  return qRadiansToDegrees(std::atan(std::abs(b.y() - a.y()) / std::abs(b.x() - a.x())));
}

QString Mu(int n) { return QStringLiteral("\u03bc%1").arg(n); }
const QString kAlpha = QStringLiteral("\u03b1");
const QString kBeta = QStringLiteral("\u03b2");

// Valleys of a multi-span roof: the drift fills the valley up to the line
// between the two ridges, so h is the depth at the valley.
void Valleys(Sketch& s) {
  const QPointF r1(70, 95), v(270, 195), r2(410, 75);
  const QPointF top(v.x(), RoofY(r1, r2, v.x()));
  s.Snow({r1, v, r2});
  s.Line({{20, 2 * r1.y() - RoofY(r1, v, 20)}, r1, v, r2, {460, 2 * r2.y() - RoofY(r2, v, 460)}});
  s.DimV(v, top, v.x(), QStringLiteral("h"));
  s.Angle(v, 180, 180 - Pitch(r1, v), 62, kAlpha);
  s.Angle(v, 0, Pitch(v, r2), 46, kBeta);
  s.DimH(r1, v, 245, QStringLiteral("b1 = ls1"));
  s.DimH(v, r2, 245, QStringLiteral("b2 = ls2"));
  s.DimH(r1, r2, 280, QStringLiteral("b3"));
}

// The higher building on the left, the step of height ho1 and a lower roof
// that starts at the foot of the step; the drift's first point is its peak
// at the step, its second the far end of ls1.
constexpr double kStepX = 175, kUpperY = 85, kStepGround = 295;
void StepDown(Sketch& s, const QPolygonF& lowerRoof, const QPolygonF& drift) {
  const QPointF left(30, kUpperY), top(kStepX, kUpperY), foot = lowerRoof.first(), eaves = lowerRoof.last();
  s.Snow(drift);
  s.Line({{left.x(), kStepGround}, left, top, {kStepX, kStepGround}});
  s.Line(QPolygonF(lowerRoof) << QPointF(eaves.x(), kStepGround));
  s.Ground(20, 465, kStepGround);
  s.DimH(left, top, 55, QStringLiteral("b1"));
  s.DimH(top, drift[1], 55, QStringLiteral("ls1"));
  s.DimV(foot, top, kStepX - 28, QStringLiteral("ho1"));
  s.DimH(foot, eaves, 262, QStringLiteral("b2"));
  s.Text(drift[0] + QPointF(6, -3), Mu(1), Qt::AlignLeft | Qt::AlignBottom);
}

void StepToValleys(Sketch& s) {
  const QPointF foot(kStepX, 195), r1(245, 165), v(315, 195), r2(385, 165), eaves(455, 195);
  const QPointF end(355, RoofY(v, r2, 355));
  StepDown(s, {foot, r1, v, r2, eaves}, {{kStepX, 110}, end, v, r1, foot});
  s.DimH(r1, r2, 228, QStringLiteral("b3"));
  s.Angle(eaves, 180, 180 - Pitch(r2, eaves), 40, kAlpha);
}

void StepToPitched(Sketch& s) {
  const QPointF foot(kStepX, 205), ridge(315, 150), eaves(455, 205);
  const QPointF end(300, RoofY(foot, ridge, 300));
  StepDown(s, {foot, ridge, eaves}, {{kStepX, 115}, end, foot});
  s.Text({245, 205}, Mu(5));
  s.Text({385, 205}, Mu(4));
  s.Angle(ridge, 0, -Pitch(ridge, eaves), 44, kAlpha);
}

void StepToFlat(Sketch& s) {
  const QPointF foot(kStepX, 205), eaves(455, 205);
  StepDown(s, {foot, eaves}, {{kStepX, 120}, {335, 205}, foot});
}

// A flat roof from `left` to a parapet of height ho1 at its right edge,
// the drift behind the parapet reaching back to `end`.
void BehindParapet(Sketch& s, double left, double inner, double roof, double top, double end, double ground,
                   double dimY) {
  const double outer = inner + 12;
  s.Snow({{inner, top + 10}, {end, roof}, {inner, roof}});
  s.Line({{left, ground}, {left, roof}, {inner, roof}, {inner, top}, {outer, top}, {outer, ground}});
  s.Ground(left - 12, outer + 20, ground);
  s.DimV({outer, roof}, {outer, top}, outer + 22, QStringLiteral("ho1"));
  s.DimH({end, roof}, {inner, top}, dimY + 30, QStringLiteral("ls1"));
  s.DimH({left, roof}, {inner, top}, dimY, QStringLiteral("b1"));
}

void ParapetFlat(Sketch& s) { BehindParapet(s, 60, 400, 175, 115, 210, 295, 62); }

// Gable end of a two-span roof whose parapet stands ho1 above the valley,
// and the section along the valley with the drift behind the parapet.
void ParapetGable(Sketch& s) {
  const double eaves = 205, ridge = 168, top = 140, ground = 292;
  s.Line({{30, ground}, {30, top}, {210, top}, {210, ground}});
  s.Line({{30, eaves}, {75, ridge}, {120, eaves}, {165, ridge}, {210, eaves}}, 1.2, Qt::DashLine);
  s.Ground(20, 220, ground);
  s.DimV({120, eaves}, {120, top}, 120, QStringLiteral("ho1"));
  s.Text({120, 310}, QStringLiteral("Gable end"));
  BehindParapet(s, 250, 428, eaves, top, 300, ground, 80);
  s.Text({345, 310}, QStringLiteral("Along the valley"));
}

// Pitched roof with parapets at the eaves; the drift lies on slope b1.
void ParapetEaves(Sketch& s) {
  const QPointF g1(67, 200), ridge(250, 125), g2(433, 200);
  const double top = 150, ground = 295;
  const QPointF end(g1.x() + 95, RoofY(g1, ridge, g1.x() + 95));
  s.Snow({{g1.x(), 156}, end, g1});
  s.Line({{55, ground}, {55, top}, {g1.x(), top}, g1, ridge, g2, {g2.x(), top}, {445, top}, {445, ground}});
  s.Ground(40, 460, ground);
  s.DimV({55, g1.y()}, {55, top}, 28, QStringLiteral("ho1"));
  s.DimH({g1.x(), top}, end, 110, QStringLiteral("ls1"));
  s.DimH(g1, ridge, 245, QStringLiteral("b1"));
  s.DimH(ridge, g2, 245, QStringLiteral("b2"));
}

// Intersecting roofs: the plan with the drift either side of the valley,
// and a section across the valley.
void Intersecting(Sketch& s) {
  const double x0 = 45, x1 = 300, y0 = 20, ridgeY = 70, eavesY = 180, wingL = 115, wingR = 275, wingRidge = 195;
  const double wingEnd = 300, ls1 = 55, ls2 = 50;
  auto valleyY = [&](double x) { return eavesY - (x - wingL); };
  const QPointF corner(wingL, eavesY), meet(wingRidge, valleyY(wingRidge));
  s.Snow({corner, {wingL, eavesY - ls1}, {wingL + eavesY - ls1 - ridgeY, ridgeY}, {wingRidge, ridgeY},
          {wingRidge, valleyY(wingRidge - ls2)}, {wingL + ls2, eavesY}});
  s.Line({corner, {x0, eavesY}, {x0, y0}, {x1, y0}, {x1, eavesY}, {wingR, eavesY}, {wingR, wingEnd},
          {wingL, wingEnd}, corner});
  s.Line({{x0, ridgeY}, {x1, ridgeY}}, 1);
  s.Line({corner, meet, {wingR, eavesY}}, 1.2);
  s.Line({meet, {wingRidge, wingEnd}}, 1.2);
  s.DimV({x0, ridgeY}, {x0, eavesY}, 25, QStringLiteral("b1"));
  s.DimH({wingL, 270}, {wingRidge, 270}, 270, QStringLiteral("b2"));
  s.DimV({wingL + 8, valleyY(wingL + 8)}, {wingL + 8, valleyY(wingL + 8) - ls1}, wingL + 8, QStringLiteral("ls1"));
  const double y = eavesY - 22;
  s.DimH({wingL + 22, y}, {wingL + 22 + ls2, y}, y, QStringLiteral("ls2"));
  s.Text({170, 312}, QStringLiteral("Plan"));

  const double pitch = 35, tanA = std::tan(qDegreesToRadians(pitch)), run1 = 70, run2 = 58;
  const QPointF v(398, 205), l(v.x() - run1, v.y() - run1 * tanA), r(v.x() + run2, v.y() - run2 * tanA);
  const QPointF peak(v.x(), v.y() - tanA * run1 * run2 / (run1 + run2));
  s.Snow({l, peak, r, v});
  s.Line({l + (l - v) * 0.12, v, r + (r - v) * 0.15});
  s.DimV(v, peak, v.x(), QStringLiteral("h"));
  s.Angle(v, 180, 180 - pitch, 34, kAlpha);
  s.Angle(v, 0, pitch, 34, kAlpha);
  s.DimH(l, v, 250, QStringLiteral("ls1"));
  s.DimH(v, r, 250, QStringLiteral("ls2"));
  s.Text({v.x(), 312}, QStringLiteral("Section"));
}

// An obstruction standing on the roof line foot1-foot2 up to `top`, with
// ho1 and ho2 marked inside it and a drift against each face; ls1 and ls2
// dimensioned at height lsY.
void Obstruction(Sketch& s, const QPolygonF& building, QPointF foot1, QPointF foot2, double top, double ls1,
                 double ls2, double lsY) {
  const QPointF end1(foot1.x() - ls1, RoofY(foot1, foot2, foot1.x() - ls1));
  const QPointF end2(foot2.x() + ls2, RoofY(foot1, foot2, foot2.x() + ls2));
  const QPointF top1(foot1.x(), top), top2(foot2.x(), top);
  s.Snow({{foot1.x(), top + 0.4 * (foot1.y() - top)}, end1, foot1});
  s.Snow({{foot2.x(), top + 0.4 * (foot2.y() - top)}, end2, foot2});
  s.Line(building);
  s.Line({foot1, top1, top2, foot2});
  for (const auto& [x, name] : {std::pair{foot1.x() + 14, "ho1"}, std::pair{foot2.x() - 14, "ho2"}})
    s.DimV({x, RoofY(foot1, foot2, x)}, {x, top}, x, QString::fromLatin1(name));
  const bool above = lsY < top;
  s.DimH(end1, above ? top1 : foot1, lsY, QStringLiteral("ls1"));
  s.DimH(above ? top2 : foot2, end2, lsY, QStringLiteral("ls2"));
}

void ObstructionFlat(Sketch& s) {
  const QPointF edge1(30, 190), foot1(205, 190), foot2(295, 190), edge2(450, 190);
  Obstruction(s, {{edge1.x(), 295}, edge1, edge2, {edge2.x(), 295}}, foot1, foot2, 70, 100, 80, 222);
  s.Ground(20, 460, 295);
  s.DimH(edge1, foot1, 256, QStringLiteral("b1"));
  s.DimH(foot2, edge2, 256, QStringLiteral("b2"));
}

// The obstruction on the slope below the ridge: side 1 faces up the slope.
void ObstructionPitched(Sketch& s) {
  const QPointF eaves1(25, 215), ridge(165, 130), eaves2(455, 215);
  const QPointF foot1(270, RoofY(ridge, eaves2, 270)), foot2(345, RoofY(ridge, eaves2, 345));
  const double top = 80;
  Obstruction(s, {{eaves1.x(), 300}, eaves1, ridge, eaves2, {eaves2.x(), 300}}, foot1, foot2, top, 80, 75, 58);
  s.Ground(15, 465, 300);
  s.DimH(ridge, {foot1.x(), top}, 32, QStringLiteral("b1"));
  s.DimH({foot2.x(), top}, eaves2, 32, QStringLiteral("b2"));
}

// A door canopy: the section shows its projection b1 and the wall ho1
// above it, the elevation its width b2.
void Canopy(Sketch& s) {
  const double wall = 70, canopy = 195, tip = 220, ground = 295, end = 180;
  const QPointF roofA(25, 42), roofB(wall + 16, 63);
  const double eaves = RoofY(roofA, roofB, wall);
  s.Snow({{wall, 125}, {end, canopy}, {wall, canopy}});
  s.Line({{wall, ground}, {wall, eaves}});
  s.Line({roofA, roofB});
  s.Line({{wall, canopy}, {tip, canopy}, {tip, canopy + 6}, {wall, canopy + 6}});
  s.Ground(20, 240, ground);
  s.DimV({wall, canopy}, {wall, eaves}, 40, QStringLiteral("ho1"));
  s.DimH({wall, 125}, {end, canopy}, 105, QStringLiteral("ls1"));
  s.DimH({wall, canopy + 6}, {tip, canopy + 6}, 228, QStringLiteral("b1"));
  s.Text({140, 312}, QStringLiteral("Section"));

  const double left = 310, right = 420;
  s.Snow({{left, 125}, {right, 125}, {right, canopy}, {left, canopy}});
  s.Line({{275, eaves}, {465, eaves}}, 1.2);
  s.Line({{left, canopy}, {right, canopy}, {right, canopy + 6}, {left, canopy + 6}, {left, canopy}});
  s.Line({{345, ground}, {345, 215}, {385, 215}, {385, ground}});
  s.Ground(270, 470, ground);
  s.DimH({left, 125}, {right, 125}, 100, QStringLiteral("b2"));
  s.Text({365, 312}, QStringLiteral("Elevation"));
}

// A purlin run over four rafters with the drift deepest at the gable.
void Bays(Sketch& s) {
  const double roof = 88, supports[] = {40, 227, 413, 600}, dEnd = 520;
  s.Snow({{supports[0], 30}, {dEnd, roof}, {supports[0], roof}});
  s.Line({{20, roof}, {620, roof}}, 2.5);
  for (double x : supports) s.Line({{x - 5, roof + 2}, {x - 5, roof + 22}, {x + 5, roof + 22}, {x + 5, roof + 2}}, 1.5);
  s.DimH({supports[0], 30}, {dEnd, roof}, 14, QStringLiteral("ls"));
  const char* names[] = {"Bay 1 (End Bay)", "Bay 2", "Bay 3"};
  for (int i = 0; i < 3; ++i)
    s.Text({(supports[i] + supports[i + 1]) / 2, 130}, QString::fromLatin1(names[i]));
}

QPixmap Draw(double w, double h, void (*figure)(Sketch&)) {
  QPixmap pm(static_cast<int>(w), static_cast<int>(h));
  pm.fill(Qt::white);
  Sketch s(pm);
  figure(s);
  return pm;
}

}  // namespace

const SnowDiagramStore& frmSnowDiagrams() {
  static const SnowDiagramStore store = [] {
    SnowDiagramStore s;
    s.imgFig5 = Draw(kFigureW, kFigureH, Valleys);
    s.imgFig6a = Draw(kFigureW, kFigureH, StepToValleys);
    s.imgFig7 = Draw(kFigureW, kFigureH, StepToPitched);
    s.imgFig6de = Draw(kFigureW, kFigureH, StepToFlat);
    s.imgFig6f = Draw(kFigureW, kFigureH, ParapetFlat);
    s.imgFig6g = Draw(kFigureW, kFigureH, ParapetGable);
    s.imgFig6h = Draw(kFigureW, kFigureH, ParapetEaves);
    s.imgFig8 = Draw(kFigureW, kFigureH, Intersecting);
    s.imgFig9a = Draw(kFigureW, kFigureH, ObstructionFlat);
    s.imgFig9b = Draw(kFigureW, kFigureH, ObstructionPitched);
    s.imgFig9c = Draw(kFigureW, kFigureH, Canopy);
    s.imgBays = Draw(640, 150, Bays);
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
