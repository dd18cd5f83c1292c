#pragma once

#include <QColor>

namespace platform { class DrawContext; }

namespace appGlobals {

// Frequency sweeps: a band of sine stripes whose period runs geometrically
// from period1 pixels per cycle at the band's start to period2 at position
// L (w for the horizontal band, h for the vertical one). phase -1 puts the
// sine's minimum at the anchor (position L when the period shrinks, else
// the start), -2 starts the sine at 0, other values shift the -1 case.
// The level 255 x (amplitude x sine + 1) / 2 is coloured as grayModColor
// gives it under modulationMode (so a level outside 0..255 is clamped).
//
// drawSweepHorizontal draws one vertical line per column with the pen it
// finds; drawSweepVertical one horizontal line per row with a 1 x 1 pen.
// A band with no length or no thickness draws nothing.
void drawSweepHorizontal(platform::DrawContext &g, double period1, double period2, double phase,
                         double amplitude, int x, int y, int w, int h);
void drawSweepVertical(platform::DrawContext &g, double period1, double period2, double phase,
                       double amplitude, int x, int y, int w, int h);

// The scales of the sweeps: a tick and the local period ("#.0") wherever
// the sweep's frequency crosses a multiple of 0.03 cycles per pixel, in
// labelColor with the context's font. `spare` is not read. A label band of
// no length draws nothing.
void drawSweepHorizontalLabels(platform::DrawContext &g, double period1, double period2, double spare,
                               const QColor &labelColor, int x, int y, int w, int h);
void drawSweepVerticalLabels(platform::DrawContext &g, double period1, double period2, double spare,
                             const QColor &labelColor, int x, int y, int w, int h);

} // namespace appGlobals
