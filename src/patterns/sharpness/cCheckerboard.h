#pragma once

#include "patterns/patternmaker.h"

// The checkerboard: cells a quarter of the canvas wide and high, shifted by
// half a cell so that one cell sits on the centre, in seven full-level
// colours: coloured cells on black (bright centre) or black cells on the
// colour (dark centre).
class cCheckerboard : public cPatternMaker
{
public:
    cCheckerboard() : cPatternMaker(7, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool brightCenter);
    // "Checkerboard ON - " for identifier 26, "Checkerboard OFF - " for any
    // other, then the colour's name.
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

    bool centerIsBright = true; // the form of the last draw
};
