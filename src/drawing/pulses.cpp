/*
 * Draws pulses and alternating-line blocks. A pulse is a stack of one-pixel lines whose grey falls
 * along a cos² weight, from the peak on the centre line to the base level at halfWidth. A block is
 * a run of white and black lines, written straight into the pixels when the context allows and
 * drawn line by line otherwise. Both paths leave the block with the same final colour.
 */
#include "drawing/pulses.h"

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace appGlobals {
namespace {

// The levels of a pulse are few (one per line), so the lines are drawn
// through the context as they are.
void drawPulse(platform::DrawContext &g, int baseLevel, int peakLevel, double halfWidth, int centre, int from,
               int length, bool vertical)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    // The pen is set even when the bound below rejects halfWidth and nothing is drawn.
    g.setPenSize(1, 1);
    // Beyond ten million lines no pulse fits any picture; the bound keeps
    // trunc(-halfWidth) an integer (and rules out NaN and infinities).
    if (!(std::abs(halfWidth) <= 1.0e7))
        return;
    // With vertical, each line runs along x at row centre + i; otherwise it runs along y at column
    // centre + i.
    auto line = [&](int i) {
        if (vertical)
            g.drawLine(from, centre + i, from + length, centre + i);
        else
            g.drawLine(centre + i, from, centre + i, from + length);
    };
    if (halfWidth == 0) {
        // The weight's limit on the centre line: the peak alone.
        g.setColor(grayModColor(peakLevel));
        line(0);
        return;
    }
    platform::clearUpperVectorState();
    const int span = peakLevel - baseLevel;
    // Offsets run from trunc(-halfWidth) to halfWidth, so 2.5 gives five lines and a negative
    // value none. Example: base 16, peak 235 and halfWidth 3 give 235, 180, 71 and 16 outwards.
    for (int i = platform::Trunc(-halfWidth); i <= halfWidth; ++i) {
        const double c = std::cos(pi * std::abs(i) / (2 * halfWidth));
        const double weight = c * c;
        g.setColor(grayModColor(platform::RoundInt(baseLevel + weight * span)));
        line(i);
    }
}

void drawBlock(platform::DrawContext &g, int x, int y, int w, int h, bool columns)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const QRgb white = grayModRgb(WhiteL);
    const QRgb black = grayModRgb(BlackL);
    g.setColor(grayModColor(WhiteL));
    g.setPenHeight(1);
    g.setPenWidth(1);
    // Empty blocks stop here, leaving the colour white and the pen 1 x 1.
    if (w <= 0 || h <= 0)
        return;
    // For five columns the last line, index 4, is white, so after is black.
    const int lines = columns ? w : h;
    // The colour the line after the last would take.
    const QColor after = grayModColor(lines % 2 == 0 ? WhiteL : BlackL);

    pixelkernels::PixelSurface s;
    if (pixelkernels::plainFillSurface(g, s)) {
        const qint64 c0 = std::max<qint64>(0, x), c1 = std::min<qint64>(qint64(x) + w - 1, s.width - 1);
        const qint64 r0 = std::max<qint64>(0, y), r1 = std::min<qint64>(qint64(y) + h - 1, s.height - 1);
        if (c0 <= c1 && r0 <= r1) {
            if (columns) {
                std::vector<QRgb> pattern(size_t(c1 - c0 + 1));
                for (qint64 c = c0; c <= c1; ++c)
                    pattern[size_t(c - c0)] = ((c - x) % 2 == 0) ? white : black;
                for (qint64 r = r0; r <= r1; ++r)
                    std::memcpy(s.row(int(r)) + c0, pattern.data(), pattern.size() * sizeof(QRgb));
            } else {
                for (qint64 r = r0; r <= r1; ++r) {
                    QRgb *row = s.row(int(r));
                    std::fill(row + c0, row + c1 + 1, ((r - y) % 2 == 0) ? white : black);
                }
            }
        }
        g.setColor(after);
        return;
    }

    for (int k = 0; k < lines; ++k) {
        g.setColor(grayModColor(k % 2 == 0 ? WhiteL : BlackL));
        if (columns)
            g.drawLine(x + k, y, x + k, y + h - 1);
        else
            g.drawLine(x, y + k, x + w - 1, y + k);
    }
    g.setColor(after);
}

} // namespace

void drawHPulse(platform::DrawContext &g, int baseLevel, int peakLevel, double halfWidth, int xc, int y, int h)
{
    drawPulse(g, baseLevel, peakLevel, halfWidth, xc, y, h, false);
}

void drawVpulse(platform::DrawContext &g, int baseLevel, int peakLevel, double halfHeight, int x, int yc, int w)
{
    drawPulse(g, baseLevel, peakLevel, halfHeight, yc, x, w, true);
}

void drawEOLhorizontal(platform::DrawContext &g, int x, int y, int w, int h) { drawBlock(g, x, y, w, h, false); }

void drawEOLVertical(platform::DrawContext &g, int x, int y, int w, int h) { drawBlock(g, x, y, w, h, true); }

} // namespace appGlobals
