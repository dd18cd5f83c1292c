#pragma once

#include "patterns/patternmaker.h"

#include <QString>

// Two opposed horizontal ramps meeting on the centre line, a fixed number of
// pixels per code level wide; optionally the side areas continue the ramps'
// end levels and two mid-level ticks mark their ends. Serves the cross ramp
// 0 to 255 and the shallow ramps 0 to 40 and 215 to 255 with one tint.
class cHorizXrampRanged : public cPatternMaker
{
public:
    cHorizXrampRanged() : cPatternMaker(7, 1) {}

    using cPatternMaker::draw;
    using cPatternMaker::name;
    // lo, hi: the levels at the ramps' ends; pixelsPerLevel: the width of
    // each of the hi - lo + 1 levels; bandFraction: each ramp's height as a
    // fraction of the canvas height; rampsOnly leaves out the side areas and
    // the end ticks.
    virtual void draw(platform::DrawContext &g, int lo, int hi, int pixelsPerLevel, double bandFraction,
                      bool rampsOnly);
    // The title for pattern identifier p (3, 4 or 5).
    virtual QString name(int p) const;
};
