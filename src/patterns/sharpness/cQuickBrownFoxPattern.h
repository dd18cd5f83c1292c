#pragma once

#include "patterns/patternmaker.h"

// The quick-brown-fox text pattern.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cQuickBrownFoxPattern : public cPatternMaker
{
public:
    cQuickBrownFoxPattern() : cPatternMaker(14, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
