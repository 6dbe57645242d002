// Painting of the engine's 100 x 100 maps and the drawings over them, shared
// by the roughness analysis window and the position picker.
#pragma once

#include <QColor>
#include <QPainter>

#include "windengine/mapdata.h"
#include "windengine/roughness.h"

namespace windengine {

QColor ToQColor(const MapRgb& rgb);
// Every cell as a square of `scale` pixels, north at the top, in the colour
// of its value (MapValue, MapColour). A scale of 0 paints nothing.
void PaintMap(QPainter& painter, int scale, const KmTile& map, int kind);
// The 10-km grid (thin) and the 100-km square boundaries (thick) for a site
// at (x, y) km in its square, in the painter's pen colour.
void DrawGridLines(QPainter& painter, int scale, int x, int y);

// The analysis drawings, `scale` pixels a cell, the site at the centre.
void DrawSectorLines(QPainter& painter, int scale);
// The white analysis circle with its distance label ("50km", "200km").
void DrawAnalysisCircle(QPainter& painter, int scale, const QString& label);
// Each sector's rings 50 down to 1 in the colour of its mean category.
void DrawProfile(QPainter& painter, int scale, const RingProfile& profile, int siteKmEast, int siteKmNorth);
// The segments of every sector on a logarithmic scale (0.4 km at the
// centre, 200 km at the rim), with the legend and the 1, 10, 100 km rings.
void DrawChanges(QPainter& painter, int scale, const RoughnessState& state);

// Pixel radius of a distance on the changes' logarithmic scale.
int LogRadius(double km, int scale);

}  // namespace windengine
