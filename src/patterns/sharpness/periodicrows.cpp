#include "patterns/sharpness/periodicrows.h"

#include "drawing/kernels_support.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <immintrin.h>

namespace periodicrows {

namespace {

bool haveAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Pixels from p to the next 32-byte boundary.
int toBoundary(const QRgb *p)
{
    const int misaligned = int((reinterpret_cast<quintptr>(p) & 31u) / sizeof(QRgb));
    return misaligned ? 8 - misaligned : 0;
}

__attribute__((target("avx2"))) void copyAvx2(QRgb *dst, const QRgb *src, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), b);
    }
    for (; i < n; ++i)
        dst[i] = src[i];
}

__attribute__((target("avx2"))) void fillAvx2(QRgb *dst, int n, QRgb colour)
{
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    int i = std::min(n, toBoundary(dst));
    std::fill_n(dst, i, colour);
    for (; i + 16 <= n; i += 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), c);
    }
    for (; i < n; ++i)
        dst[i] = colour;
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
    if (n <= 0)
        return;
    if (haveAvx2())
        copyAvx2(dst, src, n);
    else
        std::memcpy(dst, src, std::size_t(n) * sizeof(QRgb));
}

void fill(QRgb *dst, int n, QRgb colour)
{
    if (n <= 0)
        return;
    if (haveAvx2())
        fillAvx2(dst, n, colour);
    else
        appGlobals::kernels::fillPixels(dst, n, colour);
}

} // namespace periodicrows
