#pragma once

#include "patterns/patternmaker.h"

// The crawl.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cCrawl : public cPatternMaker
{
public:
    cCrawl() : cPatternMaker(2, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    QString name() const override;
    bool doKeydown(const QString &key) override;

    bool doAnimate = true; // the pattern wants animation; space toggles it
};
