#pragma once

// Every window of the program kept wholly on a monitor: the dialogs, the
// warnings and questions, and the windows with a place rule of their own.

#include <functional>

class QRect;
class QWidget;

namespace platform {

// Installs, once, the watch that keeps every top-level window of the
// program wholly on a monitor. It looks at a shown window (not minimised):
// - when the screens change (whenScreensChange: at once and once settled);
// - when it shows, once it is mapped and framed, and again once settled;
// - when it comes back from minimised.
// Each time, a window with a place rule of its own (setPlaceRule) runs that
// rule; any other, a dialog or a message, is brought back by the one rule
// (keepOnAMonitor). A place the user gives a window at other times stays
// theirs.
void keepWindowsOnMonitors();

// The window's own place rule, run by the watch in place of keepOnAMonitor.
// An empty rule: the window keeps its place itself, the watch leaves it
// alone. Ends with the window.
void setPlaceRule(QWidget *window, std::function<void()> rule);

// The one rule for a window: its frame (as the window manager draws it)
// moved the least onto the monitor that holds most of it, shrunk only where
// it cannot fit (fitFrameOnAMonitor). A frame wholly on a monitor stays.
void keepOnAMonitor(QWidget *window);

// The window's client rectangle as last asked of the platform: the widget
// learns of a new one only a moment later.
QRect askedGeometry(const QWidget *window);

} // namespace platform
