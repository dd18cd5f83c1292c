// The program at scale 1.5 on two monitors, 1920 x 1080 (the main one) with
// 1280 x 1080 at its right, in device pixels. The toolkit keeps each
// monitor's device origin and scales its size, so in its units the left
// monitor is 0..1280 and the right one 1920..2773 wide, with a gap between.

#include "app/app.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "projector/window/windowcontrols.h"
#include "platform/windowmanager.h"
#include "testapp.h"

#include <QtTest>

namespace {

// Before the application object reads it.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "1.5");

QString focusName()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

} // namespace

class TstScaledMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void monitorsInTheToolkitsUnits();
    void tabReachesFieldsOnEitherMonitor_data();
    void tabReachesFieldsOnEitherMonitor();
    void placeKnownInTheToolkitsUnits_data();
    void placeKnownInTheToolkitsUnits();
};

void TstScaledMonitors::initTestCase()
{
    QVERIFY(kScaled);
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
}

void TstScaledMonitors::cleanupTestCase() { App::instance()->Event_Close(); }

void TstScaledMonitors::monitorsInTheToolkitsUnits()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens.at(0)->geometry(), QRect(0, 0, 1280, 720));
    QCOMPARE(screens.at(1)->geometry().topLeft(), QPoint(1920, 0));
    QCOMPARE(screens.at(1)->devicePixelRatio(), 1.5);
}

void TstScaledMonitors::tabReachesFieldsOnEitherMonitor_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("order"); // the fields Tab visits
    const QString log = QStringLiteral("tShow"), ip = QStringLiteral("textFieldJVCprojectorIP"),
                  password = QStringLiteral("textFieldJVCprojectorPassword"),
                  prefix = QStringLiteral("textFieldFilePrefix"), list = QStringLiteral("projectorList"),
                  name = QStringLiteral("textFieldJVCprojectorName");
    // Device columns 541..3037: wholly on the two monitors.
    QTest::newRow("x = 1000, across the gap") << 1000 << QStringList{log, ip, password, prefix, list, name};
    // Device columns 1290..3786: the window's columns from 1273 on are off
    // the right monitor, and the list (up to column 1653) with them.
    QTest::newRow("x = 1500, running off the right monitor") << 1500 << QStringList{log, ip, password, prefix, name};
}

// The control window at full width (1664 units) is held by the right
// monitor, through which the toolkit maps it to the device: its units
// x = 1920 + (device x - 1920) / 1.5. Tab visits the fields wholly on the
// monitors in the device's columns, the log first, which lies in the
// toolkit's gap between the monitors; past the last one "g" switches the
// pattern. Mended: fields in the gap counted as off every monitor, and
// one Tab then "g" switched the pattern instead of typing into the log.
void TstScaledMonitors::tabReachesFieldsOnEitherMonitor()
{
    QFETCH(int, left);
    QFETCH(QStringList, order);
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    if (!control->isVisible())
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    control->DisclosureTriangle1->setValue(false);
    control->DisclosureTriangle2->setValue(false);
    control->move(left, 100);
    QCOMPARE(control->width(), projectorwindow::kWidthBand3);
    QCOMPARE(control->screen(), QGuiApplication::screens().at(1));
    control->setFocus();
    appGlobals::winMain->setPattern(appGlobals::field);
    QTest::keyClick(control->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), order.first());
    QTest::keyClick(control->windowHandle(), Qt::Key_G);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::field));
    QStringList visited{focusName()};
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(control->windowHandle(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, order + QStringList{QStringLiteral("cWindJVCprojectorControl")});
    QTest::keyClick(control->windowHandle(), Qt::Key_G);
    QCOMPARE(int(appGlobals::winMain->currentPattern), int(appGlobals::shapeGrid));
}

void TstScaledMonitors::placeKnownInTheToolkitsUnits_data()
{
    QTest::addColumn<QPoint>("place"); // the control window's top-left, in units
    QTest::addColumn<QPoint>("off");   // where the server has it, from the place mapped to the device
    QTest::addColumn<bool>("buttonHeld");
    QTest::addColumn<bool>("pointerOnIt");
    QTest::addColumn<bool>("known");
    QTest::newRow("right monitor, where the toolkit has it") << QPoint(2000, 100) << QPoint() << false << false << true;
    QTest::newRow("left monitor, where the toolkit has it") << QPoint(300, 100) << QPoint() << false << false << true;
    QTest::newRow("right monitor, a pixel's rounding") << QPoint(2001, 101) << QPoint(1, 0) << false << false << true;
    QTest::newRow("right monitor, moved by the server") << QPoint(2000, 100) << QPoint(30, 0) << false << false
                                                        << false;
    QTest::newRow("left monitor, moved by the server") << QPoint(300, 100) << QPoint(0, 24) << false << false
                                                       << false;
    QTest::newRow("a button held over another program") << QPoint(2000, 100) << QPoint() << true << false << true;
    QTest::newRow("a button held on it (a drag)") << QPoint(2000, 100) << QPoint() << true << true << false;
}

// The fold and unfold of the control window wait while the X server has the
// window where the toolkit does not know it yet, or while a button is held
// on it (the window manager may be moving it). The server's device place is
// judged in the toolkit's units of the monitor that holds it: on the right
// monitor, units x = 1920 + (device x - 1920) / 1.5. Mended: the device
// place was divided by the ratio as a whole, which on this monitor never
// agreed (every fold waited its full second), and a button held anywhere,
// over another program too, made it wait.
void TstScaledMonitors::placeKnownInTheToolkitsUnits()
{
    QFETCH(QPoint, place);
    QFETCH(QPoint, off);
    QFETCH(bool, buttonHeld);
    QFETCH(bool, pointerOnIt);
    QFETCH(bool, known);
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    if (!control->isVisible())
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(control->isVisible());
    control->move(place);
    QTest::qWait(20);
    place = control->geometry().topLeft(); // (the frame's margins)
    const QScreen *holder = QGuiApplication::screenAt(place);
    QVERIFY(holder);
    const QPoint origin = holder->geometry().topLeft();
    const qreal r = holder->devicePixelRatio();
    const QPoint device = origin + QPoint(static_cast<int>(std::lround((place.x() - origin.x()) * r)),
                                          static_cast<int>(std::lround((place.y() - origin.y()) * r)));
    const auto previous = platform::setServerPlaceProbe([&](const QWidget *) {
        return std::optional<platform::ServerPlace>(platform::ServerPlace{device + off, buttonHeld, pointerOnIt});
    });
    const bool answer = platform::placeKnownToToolkit(control);
    platform::setServerPlaceProbe(previous);
    QCOMPARE(answer, known);
}

TESSIVAR_APP_TEST_MAIN_SCREENS(TstScaledMonitors, (QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1080)}), 1)

#include "tst_scaledmonitors.moc"
