#pragma once

// The projector control window's geometry as plain numbers, so that the rules
// are checked without a window: the three widths, the top it takes when it
// opens and the top that keeps it out of the way of the selected zone.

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

// The top that keeps the window's frame (frameTop rows above its client
// area: the title bar) clear of the menu bar that shows over the top of the
// full-screen pattern (barHeight rows): the given top, or as much lower as
// the frame needs, so that the bar's titles can always be reached.
int clearOfMenuBar(int top, int barHeight, int frameTop);

// The width the first triangle asks for: its own band edge when its value is
// true, the second band's edge when false.
int widthForTriangle1(bool value, int triangle1Left, int triangle1Width, int triangle2Left, int triangle2Width);
// The width the second triangle asks for: all three bands when its value is false.
int widthForTriangle2(bool value, int triangle2Left, int triangle2Width);

} // namespace projectorwindow
