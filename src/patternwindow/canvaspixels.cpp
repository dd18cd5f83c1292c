#include "patternwindow/canvaspixels.h"

#include "platform/pixelkernels.h"
#include "platform/numeric.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace canvaspixels {

using platform::wholeNumber;

QImage backingStorePicture(QPainter &painter, const QWidget &widget)
{
    if (painter.device() != &widget || !painter.transform().isIdentity() || widget.devicePixelRatioF() != 1.0)
        return QImage();
    // The raster pixels the painter writes (a 32-bit, unshared picture, no
    // clip but the paint region, full opacity), which must be the window's
    // backing store at one device pixel per unit.
    pixelkernels::RasterTarget target;
    if (!pixelkernels::rasterTarget(painter, target) || target.scale != 1.0)
        return QImage();
    QBackingStore *store = widget.backingStore();
    QImage *storeImage = target.image;
    if (!store || store->paintDevice() != storeImage || storeImage->isNull() || storeImage->devicePixelRatio() != 1.0)
        return QImage();
    int x = 0, y = 0;
    if (!wholeNumber(target.dx, x) || !wholeNumber(target.dy, y))
        return QImage();
    const QRect canvas(x, y, widget.width(), widget.height());
    if (canvas.isEmpty() || !storeImage->rect().contains(canvas))
        return QImage();
    // Only a paint of the whole canvas in one rectangle: a partial update
    // must not change pixels outside the region being shown.
    const QRegion region = painter.paintEngine()->systemClip();
    if (region.rectCount() != 1 || !region.boundingRect().contains(canvas))
        return QImage();

    const qsizetype stride = storeImage->bytesPerLine();
    uchar *first = storeImage->bits() + y * stride + qsizetype(x) * 4;
    QImage picture(first, canvas.width(), canvas.height(), stride, storeImage->format());
    picture.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
    if (picture.logicalDpiX() != widget.logicalDpiX() || picture.logicalDpiY() != widget.logicalDpiY())
        return QImage();
    return picture;
}

QPointF deviceOrigin(const QWidget &widget)
{
    return QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * widget.devicePixelRatioF();
}

QRect shownPixels(const QWidget &widget)
{
    const double scale = widget.devicePixelRatioF();
    return pixelkernels::coveredPixels(QRectF(deviceOrigin(widget), QSizeF(widget.size()) * scale));
}

} // namespace canvaspixels
