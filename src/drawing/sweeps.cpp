#include "drawing/sweeps.h"

#include "drawing/colormath.h"
#include "platform/pixelkernels.h"
#include "drawing/texthelpers.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace appGlobals {
namespace {

using pixelkernels::ChirpLaw;
using pixelkernels::PixelSurface;

bool validPeriod(double p) { return p > 0 && std::isfinite(p) && std::isfinite(1 / p); }

// The level of a sweep sample. The value is bounded before it becomes an
// integer so that an amplitude far beyond 1 cannot overflow; such levels
// are clamped to 0..255 when coloured anyway.
int sweepLevel(double s, double amplitude)
{
    const double v = 255 * (s * amplitude + 1) / 2;
    return platform::RoundInt(std::clamp(v, -1.0e6, 1.0e6));
}

// The colours of the levels 0..255 under the current modulation mode.
struct Palette
{
    QRgb rgb[256];
    Palette()
    {
        for (int v = 0; v < 256; ++v)
            rgb[v] = grayModRgb(v);
    }
    QRgb of(int level) const { return rgb[std::clamp(level, 0, 255)]; }
};

// The sweep's phases A(i) over the visible positions i0..i1 of a band of
// length L, with their sines and cosines. The charts draw a stack of
// one-pixel bands with the same periods and length and only the phase
// changing, so the last set is kept (one for each direction).
struct PhaseCache
{
    double period1 = 0, period2 = 0;
    int length = 0;
    int i0 = 0, i1 = -1;
    std::vector<double> A, sinA, cosA;
    double maxAbsA = 0;

    const PhaseCache &get(const ChirpLaw &law, double p1, double p2, int L, int first, int last)
    {
        if (p1 != period1 || p2 != period2 || L != length || first != i0 || last != i1) {
            const auto n = static_cast<size_t>(last - first + 1);
            A.resize(n);
            sinA.resize(n);
            cosA.resize(n);
            maxAbsA = 0;
            for (int i = first; i <= last; ++i) {
                const auto k = static_cast<size_t>(i - first);
                A[k] = law.A(i);
                sinA[k] = std::sin(A[k]);
                cosA[k] = std::cos(A[k]);
                maxAbsA = std::max(maxAbsA, std::abs(A[k]));
            }
            period1 = p1;
            period2 = p2;
            length = L;
            i0 = first;
            i1 = last;
        }
        return *this;
    }

    // Calls out(k, level) for every position k = 0 .. i1 - i0 with the level
    // sweepLevel(sin(A[k] + t0), amplitude). The sine comes from the angle
    // sum sin A cos t0 + cos A sin t0, which is within a few units in the
    // last place of the sine of the rounded sum A + t0 (bounded below by
    // `margin`); a level whose value lies that close to a rounding boundary
    // is computed straight, so every level is the straight one.
    template <typename Out>
    void levels(double t0, double amplitude, Out out) const
    {
        const size_t n = A.size();
        const double theta = maxAbsA + std::abs(t0);
        if (!(theta < 1e6) || !(std::abs(amplitude) < 1e3)) {
            for (size_t k = 0; k < n; ++k)
                out(k, sweepLevel(std::sin(A[k] + t0), amplitude));
            return;
        }
        // The error of the angle sum against sin(fl(A + t0)): half a unit of
        // the sum's last place (at most theta x 2^-53) plus the errors of the
        // four table sines and the arithmetic (well under 2^-48); a level is
        // 127.5 x amplitude times the sine. The margin is a hundred times that.
        const double margin = 100 * (127.5 * std::abs(amplitude) * (theta * 0x1p-52 + 0x1p-47) + 0x1p-40);
        const double st = std::sin(t0), ct = std::cos(t0);
        for (size_t k = 0; k < n; ++k) {
            const double s = sinA[k] * ct + cosA[k] * st;
            const double v = 255 * (s * amplitude + 1) / 2;
            const double below = std::floor(v);
            if (std::abs(v - below - 0.5) > margin)
                out(k, static_cast<int>(below) + (v - below > 0.5 ? 1 : 0));
            else
                out(k, sweepLevel(std::sin(A[k] + t0), amplitude));
        }
    }
};

thread_local PhaseCache horizontalPhases;
thread_local PhaseCache verticalPhases;

// The labels' walk along a sweep of `length` positions: sets the label
// colour and a one-pixel pen, then calls mark(i, f) at every position i of
// first..last where the local frequency f, counted in thirds of a
// hundredth, moves on to a new step.
template <class Mark>
void forEachLabelStep(platform::DrawContext &g, const QColor &labelColor, double period1, double period2,
                      int length, int first, int last, Mark mark)
{
    platform::clearUpperVectorState();
    g.setColor(labelColor);
    g.setPenWidth(1);
    const double lf1 = log10(1 / period1);
    const double lf2 = log10(1 / period2);
    qint64 previous = 0;
    for (int i = first; i <= last; ++i) {
        const double f = std::pow(10.0, (static_cast<double>(i) / length) * (lf2 - lf1) + lf1);
        const qint64 step = static_cast<qint64>(f * 100) / 3;
        if (step != previous) {
            mark(i, f);
            previous = step;
        }
    }
}

} // namespace

void drawSweepHorizontal(platform::DrawContext &g, double period1, double period2, double phase,
                         double amplitude, int x, int y, int w, int h)
{
    if (g.height() <= 0 || g.width() <= 0)
        return;
    if (w <= 0 || h <= 0 || !validPeriod(period1) || !validPeriod(period2) || !std::isfinite(amplitude)
        || !std::isfinite(phase))
        return;
    platform::clearUpperVectorState();
    const ChirpLaw law(period1, period2, w);
    const double t0 = law.offset(phase, law.f2 > law.f1 ? static_cast<double>(w) : 0.0);

    PixelSurface s;
    if (g.penWidth() == 1.0 && g.penHeight() == 1.0 && pixelkernels::plainFillSurface(g, s)) {
        // One line per column of a 1 x 1 pen is the column's pixels from
        // row y to y + h - 1: compute one row and copy it down.
        const qint64 c0 = std::max<qint64>(0, -qint64(x));
        const qint64 c1 = std::min<qint64>(w - 1, qint64(s.width) - 1 - x);
        const qint64 r0 = std::max<qint64>(0, y);
        const qint64 r1 = std::min<qint64>(qint64(y) + h - 1, s.height - 1);
        if (c0 <= c1 && r0 <= r1) {
            const Palette palette;
            const auto &phases = horizontalPhases.get(law, period1, period2, w, int(c0), int(c1));
            QRgb *first = s.row(int(r0)) + (x + c0);
            phases.levels(t0, amplitude, [&](size_t k, int level) { first[k] = palette.of(level); });
            const size_t bytes = size_t(c1 - c0 + 1) * sizeof(QRgb);
            for (qint64 r = r0 + 1; r <= r1; ++r)
                std::memcpy(s.row(int(r)) + (x + c0), first, bytes);
        }
        // The context keeps the last column's colour, as the lines leave it.
        g.setColor(grayModColor(sweepLevel(std::sin(law.A(w - 1) + t0), amplitude)));
        return;
    }

    for (int i = 0; i < w; ++i) {
        const int level = sweepLevel(std::sin(law.A(i) + t0), amplitude);
        g.setColor(grayModColor(level));
        g.drawLine(x + i, y, x + i, y + h - 1);
    }
}

void drawSweepVertical(platform::DrawContext &g, double period1, double period2, double phase,
                       double amplitude, int x, int y, int w, int h)
{
    if (g.height() <= 0 || g.width() <= 0)
        return;
    if (h <= 0 || w <= 0 || !validPeriod(period1) || !validPeriod(period2) || !std::isfinite(amplitude)
        || !std::isfinite(phase))
        return;
    platform::clearUpperVectorState();
    const ChirpLaw law(period1, period2, h);
    const double t0 = law.offset(phase, law.f2 > law.f1 ? static_cast<double>(h) : 0.0);
    g.setPenSize(1, 1);

    PixelSurface s;
    if (pixelkernels::plainFillSurface(g, s)) {
        const qint64 r0 = std::max<qint64>(0, -qint64(y));
        const qint64 r1 = std::min<qint64>(h - 1, qint64(s.height) - 1 - y);
        const qint64 c0 = std::max<qint64>(0, x);
        const qint64 c1 = std::min<qint64>(qint64(x) + w - 1, s.width - 1);
        if (r0 <= r1 && c0 <= c1) {
            const Palette palette;
            const auto &phases = verticalPhases.get(law, period1, period2, h, int(r0), int(r1));
            phases.levels(t0, amplitude, [&](size_t k, int level) {
                const QRgb c = palette.of(level);
                QRgb *row = s.row(int(y + r0 + qint64(k)));
                std::fill(row + c0, row + c1 + 1, c);
            });
        }
        g.setColor(grayModColor(sweepLevel(std::sin(law.A(h - 1) + t0), amplitude)));
        return;
    }

    for (int i = 0; i < h; ++i) {
        const int level = sweepLevel(std::sin(law.A(i) + t0), amplitude);
        g.setColor(grayModColor(level));
        g.drawLine(x, y + i, x + w - 1, y + i);
    }
}

void drawSweepHorizontalLabels(platform::DrawContext &g, double period1, double period2, double,
                               const QColor &labelColor, int x, int y, int w, int h)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    if (w <= 0 || !validPeriod(period1) || !validPeriod(period2))
        return;
    forEachLabelStep(g, labelColor, period1, period2, w, -1, w + 20, [&](int i, double f) {
        g.drawLine(x + i, y, x + i, y + h / 2.0);
        drawCenteredString(g, platform::formatMask(1 / f, QStringLiteral("#.0")), x + i, y + h);
    });
}

void drawSweepVerticalLabels(platform::DrawContext &g, double period1, double period2, double,
                             const QColor &labelColor, int x, int y, int w, int h)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    if (h <= 0 || !validPeriod(period1) || !validPeriod(period2))
        return;
    const double drop = 5 * (g.height() / 1080.0);
    forEachLabelStep(g, labelColor, period1, period2, h, 0, h + 5, [&](int i, double f) {
        g.drawLine(x + w / 2.0, y + i, x + w, y + i);
        drawCenteredString(g, platform::formatMask(1 / f, QStringLiteral("#.0")), x, platform::Trunc(y + i + drop));
    });
}

} // namespace appGlobals
