#pragma once

#include "patterns/patternmaker.h"

// The fine pixel grid.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cFinePixelGrid : public cPatternMaker
{
public:
    cFinePixelGrid() : cPatternMaker(14, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
