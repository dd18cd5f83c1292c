#include "drawing/kernels_support.h"

#include "platform/drawcontext.h"
#include "platform/vectorstate.h"

#include <QPainter>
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
    return g.image() && g.image()->isDetached() && pixelSurface(g.image(), out);
}

bool plainFillSurface(platform::DrawContext &g, PixelSurface &out)
{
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
        const int t = job.next.fetch_add(1, std::memory_order_relaxed);
        if (t >= job.tasks)
            return;
        (*job.fn)(t);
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
    const int helpers = std::min(tasks, threads) - 1;
    for (int h = 0; h < helpers; ++h)
        pool->start([job] { work(*job); });
    work(*job);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load(std::memory_order_acquire) == job->tasks; });
}

int bandsFor(qint64 pixels, int rows)
{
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
    equal = !(f1 != f2);
}

double ChirpLaw::offset(double phase, double K) const
{
    if (phase == -1)
        return 3 * pi / 2 - A(K);
    if (phase == -2)
        return 0;
    return 3 * pi / 2 - A(K) + phase;
}

} // namespace appGlobals::kernels
