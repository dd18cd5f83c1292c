// Full screen of the pattern window, whatever the way in: the rule itself
// (fullscreenrule), then the window started with full screen stored in the
// settings and switched by every way in and out from every starting state,
// with a window manager that does full screen and without one.

#include "app/app.h"
#include "app/cwindabout.h"
#include "globals/appglobals.h"
#include "controls/mainmenubar.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/fullscreenrule.h"
#include "patternwindow/menubarreveal.h"
#include "patternwindow/patternregistry.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/windowmanager.h"
#include "prefs/appsettings.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <tuple>

using fullscreenrule::Facts;
using fullscreenrule::Step;

namespace {

// Every save dialog is cancelled.
class CancellingDialogs : public platform::DialogProvider
{
public:
    int calls = 0;
    QString saveFile(QWidget *, const platform::FileDialogRequest &) override
    {
        ++calls;
        return QString();
    }
    QString openFile(QWidget *, const platform::FileDialogRequest &) override
    {
        ++calls;
        return QString();
    }
};

const QRect kScreen(0, 0, 1920, 1080);
// The opening size (the screen less 120 x 80), centred.
const QRect kOpening(60, 40, 1800, 1000);

} // namespace

class TstFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rule_data();
    void rule();
    void keptWithin_data();
    void keptWithin();
    void minimumAndOpening_data();
    void minimumAndOpening();
    void windowedPlacesLeaveRoomForTheFrame_data();
    void windowedPlacesLeaveRoomForTheFrame();
    void minimumKeepsRoomForTheManagersStep_data();
    void minimumKeepsRoomForTheManagersStep();
    void minimumFillsTheStepsOfTwoWithoutSlack();

    void storedFullScreenAtStart();
    void waysInAndOut_data();
    void waysInAndOut();

    void keysWithModifiers_data();
    void keysWithModifiers();
    void menuShortcuts_data();
    void menuShortcuts();
    void menuBarAtTheTopEdge();
    void menuBarByKeyboard();
    void keyboardModeEndsOnAKeyTheBarDoesNotUse_data();
    void keyboardModeEndsOnAKeyTheBarDoesNotUse();
    void anOpenMenuOwnsTheKeys_data();
    void anOpenMenuOwnsTheKeys();
    void altWithAnotherModifierMarksNothing_data();
    void altWithAnotherModifierMarksNothing();
    void escapeThatClosesAMenuGivesTheKeysBack_data();
    void escapeThatClosesAMenuGivesTheKeysBack();

private:
    cWindMain *win() const { return appGlobals::winMain; }
    // Checks the window after a switch: the flag, the widget's and the
    // platform window's states, the menu bar, the kept windowed rectangle
    // and the client rectangle.
    void expectState(bool fullScreen, const QRect &windowed);
    void choose(const QString &item);
    // The pattern window active, windowed or full screen, with `pattern`
    // current and the canvas holding the keys.
    void prepare(bool fullScreen, int pattern);
    QMenu *fileMenu() const { return MainMenuBar::instance()->Child(QStringLiteral("FileMenu"))->menu(); }
    cMenuBarReveal *reveal() const { return win()->menuBarReveal(); }
    // The canvas's rectangle on the screen.
    QRect canvasOnScreen() const
    {
        return QRect(win()->mainCanvas()->mapToGlobal(QPoint(0, 0)), win()->mainCanvas()->size());
    }
    // The window's top rows as painted.
    QImage topRows() const { return win()->grab(QRect(0, 0, win()->width(), 40)).toImage(); }
    // The menu bar that Alt reaches: the full-screen one, or windowed the
    // window's own, given a desktop style whose bar takes the keys when Alt
    // is tapped, as the full-screen bar's does (the caller puts it back).
    QMenuBar *altBar(bool fullScreen) const
    {
        QMenuBar *bar = fullScreen ? reveal()->bar() : win()->menuBar();
        if (!fullScreen)
            bar->setStyle(reveal()->bar()->style());
        return bar;
    }
    // Alt tapped as a hand taps it: the program runs between press and release.
    void tapAlt() const
    {
        QTest::keyPress(win()->mainCanvas(), Qt::Key_Alt);
        QTest::qWait(50);
        QTest::keyRelease(win()->mainCanvas(), Qt::Key_Alt, Qt::AltModifier);
    }
    // The File menu opened the `way` a user opens it: "F10", "Alt+F", or a
    // tapped Alt and Down; false when the tapped Alt left `bar` without the keys.
    bool openFileMenu(const QString &way, QWidget *canvas, QMenuBar *bar) const
    {
        if (way == QLatin1String("F10")) {
            QTest::keyClick(canvas, Qt::Key_F10);
        } else if (way == QLatin1String("Alt+F")) {
            QTest::keyClick(canvas, Qt::Key_F, Qt::AltModifier);
        } else {
            tapAlt();
            if (!bar->hasFocus())
                return false;
            QTest::keyClick(bar, Qt::Key_Down);
        }
        return true;
    }

    CancellingDialogs dialogs_;
    bool managed_ = true;
    platform::FullScreenManagedProbe previousProbe_;
};

void TstFullScreen::initTestCase()
{
    platform::setDialogProvider(&dialogs_);
    platform::setWarningSink([](QWidget *, const QString &, const QString &) {});
    previousProbe_ = platform::setFullScreenManagedProbe([this] { return managed_; });
    // A settings file that a Save Prefs in full screen wrote.
    QFile f(prefs::settingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <header>\n"
            "    <preference_version type=\"string\" base=\"256\" varnt=\"0\" formt=\"2\">1.0</preference_version>\n"
            "  </header>\n  <settings>\n"
            "    <fullscreenMode type=\"boolean\">true</fullscreenMode>\n"
            "  </settings>\n</root>\n");
    f.close();
    App::instance()->Event_Open();
}

void TstFullScreen::cleanupTestCase()
{
    platform::setFullScreenManagedProbe(previousProbe_);
    platform::setDialogProvider(nullptr);
    platform::setWarningSink(nullptr);
    App::instance()->Event_Close();
}

// ---------------------------------------------------------------- the rule

void TstFullScreen::rule_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("entering");
    QTest::addColumn<QRect>("windowed");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("managed");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("setGeometry");
    QTest::addColumn<QRect>("keptWindowed");

    const QRect placed(100, 120, 1200, 800);
    const QRect none;
    const QRect small(0, 0, 1280, 720);
    for (bool managed : {true, false}) {
        const QByteArray m = managed ? "window manager: " : "no window manager: ";
        const QRect fs = managed ? none : kScreen;
        // Into full screen from a window on screen: its rectangle is kept.
        QTest::newRow(m + "in from a placed window") << true << true << kOpening << placed << true << managed << kScreen
                                                     << fs << placed;
        // At start with full screen stored the window was never placed: the
        // opening rectangle stays the one to come back to.
        QTest::newRow(m + "in at start, stored") << true << true << kOpening << QRect(0, 0, 1800, 1000) << false << managed
                                                 << kScreen << fs << kOpening;
        // Taking the place again (after a dialog, a screen change) while the
        // window manager had moved it keeps the windowed rectangle.
        QTest::newRow(m + "again after a dialog") << true << false << placed << QRect(1, 20, 1920, 1080) << true << managed
                                                  << kScreen << fs << placed;
        QTest::newRow(m + "out") << false << true << placed << kScreen << false << managed << kScreen << placed << placed;
        QTest::newRow(m + "out at start, stored") << false << true << kOpening << kScreen << false << managed << kScreen
                                                  << kOpening << kOpening;
        // The screen became smaller while full screen: back on the screen,
        // at the smaller screen's opening size when the window is too large.
        QTest::newRow(m + "out on a smaller screen") << false << true << QRect(100, 120, 1000, 700) << small << false
                                                     << managed << small << QRect(100, 20, 1000, 700)
                                                     << QRect(100, 20, 1000, 700);
        QTest::newRow(m + "out on a screen too small") << false << true << placed << small << false << managed << small
                                                       << QRect(60, 40, 1160, 640) << QRect(60, 40, 1160, 640);
    }
}

void TstFullScreen::rule()
{
    QFETCH(bool, on);
    QFETCH(bool, entering);
    QFETCH(QRect, windowed);
    QFETCH(QRect, geometry);
    QFETCH(bool, placed);
    QFETCH(bool, managed);
    QFETCH(QRect, area);
    QFETCH(QRect, setGeometry);
    QFETCH(QRect, keptWindowed);
    Facts f;
    f.screen = area;
    f.area = area;
    f.geometry = geometry;
    f.placedWindowed = placed;
    f.managed = managed;
    const Step s = fullscreenrule::step(on, entering, windowed, f);
    QCOMPARE(s.fullScreen, on);
    QCOMPARE(s.menuBarVisible, !on);
    QCOMPARE(s.geometry, setGeometry);
    QCOMPARE(s.windowed, keptWindowed);
}

void TstFullScreen::keptWithin_data()
{
    QTest::addColumn<QRect>("r");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside") << QRect(10, 10, 100, 100) << kScreen << QRect(10, 10, 100, 100);
    QTest::newRow("off the right") << QRect(1900, 10, 100, 100) << kScreen << QRect(1820, 10, 100, 100);
    QTest::newRow("above") << QRect(10, -50, 100, 100) << kScreen << QRect(10, 0, 100, 100);
    QTest::newRow("larger") << QRect(-5, -5, 3000, 2000) << kScreen << kScreen;
    QTest::newRow("area below a panel") << QRect(0, 0, 100, 100) << QRect(0, 30, 1920, 1050) << QRect(0, 30, 100, 100);
    QTest::newRow("second screen") << QRect(0, 0, 100, 100) << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 100, 100);
}

void TstFullScreen::keptWithin()
{
    QFETCH(QRect, r);
    QFETCH(QRect, area);
    QFETCH(QRect, kept);
    QCOMPARE(fullscreenrule::keptWithin(r, area), kept);
    QCOMPARE(fullscreenrule::centred(fullscreenrule::openingSize(kScreen.size(), kScreen), kScreen), kOpening);
}

// The windowed minimum never exceeds the screen's free area, and the
// opening size is the screen less 120 x 80, at least that minimum. Scaled
// screens: 1920 x 1080 at 2 is 960 x 540 units, 1366 x 768 at 1.5 is
// 911 x 512.
void TstFullScreen::minimumAndOpening_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("opening");
    QTest::newRow("1920 x 1080") << kScreen.size() << kScreen << QSize(800, 600) << QSize(1800, 1000);
    QTest::newRow("1280 x 720") << QSize(1280, 720) << QRect(0, 0, 1280, 720) << QSize(800, 600) << QSize(1160, 640);
    QTest::newRow("960 x 540") << QSize(960, 540) << QRect(0, 0, 960, 540) << QSize(800, 540) << QSize(840, 540);
    QTest::newRow("960 x 540, panel") << QSize(960, 540) << QRect(0, 30, 960, 510) << QSize(800, 510)
                                      << QSize(840, 510);
    QTest::newRow("911 x 512") << QSize(911, 512) << QRect(0, 0, 911, 512) << QSize(800, 512) << QSize(800, 512);
    QTest::newRow("640 x 480") << QSize(640, 480) << QRect(0, 0, 640, 480) << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("no area known") << QSize(640, 480) << QRect() << QSize(800, 600) << QSize(800, 600);
}

void TstFullScreen::minimumAndOpening()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, area);
    QFETCH(QSize, minimum);
    QFETCH(QSize, opening);
    QCOMPARE(fullscreenrule::windowedMinimum(area), minimum);
    QCOMPARE(fullscreenrule::openingSize(screen, area), opening);
    // In full screen there is no minimum; out of it, the windowed one.
    Facts f;
    f.screen = QRect(QPoint(0, 0), screen);
    f.area = area;
    f.geometry = f.screen;
    QCOMPARE(fullscreenrule::step(true, true, QRect(0, 0, 100, 100), f).minimum, QSize(0, 0));
    QCOMPARE(fullscreenrule::step(false, true, QRect(0, 0, 100, 100), f).minimum, minimum);
}

// ---------------------------------------------------------------- the window

void TstFullScreen::expectState(bool fullScreen, const QRect &windowed)
{
    QCOMPARE(win()->FullScreen(), fullScreen);
    QTRY_COMPARE(win()->windowState().testFlag(Qt::WindowFullScreen), fullScreen);
    // The widget and its platform window agree: a widget whose state lost
    // the flag while the platform kept it sends the next switch astray.
    QCOMPARE(win()->windowHandle()->windowStates().testFlag(Qt::WindowFullScreen), fullScreen);
    QCOMPARE(win()->menuBar()->isVisible(), !fullScreen);
    // The windowed minimum never holds the full-screen window larger than
    // the screen.
    QCOMPARE(win()->minimumSize(), fullScreen ? QSize(0, 0) : fullscreenrule::kMinimumSize);
    QCOMPARE(win()->windowedGeometry(), windowed);
    QTRY_COMPARE(win()->geometry(), fullScreen ? win()->screen()->geometry() : windowed);
    // The canvas fills the client area (below the menu bar when windowed).
    QTRY_COMPARE(win()->mainCanvas()->width(), win()->width());
    QCOMPARE(win()->mainCanvas()->mapTo(win(), QPoint(0, 0)).y(), fullScreen ? 0 : win()->menuBar()->height());
}

void TstFullScreen::choose(const QString &item)
{
    QVERIFY(MainMenuBar::instance()->choose(item));
}

// Every windowed place leaves room for the frame a window manager draws:
// the minimum, the opening size and the place out of full screen. The
// desktops are in units (1920 x 1080 at 2 is 960 x 540, 1366 x 768 at 1.5 is
// 911 x 512, at 1.75 780 x 438); the frames are openbox's and metacity's
// title bars there, and none without a window manager. "back" is where the
// window comes back out of full screen from the kept `windowed` rectangle
// (where that no longer fits, the opening size of the free area, centred).
void TstFullScreen::windowedPlacesLeaveRoomForTheFrame_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("opening");
    QTest::addColumn<QRect>("windowed");
    QTest::addColumn<QRect>("back");
    const QMargins openboxAt2(1, 13, 1, 1);
    const QMargins metacityAt15(0, 25, 0, 0);
    QTest::newRow("1920 x 1080 at 1, openbox")
        << kScreen.size() << kScreen << QMargins(1, 25, 1, 1) << QSize(800, 600) << QSize(1800, 1000) << kOpening
        << kOpening;
    QTest::newRow("1920 x 1080, a 60-row panel, openbox")
        << kScreen.size() << QRect(0, 60, 1920, 1020) << QMargins(1, 25, 1, 1) << QSize(800, 600)
        << QSize(1800, 994) << kOpening << QRect(60, 100, 1800, 940);
    // The screen shrank while full screen: the opening place of the smaller
    // screen, centred as ever, where its frame fits.
    QTest::newRow("shrunk to 1280 x 720, openbox")
        << QSize(1280, 720) << QRect(0, 0, 1280, 720) << QMargins(1, 25, 1, 1) << QSize(800, 600)
        << QSize(1160, 640) << kOpening << QRect(60, 40, 1160, 640);
    QTest::newRow("1920 x 1080 at 2, openbox")
        << QSize(960, 540) << QRect(0, 0, 960, 540) << openboxAt2 << QSize(800, 526) << QSize(840, 526)
        << QRect(60, 0, 840, 540) << QRect(60, 13, 840, 526);
    QTest::newRow("1920 x 1080 at 2, \"f\" twice from a stored full screen")
        << QSize(960, 540) << QRect(0, 0, 960, 540) << openboxAt2 << QSize(800, 526) << QSize(840, 526)
        << QRect(120, 0, 840, 540) << QRect(60, 13, 840, 526);
    QTest::newRow("1366 x 768 at 1.5, metacity")
        << QSize(911, 512) << QRect(0, 0, 911, 512) << metacityAt15 << QSize(800, 487) << QSize(800, 487)
        << QRect(0, 0, 800, 512) << QRect(56, 25, 800, 487);
    QTest::newRow("1366 x 768 at 1.75, openbox")
        << QSize(780, 438) << QRect(0, 0, 780, 438) << QMargins(1, 14, 1, 1) << QSize(778, 423)
        << QSize(778, 423) << QRect(0, 0, 780, 438) << QRect(1, 14, 778, 423);
    QTest::newRow("stacked, the lower monitor, openbox")
        << QSize(1280, 720) << QRect(0, 1080, 1280, 720) << QMargins(1, 25, 1, 1) << QSize(800, 600)
        << QSize(1160, 640) << QRect(100, 1085, 1000, 600) << QRect(100, 1105, 1000, 600);
    QTest::newRow("no window manager, 960 x 540")
        << QSize(960, 540) << QRect(0, 0, 960, 540) << QMargins() << QSize(800, 540) << QSize(840, 540)
        << QRect(120, 0, 840, 540) << QRect(120, 0, 840, 540);
}

void TstFullScreen::windowedPlacesLeaveRoomForTheFrame()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(QSize, minimum);
    QFETCH(QSize, opening);
    QFETCH(QRect, windowed);
    QFETCH(QRect, back);
    QCOMPARE(fullscreenrule::windowedMinimum(area, frame), minimum);
    QCOMPARE(fullscreenrule::openingSize(screen, area, frame), opening);
    Facts f;
    f.screen = QRect(area.topLeft(), screen);
    f.area = area;
    f.geometry = f.screen;
    f.frame = frame;
    const Step out = fullscreenrule::step(false, true, windowed, f);
    QCOMPARE(out.geometry, back);
    QCOMPARE(out.minimum, minimum);
    QVERIFY(area.contains(out.geometry.marginsAdded(frame)));
}

// At a fractional scale the window manager is told to size the window in
// steps of round(scale) device pixels; metacity rounds the minimum up to the
// next step (at 1.5 on 1366 x 768 a minimum of 731 rows became 734, and the
// frame ran to row 772).
void TstFullScreen::minimumKeepsRoomForTheManagersStep_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("1366 x 768 at 1.5, metacity")
        << QRect(0, 0, 911, 512) << QMargins(0, 25, 0, 0) << 1.5 << QSize(800, 486);
    QTest::newRow("1280 x 720 at 1.5, metacity")
        << QRect(0, 0, 853, 480) << QMargins(0, 25, 0, 0) << 1.5 << QSize(800, 454);
    QTest::newRow("1366 x 768 at 1.75, openbox")
        << QRect(0, 0, 780, 438) << QMargins(1, 14, 1, 1) << 1.75 << QSize(777, 423);
    QTest::newRow("1920 x 1080 at 2, openbox")
        << QRect(0, 0, 960, 540) << QMargins(1, 13, 1, 1) << 2.0 << QSize(800, 526);
    QTest::newRow("1920 x 1080 at 1.25, room to spare")
        << QRect(0, 0, 1536, 864) << QMargins(1, 20, 1, 1) << 1.25 << QSize(800, 600);
    QTest::newRow("640 x 480 at 1")
        << QRect(0, 0, 640, 480) << QMargins(1, 25, 1, 1) << 1.0 << QSize(638, 454);
}

void TstFullScreen::minimumKeepsRoomForTheManagersStep()
{
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(qreal, ratio);
    QFETCH(QSize, minimum);
    QCOMPARE(fullscreenrule::windowedMinimum(area, frame, ratio), minimum);
    Facts f;
    f.screen = area;
    f.area = area;
    f.geometry = area;
    f.frame = frame;
    f.ratio = ratio;
    QCOMPARE(fullscreenrule::step(false, true, QRect(), f).minimum, minimum);
    // In device pixels, rounded up to the step, with the frame: on the area.
    const int step = std::max(1, qRound(ratio));
    const auto device = [ratio, step](int units) { return (qRound(units * ratio) + step - 1) / step * step; };
    QVERIFY(device(minimum.width()) + qRound((frame.left() + frame.right()) * ratio) <= qRound(area.width() * ratio) + 1);
    QVERIFY(device(minimum.height()) + qRound((frame.top() + frame.bottom()) * ratio) <= qRound(area.height() * ratio) + 1);
}

// At 1.5 the window manager sizes the window in steps of two device pixels
// and rounds a minimum up to the next step. For every room from 400 to 620
// units (the area less the frame), the minimum rounded up that way lies
// within the room's device pixels exactly, not a pixel past them, and it
// is the largest that does: one unit more would run past (or it is the
// wanted 800 x 600). Without the step, a room of 502 units (753 pixels)
// kept a minimum of 502, which the manager made 754 pixels.
void TstFullScreen::minimumFillsTheStepsOfTwoWithoutSlack()
{
    const qreal ratio = 1.5;
    const auto byManager = [ratio](int units) { return (qRound(units * ratio) + 1) / 2 * 2; };
    const QMargins frame(0, 25, 0, 0);
    for (int room = 400; room <= 620; ++room) {
        // As tall as the room, and 300 units narrower than the wanted width.
        const QRect area(0, 0, room + 500 - 300 + frame.left() + frame.right(), room + frame.top() + frame.bottom());
        const QSize minimum = fullscreenrule::windowedMinimum(area, frame, ratio);
        const QSize free = area.marginsRemoved(frame).size();
        const QSize wanted = fullscreenrule::kMinimumSize;
        for (const auto &[length, roomHere, want] : {std::tuple{minimum.width(), free.width(), wanted.width()},
                                                     std::tuple{minimum.height(), free.height(), wanted.height()}}) {
            const auto pixels = static_cast<int>(std::floor(roomHere * ratio));
            const QString at =
                QStringLiteral("room %1 units, %2 pixels, minimum %3").arg(roomHere).arg(pixels).arg(length);
            QVERIFY2(byManager(length) <= pixels, qPrintable(at));
            QVERIFY2(length == want || byManager(length + 1) > pixels, qPrintable(at));
        }
    }
}

void TstFullScreen::storedFullScreenAtStart()
{
    // The window opens full screen; the first "f" brings it to the opening
    // size centred on the screen, and every later "f" switches exactly.
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    expectState(true, kOpening);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(win()->mainCanvas(), Qt::Key_F);
        expectState(i % 2 == 1, kOpening);
    }
}

void TstFullScreen::waysInAndOut_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("ways");
    QTest::addColumn<bool>("managed");
    const QStringList keys = {"f", "f", "f", "f"};
    for (bool managed : {true, false}) {
        const QByteArray m = managed ? ", window manager" : ", no window manager";
        QTest::newRow("windowed, f" + m) << "" << keys << managed;
        QTest::newRow("windowed, Escape" + m) << "" << QStringList{"Escape", "Escape", "Escape", "Escape"} << managed;
        QTest::newRow("windowed, Pixel Clean LCD in, f out" + m)
            << "" << QStringList{"Pixel Clean", "f", "Pixel Clean", "f"} << managed;
        QTest::newRow("windowed, Controller in, f out" + m)
            << "" << QStringList{"Controller", "f", "Controller", "f"} << managed;
        QTest::newRow("after Save As cancelled" + m) << "save as cancelled" << keys << managed;
        QTest::newRow("after the control window shown and folded" + m) << "control folded" << keys << managed;
        QTest::newRow("after the control window closed" + m) << "control closed" << keys << managed;
        QTest::newRow("after the control window moved" + m) << "control moved" << keys << managed;
    }
}

void TstFullScreen::waysInAndOut()
{
    QFETCH(QString, before);
    QFETCH(QStringList, ways);
    QFETCH(bool, managed);
    managed_ = managed;
    cWindJVCprojectorControl *control = appGlobals::winJVCprojectorControl;
    control->hide();
    win()->setFullScreenState(false);
    win()->setPattern(appGlobals::window);
    // A windowed rectangle of its own, where the user left the window.
    const QRect windowed(100, 120, 1200, 800);
    win()->setGeometry(windowed);
    QTRY_COMPARE(win()->geometry(), windowed);
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());

    bool fullScreen = false;
    if (!before.isEmpty()) {
        QTest::keyClick(win()->mainCanvas(), Qt::Key_F);
        fullScreen = true;
        if (before == QLatin1String("save as cancelled")) {
            QTest::keyClick(win()->mainCanvas(), Qt::Key_P);
            const int calls = dialogs_.calls;
            QTest::keyClick(win()->mainCanvas(), Qt::Key_S);
            QCOMPARE(dialogs_.calls, calls + 1);
        } else {
            choose(QStringLiteral("ControllerJVCProjectorControl"));
            QVERIFY(control->isVisible());
            if (before == QLatin1String("control folded")) {
                win()->activateWindow();
                QTRY_VERIFY(control->isFolded());
            } else if (before == QLatin1String("control closed")) {
                control->close();
                QTRY_VERIFY(!control->isVisible());
            } else {
                control->move(900, 700);
            }
        }
        expectState(true, windowed);
        win()->activateWindow();
        QTRY_VERIFY(win()->isActiveWindow());
    }

    for (const QString &way : ways) {
        if (way == QLatin1String("f")) {
            QTest::keyClick(win()->mainCanvas(), Qt::Key_F);
        } else if (way == QLatin1String("Escape")) {
            QTest::keyClick(win()->mainCanvas(), Qt::Key_Escape);
        } else if (way == QLatin1String("Pixel Clean")) {
            choose(QStringLiteral("PatternPixelCleanLCD"));
        } else {
            // The item puts a shown control window away first; chosen again
            // it shows the window and switches full screen on.
            if (control->isVisible())
                choose(QStringLiteral("ControllerJVCProjectorControl"));
            choose(QStringLiteral("ControllerJVCProjectorControl"));
            QVERIFY(control->isVisible());
        }
        fullScreen = !fullScreen;
        expectState(fullScreen, windowed);
    }
    control->hide();
    managed_ = true;
}

// ---------------------------------------------------------------- keys and menus

void TstFullScreen::prepare(bool fullScreen, int pattern)
{
    appGlobals::winJVCprojectorControl->hide();
    const QRect windowed(100, 120, 1200, 800);
    if (!win()->FullScreen())
        win()->setGeometry(windowed);
    win()->setFullScreenState(fullScreen);
    win()->setPattern(pattern);
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());
    win()->mainCanvas()->setFocus();
    QTRY_COMPARE(win()->geometry(), fullScreen ? win()->screen()->geometry() : windowed);
    // The pointer rests in the middle of the pattern.
    QTest::mouseMove(win()->mainCanvas(), win()->mainCanvas()->rect().center());
    QVERIFY(!reveal()->isShown());
}

void TstFullScreen::keysWithModifiers_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pattern");    // afterwards
    QTest::addColumn<int>("level");      // the grey level (Ladjust) of the first pattern afterwards, from 5
    QTest::addColumn<bool>("toggles");   // full screen
    QTest::addColumn<bool>("opensFileMenu");

    const int none = 0, alt = int(Qt::AltModifier), meta = int(Qt::MetaModifier), ctrl = int(Qt::ControlModifier);
    const int grey = appGlobals::window, chart = appGlobals::lumaStepChart;
    for (bool fs : {true, false}) {
        const QByteArray w = fs ? " (full screen)" : " (windowed)";
        // Keys with Alt, Meta or Control held never act as the plain key.
        QTest::newRow("Alt+f opens the File menu" + w) << fs << grey << int(Qt::Key_F) << alt << grey << 5 << false << true;
        QTest::newRow("Alt+Down" + w) << fs << grey << int(Qt::Key_Down) << alt << grey << 5 << false << false;
        QTest::newRow("Alt+1" + w) << fs << grey << int(Qt::Key_1) << alt << grey << 5 << false << false;
        QTest::newRow("Alt+1 in the chart" + w) << fs << chart << int(Qt::Key_1) << alt << chart << 5 << false << false;
        QTest::newRow("Meta+f" + w) << fs << grey << int(Qt::Key_F) << meta << grey << 5 << false << false;
        QTest::newRow("Ctrl+f" + w) << fs << grey << int(Qt::Key_F) << ctrl << grey << 5 << false << false;
        QTest::newRow("Ctrl+Down" + w) << fs << grey << int(Qt::Key_Down) << ctrl << grey << 5 << false << false;
        // The plain keys act.
        QTest::newRow("f" + w) << fs << grey << int(Qt::Key_F) << none << grey << 5 << true << false;
        QTest::newRow("Down" + w) << fs << grey << int(Qt::Key_Down) << none << grey << 4 << false << false;
        QTest::newRow("1" + w) << fs << grey << int(Qt::Key_1) << none << grey << 7 << false << false;
        QTest::newRow("1 in the chart" + w) << fs << chart << int(Qt::Key_1) << none << grey << 5 << false << false;
    }
}

void TstFullScreen::keysWithModifiers()
{
    QFETCH(bool, fullScreen);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pattern);
    QFETCH(int, level);
    QFETCH(bool, toggles);
    QFETCH(bool, opensFileMenu);

    prepare(fullScreen, from);
    cPatternMaker *first = patternregistry::find(from)->pattern();
    first->Ladjust = 5;
    const QRect canvas = canvasOnScreen();

    QTest::keyClick(win()->mainCanvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fileMenu()->isVisible(), opensFileMenu);
    if (opensFileMenu) {
        // In full screen the bar shows over the pattern for it; the canvas
        // stays where it is.
        QCOMPARE(reveal()->isShown(), fullScreen);
        QCOMPARE(canvasOnScreen(), canvas);
        QTest::keyClick(fileMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu()->isVisible());
    }
    QCOMPARE(int(win()->currentPattern), pattern);
    QCOMPARE(first->Ladjust, level);
    QCOMPARE(win()->FullScreen(), fullScreen != toggles);
    // Once the key is let go and its menu closed, nothing covers the pattern.
    QTRY_VERIFY(!reveal()->isShown());
    if (win()->FullScreen())
        QTRY_COMPARE(canvasOnScreen(), win()->screen()->geometry());
    first->Ladjust = 1;
}

void TstFullScreen::menuShortcuts_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    for (bool fs : {true, false}) {
        const QByteArray w = fs ? " (full screen)" : " (windowed)";
        QTest::newRow("Shift+S: Sharpness Hi-DPI" + w) << fs << int(appGlobals::window) << QKeySequence(QStringLiteral("Shift+S"))
                                                      << "pattern 19";
        QTest::newRow("Shift+R: Resolution Hi-DPI" + w) << fs << int(appGlobals::window)
                                                       << QKeySequence(QStringLiteral("Shift+R")) << "pattern 21";
        QTest::newRow("Ctrl+Q: quit" + w) << fs << int(appGlobals::window) << QKeySequence(QStringLiteral("Ctrl+Q")) << "quit";
        QTest::newRow("Ctrl+S: Save As" + w) << fs << int(appGlobals::adlTool) << QKeySequence(QStringLiteral("Ctrl+S"))
                                            << "save dialog";
        QTest::newRow("Ctrl+C: Copy" + w) << fs << int(appGlobals::adlTool) << QKeySequence(QStringLiteral("Ctrl+C"))
                                         << "clipboard";
        QTest::newRow("Ctrl+V: Paste" + w) << fs << int(appGlobals::window) << QKeySequence(QStringLiteral("Ctrl+V"))
                                          << "pasted";
    }
}

void TstFullScreen::menuShortcuts()
{
    QFETCH(bool, fullScreen);
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);

    prepare(fullScreen, from);
    appGlobals::patADLtool->dataDisplay = true;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (effect == QLatin1String("pasted")) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        clipboard->setImage(picture);
    } else {
        clipboard->clear();
    }
    const int quits = App::instance()->quitRequestCount();
    const int dialogs = dialogs_.calls;

    QTest::keySequence(win()->mainCanvas(), keys);
    if (effect.startsWith(QLatin1String("pattern ")))
        QCOMPARE(int(win()->currentPattern), effect.mid(8).toInt());
    QCOMPARE(App::instance()->quitRequestCount() - quits, effect == QLatin1String("quit") ? 1 : 0);
    QCOMPARE(dialogs_.calls - dialogs, effect == QLatin1String("save dialog") ? 1 : 0);
    if (effect == QLatin1String("clipboard"))
        QVERIFY(clipboard->mimeData() && clipboard->mimeData()->hasImage());
    if (effect == QLatin1String("pasted")) {
        QCOMPARE(win()->currentPattern, appGlobals::adlTool);
        QCOMPARE(appGlobals::patADLtool->sampledPict().size(), QSize(64, 48));
    }
    // Shortcuts neither leave full screen nor show the bar.
    QCOMPARE(win()->FullScreen(), fullScreen);
    QVERIFY(!reveal()->isShown());
    clipboard->clear();
}

void TstFullScreen::menuBarAtTheTopEdge()
{
    prepare(true, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    const QRect screen = win()->screen()->geometry();
    QTest::mouseMove(canvas, QPoint(960, 540));
    const QImage pattern = topRows();
    // Hidden, the bar covers nothing: the top rows are the canvas's.
    QCOMPARE(win()->childAt(QPoint(1900, 5)), canvas);

    // The pointer at the top edge: the bar shows over the pattern, the
    // pointer stays visible and its countdown is off.
    QTest::mouseMove(canvas, QPoint(700, 0));
    QTRY_VERIFY(reveal()->isShown());
    QCOMPARE(canvasOnScreen(), screen);
    QCOMPARE(reveal()->bar()->geometry(), QRect(0, 0, screen.width(), reveal()->bar()->height()));
    QCOMPARE(win()->childAt(QPoint(1900, 5)), reveal()->bar());
    QVERIFY(topRows() != pattern);
    QVERIFY(!win()->pointerHidden());
    QVERIFY(!win()->mouseHideTimer()->isActive());
    win()->mouseHideTimer_Action();
    QVERIFY(!win()->pointerHidden());

    // Its menu opens and closes with the pointer still on the bar: it stays.
    reveal()->bar()->setActiveAction(fileMenu()->menuAction());
    QTRY_VERIFY(fileMenu()->isVisible());
    QTest::keyClick(fileMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!fileMenu()->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(reveal()->isShown());

    // The pointer back in the middle: the bar hides, the top rows are the
    // pattern's again, and the countdown runs.
    QTest::mouseMove(canvas, QPoint(960, 540));
    QTRY_VERIFY(!reveal()->isShown());
    QCOMPARE(canvasOnScreen(), screen);
    QCOMPARE(win()->childAt(QPoint(1900, 5)), canvas);
    QCOMPARE(topRows(), pattern);
    QVERIFY(win()->mouseHideTimer()->isActive());

    // An item chosen with the pointer: the menu closes below the bar and
    // takes the bar with it.
    QTest::mouseMove(canvas, QPoint(700, 0));
    QTRY_VERIFY(reveal()->isShown());
    QMenu *patterns = MainMenuBar::instance()->Child(QStringLiteral("PatternMenu"))->menu();
    reveal()->bar()->setActiveAction(patterns->menuAction());
    QTRY_VERIFY(patterns->isVisible());
    const QPoint item = patterns->actionGeometry(MainMenuBar::instance()->_Lookup(QStringLiteral("PatternShapeGrid"))->action()).center();
    QTest::mouseMove(patterns, item);
    QTest::mouseClick(patterns, Qt::LeftButton, Qt::NoModifier, item);
    QCOMPARE(win()->currentPattern, appGlobals::shapeGrid);
    QTRY_VERIFY(!reveal()->isShown());
    QVERIFY(win()->FullScreen());
    QCOMPARE(canvasOnScreen(), screen);
    win()->setPattern(appGlobals::window);
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());
    QTest::mouseMove(canvas, QPoint(960, 540));

    // A pointer that passes the edge without resting there shows nothing;
    // windowed the top edge means nothing either.
    QTest::mouseMove(canvas, QPoint(700, 0));
    QTest::mouseMove(canvas, QPoint(700, 300));
    QTest::qWait(cMenuBarReveal::kTopEdgeRestMs * 2);
    QVERIFY(!reveal()->isShown());
    win()->setFullScreenState(false);
    QTest::mouseMove(canvas, QPoint(700, 0));
    QTest::qWait(cMenuBarReveal::kTopEdgeRestMs * 2);
    QVERIFY(!reveal()->isShown());
}

void TstFullScreen::menuBarByKeyboard()
{
    prepare(true, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    const QRect screen = win()->screen()->geometry();

    // F10 opens the first menu; Escape closes it and the bar goes with it.
    QTest::keyClick(canvas, Qt::Key_F10);
    QVERIFY(reveal()->isShown());
    QTRY_VERIFY(fileMenu()->isVisible());
    QCOMPARE(canvasOnScreen(), screen);
    QVERIFY(!win()->pointerHidden());
    QTest::keyClick(fileMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!reveal()->isShown());
    QVERIFY(win()->FullScreen());
    // The keys are the canvas's again. (The offscreen platform leaves the
    // closed menu the active window; on a desktop the pattern window is.)
    QTRY_COMPARE(win()->focusWidget(), canvas);
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());

    // Shown by the pointer after that, the bar opens a menu on a click, not
    // when the pointer passes over the menu's title.
    QMenu *controllerMenu = MainMenuBar::instance()->Child(QStringLiteral("ControllerMenu"))->menu();
    QTest::mouseMove(canvas, QPoint(700, 0));
    QTRY_VERIFY(reveal()->isShown());
    const QPoint title = reveal()->bar()->actionGeometry(controllerMenu->menuAction()).center();
    QTest::mouseMove(reveal()->bar(), title);
    QMouseEvent pass(QEvent::MouseMove, QPointF(title), reveal()->bar()->mapToGlobal(QPointF(title)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(reveal()->bar(), &pass);
    QVERIFY(!controllerMenu->isVisible());
    QTest::mouseClick(reveal()->bar(), Qt::LeftButton, Qt::NoModifier, title);
    QTRY_VERIFY(controllerMenu->isVisible());
    QTest::keyClick(controllerMenu, Qt::Key_Escape);
    QTRY_VERIFY(!controllerMenu->isVisible());
    QTest::mouseMove(canvas, QPoint(960, 540));
    QTRY_VERIFY(!reveal()->isShown());
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());
    canvas->setFocus();

    // Alt pressed shows the bar; let go alone, the bar takes the keys with
    // its first menu marked (the arrows move the mark); Escape hides it and
    // gives the keys back to the canvas.
    QMenuBar *bar = reveal()->bar();
    QTest::keyPress(canvas, Qt::Key_Alt);
    QVERIFY(reveal()->isShown());
    QCOMPARE(canvasOnScreen(), screen);
    QTest::keyRelease(canvas, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(reveal()->isShown());
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), fileMenu()->menuAction());
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction(), MainMenuBar::instance()->Child(QStringLiteral("EditMenu"))->menu()->menuAction());
    QVERIFY(!fileMenu()->isVisible());
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!reveal()->isShown());
    QCOMPARE(QApplication::focusWidget(), canvas);
    QCOMPARE(int(win()->currentPattern), int(appGlobals::window));
    QVERIFY(win()->FullScreen());

    // Alt+F, then Right to the Controller menu and Return: the control
    // window shows, the pattern window stays full screen.
    QTest::keyClick(canvas, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(fileMenu()->isVisible());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QMenu *controller = MainMenuBar::instance()->Child(QStringLiteral("ControllerMenu"))->menu();
    QTRY_VERIFY(controller->isVisible());
    QVERIFY(reveal()->isShown());
    QTest::keyClick(controller, Qt::Key_Return);
    QTRY_VERIFY(appGlobals::winJVCprojectorControl->isVisible());
    QTRY_VERIFY(!reveal()->isShown());
    QVERIFY(win()->FullScreen());
    QCOMPARE(win()->geometry(), screen);
    appGlobals::winJVCprojectorControl->hide();

    // Another window taking the keys while Alt is held takes the bar away.
    prepare(true, appGlobals::window);
    QTest::keyPress(canvas, Qt::Key_Alt);
    QVERIFY(reveal()->isShown());
    appGlobals::winJVCprojectorControl->show();
    appGlobals::winJVCprojectorControl->activateWindow();
    QTRY_VERIFY(!reveal()->isShown());
    QVERIFY(win()->FullScreen());
    QTest::keyRelease(canvas, Qt::Key_Alt, Qt::AltModifier);
    appGlobals::winJVCprojectorControl->hide();

    // Leaving full screen takes a shown bar away; windowed Alt shows no
    // second bar, and F10 opens the first menu of the window's own bar.
    prepare(true, appGlobals::window);
    QTest::keyPress(canvas, Qt::Key_Alt);
    QVERIFY(reveal()->isShown());
    win()->setFullScreenState(false);
    QVERIFY(!reveal()->isShown());
    QTest::keyRelease(canvas, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyPress(canvas, Qt::Key_Alt);
    QVERIFY(!reveal()->isShown());
    QTest::keyRelease(canvas, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(canvas, Qt::Key_F10);
    QTRY_VERIFY(fileMenu()->isVisible());
    QCOMPARE(win()->menuBar()->activeAction(), fileMenu()->menuAction());
    QVERIFY(!reveal()->isShown());
    fileMenu()->hide();
    QVERIFY(!win()->FullScreen());
}

void TstFullScreen::keyboardModeEndsOnAKeyTheBarDoesNotUse_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pattern");  // afterwards
    QTest::addColumn<bool>("modeEnds");
    const int none = Qt::NoModifier;
    const int grey = appGlobals::window;
    QTest::newRow("full screen: g chooses the Luma Step Chart")
        << true << int(Qt::Key_G) << none << int(appGlobals::lumaStepChart) << true;
    QTest::newRow("full screen: h chooses the hatch") << true << int(Qt::Key_H) << none << int(appGlobals::hatch) << true;
    QTest::newRow("full screen: Shift+S, a menu shortcut")
        << true << int(Qt::Key_S) << int(Qt::ShiftModifier) << int(appGlobals::sharpnessHiDPI) << true;
    QTest::newRow("full screen: Space, no key of either") << true << int(Qt::Key_Space) << none << grey << true;
    QTest::newRow("full screen: Escape ends the mode only") << true << int(Qt::Key_Escape) << none << grey << true;
    QTest::newRow("full screen: Right moves the mark") << true << int(Qt::Key_Right) << none << grey << false;
    QTest::newRow("full screen: Return opens the marked menu") << true << int(Qt::Key_Return) << none << grey << false;
    QTest::newRow("full screen: f, the File menu's letter") << true << int(Qt::Key_F) << none << grey << false;
    QTest::newRow("full screen: e, the Edit menu's letter") << true << int(Qt::Key_E) << none << grey << false;
    QTest::newRow("windowed: g chooses the Luma Step Chart")
        << false << int(Qt::Key_G) << none << int(appGlobals::lumaStepChart) << true;
    QTest::newRow("windowed: Right moves the mark") << false << int(Qt::Key_Right) << none << grey << false;
}

// Alt tapped puts the menu bar into keyboard mode; a key it does not use (a
// menu's letter, the arrows, Return, Escape, F10) ends that mode, in full
// screen the bar hides at once, and the key does what it does in the pattern
// window. Mended: the pattern changed but the bar stayed over its top rows
// with File marked until Escape or a click.
void TstFullScreen::keyboardModeEndsOnAKeyTheBarDoesNotUse()
{
    QFETCH(bool, fullScreen);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pattern);
    QFETCH(bool, modeEnds);
    prepare(fullScreen, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    QMenuBar *bar = altBar(fullScreen);
    tapAlt();
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), fileMenu()->menuAction());
    QCOMPARE(reveal()->isShown(), fullScreen);

    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(win()->currentPattern), pattern);
    QCOMPARE(win()->FullScreen(), fullScreen);
    if (modeEnds) {
        QVERIFY(!bar->hasFocus());
        QVERIFY(!reveal()->isShown());
        QCOMPARE(QApplication::focusWidget(), canvas);
        QVERIFY(!QApplication::activePopupWidget());
        if (fullScreen)
            QCOMPARE(canvasOnScreen(), win()->screen()->geometry());
    } else {
        QVERIFY(bar->hasFocus() || QApplication::activePopupWidget());
        QCOMPARE(reveal()->isShown(), fullScreen);
        // Escape closes an open menu, then ends the mode.
        for (int i = 0; i < 2 && (bar->hasFocus() || QApplication::activePopupWidget()); ++i)
            QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar, Qt::Key_Escape);
        QTRY_VERIFY(!bar->hasFocus() && !QApplication::activePopupWidget());
        QTRY_VERIFY(!reveal()->isShown());
        QCOMPARE(int(win()->currentPattern), pattern);
    }
    if (!fullScreen)
        bar->setStyle(nullptr);
    win()->setFullScreenState(false);
}

void TstFullScreen::anOpenMenuOwnsTheKeys_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("way");   // how the File menu opened
    QTest::addColumn<int>("key");
    for (bool fs : {true, false}) {
        const QStringList ways = fs ? QStringList{"F10", "Alt+F", "Alt, Down"} : QStringList{"Alt+F", "Alt, Down"};
        for (const QString &way : ways)
            for (int key : {int(Qt::Key_G), int(Qt::Key_Question), int(Qt::Key_W)})
                QTest::addRow("%s, %s, %s", fs ? "full screen" : "windowed", qPrintable(way),
                              qPrintable(QKeySequence(key).toString()))
                    << fs << way << key;
    }
}

// While a menu is open, a key it does not use stays with it: the menu stays
// open and the pattern behind it is unchanged. Mended: the menu handed the
// key on to its bar and from there it reached the pattern window's key map
// ("g" chose the Luma Step Chart behind the open menu). Once the menu has
// closed, the pattern keys work again.
void TstFullScreen::anOpenMenuOwnsTheKeys()
{
    QFETCH(bool, fullScreen);
    QFETCH(QString, way);
    QFETCH(int, key);
    prepare(fullScreen, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    QMenuBar *bar = altBar(fullScreen);
    QVERIFY(openFileMenu(way, canvas, bar));
    QTRY_VERIFY(fileMenu()->isVisible());
    QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu());

    QTest::keyClick(fileMenu(), Qt::Key(key));
    QCOMPARE(int(win()->currentPattern), int(appGlobals::window));
    QVERIFY(!appGlobals::winAbout->isVisible());
    QVERIFY(fileMenu()->isVisible());
    QCOMPARE(win()->FullScreen(), fullScreen);
    QCOMPARE(reveal()->isShown(), fullScreen);

    // Escape closes it; the keys are the pattern's again.
    QTest::keyClick(fileMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!fileMenu()->isVisible());
    if (bar->hasFocus())
        QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(!reveal()->isShown());
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), canvas);
    QTest::keyClick(canvas, Qt::Key_G);
    QCOMPARE(int(win()->currentPattern), int(appGlobals::lumaStepChart));
    if (!fullScreen)
        bar->setStyle(nullptr);
    win()->setFullScreenState(false);
}

void TstFullScreen::altWithAnotherModifierMarksNothing_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("keys"); // "A" Alt, "M" Meta (X's Super), "S" Shift, "C" Control; "+" down, "-" up
    QTest::addColumn<bool>("marks");
    for (bool fs : {true, false}) {
        const char *w = fs ? "full screen: " : "windowed: ";
        QTest::addRow("%sAlt tapped marks File", w) << fs << "A+ A-" << true;
        QTest::addRow("%sAlt held, Meta tapped, Alt let go", w) << fs << "A+ M+ M- A-" << false;
        QTest::addRow("%sAlt and Meta down, Alt let go first", w) << fs << "A+ M+ A- M-" << false;
        QTest::addRow("%sMeta held, Alt tapped, Meta let go", w) << fs << "M+ A+ A- M-" << false;
        QTest::addRow("%sMeta and Alt down, Meta let go first", w) << fs << "M+ A+ M- A-" << false;
        QTest::addRow("%sAlt held, Shift tapped", w) << fs << "A+ S+ S- A-" << false;
        QTest::addRow("%sAlt held, Control tapped", w) << fs << "A+ C+ C- A-" << false;
        // A combination forgotten, the next tap counts.
        QTest::addRow("%sAlt with Meta, then Alt tapped", w) << fs << "A+ M+ M- A- A+ A-" << true;
    }
}

// Alt is a tap only alone: with Meta (the Super key, as X reports it),
// Shift or Control held before, after or in between, the bar marks no title
// and opens no menu, windowed and full screen (where Alt shows the bar while
// held, and it goes again). Mended: Alt held, Super tapped, Alt let go marked
// File (the bar took Meta for Alt), and so did Alt and Super let go in either
// order.
void TstFullScreen::altWithAnotherModifierMarksNothing()
{
    QFETCH(bool, fullScreen);
    QFETCH(QString, keys);
    QFETCH(bool, marks);
    prepare(fullScreen, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    QMenuBar *bar = altBar(fullScreen);
    const QHash<QChar, std::pair<Qt::Key, Qt::KeyboardModifier>> named{
        {'A', {Qt::Key_Alt, Qt::AltModifier}},
        {'M', {Qt::Key_Meta, Qt::MetaModifier}},
        {'S', {Qt::Key_Shift, Qt::ShiftModifier}},
        {'C', {Qt::Key_Control, Qt::ControlModifier}},
    };
    // As X sends them: each event carries the modifiers held before it (the
    // toolkit adds or takes away the key's own).
    Qt::KeyboardModifiers held;
    for (const QString &step : keys.split(QLatin1Char(' '))) {
        const auto [key, modifier] = named.value(step.at(0));
        const bool down = step.at(1) == QLatin1Char('+');
        QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : canvas;
        QTest::simulateEvent(to, down, key, held, QString(), false);
        held.setFlag(modifier, down);
        QTest::qWait(20);
    }
    QVERIFY(!QApplication::activePopupWidget());
    if (marks) {
        QVERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), fileMenu()->menuAction());
        QTest::keyClick(bar, Qt::Key_Escape);
    } else {
        QVERIFY(!bar->hasFocus());
        QCOMPARE(bar->activeAction(), nullptr);
        QCOMPARE(QApplication::focusWidget(), canvas);
        QTRY_VERIFY(!reveal()->isShown());
    }
    QTRY_VERIFY(!reveal()->isShown());
    QCOMPARE(int(win()->currentPattern), int(appGlobals::window));
    QCOMPARE(win()->FullScreen(), fullScreen);
    if (!fullScreen)
        bar->setStyle(nullptr);
    win()->setFullScreenState(false);
}

void TstFullScreen::escapeThatClosesAMenuGivesTheKeysBack_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("way"); // how the File menu opened
    for (bool fs : {true, false})
        for (const char *way : {"F10", "Alt+F", "Alt, Down"})
            QTest::addRow("%s, %s", fs ? "full screen" : "windowed", way) << fs << QString::fromLatin1(way);
}

// A marked title means that the bar holds the keys. Escape that closes a
// menu gives them back to the pattern at once: no title stays marked, in
// full screen the bar goes with the menu, and "g" chooses the Luma Step
// Chart. A tapped Alt then marks File and the bar holds the keys (Right
// moves the mark, Escape ends it and nothing else). Mended: windowed, the
// bar kept File marked after Escape (without a window manager while "g"
// already switched the pattern); full screen the bar went with the menu.
void TstFullScreen::escapeThatClosesAMenuGivesTheKeysBack()
{
    QFETCH(bool, fullScreen);
    QFETCH(QString, way);
    prepare(fullScreen, appGlobals::window);
    QWidget *canvas = win()->mainCanvas();
    QMenuBar *bar = altBar(fullScreen);
    QVERIFY(openFileMenu(way, canvas, bar));
    QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu());
    QTest::keyClick(fileMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!fileMenu()->isVisible());
    QTRY_COMPARE(bar->activeAction(), nullptr);
    QVERIFY(!bar->hasFocus());
    QTRY_VERIFY(!reveal()->isShown());
    // The keys are back with the canvas: the bar is not the window's focus,
    // waiting for the window to be active again.
    QTRY_COMPARE(win()->focusWidget(), canvas);
    // (The offscreen platform leaves the closed menu the active window.)
    win()->activateWindow();
    QTRY_VERIFY(win()->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), canvas);
    QTest::keyClick(canvas, Qt::Key_G);
    QCOMPARE(int(win()->currentPattern), int(appGlobals::lumaStepChart));
    QCOMPARE(bar->activeAction(), nullptr);

    tapAlt();
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), fileMenu()->menuAction());
    QCOMPARE(reveal()->isShown(), fullScreen);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction(), MainMenuBar::instance()->Child(QStringLiteral("EditMenu"))->menu()->menuAction());
    QTest::keyClick(bar, Qt::Key_Escape);
    QVERIFY(!bar->hasFocus());
    QCOMPARE(bar->activeAction(), nullptr);
    QTRY_VERIFY(!reveal()->isShown());
    QCOMPARE(QApplication::focusWidget(), canvas);
    QCOMPARE(win()->FullScreen(), fullScreen);
    QCOMPARE(int(win()->currentPattern), int(appGlobals::lumaStepChart));
    if (!fullScreen)
        bar->setStyle(nullptr);
    win()->setFullScreenState(false);
}

TESSIVAR_APP_TEST_MAIN(TstFullScreen)
#include "tst_fullscreen.moc"
