#pragma once

// Two small controls of the projector control window that Qt does not offer
// as such: the disclosure triangle that shows or hides a band of the window,
// and the password field that shows bullets except while it is being edited.

#include <QAbstractButton>
#include <QLineEdit>

// A checkable triangle without keyboard focus. Its value is the checked
// state; a click flips it and raises toggled(). While the value is true the
// triangle points right (the band beyond it is folded away), otherwise left.
class cDisclosureTriangle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit cDisclosureTriangle(QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool v) { setChecked(v); }

    QSize sizeHint() const override { return {27, 29}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A text field whose text stands as bullets while the field has no keyboard
// focus, and in clear while the user edits it.
class cMaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit cMaskedLineEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
