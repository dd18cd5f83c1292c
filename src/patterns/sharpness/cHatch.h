#pragma once

#include "patterns/patternmaker.h"

#include <QColor>

namespace alignment { class ShapeList; }

// The hatch: a centre cross, 29 lines each side of it in both directions at
// one spacing, and two frames along the edge, in 16 colour variants. In the
// three alignment variants (2 to 4) the line colour runs from the reference
// colour to the colour of the panel being aligned over the frame timer's
// ramp, and on high-resolution canvases every line of those variants is
// flanked by two dimmer mark lines. Redrawn on every frame, so it paints
// straight into the canvas's pixels where it can.
class cHatch : public cPatternMaker
{
public:
    cHatch() : cPatternMaker(16, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    // The same pixels, every shape drawn through the context.
    void drawThroughContext(platform::DrawContext &g, double fraction);
    QString name() const override;
    // Red (0) selects the green-and-red variant 2, blue (2) the green-and-blue
    // variant 3; any other value changes nothing. No repaint.
    void setColorForAlignment(int c);

    // A variant's base colour (black outside 1 .. 16).
    static QColor colorAdjustLEqualRGBbrightness(int index);
    // The line colour of variant `ladjust` at ramp fraction x.
    static QColor lineColor(int ladjust, double x);
    // The mark colour of the alignment variants (from the base colour).
    static QColor markColor(int ladjust);
    // The line spacing on a canvas w units wide.
    static int spacing(int w) { return static_cast<int>(static_cast<int>(w / 2) / 30); }

private:
    void drawWith(platform::DrawContext &g, double fraction, bool fast);
    void plan(alignment::ShapeList &list, int W, int H, double scaleX, double fraction) const;
};
