// Milliseconds per frame of the animated motion and average-level patterns,
// drawn as the pattern window draws them: onto a picture of the canvas
// through a drawing context opened for the frame, with the fraction of the
// frame counters advancing one tick per frame. Each run is 300 consecutive
// frames, after one first frame (timed on its own as first_ms: the crawl
// makes the pictures of its lines there); mean_ms and worst_ms are over the
// 300. The target is 4 ms per frame. On a shared machine the wall-clock
// worst also catches the times the thread was not running; worst_cpu_ms is
// the worst in the thread's own processor time.
//   sizes: 1920 x 1080, 3840 x 2160, and 1920 x 1080 at scale 2 (3840 x 2160 pixels)
// Each frame is paired with a fill of the same picture (benchcommon::PairedFloor):
// the summary at the end gives each case's median frame and its ratio to the
// fill floor, with the machine line.

#include "globals/appglobals.h"
#include "benchcommon.h"
#include "patterns/motion/cADLconstantWindow.h"
#include "patterns/motion/cADLdonutFixed.h"
#include "patterns/motion/cADLwhiteRing.h"
#include "patterns/motion/cCrawl.h"
#include "patterns/motion/cFlashBlackWhite.h"
#include "patterns/motion/cPixelCleanLCD.h"
#include "patterns/motion/cStreakTest.h"
#include "patternwindow/cframetimer.h"
#include "platform/drawcontext.h"
#include "platform/sound.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

namespace {

using Paint = std::function<void(platform::DrawContext &, const FrameCounters &)>;

void frames(benchmark::State &state, const Paint &paint)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const double scale = state.range(2) / 10.0;
    QImage canvas = platform::newPicture(static_cast<int>(w * scale), static_cast<int>(h * scale));
    canvas.setDevicePixelRatio(scale);
    FrameCounters counters;
    counters.ShouldDoAction = true;
    using Clock = std::chrono::steady_clock;
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double cpu = 0;
    auto frame = [&] {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        {
            platform::DrawContext g(canvas);
            g.setTextFont(QStringLiteral("Arial"));
            paint(g, counters);
        }
        benchmark::DoNotOptimize(canvas.constBits());
        counters.advanceFrame();
        cpu = cpuMs() - cpuStart;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const double first = frame();
    benchcommon::PairedFloor paired(canvas);
    double sum = 0, worst = 0, worstCpu = 0;
    int n = 0;
    for (auto _ : state) {
        double ms = 0;
        paired.frame(state, [&] { ms = frame(); });
        sum += ms;
        worst = std::max(worst, ms);
        worstCpu = std::max(worstCpu, cpu);
        ++n;
    }
    paired.report(state);
    state.counters["first_ms"] = first;
    state.counters["mean_ms"] = n ? sum / n : 0;
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
}

void BM_StreakGroup(benchmark::State &state)
{
    cStreakTest p;
    p.Ladjust = 1;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampLongFraction()); });
}

void BM_StreakCentreOrbitBlackOnWhite(benchmark::State &state)
{
    cStreakTest p;
    p.Ladjust = 12;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampLongFraction()); });
}

void BM_Crawl(benchmark::State &state)
{
    cCrawl p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampVeryLongFraction()); });
}

void BM_CrawlBlackOnWhite(benchmark::State &state)
{
    cCrawl p;
    p.Ladjust = 2;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampVeryLongFraction()); });
}

void BM_FlashBlackWhite(benchmark::State &state)
{
    cFlashBlackWhite p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampLongFraction()); });
}

void BM_PixelCleanLCD(benchmark::State &state)
{
    cPixelCleanLCD p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, c.animationRampLongFraction()); });
}

void BM_DonutLowRangeOff(benchmark::State &state)
{
    cADLdonutFixed p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, false, 0.0001, c.animationReversingSineFraction()); });
}

void BM_DonutHighRangeOn(benchmark::State &state)
{
    cADLdonutFixed p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, true, 0.001, c.animationReversingSineFraction()); });
}

void BM_WhiteRingOff(benchmark::State &state)
{
    cADLwhiteRing p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, 255, false, 0.01, c.animationReversingSineFraction()); });
}

void BM_WhiteRingOn(benchmark::State &state)
{
    cADLwhiteRing p;
    frames(state, [&](auto &g, const FrameCounters &c) { p.draw(g, 255, true, 0.01, c.animationReversingSineFraction()); });
}

// Not animated (repainted only after a key), for comparison.
void BM_ConstantWindow(benchmark::State &state)
{
    cADLconstantWindow p;
    p.Ladjust = 1;
    frames(state, [&](auto &g, const FrameCounters &) { p.draw(g, 0.0001); });
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080, 10})->Args({3840, 2160, 10})->Args({1920, 1080, 20});
    b->ArgNames({"w", "h", "scale_x10"});
    b->Iterations(300);
    b->Unit(benchmark::kMillisecond);
    b->UseManualTime();
}

BENCHMARK(BM_StreakGroup)->Apply(sizes);
BENCHMARK(BM_StreakCentreOrbitBlackOnWhite)->Apply(sizes);
BENCHMARK(BM_Crawl)->Apply(sizes);
BENCHMARK(BM_CrawlBlackOnWhite)->Apply(sizes);
BENCHMARK(BM_FlashBlackWhite)->Apply(sizes);
BENCHMARK(BM_PixelCleanLCD)->Apply(sizes);
BENCHMARK(BM_DonutLowRangeOff)->Apply(sizes);
BENCHMARK(BM_DonutHighRangeOn)->Apply(sizes);
BENCHMARK(BM_WhiteRingOff)->Apply(sizes);
BENCHMARK(BM_WhiteRingOn)->Apply(sizes);
BENCHMARK(BM_ConstantWindow)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: the patterns draw onto pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    appGlobals::gammaChr = QString(QChar(0x03B3));
    // The flash's bloop goes nowhere.
    platform::setSoundSink([](const platform::Sound &) {});
    return benchcommon::runBenchmarks(argc, argv);
}
