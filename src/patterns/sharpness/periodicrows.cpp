#include "patterns/sharpness/periodicrows.h"

#include "drawing/kernels_support.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace periodicrows {

namespace {

bool haveAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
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
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), c);
    }
    for (; i < n; ++i)
        dst[i] = colour;
}

// Stretches of this many pixels or more; the C library copies pieces of
// this size with vector moves from the first-level cache.
constexpr int kStretch = 480;
} // namespace

Tile::Tile(const QRgb *pixels, int period) : period_(period)
{
    if (period <= 0) {
        period_ = 0;
        return;
    }
    const int copies = std::max(1, (kStretch + period - 1) / period);
    pixels_.resize(std::size_t(copies) * std::size_t(period));
    for (int k = 0; k < copies; ++k)
        std::memcpy(pixels_.data() + std::size_t(k) * std::size_t(period), pixels, std::size_t(period) * sizeof(QRgb));
}

void Tile::write(QRgb *dst, int n, int phase) const
{
    if (n <= 0 || period_ <= 0)
        return;
    const int len = int(pixels_.size());
    int at = phase % period_;
    if (at < 0)
        at += period_;
    while (n > 0) {
        const int m = std::min(n, len - at);
        copy(dst, pixels_.data() + at, m);
        dst += m;
        n -= m;
        at = 0;
    }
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

void extend(QRgb *row, int n, int period)
{
    if (period <= 0)
        return;
    // row[0, done) repeats with the period and done is a whole number of
    // periods: copying its start to `done` keeps both true.
    const int most = std::max(period, kStretch / period * period);
    for (int done = period; done < n;) {
        const int m = std::min({done, most, n - done});
        copy(row + done, row, m);
        done += m;
    }
}

} // namespace periodicrows
