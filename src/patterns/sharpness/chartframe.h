#pragma once

#include "patterns/patternmaker.h"
#include "patterns/sharpness/chartprimitives.h"

#include <QImage>

namespace charts { struct Chart; }

// The frame the sharpness and resolution charts share. A chart takes long
// to draw, so it is kept as a picture and every later paint is one blit.
// There are two independent caches, chosen by the hiDPI argument alone:
//  - the canvas-size chart, W x H, drawn at its own size (at a device
//    scale of 2 each chart pixel covers 2 x 2 device pixels);
//  - the device-size chart, trunc(W x scale) x trunc(H x scale), laid out
//    for that size and drawn whole into (0, 0, W, H), one chart pixel per
//    device pixel.
// At a device scale other than 1 the canvas-size chart is also kept scaled
// to the device, as the painter scales it (by nearest pixel), so that a
// repaint is one device-pixel blit instead of a scaling of the whole frame.
// A kept picture whose size is not what draw would make now (another
// canvas size or scale without a resize) is rendered anew. A picture is
// kept only after its render has finished.
class cChartFrame : public cPatternMaker
{
public:
    cChartFrame() : cPatternMaker(14, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool hiDPI);
    // Up and Down step the variant (which changes nothing drawn) and drop
    // both caches; other keys are not used.
    bool doKeydown(const QString &key) override;
    // Drops both cached charts; the next draw of either variant renders.
    void clearCache();
    // Draws the whole chart, laid out for g's size, into g.
    void render(platform::DrawContext &g, bool hiDPI);
    // Red (0) moves the variants 5 and 6 to 3 and 4, any other colour 3 and
    // 4 to 5 and 6; only these four changes drop the caches.
    void setColorForAlignment(int c);

    bool hasCachedPicture(bool hiDPI) const { return !(hiDPI ? cachedHiDPI_ : cached_).isNull(); }
    const QImage &cachedPicture(bool hiDPI) const { return hiDPI ? cachedHiDPI_ : cached_; }
    // How many renders have started since the program began.
    int renderCount() const { return renders_; }

    // The primitives the chart is drawn with; null restores the program's own.
    void setPrimitives(const charts::Primitives *primitives) { primitives_ = primitives; }

    // The chart of w x h pixels in a new picture; null when w or h is not
    // positive or the picture cannot be made. pixelsPerUnit is the chart's
    // pixels per unit of the canvas it is shown on (the device pixel ratio
    // for the device-size chart, 1 for the canvas-size one).
    QImage makeChart(int w, int h, bool hiDPI, double pixelsPerUnit);

protected:
    // The chart's steps, in order, on a fresh picture of the chart's size.
    virtual void paintChart(charts::Chart &c, bool hiDPI) = 0;

private:
    // Draws cached_ onto g scaled by g's device scale, from the kept scaled
    // copy when it can be used (see draw()); false when g's painter cannot
    // take it, so that the caller draws cached_ itself.
    bool drawScaledCanvasChart(platform::DrawContext &g);

    QImage cached_;
    QImage cachedHiDPI_;
    QImage scaledCanvas_; // cached_ at the device scale scaledFor_
    double scaledFor_ = 0;
    double cachedHiDPIScale_ = 0; // the device scale cachedHiDPI_ was made for
    int renders_ = 0;
    const charts::Primitives *primitives_ = nullptr;
};
