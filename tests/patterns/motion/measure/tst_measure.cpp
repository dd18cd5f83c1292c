// The measuring tool: the picture-level measurement against its plain
// transcription (uniform pictures, letterbox rows, random pictures, every
// colour, any number of threads), the tool's view drawn on a picture, and
// the tool inside the pattern window driven by real key and mouse events.
// The offscreen screen is 1920 x 1080.

#include "app/app.h"
#include "globals/appglobals.h"
#include "patterns/motion/cADLtool.h"
#include "patterns/motion/picturelevels.h"
#include "patternwindow/cwindmain.h"
#include "platform/color.h"
#include "platform/dialogs.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "straight_measure.h"
#include "testapp.h"

#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <cstring>

using appGlobals::patADLtool;

namespace {

// Test double installed as the dialog provider: both file dialogs count the call and hand back the
// same preset answer, so a test can set the path a save will use and check whether a dialog was
// asked for at all.
class FakeDialogs : public platform::DialogProvider
{
public:
    // The path both dialogs return; init clears it before each test, and the save tests set it to
    // a file in the temporary directory.
    QString answer;
    // Raised by saveFile and openFile alike and reset in init; saveKeyWritesTheView expects 1
    // after Shift+S, saveKeyWithOverlayOff expects 0.
    int calls = 0;
    QString saveFile(QWidget *, const platform::FileDialogRequest &) override
    {
        ++calls;
        return answer;
    }
    QString openFile(QWidget *, const platform::FileDialogRequest &) override
    {
        ++calls;
        return answer;
    }
};

// A function-local static, so the list exists on the first call from recordWarning and lives
// across test slots; init clears it so each test sees only its own warnings.
QStringList &warnings()
{
    static QStringList w;
    return w;
}
// Installed as the warning sink in initTestCase; keeps title and text in one string so a failed
// isEmpty check has the whole message to hand.
void recordWarning(QWidget *, const QString &title, const QString &text) { warnings() << title + ": " + text; }

// Returns a null picture for every size; given to setAllocatorForTests, it makes each picture the
// tool tries to allocate come back null.
QImage nullAllocator(int, int) { return QImage(); }

QImage filled(int w, int h, QRgb c)
{
    // Format_RGB32 with fill(QRgb) stores the given value in every pixel, so the result holds
    // exactly the colour asked for.
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(c);
    return p;
}

// Seeded, so each data row gets the same pixels on every run and a failure can be reproduced.
QImage randomPicture(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 rows are arrays of 32-bit QRgb values, so the pixels are written straight
        // into the scan line.
        QRgb *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xff000000u | (rng.generate() & 0xffffffu);
    }
    return p;
}

// Smooth ramps with dark letterbox bars, like a film frame.
QImage smoothPicture(int w, int h)
{
    QImage p(w, h, QImage::Format_RGB32);
    // Bar height in rows, e.g. 1081 / 8 = 135 rows at the top and 135 at the bottom; the bar
    // colour (2, 3, 1) has no channel above 4, so straight::bright treats those rows as empty.
    const int bar = h / 8;
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (y < bar || y >= h - bar)
                row[x] = qRgb(2, 3, 1);
            else
                row[x] = qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x + y) % 256);
        }
    }
    return p;
}

// The fast measurement with the parallel path on by default; on refusal it warns and returns a
// default Measurement, so the comparison that follows fails with both results shown.
picturelevels::Measurement fast(const QImage &p, bool parallel = true)
{
    picturelevels::Measurement m;
    if (!picturelevels::measure(p, m, parallel))
        qWarning("measure refused the picture");
    return m;
}

// The fast result equals the straight one: counters, peaks and rows
// exactly, averages within 1e-9.
void compareWithStraight(const picturelevels::Measurement &m, const straight::Result &s)
{
    // Both histograms are compared as whole 256-entry vectors, so every counter must be exactly
    // equal.
    QCOMPARE(m.histogramLuma, s.luma);
    QCOMPARE(m.histogramLuminance, s.luminance);
    QCOMPARE(m.peakLuma, s.peakLuma);
    QCOMPARE(m.peakLuminance, s.peakLuminance);
    QCOMPARE(m.firstImageRow, s.first);
    QCOMPARE(m.lastImageRow, s.last);
    // Averages come from sums taken in a different order than the straight left-to-right sum, so
    // they may differ in the last bits; the failure message shows the difference.
    QVERIFY2(std::abs(m.apl - s.apl) <= 1e-9, qPrintable(QString::number(m.apl - s.apl)));
    QVERIFY2(std::abs(m.gamma22 - s.gamma22) <= 1e-9, qPrintable(QString::number(m.gamma22 - s.gamma22)));
    QVERIFY2(std::abs(m.gamma24 - s.gamma24) <= 1e-9, qPrintable(QString::number(m.gamma24 - s.gamma24)));
    QVERIFY2(std::abs(m.eotf1886 - s.eotf) <= 1e-9, qPrintable(QString::number(m.eotf1886 - s.eotf)));
}

bool sameBits(const picturelevels::Measurement &a, const picturelevels::Measurement &b)
{
    auto bits = [](double v) { return std::bit_cast<quint64>(v); };
    return bits(a.apl) == bits(b.apl) && bits(a.gamma22) == bits(b.gamma22) && bits(a.gamma24) == bits(b.gamma24)
        && bits(a.eotf1886) == bits(b.eotf1886) && a.histogramLuma == b.histogramLuma
        && a.histogramLuminance == b.histogramLuminance && a.peakLuma == b.peakLuma
        && a.peakLuminance == b.peakLuminance && a.firstImageRow == b.firstImageRow
        && a.lastImageRow == b.lastImageRow;
}

// The tool's view drawn on a picture of the canvas size.
QImage drawView(cADLtool &tool, int w, int h, bool mouse = false, int mx = 0, int my = 0)
{
    // The DrawContext lives in an inner scope, so it is destroyed before the canvas is returned to
    // the caller.
    QImage canvas = platform::newPicture(w, h);
    {
        platform::DrawContext g(canvas);
        g.setTextFont(QStringLiteral("Arial"));
        tool.draw(g, mouse, mx, my);
    }
    return canvas;
}

// The number a figure text starts with ("17.446 cropped" gives 17.446).
double leadingNumber(const QString &text) { return text.section(QLatin1Char(' '), 0, 0).toDouble(); }

} // namespace

// The tool (patADLtool) and the pattern window are globals shared by every slot, so state left by
// one test reaches the next; init resets the flags, the allocator, the fake dialogs and the
// warnings before each slot.
class TstMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // The view right after start-up comes first, while the tool holds its
    // start-up picture.
    void startupView();

    // Measurement.
    void uniformPictures_data();
    void uniformPictures();
    void halfBlackHalfWhite();
    void letterboxRows_data();
    void letterboxRows();
    void emptyPictureLeavesOutputs();
    void percentOneDecimal_data();
    void percentOneDecimal();
    void convertColour();
    void randomPictures_data();
    void randomPictures();
    void sameBitsOnAnyThreads();
    void everyColour();

    // The tool.
    void acceptPictureSharesOrLaysOnBlack();
    void failingAllocationChangesNothing();
    void measuredOncePerPicture();
    void failedMeasurementMeasuresAgain();
    void croppedColumn();
    void histogramBarHeight();
    void barInPiecesMatchesOneLine_data();
    void barInPiecesMatchesOneLine();
    void readoutOutsideThePicture();
    void viewModesAndCaches();
    void viewAtTwoPixelsPerUnit();
    void groundWhereThePictureIsNot_data();
    void groundWhereThePictureIsNot();

    // The tool in the pattern window.
    void keyTableWithShift_data();
    void keyTableWithShift();
    void mouseReadout();
    void saveKeyWritesTheView();
    void saveKeyWithOverlayOff();
    void droppedGreyFileSharedByTheTool();

private:
    // The main window created by App's Event_Open in initTestCase; it is valid only from then
    // until cleanupTestCase.
    cWindMain *win() const { return appGlobals::winMain; }
    // Loads a picture into the tool, switches the window to the tool's pattern and repaints once.
    void showInTool(const QImage &picture);

    // Holds the files the save and drop tests write; QTemporaryDir removes the directory when the
    // test object is destroyed.
    QTemporaryDir dir_;
    // Its address is handed to setDialogProvider, so it must stay installed no longer than the
    // test object lives; cleanupTestCase unhooks it.
    FakeDialogs dialogs_;
};

void TstMeasure::initTestCase()
{
    // The sink and the provider are set before Event_Open, so warnings and dialogs raised while
    // the app starts already go to the test fakes.
    platform::setWarningSink(&recordWarning);
    platform::setDialogProvider(&dialogs_);
    App::instance()->Event_Open();
    // Key and mouse events and repaints in the later slots need a canvas that is shown, so this
    // waits until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(win()));
}

void TstMeasure::cleanupTestCase()
{
    // The hooks are cleared before the app closes, because dialogs_ is destroyed together with
    // this test object.
    platform::setWarningSink(nullptr);
    platform::setDialogProvider(nullptr);
    App::instance()->Event_Close();
}

void TstMeasure::init()
{
    warnings().clear();
    dialogs_.calls = 0;
    dialogs_.answer.clear();
    // Restores the default allocator even when an earlier test failed: a failed QVERIFY returns
    // from that test before it reaches its own restore line.
    cADLtool::setAllocatorForTests(nullptr);
    patADLtool->dataDisplay = true;
    patADLtool->histogramDrawAsLumaMode = true;
    patADLtool->ADLpictMode = cADLtool::none;
}

void TstMeasure::showInTool(const QImage &picture)
{
    // Clears the not-JPEG-or-PNG flag, so the name line does not carry the warning text left by an
    // earlier test.
    patADLtool->sampledPictNotJPEGPNG = false;
    // A failing QVERIFY here returns only from this helper; QTest still marks the calling test as
    // failed.
    QVERIFY(patADLtool->acceptPicture(picture, QStringLiteral("two colours")));
    win()->setPattern(appGlobals::adlTool);
    // Forces an immediate repaint, so the new picture is drawn and measured before the caller
    // sends any events.
    win()->repaintCanvasNow();
}

// ---------------------------------------------------------------- start-up view

void TstMeasure::startupView()
{
    cADLtool &tool = *patADLtool;
    // At start-up the tool holds a 1920 x 1080 picture and has measured nothing yet; the count
    // goes from 0 to 1 only when the view is first drawn.
    QCOMPARE(tool.sampledPict().size(), QSize(1920, 1080));
    QCOMPARE(tool.measurementCount(), 0);
    const QImage view = drawView(tool, 1920, 1080);
    QCOMPARE(tool.measurementCount(), 1);

    const cADLtool::ViewTexts &t = tool.lastViewTexts();
    QCOMPARE(t.nameLine, QStringLiteral("Default RGB 128.jpg"));
    const QString g = appGlobals::gammaChr;
    // Each figure is an average times 100 with three decimals; for grey 128 the averages
    // 0.1744608, 0.1912527, 0.2195197 and 0.5019608 give 17.446, 19.125, 21.952 and 50.196. The
    // cropped column repeats them because the grey picture has no dark rows, giving a crop factor
    // of 1.
    QCOMPARE(t.whole, QStringList({QStringLiteral("17.446 ADL% (BT.1886 EOTF CRT)"),
                                   QStringLiteral("19.125 ADL% (") + g + QStringLiteral(" 2.4)"),
                                   QStringLiteral("21.952 ADL% (") + g + QStringLiteral(" 2.2)"),
                                   QStringLiteral("50.196 Average Signal Luma%")}));
    QCOMPARE(t.cropped, QStringList({QStringLiteral("17.446 cropped"), QStringLiteral("19.125"),
                                     QStringLiteral("21.952"), QStringLiteral("50.196")}));
    // The view was drawn with mouse set to false, so there is no readout.
    QVERIFY(t.readout.isEmpty());

    // One red bar at 25 + 2 x 128 reaching the top, over the grey picture.
    const QRgb bar = view.pixel(281, 540);
    // Column 281 = 25 + 2 x 128 is the luma code 128 bar; with every pixel at that one code the
    // bar runs up to the top of the canvas, which the y = 2 probe checks.
    QVERIFY2(qRed(bar) > 200 && qGreen(bar) < 60 && qBlue(bar) < 60, qPrintable(QString::number(bar, 16)));
    QCOMPARE(view.pixel(281, 2), bar);
    // Column 137 = 25 + 2 x 56 is where the luminance bar goes; in luma mode nothing is drawn
    // there, so the grey picture shows.
    QCOMPARE(view.pixel(137, 540), qRgb(128, 128, 128));
    QCOMPARE(view.pixel(283, 540), qRgb(128, 128, 128));
    // Crop lines at y = 0 and at the last row.
    QCOMPARE(view.pixel(1500, 0), qRgb(128, 25, 25));
    QCOMPARE(view.pixel(1500, 1079), qRgb(128, 25, 25));
    QCOMPARE(view.pixel(1500, 1), qRgb(128, 128, 128));

    // After "L": one yellow bar at 25 + 2 x 56.
    QVERIFY(tool.doKeydown(QStringLiteral("L")));
    // Luminance code 56 = round(255 x (128/255)^2.2) = round(55.98); in luminance mode the luma
    // column at 281 shows the picture instead.
    const QImage luminance = drawView(tool, 1920, 1080);
    const QRgb yellow = luminance.pixel(137, 540);
    QVERIFY2(qRed(yellow) > 200 && qGreen(yellow) > 200 && qBlue(yellow) < 60, qPrintable(QString::number(yellow, 16)));
    QCOMPARE(luminance.pixel(281, 540), qRgb(128, 128, 128));
    // Switching the histogram mode reuses the stored measurement, so the count stays at 1.
    QCOMPARE(tool.measurementCount(), 1);
    // Lower-case "l" toggles back, and the last check confirms luma mode is on again for the tests
    // that follow.
    QVERIFY(tool.doKeydown(QStringLiteral("l")));
    QVERIFY(tool.histogramDrawAsLumaMode);
}

// ---------------------------------------------------------------- measurement

void TstMeasure::uniformPictures_data()
{
    // Expected values for a picture of one colour: the four averages, the single luma and
    // luminance bins that hold every pixel, and whether no channel exceeds 4, so the letterbox
    // scans find no picture rows.
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("apl");
    QTest::addColumn<double>("gamma22");
    QTest::addColumn<double>("gamma24");
    QTest::addColumn<double>("eotf");
    QTest::addColumn<int>("lumaCode");
    QTest::addColumn<int>("luminanceCode");
    QTest::addColumn<bool>("dark");

    // Luma 128/255 = 0.5019608, and its 2.2 power 0.2195197 puts every pixel in luminance bin
    // round(255 x 0.2195197) = 56; the 1920 x 1080 row checks the same figures over 2,073,600
    // equal pixels.
    QTest::newRow("grey 128") << qRgb(128, 128, 128) << QSize(64, 48) << 0.5019608 << 0.2195197 << 0.1912527
                              << 0.1744608 << 128 << 56 << false;
    QTest::newRow("grey 128 1920x1080") << qRgb(128, 128, 128) << QSize(1920, 1080) << 0.5019608 << 0.2195197
                                        << 0.1912527 << 0.1744608 << 128 << 56 << false;
    // Pure primaries give the luma weights: red 0.2126 x 255 = 54.2, so code 54; 0.0331619 x 255 =
    // 8.46, so luminance code 8. Green gives 182.4 and 122.0, blue 18.4 and 0.79, so 182, 122, 18
    // and 1.
    QTest::newRow("red") << qRgb(255, 0, 0) << QSize(33, 17) << 0.2126 << 0.0331619 << 0.0243305 << 0.0175111 << 54
                         << 8 << false;
    QTest::newRow("green") << qRgb(0, 255, 0) << QSize(33, 17) << 0.7152 << 0.4783442 << 0.4473279 << 0.4261509
                           << 182 << 122 << false;
    QTest::newRow("blue") << qRgb(0, 0, 255) << QSize(33, 17) << 0.0722 << 0.0030816 << 0.0018218 << 0.0010544 << 18
                          << 1 << false;
    // Grey 64: 0.0477758 x 255 = 12.2, so luminance code 12; grey 192: 0.5356416 x 255 = 136.6, so
    // 137.
    QTest::newRow("grey 64") << qRgb(64, 64, 64) << QSize(20, 31) << 0.2509804 << 0.0477758 << 0.0362356
                             << 0.0277752 << 64 << 12 << false;
    QTest::newRow("grey 192") << qRgb(192, 192, 192) << QSize(20, 31) << 0.7529412 << 0.5356416 << 0.5060886
                              << 0.4855317 << 192 << 137 << false;
    // White and black are exact: every average is 1 for white, 0 for black
    // but its BT.1886 average, the lift's light output L(0) (a mean of
    // N equal values, as near to L(0) as the sum of them allows).
    QTest::newRow("white") << qRgb(255, 255, 255) << QSize(40, 30) << 1.0 << 1.0 << 1.0 << 1.0 << 255 << 255 << false;
    QTest::newRow("white 1920x1080") << qRgb(255, 255, 255) << QSize(1920, 1080) << 1.0 << 1.0 << 1.0 << 1.0 << 255
                                     << 255 << false;
    // The expected BT.1886 figure comes from the straight formula at 0, which is not zero because
    // of the 0.0183 term inside bt1886.
    QTest::newRow("black") << qRgb(0, 0, 0) << QSize(40, 31) << 0.0 << 0.0 << 0.0 << straight::bt1886(0.0) << 0 << 0
                           << true;
    QTest::newRow("black 1920x1080") << qRgb(0, 0, 0) << QSize(1920, 1080) << 0.0 << 0.0 << 0.0
                                     << straight::bt1886(0.0) << 0 << 0 << true;
}

void TstMeasure::uniformPictures()
{
    QFETCH(QRgb, colour);
    QFETCH(QSize, size);
    QFETCH(double, apl);
    QFETCH(double, gamma22);
    QFETCH(double, gamma24);
    QFETCH(double, eotf);
    QFETCH(int, lumaCode);
    QFETCH(int, luminanceCode);
    QFETCH(bool, dark);

    // The parallel fast result is checked against the straight one, and the serial fast result
    // must then match the parallel one bit for bit.
    const QImage p = filled(size.width(), size.height(), colour);
    const picturelevels::Measurement m = fast(p);
    straight::Result s;
    QVERIFY(straight::measure(p, s));
    compareWithStraight(m, s);
    QVERIFY(sameBits(m, fast(p, false)));

    // Every pixel of a uniform picture falls into one bin, so that bin and both peaks must equal
    // the pixel count.
    const double n = double(size.width()) * size.height();
    // For white every sum is n x 1.0 and for black n x 0.0, so those averages must be exact; the
    // other colours are checked to 5e-8 against table values given to seven decimals.
    const bool exact = colour == qRgb(255, 255, 255) || colour == qRgb(0, 0, 0);
    const auto near = [&](double got, double want) { return exact ? got == want : std::abs(got - want) < 5e-8; };
    const auto shown = [](double v) { return QByteArray::number(v, 'g', 17); };
    QVERIFY2(near(m.apl, apl), shown(m.apl).constData());
    QVERIFY2(near(m.gamma22, gamma22), shown(m.gamma22).constData());
    QVERIFY2(near(m.gamma24, gamma24), shown(m.gamma24).constData());
    // For black the BT.1886 average is a sum of n equal copies of L(0), so it is checked relative
    // to its own size (1e-10 of it) and also against the known value near 8.72e-6.
    if (dark)
        QVERIFY2(std::abs(m.eotf1886 - eotf) < 1e-10 * eotf && std::abs(m.eotf1886 - 8.72e-6) < 5e-9,
                 shown(m.eotf1886).constData());
    else
        QVERIFY2(near(m.eotf1886, eotf), shown(m.eotf1886).constData());
    QCOMPARE(m.histogramLuma[size_t(lumaCode)], n);
    QCOMPARE(m.histogramLuminance[size_t(luminanceCode)], n);
    QCOMPARE(m.peakLuma, n);
    QCOMPARE(m.peakLuminance, n);
    const int h = size.height();
    // With no pixel above 4, the top scan runs to row int(H / 3) and the bottom scan down to
    // int(2H / 3) and both stop there: H = 31 gives rows 10 and 20, H = 1080 gives 360 and 720.
    QCOMPARE(m.firstImageRow, dark ? std::int64_t(h / 3) : std::int64_t(0));
    QCOMPARE(m.lastImageRow, dark ? std::int64_t(2 * h / 3) : std::int64_t(h - 1));
    // Rows 0 to H - 1 span the whole height, so the crop factor must be exactly 1.
    if (!dark)
        QCOMPARE(picturelevels::cropFactor(size.width(), h, m.firstImageRow, m.lastImageRow), 1.0);
}

void TstMeasure::halfBlackHalfWhite()
{
    // 64 x 30 with the right 32 columns white: 960 pixels black and 960 white, so every average is
    // exactly 960 / 1920 = 0.5, and the BT.1886 average is the mean of 1 and L(0).
    QImage p = filled(64, 30, qRgb(0, 0, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 32; x < 64; ++x)
            p.setPixel(x, y, qRgb(255, 255, 255));
    const picturelevels::Measurement m = fast(p);
    straight::Result s;
    QVERIFY(straight::measure(p, s));
    compareWithStraight(m, s);
    QVERIFY(m.apl == 0.5);
    QVERIFY(m.gamma22 == 0.5);
    QVERIFY(m.gamma24 == 0.5);
    QVERIFY(std::abs(m.eotf1886 - (1 + straight::bt1886(0)) / 2) < 1e-12);
    QCOMPARE(m.histogramLuma[0], 960.0);
    QCOMPARE(m.histogramLuma[255], 960.0);
    QCOMPARE(m.peakLuma, 960.0);
    // Every row holds white pixels, so both scans stop on their first row: 0 and 29.
    QCOMPARE(m.firstImageRow, std::int64_t(0));
    QCOMPARE(m.lastImageRow, std::int64_t(29));
}

void TstMeasure::letterboxRows_data()
{
    // Each picture: a ground, bands of rows in another colour, single pixels.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("ground");
    // Flat triples; the loops in letterboxRows read only whole triples.
    QTest::addColumn<QList<int>>("bands"); // first row, last row, colour index into `colours`
    QTest::addColumn<QList<int>>("pixels"); // x, y, colour index
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<double>("factor");

    // colours: 0 black, 1 (0,0,5), 2 (4,4,4), 3 grey 100
    const QRgb black = qRgb(0, 0, 0);
    // (0, 0, 5) has blue above 4, so the top scan stops at row 10. The bottom scan runs from 35
    // down to int(72 / 3) = 24 without finding anything, so 15 rows remain and the factor is 36 /
    // 15. With (4, 4, 4) nothing counts, so the rows are 12 and 24 and the factor 36 / 13.
    QTest::newRow("(0,0,5) in row 10") << QSize(40, 36) << black << QList<int>{} << QList<int>{7, 10, 1} << qint64(10)
                                       << qint64(24) << 36.0 / 15;
    QTest::newRow("(4,4,4) in row 10") << QSize(40, 36) << black << QList<int>{} << QList<int>{7, 10, 2} << qint64(12)
                                       << qint64(24) << 36.0 / 13;
    QTest::newRow("(0,0,5) in the last row") << QSize(40, 36) << black << QList<int>{} << QList<int>{39, 35, 1}
                                             << qint64(12) << qint64(35) << 36.0 / 24;
    // With H = 1 both limits are row 0. With H = 2 the top limit is int(2 / 3) = 0 and the bottom
    // limit int(4 / 3) = 1, so both scans end at once and the factor is 2 / 2.
    QTest::newRow("H = 1 grey") << QSize(5, 1) << qRgb(100, 100, 100) << QList<int>{} << QList<int>{} << qint64(0)
                                << qint64(0) << 1.0;
    QTest::newRow("H = 1 black") << QSize(5, 1) << black << QList<int>{} << QList<int>{} << qint64(0) << qint64(0)
                                 << 1.0;
    QTest::newRow("H = 2 black") << QSize(5, 2) << black << QList<int>{} << QList<int>{} << qint64(0) << qint64(1)
                                 << 1.0;
    // Black rows 0 to 14 cover the whole top scan (rows 0 to 10), so first is its limit 10 and the
    // factor is 30 / 20. In the mirrored case the bottom scan (rows 29 down to 20) finds only
    // black, so last is 20 and the factor is 30 / 21.
    QTest::newRow("bar over the upper third") << QSize(10, 30) << qRgb(100, 100, 100) << QList<int>{0, 14, 0}
                                              << QList<int>{} << qint64(10) << qint64(29) << 30.0 / 20;
    QTest::newRow("bar over the lower third") << QSize(10, 30) << qRgb(100, 100, 100) << QList<int>{15, 29, 0}
                                              << QList<int>{} << qint64(0) << qint64(20) << 30.0 / 21;
    // Single (0, 0, 5) pixels at the far right of row 140 and the far left of row 939 mark the
    // image rows; the grey 100 band fills the rows between, giving 800 rows and a factor of 1080 /
    // 800 = 1.35.
    QTest::newRow("140-row bars on 1920x1080") << QSize(1920, 1080) << black << QList<int>{141, 938, 3}
                                               << QList<int>{1919, 140, 1, 0, 939, 1} << qint64(140) << qint64(939)
                                               << 1.35;
}

void TstMeasure::letterboxRows()
{
    QFETCH(QSize, size);
    QFETCH(QRgb, ground);
    QFETCH(QList<int>, bands);
    QFETCH(QList<int>, pixels);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(double, factor);
    // Colour indices used by the band and pixel triples.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(0, 0, 5), qRgb(4, 4, 4), qRgb(100, 100, 100)};

    QImage p = filled(size.width(), size.height(), ground);
    for (int i = 0; i + 2 < bands.size(); i += 3)
        for (int y = bands[i]; y <= bands[i + 1]; ++y)
            for (int x = 0; x < size.width(); ++x)
                p.setPixel(x, y, colours[bands[i + 2]]);
    for (int i = 0; i + 2 < pixels.size(); i += 3)
        p.setPixel(pixels[i], pixels[i + 1], colours[pixels[i + 2]]);

    const picturelevels::Measurement m = fast(p);
    straight::Result s;
    QVERIFY(straight::measure(p, s));
    compareWithStraight(m, s);
    QCOMPARE(m.firstImageRow, first);
    QCOMPARE(m.lastImageRow, last);
    // The factor is compared with QCOMPARE on doubles, so it must equal H divided by the row count
    // of the table.
    QCOMPARE(picturelevels::cropFactor(size.width(), size.height(), m.firstImageRow, m.lastImageRow), factor);
}

void TstMeasure::emptyPictureLeavesOutputs()
{
    // Values that no measurement produces: they sum to 21 and the rows to 19, so any write by the
    // null-picture call shows up.
    double peakLuma = 1, peakLuminance = 2, g22 = 3, g24 = 4, eotf = 5, apl = 6;
    std::vector<double> luma{7}, luminance{8};
    std::int64_t first = 9, last = 10;
    cADLtool::measurePictureAPL(QImage(), peakLuma, peakLuminance, g22, g24, eotf, apl, luma, luminance, first, last);
    QCOMPARE(peakLuma + peakLuminance + g22 + g24 + eotf + apl, 21.0);
    QCOMPARE(luma, std::vector<double>{7});
    QCOMPARE(luminance, std::vector<double>{8});
    QCOMPARE(first + last, std::int64_t(19));

    // The eleven-argument form fills what the view reads.
    const QImage grey = filled(3, 3, qRgb(128, 128, 128));
    // A 3 x 3 grey 128 picture puts all 9 pixels in luma bin 128 and luminance bin 56; its last
    // image row is H - 1 = 2.
    cADLtool::measurePictureAPL(grey, peakLuma, peakLuminance, g22, g24, eotf, apl, luma, luminance, first, last);
    QCOMPARE(luma.size(), size_t(256));
    QCOMPARE(luma[128], 9.0);
    QCOMPARE(luminance[56], 9.0);
    QCOMPARE(peakLuma, 9.0);
    QVERIFY(std::abs(eotf - 0.1744608) < 5e-8);
    QCOMPARE(last, std::int64_t(2));
}

void TstMeasure::percentOneDecimal_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("text");
    // The rows cover the rounding of the first decimal (0.12345 gives 12.3, 0.1235 and 0.0005
    // round up) and show that a figure below 1 % is written without a leading zero, as ".0%" or
    // ".1%".
    QTest::newRow("0.12345") << 0.12345 << QStringLiteral("12.3%");
    QTest::newRow("1") << 1.0 << QStringLiteral("100.0%");
    QTest::newRow("0.05") << 0.05 << QStringLiteral("5.0%");
    QTest::newRow("0.0004") << 0.0004 << QStringLiteral(".0%");
    QTest::newRow("0.0005") << 0.0005 << QStringLiteral(".1%");
    QTest::newRow("0") << 0.0 << QStringLiteral(".0%");
    QTest::newRow("grey 128 luma") << 128 / 255.0 << QStringLiteral("50.2%");
    // (128/255)^2.2 = 0.2195, the figure the mouse readout shows for grey 128 in luminance mode.
    QTest::newRow("grey 128 luminance") << std::pow(128 / 255.0, 2.2) << QStringLiteral("22.0%");
    QTest::newRow("half up") << 0.1235 << QStringLiteral("12.4%");
}

void TstMeasure::percentOneDecimal()
{
    QFETCH(double, fraction);
    QFETCH(QString, text);
    QCOMPARE(cADLtool::percentOneDecimalString(fraction), text);
}

void TstMeasure::convertColour()
{
    // Checks the single-colour conversion against the straight per-pixel formulas: luma must be
    // exactly the straight luma and the two powers exactly std::pow of it, while BT.1886 is
    // checked against the table value.
    double y = 0, y22 = 0, y24 = 0, l = 0;
    cADLtool::convertColorToLuminance(QColor(128, 128, 128), y, y22, y24, l);
    QCOMPARE(y, straight::luma(qRgb(128, 128, 128)));
    QCOMPARE(y22, std::pow(y, 2.2));
    QCOMPARE(y24, std::pow(y, 2.4));
    QVERIFY(std::abs(l - 0.1744608) < 5e-8);
    cADLtool::convertColorToLuminance(QColor(0, 0, 0), y, y22, y24, l);
    QCOMPARE(y, 0.0);
    QVERIFY(std::abs(l - 8.7176e-6) < 1e-9);
    cADLtool::convertColorToLuminance(QColor(255, 255, 255), y, y22, y24, l);
    QVERIFY(y == 1.0 && y22 == 1.0 && y24 == 1.0 && l == 1.0);
    // The pixel figures the fast measurement uses must give exactly 1 for white and exactly the
    // straight L(0) for black.
    const picturelevels::PixelFigures white = picturelevels::pixelFigures(255, 255, 255);
    QVERIFY(white.luma == 1.0 && white.gamma22 == 1.0 && white.gamma24 == 1.0 && white.eotf1886 == 1.0);
    const picturelevels::PixelFigures black = picturelevels::pixelFigures(0, 0, 0);
    QVERIFY(black.luma == 0.0 && black.gamma22 == 0.0 && black.gamma24 == 0.0);
    QVERIFY(black.eotf1886 == straight::bt1886(0.0));
}

void TstMeasure::randomPictures_data()
{
    QTest::addColumn<QImage>("picture");
    // One-pixel, one-column and one-row pictures test the smallest shapes; 1921 x 1081 is one more
    // than the screen size in each direction.
    QTest::newRow("1x1") << randomPicture(1, 1, 1);
    QTest::newRow("1x7") << randomPicture(1, 7, 2);
    QTest::newRow("7x1") << randomPicture(7, 1, 3);
    QTest::newRow("1921x1081") << randomPicture(1921, 1081, 4);
    QTest::newRow("smooth 1921x1081") << smoothPicture(1921, 1081);
    // Masking with 0xff030303 keeps each channel between 0 and 3, so no pixel counts as bright.
    // The two (5, ...) pixels at rows 40 and 60 lie between the scan limits for 97 rows (32 and
    // 64), so both scans still end at those limits.
    QImage dark = randomPicture(301, 97, 5);
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x)
            dark.setPixel(x, y, dark.pixel(x, y) & 0xff030303u);
    dark.setPixel(300, 40, qRgb(5, 0, 0));
    dark.setPixel(0, 60, qRgb(0, 5, 0));
    QTest::newRow("dark 301x97") << dark;
}

void TstMeasure::randomPictures()
{
    QFETCH(QImage, picture);
    straight::Result s;
    QVERIFY(straight::measure(picture, s));
    compareWithStraight(fast(picture), s);
    // The serial path is compared too, so both ways of splitting the sums must stay within the
    // tolerance of the straight sums.
    compareWithStraight(fast(picture, false), s);
}

void TstMeasure::sameBitsOnAnyThreads()
{
    const QImage p = randomPicture(1921, 1081, 9);
    // The serial result is the reference; the parallel result must match it bit for bit with 8, 3
    // and 2 threads available.
    const picturelevels::Measurement one = fast(p, false);
    QThreadPool *pool = QThreadPool::globalInstance();
    const int keep = pool->maxThreadCount();
    for (const int threads : {8, 3, 2}) {
        pool->setMaxThreadCount(threads);
        QVERIFY2(sameBits(one, fast(p, true)), qPrintable(QString::number(threads)));
    }
    // Puts back the global pool's thread limit for the tests that follow.
    pool->setMaxThreadCount(keep);
}

// Every one of the 16,777,216 colours: the same luma as the per-pixel
// formula bit for bit, the same two counters, and powers within a few units
// in the last place of std::pow. Then a picture holding each colour once.
void TstMeasure::everyColour()
{
    // Results for one red value, i.e. 65,536 colours: how many differ, the first of them as text,
    // the largest relative power error, and that slice's histograms and sums.
    struct Slice
    {
        int wrong = 0;
        QString firstWrong;
        double worst = 0;
        std::vector<double> luma = std::vector<double>(256), luminance = std::vector<double>(256);
        double sY = 0, s22 = 0, s24 = 0, sE = 0;
    };
    // Red values 0 to 255; blockingMapped returns results in input order, so the slices are added
    // up in red order on every run.
    QList<int> reds(256);
    std::iota(reds.begin(), reds.end(), 0);
    const QList<Slice> slices = QtConcurrent::blockingMapped(reds, [](int r) {
        Slice s;
        // Relative error, or absolute error where the expected value is 0 (black's powers), so
        // nothing is divided by zero.
        auto relative = [](double a, double b) { return b == 0 ? std::abs(a) : std::abs(a - b) / b; };
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const double y = straight::luma(qRgb(r, g, b));
                const double y22 = std::pow(y, 2.2);
                const double y24 = std::pow(y, 2.4);
                const double e = straight::bt1886(y);
                const int lumaCode = int(std::round(255 * y));
                const int luminanceCode = int(std::round(255 * y22));
                const picturelevels::PixelFigures f = picturelevels::pixelFigures(r, g, b);
                const double worst = std::max({relative(f.gamma22, y22), relative(f.gamma24, y24), relative(f.eotf1886, e)});
                s.worst = std::max(s.worst, worst);
                // A colour is wrong if its luma differs in any bit, either histogram code differs,
                // or any power is more than 1e-14 off relative to the straight value.
                if (std::bit_cast<quint64>(f.luma) != std::bit_cast<quint64>(y) || f.lumaCode != lumaCode
                    || f.luminanceCode != luminanceCode || worst > 1e-14) {
                    // Only the first wrong colour is kept as text; the count goes on.
                    if (s.wrong++ == 0)
                        s.firstWrong = QStringLiteral("(%1, %2, %3): codes %4 %5 against %6 %7, error %8")
                                           .arg(r).arg(g).arg(b).arg(f.lumaCode).arg(f.luminanceCode)
                                           .arg(lumaCode).arg(luminanceCode).arg(worst);
                }
                // Histograms and sums are built from the straight values, so they are the
                // reference for the whole-picture check below.
                s.luma[size_t(lumaCode)] += 1;
                s.luminance[size_t(luminanceCode)] += 1;
                s.sY += y;
                s.s22 += y22;
                s.s24 += y24;
                s.sE += e;
            }
        return s;
    });
    std::vector<double> luma(256), luminance(256);
    double sY = 0, s22 = 0, s24 = 0, sE = 0, worst = 0;
    for (const Slice &s : slices) {
        // Fails at the first slice with any wrong colour and reports its count and first example.
        QVERIFY2(s.wrong == 0, qPrintable(QString::number(s.wrong) + QStringLiteral(" colours differ, first ") + s.firstWrong));
        worst = std::max(worst, s.worst);
        for (size_t v = 0; v < 256; ++v) {
            luma[v] += s.luma[v];
            luminance[v] += s.luminance[v];
        }
        sY += s.sY;
        s22 += s.s22;
        s24 += s.s24;
        sE += s.sE;
    }
    qInfo("largest relative error of a power over all colours: %.3g", worst);

    // 4096 x 4096 = 16,777,216 pixels, and y x 4096 + x runs from 0 to 0xffffff, so every 24-bit
    // colour appears exactly once, opaque.
    QImage all(4096, 4096, QImage::Format_RGB32);
    QVERIFY(!all.isNull());
    for (int y = 0; y < 4096; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(all.scanLine(y));
        for (int x = 0; x < 4096; ++x)
            row[x] = 0xff000000u | quint32(y * 4096 + x);
    }
    const picturelevels::Measurement m = fast(all);
    // Counters are whole numbers held in doubles, so the histograms must match exactly; the
    // averages, summed in another order, within 1e-12.
    QCOMPARE(m.histogramLuma, luma);
    QCOMPARE(m.histogramLuminance, luminance);
    const double n = 16777216.0;
    QVERIFY(std::abs(m.apl - sY / n) < 1e-12);
    QVERIFY(std::abs(m.gamma22 - s22 / n) < 1e-12);
    QVERIFY(std::abs(m.gamma24 - s24 / n) < 1e-12);
    QVERIFY(std::abs(m.eotf1886 - sE / n) < 1e-12);
}

// ---------------------------------------------------------------- the tool

void TstMeasure::acceptPictureSharesOrLaysOnBlack()
{
    cADLtool &tool = *patADLtool;
    // A 32-bit picture without alpha is shared, not copied.
    const QImage rgb = filled(50, 40, qRgb(10, 20, 30));
    QVERIFY(tool.acceptPicture(rgb, QStringLiteral("shared")));
    // Equal data pointers show the tool keeps the caller's picture data rather than a deep copy.
    QCOMPARE(tool.sampledPict().constBits(), rgb.constBits());
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("shared"));
    // Accepting a picture does not measure it; measuring waits for the next draw.
    QVERIFY(!tool.sampledPictMeasured());

    // A picture with alpha is laid on black: transparent white is black,
    // half-covering red is dark red; the measurement sees only that.
    QImage alpha(40, 30, QImage::Format_ARGB32);
    alpha.fill(qRgba(255, 255, 255, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            alpha.setPixel(x, y, qRgba(255, 0, 0, 128));
    // Set to true beforehand so the next check can show that acceptPicture leaves it unchanged.
    tool.sampledPictNotJPEGPNG = true;
    QVERIFY(tool.acceptPicture(alpha, QStringLiteral("alpha")));
    QVERIFY(tool.sampledPictNotJPEGPNG); // the caller's flag is left alone
    tool.sampledPictNotJPEGPNG = false;
    QCOMPARE(tool.sampledPict().format(), QImage::Format_RGB32);
    QCOMPARE(tool.sampledPict().pixel(30, 5), qRgb(0, 0, 0));
    QCOMPARE(qGreen(tool.sampledPict().pixel(5, 5)), 0);
    // Half-covered red on black is about 255 x 128 / 255 = 128; one code either way is allowed for
    // rounding.
    QVERIFY(std::abs(qRed(tool.sampledPict().pixel(5, 5)) - 128) <= 1);
    // The same layering done with QPainter gives the picture the measurement must have seen.
    QImage onBlack = filled(40, 30, qRgb(0, 0, 0));
    {
        QPainter p(&onBlack);
        p.drawImage(QPoint(0, 0), alpha);
    }
    // Drawing the view triggers the measurement of the new picture.
    drawView(tool, 400, 300);
    QVERIFY(tool.sampledPictMeasured());
    straight::Result s;
    QVERIFY(straight::measure(onBlack, s));
    compareWithStraight(tool.measurement(), s);

    // Other formats become 32-bit pictures of the same codes.
    QImage grey(16, 8, QImage::Format_Grayscale8);
    // Grayscale8 code 77 must become (77, 77, 77) in the 32-bit picture.
    grey.fill(77);
    QVERIFY(tool.acceptPicture(grey, QStringLiteral("grey")));
    QCOMPARE(tool.sampledPict().pixel(15, 7), qRgb(77, 77, 77));

    // Null pictures are not taken.
    QVERIFY(!tool.acceptPicture(QImage(), QStringLiteral("null")));
    // The rejected null picture leaves the filename from the last accepted one.
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("grey"));
}

void TstMeasure::failingAllocationChangesNothing()
{
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(filled(30, 20, qRgb(200, 10, 10)), QStringLiteral("before")));
    // A non-default mode and overlay state, measured once, so the next check can show that a
    // failed accept changes none of them.
    tool.ADLpictMode = cADLtool::shadowBoost;
    tool.dataDisplay = false;
    drawView(tool, 300, 200);
    QVERIFY(tool.sampledPictMeasured());
    // The cache key identifies the image data; an equal key afterwards means the tool still holds
    // the same picture.
    const qint64 key = tool.sampledPict().cacheKey();
    const int count = tool.measurementCount();

    cADLtool::setAllocatorForTests(&nullAllocator);
    QImage argb(30, 20, QImage::Format_ARGB32);
    argb.fill(qRgba(1, 2, 3, 255));
    // The ARGB picture needs a new 32-bit copy, and the allocator returns null, so the accept
    // fails.
    QVERIFY(!tool.acceptPicture(argb, QStringLiteral("after")));
    QCOMPARE(tool.sampledPict().cacheKey(), key);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("before"));
    QVERIFY(tool.sampledPictMeasured());
    QCOMPARE(tool.ADLpictMode, int(cADLtool::shadowBoost));
    QVERIFY(!tool.dataDisplay);

    // The view's scaled copy cannot be made either: the picture is drawn
    // straight from the source instead.
    tool.ADLpictMode = cADLtool::none;
    tool.dataDisplay = true;
    const QImage view = drawView(tool, 300, 200);
    // The 30 x 20 picture fills the 300 x 200 canvas, so the last column at y 150 is a red picture
    // pixel even though no scaled copy could be made; the count stays because this picture was
    // already measured.
    QCOMPARE(view.pixel(299, 150), qRgb(200, 10, 10));
    QCOMPARE(tool.measurementCount(), count);
    cADLtool::setAllocatorForTests(nullptr);
}

void TstMeasure::measuredOncePerPicture()
{
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(randomPicture(200, 100, 11), QStringLiteral("random")));
    const int count = tool.measurementCount();
    // Repeated draws, mouse readouts, a mode change and a histogram switch all reuse the one
    // measurement of this picture.
    drawView(tool, 800, 600);
    drawView(tool, 800, 600, true, 10, 10);
    drawView(tool, 800, 600, true, 500, 300);
    tool.doKeydown(QStringLiteral("+"));
    drawView(tool, 800, 600);
    tool.doKeydown(QStringLiteral("L"));
    drawView(tool, 800, 600);
    QCOMPARE(tool.measurementCount(), count + 1);

    // With the overlay off a new picture is still measured on its first draw.
    QVERIFY(tool.acceptPicture(filled(20, 10, qRgb(255, 255, 255)), QStringLiteral("white")));
    tool.dataDisplay = false;
    drawView(tool, 800, 600);
    QCOMPARE(tool.measurementCount(), count + 2);
    QVERIFY(tool.lastViewTexts().whole.isEmpty());
    // The measurement runs even though the overlay is off: the white picture gives an APL of
    // exactly 1 while no figure texts are made.
    QCOMPARE(tool.measurement().apl, 1.0);
}

void TstMeasure::failedMeasurementMeasuresAgain()
{
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(filled(20, 10, qRgb(255, 255, 255)), QStringLiteral("white")));
    // The white picture is measured first, so the tool's stored figures hold its APL of 1.
    drawView(tool, 200, 100);
    QVERIFY(tool.acceptPicture(filled(20, 10, qRgb(0, 0, 0)), QStringLiteral("black")));
    const int count = tool.measurementCount();
    // Replaces the measuring function; the hook writes a partial result and then throws, so the
    // checks can show that neither the partial value nor a measured flag is kept.
    cADLtool::setMeasureForTests([](const QImage &, picturelevels::Measurement &out, bool) -> bool {
        out.apl = 0.25; // a partial result that must not reach the tool
        throw std::runtime_error("measurement failed");
    });
    bool threw = false;
    try {
        drawView(tool, 200, 100);
    } catch (const std::runtime_error &) {
        threw = true;
    }
    // The hook is removed before any check, so a failing check cannot leave it installed for later
    // tests.
    cADLtool::setMeasureForTests(nullptr);
    QVERIFY(threw);
    // A throw leaves the picture unmeasured and the count unchanged, so the next draw tries again.
    QVERIFY(!tool.sampledPictMeasured());
    QCOMPARE(tool.measurementCount(), count);
    QCOMPARE(tool.measurement().apl, 1.0); // still the white picture's
    // The next draw measures again.
    drawView(tool, 200, 100);
    QVERIFY(tool.sampledPictMeasured());
    QCOMPARE(tool.measurementCount(), count + 1);
    QCOMPARE(tool.measurement().apl, 0.0);
}

void TstMeasure::croppedColumn()
{
    // 140-row black bars on 1920 x 1080: every cropped figure is 1.35 times
    // the one on its left.
    QImage p = filled(1920, 1080, qRgb(0, 0, 0));
    // Rows 140 to 939 get red 90 to 189, which is bright, while rows 0 to 139 and 940 to 1079 stay
    // black: 800 image rows, factor 1080 / 800 = 1.35.
    for (int y = 140; y < 940; ++y)
        for (int x = 0; x < 1920; ++x)
            p.setPixel(x, y, qRgb(90 + x % 100, 120, 60 + y % 50));
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(p, QStringLiteral("bars.png")));
    const QImage view = drawView(tool, 1920, 1080);
    const cADLtool::ViewTexts &t = tool.lastViewTexts();
    QCOMPARE(t.whole.size(), 4);
    QCOMPARE(t.cropped.size(), 4);
    const picturelevels::Measurement m = tool.measurement();
    // In the order of the text lists: BT.1886, gamma 2.4, gamma 2.2, then average luma.
    const double averages[4] = {m.eotf1886, m.gamma24, m.gamma22, m.apl};
    for (int i = 0; i < 4; ++i) {
        // Both columns must be exactly the mask-formatted average times 100, the cropped one
        // scaled by 1.35 before formatting.
        QCOMPARE(t.whole[i].section(QLatin1Char(' '), 0, 0), platform::formatMask(averages[i] * 100, QStringLiteral("###.000")));
        QCOMPARE(t.cropped[i].section(QLatin1Char(' '), 0, 0),
                 platform::formatMask(averages[i] * 1.35 * 100, QStringLiteral("###.000")));
        // Each figure is rounded to three decimals, so the cropped one can differ from 1.35 times
        // the whole one by up to about 0.0012; 0.002 allows for that.
        QVERIFY(std::abs(leadingNumber(t.cropped[i]) - 1.35 * leadingNumber(t.whole[i])) < 0.002);
    }
    // The crop lines at the top edges of rows 140 and 939.
    QCOMPARE(view.pixel(1500, 140), qRgb(128, 25, 25));
    QCOMPARE(view.pixel(1500, 939), qRgb(128, 25, 25));
    // Row 141 is picture, so the line covers only the row at the first image row.
    QVERIFY(view.pixel(1500, 141) != qRgb(128, 25, 25));
}

void TstMeasure::histogramBarHeight()
{
    // 5 % of the pixels at code 128: the bar is 0.05 x 10 x 600 = 300 units.
    QImage p = filled(100, 100, qRgb(0, 0, 0));
    // 500 of 10,000 pixels, in rows 40 to 44, are grey 128: 5 % of the picture in luma bin 128.
    for (int i = 0; i < 500; ++i)
        p.setPixel(i % 100, 40 + i / 100, qRgb(128, 128, 128));
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(p, QStringLiteral("bar")));
    const int H = 1080;
    const QImage view = drawView(tool, 1920, H);
    // The bottom of the bar is 20 units above the canvas bottom, so 295 units up is inside the
    // bar, while 310 up is above its top.
    QVERIFY(qRed(view.pixel(281, H - 20 - 295)) > 150);
    QCOMPARE(view.pixel(281, H - 20 - 310), qRgb(0, 0, 0));
    // The black pixels (code 0, 95 % of the picture) run past the frame and stop at the top.
    QVERIFY(qRed(view.pixel(25, 3)) > 150);
}

void TstMeasure::barInPiecesMatchesOneLine_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("height"); // units
    // Heights from 0 to 1500 units at scales 1, 1.5 and 2, so piece edges fall on fractional
    // device pixels.
    for (double ratio : {1.0, 1.5, 2.0}) {
        for (double height : {0.0, 1.0, 39.0, 40.0, 41.0, 95.0, 96.0, 1500.0})
            QTest::addRow("scale %.1f, %g units", ratio, height) << ratio << height;
    }
}

// A histogram bar drawn in pieces gives the very pixels of the one
// translucent line it replaces, on a ground of varied pixels and at scales
// where the pieces' edges round.
void TstMeasure::barInPiecesMatchesOneLine()
{
    QFETCH(double, ratio);
    QFETCH(double, height);
    // The ground is sized in device pixels, 40 x 1600 units times the ratio, so both copies cover
    // the whole drawing area.
    const QImage ground = randomPicture(int(40 * ratio), int(1600 * ratio), 3);
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        images[i] = ground.copy();
        // With the device pixel ratio set, the painter works in units, matching the DrawContext
        // built on it.
        images[i].setDevicePixelRatio(ratio);
        QPainter painter(&images[i]);
        platform::DrawContext g(painter, 40, 1600, ratio);
        g.setPenSize(2, 1);
        g.setColor(platform::rgb(255, 255, 0));
        g.setTransparency(25);
        const double bottom = 1560, top = bottom - height;
        // Both copies get the same pen, colour and transparency; one is drawn by drawBar, the
        // other as a single line from bottom to top.
        if (i == 0)
            cADLtool::drawBar(g, 19, top, bottom);
        else
            g.drawLine(19, bottom, 19, top);
    }
    QVERIFY(images[0] == images[1]);
    // Something must have been drawn, so the equality above is not two untouched grounds.
    QVERIFY(images[0] != ground);
}

void TstMeasure::readoutOutsideThePicture()
{
    // A picture half as high as the canvas: nothing is read below it.
    cADLtool &tool = *patADLtool;
    // A 960 x 270 picture at canvas width is 540 units high, so y 539 is its last row and y 540
    // lies below it.
    QVERIFY(tool.acceptPicture(filled(960, 270, qRgb(128, 128, 128)), QStringLiteral("short")));
    drawView(tool, 1920, 1080, true, 1919, 539);
    QCOMPARE(tool.lastViewTexts().readout, QStringLiteral("RGB 128, 128, 128   Luma 50.2%"));
    drawView(tool, 1920, 1080, true, 100, 540);
    QVERIFY(tool.lastViewTexts().readout.isEmpty());
    // x 1920 is one unit past the canvas; the last call sets mouse to false, so no readout is made
    // wherever the position is.
    drawView(tool, 1920, 1080, true, 1920, 100);
    QVERIFY(tool.lastViewTexts().readout.isEmpty());
    drawView(tool, 1920, 1080, false, 100, 100);
    QVERIFY(tool.lastViewTexts().readout.isEmpty());
}

void TstMeasure::viewModesAndCaches()
{
    cADLtool &tool = *patADLtool;
    // 4 x 2 pixels on a 400 x 200 canvas: each pixel covers 100 x 100 units, so (50, 50) is pixel
    // (0, 0) and (350, 150) the white pixel (3, 1).
    QImage p = filled(4, 2, qRgb(20, 20, 20));
    p.setPixel(3, 1, qRgb(250, 250, 250));
    QVERIFY(tool.acceptPicture(p, QStringLiteral("modes.jpg")));
    // Shadows boosted: code 20 becomes 80; the name line says so. Probes
    // at the centres of the enlarged pixels, which keep their codes.
    tool.doKeydown(QStringLiteral("+"));
    drawView(tool, 400, 200);
    QCOMPARE(tool.lastViewTexts().nameLine, QStringLiteral("modes.jpg (+ Shadow Boost)"));
    tool.dataDisplay = false;
    QImage view = drawView(tool, 400, 200);
    QCOMPARE(view.pixel(50, 50), qRgb(80, 80, 80));
    QCOMPARE(view.pixel(350, 150), qRgb(252, 252, 252));
    // Highlights darkened: the white pixel keeps only its colour difference (black).
    tool.doKeydown(QStringLiteral("-"));
    view = drawView(tool, 400, 200);
    QCOMPARE(view.pixel(350, 150), qRgb(0, 0, 0));
    QCOMPARE(view.pixel(50, 50), qRgb(20, 20, 20));
    tool.dataDisplay = true;
    drawView(tool, 400, 200);
    QCOMPARE(tool.lastViewTexts().nameLine, QStringLiteral("modes.jpg (+ Highlights Black)"));
    // The readout and the measurement read the picture itself.
    drawView(tool, 400, 200, true, 390, 190);
    QCOMPARE(tool.lastViewTexts().readout, QStringLiteral("RGB 250, 250, 250   Luma 98.0%"));
    // "_" from highlights black goes back to the plain view.
    tool.doKeydown(QStringLiteral("_"));
    QCOMPARE(tool.ADLpictMode, int(cADLtool::none));
    // The warning of a file that neither reader decoded.
    tool.sampledPictNotJPEGPNG = true;
    drawView(tool, 400, 200);
    QCOMPARE(tool.lastViewTexts().nameLine, QStringLiteral("modes.jpg Not JPEG or PNG. Image data may be inaccurate."));
    tool.sampledPictNotJPEGPNG = false;
    // A new picture starts plain with the overlay on.
    tool.doKeydown(QStringLiteral("="));
    tool.doKeydown(QStringLiteral(" "));
    QVERIFY(tool.acceptPicture(p, QStringLiteral("again")));
    QCOMPARE(tool.ADLpictMode, int(cADLtool::none));
    QVERIFY(tool.dataDisplay);
}

void TstMeasure::viewAtTwoPixelsPerUnit()
{
    // Left half red, right half blue, shown on a canvas of 200 x 100 units
    // at two pixels per unit: the picture fills it at the pixel resolution.
    QImage p = filled(100, 50, qRgb(255, 0, 0));
    for (int y = 0; y < 50; ++y)
        for (int x = 50; x < 100; ++x)
            p.setPixel(x, y, qRgb(0, 0, 255));
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(p, QStringLiteral("hidpi")));
    tool.dataDisplay = false;
    // 400 x 200 device pixels painted at scale 2, so the DrawContext gets 200 x 100 units at ratio
    // 2.
    QImage device(400, 200, QImage::Format_RGB32);
    device.fill(Qt::white);
    {
        QPainter painter(&device);
        painter.scale(2, 2);
        platform::DrawContext g(painter, 200, 100, 2.0);
        tool.draw(g, false, 0, 0);
    }
    // The 100 x 50 picture fills the canvas, so device columns below 200 are red and the rest
    // blue; the probes 10 pixels either side of the middle check that the halves are not blended
    // across it.
    QCOMPARE(device.pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(device.pixel(190, 190), qRgb(255, 0, 0));
    QCOMPARE(device.pixel(210, 10), qRgb(0, 0, 255));
    QCOMPARE(device.pixel(399, 199), qRgb(0, 0, 255));
    tool.dataDisplay = true;
}

void TstMeasure::groundWhereThePictureIsNot_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas"); // units
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("failingAllocation");
    // Pictures wider, narrower, shorter and taller than the canvas; with 201 x 151 units at scale
    // 1.5 or 1.25 the canvas ends part way through a device pixel; the last row makes every
    // allocation of the tool fail.
    QTest::newRow("canvas width, shorter") << QSize(400, 100) << QSize(400, 300) << 1.0 << false;
    QTest::newRow("canvas width, taller") << QSize(400, 500) << QSize(400, 300) << 1.0 << false;
    QTest::newRow("wider, reduced") << QSize(800, 300) << QSize(400, 300) << 1.0 << false;
    QTest::newRow("narrower, enlarged") << QSize(100, 40) << QSize(400, 300) << 1.0 << false;
    QTest::newRow("scale 2") << QSize(300, 100) << QSize(200, 150) << 2.0 << false;
    QTest::newRow("scale 2, taller") << QSize(100, 200) << QSize(200, 150) << 2.0 << false;
    QTest::newRow("scale 1.5, half a pixel over") << QSize(300, 100) << QSize(201, 151) << 1.5 << false;
    QTest::newRow("scale 1.25, a quarter pixel short") << QSize(300, 100) << QSize(201, 151) << 1.25 << false;
    QTest::newRow("no memory for the view") << QSize(300, 100) << QSize(200, 150) << 2.0 << true;
}

// Each repaint writes the ground only where the picture does not cover the
// canvas: drawn over a canvas of another colour the view must equal the one
// drawn over a canvas of the ground's colour, pixel for pixel (a gap in the
// ground would keep the other colour).
void TstMeasure::groundWhereThePictureIsNot()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(double, ratio);
    QFETCH(bool, failingAllocation);
    cADLtool &tool = *patADLtool;
    QVERIFY(tool.acceptPicture(randomPicture(picture.width(), picture.height(), 5), QStringLiteral("ground")));
    // A lambda with no capture converts to the plain function pointer the setter takes.
    if (failingAllocation)
        cADLtool::setAllocatorForTests([](int, int) { return QImage(); });
    // Without the overlay: text can come out a code apart on its first use.
    tool.dataDisplay = false;
    QImage views[2];
    const QRgb under[2] = {qRgb(10, 10, 10), qRgb(0, 255, 0)};
    for (int i = 0; i < 2; ++i) {
        // Rounded up so the device picture covers a canvas edge that falls inside a pixel: 201 x
        // 1.5 = 301.5 gives 302 columns.
        views[i] = QImage(int(std::ceil(canvas.width() * ratio)), int(std::ceil(canvas.height() * ratio)),
                          QImage::Format_RGB32);
        views[i].fill(under[i]);
        views[i].setDevicePixelRatio(ratio);
        QPainter painter(&views[i]);
        platform::DrawContext g(painter, canvas.width(), canvas.height(), ratio);
        tool.draw(g, false, 0, 0);
    }
    // Restores the allocator and the overlay before the comparison, whose QFAIL would return
    // early.
    cADLtool::setAllocatorForTests(nullptr);
    tool.dataDisplay = true;
    // The device pixels wholly inside the canvas (a last column or row only
    // partly in it is the toolkit's to round).
    const QRect whole(0, 0, int(canvas.width() * ratio), int(canvas.height() * ratio));
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (views[0].pixel(x, y) != views[1].pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 over the ground, %4 over another colour")
                                     .arg(x).arg(y).arg(views[0].pixel(x, y), 8, 16).arg(views[1].pixel(x, y), 8, 16)));
}

// ---------------------------------------------------------------- the tool in the pattern window

void TstMeasure::keyTableWithShift_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<bool>("displayAfter");
    QTest::addColumn<bool>("lumaAfter");
    QTest::addColumn<int>("ladjustAfter");

    const int none = cADLtool::none, boost = cADLtool::shadowBoost, dark = cADLtool::highlightsBlack;
    const int shift = int(Qt::ShiftModifier), plain = int(Qt::NoModifier);
    // "+" (shifted) and "=" both toggle shadow boost: none goes to boost, boost to none,
    // highlights black to boost. "-" and "_" toggle highlights black the same way. Space hides the
    // overlay, L with or without Shift switches the histogram from luma, and Down and Up change
    // Ladjust from 1 to 40 and 2.
    QTest::newRow("+ from none") << int(Qt::Key_Plus) << shift << none << boost << true << true << 1;
    QTest::newRow("= from dark") << int(Qt::Key_Equal) << plain << dark << boost << true << true << 1;
    QTest::newRow("+ from boost") << int(Qt::Key_Plus) << shift << boost << none << true << true << 1;
    QTest::newRow("- from boost") << int(Qt::Key_Minus) << plain << boost << dark << true << true << 1;
    QTest::newRow("_ from none") << int(Qt::Key_Underscore) << shift << none << dark << true << true << 1;
    QTest::newRow("- from dark") << int(Qt::Key_Minus) << plain << dark << none << true << true << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << plain << none << none << false << true << 1;
    QTest::newRow("L with Shift") << int(Qt::Key_L) << shift << none << none << true << false << 1;
    QTest::newRow("l") << int(Qt::Key_L) << plain << none << none << true << false << 1;
    QTest::newRow("Down from 1") << int(Qt::Key_Down) << plain << none << none << true << true << 40;
    QTest::newRow("Up from 1") << int(Qt::Key_Up) << plain << none << none << true << true << 2;
}

void TstMeasure::keyTableWithShift()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, modeBefore);
    QFETCH(int, modeAfter);
    QFETCH(bool, displayAfter);
    QFETCH(bool, lumaAfter);
    QFETCH(int, ladjustAfter);

    win()->setPattern(appGlobals::adlTool);
    QWidget *canvas = win()->mainCanvas();
    win()->activateWindow();
    canvas->setFocus();
    // A known starting value for the Up and Down rows; it is set back to 1 afterwards for later
    // tests.
    patADLtool->Ladjust = 1;
    patADLtool->ADLpictMode = modeBefore;
    // The spy exists before the key goes in, and the count is read with no wait, so the repaint
    // must happen during the key event itself.
    QSignalSpy painted(win(), &cWindMain::framePainted);
    QTest::keyClick(canvas, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(patADLtool->ADLpictMode, modeAfter);
    QCOMPARE(patADLtool->dataDisplay, displayAfter);
    QCOMPARE(patADLtool->histogramDrawAsLumaMode, lumaAfter);
    QCOMPARE(patADLtool->Ladjust, ladjustAfter);
    QVERIFY(painted.count() >= 1); // a used key repaints at once
    patADLtool->Ladjust = 1;
}

void TstMeasure::mouseReadout()
{
    // Left half grey 128, right half blue; the picture fills the canvas width.
    QWidget *canvas = win()->mainCanvas();
    const int w = canvas->width();
    const int h = canvas->height();
    // The picture is the canvas width and half its height, so points in the lower half of the
    // canvas lie below it.
    QImage p = filled(w, h / 2, qRgb(128, 128, 128));
    for (int y = 0; y < p.height(); ++y)
        for (int x = w / 2; x < w; ++x)
            p.setPixel(x, y, qRgb(0, 0, 255));
    const int count = patADLtool->measurementCount();
    showInTool(p);

    // Each move gets its own spy and waits for a repaint; without one it returns "(no repaint)",
    // so the comparison shows that rather than a stale readout.
    auto moveTo = [&](QPoint pos) {
        QSignalSpy painted(win(), &cWindMain::framePainted);
        QTest::mouseMove(canvas, pos);
        if (!QTest::qWaitFor([&] { return painted.count() >= 1; }))
            return QStringLiteral("(no repaint)");
        return patADLtool->lastViewTexts().readout;
    };
    QCOMPARE(moveTo(QPoint(10, 10)), QStringLiteral("RGB 128, 128, 128   Luma 50.2%"));
    // Pure blue has luma 0.0722, shown as 7.2 %.
    QCOMPARE(moveTo(QPoint(w - 10, 20)), QStringLiteral("RGB 0, 0, 255   Luma 7.2%"));
    // In luminance mode grey 128 reads (128/255)^2.2 = 22.0 %; the second L switches back to luma.
    QTest::keyClick(canvas, Qt::Key_L);
    QCOMPARE(moveTo(QPoint(w / 4, h / 4)),
             QStringLiteral("RGB 128, 128, 128   Luminance (") + appGlobals::gammaChr + QStringLiteral(" 2.2) 22.0%"));
    QTest::keyClick(canvas, Qt::Key_L);
    // Below the picture nothing is read.
    QVERIFY(moveTo(QPoint(w / 4, h - 5)).isEmpty());
    QCOMPARE(moveTo(QPoint(w / 4, 5)), QStringLiteral("RGB 128, 128, 128   Luma 50.2%"));
    // Leaving the canvas removes the readout.
    {
        QSignalSpy painted(win(), &cWindMain::framePainted);
        QEvent leave(QEvent::Leave);
        // The leave event is sent straight to the canvas, as when the pointer leaves it.
        QCoreApplication::sendEvent(canvas, &leave);
        QTRY_VERIFY(painted.count() >= 1);
        QVERIFY(patADLtool->lastViewTexts().readout.isEmpty());
    }
    // One measurement for the picture across all those repaints.
    QCOMPARE(patADLtool->measurementCount(), count + 1);
}

void TstMeasure::saveKeyWritesTheView()
{
    showInTool(filled(640, 360, qRgb(128, 128, 128)));
    QWidget *canvas = win()->mainCanvas();
    const QString path = dir_.filePath(QStringLiteral("view.jpg"));
    dialogs_.answer = path;
    // Shift+S asks the fake dialog once for a path and writes the view there.
    QTest::keyClick(canvas, Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(dialogs_.calls, 1);
    QImageReader reader(path);
    // The format is detected by reading the file, so the saved data must really be JPEG.
    QCOMPARE(QByteArray(reader.format()), QByteArray("jpeg"));
    const QImage saved = reader.read();
    // The saved picture has the canvas size, so it is the view and not the source picture.
    QCOMPARE(saved.size(), canvas->size());
    // The histogram's one red bar at 25 + 2 x 128, over the grey picture
    // (two pixels wide, so the JPEG's halved colour resolution pales it).
    const QRgb bar = saved.pixel(281, 100);
    QVERIFY2(qRed(bar) - qGreen(bar) > 60 && qRed(bar) > 140, qPrintable(QString::number(bar, 16)));
    const QRgb grey = saved.pixel(400, 100);
    // A probe away from the bar must still read grey 128, within 8 codes of JPEG loss.
    QVERIFY(std::abs(qRed(grey) - 128) < 8 && std::abs(qGreen(grey) - 128) < 8);
    // A successful save must raise no warning.
    QVERIFY(warnings().isEmpty());
}

void TstMeasure::saveKeyWithOverlayOff()
{
    showInTool(filled(64, 36, qRgb(128, 128, 128)));
    QWidget *canvas = win()->mainCanvas();
    dialogs_.answer = dir_.filePath(QStringLiteral("never.jpg"));
    // Space hides the overlay; S then must not ask for a path or write a file, and the tool stays
    // the current pattern.
    QTest::keyClick(canvas, Qt::Key_Space);
    QVERIFY(!patADLtool->dataDisplay);
    QTest::keyClick(canvas, Qt::Key_S);
    QCOMPARE(dialogs_.calls, 0);
    QVERIFY(!QFile::exists(dialogs_.answer));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
}

void TstMeasure::droppedGreyFileSharedByTheTool()
{
    // A grey-scale PNG is made a 32-bit picture by the window as it comes in,
    // so the tool shares it and needs no copy of its own: even with the
    // tool's allocations failing the picture is taken, and the name and the
    // flag follow it.
    showInTool(filled(64, 36, qRgb(128, 128, 128)));
    // Set beforehand so the drop can be seen to reset it for a PNG file.
    patADLtool->sampledPictNotJPEGPNG = true;
    QImage grey(32, 16, QImage::Format_Grayscale8);
    grey.fill(60);
    const QString path = dir_.filePath(QStringLiteral("grey.png"));
    QVERIFY(grey.save(path, "png"));
    // Every allocation by the tool fails during the drop, so the picture can only be taken if the
    // window's 32-bit copy is shared.
    cADLtool::setAllocatorForTests(&nullAllocator);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // A local file URL in the MIME data is handed straight to the window's drop handler.
    win()->Event_DropObject(&mime);
    cADLtool::setAllocatorForTests(nullptr);
    QVERIFY(warnings().isEmpty());
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("grey.png"));
    QVERIFY(!patADLtool->sampledPictNotJPEGPNG);
    QCOMPARE(patADLtool->sampledPict().format(), QImage::Format_RGB32);
    // Grey code 60 must appear as (60, 60, 60) in the shared 32-bit picture.
    QCOMPARE(patADLtool->sampledPict().pixel(3, 3), qRgb(60, 60, 60));
    patADLtool->sampledPictNotJPEGPNG = false;
}

TESSIVAR_APP_TEST_MAIN(TstMeasure)
#include "tst_measure.moc"
