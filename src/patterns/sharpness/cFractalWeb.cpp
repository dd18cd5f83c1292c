/*
 * Places the fourteen fractal-web trees: five along the top, five along the bottom, one at each
 * side's middle and two near the centre pointing opposite ways. It also reports whether the HiDPI
 * detail is dropped, which holds while the projector control window is visible.
 */
#include "patterns/sharpness/cFractalWeb.h"

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "drawing/constants.h"

namespace {

// The one place that asks whether the projector control window is shown.
bool projectorControlWindowVisible()
{
    const appGlobals::cApplicationLink *app = appGlobals::application();
    // A missing application counts as a hidden window, so the HiDPI detail is then kept.
    return app && app->projectorWindowVisible();
}

} // namespace

std::array<cFractalPattern::Tree, 14> cFractalWeb::trees(int W, int H) const
{
    using appGlobals::pi;
    const int cx = W / 2, cy = H / 2;
    const double s = W / 1920.0;
    const double c = 250 * s;
    // At W = 1920 the edge trees get l = 80, and the two centre trees get the longer 120.
    const double l = 80 * s, centre = 120 * s;
    return {{
        {c, c, 1.25 * pi, l},
        {(cx + c) / 2, c, 1.3 * pi, l},
        {double(cx), c, 1.5 * pi, l},
        {(cx + W - c) / 2, c, 1.65 * pi, l},
        {W - c, c, 1.75 * pi, l},
        {cx - 1.8 * c, cy + c, 1.5 * pi, centre},
        {cx + 1.8 * c, cy - c, 0.5 * pi, centre},
        {c, double(cy), pi, l},
        {W - c, double(cy), 0, l},
        {c, H - c, 0.75 * pi, l},
        {(cx + c) / 2, H - c, 0.7 * pi, l},
        {double(cx), H - c, 0.5 * pi, l},
        {(cx + W - c) / 2, H - c, 0.35 * pi, l},
        {W - c, H - c, 0.25 * pi, l},
    }};
}

bool cFractalWeb::dropsHiDPI() const { return projectorControlWindowVisible(); }
