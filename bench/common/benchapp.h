#pragma once

// Runs the registered benchmarks inside the started application: the pattern
// window open on an offscreen screen of 4096 x 2400 (room for a 4K canvas
// with the frame the offscreen platform gives a window, 2 units a side: on
// a screen just 3840 wide the window is fitted back to 3836 once its place
// is checked),
// its frame timer stopped so that only the benchmarks paint. A platform set
// in QT_QPA_PLATFORM is kept, but for a plain "offscreen", which gets that
// screen too. For the benchmarks that time the window itself.

namespace benchcommon {

int runWithApplication(int argc, char **argv);

} // namespace benchcommon
