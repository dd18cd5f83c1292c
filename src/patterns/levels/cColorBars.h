#pragma once

#include "platform/pixelkernels.h"
#include "patterns/patternmaker.h"

#include <QImage>
#include <QString>

// Colour bars at four levels, with flicker (hue and saturation labels and
// flashing patches) or split; both pattern identifiers share this object.
class cColorBars : public cPatternMaker
{
public:
    cColorBars() : cPatternMaker(4, 3) {}

    // Draws counted toward the next visibility toggle of the patches (0 .. 2).
    int colorBarPatchCounter = 0;
    // Whether the seven hue and saturation patches are shown (with flashes).
    bool patchVisible = false;
    // The flashes argument of the latest draw that reached the canvas.
    bool flashes = true;

    using cPatternMaker::draw;
    // fraction (0 to 1) moves the near-black and near-white patches.
    virtual void draw(platform::DrawContext &g, bool flashes, double fraction);
    QString name() const override;

    // The level L of a variant and its percentage text.
    static int levelOf(int ladjust);
    static QString percentText(int ladjust);

private:
    // The black ground with the border, the diamond and the cross, which
    // depend on the canvas size only, as runs of one colour per row; the
    // margin around the bar area is laid down from it on every frame.
    pixelkernels::RunRows ground_;
};
