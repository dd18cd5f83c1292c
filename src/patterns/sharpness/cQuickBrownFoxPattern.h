#pragma once

#include "patterns/patternmaker.h"

#include <QColor>
#include <QString>

#include <functional>

// One line of small text tiled in staggered rows over the whole canvas, in
// seven colours on black or black on the colour. On a canvas of scale 2 each
// tile also carries the line at half the size below it.
class cQuickBrownFoxPattern : public cPatternMaker
{
public:
    cQuickBrownFoxPattern() : cPatternMaker(14, 2) {}

    void draw(platform::DrawContext &g) override;
    QString name() const override;

    static QString text() { return QStringLiteral("The quick brown fox falls mainly in the plain"); }

    // Where the tiles go on a W x H canvas of the given horizontal scale,
    // for a text measured `measured` units wide at the default text size.
    struct Layout
    {
        int T = 0;           // tile pitch
        int M = 0;           // row pitch
        int rows = 0;        // baselines M, 2M, ... up to H
        bool smallCopy = false;
        bool tiles() const { return T > 0 && M > 0; }
    };
    static Layout layout(int W, int H, double scaleX, double measured);

    // How many pictures so far were laid down from one tile pitch of their
    // rows (tests).
    static long long tiledPaints();

private:
    static QColor colorAdjustLQBF(int index);

    // The rows drawn through drawRow(k, xFrom, xLimit) (baseline k x M, the
    // tiles with xFrom < x < xLimit) and copied where the picture repeats,
    // straight in the pixels under g; false, having drawn nothing, where
    // that cannot give the painter's own pixels.
    bool drawRepeated(platform::DrawContext &g, const Layout &l, const QColor &ground, const QColor &ink,
                      const std::function<void(int, double, double)> &drawRow);
};
