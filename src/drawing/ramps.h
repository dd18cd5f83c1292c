#pragma once

#include <QColor>

namespace platform { class DrawContext; }

namespace appGlobals {

// Paints a horizontal ramp x, y, w, h whose columns run from fromColor on the
// left column to toColor on the right one, each column's components
// Round(from + (to - from) * k / (w - 1)), opaque. Nothing is drawn on an
// empty canvas or for a ramp with no width or height; a ramp one column wide
// shows fromColor. `dither` is accepted for callers and must be false.
void drawHRamp(platform::DrawContext &g, bool dither, const QColor &fromColor, const QColor &toColor,
               int x, int y, int w, int h);

} // namespace appGlobals
