#pragma once

#include "patterns/patternmaker.h"

// The fractal tree.
// Placeholder until the pattern itself is built: it keeps the pattern's
// colour schemes, keys, cache and alignment colours and fills the canvas with
// a grey that identifies it. Each render draws a new random number where the
// real pattern draws a new random drawing.
class cFractalTree : public cPatternMaker
{
public:
    cFractalTree() : cPatternMaker(14, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool hiDPI);
    // Up and Down drop the cached drawing, then step the scheme.
    bool doKeydown(const QString &key) override;
    QString name() const override;
    // Drops the cached drawing: the next draw renders a new one.
    void clearCache() { cached_ = false; }
    bool hasCachedPicture() const { return cached_; }
    // Schemes 3 and 4 become 5 and 6 for blue, and back for red; a change
    // drops the cached drawing.
    void setColorForAlignment(int c);

private:
    bool cached_ = false;
    double drawing_ = 0.0;
};
