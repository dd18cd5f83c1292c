#pragma once

#include "patterns/patternmaker.h"

// The hatch grid.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cHatch : public cPatternMaker
{
public:
    cHatch() : cPatternMaker(16, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    QString name() const override;
    // Red (0) selects the green-and-red variant 2, blue (2) the green-and-blue
    // variant 3; any other value changes nothing. No repaint.
    void setColorForAlignment(int c);
};
