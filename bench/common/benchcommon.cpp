/*
 * Times how long a plain fill of a 32-bit frame takes, both as separate fill_floor benchmarks and
 * beside each frame through PairedFloor, and turns the runs into a summary of medians and ratios
 * to that floor. runBenchmarks adds default repetition flags, registers the fill floors, prints
 * the machine line and runs everything through a MedianReporter. The reporter keeps one Figure per
 * name-and-arguments key in first-seen order. printSummary then looks up each key's median and
 * divides it by the paired floor, or else by the fill_floor whose size frameSizeOf finds in the
 * name.
 */
#include "benchcommon.h"

#include <QImage>

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace benchcommon {

namespace {

constexpr int kDefaultRepetitions = 5;
// Only these two sizes get a fill_floor benchmark, so a name with any other size gets no ratio
// unless it measured a paired floor.
constexpr std::pair<int, int> kFloorSizes[] = {{1920, 1080}, {3840, 2160}};

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }
std::string floorName(int w, int h) { return "fill_floor/" + sizeName(w, h); }

// GetAdjustedRealTime is expressed in the run's unit, e.g. 2.5e6 in nanoseconds becomes 2.5 ms.
double toMs(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e6;
    case benchmark::kMicrosecond: return value / 1e3;
    case benchmark::kMillisecond: return value;
    case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

// The key a run is kept under: the benchmark's name and arguments, without
// the decorations (min_time, real_time, repeats) that the options add.
std::string keyOf(const benchmark::BenchmarkReporter::Run &run)
{
    // All repetitions of one case and their aggregates map to the same key, e.g.
    // "HatchFast/3840/2160/20/2", so the median can replace the single runs stored before it.
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

void fillFloor(benchmark::State &state, int w, int h)
{
    QImage frame(w, h, QImage::Format_RGB32);
    if (frame.isNull()) {
        state.SkipWithError("no memory for the frame");
        return;
    }
    // One fill before the timed loop makes the first touch of the frame's memory happen outside
    // the timing.
    frame.fill(0u);
    uint v = 0;
    for (auto _ : state) {
        // The low byte cycles through 1, 2, …, 255, 0, so each fill writes a new opaque colour,
        // and DoNotOptimize with ClobberMemory keeps the writes from being dropped.
        frame.fill(0xff000000u | (++v & 0xffu));
        benchmark::DoNotOptimize(frame.constBits());
        benchmark::ClobberMemory();
    }
}

bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i) {
        // A prefix match, so "--benchmark_repetitions=3" also counts as the flag being present.
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    }
    return false;
}

} // namespace

double PairedFloor::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PairedFloor::fill()
{
    frame_.fill(0xff000000u | (++fillValue_ & 0xffu));
    benchmark::DoNotOptimize(frame_.constBits());
    benchmark::ClobberMemory();
}

void PairedFloor::report(benchmark::State &state) const
{
    // The floor is the mean fill over all frames, e.g. 0.99 s over 330 frames gives 3 ms. With no
    // frames no counter is set, and the summary falls back to fill_floor.
    if (count_ > 0)
        state.counters["floor_ms"] = floorSeconds_ * 1000.0 / static_cast<double>(count_);
}

Machine machine()
{
    Machine m;
    m.onlineCores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the affinity query fails, allowed equals online, so pinned stays false.
    m.allowedCores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : m.onlineCores;
    m.pinned = m.allowedCores < m.onlineCores;
    double load[1];
    if (getloadavg(load, 1) == 1)
        m.load1 = load[0];
    return m;
}

std::string machineLine()
{
    const Machine m = machine();
    char buf[160];
    std::snprintf(buf, sizeof buf, "cores: %d online, %d allowed (%s); load %.2f", m.onlineCores, m.allowedCores,
                  m.pinned ? "pinned" : "not pinned", m.load1);
    return buf;
}

void registerFillFloor()
{
    // Guards against registering the two fill_floor cases twice when runBenchmarks is called more
    // than once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const auto &[w, h] : kFloorSizes) {
        benchmark::RegisterBenchmark(floorName(w, h).c_str(), fillFloor, w, h)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

std::optional<std::pair<int, int>> frameSizeOf(const std::string &name)
{
    static const std::regex sized(R"((\d+)x(\d+))");
    static const std::regex args(R"(/(\d+)/(\d+)(/|$))");
    std::smatch m;
    // "WxH" is tried first, e.g. "18/1920x1080@2/first" gives 1920 x 1080. Otherwise the first two
    // arguments, e.g. "/3840/2160/20/2", give 3840 x 2160.
    if (std::regex_search(name, m, sized) || std::regex_search(name, m, args))
        return std::make_pair(std::stoi(m[1].str()), std::stoi(m[2].str()));
    return std::nullopt;
}

MedianReporter::MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

void MedianReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // A failed run only lands in errors_, never in figures_, so it gets no summary line.
        if (run.error_occurred) {
            errors_.push_back(run.benchmark_name() + ": " + run.error_message);
            continue;
        }
        const std::string key = keyOf(run);
        const bool median = run.run_type == Run::RT_Aggregate;
        // Of the aggregates only the median is kept; mean, stddev and the others are skipped.
        if (median && run.aggregate_name != "median")
            continue;
        auto it = figures_.find(key);
        if (it == figures_.end()) {
            order_.push_back(key);
            it = figures_.emplace(key, Figure{}).first;
        } else if (it->second.median && !median) {
            continue;
        }
        // A run without "floor_ms" stores 0, which pairedFloorMs treats as no paired floor.
        const auto floor = run.counters.find("floor_ms");
        it->second = Figure{toMs(run.GetAdjustedRealTime(), run.time_unit),
                            floor == run.counters.end() ? 0.0 : static_cast<double>(floor->second), median};
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> MedianReporter::medianMs(const std::string &name) const
{
    const auto it = figures_.find(name);
    if (it == figures_.end())
        return std::nullopt;
    return it->second.ms;
}

std::optional<double> MedianReporter::floorMs(int w, int h) const { return medianMs(floorName(w, h)); }

std::optional<double> MedianReporter::pairedFloorMs(const std::string &name) const
{
    const auto it = figures_.find(name);
    if (it == figures_.end() || it->second.floorMs <= 0)
        return std::nullopt;
    return it->second.floorMs;
}

std::optional<double> MedianReporter::ratio(const std::string &name) const
{
    const auto ms = medianMs(name);
    if (const auto paired = pairedFloorMs(name); ms && paired)
        return *ms / *paired;
    const auto size = frameSizeOf(name);
    if (!ms || !size)
        return std::nullopt;
    const auto floor = floorMs(size->first, size->second);
    if (!floor || *floor <= 0)
        return std::nullopt;
    return *ms / *floor;
}

void printSummary(const MedianReporter &r)
{
    std::printf("\n%s\n", machineLine().c_str());
    std::size_t width = 10;
    for (const auto &name : r.names())
        width = std::max(width, name.size());
    const int w = static_cast<int>(width);
    std::printf("%-*s %12s %10s %9s\n", w, "benchmark", "median ms", "floor ms", "x floor");
    for (const auto &name : r.names()) {
        // Every name in names() was added together with its figure, so medianMs has a value here.
        const double ms = *r.medianMs(name);
        std::optional<double> floor = r.pairedFloorMs(name);
        const char *mark = floor ? "paired" : "";
        if (!floor) {
            if (const auto size = frameSizeOf(name))
                floor = r.floorMs(size->first, size->second);
        }
        if (floor && *floor > 0)
            std::printf("%-*s %12.3f %10.3f %8.2fx %s\n", w, name.c_str(), ms, *floor, ms / *floor, mark);
        else
            std::printf("%-*s %12.3f %10s %9s\n", w, name.c_str(), ms, "-", "-");
    }
    std::printf("(x floor: the median over the median fill of the same frame; \"paired\" when the fill was\n"
                " timed beside each frame of the benchmark itself, else the fill_floor benchmark)\n");
    std::fflush(stdout);
}

int runBenchmarks(int argc, char **argv, MedianReporter &reporter)
{
    // Five repetitions and their aggregates unless the command line chooses.
    std::vector<char *> args(argv, argv + argc);
    // Both strings are locals because args holds pointers into their buffers, which must stay
    // valid until Initialize has parsed them.
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kDefaultRepetitions);
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions.data());
        // The aggregate-only flag is added only together with the default repetitions, and only if
        // neither aggregate flag was given.
        if (!hasFlag(argc, argv, "--benchmark_display_aggregates_only")
            && !hasFlag(argc, argv, "--benchmark_report_aggregates_only"))
            args.push_back(aggregates.data());
    }
    // Initialize expects an argv terminated by a null pointer, so n counts the entries before it.
    args.push_back(nullptr);
    registerFillFloor();
    int n = static_cast<int>(args.size()) - 1;
    // Printed before the runs, so the load shown is the one at start.
    std::printf("%s\n", machineLine().c_str());
    std::fflush(stdout);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string &error : reporter.errors())
        std::fprintf(stderr, "stopped with an error: %s\n", error.c_str());
    // Any error makes the exit code 1, even though the other runs completed.
    return reporter.errors().empty() ? 0 : 1;
}

int runBenchmarks(int argc, char **argv)
{
    MedianReporter reporter;
    const int rc = runBenchmarks(argc, argv, reporter);
    // The figures that were taken, also when another run stopped.
    if (!reporter.names().empty())
        printSummary(reporter);
    return rc;
}

} // namespace benchcommon
