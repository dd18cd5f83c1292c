/*
 * Works out where the moving squares stand at a ramp fraction and fills them over a plain ground.
 * sizes scales every dimension from a 1920-wide canvas. squares maps the variant to one of ten
 * paths and places the squares along it. draw only paints the ground and the rectangles that
 * squares returns, and the title uses the same variant-to-path mapping.
 */
#include "patterns/motion/cStreakTest.h"

#include "drawing/constants.h"
#include "patterns/motion/motionkeys.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <cmath>

using platform::Trunc;

namespace {

// The ten paths, in variant order.
enum Path { group = 1, centreOrbit, diagonalULLR, diagonalLLUR, centreHorizontal, topHorizontal,
            bottomHorizontal, centreVertical, leftVertical, rightVertical };

constexpr const char *kPathTitles[10] = {
    "Group", "Center Orbit", "Diagonal ULLR", "Diagonal LLUR", "Center Horizontal",
    "Top Horizontal", "Bottom Horizontal", "Center Vertical", "Left Vertical", "Right Vertical",
};

} // namespace

// At 1920 x 1080: S = 150, G = 100, R = 150 and V = trunc((1080 - 225) / 2) = 427.
cStreakTest::Sizes cStreakTest::sizes(int W, int H)
{
    const double sx = W / 1920.0;
    const int S = Trunc(150 * sx);
    return {S, Trunc(100 * sx), Trunc(150 * sx), Trunc((H - 1.5 * S) / 2)};
}

std::vector<QRect> cStreakTest::squares(int ladjust, int W, int H, double t)
{
    if (ladjust < 1 || ladjust > 20)
        return {};
    // Variants 11 to 20 reuse paths 1 to 10; only the colours differ.
    const int path = ladjust > 10 ? ladjust - 10 : ladjust;
    const auto [S, G, R, V] = sizes(W, H);
    // cx and cy are the top-left corner of a centred square, so DX and DY, which reach plus or
    // minus (W - S)/2 and (H - S)/2, carry the square from edge to edge.
    const double cx = (W - S) / 2.0;
    const double cy = (H - S) / 2.0;
    const double a = 2 * appGlobals::pi * t;
    const double sa = std::sin(a);
    const double ca = std::cos(a);
    // Product first, then halved, then truncated toward zero: sin(pi) is not
    // quite 0, and floor would move the square a pixel.
    const int DX = Trunc(sa * (W - S) / 2);
    const int DY = Trunc(sa * (H - S) / 2);
    auto square = [S](double x, double y) { return QRect(Trunc(x), Trunc(y), S, S); };

    // The orbit radii are pixels of this canvas already: they are scaled once.
    switch (path) {
    case group: {
        std::vector<QRect> out;
        // At t = 0 the big square sits R below the centre. The four small squares use 1 - t, so
        // they turn the opposite way around their own corner points.
        out.push_back(square(cx + Trunc(R * sa), cy + Trunc(R * ca)));
        const double b = 2 * appGlobals::pi * (1 - t);
        const int ex = Trunc(R * std::sin(b));
        const int ey = Trunc(R * std::cos(b));
        auto small = [G](double x, double y) { return QRect(Trunc(x), Trunc(y), G, G); };
        out.push_back(small(0.2 * W - G / 2.0 + G + ex, 0.2 * H - G / 2.0 + G + ey));
        out.push_back(small(0.8 * W - G / 2.0 + ex, 0.2 * H - G / 2.0 + ey));
        out.push_back(small(0.2 * W - G / 2.0 + ex, 0.8 * H - G / 2.0 + ey));
        out.push_back(small(0.8 * W - G / 2.0 - G + ex, 0.8 * H - G / 2.0 - G + ey));
        return out;
    }
    case centreOrbit:
        // V keeps the orbit inside the canvas with a quarter-square margin: at 1080 high, with cy
        // = 465, the square's top runs from 38 to 892.
        return {square(cx + Trunc(V * sa), cy + Trunc(V * ca))};
    case diagonalULLR:
        return {square(cx + DX, cy + DY)};
    case diagonalLLUR:
        return {square(cx + DX, cy - DY)};
    case centreHorizontal:
        return {square(cx + DX, cy)};
    case topHorizontal:
        return {square(cx + DX, 0)};
    case bottomHorizontal:
        return {square(cx + DX, H - S)};
    case centreVertical:
        return {square(cx, cy + DY)};
    case leftVertical:
        return {square(0, cy + DY)};
    default: // rightVertical
        return {square(W - S, cy + DY)};
    }
}

void cStreakTest::draw(platform::DrawContext &g, double fraction)
{
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    // A Ladjust of 10 or less gives a black ground. Outside 1 to 20, squares is empty and only the
    // ground is drawn.
    const bool whiteOnBlack = Ladjust <= 10;
    g.setColor(platform::gray(whiteOnBlack ? 0 : 255));
    g.fillRect(0, 0, W, H);
    g.setColor(platform::gray(whiteOnBlack ? 255 : 0));
    for (const QRect &r : squares(Ladjust, W, H, fraction))
        g.fillRect(r.x(), r.y(), r.width(), r.height());
}

bool cStreakTest::doKeydown(const QString &key)
{
    return motionkeys::taken(motionkeys::handle(*this, doAnimate, key, motionkeys::Digits::iris));
}

QString cStreakTest::variantTitle(int ladjust)
{
    if (ladjust < 1 || ladjust > 20)
        return QString();
    const int path = ladjust > 10 ? ladjust - 10 : ladjust;
    return QLatin1String(kPathTitles[path - 1])
        + (ladjust <= 10 ? QLatin1String(" White on Black") : QLatin1String(" Black on White"));
}

QString cStreakTest::name() const
{
    const QString title = variantTitle(Ladjust);
    return title.isEmpty() ? QString() : QStringLiteral("Streak Test ") + title;
}
