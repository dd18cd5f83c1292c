#pragma once

#include "patterns/patternmaker.h"

// The two opposed cross ramps.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cHorizXrampRanged : public cPatternMaker
{
public:
    cHorizXrampRanged() : cPatternMaker(7, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, int lowCode, int highCode, int stepWidth, double bandHeight, bool ticks);
    QString name(qint64 p) const;
    QString name() const override { return name(0); }
};
