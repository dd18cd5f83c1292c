// Milliseconds per frame of the level patterns at 1920 x 1080 and 3840 x 2160,
// drawn as the pattern window draws them: onto a picture through a drawing
// context opened for the frame.

#include "patterns/levels/cColorBars.h"
#include "patterns/levels/cField.h"
#include "patterns/levels/cSingleSteps0to255.h"
#include "patterns/levels/cWIndowPattern.h"
#include "platform/drawcontext.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

void frames(benchmark::State &state, const std::function<void(platform::DrawContext &, int frame)> &paint)
{
    QImage canvas = platform::newPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        platform::DrawContext g(canvas);
        g.setTextFont(QStringLiteral("Arial"));
        paint(g, frame++);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

double fractionOf(int frame) { return (frame % 22) / 21.0; }

void BM_Window(benchmark::State &state)
{
    cWIndowPattern p;
    p.Ladjust = 25;
    frames(state, [&](platform::DrawContext &g, int f) { p.draw(g, fractionOf(f)); });
}

void BM_ColorBarsFlicker(benchmark::State &state)
{
    cColorBars p;
    frames(state, [&](platform::DrawContext &g, int f) { p.draw(g, true, fractionOf(f)); });
}

void BM_ColorBarsSplit(benchmark::State &state)
{
    cColorBars p;
    frames(state, [&](platform::DrawContext &g, int f) { p.draw(g, false, fractionOf(f)); });
}

void BM_Field(benchmark::State &state)
{
    cField p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g); });
}

void BM_SingleSteps(benchmark::State &state)
{
    cSingleSteps0to255 p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g); });
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Window)->Apply(sizes);
BENCHMARK(BM_ColorBarsFlicker)->Apply(sizes);
BENCHMARK(BM_ColorBarsSplit)->Apply(sizes);
BENCHMARK(BM_Field)->Apply(sizes);
BENCHMARK(BM_SingleSteps)->Apply(sizes);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
