#pragma once

#include "patterns/patternmaker.h"

// The eight rows of single code steps.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cSingleSteps0to255 : public cPatternMaker
{
public:
    cSingleSteps0to255() : cPatternMaker(7, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
