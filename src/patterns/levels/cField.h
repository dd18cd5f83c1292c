#pragma once

#include "patterns/patternmaker.h"

// The full field.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cField : public cPatternMaker
{
public:
    cField() : cPatternMaker(9, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g);
    QString name() const override;
};
