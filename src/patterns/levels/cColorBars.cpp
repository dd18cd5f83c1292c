/*
 * Draws the colour-bar chart at one of four levels. The picture has a black ground with grey
 * nested borders, a diamond and a cross, and two rows of seven bars, the second reversed and a
 * third as tall. A white strip runs along their top, and a white box holds near-black and
 * near-white patches. When flashing, blinking patches appear inside the top bars. Geometry is
 * rebuilt from the context size on every draw. On a picture the ground is cached per size and the
 * bars are composited over it in one pass; otherwise both are drawn straight into the context.
 */
#include "patterns/levels/cColorBars.h"

#include "drawing/barssteps.h"
#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "platform/pixelkernels.h"
#include "drawing/textstamps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cstring>

using namespace appGlobals;
using platform::Round;
using platform::Trunc;

namespace {
int nearest(double v) { return static_cast<int>(Round(v)); }
// Rounds first, then goes to the even value toward zero: 342.86 becomes 343, then 342.
int evenI(double v) { return static_cast<int>(platform::even(v)); }

enum Bar { White, Yellow, Cyan, Green, Magenta, Red, Blue };

// The channels a bar lights take level L and the others stay at BlackL; a value outside the enum
// gives black.
QColor barColour(Bar bar, int L)
{
    const int k = BlackL;
    switch (bar) {
    case White: return platform::rgb(L, L, L);
    case Yellow: return platform::rgb(L, L, k);
    case Cyan: return platform::rgb(k, L, L);
    case Green: return platform::rgb(k, L, k);
    case Magenta: return platform::rgb(L, k, L);
    case Red: return platform::rgb(L, k, k);
    case Blue: return platform::rgb(k, k, L);
    }
    return platform::rgb(k, k, k);
}

constexpr Bar kRow1[7] = {White, Yellow, Cyan, Green, Magenta, Red, Blue};
// By bar index, the colour of the blinking patch inside each top bar and whether its caption reads
// Saturation or Hue.
constexpr Bar kPatch[7] = {Blue, Magenta, Yellow, White, Cyan, White, White};
constexpr bool kSaturationLabel[7] = {true, false, false, true, false, true, true};
// Steps above BlackL and below WhiteL for the four near-black and four near-white patches, from
// left to right.
constexpr int kNearBlack[4] = {1, 3, 6, 9};
constexpr int kNearWhite[4] = {9, 6, 3, 1};
} // namespace

// Ladjust 1, 2 and 3 give 64, 128 and 191; any other value gives 255, matching percentText.
int cColorBars::levelOf(int ladjust)
{
    switch (ladjust) {
    case 1: return 64;
    case 2: return 128;
    case 3: return 191;
    default: return 255;
    }
}

QString cColorBars::percentText(int ladjust)
{
    switch (ladjust) {
    case 1: return QStringLiteral("25%");
    case 2: return QStringLiteral("50%");
    case 3: return QStringLiteral("75%");
    default: return QStringLiteral("100%");
    }
}

// Reads flashes as the latest draw left it, so the name follows the mode of the last frame.
QString cColorBars::name() const
{
    return (flashes ? QStringLiteral("Color Bars Flicker ") : QStringLiteral("Color Bars Split "))
        + percentText(Ladjust);
}

void cColorBars::draw(platform::DrawContext &g, bool flashesArg, double fraction)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;

    paintDirect(g, [&](platform::DrawContext &c) {
        const int W = c.width();
        const int H = c.height();
        const int L = levelOf(Ladjust);
        const double sx = W / 1920.0;
        const double sy = H / 1080.0;

        // Geometry.
        const int x0 = nearest(0.05 * W), y0 = nearest(0.05 * H);
        const int w = nearest(0.9 * W), h = nearest(0.9 * H);
        const int bottom = y0 + h - 1;
        const int cx = nearest(W / 2.0), cy = nearest(H / 2.0);
        // Worked at 1920x1080: x0 = 96, the next edge 342.86 becomes 342, so wi[0] = 247. The +1
        // makes each bar overlap the next by one pixel. The first patch starts at 134 and is 170
        // wide.
        int xi[7], wi[7], pxi[7], pwi[7];
        for (int i = 0; i < 7; ++i) {
            xi[i] = evenI(x0 + static_cast<double>(i * w) / 7);
            wi[i] = evenI(x0 + static_cast<double>((i + 1) * w) / 7) - xi[i] + 1;
            pxi[i] = evenI(xi[i] + static_cast<double>(5 * wi[i]) / 32);
            pwi[i] = evenI(static_cast<double>(22 * wi[i]) / 32);
        }
        const int yb = evenI(y0), hb = evenI(h / 2.0);
        // a is the top of the white box, at yb + 4hb/3, just below the second row. At 1080 high,
        // hb = 486, a = 702 and b = 1025 - 702 - 2 = 321.
        const int a = Trunc(yb + 4 * hb / 3.0);
        const int b = bottom - a - 2;
        // Top of the blinking patches, 282 at 1080 high; their height ph is 134 there.
        const int py = evenI(y0 + static_cast<double>(15 * h) / 64);
        const int ph = evenI(H / 8.0);
        // d slides all eight level patches right by 15 × fraction pixels at 1920 wide; q is each
        // patch's width.
        const int d = Trunc(15 * fraction * sx);
        const int q = Trunc(15 * sx);

        // Ground, border, diamond and cross; the bar area itself is filled
        // black with the bars below, so only the margin around it is kept.
        const auto drawGround = [&](platform::DrawContext &d) {
            d.setColor(BlackColor);
            d.fillRect(0, 0, W, H);
            d.setPenSize(1, 1);
            d.setColor(Gray75Color);
            // Six nested outlines, inset K percent at the left and top and at 99.9 - K percent at
            // the right and bottom, for K from 0 to 5.
            for (int K = 0; K <= 5; ++K) {
                const double l = W * K / 100.0, t = H * K / 100.0;
                const double r = W * (99.9 - K) / 100, s = H * (99.9 - K) / 100;
                d.drawLine(l, t, r, t);
                d.drawLine(l, t, l, s);
                d.drawLine(l, s, r, s);
                d.drawLine(r, t, r, s);
            }
            d.drawLine(cx, 0, W - 1, cy);
            d.drawLine(W - 1, cy, cx, H - 1);
            d.drawLine(cx, H - 1, 0, cy);
            d.drawLine(0, cy, cx, 0);
            d.drawLine(cx, 0, cx, H - 1);
            d.drawLine(0, cy, W - 1, cy);
        };
        QImage *canvas = directImage(c);
        // The cached ground depends only on the size, so it is rebuilt when W or H changes but not
        // for a new level or fraction.
        if (canvas && (ground_.width() != W || ground_.height() != H)) {
            QImage ground = platform::newPicture(W, H);
            // When the picture cannot be made, ground_ keeps its old size, so the next frame tries
            // again.
            if (!ground.isNull()) {
                {
                    platform::DrawContext d(ground);
                    drawGround(d);
                    // The bars' black area covers this part on every frame:
                    // kept black, the rows through it repeat and cost nothing.
                    d.setColor(BlackColor);
                    d.fillRect(x0, y0, w, h);
                }
                ground_ = pixelkernels::RunRows(ground);
            }
        }
        BarBatch batch;
        // Bar area, the two rows, the top strip and the white box.
        batch.fill(x0, y0, w, h, BlackColor);
        // Each bar is passed with its neighbours' colours, and black beyond the first and last
        // bar.
        for (int i = 0; i < 7; ++i) {
            const QColor left = i == 0 ? BlackColor : barColour(kRow1[i - 1], L);
            const QColor right = i == 6 ? BlackColor : barColour(kRow1[i + 1], L);
            batch.hBar(left, barColour(kRow1[i], L), right, xi[i], yb, wi[i], hb);
        }
        // The second row runs in reverse order (index 6 - i, with neighbours 7 - i and 5 - i).
        for (int i = 0; i < 7; ++i) {
            const QColor left = i == 0 ? BlackColor : barColour(kRow1[7 - i], L);
            const QColor right = i == 6 ? BlackColor : barColour(kRow1[5 - i], L);
            batch.hBar(left, barColour(kRow1[6 - i], L), right, xi[i], yb + hb, wi[i], Trunc(hb / 3.0));
        }
        const QColor white = barColour(White, L);
        const int strip = Trunc(hb / 5.0);
        batch.hBar(BlackColor, white, white, xi[0], yb, wi[0], strip);
        for (int i = 1; i <= 5; ++i)
            batch.hBar(white, white, white, xi[i], yb, wi[i], strip);
        batch.hBar(white, white, BlackColor, xi[6], yb, wi[6], strip);
        // The white box starts in the middle of the first bar and is two bars wide, in WhiteColor
        // at every level.
        batch.hBar(BlackColor, WhiteColor, BlackColor, Trunc(xi[0] + wi[0] / 2.0), a, 2 * wi[0],
                   Trunc(2 * hb / 3.0));
        // On a picture the ground and the bars go row by row in one pass.
        if (!canvas || !batch.renderOver(c, ground_)) {
            // Without a picture, or when composing over the cached ground fails, the ground and
            // then the bars are drawn directly.
            drawGround(c);
            batch.render(c);
        }

        // Level text on the strip.
        c.setTextSize(20);
        c.setColor(platform::rgb(0, 0, 0));
        drawStringStamped(c, percentText(Ladjust), Trunc(110 * sx), Trunc(90 * sy));

        // Counts every draw, flashing or not; it wraps after reaching 3, so patchVisible flips on
        // every third call.
        colorBarPatchCounter = colorBarPatchCounter + 1;
        if (colorBarPatchCounter > 2) {
            colorBarPatchCounter = 0;
            patchVisible = !patchVisible;
        }

        // Near-black patches on the black, near-white ones on the white box.
        for (int k = 0; k < 4; ++k) {
            const int x = Trunc(x0 + 0.7 * w + 12 * sx + 30 * k * sx + d);
            // The first near-black patch fills only the lower half of height b.
            if (k == 0)
                batch.hBar(BlackColor, grayModColor(BlackL + kNearBlack[k]), BlackColor, x,
                           Trunc(a + b / 2.0), q, Trunc(b / 2.0));
            else
                batch.hBar(BlackColor, grayModColor(BlackL + kNearBlack[k]), BlackColor, x, a, q, b);
        }
        for (int k = 0; k < 4; ++k) {
            const int x = Trunc(x0 + 0.1 * w + 12 * sx + 30 * k * sx + d);
            batch.hBar(WhiteColor, grayModColor(WhiteL - kNearWhite[k]), WhiteColor, x, a, q, b);
        }
        batch.render(c);

        // Stored so that name() reports this frame's mode.
        flashes = flashesArg;
        if (flashes) {
            c.setTextSize(20);
            c.setColor(platform::rgb(0, 0, 0));
            const QString hue = QStringLiteral("Hue");
            const QString saturation = QStringLiteral("Saturation");
            const int hueOffset = Trunc((pwi[0] - Trunc(stampedStringWidth(c, hue))) / 2.0);
            const int satOffset = Trunc((pwi[0] - Trunc(stampedStringWidth(c, saturation))) / 2.0);
            for (int i = 0; i < 7; ++i) {
                if (kSaturationLabel[i])
                    drawStringStamped(c, saturation, pxi[i] + satOffset, py - 10);
                else
                    drawStringStamped(c, hue, pxi[i] + hueOffset, py - 10);
            }
            // The patches show for alternate three-frame spells, with the bar's own colour passed
            // on both sides.
            if (patchVisible) {
                for (int i = 0; i < 7; ++i) {
                    const QColor n = barColour(kRow1[i], L);
                    batch.hBar(n, barColour(kPatch[i], L), n, pxi[i], py, pwi[i], ph);
                }
                batch.render(c);
            }
        }
    });
}
