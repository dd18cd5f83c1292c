#pragma once

#include "patterns/patternmaker.h"

// The colour-decoder check.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cColorDecoder : public cPatternMaker
{
public:
    cColorDecoder() : cPatternMaker(9, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
