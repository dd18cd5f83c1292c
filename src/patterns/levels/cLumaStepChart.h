#pragma once

#include "patterns/patternmaker.h"

#include <QString>

// 41 steps of 2.5 % rising in a top row and falling in a bottom row on a
// surround of 10 % luminance, with near-black (1 % to 5 %) and near-white
// (99 % to 95 %) steps in a band between them, in one of seven tints.
class cLumaStepChart : public cPatternMaker
{
public:
    cLumaStepChart() : cPatternMaker(7, 1) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

    // The level of step k (0 .. 40), near-black step n and near-white step n (1 .. 5).
    static int stepLevel(int k);
    static int nearBlackLevel(int n);
    static int nearWhiteLevel(int n);
    // The surround: 10 % luminance under a 2.4 power law (98).
    static int surroundLevel();
};
