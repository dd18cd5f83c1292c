#include "patterns/motion/cADLconstantWindow.h"

#include "globals/appglobals.h"
#include "drawing/colormath.h"
#include "patterns/motion/adlcaption.h"
#include "drawing/alignmentraster.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <QStringList>
#include <cmath>

cADLconstantWindow::Geometry cADLconstantWindow::geometry(int w, int h, int ladjust, double target)
{
    const double A = static_cast<double>(static_cast<qint64>(w) * h);
    Geometry out{};
    out.L = ladjust + 1;
    out.c = platform::RoundInt(out.L / 100.0 * 255);
    double luma = 0, l24 = 0, l1886 = 0;
    const double f = out.c / 255.0;
    appGlobals::convertRGBfractionToLuminance(f, f, f, luma, out.light, l24, l1886);
    out.S = A * (target / out.light);
    // A code without light (a variant below 1) or a target of 0 or less has no window.
    if (!(out.light > 0) || !(out.S > 0) || !std::isfinite(out.S))
        out.S = 0;
    out.Wd = platform::RoundInt(4.0 / 3.0 * std::sqrt(out.S));
    out.Hd = out.Wd != 0 ? platform::RoundInt(out.S / out.Wd) : 0;
    out.box = QRectF((w - out.Wd) / 2.0, (h - out.Hd) / 2.0, out.Wd, out.Hd);
    return out;
}

QStringList cADLconstantWindow::captions(const Geometry &geo)
{
    return {QStringLiteral("ADL 0.01% (") + appGlobals::gammaChr + QStringLiteral(" 2.2)"),
            QString::number(geo.L) + QStringLiteral("% Luma"), QStringLiteral("RGB ") + QString::number(geo.c)};
}

void cADLconstantWindow::draw(platform::DrawContext &g, double target)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    const Geometry geo = geometry(w, h, Ladjust, target);
    // The ground and the window, each pixel written once where the context's
    // pixels can be reached (in row bands, the window over the ground),
    // else filled one after the other; the pen stays as it was.
    const double penW = g.penWidth(), penH = g.penHeight();
    alignment::ShapeList fills;
    fills.setColor(platform::gray(0).rgb());
    fills.fillRect(0, 0, w, h);
    fills.setColor(platform::gray(geo.c).rgb());
    fills.fillRect(geo.box.x(), geo.box.y(), geo.box.width(), geo.box.height());
    alignment::paint(g, fills);
    g.setPenSize(penW, penH);
    g.setTextFont(QStringLiteral("Arial"));
    const QStringList lines = captions(geo);
    const int baselines[3] = {50, 90, 120};
    for (int i = 0; i < 3; ++i)
        adl::drawCaption(g, lines[i], 50, baselines[i]);
}
