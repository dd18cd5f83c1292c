#pragma once

#include "patterns/patternmaker.h"

#include <QImage>
#include <array>

// What the fractal tree and the fractal web share: fourteen colour schemes
// (odd ones coloured lines on black, even ones black lines on the colour),
// the dot-focus glyph grid under fourteen random trees, and one picture at
// the canvas's device resolution that is rendered once and shown on every
// paint until it is dropped (a scheme change, the pattern chosen again, a
// resize).
class cFractalPattern : public cPatternMaker
{
public:
    cFractalPattern() : cPatternMaker(14, 1) {}

    using cPatternMaker::draw;
    // Shows the pattern, rendering it first when nothing is kept. The flag
    // is not consulted: the canvas's own scale decides (scale > 1).
    void draw(platform::DrawContext &g, bool hiDPI);
    // Up and Down drop the kept picture, then step the scheme.
    bool doKeydown(const QString &key) override;
    QString name() const override;
    // Drops the kept picture: the next draw renders a new random one (into
    // the same pixels when nothing else holds them and the size is the same:
    // new pages cost more than the fill).
    void clearCache()
    {
        if (!pictCached_.isNull())
            spare_ = pictCached_;
        pictCached_ = QImage();
    }
    // Drops the kept picture and its pixels, and the room kept for the next
    // render: for a resize, after which none of it fits.
    void releasePictures();
    bool hasCachedPicture() const { return !pictCached_.isNull(); }
    const QImage &cachedPicture() const { return pictCached_; }
    // Red (0) turns the cyan schemes 5 and 6 into yellow 3 and 4, any other
    // value yellow into cyan; a change drops the kept picture.
    void setColorForAlignment(int c);

    // The whole pattern into g (no cache).
    void render(platform::DrawContext &g, bool hiDPI);

    // For tests and benchmarks: renders so far, and the depth and HiDPI flag
    // of the last one.
    int renderCount() const { return renderCount_; }
    int lastRenderDepth() const { return lastDepth_; }
    bool lastRenderHiDPI() const { return lastHiDPI_; }

    struct Tree
    {
        double x, y, angle, length;
    };
    // The fourteen trees on a W x H drawing.
    virtual std::array<Tree, 14> trees(int W, int H) const = 0;

protected:
    virtual QString prefix() const = 0;
    // Whether the trees fork lopsided and bushy (the web) or evenly.
    virtual bool bushyTrees() const = 0;
    // The web draws without its HiDPI detail while the projector control
    // window is visible.
    virtual bool dropsHiDPI() const { return false; }

private:
    // Odd schemes draw the colour on black, even ones black on the colour.
    struct Colours
    {
        QColor ground, lines;
    };
    Colours colours() const;

    QImage pictCached_;
    QImage spare_; // the dropped picture, until the next render
    int renderCount_ = 0;
    int lastDepth_ = 0;
    bool lastHiDPI_ = false;
};
