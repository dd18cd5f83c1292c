#pragma once

#include "controls/iconbuttonbase.h"

#include <QColor>
#include <QFont>
#include <QString>

// A push button painted by the program: a dark square with a rounded face, an
// optional outline and caption, and an icon that follows the button's state.
// The icons come from the design-time picture (setBackdrop): a copy for the
// enabled state and faded copies for the disabled (75..105), pressed (0..190)
// and hovered (60..254) states. A press released strictly inside raises
// Action once. The button takes no keyboard focus and uses no keys.
class iconButtonForPlom : public iconButtonBase
{
    Q_OBJECT
public:
    explicit iconButtonForPlom(QWidget *parent = nullptr);

    // Design-time properties; set them before the button opens. Changing one
    // later does not repaint by itself.
    QString Text;
    QString textFont = QStringLiteral("Arial");
    qint64 textSize = 12;  // pixels; 0: the widget's default size
    qint64 textDx = 0;     // caption start; 0 asks setText to centre it once
    qint64 iconDx = 0;     // icon's left edge; 0 centres the icon
    bool bold = false;
    bool underline = false;
    QColor TextColor = QColor(0, 0, 0);
    QColor backColor = QColor(0xED, 0xED, 0xED);
    bool bordered = false;
    // Whether the last press was a contextual (right-button) click.
    bool contextual = false;

    // Stores the caption; while textDx is 0 it also centres it once.
    void setText(const QString &s);

    const QImage &drawBuffer() const { return m_drawBuffer; }

protected:
    FadeRange disabledFade() const override { return {75, 105}; }
    FadeRange pressedFade() const override { return {0, 190}; }
    void openSteps() override;
    void Event_Paint(QPainter &g, const QRegion &areas) override;
    void noteContextualClick(bool isContextual) override { contextual = isContextual; }

private:
    bool makeDrawBuffer();
    void drawButton(QPainter &g);

    QImage m_drawBuffer;
    QFont m_bufferFont;
};
