/*
 * Renders a string once into a picture at a whole device pixel ratio, so that drawing it later is
 * a single image draw; otherwise it falls back to drawing the text directly. Metrics come from a
 * one-pixel probe picture at the same scale. matches lets a caller decide whether a kept picture
 * still fits the requested text, font, size, scale and colours.
 */
#include "platform/textpicture.h"

#include "platform/drawcontext.h"

#include <QPainter>
#include <cmath>

namespace platform {

namespace {
// Only a ratio of at least 1 that is whole within 1e-9 counts.
bool wholeScale(double scale) { return scale >= 1 && std::abs(scale - std::round(scale)) < 1e-9; }
} // namespace

namespace {
struct Metrics
{
    double width = 0, ascent = 0, height = 0;
    bool ok = false;
};

// Measured on a one-pixel picture of the same scale, so the metrics are the
// ones a canvas of that scale gives.
Metrics metrics(const QString &text, const QString &font, double size, double scale)
{
    Metrics out;
    QImage probe = newPicture(1, 1);
    if (probe.isNull())
        return out;
    // A ratio below 1 is raised to 1.
    probe.setDevicePixelRatio(std::max(1.0, scale));
    DrawContext m(probe);
    m.setTextFont(font);
    m.setTextSize(size);
    out.width = m.stringWidth(text);
    out.ascent = m.textAscent();
    out.height = m.textHeight();
    out.ok = true;
    return out;
}
} // namespace

double TextPicture::measure(const QString &text, const QString &font, double size, double scale)
{
    return metrics(text, font, size, scale).width;
}

TextPicture::TextPicture(const QString &text, const QString &font, double size, double scale, const QColor &ink,
                         const QColor &ground, int x)
    : text_(text), font_(font), size_(size), scale_(scale), ink_(ink), ground_(ground)
{
    const Metrics m = metrics(text, font, size, scale);
    if (!m.ok)
        return;
    width_ = m.width;
    // width_ is set even here; a fractional scale, empty text or a size of zero or less leaves
    // image_ null, and draw then falls back to drawString.
    if (!wholeScale(scale) || text.isEmpty() || size <= 0)
        return;
    // For a size of 12: pad = ceil(1.2) = 2 units above and below, side = ceil(6) = 6 units on the
    // right, and on the left too unless x is at least 0.
    const int pad = static_cast<int>(std::ceil(size * 0.1));
    const int side = static_cast<int>(std::ceil(size * 0.5));
    left_ = x >= 0 ? x : side;
    ascent_ = static_cast<int>(std::ceil(m.ascent)) + pad;
    const int descent = static_cast<int>(std::ceil(m.height - m.ascent)) + pad;
    // With left 6, width 40.3 and side 6, the picture is 6 + 41 + 6 = 53 units wide, so 106 pixels
    // at scale 2.
    const int wUnits = left_ + static_cast<int>(std::ceil(width_)) + side;
    const int hUnits = ascent_ + descent;
    const int s = static_cast<int>(std::round(scale));
    QImage img = newPicture(wUnits * s, hUnits * s, ground);
    if (img.isNull())
        return;
    img.setDevicePixelRatio(s);
    {
        DrawContext pc(img);
        pc.setTextFont(font);
        pc.setTextSize(size);
        pc.setColor(ink);
        pc.drawString(text, left_, ascent_);
    }
    image_ = img;
}

bool TextPicture::matches(const QString &text, const QString &font, double size, double scale, const QColor &ink,
                          const QColor &ground) const
{
    return text == text_ && font == font_ && size == size_ && scale == scale_ && ink == ink_ && ground == ground_;
}

void TextPicture::draw(DrawContext &g, int x, int baseline) const
{
    // The fallback is used when there is no picture or when the context's horizontal scale differs
    // from the one the picture was made for.
    if (image_.isNull() || g.scaleX() != scale_) {
        g.setTextFont(font_);
        g.setTextSize(size_);
        g.setColor(ink_);
        g.drawString(text_, x, baseline);
        return;
    }
    // An inactive painter draws nothing. Otherwise the picture's corner is placed left_ and
    // ascent_ before (x, baseline), so the text lands where drawString put it inside the picture.
    if (!g.painter().isActive())
        return;
    // At the picture's own scale: one picture pixel per device pixel.
    g.painter().drawImage(QPointF(x - left_, baseline - ascent_), image_);
}

} // namespace platform
