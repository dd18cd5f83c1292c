#pragma once

// Runs the registered benchmarks inside the started application: the pattern
// window open on an offscreen screen of 3840 x 2200 (room for a 4K canvas),
// its frame timer stopped so that only the benchmarks paint. A platform set
// in QT_QPA_PLATFORM is kept. For the benchmarks that time the window itself.

namespace benchcommon {

int runWithApplication(int argc, char **argv);

} // namespace benchcommon
