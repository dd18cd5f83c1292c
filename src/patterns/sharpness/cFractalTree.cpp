/*
 * Places the fourteen fractal trees: the four corners, the middles of all four edges, two near the
 * centre and four inner spots. Each entry gives a point, an angle as a multiple of pi and the
 * length l, all scaled to the canvas width.
 */
#include "patterns/sharpness/cFractalTree.h"

#include "drawing/constants.h"

std::array<cFractalPattern::Tree, 14> cFractalTree::trees(int W, int H) const
{
    using appGlobals::pi;
    const int cx = W / 2, cy = H / 2;
    // Only the width scales: at W = 1920, c = 250 and l = 57. At W = 3840 they double, and the
    // vertical offsets follow W too.
    const double s = W / 1920.0;
    const double c = 250 * s;
    const double l = 57 * s;
    // Trees 7 to 9 measure from W - 1 and H - 1.
    return {{
        {c, c, 1.25 * pi, l},
        {double(cx), c, 1.5 * pi, l},
        {W - c, c, 1.75 * pi, l},
        {cx - 0.8 * c, cy + 0.5 * c, 1.5 * pi, l},
        {cx + 0.8 * c, cy + 0.5 * c, 1.5 * pi, l},
        {2.2 * c, 1.8 * c, 1.2 * pi, l},
        {W - 1 - 2.2 * c, 1.8 * c, 1.8 * pi, l},
        {2.2 * c, H - 1 - 1.8 * c, 0.8 * pi, l},
        {W - 1 - 2.2 * c, H - 1 - 1.8 * c, 0.2 * pi, l},
        {c, double(cy), pi, l},
        {W - c, double(cy), 0, l},
        {c, H - c, 0.75 * pi, l},
        {double(cx), H - c, 0.5 * pi, l},
        {W - c, H - c, 0.25 * pi, l},
    }};
}

