#include "drawing/pluge.h"

#include "drawing/barssteps.h"
#include "drawing/textstamps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <QString>

namespace appGlobals {

void drawBlackMiniPluge(platform::DrawContext &g, int patchWidth, bool blackStrip, double fraction)
{
    using platform::Trunc;
    const int Wi = g.width();
    const int Hi = g.height();
    if (Wi <= 0 || Hi <= 0)
        return;
    static constexpr int kLevels[4] = {1, 3, 6, 9};
    const int l = Trunc(Wi * 0.02);
    const int d = Trunc(Wi * fraction * 0.005);
    const int s = Trunc(Hi * 0.1);
    const int t = Trunc((Hi - s) / 2.0);

    BarBatch batch;
    if (blackStrip)
        batch.fill(0, t, l + 8 * patchWidth + d, s, platform::packedGray(0));
    for (int k = 0; k < 4; ++k)
        batch.fill(l + d + 2 * k * patchWidth, t, patchWidth, s, platform::packedGray(kLevels[k]));
    batch.render(g);

    g.setTextSize(18);
    g.setColor(platform::gray(18));
    const int baseline = Trunc((s + Hi) / 2.0);
    for (int k = 0; k < 4; ++k)
        drawStringStamped(g, QString::number(kLevels[k]), l + d + (2 * k + 0.3) * patchWidth, baseline);
}

} // namespace appGlobals
