#pragma once

// Pictures made at a canvas's device resolution (the charts, the fractals)
// and shown on that canvas one picture pixel per device pixel.

class QImage;
namespace platform { class DrawContext; }

namespace devicepicture {

// Whether v is a whole number, allowing for the rounding of a product:
// 1440 x 1.4 comes out as 2015.9999999999998, not 2016.
bool isWhole(double v);
// The device pixels of a canvas side: v truncated, a whole v counted whole.
int deviceSide(double v);

// Draws `picture`, made for the W x H canvas of g at g's scale, over the
// whole canvas, never filtered. Where W x scale is a whole number of device
// pixels this is one blit of one picture pixel per device pixel. Where it
// has a fraction, the picture is up to one device pixel short of the canvas:
// it is laid over the canvas by nearest pixel, so that every part is
// covered, and then at its own device size from the corner, so that no line
// of it is filtered or doubled.
void drawOverCanvas(platform::DrawContext &g, const QImage &picture, int W, int H);

} // namespace devicepicture
