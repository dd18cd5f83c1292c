// The measuring tool: the picture-level measurement at 2, 8 and 24
// megapixels (1920 x 1080, 3840 x 2160, 6000 x 4000), random and smooth
// pictures, the fast pass against the plain transcription (run once per
// picture, reported as "straight_ms" and "ratio"); and one repaint of the
// tool after a mouse move with a 24-megapixel picture on a 3840 x 2160
// canvas (the picture is measured and scaled before the timing starts).
// Decoding is never part of a figure. The summary at the end gives each
// case's median and its ratio to the fill floor of its frame size (the
// measurement reads a picture of that size once; the repaints are paired
// with a fill of a 3840 x 2160 frame, benchcommon::PairedFloor), with the
// machine line.

#include "app/app.h"
#include "globals/appglobals.h"
#include "benchapp.h"
#include "benchcommon.h"
#include "patternwindow/cwindmain.h"
#include "patterns/motion/cADLtool.h"
#include "patterns/motion/picturelevels.h"
#include "straight_measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QImage picture(int w, int h, bool smooth)
{
    QImage p(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!smooth)
                row[x] = 0xff000000u | (rng.generate() & 0xffffffu);
            else if (y < h / 8 || y >= h - h / 8)
                row[x] = qRgb(1, 1, 2); // letterbox bars
            else
                row[x] = qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 128 + (x - y) / 64 % 100);
        }
    }
    return p;
}

void Measure(benchmark::State &state, bool smooth)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const QImage p = picture(w, h, smooth);
    static std::map<std::pair<int, bool>, double> straightMs;
    double &plain = straightMs[{w, smooth}];
    if (plain == 0) {
        straight::Result r;
        QElapsedTimer t;
        t.start();
        straight::measure(p, r);
        plain = t.nsecsElapsed() / 1e6;
    }
    picturelevels::Measurement m;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        picturelevels::measure(p, m);
        benchmark::DoNotOptimize(m.apl);
    }
    const double fastMs = t.nsecsElapsed() / 1e6 / double(state.iterations());
    state.counters["megapixels"] = w * double(h) / 1e6;
    state.counters["straight_ms"] = plain;
    state.counters["ratio"] = plain / fastMs;
}
void MeasureRandom(benchmark::State &state) { Measure(state, false); }
void MeasureSmooth(benchmark::State &state) { Measure(state, true); }
BENCHMARK(MeasureRandom)->Args({1920, 1080})->Args({3840, 2160})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeasureSmooth)->Args({1920, 1080})->Args({3840, 2160})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The fast pass on one thread (random, smooth), for comparison.
void MeasureOneThread(benchmark::State &state)
{
    const QImage p = picture(int(state.range(0)), int(state.range(1)), bool(state.range(2)));
    picturelevels::Measurement m;
    for (auto _ : state)
        picturelevels::measure(p, m, false);
}
BENCHMARK(MeasureOneThread)->Args({6000, 4000, 0})->Args({6000, 4000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The pattern window with a 3840 x 2160 canvas.
cWindMain *canvas4K(benchmark::State &state)
{
    cWindMain *win = appGlobals::winMain;
    win->setFullScreenState(false);
    win->menuBar()->hide();
    win->setMaximumSize(32000, 32000);
    win->resize(3840, 2160);
    QCoreApplication::processEvents();
    if (win->mainCanvas()->width() != 3840 || win->mainCanvas()->height() != 2160)
        state.SkipWithError("canvas could not take the size");
    return win;
}

// One repaint of the tool's view after a mouse move: 24 megapixels shown on
// a 3840 x 2160 canvas with the overlay, histogram and readout.
void RepaintAfterMouseMove(benchmark::State &state)
{
    cWindMain *win = canvas4K(state);
    appGlobals::patADLtool->acceptPicture(picture(6000, 4000, bool(state.range(0))), QStringLiteral("bench"));
    win->setPattern(appGlobals::adlTool);
    win->repaintCanvasNow(); // measures and scales once
    const int measured = appGlobals::patADLtool->measurementCount();
    QImage floorFrame(3840, 2160, QImage::Format_RGB32);
    benchcommon::PairedFloor paired(floorFrame);
    int i = 0;
    for (auto _ : state) {
        ++i;
        paired.frame(state, [&] {
            win->mainCanvas_MouseMove(100 + i % 2000, 100 + i % 1500);
            win->repaintCanvasNow();
        });
    }
    paired.report(state);
    // No measurement runs inside the loop.
    state.counters["measurements_in_loop"] = appGlobals::patADLtool->measurementCount() - measured;
}
BENCHMARK(RepaintAfterMouseMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The first repaint after a new 24-megapixel picture: the measurement and
// the scaling of the picture to the canvas, both done once per picture.
void FirstRepaintAfterNewPicture(benchmark::State &state)
{
    cWindMain *win = canvas4K(state);
    const QImage p = picture(6000, 4000, false);
    win->setPattern(appGlobals::adlTool);
    QImage floorFrame(3840, 2160, QImage::Format_RGB32);
    benchcommon::PairedFloor paired(floorFrame);
    for (auto _ : state) {
        QImage copy = p.copy(); // a new picture each time, not timed
        appGlobals::patADLtool->acceptPicture(copy, QStringLiteral("bench"));
        paired.frame(state, [&] { win->repaintCanvasNow(); });
    }
    paired.report(state);
}
BENCHMARK(FirstRepaintAfterNewPicture)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return benchcommon::runWithApplication(argc, argv);
}
