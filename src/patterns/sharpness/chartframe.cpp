#include "patterns/sharpness/chartframe.h"

#include "platform/pixelkernels.h"
#include "patterns/sharpness/chartbackground.h"
#include "patterns/sharpness/devicepicture.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"
#include "platform/numeric.h"
#include "platform/waitcursor.h"


#include <algorithm>
#include <cmath>

namespace {

// Larger pictures are not made: the painter's coordinates end at
// kMaxSide, and beyond kMaxArea pixels (a 16384 x 16384 screen, 1 GiB) a
// chart is no longer a picture that a display can show.
constexpr double kMaxSide = 32767;
constexpr double kMaxArea = 16384.0 * 16384.0;

// trunc(v) as a picture side, or 0 when v is no usable size.
int side(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double t = devicepicture::isWhole(v) ? std::round(v) : v;
    return t >= 1 && t <= kMaxSide ? platform::Trunc(t) : 0;
}

} // namespace

QImage cChartFrame::makeChart(int w, int h, bool hiDPI, double pixelsPerUnit)
{
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || double(w) * h > kMaxArea)
        return QImage();
    QImage picture = platform::newPicture(w, h);
    if (picture.isNull())
        return picture;
    ++renders_;
    {
        platform::DrawContext d(picture);
        d.setPenSize(1, 1);
        platform::WaitCursor busy;
        charts::Chart chart(d, primitives_ ? *primitives_ : charts::fastPrimitives());
        chart.pixelsPerUnit = pixelsPerUnit;
        paintChart(chart, hiDPI);
    }
    return picture;
}

void cChartFrame::render(platform::DrawContext &g, bool hiDPI)
{
    const QImage chart = makeChart(g.width(), g.height(), hiDPI, 1.0);
    if (!chart.isNull())
        g.drawPicture(chart, 0, 0);
}

void cChartFrame::draw(platform::DrawContext &g, bool hiDPI)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int W = g.width(), H = g.height();
    const double scale = g.scaleX();
    const int w = side(hiDPI ? W * scale : W);
    const int h = side(hiDPI ? H * scale : H);
    QImage &cache = hiDPI ? cachedHiDPI_ : cached_;
    if (cache.isNull() || cache.width() != w || cache.height() != h || (hiDPI && cachedHiDPIScale_ != scale)) {
        cache = QImage();
        if (!hiDPI)
            scaledCanvas_ = QImage();
        cache = makeChart(w, h, hiDPI, hiDPI ? scale : 1.0);
        if (cache.isNull())
            return;
        if (hiDPI)
            cachedHiDPIScale_ = scale;
    }
    if (!hiDPI && scale != 1.0 && drawScaledCanvasChart(g))
        return;
    if (!hiDPI || scale == 1.0) {
        g.drawPicture(cache, 0, 0);
        return;
    }
    devicepicture::drawOverCanvas(g, cache, W, H);
}

bool cChartFrame::drawScaledCanvasChart(platform::DrawContext &g)
{
    // The chart's canvas rectangle must be whole device pixels, from a
    // whole device pixel, and the painter must scale as the kept copy was
    // scaled: by nearest pixel, opaque, with nothing but the device scale in
    // its transform. A canvas that starts inside a device pixel (19 units
    // below a menu bar at 1.5 is 28.5 device pixels down) has its rows
    // sampled from there: the copy, sampled from its own corner, would show
    // other rows of the chart, and "/" another picture than the window.
    QPainter &painter = g.painter();
    const double scale = g.scaleX();
    const double dw = cached_.width() * scale, dh = cached_.height() * scale;
    const QTransform toDevice = painter.deviceTransform();
    if (!painter.isActive() || painter.testRenderHint(QPainter::SmoothPixmapTransform)
        || painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0
        || !painter.transform().isIdentity() || !devicepicture::isWhole(toDevice.dx())
        || !devicepicture::isWhole(toDevice.dy()) || !devicepicture::isWhole(dw)
        || !devicepicture::isWhole(dh) || cached_.width() != g.width()
        || cached_.height() != g.height())
        return false;
    if (scaledCanvas_.isNull() || scaledFor_ != scale) {
        scaledCanvas_ = QImage();
        QImage device(int(std::round(dw)), int(std::round(dh)), QImage::Format_RGB32);
        if (device.isNull())
            return false;
        device.setDevicePixelRatio(scale);
        {
            // Every device pixel is covered: the chart is opaque and its
            // rectangle is the whole picture.
            platform::DrawContext d(device);
            d.drawPicture(cached_, 0, 0);
        }
        scaledCanvas_ = device;
        scaledFor_ = scale;
    }
    const QRectF canvas(0, 0, g.width(), g.height());
    if (!pixelkernels::copyPictureToDevice(painter, scaledCanvas_, canvas))
        painter.drawImage(canvas, scaledCanvas_, QRectF(scaledCanvas_.rect()));
    return true;
}

void cChartFrame::clearCache()
{
    cached_ = QImage();
    cachedHiDPI_ = QImage();
    scaledCanvas_ = QImage();
}

bool cChartFrame::doKeydown(const QString &key)
{
    if (platform::keyIs(key, platform::kKeyUp) || platform::keyIs(key, platform::kKeyDown)) {
        clearCache();
        return standardVariantKeys(key);
    }
    return false;
}

void cChartFrame::setColorForAlignment(int c)
{
    const int before = Ladjust;
    if (c == 0) {
        if (Ladjust == 5)
            Ladjust = 3;
        else if (Ladjust == 6)
            Ladjust = 4;
    } else {
        if (Ladjust == 3)
            Ladjust = 5;
        else if (Ladjust == 4)
            Ladjust = 6;
    }
    if (Ladjust != before)
        clearCache();
}
