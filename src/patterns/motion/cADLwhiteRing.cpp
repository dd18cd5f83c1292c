/*
 * Sizes a grey disc or ring so that the whole canvas averages a target linear light, then draws
 * it. geometry derives every size from the canvas, the level and the target. draw turns that
 * result into ovals over a black ground, adds the near-black PLUGE, and prints a caption reckoned
 * from the same numbers as the shape.
 */
#include "patterns/motion/cADLwhiteRing.h"

#include "drawing/constants.h"
#include "drawing/ovalrows.h"
#include "drawing/pluge.h"
#include "patterns/motion/adlcaption.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

using platform::Trunc;

cADLwhiteRing::Geometry cADLwhiteRing::geometry(int w, int h, int ladjust, int level, double step)
{
    const double pi = appGlobals::pi;
    const double A = static_cast<double>(static_cast<qint64>(w) * h);
    const int cx = w / 2;
    const int cy = h / 2;
    Geometry out{};
    out.G = ladjust * step;
    // The code drawn is at most 255, and the light reckoned is that of the code drawn.
    out.level = std::min(level, 255);
    out.Q = Trunc(h * 0.25);
    out.hole = QRectF(cx - out.Q / 2.0, cy - out.Q / 2.0, out.Q, out.Q);
    out.lit = out.level > 0 && out.G > 0;
    if (!out.lit) {
        // Nothing lit: no size can reach the target.
        out.caption = QStringLiteral("0% Luminance");
        return out;
    }
    // V is the area of a disc as tall as the canvas, and Ar is the ring between it and the hole.
    // Since Ar / Fr equals A, Z reduces to G x A / l: the lit area whose light l, spread over the
    // canvas, gives G.
    const double V = pi * (h / 2.0) * (h / 2.0);
    const double Ah = pi * (out.Q / 2.0) * (out.Q / 2.0);
    const double Ar = V - Ah;
    const double Fr = Ar / A;
    const double l = std::pow(out.level / 255.0, 2.2);
    out.Z = out.G / (l * Fr) * Ar;
    // Example at 1920 x 1080, level 255, target 0.1: Z = 207360, so Don is about 513.8. With Q =
    // 270 the hole adds about 57256, so Doff is about 580.4.
    out.Don = 2 * std::sqrt(out.Z / pi);
    out.Doff = 2 * std::sqrt((out.Z + Ah) / pi);
    out.on = QRectF(cx - out.Don / 2, cy - out.Don / 2, out.Don, out.Don);
    out.off = QRectF(cx - out.Doff / 2, cy - out.Doff / 2, out.Doff, out.Doff);
    out.achieved = (out.Z / A) * l;
    // The default conversion: 28.999999999999996 reads "29".
    out.caption = QString::number(out.achieved * 100) + QStringLiteral("% Luminance");
    return out;
}

void cADLwhiteRing::draw(platform::DrawContext &g, int level, bool on, double step, double fraction)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    const Geometry geo = geometry(w, h, Ladjust, level, step);
    std::vector<ovalrows::Oval> ovals;
    if (geo.lit) {
        ovals.push_back({on ? geo.on : geo.off, platform::gray(geo.level)});
        if (!on)
            ovals.push_back({geo.hole, platform::gray(0)});
    }
    ovalrows::fillGroundAndOvals(g, QRectF(0, 0, w, h), platform::gray(0), ovals, allowDirect);
    appGlobals::drawBlackMiniPluge(g, Trunc(w * 0.02), false, fraction);
    adl::drawCaption(g, geo.caption, 50, 100);
}

QString cADLwhiteRing::name(qint64 p) const
{
    if (p == 31)
        return QStringLiteral("ADL White Ring OFF");
    if (p == 32)
        return QStringLiteral("ADL White Ring ON");
    return QString();
}
