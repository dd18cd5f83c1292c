/*
 * Draws the flash from the ramp fraction alone: the first half of each cycle is black with grey
 * text, the second half grey with black text. Only the bloop depends on state, through
 * priorColor_, so it sounds once per change of fill.
 */
#include "patterns/motion/cFlashBlackWhite.h"

#include "globals/resources.h"
#include "drawing/constants.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/sound.h"

#include <cmath>

using platform::Trunc;

int cFlashBlackWhite::count(double t)
{
    // The next change is at 0.5 in the first half and at 1 in the second. t = 0 gives 5 + 1 = 6,
    // shown as 0; t = 0.1 gives 5; t = 0.4 gives 2.
    const double h = t >= 0.5 ? 1 : 0.5;
    const int n = Trunc(platform::Round(std::abs(h - t) * 10) + 1);
    return n == 6 ? 0 : n;
}

QString cFlashBlackWhite::label(int ladjust, int count)
{
    return QStringLiteral("Flash ") + QString::number(ladjust * 10) + QStringLiteral("% ") + QString::number(count);
}

int cFlashBlackWhite::bouncingBaseline(int W, int H, double t)
{
    const double sx = W / 1920.0;
    // Product first, then halved, then truncated toward zero.
    const int yb = Trunc(std::sin(2 * appGlobals::pi * t) * (0.8 * H) / 2);
    // The bouncing copy swings up to 0.4 H above and below the fixed copy.
    return Trunc((H - 45 * sx) / 2 + yb);
}

int cFlashBlackWhite::fixedBaseline(int W, int H) { return Trunc((H - 45 * (W / 1920.0)) / 2); }

void cFlashBlackWhite::draw(platform::DrawContext &g, double fraction)
{
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    const bool levelHalf = fraction >= 0.5;
    const QColor fill = levelHalf ? colorFromLadjust() : platform::gray(0);
    const QColor text = levelHalf ? platform::gray(0) : colorFromLadjust();
    g.setColor(fill);
    g.fillRect(0, 0, W, H);

    if (fill != priorColor_) {
        // Without its sound the flash still flashes and counts.
        if (const platform::Sound *s = bloop())
            s->play();
        priorColor_ = fill;
    }

    const QString s = label(Ladjust, count(fraction));
    g.setTextFont(QStringLiteral("Arial"));
    g.setColor(text);
    g.setTextSize(30 * (W / 1920.0));
    const int x = Trunc((W - Trunc(g.stringWidth(s))) / 2.0);
    g.drawString(s, x, bouncingBaseline(W, H, fraction));
    g.drawString(s, x, fixedBaseline(W, H));
}
