#pragma once

#include "patterns/patternmaker.h"

#include <QString>

// Three columns (red, green, blue) of 21 bars of the primary alone, from 25 %
// below to 25 % above the 75 % grey level, on that grey, every second bar
// labelled with its signed percentage.
class cColorDecoder : public cPatternMaker
{
public:
    cColorDecoder() : cPatternMaker(9, 1) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

    // The level of bar K (0 .. 20) and, for even K, its label.
    static int barLevel(int K);
    static QString barLabel(int K);
};
