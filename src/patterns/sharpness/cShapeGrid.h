#pragma once

#include "patterns/patternmaker.h"

#include <QColor>

namespace alignment { class ShapeList; }

// The shape grid: 60 x 34 small squares or dots on black over the whole
// canvas, in seven modes (outlines in white, grey or yellow; a green and
// blue alignment mode whose side bars follow the frame timer's ramp; dots
// in white, grey or yellow). Redrawn on every frame, so it paints straight
// into the canvas's pixels where it can.
class cShapeGrid : public cPatternMaker
{
public:
    cShapeGrid() : cPatternMaker(7, 2) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, double fraction);
    // The same pixels, every shape drawn through the context.
    void drawThroughContext(platform::DrawContext &g, double fraction);
    QString name() const override;

    // Square size, cell corners and the alignment mode's side colour.
    static int squareSize(int w) { return static_cast<int>(25 * (w / 1920.0)); }
    static int cellX(int w, int e, int i) { return static_cast<int>((w - e) * (i / 59.0)); }
    static int cellY(int h, int e, int j) { return static_cast<int>((h - e) * (j / 33.1875)); }
    static QColor sideColor(double fraction);

private:
    void drawWith(platform::DrawContext &g, double fraction, bool fast);
    static QColor colorAdjustLEqualRGBbrightness(int index);
    void plan(alignment::ShapeList &list, int W, int H, double fraction) const;
    bool cellStyle(QRgb &colour) const;
    void setCellPen(alignment::ShapeList &list, QRgb colour) const;
};
