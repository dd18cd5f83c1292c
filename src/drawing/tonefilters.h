#pragma once

#include <QColor>
#include <QImage>
#include <array>

namespace appGlobals {

// Picture tone filters. Each returns a new opaque 32-bit picture and never
// changes its source; a null source, or one 0 wide or 0 high, gives a null
// picture (so does a picture that cannot be allocated). A source with
// transparent parts is laid on black first.

// Lifts the darkest codes steeply (0..40 to 0..160) and compresses the rest
// (41..255 to 160..255), the same table on every channel.
QImage boostShadowsPictCreate(const QImage &source);

// Replaces every pixel whose BT.601 luma is above one half by its luma-free
// colour (negative components 0), leaving the darker pixels as they are.
QImage darkenHilightsInPictViaYCbCr(const QImage &source);

// Scales each channel code v by the matching channel of tint over 255, rounded.
QImage modulateRGBOfPict(const QImage &source, const QColor &tint);

// The tables behind the filters, for callers and tests.
std::array<int, 256> boostShadowsTable();
std::array<int, 256> modulateTable(int channel);

} // namespace appGlobals
