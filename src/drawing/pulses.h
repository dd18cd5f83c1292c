#pragma once

namespace platform { class DrawContext; }

namespace appGlobals {

// Raised-cosine pulses of one-pixel lines, drawn with a 1 x 1 pen: line i
// (i from -trunc(halfWidth) to trunc(halfWidth)) has the level
// Round(baseLevel + cos^2(pi |i| / (2 halfWidth)) (peakLevel - baseLevel)),
// coloured by grayModColor, so both sides of the centre line match.
// drawHPulse draws vertical lines at columns xc + i from row y to y + h
// (h + 1 rows); drawVpulse horizontal lines at rows yc + i from column x to
// x + w. A negative half width draws nothing; a half width of 0 draws the
// centre line alone, at the peak level. The context keeps the last line's
// colour.
void drawHPulse(platform::DrawContext &g, int baseLevel, int peakLevel, double halfWidth, int xc, int y, int h);
void drawVpulse(platform::DrawContext &g, int baseLevel, int peakLevel, double halfHeight, int x, int yc, int w);

// Every-other-line blocks filling the rectangle (x, y, w, h): one-pixel rows
// (drawEOLhorizontal) or columns (drawEOLVertical) alternating
// grayModColor(WhiteL) and grayModColor(BlackL), white first. The context
// is left with a 1 x 1 pen and the colour a further line would take. An
// empty rectangle draws nothing.
void drawEOLhorizontal(platform::DrawContext &g, int x, int y, int w, int h);
void drawEOLVertical(platform::DrawContext &g, int x, int y, int w, int h);

} // namespace appGlobals
