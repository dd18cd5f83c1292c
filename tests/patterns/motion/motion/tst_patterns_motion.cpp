// The motion and average-level patterns: streak test, crawl, black and white
// flash, LCD pixel clean, grey donut, white ring and constant window. Their
// geometry and codes, pictures probed at the worked sizes, and the keys as
// users type them into the pattern window, with a fake projector on the
// other end of the link.

#include "app/app.h"
#include "globals/appglobals.h"
#include "globals/resources.h"
#include "drawing/ovalrows.h"
#include "fakeprojector.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "platform/beep.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "straight_motion.h"
#include "patterns/motion/adlcaption.h"
#include "testapp.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace appGlobals;

namespace {

// Makes a picture of w times scale by h times scale device pixels, with the fraction cut off,
// filled with magenta (255, 0, 255). Setting the device-pixel ratio lets patterns draw in units,
// not pixels. For example, 1367 at scale 1.5 gives 2050 pixels, which is 1366 whole units. Magenta
// is not grey, so countCode never counts a pixel that no pattern touched. grayAt, which reads only
// red, sees 255 there.
QImage canvas(int w, int h, double scale = 1.0)
{
    QImage img = platform::newPicture(int(w * scale), int(h * scale), QColor(255, 0, 255));
    img.setDevicePixelRatio(scale);
    return img;
}

// Paints through a DrawContext that lives only inside the inner braces, so the context is gone
// before the picture is handed back. Every render sets the same font, so text drawn by two routes
// can be compared pixel for pixel.
QImage render(int w, int h, const std::function<void(platform::DrawContext &)> &paint, double scale = 1.0)
{
    QImage img = canvas(w, h, scale);
    {
        platform::DrawContext g(img);
        g.setTextFont(QStringLiteral("Arial"));
        paint(g);
    }
    return img;
}

// Reads only the red channel. The patterns draw grey, so red stands for the whole code. An
// untouched magenta pixel reads 255 and looks white.
int grayAt(const QImage &img, int x, int y) { return qRed(img.pixel(x, y)); }

// Pixels of exactly the grey `code` inside r.
int countCode(const QImage &img, const QRect &r, int code)
{
    // Clipping first keeps the loops inside the picture. A rectangle that lies wholly outside
    // gives an empty area and a count of 0.
    const QRect area = r.intersected(img.rect());
    // The compared pixel has its alpha forced to opaque by the OR below, so only the colour bits
    // decide a match.
    const QRgb want = platform::packedGray(code);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *row = platform::pictureRow(img, y);
        for (int x = area.left(); x <= area.right(); ++x)
            n += (row[x] | 0xff000000u) == want;
    }
    return n;
}

// Lists each square's top-left corner as "x,y", in drawing order, separated by single spaces. An
// empty vector gives an empty string, and the ground-only rows of streakPaths_data expect exactly
// that.
QString pts(const std::vector<QRect> &rects)
{
    QStringList out;
    for (const QRect &r : rects)
        out << QStringLiteral("%1,%2").arg(r.x()).arg(r.y());
    return out.join(QLatin1Char(' '));
}

// Builds the bytes the fake projector should receive for an iris key: a fixed hex header, the
// typed digit, then a newline. keys() adds the "PJREQ" greeting in front before comparing.
QByteArray irisCommand(char digit) { return QByteArray::fromHex("21890150 4D4449") + digit + '\n'; }

} // namespace

// Drives each motion and average-level pattern in two ways. The first calls its static geometry
// helpers and draws into bare pictures. The second goes through the live pattern window, whose
// link talks to a local fake projector. Beeps and bloop sounds are caught by sinks installed in
// initTestCase and counted in beeps_ and bloops_. Each test sets those counters back to zero.
class TstPatternsMotion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Streak test.
    void streakSizes_data();
    void streakSizes();
    void streakPaths_data();
    void streakPaths();
    void streakPicture_data();
    void streakPicture();
    // Crawl.
    void crawlLayout_data();
    void crawlLayout();
    void crawlLinesAsPicturesMatchText_data();
    void crawlLinesAsPicturesMatchText();
    void crawlPicture();
    // Flash and pixel clean.
    void levelColours();
    void flashBaselinesAndLabel_data();
    void flashBaselinesAndLabel();
    void flashCountOverACycle();
    void flashBloops();
    void flashWithoutSound();
    void flashPicture();
    void pixelCleanAlternates();
    // Average-level patterns.
    void donutCodes_data();
    void donutCodes();
    void donutPicture();
    void ringSizes_data();
    void ringSizes();
    void ringLitArea_data();
    void ringLitArea();
    void ringWithoutLight();
    void discsMatchShapesThroughContext_data();
    void discsMatchShapesThroughContext();
    void windowSizes_data();
    void windowSizes();
    void windowBoxHoldsItsPixels_data();
    void windowBoxHoldsItsPixels();
    void windowMatchesFillsThroughContext_data();
    void windowMatchesFillsThroughContext();
    void adlVariantSharedAndOutOfRange();
    // Every pattern.
    void titles_data();
    void titles();
    void zeroSizedCanvas();
    // In the pattern window.
    void keys_data();
    void keys();
    void spaceFreezesTheSquare();
    void pixelCleanInTheWindow();

private:
    // Valid only after initTestCase has opened the app, which creates the global main window.
    cWindMain *win() const { return appGlobals::winMain; }
    cFrameTimer *timer() const { return appGlobals::winMain->frametimer(); }

    // Created once for the whole run. init() points the link at its port again before each test
    // and wipes its script and record.
    std::unique_ptr<FakeProjector> fake_;
    int beeps_ = 0;
    // Counts only sounds whose path ends in bloop.wav, so other sounds do not disturb the flash
    // checks.
    int bloops_ = 0;
};

void TstPatternsMotion::initTestCase()
{
    // The sinks are installed before the app opens, so nothing played from then on escapes the
    // counters.
    platform::setBeepSink([this] { ++beeps_; });
    platform::setSoundSink([this](const platform::Sound &s) {
        if (s.path().endsWith(QLatin1String("bloop.wav")))
            ++bloops_;
    });
    // The window must be shown and exposed before any test sends keys to it or reads its frame
    // timer.
    App::instance()->Event_Open();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    fake_ = std::make_unique<FakeProjector>();
}

void TstPatternsMotion::cleanupTestCase()
{
    // The link is torn down first, while the fake projector it may still be connected to exists.
    // After that the app closes and the sinks are emptied.
    vornJVCcomms::destruct();
    fake_.reset();
    App::instance()->Event_Close();
    platform::setBeepSink({});
    platform::setSoundSink({});
}

void TstPatternsMotion::init()
{
    beeps_ = 0;
    bloops_ = 0;
    vornJVCcomms::destruct();
    vornJVCcomms::linkTimings() = vornJVCcomms::cLinkTimings{};
    // 5000 ms matches the waits in keys(), which allow up to 5000 ms for a connection or a
    // completed exchange.
    vornJVCcomms::linkTimings().watchdogMs = 5000;
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    vornJVCcomms::projectorPort = fake_->port();
    // An empty script and a cleared record mean that connections and bytes counted later belong to
    // this test alone.
    fake_->setScript(FakeProjector::Script());
    fake_->clearRecord();
    vornJVCcomms::initialize();
}

void TstPatternsMotion::cleanup()
{
    // Default timings and a new link are put back, and the window returns to the plain window
    // pattern, so the next test does not inherit a pattern or a busy link.
    vornJVCcomms::destruct();
    vornJVCcomms::linkTimings() = vornJVCcomms::cLinkTimings{};
    vornJVCcomms::initialize();
    win()->setPattern(appGlobals::window);
}

// ---------------------------------------------------------------- streak test

void TstPatternsMotion::streakSizes_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("S");
    QTest::addColumn<int>("G");
    QTest::addColumn<int>("R");
    QTest::addColumn<int>("V");
    // At 1080 lines the sizes are S 150, G 100, R 150 and V 427, and S, G and R follow the height.
    // G at 720 is 66, not 67: 100 times 720 / 1080 is 66.67, and the fraction is dropped.
    QTest::newRow("1920 x 1080") << 1920 << 1080 << 150 << 100 << 150 << 427;
    QTest::newRow("1280 x 720") << 1280 << 720 << 100 << 66 << 100 << 285;
    QTest::newRow("3840 x 2160") << 3840 << 2160 << 300 << 200 << 300 << 855;
}


void TstPatternsMotion::streakSizes()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, S);
    QFETCH(int, G);
    QFETCH(int, R);
    QFETCH(int, V);
    // Only the static size helper is checked here; nothing is drawn.
    const cStreakTest::Sizes s = cStreakTest::sizes(W, H);
    QCOMPARE(s.S, S);
    QCOMPARE(s.G, G);
    QCOMPARE(s.R, R);
    QCOMPARE(s.V, V);
}

void TstPatternsMotion::streakPaths_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<double>("t");
    QTest::addColumn<QString>("corners"); // top-left corners in drawing order

    struct Row
    {
        int ladjust;
        // Each entry holds the corners expected at the four quarter points of the cycle.
        const char *at[4]; // t = 0, 1/4, 1/2, 3/4
    };
    // 1920 x 1080: S 150, G 100, R 150, V 427.
    const Row rows[] = {
        {1, {"885,615 434,416 1486,316 334,964 1386,864", "1035,465 284,266 1336,166 184,814 1236,714",
             "885,315 434,116 1486,16 334,664 1386,564", "735,465 584,266 1636,166 484,814 1536,714"}},
        {2, {"885,892", "1312,465", "885,38", "458,465"}},
        {3, {"885,465", "1770,930", "885,465", "0,0"}},
        {4, {"885,465", "1770,0", "885,465", "0,930"}},
        {5, {"885,465", "1770,465", "885,465", "0,465"}},
        {6, {"885,0", "1770,0", "885,0", "0,0"}},
        {7, {"885,930", "1770,930", "885,930", "0,930"}},
        {8, {"885,465", "885,930", "885,465", "885,0"}},
        {9, {"0,465", "0,930", "0,465", "0,0"}},
        {10, {"1770,465", "1770,930", "1770,465", "1770,0"}},
    };
    // Quarter points of the cycle; t is a fraction of one turn.
    const double ts[4] = {0, 0.25, 0.5, 0.75};
    for (const Row &r : rows)
        for (int k = 0; k < 4; ++k) {
            // Each path gets two rows, one for the white-on-black number and one for the
            // black-on-white number ten higher, both expecting the same corners.
            QTest::addRow("1920 x 1080, path %d at t %g", r.ladjust, ts[k])
                << 1920 << 1080 << r.ladjust << ts[k] << QString::fromLatin1(r.at[k]);
            // 11 to 20 follow the paths of 1 to 10.
            QTest::addRow("1920 x 1080, variant %d at t %g", r.ladjust + 10, ts[k])
                << 1920 << 1080 << r.ladjust + 10 << ts[k] << QString::fromLatin1(r.at[k]);
        }
    // The centre orbit is scaled once: at 1280 x 720 V is 285 and the square 100.
    QTest::newRow("1280 x 720 centre orbit t 0") << 1280 << 720 << 2 << 0.0 << "590,595";
    QTest::newRow("1280 x 720 centre orbit t 1/4") << 1280 << 720 << 2 << 0.25 << "875,310";
    // At 3840 x 2160 the centre corner is (1770, 930), and 930 + 855 = 1785.
    QTest::newRow("3840 x 2160 centre orbit t 0") << 3840 << 2160 << 2 << 0.0 << "1770,1785";
    QTest::newRow("3840 x 2160 centre orbit t 1/4") << 3840 << 2160 << 2 << 0.25 << "2625,930";
    QTest::newRow("3840 x 2160 centre orbit t 1/2") << 3840 << 2160 << 2 << 0.5 << "1770,75";
    QTest::newRow("3840 x 2160 centre orbit t 3/4") << 3840 << 2160 << 2 << 0.75 << "915,930";
    QTest::newRow("3840 x 2160 group t 0") << 3840 << 2160 << 1 << 0.0
                                           << "1770,1230 868,832 2972,632 668,1928 2772,1728";
    // The long ramp's last frame: sin(2 pi 210/211) is small and negative.
    QTest::newRow("diagonal at the last frame") << 1920 << 1080 << 3 << 210.0 / 211 << "859,452";
    // Number 0 and number 21 both give no squares, so the picture would be ground only.
    QTest::newRow("outside 1 to 20: ground only") << 1920 << 1080 << 0 << 0.25 << "";
    QTest::newRow("21: ground only") << 1920 << 1080 << 21 << 0.25 << "";
}

void TstPatternsMotion::streakPaths()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, ladjust);
    QFETCH(double, t);
    QFETCH(QString, corners);
    // The squares come straight from the static helper for the given size and time, without any
    // drawing.
    const std::vector<QRect> squares = cStreakTest::squares(ladjust, W, H, t);
    QCOMPARE(pts(squares), corners);
    const cStreakTest::Sizes s = cStreakTest::sizes(W, H);
    for (std::size_t i = 0; i < squares.size(); ++i) {
        // Only numbers 1 and 11, the group paths, mix sizes: the first square is S and the others
        // are G. Every other path draws a single S square.
        const int side = (ladjust % 10 == 1 && i > 0) ? s.G : s.S;
        QCOMPARE(squares[i].size(), QSize(side, side));
    }
}

void TstPatternsMotion::streakPicture_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<double>("t");
    // The variants cover a group, the orbit, a diagonal and an edge path in both colourings. The
    // 1366 x 768 rows add a size that 1080 does not divide evenly.
    for (int v : {1, 2, 3, 7, 10, 11, 12, 16, 20}) {
        for (double t : {0.0, 0.25, 0.6})
            QTest::addRow("1920 x 1080 variant %d t %g", v, t) << 1920 << 1080 << v << t;
        QTest::addRow("3840 x 2160 variant %d", v) << 3840 << 2160 << v << 0.3;
        QTest::addRow("1366 x 768 variant %d", v) << 1366 << 768 << v << 0.8;
    }
}

void TstPatternsMotion::streakPicture()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, ladjust);
    QFETCH(double, t);
    cStreakTest p;
    p.Ladjust = ladjust;
    // The lambda takes the context as auto so that it fits the std::function that render expects.
    const QImage img = render(W, H, [&](auto &g) { p.draw(g, t); });
    // Numbers up to 10 draw white squares on black, and 11 to 20 draw black squares on white.
    const int ground = ladjust <= 10 ? 0 : 255;
    const int square = 255 - ground;
    const std::vector<QRect> squares = cStreakTest::squares(ladjust, W, H, t);
    int expected = 0;
    // Overlapping squares in the group are merged into one region, so shared pixels are counted
    // once. Parts that lie off the canvas are clipped away first.
    QRegion all;
    for (const QRect &r : squares)
        all += r.intersected(img.rect());
    for (const QRect &r : all)
        expected += r.width() * r.height();
    // Exactly the squares' pixels carry the square's colour; all else is ground.
    QCOMPARE(countCode(img, img.rect(), square), expected);
    // The two counts add up to W times H. So every pixel is exactly one of the two codes, with no
    // magenta left over and no blended edge pixels.
    QCOMPARE(countCode(img, img.rect(), ground), W * H - expected);
}

// ---------------------------------------------------------------- crawl

void TstPatternsMotion::crawlLayout_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("size1");
    QTest::addColumn<double>("size2");
    QTest::addColumn<int>("baseline1");
    QTest::addColumn<int>("baseline2");
    // size1 follows the width (40 at 1920, 26.67 at 1280, 80 at 3840) and size2 follows the height
    // (30, 20, 60). The first baseline swings 465 up and down around 510 at 1080 lines: 975 at t
    // 1/4 and 45 at t 3/4. The second baseline always sits 50 below it, or 33 below at 720 lines
    // and 100 below at 2160.
    QTest::newRow("1920 t 0") << 1920 << 1080 << 0.0 << 40.0 << 30.0 << 510 << 560;
    QTest::newRow("1920 t 1/4") << 1920 << 1080 << 0.25 << 40.0 << 30.0 << 975 << 1025;
    QTest::newRow("1920 t 1/2") << 1920 << 1080 << 0.5 << 40.0 << 30.0 << 510 << 560;
    QTest::newRow("1920 t 3/4") << 1920 << 1080 << 0.75 << 40.0 << 30.0 << 45 << 95;
    QTest::newRow("1280 t 0") << 1280 << 720 << 0.0 << 40 * (1280 / 1920.0) << 20.0 << 340 << 373;
    QTest::newRow("1280 t 1/4") << 1280 << 720 << 0.25 << 40 * (1280 / 1920.0) << 20.0 << 650 << 683;
    QTest::newRow("1280 t 3/4") << 1280 << 720 << 0.75 << 40 * (1280 / 1920.0) << 20.0 << 30 << 63;
    QTest::newRow("3840 t 1/4") << 3840 << 2160 << 0.25 << 80.0 << 60.0 << 1950 << 2050;
    // Only sin(2 pi t) counts: a whole cycle later is the same place.
    QTest::newRow("1920 t 5/4") << 1920 << 1080 << 1.25 << 40.0 << 30.0 << 975 << 1025;
}

void TstPatternsMotion::crawlLayout()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(double, t);
    QFETCH(double, size1);
    QFETCH(double, size2);
    QFETCH(int, baseline1);
    QFETCH(int, baseline2);
    // The layout is taken from the static helper, not from a drawn picture.
    const cCrawl::Layout l = cCrawl::layout(W, H, t);
    QCOMPARE(l.size1, size1);
    QCOMPARE(l.size2, size2);
    QCOMPARE(l.baseline1, baseline1);
    QCOMPARE(l.baseline2, baseline2);
    // x = trunc((W - trunc(width)) / 2).
    QCOMPARE(cCrawl::lineX(1920, 1180.9), 370);
    QCOMPARE(cCrawl::lineX(1921, 1181.0), 370);
}

namespace {
// pixels counts the pixels whose red values differ, and worst holds the largest such difference in
// codes.
struct Difference
{
    int pixels = 0;
    int worst = 0;
};
// Walks over a's size, so b must be at least as large; callers pass pictures from render with the
// same arguments. Only red is compared, which is enough for grey pictures.
Difference difference(const QImage &a, const QImage &b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *ra = platform::pictureRow(a, y);
        const QRgb *rb = platform::pictureRow(b, y);
        for (int x = 0; x < a.width(); ++x) {
            const int v = std::abs(qRed(ra[x]) - qRed(rb[x]));
            d.pixels += v != 0;
            d.worst = std::max(d.worst, v);
        }
    }
    return d;
}
} // namespace

void TstPatternsMotion::crawlLinesAsPicturesMatchText_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("ladjust");
    // The last two columns give the tolerance per frame; 0 and 0 demand identical pictures.
    QTest::addColumn<int>("pixels"); // at most this many pixels differ per frame
    QTest::addColumn<int>("worst");  // by at most this many codes
    // Up to 64 pixels the toolkit draws glyphs from its cache: the same pixels
    // wherever the line stands, so the pictures give exactly the text's pixels.
    QTest::newRow("1920 x 1080") << 1920 << 1080 << 1.0 << 1 << 0 << 0;
    QTest::newRow("1920 x 1080 black on white") << 1920 << 1080 << 1.0 << 2 << 0 << 0;
    QTest::newRow("1280 x 720, size 26.67") << 1280 << 720 << 1.0 << 2 << 0 << 0;
    QTest::newRow("1366 x 768") << 1366 << 768 << 1.0 << 1 << 0 << 0;
    QTest::newRow("2560 x 1440") << 2560 << 1440 << 1.0 << 1 << 0 << 0;
    QTest::newRow("640 x 480") << 640 << 480 << 1.0 << 2 << 0 << 0;
    QTest::newRow("at scale 1.5 the text is drawn") << 1280 << 720 << 1.5 << 1 << 0 << 0;
    // Above 64 pixels the toolkit fills the glyphs' outlines instead, and
    // where the line stands (and what was drawn before) changes the rounding
    // of a few edge pixels by a code or three: drawing the text anew differs
    // from itself that much from one baseline to another.
    QTest::newRow("3840 x 2160") << 3840 << 2160 << 1.0 << 1 << 40 << 4;
    QTest::newRow("3840 x 2160 black on white") << 3840 << 2160 << 1.0 << 2 << 40 << 4;
    QTest::newRow("1920 x 1080 at scale 2") << 1920 << 1080 << 2.0 << 1 << 40 << 4;
    QTest::newRow("1920 x 1080 at scale 2 black on white") << 1920 << 1080 << 2.0 << 2 << 40 << 4;
    // At scale 3 (80 device pixels) the toolkit's rendering of a line also
    // depends on where across the canvas it stands, by far more than a few
    // codes: the picture must hold the line at its own place.
    QTest::newRow("1280 x 720 at scale 3") << 1280 << 720 << 3.0 << 1 << 40 << 4;
}

void TstPatternsMotion::crawlLinesAsPicturesMatchText()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(double, scale);
    QFETCH(int, ladjust);
    QFETCH(int, pixels);
    QFETCH(int, worst);
    cCrawl p;
    p.Ladjust = ladjust;
    // The toolkit's first drawing of a new pair of sizes differs from its
    // later ones; compare with what it draws frame after frame.
    (void)render(W, H, [&](auto &g) { straight::crawl(g, ladjust, 0.5); }, scale);
    // Device width decides the step. 3840 at scale 1, 1920 at scale 2 and 1280 at scale 3 are all
    // over 2000, so they check frames 0, 100, 200 and 300. Smaller canvases check every 50th frame
    // from 0 to 300.
    const int step = W * scale > 2000 ? 100 : 50;
    for (int k = 0; k < 301; k += step) {
        const double t = k / 301.0;
        // The reference is the same crawl drawn by straight::crawl at the same time t.
        const QImage expected = render(W, H, [&](auto &g) { straight::crawl(g, ladjust, t); }, scale);
        const QImage got = render(W, H, [&](auto &g) { p.draw(g, t); }, scale);
        const Difference d = difference(got, expected);
        QVERIFY2(d.pixels <= pixels && d.worst <= worst,
                 qPrintable(QStringLiteral("frame %1: %2 pixels differ, by up to %3").arg(k).arg(d.pixels).arg(d.worst)));
    }
    // A whole cycle later the same picture.
    QCOMPARE(render(W, H, [&](auto &g) { p.draw(g, 1.1); }, scale),
             render(W, H, [&](auto &g) { p.draw(g, 0.1); }, scale));
}

void TstPatternsMotion::crawlPicture()
{
    cCrawl p;
    // White on black: the text lies between the baselines' band.
    const QImage img = render(1920, 1080, [&](auto &g) { p.draw(g, 0.25); });
    QCOMPARE(grayAt(img, 5, 5), 0);
    // The counted band runs from 935 down to 1034: 40 above the first baseline to 10 below the
    // second.
    QVERIFY(countCode(img, QRect(0, 975 - 40, 1920, 1025 - 975 + 50), 255) > 1000);
    // With the text low on the screen, the top 900 rows must be pure black ground.
    QCOMPARE(countCode(img, QRect(0, 0, 1920, 900), 0), 1920 * 900);
    // Variants other than 1 and 2: the ground alone, black below 1, white above 2.
    p.Ladjust = 0;
    // A small canvas is enough because only the ground is drawn. Every pixel must be black for
    // number 0 and white for number 3.
    QCOMPARE(countCode(render(320, 180, [&](auto &g) { p.draw(g, 0.1); }), QRect(0, 0, 320, 180), 0), 320 * 180);
    p.Ladjust = 3;
    QCOMPARE(countCode(render(320, 180, [&](auto &g) { p.draw(g, 0.1); }), QRect(0, 0, 320, 180), 255), 320 * 180);
}

// ---------------------------------------------------------------- flash and pixel clean

void TstPatternsMotion::levelColours()
{
    // The codes equal 255 times n / 10 with the fraction dropped: 25.5 becomes 25, 76.5 becomes 76
    // and 127.5 becomes 127.
    const int codes[10] = {25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(cLevelFlash::levelColor(n, 10), platform::gray(codes[n - 1]));
    // priorColor starts as the level colour.
    cFlashBlackWhite f;
    // A fresh flash and a fresh pixel clean both report 255, which is level 10 of 10 in the table
    // above.
    QCOMPARE(f.priorColor(), platform::gray(255));
    cPixelCleanLCD c;
    QCOMPARE(c.priorColor(), platform::gray(255));
}

void TstPatternsMotion::flashBaselinesAndLabel_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("bouncing");
    QTest::addColumn<int>("fixed");
    // At 1080 lines the bouncing baseline swings 432 around 517: 949 at t 1/4 and 85 at t 3/4. The
    // fixed baseline stays at 517, and it follows the height: 1035 at 2160 lines, 345 at 720.
    QTest::newRow("t 0") << 1920 << 1080 << 0.0 << 517 << 517;
    QTest::newRow("t 1/4") << 1920 << 1080 << 0.25 << 949 << 517;
    QTest::newRow("t 1/2") << 1920 << 1080 << 0.5 << 517 << 517;
    QTest::newRow("t 3/4") << 1920 << 1080 << 0.75 << 85 << 517;
    QTest::newRow("3840 t 1/4") << 3840 << 2160 << 0.25 << 1899 << 1035;
    QTest::newRow("1280 t 3/4") << 1280 << 720 << 0.75 << 57 << 345;
}

void TstPatternsMotion::flashBaselinesAndLabel()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(double, t);
    QFETCH(int, bouncing);
    QFETCH(int, fixed);
    QCOMPARE(cFlashBlackWhite::bouncingBaseline(W, H, t), bouncing);
    QCOMPARE(cFlashBlackWhite::fixedBaseline(W, H), fixed);
    // The label shows the level as tens of percent, then the count: level 1 gives 10%, and level
    // 10 gives 100%.
    QCOMPARE(cFlashBlackWhite::label(10, 0), QStringLiteral("Flash 100% 0"));
    QCOMPARE(cFlashBlackWhite::label(1, 5), QStringLiteral("Flash 10% 5"));
}

void TstPatternsMotion::flashCountOverACycle()
{
    // Frames 0 to 210 of the long ramp: the count in each half reads 0 at the
    // change and then 5 down to 1.
    struct Band
    {
        int from, to, count;
    };
    // The long ramp has 211 frames, and its second half begins at frame 106. Each half shows 0 for
    // 11 frames, then 5, 4, 3 and 2 for 21 frames each, then 1 for the rest. That is frames 95 to
    // 105 in the first half and 201 to 210 in the second.
    const Band bands[] = {{0, 10, 0},    {11, 31, 5},    {32, 52, 4},    {53, 73, 3},
                          {74, 94, 2},   {95, 105, 1},   {106, 116, 0},  {117, 137, 5},
                          {138, 158, 4}, {159, 179, 3},  {180, 200, 2},  {201, 210, 1}};
    FrameCounters c;
    // Set so that advanceFrame moves the counters on, as it does while the pattern is animating.
    c.ShouldDoAction = true;
    for (int k = 0; k <= 210; ++k) {
        QCOMPARE(c.frameCounterLong(), k);
        int expected = -1;
        for (const Band &b : bands)
            if (k >= b.from && k <= b.to)
                expected = b.count;
        // count() is fed only the ramp fraction, so it depends on the frame alone.
        QVERIFY2(cFlashBlackWhite::count(c.animationRampLongFraction()) == expected, qPrintable(QString::number(k)));
        c.advanceFrame();
    }
    // After 211 advances the long counter is back at 0.
    QCOMPARE(c.frameCounterLong(), 0);
    QCOMPARE(cFlashBlackWhite::count(52 / 211.0), 4);
    // Frame 52 is the last frame of the 4 band and frame 53 the first of the 3 band.
    QCOMPARE(cFlashBlackWhite::count(53 / 211.0), 3);
}

void TstPatternsMotion::flashBloops()
{
    cFlashBlackWhite f;
    FrameCounters c;
    c.ShouldDoAction = true;
    QImage img = canvas(192, 108);
    QList<int> bloopFrames;
    // Draws one frame into the same picture, notes the frame number if a bloop was played, and
    // fails if a single draw plays more than one.
    auto frame = [&](int k) {
        const int before = bloops_;
        platform::DrawContext g(img);
        f.draw(g, c.animationRampLongFraction());
        if (bloops_ != before)
            bloopFrames << k;
        QVERIFY(bloops_ - before <= 1);
        c.advanceFrame();
    };
    // Two full cycles: the first draw (black half, after creation) and then
    // one per change of fill.
    for (int k = 0; k < 2 * 211; ++k)
        frame(k);
    // Over two cycles there is one bloop for the first draw and one at each change of fill: frames
    // 0, 106, 211 and 317 = 211 + 106.
    QCOMPARE(bloopFrames, QList<int>({0, 106, 211, 317}));
    // The last frames drawn are in the level half at level 10, so the prior colour is 255.
    QCOMPARE(f.priorColor(), platform::gray(255));

    // Up in the grey half: the next grey fill is the new level, no bloop.
    bloopFrames.clear();
    for (int k = 0; k < 150; ++k)
        frame(k);
    QCOMPARE(bloopFrames, QList<int>({0, 106}));
    bloopFrames.clear();
    // At level 10, Up wraps round to level 1.
    QVERIFY(f.doKeydown(platform::kKeyUp));
    QCOMPARE(f.Ladjust, 1);
    // In the level half, Up makes the prior colour the new level's grey, 25 at once. The next fill
    // then counts as no change.
    QCOMPARE(f.priorColor(), platform::gray(25));
    for (int k = 150; k < 211; ++k)
        frame(k);
    QCOMPARE(bloopFrames, QList<int>());
    QCOMPARE(grayAt(img, 1, 1), 25);
    // Down in the black half: priorColor stays black, no bloop.
    for (int k = 0; k < 50; ++k)
        frame(k);
    bloopFrames.clear();
    // At level 1, Down wraps round to level 10. During the black half the prior colour stays
    // black, so the change of level alone plays nothing.
    QVERIFY(f.doKeydown(platform::kKeyDown));
    QCOMPARE(f.Ladjust, 10);
    QCOMPARE(f.priorColor(), platform::gray(0));
    for (int k = 50; k < 106; ++k)
        frame(k);
    QCOMPARE(bloopFrames, QList<int>());
    // Frame 106 starts the level half; the fill changes from black to 255, and that plays the
    // bloop.
    frame(106);
    QCOMPARE(bloopFrames, QList<int>({106}));
    QCOMPARE(grayAt(img, 1, 1), 255);
}

void TstPatternsMotion::flashWithoutSound()
{
    // The empty temporary folder holds no sound files. resetForTests makes resources look at it,
    // so bloop() reports false.
    QTemporaryDir empty;
    const QString before = resources::soundFolder();
    resources::setSoundFolder(empty.path());
    resources::resetForTests();
    QVERIFY(!bloop());
    cFlashBlackWhite f;
    QImage img = canvas(192, 108);
    {
        platform::DrawContext g(img);
        // Without a sound the flash still moves from black at t 0 to the level colour at t 0.6 and
        // keeps track of its prior colour.
        f.draw(g, 0.0);
    }
    QCOMPARE(f.priorColor(), platform::gray(0));
    QCOMPARE(grayAt(img, 1, 1), 0);
    {
        platform::DrawContext g(img);
        f.draw(g, 0.6);
    }
    QCOMPARE(f.priorColor(), platform::gray(255));
    QCOMPARE(grayAt(img, 1, 1), 255);
    QCOMPARE(bloops_, 0);
    // Putting the old folder back and resetting again makes bloop() work for the tests that
    // follow.
    resources::setSoundFolder(before);
    resources::resetForTests();
    QVERIFY(bloop());
}

void TstPatternsMotion::flashPicture()
{
    cFlashBlackWhite f;
    // Black half: black ground, label in the level colour around the middle.
    QImage img = render(1920, 1080, [&](auto &g) { f.draw(g, 0.0); });
    QCOMPARE(grayAt(img, 2, 2), 0);
    // The band from 487 to 526 holds the label; 517 - 30 leaves room for the glyphs above the
    // baseline.
    QVERIFY(countCode(img, QRect(0, 517 - 30, 1920, 40), 255) > 100);
    QCOMPARE(countCode(img, QRect(0, 0, 1920, 480), 0), 1920 * 480);
    // Grey half at level 6: grey ground, black labels, the bouncing one at 85.
    f.Ladjust = 6;
    // Level 6 gives 153 from the level table, and at t 3/4 the bouncing baseline is 85, from
    // flashBaselinesAndLabel_data.
    img = render(1920, 1080, [&](auto &g) { f.draw(g, 0.75); });
    QCOMPARE(grayAt(img, 2, 2), 153);
    QVERIFY(countCode(img, QRect(0, 85 - 30, 1920, 40), 0) > 100);
    QVERIFY(countCode(img, QRect(0, 517 - 30, 1920, 40), 0) > 100);
    // Rows 600 to 1079 lie below both labels, so they must be pure ground.
    QCOMPARE(countCode(img, QRect(0, 600, 1920, 480), 153), 1920 * 480);
}

void TstPatternsMotion::pixelCleanAlternates()
{
    cPixelCleanLCD p;
    QImage img = canvas(64, 36);
    // Draws one frame at the same time, 0.3, every call and reads one pixel. Each draw flips the
    // fill whatever t is.
    auto draw = [&] {
        platform::DrawContext g(img);
        p.draw(g, 0.3);
        return grayAt(img, 3, 3);
    };
    // A fresh pattern's prior colour is 255, so its first draw is black.
    QCOMPARE(draw(), 0);
    QCOMPARE(draw(), 255);
    QCOMPARE(draw(), 0);
    // Level 3, last fill grey 76: Up gives level 4, then black, then 102.
    p.Ladjust = 3;
    // After a black draw, level 3 fills with its grey, 76 from the level table.
    QCOMPARE(draw(), 76);
    QCOMPARE(bloops_, 0);
    // Up is taken, moving from level 3 to level 4.
    QVERIFY(p.doKeydown(platform::kKeyUp));
    QCOMPARE(p.priorColor(), platform::gray(102));
    QCOMPARE(draw(), 0);
    QCOMPARE(draw(), 102);
    QCOMPARE(draw(), 0);
    // Last fill black: Down keeps black, the next draw is the new grey.
    QVERIFY(p.doKeydown(platform::kKeyDown));
    QCOMPARE(p.priorColor(), platform::gray(0));
    // Down is taken and the level goes back to 3, whose grey is 76.
    QCOMPARE(draw(), 76);
    // Every digit beeps and is taken; nothing is sent.
    for (char d = '0'; d <= '9'; ++d)
        QVERIFY(p.doKeydown(QString(QLatin1Char(d))));
    QCOMPARE(beeps_, 10);
    QCOMPARE(bloops_, 0);
}

// ---------------------------------------------------------------- average-level patterns

void TstPatternsMotion::donutCodes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("cOff");
    QTest::addColumn<int>("cOn");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("discLeft");
    QTest::addColumn<QRectF>("hole");
    // The hole is centred on the canvas with side h / 3 - 1. For 1080 that is 359, so the left
    // edge is 960 - 179.5 = 780.5. The disc is h wide and starts at (w - h) / 2, which is 420 for
    // 1920.
    const QRectF hole1920(780.5, 360.5, 359, 359);
    // The caption shows the number times the step as a percent with no leading zero. 40 times
    // 0.0001 gives ".40%", and 40 times 0.001 gives "4.00%".
    QTest::newRow("low 1") << 1920 << 1080 << 1 << 0.0001 << 6 << 6 << ".01% Luminance" << 420.0 << hole1920;
    QTest::newRow("low 40") << 1920 << 1080 << 40 << 0.0001 << 32 << 30 << ".40% Luminance" << 420.0 << hole1920;
    QTest::newRow("high 1") << 1920 << 1080 << 1 << 0.001 << 17 << 16 << ".10% Luminance" << 420.0 << hole1920;
    QTest::newRow("high 40") << 1920 << 1080 << 40 << 0.001 << 90 << 86 << "4.00% Luminance" << 420.0 << hole1920;
    QTest::newRow("low 12") << 1920 << 1080 << 12 << 0.0001 << 18 << 17 << ".12% Luminance" << 420.0 << hole1920;
    QTest::newRow("high 12") << 1920 << 1080 << 12 << 0.001 << 52 << 50 << "1.20% Luminance" << 420.0 << hole1920;
    // At 1440 x 1080 the disc starts at (1440 - 1080) / 2 = 180.
    QTest::newRow("1440 x 1080 high 40") << 1440 << 1080 << 40 << 0.001 << 79 << 75 << "4.00% Luminance" << 180.0
                                         << QRectF(540.5, 360.5, 359, 359);
    // On a portrait canvas the 1920-wide disc hangs past both sides, so its left edge is (1080 -
    // 1920) / 2 = -420. The hole's side is 1920 / 3 - 1 = 639, centred at (540, 960).
    QTest::newRow("1080 x 1920 high 40") << 1080 << 1920 << 40 << 0.001 << 54 << 51 << "4.00% Luminance"
                                         << -420.0 << QRectF(220.5, 640.5, 639, 639);
}

void TstPatternsMotion::donutCodes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, ladjust);
    QFETCH(double, step);
    QFETCH(int, cOff);
    QFETCH(int, cOn);
    QFETCH(QString, caption);
    QFETCH(double, discLeft);
    QFETCH(QRectF, hole);
    // Everything checked below comes from the static helper for the given canvas, number and step.
    const cADLdonutFixed::Geometry g = cADLdonutFixed::geometry(w, h, ladjust, step);
    QCOMPARE(g.cOff, cOff);
    QCOMPARE(g.cOn, cOn);
    QCOMPARE(g.caption, caption);
    QCOMPARE(g.disc.left(), discLeft);
    QCOMPARE(g.disc.width(), double(h));
    QCOMPARE(g.hole, hole);
    // Fd and Fr are pinned only for the 1920-wide row, with a tolerance of 5e-8. Fd is also pinned
    // for the portrait row.
    if (w == 1920) {
        QVERIFY(std::abs(g.Fd - 0.4417865) < 5e-8);
        QVERIFY(std::abs(g.Fr - 0.3929714) < 5e-8);
    }
    if (w == 1080)
        QVERIFY(std::abs(g.Fd - 1.396) < 5e-4);
}

void TstPatternsMotion::donutPicture()
{
    cADLdonutFixed p;
    p.Ladjust = 40;
    // OFF, high range: disc 90 with a black hole; the PLUGE's first patch at x 38.
    QImage img = render(1920, 1080, [&](auto &g) { p.draw(g, false, 0.001, 0.0); });
    QCOMPARE(grayAt(img, 500, 540), 90);
    QCOMPARE(grayAt(img, 960, 540), 0);
    // y 300 is inside the disc but above the hole, which starts at 360.5.
    QCOMPARE(grayAt(img, 960, 300), 90);
    QCOMPARE(grayAt(img, 419, 540), 0);
    // The disc spans x 420 to 1499, so 419 and 1500 lie just outside it on the black ground.
    QCOMPARE(grayAt(img, 1500, 540), 0);
    QCOMPARE(grayAt(img, 37, 540), 0);
    QCOMPARE(grayAt(img, 38, 540), 1);
    // The patches stand 76 pixels apart and read codes 1, 3, 6 and 9.
    QCOMPARE(grayAt(img, 114, 540), 3);
    QCOMPARE(grayAt(img, 190, 540), 6);
    QCOMPARE(grayAt(img, 266, 540), 9);
    // ON: the whole disc at 86; fraction 1 moves the PLUGE to x 47.
    img = render(1920, 1080, [&](auto &g) { p.draw(g, true, 0.001, 1.0); });
    QCOMPARE(grayAt(img, 960, 540), 86);
    QCOMPARE(grayAt(img, 46, 540), 0);
    QCOMPARE(grayAt(img, 47, 540), 1);
    // The caption is dim grey: no pixel brighter than 13 outside the disc's rows.
    QVERIFY(countCode(img, QRect(0, 60, 400, 50), 13) > 0);
    int bright = 0;
    for (int y = 60; y < 110; ++y)
        for (int x = 0; x < 400; ++x)
            bright += grayAt(img, x, y) > 13;
    QCOMPARE(bright, 0);
}

void TstPatternsMotion::ringSizes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("Don");
    QTest::addColumn<double>("Doff");
    QTest::addColumn<QString>("caption");
    // Z is the lit area, w times h times the number / 100. For 1920 x 1080 at 1 that is 2073600 /
    // 100 = 20736, and at 29 it is 601344.
    QTest::newRow("1920 x 1080, 1") << 1920 << 1080 << 1 << 20736.0 << 162.49 << 315.12 << "1% Luminance";
    QTest::newRow("1920 x 1080, 40") << 1920 << 1080 << 40 << 829440.0 << 1027.66 << 1062.53 << "40% Luminance";
    QTest::newRow("1920 x 1080, 29") << 1920 << 1080 << 29 << 601344.0 << 875.02 << 915.73 << "29% Luminance";
    QTest::newRow("1440 x 1080, 29") << 1440 << 1080 << 29 << 451008.0 << 757.79 << 804.45 << "29% Luminance";
    QTest::newRow("1440 x 1080, 40") << 1440 << 1080 << 40 << 622080.0 << 889.98 << 930.03 << "40% Luminance";
    // Here Doff is about 1217, more than the canvas height of 1080.
    QTest::newRow("2560 x 1080, 40: taller than the canvas") << 2560 << 1080 << 40 << 1105920.0 << 1186.63
                                                              << 1216.96 << "40% Luminance";
}

void TstPatternsMotion::ringSizes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, ladjust);
    QFETCH(double, Z);
    QFETCH(double, Don);
    QFETCH(double, Doff);
    QFETCH(QString, caption);
    // Full white (255) and a step of 0.01 per number, so the caption reads the number as a whole
    // percent.
    const cADLwhiteRing::Geometry g = cADLwhiteRing::geometry(w, h, ladjust, 255, 0.01);
    QVERIFY(g.lit);
    QVERIFY2(std::abs(g.Z - Z) < 1e-6 * Z, qPrintable(QString::number(g.Z, 'g', 17)));
    QVERIFY2(std::abs(g.Don - Don) < 0.006, qPrintable(QString::number(g.Don, 'g', 17)));
    QVERIFY2(std::abs(g.Doff - Doff) < 0.006, qPrintable(QString::number(g.Doff, 'g', 17)));
    QCOMPARE(g.caption, caption);
    // Q is h / 4 in integer division: 270 for 1080.
    QCOMPARE(g.Q, h / 4);
    // The centre uses integer halves of w and h, so for 1920 x 1080 it is (960, 540).
    const double cx = w / 2, cy = h / 2;
    QCOMPARE(g.hole, QRectF(cx - g.Q / 2.0, cy - g.Q / 2.0, g.Q, g.Q));
    QCOMPARE(g.on.center(), QPointF(cx, cy));
    QCOMPARE(g.off.center(), QPointF(cx, cy));
    if (w == 1920)
        QCOMPARE(g.hole.topLeft(), QPointF(825, 405));
}

void TstPatternsMotion::ringLitArea_data()
{
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<bool>("on");
    for (int v : {1, 5, 17, 29, 40})
        for (bool on : {false, true})
            QTest::addRow("%d %s", v, on ? "ON" : "OFF") << v << on;
}

void TstPatternsMotion::ringLitArea()
{
    QFETCH(int, ladjust);
    QFETCH(bool, on);
    cADLwhiteRing p;
    p.Ladjust = ladjust;
    // The ring is drawn at 255, so countCode with 255 counts exactly the lit pixels.
    const QImage img = render(1920, 1080, [&](auto &g) { p.draw(g, 255, on, 0.01, 0.4); });
    const double Z = cADLwhiteRing::geometry(1920, 1080, ladjust, 255, 0.01).Z;
    const int lit = countCode(img, img.rect(), 255);
    // The lit count must be within half a percent of Z. The shapes are drawn as pixels, so the
    // count cannot match Z exactly.
    QVERIFY2(std::abs(lit - Z) <= 0.005 * Z, qPrintable(QStringLiteral("%1 lit for %2").arg(lit).arg(Z)));
    // The centre pixel lies in the hole, which is lit only in the ON layout.
    QCOMPARE(grayAt(img, 960, 540), on ? 255 : 0);
}

void TstPatternsMotion::ringWithoutLight()
{
    // A level of 0 or less lights nothing and makes no size; no NaN anywhere.
    for (int level : {0, -5}) {
        // Number 40 with a level of 0 or -5: nothing lights, and every size stays a number.
        const cADLwhiteRing::Geometry g = cADLwhiteRing::geometry(1920, 1080, 40, level, 0.01);
        QVERIFY(!g.lit);
        QVERIFY(!std::isnan(g.Z) && !std::isnan(g.Don) && !std::isnan(g.Doff) && !std::isnan(g.achieved));
        QCOMPARE(g.caption, QStringLiteral("0% Luminance"));
        cADLwhiteRing p;
        const QImage img = render(640, 360, [&](auto &c) { p.draw(c, level, false, 0.01, 0.0); });
        // A 640 x 360 canvas holds 230400 pixels; at least 192000 must be black, and the pixel at
        // (320, 100) must be black too.
        QVERIFY(countCode(img, img.rect(), 0) > 640 * 300);
        QCOMPARE(grayAt(img, 320, 100), 0);
    }
    // A level above 255 is drawn and reckoned as 255.
    const cADLwhiteRing::Geometry g = cADLwhiteRing::geometry(1920, 1080, 40, 300, 0.01);
    // A level of 300 is counted as 255 and does not change the caption.
    QCOMPARE(g.level, 255);
    QCOMPARE(g.caption, QStringLiteral("40% Luminance"));
    // A lower level needs a larger shape for the same target.
    const cADLwhiteRing::Geometry grey = cADLwhiteRing::geometry(1920, 1080, 10, 128, 0.01);
    // Level 128 sends out about half the light of 255 per pixel. Even so, the area it needs is
    // more than four times as large at number 10.
    QVERIFY(grey.Z > cADLwhiteRing::geometry(1920, 1080, 10, 255, 0.01).Z * 4);
    QCOMPARE(grey.caption, QStringLiteral("10% Luminance"));
}

void TstPatternsMotion::windowSizes_data()
{
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<int>("L");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("light");
    QTest::addColumn<double>("S");
    QTest::addColumn<int>("Wd");
    QTest::addColumn<int>("Hd");
    QTest::addColumn<QPointF>("topLeft");
    // L is the number plus 1, and c is the code that lights it. The box of Wd by Hd is centred on
    // 1920 x 1080. For number 1, (1920 - 1451) / 2 = 234.5 and (1080 - 816) / 2 = 132.
    QTest::newRow("1") << 1 << 2 << 5 << 0.000175124 << 1184075.4 << 1451 << 816 << QPointF(234.5, 132);
    // Worked example for number 9: (1920 - 237) / 2 = 841.5 and (1080 - 133) / 2 = 473.5.
    QTest::newRow("9: 25.5 gives 26") << 9 << 10 << 26 << 0.00658496 << 31490.0 << 237 << 133 << QPointF(841.5, 473.5);
    QTest::newRow("29: 76.5 gives 77") << 29 << 30 << 77 << 0.0717614 << 2889.6 << 72 << 40 << QPointF(924, 520);
    QTest::newRow("40") << 40 << 41 << 105 << 0.141980 << 1460.5 << 51 << 29 << QPointF(934.5, 525.5);
}

void TstPatternsMotion::windowSizes()
{
    QFETCH(int, ladjust);
    QFETCH(int, L);
    QFETCH(int, c);
    QFETCH(double, light);
    QFETCH(double, S);
    QFETCH(int, Wd);
    QFETCH(int, Hd);
    QFETCH(QPointF, topLeft);
    // A step of 0.0001 makes the first caption line read 0.01%.
    const cADLconstantWindow::Geometry g = cADLconstantWindow::geometry(1920, 1080, ladjust, 0.0001);
    QCOMPARE(g.L, L);
    QCOMPARE(g.c, c);
    QVERIFY(std::abs(g.light - light) < 5e-6 * light);
    QVERIFY(std::abs(g.S - S) < 0.06);
    QCOMPARE(g.Wd, Wd);
    QCOMPARE(g.Hd, Hd);
    QCOMPARE(g.box, QRectF(topLeft, QSizeF(Wd, Hd)));
    // Three caption lines: the fixed target with gamma, the percent luma L, and the code c.
    // value() returns an empty string if a line is missing, so the comparison fails instead of
    // crashing.
    const QStringList lines = cADLconstantWindow::captions(g);
    QCOMPARE(lines.value(0), QStringLiteral("ADL 0.01% (") + QChar(0x03B3) + QStringLiteral(" 2.2)"));
    QCOMPARE(lines.value(1), QStringLiteral("%1% Luma").arg(L));
    QCOMPARE(lines.value(2), QStringLiteral("RGB %1").arg(c));
    // The code does not depend on the canvas.
    QCOMPARE(cADLconstantWindow::geometry(1080, 1920, ladjust, 0.0001).c, c);
}

void TstPatternsMotion::windowBoxHoldsItsPixels_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("ladjust");
    for (int v : {1, 2, 9, 20, 29, 40}) {
        QTest::addRow("1920 x 1080, %d", v) << 1920 << 1080 << v;
        QTest::addRow("3840 x 2160, %d", v) << 3840 << 2160 << v;
        QTest::addRow("1366 x 768, %d", v) << 1366 << 768 << v;
    }
}

void TstPatternsMotion::windowBoxHoldsItsPixels()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, ladjust);
    cADLconstantWindow p;
    p.Ladjust = ladjust;
    const QImage img = render(w, h, [&](auto &g) { p.draw(g, 0.0001); });
    const cADLconstantWindow::Geometry geo = cADLconstantWindow::geometry(w, h, ladjust, 0.0001);
    // Checking a margin of two pixels around the box catches any spill from rounding. The count
    // must still equal Wd times Hd exactly.
    const QRect around = geo.box.toAlignedRect().adjusted(-2, -2, 2, 2);
    QCOMPARE(countCode(img, around, geo.c), geo.Wd * geo.Hd);
    QCOMPARE(grayAt(img, w / 2, h / 2), geo.c);
    // The bottom-right corner lies outside the box and the captions, so it is black ground.
    QCOMPARE(grayAt(img, w - 1, h - 1), 0);
}

void TstPatternsMotion::windowMatchesFillsThroughContext_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("ladjust");
    for (int v : {1, 9, 40}) {
        QTest::addRow("1920 x 1080 at 1, %d", v) << 1920 << 1080 << 1.0 << v;
        QTest::addRow("3840 x 2160 at 1, %d", v) << 3840 << 2160 << 1.0 << v;
        QTest::addRow("1366 x 768 at 1, %d", v) << 1366 << 768 << 1.0 << v;
        QTest::addRow("1367 x 769 at 1.5, %d", v) << 1367 << 769 << 1.5 << v;
        QTest::addRow("1920 x 1080 at 2, %d", v) << 1920 << 1080 << 2.0 << v;
    }
}

void TstPatternsMotion::windowMatchesFillsThroughContext()
{
    // The ground and window written straight into the pixels give the very
    // pixels of the two fills drawn one after the other through the context.
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, scale);
    QFETCH(int, ladjust);
    cADLconstantWindow p;
    p.Ladjust = ladjust;
    // The reference draws the same steps as plain context calls: a black fill, the box in code c,
    // then the three captions at baselines 50, 90 and 120.
    const QImage expected = render(w, h, [&](platform::DrawContext &g) {
        // The canvas in units (1367 x 1.5 makes 2050 pixels: 1366 units).
        const cADLconstantWindow::Geometry geo =
            cADLconstantWindow::geometry(g.width(), g.height(), ladjust, 0.0001);
        g.setColor(platform::gray(0));
        g.fillRect(0, 0, g.width(), g.height());
        g.setColor(platform::gray(geo.c));
        g.fillRect(geo.box.x(), geo.box.y(), geo.box.width(), geo.box.height());
        const QStringList lines = cADLconstantWindow::captions(geo);
        const int baselines[3] = {50, 90, 120};
        for (int i = 0; i < 3; ++i)
            adl::drawCaption(g, lines[i], 50, baselines[i]);
    }, scale);
    double pen = 0;
    const QImage got = render(w, h, [&](platform::DrawContext &g) {
        // A 3 by 3 pen is set before drawing and read back afterwards.
        g.setPenSize(3, 3);
        p.draw(g, 0.0001);
        pen = g.penWidth();
    }, scale);
    QCOMPARE(got, expected);
    QCOMPARE(pen, 3.0); // the pen is left as it was
}

void TstPatternsMotion::discsMatchShapesThroughContext_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("scale");
    const struct
    {
        int w, h;
    } sizes[] = {{1920, 1080}, {3840, 2160}, {1921, 1081}, {1280, 720}, {1366, 768},
                 {801, 599},   {1080, 1920}, {640, 480},   {59, 40},    {2561, 1439}};
    // Canvases over 5 million device pixels are left out at scales above 1 to keep the run short.
    // At scale 1 every size runs, including odd sizes and a 59 x 40 canvas.
    for (double scale : {1.0, 1.25, 1.5, 2.0})
        for (const auto &s : sizes)
            if (scale == 1.0 || s.w * s.h * scale * scale < 5e6)
                QTest::addRow("%d x %d at %g", s.w, s.h, scale) << s.w << s.h << scale;
}

void TstPatternsMotion::discsMatchShapesThroughContext()
{
    // The ground and the discs written row by row give the very pixels of
    // the fill and the ovals drawn one after the other through the context.
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, scale);
    // A counter of direct fills, read now so that the check at the end is relative to it.
    const long long before = ovalrows::directFills();
    cADLdonutFixed donut;
    cADLwhiteRing ring;
    for (bool on : {false, true}) {
        for (int ladjust : {1, 7}) {
            donut.Ladjust = ladjust;
            ring.Ladjust = ladjust;
            const auto drawDonut = [&](platform::DrawContext &g) { donut.draw(g, on, 0.01, 0.25); };
            const auto drawRing = [&](platform::DrawContext &g) { ring.draw(g, 255, on, 0.01, 0.25); };
            for (const auto &draw : {std::function<void(platform::DrawContext &)>(drawDonut),
                                     std::function<void(platform::DrawContext &)>(drawRing)}) {
                // With direct drawing allowed, the ground and discs are written row by row. With
                // it forbidden, the same pattern draws through the context.
                donut.allowDirect = ring.allowDirect = true;
                const QImage got = render(w, h, draw, scale);
                donut.allowDirect = ring.allowDirect = false;
                const QImage expected = render(w, h, draw, scale);
                // On a mismatch, the loop reports the first differing pixel and both values in
                // hex. Equal pixels with unequal pictures can only mean different formats.
                if (got != expected) {
                    for (int y = 0; y < got.height(); ++y)
                        for (int x = 0; x < got.width(); ++x)
                            if (got.pixel(x, y) != expected.pixel(x, y))
                                QFAIL(qPrintable(QStringLiteral("on %1, variant %2: first at %3,%4: %5 for %6")
                                                     .arg(on).arg(ladjust).arg(x).arg(y)
                                                     .arg(got.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16)));
                    QFAIL("formats differ");
                }
            }
        }
    }
    // Worked count: 2 layouts times 2 numbers times 2 patterns gives 8 renders with direct drawing
    // allowed. Each one adds exactly one direct fill.
    QCOMPARE(ovalrows::directFills(), before + 8);
}

void TstPatternsMotion::adlVariantSharedAndOutOfRange()
{
    // Identifiers 27 and 29 share the donut's variant: 12 stays 12.
    patADLdonutFixed->Ladjust = 12;
    // Both donut identifiers draw from the single patADLdonutFixed object, so its number carries
    // over from one to the other.
    win()->setPattern(appGlobals::adlGrayDonutLowRangeOff);
    (void)win()->renderCurrentPattern(320, 180);
    QCOMPARE(win()->windowTitle(), QStringLiteral("ADL Gray Donut OFF (Low Range)"));
    win()->setPattern(appGlobals::adlGrayDonutHighRangeOff);
    (void)win()->renderCurrentPattern(320, 180);
    QCOMPARE(patADLdonutFixed->Ladjust, 12);
    QCOMPARE(win()->windowTitle(), QStringLiteral("ADL Gray Donut OFF (High Range)"));
    // Set back to 40 so that later tests see the usual number.
    patADLdonutFixed->Ladjust = 40;
    // Variants nobody can reach by keys draw without a NaN reaching a size.
    const cADLdonutFixed::Geometry d = cADLdonutFixed::geometry(1920, 1080, 0, 0.001);
    // Number 0 gives codes of 0 for both layouts.
    QCOMPARE(d.cOff, 0);
    QCOMPARE(d.cOn, 0);
    const cADLconstantWindow::Geometry wg = cADLconstantWindow::geometry(1920, 1080, -1, 0.0001);
    // A number of -1, or a step of 0 below, gives a box of zero size.
    QCOMPARE(wg.Wd, 0);
    QCOMPARE(wg.Hd, 0);
    const cADLconstantWindow::Geometry none = cADLconstantWindow::geometry(1920, 1080, 10, 0.0);
    QCOMPARE(none.Wd, 0);
    // A canvas far wider than tall: a donut code above 255 is drawn as 255.
    QVERIFY(cADLdonutFixed::geometry(20000, 100, 40, 0.001).cOn > 255);
    cADLdonutFixed donut;
    // A 4000 x 20 canvas with a step of 0.1 is drawn at 255 in the middle, not at a larger code.
    const QImage wide = render(4000, 20, [&](auto &g) { donut.draw(g, true, 0.1, 0.0); });
    QCOMPARE(grayAt(wide, 2000, 10), 255);
}

// ---------------------------------------------------------------- titles and empty canvases

void TstPatternsMotion::titles_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    cStreakTest s;
    // Sets the number, then reads the title; the titles are taken while the table is built.
    auto streak = [&](int v) { s.Ladjust = v; return s.name(); };
    QTest::newRow("streak 1") << streak(1) << "Streak Test Group White on Black";
    QTest::newRow("streak 2") << streak(2) << "Streak Test Center Orbit White on Black";
    QTest::newRow("streak 5") << streak(5) << "Streak Test Center Horizontal White on Black";
    QTest::newRow("streak 10") << streak(10) << "Streak Test Right Vertical White on Black";
    QTest::newRow("streak 11") << streak(11) << "Streak Test Group Black on White";
    QTest::newRow("streak 13") << streak(13) << "Streak Test Diagonal ULLR Black on White";
    QTest::newRow("streak 14") << streak(14) << "Streak Test Diagonal LLUR Black on White";
    QTest::newRow("streak 20") << streak(20) << "Streak Test Right Vertical Black on White";
    // Numbers outside 1 to 20 give an empty title.
    QTest::newRow("streak 0") << streak(0) << "";
    QTest::newRow("streak 21") << streak(21) << "";
    cCrawl c;
    auto crawl = [&](int v) { c.Ladjust = v; return c.name(); };
    QTest::newRow("crawl 1") << crawl(1) << "Crawl White on Black";
    QTest::newRow("crawl 2") << crawl(2) << "Crawl Black on White";
    QTest::newRow("crawl 3") << crawl(3) << "";
    cFlashBlackWhite f;
    // A fresh flash is at level 10, so its title reads 100%.
    QTest::newRow("flash 10") << f.name() << "Black White Flash 100%";
    f.Ladjust = 7;
    QTest::newRow("flash 7") << f.name() << "Black White Flash 70%";
    cPixelCleanLCD p;
    p.Ladjust = 3;
    QTest::newRow("pixel clean 3") << p.name() << "Pixel Clean LCD 30%";
    cADLdonutFixed d;
    // The donut and ring build their titles from the pattern identifier. The donut gives an empty
    // title outside 27 to 30, and the ring gives one for 30.
    QTest::newRow("27") << d.name(27) << "ADL Gray Donut OFF (Low Range)";
    QTest::newRow("28") << d.name(28) << "ADL Gray Donut ON (Low Range)";
    QTest::newRow("29") << d.name(29) << "ADL Gray Donut OFF (High Range)";
    QTest::newRow("30") << d.name(30) << "ADL Gray Donut ON (High Range)";
    QTest::newRow("donut 31") << d.name(31) << "";
    cADLwhiteRing r;
    QTest::newRow("31") << r.name(31) << "ADL White Ring OFF";
    QTest::newRow("32") << r.name(32) << "ADL White Ring ON";
    QTest::newRow("ring 30") << r.name(30) << "";
    cADLconstantWindow w;
    QTest::newRow("33") << w.name() << "ADL Constant Window";
}

void TstPatternsMotion::titles()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TstPatternsMotion::zeroSizedCanvas()
{
    QImage img = canvas(64, 64);
    const QImage before = img;
    cStreakTest s;
    cCrawl c;
    cFlashBlackWhite f;
    cPixelCleanLCD p;
    cADLdonutFixed d;
    cADLwhiteRing r;
    cADLconstantWindow w;
    // Each size has width 0, height 0 or both. Every pattern must draw nothing into the real 64 x
    // 64 picture behind the context.
    for (QSize size : {QSize(0, 64), QSize(64, 0), QSize(0, 0)}) {
        QPainter painter(&img);
        // The context is given a size of its own, separate from the picture it paints into.
        platform::DrawContext g(painter, size.width(), size.height());
        s.draw(g, 0.2);
        c.draw(g, 0.2);
        f.draw(g, 0.1);
        p.draw(g, 0.1);
        d.draw(g, false, 0.001, 0.5);
        r.draw(g, 255, false, 0.01, 0.5);
        w.draw(g, 0.0001);
    }
    // The picture must be unchanged. Both alternating patterns must keep their starting prior
    // colour of 255, and no bloop must have played.
    QCOMPARE(img, before);
    QCOMPARE(f.priorColor(), platform::gray(255));
    QCOMPARE(p.priorColor(), platform::gray(255));
    QCOMPARE(bloops_, 0);
}

// ---------------------------------------------------------------- keys in the pattern window

namespace {
// The three states keys() sets the link to before it sends the key.
enum Link { noSocket, idleLink, busyLink };
} // namespace

void TstPatternsMotion::keys_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("startLadjust");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("ladjust");
    QTest::addColumn<bool>("doAnimate");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QByteArray>("sent"); // the iris command the projector received, empty for none
    QTest::addColumn<int>("patternAfter");

    const QByteArray none;
    // after defaults to -1, which means the pattern does not change.
    auto row = [&](const char *tag, int pattern, int start, Qt::Key key, Link link, int ladjust, bool animate,
                   int beeps, const QByteArray &sent, int after = -1) {
        QTest::newRow(tag) << pattern << start << int(key) << int(link) << ladjust << animate << beeps << sent
                           << (after < 0 ? pattern : after);
    };
    // Streak test.
    row("streak Up at 20 gives 1", 22, 20, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("streak Down at 1 gives 20", 22, 1, Qt::Key_Down, idleLink, 20, true, 0, none);
    row("streak Up at 10 gives 11", 22, 10, Qt::Key_Up, idleLink, 11, true, 0, none);
    row("streak space pauses", 22, 3, Qt::Key_Space, idleLink, 3, false, 0, none);
    // Digits 0, 1 and 2 send an iris command on an idle link. Without a socket they are still
    // taken and make no sound. On a busy link they beep once and nothing is sent. Other digits
    // beep.
    row("streak 0 sends iris manual", 22, 3, Qt::Key_0, idleLink, 3, true, 0, irisCommand('0'));
    row("streak 1 sends iris auto 1", 22, 3, Qt::Key_1, idleLink, 3, true, 0, irisCommand('1'));
    row("streak 2 sends iris auto 2", 22, 3, Qt::Key_2, idleLink, 3, true, 0, irisCommand('2'));
    row("streak 2 without socket: taken, silent", 22, 3, Qt::Key_2, noSocket, 3, true, 0, none);
    row("streak 0 on a busy link: the link beeps", 22, 3, Qt::Key_0, busyLink, 3, true, 1, none);
    row("streak 5 beeps", 22, 3, Qt::Key_5, idleLink, 3, true, 1, none);
    row("streak 9 beeps", 22, 3, Qt::Key_9, idleLink, 3, true, 1, none);
    // "a" is not taken by the pattern and goes on to the window, which switches to identifier 27.
    row("streak a goes on to the window", 22, 3, Qt::Key_A, idleLink, 3, true, 0, none, 27);
    // Crawl.
    row("crawl Up at 2 gives 1", 23, 2, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("crawl Down at 1 gives 2", 23, 1, Qt::Key_Down, idleLink, 2, true, 0, none);
    row("crawl space pauses", 23, 1, Qt::Key_Space, idleLink, 1, false, 0, none);
    row("crawl 1 sends iris auto 1", 23, 1, Qt::Key_1, idleLink, 1, true, 0, irisCommand('1'));
    row("crawl 1 without socket", 23, 1, Qt::Key_1, noSocket, 1, true, 0, none);
    row("crawl 2 on a busy link", 23, 1, Qt::Key_2, busyLink, 1, true, 1, none);
    row("crawl 7 beeps", 23, 1, Qt::Key_7, idleLink, 1, true, 1, none);
    row("crawl a goes on to the window", 23, 1, Qt::Key_A, idleLink, 1, true, 0, none, 27);
    // Black and white flash.
    row("flash Up at 10 gives 1", 24, 10, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("flash Down at 1 gives 10", 24, 1, Qt::Key_Down, idleLink, 10, true, 0, none);
    row("flash space pauses", 24, 10, Qt::Key_Space, idleLink, 10, false, 0, none);
    row("flash 0 sends iris manual", 24, 10, Qt::Key_0, idleLink, 10, true, 0, irisCommand('0'));
    row("flash 2 sends iris auto 2", 24, 10, Qt::Key_2, idleLink, 10, true, 0, irisCommand('2'));
    row("flash 0 without socket", 24, 10, Qt::Key_0, noSocket, 10, true, 0, none);
    row("flash 1 on a busy link", 24, 10, Qt::Key_1, busyLink, 10, true, 1, none);
    row("flash 3 beeps", 24, 10, Qt::Key_3, idleLink, 10, true, 1, none);
    // LCD pixel clean: every digit beeps, nothing reaches the projector.
    row("pixel clean Up at 10 gives 1", 35, 10, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("pixel clean Down at 1 gives 10", 35, 1, Qt::Key_Down, idleLink, 10, true, 0, none);
    row("pixel clean space pauses", 35, 10, Qt::Key_Space, idleLink, 10, false, 0, none);
    row("pixel clean 0 beeps", 35, 10, Qt::Key_0, idleLink, 10, true, 1, none);
    row("pixel clean 1 beeps", 35, 10, Qt::Key_1, idleLink, 10, true, 1, none);
    row("pixel clean 2 beeps", 35, 10, Qt::Key_2, idleLink, 10, true, 1, none);
    row("pixel clean 2 without socket beeps", 35, 10, Qt::Key_2, noSocket, 10, true, 1, none);
    row("pixel clean 2 on a busy link beeps once", 35, 10, Qt::Key_2, busyLink, 10, true, 1, none);
    row("pixel clean 8 beeps", 35, 10, Qt::Key_8, idleLink, 10, true, 1, none);
    row("pixel clean a goes on to the window", 35, 10, Qt::Key_A, idleLink, 10, true, 0, none, 27);
    // Average-level patterns: Up and Down only.
    row("donut Up at 40 gives 1", 27, 40, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("donut Down at 1 gives 40", 30, 1, Qt::Key_Down, idleLink, 40, true, 0, none);
    row("ring Up at 40 gives 1", 31, 40, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("ring Down at 1 gives 40", 32, 1, Qt::Key_Down, idleLink, 40, true, 0, none);
    row("window Up at 40 gives 1", 33, 40, Qt::Key_Up, idleLink, 1, true, 0, none);
    row("window Down at 1 gives 40", 33, 1, Qt::Key_Down, idleLink, 40, true, 0, none);
    // On the window pattern, "L" goes on to the window and switches to identifier 22.
    row("window L goes on to the window", 33, 5, Qt::Key_L, idleLink, 5, true, 0, none, 22);
}

void TstPatternsMotion::keys()
{
    QFETCH(int, pattern);
    QFETCH(int, startLadjust);
    QFETCH(int, qtKey);
    QFETCH(int, link);
    QFETCH(int, ladjust);
    QFETCH(bool, doAnimate);
    QFETCH(int, beeps);
    QFETCH(QByteArray, sent);
    QFETCH(int, patternAfter);

    // The registry returns the pattern object shown under this identifier, and its number is set
    // before the window switches to it.
    cPatternMaker *p = patternregistry::find(pattern)->pattern();
    p->Ladjust = startLadjust;
    // All four animated patterns start out animating, so a space row can show the change.
    patStreakTest->doAnimate = patCrawl->doAnimate = patFlashBlackWhite->doAnimate = patPixelCleanLCD->doAnimate = true;
    win()->setPattern(pattern);
    win()->activateWindow();
    QWidget *canvasWidget = win()->mainCanvas();
    canvasWidget->setFocus();
    // Lets the focus change take effect before the key is sent.
    QCoreApplication::processEvents();

    if (link == noSocket)
        vornJVCcomms::destruct();
    if (link == busyLink) {
        // A projector that accepts and never greets keeps the link busy.
        FakeProjector::Script script;
        // The fake accepts the connection and stays silent, so the exchange started by power-on
        // never finishes. The link stays busy.
        script.fault = FakeProjector::Fault::SilentAfterAccept;
        fake_->setScript(script);
        vornJVCcomms::VornJVCsocket->sendPowerON();
        QTRY_COMPARE_WITH_TIMEOUT(fake_->record().connections, 1, 5000);
        QVERIFY(vornJVCcomms::VornJVCsocket->state() != vornJVCcomms::commState::idle);
    }
    std::unique_ptr<QSignalSpy> completed;
    if (vornJVCcomms::VornJVCsocket)
        completed = std::make_unique<QSignalSpy>(vornJVCcomms::VornJVCsocket.get(), &cVornJVCsocket::exchangeCompleted);
    QSignalSpy painted(win(), &cWindMain::framePainted);
    // Beeps made while setting up the link are discarded, so only the key's beeps are counted.
    beeps_ = 0;

    QTest::keyClick(canvasWidget, Qt::Key(qtKey));

    QCOMPARE(int(win()->currentPattern), patternAfter);
    QCOMPARE(p->Ladjust, ladjust);
    // Only the four animated patterns have a doAnimate flag to check; for the average-level
    // patterns the pointer is null.
    const bool *animate = pattern == 22 ? &patStreakTest->doAnimate
                          : pattern == 23 ? &patCrawl->doAnimate
                          : pattern == 24 ? &patFlashBlackWhite->doAnimate
                          : pattern == 35 ? &patPixelCleanLCD->doAnimate
                                          : nullptr;
    if (animate)
        QCOMPARE(*animate, doAnimate);
    QCOMPARE(beeps_, beeps);
    QVERIFY(painted.count() >= 1); // a taken key repaints at once

    // In a busy row the fake already has the connection made by power-on.
    const int connectionsBefore = link == busyLink ? 1 : 0;
    if (!sent.isEmpty()) {
        // Waits for the exchange to finish. The fake must see one connection whose first bytes are
        // the greeting followed by the command.
        QTRY_VERIFY_WITH_TIMEOUT(completed && completed->count() >= 1, 5000);
        const FakeProjector::Record rec = fake_->record();
        QCOMPARE(rec.connections, 1);
        QCOMPARE(rec.received.value(0), QByteArray("PJREQ") + sent);
    } else {
        // With no command expected, there must be no new connection after 50 ms, and no received
        // bytes may contain the iris command's marker.
        QTest::qWait(50); // a command, had one started, would connect by now
        QCOMPARE(fake_->record().connections, connectionsBefore);
        for (const QByteArray &bytes : fake_->record().received)
            QVERIFY(!bytes.contains("\x50\x4D\x44\x49"));
    }
    QCOMPARE(beeps_, beeps); // nothing beeped later either
    // Puts back animation that a space row turned off, for the rows that follow.
    patStreakTest->doAnimate = patCrawl->doAnimate = patFlashBlackWhite->doAnimate = patPixelCleanLCD->doAnimate = true;
}

void TstPatternsMotion::spaceFreezesTheSquare()
{
    patStreakTest->Ladjust = 2; // the centre orbit moves at every frame
    patStreakTest->doAnimate = true;
    win()->setPattern(appGlobals::streakTest);
    QWidget *canvasWidget = win()->mainCanvas();
    canvasWidget->setFocus();
    win()->repaintCanvasNow();
    // The timer is running before the test starts counting frames.
    QVERIFY(timer()->ShouldDoAction);
    // 30 timer events move the orbit to some point other than its start.
    for (int i = 0; i < 30; ++i)
        timer()->Event_Action();
    const QImage moving = win()->renderCurrentPattern(480, 270);

    // The space stops both the pattern's animation and the timer's action.
    QTest::keyClick(canvasWidget, Qt::Key_Space);
    QVERIFY(!patStreakTest->doAnimate);
    QVERIFY(!timer()->ShouldDoAction);
    const int frame = timer()->frameCounterLong();
    const QImage frozen = win()->renderCurrentPattern(480, 270);
    QCOMPARE(frozen, moving);
    // While frozen, 25 more timer events with repaints leave both the frame counter and the
    // picture unchanged.
    for (int i = 0; i < 25; ++i) {
        timer()->Event_Action();
        win()->repaintCanvasNow();
    }
    QCOMPARE(timer()->frameCounterLong(), frame);
    QCOMPARE(win()->renderCurrentPattern(480, 270), frozen);

    // A second space lets it go on from there.
    QTest::keyClick(canvasWidget, Qt::Key_Space);
    QVERIFY(patStreakTest->doAnimate);
    QVERIFY(timer()->ShouldDoAction);
    timer()->Event_Action();
    // The long counter wraps at 211, so after the second space one event moves it on by exactly
    // one frame.
    QCOMPARE(timer()->frameCounterLong(), (frame + 1) % 211);
    QVERIFY(win()->renderCurrentPattern(480, 270) != frozen);
    patStreakTest->Ladjust = 1;
}

void TstPatternsMotion::pixelCleanInTheWindow()
{
    patPixelCleanLCD->Ladjust = 3;
    patPixelCleanLCD->doAnimate = true;
    win()->setPattern(appGlobals::pixelCleanLCD);
    QWidget *canvasWidget = win()->mainCanvas();
    canvasWidget->setFocus();
    // Renders the current pattern into a 64 x 36 picture and reads one pixel. Every call flips the
    // fill.
    auto next = [&] { return grayAt(win()->renderCurrentPattern(64, 36), 1, 1); };
    // Every render flips, whatever asked for it.
    const int a = next();
    const int b = next();
    // Whichever colour came first, two renders in a row give black and level 3's grey, 76, one
    // each.
    QVERIFY((a == 0 && b == 76) || (a == 76 && b == 0));
    // A taken key repaints, and the repaint flips too, also while paused.
    QTest::keyClick(canvasWidget, Qt::Key_Space);
    QVERIFY(!patPixelCleanLCD->doAnimate);
    // The space is taken, and its repaint flips once more. After a, b and the repaint, the prior
    // colour is back to a.
    QCOMPARE(patPixelCleanLCD->priorColor(), platform::gray(a));
    QCOMPARE(next(), b);
    // "/" renders the pattern into the measuring tool: one more flip.
    QTest::keyClick(canvasWidget, Qt::Key_Slash);
    // The slash switches to the measuring tool and renders pixel clean once into it: b flips to a.
    QCOMPARE(int(win()->currentPattern), int(appGlobals::adlTool));
    QCOMPARE(patPixelCleanLCD->priorColor(), platform::gray(a));
    // Puts back the animation and level 10 that other tests expect from the shared object.
    patPixelCleanLCD->doAnimate = true;
    patPixelCleanLCD->Ladjust = 10;
}

TESSIVAR_APP_TEST_MAIN(TstPatternsMotion)

#include "tst_patterns_motion.moc"
