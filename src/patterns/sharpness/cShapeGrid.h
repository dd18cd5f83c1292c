#pragma once

#include "patterns/patternmaker.h"

// The shape grid.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cShapeGrid : public cPatternMaker
{
public:
    cShapeGrid() : cPatternMaker(7, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    QString name() const override;
};
