#include "patterns/levels/cHorizXrampRanged.h"

#include "drawing/colormath.h"
#include "drawing/ramps.h"
#include "patterns/levels/leveltint.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

using platform::Trunc;

QString cHorizXrampRanged::name(int p) const
{
    QString own;
    switch (p) {
    case 3: own = QStringLiteral("Cross Ramp 0 to 255"); break;
    case 4: own = QStringLiteral("Cross Ramp Shallow 0 to 40"); break;
    case 5: own = QStringLiteral("Cross Ramp Shallow 215 to 255"); break;
    default: break;
    }
    return own + QStringLiteral(" - ") + appGlobals::colorAdjustL255RGBname(Ladjust);
}

void cHorizXrampRanged::draw(platform::DrawContext &g, int lo, int hi, int pixelsPerLevel, double bandFraction,
                             bool rampsOnly)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int W = g.width();
    const int H = g.height();
    const double Wf = g.width();
    const int cx = Trunc(W / 2.0);
    const int cy = Trunc(H / 2.0);

    g.setPenSize(1, 1);
    g.setColor(platform::rgb(0, 0, 0));
    g.fillRect(0, 0, W, H);

    const levels::TintMask tint = levels::TintMask::of(Ladjust);
    const QColor low = tint(lo);
    const QColor high = tint(hi);
    const double B = H * bandFraction;

    if (!rampsOnly) {
        // When B has a fraction the side areas take the ramps' own rows (top
        // truncated, like the upper ramp's; bottom where the lower ramp ends),
        // so that the ramps cover their middle exactly.
        const int upperTop = Trunc(cy - B);
        const int upperHeight = cy - upperTop;
        const int lowerHeight = Trunc(B);
        g.setColor(low);
        g.fillRect(0, upperTop, Wf / 2, upperHeight);
        g.setColor(high);
        g.fillRect(cx, upperTop, Wf / 2, upperHeight);
        g.fillRect(0, cy, Wf / 2, lowerHeight);
        g.setColor(low);
        g.fillRect(cx, cy, Wf / 2, lowerHeight);
    }

    const int R = pixelsPerLevel * (hi - lo + 1);
    const int X0 = Trunc((W - R) / 2.0);
    appGlobals::drawHRamp(g, false, low, high, X0, Trunc(cy - B), R, Trunc(B + 1));
    appGlobals::drawHRamp(g, false, high, low, X0, cy, R, Trunc(B));

    if (!rampsOnly) {
        g.setColor(tint(127));
        g.setPenWidth(1);
        g.drawLine(X0, cy - 10, X0, cy + 10);
        g.drawLine(X0 + R, cy - 10, X0 + R, cy + 10);
    }
}
