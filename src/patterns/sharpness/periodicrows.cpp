#include "patterns/sharpness/periodicrows.h"

#include "platform/pixelkernels.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace periodicrows {

namespace {

// Pixels from p to the next 32-byte boundary.
int toBoundary(const QRgb *p)
{
    const int misaligned = int((reinterpret_cast<quintptr>(p) & 31u) / sizeof(QRgb));
    return misaligned ? 8 - misaligned : 0;
}

// Stretches of this many pixels or more, copied from the first-level cache.
constexpr int kStretch = 480;
} // namespace

Tile::Tile(const QRgb *pixels, int period) : period_(period)
{
    if (period <= 0) {
        period_ = 0;
        return;
    }
    // Each stretch is whole periods and whole 32-byte units, so that once
    // the first store is on a unit boundary every later one is too (a
    // store across two cache lines costs about two).
    const int unit = std::lcm(period, 8);
    stretch_ = unit * std::max(1, (kStretch + unit - 1) / unit);
    const int copies = stretch_ / period + 1; // a stretch from any phase
    pixels_.resize(std::size_t(copies) * std::size_t(period));
    for (int k = 0; k < copies; ++k)
        std::memcpy(pixels_.data() + std::size_t(k) * std::size_t(period), pixels, std::size_t(period) * sizeof(QRgb));
}

void Tile::write(QRgb *dst, int n, int phase) const
{
    if (n <= 0 || period_ <= 0)
        return;
    int at = phase % period_;
    if (at < 0)
        at += period_;
    const int lead = std::min(n, toBoundary(dst));
    for (int i = 0; i < lead; ++i)
        dst[i] = pixels_[std::size_t((at + i) % period_)];
    at = (at + lead) % period_;
    for (int done = lead; done < n; done += stretch_)
        copy(dst + done, pixels_.data() + at, std::min(stretch_, n - done));
}

void copy(QRgb *dst, const QRgb *src, int n)
{
    if (n > 0)
        pixelkernels::copyPixels(dst, src, n);
}

void fill(QRgb *dst, int n, QRgb colour)
{
    if (n > 0)
        pixelkernels::fillPixels(dst, n, colour);
}

} // namespace periodicrows
