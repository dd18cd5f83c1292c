// Shows one of each custom control, in their states, for a look by eye.
//   controls_demo            opens the window
//   controls_demo --grab F   also writes a picture of it to F and quits
#include "controls/csearcherlistbox.h"
#include "controls/iconbuttonforplom.h"
#include "controls/icontextbesidebutton.h"
#include "controls/rect.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

// A light arrow pointing right, rotated by quarter turns, on a transparent ground.
QImage arrowIcon(int quarterTurns)
{
    // Drawn in a 24 x 24 ARGB image cleared to transparent first, so only the arrow covers
    // anything once the image is a button's backdrop.
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(12, 12);
    p.rotate(90.0 * quarterTurns);
    QPainterPath arrow;
    // Around the centre the arrow spans x from -9 to 10, columns 3 to 22 of the image: a shaft 6
    // high up to x = 1, then a head 18 high ending in a point at x = 10.
    arrow.moveTo(-9, -3);
    arrow.lineTo(1, -3);
    arrow.lineTo(1, -9);
    arrow.lineTo(10, 0);
    arrow.lineTo(1, 9);
    arrow.lineTo(1, 3);
    arrow.lineTo(-9, 3);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0xD8, 0xD8, 0xD8));
    return img;
}

// An iris: a dark ring with six blades around an opening.
QImage irisIcon()
{
    // A dark disc of diameter 30, then six lighter blades, then a darker disc of diameter 10 in
    // the middle, drawn last so it lies over the blades as the opening.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    for (int i = 0; i < 6; ++i) {
        // Blade i starts at i x 60 degrees: its tip lies 13 units from the centre at angle a, its
        // two inner corners 6 units out at a + 0.2 and a + 1.2 radians, so every blade leans the
        // same way round.
        const double a = i * M_PI / 3.0;
        QPainterPath blade;
        blade.moveTo(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
        blade.lineTo(16 + 6 * std::cos(a + 1.2), 16 + 6 * std::sin(a + 1.2));
        blade.lineTo(16 + 6 * std::cos(a + 0.2), 16 + 6 * std::sin(a + 0.2));
        blade.closeSubpath();
        p.fillPath(blade, QColor(0x70, 0x78, 0x90));
    }
    p.setBrush(QColor(0x10, 0x10, 0x14));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    return img;
}

// Sends a made-up enter event at local point (5, 5) straight to the widget, so it takes its hover
// look without the cursor being there.
void hover(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w = 90)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 18);
    return label;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString grabTo;
    // Stopping at i + 1 < argc keeps argv[i + 1] inside the array; a trailing --grab with no file
    // name is ignored, and with several --grab options the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--grab"))
            grabTo = QString::fromLocal8Bit(argv[i + 1]);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Custom controls"));
    window.resize(640, 560);

    // Icon buttons: idle, hovered, pressed, disabled, and one with a caption.
    caption(&window, QStringLiteral("Icon buttons (idle, hover, pressed, disabled, caption)"), 20, 10, 400);
    QList<iconButtonForPlom *> arrows;
    for (int i = 0; i < 5; ++i) {
        auto *b = new iconButtonForPlom(&window);
        // Buttons stand 56 columns apart and are 46 x 46, but the fifth is 80 wide to hold its
        // Zoom caption instead of an arrow.
        b->setGeometry(20 + i * 56, 34, i == 4 ? 80 : 46, 46);
        b->backColor = QColor(0x3F, 0x3F, 0x3F);
        b->bordered = true;
        b->textFont = QStringLiteral("System");
        b->textSize = 0;
        // Arrow i is turned i quarter turns clockwise: right, down, left, up.
        if (i < 4) {
            b->setBackdrop(arrowIcon(i));
        } else {
            b->Text = QStringLiteral("Zoom");
            b->TextColor = QColor(0xE0, 0xE0, 0xE0);
        }
        arrows << b;
    }

    // Icon-beside-text buttons, as the iris buttons: idle, hovered, pressed,
    // value on, disabled.
    caption(&window, QStringLiteral("Icon and text buttons (idle, hover, pressed, value, disabled)"), 20, 96, 480);
    QList<iconTextBesideButton *> irises;
    const QStringList names{"Manual", "Auto 1", "Auto 2", "Auto 1", "Manual"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new iconTextBesideButton(&window);
        b->setGeometry(20 + i * 100, 120, 90, 36);
        b->setBackdrop(irisIcon());
        b->Text = names.at(i);
        b->textFont = QStringLiteral("System");
        b->textSize = 0;
        b->bordered = true;
        b->setBackColor(QColor(0xF0, 0xF0, 0xF0));
        irises << b;
    }

    // The projector list.
    caption(&window, QStringLiteral("Editable list (row 1 chosen, a name being edited, passwords hidden)"), 20, 172, 560);
    auto *list = new cSearcherListbox(&window);
    list->setGeometry(20, 196, 585, 244);
    list->setColumnCountTo(6);
    list->setColumnWidths(QStringLiteral("10%,20%,20%, 8%,20%,20%"));
    // The first line gives the headings that setMaskedHeading and the paint callback look up by
    // name; the three lines after it are rows 0 to 2, so the > marks Cinema Room as row 1.
    list->setInitialValue(QStringLiteral(
        "Select\tProjector Name\tPassword\tSHA\tIP\tZoneFile Prefix\r"
        ".\tMyProjector\t8305917264\t \t192.168.0.2\tmyProjector zone\r"
        ">\tCinema Room\tsecret12\t\t192.168.0.40\tcinema\r"
        ".\tLab bench\t\t\t10.0.0.7\tlab"));
    // Column 3 is SHA: rows 1 and 2 get checkboxes there, only row 1 ticked.
    list->setCellType(1, 3, cSearcherListbox::TypeCheckbox);
    list->setCellCheck(1, 3, true);
    list->setCellType(2, 3, cSearcherListbox::TypeCheckbox);
    list->setMaskedHeading(QStringLiteral("Password"));
    // Looks up the Select column on every call, paints a row green when its Select cell is > and
    // white otherwise, and paints nothing for a row index outside the list.
    list->setCellBackgroundPaint([list](QPainter &g, int row, int, const QSize &size) {
        const int select = list->ColumnDexGivenHeading(QStringLiteral("Select"));
        if (row < 0 || row >= list->ListCount())
            return false;
        const bool chosen = list->Cell(row, select) == QLatin1String(">");
        g.fillRect(QRect(QPoint(0, 0), size), chosen ? QColor(200, 255, 200) : QColor(255, 255, 255));
        return false;
    });

    // The rectangle: does a zone box near the corner overlap the screen?
    const std::optional<rect> overlap = rect::intersection(rect(1700, 900, 300, 200), rect(0, 0, 1920, 1080));
    caption(&window,
            QStringLiteral("rect: (1700, 900, 300, 200) within (0, 0, 1920, 1080) -> (%1, %2, %3, %4)")
                .arg(overlap->left).arg(overlap->top).arg(overlap->width).arg(overlap->height),
            20, 456, 600);
    // These two rectangles only touch along x = 10; the caption says overlap or none from whether
    // intersection returned a value.
    const std::optional<rect> apart = rect::intersection(rect(0, 0, 10, 10), rect(10, 0, 10, 10));
    caption(&window,
            QStringLiteral("rect: (0, 0, 10, 10) and (10, 0, 10, 10) meeting at an edge -> %1")
                .arg(apart ? QStringLiteral("overlap") : QStringLiteral("none")),
            20, 478, 600);

    auto *status = caption(&window, QStringLiteral("Click a button: its Action shows here."), 20, 510, 600);
    // Both lists are walked as iconButtonBase pointers; passing status as the context object ties
    // each connection to the label's lifetime.
    for (iconButtonBase *b : arrows)
        QObject::connect(b, &iconButtonBase::Action, status, [status] { status->setText("Action from an icon button"); });
    for (iconButtonBase *b : irises)
        QObject::connect(b, &iconButtonBase::Action, status, [status] { status->setText("Action from an iris button"); });

    window.show();

    // Put the buttons into their states once they have opened.
    hover(arrows[1]);
    // Event_MouseDown is called with no release to follow, so these two buttons stay held and show
    // the pressed look in the picture.
    arrows[2]->Event_MouseDown(20, 20);
    arrows[3]->disable(false);
    hover(irises[1]);
    irises[2]->Event_MouseDown(20, 20);
    irises[3]->setValue(true);
    irises[4]->disable(false);
    list->setFocus();
    // Row 2, column 1 is the name Lab bench, opened for editing in the focused list.
    list->EditCell(2, 1);

    if (!grabTo.isEmpty()) {
        // Half a second lets the window paint before it is grabbed; the exit status is 0 only when
        // the picture was saved.
        QTimer::singleShot(500, &window, [&] {
            const bool saved = window.grab().save(grabTo);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
