#include <QtTest>

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/wedges.h"
#include "patterns/sharpness/chartbackground.h"
#include "patterns/sharpness/cResolution.h"
#include "patterns/sharpness/cSharpness.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

#include "globals/appglobals.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"

#include "chart_sets.h"
#include "testapp.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <memory>
#include <stdexcept>

using chartsets::Call;

namespace {

QByteArray checksum(const QImage &p)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < p.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(p.constScanLine(y)), p.width() * 4));
    return h.result().toHex();
}

// The two charts, fresh for each test, by pattern identifier.
struct Charts
{
    cSharpness sharpness;
    cResolution resolution;
    cChartFrame &of(int pattern) { return pattern <= 19 ? static_cast<cChartFrame &>(sharpness) : resolution; }
    static bool hiDPI(int pattern) { return pattern == 19 || pattern == 21; }
};

// The chart of one pattern at one size, as the frame keeps it (the HiDPI
// charts as at the device scale dpr).
QImage chart(cChartFrame &c, int pattern, int w, int h, const charts::Primitives *set = nullptr, double dpr = 1.0)
{
    c.setPrimitives(set);
    const QImage p = c.makeChart(w, h, Charts::hiDPI(pattern), Charts::hiDPI(pattern) ? dpr : 1.0);
    c.setPrimitives(nullptr);
    return p;
}

// Paints pattern on a canvas of w x h points at the device scale dpr and
// returns the device pixels.
QImage paintOnCanvas(cChartFrame &c, int pattern, int w, int h, double dpr)
{
    QImage device(qRound(w * dpr), qRound(h * dpr), QImage::Format_RGB32);
    device.fill(QColor(255, 0, 255));
    device.setDevicePixelRatio(dpr);
    {
        QPainter painter(&device);
        platform::DrawContext g(painter, w, h, dpr);
        c.draw(g, Charts::hiDPI(pattern));
    }
    device.setDevicePixelRatio(1);
    return device;
}

int greyAt(const QImage &p, int x, int y)
{
    const QRgb c = p.pixel(x, y);
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) ? qRed(c) : -1;
}

QSet<QRgb> paletteOfMode(int mode)
{
    const int keep = appGlobals::modulationMode;
    appGlobals::modulationMode = mode;
    QSet<QRgb> s;
    for (int v = 0; v < 256; ++v)
        s.insert(appGlobals::grayModRgb(v) | 0xff000000u);
    appGlobals::modulationMode = keep;
    return s;
}

// Every pixel of the row between x0 and x1 has a colour of the mode's sweep
// palette, and at least one is of no other mode's palette.
bool rowIsMode(const QImage &p, int y, int x0, int x1, int mode)
{
    const QSet<QRgb> own = paletteOfMode(mode);
    QSet<QRgb> others;
    for (int m = 0; m <= 2; ++m)
        if (m != mode)
            others.unite(paletteOfMode(m));
    bool distinct = false;
    for (int x = x0; x <= x1; ++x) {
        const QRgb c = p.pixel(x, y) | 0xff000000u;
        if (!own.contains(c))
            return false;
        distinct = distinct || !others.contains(c);
    }
    return distinct;
}

bool columnIsMode(const QImage &p, int x, int y0, int y1, int mode)
{
    const QImage t = p.copy(x, y0, 1, y1 - y0 + 1).transformed(QTransform().rotate(90));
    return rowIsMode(t, 0, 0, t.width() - 1, mode);
}

std::vector<Call> callsNamed(const std::vector<Call> &log, const QString &name)
{
    std::vector<Call> out;
    for (const Call &c : log)
        if (c.name == name)
            out.push_back(c);
    return out;
}

std::vector<Call> record(cChartFrame &c, int pattern, int w, int h, QImage *out = nullptr, double dpr = 1.0)
{
    std::vector<Call> log;
    const charts::Primitives rec = chartsets::recording(charts::fastPrimitives(), log);
    const QImage p = chart(c, pattern, w, h, &rec, dpr);
    if (out)
        *out = p;
    return log;
}

// The one-pixel sweep lines of a chart, run by run of one modulation mode,
// as "mode: count lines first..last" with the line position at argument
// `at` ("0: 109 lines 108..216; 1: ...").
QString sweepRuns(const std::vector<Call> &log, const QString &name, int at)
{
    QStringList runs;
    int mode = -1, count = 0, first = 0, last = 0;
    auto close = [&] {
        if (count)
            runs << QStringLiteral("%1: %2 lines %3..%4").arg(mode).arg(count).arg(first).arg(last);
    };
    for (const Call &c : callsNamed(log, name)) {
        if (c.mode != mode) {
            close();
            mode = c.mode;
            count = 0;
            first = int(c.args[at]);
        }
        ++count;
        last = int(c.args[at]);
    }
    close();
    return runs.join(QStringLiteral("; "));
}

QVector<double> ints(std::initializer_list<double> v) { return QVector<double>(v); }

// A paint device that keeps what is drawn on it as text, each text with
// the top-left corner of the rectangle filled just before it (a wedge's
// tick before its label); pictures and the rest are dropped.
class TextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF tick;
    };
    TextRecorder(int w, int h) : w_(w), h_(h), engine_(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&engine_); }
    std::vector<Text> texts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return w_;
        case PdmHeight: return h_;
        case PdmWidthMM: return w_ * 254 / 960;
        case PdmHeightMM: return h_ * 254 / 960;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawRects(const QRectF *rects, int count) override
        {
            if (count > 0)
                lastRect_ = rects[count - 1].topLeft();
        }
        void drawRects(const QRect *rects, int count) override
        {
            if (count > 0)
                lastRect_ = rects[count - 1].topLeft();
        }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            owner_->texts.push_back({item.text(), lastRect_});
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        Type type() const override { return User; }

    private:
        TextRecorder *owner_;
        QPointF lastRect_;
    };
    int w_, h_;
    Engine engine_;
};

// The TV-line labels of a wedge drawn with these arguments on a picture of
// w x h pixels, by the sample each stands at ("sample: label").
QStringList wedgeTvlLabels(bool vertical, int w, int h, const QVector<double> &args)
{
    TextRecorder device(w, h);
    {
        QPainter painter(&device);
        platform::DrawContext g(painter, w, h);
        const auto draw = vertical ? appGlobals::drawWedgeVertical : appGlobals::drawWedgeHorizontal;
        draw(g, args[0], args[1], args[2], Qt::black, args[3], int(args[4]), int(args[5]), int(args[6]),
             int(args[7]));
    }
    QStringList labels;
    for (const TextRecorder::Text &t : device.texts) {
        if (t.text.contains(QLatin1Char('.')))
            continue; // a period in pixels per cycle
        const int sample = vertical ? int(t.tick.y()) - int(args[5]) : int(t.tick.x()) - int(args[4]);
        labels << QStringLiteral("%1: %2").arg(sample).arg(t.text);
    }
    return labels;
}

// Every wedge's TV-line labels in a chart drawn on a canvas of w x h units
// at the device scale dpr on a main screen of screenHeight units.
QStringList chartTvlLabels(int pattern, int w, int h, double dpr, int screenHeight)
{
    appGlobals::setMainScreenHeightSource([screenHeight] { return screenHeight; });
    const auto restore = qScopeGuard([] { appGlobals::setMainScreenHeightSource([] { return 1080; }); });
    std::vector<Call> log;
    const charts::Primitives rec = chartsets::recording(charts::fastPrimitives(), log);
    Charts charts;
    charts.resolution.setPrimitives(&rec);
    paintOnCanvas(charts.resolution, pattern, w, h, dpr);
    charts.resolution.setPrimitives(nullptr);
    QStringList labels;
    const QSize picture = pattern == 21 ? QSize(int(w * dpr), int(h * dpr)) : QSize(w, h);
    for (const Call &c : log) {
        if (c.name != QLatin1String("wedgeHorizontal") && c.name != QLatin1String("wedgeVertical"))
            continue;
        const bool vertical = c.name == QLatin1String("wedgeVertical");
        for (const QString &l : wedgeTvlLabels(vertical, picture.width(), picture.height(), c.args))
            labels << QStringLiteral("%1 %2: %3").arg(c.name).arg(c.args[4]).arg(l);
    }
    return labels;
}

} // namespace

class TstCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void frameTable_data();
    void frameTable();
    void twoCachesAtScaleOne();
    void hiDPIAtFractionalDeviceSize_data();
    void hiDPIAtFractionalDeviceSize();
    void hiDPIKeptPerScale_data();
    void hiDPIKeptPerScale();
    void canvasChartScaledAsThePainterScales_data();
    void canvasChartScaledAsThePainterScales();
    void cacheDrops_data();
    void cacheDrops();
    void titles();
    void staleCacheRenderedAnew();
    void nullPictureCachesNothing();
    void zeroSizeContextDrawsNothing();

    void sweep_data();
    void sweep();
    void throwingPrimitive_data();
    void throwingPrimitive();

    void sharpnessProbes1080();
    void sharpnessCalls();
    void resolutionProbes1080();
    void resolutionCalls();
    void hiDPIWedgeLabelsCountDevicePixels_data();
    void hiDPIWedgeLabelsCountDevicePixels();
    void probes2160();

    void windowAtScaleTwo();
};

void TstCharts::initTestCase()
{
    appGlobals::setMainScreenHeightSource([] { return 1080; });
}

void TstCharts::cleanupTestCase() { appGlobals::setMainScreenHeightSource({}); }

void TstCharts::cleanup()
{
    // Every path leaves grey and the normal pointer.
    QCOMPARE(appGlobals::modulationMode, 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// ------------------------------------------------------------------ frame

void TstCharts::frameTable_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QSize>("cache");
    // All on a canvas of 1920 x 1080 points.
    QTest::newRow("18 at dpr 2") << 18 << 2.0 << QSize(1920, 1080);
    QTest::newRow("19 at dpr 2") << 19 << 2.0 << QSize(3840, 2160);
    QTest::newRow("19 at dpr 1.5") << 19 << 1.5 << QSize(2880, 1620);
    QTest::newRow("21 at dpr 2") << 21 << 2.0 << QSize(3840, 2160);
    QTest::newRow("20 at dpr 1.5") << 20 << 1.5 << QSize(1920, 1080);
}

void TstCharts::frameTable()
{
    QFETCH(int, pattern);
    QFETCH(double, dpr);
    QFETCH(QSize, cache);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    const bool hiDPI = Charts::hiDPI(pattern);
    const QImage device = paintOnCanvas(c, pattern, 1920, 1080, dpr);
    QCOMPARE(c.renderCount(), 1);
    QVERIFY(c.hasCachedPicture(hiDPI));
    QVERIFY(!c.hasCachedPicture(!hiDPI));
    const QImage &kept = c.cachedPicture(hiDPI);
    QCOMPARE(kept.size(), cache);

    if (hiDPI) {
        // One chart pixel per device pixel, bit for bit.
        QCOMPARE(device.size(), cache);
        QCOMPARE(checksum(device), checksum(kept));
    } else if (dpr == 2.0) {
        // Each chart pixel covers 2 x 2 device pixels.
        QCOMPARE(device.size(), QSize(3840, 2160));
        bool same = true;
        for (int y = 0; y < device.height() && same; ++y)
            for (int x = 0; x < device.width() && same; ++x)
                same = device.pixel(x, y) == kept.pixel(x / 2, y / 2);
        QVERIFY(same);
    }
    // The kept picture is the chart laid out for its own size.
    Charts fresh;
    QCOMPARE(checksum(kept), checksum(chart(fresh.of(pattern), pattern, cache.width(), cache.height(), nullptr, dpr)));

    // Repaints render nothing.
    const QImage again = paintOnCanvas(c, pattern, 1920, 1080, dpr);
    QCOMPARE(c.renderCount(), 1);
    QCOMPARE(checksum(again), checksum(device));
}

void TstCharts::twoCachesAtScaleOne()
{
    for (int pattern : {18, 20}) {
        Charts charts;
        cChartFrame &c = charts.of(pattern);
        const QImage plain = paintOnCanvas(c, pattern, 1920, 1080, 1.0);
        const QImage hi = paintOnCanvas(c, pattern + 1, 1920, 1080, 1.0);
        QCOMPARE(c.renderCount(), 2);
        QCOMPARE(c.cachedPicture(false).size(), QSize(1920, 1080));
        QCOMPARE(c.cachedPicture(true).size(), QSize(1920, 1080));
        QCOMPARE(checksum(plain), checksum(c.cachedPicture(false)));
        QCOMPARE(checksum(hi), checksum(c.cachedPicture(true)));
        paintOnCanvas(c, pattern, 1920, 1080, 1.0);
        paintOnCanvas(c, pattern + 1, 1920, 1080, 1.0);
        QCOMPARE(c.renderCount(), 2);
    }
}

void TstCharts::hiDPIKeptPerScale_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("firstPoints");
    QTest::addColumn<double>("firstDpr");
    QTest::addColumn<QSize>("points");
    QTest::addColumn<double>("dpr");
    // The window moved to a monitor of another scale: the device size is
    // the same, 2000 x 1200 pixels, but the wedges count other TV lines.
    QTest::newRow("21 from 2 to 1.25") << 21 << QSize(1000, 600) << 2.0 << QSize(1600, 960) << 1.25;
    QTest::newRow("21 from 1.25 to 2") << 21 << QSize(1600, 960) << 1.25 << QSize(1000, 600) << 2.0;
    QTest::newRow("21 from 1 to 2") << 21 << QSize(2000, 1200) << 1.0 << QSize(1000, 600) << 2.0;
}

void TstCharts::hiDPIKeptPerScale()
{
    // The device-size chart is kept for one scale: the same pixels at
    // another scale are the chart laid out for that scale, not the kept one.
    QFETCH(int, pattern);
    QFETCH(QSize, firstPoints);
    QFETCH(double, firstDpr);
    QFETCH(QSize, points);
    QFETCH(double, dpr);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    const QImage first = paintOnCanvas(c, pattern, firstPoints.width(), firstPoints.height(), firstDpr);
    const QImage device = paintOnCanvas(c, pattern, points.width(), points.height(), dpr);
    QCOMPARE(first.size(), device.size());
    QCOMPARE(c.renderCount(), 2);
    Charts fresh;
    const QImage expected = paintOnCanvas(fresh.of(pattern), pattern, points.width(), points.height(), dpr);
    QVERIFY(checksum(first) != checksum(expected));
    QCOMPARE(checksum(device), checksum(expected));
}

void TstCharts::hiDPIAtFractionalDeviceSize_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("points");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QSize>("cache");
    // A window whose size in points times the scale is not a whole number
    // of device pixels: the chart is a fraction of a pixel short of the
    // canvas and must still reach the screen one chart pixel per device
    // pixel, not filtered into the fraction.
    QTest::newRow("19 1366 x 768 at 1.25") << 19 << QSize(1366, 768) << 1.25 << QSize(1707, 960);
    QTest::newRow("21 1367 x 769 at 1.5") << 21 << QSize(1367, 769) << 1.5 << QSize(2050, 1153);
    // 1440 x 1.4 and 720 x 1.4 are whole numbers that come out a hair
    // below 2016 and 1008 in floating point: the chart is still laid out
    // for the whole device size.
    QTest::newRow("19 1440 x 720 at 1.4") << 19 << QSize(1440, 720) << 1.4 << QSize(2016, 1008);
    QTest::newRow("21 1600 x 720 at 1.15") << 21 << QSize(1600, 720) << 1.15 << QSize(1840, 828);
}

void TstCharts::hiDPIAtFractionalDeviceSize()
{
    QFETCH(int, pattern);
    QFETCH(QSize, points);
    QFETCH(double, dpr);
    QFETCH(QSize, cache);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    const QImage device = paintOnCanvas(c, pattern, points.width(), points.height(), dpr);
    const QImage &kept = c.cachedPicture(true);
    QCOMPARE(kept.size(), cache);
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differing += device.pixel(x, y) != kept.pixel(x, y);
    QCOMPARE(differing, 0);
    // The device pixels the chart falls short of are covered all the same.
    int uncovered = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            uncovered += device.pixel(x, y) == QColor(255, 0, 255).rgb();
    QCOMPARE(uncovered, 0);
}

void TstCharts::canvasChartScaledAsThePainterScales_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("points");
    QTest::addColumn<double>("dpr");
    QTest::newRow("18 960 x 540 at 2") << 18 << QSize(960, 540) << 2.0;
    QTest::newRow("20 960 x 540 at 1.5") << 20 << QSize(960, 540) << 1.5;
    QTest::newRow("18 640 x 360 at 1.25") << 18 << QSize(640, 360) << 1.25;
    // Not whole device pixels: drawn scaled by the painter every time.
    QTest::newRow("20 683 x 384 at 1.25") << 20 << QSize(683, 384) << 1.25;
}

void TstCharts::canvasChartScaledAsThePainterScales()
{
    // The canvas-size chart at a device scale other than 1: the first paint
    // and the repaints (from the kept device-size copy) give exactly the
    // pixels of the kept chart scaled onto the canvas by the painter.
    QFETCH(int, pattern);
    QFETCH(QSize, points);
    QFETCH(double, dpr);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    const QImage first = paintOnCanvas(c, pattern, points.width(), points.height(), dpr);
    const QImage again = paintOnCanvas(c, pattern, points.width(), points.height(), dpr);
    QCOMPARE(c.renderCount(), 1);
    const QImage &kept = c.cachedPicture(false);
    QCOMPARE(kept.size(), points);
    QImage scaled(qRound(points.width() * dpr), qRound(points.height() * dpr), QImage::Format_RGB32);
    scaled.fill(QColor(255, 0, 255));
    scaled.setDevicePixelRatio(dpr);
    {
        QPainter painter(&scaled);
        painter.drawImage(QRectF(0, 0, points.width(), points.height()), kept, QRectF(kept.rect()));
    }
    scaled.setDevicePixelRatio(1);
    QCOMPARE(checksum(first), checksum(scaled));
    QCOMPARE(checksum(again), checksum(scaled));
}

void TstCharts::cacheDrops_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("action"); // "key:<text>" or "colour:<c>"
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("dropped");
    const QString up = QStringLiteral("key:") + platform::kKeyUp;
    const QString down = QStringLiteral("key:") + platform::kKeyDown;
    for (int pattern : {18, 20}) {
        const QByteArray p = QByteArray::number(pattern) + " ";
        QTest::newRow(p + "Up at 14") << pattern << up << 14 << 1 << true;
        QTest::newRow(p + "Up at 3") << pattern << up << 3 << 4 << true;
        QTest::newRow(p + "Down at 1") << pattern << down << 1 << 14 << true;
        QTest::newRow(p + "other key") << pattern << QStringLiteral("key:x") << 5 << 5 << false;
        QTest::newRow(p + "red at 5") << pattern << QStringLiteral("colour:0") << 5 << 3 << true;
        QTest::newRow(p + "red at 6") << pattern << QStringLiteral("colour:0") << 6 << 4 << true;
        QTest::newRow(p + "blue at 3") << pattern << QStringLiteral("colour:2") << 3 << 5 << true;
        QTest::newRow(p + "one counts as blue at 4") << pattern << QStringLiteral("colour:1") << 4 << 6 << true;
        QTest::newRow(p + "red at 7") << pattern << QStringLiteral("colour:0") << 7 << 7 << false;
        QTest::newRow(p + "red at 3") << pattern << QStringLiteral("colour:0") << 3 << 3 << false;
        QTest::newRow(p + "blue at 5") << pattern << QStringLiteral("colour:2") << 5 << 5 << false;
    }
}

void TstCharts::cacheDrops()
{
    QFETCH(int, pattern);
    QFETCH(QString, action);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, dropped);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    c.Ladjust = before;
    paintOnCanvas(c, pattern, 320, 180, 1.0);
    paintOnCanvas(c, pattern + 1, 320, 180, 1.0);
    QVERIFY(c.hasCachedPicture(false) && c.hasCachedPicture(true));
    if (action.startsWith(QLatin1String("key:")))
        QCOMPARE(c.doKeydown(action.mid(4)), dropped);
    else
        c.setColorForAlignment(action.mid(7).toInt());
    QCOMPARE(c.Ladjust, after);
    QCOMPARE(c.hasCachedPicture(false), !dropped);
    QCOMPARE(c.hasCachedPicture(true), !dropped);
}

void TstCharts::titles()
{
    Charts charts;
    QCOMPARE(charts.sharpness.name(18), QStringLiteral("Sharpness"));
    QCOMPARE(charts.sharpness.name(19), QStringLiteral("Sharpness HiDPI"));
    QCOMPARE(charts.sharpness.name(21), QStringLiteral("Sharpness"));
    QCOMPARE(charts.resolution.name(20), QStringLiteral("Resolution"));
    QCOMPARE(charts.resolution.name(21), QStringLiteral("Resolution HiDPI"));
    QCOMPARE(charts.resolution.name(19), QStringLiteral("Resolution"));
}

void TstCharts::staleCacheRenderedAnew()
{
    // 19 made on a 2x canvas, then drawn where the device scale is 1 (a move
    // to another screen without a resize): a whole chart, not a quarter.
    Charts charts;
    cChartFrame &c = charts.of(19);
    paintOnCanvas(c, 19, 960, 540, 2.0);
    QCOMPARE(c.cachedPicture(true).size(), QSize(1920, 1080));
    const QImage moved = paintOnCanvas(c, 19, 960, 540, 1.0);
    QCOMPARE(c.renderCount(), 2);
    Charts fresh;
    QCOMPARE(checksum(moved), checksum(chart(fresh.of(19), 19, 960, 540)));

    // 18 kept at canvas size, then rendered into a picture of the device
    // size (the measuring tool's "/"): laid out for the picture.
    Charts other;
    cChartFrame &s = other.of(18);
    paintOnCanvas(s, 18, 960, 540, 2.0);
    const QImage shot = paintOnCanvas(s, 18, 1920, 1080, 1.0);
    QCOMPARE(s.renderCount(), 2);
    QCOMPARE(checksum(shot), checksum(chart(fresh.of(18), 18, 1920, 1080)));
}

void TstCharts::nullPictureCachesNothing()
{
    Charts charts;
    for (int pattern : {18, 19, 20, 21}) {
        cChartFrame &c = charts.of(pattern);
        QImage device(64, 64, QImage::Format_RGB32);
        device.fill(Qt::magenta);
        {
            QPainter painter(&device);
            // A canvas whose chart no picture can hold.
            platform::DrawContext g(painter, Charts::hiDPI(pattern) ? 1920 : 40000, 1080, 40.0);
            c.draw(g, Charts::hiDPI(pattern));
        }
        QVERIFY(!c.hasCachedPicture(Charts::hiDPI(pattern)));
        QCOMPARE(device.pixel(10, 10), QColor(Qt::magenta).rgb());
    }
    QCOMPARE(charts.sharpness.renderCount() + charts.resolution.renderCount(), 0);
}

void TstCharts::zeroSizeContextDrawsNothing()
{
    Charts charts;
    QImage device(8, 8, QImage::Format_RGB32);
    QPainter painter(&device);
    for (const QSize s : {QSize(0, 1080), QSize(1920, 0), QSize(0, 0)}) {
        platform::DrawContext g(painter, s.width(), s.height(), 1.0);
        charts.sharpness.draw(g, false);
        charts.resolution.draw(g, true);
        charts.sharpness.render(g, false);
    }
    QVERIFY(!charts.sharpness.hasCachedPicture(false) && !charts.resolution.hasCachedPicture(true));
    QCOMPARE(charts.sharpness.renderCount() + charts.resolution.renderCount(), 0);
}

// ------------------------------------------------------------------ sweep

void TstCharts::sweep_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("size");
    for (int pattern : {18, 19, 20, 21})
        for (const QSize s : {QSize(1920, 1080), QSize(3840, 2160), QSize(1366, 768), QSize(1080, 1920), QSize(1, 1),
                              QSize(7, 5)})
            QTest::addRow("%d %dx%d", pattern, s.width(), s.height()) << pattern << s;
}

void TstCharts::sweep()
{
    QFETCH(int, pattern);
    QFETCH(QSize, size);
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    const QImage first = paintOnCanvas(c, pattern, size.width(), size.height(), 1.0);
    QCOMPARE(appGlobals::modulationMode, 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    const QByteArray sum = checksum(first);

    // Every variant draws the same chart. At 3840 x 2160, where a render is
    // the slow part of this test under the sanitizers, the first, a middle
    // and the last variant stand for the fourteen the other sizes check.
    const bool large = size.width() * size.height() > 4'000'000;
    for (int v = 1; v <= c.LadjustMax; ++v) {
        if (large && v != 1 && v != 7 && v != c.LadjustMax)
            continue;
        c.Ladjust = v;
        c.clearCache();
        QCOMPARE(checksum(paintOnCanvas(c, pattern, size.width(), size.height(), 1.0)), sum);
    }

    // The fast primitives give the straight transcription's pixels.
    QCOMPARE(checksum(chart(c, pattern, size.width(), size.height(), &chartsets::straightPrimitives())), sum);

    // hiDPI reaches the resolution wedges only: with them left out, both
    // variants are one chart; the sharpness chart never reads it.
    const int other = Charts::hiDPI(pattern) ? pattern - 1 : pattern + 1;
    if (pattern <= 19) {
        QCOMPARE(checksum(chart(c, other, size.width(), size.height())), sum);
    } else {
        charts::Primitives noWedges = charts::fastPrimitives();
        noWedges.wedgeHorizontal = noWedges.wedgeVertical = [](auto &&...) {};
        QCOMPARE(checksum(chart(c, pattern, size.width(), size.height(), &noWedges)),
                 checksum(chart(c, other, size.width(), size.height(), &noWedges)));
    }
}

void TstCharts::throwingPrimitive_data()
{
    QTest::addColumn<int>("pattern");
    QTest::newRow("sharpness") << 18;
    QTest::newRow("sharpness HiDPI") << 19;
    QTest::newRow("resolution") << 20;
    QTest::newRow("resolution HiDPI") << 21;
}

void TstCharts::throwingPrimitive()
{
    QFETCH(int, pattern);
    // A sweep that fails in the Cr band.
    charts::Primitives failing = charts::fastPrimitives();
    bool sawWaitCursor = false;
    auto maybeThrow = [&sawWaitCursor](auto &&...) {
        if (appGlobals::modulationMode == 2) {
            sawWaitCursor = QGuiApplication::overrideCursor() != nullptr;
            throw std::runtime_error("sweep failed");
        }
    };
    failing.sweepHorizontal = failing.sweepVertical = maybeThrow;
    Charts charts;
    cChartFrame &c = charts.of(pattern);
    c.setPrimitives(&failing);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, paintOnCanvas(c, pattern, 640, 360, 1.0));
    QVERIFY(sawWaitCursor);
    QCOMPARE(appGlobals::modulationMode, 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!c.hasCachedPicture(Charts::hiDPI(pattern)));
    QCOMPARE(c.renderCount(), 1);

    c.setPrimitives(nullptr);
    const QImage next = paintOnCanvas(c, pattern, 640, 360, 1.0);
    QCOMPARE(c.renderCount(), 2);
    QVERIFY(c.hasCachedPicture(Charts::hiDPI(pattern)));
    Charts fresh;
    QCOMPARE(checksum(next), checksum(chart(fresh.of(pattern), pattern, 640, 360)));
}

// ------------------------------------------------------------------ geometry

void TstCharts::sharpnessProbes1080()
{
    Charts charts;
    const QImage p = chart(charts.sharpness, 18, 1920, 1080);
    // Ground 71 between the frames, 165 inside the innermost one.
    for (const QPoint q : {QPoint(10, 300), QPoint(1910, 300), QPoint(700, 5), QPoint(700, 1074), QPoint(50, 800)})
        QCOMPARE(greyAt(p, q.x(), q.y()), 71);
    for (const QPoint q : {QPoint(97, 55), QPoint(700, 300), QPoint(1300, 300), QPoint(1812, 1014), QPoint(97, 1014)})
        QVERIFY2(greyAt(p, q.x(), q.y()) == 165, qPrintable(QStringLiteral("%1,%2").arg(q.x()).arg(q.y())));
    // Outer and innermost frames white on every side (the strips overlap the
    // innermost frame's right and bottom lines; probed where they are white).
    for (const QPoint q : {QPoint(0, 300), QPoint(1919, 300), QPoint(700, 0), QPoint(700, 1079), QPoint(96, 300),
                           QPoint(1823, 300), QPoint(700, 54), QPoint(701, 1025)})
        QCOMPARE(greyAt(p, q.x(), q.y()), 255);
    // Four grey frames between them.
    QCOMPARE(greyAt(p, 19, 300), 191);
    QCOMPARE(greyAt(p, 77, 300), 191); // 76.8 fills from 77

    // Luma band rows 108 to 216, Cb 842 to 895, Cr 896 to 950, columns 384 to 1535.
    for (int y : {108, 160, 216})
        QVERIFY2(rowIsMode(p, y, 384, 1535, 0), qPrintable(QString::number(y)));
    QCOMPARE(greyAt(p, 384, 107), 165);
    QCOMPARE(greyAt(p, 1535, 107), 165);
    for (int y : {842, 870, 895})
        QVERIFY2(rowIsMode(p, y, 384, 1535, 1), qPrintable(QString::number(y)));
    for (int y : {896, 920, 950})
        QVERIFY2(rowIsMode(p, y, 384, 1535, 2), qPrintable(QString::number(y)));
    QCOMPARE(greyAt(p, 384, 841), 165);
    QVERIFY(greyAt(p, 383, 870) != -1 && greyAt(p, 1536, 920) != -1);

    // Pulse columns: the peak on the centre column, 165 half a width away.
    for (int x : {178, 213, 247, 1741, 1706, 1672}) {
        QCOMPARE(greyAt(p, x, 350), 0);   // wide black, rows 324..432
        QCOMPARE(greyAt(p, x - 3, 350), 165);
        QCOMPARE(greyAt(p, x + 3, 350), 165);
        QCOMPARE(greyAt(p, x, 480), 0);   // narrow black, rows 432..540
        QCOMPARE(greyAt(p, x + 2, 480), 165);
        QCOMPARE(greyAt(p, x, 600), 255); // narrow white, rows 540..648
        QCOMPARE(greyAt(p, x - 2, 600), 165);
        QCOMPARE(greyAt(p, x, 700), 255); // wide white, rows 648..756
        QCOMPARE(greyAt(p, x - 3, 700), 165);
        QCOMPARE(greyAt(p, x, 322), 165);
        QCOMPARE(greyAt(p, x, 758), 165);
    }
    // Pulse rows: black left and white right below the centre, swapped above.
    for (int y : {567, 594, 621}) {
        QCOMPARE(greyAt(p, 330, y), 0);
        QCOMPARE(greyAt(p, 470, y), 0);
        QCOMPARE(greyAt(p, 1330, y), 255);
        QCOMPARE(greyAt(p, 1470, y), 255);
        QCOMPARE(greyAt(p, 330, y + 2), 165);
    }
    for (int y : {513, 486, 459}) {
        QCOMPARE(greyAt(p, 330, y), 255);
        QCOMPARE(greyAt(p, 1470, y), 0);
        QCOMPARE(greyAt(p, 1470, y - 3), 165);
    }

    // Strips (1813, 56, 11, 961) of rows and (97, 1015, 1728, 11) of columns, white first.
    QCOMPARE(greyAt(p, 1813, 56), 255);
    QCOMPARE(greyAt(p, 1813, 57), 0);
    QCOMPARE(greyAt(p, 1823, 1016), 255);
    QCOMPARE(greyAt(p, 1812, 300), 165);
    QCOMPARE(greyAt(p, 1813, 55), 165);
    QCOMPARE(greyAt(p, 97, 1015), 255);
    QCOMPARE(greyAt(p, 98, 1015), 0);
    QCOMPARE(greyAt(p, 1824, 1025), 0);
    QCOMPARE(greyAt(p, 1825, 1020), 71);
    QCOMPARE(greyAt(p, 700, 1014), 165);
}

void TstCharts::sharpnessCalls()
{
    Charts charts;
    const std::vector<Call> log = record(charts.sharpness, 18, 1920, 1080);
    const auto plates = callsNamed(log, QStringLiteral("plate"));
    QCOMPARE(plates.size(), size_t(4));
    QCOMPARE(plates[0].args, ints({5, 2.5, -1, 1, 960, 540, 264}));
    QCOMPARE(plates[1].args, ints({4, 3, -1, 1, 203, 154, 91}));
    QCOMPARE(plates[2].args, ints({3.5, 2.5, -1, 1, 203, 923, 91}));
    QCOMPARE(plates[3].args, ints({3, 2.5, -1, 1, 1716, 154, 91}));
    QCOMPARE(callsNamed(log, QStringLiteral("horizontalPlate"))[0].args, ints({2, 2, -1, 1, 1713, 918, 91}));
    const auto oval = callsNamed(log, QStringLiteral("smoothedOval"))[0].args;
    QCOMPARE(oval[0], 1622.0);
    QCOMPARE(oval[1], 826.0);

    // Sweep rows: 109 luma rows, 55 Cb rows, 55 Cr rows starting on the last Cb row.
    QCOMPARE(sweepRuns(log, QStringLiteral("sweepHorizontal"), 5),
             QStringLiteral("0: 109 lines 108..216; 1: 55 lines 842..896; 2: 55 lines 896..950"));
    for (const Call &c : callsNamed(log, QStringLiteral("sweepHorizontal")))
        QVERIFY(c.args[4] == 384 && c.args[6] == 1152 && c.args[7] == 1);
    // Labels in grey, after the mode is back to 0.
    const auto labels = callsNamed(log, QStringLiteral("sweepHorizontalLabels"));
    QCOMPARE(labels.size(), size_t(2));
    QCOMPARE(labels[0].args, ints({8, 3, 384, 217, 1152, 30}));
    QCOMPARE(labels[1].args, ints({8, 3, 384, 951, 1152, 30}));
    QCOMPARE(labels[1].mode, 0);

    QCOMPARE(callsNamed(log, QStringLiteral("hPulse")).size(), size_t(24));
    QCOMPARE(callsNamed(log, QStringLiteral("vPulse")).size(), size_t(24));
    QCOMPARE(callsNamed(log, QStringLiteral("eolHorizontal"))[0].args, ints({1813, 56, 11, 961}));
    QCOMPARE(callsNamed(log, QStringLiteral("eolVertical"))[0].args, ints({97, 1015, 1728, 11}));
    for (const Call &c : log)
        QVERIFY2(c.waitCursor, qPrintable(c.name));
}

void TstCharts::resolutionProbes1080()
{
    Charts charts;
    const QImage p = chart(charts.resolution, 20, 1920, 1080);
    QCOMPARE(greyAt(p, 10, 300), 71);
    QCOMPARE(greyAt(p, 96, 300), 255);
    // Cb columns 365 to 422, Cr 423 to 481, grey 1488 to 1575, rows 108 to 971.
    for (int x : {365, 400, 422})
        QVERIFY2(columnIsMode(p, x, 108, 971, 1), qPrintable(QString::number(x)));
    for (int x : {423, 450, 481})
        QVERIFY2(columnIsMode(p, x, 108, 971, 2), qPrintable(QString::number(x)));
    for (int x : {1488, 1530, 1575})
        QVERIFY2(columnIsMode(p, x, 108, 971, 0), qPrintable(QString::number(x)));
    QCOMPARE(greyAt(p, 482, 700), 165);
    QCOMPARE(greyAt(p, 1576, 700), 165);
    QCOMPARE(greyAt(p, 400, 107), 165);
    QCOMPARE(greyAt(p, 400, 972), 165);
    // Strips as on the sharpness chart.
    QCOMPARE(greyAt(p, 1813, 56), 255);
    QCOMPARE(greyAt(p, 1813, 57), 0);
    QCOMPARE(greyAt(p, 97, 1015), 255);
    QCOMPARE(greyAt(p, 98, 1015), 0);
    // Pulse columns.
    for (int x : {178, 213, 247, 1741, 1706, 1672}) {
        QCOMPARE(greyAt(p, x, 480), 0);
        QCOMPARE(greyAt(p, x, 600), 255);
        QCOMPARE(greyAt(p, x + 2, 600), 165);
    }
}

void TstCharts::resolutionCalls()
{
    for (int pattern : {20, 21}) {
        Charts charts;
        // The HiDPI chart as at scale 2, its wedges counting twice the lines.
        const std::vector<Call> log = record(charts.resolution, pattern, 1920, 1080, nullptr, 2.0);
        const double dbl = pattern == 21 ? 2 : 1;
        QCOMPARE(callsNamed(log, QStringLiteral("plate"))[0].args, ints({10, 2.5, -1, 1, 960, 540, 216}));
        const auto h = callsNamed(log, QStringLiteral("wedgeHorizontal"));
        const auto v = callsNamed(log, QStringLiteral("wedgeVertical"));
        QCOMPARE(h.size(), size_t(2));
        QCOMPARE(v.size(), size_t(2));
        QCOMPARE(h[0].args, ints({8, 2, -1, dbl, 552, 237, 557, 129}));
        QCOMPARE(h[1].args, ints({2, 8, -1, dbl, 809, 842, 557, 129}));
        QCOMPARE(v[0].args, ints({8, 2, -1, dbl, 1269, 108, 129, 557}));
        QCOMPARE(v[1].args, ints({2, 8, -1, dbl, 650, 414, 129, 557}));
        // Sweep columns: 59 Cb from 365, 59 Cr from 423, 88 grey from 1488.
        QCOMPARE(sweepRuns(log, QStringLiteral("sweepVertical"), 4),
                 QStringLiteral("1: 59 lines 365..423; 2: 59 lines 423..481; 0: 88 lines 1488..1575"));
        for (const Call &c : callsNamed(log, QStringLiteral("sweepVertical")))
            QVERIFY(c.args[5] == 108 && c.args[6] == 1 && c.args[7] == 864);
        const auto labels = callsNamed(log, QStringLiteral("sweepVerticalLabels"));
        QCOMPARE(labels.size(), size_t(2));
        QCOMPARE(labels[0].args, ints({8, 3, 335, 108, 30, 864}));
        QCOMPARE(labels[1].args, ints({8, 3, 1458, 108, 30, 864}));
        QCOMPARE(labels[0].mode, 0);
        QCOMPARE(labels[1].mode, 0);
        QCOMPARE(log.back().name, QStringLiteral("sweepVerticalLabels"));
        for (const Call &c : log)
            QVERIFY2(c.waitCursor, qPrintable(c.name));
    }
}

// On a screen of 3840 x 2160 device pixels at scales 1, 1.5 and 2 the
// HiDPI resolution chart is laid out at 3840 x 2160, its wedges where the
// plain chart has them at scale 1: each of its TV-line ticks stands on a
// sample where the plain chart at scale 1 has one, with the same label.
void TstCharts::hiDPIWedgeLabelsCountDevicePixels_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("tickCount"); // the HiDPI chart's TV-line ticks
    // At scale 1 the HiDPI chart is the plain one; from 1.5 on it ticks
    // every 400 TV lines.
    QTest::newRow("1") << 1.0 << 33;
    QTest::newRow("1.5") << 1.5 << 16;
    QTest::newRow("2") << 2.0 << 16;
}

void TstCharts::hiDPIWedgeLabelsCountDevicePixels()
{
    QFETCH(double, dpr);
    QFETCH(int, tickCount);
    const QStringList plain = chartTvlLabels(20, 3840, 2160, 1.0, 2160);
    const QStringList hiDPI = chartTvlLabels(21, int(3840 / dpr), int(2160 / dpr), dpr, int(2160 / dpr));
    QCOMPARE(plain.size(), 33);
    for (const QString &label : hiDPI)
        QVERIFY2(plain.contains(label), qPrintable(label + QStringLiteral(" is not a label of the plain chart")));
    QCOMPARE(hiDPI.size(), tickCount);
}

void TstCharts::probes2160()
{
    Charts charts;
    // Sharpness at 3840 x 2160 (19 on a 1920 x 1080 canvas at scale 2).
    QImage s;
    const std::vector<Call> log = record(charts.sharpness, 19, 3840, 2160, &s, 2.0);
    QCOMPARE(callsNamed(log, QStringLiteral("plate"))[0].args, ints({5, 2.5, -1, 1, 1920, 1080, 529}));
    QVERIFY(rowIsMode(s, 216, 768, 3071, 0));
    QVERIFY(rowIsMode(s, 432, 768, 3071, 0));
    QCOMPARE(greyAt(s, 768, 215), 165);
    QVERIFY(rowIsMode(s, 1685, 768, 3071, 1));
    QVERIFY(rowIsMode(s, 1792, 768, 3071, 1));
    QVERIFY(rowIsMode(s, 1793, 768, 3071, 2));
    QVERIFY(rowIsMode(s, 1901, 768, 3071, 2));

    // Resolution: 173 grey sweep columns; wedge bursts of 131 pixels
    // (259 doubled) where the period is 8, whatever the canvas.
    for (int pattern : {20, 21}) {
        QImage r;
        const std::vector<Call> rl = record(charts.resolution, pattern, 3840, 2160, &r, 2.0);
        QVERIFY(sweepRuns(rl, QStringLiteral("sweepVertical"), 4).endsWith(QStringLiteral("0: 173 lines 2976..3148")));
        // The right wedge's top row has the period 8: its burst and the two
        // tips are the only pixels off the ground round its centre column.
        const auto v = callsNamed(rl, QStringLiteral("wedgeVertical"))[0].args;
        const int x = int(v[4]), y = int(v[5]);
        QCOMPARE(x, 2539);
        QCOMPARE(y, 216);
        const int half = pattern == 21 ? 129 : 65;
        int lo = 99999, hiX = -1, count = 0;
        for (int i = x - 200; i <= x + 200; ++i) {
            if (greyAt(r, i, y) != 165) {
                ++count;
                lo = std::min(lo, i);
                hiX = std::max(hiX, i);
            }
        }
        QCOMPARE(lo, x - half - 1);
        QCOMPARE(hiX, x + half + 1);
        QCOMPARE(count, 2 * half + 3);
    }
}

// ------------------------------------------------------------------ window

void TstCharts::windowAtScaleTwo()
{
    // The real window on a screen of two pixels per point, driven by keys.
    App::instance()->Event_Open();
    cWindMain *win = appGlobals::winMain;
    QVERIFY(QTest::qWaitForWindowExposed(win));
    QWidget *canvas = win->mainCanvas();
    const QSize points = canvas->size();
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pattern;
        const char *title;
    };
    const Step steps[] = {{Qt::Key_S, Qt::NoModifier, 18, "Sharpness"},
                          {Qt::Key_S, Qt::ShiftModifier, 19, "Sharpness HiDPI"},
                          {Qt::Key_R, Qt::NoModifier, 20, "Resolution"},
                          {Qt::Key_R, Qt::ShiftModifier, 21, "Resolution HiDPI"}};
    for (const Step &step : steps) {
        QTest::keyClick(canvas, step.key, step.modifiers);
        QCOMPARE(int(win->currentPattern), step.pattern);
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(win->windowTitle(), QString::fromLatin1(step.title));
        QCOMPARE(shown.size(), points * 2);
        cChartFrame *chart = step.pattern <= 19 ? static_cast<cChartFrame *>(appGlobals::patSharpness)
                                                : appGlobals::patResolution;
        const bool hiDPI = Charts::hiDPI(step.pattern);
        const QImage &kept = chart->cachedPicture(hiDPI);
        if (hiDPI) {
            // Laid out for the device pixels and shown one to one.
            QCOMPARE(kept.size(), points * 2);
            QCOMPARE(checksum(shown), checksum(kept));
        } else {
            // Laid out in points, each chart pixel 2 x 2 device pixels.
            QCOMPARE(kept.size(), points);
            for (const QPoint q : {QPoint(0, 0), QPoint(points.width() / 2, points.height() / 2),
                                   QPoint(points.width() - 1, points.height() - 1), QPoint(501, 333)})
                QCOMPARE(shown.pixel(2 * q.x() + 1, 2 * q.y() + 1), kept.pixel(q));
        }
    }
    // A repaint renders nothing.
    const int renders = appGlobals::patResolution->renderCount();
    (void)canvas->grab();
    QCOMPARE(appGlobals::patResolution->renderCount(), renders);

    // "/" hands the measuring tool the chart as the window shows it, at the
    // device size: the canvas-size chart kept for 18 is scaled as on the
    // screen, not laid out anew.
    QTest::keyClick(canvas, Qt::Key_S);
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int sharpnessRenders = appGlobals::patSharpness->renderCount();
    QTest::keyClick(canvas, Qt::Key_Slash);
    QCOMPARE(int(win->currentPattern), 34);
    QCOMPARE(appGlobals::patSharpness->cachedPicture(false).size(), points);
    QCOMPARE(appGlobals::patSharpness->renderCount(), sharpnessRenders);
    QCOMPARE(checksum(appGlobals::patADLtool->sampledPict()), checksum(shown));
}

TESSIVAR_APP_TEST_MAIN_SIZED(TstCharts, 1920, 1080, 2)
#include "tst_charts.moc"
