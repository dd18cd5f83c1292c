// The window as a window: folding with activation, the title, the log, the
// move out of the way, the reports and the close box.

#include "projectorwindow_tests.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "controls/mainmenubar.h"
#include "patternwindow/cwindmain.h"
#include "projector/window/windowcontrols.h"
#include "projector/window/windowgeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

void TstProjectorWindow::foldsAndUnfoldsWithActivation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("activeTitle");
    QTest::addColumn<QString>("foldedTitle");
    QTest::newRow("design name") << QStringLiteral("My Projector")
                                 << QStringLiteral("JVC Projector Control - My Projector")
                                 << QStringLiteral("JVC Projector Control - My Projector (Click Here to Activate)");
    QTest::newRow("empty name: two blanks before the bracket")
        << QString() << QStringLiteral("JVC Projector Control - ")
        << QStringLiteral("JVC Projector Control -  (Click Here to Activate)");
}

void TstProjectorWindow::foldsAndUnfoldsWithActivation()
{
    QFETCH(QString, name);
    QFETCH(QString, activeTitle);
    QFETCH(QString, foldedTitle);
    w()->textFieldJVCprojectorName->setText(name);
    showActive();
    QCOMPARE(w()->height(), 332);
    QCOMPARE(w()->windowTitle(), activeTitle);

    activatePatternWindow();
    QCOMPARE(w()->height(), 3);
    QCOMPARE(w()->width(), 444);
    QVERIFY(w()->isFolded());
    QCOMPARE(w()->windowTitle(), foldedTitle);
    QVERIFY(!w()->foldedTitleStrip()->isVisible());

    // Activated again: the height recorded at start-up, never a folded one.
    w()->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QCOMPARE(w()->height(), 332);
    QCOMPARE(w()->windowTitle(), activeTitle);
    // The suffix never accumulates.
    activatePatternWindow();
    w()->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    activatePatternWindow();
    QCOMPARE(w()->windowTitle(), foldedTitle);
}

void TstProjectorWindow::foldsToATitleLineWithoutWindowManager()
{
    w()->setTitleBarProbe([] { return false; });
    showActive();
    activatePatternWindow();
    const int line = w()->foldedStripHeight();
    QVERIFY(line >= 12 && line < 50);
    QCOMPARE(w()->height(), line);
    QLabel *strip = w()->foldedTitleStrip();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->text(), w()->foldedTitle());
    QCOMPARE(strip->geometry(), QRect(0, 0, 444, line));
    // A click on the line unfolds the window.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, line / 2));
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QCOMPARE(w()->height(), 332);
    QVERIFY(!strip->isVisible());
}

void TstProjectorWindow::logRows_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("before");   // characters already in the log
    QTest::addColumn<int>("lineSize"); // characters of the line, its line end excluded
    QTest::addColumn<int>("after");    // characters in the log afterwards
    QTest::newRow("quiet line dropped") << false << false << 0 << 5 << 0;
    QTest::newRow("forced line written") << false << true << 0 << 5 << 6;
    QTest::newRow("verbose line written") << true << false << 0 << 5 << 6;
    QTest::newRow("verbose and forced") << true << true << 0 << 5 << 6;
    QTest::newRow("exactly 40000 stays whole") << false << true << 39000 << 999 << 40000;
    QTest::newRow("40001 keeps the last 10000") << false << true << 39000 << 1000 << 10000;
    QTest::newRow("quiet line at the limit changes nothing") << false << false << 39000 << 5000 << 39000;
}

void TstProjectorWindow::logRows()
{
    QFETCH(bool, verbose);
    QFETCH(bool, force);
    QFETCH(int, before);
    QFETCH(int, lineSize);
    QFETCH(int, after);
    w()->tShow->setPlainText(QString(before, QLatin1Char('a')));
    w()->CheckBoxVerbose->setChecked(verbose);
    const QString line = QString(lineSize - 1, QLatin1Char('b')) + QLatin1Char('z');
    w()->logText(line, force);
    const QString log = w()->tShow->toPlainText();
    QCOMPARE(log.size(), after);
    if (after > before) // the line and its line end close the log
        QVERIFY(log.endsWith(line + QLatin1Char('\n')));
}

void TstProjectorWindow::logAppendsAtTheEndWhereverTheCursorIs()
{
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    w()->logText(QStringLiteral("first"), true);
    w()->logText(QStringLiteral("second"), true);
    // The user clicks into the log, puts the cursor at its start and selects a word.
    QTest::mouseClick(w()->tShow->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTextCursor user = w()->tShow->textCursor();
    user.setPosition(0);
    user.setPosition(5, QTextCursor::KeepAnchor);
    w()->tShow->setTextCursor(user);
    w()->logText(QStringLiteral("third"), true);
    QCOMPARE(w()->tShow->toPlainText(), QStringLiteral("first\nsecond\nthird\n"));
    QCOMPARE(w()->tShow->textCursor().selectedText(), QStringLiteral("first"));
    // The end of the log is in view.
    for (int i = 0; i < 60; ++i)
        w()->logText(QStringLiteral("line %1").arg(i), true);
    QTRY_COMPARE(w()->tShow->verticalScrollBar()->value(), w()->tShow->verticalScrollBar()->maximum());
    QVERIFY(w()->tShow->verticalScrollBar()->maximum() > 0);
}

void TstProjectorWindow::outOfWayTops_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::newRow("1080 row 0") << 1080 << 0 << 756;
    QTest::newRow("1080 row 4") << 1080 << 4 << 756;
    QTest::newRow("1080 row 5") << 1080 << 5 << 54;
    QTest::newRow("1080 row 10") << 1080 << 10 << 54;
    QTest::newRow("768 row 5") << 768 << 5 << 537;
    QTest::newRow("768 row 6") << 768 << 6 << 38;
    QTest::newRow("1440 row 4 truncates 0.7 x 1440") << 1440 << 4 << 1007;
    QTest::newRow("1440 row 5") << 1440 << 5 << 72;
    QTest::newRow("800 row 4") << 800 << 4 << 560;
    QTest::newRow("800 row 5") << 800 << 5 << 40;
}

void TstProjectorWindow::outOfWayTops()
{
    QFETCH(int, screenHeight);
    QFETCH(int, row);
    QFETCH(int, top);
    QCOMPARE(projectorwindow::outOfWayTop(screenHeight, row), top);
    if (screenHeight != 1080)
        return;
    // On this 1080-high screen the window's content moves there, nothing else changes.
    showActive();
    const QRect before = w()->geometry();
    w()->zoneCoordY = row;
    w()->moveWindowOutOfWay();
    QCOMPARE(w()->geometry(), QRect(before.x(), top, before.width(), before.height()));
}

void TstProjectorWindow::clearOfTheMenuBar_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<int>("frameTop");
    QTest::addColumn<int>("clear");
    QTest::newRow("1080, metacity's title bar ends where the bar does") << 54 << 19 << 35 << 54;
    QTest::newRow("1080, openbox's title bar") << 54 << 19 << 20 << 54;
    QTest::newRow("720, metacity: lowered below the bar") << 36 << 19 << 35 << 54;
    QTest::newRow("720, openbox: lowered below the bar") << 36 << 19 << 20 << 39;
    QTest::newRow("low out of the way stays") << 756 << 19 << 35 << 756;
    QTest::newRow("no frame (no window manager)") << 36 << 19 << 0 << 36;
    QTest::newRow("no frame, a top inside the bar") << 10 << 19 << 0 << 19;
}

void TstProjectorWindow::clearOfTheMenuBar()
{
    QFETCH(int, top);
    QFETCH(int, barHeight);
    QFETCH(int, frameTop);
    QFETCH(int, clear);
    QCOMPARE(projectorwindow::clearOfMenuBar(top, barHeight, frameTop), clear);
}

void TstProjectorWindow::comesBackWhereItStood_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("top");
    QTest::newRow("the opening place") << "opening" << 54;
    QTest::newRow("out of the way, low") << "outOfWay" << 756;
    QTest::newRow("where the user moved it") << "moved" << 200;
}

// Hidden and shown again, the window's client area comes back exactly where
// it stood. Mended: a window manager that reports the frame's place as the
// window's while it is hidden (metacity) made it come back higher (top 54,
// then 35), its title bar over the full-screen menu bar.
void TstProjectorWindow::comesBackWhereItStood()
{
    QFETCH(QString, place);
    QFETCH(int, top);
    showActive();
    if (place == QLatin1String("outOfWay")) {
        w()->zoneCoordY = 0;
        w()->moveWindowOutOfWay();
    } else if (place == QLatin1String("moved")) {
        w()->setGeometry(QRect(QPoint(300, top), w()->size()));
    }
    const QRect stood = w()->geometry();
    QCOMPARE(stood.top(), top);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
        QVERIFY(!w()->isVisible());
        // What metacity reports once the window is withdrawn: the frame's
        // top-left (its title bar 35 high) as the window's own.
        w()->setGeometry(stood.translated(0, -35));
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
        QVERIFY(w()->isVisible());
        QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
        QCOMPARE(w()->geometry(), stood);
    }
    appGlobals::winMain->setFullScreenState(false);
}

void TstProjectorWindow::reports_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("uploadsAndSave"); // upload to projector, save
    QTest::addColumn<bool>("redAndBlue");     // upload red, upload blue
    QTest::addColumn<QString>("vouchCaption");
    QTest::addColumn<bool>("interpolate");
    QTest::addColumn<bool>("iris");
    QTest::newRow("not safe") << "notSafe" << false << false << "Vouch as Safe" << false << false;
    QTest::newRow("not safe, then vouched") << "notSafe vouched" << true << true << "Trusted Data" << false << false;
    QTest::newRow("gamma not safe keeps red and blue") << "gammaNotSafe" << false << true << "Vouch as Safe" << false
                                                       << false;
    QTest::newRow("two marks") << "marks2" << true << true << "Trusted Data" << true << false;
    QTest::newRow("two marks, then one") << "marks2 marks1" << true << true << "Trusted Data" << false << false;
    QTest::newRow("iris manual") << "irisManual" << true << true << "Trusted Data" << false << true;
    QTest::newRow("iris manual, then auto") << "irisManual irisAuto" << true << true << "Trusted Data" << false << false;
}

void TstProjectorWindow::reports()
{
    QFETCH(QString, report);
    QFETCH(bool, uploadsAndSave);
    QFETCH(bool, redAndBlue);
    QFETCH(QString, vouchCaption);
    QFETCH(bool, interpolate);
    QFETCH(bool, iris);
    w()->CheckBoxVerbose->setChecked(true);
    // Reports come through the link's one interface.
    vornJVCcomms::cProjectorWindowLink *link = vornJVCcomms::window();
    for (const QString &r : report.split(QLatin1Char(' '))) {
        if (r == QLatin1String("notSafe"))
            vornJVCcomms::raiseEventZoneDataNotSafeToSend();
        else if (r == QLatin1String("vouched"))
            vornJVCcomms::raiseEventZoneDataVouched();
        else if (r == QLatin1String("gammaNotSafe"))
            w()->eventGammaDataNotSafeToSend();
        else if (r.startsWith(QLatin1String("marks")))
            link->eventZonesMarked(r.mid(5).toInt());
        else if (r == QLatin1String("irisManual"))
            vornJVCcomms::raiseEventProjectorIrisManual();
        else if (r == QLatin1String("irisAuto"))
            vornJVCcomms::raiseEventProjectorIrisAuto();
    }
    QCOMPARE(w()->btnZoneUPLOAD->isEnabled(), uploadsAndSave);
    QCOMPARE(w()->btnZoneSave->isEnabled(), uploadsAndSave);
    QCOMPARE(w()->btnZoneUPLOADRED->isEnabled(), redAndBlue);
    QCOMPARE(w()->btnZoneUPLOADBLUE->isEnabled(), redAndBlue);
    QCOMPARE(w()->btnVouchAsSafe->text(), vouchCaption);
    QCOMPARE(w()->btnInterpolate->isEnabled(), interpolate);
    QCOMPARE(w()->PopupMenuIris->isEnabled(), iris);
    QVERIFY(w()->tShow->toPlainText().isEmpty()); // reports write no log line
}

void TstProjectorWindow::closeBoxHidesWhileRunning()
{
    showActive();
    w()->zoneCoordX = 2;
    w()->logText(QStringLiteral("kept"), true);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    QVERIFY(!w()->close()); // the close box: the close is cancelled
    QVERIFY(!w()->isVisible());
    QVERIFY(painted.wait(2000)); // the pattern repaints without the overlay
    // Shown again, unchanged.
    showActive();
    QCOMPARE(w()->zoneCoordX, 2);
    QCOMPARE(w()->tShow->toPlainText(), QStringLiteral("kept\n"));
}

void TstProjectorWindow::closeWhileQuitting()
{
    showActive();
    QVERIFY(w()->Event_CancelClose(false));
    QVERIFY(!w()->isVisible());
    showActive();
    QCOMPARE(w()->Event_CancelClose(true), false);
    QVERIFY(w()->isVisible()); // quitting closes without hiding first
    App::instance()->IsQuitting = true;
    const bool closed = w()->close();
    App::instance()->IsQuitting = false;
    QVERIFY(closed);
    QVERIFY(!w()->isVisible());
}

void TstProjectorWindow::surfaceClickGivesTheKeysToTheWindow()
{
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    QTest::mouseClick(w()->textFieldJVCprojectorIP, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()->textFieldJVCprojectorIP));
    // A click beside the controls: the window takes the keys back.
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 200));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QTest::keyClick(w(), Qt::Key_L);
    QCOMPARE(w()->zoneCoordX, 6);
    QCOMPARE(w()->textFieldJVCprojectorIP->text(), QStringLiteral("192.168.0.2"));
}

void TstProjectorWindow::controllerItemGivesTheKeysToTheWindow()
{
    w()->hide();
    MainMenuBar *bar = App::instance()->menuBar();
    QVERIFY(bar->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QVERIFY(w()->isVisible());
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QCOMPARE(appGlobals::winMain->currentPattern, appGlobals::hatch);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J);
    QCOMPARE(w()->zoneCoordX, 4);
    QVERIFY(w()->tShow->toPlainText().isEmpty());
    QVERIFY(bar->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QVERIFY(!w()->isVisible());
    appGlobals::winMain->setFullScreenState(false);
}
