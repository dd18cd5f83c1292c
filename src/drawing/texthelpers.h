#pragma once

#include <QColor>
#include <QString>

namespace platform { class DrawContext; }

namespace appGlobals {

// Draws s centred on x (its width measured in the current font, the left
// end not rounded) with its baseline at y, in the current colour.
void drawCenteredString(platform::DrawContext &g, const QString &s, double x, double y);

// Draws s with its baseline's left end at (x, y) over a one-pixel black drop
// shadow at (x + 1, y + 1). The caller's drawing colour is kept.
void drawTextWithShadow(platform::DrawContext &g, const QString &s, double x, double y);

// Draws an oval outline in ovalColor on groundColor, filling the rectangle
// x, y, w, h: drawn four times larger on an off-screen picture with four
// times g's pen and reduced into the rectangle by area averaging, which
// softens its edges. g's colour and pen are not changed.
void drawSmoothedOval(platform::DrawContext &g, const QColor &ovalColor, const QColor &groundColor,
                      int x, int y, double w, double h);

} // namespace appGlobals
