#pragma once

#include "patterns/patternmaker.h"

#include <QRect>
#include <QString>
#include <vector>

// The streak test: a solid square (in the first variant a group of five)
// moving over a plain ground, for streaks behind moving edges. Variants 1 to
// 10 draw white on black, 11 to 20 the same ten paths black on white.
class cStreakTest : public cPatternMaker
{
public:
    cStreakTest() : cPatternMaker(20, 1) {}

    using cPatternMaker::draw;
    // fraction: the long ramp fraction, 0 up to but excluding 1.
    virtual void draw(platform::DrawContext &g, double fraction);
    bool doKeydown(const QString &key) override;
    QString name() const override;

    bool doAnimate = true; // the pattern wants animation; space toggles it

    // The sizes of a W x H canvas: the moving square's side S, the group's
    // small side G, the group's orbit radius R and the centre orbit's radius V.
    struct Sizes
    {
        int S, G, R, V;
    };
    static Sizes sizes(int W, int H);

    // The squares that variant `ladjust` fills over the ground at fraction t,
    // in drawing order; none for a variant outside 1 to 20.
    static std::vector<QRect> squares(int ladjust, int W, int H, double t);

    // The title text of a variant ("Group White on Black"), empty outside 1 to 20.
    static QString variantTitle(int ladjust);
};
