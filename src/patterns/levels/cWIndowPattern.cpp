/*
 * Draws a centred grey window on black at the level Ladjust selects, a drifting near-black PLUGE
 * and two captions. level() maps Ladjust to a grey code and a percentage, which both the fill and
 * the captions use. draw() batches the ground and the window, then calls drawBlackPluge() and, at
 * white, overlays three near-white bars. Keys only change Ladjust, which is read on the next
 * frame.
 */
#include "patterns/levels/cWIndowPattern.h"

#include "drawing/barssteps.h"
#include "drawing/textstamps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

namespace {
constexpr int kNearBlackCodes[7] = {0, 1, 3, 6, 9, 12, 24};
constexpr int kPlugeLevels[4] = {1, 3, 6, 9};
constexpr int kNearWhiteLevels[3] = {249, 252, 254};
} // namespace

using platform::Trunc;

// Levels 1 to 7 take fixed near-black codes. Levels from 8 up to just below LadjustMax spread K
// linearly from 15 % upward, so level 8 gives K 15 and code RoundInt(38.25) = 38.
cWIndowPattern::Level cWIndowPattern::level(int ladjust) const
{
    if (ladjust >= 1 && ladjust <= 7) {
        const int code = kNearBlackCodes[ladjust - 1];
        return {code, code / 255.0 * 100};
    }
    if (ladjust == LadjustMax)
        return {255, 100};
    const double k = static_cast<double>(ladjust - 8) / (LadjustMax - 8) * 85 + 15;
    return {platform::RoundInt(k * 255 / 100), k};
}

QString cWIndowPattern::percentCaption(double percent)
{
    const QString number = percent > 10 ? platform::formatMask(percent, QStringLiteral("#"))
                                        : platform::formatMask(percent, QStringLiteral("#.0"));
    return number + QStringLiteral("% Luma");
}

void cWIndowPattern::draw(platform::DrawContext &g, double fraction)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    // Out of range (only possible when set from outside): back to black.
    if (Ladjust > LadjustMax || Ladjust < 1)
        Ladjust = 1;
    const Level lv = level(Ladjust);

    appGlobals::paintDirect(g, [&](platform::DrawContext &c) {
        const double W = c.width();
        const double H = c.height();
        const int Wi = c.width();
        const int Hi = c.height();
        // The PLUGE's patch width is 2 % of the width: 38 on a 1920-wide canvas, where the window
        // is 576 wide and starts at 672.
        const int a = Trunc(Wi * 0.02);
        const int ww = Trunc(W * 0.3);
        const int wh = Trunc(H * 0.3);
        const int left = Trunc((W - ww) / 2);
        const int top = Trunc((H - wh) / 2);

        appGlobals::BarBatch batch;
        batch.fill(0, 0, Wi, Hi, platform::packedGray(0));
        batch.fill(left, top, ww, wh, platform::packedGray(lv.code));
        batch.render(c);

        drawBlackPluge(c, a, fraction);

        c.setTextSize(40);
        c.setColor(platform::gray(25));
        appGlobals::drawStringStamped(c, percentCaption(lv.percent), 50, 100);
        appGlobals::drawStringStamped(c, QString::number(lv.code) + QStringLiteral(" RGB"), 50, 150);

        // Only at full white, three bars 1.5 % of the width wide, spaced a bar's width apart,
        // start 70 % across the window and drift with fraction; they are drawn last so they lie
        // over the window.
        if (lv.code == 255) {
            const int b = Trunc(Wi * 0.015);
            const int x0 = Trunc(left + ww * 0.7 + Trunc(Wi * fraction * 0.007));
            for (int k = 0; k < 3; ++k)
                batch.fill(x0 + 2 * k * b, top, b, wh, platform::packedGray(kNearWhiteLevels[k]));
            batch.render(c);
        }
    });
}

void cWIndowPattern::drawBlackPluge(platform::DrawContext &g, int patchWidth, double fraction)
{
    const int Wi = g.width();
    const int Hi = g.height();
    if (Wi <= 0 || Hi <= 0)
        return;
    // The bars span the middle 70 % of the height: on a 1080-high canvas c = 756 and t = 162, and
    // the labels' baseline (Hi + c) / 2 = 918 sits on the bars' lower edge.
    const int c = Trunc(Hi * 0.7);
    const int t = Trunc((Hi - c) / 2.0);
    const int m = Trunc(Wi * 0.1);
    const int d = Trunc(Wi * fraction * 0.005);

    appGlobals::BarBatch batch;
    for (int k = 0; k < 4; ++k)
        batch.fill(m + d + 2 * k * patchWidth, t, patchWidth, c, platform::packedGray(kPlugeLevels[k]));
    batch.render(g);

    g.setTextSize(24);
    g.setColor(platform::gray(18));
    const int baseline = Trunc((Hi + c) / 2.0);
    for (int k = 0; k < 4; ++k)
        appGlobals::drawStringStamped(g, QString::number(kPlugeLevels[k]), m + d + (2 * k + 0.3) * patchWidth, baseline);
}

bool cWIndowPattern::doKeydown(const QString &key)
{
    if (standardVariantKeys(key))
        return true;
    if (key.size() != 1)
        return false;
    const QChar c = key.at(0);
    if (c == QLatin1Char('`'))
        Ladjust = 1;
    else if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        Ladjust = 2 * (c.unicode() - '0') + 5;
    else if (c == QLatin1Char('0'))
        Ladjust = LadjustMax;
    return false;
}

QString cWIndowPattern::name() const { return QStringLiteral("Window Gray"); }
