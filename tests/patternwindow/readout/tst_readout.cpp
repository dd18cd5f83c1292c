// The measuring tool's readout names the colour of the device pixel under
// the pointer, at device scales 1, 1.5, 1.75 and 2 (the others in a copy of
// this program started with QT_SCALE_FACTOR set, since the scale is fixed
// when the application starts): the pointer is put on a device pixel as the
// window system does (its position in units, fractions kept) over a picture
// whose pixels encode their place, shown one picture pixel per device
// pixel; the readout must name the colour the window shows on that pixel.
// Windowed (the canvas below the menu bar, its edges inside device pixels),
// over the whole window and in full screen; even and odd device pixels, the
// first and the last ones.

#include "globals/appglobals.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/canvaspixels.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/cwindmain.h"
#include "platform/screenfit.h"
#include "testapp.h"

#include <QBackingStore>
#include <QMenuBar>
#include <QProcess>
#include <QWindow>
#include <QtTest>
#include <cmath>

namespace {

// The offscreen screen, in device pixels.
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1280;

enum class Layout {
    windowed,   // 801 x 601 units, the canvas below the menu bar
    fullWindow, // the menu bar hidden, the window the screen's size
    fullScreen, // the window in full screen
};

// Where the pointer goes, counted in device pixels from the canvas's first
// (top-left) one; a negative coordinate counts back from its last one
// (-1 is the last column or row).
struct Spot
{
    const char *name;
    double x, y;
};

// The colour that tells a picture pixel's place.
QRgb placeColour(int x, int y) { return qRgb(x & 255, y & 255, ((x >> 8) & 15) << 4 | ((y >> 8) & 15)); }

QImage placePicture(QSize size)
{
    QImage p(size, QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < p.width(); ++x)
            row[x] = placeColour(x, y);
    }
    return p;
}

// "RGB r, g, b" of a colour, as the readout begins.
QString rgbText(QRgb c) { return QStringLiteral("RGB %1, %2, %3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

} // namespace

class TstReadout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pointerOnADevicePixel_data();
    void pointerOnADevicePixel();
    void leavingFromTheLastColumn();
    void eventMadeForTheCanvas();
    void otherScales_data();
    void otherScales();

private:
    cWindMain *win() const { return appGlobals::winMain; }
    cMainCanvas *canvas() const { return appGlobals::winMain->mainCanvas(); }
    double scale() const { return canvas()->devicePixelRatioF(); }
    void arrange(Layout layout);
    QImage *store() const;
    QString readoutAt(QPointF devicePixel);
};

void TstReadout::initTestCase()
{
    App::instance()->Event_Open();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    win()->frametimer()->stop();
    // The window's own look at its place once shown (which sets its
    // windowed minimum again) is over before the first row sizes it.
    QTest::qWait(platform::kScreensSettleMs + 200);
    QVERIFY(store());
}

void TstReadout::cleanupTestCase() { App::instance()->Event_Close(); }

void TstReadout::arrange(Layout layout)
{
    const double s = scale();
    if (layout == Layout::fullScreen) {
        win()->setFullScreenState(true);
        QTRY_VERIFY(win()->FullScreen());
        const QSize screen = win()->screen()->geometry().size();
        QTRY_COMPARE(canvas()->size(), screen);
        QCoreApplication::processEvents();
        return;
    }
    if (win()->FullScreen()) {
        win()->setFullScreenState(false);
        QTRY_VERIFY(!win()->FullScreen());
    }
    const bool bar = layout == Layout::windowed;
    // The whole screen in units: at 1.5 its last row of units ends inside
    // a device pixel.
    const QSize size = bar ? QSize(801, 601) : QSize(int(kScreenW / s), int(kScreenH / s));
    win()->menuBar()->setVisible(bar);
    win()->move(0, 0);
    win()->resize(size);
    QTRY_COMPARE(win()->size(), size);
    if (!bar)
        QTRY_COMPARE(canvas()->size(), size);
    QCoreApplication::processEvents();
}

QImage *TstReadout::store() const
{
    QPaintDevice *device = win()->backingStore() ? win()->backingStore()->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
}

// The readout once the pointer is on `devicePixel` of the window (its
// corner, or a point inside it), handed to the window as the window system
// hands it: in units, the fractions kept.
QString TstReadout::readoutAt(QPointF devicePixel)
{
    QWindow *window = win()->windowHandle();
    const QPointF local = devicePixel / scale();
    QTest::lastMouseTimestamp += 20;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, int(QTest::lastMouseTimestamp));
    QCoreApplication::processEvents();
    if (!win()->mouseIsWithin)
        return QStringLiteral("(the pointer is not on the canvas)");
    win()->repaintCanvasNow();
    return appGlobals::patADLtool->lastViewTexts().readout;
}

void TstReadout::pointerOnADevicePixel_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    const Spot everywhere[] = {
        {"first pixel", 0, 0},
        {"even column, even row", 400, 300},
        {"odd column, odd row", 401, 301},
        {"odd column, even row", 403, 302},
        {"even column, odd row", 402, 303},
        {"inside an odd pixel", 401.75, 301.6},
        {"last column", -1, 200},
        {"last row", 200, -1},
        {"last pixel", -1, -1},
        {"next to the last pixel", -2, -2},
    };
    // The place reported on a 1920 x 1080 screen at 2, where the canvas
    // reaches it.
    const Spot large[] = {{"1401, 801", 1401, 801}, {"1400, 800", 1400, 800}, {"1403, 802", 1403, 802}};
    const std::pair<const char *, Layout> layouts[] = {
        {"windowed", Layout::windowed}, {"full window", Layout::fullWindow}, {"full screen", Layout::fullScreen}};
    for (const auto &[layoutName, layout] : layouts) {
        for (const Spot &s : everywhere)
            QTest::addRow("%s, %s", layoutName, s.name) << int(layout) << s.x << s.y;
        if (layout != Layout::windowed) {
            for (const Spot &s : large)
                QTest::addRow("%s, %s", layoutName, s.name) << int(layout) << s.x << s.y;
        }
    }
}

void TstReadout::pointerOnADevicePixel()
{
    QFETCH(int, layout);
    QFETCH(double, x);
    QFETCH(double, y);
    arrange(Layout(layout));
    // The picture as large as the canvas's device pixels, which the tool
    // shows one picture pixel per device pixel.
    const QRect pixels = canvaspixels::shownPixels(*canvas());
    cWindMain::IncomingPicture in;
    in.picture = placePicture(pixels.size());
    in.name = QStringLiteral("Pasted Image");
    QVERIFY(win()->takePictureIn(in));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    // What the window shows, the figures hidden.
    cADLtool *tool = appGlobals::patADLtool;
    tool->dataDisplay = false;
    win()->repaintCanvasNow();
    const QImage shown = store()->copy();
    tool->dataDisplay = true;

    const QPointF spot((x < 0 ? pixels.width() + x : x) + pixels.left(), (y < 0 ? pixels.height() + y : y) + pixels.top());
    const QPoint onPixel(int(std::floor(spot.x())), int(std::floor(spot.y())));
    QVERIFY2(pixels.contains(onPixel), qPrintable(QStringLiteral("the canvas covers %1,%2 %3x%4")
                                                      .arg(pixels.x())
                                                      .arg(pixels.y())
                                                      .arg(pixels.width())
                                                      .arg(pixels.height())));
    // The window shows the picture pixel of that place there.
    const QRgb colour = shown.pixel(onPixel);
    QCOMPARE(colour, placeColour(onPixel.x() - pixels.left(), onPixel.y() - pixels.top()));
    const QString readout = readoutAt(spot);
    // The row measured the canvas it named.
    QCOMPARE(canvaspixels::shownPixels(*canvas()), pixels);
    QCOMPARE(readout.section(QStringLiteral("   "), 0, 0), rgbText(colour));
}

void TstReadout::leavingFromTheLastColumn()
{
    // The pointer on the canvas's last column, whose move the window takes
    // (the toolkit rounds it past the canvas), then out of the window: the
    // readout goes.
    if (scale() == 1.0)
        QSKIP("whole units: every device pixel's move comes to the canvas");
    arrange(Layout::windowed);
    const QRect pixels = canvaspixels::shownPixels(*canvas());
    cWindMain::IncomingPicture in;
    in.picture = placePicture(pixels.size());
    QVERIFY(win()->takePictureIn(in));
    const QString readout = readoutAt(QPointF(pixels.right(), pixels.top() + 100));
    QCOMPARE(readout.section(QStringLiteral("   "), 0, 0), rgbText(placeColour(pixels.width() - 1, 100)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(win(), &leave);
    QVERIFY(!win()->mouseIsWithin);
    win()->repaintCanvasNow();
    QVERIFY(appGlobals::patADLtool->lastViewTexts().readout.isEmpty());
}

void TstReadout::eventMadeForTheCanvas()
{
    // A move made for the canvas alone (not through its window) carries the
    // canvas's position as its window position too: that position stands.
    arrange(Layout::windowed);
    QVERIFY(canvas()->mapTo(win(), QPoint(0, 0)).y() > 0);
    const QPointF at(10.5, 20.25);
    QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &move);
    QCOMPARE(win()->MousePosition(), at);
}

void TstReadout::otherScales_data()
{
    QTest::addColumn<QString>("factor");
    QTest::newRow("1.5") << QStringLiteral("1.5");
    QTest::newRow("1.75") << QStringLiteral("1.75");
    QTest::newRow("2") << QStringLiteral("2");
}

void TstReadout::otherScales()
{
    if (scale() != 1.0)
        QSKIP("runs from the program at scale 1");
    QFETCH(QString, factor);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("pointerOnADevicePixel"), QStringLiteral("leavingFromTheLastColumn")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(300000));
    const QByteArray out = child.readAll();
    QByteArrayList failures;
    const QByteArrayList lines = out.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("FAIL!"))
            failures << lines[i] + (i + 1 < lines.size() ? "\n" + lines[i + 1] : QByteArray());
    }
    QVERIFY2(failures.isEmpty(), failures.join('\n').constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.right(3000).constData());
    QVERIFY2(out.contains("Totals:"), out.right(3000).constData());
}

TESSIVAR_APP_TEST_MAIN_SIZED(TstReadout, 1920, 1280, 1)
#include "tst_readout.moc"
