// The program at scale 1.75 on a 1366 x 768 screen: 780.57 x 438.86 units,
// which the toolkit rounds to 781 x 439. A window 781 units wide is 1367
// pixels, one more than the screen has; every windowed place keeps to the
// whole units that lie on the screen's pixels.

#include "app/app.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/fullscreenrule.h"
#include "platform/screenfit.h"
#include "platform/windowmanager.h"
#include "testapp.h"

#include <QtTest>

namespace {

// Before the application object reads it.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "1.75");

constexpr qreal kRatio = 1.75;
const QRect kWholeUnits(0, 0, 780, 438);

// The window's client rectangle in the screen's device pixels.
QRect devicePixels(const QRect &r)
{
    const auto px = [](int units) { return qRound(units * kRatio); };
    return QRect(QPoint(px(r.left()), px(r.top())), QPoint(px(r.right() + 1) - 1, px(r.bottom() + 1) - 1));
}

void screensChanged()
{
    QScreen *s = QGuiApplication::primaryScreen();
    emit s->geometryChanged(s->geometry());
}

} // namespace

class TstFractionalScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void monitorsInWholeUnits();
    void windowedPlacesOnTheScreensPixels();
    void maximisedWindowGetsTheMinimumThatFits();
};

void TstFractionalScreen::initTestCase()
{
    QVERIFY(kScaled);
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
}

void TstFractionalScreen::cleanupTestCase() { App::instance()->Event_Close(); }

void TstFractionalScreen::monitorsInWholeUnits()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    QCOMPARE(s->geometry(), QRect(0, 0, 781, 439));
    QCOMPARE(s->devicePixelRatio(), kRatio);
    QCOMPARE(platform::monitors().constFirst().area, kWholeUnits);
    QCOMPARE(platform::availableScreenArea(), kWholeUnits);
}

// Opening, out of full screen and after a screen change, the windowed
// window stays within the screen's 1366 x 768 pixels.
void TstFractionalScreen::windowedPlacesOnTheScreensPixels()
{
    const QRect screenPixels(0, 0, 1366, 768);
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(false);
    QTRY_VERIFY(!pattern->isFullScreen());
    QTest::qWait(2 * platform::kScreensSettleMs);
    QVERIFY2(screenPixels.contains(devicePixels(pattern->geometry())),
             qPrintable(QStringLiteral("opening: %1 x %2").arg(pattern->width()).arg(pattern->height())));

    // Out of full screen, from a windowed place as large as Qt's screen: at
    // once, not only once the rule has looked again.
    pattern->setMinimumSize(0, 0);
    pattern->setGeometry(QRect(0, 0, 781, 439));
    QTest::qWait(50);
    pattern->setFullScreenState(true);
    QTRY_VERIFY(pattern->isFullScreen());
    pattern->setFullScreenState(false);
    QTRY_VERIFY(!pattern->isFullScreen());
    QTest::qWait(platform::kScreensSettleMs / 4);
    QVERIFY2(screenPixels.contains(devicePixels(pattern->geometry())),
             qPrintable(QStringLiteral("out of full screen: %1 x %2").arg(pattern->width()).arg(pattern->height())));

    pattern->setMinimumSize(0, 0);
    pattern->setGeometry(QRect(0, 0, 781, 439));
    QTest::qWait(50);
    screensChanged();
    QTest::qWait(2 * platform::kScreensSettleMs);
    QVERIFY2(screenPixels.contains(devicePixels(pattern->geometry())),
             qPrintable(QStringLiteral("after a screen change: %1 x %2").arg(pattern->width()).arg(pattern->height())));
}

// A window manager may maximise a window that opens as large as the screen
// (metacity does): it fits the window under its title bar only if the
// minimum leaves room for it, so a maximised window gets the minimum too.
void TstFractionalScreen::maximisedWindowGetsTheMinimumThatFits()
{
    cWindMain *pattern = appGlobals::winMain;
    pattern->setFullScreenState(false);
    QTRY_VERIFY(!pattern->isFullScreen());
    pattern->setMinimumSize(fullscreenrule::kMinimumSize);
    pattern->showMaximized();
    QTRY_VERIFY(pattern->isMaximized());
    screensChanged();
    QTest::qWait(2 * platform::kScreensSettleMs);
    QCOMPARE(pattern->minimumSize(),
             fullscreenrule::windowedMinimum(kWholeUnits, platform::frameExtents(pattern), kRatio));
    pattern->showNormal();
}

TESSIVAR_APP_TEST_MAIN_SIZED(TstFractionalScreen, 1366, 768, 1)

#include "tst_fractionalscreen.moc"
