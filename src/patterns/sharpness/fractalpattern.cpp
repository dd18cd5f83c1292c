#include "patterns/sharpness/fractalpattern.h"

#include "globals/appglobals.h"
#include "drawing/colormath.h"
#include "drawing/fractals.h"
#include "patterns/sharpness/cDotFocus.h"
#include "patterns/sharpness/devicepicture.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

void cFractalPattern::draw(platform::DrawContext &g, bool)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int Wc = g.width(), Hc = g.height();
    const double scale = g.scaleX();
    const int pw = devicepicture::deviceSide(Wc * scale), ph = devicepicture::deviceSide(Hc * scale);
    // A picture made for another canvas is rendered anew, not shown cut off
    // or stretched.
    if (!pictCached_.isNull() && pictCached_.size() != QSize(pw, ph))
        clearCache();
    if (pictCached_.isNull()) {
        // Filled with the ground: where the device size ends in a fraction of
        // a unit, the render's whole-unit ground leaves the last pixels.
        QImage pict;
        if (spare_.size() == QSize(pw, ph) && spare_.format() == QImage::Format_RGB32 && spare_.isDetached()) {
            pict = spare_;
            spare_ = QImage();
            pict.fill(colours().ground); // as a new picture
        } else {
            spare_ = QImage();
            pict = platform::newPicture(pw, ph, colours().ground);
        }
        if (pict.isNull())
            return; // no picture: nothing drawn, nothing kept
        pict.setDevicePixelRatio(scale);
        {
            platform::DrawContext pg(pict);
            render(pg, scale > 1);
        }
        // Kept only once it is complete.
        pictCached_ = pict;
    }
    if (scale == 1)
        g.drawPicture(pictCached_, 0, 0);
    else
        devicepicture::drawOverCanvas(g, pictCached_, Wc, Hc); // stretched over the canvas, never filtered
}

void cFractalPattern::releasePictures()
{
    pictCached_ = QImage();
    spare_ = QImage();
    appGlobals::fractal::releaseKeptMemory();
}

void cFractalPattern::render(platform::DrawContext &g, bool hiDPI)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int W = g.width(), H = g.height();
    const auto [ground, lines] = colours();
    if (dropsHiDPI())
        hiDPI = false;
    const int depth = hiDPI ? 13 : 12;
    // The branches are worked out on a worker thread while the ground and
    // the grid are drawn.
    std::vector<appGlobals::fractal::TreeCall> calls;
    for (const Tree &t : trees(W, H))
        calls.push_back({bushyTrees(), double(depth), t.length, t.angle, t.x, t.y, hiDPI});
    appGlobals::fractal::Forest forest(g, std::move(calls));
    if (appGlobals::patDotFocus) {
        appGlobals::patDotFocus->drawGroundAndDetails(g, ground, lines, hiDPI);
    } else {
        g.setColor(ground);
        g.fillRect(0, 0, W, H);
    }
    g.setColor(lines);
    forest.draw(g);
    ++renderCount_;
    lastDepth_ = depth;
    lastHiDPI_ = hiDPI;
}

cFractalPattern::Colours cFractalPattern::colours() const
{
    const QColor scheme = appGlobals::colorAdjustLFractalTree(Ladjust);
    const QColor black = platform::rgb(0, 0, 0);
    if (Ladjust % 2 != 0)
        return {black, scheme};
    return {scheme, black};
}

bool cFractalPattern::doKeydown(const QString &key)
{
    if (platform::keyIs(key, platform::kKeyUp) || platform::keyIs(key, platform::kKeyDown)) {
        clearCache();
        return standardVariantKeys(key);
    }
    return false;
}

QString cFractalPattern::name() const { return prefix() + appGlobals::colorAdjustLFractalTreeName(Ladjust); }

void cFractalPattern::setColorForAlignment(int c)
{
    const int before = Ladjust;
    if (c != 0) {
        if (Ladjust == 3 || Ladjust == 4)
            Ladjust += 2;
    } else if (Ladjust == 5 || Ladjust == 6) {
        Ladjust -= 2;
    }
    if (Ladjust != before)
        clearCache();
}
