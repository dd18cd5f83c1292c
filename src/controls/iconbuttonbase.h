#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// What the two canvas-drawn icon buttons share: four state icons derived
// from one picture, the mouse state machine (hover, press, drag outside and
// back, Action on a release strictly inside), enabling that follows window
// activation, and no keyboard focus. Subclasses choose the fade ranges, open
// themselves and paint.
//
// The design-time picture is given with setBackdrop() before the button opens;
// the button opens once, when it is first polished (shown), or when its owner
// calls Event_Open() itself.
class iconButtonBase : public QWidget
{
    Q_OBJECT
public:
    enum iconName : qint64 { iconEnabled = 0, iconDisabled = 1, iconPressed = 2, iconEntered = 3 };

    explicit iconButtonBase(QWidget *parent = nullptr);

    // The picture the icons are made from when the button opens. Given after
    // the button has opened, it goes to setIconFromPict at once.
    void setBackdrop(const QImage &pict);
    const QImage &backdrop() const { return m_backdrop; }

    // Opens the button (once); failures on the way are dropped.
    void Event_Open();
    bool isOpen() const { return m_opened; }

    // Turns the button on or off; temporary false also sets whether window
    // activation turns it on again.
    void enable(bool temporary);
    void disable(bool temporary);

    // Makes the four icons from pict; a null or empty picture clears them.
    void setIconFromPict(const QImage &pict);

    const QImage &enabledIcon() const { return m_enabledIcon; }
    const QImage &disabledIcon() const { return m_disabledIcon; }
    const QImage &pressedIcon() const { return m_pressedIcon; }
    const QImage &enteredIcon() const { return m_enteredIcon; }

    bool pressed() const { return m_pressed; }
    bool dragOutside() const { return m_dragOutside; }
    bool shouldShowEntered() const { return m_shouldShowEntered; }
    iconName currentIcon() const { return m_currentIcon; }
    bool activateShouldEnable() const { return m_activateShouldEnable; }

    // The state machine, with x and y relative to the button's top-left corner.
    // Qt's mouse, enter and leave events call these; they are public so that
    // an owner can drive the button.
    bool Event_MouseDown(double x, double y, bool isContextual = false);
    void Event_MouseDrag(double x, double y);
    void Event_MouseUp(double x, double y);
    void Event_MouseEnter();
    void Event_MouseExit();
    virtual void Event_Activate();
    virtual void Event_Deactivate();
    // Keys are never used.
    bool Event_KeyDown() const { return false; }

signals:
    void open();
    void Action();
    void MouseDown();
    void MouseUp();

protected:
    struct FadeRange
    {
        int lo;
        int hi;
    };
    virtual FadeRange disabledFade() const = 0;
    virtual FadeRange pressedFade() const = 0;
    static constexpr FadeRange enteredFade() { return {60, 254}; }

    // The class's own opening steps, run once by Event_Open().
    virtual void openSteps() = 0;
    // Paints the whole button; not called while the application is quitting.
    virtual void Event_Paint(QPainter &g, const QRegion &areas) = 0;
    // Told of every press before the state machine runs.
    virtual void noteContextualClick(bool) {}

    void setCurrentIcon(iconName icon) { m_currentIcon = icon; }
    void setPressedFlag(bool p) { m_pressed = p; }
    void setActivateShouldEnable(bool e) { m_activateShouldEnable = e; }
    void clearBackdrop() { m_backdrop = QImage(); }
    // The icon for the enabled state and the press; sets currentIcon to it.
    const QImage &chooseIcon();
    bool pressedInside() const { return m_pressed && !m_dragOutside; }

    // Pictures for the button's drawing buffer: a 32-bit picture of the given
    // size in device pixels, filled, with the widget's pixel ratio.
    QImage makeBufferPicture(int w, int h, bool withAlpha) const;
    bool bufferFits(const QImage &buffer) const;
    // Draws buffer on g at (0, 0), leaving out its pure white pixels when asked.
    static void drawBufferOn(QPainter &g, const QImage &buffer, bool whiteIsTransparent);
    // The font a name and size stand for ("System" or size 0: the widget's own).
    QFont captionFont(const QString &name, qint64 size, bool boldFace = false, bool underlined = false) const;
    // The caption's colour in the button's state: the palette's disabled text
    // colour when the button is off, `pressedColor` while it is pressed with
    // the mouse inside, `normalColor` otherwise.
    QColor captionColor(const QColor &normalColor, const QColor &pressedColor) const;

    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void makePressedIconIfMissing();
    iconName restingIcon() const { return isEnabled() ? iconEnabled : iconDisabled; }

    QImage m_backdrop;
    QImage m_enabledIcon;
    QImage m_disabledIcon;
    QImage m_pressedIcon;
    QImage m_enteredIcon;
    bool m_opened = false;
    bool m_pressed = false;
    bool m_dragOutside = false;
    bool m_shouldShowEntered = false;
    bool m_activateShouldEnable = false;
    iconName m_currentIcon = iconEnabled;
    // The mouse button whose press the button took, until its release.
    Qt::MouseButton m_trackedButton = Qt::NoButton;
};
