/*
 * Tests the two icon button kinds through their shared iconButtonBase: the fade tables that derive
 * the disabled, pressed and entered icons from a picture, the order of MouseDown, Action and
 * MouseUp for presses, drags and releases, hover, activation, face colours, layout, draw buffers
 * and painting while quitting. Many tests build a Stage, a filled parent with one button of each
 * kind, show it and read pixels from a grab of the whole window. cleanup clears the quitting probe
 * after each test, so the probe set by quittingPaintsNothing cannot reach later tests.
 * makeIconButtonTests hands a new test object to main, which runs and deletes it.
 */
#include "controls_tests.h"

#include "controls/iconbuttonforplom.h"
#include "controls/iconfade.h"
#include "controls/icontextbesidebutton.h"
#include "controls/quitting.h"

#include <QEnterEvent>
#include <QtTest>

namespace {
// One-colour ARGB32 image, so every pixel of an icon made from it runs through the same fade.
QImage solid(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

// Writes the four channels as decimal r,g,b,a, so a failed QCOMPARE prints readable values and a
// difference in alpha alone still fails.
QString hex(QRgb c)
{
    return QStringLiteral("%1,%2,%3,%4").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

QString hex(const QColor &c)
{
    return hex(c.rgba());
}

// These made-up enter and leave events go straight to the widget, so hover is tested without
// moving the real cursor.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// A parent with a known background and one button of each kind.
struct Stage
{
    // Filled with #123456 through autoFillBackground, so any pixel a button leaves unpainted reads
    // as that colour in a grab.
    QWidget window;
    iconButtonForPlom *plom;
    iconTextBesideButton *beside;
    // Names of the signals both buttons raise, in the order they came, so a test checks a whole
    // sequence with one comparison.
    QStringList log;

    explicit Stage(const QImage &icon = QImage())
    {
        window.resize(300, 120);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        plom = new iconButtonForPlom(&window);
        plom->setGeometry(10, 10, 40, 40);
        plom->setBackdrop(icon);
        plom->backColor = QColor(0x3F, 0x3F, 0x3F);
        plom->bordered = true;
        beside = new iconTextBesideButton(&window);
        beside->setGeometry(100, 10, 90, 36);
        beside->setBackdrop(icon);
        beside->Text = QStringLiteral("Auto 1");
        beside->bordered = true;
        beside->setBackColor(QColor(0xF0, 0xF0, 0xF0));
        // Cast to the base so the initializer list has one element type; the connections carry no
        // context object and last as long as the buttons.
        for (iconButtonBase *b : {static_cast<iconButtonBase *>(plom), static_cast<iconButtonBase *>(beside)}) {
            QObject::connect(b, &iconButtonBase::Action, [this] { log << "Action"; });
            QObject::connect(b, &iconButtonBase::MouseDown, [this] { log << "MouseDown"; });
            QObject::connect(b, &iconButtonBase::MouseUp, [this] { log << "MouseUp"; });
        }
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // grab renders the window at the moment of the call, so a state change shows without waiting
    // for a paint event; the point is mapped from the button's coordinates to the window's.
    QRgb pixel(QWidget *w, int x, int y)
    {
        return window.grab().toImage().pixel(w->mapTo(&window, QPoint(x, y)));
    }
};
} // namespace

class TstIconButtons : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { controls::setQuittingProbe({}); }

    // The expected entries fit lo + i x (hi - lo) / 255 rounded, with entry 255 kept at 255: for
    // the disabled icon button, entry 128 gives 75 + 128 x 30 / 255 = 90.06, so 90, and entry 254
    // gives 104.88, so 105.
    void fadeTable_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<QList<int>>("at");        // entries looked at
        QTest::addColumn<QList<int>>("expected");
        const QList<int> plomAt{0, 1, 64, 128, 200, 254, 255};
        QTest::newRow("icon button disabled") << 75 << 105 << plomAt << QList<int>{75, 75, 83, 90, 99, 105, 255};
        QTest::newRow("icon button pressed") << 0 << 190 << plomAt << QList<int>{0, 1, 48, 95, 149, 189, 255};
        QTest::newRow("entered") << 60 << 254 << plomAt << QList<int>{60, 61, 109, 157, 212, 253, 255};
        const QList<int> textAt{0, 1, 128, 254, 255};
        QTest::newRow("text button disabled") << 222 << 252 << textAt << QList<int>{222, 222, 237, 252, 255};
        QTest::newRow("text button pressed") << 0 << 170 << textAt << QList<int>{0, 1, 85, 169, 255};
    }
    void fadeTable()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(QList<int>, at);
        QFETCH(QList<int>, expected);
        const controls::FadeTable table = controls::fadeTable(lo, hi);
        for (int i = 0; i < at.size(); ++i)
            QCOMPARE(table[at[i]], expected[i]);
        // Monotonic between lo and hi below 255.
        for (int i = 1; i < 255; ++i)
            QVERIFY(table[i] >= table[i - 1]);
    }

    // Derived icons against the fade numbers, per channel; alpha stays.
    void derivedIcons_data()
    {
        // Each channel goes through the table of its state: in the text button 128 row, red 128
        // becomes 237 disabled, 85 pressed and 157 entered, green 0 becomes each table's low end
        // (222, 0, 60), and alpha 200 is kept.
        QTest::addColumn<bool>("textButton");
        QTest::addColumn<QRgb>("source");
        QTest::addColumn<QRgb>("disabled");
        QTest::addColumn<QRgb>("pressed");
        QTest::addColumn<QRgb>("entered");
        QTest::newRow("icon button: 0, 254, 255") << false << qRgba(0, 254, 255, 255) << qRgba(75, 105, 255, 255)
                                                  << qRgba(0, 189, 255, 255) << qRgba(60, 253, 255, 255);
        QTest::newRow("icon button: pure red") << false << qRgba(255, 0, 0, 255) << qRgba(255, 75, 75, 255)
                                               << qRgba(255, 0, 0, 255) << qRgba(255, 60, 60, 255);
        QTest::newRow("icon button: alpha untouched") << false << qRgba(255, 0, 0, 77) << qRgba(255, 75, 75, 77)
                                                      << qRgba(255, 0, 0, 77) << qRgba(255, 60, 60, 77);
        QTest::newRow("icon button: white") << false << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255)
                                            << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255);
        QTest::newRow("text button: yellow") << true << qRgba(255, 255, 0, 255) << qRgba(255, 255, 222, 255)
                                             << qRgba(255, 255, 0, 255) << qRgba(255, 255, 60, 255);
        QTest::newRow("text button: 128") << true << qRgba(128, 0, 254, 200) << qRgba(237, 222, 252, 200)
                                          << qRgba(85, 0, 169, 200) << qRgba(157, 60, 253, 200);
        QTest::newRow("text button: white") << true << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255)
                                            << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255);
    }
    void derivedIcons()
    {
        QFETCH(bool, textButton);
        QFETCH(QRgb, source);
        QFETCH(QRgb, disabled);
        QFETCH(QRgb, pressed);
        QFETCH(QRgb, entered);
        std::unique_ptr<iconButtonBase> button;
        if (textButton)
            button = std::make_unique<iconTextBesideButton>();
        else
            button = std::make_unique<iconButtonForPlom>();
        button->resize(40, 40);
        // A 7 x 5 picture checks that every derived icon keeps the source's size; pixel (3, 2) is
        // its middle.
        button->setBackdrop(solid(7, 5, source));
        // Event_Open is where the backdrop is turned into the four icons.
        button->Event_Open();
        QVERIFY(button->backdrop().isNull());
        for (const QImage *icon : {&button->enabledIcon(), &button->disabledIcon(), &button->pressedIcon(),
                                   &button->enteredIcon()})
            QCOMPARE(icon->size(), QSize(7, 5));
        QCOMPARE(hex(button->enabledIcon().pixel(3, 2)), hex(source));
        QCOMPARE(hex(button->disabledIcon().pixel(3, 2)), hex(disabled));
        QCOMPARE(hex(button->pressedIcon().pixel(3, 2)), hex(pressed));
        QCOMPARE(hex(button->enteredIcon().pixel(3, 2)), hex(entered));
    }

    void missingPictureClearsIcons_data()
    {
        QTest::addColumn<QImage>("picture");
        // A null image and a 0 x 16 image both count as no picture.
        QTest::newRow("none") << QImage();
        QTest::newRow("0 x 16") << QImage(0, 16, QImage::Format_ARGB32);
    }
    void missingPictureClearsIcons()
    {
        QFETCH(QImage, picture);
        Stage stage(solid(8, 8, qRgb(10, 20, 30)));
        QVERIFY(stage.show());
        // Entering first shows that clearing the icons leaves the current icon state as it was.
        stage.plom->Event_MouseEnter();
        QCOMPARE(stage.plom->currentIcon(), iconButtonBase::iconEntered);
        stage.plom->setIconFromPict(picture);
        QVERIFY(stage.plom->enabledIcon().isNull());
        QVERIFY(stage.plom->disabledIcon().isNull());
        QVERIFY(stage.plom->pressedIcon().isNull());
        QVERIFY(stage.plom->enteredIcon().isNull());
        QCOMPARE(stage.plom->currentIcon(), iconButtonBase::iconEntered);
        // Without icons the button still paints and presses.
        QCOMPARE(hex(stage.pixel(stage.plom, 20, 20)), hex(qRgb(0x3F, 0x3F, 0x3F)));
        QTest::mouseClick(stage.plom, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp"}));
    }

    // Releases on the edges or outside raise no Action; MouseUp still comes
    // when the press was not dragged outside.
    void releasePoints_data()
    {
        QTest::addColumn<bool>("textButton");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QStringList>("expected");
        const QStringList action{"MouseDown", "Action", "MouseUp"};
        const QStringList noAction{"MouseDown", "MouseUp"};
        // The icon button is 40 x 40, the text button 90 x 36.
        for (bool text : {false, true}) {
            // The rows put inside at 0 < x < W and 0 < y < H: (1, 1) and (W - 1, H - 1) give
            // Action, x = 0 or W and y = 0 or H do not.
            const int w = text ? 90 : 40;
            const int h = text ? 36 : 40;
            const char *kind = text ? "text button: " : "icon button: ";
            // Each row name is prefixed by the button kind so the names stay unique across both
            // passes of the loop.
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow((QByteArray(kind) + name).constData()) << text; };
            row("inside") << QPoint(20, 20) << action;
            row("(1, 1)") << QPoint(1, 1) << action;
            row("(W - 1, H - 1)") << QPoint(w - 1, h - 1) << action;
            row("x = 0") << QPoint(0, 20) << noAction;
            row("x = W") << QPoint(w, 20) << noAction;
            row("y = 0") << QPoint(20, 0) << noAction;
            row("y = H") << QPoint(20, h) << noAction;
            row("outside, not dragged") << QPoint(w + 50, 20) << noAction;
        }
    }
    void releasePoints()
    {
        QFETCH(bool, textButton);
        QFETCH(QPoint, release);
        QFETCH(QStringList, expected);
        Stage stage;
        QVERIFY(stage.show());
        iconButtonBase *b = textButton ? static_cast<iconButtonBase *>(stage.beside) : stage.plom;
        // (20, 20) lies inside both the 40 x 40 and the 90 x 36 button.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(b->pressed());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconPressed);
        QTest::mouseRelease(b, Qt::LeftButton, {}, release);
        QCOMPARE(stage.log, expected);
        QVERIFY(!b->pressed());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
    }

    void dragOutAndBack()
    {
        Stage stage(solid(8, 8, qRgb(0, 0, 255)));
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        // x = 60 is past the 40-column button: a drag outside that drops the pressed icon while
        // the button is still held.
        QTest::mouseMove(b, QPoint(60, 20));
        QVERIFY(b->pressed());
        QVERIFY(b->dragOutside());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
        // Not pressed-looking while outside: the face is backColor again.
        QCOMPARE(hex(stage.pixel(b, 4, 20)), hex(qRgb(0x3F, 0x3F, 0x3F)));
        // A drag onto the border line changes nothing.
        QTest::mouseMove(b, QPoint(40, 20));
        QVERIFY(b->dragOutside());
        QTest::mouseMove(b, QPoint(20, 20));
        QVERIFY(!b->dragOutside());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconPressed);
        QCOMPARE(hex(stage.pixel(b, 4, 20)), hex(qRgb(0x97, 0x97, 0x97)));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp"}));
    }

    // Unlike releasePoints, where a release outside with no drag still logs MouseUp, a release
    // after dragging outside logs neither Action nor MouseUp, and it also ends the hover look.
    void dragOutAndReleaseOutside()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        enter(b);
        QVERIFY(b->shouldShowEntered());
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(b, QPoint(20, -5));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, -5));
        QCOMPARE(stage.log, QStringList({"MouseDown"}));
        QVERIFY(!b->shouldShowEntered());
        QVERIFY(!b->pressed());
        QVERIFY(!b->dragOutside());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
    }

    // Drives the Event_ methods directly: after a drag to x = 100, past the 90-column button, a
    // release back inside with no drag in between still raises Action but no MouseUp.
    void dragOutThenReleaseInsideWithoutDragBack()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconButtonBase *b = stage.beside;
        QVERIFY(b->Event_MouseDown(20, 20));
        b->Event_MouseDrag(100, 20);
        b->Event_MouseUp(20, 20);
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action"}));
        QVERIFY(!b->shouldShowEntered());
    }

    // Qt delivers the second click of a double click as a double-click
    // event: it presses the button like the first, so two clicks give two Actions.
    void doubleClickGivesTwoActions()
    {
        Stage stage;
        QVERIFY(stage.show());
        QTest::mouseClick(stage.plom, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseDClick(stage.plom, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(stage.plom, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp", "MouseDown", "Action", "MouseUp"}));
    }

    // The right button presses like the left and sets contextual; a later left click clears it, so
    // contextual follows the button of the last press.
    void rightButtonPressesToo()
    {
        Stage stage;
        QVERIFY(stage.show());
        QTest::mouseClick(stage.plom, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp"}));
        QVERIFY(stage.plom->contextual);
        QTest::mouseClick(stage.plom, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!stage.plom->contextual);
    }

    // A second button pressed during a press is refused, and its release does
    // not raise a second Action.
    void pressWhilePressedIsRefused()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        // Calling Event_MouseDown while already pressed returns false; the right press and release
        // that follow are ignored, so only the left release ends the press.
        QVERIFY(!b->Event_MouseDown(20, 20));
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown"}));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp"}));
    }

    void hover()
    {
        Stage stage(solid(8, 8, qRgb(0, 0, 0)));
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        leave(b); // never hovered: nothing
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
        enter(b);
        QVERIFY(b->shouldShowEntered());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEntered);
        // The entered icon of black is (60, 60, 60).
        QCOMPARE(hex(stage.pixel(b, 20, 20)), hex(qRgb(60, 60, 60)));
        leave(b);
        QVERIFY(!b->shouldShowEntered());
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
        QCOMPARE(hex(stage.pixel(b, 20, 20)), hex(qRgb(0, 0, 0)));

        // Once disabled, the pixel is the disabled table's low end, 75, and entering no longer
        // brings the entered look.
        b->disable(false);
        enter(b);
        QVERIFY(!b->shouldShowEntered());
        QCOMPARE(hex(stage.pixel(b, 20, 20)), hex(qRgb(75, 75, 75)));
    }

    // An enter or exit during a press ends the pressed look; a release inside
    // still raises Action.
    void enterDuringPress()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        enter(b);
        QVERIFY(!b->pressed());
        // The enter event has already ended the press, so moving out no longer counts as a drag
        // outside.
        QTest::mouseMove(b, QPoint(60, 20));
        QVERIFY(!b->dragOutside());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(stage.log, QStringList({"MouseDown", "Action", "MouseUp"}));
    }

    // A button switched off during a press does not stay pressed.
    void disabledDuringPress()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconTextBesideButton *b = stage.beside;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        b->Event_Deactivate();
        QVERIFY(!b->isEnabled());
        QVERIFY(!b->pressed());
        b->Event_Activate();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
        // The first MouseDown is the press that Event_Deactivate cut short; it raised no Action or
        // MouseUp.
        QCOMPARE(stage.log, QStringList({"MouseDown", "MouseDown", "Action", "MouseUp"}));
    }

    // Needs no show: the focus policy is already in place on construction, and Event_KeyDown
    // returns false.
    void noKeyboardFocus()
    {
        Stage stage;
        QCOMPARE(stage.plom->focusPolicy(), Qt::NoFocus);
        QCOMPARE(stage.beside->focusPolicy(), Qt::NoFocus);
        QVERIFY(!stage.plom->Event_KeyDown());
    }

    // Event_Deactivate leaves this kind enabled; Event_Activate turns it on after disable(true) or
    // enable(false) but leaves it off after disable(false), so the argument of the last disable or
    // enable call decides what activation does.
    void iconButtonActivation()
    {
        Stage stage;
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        QVERIFY(b->activateShouldEnable());
        b->Event_Deactivate();
        QVERIFY(b->isEnabled()); // deactivation does nothing to this kind
        b->disable(true);
        b->Event_Activate();
        QVERIFY(b->isEnabled());
        b->disable(false);
        b->Event_Activate();
        QVERIFY(!b->isEnabled());
        b->enable(false);
        b->Event_Activate();
        QVERIFY(b->isEnabled());
    }

    // The text button follows its window: off while another window is active.
    void textButtonFollowsWindowActivation()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QVERIFY(stage.beside->isEnabled());
        QWidget other;
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // QTRY because the change follows the activation of the other window, which arrives
        // through later events.
        QTRY_VERIFY(!stage.beside->isEnabled());
        QVERIFY(stage.plom->isEnabled());
        stage.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QTRY_VERIFY(stage.beside->isEnabled());
    }

    void textButtonDisabledAtOpening()
    {
        // Disabled before Event_Open, the button does not come back on with activation; after
        // enable(false) it follows activation again, off on Event_Deactivate and on on
        // Event_Activate.
        iconTextBesideButton b;
        b.resize(90, 36);
        b.setEnabled(false);
        b.Event_Open();
        QVERIFY(!b.activateShouldEnable());
        b.Event_Activate();
        QVERIFY(!b.isEnabled());
        b.enable(false);
        b.Event_Deactivate();
        QVERIFY(!b.isEnabled());
        b.Event_Activate();
        QVERIFY(b.isEnabled());
    }

    void faceColours_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("entered");
        QTest::addColumn<QColor>("pressed");
        QTest::addColumn<QColor>("enteredValueTrue");
        // The rows fit rounded multiples of each base channel: entered x 11/12, pressed x 3/4,
        // value-true entered x 0.9. For #FFFF80, 255 x 11/12 = 233.75 gives 234 and 128 x 3/4 =
        // 96; black stays black and an alpha of 90 comes back as 255.
        QTest::newRow("#F0F0F0") << QColor(0xF0, 0xF0, 0xF0) << QColor(0xDC, 0xDC, 0xDC) << QColor(0xB4, 0xB4, 0xB4)
                                 << QColor(0xD8, 0xD8, 0xD8);
        QTest::newRow("#FFFF80") << QColor(0xFF, 0xFF, 0x80) << QColor(234, 234, 117) << QColor(191, 191, 96)
                                 << QColor(0xE5, 0xE5, 0x73);
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(0, 0, 0);
        QTest::newRow("alpha is not carried") << QColor(0xF0, 0xF0, 0xF0, 90) << QColor(0xDC, 0xDC, 0xDC)
                                              << QColor(0xB4, 0xB4, 0xB4) << QColor(0xD8, 0xD8, 0xD8);
    }
    void faceColours()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, entered);
        QFETCH(QColor, pressed);
        QFETCH(QColor, enteredValueTrue);
        iconTextBesideButton b;
        b.setBackColor(base);
        // The same base serves as the value-true colour, so backColorValueTrue must read back
        // unchanged.
        b.setBackColorValueTrue(base);
        QCOMPARE(hex(b.backColor()), hex(base));
        QCOMPARE(hex(b.backColorEntered()), hex(entered));
        QCOMPARE(hex(b.backColorPressed()), hex(pressed));
        QCOMPARE(hex(b.backColorValueTrue()), hex(base));
        QCOMPARE(hex(b.backColorEnteredValueTrue()), hex(enteredValueTrue));
    }

    void openingDerivesColours()
    {
        // Before Event_Open the derived colours hold their initial values; opening recomputes them
        // from base colours this button never set, giving black entered and pressed faces and an
        // entered value-true face of #E5E573, 0.9 x #FFFF80 as in faceColours_data.
        iconTextBesideButton b;
        QCOMPARE(hex(b.backColorEntered()), hex(QColor(0xD0, 0xD0, 0xD0)));
        QCOMPARE(hex(b.backColorEnteredValueTrue()), hex(QColor(0xDF, 0xDF, 0x60)));
        b.resize(90, 36);
        b.Event_Open();
        QCOMPARE(hex(b.backColorEntered()), hex(QColor(0, 0, 0)));
        QCOMPARE(hex(b.backColorPressed()), hex(QColor(0, 0, 0)));
        QCOMPARE(hex(b.backColorEnteredValueTrue()), hex(QColor(0xE5, 0xE5, 0x73)));
    }

    // Face, icon and caption of the icon-beside-text button in each state.
    void besideStates()
    {
        Stage stage(solid(32, 32, qRgb(0, 0, 0)));
        QVERIFY(stage.show());
        iconTextBesideButton *b = stage.beside;
        // The face is sampled at (70, 3), right of the 32 x 32 icon that stands at (4, 2); the
        // icon is sampled inside it at (20, 18).
        auto face = [&] { return hex(stage.pixel(b, 70, 3)); };
        auto icon = [&] { return hex(stage.pixel(b, 20, 18)); };
        QCOMPARE(face(), hex(QColor(0xF0, 0xF0, 0xF0)));
        QCOMPARE(icon(), hex(qRgb(0, 0, 0)));
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
        // Corners show the ground, the border is #515151.
        QCOMPARE(hex(stage.pixel(b, 0, 0)), hex(qRgb(0x3F, 0x3F, 0x3F)));
        QCOMPARE(hex(stage.pixel(b, 45, 0)), hex(qRgb(0x51, 0x51, 0x51)));

        enter(b);
        QCOMPARE(face(), hex(QColor(0xDC, 0xDC, 0xDC)));
        QCOMPARE(icon(), hex(qRgb(60, 60, 60)));
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEntered);

        b->setValue(true);
        // With the value on, the entered and left faces use the value-true colours: #E5E573 is 0.9
        // x #FFFF80.
        QCOMPARE(face(), hex(QColor(0xE5, 0xE5, 0x73)));
        leave(b);
        QCOMPARE(face(), hex(QColor(0xFF, 0xFF, 0x80)));
        b->setValue(false);

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 18));
        QCOMPARE(face(), hex(QColor(0xB4, 0xB4, 0xB4)));
        QCOMPARE(icon(), hex(qRgb(0, 0, 0))); // pressed fade keeps 0
        QCOMPARE(b->currentIcon(), iconButtonBase::iconPressed);
        // Dragging out to x = 200 gives back the enabled face and icon while the button is still
        // held.
        QTest::mouseMove(b, QPoint(200, 18));
        QCOMPARE(face(), hex(QColor(0xF0, 0xF0, 0xF0)));
        QCOMPARE(b->currentIcon(), iconButtonBase::iconEnabled);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 18));

        b->disable(false);
        // Black through the text button's disabled table becomes its low end, 222.
        QCOMPARE(icon(), hex(qRgb(222, 222, 222)));
        QCOMPARE(b->currentIcon(), iconButtonBase::iconDisabled);
        QCOMPARE(face(), hex(QColor(0xF0, 0xF0, 0xF0)));
    }

    void besideLayout_data()
    {
        QTest::addColumn<QSize>("iconSize");
        QTest::addColumn<QPoint>("iconAt");
        QTest::addColumn<int>("captionX");
        // The icon stands at x = 4 and y = (36 - h) / 2 truncated, so 2, 10, and -5 / 2 = -2 for
        // the 41-row icon; the caption starts at 4 + w + 4: 40, 28, 18.
        QTest::newRow("32 x 32") << QSize(32, 32) << QPoint(4, 2) << 40;
        QTest::newRow("20 x 16") << QSize(20, 16) << QPoint(4, 10) << 28;
        QTest::newRow("taller than the button") << QSize(10, 41) << QPoint(4, -2) << 18;
    }
    void besideLayout()
    {
        QFETCH(QSize, iconSize);
        QFETCH(QPoint, iconAt);
        QFETCH(int, captionX);
        iconTextBesideButton b;
        b.resize(90, 36);
        b.Text = QStringLiteral("Manual");
        b.Event_Open();
        const QImage icon = solid(iconSize.width(), iconSize.height(), qRgb(1, 2, 3));
        QCOMPARE(b.iconPosition(icon), iconAt);
        QCOMPARE(b.captionPosition(icon).x(), captionX);
    }

    void besideCentresCaptionWithoutIcon()
    {
        iconTextBesideButton b;
        b.resize(90, 36);
        b.textSize = 14;
        b.Text = QStringLiteral("Auto 2");
        b.Event_Open();
        // The expected values measure Text in Arial at textSize pixels against the draw buffer,
        // centring it across the 90 columns with y = ascent / 2 + 18, half the button's height,
        // truncated.
        QFont f = b.font();
        f.setFamily("Arial");
        f.setPixelSize(14);
        const int w = QFontMetrics(f, &b.drawBuffer()).horizontalAdvance(b.Text);
        QCOMPARE(b.captionPosition(QImage()).x(), (90 - w) / 2);
        const int ascent = QFontMetrics(f, &b.drawBuffer()).ascent();
        QCOMPARE(b.captionPosition(QImage()).y(), static_cast<int>(ascent / 2.0 + 18.0));
    }

    // Pure white in the opening buffer lets the window show through; the
    // buffer made after a resize draws it white.
    void whiteTransparencyUntilResize()
    {
        QImage icon = solid(32, 32, qRgb(0, 0, 0));
        icon.setPixel(10, 10, qRgb(255, 255, 255));
        Stage stage(icon);
        QVERIFY(stage.show());
        iconTextBesideButton *b = stage.beside;
        QVERIFY(b->drawBufferWhiteIsTransparent());
        // The icon's top left is at (4, 2), as besideLayout gives for a 32 x 32 icon, so its pixel
        // (10, 10) lands at (14, 12).
        const QPoint white(4 + 10, 2 + 10);
        QCOMPARE(hex(stage.pixel(b, white.x(), white.y())), hex(qRgb(0x12, 0x34, 0x56)));
        // The same holds for the icon button, whose buffer always has it.
        QImage plomIcon = solid(8, 8, qRgb(0, 0, 0));
        plomIcon.setPixel(0, 0, qRgb(255, 255, 255));
        stage.plom->setIconFromPict(plomIcon);
        QCOMPARE(hex(stage.pixel(stage.plom, 16, 16)), hex(qRgb(0x12, 0x34, 0x56)));

        b->resize(100, 36);
        QCOMPARE(hex(stage.pixel(b, white.x(), white.y())), hex(qRgb(255, 255, 255)));
        QVERIFY(!b->drawBufferWhiteIsTransparent());
        QCOMPARE(b->drawBuffer().size(), QSize(100, 36));
    }

    void iconButtonLooks()
    {
        Stage stage(solid(10, 10, qRgb(200, 0, 0)));
        stage.plom->resize(46, 46);
        // With iconDx = 0 the 10 x 10 icon is centred: (46 - 10) / 2 = 18, so it covers columns
        // and rows 18 to 27; with iconDx = 3, column 3 is red instead.
        stage.plom->iconDx = 0;
        QVERIFY(stage.show());
        iconButtonForPlom *b = stage.plom;
        QCOMPARE(hex(stage.pixel(b, 0, 0)), hex(qRgb(0x3F, 0x3F, 0x3F)));
        QCOMPARE(hex(stage.pixel(b, 23, 0)), hex(qRgb(0xA0, 0xA0, 0xA0)));   // outline
        QCOMPARE(hex(stage.pixel(b, 23, 45)), hex(qRgb(0xA0, 0xA0, 0xA0)));
        QCOMPARE(hex(stage.pixel(b, 23, 1)), hex(qRgb(0x3F, 0x3F, 0x3F)));   // face inside it
        QCOMPARE(hex(stage.pixel(b, 18, 18)), hex(qRgb(200, 0, 0)));        // icon centred at 18..27
        QCOMPARE(hex(stage.pixel(b, 17, 18)), hex(qRgb(0x3F, 0x3F, 0x3F)));
        QCOMPARE(b->drawBuffer().size(), QSize(46, 46));
        b->iconDx = 3;
        b->update();
        QCOMPARE(hex(stage.pixel(b, 3, 18)), hex(qRgb(200, 0, 0)));
        // After the resize to 60 x 50 the icon is centred again vertically, (50 - 10) / 2 = 20,
        // and the buffer follows the new size.
        b->resize(60, 50);
        QCOMPARE(hex(stage.pixel(b, 3, 20)), hex(qRgb(200, 0, 0)));
        QCOMPARE(b->drawBuffer().size(), QSize(60, 50));
    }

    void setTextCentresOnce()
    {
        // A textDx of 6 set before opening, with no caption, survives both Event_Open and setText.
        // For a caption set beforehand, Event_Open sets textDx to (40 - w) / 2 with integer
        // division, so a caption wider than 40 gives a negative offset, and a later setText keeps
        // it.
        iconButtonForPlom fixed;
        fixed.resize(40, 40);
        fixed.textDx = 6;
        fixed.Event_Open();
        fixed.setText(QStringLiteral("Wide caption"));
        QCOMPARE(fixed.textDx, qint64(6));
        QCOMPARE(fixed.Text, QStringLiteral("Wide caption"));

        // Opening centres the design-time caption, rounding toward zero.
        for (const QString &text : {QStringLiteral("ab"), QStringLiteral("A much wider caption"), QStringLiteral("MMM.")}) {
            iconButtonForPlom b;
            b.resize(40, 40);
            b.Text = text;
            b.Event_Open();
            QFont f = b.font();
            f.setFamily("Arial");
            f.setPixelSize(12);
            const int w = QFontMetrics(f, &b.drawBuffer()).horizontalAdvance(text);
            QCOMPARE(b.textDx, qint64((40 - w) / 2));
            b.setText(QStringLiteral("x"));
            QCOMPARE(b.textDx, qint64((40 - w) / 2));
            QCOMPARE(b.Text, QStringLiteral("x"));
        }
        // Without a caption at opening, the first setText centres it.
        iconButtonForPlom late;
        late.resize(40, 40);
        late.textDx = 0;
        late.setText(QStringLiteral("ab"));
        QFont f = late.font();
        f.setFamily("Arial");
        f.setPixelSize(12);
        QCOMPARE(late.textDx, qint64((40 - QFontMetrics(f, &late.drawBuffer()).horizontalAdvance("ab")) / 2));
    }

    // After a first grab proves the plain button paints, the probe returning true makes the next
    // grab leave both Stage buttons unpainted, so #123456 shows through, and the plain button's
    // paint signal is not raised.
    void quittingPaintsNothing()
    {
        Stage stage;
        QVERIFY(stage.show());
        int paints = 0;
        // A bare iconTextButtonSuperClass is used because its paint signal can be counted.
        iconTextButtonSuperClass plain(&stage.window);
        plain.setGeometry(200, 60, 40, 40);
        connect(&plain, &iconTextButtonSuperClass::paint, [&] { ++paints; });
        plain.show();
        stage.window.grab();
        QVERIFY(paints > 0);
        controls::setQuittingProbe([] { return true; });
        paints = 0;
        QCOMPARE(hex(stage.pixel(stage.plom, 20, 20)), hex(qRgb(0x12, 0x34, 0x56)));
        QCOMPARE(hex(stage.pixel(stage.beside, 45, 18)), hex(qRgb(0x12, 0x34, 0x56)));
        QCOMPARE(paints, 0);
    }

    void setValueRepaintsOnChange()
    {
        // Setting the value it already has causes no repaint within 50 ms; changing it does, and
        // QTRY waits for that.
        Stage stage;
        iconTextButtonSuperClass plain(&stage.window);
        plain.setGeometry(200, 60, 40, 40);
        int paints = 0;
        connect(&plain, &iconTextButtonSuperClass::paint, [&] { ++paints; });
        QVERIFY(stage.show());
        QTRY_VERIFY(paints > 0);
        paints = 0;
        plain.setValue(false);
        QTest::qWait(50);
        QCOMPARE(paints, 0);
        plain.setValue(true);
        QTRY_VERIFY(paints > 0);
        QVERIFY(plain.value());
    }
};

// Ownership passes to the caller; main in tst_controls.cpp holds it in a unique_ptr for the run.
QObject *makeIconButtonTests()
{
    return new TstIconButtons;
}

#include "tst_iconbuttons.moc"
