#pragma once

#include "patterns/patternmaker.h"
#include "platform/textpicture.h"

#include <QString>
#include <vector>

// The crawl: two centred lines of text moving slowly up and down over a
// plain ground, white on black or black on white.
class cCrawl : public cPatternMaker
{
public:
    cCrawl() : cPatternMaker(2, 1) {}

    using cPatternMaker::draw;
    // fraction: the very long ramp fraction; only sin(2 pi fraction) counts.
    virtual void draw(platform::DrawContext &g, double fraction);
    bool doKeydown(const QString &key) override;
    QString name() const override;

    bool doAnimate = true; // the pattern wants animation; space toggles it

    static const QString kLine1; // drawn at 40 x (W / 1920)
    static const QString kLine2; // drawn at 30 x (W / 1920)

    // The vertical layout of a W x H canvas at fraction t: the text sizes
    // (only the width scale counts) and the two baselines.
    struct Layout
    {
        double size1, size2;
        int baseline1, baseline2;
    };
    static Layout layout(int W, int H, double t);
    // The left end of a line whose measured width is `width` units.
    static int lineX(int W, double width);

    // Drops the pictures of the lines.
    void clearCache() { lines_.clear(); }

private:
    // The line as a picture for this size, scale and colours, made on first
    // use and placed where it stands on a canvas W units wide.
    platform::TextPicture linePicture(const QString &text, double size, double scale, const QColor &ink,
                                      const QColor &ground, int W);
    // The kept picture of the line, or nullptr.
    const platform::TextPicture *findLine(const QString &text, double size, double scale, const QColor &ink,
                                          const QColor &ground) const;
    std::vector<platform::TextPicture> lines_;
};
