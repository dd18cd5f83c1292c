/*
 * Draws four near-black bars of codes 1, 3, 6 and 9 across the canvas's vertical middle,
 * optionally on a black strip, each labelled with its code. Layout gives both the drawing and
 * blackMiniPlugeStrip the same geometry.
 */
#include "drawing/pluge.h"

#include "drawing/barssteps.h"
#include "drawing/textstamps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <QString>

namespace appGlobals {

namespace {
// l is the margin, d the drift, s the bar height and t its top. Example: w 1000, h 600, fraction 1
// and patchWidth 20 give bars at 25, 65, 105 and 145, and a strip 185 wide.
struct Layout
{
    int l, d, s, t;
    Layout(int w, int h, double fraction)
        : l(platform::Trunc(w * 0.02)), d(platform::Trunc(w * fraction * 0.005)), s(platform::Trunc(h * 0.1)),
          t(platform::Trunc((h - s) / 2.0))
    {
    }
    QRect strip(int patchWidth) const { return QRect(0, t, l + 8 * patchWidth + d, s); }
};
} // namespace

QRect blackMiniPlugeStrip(int w, int h, int patchWidth, double fraction)
{
    return Layout(w, h, fraction).strip(patchWidth);
}

void drawBlackMiniPluge(platform::DrawContext &g, int patchWidth, bool blackStrip, double fraction)
{
    using platform::Trunc;
    const int Wi = g.width();
    const int Hi = g.height();
    if (Wi <= 0 || Hi <= 0)
        return;
    static constexpr int kLevels[4] = {1, 3, 6, 9};
    const Layout layout(Wi, Hi, fraction);
    const int l = layout.l, d = layout.d, s = layout.s, t = layout.t;

    BarBatch batch;
    if (blackStrip) {
        const QRect strip = layout.strip(patchWidth);
        batch.fill(strip.x(), strip.y(), strip.width(), strip.height(), platform::packedGray(0));
    }
    for (int k = 0; k < 4; ++k)
        batch.fill(l + d + 2 * k * patchWidth, t, patchWidth, s, platform::packedGray(kLevels[k]));
    batch.render(g);

    g.setTextSize(18);
    g.setColor(platform::gray(18));
    // (s + Hi) / 2 equals t + s, the bars' bottom edge: 330 for Hi 600 and s 60.
    const int baseline = Trunc((s + Hi) / 2.0);
    for (int k = 0; k < 4; ++k)
        drawStringStamped(g, QString::number(kLevels[k]), l + d + (2 * k + 0.3) * patchWidth, baseline);
}

} // namespace appGlobals
