#pragma once

#include "patterns/patternmaker.h"

// The dot-focus grid.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cDotFocus : public cPatternMaker
{
public:
    cDotFocus() : cPatternMaker(11, 10) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
