#pragma once

#include "patterns/patternmaker.h"

// The shadow-detail picture.
// Placeholder until the pattern itself is built: it shows the built-in
// picture "superdark" across the canvas width (untinted) with its name and
// arguments written on it, and keeps the pattern's variants, mode and keys.
class cVerifyShadowDetail : public cPatternMaker
{
public:
    enum VSDpictModeEnum { normal = 0, boosted = 1 };

    cVerifyShadowDetail() : cPatternMaker(7, 1) { VSDpictMode = normal; }

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    // Up and Down step the tint; "=" and "+" toggle normal and boosted.
    bool doKeydown(const QString &key) override;
    QString name() const override;

    int VSDpictMode = normal;
};
