/*
 * Paints an icon-and-text button into its own drawing buffer, then shows that buffer.
 * captionPosition and iconPosition place the caption and the state's icon from the buffer's font
 * and the widget's height.
 */
#include "controls/icontextbesidebutton.h"

#include "controls/buttonpaint.h"

#include <QPainter>

iconTextBesideButton::iconTextBesideButton(QWidget *parent) : iconTextButtonSuperClass(parent)
{
}

void iconTextBesideButton::Event_paint(QPainter &g, const QRegion &)
{
    drawButton(g);
}

QPoint iconTextBesideButton::captionPosition(const QImage &icon) const
{
    const QImage &b = drawBuffer();
    const QFontMetrics metrics(bufferFont(), &b);
    // The baseline sits half the ascent below the middle, so the text is roughly centred
    // vertically; an ascent of 12 in a 30-pixel button gives y = 21.
    const int y = static_cast<int>(metrics.ascent() / 2.0 + height() / 2.0);
    if (!icon.isNull())
        return QPoint(icon.width() + 8, y);
    const int bufferWidth = static_cast<int>(b.deviceIndependentSize().width());
    return QPoint((bufferWidth - metrics.horizontalAdvance(Text)) / 2, y);
}

QPoint iconTextBesideButton::iconPosition(const QImage &icon) const
{
    // A 16-pixel icon in a 30-pixel button gets y = 7.
    return QPoint(4, (height() - icon.height()) / 2);
}

void iconTextBesideButton::drawButton(QPainter &g)
{
    // A buffer that no longer fits is replaced by one with alpha and no
    // transparent colour.
    if (!bufferFits(drawBuffer()) && !makeDrawBuffer(width(), height(), true, false))
        return;
    QImage &picture = buffer();
    const QSizeF size = picture.deviceIndependentSize();
    const QRectF whole(0, 0, size.width(), size.height());
    {
        QPainter b(&picture);
        b.fillRect(whole, QColor(0x3F, 0x3F, 0x3F));
        controls::fillRoundedFace(b, whole, faceColor());

        const QImage &icon = chooseIcon();
        const QPoint at = captionPosition(icon);
        QFont f = bufferFont();
        f.setUnderline(underline);
        f.setBold(bold);
        b.setFont(f);
        if (!Text.isEmpty()) {
            b.setPen(captionColor(TextColor, TextColorPressed));
            b.drawText(at, Text);
        }
        // The icon is drawn after the caption, so it covers any text it overlaps.
        if (!icon.isNull())
            b.drawImage(QRectF(iconPosition(icon), QSizeF(icon.width(), icon.height())), icon);
        if (bordered)
            controls::outlineRoundedFace(b, whole, QColor(0x51, 0x51, 0x51));
    }
    drawBufferOn(g, picture, drawBufferWhiteIsTransparent());
}
