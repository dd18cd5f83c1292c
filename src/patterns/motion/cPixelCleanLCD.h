#pragma once

#include "patterns/motion/levelflash.h"

#include <QString>

// The LCD pixel clean: every draw fills the whole canvas with the other
// colour than the draw before, black or the chosen grey, so while it
// animates the colour changes at every frame. No text, no sound.
class cPixelCleanLCD : public cLevelFlash
{
public:
    cPixelCleanLCD() : cLevelFlash(motionkeys::Digits::beep, "Pixel Clean LCD") {}

    using cPatternMaker::draw;
    // fraction is not used: the colour follows the draws, not the clock.
    virtual void draw(platform::DrawContext &g, double fraction);
    QString name() const override { return levelName(); }
};
