#pragma once

#include <QColor>
#include <QImage>

#include <array>

namespace controls {

// The per-channel fade of the buttons' derived icons: channel values 0..254
// map linearly from lo to about hi, rounded half away from zero; 255 stays 255,
// so a channel at full intensity (and a pure white pixel) is left alone.
using FadeTable = std::array<int, 256>;
FadeTable fadeTable(int lo, int hi);

// Remaps red, green and blue of every pixel through fadeTable(lo, hi); alpha
// is untouched. A null picture is left as it is.
void fadeExceptWhite(QImage &pict, int lo, int hi);

// A 32-bit picture with alpha of source's pixel size holding source, or a null
// picture when source is null or empty.
QImage iconCopy(const QImage &source);
// iconCopy(source) faded with (lo, hi); null when source is null or empty.
QImage fadedIcon(const QImage &source, int lo, int hi);

// Each channel of c times factor, truncated toward zero; always opaque.
QColor scaledColor(const QColor &c, double factor);

} // namespace controls
