#pragma once

#include "patterns/patternmaker.h"

#include <QColor>

// Dot focus: small line glyphs on a 20-unit grid over the whole canvas (a
// plus with an empty centre, nine dots, an X with an empty centre, in turn)
// and a large diamond on the centre, in eleven colour variants; "Offset
// RGB" draws the grid three times, green, red and blue, 10 units apart.
// The fractal patterns draw its glyph grid under their trees.
class cDotFocus : public cPatternMaker
{
public:
    cDotFocus() : cPatternMaker(11, 10) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

    // The glyph grid from (ox, oy) to trunc(width + ox), trunc(height + oy)
    // inclusive, every 20 units, in the context's current colour (kept);
    // fills nothing. Pen 1, or 0.5 on every second row with hiDPI; the pen
    // is left as the last row set it.
    void drawDotFocusDetails(platform::DrawContext &g, int ox, int oy, bool hiDPI);
    // The same as filling the context with `ground` and drawing the glyph
    // grid from (0, 0) in `colour`, colour left set: written straight into
    // the pixels where it can be, else through the context.
    void drawGroundAndDetails(platform::DrawContext &g, const QColor &ground, const QColor &colour, bool hiDPI);
};
