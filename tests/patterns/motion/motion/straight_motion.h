#pragma once

// The crawl drawn the plain way, text measured and laid out anew on every
// frame, for comparison with the pattern, which keeps its lines as pictures.

#include "drawing/constants.h"
#include "patterns/motion/cCrawl.h"
#include "platform/color.h"
#include "platform/drawcontext.h"

#include <cmath>

namespace straight {

inline void crawl(platform::DrawContext &g, int ladjust, double t)
{
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    const double sx = W / 1920.0;
    const bool whiteOnBlack = ladjust <= 1;
    g.setColor(platform::gray(whiteOnBlack ? 0 : 255));
    g.fillRect(0, 0, W, H);
    g.setColor(platform::gray(whiteOnBlack ? 255 : 0));
    if (ladjust != 1 && ladjust != 2)
        return;
    const int S = static_cast<int>(150 * sx);
    const int yOff = static_cast<int>(std::sin(2 * appGlobals::pi * t) * (H - S) / 2);
    g.setTextFont(QStringLiteral("Arial"));
    g.setTextSize(40 * sx);
    const int w1 = static_cast<int>(g.stringWidth(cCrawl::kLine1));
    g.setTextSize(30 * sx);
    const int w2 = static_cast<int>(g.stringWidth(cCrawl::kLine2));
    g.setTextSize(40 * sx);
    g.drawString(cCrawl::kLine1, static_cast<int>((W - w1) / 2.0), static_cast<int>((H - 60 * sx) / 2 + yOff));
    g.setTextSize(30 * sx);
    g.drawString(cCrawl::kLine2, static_cast<int>((W - w2) / 2.0),
                 static_cast<int>((H - 60 * sx) / 2 + yOff + 50 * sx));
}

} // namespace straight
