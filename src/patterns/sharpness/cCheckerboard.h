#pragma once

#include "patterns/patternmaker.h"

// The checkerboard.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cCheckerboard : public cPatternMaker
{
public:
    cCheckerboard() : cPatternMaker(7, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool brightCenter);
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

    bool centerIsBright = true; // the form of the last draw
};
