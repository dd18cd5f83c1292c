// Start-up to the first painted frame of the pattern window.
//
// "StartupToFirstFrame" is the whole program start measured once, from the
// process's first line to the end of the first paint: file types, the
// application object and toolkit, menu bar, program-wide state with its 26
// patterns and three windows, and the first paint. A process starts only
// once, so it has one figure per process: it runs once whatever the
// repetitions asked for (a further run would be skipped with an error
// rather than report the same figure again). For a median over several starts run
// bench/app/startup_runs.sh, which starts the benchmark as separate
// processes. "OpenToFirstFrame" repeats the opening alone (state, windows,
// first paint) many times within one process.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "app/app.h"
#include "app/creation.h"
#include "globals/appglobals.h"
#include "projector/link/jvcsocket.h"
#include "app/startup.h"
#include "benchcommon.h"
#include "patternwindow/cwindmain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double gStartupSeconds = 0.0;

// Opens the application and waits for the first paint of the pattern window.
void openAndWaitForFirstFrame(App &app)
{
    QEventLoop loop;
    QMetaObject::Connection painted;
    app.Event_Open();
    painted = QObject::connect(appGlobals::winMain, &cWindMain::framePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(painted);
}

void closeAgain(App &app)
{
    vornJVCcomms::destruct();
    appGlobals::resetForTests();
    app.IsQuitting = false;
}

void StartupToFirstFrame(benchmark::State &state)
{
    static bool reported = false;
    if (reported) {
        state.SkipWithError("one start per process: run bench/app/startup_runs.sh for repetitions");
        return;
    }
    reported = true;
    for (auto _ : state)
        state.SetIterationTime(gStartupSeconds);
    state.counters["ms"] = gStartupSeconds * 1000.0;
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void OpenToFirstFrame(benchmark::State &state)
{
    App &app = *App::instance();
    for (auto _ : state) {
        closeAgain(app);
        const auto t0 = std::chrono::steady_clock::now();
        openAndWaitForFirstFrame(app);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(OpenToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const auto t0 = std::chrono::steady_clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    startup::earlyStartup();
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    openAndWaitForFirstFrame(app);
    gStartupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const int rc = benchcommon::runBenchmarks(argc, argv);
    closeAgain(app);
    return rc;
}
