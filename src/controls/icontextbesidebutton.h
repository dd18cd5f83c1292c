#pragma once

#include "controls/icontextbuttonsuperclass.h"

#include <QPoint>

// An icon-and-text button that draws its state icon at the left edge and its
// caption beside it (centred when there is no icon), on a rounded face whose
// colour follows the state.
class iconTextBesideButton : public iconTextButtonSuperClass
{
    Q_OBJECT
public:
    explicit iconTextBesideButton(QWidget *parent = nullptr);

    // Where the caption's baseline starts for the given icon (null: none),
    // measured with the drawing buffer's font.
    QPoint captionPosition(const QImage &icon) const;
    // Where the icon's top-left corner goes.
    QPoint iconPosition(const QImage &icon) const;

protected:
    void Event_paint(QPainter &g, const QRegion &areas) override;

private:
    void drawButton(QPainter &g);
};
