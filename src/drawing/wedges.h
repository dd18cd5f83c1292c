#pragma once

#include <QColor>
#include <functional>

namespace platform { class DrawContext; }

namespace appGlobals {

// Resolution wedges: one short sine burst per column (horizontal wedge,
// running right from column x and centred on row y) or per row (vertical
// wedge, running down from row y and centred on column x). The local
// period runs linearly from period1 at sample 0 to period2 at sample n - 1
// (n = w for the horizontal wedge, h for the vertical one) and every burst
// holds the same number of cycles, so the band narrows where the period
// shortens. Ticks and labels on either side give the local period
// ("#.0") and the equivalent TV lines of the main screen ("###"), doubled
// with doubleTVL, in labelColor with the context's current font.
//
// Burst pixels are opaque greys, the tips grayModColor of their level;
// they are written straight into the context's picture (clipped to it).
// The context is left with pen height 1 and labelColor. A wedge shorter
// than two samples, or with a period that is not positive, draws nothing.
void drawWedgeHorizontal(platform::DrawContext &p, double period1, double period2, double phase,
                         const QColor &labelColor, bool doubleTVL, int x, int y, int w, int h);
void drawWedgeVertical(platform::DrawContext &p, double period1, double period2, double phase,
                       const QColor &labelColor, bool doubleTVL, int x, int y, int w, int h);

// The main screen's height in the toolkit's units, which the wedges' TV
// lines refer to: the primary screen's, or 1080 when there is none.
int mainScreenHeight();
// Replaces where mainScreenHeight comes from (tests); an empty function
// restores the primary screen.
void setMainScreenHeightSource(std::function<int()> source);

} // namespace appGlobals
