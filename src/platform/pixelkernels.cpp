/*
 * Fast pixel paths for 32-bit raster images that go around the painter when its state allows. They
 * fill and copy runs of pixels with AVX2 or SSE2 where present, and copy or nearest-neighbour
 * scale an RGB32 picture straight into the painter's image. They also keep two compact picture
 * forms, run-length rows and 15- or 24-bit packed pixels, that expand back into rows. Each painter
 * entry point checks the painter and images first and returns false before writing anything when
 * it cannot do the work. Large block copies use streaming stores and are split into row tasks that
 * runParallel spreads over the global thread pool, with the caller working too and waiting for the
 * last task.
 */
#include "platform/pixelkernels.h"

#include "platform/drawcontext.h"
#include "platform/vectorstate.h"

#include <QPaintEngine>
#include <QPainter>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pixelkernels {

// Fills out only for a non-empty image in a format isDirectFormat accepts; bits() detaches a
// shared image, so the pointer is that image's own.
bool pixelSurface(QImage *img, PixelSurface &out)
{
    if (!img || img->isNull() || img->width() <= 0 || img->height() <= 0 || !isDirectFormat(img->format()))
        return false;
    out.bits = img->bits();
    out.stride = img->bytesPerLine();
    out.width = img->width();
    out.height = img->height();
    return out.bits != nullptr;
}

bool contextPixels(platform::DrawContext &g, PixelSurface &out)
{
    // Requires the context's image to be unshared already, so writing its bits cannot reach copies
    // elsewhere and bits() does not copy the pixels first.
    return g.image() && g.image()->isDetached() && pixelSurface(g.image(), out);
}

bool plainFillSurface(platform::DrawContext &g, PixelSurface &out)
{
    // Only an untransformed, unclipped, fully opaque painter with SourceOver or Source qualifies;
    // with either mode an opaque colour written straight into memory matches what the painter
    // would draw.
    if (!g.image() || g.transparency() != 0.0)
        return false;
    QPainter &painter = g.painter();
    if (!painter.isActive() || !painter.transform().isIdentity() || painter.hasClipping()
        || painter.opacity() != 1.0)
        return false;
    const auto mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    return contextPixels(g, out);
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
// Whether the processor has AVX2: the AVX2 loops below are compiled for it
// alone and taken only when it is there.
bool hasAvx2()
{
    // Asked once and cached in a function-local static.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Pixels from p to the next 32-byte boundary.
qsizetype toBoundary(const QRgb *p)
{
    // Example: p at byte 12 of a 32-byte block is 3 pixels past a boundary, so 5 pixels reach the
    // next one.
    const auto misaligned = qsizetype((reinterpret_cast<quintptr>(p) & 31u) / sizeof(QRgb));
    return misaligned ? 8 - misaligned : 0;
}

// Fills up to the first 32-byte boundary, then whole units on boundaries;
// returns how many pixels it wrote.
__attribute__((target("avx2"))) qsizetype fillPixelsAvx2(QRgb *dst, qsizetype n, QRgb colour)
{
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    // The head is filled one pixel at a time so the vector stores start on a boundary; a short n
    // stops inside the head.
    qsizetype i = std::min(n, toBoundary(dst));
    std::fill_n(dst, i, colour);
    for (; i + 16 <= n; i += 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), c);
    }
    // Clears the upper halves before returning to non-AVX code, so the SSE loop that follows pays
    // no transition cost.
    _mm256_zeroupper();
    return i;
}
} // namespace
#endif

void fillPixels(QRgb *dst, qsizetype n, QRgb colour)
{
    qsizetype i = 0;
#if defined(__x86_64__) || defined(__i386__)
    // Only runs of 64 or more take AVX2; it leaves fewer than 16 pixels, which the SSE2 loop and
    // then the scalar loop finish.
    if (n >= 64 && hasAvx2())
        i = fillPixelsAvx2(dst, n, colour);
#endif
#if defined(__SSE2__)
    // SSE2 groups of eight with unaligned stores, starting wherever the AVX2 loop stopped.
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), c);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 4), c);
    }
#endif
    for (; i < n; ++i)
        dst[i] = colour;
}

namespace {

// Blocks whose destination is larger than this go around the cache: with
// the source they no longer fit in the last-level cache of one core
// complex (32 MiB here), and reading the destination lines first would
// only add traffic. Smaller blocks are usually still cached and copy
// faster through it.
constexpr qsizetype kStreamingBytes = 16 * 1024 * 1024;
// Rows per task when a block is split, so that a thread that starts late
// leaves its share to the others.
constexpr int kRowsPerTask = 64;

// Zero means no thread count has been set, and copyThreads uses its default.
std::atomic<int> gCopyThreads{0};
// Counts picture copies attempted, including those with nothing visible; read through
// pictureCopies.
std::atomic<qint64> gPictureCopies{0};

#if defined(__x86_64__) || defined(__i386__)
// Copies whole groups of eight pixels from dst[i] on, with streaming stores
// (weakly ordered: the caller fences once it has written all its rows) or
// ordinary ones; returns where it stopped. VEX-encoded, so no penalty from
// a vector state that painting left dirty.
template <bool Streaming>
__attribute__((target("avx2"))) inline void storeGroup(QRgb *dst, __m256i v)
{
    if constexpr (Streaming)
        _mm256_stream_si256(reinterpret_cast<__m256i *>(dst), v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), v);
}

// Four groups per round in the main loop, then single groups; fewer than eight pixels are left for
// the caller.
template <bool Streaming>
__attribute__((target("avx2"))) qsizetype copyGroupsAvx2(QRgb *dst, const QRgb *src, qsizetype i, qsizetype n)
{
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 8));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 16));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 24));
        storeGroup<Streaming>(dst + i, a);
        storeGroup<Streaming>(dst + i + 8, b);
        storeGroup<Streaming>(dst + i + 16, c);
        storeGroup<Streaming>(dst + i + 24, d);
    }
    for (; i + 8 <= n; i += 8)
        storeGroup<Streaming>(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i)));
    _mm256_zeroupper();
    return i;
}

// One row with streaming stores, which need the destination on 32-byte
// boundaries.
void streamRowAvx2(QRgb *dst, const QRgb *src, qsizetype n)
{
    qsizetype i = 0;
    // The head loop stops at the first 32-byte aligned destination pixel; source alignment does
    // not matter, since the loads are unaligned.
    while (i < n && (reinterpret_cast<quintptr>(dst + i) & 31) != 0) {
        dst[i] = src[i];
        ++i;
    }
    for (i = copyGroupsAvx2<true>(dst, src, i, n); i < n; ++i)
        dst[i] = src[i];
}
#endif

void copyRows(uchar *dst, qsizetype dstStride, const uchar *src, qsizetype srcStride, int w, int y0, int y1,
              bool streaming)
{
    // Each row copies w pixels only, so padding at the end of either stride is left alone.
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(QRgb);
#if defined(__x86_64__) || defined(__i386__)
    if (streaming) {
        for (int y = y0; y < y1; ++y)
            streamRowAvx2(reinterpret_cast<QRgb *>(dst + y * dstStride),
                          reinterpret_cast<const QRgb *>(src + y * srcStride), w);
        // One fence after all rows, so this thread's streaming stores are ordered before the task
        // counts as done.
        _mm_sfence();
        return;
    }
#else
    Q_UNUSED(streaming);
#endif
    for (int y = y0; y < y1; ++y)
        std::memcpy(dst + y * dstStride, src + y * srcStride, bytes);
}

// Tolerance grows with the value: 1e-9 up to magnitude 1, then 1e-9 of the magnitude, so a
// coordinate near a million still counts within 0.001.
bool wholeNumber(double v) { return std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::abs(v)); }

} // namespace

int copyThreads()
{
    // One core cannot keep enough reads in flight to stream a 4K frame at
    // the memory's pace: on this machine, quiet, two more threads take a 4K
    // copy from 1.5-1.9x a fill to 1.0-1.6x (bench/copy); beside other
    // memory traffic the figures scatter, threads no worse than one. A
    // thread that starts late leaves its rows to the others.
    constexpr int kDefault = 3;
    const int set = gCopyThreads.load(std::memory_order_relaxed);
    return set > 0 ? set : kDefault;
}

// Negative counts store as zero, which brings the default back.
void setCopyThreads(int threads) { gCopyThreads.store(std::max(0, threads), std::memory_order_relaxed); }

void copyPixelBlock(uchar *dst, qsizetype dstStride, const uchar *src, qsizetype srcStride, int w, int h)
{
    if (!dst || !src || w <= 0 || h <= 0)
        return;
    // Example: a 3840 by 2160 block is 33,177,600 bytes and streams; 1920 by 1080 is 8,294,400
    // bytes and copies through the cache.
    bool streaming = static_cast<qsizetype>(w) * h * static_cast<qsizetype>(sizeof(QRgb)) > kStreamingBytes;
#if defined(__x86_64__) || defined(__i386__)
    // On other processors streaming stays as computed and only decides the threading, since
    // copyRows there always uses memcpy.
    streaming = streaming && hasAvx2();
#endif
    // h caps the threads, so no thread is planned without a row; below two, everything runs on the
    // caller.
    const int threads = streaming ? std::min(copyThreads(), h) : 1;
    if (threads <= 1) {
        copyRows(dst, dstStride, src, srcStride, w, 0, h, streaming);
        return;
    }
    // Example: 2160 rows give 34 tasks of 64 rows, the last of 48, each claimed by whichever
    // thread is free.
    const int tasks = (h + kRowsPerTask - 1) / kRowsPerTask;
    runParallel(
        tasks,
        [&](int t) {
            const int y0 = t * kRowsPerTask;
            copyRows(dst, dstStride, src, srcStride, w, y0, std::min(h, y0 + kRowsPerTask), streaming);
        },
        threads);
}

bool rasterTarget(QPainter &painter, RasterTarget &out)
{
    // Only the raster engine drawing into a QImage exposes pixels that can be written directly;
    // clipping, partial opacity or another composition mode return false.
    if (!painter.isActive() || painter.hasClipping() || painter.opacity() != 1.0)
        return false;
    const auto mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(device);
    // Writing a shared picture's pixels would change its other copies too.
    if (!image->isDetached() || !isDirectFormat(image->format()))
        return false;
    const QTransform t = painter.deviceTransform();
    // Accepts only translation plus one positive scale shared by both axes; rotation, shear,
    // mirroring or unequal scales return false.
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0)
        return false;
    QRect clip = image->rect();
    const QRegion system = engine->systemClip();
    // The engine's system clip, when set, must be one rectangle; it narrows the writable area to
    // that rectangle.
    if (!system.isEmpty()) {
        if (system.rectCount() != 1)
            return false;
        clip &= system.boundingRect();
    }
    out.image = image;
    out.scale = t.m11();
    out.dx = t.dx();
    out.dy = t.dy();
    out.clip = clip;
    return true;
}

bool sharesPixels(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return false;
    const auto start = [](const QImage &i) { return reinterpret_cast<quintptr>(i.constBits()); };
    // Half-open byte ranges overlap when each starts before the other ends; pictures that merely
    // touch end to start do not count.
    return start(a) < start(b) + quintptr(b.sizeInBytes()) && start(b) < start(a) + quintptr(a.sizeInBytes());
}

namespace {

// The rectangle `target` (units) in the device's pixels, fractions kept.
QRectF onDevice(const RasterTarget &device, const QRectF &target)
{
    // No rounding here: callers test the result for whole numbers or take covered pixels from it.
    return QRectF(device.scale * target.x() + device.dx, device.scale * target.y() + device.dy,
                  device.scale * target.width(), device.scale * target.height());
}

// Writes `picture` one pixel per device pixel with its top-left at device
// pixel `at`, the part inside `within` (device pixels of the target).
bool copyPictureOnto(const RasterTarget &device, const QImage &picture, QPoint at, const QRect &within)
{
    const qint64 x0 = at.x(), y0 = at.y();
    const int w = picture.width(), h = picture.height();
    // Bounds are kept in 64 bits, so a position near the int limit plus the picture size cannot
    // overflow; QRect's right and bottom are inclusive, hence the + 1.
    const qint64 left = std::max<qint64>(x0, within.left()), top = std::max<qint64>(y0, within.top());
    const qint64 right = std::min<qint64>(x0 + w, qint64(within.right()) + 1);
    const qint64 bottom = std::min<qint64>(y0 + h, qint64(within.bottom()) + 1);
    gPictureCopies.fetch_add(1, std::memory_order_relaxed);
    if (left >= right || top >= bottom)
        return true; // nothing of it on the device
    QImage *frame = device.image;
    const qsizetype stride = frame->bytesPerLine(), pictureStride = picture.bytesPerLine();
    // Both pointers start at the first visible pixel: the frame at (left, top), the picture offset
    // by the same amount from its own corner.
    copyPixelBlock(frame->bits() + top * stride + left * qsizetype(sizeof(QRgb)), stride,
                   picture.constBits() + (top - y0) * pictureStride + (left - x0) * qsizetype(sizeof(QRgb)),
                   pictureStride, int(right - left), int(bottom - top));
    return true;
}

} // namespace

bool copyPictureToDevice(QPainter &painter, const QImage &picture, const QRectF &target)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return false;
    RasterTarget device;
    if (!rasterTarget(painter, device) || sharesPixels(*device.image, picture))
        return false;
    const QRectF d = onDevice(device, target);
    // Positions beyond 2^30 device pixels return false, which keeps the lround results inside int.
    constexpr double kFar = 1 << 30;
    if (!wholeNumber(d.x()) || !wholeNumber(d.y()) || !wholeNumber(d.width()) || !wholeNumber(d.height())
        || std::abs(d.x()) > kFar || std::abs(d.y()) > kFar)
        return false;
    const int w = picture.width(), h = picture.height();
    // Only a one-to-one copy qualifies: the device rectangle must have exactly the picture's size.
    if (std::lround(d.width()) != w || std::lround(d.height()) != h)
        return false;
    return copyPictureOnto(device, picture, QPoint(int(std::lround(d.x())), int(std::lround(d.y()))), device.clip);
}

bool copyPictureToDevicePixels(QPainter &painter, const QImage &picture, QPoint at, const QRect &within)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return false;
    RasterTarget device;
    if (!rasterTarget(painter, device) || sharesPixels(*device.image, picture))
        return false;
    return copyPictureOnto(device, picture, at, device.clip & within);
}

bool scalePictureOverCoveredPixels(QPainter &painter, const QImage &picture, const QRectF &target)
{
    // Smooth pixmap transform asks for filtering, which this nearest-neighbour path does not do;
    // the negated comparisons also reject NaN sizes.
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 || !(target.width() > 0)
        || !(target.height() > 0) || painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    RasterTarget device;
    if (!rasterTarget(painter, device) || sharesPixels(*device.image, picture))
        return false;
    const QRectF d = onDevice(device, target);
    constexpr double kFar = 1 << 28;
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || std::abs(d.left()) > kFar || std::abs(d.top()) > kFar
        || std::abs(d.right()) > kFar || std::abs(d.bottom()) > kFar)
        return false;
    if (wholeNumber(d.left()) && wholeNumber(d.top()) && wholeNumber(d.right()) && wholeNumber(d.bottom()))
        return false;
    const QRect r = coveredPixels(d) & device.clip;
    // Nothing covered inside the clip counts as done: true, with no pixel written.
    if (r.isEmpty())
        return true;
    const int w = picture.width(), h = picture.height();
    // The painter's steps: 16.16 fixed point, the first pixel's centre
    // rounded up and one below, so that a centre on a boundary between two
    // picture pixels takes the first of them.
    const double sx = w / d.width(), sy = h / d.height();
    const qint64 ix = static_cast<qint64>(65536 * sx), iy = static_cast<qint64>(65536 * sy);
    const auto firstStep = [](int t, double edge, qint64 step) {
        return static_cast<qint64>(std::ceil((t + 0.5 - edge) * step)) - 1;
    };
    // Example: a 2-pixel-wide picture over device x 0.25 to 4.25 covers pixels 0 to 3 with step
    // 32768; basex is 8191, so the columns read are 0, 0, 1, 1.
    const qint64 basex = firstStep(r.left(), d.left(), ix), basey = firstStep(r.top(), d.top(), iy);
    // Clamping keeps the rounding at the edges from reading outside the picture.
    const auto index = [](qint64 fixed, int n) { return int(std::clamp<qint64>(fixed >> 16, 0, n - 1)); };
    // Column indices depend only on x, so they are worked out once and reused for every row.
    std::vector<int> columns(static_cast<std::size_t>(r.width()));
    for (int x = 0; x < r.width(); ++x)
        columns[static_cast<std::size_t>(x)] = index(basex + ix * x, w);
    QImage *frame = device.image;
    const qsizetype stride = frame->bytesPerLine();
    int previous = -1;
    for (int y = 0; y < r.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(frame->bits() + (r.top() + y) * stride) + r.left();
        const int row = index(basey + iy * y, h);
        // A row that maps to the same picture row as the one above copies the frame row just
        // written instead of sampling again; previous starts at -1, so the first row always
        // samples.
        if (row == previous) {
            copyPixels(out, reinterpret_cast<const QRgb *>(reinterpret_cast<const uchar *>(out) - stride), r.width());
            continue;
        }
        previous = row;
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(row));
        for (int x = 0; x < r.width(); ++x)
            out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
    return true;
}

QRect coveredPixels(const QRectF &device)
{
    // A device pixel counts when its centre lies inside, with edges rounding half up: left 0.4 to
    // right 3.5 gives pixels 0 to 3, and left 0.5 starts at pixel 1.
    const auto edge = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    return QRect(QPoint(edge(device.left()), edge(device.top())),
                 QPoint(edge(device.right()) - 1, edge(device.bottom()) - 1));
}

QRect paintedPixels(const QPainter &painter, double w, double h)
{
    const QTransform t = painter.deviceTransform();
    // Same transform test as rasterTarget; any other transform gives an empty rectangle.
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0)
        return QRect();
    // The w by h units from the painter's origin, in device pixels.
    return coveredPixels(QRectF(t.dx(), t.dy(), w * t.m11(), h * t.m22()));
}

qint64 pictureCopies() { return gPictureCopies.load(std::memory_order_relaxed); }

// Run-length encodes each row. runs_ holds every row's runs back to back, each with its exclusive
// end column and colour, and rowStart_ has height + 1 offsets, so row y's runs run from
// rowStart_[y] to rowStart_[y + 1]. Example: a row A A B gives runs {2, A} and {3, B}.
RunRows::RunRows(const QImage &picture)
{
    // An unusable picture returns here with all tables empty.
    if (picture.isNull() || !isDirectFormat(picture.format()))
        return;
    width_ = picture.width();
    height_ = picture.height();
    rowStart_.reserve(static_cast<std::size_t>(height_) + 1);
    same_.assign(static_cast<std::size_t>(height_), false);
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(runs_.size());
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // same_[y] marks a row identical to the one above; row 0 is never marked.
        if (y > 0 && std::equal(row, row + width_, reinterpret_cast<const QRgb *>(picture.constScanLine(y - 1))))
            same_[static_cast<std::size_t>(y)] = true;
        int x = 0;
        while (x < width_) {
            const QRgb c = row[x];
            int e = x + 1;
            while (e < width_ && row[e] == c)
                ++e;
            runs_.push_back(Run{e, c});
            x = e;
        }
    }
    rowStart_.push_back(runs_.size());
}

void RunRows::paintRow(QRgb *row, int y, int x0, int x1) const
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1 || y < 0 || y >= height_)
        return;
    const Run *run = runs_.data() + rowStart_[static_cast<std::size_t>(y)];
    const Run *last = runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1];
    // The first run that ends after x0.
    run = std::upper_bound(run, last, x0, [](int x, const Run &r) { return x < r.end; });
    for (int x = x0; run != last && x < x1; ++run) {
        const int e = std::min(run->end, x1);
        fillPixels(row + x, e - x, run->colour);
        x = e;
    }
}

void RunRows::paint(const PixelSurface &out, int x0, int y0, int x1, int y1) const
{
    platform::clearUpperVectorState();
    // paintRow clamps x0 to zero; the surface's width and height cap the other bounds, so nothing
    // is written past its rows.
    x1 = std::min(x1, out.width);
    y0 = std::max(y0, 0);
    y1 = std::min({y1, height_, out.height});
    for (int y = y0; y < y1; ++y)
        paintRow(out.row(y), y, x0, x1);
}

void PackedPicture::unpackRows(const PixelSurface &out, int rows, int columns) const
{
    platform::clearUpperVectorState();
    // Rows and columns are both capped by the picture and the surface, so a larger request stops
    // at whichever is smaller.
    rows = std::min({rows, height_, out.height});
    columns = std::min({columns, width_, out.width});
    for (int y = 0; y < rows; ++y)
        unpackRow(y, out.row(y), columns);
}

bool PackedPicture::pack(const QImage &picture)
{
    // Cleared first, so a picture that fails leaves the object empty rather than holding the one
    // before.
    clear();
    if (picture.isNull() || !isDirectFormat(picture.format()))
        return false;
    const int w = picture.width(), h = picture.height();
    const bool alpha = picture.format() != QImage::Format_RGB32;
    bool dark = true;
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Any pixel not fully opaque fails the packing: the packed forms keep no alpha and
            // unpack as opaque.
            if (alpha && qAlpha(row[x]) != 255)
                return false;
            // Dark means every channel of every pixel is below 32, so five bits per channel hold
            // it exactly; one brighter pixel switches the whole picture to three bytes.
            dark = dark && (row[x] & 0x00e0e0e0u) == 0;
        }
    }
    const int bytes = dark ? 2 : 3;
    // The 32 spare bytes cover the vector unpackers reading past the last pixel.
    std::vector<uchar> data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * bytes + 32);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *out = data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * bytes;
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            if (dark) {
                // Example: 0xff1f0a03 packs as 0x1f << 10 | 0x0a << 5 | 0x03, each channel moved
                // down into its five-bit slot.
                const auto v = static_cast<quint16>(((p >> 6) & 0x7c00u) | ((p >> 3) & 0x03e0u) | (p & 0x001fu));
                std::memcpy(out + 2 * x, &v, 2);
            } else {
                // Three bytes in blue, green, red order, starting with the pixel's low byte.
                out[3 * x] = static_cast<uchar>(p);
                out[3 * x + 1] = static_cast<uchar>(p >> 8);
                out[3 * x + 2] = static_cast<uchar>(p >> 16);
            }
        }
    }
    data_ = std::move(data);
    width_ = w;
    height_ = h;
    bytes_ = bytes;
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The unpacking loops in AVX2 (VEX-encoded, so no penalty from a vector
// state that painting left dirty). Each returns how many pixels it wrote.
__attribute__((target("avx2"))) int unpack555Avx2(const uchar *src, QRgb *dst, int n)
{
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i red = _mm256_set1_epi32(0x7c00), green = _mm256_set1_epi32(0x03e0),
                  blue = _mm256_set1_epi32(0x001f);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Eight 16-bit values widen to 32 bits, so each field can shift back to its channel
        // position.
        const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * i)));
        const __m256i c = _mm256_or_si256(
            _mm256_or_si256(opaque, _mm256_slli_epi32(_mm256_and_si256(p, red), 6)),
            _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(p, green), 3), _mm256_and_si256(p, blue)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), c);
    }
    _mm256_zeroupper();
    return i;
}

// Eight pixels of three bytes: twelve bytes into each 128-bit lane, spread
// to four bytes each. Reads four bytes beyond the last pixel (the buffer
// has padding).
__attribute__((target("avx2"))) int unpack888Avx2(const uchar *src, QRgb *dst, int n)
{
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const uchar *p = src + 3 * i;
        // Lane 0 gets bytes 0 to 15 and lane 1 bytes 12 to 27, so each lane's first twelve bytes
        // are four whole pixels.
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i),
                            _mm256_or_si256(_mm256_shuffle_epi8(v, spread), opaque));
    }
    _mm256_zeroupper();
    return i;
}

} // namespace
#endif

void PackedPicture::unpackSpan(int y, QRgb *dst, int x0, int x1) const
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1 || y < 0 || y >= height_)
        return;
    // The row from column x0 on, unpacked as a row of its own.
    PackedPicture::unpackFrom(y, x0, dst + x0, x1 - x0);
}

void PackedPicture::unpackRow(int y, QRgb *dst, int n) const { unpackFrom(y, 0, dst, n); }

void PackedPicture::unpackFrom(int y, int x0, QRgb *dst, int n) const
{
    // Byte offset of pixel (x0, y): rows are packed without padding, width_ times bytes_ bytes
    // each.
    const uchar *src = data_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x0) * bytes_;
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    // n is not checked against the row's end here; unpackSpan and unpackRows clamp it first.
    if (hasAvx2())
        i = bytes_ == 2 ? unpack555Avx2(src, dst, n) : unpack888Avx2(src, dst, n);
#endif
    for (; i < n; ++i) {
        if (bytes_ == 2) {
            quint16 v;
            std::memcpy(&v, src + 2 * i, 2);
            const QRgb p = v;
            dst[i] = 0xff000000u | ((p & 0x7c00u) << 6) | ((p & 0x03e0u) << 3) | (p & 0x001fu);
        } else {
            const uchar *p = src + 3 * i;
            dst[i] = 0xff000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | p[0];
        }
    }
}


void copyPixels(QRgb *dst, const QRgb *src, qsizetype n)
{
    qsizetype i = 0;
#if defined(__x86_64__) || defined(__i386__)
    // Long runs go through the AVX2 groups with ordinary stores; the rest, under eight pixels,
    // goes to memcpy.
    if (n >= 64 && hasAvx2())
        i = copyGroupsAvx2<false>(dst, src, 0, n);
#endif
    if (i < n)
        std::memcpy(dst + i, src + i, sizeof(QRgb) * static_cast<std::size_t>(n - i));
}

namespace {
// One parallel job. Pool workers hold it by shared pointer: a worker that
// starts after the caller has returned finds no task left and touches
// nothing but this record.
struct Job
{
    // Points at the caller's function, which outlives every task call because runParallel waits
    // until done reaches tasks.
    const std::function<void(int)> *fn = nullptr;
    int tasks = 0;
    // next hands out task indices, each exactly once across all threads; done counts the finished
    // ones.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

void work(Job &job)
{
    platform::clearUpperVectorState();
    for (;;) {
        // Relaxed is enough for claiming; the results are published through done.
        const int t = job.next.fetch_add(1, std::memory_order_relaxed);
        if (t >= job.tasks)
            return;
        (*job.fn)(t);
        // The thread that finishes the last task wakes the caller; notifying under the mutex stops
        // the wake-up from slipping between the caller's check and its wait.
        if (job.done.fetch_add(1, std::memory_order_acq_rel) + 1 == job.tasks) {
            std::lock_guard<std::mutex> lock(job.mutex);
            job.finished.notify_all();
        }
    }
}
} // namespace

void runParallel(int tasks, const std::function<void(int)> &fn, int maxThreads)
{
    if (tasks <= 0)
        return;
    // Threads allowed: the hardware's ideal count, capped by maxThreads when that is positive.
    int threads = std::max(1, QThread::idealThreadCount());
    if (maxThreads > 0)
        threads = std::min(threads, maxThreads);
    // One task or one thread runs inline on the caller, with neither the pool nor a Job.
    if (tasks == 1 || threads == 1) {
        platform::clearUpperVectorState();
        for (int t = 0; t < tasks; ++t)
            fn(t);
        return;
    }
    auto job = std::make_shared<Job>();
    job->fn = &fn;
    job->tasks = tasks;
    QThreadPool *pool = QThreadPool::globalInstance();
    // The caller is one of the workers, so one fewer helper is started.
    const int helpers = std::min(tasks, threads) - 1;
    for (int h = 0; h < helpers; ++h)
        pool->start([job] { work(*job); });
    work(*job);
    std::unique_lock<std::mutex> lock(job->mutex);
    // The acquire load pairs with the workers' acq_rel increments, so everything fn wrote is
    // visible here once the count reaches tasks.
    job->finished.wait(lock, [&] { return job->done.load(std::memory_order_acquire) == job->tasks; });
}

int bandsFor(qint64 pixels, int rows)
{
    // Example: a 640 by 480 picture (307,200 pixels, 480 rows) on 8 threads gets 32 bands; under
    // 60,000 pixels it keeps one.
    if (pixels < 60000 || rows < 2)
        return 1;
    const int threads = std::max(1, QThread::idealThreadCount());
    return std::max(1, std::min(rows, 4 * threads));
}

// Stores the reciprocals of both periods and caches their logarithms, the logarithms' difference
// and 2πL for later use.
ChirpLaw::ChirpLaw(double period1, double period2, double length)
    : f1(1 / period1), f2(1 / period2), L(length)
{
    lnf1 = std::log(f1);
    lnf2 = std::log(f2);
    twoPiL = 2 * std::numbers::pi * L;
    lnDiff = lnf1 - lnf2;
    // equal is true only when f1 == f2; a NaN in either leaves it false.
    equal = !(f1 != f2);
}

double ChirpLaw::offset(double phase, double K) const
{
    // Phases of -1 and -2 act as markers, not angles: -2 gives zero, and -1 gives the base offset
    // with no phase added.
    if (phase == -1)
        return 3 * std::numbers::pi / 2 - A(K);
    if (phase == -2)
        return 0;
    return 3 * std::numbers::pi / 2 - A(K) + phase;
}

} // namespace pixelkernels
