#pragma once

#include "patterns/patternmaker.h"

// The grey window.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cWIndowPattern : public cPatternMaker
{
public:
    cWIndowPattern() : cPatternMaker(25, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    QString name() const override;
    // Up and Down step the level; the grave accent and the digits set it but
    // answer false, so the window still selects this pattern.
    bool doKeydown(const QString &key) override;
};
