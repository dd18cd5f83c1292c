// The window as a window: folding with activation, the title, the log, the
// move out of the way, the reports and the close box.

#include "projectorwindow_tests.h"

#include "app/app.h"
#include "app/errorreport.h"
#include "platform/screenfit.h"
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
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(projectorwindow::PlaceFacts)
Q_DECLARE_METATYPE(projectorwindow::TopAsked)
Q_DECLARE_METATYPE(projectorwindow::Again)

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
    QTest::addColumn<int>("top");    // the top the rule asks for
    QTest::addColumn<int>("placed"); // where the window goes on this 1080-row screen
    // (The offscreen platform's frame has a border of 2.)
    QTest::newRow("1080 row 0: 756 would run 10 rows off") << 1080 << 0 << 756 << 746;
    QTest::newRow("1080 row 4") << 1080 << 4 << 756 << 746;
    QTest::newRow("1080 row 5") << 1080 << 5 << 54 << 54;
    QTest::newRow("1080 row 10") << 1080 << 10 << 54 << 54;
    QTest::newRow("768 row 5") << 768 << 5 << 537 << 0;
    QTest::newRow("768 row 6") << 768 << 6 << 38 << 0;
    QTest::newRow("1440 row 4 truncates 0.7 x 1440") << 1440 << 4 << 1007 << 0;
    QTest::newRow("1440 row 5") << 1440 << 5 << 72 << 0;
    QTest::newRow("800 row 4") << 800 << 4 << 560 << 0;
    QTest::newRow("800 row 5") << 800 << 5 << 40 << 0;
}

void TstProjectorWindow::outOfWayTops()
{
    QFETCH(int, screenHeight);
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(int, placed);
    QCOMPARE(projectorwindow::outOfWayTop(screenHeight, row), top);
    if (screenHeight != 1080)
        return;
    // On this 1080-high screen (in full screen, as the Controller item
    // leaves it) the window's content moves there, nothing else changes.
    appGlobals::winMain->setFullScreenState(true);
    showActive();
    const QRect before = w()->geometry();
    w()->zoneCoordY = row;
    w()->moveWindowOutOfWay();
    QCOMPARE(w()->geometry(), QRect(before.x(), placed, before.width(), before.height()));
    appGlobals::winMain->setFullScreenState(false);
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
    QTest::newRow("low out of the way, where it fits, stays") << 700 << 19 << 35 << 700;
    QTest::newRow("no frame (no window manager)") << 36 << 19 << 0 << 36;
    QTest::newRow("no frame, a top inside the bar") << 10 << 19 << 0 << 19;
}

// In full screen the bar that shows over the pattern's top rows.
void TstProjectorWindow::clearOfTheMenuBar()
{
    QFETCH(int, top);
    QFETCH(int, barHeight);
    QFETCH(int, frameTop);
    QFETCH(int, clear);
    projectorwindow::PlaceFacts facts;
    facts.area = QRect(0, 0, 1920, 1080);
    facts.frame = QMargins(0, frameTop, 0, 0);
    facts.size = QSize(projectorwindow::kDesignWidth, projectorwindow::kDesignHeight);
    facts.menuBar = QRect(0, 0, 1920, barHeight);
    QCOMPARE(projectorwindow::placeOnScreen(QPoint(0, top), facts), QPoint(0, clear));
}

namespace {

// Frames as the window managers here draw them around the control window
// (_NET_FRAME_EXTENTS: left, right, top, bottom), and no frame.
const QMargins kNoFrame;
const QMargins kOpenbox(1, 20, 1, 1);
const QMargins kMetacity(0, 35, 0, 0);

QRect screenOf(int height) { return QRect(0, 0, height * 16 / 9, height); }

projectorwindow::PlaceFacts facts(const QRect &area, const QMargins &frame, const QRect &menuBar = {},
                                  int width = projectorwindow::kDesignWidth)
{
    return {area, frame, QSize(width, projectorwindow::kDesignHeight), menuBar, {}};
}

// The tops the place rules ask for on a screen of the given height.
QPoint opening(int height) { return QPoint(0, projectorwindow::openingTop(height)); }
QPoint low(int height) { return QPoint(0, projectorwindow::outOfWayTop(height, 0)); }

} // namespace

void TstProjectorWindow::placesOnScreen_data()
{
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<projectorwindow::PlaceFacts>("facts");
    QTest::addColumn<QPoint>("placed");
    const auto row = [](const char *name, QPoint asked, const projectorwindow::PlaceFacts &f, QPoint placed) {
        QTest::newRow(name) << asked << f << placed;
    };
    // The opening place fits every screen; openbox's left border needs the
    // client one column in.
    row("720, opening, no frame", opening(720), facts(screenOf(720), kNoFrame), QPoint(0, 36));
    row("720, opening, openbox", opening(720), facts(screenOf(720), kOpenbox), QPoint(1, 36));
    row("720, opening, metacity", opening(720), facts(screenOf(720), kMetacity), QPoint(0, 36));
    row("2160, opening, metacity", opening(2160), facts(screenOf(2160), kMetacity), QPoint(0, 108));
    // The low out-of-the-way place asks for 0.7 of the height: below about
    // 1107 rows the lowest top that fits.
    row("720, low, no frame: 503 runs off", low(720), facts(screenOf(720), kNoFrame), QPoint(0, 388));
    row("720, low, openbox", low(720), facts(screenOf(720), kOpenbox), QPoint(1, 387));
    row("720, low, metacity", low(720), facts(screenOf(720), kMetacity), QPoint(0, 388));
    row("768, low, no frame: 537 runs off", low(768), facts(screenOf(768), kNoFrame), QPoint(0, 436));
    row("768, low, openbox", low(768), facts(screenOf(768), kOpenbox), QPoint(1, 435));
    row("1080, low, no frame: 756 runs off", low(1080), facts(screenOf(1080), kNoFrame), QPoint(0, 748));
    row("1080, low, openbox", low(1080), facts(screenOf(1080), kOpenbox), QPoint(1, 747));
    row("1080, low, metacity", low(1080), facts(screenOf(1080), kMetacity), QPoint(0, 748));
    row("2160, low, as asked", low(2160), facts(screenOf(2160), kOpenbox), QPoint(1, 1512));
    // Where the asked place starts to run off: 772 + 332 rows end exactly
    // at 1104; one row less and the frame's bottom border (openbox) needs
    // 1107.
    row("1104, low, no frame: the last row fits", low(1104), facts(screenOf(1104), kNoFrame), QPoint(0, 772));
    row("1103, low, no frame: one row off", low(1103), facts(screenOf(1103), kNoFrame), QPoint(0, 771));
    row("1107, low, openbox: the border fits", low(1107), facts(screenOf(1107), kOpenbox), QPoint(1, 774));
    row("1106, low, openbox: the border one row off", low(1106), facts(screenOf(1106), kOpenbox), QPoint(1, 773));
    // Full screen: the bar over the top of the pattern (19 rows) keeps the
    // title bar below it, as before.
    const QRect fullScreenBar720(0, 0, 1280, 19);
    row("720 full screen, metacity: below the bar", opening(720), facts(screenOf(720), kMetacity, fullScreenBar720),
        QPoint(0, 54));
    row("720 full screen, openbox: below the bar", opening(720), facts(screenOf(720), kOpenbox, fullScreenBar720),
        QPoint(1, 39));
    row("720 full screen, no frame: clear already", opening(720), facts(screenOf(720), kNoFrame, fullScreenBar720),
        QPoint(0, 36));
    row("1080 full screen, metacity: clear already", opening(1080),
        facts(screenOf(1080), kMetacity, QRect(0, 0, 1920, 19)), QPoint(0, 54));
    // Windowed: the pattern window's own bar, about 60 columns in and 40 to
    // 51 rows down.
    row("720 windowed, no frame: below the bar", opening(720),
        facts(screenOf(720), kNoFrame, QRect(60, 40, 1160, 19)), QPoint(0, 59));
    row("720 windowed, metacity: below the bar", opening(720),
        facts(screenOf(720), kMetacity, QRect(60, 51, 1160, 19)), QPoint(0, 105));
    row("1080 windowed, openbox: below the bar", opening(1080),
        facts(screenOf(1080), kOpenbox, QRect(61, 60, 1799, 19)), QPoint(1, 99));
    row("windowed, low place: clear of the bar already", low(720),
        facts(screenOf(720), kMetacity, QRect(60, 51, 1160, 19)), QPoint(0, 388));
    row("windowed, bar beside the window: stays", opening(720),
        facts(screenOf(720), kNoFrame, QRect(500, 40, 700, 19)), QPoint(0, 36));
    row("windowed, bar below the window: stays", opening(720),
        facts(screenOf(720), kNoFrame, QRect(60, 600, 1160, 19)), QPoint(0, 36));
    row("no room below the bar: the screen comes first", low(720),
        facts(screenOf(720), kNoFrame, QRect(0, 500, 1280, 19)), QPoint(0, 388));
    // A panel keeps the top 27 rows: the title bar below it.
    row("panel at the top, metacity", opening(1080), facts(QRect(0, 27, 1920, 1053), kMetacity), QPoint(0, 62));
    row("panel at the top, low", low(1080), facts(QRect(0, 27, 1920, 1053), kMetacity), QPoint(0, 748));
    // Too tall, or too wide, for the screen: the title bar and the left edge stay on it.
    row("taller than the screen: title bar at the top", opening(300), facts(QRect(0, 0, 640, 300), kMetacity),
        QPoint(0, 35));
    row("three bands on 1280 columns: left edge on the screen", QPoint(200, 36),
        facts(screenOf(720), kOpenbox, {}, projectorwindow::kWidthBand3), QPoint(1, 36));
    row("two bands moved in from the right", QPoint(400, 36),
        facts(screenOf(720), kOpenbox, {}, projectorwindow::kWidthBand2), QPoint(1280 - 1 - 1067, 36));
}

void TstProjectorWindow::placesOnScreen()
{
    QFETCH(QPoint, asked);
    QFETCH(projectorwindow::PlaceFacts, facts);
    QFETCH(QPoint, placed);
    QCOMPARE(projectorwindow::placeOnScreen(asked, facts), placed);
}

// Every place the rules ask for, on every screen height from 500 to 2400
// rows, with each frame: the whole frame lies on the screen, and a place
// whose frame fits already is kept exactly.
void TstProjectorWindow::placesKeepTheFrameOnEveryScreen()
{
    for (const QMargins &frame : {kNoFrame, kOpenbox, kMetacity}) {
        for (int height = 500; height <= 2400; ++height) {
            const QRect area = screenOf(height);
            QList<int> tops{projectorwindow::openingTop(height)};
            for (int row = 0; row <= 10; ++row)
                tops << projectorwindow::outOfWayTop(height, row);
            for (int top : tops) {
                const QPoint asked(frame.left(), top);
                const QPoint p = projectorwindow::placeOnScreen(asked, facts(area, frame));
                const QRect outer =
                    QRect(p, QSize(projectorwindow::kDesignWidth, projectorwindow::kDesignHeight)).marginsAdded(frame);
                const QRect askedOuter = QRect(asked, outer.size() - QSize(frame.left() + frame.right(),
                                                                           frame.top() + frame.bottom()))
                                             .marginsAdded(frame);
                if (!area.contains(outer) || (area.contains(askedOuter) && p != asked))
                    QFAIL(qPrintable(QStringLiteral("height %1, frame top %2, asked %3: placed at %4")
                                         .arg(height)
                                         .arg(frame.top())
                                         .arg(top)
                                         .arg(p.y())));
            }
        }
    }
}

namespace {

// Monitors as (rectangle) lists, the main one first; nothing kept for panels.
projectorwindow::PlaceFacts onMonitors(const QList<QRect> &screens, const QMargins &frame, const QRect &menuBar = {})
{
    projectorwindow::PlaceFacts f = facts(screens.constFirst(), frame, menuBar);
    for (const QRect &s : screens)
        f.monitors << platform::Monitor{s, s};
    return f;
}

const QRect kMain(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1080);      // at the main one's right
const QRect kRightShort(1920, 0, 1280, 720);  // the same, switched to 720 rows
const QRect kMainAtRight(1280, 0, 1920, 1080); // the main one right of ...
const QRect kLeftShort(0, 0, 1280, 720);       // ... a shorter one
const QRect kMain720(0, 0, 1280, 720);

const projectorwindow::TopAsked kOpeningTop;
const projectorwindow::TopAsked kLow{projectorwindow::TopAsked::Kind::OutOfWay, 4};
const projectorwindow::TopAsked kHigh{projectorwindow::TopAsked::Kind::OutOfWay, 5};

} // namespace

void TstProjectorWindow::placesOnMonitors_data()
{
    using projectorwindow::Again;
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<bool>("programs");
    QTest::addColumn<Again>("why");
    QTest::addColumn<projectorwindow::TopAsked>("asked");
    QTest::addColumn<projectorwindow::PlaceFacts>("facts");
    QTest::addColumn<QPoint>("placed");
    const auto row = [](const char *name, QPoint client, bool programs, Again why, projectorwindow::TopAsked asked,
                        const projectorwindow::PlaceFacts &f, QPoint placed) {
        QTest::newRow(name) << client << programs << why << asked << f << placed;
    };
    const bool program = true;
    const bool user = false;
    // One monitor: the places the rules give for one screen.
    row("one, low", QPoint(1, 54), program, Again::Followed, kLow, onMonitors({kMain}, kOpenbox), QPoint(1, 747));
    row("one, high", QPoint(1, 747), program, Again::Followed, kHigh, onMonitors({kMain}, kOpenbox), QPoint(1, 54));
    row("one 720, low", QPoint(1, 36), program, Again::Followed, kLow, onMonitors({kMain720}, kOpenbox),
        QPoint(1, 387));
    // Two, the second at the main one's right: a window on the second stays
    // there, its top measured on it (mended: pulled to 1475 on the main one).
    row("two, on the main one, low", QPoint(1, 54), program, Again::Followed, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(1, 747));
    row("two, on the right one, low", QPoint(2300, 300), program, Again::Followed, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(2300, 747));
    row("two, on the right one, high", QPoint(2300, 747), program, Again::Followed, kHigh,
        onMonitors({kMain, kRight}, kMetacity), QPoint(2300, 54));
    row("two, on the right one, opening", QPoint(2300, 300), program, Again::Followed, kOpeningTop,
        onMonitors({kMain, kRight}, kNoFrame), QPoint(2300, 54));
    row("two, the right one 720 rows: its own height", QPoint(2300, 300), program, Again::Followed, kLow,
        onMonitors({kMain, kRightShort}, kOpenbox), QPoint(2300, 387));
    row("two, right edge over the right one's: kept on it", QPoint(3000, 300), program, Again::Followed, kHigh,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(3200 - 1 - 444, 54));
    // The second at the main one's left, shorter.
    row("main at the right, on the left one, low", QPoint(100, 300), program, Again::Followed, kLow,
        onMonitors({kMainAtRight, kLeftShort}, kMetacity), QPoint(100, 388));
    row("main at the right, mostly on the main one: kept on it", QPoint(1200, 300), program, Again::Followed, kLow,
        onMonitors({kMainAtRight, kLeftShort}, kOpenbox), QPoint(1281, 747));
    // The full-screen bar over the pattern on one monitor keeps the title
    // bar below it there, and nowhere else.
    row("bar on the right one, opening below it", QPoint(2300, 300), program, Again::Followed, kOpeningTop,
        onMonitors({kMain, kRightShort}, kMetacity, QRect(1920, 0, 1280, 19)), QPoint(2300, 54));
    row("bar on the main one, none on the right one", QPoint(2300, 300), program, Again::Followed, kOpeningTop,
        onMonitors({kMain, kRightShort}, kMetacity, QRect(0, 0, 1920, 19)), QPoint(2300, 36));
    // A user's place stays, partly off the screen too, while the monitors
    // stay as they are.
    row("one, user's place partly off: stays", QPoint(1701, 54), user, Again::Followed, kOpeningTop,
        onMonitors({kMain}, kOpenbox), QPoint(1701, 54));
    row("two, user's place over both: stays", QPoint(1800, 300), user, Again::Followed, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(1800, 300));
    // The monitors changed: a frame not wholly on one moves the least distance
    // that puts it on one; one that is stays.
    row("changed, user's place on the right one: stays", QPoint(2300, 300), user, Again::ScreensChanged, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(2300, 300));
    row("changed, user's place partly off: moved on", QPoint(1701, 54), user, Again::ScreensChanged, kOpeningTop,
        onMonitors({kMain}, kOpenbox), QPoint(1920 - 1 - 444, 54));
    row("changed, user's place over both: to the nearer one", QPoint(1800, 300), user, Again::ScreensChanged, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(1921, 300));
    row("1080 to 720, user's place at the low place", QPoint(1, 747), user, Again::ScreensChanged, kLow,
        onMonitors({kMain720}, kOpenbox), QPoint(1, 387));
    row("1080 to 720, the program's low place: again on 720", QPoint(1, 747), program, Again::ScreensChanged, kLow,
        onMonitors({kMain720}, kOpenbox), QPoint(1, 387));
    row("1080 to 720, the program's high place", QPoint(1, 54), program, Again::ScreensChanged, kHigh,
        onMonitors({kMain720}, kMetacity), QPoint(1, 36));
    row("the right one 1080 to 720, user's place", QPoint(2300, 500), user, Again::ScreensChanged, kLow,
        onMonitors({kMain, kRightShort}, kOpenbox), QPoint(2300, 387));
    row("the right one gone, user's place", QPoint(2300, 300), user, Again::ScreensChanged, kLow,
        onMonitors({kMain}, kOpenbox), QPoint(1920 - 1 - 444, 300));
    row("the right one gone, the program's low place", QPoint(2300, 747), program, Again::ScreensChanged, kLow,
        onMonitors({kMain}, kOpenbox), QPoint(1920 - 1 - 444, 747));
    row("changed, off every monitor: onto the nearest", QPoint(5000, 300), user, Again::ScreensChanged, kLow,
        onMonitors({kMain, kRight}, kOpenbox), QPoint(3200 - 1 - 444, 300));
}

void TstProjectorWindow::placesOnMonitors()
{
    QFETCH(QPoint, client);
    QFETCH(bool, programs);
    QFETCH(projectorwindow::Again, why);
    QFETCH(projectorwindow::TopAsked, asked);
    QFETCH(projectorwindow::PlaceFacts, facts);
    QFETCH(QPoint, placed);
    const QPoint p = projectorwindow::placeAgain(client, programs, why, asked, facts);
    QCOMPARE(p, placed);
    // Wherever it goes, a program's place or one after a change lies wholly
    // on a monitor.
    if (programs || why == projectorwindow::Again::ScreensChanged) {
        const QRect outer = QRect(p, facts.size).marginsAdded(facts.frame);
        QVERIFY(std::any_of(facts.monitors.begin(), facts.monitors.end(),
                            [&outer](const platform::Monitor &m) { return m.area.contains(outer); }));
    }
}

// The user moved the window straight to the right, partly off the screen,
// with its top where the program had put it: the pattern window going out
// of full screen and back leaves it there (mended: judged by its row alone,
// it went back to the right edge).
void TstProjectorWindow::usersSidewaysMoveStays()
{
    cWindMain *pattern = appGlobals::winMain;
    showActive();
    const int top = w()->geometry().top();
    w()->move(1701, w()->y());
    const QRect users = w()->geometry();
    QCOMPARE(users.top(), top);
    for (bool fullScreen : {false, true}) {
        pattern->setFullScreenState(fullScreen);
        QTest::qWait(50);
        QCOMPARE(w()->geometry(), users);
    }
    // The program's own move makes the place the program's again.
    w()->zoneCoordY = 0;
    w()->moveWindowOutOfWay();
    QVERIFY(QRect(0, 0, 1920, 1080).contains(w()->frameGeometry()));
}

// Windowed, the control window's places keep its frame below the pattern
// window's menu bar, so that its titles can be clicked; in full screen they
// are the full-screen places again. The window follows only while it stands
// where the program put it.
void TstProjectorWindow::staysClearOfTheWindowedMenuBar()
{
    cWindMain *pattern = appGlobals::winMain;
    const QMenuBar *bar = pattern->menuBar();
    const auto barBottom = [bar] { return bar->mapToGlobal(QPoint(0, bar->height())).y(); };
    // The Controller item takes the pattern into full screen; "f" leaves it.
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QCOMPARE(w()->geometry().top(), 54);
    // The place the program gives once the window is framed (here the
    // platform shifts a window placed before it had a frame).
    w()->zoneCoordY = 8;
    w()->moveWindowOutOfWay();
    QCOMPARE(w()->geometry().top(), 54);
    pattern->setFullScreenState(false);
    QTRY_VERIFY(bar->isVisible());
    const auto frameTop = [this] { return w()->frameGeometry().top(); };
    QTRY_VERIFY(frameTop() >= barBottom());
    // Folded, and out of the way high: still below the bar.
    activatePatternWindow();
    QVERIFY(w()->isFolded());
    QVERIFY(frameTop() >= barBottom());
    w()->zoneCoordY = 8;
    w()->moveWindowOutOfWay();
    QVERIFY(frameTop() >= barBottom());
    // The pattern window moved lower: the window's frame follows the bar.
    pattern->move(pattern->pos() + QPoint(0, 60));
    QTRY_COMPARE(frameTop(), barBottom());
    // Full screen again: the full-screen place.
    pattern->setFullScreenState(true);
    QTRY_COMPARE(w()->geometry().top(), 54);
    // A place the user gave stays when the pattern window leaves full screen.
    w()->move(w()->x(), 20);
    const QRect users = w()->geometry();
    pattern->setFullScreenState(false);
    QTRY_VERIFY(bar->isVisible());
    QTest::qWait(50);
    QCOMPARE(w()->geometry(), users);
    pattern->move(pattern->pos() - QPoint(0, 60));
}

void TstProjectorWindow::comesBackWhereItStood_data()
{
    QTest::addColumn<bool>("fullScreen"); // the pattern window's
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("top"); // -1: wherever the place rule puts it
    QTest::newRow("the opening place") << true << "opening" << 54;
    QTest::newRow("out of the way, low") << true << "outOfWay" << 746;
    QTest::newRow("where the user moved it") << true << "moved" << 200;
    QTest::newRow("windowed pattern: the opening place") << false << "opening" << -1;
    QTest::newRow("windowed pattern: out of the way, low") << false << "outOfWay" << -1;
    QTest::newRow("windowed pattern: where the user moved it") << false << "moved" << 300;
}

// Hidden and shown again, the window's client area comes back exactly where
// it stood. Mended: a window manager that reports the frame's place as the
// window's while it is hidden (metacity) made it come back higher (top 54,
// then 35), its title bar over the full-screen menu bar.
void TstProjectorWindow::comesBackWhereItStood()
{
    QFETCH(bool, fullScreen);
    QFETCH(QString, place);
    QFETCH(int, top);
    // Over the full-screen pattern, and over the windowed one (where the
    // places keep clear of its menu bar).
    appGlobals::winMain->setFullScreenState(fullScreen);
    showActive();
    if (place == QLatin1String("outOfWay")) {
        w()->zoneCoordY = 0;
        w()->moveWindowOutOfWay();
    } else if (place == QLatin1String("moved")) {
        w()->setGeometry(QRect(QPoint(300, top), w()->size()));
    }
    QTest::qWait(50);
    const QRect stood = w()->geometry();
    if (top >= 0)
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

// The control window shown, hidden and shown again writes no error report:
// it keeps its place itself (an empty place rule), which the program-wide
// watch that keeps windows on a monitor looks at when a window shows and
// again once settled. Running that empty rule would fail, and every show
// would leave a report on the Desktop.
void TstProjectorWindow::shownWritesNoErrorReport()
{
    QTemporaryDir desktop;
    QVERIFY(desktop.isValid());
    errorreport::environment().desktopFolder = [&] { return desktop.path(); };
    for (int round = 0; round < 2; ++round) {
        showActive();
        // The watch looks at once and again once the window manager has settled.
        QTest::qWait(platform::kScreensSettleMs + 200);
        w()->hide();
        QTest::qWait(50);
    }
    errorreport::resetEnvironment();
    QVERIFY(!QDir(QDir(desktop.path()).filePath(QStringLiteral("Tessivar Error Report"))).exists());
    QCOMPARE(QDir(desktop.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}
