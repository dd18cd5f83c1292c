#pragma once

#include <QColor>
#include "platform/pixelkernels.h"

#include <QColor>
#include <QRgb>
#include <functional>
#include <vector>

class QImage;
namespace platform { class DrawContext; }

namespace appGlobals {

// Soft-edged bars and rows of steps.
//
// A bar is a flat run of colour whose two vertical edges blend over seven
// one-pixel columns from the neighbour colour into the bar colour (weights
// 0, 0, 0.1, 0.5, 0.9, 1, 1 for the offsets -3 .. +3 from the edge column).
// A bar therefore paints three columns beyond its rectangle on each side.

// The mix of `a` towards `b` with weight t, per component
// Round(a + (b - a) * t); always opaque.
QRgb mixTowards(QRgb a, QRgb b, double t);

// The weight of each edge column, offsets -3 .. +3.
inline constexpr double kEdgeWeights[7] = {0.0, 0.0, 0.1, 0.5, 0.9, 1.0, 1.0};

// The largest number of steps drawHSteps accepts.
inline constexpr int kMaxSteps = 51;

// Fills x, y, w, h with barColor and blends its edges into leftColor and
// rightColor. Leaves g with a 1 x 1 pen and rightColor (opaque) as its
// drawing colour. A bar with no width or height draws nothing.
void drawHBar(platform::DrawContext &g, const QColor &leftColor, const QColor &barColor,
              const QColor &rightColor, int x, int y, int w, int h);

// Divides x, y, w, h into stepCount soft-edged steps whose colours run from
// fromColor to toColor; the row blends from leftColor at its left end and
// into rightColor at its right end. Throws std::out_of_range, before
// anything is drawn, unless 2 <= stepCount <= 51.
void drawHSteps(platform::DrawContext &g, int stepCount, const QColor &leftColor,
                const QColor &fromColor, const QColor &toColor, const QColor &rightColor,
                int x, int y, int w, int h);

// The picture under g when the fast kernels may write its scanlines: g draws
// on a 32-bit picture at scale 1, unclipped, opaque, and the picture's data
// is not shared. Otherwise null.
QImage *directImage(platform::DrawContext &g);

// Runs paint on a drawing context whose picture can be written directly:
// g itself when directImage(g) is available, otherwise an off-screen picture
// of g's size (with g's font settings) that is then drawn onto g.
void paintDirect(platform::DrawContext &g, const std::function<void(platform::DrawContext &)> &paint);

// A list of opaque rectangle fills and soft bars, recorded in drawing order
// and rendered together. On a direct picture each band of rows that the
// same fills cover is composed once as one row and copied into every row of
// the band, so each pixel is written once however much the fills overlap;
// the result is the same as drawing the fills one after another.
class BarBatch
{
public:
    // Fills x, y, w, h (nothing when w or h is not positive).
    void fill(int x, int y, int w, int h, QRgb colour);
    void fill(int x, int y, int w, int h, const QColor &colour) { fill(x, y, w, h, colour.rgba()); }

    // The fills of drawHBar.
    void hBar(const QColor &leftColor, const QColor &barColor, const QColor &rightColor,
              int x, int y, int w, int h);

    // A horizontal ramp as drawHRamp draws it (nothing when w or h is not
    // positive).
    void ramp(int x, int y, int w, int h, const QColor &fromColor, const QColor &toColor);

    // The bars of drawHSteps (same checks, same exception).
    void hSteps(int stepCount, const QColor &leftColor, const QColor &fromColor, const QColor &toColor,
                const QColor &rightColor, int x, int y, int w, int h);

    bool empty() const { return ops_.empty(); }
    std::size_t size() const { return ops_.size(); }

    // Draws everything recorded onto g and empties the batch. g's colour and
    // pen are left as drawing the fills one by one would leave them (the last
    // fill's colour, a 1 x 1 pen) when anything was drawn.
    void render(platform::DrawContext &g);
    // The same onto a 32-bit picture (RGB32 or ARGB32 variants), clipped to it.
    void render(QImage &picture);
    // When g is a direct picture (directImage) of the size of `ground`:
    // draws the ground with everything recorded on top, each row composed
    // once and written whole, ground and fills together; empties the batch,
    // leaves g as render does and returns true. Otherwise draws nothing and
    // returns false (draw the ground, then render).
    bool renderOver(platform::DrawContext &g, const pixelkernels::RunRows &ground);

    void clear()
    {
        ops_.clear();
        ramps_.clear();
    }

private:
    // A ramp's columns: column k of a ramp w wide starting at x.
    struct Ramp
    {
        int fr, fg, fb, dr, dg, db;
        int x, w;
        QRgb column(int k) const;
    };
    struct Op
    {
        int x0, y0, x1, y1; // half-open
        QRgb colour;        // flat fills
        int ramp = -1;      // else the index of its ramp
    };
    void compose(QImage &picture, const pixelkernels::RunRows *ground = nullptr) const;
    void drawRamp(platform::DrawContext &g, const Op &op) const;
    std::vector<Op> ops_;
    std::vector<Ramp> ramps_;
};

} // namespace appGlobals
