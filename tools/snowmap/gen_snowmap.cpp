// Draws data/snowmap.png, the snow load map the viewer window shows: the
// United Kingdom and Ireland on the national grid with 100 km squares,
// principal towns and isopleths of basic snow load.
//
//   gen_snowmap <folder holding uk_coast.txt and uk_border.txt> <output.png>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "coastline.h"
#include "osgrid.h"

namespace {

using snowmap::Box;
using snowmap::Chain;
using snowmap::CloseAlongBox;
using snowmap::GridPoint;
using snowmap::JoinSegments;
using snowmap::LonLat;
using snowmap::ReadSegments;
using snowmap::ToNationalGrid;

// ---------------------------------------------------------------------------
// Page layout: 0.8 pixel to the kilometre, grid easting -225 km at the left
// of the frame and northing 1310 km at its top.

constexpr int kWidth = 820;
constexpr int kHeight = 1109;
constexpr double kScale = 0.8;  // pixels per km
constexpr double kLeftKm = -225;
constexpr double kTopKm = 1310;
const QRectF kFrame(4, 4, kWidth - 8, kHeight - 8);

QPointF ToPixel(double eKm, double nKm) {
  return {kFrame.left() + (eKm - kLeftKm) * kScale, kFrame.top() + (kTopKm - nKm) * kScale};
}
QPointF ToPixel(const GridPoint& g) { return ToPixel(g.e / 1000, g.n / 1000); }
QPointF LatLonPixel(double lat, double lon) { return ToPixel(ToNationalGrid(lat, lon)); }

// ---------------------------------------------------------------------------
// The snow load field.
//
// An approximation made up for this picture only, not a copy of any
// published map, and the program never reads values back from it: the load
// rises steadily to the north, more towards the east coast, with extra over
// the main upland blocks. Tuned so that Cornwall and west Devon sit just
// under 0.3 kN/m², London and the Midlands 0.4-0.5, northern England
// 0.5-0.7, eastern and northern Scotland 0.7-1.0. Easting and northing in km.

double SmoothStep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Hill(double e, double n, double e0, double n0, double se, double sn, double height) {
  const double de = (e - e0) / se, dn = (n - n0) / sn;
  return height * std::exp(-0.5 * (de * de + dn * dn));
}

double SnowLoad(double e, double n) {
  // Rising to the north, and towards the east coast, more so in the north.
  double s = 0.27 + 0.50 * (1 - std::exp(-n / 1000));
  s += (0.10 + 0.16 * SmoothStep(n / 900)) * SmoothStep((e - 150) / 450);
  s += Hill(e, n, 300, 790, 65, 45, 0.32);    // Grampians and Cairngorms
  s += Hill(e, n, 330, 900, 130, 170, 0.10);  // north-east Scotland
  s += Hill(e, n, 220, 870, 50, 60, 0.08);    // northern Highlands
  s += Hill(e, n, 290, 620, 60, 40, 0.07);    // Southern Uplands
  s += Hill(e, n, 400, 480, 25, 90, 0.08);    // Pennines
  s += Hill(e, n, 330, 510, 22, 22, 0.05);    // Lake District
  s += Hill(e, n, 270, 340, 25, 35, 0.05);    // Snowdonia
  s += Hill(e, n, 180, 60, 110, 90, -0.05);   // mild south-west peninsula
  return s;
}

const std::vector<double> kLevels = {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

QColor LevelColour(std::size_t i) {
  static const QColor colours[] = {QColor(0x2f, 0x6f, 0xc8), QColor(0x12, 0x93, 0x8a), QColor(0x3a, 0x9a, 0x32),
                                   QColor(0x9a, 0x94, 0x00), QColor(0xd9, 0x86, 0x00), QColor(0xd4, 0x4a, 0x14),
                                   QColor(0xb8, 0x15, 0x50), QColor(0x66, 0x1a, 0x93)};
  return colours[i];
}

QPolygonF ToPixels(const Chain& chain) {
  QPolygonF poly;
  poly.reserve(qsizetype(chain.size()));
  for (const auto& p : chain) poly << LatLonPixel(p.lat, p.lon);
  return poly;
}

// Points put in along each long side, so that a side drawn through the sea
// follows its parallel or meridian instead of cutting across the curve.
Chain Densified(const Chain& corners) {
  Chain out;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const LonLat a = corners[i], b = corners[i + 1];
    const int steps = std::max(1, int(std::ceil(std::max(std::abs(b.lon - a.lon), std::abs(b.lat - a.lat)) / 0.25)));
    for (int k = 0; k < steps; ++k)
      out.push_back({a.lon + (b.lon - a.lon) * k / steps, a.lat + (b.lat - a.lat) * k / steps});
  }
  out.push_back(corners.back());
  return out;
}

// ---------------------------------------------------------------------------
// Isopleths by marching squares over a 2 km grid, joined into lines.

constexpr double kCellKm = 2.0;

std::vector<QPolygonF> Isopleths(double level) {
  const int cols = int((kFrame.width() / kScale) / kCellKm) + 2;
  const int rows = int((kFrame.height() / kScale) / kCellKm) + 2;
  auto e = [&](int i) { return kLeftKm + i * kCellKm; };
  auto n = [&](int j) { return kTopKm - j * kCellKm; };
  std::vector<double> v(std::size_t((cols + 1) * (rows + 1)));
  auto at = [&](int i, int j) -> double& { return v[std::size_t(j * (cols + 1) + i)]; };
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) at(i, j) = SnowLoad(e(i), n(j)) - level;

  // Crossing points are named by their cell edge: horizontal edges even,
  // vertical edges odd.
  auto hKey = [&](int i, int j) { return qint64(j * (cols + 1) + i) * 2; };
  auto vKey = [&](int i, int j) { return qint64(j * (cols + 1) + i) * 2 + 1; };
  QHash<qint64, QPointF> where;
  auto cross = [&](qint64 key, double e0, double n0, double e1, double n1, double v0, double v1) {
    if (!where.contains(key)) {
      const double t = v0 / (v0 - v1);
      where.insert(key, ToPixel(e0 + t * (e1 - e0), n0 + t * (n1 - n0)));
    }
    return key;
  };
  std::vector<std::pair<qint64, qint64>> segments;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      const double a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      const int index = (a > 0) | (b > 0) << 1 | (c > 0) << 2 | (d > 0) << 3;
      if (index == 0 || index == 15) continue;
      const qint64 top = cross(hKey(i, j), e(i), n(j), e(i + 1), n(j), a, b);
      const qint64 right = cross(vKey(i + 1, j), e(i + 1), n(j), e(i + 1), n(j + 1), b, c);
      const qint64 bottom = cross(hKey(i, j + 1), e(i), n(j + 1), e(i + 1), n(j + 1), d, c);
      const qint64 left = cross(vKey(i, j), e(i), n(j), e(i), n(j + 1), a, d);
      const bool centreHigh = (a + b + c + d) > 0;
      switch (index) {
        case 1: case 14: segments.push_back({left, top}); break;
        case 2: case 13: segments.push_back({top, right}); break;
        case 3: case 12: segments.push_back({left, right}); break;
        case 4: case 11: segments.push_back({right, bottom}); break;
        case 6: case 9: segments.push_back({top, bottom}); break;
        case 7: case 8: segments.push_back({left, bottom}); break;
        case 5:
          if (centreHigh) segments.push_back({left, bottom}), segments.push_back({top, right});
          else segments.push_back({left, top}), segments.push_back({right, bottom});
          break;
        case 10:
          if (centreHigh) segments.push_back({left, top}), segments.push_back({right, bottom});
          else segments.push_back({left, bottom}), segments.push_back({top, right});
          break;
      }
    }
  }
  // Unused crossing points are harmless; only joined ones are drawn.
  QHash<qint64, std::vector<std::size_t>> touching;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    touching[segments[s].first].push_back(s);
    touching[segments[s].second].push_back(s);
  }
  std::vector<bool> used(segments.size(), false);
  std::vector<QPolygonF> lines;
  auto extend = [&](std::vector<qint64>& keys) {
    while (true) {
      bool grown = false;
      for (std::size_t s : touching[keys.back()]) {
        if (used[s]) continue;
        used[s] = true;
        keys.push_back(segments[s].first == keys.back() ? segments[s].second : segments[s].first);
        grown = true;
        break;
      }
      if (!grown) return;
    }
  };
  for (std::size_t s = 0; s < segments.size(); ++s) {
    if (used[s]) continue;
    used[s] = true;
    std::vector<qint64> forward = {segments[s].first, segments[s].second};
    extend(forward);
    std::vector<qint64> backward = {segments[s].first};
    extend(backward);
    QPolygonF line;
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) line << where.value(*it);
    for (std::size_t k = 1; k < forward.size(); ++k) line << where.value(forward[k]);
    lines.push_back(line);
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Towns, and where each name sits beside its dot.

enum Side { Right, Left, Above, Below };

struct Town {
  const char* name;
  double lat, lon;
  Side side;
};

const Town kTowns[] = {
    {"London", 51.507, -0.128, Right},       {"Birmingham", 52.486, -1.890, Left},
    {"Manchester", 53.481, -2.242, Below},    {"Leeds", 53.800, -1.549, Right},
    {"Newcastle", 54.978, -1.618, Right},    {"Glasgow", 55.864, -4.252, Left},
    {"Edinburgh", 55.953, -3.189, Right},    {"Aberdeen", 57.150, -2.094, Right},
    {"Inverness", 57.478, -4.224, Left},     {"Dundee", 56.462, -2.971, Right},
    {"Fort William", 56.819, -5.105, Left},  {"Wick", 58.439, -3.093, Right},
    {"Kirkwall", 58.981, -2.960, Right},     {"Lerwick", 60.155, -1.145, Right},
    {"Stornoway", 58.209, -6.387, Right},     {"Oban", 56.415, -5.472, Left},
    {"Dumfries", 55.070, -3.605, Below},     {"Carlisle", 54.893, -2.936, Right},
    {"York", 53.960, -1.082, Above},         {"Hull", 53.745, -0.336, Right},
    {"Sheffield", 53.381, -1.470, Right},    {"Liverpool", 53.408, -2.992, Left},
    {"Nottingham", 52.954, -1.158, Left},   {"Lincoln", 53.230, -0.540, Below},
    {"Norwich", 52.630, 1.297, Above},       {"Cambridge", 52.205, 0.122, Left},
    {"Ipswich", 52.059, 1.155, Right},       {"Oxford", 51.752, -1.258, Left},
    {"Cardiff", 51.482, -3.179, Left},       {"Swansea", 51.622, -3.944, Left},
    {"Aberystwyth", 52.415, -4.083, Left},   {"Shrewsbury", 52.708, -2.754, Left},
    {"Bristol", 51.455, -2.588, Right},      {"Plymouth", 50.375, -4.143, Below},
    {"Exeter", 50.718, -3.534, Right},       {"Southampton", 50.910, -1.404, Below},
    {"Brighton", 50.823, -0.137, Below},     {"Dover", 51.128, 1.313, Right},
    {"Middlesbrough", 54.574, -1.235, Right},{"Belfast", 54.597, -5.930, Right},
    {"Londonderry", 54.997, -7.309, Left},   {"Dublin", 53.350, -6.260, Left},
    {"Cork", 51.898, -8.475, Left},          {"Galway", 53.271, -9.057, Left},
    {"Limerick", 52.668, -8.630, Left},      {"Sligo", 54.277, -8.476, Left},
    {"Waterford", 52.259, -7.110, Right},
};

// ---------------------------------------------------------------------------
// Drawing.

const QColor kSea(0xe3, 0xef, 0xf8);
const QColor kLand(0xfb, 0xf8, 0xee);
const QColor kOtherLand(0xea, 0xea, 0xe6);
const QColor kCoast(0x4a, 0x5c, 0x70);
const QColor kGrid(0x9d, 0xa9, 0xb6);
const QColor kInk(0x20, 0x28, 0x33);

QFont Font(double pixels, bool bold = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(int(std::lround(pixels)));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Text with a pale outline so it reads over lines and coast.
void HaloText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font, const QColor& colour) {
  QPainterPath path;
  path.addText(baseline, font, text);
  p.save();
  p.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
  p.restore();
}

// The zone whose land is the Republic of Ireland: the land border, closed
// through the sea around the west of the island.
QPolygonF RepublicZone(const std::vector<Chain>& borderPieces) {
  std::vector<Chain> border = JoinSegments(borderPieces);
  auto longest = std::max_element(border.begin(), border.end(),
                                   [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
  Chain chain = *longest;
  if (chain.front().lat < chain.back().lat) std::reverse(chain.begin(), chain.end());  // Foyle first
  const Chain sea = Densified({chain.back(), {-6.10, 54.03}, {-5.80, 53.90}, {-5.80, 50.80}, {-16, 50.80},
                               {-16, 55.50}, {-6.85, 55.50}, {-6.90, 55.215}, {-6.962, 55.201}, chain.front()});
  chain.insert(chain.end(), sea.begin() + 1, sea.end() - 1);
  return ToPixels(chain);
}

// The zone of the continent and the Channel Islands, cut off by a line
// through the Channel and the North Sea.
QPolygonF ContinentZone() {
  return ToPixels(Densified({{-16, 49.75}, {-5, 49.75}, {-2, 49.80}, {0, 50.20}, {1.5, 51.03}, {2.5, 51.60},
                             {3.3, 52.50}, {3.3, 53.50}, {4, 54}, {4, 62.5}, {12, 62.5}, {12, 46}, {-16, 46},
                             {-16, 49.75}}));
}

// Northern Ireland and the sea around it, short of Kintyre.
QPolygonF NorthernIrelandZone() {
  return ToPixels(Densified({{-8.5, 53.9}, {-5.3, 53.9}, {-5.3, 55.0}, {-6.0, 55.35}, {-8.5, 55.35}, {-8.5, 53.9}}));
}

// The Faroes, whose southern tip reaches into the frame.
QPolygonF FaroeZone() { return ToPixels(Densified({{-16, 61.2}, {-4, 61.2}, {-4, 63}, {-16, 63}, {-16, 61.2}})); }

struct Placed {
  std::vector<QRectF> rects;
  bool Free(const QRectF& r) const {
    if (!kFrame.adjusted(2, 2, -2, -2).contains(r)) return false;
    return std::none_of(rects.begin(), rects.end(), [&](const QRectF& o) { return o.intersects(r); });
  }
};

// Reduces the picture to a 256-colour palette: the most used colours, every
// other pixel mapped to its nearest. Flat map colours keep the file small.
QImage ToPalette(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x] | 0xff000000u];
  }
  std::vector<std::pair<int, QRgb>> byUse;
  for (const auto& [rgb, n] : counts) byUse.push_back({n, rgb});
  std::sort(byUse.begin(), byUse.end(), std::greater<>());
  QList<QRgb> table;
  for (std::size_t i = 0; i < byUse.size() && table.size() < 256; ++i) table << byUse[i].second;
  return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application, but no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_snowmap <coast data folder> <output.png>\n");
    return 2;
  }
  const QString dataDir = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);

  const std::vector<Chain> shores =
      CloseAlongBox(JoinSegments(ReadSegments((dataDir + "/uk_coast.txt").toStdString())), snowmap::kDumpBox);
  const std::vector<Chain> borderPieces = ReadSegments((dataDir + "/uk_border.txt").toStdString());

  QPainterPath land;
  land.setFillRule(Qt::OddEvenFill);
  std::vector<QPolygonF> coastLines;
  for (const Chain& c : shores) {
    QPolygonF poly = ToPixels(c);
    if (!poly.boundingRect().intersects(kFrame)) continue;
    land.addPolygon(poly);
    coastLines.push_back(std::move(poly));
  }
  QPainterPath frame;
  frame.addRect(kFrame);
  QPainterPath republic, continent, faroes;
  republic.addPolygon(RepublicZone(borderPieces));
  continent.addPolygon(ContinentZone());
  faroes.addPolygon(FaroeZone());
  const QPainterPath ukZone = frame.subtracted(republic).subtracted(continent).subtracted(faroes);

  // UK land as a mask, for placing labels on land: Great Britain white,
  // Northern Ireland grey.
  QImage ukMask(kWidth, kHeight, QImage::Format_Grayscale8);
  ukMask.fill(0);
  {
    QPainterPath ni;
    ni.addPolygon(NorthernIrelandZone());
    QPainter m(&ukMask);
    m.setClipPath(ukZone);
    m.fillPath(land, QColor(128, 128, 128));
    m.setClipPath(ukZone.subtracted(ni));
    m.fillPath(land, Qt::white);
  }
  auto maskAt = [&](const QPointF& p) {
    const QPoint q = p.toPoint();
    return ukMask.rect().contains(q) ? qGray(ukMask.pixel(q)) : 0;
  };
  auto onUkLand = [&](const QPointF& p) { return maskAt(p) > 64; };
  auto onGbLand = [&](const QPointF& p) { return maskAt(p) > 192; };

  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // Sea and land.
  p.fillRect(kFrame, kSea);
  p.setClipRect(kFrame);
  p.fillPath(land, kOtherLand);
  p.setClipPath(ukZone);
  p.fillPath(land, kLand);
  p.setClipRect(kFrame);

  const QRectF panel(kFrame.left() + 12, kFrame.top() + 12, 232, 292);

  // National grid: 100 km lines over the whole frame, letters in the squares
  // that hold land of Great Britain (Ireland has its own grid).
  p.setPen(QPen(kGrid, 0.8));
  for (int e = -200; e <= 700; e += 100) p.drawLine(ToPixel(e, kTopKm), ToPixel(e, kTopKm - 2000));
  for (int n = 0; n <= 1300; n += 100) p.drawLine(ToPixel(kLeftKm, n), ToPixel(kLeftKm + 2000, n));
  const QFont squareFont = Font(20, true);
  p.setFont(squareFont);
  p.setPen(QColor(0xc4, 0xcc, 0xd6));
  for (int e = 0; e < 700; e += 100) {
    for (int n = 0; n < 1300; n += 100) {
      bool british = false;
      for (int s = 0; s < 50 && !british; ++s)
        for (int t = 0; t < 50 && !british; ++t)
          british = onGbLand(ToPixel(e + 1 + 2 * s, n + 1 + 2 * t));
      if (!british) continue;
      const QRectF square(ToPixel(e, n + 100), ToPixel(e + 100, n));
      if (square.adjusted(0, 0, -60, -50).intersects(panel)) continue;
      p.drawText(square.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                 QString::fromStdString(snowmap::SquareLetters(e * 1000.0, n * 1000.0)));
    }
  }

  // Isopleths, on British land only.
  std::vector<std::vector<QPolygonF>> isopleths;
  for (double level : kLevels) isopleths.push_back(Isopleths(level));
  p.save();
  p.setClipPath(ukZone);
  p.setClipPath(land, Qt::IntersectClip);
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    p.setPen(QPen(LevelColour(i), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& line : isopleths[i]) p.drawPolyline(line);
  }
  p.restore();

  // Coast and the land border.
  p.setPen(QPen(kCoast, 0.7));
  p.setBrush(Qt::NoBrush);
  for (const QPolygonF& c : coastLines) p.drawPolygon(c);
  p.setPen(QPen(QColor(0x6a, 0x6a, 0x6a), 1.0, Qt::DashLine));
  for (const Chain& b : JoinSegments(borderPieces)) p.drawPolyline(ToPixels(b));

  Placed placed;

  // Title and legend, out in the Atlantic.
  p.setPen(QPen(kGrid, 0.8));
  p.setBrush(QColor(255, 255, 255, 235));
  p.drawRect(panel);
  placed.rects.push_back(panel);
  double y = panel.top() + 24;
  const double x = panel.left() + 12;
  p.setPen(kInk);
  p.setFont(Font(15, true));
  p.drawText(QPointF(x, y), "Basic snow load map");
  y += 18;
  p.setFont(Font(12));
  p.drawText(QPointF(x, y), "(approximate)");
  y += 16;
  p.setFont(Font(10.5));
  p.setPen(QColor(0x55, 0x5f, 0x6b));
  p.drawText(QPointF(x, y), "UK and Ireland on the OS national grid");
  y += 24;
  p.setPen(kInk);
  p.setFont(Font(12, true));
  p.drawText(QPointF(x, y), QString::fromUtf8("Basic snow load (kN/m\u00b2)"));
  y += 8;
  p.setFont(Font(11.5));
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    y += 18;
    p.setPen(QPen(LevelColour(i), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x + 2, y - 4), QPointF(x + 38, y - 4));
    p.setPen(kInk);
    p.drawText(QPointF(x + 48, y), QString::number(kLevels[i], 'f', 1));
  }
  y += 26;
  p.setFont(Font(10.5));
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(x + 20, y - 4), 3, 3);
  p.drawText(QPointF(x + 48, y), "Principal town");
  y += 18;
  p.setFont(Font(11, true));
  p.setPen(QColor(0xa8, 0xb2, 0xbe));
  p.drawText(QPointF(x + 8, y), "SU");
  p.setFont(Font(10.5));
  p.setPen(kInk);
  p.drawText(QPointF(x + 48, y), "100 km grid square");

  // Scale bar and notes in the bottom corner, over France.
  {
    const QRectF notes(kFrame.right() - 12 - 276, kFrame.bottom() - 12 - 66, 276, 66);
    const QPointF origin(notes.left() + 10, notes.top() + 10);
    const double km = 100 * kScale;
    p.setPen(QPen(kGrid, 0.8));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(notes);
    placed.rects.push_back(notes);
    for (int k = 0; k < 2; ++k) {
      p.setPen(QPen(kInk, 0.8));
      p.setBrush(k % 2 ? Qt::white : kInk);
      p.drawRect(QRectF(origin.x() + k * km, origin.y(), km, 5));
    }
    p.setFont(Font(10));
    p.setPen(kInk);
    for (int k = 0; k <= 2; ++k) {
      const QString t = k == 2 ? "200 km" : QString::number(k * 100);
      p.drawText(QPointF(origin.x() + k * km - (k == 0 ? 0 : k == 2 ? 14 : 9), origin.y() + 18), t);
    }
    p.setFont(Font(9.5));
    p.setPen(QColor(0x55, 0x5f, 0x6b));
    p.drawText(QPointF(origin.x(), origin.y() + 34), "Isopleths drawn as an approximation; a guide only.");
    p.drawText(QPointF(origin.x(), origin.y() + 47), "Coastline: GSHHG 2.3.7 (LGPL)");
  }

  // Towns: dot and name, names kept clear of each other.
  const QFont townFont = Font(11);
  const QFontMetricsF tm(townFont);
  struct TownLabel {
    QPointF dot;
    QPointF baseline;
    QString name;
  };
  std::vector<TownLabel> towns;
  for (const Town& t : kTowns) {
    const QPointF dot = LatLonPixel(t.lat, t.lon);
    const QString name = QString::fromUtf8(t.name);
    const double w = tm.horizontalAdvance(name), h = tm.ascent();
    QPointF base;
    switch (t.side) {
      case Right: base = {dot.x() + 6, dot.y() + h / 2 - 1}; break;
      case Left: base = {dot.x() - 6 - w, dot.y() + h / 2 - 1}; break;
      case Above: base = {dot.x() - w / 2, dot.y() - 6}; break;
      case Below: base = {dot.x() - w / 2, dot.y() + 5 + h}; break;
    }
    const QRectF box(base.x() - 1, base.y() - h - 1, w + 2, h + tm.descent() + 2);
    if (!placed.Free(box)) std::fprintf(stderr, "town label overlaps: %s\n", t.name);
    placed.rects.push_back(box);
    placed.rects.push_back(QRectF(dot.x() - 4, dot.y() - 4, 8, 8));
    towns.push_back({dot, base, name});
  }

  // Isopleth values along the lines, on British land, spaced out.
  const QFont valueFont = Font(10.5, true);
  const QFontMetricsF vm(valueFont);
  struct ValueLabel {
    QRectF box;
    QString text;
    QColor colour;
  };
  std::vector<ValueLabel> values;
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    const QString text = QString::number(kLevels[i], 'f', 1);
    const QSizeF size(vm.horizontalAdvance(text) + 6, vm.height() + 1);
    std::vector<QPointF> mine;
    for (const QPolygonF& line : isopleths[i]) {
      double run = 0;
      for (qsizetype k = 1; k < line.size(); ++k) {
        run += QLineF(line[k - 1], line[k]).length();
        if (run < 60) continue;
        const QPointF at = line[k];
        const QRectF box(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        const bool onLand = onUkLand(box.topLeft()) && onUkLand(box.topRight()) && onUkLand(box.bottomLeft()) &&
                            onUkLand(box.bottomRight()) && onUkLand(at);
        const bool spaced = std::none_of(mine.begin(), mine.end(),
                                         [&](const QPointF& o) { return QLineF(o, at).length() < 150; });
        if (!onLand || !spaced || !placed.Free(box.adjusted(-2, -2, 2, 2))) continue;
        placed.rects.push_back(box);
        mine.push_back(at);
        values.push_back({box, text, LevelColour(i)});
        run = 0;
      }
    }
  }
  p.setFont(valueFont);
  for (const ValueLabel& v : values) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawRoundedRect(v.box, 3, 3);
    p.setPen(v.colour);
    p.drawText(v.box, Qt::AlignCenter, v.text);
  }

  for (const TownLabel& t : towns) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(t.dot, 2.6, 2.6);
    HaloText(p, t.baseline, t.name, townFont, kInk);
  }

  // Frame.
  p.setClipping(false);
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(kFrame);
  p.end();

  const QImage out = ToPalette(image);
  if (!out.save(output, "PNG", 9)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", qPrintable(output), out.width(), out.height());
  return 0;
}
