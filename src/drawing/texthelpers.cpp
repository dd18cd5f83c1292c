/*
 * Small drawing helpers on a DrawContext: text centred by its measured width, text over a
 * one-pixel black shadow with the caller's colour put back afterwards, and an oval outline drawn
 * at four times its size on an off-screen picture, then reduced into its rectangle.
 */
#include "drawing/texthelpers.h"

#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

namespace appGlobals {

void drawCenteredString(platform::DrawContext &g, const QString &s, double x, double y)
{
    const double width = g.stringWidth(s);
    g.drawString(s, x - width / 2, y);
}

void drawTextWithShadow(platform::DrawContext &g, const QString &s, double x, double y)
{
    const QColor keep = g.color();
    g.setColor(platform::rgb(0, 0, 0));
    g.drawString(s, x + 1, y + 1);
    g.setColor(keep);
    g.drawString(s, x, y);
}

void drawSmoothedOval(platform::DrawContext &g, const QColor &ovalColor, const QColor &groundColor,
                      int x, int y, double w, double h)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    QImage picture = platform::newPicture(platform::Trunc(4 * w), platform::Trunc(4 * h), groundColor);
    if (picture.isNull())
        return;
    {
        platform::DrawContext pc(picture);
        pc.setColor(groundColor);
        pc.fillRect(0, 0, picture.width(), picture.height());
        pc.setColor(ovalColor);
        // The pen grows with the picture, so after the fourfold reduction the outline keeps about
        // g's line width.
        pc.setPenSize(4 * g.penWidth(), 4 * g.penHeight());
        pc.drawOval(0, 0, 4 * w, 4 * h);
    }
    g.drawPicture(picture, x, y, w, h, 0, 0, picture.width(), picture.height(), true);
}

} // namespace appGlobals
