#pragma once

#include "patterns/patternmaker.h"

#include <QImage>

// The picture-level measuring tool.
// Placeholder until the tool itself is built: it takes pictures in, shows
// the picture it holds scaled to the canvas width with its name, keeps the
// tool's keys and flags, and measures nothing.
class cADLtool : public cPatternMaker
{
public:
    enum ADLpictModeEnum { none = 0, shadowBoost = 1, highlightsBlack = 2 };

    // Prepares a grey picture (128) the size of the main screen.
    cADLtool();

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool mouseIsWithin, int mouseX, int mouseY);
    bool doKeydown(const QString &key) override;
    QString name() const override;

    // Keeps a 32-bit copy of p as the picture to measure, under `name`; a
    // null or empty picture is ignored.
    void acceptPicture(const QImage &p, const QString &name);
    const QImage &sampledPict() const { return sampledPict_; }

    bool dataDisplay = true;
    bool histogramDrawAsLumaMode = true;
    bool sampledPictNotJPEGPNG = false;
    int ADLpictMode = none;

private:
    QImage sampledPict_;
};
