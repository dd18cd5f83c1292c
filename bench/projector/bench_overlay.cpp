// Milliseconds per paint of the zone overlay at 1920 x 1080 and 3840 x 2160,
// in its heaviest form: the values of all 121 points on and every point
// marked, in select and in align mode. "Overlay" is the whole paint as the
// pattern window makes it (reading the link's state, computing the shapes and
// drawing them over the frame's picture); "OverlayCompute" leaves out the
// drawing. The drawing context stays open, as it is for a paint that has
// just drawn its pattern. Each paint is paired with a fill of the frame
// (benchcommon::PairedFloor): the summary at the end gives each case's median
// and its ratio to the fill floor, with the machine line.

#include "benchcommon.h"
#include "platform/drawcontext.h"
#include "projector/link/linkstate.h"
#include "projector/link/zoneoverlay.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace vornJVCcomms;

// A window that keeps the overlay in the requested mode.
class ModeWindow : public cProjectorWindowLink
{
public:
    explicit ModeWindow(bool select) : select_(select) {}
    void logText(const QString &, bool) override {}
    void eventZoneDataVouched() override {}
    void eventZoneDataNotSafeToSend() override {}
    void eventZonesMarked(int) override {}
    void eventProjectorIrisManual() override {}
    void eventProjectorIrisAuto() override {}
    bool arrowKeySelectZoneMode() const override { return select_; }
    bool wholePanelAdjustMode() const override { return false; }

private:
    bool select_;
};

void prepareLink()
{
    resetModuleState();
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            ZoneDataHVatZoneXYstore(red, (x * 7 + y) % 63 - 31, (y * 5 - x) % 63 - 31 + (x > y ? 0 : 10), x, y);
            zoneMarked[x][y] = true;
        }
    zoneRecord(red).setSafeToSend(true);
    setValueDisplay(true);
}

void overlay(benchmark::State &state, bool select, bool draw)
{
    prepareLink();
    ModeWindow window(select);
    setWindow(&window);
    QImage canvas = platform::newPicture(int(state.range(0)), int(state.range(1)));
    platform::DrawContext g(canvas);
    g.setTextFont(QStringLiteral("Arial"));
    benchcommon::PairedFloor paired(canvas);
    for (auto _ : state) {
        paired.frame(state, [&] {
            const ZoneOverlay o = zoneOverlay(zoneOverlayState(g.width(), g.height(), 5, 5, red));
            if (draw)
                drawZoneOverlay(g, o);
            benchmark::DoNotOptimize(o.items.data());
        });
    }
    paired.report(state);
    benchmark::DoNotOptimize(canvas.constBits());
    setWindow(nullptr);
}

void BM_OverlaySelect(benchmark::State &state) { overlay(state, true, true); }
void BM_OverlayAlign(benchmark::State &state) { overlay(state, false, true); }
void BM_OverlayComputeSelect(benchmark::State &state) { overlay(state, true, false); }

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK(BM_OverlaySelect)->Apply(sizes);
BENCHMARK(BM_OverlayAlign)->Apply(sizes);
BENCHMARK(BM_OverlayComputeSelect)->Apply(sizes);

int main(int argc, char **argv)
{
    // No display is needed: the overlay draws onto pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return benchcommon::runBenchmarks(argc, argv);
}
