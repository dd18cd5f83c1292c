#pragma once

#include <functional>

namespace platform {

// The system beep. Tests replace the sink to count beeps; the default sink
// asks the desktop for its alert sound (QApplication::beep when a GUI
// application runs, nothing otherwise).
void beep();

using BeepSink = std::function<void()>;
// Installs a sink and returns the previous one. An empty sink restores the default.
BeepSink setBeepSink(BeepSink sink);

} // namespace platform
