#include "patternwindow/canvaspixels.h"

#include "drawing/kernels_support.h"
#include "platform/numeric.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace canvaspixels {

using platform::wholeNumber;

QImage backingStorePicture(QPainter &painter, const QWidget &widget)
{
    if (!painter.isActive() || painter.device() != &widget || painter.hasClipping()
        || !painter.transform().isIdentity() || painter.opacity() != 1.0)
        return QImage();
    // One device pixel per unit only: at other scales the patterns' pixel
    // kernels do not run and the frame goes through a painter either way,
    // so a picture gains nothing, while antialiased edges drawn from
    // another origin (the menu bar moves the canvas) can differ by a code.
    if (widget.devicePixelRatioF() != 1.0)
        return QImage();
    // Where the painter really draws: the raster engine's picture, which
    // must be the window's backing store (not a pixmap of grab()).
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return QImage();
    QPaintDevice *device = engine->paintDevice();
    QBackingStore *store = widget.backingStore();
    if (!device || device->devType() != QInternal::Image || !store || store->paintDevice() != device)
        return QImage();
    auto *storeImage = static_cast<QImage *>(device);
    if (storeImage->isNull() || !storeImage->isDetached() || storeImage->devicePixelRatio() != 1.0
        || !appGlobals::kernels::isDirectFormat(storeImage->format()))
        return QImage();

    // The widget on the store: moved by whole pixels, and wholly on it.
    const QTransform t = painter.deviceTransform();
    int x = 0, y = 0;
    if (t.type() > QTransform::TxTranslate || !wholeNumber(t.dx(), x) || !wholeNumber(t.dy(), y))
        return QImage();
    const QRect canvas(x, y, widget.width(), widget.height());
    if (canvas.isEmpty() || !storeImage->rect().contains(canvas))
        return QImage();
    // The paint must cover the whole widget: the toolkit flushes only the
    // region it asked for, and nothing outside that region may change.
    const QRegion region = engine->systemClip();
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

} // namespace canvaspixels
