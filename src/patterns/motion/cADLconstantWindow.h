#pragma once

#include "patterns/patternmaker.h"

// The constant-level window.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cADLconstantWindow : public cPatternMaker
{
public:
    cADLconstantWindow() : cPatternMaker(40, 40) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double targetLevel);
    QString name() const override;
};
