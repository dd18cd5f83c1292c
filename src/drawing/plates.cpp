#include "drawing/plates.h"

#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace appGlobals {
namespace {

using pixelkernels::ChirpLaw;
using pixelkernels::PixelSurface;

// One plate's geometry and phase law, computed once per call.
struct Plate
{
    qint64 R;
    ChirpLaw law;
    double t0;

    int level(double x) const { return platform::RoundInt(255 * (std::sin(law.A(x) + t0) + 1) / 2); }
};

std::optional<qint64> radiusOf(double period1, int size, bool horizontal)
{
    if (!(period1 > 0) || !std::isfinite(period1) || !std::isfinite(1 / period1))
        return std::nullopt;
    const double s = horizontal ? double(size) : double(size) - 1;
    const double cycles = s / period1;
    if (!(std::abs(cycles) < 1e15))
        return std::nullopt;
    const std::int64_t n = platform::even(cycles);
    return platform::Round(period1 * (n - 0.112 - 0.5));
}

std::optional<Plate> plateOf(double period1, double period2, double phase, int size, bool horizontal)
{
    if (!(period2 > 0) || !std::isfinite(period2) || !std::isfinite(1 / period2) || !std::isfinite(phase))
        return std::nullopt;
    const auto R = radiusOf(period1, size, horizontal);
    if (!R || *R < 1)
        return std::nullopt;
    ChirpLaw law(period1, period2, static_cast<double>(*R));
    const double K = law.f2 > law.f1 ? static_cast<double>(*R - 1) : 0.0;
    return Plate{*R, law, law.offset(phase, K)};
}

struct Gray
{
    QRgb rgb[256];
    Gray()
    {
        for (int v = 0; v < 256; ++v)
            rgb[v] = 0xff000000u | QRgb(v) * 0x010101u;
    }
};
const Gray &grays()
{
    static const Gray g;
    return g;
}

// Largest r with r * r <= v (v >= 0).
qint64 isqrt(qint64 v)
{
    auto r = static_cast<qint64>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// The visible part of the disc: offsets i0..i1 (columns) and j0..j1 (rows)
// from the centre that lie inside both the disc's square and the surface.
struct Window
{
    qint64 i0, i1, j0, j1;
    bool empty() const { return i0 > i1 || j0 > j1; }
};

Window windowOf(const PixelSurface &s, qint64 xc, qint64 yc, qint64 R)
{
    return {std::max(-R, -xc), std::min(R, s.width - 1 - xc), std::max(-R, -yc), std::min(R, s.height - 1 - yc)};
}

// The range of |v| for v in lo..hi.
void absRange(qint64 lo, qint64 hi, qint64 &amin, qint64 &amax)
{
    if (lo <= 0 && hi >= 0) {
        amin = 0;
        amax = std::max(-lo, hi);
    } else {
        amin = std::min(std::abs(lo), std::abs(hi));
        amax = std::max(std::abs(lo), std::abs(hi));
    }
}

// Runs rowFn(y) for every row of the window, in bands over the thread pool
// when the disc is large enough to pay for it.
template <typename RowFn>
void forRows(const Window &w, qint64 yc, RowFn rowFn)
{
    const int rows = static_cast<int>(w.j1 - w.j0 + 1);
    const int bands = pixelkernels::bandsFor(qint64(rows) * (w.i1 - w.i0 + 1), rows);
    pixelkernels::runParallel(bands, [&](int b) {
        const int first = static_cast<int>(qint64(rows) * b / bands);
        const int last = static_cast<int>(qint64(rows) * (b + 1) / bands);
        for (int r = first; r < last; ++r)
            rowFn(static_cast<int>(yc + w.j0 + r));
    });
}

// The columns of row offset j that lie in the disc and the window.
bool spanOf(const Window &w, qint64 R2, qint64 j, qint64 &lo, qint64 &hi)
{
    const qint64 jj = j * j;
    if (jj > R2)
        return false;
    const qint64 half = isqrt(R2 - jj);
    lo = std::max(w.i0, -half);
    hi = std::min(w.i1, half);
    return lo <= hi;
}

// The circular plate. A pixel's level depends on i*i + j*j alone, so the
// levels of every sum that occurs in the window are computed once (in
// parallel) into a table, and the rows are then filled from it.
void circularKernel(const PixelSurface &s, const Plate &pl, qint64 xc, qint64 yc)
{
    const Window w = windowOf(s, xc, yc, pl.R);
    if (w.empty())
        return;
    const qint64 R2 = pl.R * pl.R;
    qint64 amin, amax, bmin, bmax;
    absRange(w.i0, w.i1, amin, amax);
    absRange(w.j0, w.j1, bmin, bmax);
    const qint64 qmin = amin * amin + bmin * bmin;
    if (qmin > R2)
        return;
    const qint64 qmax = std::min(R2, amax * amax + bmax * bmax);
    const qint64 range = qmax - qmin + 1;
    const qint64 visible = (w.i1 - w.i0 + 1) * (w.j1 - w.j0 + 1);
    const QRgb *gray = grays().rgb;

    std::unique_ptr<std::uint8_t[]> needed;
    std::unique_ptr<std::uint8_t[]> table;
    if (range <= 4 * visible + 4096 && range <= (qint64(1) << 27)) {
        needed.reset(new (std::nothrow) std::uint8_t[range]());
        table.reset(new (std::nothrow) std::uint8_t[range]);
    }

    if (!needed || !table) {
        // No table (a huge disc seen through a small window): evaluate
        // every visible pixel.
        forRows(w, yc, [&](int y) {
            const qint64 j = y - yc;
            qint64 lo, hi;
            if (!spanOf(w, R2, j, lo, hi))
                return;
            QRgb *row = s.row(y);
            for (qint64 i = lo; i <= hi; ++i)
                row[xc + i] = gray[pl.level(std::sqrt(static_cast<double>(i * i + j * j)))];
        });
        return;
    }

    // Mark the sums that occur. When the window is square about the centre
    // one octant (a >= b) gives them all.
    platform::clearUpperVectorState();
    const bool octant = amin == bmin && amax == bmax;
    for (qint64 b = bmin; b <= bmax; ++b) {
        const qint64 bb = b * b;
        if (bb + amin * amin > R2)
            break;
        qint64 a = octant ? std::max(amin, b) : amin;
        qint64 q = a * a + bb;
        for (; a <= amax && q <= R2; ++a) {
            needed[q - qmin] = 1;
            q += 2 * a + 1;
        }
    }

    // Evaluate the marked sums.
    const int chunks = pixelkernels::bandsFor(range / 4, static_cast<int>(std::min<qint64>(range, 1 << 20)));
    pixelkernels::runParallel(chunks, [&](int c) {
        const qint64 first = range * c / chunks;
        const qint64 last = range * (c + 1) / chunks;
        for (qint64 k = first; k < last; ++k) {
            if (needed[k])
                table[k] = static_cast<std::uint8_t>(pl.level(std::sqrt(static_cast<double>(qmin + k))));
        }
    });

    // Fill the rows from the table.
    const std::uint8_t *levels = table.get();
    forRows(w, yc, [&](int y) {
        const qint64 j = y - yc;
        qint64 lo, hi;
        if (!spanOf(w, R2, j, lo, hi))
            return;
        QRgb *out = s.row(y) + (xc + lo);
        qint64 q = lo * lo + j * j - qmin;
        for (qint64 i = lo; i <= hi; ++i) {
            *out++ = gray[levels[q]];
            q += 2 * i + 1;
        }
    });
}

// The stripe plate: every column of the disc is one grey, so one row of
// colours is computed and copied into each row's span.
void stripeKernel(const PixelSurface &s, const Plate &pl, qint64 xc, qint64 yc)
{
    const Window w = windowOf(s, xc, yc, pl.R);
    if (w.empty())
        return;
    const qint64 R2 = pl.R * pl.R;
    const QRgb *gray = grays().rgb;
    std::vector<QRgb> columns(static_cast<size_t>(w.i1 - w.i0 + 1));
    platform::clearUpperVectorState();
    for (qint64 i = w.i0; i <= w.i1; ++i)
        columns[static_cast<size_t>(i - w.i0)] = gray[pl.level(static_cast<double>(i))];
    forRows(w, yc, [&](int y) {
        qint64 lo, hi;
        if (!spanOf(w, R2, y - yc, lo, hi))
            return;
        std::memcpy(s.row(y) + (xc + lo), columns.data() + (lo - w.i0), size_t(hi - lo + 1) * sizeof(QRgb));
    });
}

// Pictures that are not 32-bit get the plate through a 32-bit copy of the
// disc's square, written back pixel by pixel.
void plateOnOtherFormat(QImage &p, const Plate &pl, qint64 xc, qint64 yc, bool horizontal)
{
    const qint64 x0 = std::max<qint64>(0, xc - pl.R), x1 = std::min<qint64>(p.width() - 1, xc + pl.R);
    const qint64 y0 = std::max<qint64>(0, yc - pl.R), y1 = std::min<qint64>(p.height() - 1, yc + pl.R);
    if (x0 > x1 || y0 > y1)
        return;
    QImage part(static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1), QImage::Format_ARGB32);
    if (part.isNull())
        return;
    part.fill(Qt::transparent);
    PixelSurface s;
    if (!pixelkernels::pixelSurface(&part, s))
        return;
    if (horizontal)
        stripeKernel(s, pl, xc - x0, yc - y0);
    else
        circularKernel(s, pl, xc - x0, yc - y0);
    for (int y = 0; y < part.height(); ++y) {
        const QRgb *row = s.row(y);
        for (int x = 0; x < part.width(); ++x) {
            if (qAlpha(row[x]) != 0)
                p.setPixelColor(static_cast<int>(x0 + x), static_cast<int>(y0 + y), QColor(row[x]));
        }
    }
}

void plateOnPicture(QImage *p, double period1, double period2, double phase, int xc, int yc, int size,
                    bool horizontal)
{
    if (!p || p->isNull() || p->width() <= 0 || p->height() <= 0)
        return;
    const auto pl = plateOf(period1, period2, phase, size, horizontal);
    if (!pl)
        return;
    PixelSurface s;
    if (!pixelkernels::pixelSurface(p, s)) {
        plateOnOtherFormat(*p, *pl, xc, yc, horizontal);
        return;
    }
    if (horizontal)
        stripeKernel(s, *pl, xc, yc);
    else
        circularKernel(s, *pl, xc, yc);
}

void plateOnContext(platform::DrawContext &g, double period1, double period2, double phase, int xc, int yc,
                    int size, bool horizontal)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    g.setPenSize(1, 1);
    g.setTextFont(QStringLiteral("ARIAL"));
    g.setTextSize(18);
    pixelkernels::PixelSurface direct;
    if (pixelkernels::contextPixels(g, direct)) {
        plateOnPicture(g.image(), period1, period2, phase, xc, yc, size, horizontal);
        return;
    }
    // No pixels to write directly (not a 32-bit picture at scale 1, or its
    // data shared with a copy): compose the visible part of the disc in a
    // transparent picture and draw that at its place, one pixel per unit.
    const auto pl = plateOf(period1, period2, phase, size, horizontal);
    if (!pl)
        return;
    const qint64 x0 = std::max<qint64>(0, xc - pl->R), x1 = std::min<qint64>(g.width() - 1, xc + pl->R);
    const qint64 y0 = std::max<qint64>(0, yc - pl->R), y1 = std::min<qint64>(g.height() - 1, yc + pl->R);
    if (x0 > x1 || y0 > y1)
        return;
    QImage part(static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1), QImage::Format_ARGB32_Premultiplied);
    if (part.isNull())
        return;
    part.fill(Qt::transparent);
    plateOnPicture(&part, period1, period2, phase, static_cast<int>(xc - x0), static_cast<int>(yc - y0), size,
                   horizontal);
    g.drawPicture(part, static_cast<double>(x0), static_cast<double>(y0));
}

} // namespace

int plateRadius(double period1, int size, bool horizontal)
{
    const auto R = radiusOf(period1, size, horizontal);
    return R ? static_cast<int>(*R) : 0;
}

void drawPlate(QImage &p, double period1, double period2, double phase, double, int xc, int yc, int size)
{
    plateOnPicture(&p, period1, period2, phase, xc, yc, size, false);
}

void drawHorizontalPlate(QImage &p, double period1, double period2, double phase, double, int xc, int yc,
                         int size)
{
    plateOnPicture(&p, period1, period2, phase, xc, yc, size, true);
}

void drawPlate(platform::DrawContext &p, double period1, double period2, double phase, double, int xc, int yc,
               int size)
{
    plateOnContext(p, period1, period2, phase, xc, yc, size, false);
}

void drawHorizontalPlate(platform::DrawContext &p, double period1, double period2, double phase, double,
                         int xc, int yc, int size)
{
    plateOnContext(p, period1, period2, phase, xc, yc, size, true);
}

} // namespace appGlobals
