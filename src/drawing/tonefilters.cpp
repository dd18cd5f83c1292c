/*
 * Tone filters that each return a new opaque 32-bit picture. Each one first takes a copy through
 * opaqueCopy, then rewrites every pixel. Two of them map each channel through 256-entry lookup
 * tables: one boosts shadows, the other scales by a tint's components. The third sends pixels
 * brighter than half luma through a YCbCr round trip. A null or empty source gives a null picture.
 */
#include "drawing/tonefilters.h"

#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QPainter>

namespace appGlobals {
namespace {

// The common first steps: an opaque 32-bit copy of source, or null.
QImage opaqueCopy(const QImage &source)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return QImage();
    QImage copy = platform::newPicture(source.width(), source.height(), Qt::black);
    if (copy.isNull())
        return copy;
    // An RGB32 source is copied row by row. Any other format is drawn onto the black picture, so
    // transparent areas end up over black.
    if (source.format() == QImage::Format_RGB32) {
        for (int y = 0; y < source.height(); ++y)
            std::copy_n(platform::pictureRow(source, y), source.width(), platform::pictureRow(copy, y));
        return copy;
    }
    QPainter p(&copy);
    p.drawImage(QPoint(0, 0), source);
    return copy;
}

void applyTables(QImage &picture, const std::array<int, 256> &r, const std::array<int, 256> &g,
                 const std::array<int, 256> &b)
{
    platform::clearUpperVectorState();
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *row = platform::pictureRow(picture, y);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = row[x];
            // Alpha is forced to opaque and each table value is shifted in unmasked, so every
            // entry must lie in 0..255, as both tables here do.
            row[x] = 0xff000000u | (QRgb(r[qRed(c)]) << 16) | (QRgb(g[qGreen(c)]) << 8) | QRgb(b[qBlue(c)]);
        }
    }
}

} // namespace

std::array<int, 256> boostShadowsTable()
{
    std::array<int, 256> t{};
    // Piecewise linear: inputs 0..40 are stretched to 0..160 and inputs 41..255 are squeezed into
    // 160..255. For example, 20 maps to 80, 41 to 160, and 148 to Round(160 + 107/215 x 95) =
    // Round(207.28) = 207.
    for (int i = 0; i <= 40; ++i)
        t[i] = platform::RoundInt(i / 40.0 * 160);
    for (int i = 41; i <= 255; ++i)
        t[i] = platform::RoundInt(160 + (i - 41) / 215.0 * 95);
    return t;
}

std::array<int, 256> modulateTable(int channel)
{
    // Channel 128 gives f = 0.50196, so input 200 maps to Round(100.39) = 100.
    const double f = platform::clampChannel(channel) / 255.0;
    std::array<int, 256> t{};
    for (int i = 0; i <= 255; ++i)
        t[i] = platform::RoundInt(i * f);
    return t;
}

QImage boostShadowsPictCreate(const QImage &source)
{
    QImage picture = opaqueCopy(source);
    if (picture.isNull())
        return picture;
    const std::array<int, 256> t = boostShadowsTable();
    applyTables(picture, t, t, t);
    return picture;
}

QImage modulateRGBOfPict(const QImage &source, const QColor &tint)
{
    QImage picture = opaqueCopy(source);
    if (picture.isNull())
        return picture;
    applyTables(picture, modulateTable(tint.red()), modulateTable(tint.green()), modulateTable(tint.blue()));
    return picture;
}

QImage darkenHilightsInPictViaYCbCr(const QImage &source)
{
    QImage picture = opaqueCopy(source);
    if (picture.isNull())
        return picture;
    platform::clearUpperVectorState();
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *row = platform::pictureRow(picture, y);
        for (int x = 0; x < picture.width(); ++x) {
            const double R = qRed(row[x]) / 255.0;
            const double G = qGreen(row[x]) / 255.0;
            const double B = qBlue(row[x]) / 255.0;
            const double Y = 0.299 * R + 0.587 * G + 0.114 * B;
            if (!(Y > 0.5))
                continue;
            const double Cb = -0.169 * R - 0.331 * G + 0.5 * B;
            const double Cr = 0.5 * R - 0.419 * G - 0.081 * B;
            // Y is left out of the conversion back, so a bright pixel keeps only its chroma. For
            // example, white has Cb = Cr = 0 and becomes black; negative components are clamped to
            // 0.
            double r = 1.403 * Cr;
            double g = -0.714 * Cr - 0.344 * Cb;
            double b = 1.773 * Cb;
            if (r < 0) r = 0;
            if (g < 0) g = 0;
            if (b < 0) b = 0;
            row[x] = platform::packedRgb(platform::Trunc(255 * r), platform::Trunc(255 * g), platform::Trunc(255 * b));
        }
    }
    return picture;
}

} // namespace appGlobals
