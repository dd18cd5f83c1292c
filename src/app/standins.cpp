/*
 * Draws a 24 by 24 yellow outline, pen 2, centred on point (x, y) of an 11 by 11 grid spread over
 * the context.
 */
#include "app/standins.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

namespace vornJVCcomms {

void drawZoneRect(platform::DrawContext &g, int x, int y)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const double cx = g.width() * (x + 0.5) / 11.0;
    const double cy = g.height() * (y + 0.5) / 11.0;
    g.setColor(platform::rgb(255, 255, 0));
    g.setPenSize(2, 2);
    g.drawRect(cx - 12, cy - 12, 24, 24);
}

} // namespace vornJVCcomms
