/*
 * Runs the QtTest suite for the signal drawing primitives: zone plates, sweeps and their scales,
 * wedges, pulses, every-other-line blocks and fractal trees. Most tests paint onto a picture
 * filled with a blue ground that no grey-mode primitive produces. They then read pixels back
 * through grayAt and written to check worked levels and extents, or they render one call through
 * the fast primitive and through its straight:: transcription and compare the two pictures with
 * COMPARE_PICTURES. Global state is shared through appGlobals. ModeGuard sets and resets
 * modulationMode, RandomGuard swaps the fractal random source, and the main screen height source
 * is pinned to 1080 in initTestCase and released in cleanupTestCase. Tests that compare random
 * trees reseed the platform generator before each of the paired renders, so both sides take the
 * same numbers in the same order.
 */
#include <QtTest>

#include <random>

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/fractals.h"
#include "drawing/plates.h"
#include "drawing/pulses.h"
#include "drawing/sweeps.h"
#include "drawing/wedges.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"

#include "straight.h"

#include <QCryptographicHash>
#include <QPainter>
#include <cmath>
#include <functional>

using namespace appGlobals;

namespace {

// A ground no primitive draws in grey mode: pixels still showing it were
// not written.
const QRgb kGround = qRgb(10, 20, 200);

// Builds a w by h picture filled with kGround, so any pixel later found different from kGround was
// written by the code under test.
QImage ground(int w, int h) { return platform::newPicture(w, h, QColor::fromRgb(kGround)); }

// Returns the grey level when red, green and blue are equal, and -1 for any coloured pixel, the
// blue ground included; the tests use -1 to tell "not grey" apart from a genuine level 0.
int grayAt(const QImage &p, int x, int y)
{
    const QRgb c = p.pixel(x, y);
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) ? qRed(c) : -1;
}
// Compares the whole QRgb, alpha included, so a pixel rewritten with a different alpha counts as
// written even if its colour matches the ground.
bool written(const QImage &p, int x, int y) { return p.pixel(x, y) != kGround; }

// Reads width times 4 bytes of each scan line, one four-byte value per pixel, and leaves out any
// padding past the last pixel. MD5 serves only as a quick equality test: when two sums match, no
// pixel is compared.
QByteArray checksum(const QImage &p)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int y = 0; y < p.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(p.constScanLine(y)), p.width() * 4));
    return hash.result().toHex();
}

// Compares two pictures by checksum; on a mismatch names the first pixel
// that differs.
#define COMPARE_PICTURES(actual, expected)                                                                      \
    do {                                                                                                        \
        const QImage &a_ = (actual);                                                                            \
        const QImage &e_ = (expected);                                                                          \
        QCOMPARE(a_.size(), e_.size());                                                                         \
        if (checksum(a_) != checksum(e_)) {                                                                     \
            for (int y_ = 0; y_ < a_.height(); ++y_)                                                            \
                for (int x_ = 0; x_ < a_.width(); ++x_)                                                         \
                    if (a_.pixel(x_, y_) != e_.pixel(x_, y_))                                                   \
                        QFAIL(qPrintable(QStringLiteral("first difference at (%1, %2): %3 instead of %4")       \
                                             .arg(x_)                                                           \
                                             .arg(y_)                                                           \
                                             .arg(a_.pixel(x_, y_), 8, 16)                                      \
                                             .arg(e_.pixel(x_, y_), 8, 16)));                                   \
        }                                                                                                       \
    } while (false)

// Sets the global modulationMode for one test's scope and puts it back to 0, grey, on exit,
// including when a failed QCOMPARE returns early from the slot; tests without a guard run in grey
// mode.
struct ModeGuard
{
    explicit ModeGuard(int m) { modulationMode = m; }
    // Resets to 0 rather than to the previous value, so a guard inside another guard would end the
    // outer mode early.
    ~ModeGuard() { modulationMode = 0; }
};

// A random source that always gives 0.5 and counts the numbers taken.
int halfDraws = 0;
// Each call raises halfDraws, which lets a test count how many numbers a tree took: the straight
// tree takes three per recursive call, as fractalStraightBranch asserts.
double half()
{
    ++halfDraws;
    return 0.5;
}

// Installs f as the fractal random source for the test's scope and installs an empty std::function
// on exit, so the next test does not inherit the 0.5 source.
struct RandomGuard
{
    explicit RandomGuard(std::function<double()> f) { setFractalRandomSource(std::move(f)); }
    ~RandomGuard() { setFractalRandomSource({}); }
};

using Plate = void (*)(QImage &, double, double, double, double, int, int, int);
using SweepFn = void (*)(platform::DrawContext &, double, double, double, double, int, int, int, int);
using WedgeFn = void (*)(platform::DrawContext &, double, double, double, const QColor &, double, int, int, int, int);

} // namespace

// Each private slot is one QtTest test function; a slot ending in _data fills the table whose rows
// QFETCH reads in the slot of the same name without the suffix, and that slot runs once per row.
class TstSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A bit-for-bit comparison, not a tolerance, made before any test builds angles such as
        // 1.5 * pi or 2 * pi * row / 29 from pi.
        QCOMPARE(pi, 2 * std::asin(1.0));
        // Pins the main screen height to 1080 for every test; sweepVerticalLabels' label baseline
        // uses a 600 / 1080 ratio, and mainScreenHeightSeam restores this value after changing it.
        setMainScreenHeightSource([] { return 1080; });
    }
    // Releases the pinned height; with an empty source mainScreenHeight still returns a positive
    // value, as mainScreenHeightSeam checks.
    void cleanupTestCase() { setMainScreenHeightSource({}); }

    // ---------------------------------------------------------------- plates

    void plateRadius_data()
    {
        // Each row gives period1, the plate size and the plate kind, together with the radius
        // appGlobals::plateRadius must return for them.
        QTest::addColumn<double>("period1");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("radius");
        QTest::newRow("sharpness centre") << 5.0 << 265 << false << 257;
        QTest::newRow("corner 4-3") << 4.0 << 92 << false << 86;
        QTest::newRow("resolution centre") << 10.0 << 216 << false << 214;
        QTest::newRow("equal periods") << 5.0 << 50 << false << 47;
        QTest::newRow("stripes") << 2.0 << 92 << true << 91;
        // Size 5 at period 4 leaves no room for a disc; the radius comes out negative rather than
        // clamped at zero, and plateTooSmallOrAbsent shows that such a plate draws nothing.
        QTest::newRow("too small") << 4.0 << 5 << false << -2;
    }
    void plateRadius()
    {
        QFETCH(double, period1);
        QFETCH(int, size);
        QFETCH(bool, horizontal);
        QFETCH(int, radius);
        // Qualified with appGlobals:: because inside the class the slot named plateRadius hides
        // the free function of the same name.
        QCOMPARE(appGlobals::plateRadius(period1, size, horizontal), radius);
    }

    void plateDiscAndAnchor()
    {
        QImage p = ground(600, 600);
        // Size 265 at period 5 gives radius 257, as in the first row of plateRadius_data, so the
        // disc spans the centre plus or minus 257 along each axis.
        drawPlate(p, 5, 2.5, -1, 1.0, 300, 300, 265);
        QCOMPARE(grayAt(p, 300 + 256, 300), 0); // the anchor ring, R - 1 from the centre
        QVERIFY(written(p, 300 - 257, 300));
        QVERIFY(written(p, 300 + 257, 300));
        // One pixel past the radius keeps the ground on both sides, so the disc is closed at R
        // exactly.
        QVERIFY(!written(p, 300 + 258, 300));
        QVERIFY(!written(p, 300 - 258, 300));
        QVERIFY(written(p, 300, 300 - 257));
        QVERIFY(!written(p, 300 + 182, 300 + 182)); // 257.4 from the centre
        QVERIFY(written(p, 300 + 181, 300 + 181));  // 256.0
    }

    void plateEqualPeriodsRow()
    {
        QImage p = ground(120, 120);
        // With equal periods of 5, the expected levels repeat every 5 pixels and fit 127.5 x (1 -
        // cos(2 pi k / 5)): k = 1 gives 127.5 x 0.691 = 88.1, which becomes 88, and k = 2 gives
        // 127.5 x 1.809 = 230.6, which becomes 231.
        drawPlate(p, 5, 5, -1, 1.0, 60, 60, 50);
        const int expected[] = {0, 88, 231, 231, 88, 0, 88, 231};
        for (int k = 0; k < 8; ++k) {
            // The same level at the same distance to the left, to the right and downward, so the
            // rings are round about the centre.
            QCOMPARE(grayAt(p, 60 + k, 60), expected[k]);
            QCOMPARE(grayAt(p, 60 - k, 60), expected[k]);
            QCOMPARE(grayAt(p, 60, 60 + k), expected[k]);
        }
        // Radius 47 for size 50, as in the "equal periods" row of plateRadius_data.
        QVERIFY(written(p, 60 + 47, 60));
        QVERIFY(!written(p, 60 + 48, 60));
    }

    void plateAlternateColumns()
    {
        QImage p = ground(200, 200);
        // The horizontal plate with both periods 2 gives alternate columns: even offsets from the
        // centre are black and odd ones white. A column keeps its level down the rows, as the
        // check 50 rows lower shows.
        drawHorizontalPlate(p, 2, 2, -1, 1.0, 100, 100, 92);
        for (int i = -91; i <= 91; ++i)
            QCOMPARE(grayAt(p, 100 + i, 100), i % 2 == 0 ? 0 : 255);
        QCOMPARE(grayAt(p, 100 + 3, 100 + 50), 255);
        // The corners at (91, 91) lie outside the disc of radius 91 from the "stripes" row, so
        // even the striped plate is clipped to a disc and not to a square.
        for (const int dx : {-91, 91})
            for (const int dy : {-91, 91})
                QVERIFY(!written(p, 100 + dx, 100 + dy));
        QVERIFY(!written(p, 100 + 92, 100));
    }

    void platePhaseAndSpare()
    {
        // Runs the same checks on both plate kinds through the Plate function-pointer type.
        for (const Plate draw : {Plate(drawPlate), Plate(drawHorizontalPlate)}) {
            QImage a = ground(300, 300), b = ground(300, 300), c = ground(300, 300);
            draw(a, 4, 3, -1, 1.0, 150, 150, 120);
            // Phase 0 must give the same picture as phase -1, and the spare argument, here -7.5
            // instead of 1.0, must not change any pixel.
            draw(b, 4, 3, 0, 1.0, 150, 150, 120);
            draw(c, 4, 3, -1, -7.5, 150, 150, 120);
            COMPARE_PICTURES(b, a);
            COMPARE_PICTURES(c, a);
            QImage d = ground(300, 300);
            draw(d, 4, 3, -2, 1.0, 150, 150, 120);
            QCOMPARE(grayAt(d, 150, 150), 128); // sin(0): 127.5 rounds up
        }
        QImage e = ground(300, 300);
        // With period1 smaller than period2 the period grows outward from the centre.
        drawPlate(e, 3, 6, -1, 1.0, 150, 150, 120);
        QCOMPARE(grayAt(e, 150, 150), 0); // growing period: the centre is the anchor
    }

    void plateTooSmallOrAbsent()
    {
        QImage p = ground(50, 50);
        // A shallow copy; QImage detaches on write, so before keeps the original pixels even if
        // one of the calls below were to write to p.
        const QImage before = p;
        drawPlate(p, 4, 3, -1, 1.0, 25, 25, 5);
        drawHorizontalPlate(p, 4, 3, -1, 1.0, 25, 25, 5);
        // A zero period1, a negative period2 and a NaN phase each leave the picture untouched.
        drawPlate(p, 0, 3, -1, 1.0, 25, 25, 40);  // periods must be positive
        drawPlate(p, 4, -3, -1, 1.0, 25, 25, 40);
        drawPlate(p, 4, 3, qQNaN(), 1.0, 25, 25, 40);
        // The most negative int as size is expected to draw nothing too.
        drawPlate(p, 4, 3, -1, 1.0, 25, 25, std::numeric_limits<int>::min());
        QImage empty;
        // A null QImage is accepted without a crash and without output.
        drawPlate(empty, 4, 3, -1, 1.0, 25, 25, 40);
        COMPARE_PICTURES(p, before);
    }

    // A disc far larger than the picture: only the visible pixels are
    // evaluated, and every one of them lies inside the disc.
    void plateHugeDisc()
    {
        for (const Plate draw : {Plate(drawPlate), Plate(drawHorizontalPlate)}) {
            QImage p = ground(64, 48);
            // Size 1 << 30 puts the disc edge about a billion pixels away, so every pixel of the
            // 64 by 48 picture must come out grey, and none may keep the blue ground that grayAt
            // reports as -1.
            draw(p, 5, 2.5, -1, 1.0, 30, 20, 1 << 30);
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    QVERIFY(grayAt(p, x, y) >= 0);
        }
    }

    void plateFastMatchesStraight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("period1");
        QTest::addColumn<double>("period2");
        QTest::addColumn<double>("phase");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("horizontal");
        // hd and uhd are the common full-screen sizes; odd has odd dimensions on both axes, so
        // neither the rows nor the columns come in even counts.
        const QSize hd(1920, 1080), uhd(3840, 2160), odd(641, 479);
        QTest::newRow("sharpness centre 1920") << hd << 5.0 << 2.5 << -1.0 << QPoint(960, 540) << 540 << false;
        QTest::newRow("resolution centre 1920") << hd << 10.0 << 2.5 << -1.0 << QPoint(960, 540) << 540 << false;
        QTest::newRow("full screen 3840") << uhd << 5.0 << 2.5 << -1.0 << QPoint(1920, 1080) << 1080 << false;
        QTest::newRow("growing, phase -2") << hd << 2.5 << 5.0 << -2.0 << QPoint(700, 500) << 400 << false;
        QTest::newRow("equal, phase 0.7") << hd << 4.0 << 4.0 << 0.7 << QPoint(1000, 400) << 300 << false;
        QTest::newRow("corner 3.5-2.5") << hd << 3.5 << 2.5 << -1.0 << QPoint(150, 150) << 92 << false;
        // Centre 20 rows above the picture, so the disc is cut by the top edge and by the left
        // edge.
        QTest::newRow("clipped top left") << odd << 5.0 << 2.5 << -1.0 << QPoint(30, -20) << 300 << false;
        QTest::newRow("clipped bottom right") << odd << 3.0 << 2.5 << 2.0 << QPoint(600, 450) << 200 << false;
        // A disc entirely to the left of the picture: both versions must leave every pixel as it
        // was.
        QTest::newRow("off the picture") << odd << 5.0 << 2.5 << -1.0 << QPoint(-1000, 200) << 300 << false;
        QTest::newRow("stripes 2-2") << hd << 2.0 << 2.0 << -1.0 << QPoint(960, 540) << 92 << true;
        QTest::newRow("stripes full 3840") << uhd << 5.0 << 2.5 << -1.0 << QPoint(1920, 1080) << 1080 << true;
        QTest::newRow("stripes growing") << odd << 2.5 << 8.0 << 1.0 << QPoint(320, 240) << 230 << true;
        // A striped plate centred near the right edge with phase -2, cut at the top and at the
        // right.
        QTest::newRow("stripes clipped") << odd << 4.0 << 3.0 << -2.0 << QPoint(630, 10) << 150 << true;
    }
    void plateFastMatchesStraight()
    {
        QFETCH(QSize, picture);
        QFETCH(double, period1);
        QFETCH(double, period2);
        QFETCH(double, phase);
        QFETCH(QPoint, centre);
        QFETCH(int, size);
        QFETCH(bool, horizontal);
        // fast and slow start as identical pictures; copy() gives slow its own pixels, so the two
        // draws never share storage.
        QImage fast = ground(picture.width(), picture.height());
        QImage slow = fast.copy();
        if (horizontal) {
            drawHorizontalPlate(fast, period1, period2, phase, 1.0, centre.x(), centre.y(), size);
            straight::drawHorizontalPlate(slow, period1, period2, phase, 1.0, centre.x(), centre.y(), size);
        } else {
            drawPlate(fast, period1, period2, phase, 1.0, centre.x(), centre.y(), size);
            straight::drawPlate(slow, period1, period2, phase, 1.0, centre.x(), centre.y(), size);
        }
        COMPARE_PICTURES(fast, slow);
    }

    void plateOnContext()
    {
        QImage expected = ground(400, 300);
        // The reference is the straight plate written directly into a QImage.
        straight::drawPlate(expected, 4, 3, -1, 1.0, 200, 150, 120);

        QImage p = ground(400, 300);
        {
            platform::DrawContext g(p);
            // Pen, font and text size are set to unusual values first. After the plate the context
            // must report a 1 by 1 pen, the font ARIAL and text size 18, so the plate leaves these
            // settings in a known state whatever came before.
            g.setPenSize(3, 4);
            g.setTextFont(QStringLiteral("Courier"));
            g.setTextSize(40);
            drawPlate(g, 4, 3, -1, 1.0, 200, 150, 120);
            QCOMPARE(g.penWidth(), 1.0);
            QCOMPARE(g.penHeight(), 1.0);
            QCOMPARE(g.textFont(), QStringLiteral("ARIAL"));
            QCOMPARE(g.textSize(), 18.0);
        }
        COMPARE_PICTURES(p, expected);

        // A context with a transform has no direct pixels: the disc goes
        // through a picture drawn at its place.
        QImage shifted = ground(400, 300);
        {
            QPainter painter(&shifted);
            // The painter is shifted by (15, -10), so the call at (185, 160) must land on the
            // reference centre (200, 150).
            painter.translate(15, -10);
            platform::DrawContext g(painter, 400, 300);
            // A context built over a painter has no QImage of its own, so image() is null here.
            QVERIFY(!g.image());
            drawPlate(g, 4, 3, -1, 1.0, 185, 160, 120);
        }
        COMPARE_PICTURES(shifted, expected);

        // A picture that is not 32-bit gets the same greys.
        QImage rgb888 = ground(400, 300).convertToFormat(QImage::Format_RGB888);
        // Drawn through the QImage overload on an RGB888 picture, then converted back to RGB32
        // before comparing, because checksum reads four bytes per pixel.
        drawPlate(rgb888, 4, 3, -1, 1.0, 200, 150, 120);
        COMPARE_PICTURES(rgb888.convertToFormat(QImage::Format_RGB32), expected);
    }

    // ---------------------------------------------------------------- sweeps

    void sweepWorkedLevels()
    {
        QImage p = ground(1100, 40);
        platform::DrawContext g(p);
        // Periods 2 and 2 at full amplitude alternate 0 and 255 across x = 10 to 29, filling rows
        // 5 to 7 (h = 3) and nothing beyond.
        drawSweepHorizontal(g, 2, 2, -1, 1, 10, 5, 20, 3);
        for (int i = 0; i < 20; ++i)
            for (int r = 5; r < 8; ++r)
                QCOMPARE(grayAt(p, 10 + i, r), i % 2 == 0 ? 0 : 255);
        QVERIFY(!written(p, 10, 8));
        QVERIFY(!written(p, 30, 5));
        // Amplitude 0.5 halves the swing about 127.5: 127.5 - 63.75 = 63.75 becomes 64, and 127.5
        // + 63.75 = 191.25 becomes 191.
        drawSweepHorizontal(g, 2, 2, -1, 0.5, 10, 10, 4, 1);
        QCOMPARE(grayAt(p, 10, 10), 64);
        QCOMPARE(grayAt(p, 11, 10), 191);

        // A period falling from 8 to 3 over 1000 columns; the first six levels and column 997,
        // which is black, are worked values.
        drawSweepHorizontal(g, 8, 3, -1, 1, 0, 20, 1000, 1);
        const int first[] = {233, 152, 56, 2, 22, 105};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(grayAt(p, i, 20), first[i]);
        QCOMPARE(grayAt(p, 997, 20), 0);

        // A period growing from 3 to 8 makes column 0 black.
        drawSweepHorizontal(g, 3, 8, -1, 1, 0, 25, 1000, 1);
        QCOMPARE(grayAt(p, 0, 25), 0);

        // The vertical sweep gives row i the level of column i, whatever w.
        QImage q = ground(5, 1000);
        platform::DrawContext gq(q);
        drawSweepVertical(gq, 8, 3, -1, 1, 1, 0, 3, 1000);
        for (int i = 0; i < 1000; ++i) {
            // Columns 1 and 3, the two edges of the 3-wide vertical band, both carry the row-20
            // levels of p.
            QCOMPARE(q.pixel(1, i), p.pixel(i, 20));
            QCOMPARE(q.pixel(3, i), p.pixel(i, 20));
        }
        // Columns 0 and 4 lie just outside the band that starts at x = 1 with w = 3.
        QVERIFY(!written(q, 0, 0));
        QVERIFY(!written(q, 4, 0));
    }

    void sweepModulationColours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("white");
        // The expected colour of level 255 in each modulation mode: plain white in grey mode, and
        // a fixed colour for each of the two other modes.
        QTest::newRow("grey") << 0 << QColor(255, 255, 255);
        QTest::newRow("Cb") << 1 << QColor(50, 11, 252);
        QTest::newRow("Cr") << 2 << QColor(253, 1, 86);
    }
    void sweepModulationColours()
    {
        QFETCH(int, mode);
        QFETCH(QColor, white);
        ModeGuard guard(mode);
        QImage p = ground(10, 10);
        platform::DrawContext g(p);
        drawSweepHorizontal(g, 2, 2, -1, 1, 0, 0, 4, 1); // columns 1 and 3 at level 255
        drawSweepVertical(g, 2, 2, -1, 1, 0, 2, 1, 4);   // rows 3 and 5
        // Both orientations must map level 255 to the same colour in the given mode.
        QCOMPARE(p.pixel(1, 0), white.rgb());
        QCOMPARE(p.pixel(0, 3), white.rgb());
        QCOMPARE(g.color().rgb(), white.rgb()); // the last line's colour stays
    }

    void sweepFastMatchesStraight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("period1");
        QTest::addColumn<double>("period2");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QRect>("band");
        const QSize hd(1920, 1080), uhd(3840, 2160), odd(641, 479);
        // H and V give names to the orientation flag of each row.
        const bool H = false, V = true;
        QTest::newRow("full width 1920") << hd << H << 0 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(0, 400, 1920, 200);
        QTest::newRow("full width 3840 Cb") << uhd << H << 1 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(0, 800, 3840, 400);
        QTest::newRow("Cr, phase 1.3") << hd << H << 2 << 8.0 << 3.0 << 1.3 << 1.0 << QRect(100, 50, 1500, 30);
        QTest::newRow("growing, -2") << odd << H << 0 << 3.0 << 8.0 << -2.0 << 1.0 << QRect(5, 5, 600, 7);
        QTest::newRow("equal, half") << odd << H << 0 << 5.0 << 5.0 << -1.0 << 0.5 << QRect(0, 0, 641, 479);
        // Amplitude 1.5 drives levels past 0 and 255, so the clamp in the colouring rule decides
        // those pixels.
        QTest::newRow("overdriven") << odd << H << 1 << 6.0 << 2.5 << 0.3 << 1.5 << QRect(20, 20, 500, 9);
        // The band starts 200 columns left of the picture, so the sweep's phase must carry
        // correctly into the first visible column.
        QTest::newRow("clipped left") << odd << H << 0 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(-200, 470, 900, 30);
        QTest::newRow("off the picture") << odd << H << 0 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(700, 0, 50, 30);
        QTest::newRow("vertical 1920") << hd << V << 0 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(300, 0, 400, 1080);
        QTest::newRow("vertical 3840 Cr") << uhd << V << 2 << 8.0 << 3.0 << -1.0 << 1.0 << QRect(0, 0, 3840, 2160);
        QTest::newRow("vertical column") << odd << V << 1 << 8.0 << 3.0 << 2.0 << 1.0 << QRect(17, 3, 1, 470);
        QTest::newRow("vertical clipped") << odd << V << 0 << 2.5 << 7.0 << -1.0 << 1.2 << QRect(600, -40, 80, 600);
        // Every level 127.5 before rounding: each one on a rounding boundary.
        QTest::newRow("no amplitude") << odd << H << 0 << 8.0 << 3.0 << 0.7 << 0.0 << QRect(0, 10, 641, 3);
        // The same rounding-boundary case through the vertical sweep, two columns wide.
        QTest::newRow("no amplitude, vertical") << odd << V << 0 << 8.0 << 3.0 << 0.7 << 0.0 << QRect(9, 0, 2, 479);
        // A tiny amplitude keeps every level within half a code of 127.5, so
        // the rounding decides each one; the sine crosses zero many times.
        QTest::newRow("long band, small amplitude") << uhd << H << 0 << 40.0 << 2.1 << 0.25 << 0.004 << QRect(0, 0, 3840, 2);
    }
    void sweepFastMatchesStraight()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, vertical);
        QFETCH(int, mode);
        QFETCH(double, period1);
        QFETCH(double, period2);
        QFETCH(double, phase);
        QFETCH(double, amplitude);
        QFETCH(QRect, band);
        // The mode stays set for both renders and goes back to grey when the slot returns.
        ModeGuard guard(mode);
        QImage fast = ground(picture.width(), picture.height());
        QImage slow = fast.copy();
        QColor fastColour, slowColour;
        {
            platform::DrawContext g(fast);
            (vertical ? SweepFn(drawSweepVertical) : SweepFn(drawSweepHorizontal))(
                g, period1, period2, phase, amplitude, band.x(), band.y(), band.width(), band.height());
            // The context's colour after the call is compared too, because a sweep leaves the
            // colour of its last line set on the context.
            fastColour = g.color();
        }
        {
            platform::DrawContext g(slow);
            (vertical ? SweepFn(straight::drawSweepVertical) : SweepFn(straight::drawSweepHorizontal))(
                g, period1, period2, phase, amplitude, band.x(), band.y(), band.width(), band.height());
            slowColour = g.color();
        }
        COMPARE_PICTURES(fast, slow);
        QCOMPARE(fastColour.rgb(), slowColour.rgb());
    }

    // The charts' slanted bands: a stack of one-pixel calls with the phase
    // stepping from row to row, in each mode.
    void sweepStackMatchesStraight()
    {
        // A fresh guard for each mode, reset at the end of each pass of the loop.
        for (const int mode : {0, 1, 2}) {
            ModeGuard guard(mode);
            QImage fast = ground(1920, 300), slow = ground(1920, 300);
            platform::DrawContext gf(fast), gs(slow);
            for (int row = 0; row < 120; ++row) {
                // The phase steps by 2 pi / 29 per row, so the pattern repeats every 29 rows; 120
                // rows give a little over four repeats.
                drawSweepHorizontal(gf, 8, 3, 2 * pi * row / 29, 1, 60, 100 + row, 1800, 1);
                straight::drawSweepHorizontal(gs, 8, 3, 2 * pi * row / 29, 1, 60, 100 + row, 1800, 1);
            }
            for (int column = 0; column < 40; ++column) {
                // Forty one-column vertical sweeps with the same phase step, placed left of the
                // horizontal stack.
                drawSweepVertical(gf, 8, 3, 2 * pi * column / 29, 1, 10 + column, 5, 1, 280);
                straight::drawSweepVertical(gs, 8, 3, 2 * pi * column / 29, 1, 10 + column, 5, 1, 280);
            }
            COMPARE_PICTURES(fast, slow);
        }
    }

    // Unusual contexts: a wider pen or a transparency (the lines are drawn
    // as they are) and a painter left antialiasing (rectangles on whole
    // pixels cover them fully, so the direct writes still match).
    void sweepUnusualContexts()
    {
        for (int variant = 0; variant < 3; ++variant) {
            QImage fast = ground(300, 100), slow = ground(300, 100);
            platform::DrawContext gf(fast), gs(slow);
            // Both contexts get the same setup, so any state the fast path has to honour is the
            // same on both sides.
            for (platform::DrawContext *g : {&gf, &gs}) {
                if (variant == 0)
                    g->setPenSize(2, 3);
                if (variant == 1) {
                    // A diagonal line leaves the painter antialiasing.
                    g->setAntialias(true);
                    // A diagonal line from (0, 0) to (9, 5), drawn on both sides before the sweep.
                    g->drawLine(0, 0, 9, 5);
                }
                if (variant == 2)
                    g->setTransparency(25);
            }
            drawSweepHorizontal(gf, 6, 2.5, -1, 1, 10, 10, 250, 30);
            straight::drawSweepHorizontal(gs, 6, 2.5, -1, 1, 10, 10, 250, 30);
            // The vertical every-other-line block is checked under the same three settings.
            drawEOLVertical(gf, 10, 60, 200, 20);
            straight::drawEOLVertical(gs, 10, 60, 200, 20);
            COMPARE_PICTURES(fast, slow);
        }
    }

    void sweepDegenerateBands()
    {
        QImage p = ground(100, 100);
        const QImage before = p;
        // before is taken before the context exists, so any write through g would leave p
        // different from it.
        platform::DrawContext g(p);
        drawSweepHorizontal(g, 8, 3, -1, 1, 10, 10, 0, 5);  // no length
        drawSweepHorizontal(g, 8, 3, -1, 1, 10, 10, 50, 0); // no thickness
        drawSweepVertical(g, 8, 3, -1, 1, 10, 10, 5, 0);
        drawSweepVertical(g, 8, 3, -1, 1, 10, 10, 0, 50);
        drawSweepHorizontal(g, 0, 3, -1, 1, 10, 10, 50, 5); // no period
        // An infinite amplitude and a NaN phase must also draw nothing.
        drawSweepHorizontal(g, 8, 3, -1, qInf(), 10, 10, 50, 5);
        drawSweepVertical(g, 8, 3, qQNaN(), 1, 10, 10, 5, 50);
        COMPARE_PICTURES(p, before);
    }

    // Ticks and labels of the sweep scales against pictures drawn from the
    // worked tables.
    void sweepHorizontalLabels()
    {
        const int x = 100, y = 200, w = 1000, h = 40;
        // Each pair holds a tick's sample index and the period printed under it with one decimal,
        // from 8.0 at index -1, one column left of the band, down to 3.0 at index 990.
        const QList<QPair<int, QString>> table = {{-1, "8.0"}, {186, "6.7"}, {372, "5.6"}, {529, "4.8"},
                                                  {666, "4.2"}, {786, "3.7"}, {893, "3.3"}, {990, "3.0"}};
        QImage p = platform::newPicture(1300, 300);
        QImage expected = p.copy();
        {
            platform::DrawContext g(p);
            drawSweepHorizontalLabels(g, 8, 3, 0.25, Qt::white, x, y, w, h);
            // The labels leave the given colour set on the context.
            QCOMPARE(g.color(), QColor(Qt::white));
        }
        {
            platform::DrawContext g(expected);
            g.setColor(Qt::white);
            for (const auto &[i, text] : table) {
                // Each expected tick runs from the band's top edge down to its middle, h / 2 = 20
                // pixels, and each label is centred on its tick with its baseline at the band's
                // bottom edge.
                g.drawLine(x + i, y, x + i, y + h / 2.0);
                g.drawString(text, x + i - g.stringWidth(text) / 2, y + h);
            }
        }
        COMPARE_PICTURES(p, expected);
        QList<int> ticks;
        // Scans the band's top row for white to recover the tick positions, which a checksum
        // mismatch alone would not show.
        for (int c = 0; c < p.width(); ++c)
            if (p.pixel(c, y) == qRgb(255, 255, 255))
                ticks << c - x;
        QCOMPARE(ticks, QList<int>({-1, 186, 372, 529, 666, 786, 893, 990}));

        // The scale runs 20 positions past the band: 5 to 2 over 600 also
        // labels 613.
        QImage q = platform::newPicture(800, 300);
        platform::DrawContext gq(q);
        drawSweepHorizontalLabels(gq, 5, 2, 0, Qt::white, 50, y, 600, h);
        // Column 612 stays black, so the tick at 613 is one column wide and is not smeared onto
        // its neighbour.
        QCOMPARE(q.pixel(50 + 613, y), qRgb(255, 255, 255));
        QCOMPARE(q.pixel(50 + 612, y), qRgb(0, 0, 0));
    }

    void sweepVerticalLabels()
    {
        const int x = 100, y = 50, w = 80, h = 500;
        const QList<QPair<int, QString>> table = {{0, "8.0"},   {93, "6.7"},  {186, "5.6"}, {265, "4.8"},
                                                  {333, "4.2"}, {393, "3.7"}, {447, "3.3"}, {495, "3.0"}};
        QImage p = platform::newPicture(400, 600);
        QImage expected = p.copy();
        {
            platform::DrawContext g(p);
            drawSweepVerticalLabels(g, 8, 3, 0, Qt::white, x, y, w, h);
        }
        {
            platform::DrawContext g(expected);
            g.setColor(Qt::white);
            for (const auto &[i, text] : table) {
                // Vertical ticks run from the band's middle, x + w / 2, to its right edge; labels
                // are centred on the band's left edge x.
                g.drawLine(x + w / 2.0, y + i, x + w, y + i);
                // baseline y + i + 5 x (600 / 1080) = y + i + 2.78, truncated
                g.drawString(text, x - g.stringWidth(text) / 2, y + i + 2);
            }
        }
        COMPARE_PICTURES(p, expected);
        QList<int> ticks;
        // Tick rows are read in column x + w, the right end of each tick.
        for (int r = 0; r < p.height(); ++r)
            if (p.pixel(x + w, r) == qRgb(255, 255, 255))
                ticks << r - y;
        QCOMPARE(ticks, QList<int>({0, 93, 186, 265, 333, 393, 447, 495}));
    }

    // ---------------------------------------------------------------- wedges

    void wedgeWorkedMarks_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("period1");
        QTest::addColumn<double>("period2");
        QTest::addColumn<double>("doubleTVL");
        QTest::addColumn<QList<int>>("periodAt");
        QTest::addColumn<QStringList>("periodText");
        QTest::addColumn<QList<int>>("tvlAt");
        QTest::addColumn<QStringList>("tvlText");
        // Sample indices where the period label changes on a wedge falling from 8 to 2 over 557
        // samples, with their texts in the next list.
        const QList<int> down = {124, 278, 371, 433, 477, 510, 536, 556};
        const QStringList downText = {"6.7", "5.0", "4.0", "3.3", "2.9", "2.5", "2.2", "2.0"};
        // The TV-line ticks of that wedge; their texts rise from 400 to 1000 in steps of 200.
        const QList<int> downTvl = {241, 408, 492, 542};
        QTest::newRow("8 to 2") << false << 8.0 << 2.0 << 1.0 << down << downText << downTvl
                                << QStringList{"400", "600", "800", "1000"};
        // Doubling doubleTVL doubles the printed TV-line numbers but keeps every tick position.
        QTest::newRow("8 to 2, doubled") << false << 8.0 << 2.0 << 2.0 << down << downText << downTvl
                                         << QStringList{"800", "1200", "1600", "2000"};
        // At 1.5 device pixels per unit the TV lines of 1620 device rows,
        // ticked every 400 as at 2.
        QTest::newRow("8 to 2, at 1.5") << false << 8.0 << 2.0 << 1.5 << down << downText << QList<int>{367, 492, 554}
                                        << QStringList{"800", "1200", "1600"};
        // The rising wedge's marks are the falling ones reflected: each index is 557 minus one of
        // the down indices, for example 557 - 556 = 1 and 557 - 124 = 433, with the texts in
        // reverse order.
        QTest::newRow("2 to 8") << false << 2.0 << 8.0 << 1.0 << QList<int>{1, 21, 47, 80, 124, 186, 279, 433}
                                << QStringList{"2.0", "2.2", "2.5", "2.9", "3.3", "4.0", "5.0", "6.7"}
                                << QList<int>{15, 65, 149, 316} << QStringList{"1000", "800", "600", "400"};
        QTest::newRow("vertical 8 to 2") << true << 8.0 << 2.0 << 1.0 << down << downText << downTvl
                                         << QStringList{"400", "600", "800", "1000"};
        QTest::newRow("vertical 2 to 8") << true << 2.0 << 8.0 << 1.0 << QList<int>{1, 21, 47, 80, 124, 186, 279, 433}
                                         << QStringList{"2.0", "2.2", "2.5", "2.9", "3.3", "4.0", "5.0", "6.7"}
                                         << QList<int>{15, 65, 149, 316} << QStringList{"1000", "800", "600", "400"};
    }
    void wedgeWorkedMarks()
    {
        QFETCH(bool, vertical);
        QFETCH(double, period1);
        QFETCH(double, period2);
        QFETCH(double, doubleTVL);
        QFETCH(QList<int>, periodAt);
        QFETCH(QStringList, periodText);
        QFETCH(QList<int>, tvlAt);
        QFETCH(QStringList, tvlText);
        // The table of ticks and labels that the straight wedge draws instead of looking for mark
        // changes itself.
        straight::WedgeMarks marks;
        for (int k = 0; k < periodAt.size(); ++k)
            marks.period.insert(periodAt[k], periodText[k]);
        for (int k = 0; k < tvlAt.size(); ++k)
            marks.tvl.insert(tvlAt[k], tvlText[k]);
        const QColor label = grayModColor(50);
        const int x = vertical ? 960 : 300, y = vertical ? 200 : 540;
        // A mid-grey ground of 165 instead of blue, so the bursts are compared against a grey
        // ground as the charts draw them.
        QImage fast = platform::newPicture(1920, 1080, QColor(165, 165, 165));
        QImage slow = fast.copy();
        {
            platform::DrawContext g(fast);
            (vertical ? WedgeFn(drawWedgeVertical) : WedgeFn(drawWedgeHorizontal))(g, period1, period2, -1, label,
                                                                                  doubleTVL, x, y, 557, 557);
            // The fast wedge leaves the label colour and a pen one unit tall set on the context.
            QCOMPARE(g.color(), label);
            QCOMPARE(g.penHeight(), 1.0);
        }
        {
            platform::DrawContext g(slow);
            if (vertical)
                straight::drawWedgeVertical(g, period1, period2, -1, label, doubleTVL, x, y, 557, 557, &marks);
            else
                straight::drawWedgeHorizontal(g, period1, period2, -1, label, doubleTVL, x, y, 557, 557, &marks);
        }
        COMPARE_PICTURES(fast, slow);
    }

    // Burst half lengths, read from the picture: the burst and its tips
    // cover 2 S + 3 pixels across the wedge.
    void wedgeBurstLengths_data()
    {
        QTest::addColumn<double>("doubleTVL");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("S");
        // Sample -5 is the horizontal wedge's first; the vertical wedge starts at 0, so the loop
        // below skips this row for it.
        QTest::newRow("-5") << 1.0 << -5 << 65;
        QTest::newRow("124") << 1.0 << 124 << 54;
        QTest::newRow("556") << 1.0 << 556 << 16;
        QTest::newRow("567") << 1.0 << 567 << 15;
        // Doubling doubleTVL doubles S at the first sample, from 65 to 130.
        QTest::newRow("-5 doubled") << 2.0 << -5 << 130;
        QTest::newRow("-5 at 1.5") << 1.5 << -5 << 98; // 24 cycles
        // A NaN doubleTVL gives the same S as 1.0.
        QTest::newRow("-5, no number") << qQNaN() << -5 << 65;
    }
    void wedgeBurstLengths()
    {
        QFETCH(double, doubleTVL);
        QFETCH(int, sample);
        QFETCH(int, S);
        for (const bool vertical : {false, true}) {
            if (vertical && (sample < 0 || sample > 557))
                continue; // the vertical wedge runs from sample 0 to n
            // Bursts and tips are grey; the ground is blue and the ticks,
            // which may cover a tip, red.
            QImage p = ground(1000, 1000);
            platform::DrawContext g(p);
            g.setTextSize(1);
            const QColor red(255, 0, 0);
            if (vertical)
                drawWedgeVertical(g, 8, 2, -1, red, doubleTVL, 500, 10, 0, 557);
            else
                drawWedgeHorizontal(g, 8, 2, -1, red, doubleTVL, 10, 500, 557, 0);
            // j is the offset across the wedge from its centre line; sample is the position along
            // it.
            auto pixel = [&](int j) { return vertical ? p.pixel(500 + j, 10 + sample) : p.pixel(10 + sample, 500 + j); };
            auto grey = [&](int j) { return qRed(pixel(j)) == qGreen(pixel(j)) && qGreen(pixel(j)) == qBlue(pixel(j)); };
            // The grey run must end exactly at S + 1 on each side: S itself is grey, S + 1 is grey
            // or covered by a red tick, and S + 2 is neither.
            QVERIFY(grey(S) && grey(-S));
            QVERIFY(grey(S + 1) || pixel(S + 1) == red.rgb());
            QVERIFY(grey(-S - 1) || pixel(-S - 1) == red.rgb());
            QVERIFY(!grey(S + 2) && !grey(-S - 2));
            QCOMPARE(qRed(pixel(0)), 0); // the burst's centre is the sine's minimum
        }
    }

    // The first sample's marks are compared with those of the index just
    // before it (-6 for the horizontal wedge, -1 for the vertical one): a
    // period mark boundary between the two puts a tick on the first sample.
    // Over 96 samples the period falls by about 0.02 per sample; the
    // boundary at 4.0 lies between -6 and -5 (3.89), between -3 and -2
    // (3.95), between -1 and 0 (3.99) or between 2 and 3 (4.05).
    void wedgeFirstSampleTick_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("period1");
        QTest::addColumn<int>("firstTick");
        QTest::newRow("horizontal, boundary before the first sample") << false << 3.89 << -5;
        QTest::newRow("horizontal, boundary later") << false << 3.95 << -2;
        QTest::newRow("vertical, boundary before the first sample") << true << 3.99 << 0;
        QTest::newRow("vertical, boundary later") << true << 4.05 << 3;
    }
    void wedgeFirstSampleTick()
    {
        QFETCH(bool, vertical);
        QFETCH(double, period1);
        QFETCH(int, firstTick);
        // Red ticks are told apart from the grey ground and the grey bursts by their exact colour.
        const QColor red(255, 0, 0);
        const int x = vertical ? 960 : 300, y = vertical ? 200 : 540;
        // 1920 wide: the labels stand 15 (25) pixels beyond the ticks.
        QImage p = platform::newPicture(1920, 1080, QColor(165, 165, 165));
        {
            platform::DrawContext g(p);
            g.setTextSize(8);
            (vertical ? WedgeFn(drawWedgeVertical) : WedgeFn(drawWedgeHorizontal))(g, period1, 2.0, -1, red, false,
                                                                                  x, y, 96, 96);
        }
        // Bursts are 16 or 17 pixels long each side; the period ticks run
        // from 1.05 to 1.25 times that beyond the centre line.
        const int first = vertical ? 0 : -5;
        // 1000 marks that no red pixel was found among the first eleven samples; the loop stops at
        // the first one found.
        int found = 1000;
        for (int i = first; i <= first + 10 && found == 1000; ++i) {
            // Offset 19 from the centre line falls inside the period-tick span, 1.05 x 16 = 16.8
            // to 1.25 x 17 = 21.25 pixels out.
            const QRgb c = vertical ? p.pixel(x - 19, y + i) : p.pixel(x + i, y + 19);
            if (c == red.rgb())
                found = i;
        }
        QCOMPARE(found, firstTick);
    }

    void wedgeCentreAndIgnoredExtent()
    {
        const QColor label = grayModColor(50);
        for (const double phase : {0.0, -1.0, pi}) {
            QImage a = platform::newPicture(800, 600, QColor(165, 165, 165));
            QImage b = a.copy();
            platform::DrawContext ga(a), gb(b);
            drawWedgeHorizontal(ga, 8, 2, phase, label, 1.0, 100, 300, 557, 100);
            // A cross extent of 9999 instead of 100 gives the same picture, so the horizontal
            // wedge depends only on w.
            drawWedgeHorizontal(gb, 8, 2, phase, label, 1.0, 100, 300, 557, 9999);
            COMPARE_PICTURES(a, b);
            // Offset 200 along the wedge reads level 0 for phases 0 and -1 and level 255 for pi.
            QCOMPARE(grayAt(a, 100 + 200, 300), phase == pi ? 255 : 0);
        }
        QImage a = platform::newPicture(800, 800), b = a.copy();
        platform::DrawContext ga(a), gb(b);
        drawWedgeVertical(ga, 2, 8, -1, label, 2.0, 400, 100, 10, 557);
        // Likewise the vertical wedge ignores w, whether 10 or 500.
        drawWedgeVertical(gb, 2, 8, -1, label, 2.0, 400, 100, 500, 557);
        COMPARE_PICTURES(a, b);
    }

    void wedgeFastMatchesStraight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("period1");
        QTest::addColumn<double>("period2");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("doubleTVL");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("length");
        const QSize hd(1920, 1080), uhd(3840, 2160), odd(641, 479);
        QTest::newRow("chart 1920") << hd << false << 0 << 8.0 << 2.0 << -1.0 << 1.0 << QPoint(100, 200) << 557;
        // At 3840 the wedge is 1114 long, twice 557, with doubleTVL 2.
        QTest::newRow("chart 3840") << uhd << false << 0 << 2.0 << 8.0 << -1.0 << 2.0 << QPoint(200, 400) << 1114;
        QTest::newRow("vertical 1920") << hd << true << 0 << 8.0 << 2.0 << -1.0 << 1.0 << QPoint(1700, 100) << 557;
        QTest::newRow("vertical 3840") << uhd << true << 0 << 2.0 << 8.0 << 0.5 << 2.0 << QPoint(3400, 200) << 1114;
        QTest::newRow("Cb tips") << hd << false << 1 << 6.0 << 3.0 << -1.0 << 1.0 << QPoint(300, 500) << 400;
        QTest::newRow("Cr tips vertical") << hd << true << 2 << 6.0 << 3.0 << 2.0 << 1.0 << QPoint(300, 300) << 400;
        // 743 is 557 x 2560 / 1920 = 742.7 rounded, the chart length scaled to a 2560-wide
        // picture.
        QTest::newRow("chart 2560 at 1.5") << QSize(2560, 1440) << false << 0 << 8.0 << 2.0 << -1.0 << 1.5
                                           << QPoint(150, 300) << 743;
        // 975 is 557 x 1.75 = 974.75 rounded.
        QTest::newRow("vertical at 1.75") << uhd << true << 0 << 2.0 << 8.0 << -1.0 << 1.75 << QPoint(3400, 200)
                                          << 975;
        // The origin lies 50 columns left of the picture, and at 740 the wedge also runs past the
        // right edge of a 641-wide picture.
        QTest::newRow("clipped edges") << odd << false << 0 << 8.0 << 2.0 << -1.0 << 2.0 << QPoint(-50, 20) << 740;
        QTest::newRow("clipped vertical") << odd << true << 0 << 8.0 << 2.0 << -1.0 << 1.0 << QPoint(630, 300)
                                          << 300;
    }
    void wedgeFastMatchesStraight()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, vertical);
        QFETCH(int, mode);
        QFETCH(double, period1);
        QFETCH(double, period2);
        QFETCH(double, phase);
        QFETCH(double, doubleTVL);
        QFETCH(QPoint, origin);
        QFETCH(int, length);
        ModeGuard guard(mode);
        QImage fast = platform::newPicture(picture.width(), picture.height(), QColor(165, 165, 165));
        QImage slow = fast.copy();
        const QColor label = grayModColor(50);
        {
            platform::DrawContext g(fast);
            (vertical ? WedgeFn(drawWedgeVertical) : WedgeFn(drawWedgeHorizontal))(
                g, period1, period2, phase, label, doubleTVL, origin.x(), origin.y(), length, length);
        }
        {
            // The straight wedges take an extra marks argument, so lambdas without captures wrap
            // them to fit WedgeFn; with no marks they find the mark changes themselves.
            platform::DrawContext g(slow);
            (vertical ? WedgeFn([](platform::DrawContext &p, double a, double b, double c, const QColor &d, double e,
                                   int f, int h, int i, int j) { straight::drawWedgeVertical(p, a, b, c, d, e, f, h, i, j); })
                      : WedgeFn([](platform::DrawContext &p, double a, double b, double c, const QColor &d, double e,
                                   int f, int h, int i, int j) { straight::drawWedgeHorizontal(p, a, b, c, d, e, f, h, i, j); }))(
                g, period1, period2, phase, label, doubleTVL, origin.x(), origin.y(), length, length);
        }
        COMPARE_PICTURES(fast, slow);
    }

    void wedgeThroughTransform()
    {
        const QColor label = grayModColor(50);
        QImage expected = platform::newPicture(900, 700, QColor(165, 165, 165));
        {
            platform::DrawContext g(expected);
            straight::drawWedgeHorizontal(g, 8, 2, -1, label, 1.0, 120, 300, 557, 0);
            straight::drawWedgeVertical(g, 2, 8, -1, label, 1.0, 800, 50, 0, 557);
        }
        QImage p = platform::newPicture(900, 700, QColor(165, 165, 165));
        {
            QPainter painter(&p);
            // The painter shifts by (20, 10), so the fast calls at (100, 290) and (780, 40) must
            // land on the straight ones at (120, 300) and (800, 50).
            painter.translate(20, 10);
            platform::DrawContext g(painter, 900, 700);
            drawWedgeHorizontal(g, 8, 2, -1, label, 1.0, 100, 290, 557, 0);
            drawWedgeVertical(g, 2, 8, -1, label, 1.0, 780, 40, 0, 557);
        }
        COMPARE_PICTURES(p, expected);
    }

    void wedgeDegenerate()
    {
        QImage p = platform::newPicture(200, 200);
        const QImage before = p;
        platform::DrawContext g(p);
        drawWedgeHorizontal(g, 8, 2, -1, Qt::white, 1.0, 10, 100, 1, 0); // one sample: no slope
        // A period2 of 0 draws nothing either.
        drawWedgeVertical(g, 8, 0, -1, Qt::white, 1.0, 100, 10, 0, 100);
        COMPARE_PICTURES(p, before);
        QImage empty;
        // A null picture must not crash; nothing is compared afterwards.
        platform::DrawContext ge(empty);
        drawWedgeHorizontal(ge, 8, 2, -1, Qt::white, 1.0, 10, 100, 100, 0);
    }

    void mainScreenHeightSeam()
    {
        setMainScreenHeightSource([] { return 2160; });
        QCOMPARE(mainScreenHeight(), 2160);
        setMainScreenHeightSource({});
        QVERIFY(mainScreenHeight() > 0);
        // Restores the 1080 that initTestCase set, for the tests that follow.
        setMainScreenHeightSource([] { return 1080; });
    }

    // ---------------------------------------------------------------- pulses

    void pulseLevels_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("peak");
        QTest::addColumn<double>("halfWidth");
        QTest::addColumn<QList<int>>("levels");
        // The expected levels fit base + (peak - base) x cos²(pi k / (2 halfWidth)); for "dark 3"
        // at k = 1 that is 165 - 165 x 0.75 = 41.25, which becomes 41, and at k = 2 it is 165 -
        // 41.25 = 123.75, which becomes 124.
        QTest::newRow("dark 3") << 165 << 0 << 3.0 << QList<int>{165, 124, 41, 0, 41, 124, 165};
        QTest::newRow("bright 2") << 165 << 255 << 2.0 << QList<int>{165, 210, 255, 210, 165};
        // Here 82.5 comes out as 82 on both sides of the peak, so the halfway case is settled the
        // same way to the left and to the right.
        QTest::newRow("dark 2, both sides alike") << 165 << 0 << 2.0 << QList<int>{165, 82, 0, 82, 165};
        // With half width 2.5, k = 2 gives 255 x cos²(72°) = 24.4, which becomes 24, and k = 1
        // gives 255 x cos²(36°) = 166.9, which becomes 167.
        QTest::newRow("2.5") << 0 << 255 << 2.5 << QList<int>{24, 167, 255, 167, 24};
        // Half width 0 still draws the peak line alone, while a negative half width draws nothing.
        QTest::newRow("zero width: the peak") << 165 << 0 << 0.0 << QList<int>{0};
        QTest::newRow("negative: nothing") << 165 << 0 << -2.0 << QList<int>{};
    }
    void pulseLevels()
    {
        QFETCH(int, base);
        QFETCH(int, peak);
        QFETCH(double, halfWidth);
        QFETCH(QList<int>, levels);
        // half is the number of levels on each side of the centre, for example 3 for seven levels.
        const int half = int(levels.size()) / 2;
        for (const bool vertical : {false, true}) {
            QImage p = ground(40, 40);
            platform::DrawContext g(p);
            // A 5 by 5 pen is set first; the pulse must leave it at 1.
            g.setPenSize(5, 5);
            if (vertical)
                drawVpulse(g, base, peak, halfWidth, 10, 20, 10);
            else
                drawHPulse(g, base, peak, halfWidth, 20, 10, 10);
            QCOMPARE(g.penWidth(), 1.0);
            // Walks one position past the pulse on each side across it, and one past its end along
            // it, to check that nothing else was written.
            for (int k = -half - 1; k <= half + 1; ++k) {
                for (int along = 10; along <= 21; ++along) {
                    const int px = vertical ? along : 20 + k;
                    const int py = vertical ? 20 + k : along;
                    if (!levels.isEmpty() && std::abs(k) <= half && along <= 20) // h = 10 covers 11 rows
                        QCOMPARE(grayAt(p, px, py), levels[k + half]);
                    else
                        QVERIFY(!written(p, px, py));
                }
            }
            // The context keeps the grey of the last level in the table.
            if (!levels.isEmpty())
                QCOMPARE(g.color(), QColor(levels.last(), levels.last(), levels.last()));
        }
    }

    void pulseSinglePixelLines()
    {
        QImage p = ground(20, 20);
        platform::DrawContext g(p);
        // h = 0 draws each pulse line as a single pixel in row 5; columns 8 to 12 hold the five
        // levels of half width 2 around x = 10.
        drawHPulse(g, 165, 0, 2, 10, 5, 0);
        for (int c = 8; c <= 12; ++c) {
            QVERIFY(written(p, c, 5));
            QVERIFY(!written(p, c, 6));
            QVERIFY(!written(p, c, 4));
        }
    }

    // ------------------------------------------------- every-other-line blocks

    void alternateLines()
    {
        QImage p = ground(30, 30);
        platform::DrawContext g(p);
        // A one-row block 10 wide is a single white row at y = 3, from x = 2 to 11.
        drawEOLhorizontal(g, 2, 3, 10, 1);
        for (int c = 2; c < 12; ++c)
            QCOMPARE(grayAt(p, c, 3), 255);
        QVERIFY(!written(p, 12, 3));
        QVERIFY(!written(p, 2, 4));
        QCOMPARE(g.color(), QColor(0, 0, 0)); // the colour of a second row
        // Height 0 draws nothing.
        drawEOLhorizontal(g, 2, 10, 10, 0);
        QVERIFY(!written(p, 2, 10));
        // A 4-wide vertical block alternates white and black columns, starting white at x = 20,
        // over rows 10 to 15.
        drawEOLVertical(g, 20, 10, 4, 6);
        for (int r = 10; r < 16; ++r) {
            QCOMPARE(grayAt(p, 20, r), 255);
            QCOMPARE(grayAt(p, 21, r), 0);
            QCOMPARE(grayAt(p, 22, r), 255);
            QCOMPARE(grayAt(p, 23, r), 0);
            QVERIFY(!written(p, 24, r));
        }
        QVERIFY(!written(p, 20, 16));
        QCOMPARE(g.color(), QColor(255, 255, 255));
        QCOMPARE(g.penWidth(), 1.0);
        QCOMPARE(g.penHeight(), 1.0);
        drawEOLVertical(g, 25, 20, 0, 5); // an empty block draws nothing
        QVERIFY(!written(p, 24, 20));
        QVERIFY(!written(p, 25, 20));
    }

    void alternateLinesFastMatchesStraight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("block");
        QTest::newRow("full 1920") << QSize(1920, 1080) << 0 << QRect(0, 0, 1920, 1080);
        QTest::newRow("full 3840") << QSize(3840, 2160) << 0 << QRect(0, 0, 3840, 2160);
        QTest::newRow("odd block") << QSize(641, 479) << 0 << QRect(13, 7, 301, 77);
        QTest::newRow("clipped") << QSize(641, 479) << 0 << QRect(-33, -21, 101, 600);
        QTest::newRow("Cb") << QSize(641, 479) << 1 << QRect(600, 400, 100, 100);
        QTest::newRow("Cr") << QSize(641, 479) << 2 << QRect(100, 100, 33, 33);
    }
    void alternateLinesFastMatchesStraight()
    {
        QFETCH(QSize, picture);
        QFETCH(int, mode);
        QFETCH(QRect, block);
        ModeGuard guard(mode);
        // Each block is drawn once by rows and once by columns.
        for (const bool columns : {false, true}) {
            QImage fast = ground(picture.width(), picture.height()), slow = fast.copy();
            QColor fastColour, slowColour;
            {
                platform::DrawContext g(fast);
                (columns ? drawEOLVertical : drawEOLhorizontal)(g, block.x(), block.y(), block.width(), block.height());
                fastColour = g.color();
            }
            {
                platform::DrawContext g(slow);
                (columns ? straight::drawEOLVertical : straight::drawEOLhorizontal)(g, block.x(), block.y(),
                                                                                     block.width(), block.height());
                slowColour = g.color();
            }
            COMPARE_PICTURES(fast, slow);
            // The colour left on the context must match as well, as with the sweeps.
            QCOMPARE(fastColour, slowColour);
        }
    }

    // --------------------------------------------------------------- fractals

    void fractalStraightBranch()
    {
        // The counter is reset before the source is installed, so halfDraws counts only this
        // trace.
        halfDraws = 0;
        RandomGuard source(half);
        // With every random number at 0.5, angle 1.5 pi points straight up in picture coordinates,
        // where y falls: two segments of 50 each, from row 500 to 450 and on to 400.
        const auto t = fractal::traceFractalTree(1, 100, 1.5 * pi, 500, 500, false);
        QCOMPARE(halfDraws, 9); // three calls, three numbers each
        // Calls double at each level: depth d makes 2^(d+1) - 1 calls, and only the calls above
        // depth 0 add two segments each; the leaves only set the pen, as penSet and lastPen show.
        QCOMPARE(t.calls, 3LL);
        QCOMPARE(t.segments.size(), size_t(2));
        const auto &a = t.segments[0], &b = t.segments[1];
        QCOMPARE(QPointF(a.x1, a.y1), QPointF(500, 500));
        QCOMPARE(QPointF(a.x2, a.y2), QPointF(500, 450));
        QCOMPARE(QPointF(b.x1, b.y1), QPointF(500, 450));
        QCOMPARE(QPointF(b.x2, b.y2), QPointF(500, 400));
        // Pens in these traces fit 0.4 + 0.1 x depth, or 0.2 + 0.1 x depth with hiDPI: 0.5 at
        // depth 1, 0.4 at the leaves, 1.6 at depth 12.
        QCOMPARE(a.pen, 0.5);
        QVERIFY(t.penSet);
        QCOMPARE(t.lastPen, 0.4);

        // The same through a context: the branch is column 500, rows 400 to
        // 500, and the pen is left at the tips' 0.4.
        QImage p = platform::newPicture(1000, 1000);
        platform::DrawContext g(p);
        g.setColor(Qt::white);
        // The tree takes no random source here; it draws from the one RandomGuard installed.
        drawFractalTree(g, 1, 100, 1.5 * pi, 500, 500, false);
        QCOMPARE(g.penWidth(), 0.4);
        QCOMPARE(g.penHeight(), 0.4);
        for (int r = 400; r <= 500; ++r)
            QCOMPARE(p.pixel(500, r), qRgb(255, 255, 255));
        // Row 398 above the branch and column 499 beside it stay black, so the 0.4 pen covers only
        // column 500.
        QCOMPARE(p.pixel(500, 398), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(499, 450), qRgb(0, 0, 0));
        // Depth 0 with hiDPI draws nothing but sets the leaf pen, 0.2.
        drawFractalTree(g, 0, 100, 1.5 * pi, 500, 500, true);
        QCOMPARE(g.penWidth(), 0.2);
    }

    void fractalChildLengths()
    {
        RandomGuard source(half);
        // A branch's length, measured from the start of its first segment to the end of its
        // second.
        auto lengthOf = [](const fractal::Segment &a, const fractal::Segment &b) {
            return std::hypot(b.x2 - a.x1, b.y2 - a.y1);
        };
        // Depth 2: the trunk's two segments, then each child's two.
        const auto even = fractal::traceFractalTree(2, 100, 0, 0, 0, false);
        QCOMPARE(even.segments.size(), size_t(6));
        // With 0.5 from the source, each child of the 100-long trunk is 86 long.
        QCOMPARE(qRound(lengthOf(even.segments[2], even.segments[3]) * 1000), 86000);
        QCOMPARE(qRound(lengthOf(even.segments[4], even.segments[5]) * 1000), 86000);
        QCOMPARE(even.segments[0].pen, 0.6);
        QCOMPARE(even.segments[2].pen, 0.5);
        // The first child turns towards smaller angles.
        QVERIFY(even.segments[3].y2 < even.segments[1].y2);
        // The bushy tree, with hiDPI and a 1920 by 1080 area, makes children of unequal lengths,
        // 81 and 97, from the same 0.5.
        const auto bushy = fractal::traceFractalBushyTree(2, 100, 0, 500, 500, true, 1920, 1080);
        QCOMPARE(qRound(lengthOf(bushy.segments[2], bushy.segments[3]) * 1000), 81000);
        QCOMPARE(qRound(lengthOf(bushy.segments[4], bushy.segments[5]) * 1000), 97000);
        QCOMPARE(bushy.segments[0].pen, 0.4);

        // Pens of a depth-12 tree: 1.6 at the trunk, 0.5 at the outermost
        // branches (1.4 and 0.3 with hiDPI).
        const auto deep = fractal::traceFractalTree(12, 50, 1.5 * pi, 960, 1000, false);
        // 2^12 - 1 = 4095 calls above depth 0, two segments each, and 2^13 - 1 = 8191 calls in
        // all.
        QCOMPARE(deep.segments.size(), size_t(2 * 4095));
        QCOMPARE(deep.calls, 8191LL);
        QCOMPARE(deep.segments.front().pen, 1.6);
        QCOMPARE(deep.segments.back().pen, 0.5);
        const auto deepHi = fractal::traceFractalTree(12, 50, 1.5 * pi, 960, 1000, true);
        QCOMPARE(deepHi.segments.front().pen, 1.4);
        QCOMPARE(deepHi.segments.back().pen, 0.3);
    }

    void fractalBushyCull()
    {
        halfDraws = 0;
        RandomGuard source(half);
        QImage p = platform::newPicture(400, 300);
        platform::DrawContext g(p);
        g.setColor(Qt::white);
        g.setPenSize(7, 7);
        drawFractalBushyTree(g, 3, 200, pi, 100, 100, false); // ends at x = -100
        // The trunk takes its three numbers and is then dropped: it has no children, makes no pen
        // change and writes no pixels.
        QCOMPARE(halfDraws, 3);
        QCOMPARE(g.penWidth(), 7.0); // dropped before the pen step
        QCOMPARE(checksum(p), checksum(platform::newPicture(400, 300)));
        // A 140-long trunk ends at x = -40, within the bushy tree's margin around the 400 by 300
        // area, so it is kept and sets the leaf pen.
        const auto kept = fractal::traceFractalBushyTree(0, 140, pi, 100, 100, false, 400, 300); // x = -40
        QVERIFY(kept.penSet);
        QCOMPARE(kept.lastPen, 0.4);
        const auto drawn = fractal::traceFractalBushyTree(1, 140, pi, 100, 100, false, 400, 300);
        QCOMPARE(drawn.segments.size(), size_t(2));
        // At depth 1 the kept branch draws both of its segments, the second ending at x = -40.
        QCOMPARE(drawn.segments[1].x2, -40.0);
        // The even tree has no margin: everything is drawn.
        const auto even = fractal::traceFractalTree(3, 200, pi, 100, 100, false);
        // Depth 3 gives 2 x (2^3 - 1) = 14 segments even though the trunk ends at x = -100, off
        // the picture.
        QCOMPARE(even.segments.size(), size_t(14));
    }

    void fractalFastMatchesStraight_data()
    {
        QTest::addColumn<bool>("bushy");
        QTest::addColumn<bool>("hiDPI");
        QTest::addColumn<bool>("antialias");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("tree") << false << false << false << QSize(1920, 1080);
        QTest::newRow("tree hiDPI") << false << true << false << QSize(3840, 2160);
        QTest::newRow("tree antialiased") << false << false << true << QSize(1920, 1080);
        QTest::newRow("bushy") << true << false << false << QSize(1920, 1080);
        QTest::newRow("bushy hiDPI antialiased") << true << true << true << QSize(3840, 2160);
        QTest::newRow("bushy small") << true << false << false << QSize(641, 479);
    }
    void fractalFastMatchesStraight()
    {
        QFETCH(bool, bushy);
        QFETCH(bool, hiDPI);
        QFETCH(bool, antialias);
        QFETCH(QSize, picture);
        // Positions and lengths scale with the picture width against 1920.
        const double scale = picture.width() / 1920.0;
        QImage fast = platform::newPicture(picture.width(), picture.height());
        QImage slow = fast.copy();
        double fastPen = 0, slowPen = 0;
        for (const bool isFast : {true, false}) {
            QImage &p = isFast ? fast : slow;
            platform::DrawContext g(p);
            g.setColor(QColor(255, 191, 0));
            g.setAntialias(antialias);
            // Both renders reseed the platform generator identically, so the fast trees and the
            // straight ones fed platform::randomUniform take the same numbers.
            platform::setRandomSeed(20240601);
            for (int k = 0; k < 3; ++k) {
                // Three trees 500 apart at 1920 wide, leaning by -0.1, 0 and +0.1 radians from
                // straight up.
                const double x = (400 + 500 * k) * scale, y = 1000 * scale, len = 90 * scale;
                const double angle = 1.5 * pi + 0.1 * (k - 1);
                if (isFast)
                    (bushy ? drawFractalBushyTree : drawFractalTree)(g, 11, len, angle, x, y, hiDPI);
                else
                    (bushy ? straight::drawFractalBushyTree : straight::drawFractalTree)(
                        g, 11, len, angle, x, y, hiDPI, platform::randomUniform);
            }
            (isFast ? fastPen : slowPen) = g.penWidth();
        }
        COMPARE_PICTURES(fast, slow);
        // The pen left by the last leaf must match as well.
        QCOMPARE(fastPen, slowPen);
        // Guards against both sides drawing nothing, which would also compare equal.
        QVERIFY(checksum(fast) != checksum(platform::newPicture(picture.width(), picture.height())));
    }

    // The pattern's first render on a HiDPI screen: a picture of device
    // pixels at scale 2, depth 13, so that most pens are wider than a device
    // pixel and are drawn one pen at a time after the thin ones. Also a
    // picture at scale 1 with a pen group crossing the one-pixel width.
    void fractalFastMatchesStraightScaled_data()
    {
        QTest::addColumn<bool>("bushy");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("tree, scale 2") << false << 2.0 << QColor(0, 140, 255);
        QTest::newRow("bushy, scale 2") << true << 2.0 << QColor(0, 0, 0);
        QTest::newRow("tree, scale 1.5") << false << 1.5 << QColor(255, 255, 255);
        // A colour that a thin pen blended over itself does not keep (229 at
        // the strength of a pen of 0.6 device pixels comes back as 228).
        QTest::newRow("bushy, scale 1.5, green") << true << 1.5 << QColor(53, 229, 46);
    }
    void fractalFastMatchesStraightScaled()
    {
        QFETCH(bool, bushy);
        QFETCH(double, dpr);
        QFETCH(QColor, colour);
        // The picture holds device pixels; the trees are placed in the 1280 by 720 units that the
        // device pixel ratio maps onto it.
        const int w = static_cast<int>(1280 * dpr), h = static_cast<int>(720 * dpr);
        QImage fast = platform::newPicture(w, h, Qt::darkGray);
        fast.setDevicePixelRatio(dpr);
        QImage slow = fast.copy();
        for (const bool isFast : {true, false}) {
            QImage &p = isFast ? fast : slow;
            platform::DrawContext g(p);
            g.setColor(colour);
            // The same seed before each side's three trees.
            platform::setRandomSeed(4242);
            for (int k = 0; k < 3; ++k) {
                const double x = 250 + 400 * k, y = 700, len = 40;
                if (isFast)
                    (bushy ? drawFractalBushyTree : drawFractalTree)(g, 13, len, 1.5 * pi, x, y, true);
                else
                    (bushy ? straight::drawFractalBushyTree : straight::drawFractalTree)(
                        g, 13, len, 1.5 * pi, x, y, true, platform::randomUniform);
            }
        }
        COMPARE_PICTURES(fast, slow);
    }

    // Trees drawn as one forest (traced on a worker thread, painted in four
    // bands on threads, or on one thread) against the same calls drawn one
    // by one in the drawing order. The trees stand across the band edges and
    // reach past the picture's edges.
    void fractalForestMatchesStraight_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("bushy");
        QTest::addColumn<bool>("banded");
        QTest::addColumn<QColor>("colour");
        const QColor amber(255, 191, 0), black(0, 0, 0), white(255, 255, 255);
        QTest::newRow("1920x1080 @1") << QSize(1920, 1080) << 1.0 << false << true << amber;
        QTest::newRow("1920x1080 @1 bushy") << QSize(1920, 1080) << 1.0 << true << true << black;
        QTest::newRow("3840x2160 @1") << QSize(3840, 2160) << 1.0 << false << true << white;
        QTest::newRow("3840x2160 @2") << QSize(3840, 2160) << 2.0 << false << true << amber;
        QTest::newRow("3840x2160 @2 bushy") << QSize(3840, 2160) << 2.0 << true << true << white;
        QTest::newRow("2880x1620 @1.5") << QSize(2880, 1620) << 1.5 << false << true << white;
        QTest::newRow("2880x1620 @1.5 bushy") << QSize(2880, 1620) << 1.5 << true << true << amber;
        QTest::newRow("2560x1440 @2 bushy") << QSize(2560, 1440) << 2.0 << true << true << black;
        QTest::newRow("1367x769 @1") << QSize(1367, 769) << 1.0 << true << true << amber;
        QTest::newRow("641x200 @1, three bands") << QSize(641, 200) << 1.0 << false << true << white;
        QTest::newRow("1366x768 @1.5") << QSize(1366, 768) << 1.5 << false << true << white;
        QTest::newRow("640x480 one thread") << QSize(640, 480) << 1.0 << false << false << amber;
        QTest::newRow("3840x2160 @2 bushy, one thread") << QSize(3840, 2160) << 2.0 << true << false << white;
    }
    void fractalForestMatchesStraight()
    {
        QFETCH(QSize, picture);
        QFETCH(double, dpr);
        QFETCH(bool, bushy);
        QFETCH(bool, banded);
        QFETCH(QColor, colour);
        // A local colour that hides the ground() helper within this slot.
        const QColor ground(40, 40, 40);
        QImage forest = platform::newPicture(picture.width(), picture.height(), ground);
        // Four bands for the banded rows and one for a single thread; the count is set back to 0
        // after the forest is drawn.
        fractal::setForestBands(banded ? 4 : 1);
        QImage slow = platform::newPicture(picture.width(), picture.height(), ground);
        forest.setDevicePixelRatio(dpr);
        slow.setDevicePixelRatio(dpr);
        // W and H give the picture in units, and s scales placements from a 1920-unit width.
        const double W = picture.width() / dpr, H = picture.height() / dpr, s = W / 1920;
        const bool hiDPI = dpr > 1;
        // Depth 13 with hiDPI, as in the scaled test, and 12 otherwise.
        const double depth = hiDPI ? 13 : 12;
        std::vector<fractal::TreeCall> calls;
        for (int k = 0; k < 6; ++k) {
            const double x = W * (0.1 + 0.16 * k), y = H * (k % 2 ? 0.3 : 0.75);
            // Six trees spread across the width, alternating between 0.3 and 0.75 of the height,
            // with trunk angles stepping by 0.3 pi from 0.4 pi.
            calls.push_back({bushy, depth, (bushy ? 80 : 57) * s, (0.4 + 0.3 * k) * pi, x, y, hiDPI});
        }
        calls.push_back({bushy, depth, 120 * s, 1.5 * pi, 5 * s, H - 5 * s, hiDPI}); // over the corner
        double forestPen = 0, slowPen = 0;
        // The same seed before the forest and before the straight calls, so both consume one
        // stream in the same order.
        platform::setRandomSeed(77);
        {
            platform::DrawContext g(forest);
            g.setColor(colour);
            // The forest is built from the calls against the context and then drawn into it.
            fractal::Forest trees(g, calls);
            trees.draw(g);
            forestPen = g.penWidth();
        }
        // The band count goes back to 0 for the straight render and for the tests that follow.
        fractal::setForestBands(0);
        platform::setRandomSeed(77);
        {
            platform::DrawContext g(slow);
            g.setColor(colour);
            for (const auto &c : calls)
                (c.bushy ? straight::drawFractalBushyTree : straight::drawFractalTree)(
                    g, c.depth, c.length, c.angle, c.x, c.y, c.hiDPI, platform::randomUniform);
            slowPen = g.penWidth();
        }
        COMPARE_PICTURES(forest, slow);
        QCOMPARE(forestPen, slowPen);
        // The random numbers were all taken, in order.
        const double next = platform::randomUniform();
        platform::setRandomSeed(77);
        {
            // A scratch picture with the same size and ratio, so the forest takes the same path;
            // its pixels are not checked.
            QImage scratch = platform::newPicture(picture.width(), picture.height());
            scratch.setDevicePixelRatio(dpr);
            platform::DrawContext g(scratch);
            fractal::Forest trees(g, calls);
            trees.draw(g);
        }
        QCOMPARE(platform::randomUniform(), next);
    }

    // Forests of random calls against the same calls drawn one by one:
    // random picture sizes and scales, band counts, depths (mixed in one
    // forest, with and without the HiDPI detail, so that one pen comes from
    // two depths), lengths down to 0 (every segment a point), positions off
    // the picture, colours, and antialiasing now and then (which the forest
    // paints on one thread). The parameters come from a fixed seed.
    void fractalForestMatchesStraightRandomly()
    {
        // A fixed mt19937 seed makes the sixty rounds the same on every run.
        std::mt19937 pick(20261212);
        const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(pick); };
        const auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
        // 1.0 appears twice, so unscaled pictures come up more often.
        const double scales[] = {1.0, 1.0, 1.25, 1.5, 2.0, 3.0};
        for (int round = 0; round < 60; ++round) {
            const QSize picture(integer(130, 900), integer(130, 700));
            const double dpr = scales[integer(0, 5)];
            const int bands = integer(2, 9);
            // Antialiasing in about one round out of ten.
            const bool antialias = integer(0, 9) == 0;
            const QColor colour(integer(0, 255), integer(0, 255), integer(0, 255));
            const QColor ground(integer(0, 255), integer(0, 255), integer(0, 255));
            const double W = picture.width() / dpr, H = picture.height() / dpr;
            std::vector<fractal::TreeCall> calls;
            for (int k = integer(1, 5); k > 0; --k) {
                const int kind = integer(0, 9);
                // Kind 0 gives length 0, kind 1 a length under 2, and the other kinds a length
                // from 5 up to a fifth of W + H.
                const double length = kind == 0 ? 0 : kind == 1 ? uniform(0, 2) : uniform(5, 0.2 * (W + H));
                // Some trunks along an axis, so that whole branches are axis-aligned.
                const double angle = integer(0, 4) == 0 ? integer(0, 3) * 0.5 * pi : uniform(0, 2 * pi);
                // Fields in TreeCall order: bushy, depth 0 to 10, length, angle, x and y up to a
                // fifth of the picture beyond each edge, then hiDPI. Braced initialisation
                // evaluates its elements left to right, so the generator is read in a fixed order
                // here.
                calls.push_back({integer(0, 1) == 1, double(integer(0, 10)), length, angle, uniform(-0.2 * W, 1.2 * W),
                                 uniform(-0.2 * H, 1.2 * H), integer(0, 1) == 1});
            }
            // Each round gets its own platform seed, used for both renders.
            const std::uint64_t seed = 1000 + round;
            const auto picture0 = [&] {
                QImage p = platform::newPicture(picture.width(), picture.height(), ground);
                p.setDevicePixelRatio(dpr);
                return p;
            };
            QImage forest = picture0(), slow = picture0();
            double forestPen = 0, slowPen = 0;
            fractal::setForestBands(bands);
            if (round % 7 == 3)
                fractal::releaseKeptMemory(); // the next forest starts with no kept room
            platform::setRandomSeed(seed);
            {
                platform::DrawContext g(forest);
                g.setColor(colour);
                g.setAntialias(antialias);
                fractal::Forest trees(g, calls);
                trees.draw(g);
                forestPen = g.penWidth();
            }
            fractal::setForestBands(0);
            platform::setRandomSeed(seed);
            {
                platform::DrawContext g(slow);
                g.setColor(colour);
                g.setAntialias(antialias);
                for (const auto &c : calls)
                    (c.bushy ? straight::drawFractalBushyTree : straight::drawFractalTree)(
                        g, c.depth, c.length, c.angle, c.x, c.y, c.hiDPI, platform::randomUniform);
                slowPen = g.penWidth();
            }
            // A label for the round, printed before the compare so that a failing round can be
            // rebuilt from its parameters.
            const QByteArray what = QStringLiteral("round %1: %2x%3 @%4, %5 bands%6")
                                        .arg(round)
                                        .arg(picture.width())
                                        .arg(picture.height())
                                        .arg(dpr)
                                        .arg(bands)
                                        .arg(antialias ? QStringLiteral(", antialiased") : QString())
                                        .toUtf8();
            // Warns only on a mismatch, because COMPARE_PICTURES then fails and leaves the slot.
            if (checksum(forest) != checksum(slow))
                qWarning("%s", what.constData());
            COMPARE_PICTURES(forest, slow);
            QCOMPARE(forestPen, slowPen);
        }
    }

    // Direct pixel writes and the painter's drawing land in the same picture
    // when a copy of it was taken while the context draws; the copy keeps
    // neither.
    void sharedPicture()
    {
        QImage p = ground(400, 300);
        platform::DrawContext g(p);
        // copy shares p's pixels until one of the two images is written.
        const QImage copy = p;
        drawPlate(g, 3, 6, -1, 1.0, 100, 100, 60); // growing period: black centre
        drawSweepHorizontal(g, 8, 3, -1, 1, 200, 10, 150, 20);
        // The false passed as doubleTVL converts to 0.
        drawWedgeHorizontal(g, 8, 2, -1, Qt::white, false, 200, 150, 150, 0);
        drawEOLVertical(g, 10, 250, 50, 20);
        g.setColor(Qt::red);
        // A painter fill after the direct writes must land in p too.
        g.fillRect(390, 290, 5, 5);
        QCOMPARE(p.pixel(100, 100), qRgb(0, 0, 0));
        QVERIFY(grayAt(p, 210, 15) >= 0);
        QVERIFY(grayAt(p, 250, 150) >= 0);
        QCOMPARE(p.pixel(10, 250), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(391, 291), qRgb(255, 0, 0));
        // The copy still shows only the ground.
        QCOMPARE(checksum(copy), checksum(ground(400, 300)));
    }

    // ---------------------------------------------------------- empty surfaces

    void emptyContexts()
    {
        QImage empty;
        // A context over a null picture reports width 0.
        platform::DrawContext c(empty);
        QCOMPARE(c.width(), 0);
        drawPlate(c, 5, 2.5, -1, 1, 10, 10, 100);
        drawHorizontalPlate(c, 5, 2.5, -1, 1, 10, 10, 100);
        drawPlate(empty, 5, 2.5, -1, 1, 10, 10, 100);
        drawSweepHorizontal(c, 8, 3, -1, 1, 0, 0, 100, 10);
        drawSweepVertical(c, 8, 3, -1, 1, 0, 0, 10, 100);
        drawSweepHorizontalLabels(c, 8, 3, 0, Qt::white, 0, 0, 100, 10);
        drawSweepVerticalLabels(c, 8, 3, 0, Qt::white, 0, 0, 10, 100);
        drawWedgeHorizontal(c, 8, 2, -1, Qt::white, false, 0, 50, 100, 0);
        drawWedgeVertical(c, 8, 2, -1, Qt::white, false, 50, 0, 0, 100);
        drawHPulse(c, 165, 0, 3, 10, 0, 10);
        drawVpulse(c, 165, 0, 3, 0, 10, 10);
        drawEOLhorizontal(c, 0, 0, 10, 10);
        drawEOLVertical(c, 0, 0, 10, 10);
        // Nothing was set on a context with no size.
        QCOMPARE(c.penWidth(), 1.0);
        QCOMPARE(c.color(), QColor(Qt::black));
        // Trees are drawn last; their pen and colour are not checked afterwards.
        drawFractalTree(c, 3, 50, 1.5 * pi, 10, 10, false);
        drawFractalBushyTree(c, 3, 50, 1.5 * pi, 10, 10, false);
    }
};

// QTEST_MAIN supplies main(), creating the application object and running each slot of TstSignals;
// the moc include adds the meta-object code for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TstSignals)
#include "tst_signals.moc"
