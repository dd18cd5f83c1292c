#pragma once

#include "controls/iconbuttonbase.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <QPainter>

// The base of the push buttons that carry an icon and a caption. It shares
// the icon button's mouse state machine and Action, derives its icons with
// the ranges disabled 222..252, pressed 0..170 and hovered 60..254, is
// switched off while its window is inactive, holds an on/off value, and
// derives the hover and pressed face colours from one base colour. It paints
// nothing itself: a subclass draws in Event_paint.
class iconTextButtonSuperClass : public iconButtonBase
{
    Q_OBJECT
public:
    enum align : qint64 {};

    explicit iconTextButtonSuperClass(QWidget *parent = nullptr);

    // Design-time properties; set them before the button opens.
    QString Text;
    QString textFont = QStringLiteral("Arial");
    qint64 textSize = 12;  // pixels; 0: the widget's default size
    bool bold = false;
    bool underline = false;
    QColor TextColor = QColor(0, 0, 0);
    QColor TextColorPressed = QColor(0, 0, 0);
    qint64 iconDx = 0;     // stored, not used by the drawing
    qint64 textDx = 0;     // stored, not used by the drawing
    align textAlign = align(0);
    bool bordered = false;

    // The face colour while value is false. Setting it also derives the hover
    // (x 0.92) and pressed (x 0.75) shades; it does not repaint.
    void setBackColor(const QColor &c);
    QColor backColor() const { return m_myBackColor; }
    // The face colour while value is true; setting it derives the hover shade (x 0.9).
    void setBackColorValueTrue(const QColor &c);
    QColor backColorValueTrue() const { return m_myBackColorValueTrue; }
    QColor backColorEntered() const { return m_backColorEntered; }
    QColor backColorEnteredValueTrue() const { return m_backColorEnteredValueTrue; }
    QColor backColorPressed() const { return m_backColorPressed; }
    // The face colour the current state calls for.
    QColor faceColor() const;

    bool value() const { return m_value; }
    // Repaints only when the value changes; raises nothing.
    void setValue(bool v);

    const QImage &drawBuffer() const { return m_drawBuffer; }
    // Whether the buffer's pure white pixels are left out when it is shown
    // (true for the buffer made when the button opens).
    bool drawBufferWhiteIsTransparent() const { return m_bufferWhiteTransparent; }

    // Switched off (for the time being) while the window is inactive.
    void Event_Deactivate() override;

signals:
    // Raised on every paint by a class that does not draw the button itself.
    void paint(QPainter *g, const QRegion &areas);

protected:
    FadeRange disabledFade() const override { return {222, 252}; }
    FadeRange pressedFade() const override { return {0, 170}; }
    void openSteps() override;
    void Event_Paint(QPainter &g, const QRegion &areas) final;
    // The paint event; the default raises paint().
    virtual void Event_paint(QPainter &g, const QRegion &areas);

    // Replaces the drawing buffer by a picture of the given size; the text
    // font and size reach the buffer only here.
    bool makeDrawBuffer(int w, int h, bool withAlpha, bool whiteIsTransparent);
    QImage &buffer() { return m_drawBuffer; }
    const QFont &bufferFont() const { return m_bufferFont; }

private:
    QImage m_drawBuffer;
    QFont m_bufferFont;
    bool m_bufferWhiteTransparent = false;
    bool m_value = false;
    QColor m_myBackColor = QColor(0, 0, 0);
    QColor m_myBackColorValueTrue = QColor(0xFF, 0xFF, 0x80);
    QColor m_backColorEntered = QColor(0xD0, 0xD0, 0xD0);
    QColor m_backColorEnteredValueTrue = QColor(0xDF, 0xDF, 0x60);
    QColor m_backColorPressed = QColor(0x97, 0x97, 0x97);
};
