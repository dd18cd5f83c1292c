/*
 * Holds the face colours, on/off value and drawing buffer shared by the icon-and-text buttons. The
 * colour setters derive the hover and pressed shades, and faceColor picks one by state. openSteps
 * builds the first buffer and icon when the button opens. Painting sets the caption font and hands
 * off to the virtual Event_paint.
 */
#include "controls/icontextbuttonsuperclass.h"

#include "controls/iconfade.h"

#include <QPainter>

iconTextButtonSuperClass::iconTextButtonSuperClass(QWidget *parent) : iconButtonBase(parent)
{
}

void iconTextButtonSuperClass::setBackColor(const QColor &c)
{
    m_myBackColor = c;
    // Channels are truncated: a channel of 200 gives 184 for hover and 150 for pressed.
    m_backColorEntered = controls::scaledColor(c, 0.92);
    m_backColorPressed = controls::scaledColor(c, 0.75);
}

void iconTextButtonSuperClass::setBackColorValueTrue(const QColor &c)
{
    m_myBackColorValueTrue = c;
    m_backColorEnteredValueTrue = controls::scaledColor(c, 0.9);
}

QColor iconTextButtonSuperClass::faceColor() const
{
    // Pressed comes first and has one shade, whatever the value.
    if (pressedInside())
        return m_backColorPressed;
    if (shouldShowEntered())
        return m_value ? m_backColorEnteredValueTrue : m_backColorEntered;
    return m_value ? m_myBackColorValueTrue : m_myBackColor;
}

void iconTextButtonSuperClass::setValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    update();
}

void iconTextButtonSuperClass::Event_Deactivate()
{
    disable(true);
}

bool iconTextButtonSuperClass::makeDrawBuffer(int w, int h, bool withAlpha, bool whiteIsTransparent)
{
    QImage picture = makeBufferPicture(w, h, withAlpha);
    // On failure the old buffer, font and flag stay as they were.
    if (picture.isNull())
        return false;
    m_drawBuffer = picture;
    m_bufferFont = captionFont(textFont, textSize);
    m_bufferWhiteTransparent = whiteIsTransparent;
    return true;
}

void iconTextButtonSuperClass::openSteps()
{
    // Re-running the setters derives the shades from the base colours the button holds at this
    // point.
    setBackColor(m_myBackColor);
    setBackColorValueTrue(m_myBackColorValueTrue);
    if (!makeDrawBuffer(width(), height(), false, true))
        return;
    // The icon is taken from the backdrop before the backdrop is cleared; a failed buffer leaves
    // both alone, and open() is not raised.
    setIconFromPict(backdrop());
    clearBackdrop();
    setPressedFlag(false);
    setActivateShouldEnable(isEnabled());
    emit open();
}

void iconTextButtonSuperClass::Event_Paint(QPainter &g, const QRegion &areas)
{
    g.setFont(captionFont(textFont, textSize));
    Event_paint(g, areas);
}

void iconTextButtonSuperClass::Event_paint(QPainter &g, const QRegion &areas)
{
    emit paint(&g, areas);
}
