// The key map as one table, with the keys sent to the window's QWindow the
// way the platform delivers them, and the route typed keys take.

#include "projectorwindow_tests.h"

#include "app/app.h"
#include "app/cwindabout.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "controls/csearcherlistbox.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/menubarreveal.h"
#include "projector/window/windowcontrols.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/zoneedits.h"
#include "prefs/appsettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidgetItem>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

QPoint hvAt(int c, int x, int y)
{
    qint8 h = 0, v = 0;
    vornJVCcomms::ZoneDataHVatZoneXYretrieve(c, h, v, x, y);
    return QPoint(h, v);
}

// Clicks into the named control as a user does to type there (the list:
// the name cell of its first row, which opens the cell's editor) and answers
// the widget that then has the focus, or nullptr when the window kept it.
QWidget *clickToType(cWindJVCprojectorControl *w, const QString &control)
{
    auto *c = w->findChild<QWidget *>(control);
    if (!c)
        return nullptr;
    if (auto *list = qobject_cast<cSearcherListbox *>(c)) {
        const QRect cell = list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        if (!list->cellEditor())
            return nullptr;
    } else if (auto *log = qobject_cast<QPlainTextEdit *>(c)) {
        QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    } else {
        QTest::mouseClick(c, Qt::LeftButton);
    }
    QWidget *focus = QApplication::focusWidget();
    return focus != w ? focus : nullptr;
}

const QString kRedRefused = QStringLiteral("Red zone data not safe to send");
const QString kBlueRefused = QStringLiteral("Blue zone data not safe to send");

} // namespace

void TstProjectorWindow::keyMap_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("interpolate"); // marks at (0, 5) then (10, 5), H 0 and 10 there
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    // Results
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("mode");
    QTest::addColumn<QPoint>("hv");        // red point (5, 5)
    QTest::addColumn<bool>("allPoints");   // red point (1, 9) moved alike
    QTest::addColumn<QString>("upload");   // the upload's refusal line, or empty
    QTest::addColumn<QByteArray>("command"); // letters of the command the projector gets
    QTest::addColumn<int>("pattern");
    QTest::addColumn<bool>("handled");     // the pattern window repainted at once
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("colour");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const QPoint c55(5, 5);
    const QPoint zero(0, 0);
    const int win = appGlobals::field; // the still pattern every test starts from
    auto row = [&](const char *name, bool sel, bool whole, bool interp, int mods, int key, QPoint cursor, bool mode,
                   QPoint hv, bool all, QString upload, QByteArray command, int pattern, bool handled, int beeps,
                   int marks, int colour) {
        QTest::newRow(name) << sel << whole << interp << mods << key << cursor << mode << hv << all << upload << command
                            << pattern << handled << beeps << marks << colour;
    };
    // Select mode: the eight directions move the cursor.
    row("select left arrow", true, false, false, none, Qt::Key_Left, {4, 5}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select j with shift", true, false, false, shift, Qt::Key_J, {1, 5}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select right arrow", true, false, false, none, Qt::Key_Right, {6, 5}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select l", true, false, false, none, Qt::Key_L, {6, 5}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select up arrow", true, false, false, none, Qt::Key_Up, {5, 4}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select i with shift", true, false, false, shift, Qt::Key_I, {5, 1}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select down arrow", true, false, false, none, Qt::Key_Down, {5, 6}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select comma", true, false, false, none, Qt::Key_Comma, {5, 6}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select u", true, false, false, none, Qt::Key_U, {4, 4}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select o", true, false, false, none, Qt::Key_O, {6, 4}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select full stop", true, false, false, none, Qt::Key_Period, {6, 6}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select m", true, false, false, none, Qt::Key_M, {4, 6}, true, zero, false, "", "", win, true, 0, 0, 0);
    row("select u with shift", true, false, false, shift, Qt::Key_U, {1, 1}, true, zero, false, "", "", win, true, 0, 0, 0);
    // Adjust mode: the same keys nudge the selected point and upload at once.
    row("adjust left arrow", false, false, false, none, Qt::Key_Left, c55, false, {-1, 0}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust L with shift", false, false, false, shift, Qt::Key_L, c55, false, {4, 0}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust up arrow raises V", false, false, false, none, Qt::Key_Up, c55, false, {0, 1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust up arrow with shift", false, false, false, shift, Qt::Key_Up, c55, false, {0, 4}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust comma lowers V", false, false, false, none, Qt::Key_Comma, c55, false, {0, -1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust u", false, false, false, none, Qt::Key_U, c55, false, {-1, 1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust o", false, false, false, none, Qt::Key_O, c55, false, {1, 1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust full stop", false, false, false, none, Qt::Key_Period, c55, false, {1, -1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust m", false, false, false, none, Qt::Key_M, c55, false, {-1, -1}, false, kRedRefused, "", win, true, 0, 0, 0);
    row("adjust whole panel up", false, true, false, none, Qt::Key_Up, c55, false, {0, 1}, true, kRedRefused, "", win, true, 0, 0, 0);
    // Projector commands.
    row("minus: focus near", true, false, false, none, Qt::Key_Minus, c55, true, zero, false, "", "IN1N", win, true, 0, 0, 0);
    row("equals: focus far", true, false, false, none, Qt::Key_Equal, c55, true, zero, false, "", "IN1F", win, true, 0, 0, 0);
    row("grave accent: hide", true, false, false, none, Qt::Key_QuoteLeft, c55, true, zero, false, "", "RC731D", win, true, 0, 0, 0);
    row("escape: hide", false, false, false, none, Qt::Key_Escape, c55, false, zero, false, "", "RC731D", win, true, 0, 0, 0);
    // The mode keys.
    row("space leaves select", true, false, false, none, Qt::Key_Space, c55, false, zero, false, "", "", win, true, 0, 0, 0);
    row("space returns to select", false, false, false, none, Qt::Key_Space, c55, true, zero, false, "", "", win, true, 0, 0, 0);
    row("k with whole panel stays adjust", false, true, false, none, Qt::Key_K, c55, false, zero, false, "", "", win, true, 0, 0, 0);
    row("space with whole panel sets adjust", true, true, false, none, Qt::Key_Space, c55, false, zero, false, "", "", win, true, 0, 0, 0);
    row("slash swaps to blue", true, false, false, none, Qt::Key_Slash, c55, true, zero, false, "", "", win, true, 0, 0, 2);
    // Pattern keys.
    row("b: fractal web", true, false, false, none, Qt::Key_B, c55, true, zero, false, "", "", appGlobals::fractalWeb, true, 0, 0, 0);
    row("H: hatch", true, false, false, shift, Qt::Key_H, c55, true, zero, false, "", "", appGlobals::hatch, true, 0, 0, 0);
    row("g: shape grid", true, false, false, none, Qt::Key_G, c55, true, zero, false, "", "", appGlobals::shapeGrid, true, 0, 0, 0);
    row("d: dot focus", true, false, false, none, Qt::Key_D, c55, true, zero, false, "", "", appGlobals::dotFocus, true, 0, 0, 0);
    row("p: fine pixel grid", true, false, false, none, Qt::Key_P, c55, true, zero, false, "", "", appGlobals::finePixelGrid, true, 0, 0, 0);
    // Interpolation, boxes, marks.
    row("semicolon interpolates and uploads", true, false, true, none, Qt::Key_Semicolon, c55, true, {5, 0}, false, kRedRefused, "", win, true, 0, 2, 0);
    row("semicolon without marks beeps", true, false, false, none, Qt::Key_Semicolon, c55, true, zero, false, "", "", win, true, 1, 0, 0);
    row("w ticks whole panel", true, false, false, none, Qt::Key_W, c55, false, zero, false, "", "", win, true, 0, 0, 0);
    row("return marks the cursor", true, false, false, none, Qt::Key_Return, c55, true, zero, false, "", "", win, true, 0, 1, 0);
    row("enter marks the cursor", true, false, false, none, Qt::Key_Enter, c55, true, zero, false, "", "", win, true, 0, 1, 0);
    row("shift return: smart marks", true, false, false, shift, Qt::Key_Return, c55, true, zero, false, "", "", win, true, 0, 17, 0);
    row("apostrophe clears the oldest mark", true, false, true, none, Qt::Key_Apostrophe, c55, true, zero, false, "", "", win, true, 0, 1, 0);
    // Keys the map does not use: not handled, no repaint, no beep.
    row("delete", true, false, false, none, Qt::Key_Delete, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("digit", true, false, false, none, Qt::Key_1, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("less than", true, false, false, shift, Qt::Key_Less, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("greater than", true, false, false, shift, Qt::Key_Greater, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("x", true, false, false, none, Qt::Key_X, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("control j is no zone key", true, false, false, Qt::ControlModifier, Qt::Key_J, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    // Letters that the pattern window's menu uses with Shift are no keys of
    // this window either: they must not switch the pattern under the user.
    row("shift s", true, false, false, shift, Qt::Key_S, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("shift r", true, false, false, shift, Qt::Key_R, c55, true, zero, false, "", "", win, false, 0, 0, 0);
    row("shift alone", true, false, false, shift, Qt::Key_Shift, c55, true, zero, false, "", "", win, false, 0, 0, 0);
}

void TstProjectorWindow::keyMap()
{
    QFETCH(bool, selectMode);
    QFETCH(bool, whole);
    QFETCH(bool, interpolate);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QPoint, cursor);
    QFETCH(bool, mode);
    QFETCH(QPoint, hv);
    QFETCH(bool, allPoints);
    QFETCH(QString, upload);
    QFETCH(QByteArray, command);
    QFETCH(int, pattern);
    QFETCH(bool, handled);
    QFETCH(int, beeps);
    QFETCH(int, marks);
    QFETCH(int, colour);

    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    {
        const QSignalBlocker quiet(w()->checkMarkWholePanel);
        w()->checkMarkWholePanel->setChecked(whole);
    }
    w()->setArrowKeySelectZoneMode(selectMode);
    vornJVCcomms::makeBothZoneRecords();
    if (interpolate) {
        vornJVCcomms::ZoneAtXYtoggleMark(0, 5);
        vornJVCcomms::ZoneAtXYtoggleMark(10, 5);
        vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 10, 0, 10, 5);
    }
    QCOMPARE(w()->btnInterpolate->isEnabled(), interpolate);
    const int beepsBefore = m_beeps;
    QTest::qWait(20); // paints that activation asked for come first
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);

    QTest::keyClick(w()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // The repaint comes at once, before the next key.
    QCOMPARE(painted.count() > 0, handled);
    QCOMPARE(QPoint(w()->zoneCoordX, w()->zoneCoordY), cursor);
    QCOMPARE(w()->arrowKeySelectZoneMode(), mode);
    QCOMPARE(hvAt(vornJVCcomms::red, 5, 5), hv);
    QCOMPARE(hvAt(vornJVCcomms::red, 1, 9), allPoints ? hv : QPoint(0, 0));
    QCOMPARE(hvAt(vornJVCcomms::blue, 5, 5), QPoint(0, 0));
    if (upload.isEmpty())
        QVERIFY2(!logOf().contains(QStringLiteral("not safe to send")), qPrintable(logOf()));
    else
        QCOMPARE(logOf().count(upload), 1);
    QCOMPARE(int(appGlobals::winMain->currentPattern), pattern);
    QCOMPARE(m_beeps - beepsBefore, beeps);
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), marks);
    QCOMPARE(int(projectorwindow::colorActive()), colour);
    QCOMPARE(w()->radioBtnBlue->isChecked(), colour == 2);
    QVERIFY(w()->isVisible()); // the map never hides the window
    if (key == Qt::Key_W)
        QVERIFY(w()->checkMarkWholePanel->isChecked());
    if (!command.isEmpty()) {
        QVERIFY(waitForConnections(1));
        const FakeProjector::Record rec = m_fake->record();
        QCOMPARE(rec.commands.size(), 1);
        QCOMPARE(rec.commands.at(0).mid(3, command.size()), command);
    } else {
        QTest::qWait(20);
        QCOMPARE(m_fake->record().connections, 0);
    }
}

void TstProjectorWindow::keysFromFieldsNeverRunTheMap_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const char *control :
         {"textFieldJVCprojectorIP", "textFieldJVCprojectorPassword", "textFieldFilePrefix", "textFieldJVCprojectorName",
          "tShow", "projectorList"}) {
        for (auto [name, key] : {std::pair{"Return", int(Qt::Key_Return)}, std::pair{"Escape", int(Qt::Key_Escape)},
                                 std::pair{"Up", int(Qt::Key_Up)}, std::pair{"v", int(Qt::Key_V)}})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(control), QLatin1String(name))))
                << QString::fromLatin1(control) << key;
    }
}

void TstProjectorWindow::keysFromFieldsNeverRunTheMap()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    w()->DisclosureTriangle2->setValue(false); // all three bands
    QVERIFY(clickToType(w(), control));
    QTest::qWait(20);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    const int beepsBefore = m_beeps;
    QTest::keyClick(w()->windowHandle(), Qt::Key(key));
    QCOMPARE(painted.count(), 0);
    QCOMPARE(w()->zoneCoordY, 5);
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 0);
    QVERIFY(!w()->checkMarkShowValues->isChecked());
    QCOMPARE(m_beeps, beepsBefore);
    QTest::qWait(20);
    QCOMPARE(m_fake->record().connections, 0); // Escape sent no hide toggle
}

void TstProjectorWindow::typedKeysRouteToTheWindow()
{
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    // Typed letters run the map, they do not land in the log.
    typeKeys(w()->windowHandle(), QStringLiteral("ll"));
    QCOMPARE(w()->zoneCoordX, 7);
    QVERIFY(logOf().isEmpty());
    // Typed into a field, letters stay there.
    QTest::mouseClick(w()->textFieldFilePrefix, Qt::LeftButton);
    QTest::keyClick(w()->windowHandle(), Qt::Key_End);
    typeKeys(w()->windowHandle(), QStringLiteral("jl"));
    QCOMPARE(w()->textFieldFilePrefix->text(), QStringLiteral("NX9jl"));
    QCOMPARE(w()->zoneCoordX, 7);
    // Folding and unfolding keeps the field's focus where the user left it...
    activatePatternWindow();
    w()->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()->textFieldFilePrefix));
    // ...and a click on the surface gives the keys back to the map.
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 150));
    QTest::keyClick(w()->windowHandle(), Qt::Key_J);
    QCOMPARE(w()->zoneCoordX, 6);
    QCOMPARE(w()->textFieldFilePrefix->text(), QStringLiteral("NX9jl"));

    // Return and Escape in a field run nothing and leave the keys there
    // (fieldsKeepTheirKeys); a click on the surface gives them back.
    QTest::mouseClick(w()->textFieldJVCprojectorName, Qt::LeftButton);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()->textFieldJVCprojectorName));
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 0);
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 150));
    QTest::keyClick(w()->windowHandle(), Qt::Key_L);
    QTest::keyClick(w()->windowHandle(), Qt::Key_L);
    QCOMPARE(w()->zoneCoordX, 8);
    QCOMPARE(m_fake->record().connections, 0);

    // Control keys are no zone keys; Control+Q quits as everywhere.
    const int quits = App::instance()->quitRequestCount();
    QTest::keyClick(w()->windowHandle(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(w()->zoneCoordX, 8);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(App::instance()->quitRequestCount(), quits + 1);
}

void TstProjectorWindow::fieldsKeepTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const char *control : {"textFieldJVCprojectorName", "textFieldJVCprojectorIP", "textFieldJVCprojectorPassword",
                                "textFieldFilePrefix", "projectorList", "tShow"})
        for (auto [name, key] : {std::pair{"Return", int(Qt::Key_Return)}, std::pair{"Escape", int(Qt::Key_Escape)}})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(control), QLatin1String(name))))
                << QString::fromLatin1(control) << key;
}

// Return or Escape typed into a field, then "k", Up and "x.,;": in adjust
// mode, with trusted data and two marks, each of those keys would switch the
// mode, nudge a zone or interpolate, and upload (Escape would hide the
// projector's picture). In a field they are typing and nothing else: the
// field holds them, the focus and the cursor stay, the projector gets
// nothing. Mended: Return, and later Escape, handed the keys to the map, so
// the next letters meant for the field nudged zones and uploaded them. Tab
// past the last field is the way back (tabLeadsBackFromEveryField).
void TstProjectorWindow::fieldsKeepTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    const QByteArray red = vornJVCcomms::zoneRecord(vornJVCcomms::red).stringOfBlock();
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::red);
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::blue);
    const QByteArray blue = vornJVCcomms::zoneDataBLUE->stringOfBlock();
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    w()->DisclosureTriangle2->setValue(false); // all three bands
    w()->projectorList->AddRow({QStringLiteral("."), QStringLiteral("Lab"), QString(), QString(),
                                QStringLiteral("127.0.0.1"), QStringLiteral("LAB")});
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space); // adjust mode
    QVERIFY(!w()->arrowKeySelectZoneMode());
    vornJVCcomms::ZoneAtXYmark(2, 5);
    vornJVCcomms::ZoneAtXYmark(8, 5);
    QVERIFY(w()->btnInterpolate->isEnabled());

    // In the list, the name cell of the first row; Return moves the editing
    // down a row and Up back up, as the list does.
    QWidget *field = clickToType(w(), control);
    QVERIFY(field);
    auto *list = qobject_cast<cSearcherListbox *>(w()->findChild<QWidget *>(control));
    if (qobject_cast<QLineEdit *>(field) && !list)
        QTest::keyClick(w()->windowHandle(), Qt::Key_End);
    const auto text = [](QWidget *f) {
        if (auto *edit = qobject_cast<QLineEdit *>(f))
            return edit->text();
        if (auto *log = qobject_cast<QPlainTextEdit *>(f))
            return log->toPlainText();
        return QString();
    };
    const QString before = text(field);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    QTest::keyClick(w()->windowHandle(), Qt::Key(key));
    if (list) {
        QCOMPARE(list->editedRow(), key == Qt::Key_Return ? 1 : 0);
        QCOMPARE(list->editedColumn(), 1);
    }
    typeKeys(w()->windowHandle(), QStringLiteral("k"));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    if (list) {
        // (Up from the first row wraps to the last.)
        QCOMPARE(list->editedRow(), key == Qt::Key_Return ? 0 : list->ListCount() - 1);
        field = QApplication::focusWidget();
        QCOMPARE(field, list->cellEditor());
    }
    typeKeys(w()->windowHandle(), QStringLiteral("x.,;"));

    QCOMPARE(QApplication::focusWidget(), field);
    if (list) {
        QVERIFY2(text(field).endsWith(QStringLiteral("x.,;")), qPrintable(text(field)));
        QCOMPARE(list->editedColumn(), 1);
    } else if (qobject_cast<QLineEdit *>(field)) {
        QCOMPARE(text(field), before + QStringLiteral("kx.,;"));
        QCOMPARE(qobject_cast<QLineEdit *>(field)->cursorPosition(), text(field).size());
    } else {
        QVERIFY(text(field).contains(QStringLiteral("x.,;")));
    }
    QVERIFY(!w()->arrowKeySelectZoneMode());
    QCOMPARE(w()->zoneCoordX, 5);
    QCOMPARE(w()->zoneCoordY, 5);
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), red);
    QCOMPARE(vornJVCcomms::zoneDataBLUE->stringOfBlock(), blue);
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 2);
    QCOMPARE(painted.count(), 0);
    QCOMPARE(m_beeps, 0);
    QCOMPARE(m_sounds, 0);
    QTest::qWait(100);
    QCOMPARE(m_fake->record().connections, 0);
    QVERIFY(!logOf().contains(QStringLiteral("not safe to send")));
}

// ---- Tab, the way back, the menus ------------------------------------------------

namespace {

// Opens or closes the triangles for one, two or three bands.
void showBands(cWindJVCprojectorControl *w, int bands)
{
    w->DisclosureTriangle1->setValue(bands == 1);
    w->DisclosureTriangle2->setValue(bands != 3);
}

const QString kWindowName = QStringLiteral("cWindJVCprojectorControl");

QString focusName()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

} // namespace

void TstProjectorWindow::tabVisitsTheFieldsInSight_data()
{
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("left"); // the window's left on the 1920-wide screen
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("order"); // the fields Tab visits from the window's keys
    const QString log = QStringLiteral("tShow"), ip = QStringLiteral("textFieldJVCprojectorIP"),
                  password = QStringLiteral("textFieldJVCprojectorPassword"),
                  prefix = QStringLiteral("textFieldFilePrefix"), list = QStringLiteral("projectorList"),
                  name = QStringLiteral("textFieldJVCprojectorName");
    QTest::newRow("band 1: no field in sight") << 1 << 100 << 444 << QStringList();
    QTest::newRow("bands 1 and 2: the list is out of sight")
        << 2 << 100 << projectorwindow::kWidthBand2 << QStringList{log, ip, password, prefix, name};
    QTest::newRow("all three bands") << 3 << 100 << projectorwindow::kWidthBand3
                                     << QStringList{log, ip, password, prefix, list, name};
    // 1664 wide from x 1000: the screen ends at window column 920.
    QTest::newRow("all three bands, running off the screen")
        << 3 << 1000 << projectorwindow::kWidthBand3 << QStringList{password, name};
}

// Tab from the window's keys visits the fields in sight in their order, and
// past the last one gives the keys back to the window; Shift+Tab goes the
// other way. No tab is ever typed into the log, and "g" then switches the
// pattern. A field that goes out of sight as the window narrows hands the
// keys back. Mended: the first Tab put the keys into the log (out of sight
// at the narrow width), which took every later key, Tab included.
void TstProjectorWindow::tabVisitsTheFieldsInSight()
{
    QFETCH(int, bands);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(QStringList, order);
    showActive();
    showBands(w(), bands);
    w()->move(left, 100);
    QCOMPARE(w()->width(), width);
    QCOMPARE(focusName(), kWindowName);

    QStringList visited;
    for (int i = 0; i <= order.size(); ++i) {
        QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, order + QStringList{kWindowName});
    visited.clear();
    for (int i = 0; i <= order.size(); ++i) {
        QTest::keyClick(w()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << focusName();
    }
    QStringList back(order.rbegin(), order.rend());
    QCOMPARE(visited, back + QStringList{kWindowName});
    // Seven Tabs, as many as the keys may take: wherever they end, no tab
    // was typed anywhere.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
    QVERIFY(!logOf().contains(QLatin1Char('\t')));
    for (const QLineEdit *f : w()->findChildren<QLineEdit *>())
        QVERIFY2(!f->text().contains(QLatin1Char('\t')), qPrintable(f->objectName()));
    w()->setFocus();
    QTest::keyClick(w()->windowHandle(), Qt::Key_G);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::shapeGrid));

    // Narrowed to band 1 while a field holds the keys: the window has them.
    if (!order.isEmpty()) {
        QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(focusName(), order.first());
        showBands(w(), 1);
        QCOMPARE(focusName(), kWindowName);
        QTest::keyClick(w()->windowHandle(), Qt::Key_H);
        QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::hatch));
    }
}

void TstProjectorWindow::tabLeadsBackFromEveryField_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("field");
    const QStringList order{QStringLiteral("tShow"),
                            QStringLiteral("textFieldJVCprojectorIP"),
                            QStringLiteral("textFieldJVCprojectorPassword"),
                            QStringLiteral("textFieldFilePrefix"),
                            QStringLiteral("projectorList"),
                            QStringLiteral("textFieldJVCprojectorName")};
    for (int i = 0; i < order.size(); ++i)
        QTest::newRow(qPrintable(order.at(i))) << i + 1 << order.at(i);
}

// At full width, from each field reached by Tab: Escape leaves the keys in
// the field and sends nothing; Tabs past the last field give them back to
// the window's map ("g" switches the pattern), and so do Shift+Tabs before
// the first.
void TstProjectorWindow::tabLeadsBackFromEveryField()
{
    QFETCH(int, tabs);
    QFETCH(QString, field);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    showBands(w(), 3);
    const auto tab = [this](int n, bool back) {
        for (int i = 0; i < n; ++i)
            QTest::keyClick(w()->windowHandle(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    tab(tabs, false);
    QCOMPARE(focusName(), field);
    QTest::qWait(20);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(focusName(), field);
    tab(7 - tabs, false);
    QCOMPARE(focusName(), kWindowName);
    QCOMPARE(painted.count(), 0);
    QTest::keyClick(w()->windowHandle(), Qt::Key_G);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::shapeGrid));
    tab(tabs, false);
    QCOMPARE(focusName(), field);
    tab(tabs, true);
    QCOMPARE(focusName(), kWindowName);
    QTest::keyClick(w()->windowHandle(), Qt::Key_H);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::hatch));
    QTest::qWait(50);
    QCOMPARE(m_fake->record().connections, 0);
    QCOMPARE(m_beeps, 0);
}

void TstProjectorWindow::tabFromTheListsLastCell_data()
{
    QTest::addColumn<bool>("nameInUse");
    QTest::addColumn<QString>("next"); // where the keys go
    QTest::newRow("on to the name field") << true << QStringLiteral("textFieldJVCprojectorName");
    QTest::newRow("no field after the list: the window") << false << kWindowName;
}

// Tab in the last cell of a list edit ends the edit with what was typed
// kept and goes on to the next field in the focus order, or, with none,
// gives the keys back to the window. Mended: the keys went to the window
// past the name field, so letters meant for it nudged zones.
void TstProjectorWindow::tabFromTheListsLastCell()
{
    QFETCH(bool, nameInUse);
    QFETCH(QString, next);
    showActive();
    showBands(w(), 3);
    w()->textFieldJVCprojectorName->setEnabled(nameInUse);
    cSearcherListbox *list = w()->projectorList;
    list->AddRow({QStringLiteral("."), QStringLiteral("Lab"), QString(), QString(), QStringLiteral("127.0.0.1"),
                  QStringLiteral("LAB")});
    const int last = list->ColumnCount() - 1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, last)).center());
    QVERIFY(list->cellEditor());
    QCOMPARE(list->editedColumn(), last);
    typeKeys(w()->windowHandle(), QStringLiteral("ab"));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    QVERIFY(!list->cellEditor());
    QVERIFY2(list->Cell(0, last).endsWith(QStringLiteral("ab")), qPrintable(list->Cell(0, last)));
    QTest::keyClick(w()->windowHandle(), Qt::Key_G);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(nameInUse ? appGlobals::field : appGlobals::shapeGrid));
    QCOMPARE(w()->zoneCoordX, 5);
    w()->textFieldJVCprojectorName->setEnabled(true);
}

void TstProjectorWindow::listKeysStayInTheList_data()
{
    QTest::addColumn<int>("column"); // the text cell edited, in the second (last) row
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("edited"); // (column, row) edited after the key; (-1, -1): a field has the keys
    QTest::addColumn<QString>("field"); // that field
    const QString name = QStringLiteral("textFieldJVCprojectorName"), prefix = QStringLiteral("textFieldFilePrefix");
    const QList<std::pair<const char *, int>> cells{
        {"Projector Name", 1}, {"Password", 2}, {"IP", 4}, {"ZoneFile Prefix", 5}};
    const QList<int> texts{1, 2, 4, 5};
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const auto [heading, c] = cells.at(i);
        const auto row = [&](const char *key, int k, QPoint edited, const QString &field = QString()) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(heading), QLatin1String(key))))
                << c << k << edited << field;
        };
        // Tab walks the text cells (over SHA) and from the last goes on to
        // the name field; Shift+Tab walks back, and from the first goes to
        // the field before the list. Neither ever opens Select or SHA.
        if (i + 1 < texts.size())
            row("Tab", Qt::Key_Tab, QPoint(texts.at(i + 1), 1));
        else
            row("Tab", Qt::Key_Tab, QPoint(-1, -1), name);
        if (i > 0)
            row("Shift+Tab", Qt::Key_Backtab, QPoint(texts.at(i - 1), 1));
        else
            row("Shift+Tab", Qt::Key_Backtab, QPoint(-1, -1), prefix);
        row("Escape", Qt::Key_Escape, QPoint(c, 1));
        // On the last row Return and Down add a row and open its name cell.
        row("Return", Qt::Key_Return, QPoint(1, 2));
        row("Down", Qt::Key_Down, QPoint(1, 2));
        row("Up", Qt::Key_Up, QPoint(c, 0));
    }
}

// The projectors list edited from the keyboard, with trusted zones, two
// marks, adjust mode and the fake projector: a text cell of the second
// projector's row opened, "x" typed, then the key, then "k", Up and "`" (on
// the map: leave adjust mode, nudge and upload, hide the picture). Nothing
// reaches the projector, the zones, the chosen row, the fields and the
// title stay, the settings are not written, what was typed stays in its
// cell, and the keys stay in a cell of the list (or, for Tab from the last
// cell, in the name field; for Shift+Tab from the first, in the field
// before the list). Mended: Tab onto the SHA cell gave the keys to the map,
// Shift+Tab moved forward and from a row's first or last cell chose that
// row, and a row added from the keyboard opened its Select cell.
void TstProjectorWindow::listKeysStayInTheList()
{
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(QPoint, edited);
    QFETCH(QString, field);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    vornJVCcomms::projectorPassword = QStringLiteral("amber");
    const QByteArray red = vornJVCcomms::zoneRecord(vornJVCcomms::red).stringOfBlock();
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::red);
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::blue);
    const QByteArray blue = vornJVCcomms::zoneDataBLUE->stringOfBlock();
    showActive();
    showBands(w(), 3);
    cSearcherListbox *list = w()->projectorList;
    list->DeleteAllRows();
    list->AddRow({QStringLiteral(">"), QStringLiteral("Hall A"), QStringLiteral("amber"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLA")});
    list->AddRow({QStringLiteral("."), QStringLiteral("Hall B"), QStringLiteral("basalt"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLB")});
    w()->textFieldJVCprojectorName->setText(QStringLiteral("Hall A"));
    w()->textFieldJVCprojectorPassword->setText(QStringLiteral("amber"));
    w()->textFieldJVCprojectorIP->setText(QStringLiteral("127.0.0.1"));
    w()->textFieldFilePrefix->setText(QStringLiteral("HALLA"));
    w()->setWindowTitle(w()->activeTitle());
    const QString title = w()->windowTitle();
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space); // adjust mode
    QVERIFY(!w()->arrowKeySelectZoneMode());
    vornJVCcomms::ZoneAtXYmark(2, 5);
    vornJVCcomms::ZoneAtXYmark(8, 5);
    QVERIFY(vornJVCcomms::zoneDataRED->safeToSend()); // trusted
    const QString settings = prefs::settingsFilePath();
    QFile::remove(settings);

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualRect(list->model()->index(1, column)).center());
    QCOMPARE(list->editedRow(), 1);
    QCOMPARE(list->editedColumn(), column);
    typeKeys(w()->windowHandle(), QStringLiteral("x"));
    const QString typed = qobject_cast<QLineEdit *>(list->cellEditor())->text();
    QVERIFY(typed.endsWith(QLatin1Char('x')));
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    QTest::keyClick(w()->windowHandle(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QPoint(list->editedColumn(), list->editedRow()), edited);
    if (field.isEmpty())
        QCOMPARE(QApplication::focusWidget(), list->cellEditor());
    else
        QCOMPARE(focusName(), field);
    if (edited != QPoint(column, 1)) // the edit ended with what was typed kept
        QCOMPARE(list->Cell(1, column), typed);
    if (edited.y() == 2) { // a new row: its marker set, its name cell open
        QCOMPARE(list->ListCount(), 3);
        QCOMPARE(list->Cell(2, 0), QStringLiteral("."));
    }
    QWidget *typing = QApplication::focusWidget();

    typeKeys(w()->windowHandle(), QStringLiteral("k"));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    typeKeys(w()->windowHandle(), QStringLiteral("`"));

    if (field.isEmpty()) {
        QVERIFY(list->cellEditor());
        QCOMPARE(QApplication::focusWidget(), list->cellEditor());
        QCOMPARE(list->editedColumn(), edited.x());
        QVERIFY(list->keysOpen(list->editedColumn()));
        const QString text = qobject_cast<QLineEdit *>(list->cellEditor())->text();
        QVERIFY2(text.endsWith(QLatin1Char('`')), qPrintable(text));
    } else {
        QCOMPARE(QApplication::focusWidget(), typing);
        QVERIFY2(qobject_cast<QLineEdit *>(typing)->text().endsWith(QStringLiteral("k`")),
                 qPrintable(qobject_cast<QLineEdit *>(typing)->text()));
    }
    QCOMPARE(list->Cell(0, 0), QStringLiteral(">"));
    QCOMPARE(list->Cell(1, 0), QStringLiteral("."));
    QCOMPARE(w()->windowTitle(), title);
    QCOMPARE(w()->textFieldJVCprojectorPassword->text(), QStringLiteral("amber"));
    QCOMPARE(w()->textFieldJVCprojectorIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("amber"));
    QVERIFY(!w()->arrowKeySelectZoneMode());
    QCOMPARE(QPoint(w()->zoneCoordX, w()->zoneCoordY), QPoint(5, 5));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), red);
    QCOMPARE(vornJVCcomms::zoneDataBLUE->stringOfBlock(), blue);
    QVERIFY(vornJVCcomms::zoneDataRED->safeToSend());
    QVERIFY(vornJVCcomms::zoneDataBLUE->safeToSend());
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 2);
    QCOMPARE(painted.count(), 0);
    QCOMPARE(m_beeps, 0);
    QTest::qWait(100);
    QCOMPARE(m_fake->record().connections, 0);
    QVERIFY(!QFile::exists(settings));
    QVERIFY(!logOf().contains(QStringLiteral("zone data")));
}

// A click on the Select cell of an empty row chooses nothing (there is no
// projector in it): the row keeps its marker and the editing moves on to
// its name cell, so that what is typed next never lands in the marker.
void TstProjectorWindow::emptyRowsMarkerTakesNoTyping()
{
    showActive();
    showBands(w(), 3);
    cSearcherListbox *list = w()->projectorList;
    list->DeleteAllRows();
    list->AddRow({QStringLiteral(">"), QStringLiteral("Hall A"), QStringLiteral("amber"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLA")});
    list->AddRow({QString(), QString(), QString(), QString(), QString(), QString()});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(QPoint(list->editedColumn(), list->editedRow()), QPoint(1, 1));
    QCOMPARE(list->Cell(1, 0), QStringLiteral("."));
    typeKeys(w()->windowHandle(), QStringLiteral("kx"));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(list->Cell(1, 1), QStringLiteral("kx"));
    QCOMPARE(list->Cell(1, 0), QStringLiteral("."));
    QCOMPARE(list->Cell(0, 0), QStringLiteral(">"));
    QCOMPARE(w()->zoneCoordX, 5);
    QVERIFY(w()->arrowKeySelectZoneMode());
}

// Space while the list itself holds the keys, its current cell a SHA check
// box, leaves the mark as it is: SHA is ticked only by a click.
void TstProjectorWindow::listSpaceLeavesTheShaMark()
{
    showActive();
    showBands(w(), 3);
    cSearcherListbox *list = w()->projectorList;
    list->DeleteAllRows();
    list->AddRow({QStringLiteral(">"), QStringLiteral("Hall A"), QStringLiteral("amber"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLA")});
    list->setCellType(0, 3, cSearcherListbox::TypeCheckbox);
    list->setCellCheck(0, 3, false);
    list->setCurrentCell(0, 3);
    for (int i = 0; i < 5; ++i) // log, address, password, prefix, the list
        QTest::keyClick(w()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("projectorList"));
    list->setCurrentCell(0, 3);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space);
    QVERIFY(!list->CellCheck(0, 3));
    QCOMPARE(focusName(), QStringLiteral("projectorList"));
    QVERIFY(w()->arrowKeySelectZoneMode());
}

void TstProjectorWindow::menusFromTheControlWindow_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("menu"); // the menu that opens, or empty
    for (bool full : {true, false}) {
        const char *mode = full ? "full screen" : "windowed";
        QTest::newRow(qPrintable(QStringLiteral("%1: Alt+F").arg(QLatin1String(mode))))
            << full << QStringLiteral("alt+f") << QStringLiteral("FileMenu");
        QTest::newRow(qPrintable(QStringLiteral("%1: Alt+E").arg(QLatin1String(mode))))
            << full << QStringLiteral("alt+e") << QStringLiteral("EditMenu");
        QTest::newRow(qPrintable(QStringLiteral("%1: F10").arg(QLatin1String(mode))))
            << full << QStringLiteral("f10") << QStringLiteral("FileMenu");
        QTest::newRow(qPrintable(QStringLiteral("%1: Alt tapped").arg(QLatin1String(mode))))
            << full << QStringLiteral("alt") << QStringLiteral("FileMenu");
        QTest::newRow(qPrintable(QStringLiteral("%1: Alt+G is no zone key").arg(QLatin1String(mode))))
            << full << QStringLiteral("alt+g") << QString();
    }
}

// From the control window, Alt with a menu's letter, F10 and a tapped Alt
// open the pattern window's menus, in full screen on the bar that shows over
// the pattern for them; the control window stays unfolded with the keys once
// the menu has closed. Mended: none of them opened anything.
void TstProjectorWindow::menusFromTheControlWindow()
{
    QFETCH(bool, fullScreen);
    QFETCH(QString, way);
    QFETCH(QString, menu);
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(fullScreen);
    showActive();
    QWindow *keys = w()->windowHandle();
    // The pointer away from the top edge, where the bar would stay for it.
    QCursor::setPos(pattern->geometry().center());
    if (way == QLatin1String("alt+f")) {
        QTest::keyClick(keys, Qt::Key_F, Qt::AltModifier);
    } else if (way == QLatin1String("alt+e")) {
        QTest::keyClick(keys, Qt::Key_E, Qt::AltModifier);
    } else if (way == QLatin1String("alt+g")) {
        QTest::keyPress(keys, Qt::Key_Alt);
        QTest::keyClick(keys, Qt::Key_G, Qt::AltModifier);
        QTest::keyRelease(keys, Qt::Key_Alt, Qt::AltModifier);
    } else if (way == QLatin1String("f10")) {
        QTest::keyClick(keys, Qt::Key_F10);
    } else {
        QTest::keyPress(keys, Qt::Key_Alt);
        QTest::qWait(50);
        QTest::keyRelease(keys, Qt::Key_Alt, Qt::AltModifier);
    }
    QMenu *open = menu.isEmpty() ? nullptr : MainMenuBar::instance()->Child(menu)->menu();
    if (open) {
        QTRY_VERIFY(open->isVisible());
        QCOMPARE(pattern->menuBarReveal()->isShown(), fullScreen);
        QVERIFY(!w()->isFolded());
        open->hide();
    } else {
        QTest::qWait(50);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w()->zoneCoordX, 5);
    }
    QCOMPARE(int(pattern->currentPattern), int(appGlobals::field));
    QTRY_VERIFY(!pattern->menuBarReveal()->isShown());
    QCOMPARE(pattern->FullScreen(), fullScreen);
    // (The offscreen platform leaves its focus window on the closed menu.)
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QVERIFY(!w()->isFolded());
    QTest::keyClick(keys, Qt::Key_G);
    QCOMPARE(int(pattern->currentPattern), int(appGlobals::shapeGrid));
    pattern->setFullScreenState(false);
}

void TstProjectorWindow::tappedAlt_data()
{
    QTest::addColumn<QString>("field"); // where the keys are: empty for the window itself
    QTest::addColumn<QString>("between"); // what happens while Alt is held
    QTest::addColumn<bool>("opens");
    QTest::newRow("window") << QString() << QString() << true;
    for (const char *field : {"textFieldJVCprojectorName", "textFieldJVCprojectorIP", "textFieldJVCprojectorPassword",
                              "textFieldFilePrefix", "tShow", "projectorList"})
        QTest::newRow(field) << QString::fromLatin1(field) << QString() << true;
    for (const char *held : {"shift", "ctrl", "meta"}) {
        QTest::newRow(qPrintable(QStringLiteral("window, %1 held").arg(QLatin1String(held))))
            << QString() << QString::fromLatin1(held) << false;
        QTest::newRow(qPrintable(QStringLiteral("name field, %1 held").arg(QLatin1String(held))))
            << QStringLiteral("textFieldJVCprojectorName") << QString::fromLatin1(held) << false;
    }
    QTest::newRow("a click with Alt held") << QString() << QStringLiteral("click") << false;
    QTest::newRow("a click into a field with Alt held")
        << QStringLiteral("textFieldJVCprojectorName") << QStringLiteral("click field") << false;
    QTest::newRow("the window moved (Alt+drag)") << QString() << QStringLiteral("move") << false;
    QTest::newRow("the window deactivated and back") << QString() << QStringLiteral("deactivate") << false;
    QTest::newRow("the program in the background and back") << QString() << QStringLiteral("background") << false;
}

// Alt pressed and let go in the control window with nothing between opens
// the File menu, from the window, every field and the list's cell editor
// alike (so Escape closes that menu and never leaves a field by surprise).
// Alt held with Shift, Control or Meta is a combination, and Alt held for a
// click, a move of the window by the window manager's Alt+drag or while the
// keys were elsewhere is no tap: nothing opens. Mended: from a field nothing
// opened, and an Alt+drag of the window opened File when Alt was let go.
void TstProjectorWindow::tappedAlt()
{
    QFETCH(QString, field);
    QFETCH(QString, between);
    QFETCH(bool, opens);
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(false);
    showActive();
    showBands(w(), 3);
    QCursor::setPos(pattern->geometry().center());
    if (field == QLatin1String("projectorList"))
        w()->projectorList->AddRow({QStringLiteral("."), QStringLiteral("Lab"), QString(), QString(),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("LAB")});
    QWidget *typing = field.isEmpty() ? w() : clickToType(w(), field);
    QVERIFY(typing);
    QCOMPARE(QApplication::focusWidget(), typing);
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (between == QLatin1String("shift"))
        held = Qt::ShiftModifier;
    else if (between == QLatin1String("ctrl"))
        held = Qt::ControlModifier;
    else if (between == QLatin1String("meta"))
        held = Qt::MetaModifier;
    QWindow *keys = w()->windowHandle();
    QTest::keyPress(keys, Qt::Key_Alt, held);
    if (between == QLatin1String("click")) {
        QTest::mouseClick(w(), Qt::LeftButton, Qt::AltModifier, QPoint(440, 150));
    } else if (between == QLatin1String("click field")) {
        QTest::mouseClick(typing, Qt::LeftButton, Qt::AltModifier);
    } else if (between == QLatin1String("move")) {
        w()->move(w()->pos() + QPoint(30, 20));
    } else if (between == QLatin1String("deactivate")) {
        QEvent out(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w(), &out);
        QEvent in(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w(), &in);
    } else if (between == QLatin1String("background")) {
        QApplicationStateChangeEvent out(Qt::ApplicationInactive);
        QCoreApplication::sendEvent(qApp, &out);
        QApplicationStateChangeEvent in(Qt::ApplicationActive);
        QCoreApplication::sendEvent(qApp, &in);
    }
    QTest::qWait(20);
    QTest::keyRelease(keys, Qt::Key_Alt, held | Qt::AltModifier);
    QMenu *file = MainMenuBar::instance()->Child(QStringLiteral("FileMenu"))->menu();
    if (opens) {
        QTRY_VERIFY(file->isVisible());
        // Closed, the keys are where they were.
        file->hide();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w()));
        QCOMPARE(QApplication::focusWidget(), typing);
    } else {
        QTest::qWait(50);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!file->isVisible());
    }
    QCOMPARE(int(pattern->currentPattern), int(appGlobals::field));
}

namespace {

// One key as the key help names it.
struct HelpKey
{
    QString name; // for the row's tag
    int key;      // Qt::Key
    int modifiers;
};

// The keys a line of the key help names ("< or left arrow - previous
// pattern", "`1234567890 - window patterns ..."), with the Shift variant
// where the line promises one.
QList<HelpKey> keysOfHelpLine(const QString &line, QString *description)
{
    const int dash = line.indexOf(QLatin1String(" - "));
    const QString front = dash >= 0 ? line.left(dash) : line.section(QLatin1Char(' '), 0, 0);
    *description = dash >= 0 ? line.mid(dash + 3) : line.section(QLatin1Char(' '), 1);
    QList<HelpKey> keys;
    for (const QString &part : front.split(QLatin1String(" or "))) {
        if (part == QLatin1String("left arrow"))
            keys << HelpKey{part, Qt::Key_Left, Qt::NoModifier};
        else if (part == QLatin1String("right arrow"))
            keys << HelpKey{part, Qt::Key_Right, Qt::NoModifier};
        else if (part == QLatin1String("Esc"))
            keys << HelpKey{part, Qt::Key_Escape, Qt::NoModifier};
        else if (part == QLatin1String("up down arrow"))
            keys << HelpKey{QStringLiteral("up arrow"), Qt::Key_Up, Qt::NoModifier}
                 << HelpKey{QStringLiteral("down arrow"), Qt::Key_Down, Qt::NoModifier};
        else
            for (const QChar c : part)
                keys << HelpKey{QString(c), QKeySequence(QString(c))[0].key(), Qt::NoModifier};
    }
    if (description->contains(QLatin1String("+Shift")))
        for (const HelpKey &k : QList<HelpKey>(keys))
            keys << HelpKey{QStringLiteral("Shift+") + k.name, k.key, Qt::ShiftModifier};
    return keys;
}

// What the control window's own map does with a key; "nowhere" for one it
// leaves alone.
QString controlRoute(int key)
{
    switch (key) {
    case Qt::Key_G: return QStringLiteral("pattern 12");
    case Qt::Key_H: return QStringLiteral("pattern 11");
    case Qt::Key_B: return QStringLiteral("pattern 17");
    case Qt::Key_D: return QStringLiteral("pattern 13");
    case Qt::Key_P: return QStringLiteral("pattern 14");
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_O:
        return QStringLiteral("zone cursor");
    case Qt::Key_Escape: case Qt::Key_QuoteLeft: return QStringLiteral("projector hide");
    case Qt::Key_Slash: return QStringLiteral("panel colour");
    case Qt::Key_W: return QStringLiteral("whole panel");
    case Qt::Key_V: return QStringLiteral("values");
    default: return QStringLiteral("nowhere");
    }
}

} // namespace

void TstProjectorWindow::keyHelpRoutes_data()
{
    QTest::addColumn<QString>("window"); // pattern, about, control
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("route");
    // Where the pattern window sends each line's keys, from the grey field
    // (pattern 10, whose own handler takes the up and down arrows), by what
    // the line says. The indented lines are the measuring tool's own keys.
    const QHash<QString, QString> promised{
        {QStringLiteral("help"), QStringLiteral("about")},
        {QStringLiteral("previous pattern"), QStringLiteral("pattern 9")},
        {QStringLiteral("next pattern"), QStringLiteral("pattern 11")},
        {QStringLiteral("toggle full screen"), QStringLiteral("full screen")},
        {QStringLiteral("set color for steps, ramps, fields, hatch,fractals"), QStringLiteral("pattern 10")},
        {QStringLiteral("window patterns from 0 to 100%"), QStringLiteral("pattern 0")},
        {QStringLiteral("verify shadows pict"), QStringLiteral("pattern 1")},
        {QStringLiteral("steps, ramps "), QStringLiteral("pattern 2")},
        {QStringLiteral("color bars, color decoder"), QStringLiteral("pattern 7")},
        {QStringLiteral("hatch"), QStringLiteral("pattern 11")},
        {QStringLiteral("dots focus"), QStringLiteral("pattern 13")},
        {QStringLiteral("quick brown fox"), QStringLiteral("pattern 15")},
        {QStringLiteral("fractal tree"), QStringLiteral("pattern 16")},
        {QStringLiteral("fractal web"), QStringLiteral("pattern 17")},
        {QStringLiteral("full field"), QStringLiteral("pattern 10")},
        {QStringLiteral("sharpness (+Shift for Hi-DPI)"), QStringLiteral("pattern 18|19")},
        {QStringLiteral("resolution (+Shift for Hi-DPI)"), QStringLiteral("pattern 20|21")},
        {QStringLiteral("streak test, on/off checkboard"), QStringLiteral("pattern 25")},
        {QStringLiteral("ADL Gray Donut, White Ring, Gray Window"), QStringLiteral("pattern 27")},
        {QStringLiteral("picture ADL% tool"), QStringLiteral("pattern 34")},
        {QStringLiteral("measure current pattern ADL"), QStringLiteral("pattern 34")},
    };
    int lines = 0;
    for (const QString &line : cwindAbout::keyHelpText().split(QChar(13))) {
        if (line.isEmpty() || line.at(0).isSpace() || line == QLatin1String("Keyboard functions")
            || line.startsWith(QLatin1String("Pixel Clean LCD")))
            continue;
        QString description;
        const QList<HelpKey> keys = keysOfHelpLine(line, &description);
        QVERIFY2(promised.contains(description), qPrintable(QStringLiteral("no route for \"%1\"").arg(line)));
        ++lines;
        for (const HelpKey &k : keys) {
            QString route = promised.value(description);
            if (route.contains(QLatin1Char('|')))
                route = QStringLiteral("pattern ") + route.section(QLatin1Char('|'), k.modifiers ? 1 : 0, k.modifiers ? 1 : 0).section(QLatin1Char(' '), -1);
            QTest::newRow(qPrintable(QStringLiteral("pattern window: %1").arg(k.name))) << QStringLiteral("pattern") << k.key << k.modifiers << route;
            // The key help hides on a key and hands it on; "?" shows it again.
            QTest::newRow(qPrintable(QStringLiteral("key help: %1").arg(k.name))) << QStringLiteral("about") << k.key << k.modifiers << route;
            QTest::newRow(qPrintable(QStringLiteral("control window: %1").arg(k.name)))
                << QStringLiteral("control") << k.key << k.modifiers << (k.modifiers ? QStringLiteral("nowhere") : controlRoute(k.key));
        }
    }
    QCOMPARE(lines, 21);
}

// Each key the key help lists, typed into the pattern window, the key help
// itself and the control window holding the keys, goes where the help says
// (the control window: its own map, or nowhere). Mended: "<" and ">" beeped
// in the pattern window although the help promises them.
void TstProjectorWindow::keyHelpRoutes()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, route);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    cWindMain *pattern = appGlobals::winMain;
    cwindAbout *about = appGlobals::winAbout;
    pattern->setFullScreenState(false);
    QWindow *into = nullptr;
    if (window == QLatin1String("control")) {
        showActive();
        into = w()->windowHandle();
    } else {
        activatePatternWindow();
        into = pattern->windowHandle();
        if (window == QLatin1String("about")) {
            App::instance()->showAboutWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), about->windowHandle());
            into = about->windowHandle();
        }
    }
    const int beeps = m_beeps;
    QTest::keyClick(into, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (route == QLatin1String("about")) {
        QTRY_VERIFY(about->isVisible() && !about->isGoing());
        about->hide();
    } else if (window == QLatin1String("about")) {
        QTRY_VERIFY(!about->isVisible());
    }
    QCOMPARE(m_beeps, beeps);
    QCOMPARE(pattern->FullScreen(), route == QLatin1String("full screen"));
    const int expected = route.startsWith(QLatin1String("pattern ")) ? route.mid(8).toInt() : int(appGlobals::field);
    QCOMPARE(int(pattern->currentPattern), expected);
    QCOMPARE(w()->zoneCoordX != 5 || w()->zoneCoordY != 5, route == QLatin1String("zone cursor"));
    QCOMPARE(w()->radioBtnBlue->isChecked(), route == QLatin1String("panel colour"));
    QCOMPARE(w()->checkMarkWholePanel->isChecked(), route == QLatin1String("whole panel"));
    QCOMPARE(w()->checkMarkShowValues->isChecked(), route == QLatin1String("values"));
    if (route == QLatin1String("projector hide")) {
        QVERIFY(waitForConnections(1));
    } else {
        QTest::qWait(20);
        QCOMPARE(m_fake->record().connections, 0);
    }
    pattern->setFullScreenState(false);
}
