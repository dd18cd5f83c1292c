#pragma once

#include <QImage>

namespace platform { class DrawContext; }

namespace appGlobals {

// Zone plates: a disc of grey sine rings (drawPlate) or of vertical sine
// stripes (drawHorizontalPlate) whose period runs geometrically from
// period1 pixels per cycle at the centre (xc, yc) to period2 at the rim.
// The disc's radius is derived from `size` so that it holds an even number
// of cycles of period1. phase -1 puts the sine's minimum at the anchor (the
// ring just inside the rim when the period shrinks outwards, else the
// centre), -2 starts the sine at 0 at the centre, any other value shifts
// the -1 arrangement. `spare` is not read.
//
// Pixels are written directly (opaque greys), clipped to the picture;
// pixels outside the disc keep their values. A picture that is not 32-bit
// is written pixel by pixel.
void drawPlate(QImage &p, double period1, double period2, double phase, double spare, int xc, int yc,
               int size);
void drawHorizontalPlate(QImage &p, double period1, double period2, double phase, double spare, int xc,
                         int yc, int size);

// The same on a drawing context's picture; they also leave the context with
// a 1 x 1 pen, the font "ARIAL" and text size 18. A context that does not
// draw on a picture at scale 1 gets the disc through a transparent picture.
void drawPlate(platform::DrawContext &p, double period1, double period2, double phase, double spare, int xc,
               int yc, int size);
void drawHorizontalPlate(platform::DrawContext &p, double period1, double period2, double phase,
                         double spare, int xc, int yc, int size);

// The radius of the disc that the plates draw for period1 and size (0 or
// less when nothing is drawn).
int plateRadius(double period1, int size, bool horizontal);

} // namespace appGlobals
