#pragma once

#include "platform/pixelkernels.h"
#include "patterns/patternmaker.h"

#include <QImage>
#include <QString>
#include <functional>

// The built-in dark picture "superdark" across the canvas width, tinted in
// one of seven colours, normal or with its shadows boosted, under a drifting
// near-black mini PLUGE.
class cVerifyShadowDetail : public cPatternMaker
{
public:
    enum VSDpictModeEnum { normal = 0, boosted = 1 };

    cVerifyShadowDetail();

    // The tinted picture at the built-in picture's own size; null while it
    // has to be built.
    QImage pictCacheModulateSuperDark;
    int VSDpictMode = normal;

    using cPatternMaker::draw;
    // fraction (0 to 1) moves the mini PLUGE.
    virtual void draw(platform::DrawContext &g, double fraction);
    // Up and Down step the tint (and drop the tinted picture); "=" and "+"
    // switch between the normal and the boosted view.
    bool doKeydown(const QString &key) override;
    QString name() const override;

    // Where the built-in picture "superdark" comes from. The application
    // sets it at start-up; by default the picture is read from the built-in
    // resources. A provider that yields a null picture means "no picture":
    // the pattern then shows the black ground and the PLUGE.
    static void setSuperdarkProvider(std::function<QImage()> provider);
    static QImage superdark();

private:
    // The picture drawn on the canvas, already boosted (in boosted mode) and
    // scaled to the canvas width, kept until the tint, the mode, the source
    // or the canvas changes.
    QImage shownCache_;
    // The same packed in 16 or 24 bits a pixel, read on every frame in
    // place of it.
    pixelkernels::PackedPicture shownPacked_;
    int shownMode_ = -1;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    qint64 shownSourceKey_ = 0;
};
