/*
 * Qt Test cases for the platform layer, one private slot per test. A slot with a matching _data
 * slot runs once per row that the data slot adds, and it reads that row's columns through QFETCH
 * under the same names and types. The cases cover who holds the keyboard on a bare X server,
 * putting a window frame back onto a monitor, cutting unit rectangles to whole pixels, the action
 * run on screen changes, rounding and number masks, colour helpers, DrawContext drawing and its
 * direct pixel path, the pattern maker's keys, the beep sink and the random source. QTEST_MAIN
 * builds the Qt application object that the screen and drawing cases need.
 */
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "patterns/patternmaker.h"
#include "platform/beep.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keysholder.h"
#include "platform/numeric.h"
#include "platform/randomsource.h"
#include "platform/screenfit.h"
#include "platform/version.h"

using namespace platform;

namespace {
// Reads only the red channel. That is enough here because the drawing cases paint gray levels on
// black and compare that one channel with the level they set.
int grayAt(const QImage &img, int x, int y) { return qRed(img.pixel(x, y)); }

// A picture whose every pixel differs from its neighbours, with one pixel
// whose unused top byte is not 0xff (as a kernel writing raw values may leave).
QImage patchwork(int w, int h)
{
    // Format_RGB32 keeps each pixel as one QRgb word, so scanlines can be written directly as QRgb
    // arrays.
    QImage p(w, h, QImage::Format_RGB32);
    // qRgb keeps only the low 8 bits of each channel, so large sums wrap: at x = 36, y = 22 the
    // red value 36 * 7 + 22 = 274 becomes 18.
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x * 7 + y, y * 11 + x * 3, (x ^ y) * 5);
    }
    // Overwrites the centre pixel, (18, 11) for a 37 x 23 picture, with a top byte of 0.
    // Format_RGB32 ignores that byte, and the direct drawing path has to give the same pixels as
    // QPainter for it anyway.
    reinterpret_cast<QRgb *>(p.scanLine(h / 2))[w / 2] = 0x00123456u;
    return p;
}
}

// moc must see the private slots for QtTest to find them, which is why the file ends by including
// tst_platform.moc.
class TstPlatform : public QObject
{
    Q_OBJECT
private slots:
    // On a bare X server, who has the keys decides whether a window of ours
    // that shows takes them: only from nobody (or from us). Mended: the
    // program took them from another program's window that had them
    // through the pointer.
    void keysHolderWithoutManager_data()
    {
        using platform::KeysHolder;
        using platform::XInputFocus;
        // Both enums are stored as int, so they need no metatype registration; the test casts them
        // back before calling.
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("focusOurs");
        QTest::addColumn<bool>("pointerOnWindow");
        QTest::addColumn<bool>("pointerOnOurs");
        QTest::addColumn<int>("holder");
        QTest::addColumn<bool>("takes");
        // Short local names for the enum values keep each row on one readable line.
        const int pointerRoot = int(XInputFocus::pointerRoot), root = int(XInputFocus::root),
                  window = int(XInputFocus::window), none = int(XInputFocus::none);
        const int us = int(KeysHolder::us), another = int(KeysHolder::anotherProgram),
                  nobody = int(KeysHolder::nobody);
        // takes: a window of ours that shows now (at start) takes the keys.
        QTest::newRow("pointer root, pointer on another program's window")
            << pointerRoot << false << true << false << another << false;
        // In pointer-root mode the holder follows the pointer: a window of ours under it makes us
        // the holder, and the bare root makes nobody the holder.
        QTest::newRow("pointer root, pointer on ours") << pointerRoot << false << true << true << us << true;
        QTest::newRow("pointer root, pointer on the bare root") << pointerRoot << false << false << false << nobody << true;
        // With the focus on the root window, the expected holder also follows the pointer.
        QTest::newRow("focus on the root, pointer on another program's window")
            << root << false << true << false << another << false;
        QTest::newRow("focus on the root, pointer on the bare root") << root << false << false << false << nobody << true;
        // With the focus on a window, the pointer plays no part: focusOurs alone decides between
        // us and another program, and neither case takes the keys.
        QTest::newRow("focus on another program's window, pointer on ours")
            << window << false << true << true << another << false;
        QTest::newRow("focus on ours, pointer on another program's window")
            << window << true << true << false << us << false;
        // With no focus at all, nobody is the holder, even with the pointer on another program's
        // window, so a window of ours may take the keys.
        QTest::newRow("no focus, pointer on another program's window") << none << false << true << false << nobody << true;
    }
    void keysHolderWithoutManager()
    {
        QFETCH(int, focus);
        QFETCH(bool, focusOurs);
        QFETCH(bool, pointerOnWindow);
        QFETCH(bool, pointerOnOurs);
        QFETCH(int, holder);
        platform::BareXFocusFacts facts;
        facts.focus = platform::XInputFocus(focus);
        facts.focusOurs = focusOurs;
        facts.pointerOnWindow = pointerOnWindow;
        facts.pointerOnOurs = pointerOnOurs;
        // Checks the first answer, who holds the keys, before the second answer that depends on
        // it.
        QCOMPARE(int(platform::keysHolderWithoutManager(facts)), holder);
        // A shown window of ours holds the keys when the focus is on one.
        QFETCH(bool, takes);
        // held is true only when the focus is a window of ours. In that row takes is expected
        // false even though the holder is us, while pointer-root with the pointer on ours (held
        // false, holder us) expects true.
        const bool held = facts.focus == platform::XInputFocus::window && focusOurs;
        QCOMPARE(platform::shownWindowTakesTheKeys(held, platform::KeysHolder(holder)), takes);
    }

    // The one rule that brings a window back onto a monitor, over monitors
    // side by side (the main one at the left or the right), stacked, and on
    // scaled desktops (in units: 1920 x 1080 at 2 is 960 x 540, 1366 x 768 at
    // 1.5 is 911 x 512); the frames are the window manager's (openbox,
    // metacity) around the client area, or the bare window without one.
    void frameBackOnAMonitor_data()
    {
        using Areas = QList<QRect>;
        // main and right form one 3200-wide desktop, with the right monitor starting at x 1920.
        const QRect main(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1080);
        QTest::addColumn<Areas>("areas");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("on a monitor: stays") << Areas{main} << QRect(646, 301, 626, 437) << QRect(646, 301, 626, 437);
        // The frame's bottom, 301 + 437 = 738, is past 720, so it moves up by 18 to 283; x stays
        // because 646 + 626 fits within 1280.
        QTest::newRow("Save As, openbox, 1080 -> 720: up") << Areas{QRect(0, 0, 1280, 720)} << QRect(646, 301, 626, 437)
                                                            << QRect(646, 283, 626, 437);
        // The right edge, 578 + 624 = 1202, is past 1024, so x becomes 1024 - 624 = 400.
        QTest::newRow("Save As, bare, 768 wide -> 1024: left") << Areas{QRect(0, 0, 1024, 768)}
                                                                << QRect(578, 254, 624, 412) << QRect(400, 254, 624, 412);
        // The frame lies wholly right of main, so it is pushed back to end at main's edge: 1920 -
        // 626 = 1294.
        QTest::newRow("right monitor removed: onto the left") << Areas{main} << QRect(2100, 300, 626, 437)
                                                               << QRect(1294, 300, 626, 437);
        QTest::newRow("main at the right, left one removed") << Areas{QRect(1280, 0, 1920, 1080)}
                                                              << QRect(100, 300, 626, 437) << QRect(1280, 300, 626, 437);
        // Spanning 1800..2426, it has 120 columns on main and 506 on the right, so it lands on the
        // right at its left edge, 1920.
        QTest::newRow("across, mostly right: onto the right") << Areas{main, right} << QRect(1800, 100, 626, 437)
                                                               << QRect(1920, 100, 626, 437);
        // Spanning 1500..2126, it has 420 columns on main and 206 on the right, so it stays on
        // main, ending at 1920 - 626 = 1294.
        QTest::newRow("across, mostly left: onto the left") << Areas{main, right} << QRect(1500, 100, 626, 437)
                                                             << QRect(1294, 100, 626, 437);
        // Past the desktop's right end, it is brought to end at 3200: 3200 - 626 = 2574.
        QTest::newRow("off the right of the right: onto it") << Areas{main, right} << QRect(3300, 100, 626, 437)
                                                              << QRect(2574, 100, 626, 437);
        // Moved onto the one that holds most of it, not the nearest place
        // where it fits: shrunk there.
        QTest::newRow("too wide for the right: shrunk on it") << Areas{main, QRect(1920, 0, 1280, 720)}
                                                               << QRect(1950, 0, 1000, 800) << QRect(1950, 0, 1000, 720);
        // Spanning rows 1000..1437, it overlaps main by 80 rows and the lower monitor by 357, so
        // it moves to the lower monitor's top, 1080.
        QTest::newRow("stacked, over the edge: onto the lower") << Areas{main, QRect(0, 1080, 1280, 720)}
                                                                 << QRect(100, 1000, 626, 437) << QRect(100, 1080, 626, 437);
        // With the lower monitor gone, it ends at main's bottom: 1080 - 437 = 643.
        QTest::newRow("stacked, lower removed") << Areas{main} << QRect(100, 1300, 626, 437)
                                                << QRect(100, 643, 626, 437);
        // The frame starts 20 rows above y 0 and its 726 rows fit on main, so only y changes, to
        // 0.
        QTest::newRow("stacked, above the upper: down") << Areas{QRect(0, 1080, 1280, 720), main}
                                                        << QRect(100, -20, 1002, 726) << QRect(100, 0, 1002, 726);
        // The frame's 553 rows exceed 540, so the height is cut to 540 while the top stays at 0.
        QTest::newRow("scale 2, taller than 540: shrunk, title kept")
            << Areas{QRect(0, 0, 960, 540)} << QRect(1, 0, 842, 553) << QRect(1, 0, 842, 540);
        // The frame is bigger than the area both ways, so it shrinks to 640 x 360 and moves to the
        // area's corner.
        QTest::newRow("scale 2, 960 x 540 -> 640 x 360") << Areas{QRect(0, 0, 640, 360)} << QRect(60, 0, 842, 540)
                                                         << QRect(0, 0, 640, 360);
        // The right edge, 110 + 838 = 948, is past 911, so x moves to 73; the 714 rows shrink to
        // 512 starting at y 0.
        QTest::newRow("scale 1.5, 911 x 512: about window") << Areas{QRect(0, 0, 911, 512)}
                                                            << QRect(110, 23, 838, 714) << QRect(73, 0, 838, 512);
        // The area starts at row 27, so y 10 moves down to 27 and the height shrinks to the area's
        // 693 rows.
        QTest::newRow("a panel keeps the top 27 rows") << Areas{QRect(0, 27, 1280, 693)} << QRect(50, 10, 838, 714)
                                                       << QRect(50, 27, 838, 693);
        // A null QRect as the only area, like an empty list, leaves the frame exactly as given.
        QTest::newRow("no area known: as it is") << Areas{QRect()} << QRect(3300, 100, 626, 437)
                                                 << QRect(3300, 100, 626, 437);
        QTest::newRow("no monitors: as it is") << Areas{} << QRect(3300, 100, 626, 437) << QRect(3300, 100, 626, 437);
    }
    void frameBackOnAMonitor()
    {
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        QList<platform::Monitor> all;
        for (const QRect &a : areas)
            all << platform::Monitor{a, a};
        QCOMPARE(platform::fitFrameOnAMonitor(frame, all), fitted);
    }

    // A screen whose pixels are not a whole number of units: Qt rounds its
    // length to the nearest unit, a window as long as that runs a pixel off
    // (1366 pixels at 1.75 are 781 units; 781 units are 1367 pixels).
    void wholeUnitsWithin_data()
    {
        QTest::addColumn<QRect>("units");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("within");
        // Lengths whose pixel size is not whole lose one unit: 781 * 1.75 = 1366.75 gives 780, and
        // 439 * 1.75 = 768.25 gives 438.
        QTest::newRow("1366 x 768 at 1.75") << QRect(0, 0, 781, 439) << 1.75 << QRect(0, 0, 780, 438);
        // 911 * 1.5 = 1366.5 drops to 910, while 512 * 1.5 = 768 is whole and stays.
        QTest::newRow("1366 x 768 at 1.5") << QRect(0, 0, 911, 512) << 1.5 << QRect(0, 0, 910, 512);
        QTest::newRow("1920 x 1080 at 1.5: whole") << QRect(0, 0, 1280, 720) << 1.5 << QRect(0, 0, 1280, 720);
        QTest::newRow("1920 x 1080 at 1.25: whole") << QRect(0, 0, 1536, 864) << 1.25 << QRect(0, 0, 1536, 864);
        // Only the width changes here, since y 18 * 1.5 = 27 and 494 * 1.5 = 741 are both whole.
        QTest::newRow("a panel's rows off, at 1.5") << QRect(0, 18, 911, 494) << 1.5 << QRect(0, 18, 910, 494);
        QTest::newRow("at 2: as it is") << QRect(0, 0, 960, 540) << 2.0 << QRect(0, 0, 960, 540);
        // A position off the origin is kept too, so the rule touches lengths only where they are
        // not whole.
        QTest::newRow("at 1: as it is") << QRect(1920, 0, 1366, 768) << 1.0 << QRect(1920, 0, 1366, 768);
    }
    void wholeUnitsWithin()
    {
        QFETCH(QRect, units);
        QFETCH(qreal, ratio);
        QFETCH(QRect, within);
        QCOMPARE(platform::wholeUnitsWithin(units, ratio), within);
    }

    // The action runs once the changes that come together are through, and
    // once more when a window manager has settled.
    void screenChangesRunTheActionTwice()
    {
        // owner is the object the action is tied to; it lives on the stack, so it ends with this
        // slot.
        QObject owner;
        int runs = 0;
        platform::whenScreensChange(&owner, [&runs] { ++runs; });
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // Emitting the primary screen's own signals from the test imitates a change without
        // altering any monitor. The two signals in a row are expected to give one run, not two.
        emit screen->geometryChanged(screen->geometry());
        emit screen->availableGeometryChanged(screen->availableGeometry());
        // QTRY_COMPARE keeps the event loop running while it polls, so timer-driven runs can
        // happen: the first comes after the burst, the second after the settle delay.
        QTRY_COMPARE(runs, 1);
        QTRY_COMPARE(runs, 2);
        // Waiting twice the settle time shows that no third run follows.
        QTest::qWait(2 * platform::kScreensSettleMs);
        QCOMPARE(runs, 2);
    }

    // Pins kLongVersion to one exact string, so any change to it shows up here.
    void version() { QCOMPARE(QString(kLongVersion), QString("2024.10.13.01")); }

    void roundHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("rounded");
        // Halves go away from zero: 76.5 gives 77 and -2.5 gives -3, where round-half-to-even
        // would give 76 and -2.
        QTest::newRow("127.5") << 127.5 << qint64(128);
        QTest::newRow("76.5") << 76.5 << qint64(77);
        QTest::newRow("-2.5") << -2.5 << qint64(-3);
        QTest::newRow("2.4999") << 2.4999 << qint64(2);
        QTest::newRow("0.5") << 0.5 << qint64(1);
        QTest::newRow("-0.5") << -0.5 << qint64(-1);
    }
    void roundHalfAwayFromZero()
    {
        QFETCH(double, x);
        QFETCH(qint64, rounded);
        QCOMPARE(Round(x), rounded);
    }

    void evenCases_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("expected");
        // Odd whole values step toward zero to an even one (3 to 2, -3 to -2, 1 to 0). Other
        // values are first rounded half away from zero, as the row names show: 2.5 to 3 to 2, and
        // -4.6 to -5 to -4.
        QTest::newRow("3") << 3.0 << qint64(2);
        QTest::newRow("-3") << -3.0 << qint64(-2);
        QTest::newRow("1") << 1.0 << qint64(0);
        QTest::newRow("-1") << -1.0 << qint64(0);
        QTest::newRow("4") << 4.0 << qint64(4);
        QTest::newRow("0") << 0.0 << qint64(0);
        QTest::newRow("2.5 rounds to 3 then 2") << 2.5 << qint64(2);
        QTest::newRow("3.5 rounds to 4") << 3.5 << qint64(4);
        QTest::newRow("-4.6 rounds to -5 then -4") << -4.6 << qint64(-4);
    }
    void evenCases()
    {
        QFETCH(double, x);
        QFETCH(qint64, expected);
        QCOMPARE(even(x), expected);
    }

    void masks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // In a mask, # drops a leading zero (.4), while 0 forces a digit (0.4, 0042).
        QTest::newRow("#.0 below one") << 0.4 << "#.0" << ".4";
        QTest::newRow("#.0 rounds") << 6.6666 << "#.0" << "6.7";
        QTest::newRow("#.0 whole") << 2.0 << "#.0" << "2.0";
        QTest::newRow("#.0 half up") << 2.25 << "#.0" << "2.3";
        QTest::newRow("0.0 below one") << 0.4 << "0.0" << "0.4";
        QTest::newRow("0.0 ten") << 10.0 << "0.0" << "10.0";
        QTest::newRow("### thousand") << 1000.0 << "###" << "1000";
        QTest::newRow("### rounds") << 399.5 << "###" << "400";
        QTest::newRow("###.000") << 1.5 << "###.000" << "1.500";
        // 0.125 is exact in binary and still gives .13, so the mask rounds half up at the last
        // place.
        QTest::newRow("#.00") << 0.125 << "#.00" << ".13";
        // A leading + prints a sign for positive values only; zero gets none, and negatives keep
        // their minus.
        QTest::newRow("+## positive") << 5.0 << "+##" << "+5";
        QTest::newRow("+## negative") << -12.0 << "+##" << "-12";
        QTest::newRow("+## zero") << 0.0 << "+##" << "0";
        QTest::newRow("### zero") << 0.0 << "###" << "0";
        QTest::newRow("0000") << 42.0 << "0000" << "0042";
        QTest::newRow("# negative") << -3.0 << "#" << "-3";
        // -0.25 gives -0.3, so halves of negatives go away from zero and the sign is kept.
        QTest::newRow("0.0 negative") << -0.25 << "0.0" << "-0.3";
    }
    void masks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatMask(value, mask), text);
    }

    void colourFactoryClamps()
    {
        // Each channel is clamped to 0..255 instead of wrapping, so 256 gives 255 and -1 gives 0.
        QCOMPARE(rgb(256, -1, 128), QColor(255, 0, 128));
        // Even all channels out of range give a valid colour.
        QVERIFY(rgb(300, 300, 300).isValid());
        QCOMPARE(packedRgb(256, 0, -5), qRgb(255, 0, 0));
        // A transparency of 0 gives a fully opaque alpha of 255.
        QCOMPARE(alphaOfTransparency(25), 191);
        QCOMPARE(alphaOfTransparency(0), 255);
    }

    void contextPenConvention()
    {
        QImage img = newPicture(20, 20, Qt::black);
        DrawContext g(img);
        QCOMPARE(g.width(), 20);
        QCOMPARE(g.height(), 20);
        QVERIFY(g.image() == &img);
        g.setColor(gray(200));
        // A 1 x 1 pen makes a line cover exactly the pixels from one end point to the other.
        g.setPenSize(1, 1);
        g.drawLine(5, 2, 5, 6); // covers rows 2..6
        g.drawLine(8, 10, 12, 10); // covers columns 8..12
        g.setColor(gray(100));
        g.drawRect(14, 14, 4, 4); // outline inside 14..17
        // The painter is ended so everything drawn reaches the image before the pixels are read.
        g.painter().end();
        // Each stroke is checked one pixel past both ends. The 4 x 4 outline staying within 14..17
        // differs from QPainter's own drawRect, whose outline reaches 18.
        QCOMPARE(grayAt(img, 5, 1), 0);
        QCOMPARE(grayAt(img, 5, 2), 200);
        QCOMPARE(grayAt(img, 5, 6), 200);
        QCOMPARE(grayAt(img, 5, 7), 0);
        QCOMPARE(grayAt(img, 6, 4), 0);
        QCOMPARE(grayAt(img, 7, 10), 0);
        QCOMPARE(grayAt(img, 8, 10), 200);
        QCOMPARE(grayAt(img, 12, 10), 200);
        QCOMPARE(grayAt(img, 13, 10), 0);
        QCOMPARE(grayAt(img, 14, 14), 100);
        QCOMPARE(grayAt(img, 17, 17), 100);
        QCOMPARE(grayAt(img, 18, 17), 0);
        QCOMPARE(grayAt(img, 15, 15), 0); // inside stays untouched
    }

    void contextFillAndThickPen()
    {
        QImage img = newPicture(30, 30, Qt::black);
        {
            // Scoped, so the context is destroyed and its painting is finished before the pixels
            // are read.
            DrawContext g(img);
            g.setColor(gray(50));
            g.fillRect(2, 3, 4, 5);
            // The pen is a 3 x 2 block at each point of the line, so the line from row 0 to 4
            // covers columns 20..22 and rows 0..5.
            g.setPenSize(3, 2);
            g.setColor(gray(90));
            g.drawLine(20, 0, 20, 4); // columns 20..22, rows 0..5
        }
        // fillRect(2, 3, 4, 5) covers columns 2..5 and rows 3..7; the checks hit the far corner
        // and one pixel past it each way.
        QCOMPARE(grayAt(img, 2, 3), 50);
        QCOMPARE(grayAt(img, 5, 7), 50);
        QCOMPARE(grayAt(img, 6, 7), 0);
        QCOMPARE(grayAt(img, 5, 8), 0);
        QCOMPARE(grayAt(img, 22, 5), 90);
        QCOMPARE(grayAt(img, 23, 5), 0);
        QCOMPARE(grayAt(img, 22, 6), 0);
    }

    void contextGivesPixelsOnlyWithoutTransformClipOrOpacity()
    {
        QImage img = newPicture(8, 8);
        DrawContext g(img);
        // image() gives the raw picture only while writing pixels directly would match the
        // painter. A transform, a clip or an opacity below 1 each make it null.
        QVERIFY(g.image() == &img);
        g.painter().translate(2, 0);
        QVERIFY(!g.image());
        g.painter().resetTransform();
        g.painter().setClipRect(0, 0, 4, 4);
        QVERIFY(!g.image());
        g.painter().setClipping(false);
        g.painter().setOpacity(0.5);
        QVERIFY(!g.image());
        g.painter().setOpacity(1.0);
        // Undoing the opacity, after the transform and clip were already undone, brings back the
        // raw picture.
        QVERIFY(g.image() == &img);

        // A device pixel ratio of 2 makes width() count units (8 pixels give 4), and it also
        // withholds the raw picture.
        QImage hidpi = newPicture(8, 8);
        hidpi.setDevicePixelRatio(2);
        DrawContext h(hidpi);
        QCOMPARE(h.width(), 4);
        QVERIFY(!h.image());
    }

    // A picture drawn at its own size on a device at a whole scale writes
    // the same pixels as the painter's own scaling, where it applies (an
    // unclipped painter, a whole device scale, a whole device position)
    // and falls back to the painter elsewhere.
    void pictureAtWholeDeviceScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("format");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("direct");
        const int rgb = QImage::Format_RGB32, pm = QImage::Format_ARGB32_Premultiplied;
        // direct is expected true for whole scales of 2 or 3 when the position lands on whole
        // device pixels: 4.5 * 2 = 9, and 1/3 * 3 = 1.
        QTest::newRow("2 at origin") << 2.0 << rgb << QPointF(0, 0) << false << true;
        QTest::newRow("2 inside") << 2.0 << rgb << QPointF(5, 3) << false << true;
        QTest::newRow("2 at a half unit") << 2.0 << rgb << QPointF(4.5, 2.5) << false << true;
        QTest::newRow("2 past the top left") << 2.0 << rgb << QPointF(-7.5, -4) << false << true;
        QTest::newRow("2 past the bottom right") << 2.0 << rgb << QPointF(30, 20.5) << false << true;
        // Even a picture placed wholly outside the ground counts as drawn directly.
        QTest::newRow("2 wholly outside") << 2.0 << rgb << QPointF(60, 0) << false << true;
        QTest::newRow("2 on premultiplied") << 2.0 << pm << QPointF(3, 1) << false << true;
        QTest::newRow("2 past the right at a half unit") << 2.0 << rgb << QPointF(30.5, 1) << false << true;
        QTest::newRow("3 at a third") << 3.0 << rgb << QPointF(1.0 / 3, 2) << false << true;
        QTest::newRow("3 past the left and right") << 3.0 << rgb << QPointF(-4.0 / 3, 0) << false << true;
        QTest::newRow("3 past the right at two thirds") << 3.0 << rgb << QPointF(40 + 2.0 / 3, -2.0 / 3) << false << true;
        // 0.25 units at scale 2 is half a device pixel, so the direct path declines. So do a clip,
        // a scale of 1.5 and a scale of 1.
        QTest::newRow("2 at a quarter unit") << 2.0 << rgb << QPointF(0.25, 0) << false << false;
        QTest::newRow("2 clipped") << 2.0 << rgb << QPointF(2, 2) << true << false;
        QTest::newRow("1.5") << 1.5 << rgb << QPointF(2, 2) << false << false;
        QTest::newRow("1") << 1.0 << rgb << QPointF(2, 2) << false << false;
    }
    void pictureAtWholeDeviceScale()
    {
        QFETCH(double, scale);
        QFETCH(int, format);
        QFETCH(QPointF, at);
        QFETCH(bool, clip);
        QFETCH(bool, direct);
        const QImage pict = patchwork(37, 23);
        // The ground is 50 x 30 units in device pixels, so at scale 3 it is 150 x 90 pixels.
        QImage ground(int(50 * scale), int(30 * scale), QImage::Format(format));
        ground.fill(qRgb(200, 10, 90));
        ground.setDevicePixelRatio(scale);
        QImage expected = ground.copy();
        QImage drawn = ground.copy();
        {
            QPainter p(&expected);
            if (clip)
                p.setClipRect(QRectF(1.5, 2, 20, 15));
            // The expected image comes from QPainter alone, with the picture's pixel size taken as
            // units at the given position.
            p.drawImage(QRectF(at, QSizeF(pict.size())), pict, QRectF(pict.rect()));
        }
        {
            QPainter p(&drawn);
            if (clip)
                p.setClipRect(QRectF(1.5, 2, 20, 15));
            // The return value says whether the picture was drawn directly. When it was not, the
            // painter draws it, so both images must still match either way.
            QCOMPARE(drawScaledByWholePixels(p, pict, at.x(), at.y()), direct);
            if (!direct)
                p.drawImage(QRectF(at, QSizeF(pict.size())), pict, QRectF(pict.rect()));
        }
        // Compared word by word, so a pixel that differs only in its unused top byte fails too;
        // the message gives the coordinates and both values in hex.
        for (int y = 0; y < expected.height(); ++y) {
            const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            const auto *d = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x) {
                if (e[x] != d[x])
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y)
                                         .arg(d[x], 8, 16, QLatin1Char('0')).arg(e[x], 8, 16, QLatin1Char('0'))));
            }
        }
        // Through the drawing context alike.
        QImage viaContext = ground.copy();
        {
            DrawContext g(viaContext);
            // The context draws with no clip of its own, which is why its result is compared only
            // in unclipped rows.
            g.drawPicture(pict, at.x(), at.y());
        }
        if (!clip)
            QVERIFY(viaContext == expected);
    }

    void contextOnNullPictureIsHarmless()
    {
        QImage none;
        // A null QImage gives width 0, and every drawing call on it must return without touching
        // anything.
        DrawContext g(none);
        QCOMPARE(g.width(), 0);
        g.fillRect(0, 0, 10, 10);
        g.drawString("x", 0, 0);
        g.drawLine(0, 0, 5, 5);
    }

    void contextTextState()
    {
        QImage img = newPicture(200, 50);
        DrawContext g(img);
        g.setTextFont("Arial BOLD");
        // The style word is dropped from the family name that is kept.
        QCOMPARE(g.textFont(), QString("Arial"));
        g.setTextSize(18);
        const double w18 = g.stringWidth("Hello");
        g.setTextSize(36);
        // The margin of 1.8 rather than 2 leaves room for hinting at the two sizes.
        QVERIFY(g.stringWidth("Hello") > 1.8 * w18);
        QVERIFY(g.textAscent() > 20);
    }

    void standardVariantKeys()
    {
        cPatternMaker p(4, 3);
        // Up twice gives 4 and then 1, and Down steps back to 4, each returning true as handled.
        QVERIFY(p.doKeydown(patternkeys::kUp));
        QCOMPARE(p.Ladjust, 4);
        QVERIFY(p.doKeydown(patternkeys::kUp));
        QCOMPARE(p.Ladjust, 1);
        QVERIFY(p.doKeydown(patternkeys::kDown));
        QCOMPARE(p.Ladjust, 4);
        // Left, Right, Escape and a plain letter are each refused and leave Ladjust at 4.
        for (const QString &k : {patternkeys::kLeft, patternkeys::kRight, patternkeys::kEscape, QString("a")}) {
            QVERIFY(!p.doKeydown(k));
            QCOMPARE(p.Ladjust, 4);
        }
    }

    void beepSinkCounts()
    {
        int beeps = 0;
        // setBeepSink returns the previous sink, which is put back so later code beeps as before.
        BeepSink old = setBeepSink([&] { ++beeps; });
        beep();
        beep();
        setBeepSink(old);
        QCOMPARE(beeps, 2);
    }

    void randomSourceIsRepeatableAndInRange()
    {
        // Setting the same seed again repeats the first value exactly.
        setRandomSeed(7);
        const double a = randomUniform();
        setRandomSeed(7);
        QCOMPARE(randomUniform(), a);
        // Every one of 10000 draws must fall in the half-open range [0, 1).
        for (int i = 0; i < 10000; ++i) {
            const double v = randomUniform();
            QVERIFY(v >= 0.0 && v < 1.0);
        }
    }
};

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
