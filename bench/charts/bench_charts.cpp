// The sharpness and resolution charts (patterns 18 to 21) on canvases of
// 1920 x 1080 and 3840 x 2160 at device scale 1 and 1920 x 1080 at scale 2:
// the first paint (render and blit), a cached paint (one blit) and the
// first paint with the straight primitives. A summary at the end prints the
// three in milliseconds with the straight / fast ratio, against the target
// of 100 ms for a first render of 3840 x 2160 chart pixels. Each paint is
// paired with a fill of the same device frame (benchcommon::PairedFloor), so
// every case also reports its median and its ratio to the fill floor.

#include <benchmark/benchmark.h>

#include "drawing/wedges.h"
#include "patterns/sharpness/cResolution.h"
#include "patterns/sharpness/cSharpness.h"
#include "platform/drawcontext.h"

#include "benchcommon.h"
#include "chart_sets.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Canvas
{
    int w, h;
    double dpr;
};
constexpr Canvas kCanvases[] = {{1920, 1080, 1.0}, {3840, 2160, 1.0}, {1920, 1080, 2.0}};

std::string canvasName(const Canvas &c)
{
    return std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + (c.dpr == 1.0 ? "1" : "2");
}

enum class Kind { first, cached, straight };
const char *kindName(Kind k) { return k == Kind::first ? "first" : k == Kind::cached ? "cached" : "straight"; }

void paint(benchmark::State &state, int pattern, Canvas canvas, Kind kind)
{
    std::unique_ptr<cChartFrame> chart;
    if (pattern <= 19)
        chart = std::make_unique<cSharpness>();
    else
        chart = std::make_unique<cResolution>();
    const bool hiDPI = pattern == 19 || pattern == 21;
    QImage device(int(canvas.w * canvas.dpr), int(canvas.h * canvas.dpr), QImage::Format_RGB32);
    device.fill(Qt::black);
    device.setDevicePixelRatio(canvas.dpr);
    QPainter painter(&device);
    platform::DrawContext g(painter, canvas.w, canvas.h, canvas.dpr);
    if (kind == Kind::straight)
        chart->setPrimitives(&chartsets::straightPrimitives());
    chart->draw(g, hiDPI);
    benchcommon::PairedFloor paired(device);
    for (auto _ : state) {
        paired.frame(state, [&] {
            if (kind != Kind::cached)
                chart->clearCache();
            chart->draw(g, hiDPI);
            benchmark::DoNotOptimize(device.constBits());
        });
    }
    paired.report(state);
}

std::string caseName(int pattern, const Canvas &c, Kind k)
{
    return std::to_string(pattern) + "/" + canvasName(c) + "/" + kindName(k);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    appGlobals::setMainScreenHeightSource([] { return 1080; });
    for (int pattern : {18, 19, 20, 21})
        for (const Canvas &c : kCanvases)
            for (Kind k : {Kind::first, Kind::cached, Kind::straight})
                benchmark::RegisterBenchmark(caseName(pattern, c, k).c_str(), paint, pattern, c, k)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(k == Kind::straight ? 0.5 : 0.3)
                    ->UseManualTime();
    benchcommon::MedianReporter medians;
    const int rc = benchcommon::runBenchmarks(argc, argv, medians);
    if (rc != 0)
        return rc;
    benchcommon::printSummary(medians);

    std::printf("\n%-8s %-13s %-11s %10s %10s %12s %7s  %s\n", "pattern", "canvas", "chart px", "first ms",
                "cached ms", "straight ms", "ratio", "target");
    for (int pattern : {18, 19, 20, 21}) {
        for (const Canvas &c : kCanvases) {
            const auto f = medians.medianMs(caseName(pattern, c, Kind::first));
            const auto ca = medians.medianMs(caseName(pattern, c, Kind::cached));
            const auto st = medians.medianMs(caseName(pattern, c, Kind::straight));
            if (!f || !ca || !st)
                continue;
            const bool device = pattern == 19 || pattern == 21;
            const int pw = device ? int(c.w * c.dpr) : c.w, ph = device ? int(c.h * c.dpr) : c.h;
            const std::string px = std::to_string(pw) + "x" + std::to_string(ph);
            const char *target = pw * ph >= 3840 * 2160 ? (*f <= 100 ? "<= 100 ms: met" : "<= 100 ms: MISSED") : "";
            std::printf("%-8d %-13s %-11s %10.1f %10.2f %12.1f %6.1fx  %s\n", pattern, canvasName(c).c_str(),
                        px.c_str(), *f, *ca, *st, *f > 0 ? *st / *f : 0.0,
                        target);
        }
    }
    return 0;
}
