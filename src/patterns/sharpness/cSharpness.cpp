/*
 * Paints the sharpness chart in layers. The shared background steps come from chartbackground,
 * followed by three local pieces: the luma band, the Cb and Cr bands, and the pulse rows. Later
 * steps draw over earlier ones. The hiDPI flag is ignored here.
 */
#include "patterns/sharpness/cSharpness.h"

#include "drawing/constants.h"
#include "patterns/sharpness/chartbackground.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

using platform::RoundInt;
using platform::Trunc;

namespace {

using charts::Chart;
using charts::bandPhase;

// This is the same grey that groundAndFrames fills the inner area with, so the pulses start from
// the chart's own ground level.
constexpr int kQuiet = appGlobals::sinXbrightnessRGBequiv;

// The luma band: M + 1 one-pixel rows from row trunc(0.1 H), period 8 to
// 3 pixels per cycle left to right, with its scale below.
void lumaBand(Chart &c)
{
    const double W = c.W, H = c.H;
    const int M = RoundInt(0.1 * H);
    // Each pass draws one row, stepping the phase by bandPhase. For H = 1080, M is 108, so rows
    // 108 to 216 are drawn and the scale starts at row 217.
    for (int i = 0; i <= M; ++i)
        c.with.sweepHorizontal(c.d, 8, 3, bandPhase(i), 1, Trunc(0.2 * W), Trunc(0.1 * H + i), Trunc(0.6 * W), 1);
    c.with.sweepHorizontalLabels(c.d, 8, 3, bandPhase(M + 1), Chart::grey(60), Trunc(0.2 * W), Trunc(0.1 * H + M + 1),
                                 Trunc(0.6 * W), Trunc(30 * c.sy));
}

// The Cb band, then the Cr band starting on the Cb band's last row, then
// their scale in grey.
void colourDifferenceBands(Chart &c)
{
    const double W = c.W, H = c.H;
    // For 1920 x 1080 these are X0 = 384, Y0 = 842, Ws = 1152 and N = 54. Cb fills rows 842 to
    // 896, and Cr starts on row 896, overwriting Cb's last row.
    const int X0 = RoundInt(0.2 * W), Y0 = RoundInt(0.78 * H), Ws = RoundInt(0.6 * W), N = RoundInt(0.05 * H);
    c.mode.set(1);
    for (int i = 0; i <= N; ++i)
        c.with.sweepHorizontal(c.d, 8, 3, bandPhase(i), 1, X0, Y0 + i, Ws, 1);
    const int Y1 = Y0 + N;
    c.mode.set(2);
    for (int i = 0; i <= N; ++i)
        c.with.sweepHorizontal(c.d, 8, 3, bandPhase(i), 1, X0, Y1 + i, Ws, 1);
    // Mode 0 is restored before the scale so that it is drawn in plain grey.
    c.mode.set(0);
    c.with.sweepHorizontalLabels(c.d, 8, 3, bandPhase(N + 1), Chart::grey(60), Trunc(0.2 * W), Y1 + N + 1,
                                 Trunc(0.6 * W), Trunc(30 * c.sy));
}

// Three rows of pulses above and three below the centre line.
void pulseRows(Chart &c)
{
    const double W = c.W, H = c.H;
    const int w = Trunc(0.07 * W);
    const int left = Trunc(0.17 * W), right = Trunc(0.76 * W);
    // For W = 1920, left is 326, w is 134 and leftWide is 460, so the wide left pulse begins where
    // the narrow one ends.
    const int leftWide = Trunc((0.17 + 0.07) * W), rightWide = Trunc(0.69 * W);
    using appGlobals::BlackL;
    using appGlobals::WhiteL;
    // Row k sits k * 0.025 H from the centre, which is 27, 54 and 81 pixels at H = 1080. Below the
    // centre, black is on the left and white on the right; above the centre the two are swapped.
    for (int k = 1; k <= 3; ++k) {
        const int below = Trunc(c.cy + k * 0.025 * H);
        const int above = Trunc(c.cy - k * 0.025 * H);
        c.with.vPulse(c.d, kQuiet, BlackL, 2.0, left, below, w);
        c.with.vPulse(c.d, kQuiet, WhiteL, 2.0, right, below, w);
        c.with.vPulse(c.d, kQuiet, BlackL, 3.0, leftWide, below, w);
        c.with.vPulse(c.d, kQuiet, WhiteL, 3.0, rightWide, below, w);
        c.with.vPulse(c.d, kQuiet, WhiteL, 2.0, left, above, w);
        c.with.vPulse(c.d, kQuiet, BlackL, 2.0, right, above, w);
        c.with.vPulse(c.d, kQuiet, WhiteL, 3.0, leftWide, above, w);
        c.with.vPulse(c.d, kQuiet, BlackL, 3.0, rightWide, above, w);
    }
}

} // namespace

void cSharpness::paintChart(Chart &c, bool)
{
    // At H = 1080 the plate radius is 264.6, and the cross and label are placed from it.
    const double r0 = 0.245 * c.H;
    c.d.setPenSize(1, 1);
    charts::groundAndFrames(c);
    charts::centralPlate(c, r0, 5, 2.5);
    charts::centralCross(c, r0);
    charts::plateLabel(c, 5, 2.5, Trunc(c.cx + 0.8 * r0), Trunc(c.cy - 0.75 * r0));
    charts::cornerPlates(c);
    charts::ovalAndLinePlate(c);
    charts::title(c, QStringLiteral("Sharpness"));
    lumaBand(c);
    colourDifferenceBands(c);
    // ovalAndLinePlate leaves a 2-pixel pen set, so the pulses would otherwise be drawn with it.
    c.d.setPenSize(1, 1);
    charts::pulseColumns(c);
    pulseRows(c);
    charts::alternatingLineBlocks(c);
    charts::cornerLetters(c);
}

QString cSharpness::name(qint64 p) const
{
    // Pattern 19 is the HiDPI variant; every other value names the plain chart.
    return p == 19 ? QStringLiteral("Sharpness HiDPI") : QStringLiteral("Sharpness");
}
