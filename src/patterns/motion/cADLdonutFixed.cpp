/*
 * Draws the average-level grey donut. geometry() works out the disc, its hole and the two grey
 * codes that bring the whole canvas to the target Ladjust x step. draw() fills the ground and the
 * disc (with a black hole in the OFF form), then adds the mini PLUGE and the caption.
 */
#include "patterns/motion/cADLdonutFixed.h"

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

namespace {
// round(255 x share^(1 / 2.2)); a target of 0 or less is black.
int codeFor(double share)
{
    if (!(share > 0))
        return 0;
    // The cap at 1e6 keeps the value inside int range before rounding.
    return platform::RoundInt(std::min(255 * std::pow(share, 1 / 2.2), 1e6));
}
} // namespace

cADLdonutFixed::Geometry cADLdonutFixed::geometry(int w, int h, int ladjust, double step)
{
    const double pi = appGlobals::pi;
    const double A = static_cast<double>(static_cast<qint64>(w) * h);
    const int cx = w / 2;
    const int cy = h / 2;
    const double G = ladjust * step;
    const double D = h;
    const int d = Trunc(h * 0.3333);
    const double disc = pi * (h / 2.0) * (h / 2.0);
    const double Ah = pi * (d / 2.0) * (d / 2.0);
    const double Fd = disc / A;
    const double Fr = (disc - Ah) / A;
    Geometry out;
    out.G = G;
    out.Fd = Fd;
    out.Fr = Fr;
    // The target is divided by the lit area's share of the canvas, then gamma 2.2 is inverted. On
    // 1920 x 1080, Fd is about 0.442 and Fr about 0.393, so G = 0.01 gives cOn 46 and cOff 48.
    out.cOff = codeFor(G / Fr);
    out.cOn = codeFor(G / Fd);
    out.disc = QRectF(cx - D / 2, cy - D / 2, D, D);
    out.hole = QRectF(cx - d / 2.0, cy - d / 2.0, d, d);
    out.caption = platform::formatMask(G * 100, QStringLiteral("#.00")) + QStringLiteral("% Luminance");
    return out;
}

void cADLdonutFixed::draw(platform::DrawContext &g, bool on, double step, double fraction)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    const Geometry geo = geometry(w, h, Ladjust, step);
    // Codes above 255 (only on canvases far wider than tall) clamp to white.
    std::vector<ovalrows::Oval> ovals{{geo.disc, platform::gray(on ? geo.cOn : geo.cOff)}};
    if (!on)
        ovals.push_back({geo.hole, platform::gray(0)});
    ovalrows::fillGroundAndOvals(g, QRectF(0, 0, w, h), platform::gray(0), ovals, allowDirect);
    appGlobals::drawBlackMiniPluge(g, Trunc(w * 0.02), false, fraction);
    adl::drawCaption(g, geo.caption, 50, 100);
}

QString cADLdonutFixed::name(qint64 p) const
{
    // Identifiers 27 to 30 map to titles; name() passes 0, so it yields an empty string.
    switch (p) {
    case 27: return QStringLiteral("ADL Gray Donut OFF (Low Range)");
    case 28: return QStringLiteral("ADL Gray Donut ON (Low Range)");
    case 29: return QStringLiteral("ADL Gray Donut OFF (High Range)");
    case 30: return QStringLiteral("ADL Gray Donut ON (High Range)");
    default: return QString();
    }
}
