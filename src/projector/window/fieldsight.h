#pragma once

// Whether a field of the control window is on a monitor, judged as the
// toolkit places windows on scaled monitors: each monitor keeps its device
// origin and has its size in scaled units, so at scale 1.5 a 1920 + 1280
// desktop is 0..1280 and 1920..2773 in the toolkit's units, with a gap
// between. A window's contents are mapped to the device through the monitor
// that holds the window, whatever those units say.

#include <QList>
#include <QRect>

namespace projectorwindow {

struct ScaledMonitor
{
    QRect geometry; // device origin, size in scaled units
    double scale = 1.0;
};

// True when `rect`, in the toolkit's global units of a window on
// `windowsMonitor`, lies wholly on the monitors.
bool wholeOnMonitors(const QRect &rect, const ScaledMonitor &windowsMonitor, const QList<ScaledMonitor> &monitors);

} // namespace projectorwindow
