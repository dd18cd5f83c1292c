/*
 * Implements DrawContext, which keeps a drawing state (colour, pen, transparency, antialiasing,
 * font) and applies it to a QPainter that either belongs to the caller or is opened on an
 * off-screen picture. Colour and pen setters only store values, and shapes read the colour through
 * effectiveColor when they draw. Text setters rebuild font_ through applyFont. Axis-aligned lines
 * and outlines become fillRect calls, and other shapes go through the painter with antialiasing
 * set per shape. drawPicture tries pixel-copying paths first, including drawScaledByWholePixels,
 * which writes k x k blocks straight into the target image's rows, and falls back to the painter's
 * own drawImage.
 */
#include "platform/drawcontext.h"

#include "platform/pixelkernels.h"
#include "platform/color.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// out[2i] = out[2i + 1] = in[i] for i < n.
void doublePixels(QRgb *out, const QRgb *in, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // Each pass reads four pixels v0..v3 and writes eight: unpacklo gives v0 v0 v1 v1 and unpackhi
    // gives v2 v2 v3 v3.
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    // Handles the remainder, and every pixel when SSE2 is not available, e.g. n = 6 leaves two
    // pixels for this loop.
    for (; i < n; ++i)
        out[2 * i] = out[2 * i + 1] = in[i];
}

} // namespace

bool drawScaledByWholePixels(QPainter &painter, const QImage &pict, double x, double y)
{
    // Smoothing would blend neighbouring pixels, so a plain block copy would no longer match what
    // the painter draws.
    if (pict.format() != QImage::Format_RGB32 || painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    pixelkernels::RasterTarget device;
    // Writing rows of the target while reading the picture's rows would corrupt the source if both
    // share pixel data.
    if (!pixelkernels::rasterTarget(painter, device)
        || pixelkernels::sharesPixels(*device.image, pict))
        return false;
    QImage *target = device.image;
    int k = 0, dx = 0, dy = 0;
    // Scale and offset must each convert through wholeNumber to an int; a fractional device scale
    // or shift leaves the drawing to other paths.
    if (!wholeNumber(device.scale, k) || k < 2 || k > 16 || !wholeNumber(device.dx, dx)
        || !wholeNumber(device.dy, dy))
        return false;
    int X0 = 0, Y0 = 0;
    // Example: scale 2, dx 0, x = 10.5 gives X0 = 21; x = 10.25 gives 20.5, which is not whole, so
    // it returns false.
    if (!wholeNumber(x * k + dx, X0) || !wholeNumber(y * k + dy, Y0))
        return false;
    // The device pixels written: the picture's k-fold rectangle, within the
    // target and the paint's region (a widget's update region).
    const QRect &clip = device.clip;
    const QRect r = QRect(X0, Y0, pict.width() * k, pict.height() * k) & clip;
    if (r.isEmpty())
        return true;
    clearUpperVectorState();
    uchar *bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    const qsizetype bytes = qsizetype(r.width()) * 4;
    for (int Y = r.top(); Y <= r.bottom(); ++Y) {
        uchar *row = bits + Y * stride + qsizetype(r.left()) * 4;
        // A row inside a block repeats the row above it. The first row of r is always built from
        // the picture, even when it starts mid-block (Y0 = 0, k = 2, r.top() = 1 builds from
        // picture row 0).
        if (Y > r.top() && (Y - Y0) % k != 0) {
            std::memcpy(row, row - stride, bytes);
            continue;
        }
        auto *out = reinterpret_cast<QRgb *>(row);
        const auto *in = reinterpret_cast<const QRgb *>(pict.constScanLine((Y - Y0) / k));
        // A first part block, whole blocks, a last part block. Each pixel is
        // copied as the painter copies it, top byte and all.
        int X = r.left();
        const int end = r.right() + 1;
        // Example: k = 2, X0 = 3, clip left 4 gives sx = 0 and lead = 1, so one device pixel of
        // in[0] is written and whole blocks start at sx = 1.
        int sx = (X - X0) / k;
        if (const int lead = (X - X0) % k) {
            const int n = std::min(k - lead, end - X);
            std::fill_n(out, n, in[sx++]);
            out += n;
            X += n;
        }
        // Whole k-wide blocks that fit before end; k = 2 takes the doubling routine.
        const int blocks = (end - X) / k;
        if (k == 2) {
            doublePixels(out, in + sx, blocks);
        } else {
            for (int b = 0; b < blocks; ++b)
                std::fill_n(out + qsizetype(b) * k, k, in[sx + b]);
        }
        out += qsizetype(blocks) * k;
        X += blocks * k;
        sx += blocks;
        // A block cut off by the clip's right edge gets only its first end - X pixels.
        if (X < end)
            std::fill_n(out, end - X, in[sx]);
    }
    return true;
}

QImage newPicture(int w, int h, QColor fill)
{
    // A zero or negative size yields a null picture rather than an invalid allocation.
    if (w <= 0 || h <= 0)
        return QImage();
    QImage p(w, h, QImage::Format_RGB32);
    if (p.isNull())
        return p;
    p.fill(fill);
    return p;
}

DrawContext::DrawContext(QPainter &painter, int width, int height, double scale)
    : painter_(&painter), width_(width), height_(height), scale_(scale)
{
    QPaintDevice *dev = painter.device();
    // Only an image device with no transform at scale 1 can later be written row by row; image()
    // checks the painter state again on each call.
    if (dev && dev->devType() == QInternal::Image && painter.deviceTransform().isIdentity()
        && std::abs(scale - 1.0) < 1e-9) {
        directImage_ = static_cast<QImage *>(dev);
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    applyFont();
}

DrawContext::DrawContext(QImage &picture)
{
    // Width and height are in units: a 200 x 100 pixel picture at ratio 2 gives 100 x 50.
    scale_ = picture.devicePixelRatio();
    width_ = static_cast<int>(picture.width() / scale_);
    height_ = static_cast<int>(picture.height() / scale_);
    if (!picture.isNull()) {
        ownPainter_ = std::make_unique<QPainter>(&picture);
        painter_ = ownPainter_.get();
        if (std::abs(scale_ - 1.0) < 1e-9)
            directImage_ = &picture;
    } else {
        width_ = height_ = 0;
        // A null picture has nothing to draw on: keep a painter with no device
        // so that calls are harmless no-ops.
        ownPainter_ = std::make_unique<QPainter>();
        painter_ = ownPainter_.get();
    }
    if (painter_->isActive())
        painter_->setRenderHint(QPainter::Antialiasing, false);
    applyFont();
}

DrawContext::~DrawContext()
{
    if (ownPainter_ && ownPainter_->isActive())
        ownPainter_->end();
}

QImage *DrawContext::image() const
{
    // The painter's transform, clip and opacity can change after construction, so they are checked
    // on every call instead of being cached.
    if (!directImage_ || !painter_->isActive())
        return nullptr;
    // The device transform: the world transform with the viewport's and the
    // picture's ratio, all of which move what the painter draws.
    if (!painter_->deviceTransform().isIdentity() || painter_->hasClipping() || painter_->opacity() != 1.0)
        return nullptr;
    return directImage_;
}

void DrawContext::setColor(const QColor &c) { color_ = c.isValid() ? c : QColor(Qt::black); }

void DrawContext::setTransparency(double percent) { transparency_ = std::clamp(percent, 0.0, 100.0); }

QColor DrawContext::effectiveColor() const
{
    if (transparency_ <= 0.0)
        return color_;
    QColor c = color_;
    // The colour's own alpha is multiplied by the transparency's alpha over 255, so a colour that
    // is already translucent becomes more so; at 0 percent the colour is returned unchanged.
    c.setAlpha(color_.alpha() * alphaOfTransparency(transparency_) / 255);
    return c;
}

void DrawContext::setTextFont(const QString &name)
{
    QString n = name.trimmed();
    nameBold_ = false;
    // Example: "Helvetica Bold" becomes "Helvetica" with nameBold_ set; a name that is only "
    // bold" trims to an empty name, which falls back to Arial.
    if (n.endsWith(QLatin1String(" bold"), Qt::CaseInsensitive)) {
        n.chop(5);
        n = n.trimmed();
        nameBold_ = true;
    }
    fontName_ = n.isEmpty() ? QStringLiteral("Arial") : n;
    applyFont();
}

void DrawContext::setTextSize(double units)
{
    // Negative sizes become 0, which applyFont treats as kDefaultTextSize.
    textSize_ = units < 0 ? 0 : units;
    applyFont();
}

void DrawContext::setBold(bool on) { bold_ = on; applyFont(); }
void DrawContext::setItalic(bool on) { italic_ = on; applyFont(); }
void DrawContext::setUnderline(bool on) { underline_ = on; applyFont(); }

void DrawContext::setTextStyleOf(const DrawContext &other)
{
    fontName_ = other.fontName_;
    textSize_ = other.textSize_;
    bold_ = other.bold_;
    nameBold_ = other.nameBold_;
    italic_ = other.italic_;
    underline_ = other.underline_;
    applyFont();
}

void DrawContext::applyFont()
{
    QFont f(fontName_);
    // The font is rebuilt from scratch, so each text setter must call this for font_ to reflect
    // it.
    const double size = textSize_ > 0 ? textSize_ : kDefaultTextSize;
    // Whole sizes become pixel sizes (12 gives 12 px). Fractional sizes become points at the
    // device's DPI: 10.5 at 96 dpi gives 7.875 pt, which is 10.5 px.
    if (std::abs(size - std::round(size)) < 1e-9) {
        f.setPixelSize(std::max(1, static_cast<int>(std::round(size))));
    } else {
        int dpi = 96;
        if (painter_ && painter_->device())
            dpi = painter_->device()->logicalDpiY();
        f.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 96));
    }
    f.setBold(bold_ || nameBold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    font_ = f;
}

void DrawContext::prepareShape()
{
    // The constructors turn antialiasing off, and the painter keeps hints between calls, so each
    // shape sets the hint from antialias_ again.
    painter_->setRenderHint(QPainter::Antialiasing, antialias_);
}

void DrawContext::fillRect(double x, double y, double w, double h)
{
    if (!painter_->isActive() || w <= 0 || h <= 0)
        return;
    painter_->fillRect(QRectF(x, y, w, h), effectiveColor());
}

void DrawContext::drawRect(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    const double pw = std::min(penWidth_, w);
    const double ph = std::min(penHeight_, h);
    // When the pens would meet or overlap there is no hollow left, so the whole rectangle is
    // filled: w = 2 with a 1-wide pen is solid.
    if (pw * 2 >= w || ph * 2 >= h) {
        fillRect(x, y, w, h);
        return;
    }
    // Example: 10 x 6 with a 1 x 1 pen gives top (x, y, 10, 1), bottom (x, y+5, 10, 1), left (x,
    // y+1, 1, 4) and right (x+9, y+1, 1, 4), with no pixel covered twice.
    fillRect(x, y, w, ph);                      // top
    fillRect(x, y + h - ph, w, ph);             // bottom
    fillRect(x, y + ph, pw, h - 2 * ph);        // left
    fillRect(x + w - pw, y + ph, pw, h - 2 * ph); // right
}

void DrawContext::drawLine(double x1, double y1, double x2, double y2)
{
    if (!painter_->isActive() || penWidth_ <= 0 || penHeight_ <= 0)
        return;
    // Example: (5, 2) to (5, 7) with a 1 x 1 pen fills (5, 2, 1, 6), covering rows 2 through 7 so
    // both end points are drawn.
    if (x1 == x2) {
        fillRect(x1, std::min(y1, y2), penWidth_, std::abs(y2 - y1) + penHeight_);
        return;
    }
    if (y1 == y2) {
        fillRect(std::min(x1, x2), y1, std::abs(x2 - x1) + penWidth_, penHeight_);
        return;
    }
    prepareShape();
    // A diagonal stroke has a single width, so the larger pen dimension is used.
    const double pw = std::max(penWidth_, penHeight_);
    QPen pen(effectiveColor(), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    // Shifting by half the pen makes the centred stroke hang right and down like the rectangles of
    // the axis-aligned cases.
    const double ox = penWidth_ / 2.0;
    const double oy = penHeight_ / 2.0;
    painter_->drawLine(QPointF(x1 + ox, y1 + oy), QPointF(x2 + ox, y2 + oy));
}

void DrawContext::fillOval(double x, double y, double w, double h)
{
    if (!painter_->isActive() || w <= 0 || h <= 0)
        return;
    prepareShape();
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(effectiveColor());
    painter_->drawEllipse(QRectF(x, y, w, h));
    // Leaves the shared painter without a brush so that later painter-drawn shapes are not filled
    // by accident.
    painter_->setBrush(Qt::NoBrush);
}

void DrawContext::drawOval(double x, double y, double w, double h)
{
    if (!painter_->isActive() || w <= 0 || h <= 0 || penWidth_ <= 0)
        return;
    prepareShape();
    const double pw = std::max(penWidth_, penHeight_);
    // An outline at least half as thick as the oval leaves no hole, so the oval is filled.
    if (pw * 2 >= w || pw * 2 >= h) {
        fillOval(x, y, w, h);
        return;
    }
    painter_->setPen(QPen(effectiveColor(), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_->setBrush(Qt::NoBrush);
    // The ellipse is inset by half the pen so the stroke's outer edge meets the rectangle: w = 10,
    // pw = 2 gives an 8-wide path whose stroke spans x to x+10.
    painter_->drawEllipse(QRectF(x + pw / 2, y + pw / 2, w - pw, h - pw));
}

void DrawContext::fillRoundRect(double x, double y, double w, double h, double arcW, double arcH)
{
    if (!painter_->isActive() || w <= 0 || h <= 0)
        return;
    prepareShape();
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(effectiveColor());
    // arcW and arcH are full corner widths; Qt's AbsoluteSize takes radii, hence the halving.
    painter_->drawRoundedRect(QRectF(x, y, w, h), arcW / 2, arcH / 2, Qt::AbsoluteSize);
    painter_->setBrush(Qt::NoBrush);
}

void DrawContext::drawRoundRect(double x, double y, double w, double h, double arcW, double arcH)
{
    if (!painter_->isActive() || w <= 0 || h <= 0 || penWidth_ <= 0)
        return;
    prepareShape();
    const double pw = std::max(penWidth_, penHeight_);
    painter_->setPen(QPen(effectiveColor(), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRoundedRect(QRectF(x + pw / 2, y + pw / 2, w - pw, h - pw), arcW / 2, arcH / 2,
                              Qt::AbsoluteSize);
}

void DrawContext::drawString(const QString &s, double x, double y)
{
    if (!painter_->isActive() || s.isEmpty())
        return;
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(font_);
    painter_->setPen(effectiveColor());
    painter_->drawText(QPointF(x, y), s);
}

double DrawContext::stringWidth(const QString &s) const
{
    // Measuring with the device uses its DPI, so widths match what drawString draws there; without
    // a device the default metrics are used.
    if (painter_ && painter_->device())
        return QFontMetricsF(font_, painter_->device()).horizontalAdvance(s);
    return QFontMetricsF(font_).horizontalAdvance(s);
}

double DrawContext::textAscent() const
{
    if (painter_ && painter_->device())
        return QFontMetricsF(font_, painter_->device()).ascent();
    return QFontMetricsF(font_).ascent();
}

double DrawContext::textHeight() const
{
    if (painter_ && painter_->device())
        return QFontMetricsF(font_, painter_->device()).height();
    return QFontMetricsF(font_).height();
}

void DrawContext::drawPicture(const QImage &pict, double x, double y)
{
    if (!painter_->isActive() || pict.isNull())
        return;
    const QRectF target(x, y, pict.width(), pict.height());
    // The fastest path comes first; each path returns false, having drawn nothing, when it does
    // not apply, so the next one is tried.
    if (pixelkernels::copyPictureToDevice(*painter_, pict, target))
        return;
    // Block copying only applies when each unit covers at least 2 x 2 device pixels.
    if (scale_ >= 2.0 && drawScaledByWholePixels(*painter_, pict, x, y))
        return;
    // An edge inside a device pixel: every device pixel the picture covers
    // is written (the painter leaves one whose centre is on the edge).
    if (pixelkernels::scalePictureOverCoveredPixels(*painter_, pict, target))
        return;
    painter_->drawImage(target, pict, QRectF(pict.rect()));
}

void DrawContext::drawPicture(const QImage &pict, double dx, double dy, double dw, double dh,
                              double sx, double sy, double sw, double sh, bool areaAverage)
{
    if (!painter_->isActive() || pict.isNull() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const QRectF target(dx, dy, dw, dh);
    const QRectF source(sx, sy, sw, sh);
    if (areaAverage) {
        // The reduction is done once at device resolution, so the painter then draws it at about
        // one to one. Example: dw = 33.3 at scale 2 gives tw = ceil(66.6) = 67.
        const int tw = std::max(1, static_cast<int>(std::ceil(dw * scale_)));
        const int th = std::max(1, static_cast<int>(std::ceil(dh * scale_)));
        // toAlignedRect rounds a fractional source outward to whole pixels.
        const QImage part = pict.copy(source.toAlignedRect());
        const QImage reduced = part.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter_->drawImage(target, reduced, QRectF(reduced.rect()));
        return;
    }
    // Smoothing is used only when the source is actually resized; an equal size keeps the pixels
    // exact.
    const bool scaled = std::abs(dw - sw) > 1e-9 || std::abs(dh - sh) > 1e-9;
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    painter_->drawImage(target, pict, source);
    // Turning smoothing off again matters because drawScaledByWholePixels refuses to draw while
    // the hint is set.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

} // namespace platform
