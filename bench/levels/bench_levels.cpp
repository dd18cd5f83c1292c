// Milliseconds per frame of the level patterns at 1920 x 1080 and 3840 x 2160,
// drawn as the pattern window draws them: onto a picture through a drawing
// context opened for the frame. Wall-clock time (the kernels may use
// threads); each frame is followed by a plain fill of the canvas, timed
// apart, and the summary gives each median and its ratio to that fill.

#include "patterns/levels/cColorBars.h"
#include "patterns/levels/cColorDecoder.h"
#include "patterns/levels/cHorizXrampRanged.h"
#include "patterns/levels/cLumaStepChart.h"
#include "patterns/levels/cVerifyShadowDetail.h"
#include "patterns/levels/cField.h"
#include "patterns/levels/cSingleSteps0to255.h"
#include "patterns/levels/cWIndowPattern.h"
#include "platform/drawcontext.h"

#include "benchcommon.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

void frames(benchmark::State &state, const std::function<void(platform::DrawContext &, int frame)> &paint)
{
    QImage canvas = platform::newPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    benchcommon::PairedFloor paired(canvas);
    int frame = 0;
    {
        // A first frame builds what the pattern keeps between frames; the
        // figures are for the frames after it.
        platform::DrawContext g(canvas);
        g.setTextFont(QStringLiteral("Arial"));
        paint(g, frame++);
    }
    for (auto _ : state) {
        paired.frame(state, [&] {
            platform::DrawContext g(canvas);
            g.setTextFont(QStringLiteral("Arial"));
            paint(g, frame++);
            benchmark::DoNotOptimize(canvas.constBits());
        });
    }
    paired.report(state);
}

// The same through a painter whose clip keeps the kernels from the picture,
// as on the pattern window (whose painter draws on the widget, not on a
// picture): the pattern draws into an off-screen picture (paintDirect) that
// is then drawn onto the canvas.
void framesOnPainter(benchmark::State &state, const std::function<void(platform::DrawContext &, int frame)> &paint)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    QImage canvas = platform::newPicture(w, h);
    benchcommon::PairedFloor paired(canvas);
    int frame = 0;
    const auto one = [&] {
        QPainter painter(&canvas);
        painter.setClipRect(0, 0, w, h);
        platform::DrawContext g(painter, w, h);
        g.setTextFont(QStringLiteral("Arial"));
        paint(g, frame++);
    };
    one();
    for (auto _ : state)
        paired.frame(state, one);
    paired.report(state);
}

double fractionOf(int frame) { return (frame % 22) / 21.0; }

void BM_Window(benchmark::State &state)
{
    cWIndowPattern p;
    p.Ladjust = 25;
    frames(state, [&](platform::DrawContext &g, int f) { p.draw(g, fractionOf(f)); });
}

void BM_WindowOnPainter(benchmark::State &state)
{
    cWIndowPattern p;
    p.Ladjust = 25;
    framesOnPainter(state, [&](platform::DrawContext &g, int f) { p.draw(g, fractionOf(f)); });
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

void BM_LumaStepChart(benchmark::State &state)
{
    cLumaStepChart p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g); });
}

void BM_CrossRamp0to255(benchmark::State &state)
{
    cHorizXrampRanged p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g, 0, 255, 4, 1.0, false); });
}

void BM_CrossRampShallow0to40(benchmark::State &state)
{
    cHorizXrampRanged p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g, 0, 40, 30, 0.15, true); });
}

void BM_CrossRampShallow215to255(benchmark::State &state)
{
    cHorizXrampRanged p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g, 215, 255, 30, 0.15, false); });
}

// A dark 1920 x 1080 picture in place of the built-in one.
void useDarkPicture()
{
    QImage dark = platform::newPicture(1920, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            dark.setPixel(x, y, qRgb(x % 13, y % 11, (x + y) % 7));
    cVerifyShadowDetail::setSuperdarkProvider([dark] { return dark; });
}

void shadowDetail(benchmark::State &state, int mode)
{
    useDarkPicture();
    cVerifyShadowDetail p;
    p.VSDpictMode = mode;
    frames(state, [&](platform::DrawContext &g, int f) { p.draw(g, fractionOf(f)); });
}
void BM_ShadowDetailNormal(benchmark::State &state) { shadowDetail(state, cVerifyShadowDetail::normal); }
void BM_ShadowDetailBoosted(benchmark::State &state) { shadowDetail(state, cVerifyShadowDetail::boosted); }

void BM_ColorDecoder(benchmark::State &state)
{
    cColorDecoder p;
    frames(state, [&](platform::DrawContext &g, int) { p.draw(g); });
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK(BM_Window)->Apply(sizes);
BENCHMARK(BM_WindowOnPainter)->Apply(sizes);
BENCHMARK(BM_ColorBarsFlicker)->Apply(sizes);
BENCHMARK(BM_ColorBarsSplit)->Apply(sizes);
BENCHMARK(BM_Field)->Apply(sizes);
BENCHMARK(BM_SingleSteps)->Apply(sizes);
BENCHMARK(BM_LumaStepChart)->Apply(sizes);
BENCHMARK(BM_CrossRamp0to255)->Apply(sizes);
BENCHMARK(BM_CrossRampShallow0to40)->Apply(sizes);
BENCHMARK(BM_CrossRampShallow215to255)->Apply(sizes);
BENCHMARK(BM_ShadowDetailNormal)->Apply(sizes);
BENCHMARK(BM_ShadowDetailBoosted)->Apply(sizes);
BENCHMARK(BM_ColorDecoder)->Apply(sizes);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return benchcommon::runBenchmarks(argc, argv);
}
