/*
 * Derives faded icons and shaded face colours. A 256-entry table maps each colour channel from
 * 0..254 linearly onto lo..hi. fadeExceptWhite pushes every pixel's red, green and blue through
 * that table in place. fadedIcon first takes a 32-bit copy with pixel ratio 1 through iconCopy,
 * then fades that copy.
 */
#include "controls/iconfade.h"

#include "platform/color.h"

#include <algorithm>
#include <cmath>

namespace controls {

FadeTable fadeTable(int lo, int hi)
{
    FadeTable table{};
    // Example with lo 0 and hi 170: the step is about 0.667, so channel 128 becomes 85 and channel
    // 254 becomes 169.
    const double step = static_cast<double>(hi - lo) / 255.0;
    for (int i = 0; i < 256; ++i)
        table[i] = std::clamp(static_cast<int>(std::lround(i * step + lo)), 0, 255);
    // Forcing the top entry keeps full-intensity channels unchanged, whatever lo and hi are.
    table[255] = 255;
    return table;
}

void fadeExceptWhite(QImage &pict, int lo, int hi)
{
    if (pict.isNull())
        return;
    // RGB32 is kept as it is, because the loop below reads and writes 32-bit pixels in place
    // either way.
    if (pict.format() != QImage::Format_ARGB32 && pict.format() != QImage::Format_RGB32) {
        QImage converted = pict.convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull())
            return;
        pict = converted;
    }
    const FadeTable table = fadeTable(lo, hi);
    for (int y = 0; y < pict.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(pict.scanLine(y));
        if (!line)
            return;
        for (int x = 0; x < pict.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
}

QImage iconCopy(const QImage &source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return {};
    QImage copy = source.convertToFormat(QImage::Format_ARGB32);
    if (copy.isNull())
        return {};
    copy.setDevicePixelRatio(1.0);
    return copy;
}

QImage fadedIcon(const QImage &source, int lo, int hi)
{
    QImage icon = iconCopy(source);
    fadeExceptWhite(icon, lo, hi);
    return icon;
}

QColor scaledColor(const QColor &c, double factor)
{
    return platform::rgb(static_cast<int>(c.red() * factor), static_cast<int>(c.green() * factor),
                        static_cast<int>(c.blue() * factor));
}

} // namespace controls
