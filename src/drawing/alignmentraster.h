#pragma once

// Fast painting for the animated alignment patterns (hatch, shape grid),
// which redraw the whole canvas on every frame. A pattern lists what it
// draws as filled rectangles and filled ovals in drawing units, in drawing
// order, exactly as the drawing context would draw its lines and outlines
// (decomposed into filled rectangles). The list is then either written
// straight into the pixels under the context, giving the very pixels the
// painter would give: row by row, each distinct row composed once and
// copied wherever it recurs (or in row bands on worker threads); or handed
// to the context call by call where its pixels cannot be reached.

#include <QRect>
#include <QRgb>
#include <vector>

namespace platform { class DrawContext; }

namespace alignment {

struct FillRect
{
    double x, y, w, h;
    QRgb color;
};

// Records fills, outlines and axis-aligned lines the way the drawing context
// draws them (outlines inside their rectangle, a line's pen hanging right
// and down, both as filled rectangles).
class ShapeList
{
public:
    // Opaque always, as the context takes a packed colour (its alpha is
    // dropped): the pixels are written as they are.
    void setColor(QRgb c) { color_ = c | 0xff000000u; }
    void setPenSize(double w, double h)
    {
        penW_ = w;
        penH_ = h;
    }
    void fillRect(double x, double y, double w, double h);
    void drawRect(double x, double y, double w, double h);
    // Horizontal or vertical lines only.
    void drawLine(double x1, double y1, double x2, double y2);
    // A filled oval, drawn after every rectangle of the list.
    void fillOval(double x, double y, double w, double h);
    QRgb color() const { return color_; }
    double penWidth() const { return penW_; }
    double penHeight() const { return penH_; }
    void clear()
    {
        rects.clear();
        ovals.clear();
    }

    std::vector<FillRect> rects;
    std::vector<FillRect> ovals;

private:
    QRgb color_ = 0xff000000u;
    double penW_ = 1, penH_ = 1;
};

// The pixels under a context when a fill on it is a plain write of an
// opaque colour: a 32-bit raster picture (an off-screen picture or the
// window's backing store), a transform that only scales evenly and moves,
// no clipping but the one rectangle the toolkit sets, full opacity, no
// antialiasing on the painter or the context.
struct DeviceSurface
{
    uchar *bits = nullptr;
    qsizetype stride = 0;
    double scale = 1, dx = 0, dy = 0;
    QRect clip; // in device pixels, inside the picture

    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
    // The device pixels a fill of `r` covers, as the toolkit's raster fill
    // rounds its edges; empty when outside the clip.
    QRect deviceRect(const FillRect &r) const;
};

bool deviceSurface(platform::DrawContext &g, DeviceSurface &out);

// Whether the bands are shared out to worker threads (off by default: a
// frame is one write of the canvas, which one core does at memory speed,
// and a worker held up by a busy machine would hold the frame up with it).
bool threadedBands();
// How many lists went straight to the pixels so far (tests).
long long directPaints();
// How many of those were grids composed row by row (tests).
long long gridPaints();
void setThreadedBands(bool on);

// Draws the list: its rectangles in order, then its ovals, and leaves the
// context's colour and pen as the list last set them. `allowFast`
// false draws through the context alone (the benchmarks' and tests'
// comparison). Returns true when the rectangles went straight to the pixels.
bool paint(platform::DrawContext &g, const ShapeList &list, bool allowFast = true);

// Draws a ground rectangle and then the same cell at every (xs[i], ys[j]),
// row j after row j and column by column, as `paint` would draw the list of
// all of them, straight into the pixels: each distinct row of the picture
// is composed once and copied wherever it recurs. `cell` lists one cell's
// shapes at (0, 0). Returns false, drawing nothing, where that cannot be
// done exactly (the pixels out of reach, cells overlapping, an oval off
// whole pixels); the caller then paints the whole list.
bool paintGrid(platform::DrawContext &g, const FillRect &ground, const ShapeList &cell, const std::vector<int> &xs,
               const std::vector<int> &ys);

} // namespace alignment
