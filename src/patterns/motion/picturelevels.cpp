#include "patterns/motion/picturelevels.h"

#include "platform/pixelkernels.h"
#include "platform/vectorstate.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// How the pass stays exact and fast:
//  - Y' comes from three 256-entry tables of the weighted channel fractions,
//    added in the same order as the per-pixel formula, so it is the same
//    double bit for bit (the build does not contract a * b + c into a fused
//    multiply-add: it compiles ISO C++ without -mfma).
//  - The powers come from short Taylor polynomials on segments of Y' that
//    are 1/64 of an octave wide (the segment is found from the bits of the
//    double); on such a segment the fifth-degree polynomial is within a few
//    units in the last place of std::pow, so the averages agree with a
//    per-pixel pow to about 1e-15. At the ends they are exact: Y' = 0 has
//    its own segment, and Y' = 1 (no Y' lies above it) is the centre of its
//    segment, so black and white give exactly what pow gives (0, 1, and
//    L(1) = 1).
//  - The luminance counter round(255 * Y'^2.2) is taken from the polynomial
//    except within 1e-9 of a half, where std::pow decides; the polynomial's
//    error is far below that guard, so every pixel lands in the counter the
//    per-pixel formula gives.
//  - A pixel of the colour of the pixel before it reuses its figures.
//  - Rows go in fixed blocks to worker threads; each block sums its pixels
//    left to right, and the block sums are added in row order, so the
//    figures do not depend on how many threads ran.

namespace picturelevels {
namespace {

constexpr double kBlackLift = 0.0183;
constexpr double kKnee = 0.35;

// k = 1 / 1.0183^2.6 puts peak white at 1; 0.3683 is the knee plus the lift.
double eotfScale() { return 1.0 / std::pow(1.0183, 2.6); }
constexpr double kKneeLifted = 0.3683;

constexpr int kMantissaBits = 6;   // 64 segments per octave
constexpr int kLowestExponent = -13; // the smallest non-zero Y' is 0.0722 / 255, about 2^-11.8
constexpr int kOctaves = 1 - kLowestExponent; // 2^-13 up to and including 1
constexpr int kSegments = 1 + kOctaves * (1 << kMantissaBits); // segment 0 holds Y' = 0
constexpr int kDegree = 5;
constexpr double kGuard = 1e-9;

struct Segment
{
    double mid;
    // The powers 2.2 and 2.4 side by side, coefficient by coefficient, so
    // that both polynomials run in one pair of lanes.
    alignas(16) double g[kDegree + 1][2];
    // The BT.1886 branch of the segment (below the knee the cube is its own
    // polynomial); the one segment across the knee holds the upper branch
    // and picks the lower one for its values below the knee.
    double eotf[kDegree + 1];
    bool acrossKnee;
};

struct Tables
{
    double red[256], green[256], blue[256];
    double eotfLow; // k * 0.3683^-0.4, the factor of the lower branch's cube
    std::array<Segment, kSegments> segments;
};

// Taylor coefficients of scale * (m + shift)^p around m, in powers of (Y' - m).
void taylor(double *c, double m, double shift, double p, double scale)
{
    const double w = m + shift;
    c[0] = scale * std::pow(w, p);
    for (int j = 1; j <= kDegree; ++j)
        c[j] = c[j - 1] * (p - (j - 1)) / (j * w);
}

Tables makeTables()
{
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        t.red[i] = 0.2126 * (i / 255.0);
        t.green[i] = 0.7152 * (i / 255.0);
        t.blue[i] = 0.0722 * (i / 255.0);
    }
    const double k = eotfScale();
    t.eotfLow = k * std::pow(kKneeLifted, 2.6 - 3.0);
    // Y' = 0: no light under the powers, the black lift under BT.1886.
    t.segments[0] = Segment{};
    taylor(t.segments[0].eotf, 0.0, kBlackLift, 3.0, t.eotfLow);
    for (int s = 1; s < kSegments; ++s) {
        const int octave = (s - 1) >> kMantissaBits;
        const int step = (s - 1) & ((1 << kMantissaBits) - 1);
        const double base = std::ldexp(1.0, kLowestExponent + octave);
        const double lo = base * (1.0 + double(step) / (1 << kMantissaBits));
        const double hi = base * (1.0 + double(step + 1) / (1 << kMantissaBits));
        Segment &seg = t.segments[s];
        // The segment from 1 up holds one value, peak white: expanded around
        // 1 itself, its polynomials give pow's exact 1 (and L(1) = 1) there.
        seg.mid = lo == 1.0 ? 1.0 : (lo + hi) / 2;
        double g22[kDegree + 1], g24[kDegree + 1];
        taylor(g22, seg.mid, 0.0, 2.2, 1.0);
        taylor(g24, seg.mid, 0.0, 2.4, 1.0);
        for (int j = 0; j <= kDegree; ++j) {
            seg.g[j][0] = g22[j];
            seg.g[j][1] = g24[j];
        }
        if (hi > kKnee)
            taylor(seg.eotf, seg.mid, kBlackLift, 2.6, k);
        else
            taylor(seg.eotf, seg.mid, kBlackLift, 3.0, t.eotfLow);
        seg.acrossKnee = lo < kKnee && hi > kKnee;
    }
    return t;
}

const Tables &tables()
{
    static const Tables t = makeTables();
    return t;
}

inline double horner(const double *c, double u)
{
    static_assert(kDegree == 5);
    return c[0] + u * (c[1] + u * (c[2] + u * (c[3] + u * (c[4] + u * c[5]))));
}

// Two polynomials at once; each lane does exactly the operations of horner().
inline void hornerPair(const double (*c)[2], double u, double &a, double &b)
{
    static_assert(kDegree == 5);
#ifdef __SSE2__
    const __m128d uu = _mm_set1_pd(u);
    __m128d acc = _mm_load_pd(c[5]);
    acc = _mm_add_pd(_mm_load_pd(c[4]), _mm_mul_pd(uu, acc));
    acc = _mm_add_pd(_mm_load_pd(c[3]), _mm_mul_pd(uu, acc));
    acc = _mm_add_pd(_mm_load_pd(c[2]), _mm_mul_pd(uu, acc));
    acc = _mm_add_pd(_mm_load_pd(c[1]), _mm_mul_pd(uu, acc));
    acc = _mm_add_pd(_mm_load_pd(c[0]), _mm_mul_pd(uu, acc));
    a = _mm_cvtsd_f64(acc);
    b = _mm_cvtsd_f64(_mm_unpackhi_pd(acc, acc));
#else
    const double x[6] = {c[0][0], c[1][0], c[2][0], c[3][0], c[4][0], c[5][0]};
    const double y[6] = {c[0][1], c[1][1], c[2][1], c[3][1], c[4][1], c[5][1]};
    a = horner(x, u);
    b = horner(y, u);
#endif
}

// The integer nearest to x (0 <= x < 2^51), ties to even, without leaving
// the floating-point registers: adding and taking away 2^52 drops the fraction.
inline double nearestInteger(double x)
{
    constexpr double kShift = 4503599627370496.0; // 2^52
    return (x + kShift) - kShift;
}

// round(x) for 0 <= x < 2^31, halves up, as std::round does. x - r is exact;
// it is +0.5 only for a half that went down to the even neighbour.
inline int roundUp(double x)
{
    const double r = nearestInteger(x);
    return static_cast<int>(r) + (x - r == 0.5 ? 1 : 0);
}

[[gnu::always_inline]] inline PixelFigures figures(const Tables &t, unsigned r, unsigned g, unsigned b)
{
    PixelFigures f;
    const double y = t.red[r] + t.green[g] + t.blue[b];
    f.luma = y;
    const std::int64_t raw = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(y) >> (52 - kMantissaBits))
        - (static_cast<std::int64_t>(1023 + kLowestExponent) << kMantissaBits) + 1;
    const int index = static_cast<int>(std::clamp<std::int64_t>(raw, 0, kSegments - 1));
    const Segment &seg = t.segments[index];
    const double u = y - seg.mid;
    hornerPair(seg.g, u, f.gamma22, f.gamma24);
    f.eotf1886 = horner(seg.eotf, u);
    if (seg.acrossKnee && y < kKnee) [[unlikely]] {
        const double w = y + kBlackLift;
        f.eotf1886 = t.eotfLow * (w * w * w);
    }

    f.lumaCode = std::min(roundUp(255.0 * y), 255);
    // Away from a half, the nearest integer of the polynomial's value is
    // the counter; within the guard of a half, pow decides.
    const double v = 255.0 * f.gamma22;
    const double nearest = nearestInteger(v);
    int n;
    if (std::abs(v - nearest) > 0.5 - kGuard) [[unlikely]]
        n = static_cast<int>(std::round(255.0 * std::pow(y, 2.2)));
    else
        n = static_cast<int>(nearest);
    f.luminanceCode = std::clamp(n, 0, 255);
    return f;
}

struct Block
{
    double luma = 0, gamma22 = 0, gamma24 = 0, eotf = 0;
    std::array<std::uint32_t, 256> lumaCounts{};
    std::array<std::uint32_t, 256> luminanceCounts{};
};

// Whether a pixel has a red, green or blue code above kDarkCode: per byte,
// (b & 0x7F) + 0x7B reaches 0x80 exactly when b & 0x7F is 5 or more, and the
// top bit of b covers 128 and above.
inline bool brighterThanDark(QRgb px)
{
    static_assert(kDarkCode == 4);
    return ((((px & 0x7F7F7Fu) + 0x7B7B7Bu) | px) & 0x808080u) != 0;
}

bool rowHasImage(const QImage &p, std::int64_t y)
{
    const QRgb *row = reinterpret_cast<const QRgb *>(p.constScanLine(static_cast<int>(y)));
    const int w = p.width();
    for (int x = 0; x < w; ++x)
        if (brighterThanDark(row[x]))
            return true;
    return false;
}

bool readableDirectly(QImage::Format f)
{
    // The alpha byte is ignored; the colour bytes are read as they stand.
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

PixelFigures pixelFigures(int r, int g, int b)
{
    return figures(tables(), unsigned(r) & 255u, unsigned(g) & 255u, unsigned(b) & 255u);
}

double cropFactor(std::int64_t width, std::int64_t height, std::int64_t firstImageRow, std::int64_t lastImageRow)
{
    const std::int64_t rows = lastImageRow - firstImageRow + 1;
    if (rows <= 0 || width <= 0)
        return 1.0;
    return double(width * height) / double(width * rows);
}

bool measure(const QImage &source, Measurement &out, bool parallel)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return false;
    QImage converted;
    if (!readableDirectly(source.format())) {
        converted = source.convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            return false;
    }
    const QImage &p = converted.isNull() ? source : converted;
    const int W = p.width();
    const int H = p.height();
    const Tables &t = tables();

    // Fixed blocks of whole rows, so the order of the sums never depends on
    // the threads.
    constexpr std::int64_t kBlockPixels = 1 << 18;
    const int rowsPerBlock = static_cast<int>(std::max<std::int64_t>(1, kBlockPixels / W));
    const int blocks = (H + rowsPerBlock - 1) / rowsPerBlock;
    std::vector<Block> partial(static_cast<size_t>(blocks));
    const uchar *bits = p.constBits();
    const qsizetype stride = p.bytesPerLine();

    auto pass = [&](int block) {
        Block &acc = partial[static_cast<size_t>(block)];
        const int y0 = block * rowsPerBlock;
        const int y1 = std::min(H, y0 + rowsPerBlock);
        double sY = 0, s22 = 0, s24 = 0, sE = 0;
        // A pixel of the same colour as the one before takes its figures
        // again (flat areas, letterbox bars, rendered patterns).
        QRgb last = *reinterpret_cast<const QRgb *>(bits + y0 * stride);
        PixelFigures f = figures(t, (last >> 16) & 255u, (last >> 8) & 255u, last & 255u);
        for (int y = y0; y < y1; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(bits + y * stride);
            for (int x = 0; x < W; ++x) {
                const QRgb px = row[x];
                if ((px ^ last) & 0xffffffu) {
                    f = figures(t, (px >> 16) & 255u, (px >> 8) & 255u, px & 255u);
                    last = px;
                }
                sY += f.luma;
                s22 += f.gamma22;
                s24 += f.gamma24;
                sE += f.eotf1886;
                ++acc.lumaCounts[static_cast<size_t>(f.lumaCode)];
                ++acc.luminanceCounts[static_cast<size_t>(f.luminanceCode)];
            }
        }
        acc.luma = sY;
        acc.gamma22 = s22;
        acc.gamma24 = s24;
        acc.eotf = sE;
    };
    if (parallel && blocks > 1) {
        pixelkernels::runParallel(blocks, pass);
    } else {
        platform::clearUpperVectorState();
        for (int b = 0; b < blocks; ++b)
            pass(b);
    }

    Measurement m;
    m.histogramLuma.assign(256, 0.0);
    m.histogramLuminance.assign(256, 0.0);
    double sY = 0, s22 = 0, s24 = 0, sE = 0;
    std::array<std::uint64_t, 256> lumaCounts{}, luminanceCounts{};
    for (const Block &b : partial) {
        sY += b.luma;
        s22 += b.gamma22;
        s24 += b.gamma24;
        sE += b.eotf;
        for (size_t v = 0; v < 256; ++v) {
            lumaCounts[v] += b.lumaCounts[v];
            luminanceCounts[v] += b.luminanceCounts[v];
        }
    }
    for (size_t v = 0; v < 256; ++v) {
        m.histogramLuma[v] = double(lumaCounts[v]);
        m.histogramLuminance[v] = double(luminanceCounts[v]);
        if (m.histogramLuma[v] > m.peakLuma)
            m.peakLuma = m.histogramLuma[v];
        if (m.histogramLuminance[v] > m.peakLuminance)
            m.peakLuminance = m.histogramLuminance[v];
    }
    const double n = double(std::int64_t(W) * std::int64_t(H));
    m.gamma22 = s22 / n;
    m.gamma24 = s24 / n;
    m.eotf1886 = sE / n;
    m.apl = sY / n;
    imageRows(H, [&](std::int64_t y) { return rowHasImage(p, y); }, m.firstImageRow, m.lastImageRow);
    out = std::move(m);
    return true;
}

} // namespace picturelevels
