// The program on a 1280 x 720 screen: the about window and the projector
// control window keep their whole frames on the screen, their buttons where
// they can be clicked.

#include "app/app.h"
#include "app/cwindabout.h"
#include "controls/mainmenubar.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "platform/screenfit.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Frames as the window managers here draw them around the about window
// (_NET_FRAME_EXTENTS: left, right, top, bottom), and no frame.
const QMargins kNoFrame;
const QMargins kOpenbox(1, 20, 1, 5);
const QMargins kMetacity(0, 35, 0, 0);

const QRect kScreen(0, 0, 1280, 720);

} // namespace

class TstSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void aboutGeometry_data();
    void aboutGeometry();
    void aboutWindowFitsTheScreen_data();
    void aboutWindowFitsTheScreen();
    void controlWindowPlacesFitTheScreen();
};

void TstSmallScreen::initTestCase()
{
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
    QCOMPARE(platform::availableScreenArea(), kScreen);
}

void TstSmallScreen::cleanupTestCase() { App::instance()->Event_Close(); }

void TstSmallScreen::cleanup()
{
    appGlobals::winAbout->hide();
    appGlobals::winAbout->setFrameProbe({});
    appGlobals::winJVCprojectorControl->hide();
}

// Where the about window goes, as a rule of the screen's area, its frame and
// where it was asked to stand.
void TstSmallScreen::aboutGeometry_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QSize design(836, 692);
    // Beside the windowed pattern window (its place + 50, 50) on 720 rows:
    // metacity's frame needs 727 rows, so the window loses 7; openbox's
    // needs 717 and the window only moves up.
    QTest::newRow("720, metacity: shorter") << QRect(QPoint(110, 125), design) << kMetacity << kScreen
                                            << QRect(110, 35, 836, 685);
    QTest::newRow("720, openbox: moved up") << QRect(QPoint(111, 97), design) << kOpenbox << kScreen
                                            << QRect(111, 23, 836, 692);
    QTest::newRow("720, no frame: moved up") << QRect(QPoint(50, 50), design) << kNoFrame << kScreen
                                             << QRect(50, 28, 836, 692);
    QTest::newRow("768, metacity: moved up") << QRect(QPoint(110, 125), design) << kMetacity
                                             << QRect(0, 0, 1366, 768) << QRect(110, 76, 836, 692);
    QTest::newRow("1080, metacity: as it stands") << QRect(QPoint(110, 125), design) << kMetacity
                                                  << QRect(0, 0, 1920, 1080) << QRect(110, 125, 836, 692);
    QTest::newRow("2160, openbox: as it stands") << QRect(QPoint(51, 70), design) << kOpenbox
                                                 << QRect(0, 0, 3840, 2160) << QRect(51, 70, 836, 692);
    QTest::newRow("right edge: moved in") << QRect(QPoint(1000, 100), design) << kOpenbox << kScreen
                                          << QRect(1280 - 1 - 836, 23, 836, 692);
    QTest::newRow("a panel keeps the top 27 rows") << QRect(QPoint(50, 50), design) << kMetacity
                                                   << QRect(0, 27, 1280, 693) << QRect(50, 62, 836, 658);
    // Any desktop, however small (here 800 x 500 units, 1200 x 750 at 1.5):
    // shrunk to the area, its title bar on the screen.
    QTest::newRow("800 x 500: shrunk to the area") << QRect(QPoint(50, 50), design) << kMetacity
                                                  << QRect(0, 0, 800, 500) << QRect(0, 35, 800, 465);
}

void TstSmallScreen::aboutGeometry()
{
    QFETCH(QRect, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(cwindAbout::fittedGeometry(client, frame, area), fitted);
}

void TstSmallScreen::aboutWindowFitsTheScreen_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("metacity: shorter, the key help scrolls") << kMetacity << true;
    QTest::newRow("openbox: moved up") << kOpenbox << false;
    QTest::newRow("no window manager: moved up") << kNoFrame << false;
}

// Shown where the program puts it (beside the pattern window), the window's
// frame lies on the screen, OK lies inside it and closes it, and every line
// of the key help can be brought into view.
void TstSmallScreen::aboutWindowFitsTheScreen()
{
    QFETCH(QMargins, frame);
    QFETCH(bool, scrolls);
    cwindAbout *about = appGlobals::winAbout;
    about->setFrameProbe([frame] { return frame; });
    about->move(appGlobals::winMain->pos() + QPoint(50, 50));
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QRect outer = about->geometry().marginsAdded(frame);
    QVERIFY2(kScreen.contains(outer), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                     .arg(outer.x())
                                                     .arg(outer.y())
                                                     .arg(outer.width())
                                                     .arg(outer.height())));
    QPushButton *ok = about->PushButton1();
    QVERIFY(about->rect().contains(ok->geometry()));
    // OK as far above the bottom as in the full-size window.
    QCOMPARE(about->height() - ok->geometry().bottom(), 692 - 674);
    QVERIFY(ok->geometry().top() > about->Label1()->geometry().bottom());
    QCOMPARE(about->keyHelpScrolls(), scrolls);
    if (scrolls) {
        QScrollArea *help = about->keyHelpScroll();
        QVERIFY(help->isVisible());
        QCOMPARE(help->focusPolicy(), Qt::NoFocus);
        QVERIFY(about->rect().contains(help->geometry()));
        QScrollBar *bar = help->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The key help's last row lies in view.
        const QPoint last = about->Label2()->mapTo(help->viewport(), QPoint(0, about->Label2()->height() - 1));
        QVERIFY(help->viewport()->rect().contains(last));
        QVERIFY(about->Line1()->geometry().bottom() < ok->geometry().top());
    } else {
        QCOMPARE(about->size(), QSize(836, 692));
        QCOMPARE(about->Label2()->geometry(), QRect(452, 6, 364, 662));
        QCOMPARE(ok->geometry(), QRect(20, 647, 124, 28));
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    // Where the screen is tall enough the window comes back to its design.
    about->setFrameProbe([] { return kNoFrame; });
    about->Show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->size(), QSize(836, 692));
    QVERIFY(!about->keyHelpScrolls());
    QCOMPARE(about->Label2()->geometry(), QRect(452, 6, 364, 662));
    QVERIFY(about->Label2()->isVisible());
    QCOMPARE(ok->geometry(), QRect(20, 647, 124, 28));
    QCOMPARE(about->Line1()->geometry(), QRect(413, 23, 1, 578));
    about->hide();
    about->setFrameProbe({});
}

// The control window on 720 rows: the opening place, the low out-of-the-way
// place (0.7 x 720 = 503 would put 115 rows below the screen) and the place
// it comes back to after a hide and show all lie on the screen; windowed, it
// stands below the pattern window's menu bar.
void TstSmallScreen::controlWindowPlacesFitTheScreen()
{
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    cWindMain *pattern = appGlobals::winMain;
    const auto onScreen = [control] { return kScreen.contains(control->frameGeometry()); };
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    QCOMPARE(control->geometry().top(), 36);
    QVERIFY(onScreen());
    QTest::keyClick(control->windowHandle(), Qt::Key_Up);
    QCOMPARE(control->zoneCoordY, 4);
    // The lowest top that fits: the frame's bottom on the screen's last row.
    QCOMPARE(control->frameGeometry().bottom(), 719);
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QVERIFY(!control->isVisible());
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == control->windowHandle());
    QCOMPARE(control->frameGeometry().bottom(), 719);
    QVERIFY(onScreen());
    // Down: the high place; windowed it lies below the pattern's menu bar.
    QTest::keyClick(control->windowHandle(), Qt::Key_Down);
    QCOMPARE(control->geometry().top(), 36);
    pattern->setFullScreenState(false);
    const QMenuBar *bar = pattern->menuBar();
    QTRY_VERIFY(bar->isVisible());
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    QTRY_VERIFY(control->frameGeometry().top() >= barBottom);
    QVERIFY(onScreen());
}

TESSIVAR_APP_TEST_MAIN_SIZED(TstSmallScreen, 1280, 720, 1)

#include "tst_smallscreen.moc"
