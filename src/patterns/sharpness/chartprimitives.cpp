/*
 * Builds the table of the program's own drawing primitives once, as a function-local static, and
 * hands out a reference to it. Each entry is the matching free function from the drawing headers,
 * in the order the Primitives struct declares its fields.
 */
#include "patterns/sharpness/chartprimitives.h"

#include "drawing/plates.h"
#include "drawing/pulses.h"
#include "drawing/sweeps.h"
#include "drawing/texthelpers.h"
#include "drawing/wedges.h"
#include "platform/drawcontext.h"

namespace charts {

const Primitives &fastPrimitives()
{
    using PlateOnContext = void (*)(platform::DrawContext &, double, double, double, double, int, int, int);
    static const Primitives fast{
        static_cast<PlateOnContext>(appGlobals::drawPlate),
        static_cast<PlateOnContext>(appGlobals::drawHorizontalPlate),
        appGlobals::drawSweepHorizontal,
        appGlobals::drawSweepVertical,
        appGlobals::drawSweepHorizontalLabels,
        appGlobals::drawSweepVerticalLabels,
        appGlobals::drawWedgeHorizontal,
        appGlobals::drawWedgeVertical,
        appGlobals::drawHPulse,
        appGlobals::drawVpulse,
        appGlobals::drawEOLhorizontal,
        appGlobals::drawEOLVertical,
        appGlobals::drawSmoothedOval,
    };
    return fast;
}

} // namespace charts
