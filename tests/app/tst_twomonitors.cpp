// The program on two monitors, 1920 x 1080 (the main one) with 1280 x 1080
// at its right: a window the user put on the second monitor stays there
// when the program moves it, and a place the user chose stays theirs.

#include "app/app.h"
#include "app/cwindabout.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "platform/screenfit.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QtTest>

namespace {

const QRect kMain(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1080);

} // namespace

class TstTwoMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void monitorsAsThePlatformGivesThem();
    void controlWindowStaysOnTheSecondMonitor();
    void aboutWindowShownAgainOnTheSecondMonitor();
};

void TstTwoMonitors::initTestCase()
{
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
}

void TstTwoMonitors::cleanupTestCase() { App::instance()->Event_Close(); }

void TstTwoMonitors::cleanup()
{
    appGlobals::winAbout->hide();
    appGlobals::winJVCprojectorControl->hide();
}

void TstTwoMonitors::monitorsAsThePlatformGivesThem()
{
    const QList<platform::Monitor> all = platform::monitors();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).screen, kMain);
    QCOMPARE(all.at(1).screen, kRight);
    QCOMPARE(platform::availableScreenArea(), kMain);
    QCOMPARE(platform::availableAreaFor(QRect(1800, 100, 444, 332)), kRight);
    QCOMPARE(platform::availableAreaFor(QRect(1680, 100, 444, 332)), kMain);
}

// Mended: every place was kept on the main monitor, so the first Up took a
// window the user had put at 2300,300 to x = 1475.
void TstTwoMonitors::controlWindowStaysOnTheSecondMonitor()
{
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    cWindMain *pattern = appGlobals::winMain;
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    QVERIFY(kMain.contains(control->frameGeometry()));
    control->move(2300, 300);
    const int left = control->geometry().left();
    QVERIFY(left > 2200);
    const auto onTheRight = [control, left] {
        return kRight.contains(control->frameGeometry()) && control->geometry().left() == left;
    };
    QTest::keyClick(control->windowHandle(), Qt::Key_Up);
    QCOMPARE(control->zoneCoordY, 4);
    QVERIFY(onTheRight());
    QCOMPARE(control->frameGeometry().bottom(), 1079);
    QTest::keyClick(control->windowHandle(), Qt::Key_Down);
    QVERIFY(onTheRight());
    QCOMPARE(control->geometry().top(), 54);
    // The pattern window out of full screen and back: the program's place
    // on that monitor, where it stays.
    for (bool fullScreen : {false, true}) {
        pattern->setFullScreenState(fullScreen);
        QTest::qWait(50);
        QVERIFY(onTheRight());
    }
    // Hidden and shown again: there still.
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QVERIFY(!control->isVisible());
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    QVERIFY(onTheRight());
}

// Mended: shown again, the window came back on the main monitor (x = 1083).
void TstTwoMonitors::aboutWindowShownAgainOnTheSecondMonitor()
{
    cwindAbout *about = appGlobals::winAbout;
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY(kMain.contains(about->frameGeometry()));
    about->move(2100, 100);
    const QRect users = about->geometry();
    about->hide();
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTest::qWait(50);
    QCOMPARE(about->geometry(), users);
    QVERIFY(kRight.contains(about->frameGeometry()));
    // Running over the second monitor's right edge, it is kept on that one.
    about->hide();
    about->move(2800, 100);
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTRY_VERIFY(kRight.contains(about->frameGeometry()));
    QCOMPARE(about->frameGeometry().right(), kRight.right());
}

TESSIVAR_APP_TEST_MAIN_SCREENS(TstTwoMonitors, (QList<QRect>{kMain, kRight}), 1)

#include "tst_twomonitors.moc"
