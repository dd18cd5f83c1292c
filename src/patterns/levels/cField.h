#pragma once

#include "patterns/patternmaker.h"

#include <QColor>
#include <QString>

// A full field of one colour: the primaries, the secondaries, white, black
// and the 75 % code grey.
class cField : public cPatternMaker
{
public:
    cField() : cPatternMaker(9, 1) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

private:
    // The colour of a variant; grey 191 outside 1 .. 8.
    static QColor colorAdjustLfield(int index);
};
