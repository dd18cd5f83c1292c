#pragma once

#include <functional>

namespace platform {

// Whether something outside the program puts windows into full screen when
// asked: on X, a running window manager that announces the full-screen
// state; on other platforms the platform itself. On a bare X server (a
// machine that drives a projector with no window manager) nobody does, and
// the program sizes its window to the screen itself.
bool fullScreenIsManaged();

// Tests answer the question themselves; an empty function restores the real
// answer. Returns the previous function.
using FullScreenManagedProbe = std::function<bool()>;
FullScreenManagedProbe setFullScreenManagedProbe(FullScreenManagedProbe probe);

} // namespace platform
