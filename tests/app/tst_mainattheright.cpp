// The program on two monitors whose main one is not at the desktop's
// top-left: 1920 x 1080 (the main one) with a short 1280 x 360 monitor at
// its left, where the desktop's origin lies. A window never shown opens on
// the main monitor, and the full-screen menu bar that the control window
// keeps clear of is the one on the pattern window's own monitor.

#include "app/app.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/menubarreveal.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QtTest>

namespace {

const QRect kMain(1280, 0, 1920, 1080);
const QRect kLeft(0, 0, 1280, 360);

} // namespace

class TstMainAtTheRight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlWindowOpensOnTheMainMonitor();
    void keepsClearOfTheBarOnThePatternWindowsMonitor();
};

void TstMainAtTheRight::initTestCase()
{
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kMain);
}

void TstMainAtTheRight::cleanupTestCase() { App::instance()->Event_Close(); }

// The first show places a window that stands on no monitor yet: on the main
// one, not on the monitor at the desktop's origin.
void TstMainAtTheRight::controlWindowOpensOnTheMainMonitor()
{
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    QVERIFY(!control->isVisible());
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    QVERIFY2(kMain.contains(control->frameGeometry()),
             qPrintable(QStringLiteral("at %1,%2").arg(control->x()).arg(control->y())));
}

// In full screen on the short monitor the pattern window's bar shows over
// that monitor's top rows: the control window's place there starts below it.
void TstMainAtTheRight::keepsClearOfTheBarOnThePatternWindowsMonitor()
{
    cWindMain *pattern = appGlobals::winMain;
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    pattern->setFullScreenState(false);
    QTRY_VERIFY(!pattern->isFullScreen());
    pattern->setGeometry(QRect(QPoint(100, 50), QSize(900, 300)));
    QTRY_VERIFY(pattern->screen()->geometry() == kLeft);
    pattern->setFullScreenState(true);
    QTRY_VERIFY(pattern->isFullScreen());
    QTRY_COMPARE(pattern->geometry(), kLeft);
    const int bar = pattern->menuBarReveal()->barHeight();
    // The out-of-the-way high place on a 360-row monitor is row 18, within
    // the bar.
    QVERIFY2(bar > 18, qPrintable(QString::number(bar)));
    if (!control->isVisible())
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    control->move(300, 20);
    QTRY_VERIFY(kLeft.contains(control->frameGeometry()));
    QTest::keyClick(control->windowHandle(), Qt::Key_Down);
    QTRY_VERIFY(kLeft.contains(control->frameGeometry()));
    QVERIFY2(control->frameGeometry().top() >= bar,
             qPrintable(QStringLiteral("top %1, bar %2").arg(control->frameGeometry().top()).arg(bar)));
}

TESSIVAR_APP_TEST_MAIN_SCREENS(TstMainAtTheRight, (QList<QRect>{kMain, kLeft}), 1)
#include "tst_mainattheright.moc"
