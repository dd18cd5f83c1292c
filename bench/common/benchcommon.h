#pragma once

// What every benchmark shares, so that its figures can be read on any
// machine and under any load:
//
//  - the fill floor: the time to fill a 1920 x 1080 and a 3840 x 2160 32-bit
//    frame, measured as benchmarks of their own in the same process, since
//    at 4K a frame is larger than the last-level cache and a pattern cannot
//    cost less than writing it once;
//  - the machine line: online cores, the cores this process may run on and
//    whether it is pinned, and the load average when it started;
//  - a summary after the usual table: each benchmark's median (over the
//    repetitions, or its one run without them) and its ratio to the fill
//    floor of the same frame size.
//
// A benchmark's frame size is read from its name: "…/1920x1080" or its
// arguments "…/1920/1080". Names without one get no ratio.
//
// main() of a benchmark, after registering its cases (or BENCHMARK()):
//     return benchcommon::runBenchmarks(argc, argv);
// It adds the fill floor to the cases that run.
// Without --benchmark_repetitions on the command line, runBenchmarks asks
// for 5 repetitions and prints only their aggregates.

#include <benchmark/benchmark.h>

#include <QImage>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchcommon {

struct Machine
{
    int onlineCores = 0;  // processors the system has online
    int allowedCores = 0; // processors this process may run on
    bool pinned = false;  // allowed < online
    double load1 = -1;    // one-minute load average, -1 when unknown
};
Machine machine();
// "cores: 8 online, 8 allowed (not pinned); load 3.20"
std::string machineLine();

// The fill-floor benchmarks "fill_floor/1920x1080" and
// "fill_floor/3840x2160": QImage::fill of an RGB32 frame. Registered once
// whatever the number of calls; runBenchmarks calls it.
void registerFillFloor();

// A frame benchmark whose floor is measured beside it: each iteration times
// the pattern's frame, then a plain fill of the same frame, so the two are
// taken under the same load (the machine may be shared). The benchmark
// must be registered with UseManualTime(); its time is the frame's, and
// the counter "floor_ms" the fill's, which the summary prefers to the
// separate fill_floor benchmarks.
//     for (auto _ : state) paired.frame(state, [&] { paint(); });
//     paired.report(state);
class PairedFloor
{
public:
    explicit PairedFloor(QImage &frame) : frame_(frame) {}

    template <typename Paint>
    void frame(benchmark::State &state, Paint &&paint)
    {
        const auto t0 = now();
        paint();
        const auto t1 = now();
        fill();
        const auto t2 = now();
        state.SetIterationTime(t1 - t0);
        lastFrameSeconds_ = t1 - t0;
        floorSeconds_ += t2 - t1;
        ++count_;
    }
    void report(benchmark::State &state) const;
    // The time of the last frame alone, for benchmarks that keep their own
    // per-frame figures (p50, p95, worst).
    double lastFrameMs() const { return lastFrameSeconds_ * 1000.0; }

private:
    static double now();
    void fill();
    QImage &frame_;
    double floorSeconds_ = 0;
    double lastFrameSeconds_ = 0;
    long long count_ = 0;
    unsigned fillValue_ = 0;
};

// The frame size in a benchmark's name, if any.
std::optional<std::pair<int, int>> frameSizeOf(const std::string &name);

// Collects every benchmark's median in milliseconds while printing the
// usual console table.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // In colour only on a terminal.
    MedianReporter();
    void ReportRuns(const std::vector<Run> &runs) override;

    // Names in the order they were first reported, with their medians.
    const std::vector<std::string> &names() const { return order_; }
    std::optional<double> medianMs(const std::string &name) const;
    // The fill floor of w x h, when it ran.
    std::optional<double> floorMs(int w, int h) const;
    // median / floor: the paired floor when the benchmark measured one,
    // else the fill floor of the frame size in its name.
    std::optional<double> ratio(const std::string &name) const;
    // The paired floor, when the benchmark measured one.
    std::optional<double> pairedFloorMs(const std::string &name) const;
    // The runs that stopped with an error (SkipWithError), each as
    // "name: message", in the order reported.
    const std::vector<std::string> &errors() const { return errors_; }

private:
    struct Figure
    {
        double ms = 0;
        double floorMs = 0;  // the paired floor, 0 when there is none
        bool median = false; // from the median aggregate, not a single run
    };
    std::map<std::string, Figure> figures_;
    std::vector<std::string> order_;
    std::vector<std::string> errors_;
};

// Prints the machine line and one line per benchmark: name, median ms,
// the floor it is compared with and the ratio.
void printSummary(const MedianReporter &r);

// Initialize, run everything selected with a MedianReporter, print the
// summary, Shutdown. Returns main's exit code: 1 when the command line is
// not understood or a run stopped with an error (each is named on stderr),
// so that a benchmark that cannot measure fails where it runs.
int runBenchmarks(int argc, char **argv);
// The same, for mains that print their own tables from the reporter.
int runBenchmarks(int argc, char **argv, MedianReporter &reporter);

} // namespace benchcommon
