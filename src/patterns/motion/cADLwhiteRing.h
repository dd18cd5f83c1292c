#pragma once

#include "patterns/patternmaker.h"

#include <QRectF>
#include <QString>

// The average-level white ring: a shape at a fixed grey level, a ring
// around a black centre (OFF) or a whole disc (ON), sized so that the whole
// canvas reaches the target level Ladjust x step (gamma 2.2), with a
// drifting near-black PLUGE and a caption. One instance serves the
// identifiers 31 and 32, so they share Ladjust.
class cADLwhiteRing : public cPatternMaker
{
public:
    // False draws the ground and the ovals through the context, shape by
    // shape (the tests' comparison).
    bool allowDirect = true;
    cADLwhiteRing() : cPatternMaker(40, 40) {}

    using cPatternMaker::draw;
    // level: the shape's grey code (1 to 255); on: the whole disc; step: the
    // target per variant; fraction: the PLUGE's drift.
    virtual void draw(platform::DrawContext &g, int level, bool on, double step, double fraction);
    // The title of identifier p (31 or 32), empty for any other.
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

    struct Geometry
    {
        bool lit;       // false for a level of 0 or less: no shape reaches the target
        int level;      // the code drawn (clamped to 255)
        int Q;          // the hole's diameter
        double G;       // the target
        double Z;       // the lit area needed
        double Don;     // the ON disc's diameter
        double Doff;    // the OFF ring's outer diameter
        double achieved; // the level reached, as a fraction of white
        QRectF on, off, hole;
        QString caption;
    };
    static Geometry geometry(int w, int h, int ladjust, int level, double step);
};
