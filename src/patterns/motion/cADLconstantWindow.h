#pragma once

#include "patterns/patternmaker.h"

#include <QRectF>
#include <QString>

// The average-level constant window: a 4:3 grey window whose luma steps
// from 2 % to 41 % and whose size keeps the whole canvas at the target
// level (gamma 2.2), with three captions.
class cADLconstantWindow : public cPatternMaker
{
public:
    cADLconstantWindow() : cPatternMaker(40, 40) {}

    using cPatternMaker::draw;
    // target: the average level as a fraction of white (the window passes 0.0001).
    virtual void draw(platform::DrawContext &g, double target);
    QString name() const override { return QStringLiteral("ADL Constant Window"); }

    struct Geometry
    {
        int L;        // luma percentage
        int c;        // grey code
        double light; // light output of the code, gamma 2.2
        double S;     // window area
        int Wd, Hd;   // window size
        QRectF box;
    };
    static Geometry geometry(int w, int h, int ladjust, double target);
    // The three caption lines.
    static QStringList captions(const Geometry &geo);
};
