#pragma once

// The projector control window's geometry as plain numbers, so that the rules
// are checked without a window: the three widths, the top it takes when it
// opens, the top that keeps it out of the way of the selected zone, and where
// such a top puts the window on a given screen.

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

// What a place the program gives the window is measured against.
struct PlaceFacts
{
    QRect area;     // the screen's available area
    QMargins frame; // the frame a window manager draws around the client area (none without one)
    QSize size;     // the client area unfolded: a folded window unfolds downwards where it stands
    QRect menuBar;  // the pattern window's menu bar on the screen, whose titles must stay
                    // reachable; empty while it has none that shows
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

// The width the first triangle asks for: its own band edge when its value is
// true, the second band's edge when false.
int widthForTriangle1(bool value, int triangle1Left, int triangle1Width, int triangle2Left, int triangle2Width);
// The width the second triangle asks for: all three bands when its value is false.
int widthForTriangle2(bool value, int triangle2Left, int triangle2Width);

} // namespace projectorwindow
