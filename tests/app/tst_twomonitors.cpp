// The program on two monitors, 1920 x 1080 (the main one) with 1280 x 1080
// at its right: a window the user put on the second monitor stays there
// when the program moves it, and a place the user chose stays theirs; when
// the screens change, every window and dialog that no longer lies wholly on
// a monitor comes back onto one. (A change of the screens is told here by
// the screens' own signal; the places are put off every monitor instead.)

#include "app/app.h"
#include "app/cwindabout.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "platform/screenfit.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QDialog>
#include <QtTest>

namespace {

const QRect kMain(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1080);
// Right of the right monitor: on no monitor.
const QPoint kOffEveryMonitor(3300, 300);

bool onAMonitor(const QWidget *w) { return kMain.contains(w->frameGeometry()) || kRight.contains(w->frameGeometry()); }

void screensChanged()
{
    QScreen *s = QGuiApplication::screens().constLast();
    emit s->geometryChanged(s->geometry());
}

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
    void controlWindowBackOnAMonitor_data();
    void controlWindowBackOnAMonitor();
    void aboutWindowRefittedWhenScreensChange();
    void patternWindowBackOnAMonitor_data();
    void patternWindowBackOnAMonitor();
    void dialogsOnAMonitor();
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

// A place the user gave the control window off every monitor is kept until
// the screens change; then it comes back onto the nearest, whether the
// window was shown, hidden or minimised (with the pattern window) meanwhile.
void TstTwoMonitors::controlWindowBackOnAMonitor_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("shown") << "shown";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("minimised") << "minimised";
}

void TstTwoMonitors::controlWindowBackOnAMonitor()
{
    QFETCH(QString, meanwhile);
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    control->move(kOffEveryMonitor);
    QTest::qWait(50);
    QCOMPARE(control->pos(), kOffEveryMonitor);
    if (meanwhile == "hidden")
        control->hide();
    cWindMain *pattern = appGlobals::winMain;
    if (meanwhile == "minimised")
        pattern->setWindowState(pattern->windowState() | Qt::WindowMinimized);
    screensChanged();
    QTest::qWait(2 * platform::kScreensSettleMs);
    if (meanwhile == "hidden")
        control->show();
    if (meanwhile == "minimised") {
        QCOMPARE(control->pos(), kOffEveryMonitor);
        pattern->setWindowState(pattern->windowState() & ~Qt::WindowMinimized);
    }
    QTRY_VERIFY(kRight.contains(control->frameGeometry()));
    QCOMPARE(control->frameGeometry().right(), kRight.right());
}

void TstTwoMonitors::aboutWindowRefittedWhenScreensChange()
{
    cwindAbout *about = appGlobals::winAbout;
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTest::qWait(2 * platform::kScreensSettleMs);
    about->move(kOffEveryMonitor);
    QTest::qWait(50);
    QCOMPARE(about->pos(), kOffEveryMonitor);
    screensChanged();
    QTRY_VERIFY(kRight.contains(about->frameGeometry()));
}

// The windowed pattern window, put off every monitor by the user, comes
// back onto one when the screens change, and, minimised meanwhile, once it
// is restored; its minimum follows the monitor it stands on (one held over
// from a larger monitor is let go).
void TstTwoMonitors::patternWindowBackOnAMonitor_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("shown") << false;
    QTest::newRow("minimised") << true;
}

void TstTwoMonitors::patternWindowBackOnAMonitor()
{
    QFETCH(bool, minimised);
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(false);
    QTRY_VERIFY(!pattern->isFullScreen());
    QTest::qWait(2 * platform::kScreensSettleMs);
    pattern->setMinimumSize(2000, 1200);
    pattern->setGeometry(QRect(kOffEveryMonitor, QSize(2000, 1200)));
    QTest::qWait(50);
    QCOMPARE(pattern->geometry().topLeft(), kOffEveryMonitor);
    if (minimised)
        pattern->showMinimized();
    screensChanged();
    QTest::qWait(2 * platform::kScreensSettleMs);
    if (minimised) {
        QCOMPARE(pattern->geometry().topLeft(), kOffEveryMonitor);
        pattern->showNormal();
    }
    QTRY_VERIFY(kRight.contains(pattern->frameGeometry()));
    QCOMPARE(pattern->minimumSize(), fullscreenrule::kMinimumSize);
    QCOMPARE(pattern->frameGeometry().size(), kRight.size());
}

// A dialog opens wholly on the monitor of the window it belongs to, even
// asked to stand off every monitor; a place the user gives it afterwards
// stays theirs until the screens change.
void TstTwoMonitors::dialogsOnAMonitor()
{
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(false);
    pattern->setGeometry(QRect(QPoint(2000, 100), QSize(1000, 700)));
    QTRY_VERIFY(kRight.contains(pattern->frameGeometry()));
    QDialog belongs(pattern);
    belongs.resize(626, 437);
    belongs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&belongs));
    QTRY_VERIFY(kRight.contains(belongs.frameGeometry()));

    QDialog asked(pattern);
    asked.setGeometry(QRect(kOffEveryMonitor, QSize(626, 437)));
    asked.show();
    QVERIFY(QTest::qWaitForWindowExposed(&asked));
    QTRY_VERIFY(kRight.contains(asked.frameGeometry()));

    // The user's place, partly off: it stays when the window is exposed again.
    QTest::qWait(2 * platform::kScreensSettleMs);
    asked.move(2900, 300);
    QTest::qWait(2 * platform::kScreensSettleMs);
    QExposeEvent exposed(QRegion(QRect(QPoint(0, 0), asked.size())));
    QCoreApplication::sendEvent(asked.windowHandle(), &exposed);
    QTest::qWait(2 * platform::kScreensSettleMs);
    QCOMPARE(asked.pos(), QPoint(2900, 300));
    screensChanged();
    QTRY_VERIFY(kRight.contains(asked.frameGeometry()));
    QCOMPARE(asked.frameGeometry().right(), kRight.right());
    QVERIFY(onAMonitor(&belongs));

    // Minimised, it stays where it is (a window manager would show a
    // minimised window that moves) until it is restored.
    belongs.move(kOffEveryMonitor);
    QTest::qWait(50);
    belongs.setWindowState(Qt::WindowMinimized);
    screensChanged();
    QTest::qWait(2 * platform::kScreensSettleMs);
    QCOMPARE(belongs.pos(), kOffEveryMonitor);
    belongs.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(kRight.contains(belongs.frameGeometry()));
}

TESSIVAR_APP_TEST_MAIN_SCREENS(TstTwoMonitors, (QList<QRect>{kMain, kRight}), 1)

#include "tst_twomonitors.moc"
