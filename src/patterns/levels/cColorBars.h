#pragma once

#include "patterns/patternmaker.h"

// Colour bars with the flashing near-black and near-white patches.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cColorBars : public cPatternMaker
{
public:
    cColorBars() : cPatternMaker(4, 3) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool flashes, double fraction);
    QString name() const override;

    bool flashes = true; // the form of the last draw
};
