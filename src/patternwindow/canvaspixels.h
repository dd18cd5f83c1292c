#pragma once

// The pixels a widget's paint event really paints on, for drawing on them
// as on a picture.

#include <QImage>

class QPainter;
class QWidget;

namespace canvaspixels {

// Called in `widget`'s paint event with `painter` just opened on the widget.
// When that painter draws into the window's backing store, a 32-bit picture,
// at one device pixel per unit, and this paint repaints the whole widget, the
// result is a picture over the widget's part of the store: its pixels, rows
// and format, and the widget's logical dpi (so text keeps its size).
// Otherwise (a partial update, grab() or render() into another device, a
// device pixel ratio other than 1, a clip or transform set) it is null and
// the caller paints through `painter` as before.
//
// A painter on a widget hides the picture behind it, so patterns that write
// pixels themselves would compose the frame off-screen and copy it across;
// on this picture they write the shown pixels once. The caller ends
// `painter` before drawing on the picture, draws the whole widget, and
// drops the picture before the paint event returns.
QImage backingStorePicture(QPainter &painter, const QWidget &widget);

// The device pixels of its window's backing store that `widget`'s paint
// covers, in the store's coordinates. Where the widget's place or size in
// units times the device pixel ratio is not whole, its edges fall inside
// device pixels; each edge then goes to the nearest one, so a 1097-unit
// canvas at 1.75 covers 1920 pixels, not 1919.
QRect shownPixels(const QWidget &widget);

// The origin of `widget`'s units on its window's backing store, in device
// pixels: where its paint's painter puts (0, 0), which may lie inside a
// device pixel.
QPointF deviceOrigin(const QWidget &widget);

} // namespace canvaspixels
