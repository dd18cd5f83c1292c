#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace controls {

// The buttons' rounded face: corner arcs 16 wide and 16 high, aliased.
void fillRoundedFace(QPainter &p, const QRectF &r, const QColor &c);
// Its outline, one pixel wide, lying inside r.
void outlineRoundedFace(QPainter &p, const QRectF &r, const QColor &c);

} // namespace controls
