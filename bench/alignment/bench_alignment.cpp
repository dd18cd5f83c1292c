// Frame times of the alignment patterns. The hatch and the shape grid are
// redrawn on every frame (30 a second): each benchmark draws at least 300
// frames with the ramp fraction stepping by 1/22 as the frame timer does,
// into a canvas picture of the given pixel size and scale, and reports the
// median (p50) and 95th percentile (p95) frame in milliseconds, for the
// fast path and for the same shapes drawn through the context. The fractals
// report their first render and a paint of the kept picture; the stills
// one paint each. WindowFrame draws the frames in the pattern window itself,
// through its frame timer, onto a canvas of the given size in points on a
// 3840-pixel offscreen screen; run with QT_SCALE_FACTOR=2 for two pixels per
// point (the 1920 x 1080 rows then cover 3840 x 2160 pixels).
// Every paint on a canvas picture is paired with a fill of the same picture
// (benchcommon::PairedFloor), so the summary at the end gives each case's
// median and its ratio to the fill floor, with the machine line; the window
// frames with a fill of a picture of the canvas's size in device pixels.

#include "app/app.h"
#include "benchapp.h"
#include "benchcommon.h"
#include "globals/appglobals.h"
#include "drawing/fractals.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "drawing/alignmentraster.h"
#include "patterns/sharpness/cCheckerboard.h"
#include "patterns/sharpness/cDotFocus.h"
#include "patterns/sharpness/cFinePixelGrid.h"
#include "patterns/sharpness/cFractalTree.h"
#include "patterns/sharpness/cFractalWeb.h"
#include "patterns/sharpness/cHatch.h"
#include "patterns/sharpness/cQuickBrownFoxPattern.h"
#include "patterns/sharpness/cShapeGrid.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kFrames = 330;

// Args: pixel width, pixel height, scale x 10, variant.
QImage canvasFor(const benchmark::State &state)
{
    QImage img(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setDevicePixelRatio(state.range(2) / 10.0);
    return img;
}

template <class Draw>
void frames(benchmark::State &state, Draw &&draw)
{
    QImage img = canvasFor(state);
    benchcommon::PairedFloor paired(img);
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const double fraction = (frame++ % 22) / 22.0;
        paired.frame(state, [&] {
            platform::DrawContext g(img);
            draw(g, fraction);
        });
        ms.push_back(paired.lastFrameMs());
    }
    paired.report(state);
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["frames"] = double(ms.size());
}

// Frames of pattern P: the fast path, the fast path with its bands on
// worker threads, or every shape drawn through the context.
enum class Path { fast, threaded, context };
template <class P, Path path>
void patternFrames(benchmark::State &state)
{
    P p;
    p.Ladjust = int(state.range(3));
    alignment::setThreadedBands(path == Path::threaded);
    frames(state, [&](platform::DrawContext &g, double f) {
        if (path == Path::context)
            p.drawThroughContext(g, f);
        else
            p.draw(g, f);
    });
    alignment::setThreadedBands(false);
}
void HatchFast(benchmark::State &s) { patternFrames<cHatch, Path::fast>(s); }
void HatchFastThreaded(benchmark::State &s) { patternFrames<cHatch, Path::threaded>(s); }
void HatchThroughContext(benchmark::State &s) { patternFrames<cHatch, Path::context>(s); }
void ShapeGridFast(benchmark::State &s) { patternFrames<cShapeGrid, Path::fast>(s); }
void ShapeGridFastThreaded(benchmark::State &s) { patternFrames<cShapeGrid, Path::threaded>(s); }
void ShapeGridThroughContext(benchmark::State &s) { patternFrames<cShapeGrid, Path::context>(s); }

void frameArgs(benchmark::internal::Benchmark *b, std::initializer_list<int> variants)
{
    for (int v : variants) {
        b->Args({3840, 2160, 10, v});
        b->Args({3840, 2160, 20, v}); // a 1920 x 1080 canvas at scale 2
        b->Args({1920, 1080, 10, v});
    }
    b->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK(HatchFast)->Apply([](auto *b) {
    frameArgs(b, {1, 2, 3, 4, 8, 16});
    b->Args({3840, 2160, 15, 2}); // a 2560 x 1440 canvas at scale 1.5: two-pixel lines and marks
});
BENCHMARK(HatchFastThreaded)->Apply([](auto *b) { frameArgs(b, {2}); });
BENCHMARK(HatchThroughContext)->Apply([](auto *b) { frameArgs(b, {1, 2}); });
BENCHMARK(ShapeGridFast)->Apply([](auto *b) { frameArgs(b, {1, 2, 3, 4, 5, 6, 7}); });
BENCHMARK(ShapeGridFastThreaded)->Apply([](auto *b) { frameArgs(b, {4, 5}); });
BENCHMARK(ShapeGridThroughContext)->Apply([](auto *b) { frameArgs(b, {1, 4, 5}); });

// Fractals: a first render (the picture made and drawn) and a repaint of
// the kept picture. The first render paints its trees in bands on threads;
// FractalFirstRenderOneThread paints them on one.
template <class P, int bands = 0>
void FractalFirstRender(benchmark::State &state)
{
    appGlobals::fractal::setForestBands(bands);
    P p;
    QImage img = canvasFor(state);
    platform::setRandomSeed(1);
    benchcommon::PairedFloor paired(img);
    for (auto _ : state) {
        paired.frame(state, [&] {
            p.clearCache();
            platform::DrawContext g(img);
            p.draw(g, false);
        });
    }
    paired.report(state);
    state.counters["depth"] = p.lastRenderDepth();
    appGlobals::fractal::setForestBands(0);
}
template <class P>
void FractalFirstRenderOneThread(benchmark::State &state)
{
    FractalFirstRender<P, 1>(state);
}
template <class P>
void FractalCachedPaint(benchmark::State &state)
{
    P p;
    QImage img = canvasFor(state);
    {
        platform::DrawContext g(img);
        p.draw(g, false);
    }
    benchcommon::PairedFloor paired(img);
    for (auto _ : state) {
        paired.frame(state, [&] {
            platform::DrawContext g(img);
            p.draw(g, false);
        });
    }
    paired.report(state);
}
void fractalArgs(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080, 10, 0})->Args({3840, 2160, 10, 0})->Args({3840, 2160, 20, 0});
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK_TEMPLATE(FractalFirstRender, cFractalTree)->Apply(fractalArgs)->Iterations(5);
BENCHMARK_TEMPLATE(FractalFirstRender, cFractalWeb)->Apply(fractalArgs)->Iterations(5);
BENCHMARK_TEMPLATE(FractalFirstRenderOneThread, cFractalTree)->Apply(fractalArgs)->Iterations(5);
BENCHMARK_TEMPLATE(FractalFirstRenderOneThread, cFractalWeb)->Apply(fractalArgs)->Iterations(5);
BENCHMARK_TEMPLATE(FractalCachedPaint, cFractalTree)->Apply(fractalArgs);
BENCHMARK_TEMPLATE(FractalCachedPaint, cFractalWeb)->Apply(fractalArgs);

// Stills: one paint each.
template <class Draw>
void still(benchmark::State &state, Draw &&draw)
{
    QImage img = canvasFor(state);
    benchcommon::PairedFloor paired(img);
    for (auto _ : state) {
        paired.frame(state, [&] {
            platform::DrawContext g(img);
            draw(g);
        });
    }
    paired.report(state);
}
void DotFocus(benchmark::State &state)
{
    cDotFocus p;
    p.Ladjust = int(state.range(3));
    still(state, [&](platform::DrawContext &g) { p.draw(g); });
}
void Checkerboard(benchmark::State &state)
{
    cCheckerboard p;
    still(state, [&](platform::DrawContext &g) { p.draw(g, true); });
}
void FinePixelGrid(benchmark::State &state)
{
    cFinePixelGrid p;
    p.Ladjust = int(state.range(3));
    still(state, [&](platform::DrawContext &g) { p.draw(g); });
}
void TiledText(benchmark::State &state)
{
    cQuickBrownFoxPattern p;
    still(state, [&](platform::DrawContext &g) { p.draw(g); });
}
void stillArgs(benchmark::internal::Benchmark *b, int variant)
{
    b->Args({1920, 1080, 10, variant})->Args({3840, 2160, 10, variant})->Args({3840, 2160, 20, variant});
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK(DotFocus)->Apply([](auto *b) {
    stillArgs(b, 10); // Offset RGB: three grids
    stillArgs(b, 11); // white on black: one
});
BENCHMARK(Checkerboard)->Apply([](auto *b) { stillArgs(b, 1); });
BENCHMARK(FinePixelGrid)->Apply([](auto *b) { stillArgs(b, 1); });
BENCHMARK(TiledText)->Apply([](auto *b) { stillArgs(b, 2); });

// Args: canvas width and height in points, pattern identifier, variant.
void WindowFrame(benchmark::State &state)
{
    cWindMain *win = appGlobals::winMain;
    const int w = int(state.range(0)), h = int(state.range(1));
    win->setFullScreenState(false);
    win->menuBar()->hide();
    win->resize(w, h);
    QCoreApplication::processEvents();
    if (win->mainCanvas()->width() != w || win->mainCanvas()->height() != h) {
        state.SkipWithError("canvas could not take the size");
        return; // no frames: nothing to take figures from
    }
    const patternregistry::Entry *row = patternregistry::find(state.range(2));
    row->pattern()->Ladjust = int(state.range(3));
    win->setPattern(state.range(2));
    win->repaintCanvasNow();
    const double dpr = win->mainCanvas()->devicePixelRatioF();
    QImage floorFrame(int(w * dpr), int(h * dpr), QImage::Format_RGB32);
    benchcommon::PairedFloor paired(floorFrame);
    std::vector<double> ms;
    for (auto _ : state) {
        // the next ramp step, painted at once
        paired.frame(state, [&] { win->frametimer()->Event_Action(); });
        ms.push_back(paired.lastFrameMs());
    }
    paired.report(state);
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["device_px_w"] = w * win->mainCanvas()->devicePixelRatioF();
    state.counters["direct"] = double(alignment::directPaints());
}
BENCHMARK(WindowFrame)
    ->Args({3840, 2160, 11, 2})
    ->Args({1920, 1080, 11, 2})
    ->Args({3840, 2160, 12, 4})
    ->Args({1920, 1080, 12, 4})
    ->Args({3840, 2160, 12, 5})
    ->Args({1920, 1080, 12, 5})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return benchcommon::runWithApplication(argc, argv);
}
