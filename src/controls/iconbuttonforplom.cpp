/*
 * Paints the button into an off-screen buffer sized to the widget, then copies it to the screen
 * with pure white pixels left out. openSteps builds the buffer and caption font, makes the icons
 * from the backdrop, centres the caption, drops the backdrop and emits open. Each paint redraws
 * the whole buffer: dark background, rounded face (grey while pressed inside), optional outline,
 * caption and the icon chosen by chooseIcon.
 */
#include "controls/iconbuttonforplom.h"

#include "controls/buttonpaint.h"

#include <QPainter>

iconButtonForPlom::iconButtonForPlom(QWidget *parent) : iconButtonBase(parent)
{
}

bool iconButtonForPlom::makeDrawBuffer()
{
    m_drawBuffer = makeBufferPicture(width(), height(), false);
    m_bufferFont = captionFont(textFont, textSize);
    return !m_drawBuffer.isNull();
}

void iconButtonForPlom::openSteps()
{
    // If no buffer can be made, opening stops here and nothing else is set, and Event_Open never
    // tries again.
    if (!makeDrawBuffer())
        return;
    setIconFromPict(backdrop());
    setText(Text);
    clearBackdrop();
    setPressedFlag(false);
    setActivateShouldEnable(isEnabled());
    emit open();
}

void iconButtonForPlom::setText(const QString &s)
{
    Text = s;
    if (textDx != 0)
        return;
    if (!bufferFits(m_drawBuffer) && !makeDrawBuffer())
        return;
    const QFontMetrics metrics(m_bufferFont, &m_drawBuffer);
    const qint64 bufferWidth = static_cast<qint64>(m_drawBuffer.deviceIndependentSize().width());
    // Centring, for example: buffer width 100 and caption advance 40 give textDx 30. Once textDx
    // is non-zero, later setText calls keep that position.
    textDx = (bufferWidth - metrics.horizontalAdvance(s)) / 2;
}

void iconButtonForPlom::Event_Paint(QPainter &g, const QRegion &)
{
    drawButton(g);
}

void iconButtonForPlom::drawButton(QPainter &g)
{
    if (!bufferFits(m_drawBuffer) && !makeDrawBuffer())
        return;
    const QRectF face(0, 0, width(), height());
    {
        QPainter b(&m_drawBuffer);
        QFont f = m_bufferFont;
        f.setUnderline(false);
        b.setFont(f);
        // Puts the baseline half the ascent below the middle: height 30 and ascent 12 give 21.
        const int baseline = static_cast<int>(b.fontMetrics().ascent() * 0.5 + height() / 2.0);

        b.fillRect(face, QColor(0x3F, 0x3F, 0x3F));
        controls::fillRoundedFace(b, face, pressedInside() ? QColor(0x97, 0x97, 0x97) : backColor);
        if (bordered)
            controls::outlineRoundedFace(b, face, QColor(0xA0, 0xA0, 0xA0));

        f.setUnderline(underline);
        f.setBold(bold);
        b.setFont(f);
        if (!Text.isEmpty()) {
            b.setPen(captionColor(TextColor, QColor(0x00, 0xFF, 0x00)));
            b.drawText(QPointF(static_cast<qreal>(textDx), baseline), Text);
        }

        const QImage &icon = chooseIcon();
        if (!icon.isNull()) {
            const qint64 top = (height() - icon.height()) / 2;
            const qint64 left = iconDx != 0 ? iconDx : (width() - icon.width()) / 2;
            b.drawImage(QRectF(left, top, icon.width(), icon.height()), icon);
        }
    }
    drawBufferOn(g, m_drawBuffer, true);
}
