#pragma once

#include <QColor>
#include <QRgb>
#include <algorithm>

namespace platform {

// Every drawing colour is made here. Each channel is clamped to 0..255:
// Qt's qRgb wraps 256 to 0 and QColor(256, ...) is invalid and draws nothing.
constexpr int clampChannel(int v) { return std::clamp(v, 0, 255); }

// An opaque colour.
inline QColor rgb(int r, int g, int b)
{
    return QColor(clampChannel(r), clampChannel(g), clampChannel(b));
}

// A colour with an alpha channel in Qt's sense (255 opaque, 0 invisible).
inline QColor rgba(int r, int g, int b, int alpha)
{
    return QColor(clampChannel(r), clampChannel(g), clampChannel(b), clampChannel(alpha));
}

// An opaque grey of the given code.
inline QColor gray(int level) { return rgb(level, level, level); }

// The toolkit's "transparency" in percent (0 opaque, 100 invisible) as a Qt
// alpha: 25 % gives 191.
constexpr int alphaOfTransparency(double percent)
{
    const double a = 255.0 * (100.0 - std::clamp(percent, 0.0, 100.0)) / 100.0;
    return static_cast<int>(a);
}

// Packed 0xffRRGGBB with clamping, for direct pixel writes.
constexpr QRgb packedRgb(int r, int g, int b)
{
    return 0xff000000u | (QRgb(clampChannel(r)) << 16) | (QRgb(clampChannel(g)) << 8) | QRgb(clampChannel(b));
}
constexpr QRgb packedGray(int level) { return packedRgb(level, level, level); }

} // namespace platform
