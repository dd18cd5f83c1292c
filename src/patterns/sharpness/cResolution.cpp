#include "patterns/sharpness/cResolution.h"

#include "drawing/constants.h"
#include "patterns/sharpness/chartbackground.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

using platform::RoundInt;
using platform::Trunc;

namespace {

using charts::Chart;
using charts::bandPhase;

// Four wedges round the central plate like the arms of a pinwheel; in the
// chart laid out at the device's size (hiDPI) their bursts and TV lines
// count the device's pixels.
void wedges(Chart &c, bool hiDPI)
{
    const double doubling = hiDPI ? c.pixelsPerUnit : 1.0;
    const double H = c.H;
    c.d.setTextSize(12 * c.sy);
    c.d.setTextFont(QStringLiteral("Arial BOLD"));
    const double A = 0.82 * H, L = 0.63 * A, T = 0.12 * H;
    const QColor label = Chart::grey(50);
    c.with.wedgeHorizontal(c.d, 8, 2, -1, label, doubling, Trunc(c.cx - 0.46 * A), Trunc(0.22 * H), Trunc(L),
                           Trunc(T));
    c.with.wedgeHorizontal(c.d, 2, 8, -1, label, doubling, Trunc(c.cx + 0.46 * A - L), Trunc((1 - 0.22) * H), Trunc(L),
                           Trunc(T));
    c.with.wedgeVertical(c.d, 8, 2, -1, label, doubling, Trunc(c.cx + 0.35 * A), Trunc(0.1 * H), Trunc(T), Trunc(L));
    c.with.wedgeVertical(c.d, 2, 8, -1, label, doubling, Trunc(c.cx - 0.35 * A), Trunc(0.9 * H - L), Trunc(T), Trunc(L));
}

// One-pixel sweep columns from x, i = 0 while i <= last, each 1/29 of a
// cycle on from its left neighbour.
void sweepColumns(Chart &c, int x, double last, int Y, int Hs)
{
    for (int i = 0; i <= last; ++i)
        c.with.sweepVertical(c.d, 8, 3, bandPhase(i), 1, x + i, Y, 1, Hs);
}

// The Cb columns, the Cr columns starting on the last Cb column, and the
// luma columns on the right, each with its scale in grey.
void sweeps(Chart &c)
{
    const double W = c.W, H = c.H;
    int X1 = RoundInt(0.19 * W);
    const int Y = RoundInt(0.1 * H), S = RoundInt(0.03 * W), Hs = RoundInt(0.8 * H), X3 = RoundInt(0.775 * W);
    c.d.setTextSize(16 * c.sy);
    c.d.setTextFont(QStringLiteral("Arial BOLD"));
    c.d.setColor(Chart::grey(60));
    c.mode.set(0);
    c.with.sweepVerticalLabels(c.d, 8, 3, 0, Chart::grey(60), Trunc(X1 - 30 * c.sx), Y, Trunc(30 * c.sx), Hs);
    c.mode.set(1);
    sweepColumns(c, X1, S, Y, Hs);
    X1 += S;
    c.mode.set(2);
    sweepColumns(c, X1, S, Y, Hs);
    c.mode.set(0);
    sweepColumns(c, X3, 1.5 * S, Y, Hs);
    c.with.sweepVerticalLabels(c.d, 8, 3, 0, Chart::grey(60), Trunc(X3 - 30 * c.sx), Y, Trunc(30 * c.sx), Hs);
}

} // namespace

void cResolution::paintChart(Chart &c, bool hiDPI)
{
    const double r = 0.2 * c.H;
    charts::groundAndFrames(c);
    c.d.setPenSize(1, 1);
    charts::title(c, QStringLiteral("Resolution"));
    charts::centralPlate(c, r, 10, 2.5);
    charts::plateLabel(c, 10, 2.5, Trunc(c.cx + 0.7 * r), Trunc(c.cy - 0.85 * r));
    charts::centralCross(c, r);
    wedges(c, hiDPI);
    charts::cornerPlates(c);
    charts::ovalAndLinePlate(c);
    charts::pulseColumns(c);
    charts::alternatingLineBlocks(c);
    charts::cornerLetters(c);
    sweeps(c);
}

QString cResolution::name(qint64 p) const
{
    return p == 21 ? QStringLiteral("Resolution HiDPI") : QStringLiteral("Resolution");
}
