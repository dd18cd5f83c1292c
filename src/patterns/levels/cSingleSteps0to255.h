#pragma once

#include "patterns/patternmaker.h"

#include <QString>

// Eight full-width rows of 33 single-code steps snaking from 0 at the top
// left to 255 at the bottom left, in one of seven tints.
class cSingleSteps0to255 : public cPatternMaker
{
public:
    cSingleSteps0to255() : cPatternMaker(7, 1) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;
};
