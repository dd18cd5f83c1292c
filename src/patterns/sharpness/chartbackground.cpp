/*
 * Holds the drawing steps that both charts share. Chart records the size, the truncated centre and
 * the scale factors sx and sy relative to 1920 x 1080 once, at construction. Every step then
 * derives positions from those values and draws through c.d and c.with. Colours go through grey,
 * so the current modulation mode tints them.
 */
#include "patterns/sharpness/chartbackground.h"

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/texthelpers.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

namespace charts {

using platform::RoundInt;
using platform::Trunc;

namespace {

const QString kBold = QStringLiteral("Arial BOLD");

// Formats both periods with one decimal, giving for example "5.0 to 2.5".
QString periodText(double period1, double period2)
{
    return platform::formatMask(period1, QStringLiteral("0.0")) + QStringLiteral(" to ")
           + platform::formatMask(period2, QStringLiteral("0.0"));
}

void labelFont(Chart &c)
{
    c.d.setTextSize(18 * c.sy);
    c.d.setTextFont(kBold);
}

} // namespace

// cx and cy use integer division, so an odd width of 1919 gives cx = 959.
Chart::Chart(platform::DrawContext &context, const Primitives &primitives)
    : d(context), with(primitives), W(context.width()), H(context.height()), cx(W / 2), cy(H / 2),
      sx(W / 1920.0), sy(H / 1080.0)
{
}

QColor Chart::grey(int level) { return appGlobals::grayModColor(level); }

double bandPhase(int i) { return 2 * appGlobals::pi * i / 29; }

void groundAndFrames(Chart &c)
{
    platform::DrawContext &d = c.d;
    const int W = c.W, H = c.H;
    d.setColor(Chart::grey(71));
    d.fillRect(0, 0, W, H);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Draws six nested frames, each inset n percent of each side; the outermost and innermost are
    // white. For W = 1920 the innermost runs from x = 96 to 1823. The loop leaves x1 through y2
    // holding these innermost coordinates for the fill below.
    for (int n = 0; n <= 5; ++n) {
        d.setColor(Chart::grey(n == 0 || n == 5 ? appGlobals::WhiteL : appGlobals::Gray75L));
        x1 = (W * n) / 100.0;
        y1 = (H * n) / 100.0;
        x2 = (W * (100 - n)) / 100.0 - 1;
        y2 = (H * (100 - n)) / 100.0 - 1;
        d.drawLine(x1, y1, x2, y1);
        d.drawLine(x1, y1, x1, y2);
        d.drawLine(x1, y2, x2, y2);
        d.drawLine(x2, y1, x2, y2);
    }

    d.setColor(Chart::grey(appGlobals::Gray75L));
    // Draws a diamond through the four edge midpoints, then full-length centre lines.
    d.drawLine(c.cx, 0, W - 1, c.cy);
    d.drawLine(W - 1, c.cy, c.cx, H - 1);
    d.drawLine(c.cx, H - 1, 0, c.cy);
    d.drawLine(0, c.cy, c.cx, 0);
    d.drawLine(c.cx, 0, c.cx, H - 1);
    d.drawLine(0, c.cy, W - 1, c.cy);

    // Strictly inside the innermost frame, whose four lines stay visible.
    d.setColor(Chart::grey(appGlobals::sinXbrightnessRGBequiv));
    // For W = 1920 the fill covers x = 97 through 1822, one pixel inside 1823.
    d.fillRect(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1);
}

void centralPlate(Chart &c, double r0, double period1, double period2)
{
    c.with.plate(c.d, period1, period2, -1, 1, c.cx, c.cy, Trunc(r0));
}

void centralCross(Chart &c, double r0)
{
    c.d.setColor(Chart::grey(appGlobals::Gray75L));
    c.d.setPenSize(1, 1);
    // Each arm of the cross reaches half the plate radius from the centre.
    c.d.drawLine(c.cx - 0.5 * r0, c.cy, c.cx + 0.5 * r0, c.cy);
    c.d.drawLine(c.cx, c.cy - 0.5 * r0, c.cx, c.cy + 0.5 * r0);
}

void plateLabel(Chart &c, double period1, double period2, int x, int y)
{
    c.d.setColor(Chart::grey(60));
    labelFont(c);
    appGlobals::drawCenteredString(c.d, periodText(period1, period2), x, y);
}

void cornerPlates(Chart &c)
{
    platform::DrawContext &d = c.d;
    const double W = c.W, H = c.H;
    d.setColor(Chart::grey(60));
    // At H = 1080 the radius is 91.8. The bottom-right corner is left for ovalAndLinePlate.
    const double r = 0.085 * H;
    struct Corner
    {
        double period1, period2;
        int x, y;
        bool labelBelow;
    };
    const Corner corners[] = {
        {4, 3, Trunc(0.058 * W + r), Trunc(0.058 * H + r), true},
        {3.5, 2.5, Trunc(0.058 * W + r), Trunc(0.94 * H - r), false},
        {3, 2.5, Trunc(0.942 * W - r), Trunc(0.058 * H + r), true},
    };
    for (const Corner &k : corners) {
        c.with.plate(d, k.period1, k.period2, -1, 1, k.x, k.y, Trunc(r));
        labelFont(c);
        // The size as the context keeps it, in single precision.
        const float ts = static_cast<float>(d.textSize());
        // A label below its plate sits one text size under the plate's lower edge: for H = 1080
        // that is trunc(18 + 62.64 + 183.6) = 264. The bottom plate's label sits about level with
        // that plate's top edge.
        const int baseline = k.labelBelow ? Trunc(ts + (0.058 * H + 2 * r)) : Trunc(0.942 * H - 2 * r - 2 * c.sy);
        appGlobals::drawCenteredString(d, periodText(k.period1, k.period2), k.x, baseline);
    }
}

void ovalAndLinePlate(Chart &c)
{
    platform::DrawContext &d = c.d;
    const double W = c.W, H = c.H;
    const double r = 0.085 * H;
    d.setPenSize(2, 2);
    c.with.smoothedOval(d, Chart::grey(appGlobals::WhiteL), Chart::grey(appGlobals::sinXbrightnessRGBequiv),
                        Trunc(0.94 * W - 2 * r + 1), Trunc(0.935 * H - 2 * r), 2 * r, 2 * r + 1);
    c.with.horizontalPlate(d, 2, 2, -1, 1, Trunc(0.94 * W - r), Trunc(0.935 * H - r), Trunc(r));
    labelFont(c);
    appGlobals::drawCenteredString(d, platform::formatMask(2, QStringLiteral("0.0")), Trunc(0.94 * W - r),
                                   Trunc(0.935 * H - 2 * r - 2 * c.sy));
}

void title(Chart &c, const QString &chartName)
{
    c.d.setColor(Chart::grey(60));
    labelFont(c);
    // For a 1920 x 1080 picture this reads "Sharpness PIxels/Cycle (1920 x 1080)".
    const QString text = chartName + QStringLiteral(" PIxels/Cycle (") + QString::number(c.W) + QStringLiteral(" x ")
                         + QString::number(c.H) + QStringLiteral(")");
    appGlobals::drawCenteredString(c.d, text, Trunc(0.5 * c.W), Trunc(0.085 * c.H));
}

void cornerLetters(Chart &c)
{
    platform::DrawContext &d = c.d;
    const QString letters = QStringLiteral("ABCDEFGK");
    d.setTextFont(QStringLiteral("Arial"));
    d.setColor(Chart::grey(appGlobals::WhiteL));
    // The text size is fixed at 9 rather than scaled by sy. The right-hand copies are placed by
    // their measured width so they end 4 units from the edge.
    d.setTextSize(9);
    const double w = d.stringWidth(letters);
    const double t = d.textSize();
    d.drawString(letters, 4, 16);
    d.drawString(letters, c.W - 4 - w, 16);
    d.drawString(letters, 4, c.H - t);
    d.drawString(letters, c.W - 4 - w, c.H - t);
}

void pulseColumns(Chart &c)
{
    const double W = c.W, H = c.H;
    const int cy = c.cy;
    const int h = Trunc(0.1 * H);
    for (int k = 1; k <= 3; ++k) {
        // For W = 1920 the left columns sit at 178, 213 and 247, and the right ones mirror them at
        // 1741, 1706 and 1672. Each column stacks four pulses of height 0.1 H, at cy - 0.2 H, cy -
        // 0.1 H, cy and cy + 0.1 H, so together they cover cy - 0.2 H to cy + 0.2 H.
        for (const int x : {Trunc((0.075 + 0.018 * k) * W), Trunc((0.925 - 0.018 * k) * W)}) {
            c.with.hPulse(c.d, appGlobals::sinXbrightnessRGBequiv, appGlobals::BlackL, 2.0, x, Trunc(cy - 0.1 * H), h);
            c.with.hPulse(c.d, appGlobals::sinXbrightnessRGBequiv, appGlobals::WhiteL, 2.0, x, cy, h);
            c.with.hPulse(c.d, appGlobals::sinXbrightnessRGBequiv, appGlobals::BlackL, 3.0, x,
                          Trunc(cy - 0.1 * 2 * H), h);
            c.with.hPulse(c.d, appGlobals::sinXbrightnessRGBequiv, appGlobals::WhiteL, 3.0, x, Trunc(cy + 0.1 * H), h);
        }
    }
}

void alternatingLineBlocks(Chart &c)
{
    const double W = c.W, H = c.H;
    // For 1920 x 1080 the right strip receives 1813, 56, 11 and 961, and the bottom strip receives
    // 97, 1015, 1728 and 11. Both use round(0.01 H) as their narrow side.
    c.with.eolHorizontal(c.d, Trunc(RoundInt(0.95 * W) - RoundInt(0.01 * H)), Trunc(0.052 * H), RoundInt(0.01 * H),
                         Trunc(0.89 * H));
    c.with.eolVertical(c.d, Trunc(0.051 * W), RoundInt(0.94 * H), Trunc(0.9 * W), RoundInt(0.01 * H));
}

} // namespace charts
