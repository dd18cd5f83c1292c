/*
 * Reference drawings for the level patterns, one free function per pattern. Each function takes
 * the drawing context and the values a pattern derives from its level (a grey code, a caption, a
 * 0/1 tint mask, a ramp range) instead of a pattern object. Every coordinate is worked out again
 * from the canvas size with nearest, trunc and even. Bars, steps and ramps go through hBar, hSteps
 * and hRamp, which take their neighbouring colours as explicit arguments. No state is kept between
 * calls. The functions other than windowPluge first cover the whole canvas with a fill or a
 * full-size hBar, so a result depends only on the size and the arguments.
 */
#pragma once

// Straight transcriptions of the level patterns: every step drawn one
// operation at a time through the drawing context, in the order written.
// The patterns' fast paths must give exactly the same pixels.

#include "../../drawing/levels/straight_levels.h"

#include "drawing/colormath.h"
#include "platform/numeric.h"

#include <QString>
#include <cmath>

namespace straight {

// Rounds half away from zero, as std::round does: nearest(67.5) is 68 and nearest(-2.5) is -3.
inline int nearest(double v) { return static_cast<int>(std::round(v)); }
// Truncates toward zero: trunc(448.5) is 448 and trunc(-215.0) is -215.
inline int trunc(double v) { return static_cast<int>(v); }
// Rounds, then moves an odd result one step toward zero. For example, even(342.86) goes 343 then
// 342, even(-2.6) goes -3 then -2, and even(135.0) gives 134.
inline int even(double v)
{
    int n = nearest(v);
    if (n % 2 != 0)
        n += n > 0 ? -1 : 1;
    return n;
}

// ---- grey window ----------------------------------------------------------

inline void windowPluge(platform::DrawContext &g, int patchWidth, double fraction)
{
    const int Wi = g.width(), Hi = g.height();
    // At 1920 x 1080 with fraction 0 this gives patches 756 rows tall from row 162, starting at x
    // 192 with no drift. Fraction 1 gives d = trunc(9.6) = 9.
    const int c = trunc(Hi * 0.7);
    const int t = trunc((Hi - c) / 2.0);
    const int m = trunc(Wi * 0.1);
    const int d = trunc(Wi * fraction * 0.005);
    const int lv[4] = {1, 3, 6, 9};
    // Patch k starts 2k patch widths after the first, so each gap is one patch wide. With
    // patchWidth 38 the patches start at 192, 268, 344 and 420.
    for (int k = 0; k < 4; ++k) {
        g.setColor(opaque(lv[k], lv[k], lv[k]));
        g.fillRect(m + d + 2 * k * patchWidth, t, patchWidth, c);
    }
    g.setTextSize(24);
    g.setColor(opaque(18, 18, 18));
    // The labels go at y = trunc((Hi + c) / 2), which equals t + c, the first row below the
    // patches (918 at 1080 high). Each label sits 0.3 of a patch in from its patch's left edge.
    for (int k = 0; k < 4; ++k)
        g.drawString(QString::number(lv[k]), m + d + (2 * k + 0.3) * patchWidth, trunc((Hi + c) / 2.0));
}

inline void window(platform::DrawContext &g, int code, const QString &caption, double fraction)
{
    const double W = g.width(), H = g.height();
    const int Wi = g.width(), Hi = g.height();
    g.setColor(opaque(0, 0, 0));
    g.fillRect(0, 0, Wi, Hi);
    // a, 2 % of the width, is the PLUGE patch width: 38 at 1920 wide.
    const int a = trunc(Wi * 0.02);
    const int ww = trunc(W * 0.3), wh = trunc(H * 0.3);
    // At 1920 x 1080 the window is 576 x 324 at (672, 378), so it covers columns 672 to 1247 and
    // rows 378 to 701.
    const int left = trunc((W - ww) / 2), top = trunc((H - wh) / 2);
    g.setColor(opaque(code, code, code));
    g.fillRect(left, top, ww, wh);
    windowPluge(g, a, fraction);
    g.setTextSize(40);
    g.setColor(opaque(25, 25, 25));
    g.drawString(caption, 50, 100);
    g.drawString(QString::number(code) + " RGB", 50, 150);
    // Only the full-white window gets the near-white strips 249, 252 and 254. Each strip is b wide
    // (28 at 1920) and a gap of b apart, and runs the full window height. The first starts 70 %
    // across the window plus 0.7 % of the width times fraction: 1075 at fraction 0, 1088 at
    // fraction 1.
    if (code == 255) {
        const int b = trunc(Wi * 0.015);
        const int x0 = trunc(left + ww * 0.7 + trunc(Wi * fraction * 0.007));
        const int lv[3] = {249, 252, 254};
        for (int k = 0; k < 3; ++k) {
            g.setColor(opaque(lv[k], lv[k], lv[k]));
            g.fillRect(x0 + 2 * k * b, top, b, wh);
        }
    }
}

// ---- colour bars ------------------------------------------------------------

inline QColor bar(int index, int L)
{
    // white, yellow, cyan, green, magenta, red, blue
    static const int mask[7][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    // index runs 0 to 6 in the table order, and L scales each lit channel, so bar(1, 64) is (64,
    // 64, 0).
    return opaque(mask[index][0] * L, mask[index][1] * L, mask[index][2] * L);
}

// Draws the colour bars; patchVisible is the value after this draw's toggle.
inline void colorBars(platform::DrawContext &g, int L, const QString &pct, bool flashes, bool patchVisible,
                      double fraction)
{
    const int W = g.width(), H = g.height();
    const double sx = trunc(W) / 1920.0, sy = trunc(H) / 1080.0;
    // At 1920 x 1080 the bar area is 1728 x 972 from (96, 54), so bottom is row 1025.
    const int x0 = nearest(0.05 * W), y0 = nearest(0.05 * H), w = nearest(0.9 * W), h = nearest(0.9 * H);
    const int bottom = y0 + h - 1;
    const int cx = nearest(W / 2.0), cy = nearest(H / 2.0);
    int x[7], wi[7], px[7], pw[7];
    // Column edges are forced even. Column 1 starts at even(96 + 1728 / 7) = 342, and column 0 is
    // 342 - 96 + 1 = 247 wide, so each bar's last column is the next bar's first. The hue or
    // saturation patch starts 5/32 into its bar and is 22/32 wide: 134 and 170 for column 0.
    for (int i = 0; i < 7; ++i) {
        x[i] = even(x0 + (i * w) / 7.0);
        wi[i] = even(x0 + ((i + 1) * w) / 7.0) - x[i] + 1;
        px[i] = even(x[i] + (5 * wi[i]) / 32.0);
        pw[i] = even((22 * wi[i]) / 32.0);
    }
    // At 1080 high hb is 486, and a = trunc(54 + 648) = 702 is the top of the lower band. b = 1025
    // - 702 - 2 = 321 is the height of that band's patches, and py = 282 with ph = even(135) = 134
    // place the hue and saturation patches.
    const int yb = even(y0), hb = even(h / 2.0);
    const int a = trunc(yb + 4 * hb / 3.0), b = bottom - a - 2;
    const int py = even(y0 + (15 * h) / 64.0), ph = even(H / 8.0);
    // d moves the PLUGE patches right by up to 15 scaled pixels as fraction goes from 0 to 1; q,
    // 15 scaled pixels, is their width.
    const int d = trunc(15 * fraction * sx), q = trunc(15 * sx);
    const QColor black(0, 0, 0), white255(255, 255, 255), gray75(191, 191, 191);

    g.setColor(black);
    g.fillRect(0, 0, W, H);
    g.setPenSize(1, 1);
    g.setColor(gray75);
    // These are six nested grey rectangles inset K % of the size for K = 0 to 5, then a diamond
    // and a centre cross. The black fill after them leaves only the parts in the 5 % margin.
    for (int K = 0; K <= 5; ++K) {
        const double l = W * K / 100.0, t = H * K / 100.0, r = W * (99.9 - K) / 100, s = H * (99.9 - K) / 100;
        g.drawLine(l, t, r, t);
        g.drawLine(l, t, l, s);
        g.drawLine(l, s, r, s);
        g.drawLine(r, t, r, s);
    }
    g.drawLine(cx, 0, W - 1, cy);
    g.drawLine(W - 1, cy, cx, H - 1);
    g.drawLine(cx, H - 1, 0, cy);
    g.drawLine(0, cy, cx, 0);
    g.drawLine(cx, 0, cx, H - 1);
    g.drawLine(0, cy, W - 1, cy);
    g.setColor(black);
    g.fillRect(x0, y0, w, h);
    // Row 1 is in bar order: the two outer bars blend against black and the others against their
    // neighbours.
    for (int i = 0; i < 7; ++i)
        hBar(g, i == 0 ? black : bar(i - 1, L), bar(i, L), i == 6 ? black : bar(i + 1, L), x[i], yb, wi[i], hb);
    // Row 2 holds the same bars in reverse order, directly below row 1 and a third of hb high (162
    // at 1080).
    for (int i = 0; i < 7; ++i)
        hBar(g, i == 0 ? black : bar(7 - i, L), bar(6 - i, L), i == 6 ? black : bar(5 - i, L), x[i], yb + hb,
             wi[i], trunc(hb / 3.0));
    const QColor white = bar(0, L);
    hBar(g, black, white, white, x[0], yb, wi[0], trunc(hb / 5.0));
    // A strip in the white bar colour, a fifth of hb high (97 rows), runs across the top of row 1;
    // only its two outer ends meet black.
    for (int i = 1; i <= 5; ++i)
        hBar(g, white, white, white, x[i], yb, wi[i], trunc(hb / 5.0));
    hBar(g, white, white, black, x[6], yb, wi[6], trunc(hb / 5.0));
    // This full-white box starts half-way into column 0 and is two columns wide: 494 x 324 at
    // (219, 702) at 1920 x 1080.
    hBar(g, black, white255, black, trunc(x[0] + wi[0] / 2.0), a, 2 * wi[0], trunc(2 * hb / 3.0));
    g.setTextSize(20);
    g.setColor(black);
    g.drawString(pct, trunc(110 * sx), trunc(90 * sy));
    const int nb[4] = {1, 3, 6, 9};
    for (int k = 0; k < 4; ++k) {
        // The near-black patches 1, 3, 6 and 9 start 70 % across the bar area (1317 at 1920, plus
        // d), every 30 scaled pixels. The first one covers only the lower half of the band.
        const int xx = trunc(x0 + 0.7 * w + 12 * sx + 30 * k * sx + d);
        if (k == 0)
            hBar(g, black, appGlobals::grayModColor(nb[k]), black, xx, trunc(a + b / 2.0), q, trunc(b / 2.0));
        else
            hBar(g, black, appGlobals::grayModColor(nb[k]), black, xx, a, q, b);
    }
    for (int k = 0; k < 4; ++k) {
        // Near-white patches sit on the white box at 280, 310, 340 and 370 (plus d), with levels
        // 255 minus 9, 6, 3 and 1.
        const int xx = trunc(x0 + 0.1 * w + 12 * sx + 30 * k * sx + d);
        hBar(g, white255, appGlobals::grayModColor(255 - nb[3 - k]), white255, xx, a, q, b);
    }
    if (flashes) {
        g.setTextSize(20);
        g.setColor(black);
        const int hueW = trunc(g.stringWidth("Hue")), satW = trunc(g.stringWidth("Saturation"));
        const char *labels[7] = {"Saturation", "Hue", "Hue", "Saturation", "Hue", "Saturation", "Saturation"};
        for (int i = 0; i < 7; ++i) {
            const bool sat = labels[i][0] == 'S';
            // Each label is centred in the width of the first patch, pw[0], 10 pixels above the
            // patch row.
            g.drawString(labels[i], px[i] + trunc((pw[0] - (sat ? satW : hueW)) / 2.0), py - 10);
        }
        if (patchVisible) {
            const int patch[7] = {6, 4, 1, 0, 2, 0, 0}; // blue, magenta, yellow, white, cyan, white, white
            for (int i = 0; i < 7; ++i)
                hBar(g, bar(i, L), bar(patch[i], L), bar(i, L), px[i], py, pw[i], ph);
        }
    }
}

// ---- single steps -----------------------------------------------------------

inline void singleSteps(platform::DrawContext &g, int mr, int mg, int mb)
{
    const int W = g.width(), H = g.height();
    g.setPenSize(1, 1);
    g.setColor(opaque(0, 0, 0));
    g.fillRect(0, 0, W, H);
    const QColor edge = appGlobals::grayModColor(0);
    // There are eight rows of 33 steps, one code apart, each row spanning 32 codes. Odd rows rise
    // and even rows fall, so neighbouring rows end on the same code where they meet: 32 at the
    // right between rows 1 and 2, 64 at the left between rows 2 and 3. The last row's high end is
    // 256 before the tint is applied.
    for (int k = 1; k <= 8; ++k) {
        const int lo = 32 * (k - 1), hi = 32 * k;
        const QColor low = opaque(lo * mr, lo * mg, lo * mb), high = opaque(hi * mr, hi * mg, hi * mb);
        // Each row is one row taller than H / 8 and so overlaps the next. At 1080 high the rows
        // start every 135 rows and are 136 high. At 1050 high they start at 0, 131, 262 and so on,
        // and are 132 high.
        const int top = trunc((H / 8.0) * (k - 1)), height = trunc(H / 8.0 + 1);
        if (k % 2 == 1)
            hSteps(g, 33, edge, low, high, edge, 0, top, W, height);
        else
            hSteps(g, 33, edge, high, low, edge, 0, top, W, height);
    }
}

// ---- luma step chart --------------------------------------------------------

inline void lumaChart(platform::DrawContext &g, int mr, int mg, int mb)
{
    const int W = g.width(), H = g.height();
    const double sx = W / 1920.0, sy = H / 1080.0;
    auto tint = [&](int v) { return opaque(v * mr, v * mg, v * mb); };
    const int cx = nearest(W / 2.0), cy = nearest(H / 2.0);
    // The surround code: 0.1 raised to 1/2.4 is about 0.383, times 255 gives 97.7, which rounds to
    // 98.
    const int L10 = nearest(std::pow(0.1, 1 / 2.4) * 255);
    const QColor S = tint(L10), K = appGlobals::grayModColor(0), tb = tint(0), F = tint(255), T = tint(40);
    QColor C[43], B[13], R[13];
    C[0] = S;
    C[42] = S;
    // C holds the 41 steps 0 to 255 in 40ths (step 1 is 6, step 2 is 13) with the surround at both
    // ends, so the first and last step bars blend into the surround.
    for (int k = 0; k <= 40; ++k)
        C[k + 1] = tint(nearest(k / 40.0 * 255));
    const int nb[5] = {3, 5, 8, 10, 13}, nw[5] = {252, 250, 247, 245, 242};
    // B and R are the band's left and right halves, with an outer neighbour at each end. On the
    // left, black bars alternate with near-black 3, 5, 8, 10 and 13; on the right, white bars
    // alternate with near-white 252 down to 242. B[12] = F and R[0] = black make the shared edge
    // at cx blend white against black from both sides.
    B[0] = S;
    R[0] = tb;
    for (int i = 1; i <= 11; ++i) {
        B[i] = K;
        R[i] = F;
    }
    for (int n = 1; n <= 5; ++n) {
        B[2 * n] = tint(nb[n - 1]);
        R[2 * n] = tint(nw[n - 1]);
    }
    B[12] = F;
    R[12] = S;
    // At 1920 x 1080, p = 44.65, third = 360 and gap = 54, so the top row starts at 126 and the
    // bottom row at 594, and the band bars are q = 64 wide.
    const double p = W / 43.0, third = H / 3.0, gap = H * 0.05;
    const double topY = (cy - third) - gap, botY = cy + gap, q = W / 30.0;
    g.setTextFont("ARIAL");
    hBar(g, K, S, tb, 0, 0, W, H);
    g.setTextSize(static_cast<float>(24 * sx));
    g.setColor(T);
    g.drawString("Luma Step Chart, Nyquist T1-stepped", 40 * sx, 40 * sy);
    g.setTextSize(static_cast<float>(18 * sx));
    for (int J = 0; J <= 40; ++J) {
        // Bar J of the top row shows step J and bar J of the bottom row shows step 40 - J, after a
        // one-bar margin of p. Each bar's neighbours are the adjacent entries of C.
        hBar(g, C[J], C[J + 1], C[J + 2], trunc(J * p + p), trunc(topY), trunc(p), trunc(1 + third));
        hBar(g, C[42 - J], C[41 - J], C[40 - J], trunc(J * p + p), trunc(botY), trunc(p), trunc(1 + third));
    }
    const double ts = g.textSize();
    g.setColor(T);
    for (int J = 0; J <= 40; J += 2) {
        const int lx = trunc((p + J * p) + 0.5 * p);
        // J is even, so J * 100 / 40 divides exactly: J = 6 gives 15.
        const QString top = QString::number(J * 100 / 40) + "%";   // whole numbers here
        const QString bottom = QString::number(nearest((40 - J) * 2.5)) + "%";
        g.drawString(top, lx - g.stringWidth(top) / 2, trunc(topY - 6 * sy));
        // The bottom labels go below the bottom row: its lower edge, plus 2 scaled rows, plus the
        // text size read back from the context.
        g.drawString(bottom, lx - g.stringWidth(bottom) / 2, trunc(((botY + third) + 2 * sy) + ts));
    }
    // Eleven left-half bars end at cx and eleven right-half bars start there, all 2 * gap high
    // around the centre row.
    for (int J = 0; J <= 10; ++J)
        hBar(g, B[J], B[J + 1], B[J + 2], trunc(J * q + (cx - 11 * q)), trunc(cy - gap), trunc(q), trunc(gap * 2));
    for (int J = 0; J <= 10; ++J)
        hBar(g, R[J], R[J + 1], R[J + 2], trunc(J * q + cx), trunc(cy - gap), trunc(q), trunc(gap * 2));
}

// ---- cross ramps ------------------------------------------------------------

inline void crossRamps(platform::DrawContext &g, int mr, int mg, int mb, int lo, int hi, int ppl, double band,
                       bool rampsOnly)
{
    const int W = g.width(), H = g.height();
    const int cx = trunc(W / 2.0), cy = trunc(H / 2.0);
    auto tint = [&](int v) { return opaque(v * mr, v * mg, v * mb); };
    g.setPenSize(1, 1);
    g.setColor(opaque(0, 0, 0));
    g.fillRect(0, 0, W, H);
    // B is a double: 1080 for band 1.0 at 1080 high, 157.5 for band 0.15 at 1050 high.
    const double B = H * band;
    if (!rampsOnly) {
        // A fractional band: the side areas on the ramps' rows.
        const int top = trunc(cy - B);
        g.setColor(tint(lo));
        // The upper side areas span top to cy, the same rows as the upper ramp, and the lower ones
        // trunc(B) rows from cy. At 1050 high these are rows 367 to 524 and 525 to 681.
        g.fillRect(0, top, W / 2.0, cy - top);
        g.setColor(tint(hi));
        g.fillRect(cx, top, W / 2.0, cy - top);
        g.setColor(tint(hi));
        g.fillRect(0, cy, W / 2.0, trunc(B));
        g.setColor(tint(lo));
        g.fillRect(cx, cy, W / 2.0, trunc(B));
    }
    // R gives each code a run of ppl columns, centred on the canvas. 0 to 255 at 4 is 1024 wide
    // from 448 at 1920 wide. 0 to 40 at 30 is 1230 wide from 345, and from -215 at 800 wide.
    const int R = ppl * (hi - lo + 1);
    const int X0 = trunc((W - R) / 2.0);
    // The upper ramp rises from lo to hi and is one row taller than trunc(B). Where cy - B is
    // whole (162 at 1080 high) its last row is cy, which the falling lower ramp drawn next covers.
    hRamp(g, tint(lo), tint(hi), X0, trunc(cy - B), R, trunc(B + 1));
    hRamp(g, tint(hi), tint(lo), X0, cy, R, trunc(B));
    if (!rampsOnly) {
        g.setColor(tint(127));
        g.setPenWidth(1);
        // Ticks 21 rows tall in code 127 mark the ramps' first column and the column just after
        // their end.
        g.drawLine(X0, cy - 10, X0, cy + 10);
        g.drawLine(X0 + R, cy - 10, X0 + R, cy + 10);
    }
}

// ---- colour decoder ---------------------------------------------------------

inline void colorDecoder(platform::DrawContext &g)
{
    const int W = g.width(), H = g.height();
    const double sx = W / 1920.0, sy = H / 1080.0;
    const QColor surround(191, 191, 191);
    g.setColor(surround);
    g.fillRect(0, 0, W, H);
    g.setTextFont("ARIAL");
    g.setTextSize(static_cast<float>(24 * sy));
    const int m[3] = {3, 7, 11};
    for (int col = 0; col < 3; ++col) {
        for (int K = 0; K <= 20; ++K) {
            // At 1920 x 1080 the columns start at 360, 840 and 1320, and the bars are 192 wide and
            // 46 high. Bar K starts at nearest(45K + 67.5): 68 for K = 0 and 518 for K = 10. Each
            // bar's last row is covered by the next bar.
            const int x = even(m[col] * W / 16.0);
            const int y = nearest(H / 24.0 * K + 1.5 * H / 24.0);
            const int w = even(W / 10.0);
            const int h = nearest(H / 24.0 + 1);
            // The levels step by 25 % of 191 over ten bars on either side of 191: K = 0 gives
            // 143.25, rounded to 143, and K = 20 gives 238.75, rounded to 239.
            const int level = nearest(191 + (191 * (K - 10)) / 10.0 * 25 / 100);
            hBar(g, surround, opaque(col == 0 ? level : 0, col == 1 ? level : 0, col == 2 ? level : 0), surround,
                 x, y, w, h);
            if (K % 2 == 0) {
                // The label's sign is opposite to the level's offset: K = 0, the darkest bar,
                // reads +25% and K = 20 reads -25%.
                const int pct = -nearest((K - 10) / 10.0 * 25);
                g.setColor(opaque(140, 140, 140));
                g.drawString((pct > 0 ? "+" : "") + QString::number(pct) + "%", x + w + 8 * sx, y + 30 * sy);
            }
        }
    }
}

} // namespace straight
