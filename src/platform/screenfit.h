#pragma once

// Where a window may stand: the monitors' available areas, the one a window
// stands on, and the smallest move that keeps a window's frame wholly on one.

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

class QObject;
class QScreen;

namespace platform {

// One monitor: its rectangle on the desktop, and the part of it free for
// windows (without the rows a desktop keeps for its panels), in units that
// lie wholly on it (wholeUnitsWithin).
struct Monitor
{
    QRect screen;
    QRect area;
};

// The part of a screen's rectangle in units (as Qt gives it, each length
// rounded to whole units) that whole units cover within its device pixels:
// at a fractional ratio a 1366-pixel screen at 1.75 is 781 units, of which
// 780 lie wholly on it. The same rectangle at a whole ratio.
QRect wholeUnitsWithin(const QRect &area, qreal ratio);

// A screen's available area in whole units within its pixels (above).
QRect areaOf(const QScreen *screen);

// Every monitor, the main one first (one 1920 x 1080 monitor where the
// platform knows none).
QList<Monitor> monitors();

// The main screen's available area (without the rows a desktop keeps for its
// panels); the whole screen where nothing keeps rows for itself.
QRect availableScreenArea();

// The available area of the monitor a frame stands on (monitorHolding).
QRect availableAreaFor(const QRect &frame);

// The index of the monitor whose area holds most of the frame; of a frame
// that touches none, the nearest one (the first of equals). -1 for none.
int monitorHolding(const QRect &frame, const QList<Monitor> &monitors);

// The top-left corner at which a frame of the given rectangle lies wholly
// inside the area, moved the least from where it stands. A frame wider or
// taller than the area keeps its left or top edge inside it, so that its
// title bar and close box can still be reached.
QPoint keepFrameInArea(const QRect &frame, const QRect &area);

// The one rule that brings a window back onto a monitor: the frame moved
// the least onto the given area, shrunk only where it cannot fit there
// (keeping its top-left corner, so that a shrunk window keeps its title bar
// and close box where they were as far as the area allows). An area that is
// not valid leaves the frame as it is.
QRect fitFrameInArea(const QRect &frame, const QRect &area);

// The same rule on the monitor that holds most of the frame (monitorHolding;
// of a frame off every monitor, the nearest one): the least move onto it,
// shrunk only where it cannot fit. A frame wholly on a monitor stays.
// No monitors: the frame as it is.
QRect fitFrameOnAMonitor(const QRect &frame, const QList<Monitor> &monitors);

// Runs the action whenever the monitors change: a monitor's size or place,
// its available area, a monitor added or removed, another main monitor.
// Once the changes that come together are through, and again a moment
// later (kScreensSettleMs), when a window manager has made its own moves.
// Ends with the owner.
void whenScreensChange(QObject *owner, const std::function<void()> &action);
inline constexpr int kScreensSettleMs = 400;

} // namespace platform
