// The pattern window's paint straight onto its backing store: every pattern
// shows the same pixels as when it is painted through a painter on the
// canvas, at device scales 1, 1.5 and 2 (the last two in a copy of this
// program started with QT_SCALE_FACTOR set, since the scale is fixed when
// the application starts; there the painter path stays); partial updates
// and grab() keep painting through the painter and stay right; "/" hands
// the measuring tool these same pixels, also at 1.25 and 1.75, and the tool
// shows them one pixel per device pixel. At those four scales every pattern
// is also painted over a poisoned store on the windows of small and large
// screens (windowed and whole), and must cover every device pixel of its
// canvas. The pixels are read from the window's backing store, which is
// what the window shows; the programs of the four scales run side by side.

#include "globals/appglobals.h"
#include "patternwindow/canvaspixels.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "platform/randomsource.h"
#include "platform/screenfit.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "testapp.h"

#include <QBackingStore>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// How the canvas lies in the window.
enum class Layout {
    menuBar,     // below the menu bar: moved on the backing store
    fullCanvas,  // the whole window, 800 x 600
    oddCanvas,   // the whole window, 801 x 601
    oddMenuBar,  // 801 x 601 below the menu bar
    screenSized, // the whole window, 1097 x 617: a 1920 x 1080 screen at 1.75
};

QSize windowSize(Layout layout)
{
    switch (layout) {
    case Layout::oddCanvas:
    case Layout::oddMenuBar:
        return QSize(801, 601);
    case Layout::screenSized:
        return QSize(1097, 617);
    default:
        return QSize(800, 600);
    }
}

const QColor kPoison(255, 0, 255);

// The first pixel where two pictures differ, or an empty text.
QString difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QPoint first;
    for (int r = 0; r < x.height(); ++r) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            if (p[c] != q[c] && count++ == 0)
                first = QPoint(c, r);
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 against %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(x.pixel(first), 8, 16, QLatin1Char('0'))
        .arg(y.pixel(first), 8, 16, QLatin1Char('0'));
}

// The pixel clean's last colour, which the pattern keeps to itself.
struct LevelFlashState : cLevelFlash
{
    static QColor cLevelFlash::*prior() { return &LevelFlashState::priorColor_; }
};

// Patterns that change with every draw (the colour bars' blinking patch,
// the pixel clean's alternating colour): the function returned puts their
// state back as it is now, so that each paint compared starts alike.
std::function<void()> drawStateOf(int pattern)
{
    switch (pattern) {
    case appGlobals::colorbarsFlicker:
    case appGlobals::splitColorbars: {
        cColorBars *p = appGlobals::patColorBars;
        return [p, counter = p->colorBarPatchCounter, visible = p->patchVisible] {
            p->colorBarPatchCounter = counter;
            p->patchVisible = visible;
        };
    }
    case appGlobals::pixelCleanLCD: {
        cPixelCleanLCD *p = appGlobals::patPixelCleanLCD;
        return [p, prior = p->*LevelFlashState::prior()] { p->*LevelFlashState::prior() = prior; };
    }
    default:
        return [] {};
    }
}

} // namespace

class TstWindowPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyPattern_data();
    void everyPattern();
    void partialUpdate();
    void grabPaintsThroughThePainter_data();
    void grabPaintsThroughThePainter();
    void slashMeasuresTheCanvasAsShown_data();
    void slashMeasuresTheCanvasAsShown();
    void otherScales_data();
    void otherScales();

private:
    // The programs run at other scales, and the test functions each runs.
    static QList<std::pair<QString, QStringList>> scaleRuns();
    std::map<QString, std::unique_ptr<QProcess>> children_;
    cWindMain *win() const { return appGlobals::winMain; }
    cMainCanvas *canvas() const { return appGlobals::winMain->mainCanvas(); }
    double scale() const { return canvas()->devicePixelRatioF(); }
    void arrange(Layout layout);
    void arrange(QSize size, bool bar);
    QImage *store() const;
    QRect canvasOnStore() const;
    void poison();
    QImage paint(bool direct);
};

void TstWindowPaint::initTestCase()
{
    App::instance()->Event_Open();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    // Animated patterns keep their frame between the two paints compared.
    win()->frametimer()->stop();
    // The window's own look at its place once shown (which sets its
    // windowed minimum again) is over before the first row sizes it.
    QTest::qWait(platform::kScreensSettleMs + 200);
    QVERIFY(store());
}

void TstWindowPaint::cleanupTestCase() { App::instance()->Event_Close(); }

void TstWindowPaint::arrange(Layout layout)
{
    arrange(windowSize(layout), layout == Layout::menuBar || layout == Layout::oddMenuBar);
}

void TstWindowPaint::arrange(QSize size, bool bar)
{
    // Sizes of small screens at fractional scales lie below the usual
    // windowed minimum.
    win()->setMinimumSize(1, 1);
    if (win()->menuBar()->isVisible() != bar || win()->size() != size) {
        win()->menuBar()->setVisible(bar);
        win()->resize(size);
    }
    QTRY_COMPARE(win()->size(), size);
    // The canvas laid out again: it ends at the window's corner, below the
    // bar or from the top.
    QTRY_COMPARE(canvas()->mapTo(win(), QPoint(canvas()->width(), canvas()->height())),
                 QPoint(size.width(), size.height()));
    QTRY_COMPARE(canvas()->y() > 0, bar);
    QCoreApplication::processEvents();
}

// The backing store's picture: the pixels the window shows.
QImage *TstWindowPaint::store() const
{
    QPaintDevice *device = win()->backingStore() ? win()->backingStore()->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
}

// The device pixels that lie wholly within the canvas.
QRect TstWindowPaint::canvasOnStore() const
{
    const QPoint o = canvas()->mapTo(win(), QPoint(0, 0));
    const double s = scale();
    const int left = int(std::ceil(o.x() * s)), top = int(std::ceil(o.y() * s));
    return QRect(QPoint(left, top),
                 QPoint(int(std::floor((o.x() + canvas()->width()) * s)) - 1,
                        int(std::floor((o.y() + canvas()->height()) * s)) - 1));
}

// Marks the canvas' pixels on the store, so that a paint that leaves any
// of them alone shows.
void TstWindowPaint::poison()
{
    QPainter p(store());
    p.resetTransform();
    p.fillRect(QRectF(canvasOnStore()).translated(0, 0), kPoison);
}

// The whole window as shown after one paint of the canvas by either path.
QImage TstWindowPaint::paint(bool direct)
{
    poison();
    canvas()->setDirectPaintAllowed(direct);
    platform::setRandomSeed(19);
    win()->repaintCanvasNow();
    canvas()->setDirectPaintAllowed(true);
    return store()->copy();
}

void TstWindowPaint::everyPattern_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("overlay");
    const std::pair<const char *, Layout> layouts[] = {
        {"menu bar", Layout::menuBar}, {"full", Layout::fullCanvas}, {"odd size", Layout::oddCanvas}};
    for (const auto &[layoutName, layout] : layouts) {
        for (const patternregistry::Entry &row : patternregistry::table())
            QTest::addRow("%s %s", layoutName, row.member) << int(row.id) << int(layout) << false;
        // The projector window's zone overlay, drawn over the pattern.
        QTest::addRow("%s overlay on window", layoutName) << int(appGlobals::window) << int(layout) << true;
        QTest::addRow("%s overlay on luma chart", layoutName) << int(appGlobals::lumaStepChart) << int(layout) << true;
    }
    // An identifier without a pattern: the canvas is painted black.
    QTest::addRow("no pattern") << 36 << int(Layout::menuBar) << false;
}

void TstWindowPaint::everyPattern()
{
    QFETCH(int, pattern);
    QFETCH(int, layout);
    QFETCH(bool, overlay);
    arrange(Layout(layout));
    win()->setPattern(pattern);
    auto *projector = appGlobals::winJVCprojectorControl;
    projector->setVisible(overlay);
    const auto hide = qScopeGuard([projector] { projector->hide(); });

    const auto restoreState = drawStateOf(pattern);
    const QImage before = paint(false);
    QVERIFY(!canvas()->lastPaintWasDirect());
    restoreState();
    const QImage after = paint(true);
    // At one device pixel per unit the frame is drawn on the store.
    QCOMPARE(canvas()->lastPaintWasDirect(), scale() == 1.0);
    const QString diff = difference(before, after);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Nothing of the poison is left: the paint covered the canvas.
    const QRect c = canvasOnStore();
    QVERIFY(after.pixelColor(c.topLeft()) != kPoison || before.pixelColor(c.topLeft()) == kPoison);
}

void TstWindowPaint::partialUpdate()
{
    // The cross ramp, then the grey window painted whole; then a part of
    // the canvas painted again with the ramp as the current pattern: only
    // that part may show it.
    arrange(Layout::fullCanvas);
    win()->setPattern(appGlobals::crossRamp0to255);
    QImage bars = paint(false);
    win()->setPattern(appGlobals::window);
    const QImage grey = paint(true);
    QCOMPARE(canvas()->lastPaintWasDirect(), scale() == 1.0);
    QVERIFY(!difference(bars, grey).isEmpty());

    win()->currentPattern = appGlobals::crossRamp0to255;
    const QRect part(100, 200, 300, 150);
    canvas()->repaint(part);
    QVERIFY(!canvas()->lastPaintWasDirect());
    const double s = scale();
    const QRect onStore(int(part.x() * s), int(part.y() * s), int(part.width() * s), int(part.height() * s));
    // Put together pixel for pixel.
    QImage expected = grey;
    expected.setDevicePixelRatio(1);
    bars.setDevicePixelRatio(1);
    {
        QPainter p(&expected);
        p.drawImage(onStore.topLeft(), bars, onStore);
    }
    const QString diff = difference(store()->copy(), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TstWindowPaint::grabPaintsThroughThePainter_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("layout");
    const std::pair<const char *, Layout> layouts[] = {{"menu bar", Layout::menuBar}, {"full", Layout::fullCanvas}};
    for (const auto &[layoutName, layout] : layouts) {
        QTest::addRow("%s grey window", layoutName) << int(appGlobals::window) << int(layout);
        QTest::addRow("%s luma chart", layoutName) << int(appGlobals::lumaStepChart) << int(layout);
        QTest::addRow("%s fine pixel grid", layoutName) << int(appGlobals::finePixelGrid) << int(layout);
    }
}

void TstWindowPaint::grabPaintsThroughThePainter()
{
    // grab() paints the canvas into a picture of its own: the store is left
    // alone and the picture shows what the window shows.
    QFETCH(int, pattern);
    QFETCH(int, layout);
    arrange(Layout(layout));
    win()->setPattern(pattern);
    const QImage shown = paint(true);
    QCOMPARE(canvas()->lastPaintWasDirect(), scale() == 1.0);
    QImage grabbed = canvas()->grab().toImage();
    QVERIFY(!canvas()->lastPaintWasDirect());
    QString diff = difference(store()->copy(), shown);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Where the canvas lies on whole device pixels, the grabbed picture is
    // that part of the window.
    const QRect c = canvasOnStore();
    if (grabbed.size() == c.size()) {
        diff = difference(grabbed, shown.copy(c));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    } else {
        QVERIFY(scale() != std::round(scale()));
    }
}

void TstWindowPaint::slashMeasuresTheCanvasAsShown_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("bar");
    // Dot focus and the fine grid are drawn by device pixel at every scale:
    // a picture drawn at one pixel per unit shows other dots and lines. At
    // 1.25, 1.5 and 1.75 the odd sizes, the screen-sized window and the
    // menu bar's 19 units put the canvas's edges inside device pixels.
    const std::pair<const char *, Layout> layouts[] = {{"full", Layout::fullCanvas},
                                                       {"odd size", Layout::oddCanvas},
                                                       {"screen sized", Layout::screenSized},
                                                       {"windowed", Layout::menuBar}};
    const auto withBar = [](Layout l) { return l == Layout::menuBar || l == Layout::oddMenuBar; };
    for (const auto &[layoutName, layout] : layouts) {
        const QSize size = windowSize(layout);
        const bool bar = withBar(layout);
        QTest::addRow("%s dot focus", layoutName) << int(appGlobals::dotFocus) << size << bar;
        QTest::addRow("%s fine pixel grid", layoutName) << int(appGlobals::finePixelGrid) << size << bar;
        QTest::addRow("%s quick brown fox", layoutName) << int(appGlobals::quickBrownFox) << size << bar;
    }
    // Every pattern, with both edges and the top inside device pixels.
    for (const patternregistry::Entry &row : patternregistry::table())
        QTest::addRow("windowed odd size %s", row.member)
            << int(row.id) << windowSize(Layout::oddMenuBar) << withBar(Layout::oddMenuBar);
    // Every pattern on the windows of small and large screens at this
    // scale: the client sizes a window manager gave (1200 x 740 pixels on
    // a 1366 x 768 screen at 1.5, 1274 x 690 on 1280 x 720 at 1.75, a
    // window of 1920 x 1080 less 120 x 80), whole screens, and a unit more
    // both ways; windowed (below the menu bar) and as the whole window.
    const double s = scale();
    if (s == 1.0)
        return;
#if defined(__SANITIZE_ADDRESS__)
    // Built with the sanitizers every paint is several times slower: the
    // small screens' windows only, which read and write the edges the
    // sweep is about; the whole sweep runs in the ordinary build.
    const QSize clients[] = {{1200, 740}, {1274, 690}};
    const QSize mores[] = {QSize(0, 0)};
#else
    const QSize clients[] = {{1200, 740}, {1274, 690}, {1366, 768}, {1280, 720}, {1800, 1000}, {1920, 1080}};
    const QSize mores[] = {QSize(0, 0), QSize(1, 1)};
#endif
    QList<QSize> sizes;
    for (const QSize &px : clients) {
        const QSize units(int(std::lround(px.width() / s)), int(std::lround(px.height() / s)));
        for (const QSize &more : mores)
            if (!sizes.contains(units + more))
                sizes << units + more;
    }
    for (const QSize &size : sizes)
        for (const bool bar : {true, false})
            for (const patternregistry::Entry &row : patternregistry::table())
                QTest::addRow("%dx%d%s %s", size.width(), size.height(), bar ? " windowed" : "", row.member)
                    << int(row.id) << size << bar;
}

void TstWindowPaint::slashMeasuresTheCanvasAsShown()
{
    // "/" hands the measuring tool the canvas's device pixels as the window
    // shows them: the same size and the same pixels, at every scale; the
    // tool, its figures hidden, then shows that picture one pixel per
    // device pixel, so the window shows what it showed before.
    QFETCH(int, pattern);
    QFETCH(QSize, window);
    QFETCH(bool, bar);
    arrange(window, bar);
    // Another pattern first, as a user comes from one: a chart is drawn
    // after the size changed, and any pixel it leaves keeps that pattern.
    win()->setPattern(appGlobals::dotFocus);
    win()->repaintCanvasNow();
    win()->setPattern(pattern);
    // The pixels the canvas's paint covers, read from the store: painted
    // over two poisons, a pixel the paint covers is the same in both.
    const auto restoreState = drawStateOf(pattern);
    QImage painted[2];
    const QRgb poisons[2] = {kPoison.rgb(), qRgb(18, 52, 86)};
    for (int i = 0; i < 2; ++i) {
        restoreState();
        platform::setRandomSeed(19);
        store()->fill(poisons[i]);
        canvas()->setDirectPaintAllowed(true);
        win()->repaintCanvasNow();
        painted[i] = store()->copy();
    }
    restoreState();
    platform::setRandomSeed(19);
    QRect covered;
    int left = 0;
    const QRect shownPixels = canvaspixels::shownPixels(*canvas());
    QPoint firstLeft;
    for (int y = 0; y < painted[0].height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(painted[0].constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(painted[1].constScanLine(y));
        for (int x = 0; x < painted[0].width(); ++x) {
            if (a[x] == b[x])
                covered |= QRect(x, y, 1, 1);
            else if (shownPixels.contains(x, y) && left++ == 0)
                firstLeft = QPoint(x, y);
        }
    }
    // The row measured the window it names.
    QCOMPARE(win()->size(), window);
    QVERIFY2(left == 0, qPrintable(QStringLiteral("%1 pixels of the canvas left unpainted, the first at (%2, %3)")
                                       .arg(left)
                                       .arg(firstLeft.x())
                                       .arg(firstLeft.y())));
    QCOMPARE(shownPixels, covered);
    const QImage shown = painted[0].copy(covered);
    QVERIFY(win()->doKeyDown(QStringLiteral("/")));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    const QImage taken = appGlobals::patADLtool->sampledPict();
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("Internal Pattern"));
    QCOMPARE(taken.devicePixelRatio(), 1.0);
    QString diff = difference(taken, shown);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(win()->doKeyDown(QStringLiteral(" ")));
    QVERIFY(!appGlobals::patADLtool->dataDisplay);
    diff = difference(paint(true).copy(covered), shown);
    QVERIFY2(diff.isEmpty(), qPrintable("the tool's view: " + diff));
    win()->setPattern(appGlobals::window);
}

QList<std::pair<QString, QStringList>> TstWindowPaint::scaleRuns()
{
    const QStringList every{QStringLiteral("everyPattern"), QStringLiteral("partialUpdate"),
                            QStringLiteral("grabPaintsThroughThePainter"),
                            QStringLiteral("slashMeasuresTheCanvasAsShown")};
    const QStringList slash{QStringLiteral("slashMeasuresTheCanvasAsShown")};
    return {{QStringLiteral("1.25"), slash},
            {QStringLiteral("1.5"), every},
            {QStringLiteral("1.75"), slash},
            {QStringLiteral("2"), every}};
}

void TstWindowPaint::otherScales_data()
{
    QTest::addColumn<QString>("factor");
    for (const auto &[factor, testSlots] : scaleRuns())
        QTest::newRow(qPrintable(factor)) << factor;
}

void TstWindowPaint::otherScales()
{
    if (scale() != 1.0)
        QSKIP("runs from the program at scale 1");
    QFETCH(QString, factor);
    // Every scale's program starts with the first row and runs beside the
    // others; each row then waits for its own.
    if (children_.empty()) {
        for (const auto &[f, testSlots] : scaleRuns()) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), f);
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::MergedChannels);
            child->start(QCoreApplication::applicationFilePath(), testSlots);
            QVERIFY(child->waitForStarted());
            children_[f] = std::move(child);
        }
    }
    QProcess &child = *children_.at(factor);
    // As long as the test may run (its CTest timeout).
    QVERIFY(child.waitForFinished(1700000));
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

TESSIVAR_APP_TEST_MAIN_SIZED(TstWindowPaint, 1920, 1280, 1)
#include "tst_windowpaint.moc"
