// The zone cursor, nudges of one point or the whole panel, the panel colour,
// marks, interpolation, zeroing and vouching, driven by clicks.

#include "projectorwindow_tests.h"

#include "globals/appglobals.h"
#include "globals/resources.h"
#include "controls/iconbuttonforplom.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "projector/window/windowcontrols.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/zoneedits.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fetches both offsets of one point and answers only H; the locals start at zero so the answer is
// defined even if the retrieve leaves them untouched.
qint8 pointH(int c, int x, int y)
{
    qint8 h = 0, v = 0;
    vornJVCcomms::ZoneDataHVatZoneXYretrieve(c, h, v, x, y);
    return h;
}

// The V twin of pointH, with the same call and the same zero starts.
qint8 pointV(int c, int x, int y)
{
    qint8 h = 0, v = 0;
    vornJVCcomms::ZoneDataHVatZoneXYretrieve(c, h, v, x, y);
    return v;
}

// Presses the left button at the widget's centre, so the click lands on the button whatever its
// size, with any modifiers held (the tests use Shift for the larger steps).
void click(QWidget *button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(button, Qt::LeftButton, modifiers, QPoint(button->width() / 2, button->height() / 2));
}

} // namespace

// Each row clicks one select pad from a cursor position and names where the cursor must land.
// Shift moves four points, and a move past an edge lands on the opposite edge rather than wrapping
// by remainder: from 6, right by 4 gives 10; from 7 or 9 it would pass 10 and gives 0, not 11 % 11
// = 0 or 13 % 11 = 2; from 2, left by 4 gives 10, not -2 + 11 = 9.
void TstProjectorWindow::selectWraps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right from 10 jumps to 0") << "Right" << false << QPoint(10, 5) << QPoint(0, 5);
    QTest::newRow("left from 0 jumps to 10") << "Left" << false << QPoint(0, 5) << QPoint(10, 5);
    QTest::newRow("shift right from 7 gives 0, not 0 by remainder") << "Right" << true << QPoint(7, 5) << QPoint(0, 5);
    QTest::newRow("shift right from 6 gives 10") << "Right" << true << QPoint(6, 5) << QPoint(10, 5);
    QTest::newRow("shift right from 9 gives 0, not 2") << "Right" << true << QPoint(9, 5) << QPoint(0, 5);
    QTest::newRow("shift left from 2 gives 10, not 9") << "Left" << true << QPoint(2, 5) << QPoint(10, 5);
    // Up lowers Y: from row 3, 3 - 4 = -1 passes the edge and lands on 10, while from row 4 it
    // reaches 0 exactly.
    QTest::newRow("shift up from row 3 gives 10") << "Up" << true << QPoint(5, 3) << QPoint(5, 10);
    QTest::newRow("shift up from row 4 gives 0") << "Up" << true << QPoint(5, 4) << QPoint(5, 0);
    QTest::newRow("down from 10 jumps to 0") << "Down" << false << QPoint(5, 10) << QPoint(5, 0);
    // The corner pad moves both ways at once: at (10, 0) right passes 10 and gives X 0, up passes
    // 0 and gives Y 10.
    QTest::newRow("up-right at (10, 0): horizontal first") << "RightUp" << false << QPoint(10, 0) << QPoint(0, 10);
    // From (1, 8) with Shift, X 1 - 4 = -3 lands on 10 and Y 8 + 4 = 12 lands on 0.
    QTest::newRow("left-down with shift") << "LeftDown" << true << QPoint(1, 8) << QPoint(10, 0);
}

void TstProjectorWindow::selectWraps()
{
    QFETCH(QString, button);
    QFETCH(bool, shift);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    showActive();
    w()->zoneCoordX = from.x();
    w()->zoneCoordY = from.y();
    // Select mode is switched off first, so the later check shows that a select pad turns it on.
    w()->setArrowKeySelectZoneMode(false);
    // The geometry is taken before the click so any move or resize the click caused would show.
    const QRect before = w()->geometry();
    auto *b = w()->findChild<iconButtonForPlom *>(QStringLiteral("btnZoneSelect") + button);
    QVERIFY(b);
    click(b, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QPoint(w()->zoneCoordX, w()->zoneCoordY), to);
    QVERIFY(w()->arrowKeySelectZoneMode());
    QCOMPARE(w()->geometry(), before); // the pads never move the window
    // Moving the cursor talks to no projector.
    QCOMPARE(m_fake->record().connections, 0);
}

void TstProjectorWindow::padButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("dH");
    QTest::addColumn<int>("dV");
    QTest::newRow("up raises V") << "Up" << false << 0 << 1;
    QTest::newRow("down lowers V") << "Down" << false << 0 << -1;
    QTest::newRow("left lowers H") << "Left" << false << -1 << 0;
    QTest::newRow("right raises H") << "Right" << false << 1 << 0;
    QTest::newRow("right-up") << "RightUp" << false << 1 << 1;
    QTest::newRow("right-down") << "RightDown" << false << 1 << -1;
    QTest::newRow("left-up") << "LeftUp" << false << -1 << 1;
    QTest::newRow("left-down") << "LeftDown" << false << -1 << -1;
    QTest::newRow("shift up by 4") << "Up" << true << 0 << 4;
    QTest::newRow("shift left-down by 4") << "LeftDown" << true << -4 << -4;
}

// Every pad nudges the red point at (3, 7) from H 10, V -10 by one step, or by four with Shift,
// and must leave the neighbouring point and the blue panel alone.
void TstProjectorWindow::padButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, shift);
    QFETCH(int, dH);
    QFETCH(int, dV);
    showActive();
    w()->zoneCoordX = 3;
    w()->zoneCoordY = 7;
    // Values well inside the limits, so a step of four in any direction cannot reach a limit.
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 10, -10, 3, 7);
    auto *b = w()->findChild<iconButtonForPlom *>(QStringLiteral("btnZoneAdjust") + button);
    QVERIFY(b);
    click(b, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(int(pointH(vornJVCcomms::red, 3, 7)), 10 + dH);
    QCOMPARE(int(pointV(vornJVCcomms::red, 3, 7)), -10 + dV);
    QCOMPARE(int(pointH(vornJVCcomms::red, 4, 7)), 0); // only the selected point
    QCOMPARE(int(pointV(vornJVCcomms::blue, 3, 7)), 0);
    // An adjust pad leaves select mode, the reverse of the select pads.
    QVERIFY(!w()->arrowKeySelectZoneMode());
    // The records were never vouched: the upload is refused with its line.
    QVERIFY(logOf().contains(QStringLiteral("Red zone data not safe to send")));
}

// Shift-up from V 29 asks for 33 but the point is held at 31; the upload that follows must carry
// the clamped value.
void TstProjectorWindow::adjustClampsAndUploads()
{
    // The fake's port and short periods, so the upload's connection ends within the wait.
    useFake();
    // The fake listens on this machine, so the link is pointed at the loopback address.
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    // Without vouching, the upload is refused and no connection is made.
    click(w()->btnVouchAsSafe); // all-zero records, trusted
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 0, 29, 5, 5);
    click(w()->btnZoneAdjustUp, Qt::ShiftModifier);
    QCOMPARE(int(pointV(vornJVCcomms::red, 5, 5)), 31); // held at the limit, not 33
    QVERIFY(waitForConnections(1));
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.uploadedBlocks.size(), 1);
    QCOMPARE(rec.uploadedBlocks.at(0), vornJVCcomms::zoneDataRED->stringOfBlock());
    // The V byte of a point sits one past the offset the record gives for it, and must be the
    // clamped 31.
    QCOMPARE(rec.uploadedBlocks.at(0).at(cZoneDataRecord::offsetOf(5, 5) + 1), char(31));
}

// With the whole panel ticked, Shift-left moves every blue point by four: the point at (0, 0),
// stored at H -30, asks for -34 and is held at -31, while every other point goes from 0 to -4.
void TstProjectorWindow::wholePanelMovesEveryPoint()
{
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    click(w()->btnVouchAsSafe);
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::blue, -30, 0, 0, 0);
    // Blue is made the active colour so the panel move touches blue and the red check can show it
    // did not spread.
    click(w()->radioBtnBlue);
    QCOMPARE(projectorwindow::colorActive(), vornJVCcomms::blue);
    click(w()->checkMarkWholePanel);
    QVERIFY(w()->checkMarkWholePanel->isChecked());
    QVERIFY(!w()->arrowKeySelectZoneMode()); // ticking leaves select mode
    // What the overlay reads through the link.
    QVERIFY(vornJVCcomms::wholePanelAdjustMode());
    QVERIFY(!vornJVCcomms::zoneSelectMode());
    click(w()->btnZoneAdjustLeft, Qt::ShiftModifier);
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            QCOMPARE(int(pointH(vornJVCcomms::blue, x, y)), (x == 0 && y == 0) ? -31 : -4);
    // The other colour stays untouched.
    QCOMPARE(int(pointH(vornJVCcomms::red, 5, 5)), 0);
    QVERIFY(waitForConnections(1));
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.commands.size(), 1); // one upload, of the blue panel
    QCOMPARE(rec.commands.at(0).mid(3, 2), QByteArray("PB"));
    QCOMPARE(rec.uploadedBlocks.value(0), vornJVCcomms::zoneDataBLUE->stringOfBlock());
    // A select afterwards returns to select mode with the box still ticked.
    click(w()->btnZoneSelectUp);
    QVERIFY(w()->arrowKeySelectZoneMode());
    QVERIFY(w()->checkMarkWholePanel->isChecked());
    click(w()->checkMarkWholePanel); // clearing it also leaves select mode
    QVERIFY(!w()->arrowKeySelectZoneMode());
}

void TstProjectorWindow::colourButtonsRecolourAndKeepMarks()
{
    showActive();
    // Init chose a still pattern; this one is changed so a colour change has a pattern to repaint,
    // which the framePainted spy waits for.
    appGlobals::winMain->setPattern(appGlobals::hatch);
    // Two marks set beforehand must survive the colour change.
    vornJVCcomms::ZoneAtXYtoggleMark(1, 1);
    vornJVCcomms::ZoneAtXYtoggleMark(3, 3);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    click(w()->radioBtnBlue);
    QVERIFY(w()->radioBtnBlue->isChecked() && !w()->radioBtnRed->isChecked());
    QCOMPARE(projectorwindow::colorActive(), vornJVCcomms::blue);
    QVERIFY(painted.wait(2000));
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 2);
    // A colour button leaves the window in select mode.
    QVERIFY(w()->arrowKeySelectZoneMode());
    click(w()->radioBtnRed);
    QCOMPARE(projectorwindow::colorActive(), vornJVCcomms::red);
    QCOMPARE(m_fake->record().connections, 0); // a colour change sends nothing
}

// The first half checks marking on the red panel: one click marks a point, a second clears it, and
// Shift marks the 17 points the window chooses. Interpolate is enabled only once two points are
// marked. The second half interpolates blue between two marked points on one row.
void TstProjectorWindow::marksAndInterpolation()
{
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    click(w()->btnVouchAsSafe);
    w()->zoneCoordX = 2;
    w()->zoneCoordY = 2;
    click(w()->btnMark);
    QVERIFY(vornJVCcomms::zoneMarked[2][2]);
    // One mark is not enough to interpolate.
    QVERIFY(!w()->btnInterpolate->isEnabled());
    click(w()->btnMark); // twice on one point: unmarked
    QVERIFY(!vornJVCcomms::zoneMarked[2][2]);
    click(w()->btnMark, Qt::ShiftModifier); // the 17 smart points
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 17);
    QVERIFY(w()->btnInterpolate->isEnabled());
    click(w()->btnClear);
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 0);
    QVERIFY(!w()->btnInterpolate->isEnabled());

    // Marks at the corners of a box, values at them, then Interpolate on blue.
    click(w()->radioBtnBlue);
    vornJVCcomms::ZoneAtXYtoggleMark(0, 0);
    vornJVCcomms::ZoneAtXYtoggleMark(4, 0);
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::blue, 0, 0, 0, 0);
    // With H 0 at X 0 and H 8 at X 4, the point halfway at X 2 must come out at 4.
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::blue, 8, 0, 4, 0);
    QVERIFY(w()->btnInterpolate->isEnabled());
    // Interpolate must not change the mode, whatever it was.
    const bool selectMode = w()->arrowKeySelectZoneMode();
    click(w()->btnInterpolate);
    QCOMPARE(int(pointH(vornJVCcomms::blue, 2, 0)), 4);
    QCOMPARE(int(pointH(vornJVCcomms::red, 2, 0)), 0);
    // The click sound plays once, since the sound folder is found in this case.
    QCOMPARE(m_sounds, 1);
    QCOMPARE(w()->arrowKeySelectZoneMode(), selectMode);
    QCOMPARE(vornJVCcomms::zoneMarkedCount(), 2); // marks stay
}

void TstProjectorWindow::interpolationWithoutClickSoundStillUploads()
{
    // An empty folder as the sound folder, so the click sound cannot be found.
    QTemporaryDir empty;
    resources::setSoundFolder(empty.path());
    // The resources are reset so the next lookup uses the empty folder rather than a sound loaded
    // earlier.
    resources::resetForTests();
    showActive();
    // Verbose logging, so the refused upload's line is written to the log.
    w()->CheckBoxVerbose->setChecked(true);
    vornJVCcomms::ZoneAtXYtoggleMark(0, 0);
    vornJVCcomms::ZoneAtXYtoggleMark(2, 0);
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 0, 0, 0, 0);
    // V 0 at X 0 and V 6 at X 2, so the point between them must come out at 3.
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 0, 6, 2, 0);
    click(w()->btnInterpolate);
    // The real folder is restored before any check, so a failing check that returns early cannot
    // leave the empty folder behind for the later tests.
    resources::setSoundFolder(QString());
    resources::resetForTests();
    QCOMPARE(int(pointV(vornJVCcomms::red, 1, 0)), 3);
    QCOMPARE(m_sounds, 0);
    // The upload still started (and was refused: the data are not vouched).
    QVERIFY(logOf().contains(QStringLiteral("Red zone data not safe to send")));
}

// Zero clears only the active colour, red after init, and takes away only red's trust. Red must
// then be vouched again before an adjust uploads, while blue keeps its trust throughout.
void TstProjectorWindow::zeroAndVouch()
{
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    // A nonzero red point, so the zeroing shows.
    vornJVCcomms::ZoneDataHVatZoneXYstore(vornJVCcomms::red, 7, 7, 1, 1);
    click(w()->btnVouchAsSafe);
    QVERIFY(vornJVCcomms::zoneDataRED->safeToSend() && vornJVCcomms::zoneDataBLUE->safeToSend());
    click(w()->btnZero);
    QCOMPARE(int(pointH(vornJVCcomms::red, 1, 1)), 0);
    QVERIFY(!vornJVCcomms::zoneDataRED->safeToSend());
    QVERIFY(vornJVCcomms::zoneDataBLUE->safeToSend());
    // Both colours must be trusted for the upload button, and red no longer is.
    QVERIFY(!w()->btnZoneUPLOAD->isEnabled());
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
    QCOMPARE(m_fake->record().connections, 0); // zeroing sends nothing
    // An adjust on untrusted red is refused before any connection is made.
    click(w()->btnZoneAdjustUp);
    QVERIFY(logOf().contains(QStringLiteral("Red zone data not safe to send")));
    QCOMPARE(m_fake->record().connections, 0);
    click(w()->btnVouchAsSafe);
    QVERIFY(w()->btnZoneUPLOAD->isEnabled());
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"));
    // After the second vouch the same adjust reaches the fake and uploads one block.
    click(w()->btnZoneAdjustUp);
    QVERIFY(waitForConnections(1));
    QCOMPARE(m_fake->record().uploadedBlocks.size(), 1);
}
