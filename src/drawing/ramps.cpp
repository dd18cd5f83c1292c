#include "drawing/ramps.h"

#include "drawing/barssteps.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <vector>

namespace appGlobals {
namespace {

// The colour of column k of a ramp w columns wide.
QRgb rampColumn(int fr, int fg, int fb, int dr, int dg, int db, int k, int w)
{
    const double t = w > 1 ? static_cast<double>(k) / (w - 1) : 0.0;
    return platform::packedRgb(platform::RoundInt(fr + dr * t), platform::RoundInt(fg + dg * t),
                               platform::RoundInt(fb + db * t));
}

} // namespace

void drawHRamp(platform::DrawContext &g, bool dither, const QColor &fromColor, const QColor &toColor,
               int x, int y, int w, int h)
{
    (void)dither;
    if (g.width() <= 0 || g.height() <= 0 || w <= 0 || h <= 0)
        return;
    const int fr = fromColor.red(), fg = fromColor.green(), fb = fromColor.blue();
    const int dr = toColor.red() - fr, dg = toColor.green() - fg, db = toColor.blue() - fb;

    if (QImage *img = directImage(g)) {
        // One row, clipped to the picture, copied into every row.
        const int x0 = std::max(x, 0), x1 = std::min(x + w, img->width());
        const int y0 = std::max(y, 0), y1 = std::min(y + h, img->height());
        if (x0 >= x1 || y0 >= y1)
            return;
        std::vector<QRgb> row(static_cast<std::size_t>(x1 - x0));
        for (int k = x0 - x; k < x1 - x; ++k)
            row[static_cast<std::size_t>(k - (x0 - x))] = rampColumn(fr, fg, fb, dr, dg, db, k, w);
        for (int yy = y0; yy < y1; ++yy)
            std::memcpy(platform::pictureRow(*img, yy) + x0, row.data(), sizeof(QRgb) * row.size());
        return;
    }

    // Elsewhere: the ramp as a picture of its own size, drawn in one piece.
    QImage picture = platform::newPicture(w, h);
    if (picture.isNull())
        return;
    QRgb *first = platform::pictureRow(picture, 0);
    for (int k = 0; k < w; ++k)
        first[k] = rampColumn(fr, fg, fb, dr, dg, db, k, w);
    for (int yy = 1; yy < h; ++yy)
        std::memcpy(platform::pictureRow(picture, yy), first, sizeof(QRgb) * static_cast<std::size_t>(w));
    g.drawPicture(picture, x, y);
}

} // namespace appGlobals
