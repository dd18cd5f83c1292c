/*
 * Fills the canvas with grey at the given level, then writes the class name and the details on it
 * in black or white, whichever contrasts.
 */
#include "app/patternplaceholder.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

namespace placeholder {

void drawPattern(platform::DrawContext &g, int level, const QString &className, const QString &details)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    g.setColor(platform::gray(level));
    g.fillRect(0, 0, w, h);
    g.setColor(level < 128 ? platform::gray(255) : platform::gray(0));
    g.setTextSize(40);
    g.setBold(true);
    // With a height of 1080, the name's y is 520 and the details' y is 570.
    g.drawString(className, 60, h / 2.0 - 20);
    g.setBold(false);
    g.setTextSize(24);
    g.drawString(details, 60, h / 2.0 + 30);
}

} // namespace placeholder
