// Laying a cached full-frame picture on a frame, the repaint of the charts,
// the fractals and the measuring tool: the copy kernel
// (pixelkernels::copyPictureToDevice through a painter, on 1, 2 or 3 threads)
// against QPainter::drawImage and one memcpy of the frame, at 1920 x 1080
// and 3840 x 2160, each frame paired with a fill of the same frame
// (benchcommon::PairedFloor), and again copy after copy with nothing between
// ("alone", compared with the fill_floor benchmark, a fill after a fill):
// a fill that follows a streaming copy finds none of the frame in the
// cache and takes longer than one that follows an ordinary copy, so the
// paired ratio flatters the streaming copy and "alone" is the steady state
// of a repaint after a repaint. Every case runs quiet and again beside six
// threads that stream memory of their own ("loaded"), and reports its 95th
// percentile frame as "p95_ms" besides the median.
//
// A fill writes the frame; a copy also reads a picture of the same size.
// With ordinary stores each written line is first read into the cache, so a
// fill moves about two frames through memory and a copy three; the kernel's
// streaming stores skip that read, bringing the copy down to two.

#include <benchmark/benchmark.h>

#include "platform/pixelkernels.h"

#include "benchcommon.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class Method { kernel, drawImage, memcpyFrame };

// Threads that write 64 MiB buffers over and over until stopped.
class MemoryLoad
{
public:
    explicit MemoryLoad(int threads)
    {
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back([this] {
                std::vector<char> buffer(64u << 20);
                char v = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    std::memset(buffer.data(), ++v, buffer.size());
            });
        }
    }
    ~MemoryLoad()
    {
        stop_ = true;
        for (auto &t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void copyFrame(benchmark::State &state, Method method, int w, int h, int threads, int load, bool pairedFill)
{
    QImage picture(w, h, QImage::Format_RGB32);
    QImage frame(w, h, QImage::Format_RGB32);
    if (picture.isNull() || frame.isNull()) {
        state.SkipWithError("no memory for the frames");
        return;
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    frame.fill(0u);
    pixelkernels::setCopyThreads(threads);
    const QRectF target(0, 0, w, h);
    std::unique_ptr<MemoryLoad> background = load > 0 ? std::make_unique<MemoryLoad>(load) : nullptr;
    benchcommon::PairedFloor paired(frame);
    std::vector<double> frames;
    const auto copy = [&] {
            switch (method) {
            case Method::kernel: {
                QPainter p(&frame);
                if (!pixelkernels::copyPictureToDevice(p, picture, target))
                    state.SkipWithError("the copy declined");
                break;
            }
            case Method::drawImage: {
                QPainter p(&frame);
                p.drawImage(target, picture, QRectF(picture.rect()));
                break;
            }
            case Method::memcpyFrame:
                std::memcpy(frame.bits(), picture.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
                break;
            }
            benchmark::DoNotOptimize(frame.constBits());
            benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        if (pairedFill) {
            paired.frame(state, copy);
            frames.push_back(paired.lastFrameMs());
        } else {
            const auto t0 = std::chrono::steady_clock::now();
            copy();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds * 1000);
        }
    }
    background.reset();
    pixelkernels::setCopyThreads(0);
    if (pairedFill)
        paired.report(state);
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    struct Case
    {
        const char *name;
        Method method;
        int threads;
    };
    const Case cases[] = {{"kernel_1thread", Method::kernel, 1},
                          {"kernel_2threads", Method::kernel, 2},
                          {"kernel_3threads", Method::kernel, 3},
                          {"drawImage", Method::drawImage, 1},
                          {"memcpy", Method::memcpyFrame, 1}};
    for (int load : {0, 6}) {
        for (bool pairedFill : {true, false}) {
            for (const auto &[w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
                for (const Case &c : cases) {
                    const std::string name = std::string(c.name) + "/" + std::to_string(w) + "x"
                        + std::to_string(h) + (pairedFill ? "" : "/alone") + (load > 0 ? "/loaded" : "");
                    benchmark::RegisterBenchmark(name.c_str(), copyFrame, c.method, w, h, c.threads, load,
                                                 pairedFill)
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(0.3)
                        ->UseManualTime();
                }
            }
        }
    }
    return benchcommon::runBenchmarks(argc, argv);
}
