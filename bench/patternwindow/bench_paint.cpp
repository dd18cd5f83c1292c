// The pattern window's paint overhead: everything a frame costs except the
// pattern's own drawing (painter and drawing context, dispatch, frame-timer
// request, title check, overlay check, handing the frame to the screen).
// Measured with the dot-focus identifier whose singleton is swapped for one
// that draws nothing, at 1920 x 1080 and 3840 x 2160 canvases, on the
// offscreen platform. "PaintNoPattern" is an identifier without a pattern,
// whose paint is one black fill of the canvas.

#include "app/app.h"
#include "app/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "patterns/sharpness/cDotFocus.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <benchmark/benchmark.h>

#include "benchapp.h"
#include "benchcommon.h"

namespace {

class NullDotFocus : public cDotFocus
{
public:
    void draw(platform::DrawContext &) override {}
};

void prepare(int w, int h, std::int64_t pattern)
{
    cWindMain *win = appGlobals::winMain;
    win->setFullScreenState(false);
    win->menuBar()->hide();
    win->setMaximumSize(32000, 32000);
    win->resize(w, h);
    QCoreApplication::processEvents();
    win->currentPattern = appGlobals::toPatName(pattern);
    win->repaintCanvasNow();
}

void paint(benchmark::State &state, std::int64_t pattern)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    prepare(w, h, pattern);
    cWindMain *win = appGlobals::winMain;
    if (win->mainCanvas()->width() != w || win->mainCanvas()->height() != h)
        state.SkipWithError("canvas could not take the size");
    for (auto _ : state)
        win->repaintCanvasNow();
    state.counters["canvas_w"] = win->mainCanvas()->width();
    state.counters["canvas_h"] = win->mainCanvas()->height();
}

void PaintOverhead(benchmark::State &state)
{
    NullDotFocus nothing;
    cDotFocus *real = appGlobals::patDotFocus;
    appGlobals::patDotFocus = &nothing;
    paint(state, appGlobals::dotFocus);
    appGlobals::patDotFocus = real;
}
BENCHMARK(PaintOverhead)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void PaintNoPattern(benchmark::State &state) { paint(state, 36); }
BENCHMARK(PaintNoPattern)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The off-screen render of "/", Copy and Save As, without the pattern's
// drawing: a new picture (allocated and filled) and the dispatch.
void RenderOverhead(benchmark::State &state)
{
    cWindMain *win = appGlobals::winMain;
    NullDotFocus nothing;
    cDotFocus *real = appGlobals::patDotFocus;
    appGlobals::patDotFocus = &nothing;
    win->currentPattern = appGlobals::dotFocus;
    for (auto _ : state) {
        QImage p = win->renderCurrentPattern(int(state.range(0)), int(state.range(1)));
        benchmark::DoNotOptimize(p);
    }
    appGlobals::patDotFocus = real;
}
BENCHMARK(RenderOverhead)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchcommon::runWithApplication(argc, argv);
}
