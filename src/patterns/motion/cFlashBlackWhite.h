#pragma once

#include "patterns/motion/levelflash.h"

#include <QString>

// The black and white flash: the whole canvas black for half of each cycle
// and at the chosen grey for the other half, with a bloop at every change
// and a centred label (one copy bouncing, one fixed) counting down to the
// next change.
class cFlashBlackWhite : public cLevelFlash
{
public:
    cFlashBlackWhite() : cLevelFlash(motionkeys::Digits::iris, "Black White Flash") {}

    using cPatternMaker::draw;
    // fraction: the long ramp fraction, 0 up to but excluding 1.
    virtual void draw(platform::DrawContext &g, double fraction);
    QString name() const override { return levelName(); }

    // The count shown at fraction t: 0 at a change, then 5 down to 1.
    static int count(double t);
    // The label's text.
    static QString label(int ladjust, int count);
    // The baselines of the bouncing and the fixed copy on a W x H canvas.
    static int bouncingBaseline(int W, int H, double t);
    static int fixedBaseline(int W, int H);
};
