#include "controls/buttonpaint.h"

#include <QPainter>
#include <QPainterPath>

namespace controls {
namespace {
constexpr qreal kArcRadius = 8.0; // arcs 16 wide and 16 high
}

void fillRoundedFace(QPainter &p, const QRectF &r, const QColor &c)
{
    QPainterPath path;
    path.addRoundedRect(r, kArcRadius, kArcRadius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, c);
    p.restore();
}

void outlineRoundedFace(QPainter &p, const QRectF &r, const QColor &c)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    // A ring between the face and the face shrunk by one pixel: the outline
    // stays inside the rectangle and lands on the pixel grid at any ratio.
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRoundedRect(r, kArcRadius, kArcRadius);
    if (r.width() > 2 && r.height() > 2)
        ring.addRoundedRect(r.adjusted(1, 1, -1, -1), kArcRadius - 1, kArcRadius - 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(ring, c);
    p.restore();
}

} // namespace controls
