#pragma once

#include "patterns/patternmaker.h"

#include <QRectF>
#include <QString>

// The average-level grey donut: a disc as tall as the canvas, whole (ON) or
// with a black centre (OFF), whose grey code brings the whole canvas to the
// target level Ladjust x step (gamma 2.2), with a drifting near-black PLUGE
// and a caption. One instance serves the identifiers 27 to 30, so they
// share Ladjust.
class cADLdonutFixed : public cPatternMaker
{
public:
    // False draws the ground and the ovals through the context, shape by
    // shape (the tests' comparison).
    bool allowDirect = true;
    cADLdonutFixed() : cPatternMaker(40, 40) {}

    using cPatternMaker::draw;
    // on: the whole disc; step: the target per variant; fraction: the PLUGE's drift.
    virtual void draw(platform::DrawContext &g, bool on, double step, double fraction);
    // The title of identifier p (27 to 30), empty for any other.
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

    struct Geometry
    {
        double G;     // the target
        double Fd;    // the disc's share of the canvas
        double Fr;    // the ring's share (disc less hole)
        int cOff;     // grey code of the OFF form
        int cOn;      // grey code of the ON form
        QRectF disc;  // the disc's box
        QRectF hole;  // the hole's box
        QString caption;
    };
    static Geometry geometry(int w, int h, int ladjust, double step);
};
