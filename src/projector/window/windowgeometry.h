#pragma once

// The projector control window's geometry as plain numbers, so that the rules
// are checked without a window: the three widths, the top it takes when it
// opens, the top that keeps it out of the way of the selected zone, and where
// such a top puts the window on a given screen.

#include "platform/screenfit.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace projectorwindow {

// Band 1 only, bands 1 and 2, all three bands.
inline constexpr int kWidthBand1 = 442;   // first triangle's left 411 + 27 + 4
inline constexpr int kWidthBand2 = 1067;  // second triangle's left 1036 + 27 + 4
inline constexpr int kWidthBand3 = 1664;

inline constexpr int kDesignWidth = 444;
inline constexpr int kDesignHeight = 332;
inline constexpr int kFoldedHeight = 3;

// trunc(0.05 x screen height): the top the window takes when it opens.
int openingTop(int screenHeight);

// The top that keeps the window away from the selected zone row: low on the
// screen (trunc(0.7 x H)) while the zone's box starts in the upper 40 %,
// otherwise high (trunc(0.05 x H)).
int outOfWayTop(int screenHeight, int zoneRow);

// The top the program asks for, measured on the monitor the window stands
// on (its own top and height): the opening top, or out of the way of a zone
// row.
struct TopAsked
{
    enum class Kind { Opening, OutOfWay };
    Kind kind = Kind::Opening;
    int zoneRow = 5;
    bool operator==(const TopAsked &) const = default;
};
// The top on a monitor of the given rectangle.
int topOnMonitor(const TopAsked &asked, const QRect &monitor);

// What a place the program gives the window is measured against.
struct PlaceFacts
{
    QRect area;     // the available area of the monitor the window stands on
    QMargins frame; // the frame a window manager draws around the client area (none without one)
    QSize size;     // the client area unfolded: a folded window unfolds downwards where it stands
    QRect menuBar;  // the pattern window's menu bar on the screen, whose titles must stay
                    // reachable; empty while it has none that shows
    QList<platform::Monitor> monitors; // every monitor, the main one first (placeOnMonitor, placeAgain)
};

// The client area's top-left for a place the program gives the window (the
// opening place, out of the way, shown again), asked with the client's
// top-left at `asked`. The whole frame stays on the area, and off the menu
// bar where there is room below it:
// 1. sideways the frame is kept inside the area;
// 2. a frame that would lie over the menu bar starts just below it;
// 3. a frame that would run off the area's bottom takes the lowest top that
//    fits (the low out-of-the-way top, 0.7 of the screen's height, does so
//    on any screen shorter than about 1107 rows); a frame taller than the
//    area keeps its title bar at the area's top.
QPoint placeOnScreen(QPoint asked, const PlaceFacts &facts);

// The program's place for a window whose client area stands at `client`:
// on the monitor that holds most of its (unfolded) frame, never the main
// one by default, the asked top measured on that monitor and kept there by
// placeOnScreen with that monitor's area. The left edge stays where it is.
// On the main monitor (at the desktop's top) this is the place the rules
// give for one monitor.
QPoint placeOnMonitor(QPoint client, const TopAsked &asked, const PlaceFacts &facts);

// What makes the program look at the window's place again.
enum class Again {
    Followed,       // it was framed, or the pattern window moved or changed its state
    ScreensChanged, // a monitor changed its size or place, came or went
};

// Where the window goes when what it is measured against changes. A place
// the program gave, where the window still stands (`programsPlace`), is
// given again from the same asked top on the monitor the window stands on
// now (placeOnMonitor). A place the user chose stays theirs, partly off the
// screen too; only once the monitors have changed does a frame that no
// longer lies wholly on a monitor move, the least distance onto the monitor
// that holds most of it (platform::fitFrameOnAMonitor).
QPoint placeAgain(QPoint client, bool programsPlace, Again why, const TopAsked &asked, const PlaceFacts &facts);

// The width the first triangle asks for: its own band edge when its value is
// true, the second band's edge when false.
int widthForTriangle1(bool value, int triangle1Left, int triangle1Width, int triangle2Left, int triangle2Width);
// The width the second triangle asks for: all three bands when its value is false.
int widthForTriangle2(bool value, int triangle2Left, int triangle2Width);

} // namespace projectorwindow
