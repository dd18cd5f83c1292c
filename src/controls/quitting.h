#pragma once

#include <functional>

namespace controls {

// Whether the application is quitting. The custom controls paint nothing
// while it is. The application installs its own flag at start-up; until
// then (and in tests that install nothing) the answer is false.
bool appIsQuitting();

using QuittingProbe = std::function<bool()>;
// Installs the probe and returns the previous one. An empty probe answers false.
QuittingProbe setQuittingProbe(QuittingProbe probe);

} // namespace controls
