#pragma once

#include <QColor>
#include <functional>

namespace platform { class DrawContext; }

namespace appGlobals {

// Resolution wedges: one short sine burst per column (horizontal wedge,
// running right from column x and centred on row y) or per row (vertical
// wedge, running down from row y and centred on column x). The local
// period runs linearly from period1 at sample 0 to period2 at sample n - 1
// (n = w for the horizontal wedge, h for the vertical one) and every burst
// holds the same number of cycles, so the band narrows where the period
// shortens. Ticks and labels on either side give the local period
// ("#.0") and the equivalent TV lines of the main screen ("###"), in
// labelColor with the context's current font.
//
// doubleTVL is the number of the picture's pixels per unit of the main
// screen: 1 for a picture in the screen's own units, the canvas's device
// pixel ratio for one drawn a pixel per device pixel (2 on a screen of twice
// the pixel density). The bursts hold that many times the cycles, and the TV
// lines are counted in the picture's pixels: the main screen's height times
// doubleTVL. Their ticks stand where that count passes a multiple of 200 x
// round(doubleTVL) (at least 200), labelled with the multiple, so that a
// picture at any scale labels a tick as the one at scale 1 does at the same
// period, with no more ticks than it. 2 gives the labels of a chart doubled
// for a screen of twice the density; a value that is not a number in
// (0, 64] counts as 1.
//
// Burst pixels are opaque greys, the tips grayModColor of their level;
// they are written straight into the context's picture (clipped to it).
// The context is left with pen height 1 and labelColor. A wedge shorter
// than two samples, or with a period that is not positive, draws nothing.
void drawWedgeHorizontal(platform::DrawContext &p, double period1, double period2, double phase,
                         const QColor &labelColor, double doubleTVL, int x, int y, int w, int h);
void drawWedgeVertical(platform::DrawContext &p, double period1, double period2, double phase,
                       const QColor &labelColor, double doubleTVL, int x, int y, int w, int h);

// The main screen's height in the toolkit's units, which the wedges' TV
// lines refer to: the primary screen's, or 1080 when there is none.
int mainScreenHeight();
// Replaces where mainScreenHeight comes from (tests); an empty function
// restores the primary screen.
void setMainScreenHeightSource(std::function<int()> source);

} // namespace appGlobals
