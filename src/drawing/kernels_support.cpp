/*
 * Gathers pixel-level helpers for the drawing kernels. It decides whether a context's picture may
 * be written directly, and whether a fill may skip the painter. It fills pixel runs, cuts a
 * picture into per-row colour runs that can repaint any rectangle, spreads indexed tasks over the
 * Qt global thread pool, picks a band count, and precomputes the constants of a chirp law. A
 * RunRows is built once from a picture and afterwards only read.
 */
#include "drawing/kernels_support.h"

#include "platform/drawcontext.h"
#include "platform/vectorstate.h"

#include <QPainter>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace appGlobals::kernels {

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
    // Only a picture that shares its data with no other QImage qualifies, so writing through its
    // bits changes no other copy.
    return g.image() && g.image()->isDetached() && pixelSurface(g.image(), out);
}

bool plainFillSurface(platform::DrawContext &g, PixelSurface &out)
{
    // Direct writes are offered only when the context is fully opaque, its painter is active with
    // no transform, clip or opacity, and the mode is SourceOver or Source.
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

void fillPixels(QRgb *dst, qsizetype n, QRgb colour)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    // Two stores of four pixels per pass: for n = 19, two passes write 16 pixels and the tail loop
    // writes the last 3.
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), c);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 4), c);
    }
#endif
    for (; i < n; ++i)
        dst[i] = colour;
}

RunRows::RunRows(const QImage &picture)
{
    if (picture.isNull() || !isDirectFormat(picture.format()))
        return;
    width_ = picture.width();
    height_ = picture.height();
    rowStart_.reserve(static_cast<std::size_t>(height_) + 1);
    // same_ marks a row equal to the one above it; row 0 is never marked.
    same_.assign(static_cast<std::size_t>(height_), false);
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(runs_.size());
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        if (y > 0 && std::equal(row, row + width_, reinterpret_cast<const QRgb *>(picture.constScanLine(y - 1))))
            same_[static_cast<std::size_t>(y)] = true;
        // Each run keeps its exclusive end column and its colour: a row A A B gives {2, A} and {3,
        // B}.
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
    // The closing entry lets rowStart_[y + 1] bound every row, the last one included.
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
    // Runs {2, A} and {5, B} with x0 = 1 and x1 = 4: the search finds {2, A}, fills column 1 with
    // A, then columns 2 and 3 with B.
    for (int x = x0; run != last && x < x1; ++run) {
        const int e = std::min(run->end, x1);
        fillPixels(row + x, e - x, run->colour);
        x = e;
    }
}

void RunRows::paint(const PixelSurface &out, int x0, int y0, int x1, int y1) const
{
    // x0 is clipped inside paintRow, so only x1 and the rows are bounded here.
    x1 = std::min(x1, out.width);
    y0 = std::max(y0, 0);
    y1 = std::min({y1, height_, out.height});
    for (int y = y0; y < y1; ++y)
        paintRow(out.row(y), y, x0, x1);
}

namespace {
// One parallel job. Pool workers hold it by shared pointer: a worker that
// starts after the caller has returned finds no task left and touches
// nothing but this record.
struct Job
{
    const std::function<void(int)> *fn = nullptr;
    int tasks = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

void work(Job &job)
{
    platform::clearUpperVectorState();
    for (;;) {
        // Tasks are claimed by an atomic counter, so each index runs once, whichever thread takes
        // it.
        const int t = job.next.fetch_add(1, std::memory_order_relaxed);
        if (t >= job.tasks)
            return;
        (*job.fn)(t);
        // Whichever thread finishes the last task wakes the caller; notifying under the mutex
        // keeps the wake from falling between the caller's check and its wait.
        if (job.done.fetch_add(1, std::memory_order_acq_rel) + 1 == job.tasks) {
            std::lock_guard<std::mutex> lock(job.mutex);
            job.finished.notify_all();
        }
    }
}
} // namespace

void runParallel(int tasks, const std::function<void(int)> &fn)
{
    if (tasks <= 0)
        return;
    const int threads = std::max(1, QThread::idealThreadCount());
    // A single task or a single core runs inline, with no pool.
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
    // The caller works too: 10 tasks on 4 threads start 3 helpers.
    const int helpers = std::min(tasks, threads) - 1;
    for (int h = 0; h < helpers; ++h)
        pool->start([job] { work(*job); });
    work(*job);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load(std::memory_order_acquire) == job->tasks; });
}

int bandsFor(qint64 pixels, int rows)
{
    // Under 60000 pixels or 2 rows: one band. Otherwise up to four per thread, never more than the
    // rows: 8 threads and 1000 rows give 32.
    if (pixels < 60000 || rows < 2)
        return 1;
    const int threads = std::max(1, QThread::idealThreadCount());
    return std::max(1, std::min(rows, 4 * threads));
}

ChirpLaw::ChirpLaw(double period1, double period2, double length)
    : f1(1 / period1), f2(1 / period2), L(length)
{
    lnf1 = std::log(f1);
    lnf2 = std::log(f2);
    twoPiL = 2 * pi * L;
    lnDiff = lnf1 - lnf2;
    // equal marks identical frequencies, for which lnDiff is zero.
    equal = !(f1 != f2);
}

double ChirpLaw::offset(double phase, double K) const
{
    // A phase of -1 adds nothing to 3π/2 − A(K), and -2 returns 0; any other phase is added.
    if (phase == -1)
        return 3 * pi / 2 - A(K);
    if (phase == -2)
        return 0;
    return 3 * pi / 2 - A(K) + phase;
}

} // namespace appGlobals::kernels
