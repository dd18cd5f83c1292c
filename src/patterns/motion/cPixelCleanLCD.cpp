/*
 * Flips the whole canvas between black and the level grey at each draw, choosing against
 * priorColor_, the fill the previous draw stored.
 */
#include "patterns/motion/cPixelCleanLCD.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

void cPixelCleanLCD::draw(platform::DrawContext &g, double)
{
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    const QColor level = colorFromLadjust();
    const QColor fill = priorColor_ == level ? platform::gray(0) : level;
    g.setColor(fill);
    g.fillRect(0, 0, W, H);
    priorColor_ = fill;
}
