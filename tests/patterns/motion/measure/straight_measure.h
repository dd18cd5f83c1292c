#pragma once

// The picture-level measurement written out the plain way, step by step as
// the tool describes it: a 32-bit copy, the two letterbox scans, then one
// pass over every pixel with a pow per power, sums taken left to right over
// the whole picture. The fast measurement must match it: the same counters,
// peaks and rows, and every average within 1e-9.

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <vector>

namespace straight {

struct Result
{
    double peakLuma = 0, peakLuminance = 0, gamma22 = 0, gamma24 = 0, eotf = 0, apl = 0;
    std::vector<double> luma, luminance;
    std::int64_t first = 0, last = 0;
};

inline double bt1886(double v)
{
    const double k = 1.0 / std::pow(1.0183, 2.6);
    if (v < 0.35)
        return k * std::pow(0.3683, 2.6 - 3.0) * std::pow(v + 0.0183, 3.0);
    return k * std::pow(v + 0.0183, 2.6);
}

inline double luma(QRgb c)
{
    return 0.2126 * (qRed(c) / 255.0) + 0.7152 * (qGreen(c) / 255.0) + 0.0722 * (qBlue(c) / 255.0);
}

inline bool bright(QRgb c) { return qRed(c) > 4 || qGreen(c) > 4 || qBlue(c) > 4; }

// Returns false (and leaves `out` alone) for a null or empty picture.
inline bool measure(const QImage &picture, Result &out)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    const std::int64_t W = picture.width();
    const std::int64_t H = picture.height();
    Result r;
    const double N = double(W * H);
    r.luma.assign(256, 0.0);
    r.luminance.assign(256, 0.0);

    QImage copy(int(W), int(H), QImage::Format_RGB32);
    copy.fill(Qt::black);
    {
        QPainter p(&copy);
        p.drawImage(QPoint(0, 0), picture);
    }

    const std::int64_t T = static_cast<std::int64_t>(double(H) / 3);
    bool found = false;
    for (std::int64_t j = 0; j <= T && !found; ++j) {
        r.first = j;
        for (std::int64_t x = 0; x < W; ++x)
            if (bright(copy.pixel(int(x), int(j)))) {
                found = true;
                break;
            }
    }
    const std::int64_t B = static_cast<std::int64_t>(2.0 * double(H) / 3);
    found = false;
    for (std::int64_t j = H - 1; j >= B && !found; --j) {
        r.last = j;
        for (std::int64_t x = 0; x < W; ++x)
            if (bright(copy.pixel(int(x), int(j)))) {
                found = true;
                break;
            }
    }

    double sY = 0, s22 = 0, s24 = 0, sE = 0;
    for (std::int64_t y = 0; y < H; ++y)
        for (std::int64_t x = 0; x < W; ++x) {
            const double Y = luma(copy.pixel(int(x), int(y)));
            const double Y22 = std::pow(Y, 2.2);
            const double Y24 = std::pow(Y, 2.4);
            const double L = bt1886(Y);
            sY += Y;
            s22 += Y22;
            s24 += Y24;
            sE += L;
            r.luma[size_t(std::round(255 * Y))] += 1;
            r.luminance[size_t(std::round(255 * Y22))] += 1;
        }
    for (int v = 0; v < 256; ++v) {
        if (r.luma[size_t(v)] > r.peakLuma)
            r.peakLuma = r.luma[size_t(v)];
        if (r.luminance[size_t(v)] > r.peakLuminance)
            r.peakLuminance = r.luminance[size_t(v)];
    }
    r.gamma22 = s22 / N;
    r.gamma24 = s24 / N;
    r.eotf = sE / N;
    r.apl = sY / N;
    out = r;
    return true;
}

} // namespace straight
