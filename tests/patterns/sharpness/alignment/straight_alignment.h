/*
 * Two painters and a checksum. hatch and shapeGrid draw one pattern variant onto a DrawContext
 * using only colour, pen and shape calls. checksum reduces a 32-bit image to a hex string so two
 * renders can be compared. Each painter first fills the whole canvas as ground, so it needs no
 * clearing beforehand. The ladjust argument picks the variant, and the fraction changes only
 * colours.
 */
#pragma once

// Straight transcriptions of the hatch and the shape grid: every line and
// outline drawn through the drawing context, one call at a time, in the
// order written. The patterns' fast paths must give exactly these pixels.

#include "platform/drawcontext.h"

#include <QColor>
#include <QHash>
#include <QImage>

namespace straight {

inline int trunc(double v) { return static_cast<int>(v); }
inline QColor opaque(int r, int g, int b)
{
    // Clamps each channel to 0..255 before building the opaque colour, so a weighted blue of 273
    // comes out as 255.
    auto c = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return QColor(c(r), c(g), c(b));
}

inline void hatch(platform::DrawContext &g, int ladjust, double x)
{
    if (g.width() == 0 || g.height() == 0)
        return;
    const int W = trunc(g.width()), H = trunc(g.height());
    const int cx = trunc(W / 2), cy = trunc(H / 2);
    // Integer pitch of one thirtieth of the half-width: 1920 wide gives cx 960 and s 32. Below 60
    // units s is 0, and every line pair falls on the centre lines.
    const int s = trunc(cx / 30);
    // Indexed directly by ladjust, so only variants 0 to 16 are in range.
    static const int base[17][3] = {{0, 0, 0},       {140, 140, 140}, {255, 191, 0},   {0, 125, 255},
                                    {161, 0, 255},   {161, 0, 0},     {0, 125, 0},     {0, 0, 255},
                                    {161, 125, 255}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                    {255, 255, 0},   {0, 255, 255},   {255, 0, 255},   {255, 255, 255},
                                    {0, 0, 0}};
    const int R = base[ladjust][0], G = base[ladjust][1], B = base[ladjust][2];
    // Marks are the colour dimmed to 60 percent: red for variant 4 (161 gives 96), green otherwise
    // (191 gives 114 for variant 2).
    const QColor mark = ladjust == 4 ? opaque(trunc(0.6 * R), 0, 0) : opaque(0, trunc(0.6 * G), 0);
    g.setColor(ladjust >= 16 ? opaque(255, 255, 255) : opaque(0, 0, 0));
    g.fillRect(0, 0, W, H);
    double wr = 1, wg = 1, wb = 1;
    // Weights two channels, chosen by which base channels are non-zero. For variant 3 at 21/22,
    // blue becomes 255 × 1.073 = 273 before clamping.
    if (ladjust != 1 && ladjust != 16) {
        if (G && R) {
            wr = x;
            wg = 1 - x;
        } else if (G && B) {
            wg *= 1 - x;
            wb = 0.6 * x + 0.5;
        } else if (R && B && !G) {
            wr *= 1 - x;
            wb = 0.6 * x + 0.5;
        }
    }
    // Weights apply only up to variant 5, so variant 8 keeps 161, 125, 255.
    const QColor line = ladjust <= 5 ? opaque(trunc(R * wr), trunc(G * wg), trunc(B * wb)) : opaque(R, G, B);
    // Only at exactly scale 2 does the pen shrink to half a unit.
    const double pen = g.scaleX() == 2 ? 0.5 : 1;
    g.setPenSize(pen, pen);
    // Offset marks appear only for variants 2 to 4, and only above scale 1.
    const bool marks = ladjust >= 2 && ladjust <= 4 && g.scaleX() > 1;

    g.setColor(line);
    // The centre vertical runs to H, while the grid verticals below stop at H - 1.
    g.drawLine(cx, 0, cx, H);
    g.drawLine(0, cy, W - 1, cy);
    if (marks) {
        g.setColor(mark);
        g.drawLine(cx - 2, 0, cx - 2, H);
        g.drawLine(cx + 2, 0, cx + 2, H);
        g.drawLine(0, cy + 2, W - 1, cy + 2);
        g.drawLine(0, cy - 2, W - 1, cy - 2);
    }
    // Colour is set again on each pass because the marks change it. At 1920 wide the verticals
    // fall from 32 to 1888.
    for (int k = 1; k <= 29; ++k) {
        g.setColor(line);
        g.drawLine(0, cy + k * s, W - 1, cy + k * s);
        g.drawLine(0, cy - k * s, W - 1, cy - k * s);
        g.drawLine(cx + k * s, 0, cx + k * s, H - 1);
        g.drawLine(cx - k * s, 0, cx - k * s, H - 1);
        if (marks) {
            g.setColor(mark);
            g.drawLine(0, cy + k * s + 2, W - 1, cy + k * s + 2);
            g.drawLine(0, cy + k * s - 2, W - 1, cy + k * s - 2);
            g.drawLine(0, cy - k * s + 2, W - 1, cy - k * s + 2);
            g.drawLine(0, cy - k * s - 2, W - 1, cy - k * s - 2);
            g.drawLine(cx + k * s + 2, 0, cx + k * s + 2, H - 1);
            g.drawLine(cx + k * s - 2, 0, cx + k * s - 2, H - 1);
            g.drawLine(cx - k * s + 2, 0, cx - k * s + 2, H - 1);
            g.drawLine(cx - k * s - 2, 0, cx - k * s - 2, H - 1);
        }
    }
    g.setColor(line);
    g.drawRect(0, 0, W - 1, H - 1);
    g.drawRect(10, 10, W - 21, H - 21);
    if (marks) {
        g.setColor(mark);
        g.drawRect(2, 2, W - 5, H - 5);
        g.drawRect(12, 12, W - 25, H - 25);
        g.drawRect(8, 8, W - 17, H - 17);
    }
}

inline void shapeGrid(platform::DrawContext &g, int ladjust, double fraction)
{
    if (g.width() == 0 || g.height() == 0)
        return;
    const double Wc = g.width(), Hc = g.height();
    const int W = trunc(Wc), H = trunc(Hc);
    // Square size scales with width: 1280 gives 25 × 0.667 = 16.67, truncated to 16.
    const double sx = W / 1920.0;
    g.setColor(opaque(0, 0, 0));
    g.fillRect(0, 0, W, H);
    g.setPenSize(1, 1);
    const QColor grey(140, 140, 140), yellow(255, 191, 0);
    // Any mode outside 1 to 7 leaves only the black ground.
    switch (ladjust) {
    case 1: g.setPenSize(3, 3); g.setColor(opaque(255, 255, 255)); break;
    case 2: g.setPenSize(3, 3); g.setColor(grey); break;
    case 3: g.setPenSize(3, 3); g.setColor(yellow); break;
    case 4: g.setPenSize(2, 2); g.setColor(opaque(0, 121, 0)); break;
    case 5: g.setColor(opaque(255, 255, 255)); break;
    case 6: g.setColor(grey); break;
    case 7: g.setColor(yellow); break;
    default: break;
    }
    // Side colour for mode 4: fraction 0 gives 0, 125, 127, and fraction 0.5 gives 0, 62, 204.
    const QColor S = opaque(0, trunc(125 * (1 - fraction)), trunc(255 * (0.6 * fraction + 0.5)));
    const int E = trunc(25 * sx);
    // Rows are divided by 33.1875, so row 33 stops short of the bottom: at 1080 high, 1055 × 33 /
    // 33.1875 gives 1049. The last column, at Wc - E, ends on the right edge.
    for (double j = 0; j <= 33.1875; j += 1) {
        for (int i = 0; i <= 59; ++i) {
            const int x = trunc((Wc - E) * (i / 59.0));
            const int y = trunc((Hc - E) * (j / 33.1875));
            if (ladjust >= 1 && ladjust <= 3) {
                g.drawRect(x, y, E, E);
            } else if (ladjust >= 5 && ladjust <= 7) {
                g.fillOval(x, y, E, E);
            } else if (ladjust == 4) {
                // Reset for every cell because the bars leave S set.
                g.setColor(opaque(0, 121, 0));
                g.drawRect(x, y, E, E);
                g.setColor(S);
                const int right = x + E - 1, bottom = y + E - 1;
                g.drawLine(x + 6, y, right - 7, y);
                g.drawLine(x + 6, bottom - 1, right - 7, bottom - 1);
                g.drawLine(x, y + 6, x, bottom - 6);
                g.drawLine(right - 1, y + 6, right - 1, bottom - 6);
            }
        }
    }
}

// A fast 64-bit checksum of the pixels, row by row.
inline QByteArray checksum(const QImage &img)
{
    // The size goes into the seed. Each row hashes width × 4 bytes, assuming 32-bit pixels and
    // skipping row padding.
    size_t h = size_t(img.width()) * 31 + size_t(img.height());
    for (int y = 0; y < img.height(); ++y)
        h = qHashBits(img.constScanLine(y), size_t(img.width()) * 4, h);
    return QByteArray::number(quint64(h), 16);
}

} // namespace straight
