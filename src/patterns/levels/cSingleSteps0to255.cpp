/*
 * Draws eight rows of 33 single-code steps on a black ground, tinted by Ladjust. Row k runs from
 * 32(k − 1) to 32k, left to right on odd rows and right to left on even rows. Each row therefore
 * starts at the level where the previous row ended. Both ends of every row border untinted black.
 */
#include "patterns/levels/cSingleSteps0to255.h"

#include "drawing/barssteps.h"
#include "drawing/colormath.h"
#include "patterns/levels/leveltint.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

using platform::Trunc;

void cSingleSteps0to255::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    appGlobals::paintDirect(g, [&](platform::DrawContext &c) {
        const int W = c.width();
        const int H = c.height();
        const levels::TintMask tint = levels::TintMask::of(Ladjust);
        const QColor edge = appGlobals::grayModColor(0);

        appGlobals::BarBatch batch;
        batch.fill(0, 0, W, H, platform::packedGray(0));
        for (int k = 1; k <= 8; ++k) {
            // The bottom row's 256 becomes 255 in the colour factory.
            const QColor low = tint(32 * (k - 1));
            const QColor high = tint(32 * k);
            // Row k starts at (k − 1)·H/8 and is one pixel taller, so truncation leaves no gap; at
            // H = 1080, rows start every 135 pixels and are 136 high.
            const int top = Trunc((H / 8.0) * (k - 1));
            const int height = Trunc(H / 8.0 + 1);
            if (k % 2 == 1)
                batch.hSteps(33, edge, low, high, edge, 0, top, W, height);
            else
                batch.hSteps(33, edge, high, low, edge, 0, top, W, height);
        }
        c.setPenSize(1, 1);
        batch.render(c);
    });
}

QString cSingleSteps0to255::name() const
{
    return QStringLiteral("Single Steps 0 to 255 - ") + appGlobals::colorAdjustL255RGBname(Ladjust);
}
