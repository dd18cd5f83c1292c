/*
 * Draws the disclosure triangle as an antialiased filled path whose direction follows the checked
 * state. It also switches the password field between bullets and clear text as keyboard focus
 * comes and goes.
 */
#include "projector/window/windowcontrols.h"

#include <QPainter>
#include <QPainterPath>

cDisclosureTriangle::cDisclosureTriangle(QWidget *parent) : QAbstractButton(parent)
{
    // Starts checked, so a new triangle's value is true and it points right.
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void cDisclosureTriangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;
    // The triangle spans 0.28 of the shorter side on each side of centre: 27 x 29 gives a
    // half-size of 7.56.
    const double half = std::min(width(), height()) * 0.28;
    QPainterPath path;
    if (value()) { // points right: more of the window lies beyond
        path.moveTo(cx - half * 0.8, cy - half);
        path.lineTo(cx + half, cy);
        path.lineTo(cx - half * 0.8, cy + half);
    } else { // points left: click to fold the band away again
        path.moveTo(cx + half * 0.8, cy - half);
        path.lineTo(cx - half, cy);
        path.lineTo(cx + half * 0.8, cy + half);
    }
    path.closeSubpath();
    QColor fill(0xBF, 0xBF, 0xBF);
    // Pressed darkens the grey, hover turns it white, and pressed wins over hover.
    if (isDown())
        fill = fill.darker(140);
    else if (underMouse())
        fill = QColor(0xFF, 0xFF, 0xFF);
    p.fillPath(path, fill);
}

cMaskedLineEdit::cMaskedLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // The same small bullet as the projector list's password cells.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    setEchoMode(QLineEdit::Password);
}

void cMaskedLineEdit::focusInEvent(QFocusEvent *event)
{
    // Clear text is set before the base handler runs, so the field gains focus already unmasked.
    setEchoMode(QLineEdit::Normal);
    QLineEdit::focusInEvent(event);
}

void cMaskedLineEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, and the bullets return only after focus has left.
    QLineEdit::focusOutEvent(event);
    setEchoMode(QLineEdit::Password);
}
