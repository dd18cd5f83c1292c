#include "platform/textpicture.h"

#include "platform/drawcontext.h"

#include <QPainter>
#include <cmath>

namespace platform {

namespace {
bool wholeScale(double scale) { return scale >= 1 && std::abs(scale - std::round(scale)) < 1e-9; }
} // namespace

TextPicture::TextPicture(const QString &text, const QString &font, double size, double scale, const QColor &ink,
                         const QColor &ground)
    : text_(text), font_(font), size_(size), scale_(scale), ink_(ink), ground_(ground)
{
    // Measure on a one-pixel picture of the same scale, so the metrics are the
    // ones a canvas of that scale gives.
    QImage probe = newPicture(1, 1);
    if (probe.isNull())
        return;
    probe.setDevicePixelRatio(std::max(1.0, scale));
    double ascent = 0, height = 0;
    {
        DrawContext m(probe);
        m.setTextFont(font);
        m.setTextSize(size);
        width_ = m.stringWidth(text);
        ascent = m.textAscent();
        height = m.textHeight();
    }
    if (!wholeScale(scale) || text.isEmpty() || size <= 0)
        return;
    const int pad = static_cast<int>(std::ceil(size * 0.1));
    left_ = static_cast<int>(std::ceil(size * 0.5));
    ascent_ = static_cast<int>(std::ceil(ascent)) + pad;
    const int descent = static_cast<int>(std::ceil(height - ascent)) + pad;
    const int wUnits = left_ + static_cast<int>(std::ceil(width_)) + left_;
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
    if (image_.isNull() || g.scaleX() != scale_) {
        g.setTextFont(font_);
        g.setTextSize(size_);
        g.setColor(ink_);
        g.drawString(text_, x, baseline);
        return;
    }
    if (!g.painter().isActive())
        return;
    // At the picture's own scale: one picture pixel per device pixel.
    g.painter().drawImage(QPointF(x - left_, baseline - ascent_), image_);
}

} // namespace platform
