// The pattern window's paint overhead: everything a frame costs except the
// pattern's own drawing (painter and drawing context, dispatch, frame-timer
// request, title check, overlay check, handing the frame to the screen).
// Measured with the dot-focus identifier whose singleton is swapped for one
// that draws nothing, at 1920 x 1080 and 3840 x 2160 canvases, on the
// offscreen platform. "PaintNoPattern" is an identifier without a pattern,
// whose paint is one black fill of the canvas.
//
// "PaintPattern/<identifier>": whole frames of the level patterns as the
// window paints them (the pattern's drawing included), each followed by a
// plain fill of a frame of the canvas' device size, timed apart, so the
// summary gives each frame's ratio to that fill. "PaintPatternOnPainter/…"
// paints the same frames always through a painter on the canvas, as the
// window did before it drew on its backing store. Run under QT_SCALE_FACTOR=2
// (with --benchmark_filter=/1920/1080) for a 1920 x 1080 canvas on a
// 3840 x 2160 device frame.

#include "app/app.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "patterns/sharpness/cDotFocus.h"
#include "patternwindow/patternregistry.h"
#include "platform/drawcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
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

// The level patterns, as the window paints them.
constexpr appGlobals::patName kLevelPatterns[] = {
    appGlobals::window,           appGlobals::colorbarsFlicker,      appGlobals::splitColorbars,
    appGlobals::crossRamp0to255,  appGlobals::crossRampShallow0to40, appGlobals::crossRampShallow215to255,
    appGlobals::verifyShadowDetail, appGlobals::lumaStepChart,       appGlobals::stepsSingle0to255,
    appGlobals::field,            appGlobals::colorDecoderCheck,
};

void paintPattern(benchmark::State &state, std::int64_t pattern, bool direct)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    prepare(w, h, pattern);
    cWindMain *win = appGlobals::winMain;
    if (win->mainCanvas()->width() != w || win->mainCanvas()->height() != h) {
        state.SkipWithError("canvas could not take the size");
        return;
    }
    const double dpr = win->mainCanvas()->devicePixelRatioF();
    QImage floorFrame = platform::newPicture(int(w * dpr), int(h * dpr));
    benchcommon::PairedFloor paired(floorFrame);
    win->mainCanvas()->setDirectPaintAllowed(direct);
    for (auto _ : state)
        paired.frame(state, [&] { win->repaintCanvasNow(); });
    paired.report(state);
    state.counters["dpr"] = dpr;
    state.counters["direct"] = win->mainCanvas()->lastPaintWasDirect();
    win->mainCanvas()->setDirectPaintAllowed(true);
}

void registerLevelPatterns()
{
    for (const bool direct : {true, false}) {
        for (const appGlobals::patName id : kLevelPatterns) {
            const auto *row = patternregistry::find(id);
            const std::string name =
                std::string(direct ? "PaintPattern/" : "PaintPatternOnPainter/") + (row ? row->member : "?");
            benchmark::RegisterBenchmark(name.c_str(), [id, direct](benchmark::State &s) { paintPattern(s, id, direct); })
                ->Args({1920, 1080})
                ->Args({3840, 2160})
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
        }
    }
}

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

// The picture "/" measures, dot focus drawn as the canvas of w x h units
// paints it ("asShown", at the canvas's device pixel ratio), and, for
// comparison, drawn at one pixel per unit into a picture of the canvas's
// device size ("onePixelPerUnit", the same at scale 1). Under
// QT_SCALE_FACTOR=2 with /1920/1080 both make a 3840 x 2160 picture.
void slashPicture(benchmark::State &state, bool asShown)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    prepare(w, h, appGlobals::dotFocus);
    cWindMain *win = appGlobals::winMain;
    if (win->mainCanvas()->width() != w || win->mainCanvas()->height() != h) {
        state.SkipWithError("canvas could not take the size");
        return;
    }
    const double dpr = win->mainCanvas()->devicePixelRatioF();
    for (auto _ : state) {
        QImage p = asShown ? win->renderCurrentPatternAsShown()
                           : win->renderCurrentPattern(int(w * dpr), int(h * dpr));
        benchmark::DoNotOptimize(p);
    }
    state.counters["dpr"] = dpr;
}
void SlashPictureAsShown(benchmark::State &state) { slashPicture(state, true); }
void SlashPictureOnePixelPerUnit(benchmark::State &state) { slashPicture(state, false); }
BENCHMARK(SlashPictureAsShown)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(SlashPictureOnePixelPerUnit)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    registerLevelPatterns();
    return benchcommon::runWithApplication(argc, argv);
}
