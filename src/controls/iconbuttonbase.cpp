/*
 * Turns Qt's mouse, enter, leave and window-activation events into the Event_ handlers, which keep
 * the pressed, drag-outside and hover flags, choose m_currentIcon and ask for repaints. Opening
 * happens once, on the first Polish event or on an explicit Event_Open, and runs the subclass's
 * openSteps. Before that, setBackdrop only stores the picture; after it, the icons are rebuilt at
 * once. Painting goes to the subclass's Event_Paint, which uses chooseIcon, captionColor and the
 * buffer helpers. From press to release a press is tied to its mouse button, so moves and releases
 * of other buttons are ignored.
 */
#include "controls/iconbuttonbase.h"

#include "controls/iconfade.h"
#include "controls/quitting.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

iconButtonBase::iconButtonBase(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void iconButtonBase::setBackdrop(const QImage &pict)
{
    if (m_opened) {
        setIconFromPict(pict);
        return;
    }
    // Before opening, the picture is only kept; the subclass's openSteps reads it through
    // backdrop().
    m_backdrop = pict;
}

void iconButtonBase::Event_Open()
{
    if (m_opened)
        return;
    // Set before openSteps runs, so any nested or later call returns at once and a failed opening
    // is never tried again.
    m_opened = true;
    try {
        openSteps();
    } catch (...) {
        // A button that fails to open keeps what the completed steps set.
    }
}

void iconButtonBase::enable(bool temporary)
{
    setEnabled(true);
    // Event_Activate reads this flag: after enable(false), window activation turns the button on
    // again; after disable(false), activation leaves it off.
    if (!temporary)
        m_activateShouldEnable = true;
    update();
}

void iconButtonBase::disable(bool temporary)
{
    setEnabled(false);
    if (!temporary)
        m_activateShouldEnable = false;
    update();
}

void iconButtonBase::setIconFromPict(const QImage &pict)
{
    // An empty picture clears all four icons and leaves m_currentIcon as it was.
    if (pict.isNull() || pict.width() == 0 || pict.height() == 0) {
        m_enabledIcon = QImage();
        m_disabledIcon = QImage();
        m_pressedIcon = QImage();
        m_enteredIcon = QImage();
        return;
    }
    m_enabledIcon = controls::iconCopy(pict);
    const FadeRange entered = enteredFade();
    m_enteredIcon = controls::fadedIcon(m_enabledIcon, entered.lo, entered.hi);
    const FadeRange disabled = disabledFade();
    m_disabledIcon = controls::fadedIcon(pict, disabled.lo, disabled.hi);
    const FadeRange pressedRange = pressedFade();
    m_pressedIcon = controls::fadedIcon(pict, pressedRange.lo, pressedRange.hi);
    // Drops any hover or press look: disabled when the widget is off, enabled otherwise.
    m_currentIcon = restingIcon();
    if (isVisible())
        update();
}

void iconButtonBase::makePressedIconIfMissing()
{
    // Builds the pressed icon only on demand, for example after an empty picture cleared it.
    if (m_pressedIcon.isNull()) {
        const FadeRange range = pressedFade();
        m_pressedIcon = controls::fadedIcon(m_enabledIcon, range.lo, range.hi);
    }
}

bool iconButtonBase::Event_MouseDown(double, double, bool isContextual)
{
    noteContextualClick(isContextual);
    makePressedIconIfMissing();
    // A second press while one is under way is refused; returning false makes mousePressEvent
    // ignore it and not track that button.
    if (m_pressed)
        return false;
    m_currentIcon = iconPressed;
    m_pressed = true;
    update();
    emit MouseDown();
    return true;
}

void iconButtonBase::Event_MouseDrag(double x, double y)
{
    makePressedIconIfMissing();
    if (!m_pressed)
        return;
    // Outside means strictly beyond an edge and inside strictly within, so a point on an edge
    // changes nothing: with w = 40, x = 40 matches neither test.
    const double w = width();
    const double h = height();
    // Dragging out shows the enabled icon but keeps m_pressed, so pressedInside() turns false and
    // dragging back in restores the pressed look.
    if ((x < 0 || x > w || y < 0 || y > h) && m_currentIcon != iconEnabled) {
        m_currentIcon = iconEnabled;
        m_pressed = true;
        m_dragOutside = true;
        update();
    }
    if (x > 0 && x < w && y > 0 && y < h && m_currentIcon != iconPressed) {
        m_currentIcon = iconPressed;
        m_pressed = true;
        m_dragOutside = false;
        update();
    }
}

void iconButtonBase::Event_MouseUp(double x, double y)
{
    // A slot of Action or MouseUp may delete the button, so after each emit the guard is checked
    // and the method returns without touching members.
    QPointer<iconButtonBase> self(this);
    // Strictly inside: a release at x == width() raises no Action.
    if (x > 0 && x < width() && y > 0 && y < height()) {
        emit Action();
        if (!self)
            return;
    }
    // A press that was dragged out raises no MouseUp and drops the hover look; otherwise MouseUp
    // follows whether or not Action was raised.
    if (m_dragOutside) {
        m_shouldShowEntered = false;
        m_dragOutside = false;
    } else {
        emit MouseUp();
        if (!self)
            return;
    }
    // Even with the mouse still over the button, the resting icon is shown until the next enter.
    m_currentIcon = restingIcon();
    m_pressed = false;
    update();
}

void iconButtonBase::Event_MouseEnter()
{
    // A disabled button shows no hover, and m_shouldShowEntered stays false, so the matching exit
    // does nothing.
    if (!isEnabled())
        return;
    m_shouldShowEntered = true;
    m_currentIcon = iconEntered;
    m_pressed = false;
    update();
}

void iconButtonBase::Event_MouseExit()
{
    // Only undoes a hover that Event_MouseEnter set.
    if (!m_shouldShowEntered)
        return;
    m_shouldShowEntered = false;
    m_currentIcon = restingIcon();
    m_pressed = false;
    update();
}

void iconButtonBase::Event_Activate()
{
    // Temporary, so m_activateShouldEnable itself is not changed.
    if (m_activateShouldEnable)
        enable(true);
}

void iconButtonBase::Event_Deactivate()
{
}

const QImage &iconButtonBase::chooseIcon()
{
    // Priority is disabled, then pressed with the mouse inside, then hovered, then enabled;
    // m_currentIcon is set to match what gets painted.
    if (!isEnabled()) {
        m_currentIcon = iconDisabled;
        return m_disabledIcon;
    }
    if (pressedInside()) {
        m_currentIcon = iconPressed;
        return m_pressedIcon;
    }
    if (m_shouldShowEntered) {
        m_currentIcon = iconEntered;
        return m_enteredIcon;
    }
    m_currentIcon = iconEnabled;
    return m_enabledIcon;
}

QImage iconButtonBase::makeBufferPicture(int w, int h, bool withAlpha) const
{
    // Device pixels: w = 100 at ratio 1.5 gives 150. Negative sizes become 0 and give a null
    // picture, which is returned as it is.
    const qreal dpr = devicePixelRatioF();
    const int pw = std::max(0, static_cast<int>(w * dpr));
    const int ph = std::max(0, static_cast<int>(h * dpr));
    QImage buffer(pw, ph, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (buffer.isNull())
        return buffer;
    buffer.setDevicePixelRatio(dpr);
    buffer.fill(withAlpha ? Qt::transparent : Qt::black);
    return buffer;
}

bool iconButtonBase::bufferFits(const QImage &buffer) const
{
    if (buffer.isNull())
        return false;
    // Compares the logical size, cut to int, and the pixel ratio with the widget's, so a resize or
    // a move to a screen with another ratio makes the buffer stale.
    const QSizeF size = buffer.deviceIndependentSize();
    return static_cast<int>(size.width()) == width() && static_cast<int>(size.height()) == height()
        && qFuzzyCompare(buffer.devicePixelRatio(), devicePixelRatioF());
}

void iconButtonBase::drawBufferOn(QPainter &g, const QImage &buffer, bool whiteIsTransparent)
{
    const QSizeF size = buffer.deviceIndependentSize();
    const QRectF target(0, 0, size.width(), size.height());
    if (!whiteIsTransparent) {
        g.drawImage(target, buffer);
        return;
    }
    // Works on a non-premultiplied copy so each pixel's RGB can be tested directly; pure white
    // pixels of any alpha become fully transparent, and buffer itself is unchanged.
    QImage shown = buffer.convertToFormat(QImage::Format_ARGB32);
    if (shown.isNull())
        return;
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = 0;
        }
    }
    g.drawImage(target, shown);
}

QFont iconButtonBase::captionFont(const QString &name, qint64 size, bool boldFace, bool underlined) const
{
    QFont f = font();
    const QString trimmed = name.trimmed();
    // An empty name or "System" in any case keeps the widget's family.
    if (!trimmed.isEmpty() && trimmed.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        f.setFamily(trimmed);
    // A size of 0 or less keeps the widget's size.
    if (size > 0)
        f.setPixelSize(static_cast<int>(size));
    f.setBold(boldFace);
    f.setUnderline(underlined);
    return f;
}

QColor iconButtonBase::captionColor(const QColor &normalColor, const QColor &pressedColor) const
{
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::WindowText);
    if (pressedInside())
        return pressedColor;
    return normalColor;
}

bool iconButtonBase::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        Event_Activate();
        break;
    case QEvent::WindowDeactivate:
        Event_Deactivate();
        break;
    default:
        break;
    }
    // Polish is checked after Qt's own handling of the event, so Event_Open runs only once that
    // handling is done.
    const bool result = QWidget::event(e);
    if (e->type() == QEvent::Polish)
        Event_Open();
    return result;
}

void iconButtonBase::changeEvent(QEvent *e)
{
    // Qt delivers no release to a disabled widget: a press that is under way
    // when the button is switched off ends here, without Action or MouseUp,
    // so that the button does not stay pressed.
    if (e->type() == QEvent::EnabledChange && !isEnabled() && m_trackedButton != Qt::NoButton) {
        m_trackedButton = Qt::NoButton;
        m_pressed = false;
        m_dragOutside = false;
        m_currentIcon = restingIcon();
        update();
    }
    QWidget::changeEvent(e);
}

void iconButtonBase::paintEvent(QPaintEvent *e)
{
    // No painting while the application quits.
    if (controls::appIsQuitting())
        return;
    QPainter g(this);
    try {
        Event_Paint(g, e->region());
    } catch (...) {
        // A failed paint leaves the button as far as it got.
    }
}

void iconButtonBase::mousePressEvent(QMouseEvent *e)
{
    const QPointF p = e->position();
    // The right button marks a contextual click; any button can press.
    const bool contextualClick = e->button() == Qt::RightButton;
    if (Event_MouseDown(p.x(), p.y(), contextualClick)) {
        // Only this button's moves and release are handled until it is released.
        m_trackedButton = e->button();
        e->accept();
    } else {
        e->ignore();
    }
}

void iconButtonBase::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second click of a double click is a press like any other.
    mousePressEvent(e);
}

void iconButtonBase::mouseMoveEvent(QMouseEvent *e)
{
    // Moves without a taken press are ignored; hover comes from the enter and leave events.
    if (m_trackedButton == Qt::NoButton) {
        e->ignore();
        return;
    }
    const QPointF p = e->position();
    Event_MouseDrag(p.x(), p.y());
}

void iconButtonBase::mouseReleaseEvent(QMouseEvent *e)
{
    // Only the release of the button that began the taken press ends it, so
    // one click never gives two Actions.
    if (m_trackedButton == Qt::NoButton || e->button() != m_trackedButton) {
        e->ignore();
        return;
    }
    // Cleared before Event_MouseUp, whose slots may delete the button.
    m_trackedButton = Qt::NoButton;
    const QPointF p = e->position();
    Event_MouseUp(p.x(), p.y());
}

void iconButtonBase::enterEvent(QEnterEvent *)
{
    Event_MouseEnter();
}

void iconButtonBase::leaveEvent(QEvent *)
{
    Event_MouseExit();
}

void iconButtonBase::keyPressEvent(QKeyEvent *e)
{
    // Ignored so that keys go on to the parent.
    e->ignore();
}
