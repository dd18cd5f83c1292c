#pragma once

#include "patterns/patternmaker.h"

// The LCD pixel-clean flash.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cPixelCleanLCD : public cPatternMaker
{
public:
    cPixelCleanLCD() : cPatternMaker(10, 10) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    QString name() const override;
    bool doKeydown(const QString &key) override;

    bool doAnimate = true; // the pattern wants animation; space toggles it
};
