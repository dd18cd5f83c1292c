#pragma once

#include "patterns/patternmaker.h"

#include <QColor>
#include <QImage>

// The fine pixel grid: a checkerboard of single pixels (odd variants) or
// 2 x 2 blocks (even variants) of one of seven colours and black, made as a
// picture of one pixel per drawing unit and drawn at its own size (so on a
// high-resolution canvas each picture pixel covers several device pixels).
class cFinePixelGrid : public cPatternMaker
{
public:
    cFinePixelGrid() : cPatternMaker(14, 2) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

    // The checkerboard of variant `ladjust` as a w x h picture (null when it
    // cannot be made).
    static QImage picture(int ladjust, int w, int h);

private:
    static QColor colorAdjustLfinePixelGrid(int index);
};
