// The key map as one table, with the keys sent to the window's QWindow the
// way the platform delivers them, and the route typed keys take.

#include "projectorwindow_tests.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "controls/csearcherlistbox.h"
#include "patternwindow/cwindmain.h"
#include "projector/window/windowcontrols.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/zoneedits.h"

#include <QCheckBox>
#include <QLineEdit>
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
    for (const char *control : {"textFieldJVCprojectorName", "textFieldJVCprojectorIP", "textFieldJVCprojectorPassword",
                                "textFieldFilePrefix", "projectorList", "tShow"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

// Return and Escape typed into a field, then "x.,;": in adjust mode, with
// trusted data and two marks, each of those letters would nudge a zone or
// interpolate, and upload. In a field they are typing and nothing else: the
// field holds them, the focus and the cursor stay, the projector gets nothing.
// Mended: Return or Escape handed the keys to the map, so the next letters
// meant for the field nudged zones and uploaded them.
void TstProjectorWindow::fieldsKeepTheirKeys()
{
    QFETCH(QString, control);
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
    // down a row, as the list does.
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
    QTest::keyClick(w()->windowHandle(), Qt::Key_Return);
    if (list) {
        QCOMPARE(list->editedRow(), 1);
        QCOMPARE(list->editedColumn(), 1);
        field = QApplication::focusWidget();
    }
    QTest::keyClick(w()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), field);
    typeKeys(w()->windowHandle(), QStringLiteral("x.,;"));

    QCOMPARE(QApplication::focusWidget(), field);
    if (list) {
        QVERIFY2(text(field).endsWith(QStringLiteral("x.,;")), qPrintable(text(field)));
        QCOMPARE(list->editedRow(), 1);
    } else if (qobject_cast<QLineEdit *>(field)) {
        QCOMPARE(text(field), before + QStringLiteral("x.,;"));
        QCOMPARE(qobject_cast<QLineEdit *>(field)->cursorPosition(), text(field).size());
    } else {
        QVERIFY(text(field).contains(QStringLiteral("x.,;")));
    }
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
