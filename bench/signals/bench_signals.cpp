// Straight transcription against the fast path for each signal primitive,
// at 1920 x 1080 and 3840 x 2160. After the usual benchmark table a
// summary prints, per primitive, the medians of the straight and the fast
// path, their ratio, and the fast path's ratio to the fill floor.

#include <benchmark/benchmark.h>

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/fractals.h"
#include "drawing/plates.h"
#include "drawing/sweeps.h"
#include "drawing/wedges.h"
#include "drawing/pulses.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"
#include "platform/vectorstate.h"

#include "straight.h"
#include "benchcommon.h"

#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <string>

namespace {

using appGlobals::pi;

struct Size
{
    int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

std::string sizeName(const Size &s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

using PlateFn = void (*)(QImage &, double, double, double, double, int, int, int);

// Each case draws one primitive on a picture of the given size.
using Case = void (*)(QImage &p, platform::DrawContext &g, const Size &s, bool fast);

void plateFull(QImage &p, platform::DrawContext &, const Size &s, bool fast)
{
    (fast ? PlateFn(appGlobals::drawPlate) : PlateFn(straight::drawPlate))(p, 5, 2.5, -1, 1, s.w / 2, s.h / 2, s.h / 2);
}

void plateCentral(QImage &p, platform::DrawContext &, const Size &s, bool fast)
{
    // The charts' central plate: radius about 530 whatever the picture.
    (fast ? PlateFn(appGlobals::drawPlate) : PlateFn(straight::drawPlate))(p, 10, 2.5, -1, 1, s.w / 2, s.h / 2, 540);
}

void stripesFull(QImage &p, platform::DrawContext &, const Size &s, bool fast)
{
    (fast ? PlateFn(appGlobals::drawHorizontalPlate) : PlateFn(straight::drawHorizontalPlate))(p, 5, 2.5, -1, 1, s.w / 2, s.h / 2,
                                                                             s.h / 2);
}

void sweepBand(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    (fast ? appGlobals::drawSweepHorizontal : straight::drawSweepHorizontal)(g, 8, 3, -1, 1, 0, s.h / 3, s.w,
                                                                             s.h / 5);
}

void sweepStack(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    // A slanted band as the charts draw it: one call per row.
    const int rows = s.h / 10;
    for (int r = 0; r < rows; ++r)
        (fast ? appGlobals::drawSweepHorizontal : straight::drawSweepHorizontal)(g, 8, 3, 2 * pi * r / 29, 1, 0,
                                                                                 s.h / 3 + r, s.w, 1);
}

void sweepVertical(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    (fast ? appGlobals::drawSweepVertical : straight::drawSweepVertical)(g, 8, 3, -1, 1, s.w / 3, 0, s.w / 5,
                                                                         s.h);
}

void sweepColumns(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    // The resolution chart's sweeps: one-pixel columns, the phase stepping
    // from column to column.
    const int columns = s.w / 10;
    for (int c = 0; c < columns; ++c)
        (fast ? appGlobals::drawSweepVertical : straight::drawSweepVertical)(g, 8, 3, 2 * pi * c / 29, 1, s.w / 3 + c,
                                                                             s.h / 10, 1, s.h * 8 / 10);
}

void wedgePair(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    const double k = s.w / 1920.0;
    const int n = int(557 * k);
    const QColor label = appGlobals::grayModColor(50);
    if (fast) {
        appGlobals::drawWedgeHorizontal(g, 8, 2, -1, label, k, int(100 * k), int(300 * k), n, 0);
        appGlobals::drawWedgeVertical(g, 8, 2, -1, label, k, int(1500 * k), int(100 * k), 0, n);
    } else {
        straight::drawWedgeHorizontal(g, 8, 2, -1, label, k, int(100 * k), int(300 * k), n, 0);
        straight::drawWedgeVertical(g, 8, 2, -1, label, k, int(1500 * k), int(100 * k), 0, n);
    }
}

void alternateLines(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    (fast ? appGlobals::drawEOLVertical : straight::drawEOLVertical)(g, 0, 0, s.w, s.h);
    (fast ? appGlobals::drawEOLhorizontal : straight::drawEOLhorizontal)(g, 0, 0, s.w / 2, s.h);
}

void fractalTrees(QImage &, platform::DrawContext &g, const Size &s, bool fast)
{
    const double k = s.w / 1920.0;
    platform::setRandomSeed(7);
    for (int t = 0; t < 14; ++t) {
        const double x = (70 + 130 * t) * k, y = 1040 * k, len = 60 * k;
        if (fast)
            appGlobals::drawFractalTree(g, 12, len, 1.5 * pi, x, y, k > 1);
        else
            straight::drawFractalTree(g, 12, len, 1.5 * pi, x, y, k > 1, platform::randomUniform);
    }
}

// The fractal tree pattern's first render through the primitives: a new
// picture of device pixels filled with the ground, then the fourteen trees
// of the pattern (length 57 s, s = W / 1920 units) at depth 12, or 13 on a
// HiDPI screen (device pixel ratio 2, the same pixel count). The dot-focus
// glyph grid drawn under the trees is not included.
void fractalRender(const Size &s, double dpr)
{
    QImage p = platform::newPicture(s.w, s.h);
    p.setDevicePixelRatio(dpr);
    platform::DrawContext g(p);
    const bool hiDPI = dpr > 1;
    const double W = g.width(), H = g.height();
    const double cx = static_cast<int>(W / 2), cy = static_cast<int>(H / 2);
    const double k = W / 1920.0, c = 250 * k, len = 57 * k;
    const struct { double x, y, angle; } trees[14] = {
        {c, c, 1.25}, {cx, c, 1.5}, {W - c, c, 1.75}, {cx - 0.8 * c, cy + 0.5 * c, 1.5},
        {cx + 0.8 * c, cy + 0.5 * c, 1.5}, {2.2 * c, 1.8 * c, 1.2}, {W - 1 - 2.2 * c, 1.8 * c, 1.8},
        {2.2 * c, H - 1 - 1.8 * c, 0.8}, {W - 1 - 2.2 * c, H - 1 - 1.8 * c, 0.2}, {c, cy, 1.0},
        {W - c, cy, 0.0}, {c, H - c, 0.75}, {cx, H - c, 0.5}, {W - c, H - c, 0.25}};
    g.setColor(QColor(255, 191, 0));
    platform::setRandomSeed(11);
    for (const auto &t : trees)
        appGlobals::drawFractalTree(g, hiDPI ? 13 : 12, len, t.angle * pi, t.x, t.y, hiDPI);
    benchmark::DoNotOptimize(p.constBits());
}

void fractalFirstRender(benchmark::State &state, Size s, double dpr)
{
    for (auto _ : state) {
        platform::clearUpperVectorState();
        fractalRender(s, dpr);
    }
}

struct Entry
{
    const char *name;
    Case run;
};
constexpr Entry kCases[] = {
    {"plate_full", plateFull},       {"plate_central", plateCentral}, {"stripes_full", stripesFull},
    {"sweep_band", sweepBand},       {"sweep_stack", sweepStack},     {"sweep_vertical", sweepVertical},
    {"sweep_columns", sweepColumns},
    {"wedges", wedgePair},           {"alternate_lines", alternateLines}, {"fractal_trees", fractalTrees},
};

void runCase(benchmark::State &state, Case run, Size s, bool fast)
{
    QImage p = platform::newPicture(s.w, s.h, QColor(165, 165, 165));
    platform::DrawContext g(p);
    g.setColor(Qt::white);
    for (auto _ : state) {
        // Both start from a clean vector state (see platform/vectorstate.h), so
        // the ratio compares the methods, not the state left by the fill.
        platform::clearUpperVectorState();
        run(p, g, s, fast);
        benchmark::DoNotOptimize(p.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    appGlobals::setMainScreenHeightSource([] { return 1080; });
    for (const auto &c : kCases) {
        for (const auto &s : kSizes) {
            for (const bool fast : {false, true}) {
                const std::string name =
                    std::string(c.name) + "/" + (fast ? "fast" : "straight") + "/" + sizeName(s);
                benchmark::RegisterBenchmark(name.c_str(), runCase, c.run, s, fast)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.3)
                    ->UseRealTime();
            }
        }
    }
    for (const auto &s : kSizes) {
        for (const double dpr : {1.0, 2.0}) {
            const std::string name = "fractal_first_render/" + sizeName(s) + (dpr > 1 ? "/hiDPI" : "");
            benchmark::RegisterBenchmark(name.c_str(), fractalFirstRender, s, dpr)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3)
                ->UseRealTime();
        }
    }
    benchcommon::MedianReporter medians;
    const int rc = benchcommon::runBenchmarks(argc, argv, medians);
    if (rc != 0)
        return rc;
    benchcommon::printSummary(medians);

    std::printf("\n%-16s %-10s %12s %10s %8s %8s\n", "primitive", "size", "straight ms", "fast ms", "ratio",
                "x floor");
    for (const auto &c : kCases) {
        for (const auto &s : kSizes) {
            const std::string base = std::string(c.name) + "/";
            const auto st = medians.medianMs(base + "straight/" + sizeName(s));
            const auto fa = medians.medianMs(base + "fast/" + sizeName(s));
            const auto floor = medians.ratio(base + "fast/" + sizeName(s));
            if (!st || !fa)
                continue;
            std::printf("%-16s %-10s %12.2f %10.2f %7.1fx %7.2fx\n", c.name, sizeName(s).c_str(), *st, *fa,
                        *fa > 0 ? *st / *fa : 0.0, floor ? *floor : 0.0);
        }
    }
    return 0;
}
