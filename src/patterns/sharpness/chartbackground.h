#pragma once

#include "drawing/modulationscope.h"
#include "patterns/sharpness/chartprimitives.h"

#include <QColor>
#include <QString>

namespace platform { class DrawContext; }

namespace charts {

// One chart render: the chart picture's context d, the primitives to draw
// with, the modulation mode (back to 0 when the render ends, however) and
// the geometry every step derives from.
struct Chart
{
    Chart(platform::DrawContext &context, const Primitives &primitives);

    platform::DrawContext &d;
    const Primitives &with;
    appGlobals::ModulationModeScope mode;
    int W, H;    // the picture's size
    int cx, cy;  // its centre, truncated
    double sx, sy; // W / 1920 and H / 1080
    // The picture's pixels per unit of the canvas it is shown on: the
    // device pixel ratio for a chart laid out at the device's size, else 1.
    double pixelsPerUnit = 1.0;

    // Grey n as the current modulation mode colours it.
    static QColor grey(int level);
};

// The background both charts share, item by item; each chart calls them
// in its own order.
void groundAndFrames(Chart &c);                                             // ground, frames, diamond, inner area
void centralPlate(Chart &c, double r0, double period1, double period2);     // the big zone plate
void centralCross(Chart &c, double r0);                                     // cross over it
void plateLabel(Chart &c, double period1, double period2, int x, int y);    // "5.0 to 2.5"
void cornerPlates(Chart &c);                                                // three corner plates and labels
void ovalAndLinePlate(Chart &c);                                            // bottom-right oval, 2-pixel plate
void title(Chart &c, const QString &chartName);                             // "<name> PIxels/Cycle (W x H)"
void cornerLetters(Chart &c);                                               // "ABCDEFGK" near the corners
void pulseColumns(Chart &c);                                                // six columns of pulses
void alternatingLineBlocks(Chart &c);                                       // right and bottom strips

// The phase of the i-th one-pixel line of a sweep band: 1/29 of a cycle
// per line.
double bandPhase(int i);

} // namespace charts
