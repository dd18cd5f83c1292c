/*
 * Draws three columns of 21 bars, each carrying only the red, green or blue channel, at levels
 * from 75 % to 125 % of Gray75L in 2.5 % steps, on a Gray75L ground. Every second bar is labelled.
 * name() titles one of nine variants picked by Ladjust. Ground and bars are queued in one BarBatch
 * inside paintDirect. The labels are drawn after the whole batch when no bar can reach them, and
 * otherwise between renders.
 */
#include "patterns/levels/cColorDecoder.h"

#include "drawing/barssteps.h"
#include "drawing/constants.h"
#include "drawing/textstamps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

using namespace appGlobals;
using platform::RoundInt;

namespace {
// Titles for Ladjust 1 to 9, indexed by Ladjust - 1.
constexpr const char *kVariantNames[9] = {"White", "Yellow", "Magenta", "Cyan", "Red",
                                          "Green", "Blue", "Black", "50% Luminance Gray"};
int evenI(double v) { return static_cast<int>(platform::even(v)); }
} // namespace

int cColorDecoder::barLevel(int K)
{
    // The result is Gray75L × (1 + (K − 10) × 2.5 %): K = 0 gives 75 % of Gray75L, K = 10 gives
    // Gray75L itself and K = 20 gives 125 %.
    const int P = Gray75L * (K - 10);
    return RoundInt(Gray75L + P / 10.0 * 25 / 100);
}

QString cColorDecoder::barLabel(int K)
{
    // (K − 10) × 2.5, rounded, so each even K gives a multiple of 5 from −25 to +25; the mask
    // formats the negated value with an explicit sign.
    const int percent = RoundInt((K - 10) / 10.0 * 25);
    return platform::formatMask(-percent, QStringLiteral("+##")) + QStringLiteral("%");
}

QString cColorDecoder::name() const
{
    // Any Ladjust outside 1 .. 9 yields an empty title instead of reading past the table.
    if (Ladjust < 1 || Ladjust > 9)
        return QString();
    return QStringLiteral("Color Decoder - ") + QString::fromLatin1(kVariantNames[Ladjust - 1]);
}

void cColorDecoder::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    paintDirect(g, [&](platform::DrawContext &c) {
        const int W = c.width();
        const int H = c.height();
        // Scale factors against a 1920 × 1080 reference, used for the text size and the label
        // offsets.
        const double sx = W / 1920.0, sy = H / 1080.0;
        const QColor surround = platform::gray(Gray75L);

        BarBatch batch;
        batch.fill(0, 0, W, H, Gray75Color); // the ground goes in the same pass as the bars
        c.setTextFont(QStringLiteral("ARIAL"));
        c.setTextSize(static_cast<float>(24 * sy));

        struct Bar
        {
            int x, y, w, h;
            QColor colour;
        };
        static constexpr int kMultipliers[3] = {3, 7, 11};
        Bar bars[3][21];
        for (int col = 0; col < 3; ++col) {
            for (int K = 0; K <= 20; ++K) {
                const int level = barLevel(K);
                Bar &b = bars[col][K];
                // Columns start at 3/16, 7/16 and 11/16 of the width and are W/10 wide; at 1920
                // wide that is 360, 840 and 1320 with a width of 192, before evening.
                b.x = evenI(kMultipliers[col] * W / 16.0);
                b.y = RoundInt(H / 24.0 * K + 1.5 * H / 24.0);
                b.w = evenI(W / 10.0);
                // Row K starts at (K + 1.5) × H/24 and is one pixel taller than that pitch, so
                // neighbouring bars overlap instead of leaving a gap.
                b.h = RoundInt(H / 24.0 + 1);
                b.colour = platform::rgb(col == 0 ? level : 0, col == 1 ? level : 0, col == 2 ? level : 0);
            }
        }
        const QColor labelColour = platform::gray(140);
        const auto labelX = [&](const Bar &b) { return b.x + b.w + 8 * sx; };
        const auto labelY = [&](const Bar &b) { return b.y + 30 * sy; };

        // Each label is drawn right after its bar. When no later bar can reach
        // a label (they stand clear of every bar's blended edge), all bars go
        // in one pass and the labels follow.
        double widest = 0;
        // Only even K carry labels, so only their widths count.
        for (int K = 0; K <= 20; K += 2)
            widest = std::max(widest, stampedStringWidth(c, barLabel(K)));
        bool clear = true;
        // All rows of a column share x and w, so row 0 stands for the column. The label must start
        // at least 4 pixels past the bar's right edge, which needs 8·sx ≥ 4 (a width of 960 or
        // more). It must also end 3 pixels short of the next column; the third column has no right
        // neighbour.
        for (int col = 0; col < 3 && clear; ++col) {
            const Bar &b = bars[col][0];
            const double right = labelX(b) + widest + 2;
            clear = labelX(b) >= b.x + b.w + 3 + 1 && (col == 2 || right < bars[col + 1][0].x - 3);
        }

        for (int col = 0; col < 3; ++col) {
            for (int K = 0; K <= 20; ++K) {
                const Bar &b = bars[col][K];
                batch.hBar(surround, b.colour, surround, b.x, b.y, b.w, b.h);
                // Rendering the pending bars first puts this label over its own bar; bars queued
                // later can still draw over it.
                if (!clear && K % 2 == 0) {
                    batch.render(c);
                    c.setColor(labelColour);
                    drawStringStamped(c, barLabel(K), labelX(b), labelY(b));
                }
            }
        }
        // Flushes the bars queued after the last interleaved label, or every bar when clear.
        batch.render(c);
        if (clear) {
            c.setColor(labelColour);
            for (int col = 0; col < 3; ++col)
                for (int K = 0; K <= 20; K += 2)
                    drawStringStamped(c, barLabel(K), labelX(bars[col][K]), labelY(bars[col][K]));
        }
    });
}
