#pragma once

#include <QRect>

namespace platform { class DrawContext; }

namespace appGlobals {

// A small near-black PLUGE: bars of the codes 1, 3, 6 and 9, patchWidth wide
// and a tenth of the canvas high across its vertical middle, from 2 % of the
// width plus a drift of up to 0.5 % of the width with fraction (0 to 1),
// each labelled with its code (size 18, colour 18). With blackStrip the bars
// stand on a black strip reaching one bar width beyond the last bar. Leaves
// the drawing colour at (18, 18, 18) and the text size at 18.
void drawBlackMiniPluge(platform::DrawContext &g, int patchWidth, bool blackStrip, double fraction);

// The black strip of drawBlackMiniPluge on a canvas w x h (not clipped to
// it): with blackStrip every pixel of it that lies on the canvas is
// written, so what is under it need not be drawn first.
QRect blackMiniPlugeStrip(int w, int h, int patchWidth, double fraction);

} // namespace appGlobals
