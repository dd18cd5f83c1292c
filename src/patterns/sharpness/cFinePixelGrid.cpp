#include "patterns/sharpness/cFinePixelGrid.h"

#include "drawing/colormath.h"
#include "platform/pixelkernels.h"
#include "drawing/alignmentraster.h"
#include "platform/color.h"
#include "platform/drawcontext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>


QColor cFinePixelGrid::colorAdjustLfinePixelGrid(int index)
{
    // The same colour for 2k - 1 and 2k: white, yellow, magenta, cyan, red, green, blue.
    if (index < 1 || index > 14)
        return platform::rgb(0, 0, 0);
    return appGlobals::colorAdjustL255RGB((index + 1) / 2);
}

namespace {

// Writes the grid of colour C (cells of 2 x 2 pixels when quad) into rows
// 0 .. h - 1 of w pixels, given by row(y), each grid pixel `scale` pixels
// wide and high.
template <class Row>
void writeGrid(QRgb C, bool quad, int w, int h, Row &&row, int scale = 1)
{
    const QRgb black = platform::packedRgb(0, 0, 0);
    const int cell = (quad ? 2 : 1) * scale;
    // Two row kinds, the one starting with C and the one starting with
    // black, copied row by row.
    std::vector<QRgb> rows[2] = {std::vector<QRgb>(w), std::vector<QRgb>(w)};
    for (int x = 0; x < w; ++x) {
        const bool even = (x / cell) % 2 == 0;
        rows[0][x] = even ? C : black;
        rows[1][x] = even ? black : C;
    }
    const size_t bytes = size_t(w) * sizeof(QRgb);
    for (int y = 0; y < h; ++y) {
        std::memcpy(row(y), rows[(y / cell) % 2].data(), bytes);
    }
}

} // namespace

QImage cFinePixelGrid::picture(int ladjust, int w, int h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    // Every pixel is written, row by row.
    QImage p(w, h, QImage::Format_RGB32);
    if (p.isNull())
        return p;
    writeGrid(colorAdjustLfinePixelGrid(ladjust).rgb(), ladjust % 2 == 0, w, h,
              [&](int y) { return platform::pictureRow(p, y); });
    return p;
}

void cFinePixelGrid::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    // On a plain picture at scale 1 the rows go straight into its pixels,
    // each written once, instead of into a picture that is then copied.
    pixelkernels::PixelSurface surface;
    if (pixelkernels::plainFillSurface(g, surface) && surface.width == g.width()
        && surface.height == g.height()) {
        writeGrid(colorAdjustLfinePixelGrid(Ladjust).rgb(), Ladjust % 2 == 0, surface.width, surface.height,
                  [&](int y) { return surface.row(y); });
        return;
    }
    // At a device scale of 2 the painter lays each pixel of the picture on
    // 2 x 2 device pixels: the same rows, each pixel doubled, go straight to
    // the device pixels when the whole canvas lies on whole ones.
    alignment::DeviceSurface device;
    if (!g.antialias() && alignment::deviceSurface(g, device) && device.scale == 2.0
        && !g.painter().testRenderHint(QPainter::SmoothPixmapTransform) && device.dx == std::floor(device.dx)
        && device.dy == std::floor(device.dy)) {
        const QRect r(int(device.dx), int(device.dy), 2 * g.width(), 2 * g.height());
        if (device.clip.contains(r)) {
            writeGrid(colorAdjustLfinePixelGrid(Ladjust).rgb(), Ladjust % 2 == 0, r.width(), r.height(),
                      [&](int y) { return device.row(r.top() + y) + r.left(); }, 2);
            return;
        }
    }
    const QImage p = picture(Ladjust, g.width(), g.height());
    g.drawPicture(p, 0, 0);
}

QString cFinePixelGrid::name() const
{
    if (Ladjust < 1 || Ladjust > 14)
        return QString();
    return QStringLiteral("Fine Pixel Grid - Every Other Pixel ") + (Ladjust % 2 == 0 ? QStringLiteral("Quad ") : QString())
           + appGlobals::colorAdjustL255RGBname((Ladjust + 1) / 2);
}
