/*
 * Redraws bars, steps, ramps and the mini PLUGE using only the plain DrawContext calls: setColor,
 * fillRect, drawLine, drawString and drawPicture. The tests draw each scene both here and through
 * the fast kernels, and require the two images to match pixel for pixel. render and renderClipped
 * start from a picture filled with an unusual ground colour, so pixels that were never touched can
 * be told apart. renderClipped puts a clip on its own painter so the same paint call takes the
 * other path. describeDifference turns an image mismatch into a readable failure message.
 */
#pragma once

// Straight transcriptions of the level-drawing primitives, drawn one
// operation at a time through the drawing context's painter. The fast
// kernels must give exactly the same pixels.

#include "platform/drawcontext.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace straight {

// Clamps each component to 0..255 and drops any alpha. For example, opaque(300, -4, 12) gives
// (255, 0, 12).
inline QColor opaque(int r, int g, int b)
{
    auto c = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return QColor(c(r), c(g), c(b));
}

// Round(a + (b - a) * t) per component.
inline QColor mix(const QColor &a, const QColor &b, double t)
{
    auto m = [t](int ca, int cb) { return static_cast<int>(std::round(ca + (cb - ca) * t)); };
    // The alpha of a and b is ignored. With a = 0, b = 200 and t = 0.9, a component becomes
    // round(180) = 180.
    return opaque(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// Fills the bar, then draws seven one-pixel columns at each end, from offset -3 to +3 around x and
// around xr = x + w - 1. With left 0, bar 200 and weights 0, 0, 0.1, 0.5, 0.9, 1, 1, the left edge
// reads 0, 0, 20, 100, 180, 200, 200. The edges therefore reach three columns beyond the
// rectangle.
inline void hBar(platform::DrawContext &g, const QColor &left, const QColor &bar, const QColor &right,
                 int x, int y, int w, int h)
{
    static const double weight[7] = {0, 0, 0.1, 0.5, 0.9, 1, 1};
    // The pen is set to 1 x 1 even for degenerate bars, so callers always find a 1-pixel pen
    // afterwards.
    g.setPenSize(1, 1);
    // Leaves the same colour set as a normal bar does. There the last setColor is mix(bar, right,
    // 1), which is right made opaque.
    if (w <= 0 || h <= 0) { // degenerate bars draw nothing
        g.setColor(opaque(right.red(), right.green(), right.blue()));
        return;
    }
    g.setColor(bar);
    g.fillRect(x, y, w, h);
    const int xr = x + w - 1;
    const int yb = y + h - 1;
    // For each offset the left column is drawn before the right one. When a bar is narrower than
    // the edges, the right blend overwrites the left. At w = 1, xr equals x, so only the blend
    // into the right colour remains.
    for (int i = 0; i < 7; ++i) {
        const int o = i - 3;
        g.setColor(mix(left, bar, weight[i]));
        g.drawLine(x + o, y, x + o, yb);
        g.setColor(mix(bar, right, weight[i]));
        g.drawLine(xr + o, y, xr + o, yb);
    }
}

inline void hSteps(platform::DrawContext &g, int stepCount, const QColor &left, const QColor &from,
                   const QColor &to, const QColor &right, int x, int y, int w, int h)
{
    // The limit of 51 matches the arrays below, and at least 2 steps are needed because f divides
    // by stepCount - 1. The throw happens before anything is drawn.
    if (stepCount < 2 || stepCount > 51)
        throw std::out_of_range("steps");
    int sx[51], sw[51];
    QColor sc[51];
    for (int i = 0; i < stepCount; ++i) {
        // Each left edge is x plus i·w/stepCount truncated. The +0.98 rounds a width up unless its
        // fraction is tiny: 1920/33 = 58.18 gives 59, but 1650/33 = 50 stays 50.
        sx[i] = static_cast<int>(x + static_cast<double>(i * w) / stepCount);
        sw[i] = static_cast<int>(static_cast<double>(w) / stepCount + 0.98);
        // f runs from 0 to 1, so the first step is exactly from and the last step exactly to.
        const double f = static_cast<double>(i) / (stepCount - 1);
        sc[i] = opaque(static_cast<int>(std::round(from.red() + f * (to.red() - from.red()))),
                       static_cast<int>(std::round(from.green() + f * (to.green() - from.green()))),
                       static_cast<int>(std::round(from.blue() + f * (to.blue() - from.blue()))));
    }
    // Each bar blends into its neighbouring steps, and the outermost bars blend into left and
    // right. A later bar is drawn over the previous bar's right edge.
    for (int i = 0; i < stepCount; ++i)
        hBar(g, i == 0 ? left : sc[i - 1], sc[i], i == stepCount - 1 ? right : sc[i + 1], sx[i], y, sw[i], h);
}

// The ramp built column by column as lines on a picture of its own size,
// drawn onto g in one piece.
inline void hRamp(platform::DrawContext &g, const QColor &from, const QColor &to, int x, int y, int w, int h)
{
    // An empty target or an empty ramp draws nothing.
    if (g.width() == 0 || g.height() == 0 || w <= 0 || h <= 0)
        return;
    QImage pict = platform::newPicture(w, h);
    {
        // The inner scope ends pg's painting on pict before pict is drawn onto g.
        platform::DrawContext pg(pict);
        const int dr = to.red() - from.red(), dg = to.green() - from.green(), db = to.blue() - from.blue();
        pg.setPenSize(1, 1);
        for (int k = 0; k < w; ++k) {
            // Column k gets t = k/(w - 1). For w = 1024, column 3 is round(255 · 3/1023) =
            // round(0.748) = 1. A single column gets t = 0, which is the from colour.
            const double t = w > 1 ? static_cast<double>(k) / (w - 1) : 0.0;
            pg.setColor(opaque(static_cast<int>(std::round(from.red() + dr * t)),
                               static_cast<int>(std::round(from.green() + dg * t)),
                               static_cast<int>(std::round(from.blue() + db * t))));
            pg.drawLine(k, 0, k, h - 1);
        }
    }
    g.drawPicture(pict, x, y);
}

inline void miniPluge(platform::DrawContext &g, int patchWidth, bool blackStrip, double fraction)
{
    const int Wi = g.width(), Hi = g.height();
    // At 1920 x 1080 with fraction 0, l = 38, d = 0, s = 108 and t = (1080 - 108)/2 = 486. With
    // fraction 1, d becomes 9, so the first patch starts at 47.
    const int l = static_cast<int>(Wi * 0.02), d = static_cast<int>(Wi * fraction * 0.005);
    const int s = static_cast<int>(Hi * 0.1), t = static_cast<int>((Hi - s) / 2.0);
    if (blackStrip) {
        g.setColor(opaque(0, 0, 0));
        // The strip starts at x 0 and ends one patch width past the last patch, which ends at l +
        // d + 7 · patchWidth.
        g.fillRect(0, t, l + 8 * patchWidth + d, s);
    }
    // The four patches are two patch widths apart, which leaves a one-patch gap of strip between
    // neighbours.
    const int lv[4] = {1, 3, 6, 9};
    for (int k = 0; k < 4; ++k) {
        g.setColor(opaque(lv[k], lv[k], lv[k]));
        g.fillRect(l + d + 2 * k * patchWidth, t, patchWidth, s);
    }
    // The labels leave text size 18 and colour (18, 18, 18) set on g.
    g.setTextSize(18);
    g.setColor(opaque(18, 18, 18));
    for (int k = 0; k < 4; ++k)
        g.drawString(QString::number(lv[k]), l + d + (2 * k + 0.3) * patchWidth, static_cast<int>((s + Hi) / 2.0));
}

// A picture w x h filled with an unusual colour, drawn on by paint.
inline QImage render(int w, int h, const std::function<void(platform::DrawContext &)> &paint,
                     QColor ground = QColor(1, 2, 3))
{
    // The default ground (1, 2, 3) marks pixels that paint never touched.
    QImage img = platform::newPicture(w, h, ground);
    {
        // Scoping g ends its painting before the image is returned.
        platform::DrawContext g(img);
        paint(g);
    }
    return img;
}

// The same, but through a painter whose clip switches the fast kernels off.
inline QImage renderClipped(int w, int h, const std::function<void(platform::DrawContext &)> &paint,
                            QColor ground = QColor(1, 2, 3))
{
    QImage img = platform::newPicture(w, h, ground);
    {
        QPainter p(&img);
        // The clip covers the whole image, so it hides nothing. It only makes the painter a
        // clipped one.
        p.setClipRect(QRect(0, 0, w, h));
        // This context is built on an existing painter with explicit width and height, instead of
        // on the image.
        platform::DrawContext g(p, w, h);
        paint(g);
    }
    return img;
}

// Scans row by row and reports the first pixel whose pixel() values differ, both as 8 hex digits.
// It returns an empty string when the images match. Formats are never compared, only sizes and
// pixel() values.
inline QString describeDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first difference at (%1, %2): %3 vs %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return QString();
}

} // namespace straight
