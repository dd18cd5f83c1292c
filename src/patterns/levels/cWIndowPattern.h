#pragma once

#include "patterns/patternmaker.h"

#include <QString>

// The grey window shown at start-up: a grey rectangle of 30 % of the canvas
// at one of 25 luma levels on black, a drifting near-black PLUGE on the left,
// two dim captions with the level, and at 100 % three near-white bars.
class cWIndowPattern : public cPatternMaker
{
public:
    cWIndowPattern() : cPatternMaker(25, 1) {}

    using cPatternMaker::draw;
    // fraction (0 to 1) moves the PLUGE and the near-white bars.
    virtual void draw(platform::DrawContext &g, double fraction);
    // Up and Down step the level; the grave accent and the digits set it and
    // answer false, so that the window's own key map also acts on the key.
    bool doKeydown(const QString &key) override;
    // The four near-black bars 1, 3, 6, 9 with their labels.
    virtual void drawBlackPluge(platform::DrawContext &g, int patchWidth, double fraction);
    QString name() const override;

    // The grey code and the percentage K of a level (1 .. LadjustMax).
    struct Level
    {
        int code;
        double percent;
    };
    Level level(int ladjust) const;
    // The first caption: K as "#" above 10 %, else "#.0", then "% Luma".
    static QString percentCaption(double percent);
};
