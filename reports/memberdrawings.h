// Section drawings of the eaves beam report, drawn in
// millimetres at their own size.
#pragma once

#include <QPainter>

namespace reports {

// Shared pieces of the section drawings, in millimetres.
// A filled arrow head at `tip`, pointing away from `from`.
void Arrow(QPainter& p, QPointF tip, QPointF from);
// A dimension line between a and b with arrow heads at both ends.
void Dimension(QPainter& p, QPointF a, QPointF b);
// A dimension letter centred on `centre`, 3 mm high, in a box `width` wide.
void Letter(QPainter& p, const QString& text, QPointF centre, double width = 12);

// Eaves beam with its sloping top flange, D, T, L1 and L2: 49.0 x 63.5 mm;
// `depth280` marks the 280 mm section.
void DrawEavesBeam(QPainter& p, bool depth280);

}  // namespace reports
