#include "patterns/levels/cHorizXrampRanged.h"

#include "drawing/colormath.h"
#include "drawing/barssteps.h"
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
    const int cx = Trunc(W / 2.0);
    const int cy = Trunc(H / 2.0);

    const levels::TintMask tint = levels::TintMask::of(Ladjust);
    const QColor low = tint(lo);
    const QColor high = tint(hi);
    const double B = H * bandFraction;

    // One batch, so that on a picture every row is written once: the black
    // ground, the side areas, the two ramps and the end ticks.
    appGlobals::BarBatch batch;
    batch.fill(0, 0, W, H, platform::packedRgb(0, 0, 0));
    if (!rampsOnly) {
        // When B has a fraction the side areas take the ramps' own rows (top
        // truncated, like the upper ramp's; bottom where the lower ramp ends),
        // so that the ramps cover their middle exactly. A half of an odd
        // width ends on the middle column, which the right half covers.
        const int upperTop = Trunc(cy - B);
        const int upperHeight = cy - upperTop;
        const int lowerHeight = Trunc(B);
        batch.fill(0, upperTop, cx, upperHeight, low);
        batch.fill(cx, upperTop, W - cx, upperHeight, high);
        batch.fill(0, cy, cx, lowerHeight, high);
        batch.fill(cx, cy, W - cx, lowerHeight, low);
    }

    const int R = pixelsPerLevel * (hi - lo + 1);
    const int X0 = Trunc((W - R) / 2.0);
    batch.ramp(X0, Trunc(cy - B), R, Trunc(B + 1), low, high);
    batch.ramp(X0, cy, R, Trunc(B), high, low);

    if (!rampsOnly) {
        // One-pixel vertical lines from cy - 10 to cy + 10.
        const QColor tick = tint(127);
        batch.fill(X0, cy - 10, 1, 21, tick);
        batch.fill(X0 + R, cy - 10, 1, 21, tick);
    }
    batch.render(g);
    g.setPenSize(1, 1);
    g.setColor(rampsOnly ? platform::rgb(0, 0, 0) : tint(127));
}
