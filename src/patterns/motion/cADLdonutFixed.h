#pragma once

#include "patterns/patternmaker.h"

// The average-level grey donut.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants and keys and fills the canvas with a grey that identifies it,
// with its name and arguments written on it.
class cADLdonutFixed : public cPatternMaker
{
public:
    cADLdonutFixed() : cPatternMaker(40, 40) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool filled, double levelStep, double fraction);
    QString name(qint64 p) const;
    QString name() const override { return name(0); }
};
