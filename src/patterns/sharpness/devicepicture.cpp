/*
 * Helpers for pictures made at a canvas's device resolution: a whole-number test that tolerates
 * rounding, the device size of a canvas side, and drawing such a picture over the canvas with
 * filtering switched off.
 */
#include "patterns/sharpness/devicepicture.h"

#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace devicepicture {

// The tolerance grows with v above 1: for v = 2016 it allows 2.016e-6.
bool isWhole(double v) { return std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::abs(v)); }

int deviceSide(double v) { return static_cast<int>(isWhole(v) ? std::round(v) : v); }

void drawOverCanvas(platform::DrawContext &g, const QImage &picture, int W, int H)
{
    QPainter &painter = g.painter();
    if (!painter.isActive() || picture.isNull() || W <= 0 || H <= 0)
        return;
    const double scale = g.scaleX();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // The hint is switched off for these draws and put back at the end, so the caller's painter
    // keeps its own setting.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF whole(picture.rect());
    if (!pixelkernels::copyPictureToDevice(painter, picture, QRectF(0, 0, W, H))
        && !pixelkernels::scalePictureOverCoveredPixels(painter, picture, QRectF(0, 0, W, H)))
        painter.drawImage(QRectF(0, 0, W, H), picture, whole);
    if (!isWhole(W * scale) || !isWhole(H * scale))
        painter.drawImage(QRectF(0, 0, picture.width() / scale, picture.height() / scale), picture, whole);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace devicepicture
