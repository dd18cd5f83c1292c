/*
 * Draws an average-level caption, leaving its colour and text size set on the context.
 */
#include "patterns/motion/adlcaption.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

namespace adl {

void drawCaption(platform::DrawContext &g, const QString &text, int x, int y)
{
    g.setColor(platform::gray(13));
    g.setTextSize(30);
    g.drawString(text, x, y);
}

} // namespace adl
