/*
 * Draws a luma step chart tinted by Ladjust. A surround covers the canvas. A top row of 41 steps
 * rises from BlackL to WhiteL and a bottom row falls back, with a middle band of near-black and
 * near-white steps, a title and percentage labels. Areas are gathered in BarBatch objects and text
 * is stamped between renders, so an area drawn later covers text drawn earlier. Where the text
 * stays clear of an area, that area joins an earlier batch to save a pass. The text size must be
 * set before each measurement and each draw.
 */
#include "patterns/levels/cLumaStepChart.h"

#include "drawing/barssteps.h"
#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/textstamps.h"
#include "patterns/levels/leveltint.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <cmath>

using namespace appGlobals;
using platform::RoundInt;
using platform::Trunc;

// Step k lies k/40 of the way from BlackL to WhiteL, so steps are 2.5 % apart: k = 0 gives BlackL,
// k = 20 the midpoint and k = 40 WhiteL.
int cLumaStepChart::stepLevel(int k) { return RoundInt(k / 40.0 * (WhiteL - BlackL) + BlackL); }
int cLumaStepChart::nearBlackLevel(int n) { return RoundInt(n / 100.0 * (WhiteL - BlackL) + BlackL); }
// Near-white n sits n % below WhiteL, mirroring near-black n above BlackL.
int cLumaStepChart::nearWhiteLevel(int n) { return RoundInt((100 - n) / 100.0 * (WhiteL - BlackL) + BlackL); }
// 0.1^(1/2.4) ≈ 0.383, so the surround lies about 38.3 % of the way from BlackL to WhiteL.
int cLumaStepChart::surroundLevel() { return RoundInt(std::pow(0.1, 1 / 2.4) * (WhiteL - BlackL) + BlackL); }

QString cLumaStepChart::name() const
{
    return QStringLiteral("Luma Step Chart - ") + colorAdjustL255RGBname(Ladjust);
}

void cLumaStepChart::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    paintDirect(g, [&](platform::DrawContext &c) {
        const int W = c.width();
        const int H = c.height();
        const double sx = W / 1920.0, sy = H / 1080.0;
        const levels::TintMask tint = levels::TintMask::of(Ladjust);
        const int cx = RoundInt(W / 2.0), cy = RoundInt(H / 2.0);

        const QColor S = tint(surroundLevel());
        const QColor K = grayModColor(BlackL);
        const QColor tintedBlack = tint(BlackL);
        const QColor F = tint(WhiteL);
        const QColor T = tint(40);

        QColor C[43], B[13], R[13];
        // The steps fill C[1..41] with the surround at both ends, so the neighbours C[J] and C[J +
        // 2] exist for every step J.
        C[0] = C[42] = S;
        for (int k = 0; k <= 40; ++k)
            C[k + 1] = tint(stepLevel(k));
        B[0] = S;
        R[0] = tintedBlack;
        // Odd cells are untinted black or tinted white, and even cells 2 to 10 hold the near
        // levels n = i/2 = 1 to 5; B[12] and R[0] are the neighbours where the two halves meet at
        // the centre.
        for (int i = 1; i <= 11; ++i) {
            B[i] = i % 2 == 0 ? tint(nearBlackLevel(i / 2)) : K;
            R[i] = i % 2 == 0 ? tint(nearWhiteLevel(i / 2)) : F;
        }
        B[12] = F;
        R[12] = S;

        // 41 steps of W/43 start one step in, leaving one step of surround at each side; rows are
        // H/3 high and sit 5 % of H above and below the centre.
        const double p = W / 43.0;
        const double third = H / 3.0;
        const double gap = H * 0.05;
        const double topY = (cy - third) - gap;
        const double botY = cy + gap;
        const double q = W / 30.0;

        c.setTextFont(QStringLiteral("ARIAL"));

        BarBatch batch;
        // A full-canvas surround whose edge neighbours are black and tinted black.
        batch.hBar(K, S, tintedBlack, 0, 0, W, H);
        BarBatch rows;
        for (int J = 0; J <= 40; ++J) {
            const int x = Trunc(J * p + p);
            rows.hBar(C[J], C[J + 1], C[J + 2], x, Trunc(topY), Trunc(p), Trunc(1 + third));
            // The bottom row reads C backwards: J = 0 shows step 40 (WhiteL) and J = 40 shows step
            // 0.
            rows.hBar(C[42 - J], C[41 - J], C[40 - J], x, Trunc(botY), Trunc(p), Trunc(1 + third));
        }

        // The title is drawn between the surround and the rows. When it ends
        // above the top row the order makes no difference and the rows go in
        // the same pass as the surround.
        const QString title = QStringLiteral("Luma Step Chart, Nyquist T1-stepped");
        c.setTextSize(static_cast<float>(24 * sx));
        // The title's baseline is 40·sy, so its bottom is that plus the descent plus 2; this
        // relies on the 24·sx size just set.
        const double titleBottom = 40 * sy + (c.textHeight() - c.textAscent()) + 2;
        if (titleBottom < Trunc(topY)) {
            for (int J = 0; J <= 40; ++J) { // same order as above
                const int x = Trunc(J * p + p);
                batch.hBar(C[J], C[J + 1], C[J + 2], x, Trunc(topY), Trunc(p), Trunc(1 + third));
                batch.hBar(C[42 - J], C[41 - J], C[40 - J], x, Trunc(botY), Trunc(p), Trunc(1 + third));
            }
            // Emptying rows makes its later render draw nothing and tells middleFirst that the
            // rows are already in the first pass.
            rows.clear();
        }
        // The near-black and near-white rows across the middle go after the
        // percentage labels. The labels stand above the top row and below
        // the bottom one; when they end clear of the middle band (as they
        // do unless the canvas is only a few rows high), the order makes no
        // difference and the middle rows go in the first pass too.
        const auto middleRows = [&](BarBatch &into) {
            // Eleven W/30 cells end at the centre for near-black and eleven start there for
            // near-white, each 2·gap high around cy.
            for (int J = 0; J <= 10; ++J)
                into.hBar(B[J], B[J + 1], B[J + 2], Trunc(J * q + (cx - 11 * q)), Trunc(cy - gap), Trunc(q),
                          Trunc(gap * 2));
            for (int J = 0; J <= 10; ++J)
                into.hBar(R[J], R[J + 1], R[J + 2], Trunc(J * q + cx), Trunc(cy - gap), Trunc(q), Trunc(gap * 2));
        };
        c.setTextSize(static_cast<float>(18 * sx));
        const double ts = c.textSize();
        const double labelAscent = c.textAscent(), labelDescent = c.textHeight() - c.textAscent();
        // These positions match the label draws below, measured at the 18·sx label size.
        const int topLabels = Trunc(topY - 6 * sy);
        const int bottomLabels = Trunc(((botY + third) + 2 * sy) + ts);
        const int middleTop = Trunc(cy - gap), middleBottom = middleTop + Trunc(gap * 2);
        // The rows must also be in the first batch, so the middle band is still drawn after them.
        const bool middleFirst = rows.empty() && topLabels + labelDescent + 2 < middleTop
            && bottomLabels - labelAscent - 2 >= middleBottom;
        if (middleFirst)
            middleRows(batch);
        // Back to the title size before rendering, so the title is drawn at the size it was
        // measured with.
        c.setTextSize(static_cast<float>(24 * sx));
        batch.render(c);
        c.setColor(T);
        drawStringStamped(c, title, 40 * sx, 40 * sy);
        rows.render(c);
        c.setTextSize(static_cast<float>(18 * sx));
        c.setColor(T);
        for (int J = 0; J <= 40; J += 2) {
            // Label J is centred on step J, whose left edge is (J + 1)·p; J is even, so there are
            // 21 labels 5 % apart.
            const int lx = Trunc((p + J * p) + 0.5 * p);
            drawCenteredStringStamped(c, platform::formatMask(J * 100 / 40.0, QStringLiteral("0")) + QStringLiteral("%"), lx,
                               topLabels);
            drawCenteredStringStamped(c, platform::formatMask((40 - J) * 2.5, QStringLiteral("0")) + QStringLiteral("%"), lx,
                               bottomLabels);
        }
        // Otherwise the middle band goes after the labels and covers any label that reaches into
        // it.
        if (!middleFirst)
            middleRows(batch);
        batch.render(c);
        c.setColor(T);
    });
}
