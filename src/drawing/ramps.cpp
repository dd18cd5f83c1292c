#include "drawing/ramps.h"

#include "drawing/barssteps.h"
#include "platform/drawcontext.h"

namespace appGlobals {

void drawHRamp(platform::DrawContext &g, bool dither, const QColor &fromColor, const QColor &toColor,
               int x, int y, int w, int h)
{
    (void)dither;
    if (g.width() <= 0 || g.height() <= 0 || w <= 0 || h <= 0)
        return;
    // On a direct picture one row, clipped to it, is copied into every row;
    // elsewhere the ramp is drawn as a picture of its own size. The context
    // keeps its colour and pen.
    const QColor colour = g.color();
    const double penWidth = g.penWidth(), penHeight = g.penHeight();
    BarBatch batch;
    batch.ramp(x, y, w, h, fromColor, toColor);
    batch.render(g);
    g.setColor(colour);
    g.setPenSize(penWidth, penHeight);
}

} // namespace appGlobals
