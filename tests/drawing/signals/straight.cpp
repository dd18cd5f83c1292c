/*
 * Draws test patterns into an image or draw context: circular and horizontal zone plates,
 * frequency sweeps, labelled period wedges, alternating black and white line blocks, and random
 * fractal trees. The public draw functions only pick an orientation or a parameter set and call
 * the helpers in the anonymous namespace. In the plate and Sweep helpers, the local frequency runs
 * exponentially from 1/period1 to 1/period2. For those two, a phase of -1 puts a sine minimum at
 * the higher-frequency end, -2 means zero offset, and any other value is added to the -1 offset.
 */
#include "straight.h"

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/wedges.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

using platform::Round;

namespace straight {
namespace {

const double pi = 2 * std::asin(1.0);

// Writes outside the image are dropped. The coordinates are 64-bit, so sums such as xc + i cannot
// overflow before the bounds test.
void putPixel(QImage *p, qint64 x, qint64 y, QRgb c)
{
    if (x >= 0 && y >= 0 && x < p->width() && y < p->height())
        p->setPixel(int(x), int(y), c);
}

void plate(QImage *p, double period1, double period2, double phase, int xc, int yc, int size, bool horizontal)
{
    if (!p || p->width() == 0 || p->height() == 0)
        return;
    const double f1 = 1 / period1;
    const double f2 = 1 / period2;
    // The radius R is derived from the number of period1 cycles that fit in the size, as adjusted
    // by platform::even.
    const int s = horizontal ? size : size - 1;
    const qint64 n = platform::even(s / period1);
    const qint64 R = Round(period1 * (n - 0.112 - 0.5));
    // K is the point whose phase is pinned: the rim (R - 1) when f2 is the higher frequency,
    // otherwise the centre.
    const double K = f2 > f1 ? double(R - 1) : 0.0;
    // A is the phase integral of the frequency f1·(f2/f1)^(x/R), so A(0) = 0 and the frequency
    // reaches f2 at x = R. When f1 equals f2, the second form reduces to 2π·f1·x.
    auto A = [&](double x) {
        if (f1 != f2) {
            const double e = std::exp((x * std::log(f2) - x * std::log(f1) + R * std::log(f1)) / R);
            return 2 * pi * R * (f1 - e) / (std::log(f1) - std::log(f2));
        }
        return -pi * x * (-2 * f1 * R - x * f2 + x * f1) / R;
    };
    double t0;
    // For phase -1, sin(A(K) + t0) = sin(3π/2) = -1, so the pixel at K is black.
    if (phase == -1)
        t0 = 3 * pi / 2 - A(K);
    else if (phase == -2)
        t0 = 0;
    else
        t0 = 3 * pi / 2 - A(K) + phase;
    // t0 is computed first, but a radius below one draws nothing.
    if (R < 1)
        return;
    for (qint64 i = -R; i <= R; ++i) {
        for (qint64 j = -R; j <= R; ++j) {
            const double d = std::sqrt(double(i * i + j * j));
            // Only the disk of radius R is painted; the corners of the square are skipped.
            if (d > R)
                continue;
            // The horizontal form varies with the column offset, which gives vertical stripes
            // across the disk. Otherwise the phase depends on distance from the centre, which
            // gives rings.
            const double x = horizontal ? double(i) : d;
            // Maps the sine from [-1, 1] onto a gray level from 0 to 255.
            const int v = int(Round(255 * (std::sin(A(x) + t0) + 1) / 2));
            putPixel(p, xc + i, yc + j, qRgb(v, v, v));
        }
    }
}

// The sweep law over a band of length L.
struct Sweep
{
    double f1, f2, L, t0;
    Sweep(double period1, double period2, double phase, double length) : f1(1 / period1), f2(1 / period2), L(length)
    {
        // Unlike plate, the high-frequency end pins K at L rather than L - 1.
        const double K = f2 > f1 ? L : 0.0;
        if (phase == -1)
            t0 = 3 * pi / 2 - A(K);
        else if (phase == -2)
            t0 = 0;
        else
            t0 = 3 * pi / 2 - A(K) + phase;
    }
    // Uses the same exponential frequency law as plate, with L in place of R.
    double A(double p) const
    {
        if (f1 != f2) {
            const double e = std::exp((p * std::log(f2) - p * std::log(f1) + L * std::log(f1)) / L);
            return 2 * pi * L * (f1 - e) / (std::log(f1) - std::log(f2));
        }
        return -pi * p * (-2 * f1 * L - p * f2 + p * f1) / L;
    }
    // The amplitude scales the swing about mid-gray. With amplitude 0.5, the levels run from
    // Round(63.75) = 64 to Round(191.25) = 191.
    int level(int i, double amplitude) const
    {
        const double s = std::sin(A(i) + t0);
        return int(Round(255 * (s * amplitude + 1) / 2));
    }
};

// Draws one short sine line per index i, with the period linear in i: period1 at i = 0 and period2
// at i = n - 1. Period labels go on one side and TV-line labels on the other, each placed where
// its bucket changes or where marks names the index.
void wedge(platform::DrawContext &p, double period1, double period2, double phase, const QColor &labelColor,
           double doubleTVL, int x, int y, int n, bool vertical, const WedgeMarks *marks)
{
    if (p.width() == 0 || p.height() == 0)
        return;
    QImage *pict = p.image();
    const double sx = p.width() / 1920.0;
    // Pmax is the larger of the two periods.
    const double Pmax = (1 / period2 > 1 / period1) ? period1 : period2;
    // f pixels per unit of the main screen; ticks every 200 x step TV lines
    // of the picture's pixels.
    const double f = doubleTVL > 0 && doubleTVL <= 64 ? doubleTVL : 1.0;
    const int step = std::max(1, int(Round(f)));
    // E is an even number of half-cycles. With period 3, E = 6, so for P = 3 the half-length S =
    // Round(3·6.25/2) = 9.
    int E = 2 * int(Round(Pmax));
    if (f != 1)
        E = int(Round(E * f));
    // With the default G of -π/2, the centre pixel j = 0 is black.
    double G = -pi / 2;
    if (phase > 0)
        G = phase - pi / 2;
    const int Hs = appGlobals::mainScreenHeight();
    p.setPenHeight(1);
    p.setColor(labelColor);
    const int before = vertical ? -1 : -6;
    // R0 is the frequency of the index just before the first line drawn. It seeds the previous
    // buckets, so the first line gets no automatic mark unless its bucket differs.
    const double R0 = 1 / (period1 + (double(before) / (n - 1)) * (period2 - period1));
    int lastPeriodMark = int(R0 * 100) / 5;
    int lastTvlMark = int(appGlobals::spacing2TVL(R0, Hs) * f / step) / 200;
    const double k = vertical ? 2.4 : 2;
    // Horizontal wedges extend five lines before and ten after the nominal range, extrapolating
    // the period.
    const int first = vertical ? 0 : -5;
    const int last = vertical ? n : n + 10;
    for (int i = first; i <= last; ++i) {
        const double P = period1 + (double(i) / (n - 1)) * (period2 - period1);
        const double R = 1 / P;
        const double U = 2 * pi / P;
        const int S = int(Round(P * (E + 0.25) / 2));
        auto put = [&](int j, QRgb c) {
            if (vertical)
                putPixel(pict, qint64(x) + j, qint64(y) + i, c);
            else
                putPixel(pict, qint64(x) + i, qint64(y) + j, c);
        };
        for (int j = -S; j <= S; ++j) {
            const int level = int(Round(255 * (std::sin(j * U + G) + 1) / 2));
            put(j, qRgb(level, level, level));
        }
        // The pixel just past each end gets a dimmed level through grayModColor. Vertical wedges
        // use the larger k.
        for (const int j : {-S - 1, S + 1}) {
            const int level = int(Round(((appGlobals::WhiteL - appGlobals::BlackL) * (std::sin(j * U + G) + 1) / 2
                                         + appGlobals::BlackL + k * appGlobals::sinXbrightnessRGBequiv)
                                        / 3));
            put(j, appGlobals::grayModColor(level).rgb());
        }
        const double tvl = appGlobals::spacing2TVL(R, Hs) * f / step;
        // Buckets of 0.05 cycles per pixel: R = 0.33 gives 33/5 = 6, and crossing 0.35 gives 7.
        const int periodMark = int(R * 100) / 5;
        const int tvlMark = int(tvl) / 200;
        const int c = vertical ? y + i : x + i;
        // When marks is given, only the listed indices are labelled, with its texts. The automatic
        // bucket test is then unused.
        if (marks ? marks->period.contains(i) : periodMark != lastPeriodMark) {
            const QString text = marks ? marks->period.value(i) : platform::formatMask(1 / R, QStringLiteral("#.0"));
            if (vertical) {
                p.drawLine(x - 1.25 * S, c, x - 1.05 * S, c);
                p.drawString(text, x - 1.2 * S - 25 * sx, c + 4 * sx);
            } else {
                p.drawLine(c, y + 1.25 * S, c, y + 1.05 * S);
                p.drawString(text, c - p.stringWidth(text) / 2, y + 1.2 * S + 15 * sx);
            }
            lastPeriodMark = periodMark;
        }
        if (marks ? marks->tvl.contains(i) : tvlMark != lastTvlMark) {
            const QString text =
                marks ? marks->tvl.value(i)
                      : platform::formatMask(double(Round(tvl / 200) * 200 * step), QStringLiteral("###"));
            if (vertical) {
                p.drawLine(x + 1.25 * S, c, x + 1.05 * S, c);
                p.drawString(text, x + 1.2 * S + 15 * sx, c + 4 * sx);
            } else {
                p.drawLine(c, y - 1.25 * S, c, y - 1.05 * S);
                p.drawString(text, c - p.stringWidth(text) / 2, y - 1.2 * S - 15 * sx);
            }
            lastTvlMark = tvlMark;
        }
    }
}

// Draws one-pixel lines alternating white and black, starting white. The lines are columns or
// rows.
void block(platform::DrawContext &g, int x, int y, int w, int h, bool columns)
{
    if (g.width() == 0 || g.height() == 0)
        return;
    g.setColor(appGlobals::grayModColor(appGlobals::WhiteL));
    g.setPenHeight(1);
    g.setPenWidth(1);
    bool white = true;
    auto next = [&] {
        white = !white;
        g.setColor(appGlobals::grayModColor(white ? appGlobals::WhiteL : appGlobals::BlackL));
    };
    if (columns) {
        for (int c = x; c <= x + w - 1; ++c) {
            g.drawLine(c, y, c, y + h - 1);
            next();
        }
    } else {
        for (int r = y; r <= y + h - 1; ++r) {
            g.drawLine(x, r, x + w - 1, r);
            next();
        }
    }
}

struct Tree
{
    // Each turn is in units of π. The length of each child is (base + spread·r) times its parent's
    // length.
    double turn1, turn2, base1, spread1, base2, spread2;
    bool cull;
};

// Each call draws a bent segment from (x, y) and recurses twice from its end, with depth reduced
// by one. A depth of zero or less draws nothing.
void tree(platform::DrawContext &g, const Tree &t, double depth, double length, double angle, double x, double y,
          bool hiDPI, double (*random)())
{
    // Three random values are drawn before the cull test, so culled branches and leaves still
    // consume them.
    const double r1 = random();
    const double r2 = random();
    const double r3 = random();
    const double Ex = x + length * std::cos(angle);
    const double Ey = y + length * std::sin(angle);
    // The midpoint is shifted by up to ±0.2 rad times the spread of r3, which bends the segment.
    const double b = angle + 0.4 * (r3 - 0.5);
    const double Mx = x + 0.5 * length * std::cos(b);
    const double My = y + 0.5 * length * std::sin(b);
    // A branch whose end lies more than 50 pixels outside the context is dropped together with its
    // whole subtree.
    if (t.cull) {
        if (Ex < -50)
            return;
        if (Ex > g.width() + 50)
            return;
        if (Ey < -50)
            return;
        if (Ey > g.height() + 50)
            return;
    }
    // Branches get thinner with depth: at depth 5 the pen is 0.9 normally and 0.7 in hiDPI.
    const double pen = hiDPI ? 0.2 + depth / 10 : 0.4 + depth / 10;
    g.setPenHeight(pen);
    g.setPenWidth(pen);
    if (depth > 0) {
        g.drawLine(x, y, Mx, My);
        g.drawLine(Mx, My, Ex, Ey);
        tree(g, t, depth - 1, (t.base1 + t.spread1 * r1) * length, angle + t.turn1 * pi, Ex, Ey, hiDPI, random);
        tree(g, t, depth - 1, length * (t.base2 + t.spread2 * r2), angle + t.turn2 * pi, Ex, Ey, hiDPI, random);
    }
}

} // namespace

// Mode 0 is gray. Mode 1 varies Cb and any other mode varies Cr, using BT.601 YCbCr-to-RGB
// coefficients. In mode 1, level 128 gives Cb 191 and RGB (50, 28, 162).
QColor sweepColour(int level)
{
    level = std::clamp(level, 0, 255);
    const int mode = appGlobals::modulationMode;
    if (mode == 0)
        return QColor(level, level, level);
    if (mode == 1) {
        const int Cb = int(Round(0.4 * (level - 128) + 191));
        return QColor(50, int(Round(50 - 0.344 * (Cb - 128))), std::min(255, int(Round(50 + 1.773 * (Cb - 128)))));
    }
    const int Cr = int(Round(0.44 * (level - 128) + 191));
    return QColor(std::min(255, int(Round(86 + 1.403 * (Cr - 128)))), std::max(0, int(Round(86 - 0.714 * (Cr - 128)))),
                  86);
}

// The unnamed double parameter is ignored.
void drawPlate(QImage &p, double period1, double period2, double phase, double, int xc, int yc, int size)
{
    plate(&p, period1, period2, phase, xc, yc, size, false);
}

void drawHorizontalPlate(QImage &p, double period1, double period2, double phase, double, int xc, int yc, int size)
{
    plate(&p, period1, period2, phase, xc, yc, size, true);
}

void drawSweepHorizontal(platform::DrawContext &g, double period1, double period2, double phase, double amplitude,
                         int x, int y, int w, int h)
{
    if (g.height() == 0 || g.width() == 0)
        return;
    const Sweep sweep(period1, period2, phase, w);
    for (int i = 0; i <= w - 1; ++i) {
        g.setColor(sweepColour(sweep.level(i, amplitude)));
        g.drawLine(x + i, y, x + i, y + h - 1);
    }
}

void drawSweepVertical(platform::DrawContext &g, double period1, double period2, double phase, double amplitude,
                       int x, int y, int w, int h)
{
    if (g.height() == 0 || g.width() == 0)
        return;
    const Sweep sweep(period1, period2, phase, h);
    g.setPenWidth(1);
    g.setPenHeight(1);
    for (int i = 0; i <= h - 1; ++i) {
        g.setColor(sweepColour(sweep.level(i, amplitude)));
        g.drawLine(x, y + i, x + w - 1, y + i);
    }
}

// The width becomes the number of wedge lines, and the height is ignored.
void drawWedgeHorizontal(platform::DrawContext &p, double period1, double period2, double phase,
                         const QColor &labelColor, double doubleTVL, int x, int y, int w, int,
                         const WedgeMarks *marks)
{
    wedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, w, false, marks);
}

void drawWedgeVertical(platform::DrawContext &p, double period1, double period2, double phase,
                       const QColor &labelColor, double doubleTVL, int x, int y, int, int h,
                       const WedgeMarks *marks)
{
    wedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, h, true, marks);
}

// The horizontal variant alternates rows, and the vertical one alternates columns.
void drawEOLhorizontal(platform::DrawContext &g, int x, int y, int w, int h) { block(g, x, y, w, h, false); }
void drawEOLVertical(platform::DrawContext &g, int x, int y, int w, int h) { block(g, x, y, w, h, true); }

void drawFractalTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                     bool hiDPI, double (*random)())
{
    // This plain tree is never culled. The bushy tree below turns more asymmetrically, has wider
    // length spread, and culls off-screen branches.
    tree(g, {-0.21, 0.21, 0.83, 0.06, 0.83, 0.06, false}, depth, length, angle, x, y, hiDPI, random);
}

void drawFractalBushyTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                          bool hiDPI, double (*random)())
{
    tree(g, {-0.2, 0.35, 0.75, 0.12, 0.91, 0.12, true}, depth, length, angle, x, y, hiDPI, random);
}

} // namespace straight
