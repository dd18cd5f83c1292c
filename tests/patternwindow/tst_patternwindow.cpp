// The pattern window: opening, dispatch, frame timer, pointer hiding, full
// screen, key map, menu commands, pictures in and out, the about window.
// The offscreen screen is 1920 x 1080 points at two pixels per point.

#include "app/app.h"
#include "globals/appglobals.h"
#include "app/cwindabout.h"
#include "app/errorreport.h"
#include "globals/filetypes.h"
#include "controls/mainmenubar.h"
#include "prefs/appsettings.h"
#include "prefs/xmlprefhandler.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/drawcontext.h"
#include "platform/exceptions.h"
#include "platform/keys.h"
#include "projector/link/linkstate.h"
#include "testapp.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

using namespace appGlobals;

namespace {

// Answers save and open dialogs without a window and records what it was asked.
// What happens while a dialog is up (a window manager's doings), for the
// save dialog and the warnings alike.
std::function<void()> &duringDialog()
{
    static std::function<void()> f;
    return f;
}

class FakeDialogs : public platform::DialogProvider
{
public:
    QString answer;
    int calls = 0;
    platform::FileDialogRequest last;
    QString saveFile(QWidget *, const platform::FileDialogRequest &r) override
    {
        ++calls;
        last = r;
        if (duringDialog())
            duringDialog()();
        return answer;
    }
    QString openFile(QWidget *, const platform::FileDialogRequest &r) override
    {
        ++calls;
        last = r;
        return answer;
    }
};

QStringList &warnings()
{
    static QStringList w;
    return w;
}

void recordWarning(QWidget *, const QString &title, const QString &text)
{
    warnings() << title + ": " + text;
    if (duringDialog())
        duringDialog()();
}

// A dot-focus pattern whose draw fails, for the failure handling of a paint.
class FailingDotFocus : public cDotFocus
{
public:
    void draw(platform::DrawContext &) override { throw platform::OutOfBoundsException(QStringLiteral("dot")); }
};

// A grey window whose title fails: the pattern fails on every frame.
class FailingWindowPattern : public cWIndowPattern
{
public:
    QString name() const override { throw platform::NilObjectException(QStringLiteral("title")); }
};

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

int redAt(const QImage &img, int x, int y) { return qRed(img.pixel(x, y)); }

// One PNG chunk: length, type, data and zlib's CRC-32 of type and data.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray typed = QByteArray(type, 4) + data;
    quint32 c = 0xffffffffu;
    for (const char ch : typed) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(c ^ 0xffffffffu, crc.data());
    return out + typed + crc;
}

QByteArray pngHeader(int w, int h, int bits = 8)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(w), ihdr.data());
    qToBigEndian<quint32>(quint32(h), ihdr.data() + 4);
    ihdr[8] = char(bits);   // bits per channel
    ihdr[9] = 2;   // RGB
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr);
}

// A plain-coloured RGB PNG made without the toolkit's slow writer.
QByteArray plainPng(int w, int h, QRgb c)
{
    QByteArray row(1 + 3 * w, '\0');
    for (int x = 0; x < w; ++x) {
        row[1 + 3 * x] = char(qRed(c));
        row[2 + 3 * x] = char(qGreen(c));
        row[3 + 3 * x] = char(qBlue(c));
    }
    QByteArray raw;
    raw.reserve(row.size() * h);
    for (int y = 0; y < h; ++y)
        raw += row;
    const QByteArray z = qCompress(raw, 1).mid(4); // the zlib stream without Qt's length
    return pngHeader(w, h) + pngChunk("IDAT", z) + pngChunk("IEND", QByteArray());
}

// A PNG whose header claims w x h pixels and whose data hold one row.
QByteArray headerOnlyPng(int w, int h, int bits = 8)
{
    const QByteArray z = qCompress(QByteArray(1 + 3 * 4, '\0'), 1).mid(4);
    return pngHeader(w, h, bits) + pngChunk("IDAT", z) + pngChunk("IEND", QByteArray());
}

// A picture on the clipboard or in a drag as another program on X offers
// it: the encoded bytes under their type, and the toolkit's picture type,
// decoded from those bytes only when asked for.
class EncodedPictureMime : public QMimeData
{
public:
    EncodedPictureMime(const QString &type, const QByteArray &bytes) : type_(type), bytes_(bytes) {}
    QStringList formats() const override { return {type_, QStringLiteral("application/x-qt-image")}; }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == type_)
            return bytes_;
        if (type == QLatin1String("application/x-qt-image"))
            return QImage::fromData(bytes_);
        return QVariant();
    }

private:
    QString type_;
    QByteArray bytes_;
};

// The process's peak resident memory since the last reset, in bytes.
qint64 residentPeak()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

bool resetResidentPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

class TstPatternWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void openedWindow();
    void frameCounters_data();
    void frameCounters();
    void reversingSineShape();
    void frameTimerTick();

    void dispatch_data();
    void dispatch();
    void dispatchAtDisplayScale();
    void dispatchWithoutPattern();
    void paintWithoutPixelsOrWhileQuitting();
    void titleWrittenOnlyWhenItChanges();
    void setPatternAndAlignmentColour();
    void overlayWhileProjectorWindowShows();
    void overlayFollowsTheProjectorWindowsKeys();
    void resizeDropsCaches();
    void failingPatternReportsOnce();

    void pointerHiding();
    void fullScreenState();

    void keyMap_data();
    void keyMap();
    void keyMapRealKeyEvents();
    void fractalKeysDrawNewTrees();

    void menuHandlers_data();
    void menuHandlers();
    void menuExtras();
    void menuEnabling();
    void controllerCommand();

    void dropFiles_data();
    void dropFiles();
    void dropDamagedJpeg();
    void dropTooLargePicture_data();
    void dropTooLargePicture();
    void dropPictureAndOtherDrags();
    void pasteCopyAndRender();
    void otherWaysInClearTheWarning_data();
    void otherWaysInClearTheWarning();
    void saveAs();
    void saveAsFailureLeavesNoFile();

    void allocationLimitSetAtStartUp();
    void pasteLargePicture();
    void picturesFromDragsAndClipboard_data();
    void picturesFromDragsAndClipboard();
    void dropsAreCopies();
    void droppedFileHeldOnce();
    void damagedPicturesEveryWay_data();
    void damagedPicturesEveryWay();
    void toneCorrectionInPlace();
    void saveAsAppendsJpegExtension_data();
    void saveAsAppendsJpegExtension();
    void dialogsGiveTheWindowBack_data();
    void dialogsGiveTheWindowBack();
    void fileNameWithoutExtension_data();
    void fileNameWithoutExtension();
    void toneCorrection_data();
    void toneCorrection();

    void aboutWindowLayout();
    void aboutKeyHelpText();
    void aboutWindowKeysAndClose();

private:
    cWindMain *win() const { return appGlobals::winMain; }
    cFrameTimer *timer() const { return appGlobals::winMain->frametimer(); }
    void writeImage(const QString &path, const QImage &img, const char *format);

    QTemporaryDir dir_;
    FakeDialogs dialogs_;
    int beeps_ = 0;
    Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
    platform::BeepSink previousBeep_;
    QString titleBeforeFirstPaint_;
    int allocationLimitAtStart_ = 0;
    bool hideTimerRunningAtOpen_ = false;
};

void TstPatternWindow::initTestCase()
{
    allocationLimitAtStart_ = QImageReader::allocationLimit();
    errorreport::environment().desktopFolder = [this] { return dir_.filePath(QStringLiteral("Desktop")); };
    previousBeep_ = platform::setBeepSink([this] { ++beeps_; });
    platform::setWarningSink(&recordWarning);
    platform::setDialogProvider(&dialogs_);
    platform::setModifierSource([this] { return modifiers_; });

    App::instance()->Event_Open();
    titleBeforeFirstPaint_ = win()->windowTitle();
    hideTimerRunningAtOpen_ = win()->mouseHideTimer()->isActive();
    QVERIFY(QTest::qWaitForWindowExposed(win()));
    QTRY_VERIFY(win()->windowTitle() != titleBeforeFirstPaint_);
}

void TstPatternWindow::cleanupTestCase()
{
    platform::setBeepSink(previousBeep_);
    platform::setWarningSink(nullptr);
    platform::setDialogProvider(nullptr);
    platform::setModifierSource(nullptr);
    App::instance()->Event_Close();
}

void TstPatternWindow::init()
{
    duringDialog() = nullptr;
    beeps_ = 0;
    modifiers_ = Qt::NoModifier;
    warnings().clear();
    dialogs_.calls = 0;
    dialogs_.answer.clear();
    win()->setFullScreenState(false);
    win()->changingFullscreenState = false;
    winAbout->hide();
    winJVCprojectorControl->hide();
    win()->setPattern(appGlobals::window);
    patADLtool->dataDisplay = true;
}

void TstPatternWindow::writeImage(const QString &path, const QImage &img, const char *format)
{
    QImageWriter writer(path, format);
    writer.setQuality(100);
    QVERIFY2(writer.write(img), qPrintable(writer.errorString()));
}

// ---------------------------------------------------------------- opening and frame timer

void TstPatternWindow::openedWindow()
{
    QCOMPARE(titleBeforeFirstPaint_, QStringLiteral("Tessivar"));
    QCOMPARE(win()->windowTitle(), patWindow->name());
    // A 1920 x 1080 main screen gives 1800 x 1000, not full screen, pattern 0.
    QCOMPARE(win()->size(), QSize(1800, 1000));
    QVERIFY(!win()->FullScreen());
    QCOMPARE(win()->minimumSize(), QSize(800, 600));
    QCOMPARE(win()->currentPattern, appGlobals::window);
    QVERIFY(win()->menuBar()->isVisible());
    QVERIFY(!win()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The canvas fills the window below the menu bar.
    QCOMPARE(win()->mainCanvas()->width(), 1800);
    QCOMPARE(win()->mainCanvas()->height(), 1000 - win()->menuBar()->height());
    QVERIFY(win()->acceptDrops());
    QCOMPARE(win()->mainCanvas()->devicePixelRatioF(), 2.0);
    // The frame timer repeats every 33 ms; the pointer-hide timer is a 1.5 s single shot.
    QVERIFY(timer()->isActive());
    QVERIFY(!timer()->isSingleShot());
    QCOMPARE(timer()->interval(), 33);
    QVERIFY(win()->mouseHideTimer()->isSingleShot());
    QCOMPARE(win()->mouseHideTimer()->interval(), 1500);
    QCOMPARE(win()->mouseHideTimer()->Window(), win());
    // The pointer-hide timer runs from its creation: a pointer left over the
    // canvas at start-up hides without a move or a pattern change.
    QVERIFY(hideTimerRunningAtOpen_);
}

void TstPatternWindow::frameCounters_data()
{
    QTest::addColumn<int>("advances");
    QTest::addColumn<bool>("animate");
    QTest::addColumn<int>("shortCounter");
    QTest::addColumn<int>("longCounter");
    QTest::addColumn<int>("veryLongCounter");
    QTest::newRow("none") << 0 << true << 0 << 0 << 0;
    QTest::newRow("still pattern: nothing moves") << 50 << false << 0 << 0 << 0;
    QTest::newRow("21") << 21 << true << 21 << 21 << 21;
    QTest::newRow("22 wraps the short cycle") << 22 << true << 0 << 22 << 22;
    QTest::newRow("211 wraps the long cycle") << 211 << true << 211 % 22 << 0 << 211;
    QTest::newRow("301 wraps the very long cycle") << 301 << true << 301 % 22 << 301 % 211 << 0;
    QTest::newRow("1000") << 1000 << true << 1000 % 22 << 1000 % 211 << 1000 % 301;
}

void TstPatternWindow::frameCounters()
{
    QFETCH(int, advances);
    QFETCH(bool, animate);
    QFETCH(int, shortCounter);
    QFETCH(int, longCounter);
    QFETCH(int, veryLongCounter);
    FrameCounters c;
    QCOMPARE(c.frameMax(), 21);
    QCOMPARE(c.frameMaxLong(), 210);
    QCOMPARE(c.frameMaxVeryLong(), 300);
    QVERIFY(!c.ShouldDoAction);
    c.ShouldDoAction = animate;
    for (int i = 0; i < advances; ++i)
        c.advanceFrame();
    QCOMPARE(c.frameCounter(), qint64(shortCounter));
    QCOMPARE(c.frameCounterLong(), longCounter);
    QCOMPARE(c.frameCounterVeryLong(), veryLongCounter);
    QCOMPARE(c.animationRampFraction(), shortCounter / 22.0);
    QCOMPARE(c.animationRampLongFraction(), longCounter / 211.0);
    QCOMPARE(c.animationRampVeryLongFraction(), veryLongCounter / 301.0);
    QVERIFY(c.animationRampFraction() < 1.0);
    c.zero();
    QCOMPARE(c.frameCounter(), qint64(0));
    QCOMPARE(c.frameCounterLong(), 0);
    QCOMPARE(c.frameCounterVeryLong(), 0);
    QCOMPARE(c.frameMax(), 21);
}

void TstPatternWindow::reversingSineShape()
{
    FrameCounters c;
    c.ShouldDoAction = true;
    QList<double> values;
    for (int i = 0; i < 22; ++i) {
        values << c.animationReversingSineFraction();
        c.advanceFrame();
    }
    QCOMPARE(values[0], 0.5);
    QVERIFY(std::abs(values[11] - 0.5) < 1e-12);
    const auto top = std::max_element(values.begin(), values.end()) - values.begin();
    const auto bottom = std::min_element(values.begin(), values.end()) - values.begin();
    QVERIFY(top == 5 || top == 6);
    QVERIFY(bottom == 16 || bottom == 17);
    QVERIFY(values[top] < 1.0 && values[bottom] > 0.0);
    QCOMPARE(values[5], values[6]);
    QCOMPARE(values[16], values[17]);
}

void TstPatternWindow::frameTimerTick()
{
    QSignalSpy painted(win(), &cWindMain::framePainted);
    win()->setPattern(appGlobals::lumaStepChart); // still
    win()->repaintCanvasNow();
    QVERIFY(!timer()->ShouldDoAction);
    const qint64 before = timer()->frameCounter();
    painted.clear();
    timer()->Event_Action();
    QCOMPARE(timer()->frameCounter(), before);
    QCOMPARE(painted.count(), 0);

    win()->setPattern(appGlobals::window); // animated
    win()->repaintCanvasNow();
    QVERIFY(timer()->ShouldDoAction);
    painted.clear();
    timer()->Event_Action();
    QCOMPARE(timer()->frameCounter(), (before + 1) % 22);
    QCOMPARE(painted.count(), 1);
    // Switching to a still pattern stops the animation at its first paint.
    win()->setPattern(appGlobals::lumaStepChart);
    win()->repaintCanvasNow();
    QVERIFY(!timer()->ShouldDoAction);
}

// ---------------------------------------------------------------- dispatch

void TstPatternWindow::dispatch_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("singleton");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("animation"); // "true", "stays false", "doAnimate"
    QTest::addColumn<bool>("titleById");
    struct Row
    {
        int id;
        const char *member, *singleton, *arguments, *animation;
        bool byId;
    };
    const Row rows[] = {
        {0, "window", "patWindow", "reversing sine", "true", false},
        {1, "verifyShadowDetail", "patVerifyShadowDetail", "reversing sine", "true", false},
        {2, "lumaStepChart", "patLumaStepChart", "none", "stays false", false},
        {3, "crossRamp0to255", "patHorizXrampRanged", "0, 255, 4, 1.0, false", "stays false", true},
        {4, "crossRampShallow0to40", "patHorizXrampRanged", "0, 40, 30, 0.15, true", "stays false", true},
        {5, "crossRampShallow215to255", "patHorizXrampRanged", "215, 255, 30, 0.15, false", "stays false", true},
        {6, "stepsSingle0to255", "patSingleSteps0to255", "none", "stays false", false},
        {7, "colorbarsFlicker", "patColorBars", "true, reversing sine", "true", false},
        {8, "splitColorbars", "patColorBars", "false, reversing sine", "true", false},
        {9, "colorDecoderCheck", "patColorDecoder", "none", "stays false", false},
        {10, "field", "patField", "none", "stays false", false},
        {11, "hatch", "patHatch", "ramp", "true", false},
        {12, "shapeGrid", "patShapeGrid", "ramp", "true", false},
        {13, "dotFocus", "patDotFocus", "none", "stays false", false},
        {14, "finePixelGrid", "patFinePixelGrid", "none", "stays false", false},
        {15, "quickBrownFox", "patQuickBrownFox", "none", "stays false", false},
        {16, "fractalTree", "patFractalTree", "scale > 1", "stays false", false},
        {17, "fractalWeb", "patFractalWeb", "scale > 1", "stays false", false},
        {18, "sharpness", "patSharpness", "false", "stays false", true},
        {19, "sharpnessHiDPI", "patSharpness", "true", "stays false", true},
        {20, "resolution", "patResolution", "false", "stays false", true},
        {21, "resolutionHiDPI", "patResolution", "true", "stays false", true},
        {22, "streakTest", "patStreakTest", "long ramp", "doAnimate", false},
        {23, "crawl", "patCrawl", "very long ramp", "doAnimate", false},
        {24, "flashBlackWhite", "patFlashBlackWhite", "long ramp", "doAnimate", false},
        {25, "checkerboardOff", "patCheckerBoard", "false", "stays false", true},
        {26, "checkerboardOn", "patCheckerBoard", "true", "stays false", true},
        {27, "adlGrayDonutLowRangeOff", "patADLdonutFixed", "false, 0.0001, reversing sine", "true", true},
        {28, "adlGrayDonutLowRangeOn", "patADLdonutFixed", "true, 0.0001, reversing sine", "true", true},
        {29, "adlGrayDonutHighRangeOff", "patADLdonutFixed", "false, 0.001, reversing sine", "true", true},
        {30, "adlGrayDonutHighRangeOn", "patADLdonutFixed", "true, 0.001, reversing sine", "true", true},
        {31, "adlWhiteRingOff", "patADLwhiteRing", "255, false, 0.01, reversing sine", "true", true},
        {32, "adlWhiteRingOn", "patADLwhiteRing", "255, true, 0.01, reversing sine", "true", true},
        {33, "adlConstantWindow", "patADLconstantWindow", "0.0001", "stays false", false},
        {34, "adlTool", "patADLtool", "mouseIsWithin, pointer x, pointer y", "stays false", false},
        {35, "pixelCleanLCD", "patPixelCleanLCD", "long ramp", "doAnimate", false},
    };
    for (const Row &r : rows)
        QTest::newRow(r.member) << r.id << r.member << r.singleton << r.arguments << r.animation << r.byId;
}

void TstPatternWindow::dispatch()
{
    QFETCH(int, id);
    QFETCH(QString, member);
    QFETCH(QString, singleton);
    QFETCH(QString, arguments);
    QFETCH(QString, animation);
    QFETCH(bool, titleById);

    const patternregistry::Entry *row = patternregistry::find(id);
    QVERIFY(row);
    QCOMPARE(int(row->id), id);
    QCOMPARE(QString::fromLatin1(row->member), member);
    QCOMPARE(QString::fromLatin1(row->singleton), singleton);
    QCOMPARE(QString::fromLatin1(row->arguments), arguments);
    QCOMPARE(row->titleTakesId, titleById);
    QCOMPARE(row->takesKeys, !(id == 9 || (id >= 18 && id <= 21)));

    // Move the counters somewhere inside their cycles.
    timer()->ShouldDoAction = true;
    for (int i = 0; i < 7 + id; ++i)
        timer()->advanceFrame();
    double expectedFraction = 0.0;
    if (arguments.contains(QLatin1String("reversing sine")))
        expectedFraction = timer()->animationReversingSineFraction();
    else if (arguments.contains(QLatin1String("very long ramp")))
        expectedFraction = timer()->animationRampVeryLongFraction();
    else if (arguments.contains(QLatin1String("long ramp")))
        expectedFraction = timer()->animationRampLongFraction();
    else if (arguments == QLatin1String("ramp"))
        expectedFraction = timer()->animationRampFraction();

    for (bool doAnimate : {true, false}) {
        if (animation == QLatin1String("doAnimate")) {
            auto set = [&](auto *p) { p->doAnimate = doAnimate; };
            if (id == 22) set(patStreakTest);
            if (id == 23) set(patCrawl);
            if (id == 24) set(patFlashBlackWhite);
            if (id == 35) set(patPixelCleanLCD);
        }
        win()->setPattern(id);
        win()->setWindowTitle(QStringLiteral("Tessivar"));
        const QImage view = win()->renderCurrentPattern(320, 180);
        QVERIFY(!view.isNull());
        const bool expectAnimate = animation == QLatin1String("true")
            || (animation == QLatin1String("doAnimate") && doAnimate);
        QCOMPARE(timer()->ShouldDoAction, expectAnimate);
        QCOMPARE(win()->lastDrawInputs().fraction, expectedFraction);
        QCOMPARE(win()->lastDrawInputs().scaleX, 1.0);
        QCOMPARE(win()->windowTitle(), row->title(appGlobals::toPatName(id)));
        QVERIFY(!win()->windowTitle().isEmpty());
    }
    patStreakTest->doAnimate = patCrawl->doAnimate = patFlashBlackWhite->doAnimate = patPixelCleanLCD->doAnimate = true;
}

void TstPatternWindow::dispatchAtDisplayScale()
{
    // On the canvas (two pixels per point) the fractals get true; into a
    // picture at scale 1 they get false.
    win()->setPattern(appGlobals::fractalTree);
    (void)win()->mainCanvas()->grab();
    QCOMPARE(win()->lastDrawInputs().scaleX, 2.0);
    (void)win()->renderCurrentPattern(100, 100);
    QCOMPARE(win()->lastDrawInputs().scaleX, 1.0);

    // The measuring tool gets the pointer state and position, in units
    // with their fractions.
    win()->setPattern(appGlobals::adlTool);
    win()->mainCanvas_MouseMove(123.5, 45.25);
    (void)win()->renderCurrentPattern(100, 100);
    QVERIFY(win()->lastDrawInputs().mouseIsWithin);
    QCOMPARE(win()->lastDrawInputs().mouseX, 123.5);
    QCOMPARE(win()->lastDrawInputs().mouseY, 45.25);
    win()->mainCanvas_MouseExit();
    (void)win()->renderCurrentPattern(100, 100);
    QVERIFY(!win()->lastDrawInputs().mouseIsWithin);
}

void TstPatternWindow::dispatchWithoutPattern()
{
    for (qint64 id : {qint64(36), qint64(-1), qint64(1000)}) {
        win()->setPattern(appGlobals::window);
        (void)win()->renderCurrentPattern(50, 50);
        QVERIFY(timer()->ShouldDoAction);
        win()->setPattern(id);
        QCOMPARE(qint64(win()->currentPattern), id);
        const QImage canvas = win()->mainCanvas()->grab().toImage();
        QCOMPARE(win()->windowTitle(), QString());
        QVERIFY(!timer()->ShouldDoAction);
        QCOMPARE(canvas.pixel(10, 10), qRgb(0, 0, 0));
    }
}

void TstPatternWindow::paintWithoutPixelsOrWhileQuitting()
{
    win()->setPattern(appGlobals::window);
    (void)win()->renderCurrentPattern(50, 50);
    const QString title = win()->windowTitle();
    QVERIFY(timer()->ShouldDoAction);

    // A context 0 wide changes nothing: title, request.
    win()->setPattern(appGlobals::lumaStepChart);
    QImage none;
    {
        platform::DrawContext g(none);
        win()->mainCanvas_Paint(g);
    }
    QCOMPARE(win()->windowTitle(), title);
    QVERIFY(timer()->ShouldDoAction);

    // While the application quits, a paint draws nothing at all.
    App::instance()->IsQuitting = true;
    QImage picture = solid(40, 30, qRgb(1, 2, 3));
    {
        platform::DrawContext g(picture);
        win()->mainCanvas_Paint(g);
    }
    App::instance()->IsQuitting = false;
    QCOMPARE(picture.pixel(20, 15), qRgb(1, 2, 3));
    QCOMPARE(win()->windowTitle(), title);
}

void TstPatternWindow::titleWrittenOnlyWhenItChanges()
{
    win()->setPattern(appGlobals::field);
    (void)win()->renderCurrentPattern(50, 50);
    QSignalSpy titles(win(), &QWidget::windowTitleChanged);
    (void)win()->renderCurrentPattern(50, 50);
    (void)win()->renderCurrentPattern(50, 50);
    QCOMPARE(titles.count(), 0);
    // A title that differs only in letter case is not written again.
    win()->setWindowTitle(patField->name().toUpper());
    titles.clear();
    (void)win()->renderCurrentPattern(50, 50);
    QCOMPARE(titles.count(), 0);
    win()->setPattern(appGlobals::hatch);
    (void)win()->renderCurrentPattern(50, 50);
    QCOMPARE(titles.count(), 1);
}

void TstPatternWindow::setPatternAndAlignmentColour()
{
    // setPattern stores without a check, repaints and restarts the pointer countdown.
    win()->mouseHideTimer()->stop();
    win()->setPattern(appGlobals::window);
    QVERIFY(win()->mouseHideTimer()->isActive());
    win()->setPattern(35);
    win()->doKeyDown(platform::kKeyRight);
    QCOMPARE(win()->currentPattern, appGlobals::window);

    win()->setPattern(appGlobals::hatch);
    win()->setColorForAlignment(vornJVCcomms::red);
    QCOMPARE(patHatch->Ladjust, 2);
    win()->setColorForAlignment(vornJVCcomms::blue);
    QCOMPARE(patHatch->Ladjust, 3);
    win()->setColorForAlignment(vornJVCcomms::colorToAdjust(1));
    QCOMPARE(patHatch->Ladjust, 3);

    win()->setPattern(appGlobals::sharpness);
    patHatch->Ladjust = 7;
    win()->setColorForAlignment(vornJVCcomms::red);
    QCOMPARE(patHatch->Ladjust, 7);

    win()->setPattern(appGlobals::fractalTree);
    patFractalTree->Ladjust = 3;
    (void)win()->renderCurrentPattern(50, 50);
    QVERIFY(patFractalTree->hasCachedPicture());
    win()->setColorForAlignment(vornJVCcomms::blue);
    QCOMPARE(patFractalTree->Ladjust, 5);
    QVERIFY(!patFractalTree->hasCachedPicture());
    win()->setColorForAlignment(vornJVCcomms::red);
    QCOMPARE(patFractalTree->Ladjust, 3);
    patFractalTree->Ladjust = 1;
    patHatch->Ladjust = 2;
}

void TstPatternWindow::overlayWhileProjectorWindowShows()
{
    win()->setPattern(appGlobals::field);
    vornJVCcomms::zoneRecord(vornJVCcomms::red).setSafeToSend(false);
    vornJVCcomms::zoneRecord(vornJVCcomms::blue).setSafeToSend(true);
    const QImage without = win()->mainCanvas()->grab().toImage();
    winJVCprojectorControl->show();
    const QImage with = win()->mainCanvas()->grab().toImage();
    winJVCprojectorControl->radioBtnBlue->setChecked(true);
    const QImage blue = win()->mainCanvas()->grab().toImage();
    winJVCprojectorControl->radioBtnRed->setChecked(true);
    winJVCprojectorControl->hide();
    QCOMPARE(without.size(), with.size());
    QVERIFY(without != with);
    // The overlay sits at the selected zone (5, 5), in the colour of the
    // panel that the red and blue buttons choose: the up arrow's stem above
    // the box, the box's left edge in the safe or not-safe colour.
    const double dpr = win()->mainCanvas()->devicePixelRatioF();
    const int zw = win()->mainCanvas()->width() / 10;
    const int zh = win()->mainCanvas()->height() / 10;
    const QPoint stem(int((5 * zw + 1) * dpr), int((4 * zh - 20) * dpr));
    const QPoint boxEdge(int((4 * zw + 1) * dpr), int((4 * zh + 5) * dpr));
    QCOMPARE(with.pixel(stem), qRgb(255, 0, 0));
    QCOMPARE(with.pixel(boxEdge), qRgb(120, 40, 40));
    QCOMPARE(blue.pixel(stem), qRgb(0, 0, 255));
    QCOMPARE(blue.pixel(boxEdge), qRgb(0, 0, 255));
    QCOMPARE(without.pixel(stem), without.pixel(boxEdge));
}

void TstPatternWindow::overlayFollowsTheProjectorWindowsKeys()
{
    // Keys typed into the projector control window move the selected point
    // and switch the panel; the next paint of the pattern shows both.
    win()->setPattern(appGlobals::field);
    vornJVCcomms::zoneRecord(vornJVCcomms::red).setSafeToSend(true);
    vornJVCcomms::zoneRecord(vornJVCcomms::blue).setSafeToSend(true);
    winJVCprojectorControl->show();
    winJVCprojectorControl->raise();
    winJVCprojectorControl->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == winJVCprojectorControl->windowHandle());
    QCOMPARE(QPoint(winJVCprojectorControl->zoneCoordX, winJVCprojectorControl->zoneCoordY), QPoint(5, 5));
    const double dpr = win()->mainCanvas()->devicePixelRatioF();
    const int zw = win()->mainCanvas()->width() / 10;
    const int zh = win()->mainCanvas()->height() / 10;
    // A pixel of the box's left edge (pen 3, inside the box) around point
    // (x, y), near its top corner, away from the arrows.
    const auto boxEdge = [&](int x, int y) { return QPoint(int(((x - 1) * zw + 1) * dpr), int(((y - 1) * zh + 5) * dpr)); };

    QWindow *keys = winJVCprojectorControl->windowHandle();
    QTest::keyClick(keys, Qt::Key_L);
    QTest::keyClick(keys, Qt::Key_L);
    QTest::keyClick(keys, Qt::Key_I);
    QCOMPARE(QPoint(winJVCprojectorControl->zoneCoordX, winJVCprojectorControl->zoneCoordY), QPoint(7, 4));
    const QImage moved = win()->mainCanvas()->grab().toImage();
    QTest::keyClick(keys, Qt::Key_Slash);
    QVERIFY(winJVCprojectorControl->radioBtnBlue->isChecked());
    const QImage blue = win()->mainCanvas()->grab().toImage();
    winJVCprojectorControl->radioBtnRed->setChecked(true);
    winJVCprojectorControl->zoneCoordX = 5;
    winJVCprojectorControl->zoneCoordY = 5;
    winJVCprojectorControl->hide();
    vornJVCcomms::zoneRecord(vornJVCcomms::red).setSafeToSend(false);
    vornJVCcomms::zoneRecord(vornJVCcomms::blue).setSafeToSend(false);
    win()->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == win()->windowHandle());

    QCOMPARE(moved.pixel(boxEdge(7, 4)), qRgb(191, 0, 0));
    QVERIFY(moved.pixel(boxEdge(5, 5)) != qRgb(191, 0, 0));   // no box left at the old point
    QCOMPARE(blue.pixel(boxEdge(7, 4)), qRgb(0, 0, 255));
}

void TstPatternWindow::resizeDropsCaches()
{
    QImage p(200, 100, QImage::Format_RGB32);
    {
        platform::DrawContext g(p);
        patSharpness->draw(g, false);
        patSharpness->draw(g, true);
        patResolution->draw(g, false);
        patFractalTree->draw(g, false);
        patFractalWeb->draw(g, false);
    }
    QVERIFY(patSharpness->hasCachedPicture(false) && patSharpness->hasCachedPicture(true));
    QVERIFY(patFractalTree->hasCachedPicture() && patFractalWeb->hasCachedPicture());
    win()->resize(1500, 900);
    QCoreApplication::processEvents();
    QVERIFY(!patSharpness->hasCachedPicture(false) && !patSharpness->hasCachedPicture(true));
    QVERIFY(!patResolution->hasCachedPicture(false));
    QVERIFY(!patFractalTree->hasCachedPicture() && !patFractalWeb->hasCachedPicture());
    win()->resize(1800, 1000);
    QCoreApplication::processEvents();
}

void TstPatternWindow::failingPatternReportsOnce()
{
    appGlobals::exceptionUnhandledCount = 0;
    QSignalSpy painted(win(), &cWindMain::framePainted);

    // A still pattern whose draw fails: one report per paint, the program goes on.
    FailingDotFocus failingDots;
    cDotFocus *dots = patDotFocus;
    patDotFocus = &failingDots;
    win()->setPattern(appGlobals::dotFocus);
    win()->repaintCanvasNow();
    patDotFocus = dots;
    QCOMPARE(appGlobals::exceptionUnhandledCount, 2);
    QCOMPARE(win()->failedPattern(), qint64(appGlobals::dotFocus));

    // An animated pattern that fails on every frame: one report, then no
    // more frames until it is chosen again.
    FailingWindowPattern failingWindow;
    cWIndowPattern *grey = patWindow;
    patWindow = &failingWindow;
    win()->setPattern(appGlobals::window);
    QCOMPARE(win()->failedPattern(), qint64(-1));
    win()->repaintCanvasNow();
    QCOMPARE(appGlobals::exceptionUnhandledCount, 4);
    QVERIFY(!timer()->ShouldDoAction);
    painted.clear();
    for (int i = 0; i < 5; ++i)
        timer()->Event_Action();
    QCOMPARE(painted.count(), 0);
    QCOMPARE(appGlobals::exceptionUnhandledCount, 4);
    patWindow = grey;
    win()->setPattern(appGlobals::window);
    win()->repaintCanvasNow();
    QVERIFY(timer()->ShouldDoAction);
    QCOMPARE(QDir(errorreport::reportFolder()).entryList(QDir::Files).size(), 2);
    appGlobals::exceptionUnhandledCount = 0;
}

// ---------------------------------------------------------------- pointer and full screen

void TstPatternWindow::pointerHiding()
{
    QWidget *canvas = win()->mainCanvas();
    auto *hideTimer = win()->mouseHideTimer();
    win()->setPattern(appGlobals::field);

    // A move shows the pointer and starts the 1.5 s countdown.
    win()->mainCanvas_MouseMove(10, 10);
    QVERIFY(win()->mouseIsWithin);
    QVERIFY(!win()->pointerHidden());
    QVERIFY(canvas->cursor().shape() != Qt::BlankCursor);
    QVERIFY(hideTimer->isActive());
    QCOMPARE(hideTimer->interval(), 1500);
    // The countdown's end hides it.
    hideTimer->stop();
    win()->mouseHideTimer_Action();
    QVERIFY(win()->pointerHidden());
    QCOMPARE(canvas->cursor().shape(), Qt::BlankCursor);
    // A pattern change restarts the countdown and keeps the pointer hidden.
    win()->setPattern(appGlobals::hatch);
    QVERIFY(hideTimer->isActive());
    QVERIFY(win()->pointerHidden());
    win()->mouseHideTimer_Action(); // hidden twice: still hidden
    QVERIFY(win()->pointerHidden());
    // Leaving the canvas stops the countdown and shows the pointer.
    win()->mainCanvas_MouseExit();
    QVERIFY(!win()->mouseIsWithin);
    QVERIFY(!hideTimer->isActive());
    QVERIFY(!win()->pointerHidden());
    QVERIFY(canvas->cursor().shape() != Qt::BlankCursor);

    // After "f" the first exit only clears the flag; the countdown keeps running.
    win()->mainCanvas_MouseMove(10, 10);
    win()->doKeyDown(QStringLiteral("f"));
    QVERIFY(win()->changingFullscreenState);
    win()->mainCanvas_MouseExit();
    QVERIFY(!win()->changingFullscreenState);
    QVERIFY(hideTimer->isActive());
    win()->mainCanvas_MouseExit();
    QVERIFY(!hideTimer->isActive());

    // The real timer hides the pointer 1.5 s after the last move.
    win()->mainCanvas_MouseMove(20, 20);
    QVERIFY(!win()->pointerHidden());
    QTRY_VERIFY_WITH_TIMEOUT(win()->pointerHidden(), 3000);

    // Only the measuring tool repaints on moves and exits.
    QSignalSpy painted(win(), &cWindMain::framePainted);
    win()->setPattern(appGlobals::field);
    QCoreApplication::processEvents();
    painted.clear();
    win()->mainCanvas_MouseMove(30, 30);
    win()->mainCanvas_MouseExit();
    QCoreApplication::processEvents();
    QCOMPARE(painted.count(), 0);
    win()->setPattern(appGlobals::adlTool);
    QCoreApplication::processEvents();
    painted.clear();
    win()->mainCanvas_MouseMove(30, 30);
    QCoreApplication::processEvents();
    QCOMPARE(painted.count(), 1);
    win()->mainCanvas_MouseExit();
    QCoreApplication::processEvents();
    QCOMPARE(painted.count(), 2);
}

void TstPatternWindow::fullScreenState()
{
    // Closing the window from outside ends the application; the window stays until then.
    const int quits = App::instance()->quitRequestCount();
    QVERIFY(!win()->close());
    QCOMPARE(App::instance()->quitRequestCount(), quits + 1);
    QVERIFY(win()->isVisible());

    QVERIFY(!win()->FullScreen());
    win()->setFullScreenState(true);
    QVERIFY(win()->FullScreen());
    // The menu bar hides in full screen; its shortcuts stay on the window.
    QVERIFY(!win()->menuBar()->isVisible());
    QVERIFY(win()->actions().contains(MainMenuBar::instance()->_Lookup(QStringLiteral("FileQuit"))->action()));
    // Setting it again changes nothing else.
    win()->mouseHideTimer()->stop();
    win()->setFullScreenState(true);
    QVERIFY(win()->FullScreen());
    QVERIFY(!win()->mouseHideTimer()->isActive());
    QVERIFY(!win()->changingFullscreenState);
    win()->setFullScreenState(false);
    QVERIFY(!win()->FullScreen());
    QVERIFY(win()->menuBar()->isVisible());
}

// ---------------------------------------------------------------- key map

void TstPatternWindow::keyMap_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("aboutShown");
    QTest::addColumn<int>("ladjustOf");  // identifier whose singleton's Ladjust is checked, -1 none
    QTest::addColumn<int>("ladjust");

    const QString up = platform::kKeyUp, down = platform::kKeyDown, left = platform::kKeyLeft,
                  right = platform::kKeyRight, esc = platform::kKeyEscape, grave = QString(QChar(96));
    const int none = 0, shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier), meta = int(Qt::MetaModifier),
              alt = int(Qt::AltModifier);
    auto row = [](const char *tag, int from, const QString &key, int mods, int to, int beeps = 0, bool full = false,
                  bool quits = false, bool about = false, int ladjustOf = -1, int ladjust = 0) {
        QTest::newRow(tag) << from << key << mods << to << beeps << full << quits << about << ladjustOf << ladjust;
    };
    // Left and Right cycle through 0 .. 34.
    row("Right in 34 gives 0", 34, right, none, 0);
    row("Left in 0 gives 34", 0, left, none, 34);
    row("Right in 35 gives 0", 35, right, none, 0);
    row("Left in 35 gives 34", 35, left, none, 34);
    row("Left in 27 gives 26", 27, left, none, 26);
    row("Right in 25 gives 26", 25, right, none, 26);
    // The pattern's own keys first.
    row("Up in 7 steps the colour bars", 7, up, none, 7, 0, false, false, false, 7, 4);
    row("Down in 10 wraps the field", 10, down, none, 10, 0, false, false, false, 10, 9);
    row("Up in 9 beeps", 9, up, none, 9, 1);
    row("Up in 18 beeps", 18, up, none, 18, 1);
    row("Down in 21 beeps", 21, down, none, 21, 1);
    row("5 in 0 sets level 15", 0, "5", none, 0, 0, false, false, false, 0, 15);
    row("0 in 0 sets level 25", 0, "0", none, 0, 0, false, false, false, 0, 25);
    row("grave in 0 sets level 1", 0, grave, none, 0, 0, false, false, false, 0, 1);
    row("5 in 7 shows the window at its level", 7, "5", none, 0, 0, false, false, false, 0, 1);
    row("5 in 22 beeps and stays", 22, "5", none, 22, 1);
    row("0 in 35 beeps and stays", 35, "0", none, 35, 1);
    row("1 in 23 is the iris command", 23, "1", none, 23, 0);
    row("space in 24 is the pattern's", 24, " ", none, 24, 0);
    row("s in 34 belongs to the tool", 34, "s", none, 34, 0);
    row("L in 34 belongs to the tool", 34, "L", none, 34, 0);
    row("space in 34 belongs to the tool", 34, " ", none, 34, 0);
    // The window's keys.
    row("f toggles full screen", 2, "f", none, 2, 0, true);
    row("F toggles full screen", 2, "F", none, 2, 0, true);
    row("Escape toggles full screen", 22, esc, none, 22, 0, true);
    row("? shows the about window", 3, "?", none, 3, 0, false, false, true);
    row("v", 0, "v", none, 1);
    row("g", 0, "g", none, 2);
    row("c", 0, "c", none, 7);
    row("h", 0, "h", none, 11);
    row("d", 0, "d", none, 13);
    row("q", 0, "q", none, 15);
    row("Q", 0, "Q", none, 15);
    row("Control q quits", 0, "q", ctrl, 0, 0, false, true);
    row("x quits", 0, "x", none, 0, 0, false, true);
    row("t", 0, "t", none, 16);
    row("b", 0, "b", none, 17);
    row("r", 0, "r", none, 20);
    row("Shift R", 0, "R", shift, 21);
    row("s", 0, "s", none, 18);
    row("Shift S", 0, "S", shift, 19);
    row("Shift s in lower case", 0, "s", shift, 19);
    row("w restarts the field at its first colour", 2, "w", none, 10, 0, false, false, false, 10, 1);
    row("o", 0, "o", none, 25);
    row("L", 0, "L", none, 22);
    row("l", 0, "l", none, 22);
    row("a", 0, "a", none, 27);
    row("p", 0, "p", none, 34);
    row("slash renders into the tool", 7, "/", none, 34);
    // Keys nobody uses beep.
    // "<" and ">" step as the arrows do, as the key help promises (they
    // used to beep).
    row("< steps back, wrapping", 0, "<", none, 34);
    row("> steps on", 0, ">", none, 1);
    row("> wraps from 34", 34, ">", none, 0);
    row("< with Shift held", 27, "<", shift, 26);
    row("e beeps", 0, "e", none, 0, 1);
    row("Return beeps", 0, platform::kKeyReturn, none, 0, 1);
    // Control and Meta never make plain letters.
    row("Control c does not choose the colour bars", 0, "c", ctrl, 0, 1);
    row("Meta h does not choose the hatch", 0, "h", meta, 0, 1);
    row("Meta q neither quits nor chooses the fox", 0, "q", meta, 0, 1);
    row("Control Up does not step", 7, up, ctrl, 7, 1, false, false, false, 7, 3);
    // Nor does Alt: Alt with a key belongs to the menu bar.
    row("Alt f does not toggle full screen", 0, "f", alt, 0, 1);
    row("Alt Up does not step", 7, up, alt, 7, 1, false, false, false, 7, 3);
    row("Alt q neither quits nor chooses the fox", 0, "q", alt, 0, 1);
}

void TstPatternWindow::keyMap()
{
    QFETCH(int, from);
    QFETCH(QString, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    QFETCH(int, beeps);
    QFETCH(bool, fullScreen);
    QFETCH(bool, quits);
    QFETCH(bool, aboutShown);
    QFETCH(int, ladjustOf);
    QFETCH(int, ladjust);

    // Known starting variants.
    patColorBars->Ladjust = 3;
    patField->Ladjust = 1;
    patWindow->Ladjust = 1;
    if (QLatin1String(QTest::currentDataTag()).startsWith(QLatin1String("w restarts")))
        patField->Ladjust = 6;
    win()->setPattern(from);
    QCoreApplication::processEvents();

    QSignalSpy painted(win(), &cWindMain::framePainted);
    const int quitsBefore = App::instance()->quitRequestCount();
    modifiers_ = Qt::KeyboardModifiers(modifiers);
    QVERIFY(win()->doKeyDown(key));
    modifiers_ = Qt::NoModifier;

    QCOMPARE(int(win()->currentPattern), to);
    QCOMPARE(beeps_, beeps);
    QCOMPARE(win()->FullScreen(), fullScreen);
    QCOMPARE(App::instance()->quitRequestCount() - quitsBefore, quits ? 1 : 0);
    QCOMPARE(winAbout->isVisible(), aboutShown);
    if (ladjustOf >= 0)
        QCOMPARE(patternregistry::find(ladjustOf)->pattern()->Ladjust, ladjust);
    // Every key paints at once.
    QVERIFY(painted.count() >= 1);
    patColorBars->Ladjust = 3;
    patField->Ladjust = 1;
    patWindow->Ladjust = 1;
    patADLtool->dataDisplay = true;
    patADLtool->histogramDrawAsLumaMode = true;
    patCrawl->doAnimate = patFlashBlackWhite->doAnimate = true;
}

void TstPatternWindow::keyMapRealKeyEvents()
{
    platform::setModifierSource(nullptr);
    QWidget *canvas = win()->mainCanvas();
    win()->activateWindow();
    canvas->setFocus();

    win()->setPattern(appGlobals::window);
    QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(win()->currentPattern, appGlobals::verifyShadowDetail);
    QTest::keyClick(canvas, Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(win()->currentPattern, appGlobals::sharpnessHiDPI);
    QTest::keyClick(canvas, Qt::Key_R, Qt::ShiftModifier);
    QCOMPARE(win()->currentPattern, appGlobals::resolutionHiDPI);
    QTest::keyClick(canvas, Qt::Key_G);
    QCOMPARE(win()->currentPattern, appGlobals::lumaStepChart);
    // Bare modifiers do nothing, not even a beep.
    beeps_ = 0;
    QTest::keyClick(canvas, Qt::Key_Shift);
    QTest::keyClick(canvas, Qt::Key_Control);
    QCOMPARE(beeps_, 0);
    QCOMPARE(win()->currentPattern, appGlobals::lumaStepChart);

    // In the measuring tool Shift+S is the tool's "s" (save), not the Hi-DPI chart.
    win()->setPattern(appGlobals::adlTool);
    dialogs_.answer.clear();
    QTest::keyClick(canvas, Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(dialogs_.calls, 1);

    // Control+C with Copy disabled falls through as a letter with Control: a beep, no colour bars.
    win()->setPattern(appGlobals::window);
    beeps_ = 0;
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(win()->currentPattern, appGlobals::window);
    QCOMPARE(beeps_, 1);

    // The quit shortcut.
    const int quits = App::instance()->quitRequestCount();
    QTest::keyClick(canvas, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(App::instance()->quitRequestCount(), quits + 1);
    platform::setModifierSource([this] { return modifiers_; });
}

void TstPatternWindow::fractalKeysDrawNewTrees()
{
    win()->setPattern(appGlobals::fractalTree);
    (void)win()->renderCurrentPattern(40, 40);
    QVERIFY(patFractalTree->hasCachedPicture());
    // "t" drops the cached tree before choosing it; the repaint at once renders a new one.
    win()->setPattern(appGlobals::field);
    win()->doKeyDown(QStringLiteral("t"));
    QCOMPARE(win()->currentPattern, appGlobals::fractalTree);
    patFractalWeb->clearCache();
    win()->setPattern(appGlobals::fractalWeb);
    (void)win()->renderCurrentPattern(40, 40);
    QVERIFY(patFractalWeb->hasCachedPicture());
    // Up and Down in a fractal drop its cache first.
    win()->doKeyDown(platform::kKeyUp);
    QCOMPARE(patFractalWeb->Ladjust, 2);
    patFractalWeb->Ladjust = 1;
    // "p" after space turned the display off selects the tool with the display on again.
    win()->setPattern(appGlobals::adlTool);
    win()->doKeyDown(QStringLiteral(" "));
    QVERIFY(!patADLtool->dataDisplay);
    win()->doKeyDown(QStringLiteral("p"));
    QVERIFY(patADLtool->dataDisplay);
}

// ---------------------------------------------------------------- menus

void TstPatternWindow::menuHandlers_data()
{
    QTest::addColumn<int>("id");
    const std::pair<const char *, int> rows[] = {
        {"PatternWindow", 0},
        {"PatternADLGrayDonutHighRange", 29},
        {"PatternADLGrayDonutLowRange", 27},
        {"PatternADLTool", 34},
        {"PatternADLWhiteRing", 31},
        {"PatternCheckerboard", 25},
        {"PatternColorbarsFlicker", 7},
        {"PatternDotFocus", 13},
        {"PatternHatchMenu", 11},
        {"PatternSharpness", 18},
        {"PatternColorDecoderCheck", 9},
        {"PatternField", 10},
        {"PatternCrossRamp0to255", 3},
        {"PatternResolution", 20},
        {"PatternLumaStepChart", 2},
        {"PatternSplitColorbars", 8},
        {"PatternStepsSingle0to255", 6},
        {"PatternVerifyShadowDetail", 1},
        {"PatternADLConstantWindow", 33},
        {"PatternCrossRampShallow0to40", 4},
        {"PatternCrossRampShallow215to255", 5},
        {"PatternQuickBrownFox", 15},
        {"PatternResolutionHiDPI", 21},
        {"PatternSharpnessHiDPI", 19},
        {"PatternFractalTree", 16},
        {"PatternFractalWeb", 17},
        {"PatternShapeGrid", 12},
        {"PatternFinePixelGrid", 14},
        {"PatternStreakTest", 22},
        {"PatternCrawl", 23},
        {"PatternFlashBlackWhite", 24},
        {"PatternPixelCleanLCD", 35},
    };
    for (const auto &[name, id] : rows)
        QTest::newRow(name) << id;
}

void TstPatternWindow::menuHandlers()
{
    QFETCH(int, id);
    const QString item = QString::fromLatin1(QTest::currentDataTag());
    // The ON variant is current: the items always choose the OFF variants.
    win()->setPattern(id == 25 || id == 27 || id == 29 || id == 31 ? id + 1 : 2);
    win()->mouseHideTimer()->stop();
    QVERIFY(MainMenuBar::instance()->choose(item));
    QCOMPARE(int(win()->currentPattern), id);
    QVERIFY(win()->mouseHideTimer()->isActive());
    QCOMPARE(win()->FullScreen(), id == 35);
    // Choosing the current pattern again still restarts the countdown.
    win()->mouseHideTimer()->stop();
    QVERIFY(MainMenuBar::instance()->choose(item));
    QVERIFY(win()->mouseHideTimer()->isActive());
    QCOMPARE(beeps_, 0);
}

void TstPatternWindow::menuExtras()
{
    MainMenuBar *bar = MainMenuBar::instance();
    // Fractal items clear the cache after choosing, also when already current.
    win()->setPattern(appGlobals::fractalTree);
    (void)win()->renderCurrentPattern(40, 40);
    QVERIFY(patFractalTree->hasCachedPicture());
    QVERIFY(bar->choose(QStringLiteral("PatternFractalTree")));
    QVERIFY(!patFractalTree->hasCachedPicture());
    (void)win()->renderCurrentPattern(40, 40);
    QVERIFY(bar->choose(QStringLiteral("PatternFractalWeb")));
    QVERIFY(!patFractalWeb->hasCachedPicture());
    // Pixel Clean LCD turns full screen on without the keyboard flag; it stays on.
    win()->setFullScreenState(true);
    QVERIFY(bar->choose(QStringLiteral("PatternPixelCleanLCD")));
    QVERIFY(win()->FullScreen());
    QVERIFY(!win()->changingFullscreenState);
    win()->mainCanvas_MouseMove(5, 5);
    win()->mainCanvas_MouseExit();
    QVERIFY(!win()->mouseHideTimer()->isActive());
    // The split colour bars are found by name and index; the index is ignored.
    QVERIFY(bar->_Lookup(QStringLiteral("PatternSplitColorbars"), 1));
    // Save Preferences writes the settings file every time, full screen included.
    const QString settingsPath = prefs::settingsFilePath();
    for (int save = 0; save < 2; ++save) {
        QFile::remove(settingsPath);
        QVERIFY(bar->choose(QStringLiteral("savePrefsItem")));
        cXML_Pref_Handler written;
        QVERIFY(written.usePreferenceFile(settingsPath));
        QVERIFY(written.useSegment(QStringLiteral("settings")));
        bool found = false;
        QCOMPARE(written.Retrieve(QStringLiteral("fullscreenMode"), found).toBool(), win()->FullScreen());
        QVERIFY(found);
    }
    // Items without a handler of the window.
    QVERIFY(!bar->choose(QStringLiteral("EditUndo")));
    QVERIFY(!bar->choose(QStringLiteral("EditSelectAll")));
    // Every Pattern menu command selects the registry's identifier for it.
    for (MenuItem *item : bar->Child(QStringLiteral("PatternMenu"))->children()) {
        if (item->isSeparator())
            continue;
        QVERIFY2(patternregistry::findByMenuItem(item->Name), qPrintable(item->Name));
    }
    int withItem = 0;
    for (const auto &row : patternregistry::table())
        withItem += row.menuItem ? 1 : 0;
    QCOMPARE(withItem, 32);
}

void TstPatternWindow::menuEnabling()
{
    MenuItem *copy = win()->menuItem(QStringLiteral("EditCopy"));
    MenuItem *save = win()->menuItem(QStringLiteral("SaveAsMenuItem"));
    MenuItem *paste = win()->menuItem(QStringLiteral("EditPaste"));
    QClipboard *clip = QGuiApplication::clipboard();

    win()->setPattern(appGlobals::adlTool);
    patADLtool->dataDisplay = true;
    clip->setImage(solid(8, 8, qRgb(9, 9, 9)));
    win()->Event_EnableMenuItems();
    QVERIFY(copy->Enabled());
    QVERIFY(save->Enabled());
    QVERIFY(paste->Enabled());

    patADLtool->dataDisplay = false;
    clip->setText(QStringLiteral("only text"));
    win()->Event_EnableMenuItems();
    QVERIFY(!copy->Enabled());
    QVERIFY(!save->Enabled());
    QVERIFY(!paste->Enabled());

    patADLtool->dataDisplay = true;
    win()->setPattern(appGlobals::colorbarsFlicker);
    win()->Event_EnableMenuItems();
    QVERIFY(!copy->Enabled());
    QVERIFY(!save->Enabled());

    // The menus run the enabling step before they show.
    win()->setPattern(appGlobals::adlTool);
    emit MainMenuBar::instance()->Child(QStringLiteral("EditMenu"))->menu()->aboutToShow();
    QVERIFY(copy->Enabled());
}

void TstPatternWindow::controllerCommand()
{
    MainMenuBar *bar = MainMenuBar::instance();
    // Hidden: a pattern that is not an alignment pattern becomes the hatch.
    win()->setPattern(appGlobals::field);
    QVERIFY(bar->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QCOMPARE(win()->currentPattern, appGlobals::hatch);
    QVERIFY(win()->FullScreen());
    QVERIFY(winJVCprojectorControl->isVisible());
    QVERIFY(!win()->changingFullscreenState);

    // Visible: hides it and nothing else.
    win()->setPattern(appGlobals::lumaStepChart);
    QVERIFY(bar->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QVERIFY(!winJVCprojectorControl->isVisible());
    QCOMPARE(win()->currentPattern, appGlobals::lumaStepChart);
    QVERIFY(win()->FullScreen());

    // The shape grid and the fractals stay.
    for (auto id : {appGlobals::shapeGrid, appGlobals::fractalTree, appGlobals::fractalWeb, appGlobals::hatch}) {
        win()->setFullScreenState(false);
        win()->setPattern(id);
        win()->mouseHideTimer()->stop();
        QVERIFY(bar->choose(QStringLiteral("ControllerJVCProjectorControl")));
        QCOMPARE(win()->currentPattern, id);
        QVERIFY(!win()->mouseHideTimer()->isActive() || id == appGlobals::hatch);
        QVERIFY(win()->FullScreen());
        QVERIFY(winJVCprojectorControl->isVisible());
        winJVCprojectorControl->hide();
    }
}

// ---------------------------------------------------------------- pictures in

void TstPatternWindow::dropFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("format"); // "" writes junk
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("level"); // the level of the 108 grey as measured; -1 skips
    QTest::newRow("JPEG") << "photo.jpg" << "jpeg" << 0 << false << QSize(64, 48) << -1;
    QTest::newRow("JPEG named .png") << "odd.png" << "jpeg" << 0 << false << QSize(64, 48) << -1;
    QTest::newRow("PNG") << "pic.png" << "png" << 0 << false << QSize(64, 48) << 108;
    QTest::newRow("BMP through the toolkit's reader") << "pic.bmp" << "bmp" << 2 << true << QSize(64, 48) << 128;
    QTest::newRow("PPM through the toolkit's reader") << "pic.ppm" << "ppm" << 2 << true << QSize(64, 48) << 128;
    QTest::newRow("no reader takes it") << "notes.txt" << "" << 2 << true << QSize(100, 100) << 127;
}

void TstPatternWindow::dropFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, format);
    QFETCH(int, beeps);
    QFETCH(bool, warning);
    QFETCH(QSize, size);
    QFETCH(int, level);
    const QString path = dir_.filePath(fileName);
    if (format.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a picture");
        f.close();
    } else {
        writeImage(path, solid(64, 48, qRgb(108, 108, 108)), format.toLatin1().constData());
    }
    const int reports = appGlobals::exceptionUnhandledCount;
    win()->setPattern(appGlobals::field);
    win()->mouseHideTimer()->stop();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&mime);

    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, fileName);
    QCOMPARE(patADLtool->sampledPictNotJPEGPNG, warning);
    QCOMPARE(beeps_, beeps);
    QCOMPARE(patADLtool->sampledPict().size(), size);
    QCOMPARE(patADLtool->sampledPict().depth(), 32);
    if (level >= 0)
        QCOMPARE(redAt(patADLtool->sampledPict(), 10, 10), level);
    else
        QVERIFY(std::abs(redAt(patADLtool->sampledPict(), 10, 10) - 108) <= 3);
    QVERIFY(patADLtool->dataDisplay);
    // A drop writes the identifier itself: the pointer countdown is not restarted.
    QVERIFY(!win()->mouseHideTimer()->isActive());
    QCOMPARE(appGlobals::exceptionUnhandledCount, reports);
    QVERIFY(warnings().isEmpty());
}

void TstPatternWindow::dropDamagedJpeg()
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage img(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        QImageWriter w(&buffer, "jpeg");
        w.setQuality(90);
        QVERIFY(w.write(img));
    }
    const QString path = dir_.filePath(QStringLiteral("cut.jpg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(jpeg.left(jpeg.size() / 2));
    f.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&mime);
    // What decodes is shown, as a JPEG: no warning, no beeps.
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(patADLtool->sampledPict().size(), QSize(400, 300));
    QVERIFY(!patADLtool->sampledPictNotJPEGPNG);
    QCOMPARE(beeps_, 0);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("cut.jpg"));
}

void TstPatternWindow::dropTooLargePicture_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("bits");   // per channel
    // 1.6 GB as 32-bit.
    QTest::newRow("20000 x 20000") << 20000 << 8;
    // 576 MB as 32-bit, but read at 16 bits per channel it needs 1152 MB:
    // a PNG all the same, never the fallback reader's grey stand-in.
    QTest::newRow("12000 x 12000 of 16 bits") << 12000 << 16;
}

void TstPatternWindow::dropTooLargePicture()
{
    QFETCH(int, side);
    QFETCH(int, bits);
    // A name holding "%1" and "%2" must reach the message as it stands.
    const QString path = dir_.filePath(QStringLiteral("huge %2 %1.png"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(headerOnlyPng(side, side, bits));
    f.close();
    QImageReader probe(path, "png");
    QCOMPARE(probe.size(), QSize(side, side));

    win()->setPattern(appGlobals::field);
    const QImage before = patADLtool->sampledPict();
    const QString nameBefore = appGlobals::sampledPictFilename;
    const int reports = appGlobals::exceptionUnhandledCount;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&mime);
    // Refused with a message, nothing changed, no error report.
    QCOMPARE(warnings().size(), 1);
    QCOMPARE(warnings().first(),
             QStringLiteral("Picture not taken: \"huge %2 %1.png\" is too large to measure: "
                            "it needs more than 1024 MB of memory."));
    QCOMPARE(win()->currentPattern, appGlobals::field);
    QCOMPARE(patADLtool->sampledPict().cacheKey(), before.cacheKey());
    QCOMPARE(appGlobals::sampledPictFilename, nameBefore);
    QCOMPARE(appGlobals::exceptionUnhandledCount, reports);
    QCOMPARE(beeps_, 0);
}

void TstPatternWindow::dropPictureAndOtherDrags()
{
    // A file drop first sets the warning; a picture drop clears it (the
    // dragged picture is not read by the fallback reader).
    const QString path = dir_.filePath(QStringLiteral("old.bmp"));
    writeImage(path, solid(10, 10, qRgb(50, 50, 50)), "bmp");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&file);
    QVERIFY(patADLtool->sampledPictNotJPEGPNG);

    win()->setPattern(appGlobals::field);
    QMimeData picture;
    picture.setImageData(solid(33, 22, qRgb(200, 100, 50)));
    picture.setUrls({QUrl::fromLocalFile(path)}); // a file with the same drag is ignored
    win()->Event_DropObject(&picture);
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("No File"));
    QCOMPARE(patADLtool->sampledPict().size(), QSize(33, 22));
    QCOMPARE(patADLtool->sampledPict().pixel(5, 5), qRgb(200, 100, 50));
    QVERIFY(!patADLtool->sampledPictNotJPEGPNG);

    // Neither a picture nor a local file: nothing happens.
    win()->setPattern(appGlobals::field);
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/a.jpg"))});
    win()->Event_DropObject(&web);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    win()->Event_DropObject(&text);
    QCOMPARE(win()->currentPattern, appGlobals::field);
    QCOMPARE(beeps_, 2);
}

void TstPatternWindow::pasteCopyAndRender()
{
    QClipboard *clip = QGuiApplication::clipboard();
    // Paste without a picture: nothing.
    clip->setText(QStringLiteral("words"));
    win()->setPattern(appGlobals::field);
    QVERIFY(win()->_EditPaste_Action());
    QCOMPARE(win()->currentPattern, appGlobals::field);

    // Paste a picture.
    clip->setImage(solid(70, 40, qRgb(12, 34, 56)));
    win()->mouseHideTimer()->stop();
    QVERIFY(win()->_EditPaste_Action());
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("Pasted Image"));
    QCOMPARE(patADLtool->sampledPict().size(), QSize(70, 40));
    QCOMPARE(patADLtool->sampledPict().pixel(3, 3), qRgb(12, 34, 56));
    QVERIFY(win()->mouseHideTimer()->isActive());

    // "/" renders at the display's pixels: the canvas at two pixels per point.
    const QSize canvas = win()->mainCanvas()->size();
    win()->setPattern(appGlobals::colorbarsFlicker);
    win()->doKeyDown(QStringLiteral("/"));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("Internal Pattern"));
    QCOMPARE(patADLtool->sampledPict().size(), canvas * 2);

    // Copy in another pattern: a beep, the clipboard unchanged.
    clip->setText(QStringLiteral("keep me"));
    win()->setPattern(appGlobals::colorbarsFlicker);
    beeps_ = 0;
    QVERIFY(win()->_EditCopy_Action());
    QCOMPARE(beeps_, 1);
    QCOMPARE(clip->text(), QStringLiteral("keep me"));

    // Copy in the tool: the view at the canvas's size in points.
    win()->setPattern(appGlobals::adlTool);
    QVERIFY(win()->_EditCopy_Action());
    const QImage copied = clip->image();
    QCOMPARE(copied.size(), canvas);
}

void TstPatternWindow::otherWaysInClearTheWarning_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::newRow("picture drop") << "drop" << "No File";
    QTest::newRow("paste") << "paste" << "Pasted Image";
    QTest::newRow("render") << "/" << "Internal Pattern";
}

void TstPatternWindow::otherWaysInClearTheWarning()
{
    // After a file that only the fallback reader took, every other picture
    // taken in is measured without the "Not JPEG or PNG" warning.
    QFETCH(QString, way);
    QFETCH(QString, name);
    const QString path = dir_.filePath(QStringLiteral("warned.bmp"));
    writeImage(path, solid(10, 10, qRgb(50, 50, 50)), "bmp");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&file);
    QVERIFY(patADLtool->sampledPictNotJPEGPNG);

    win()->setPattern(appGlobals::field);
    if (way == QLatin1String("drop")) {
        QMimeData picture;
        picture.setImageData(solid(12, 8, qRgb(1, 2, 3)));
        win()->Event_DropObject(&picture);
    } else if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setImage(solid(12, 8, qRgb(1, 2, 3)));
        QVERIFY(win()->_EditPaste_Action());
    } else {
        win()->doKeyDown(way);
    }
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, name);
    QVERIFY(!patADLtool->sampledPictNotJPEGPNG);
}

void TstPatternWindow::saveAs()
{
    // Drop photo.jpg, then Save As: the suggested name, the dialog's texts, a real JPEG.
    const QString photo = dir_.filePath(QStringLiteral("photo.jpg"));
    writeImage(photo, solid(64, 48, qRgb(90, 90, 90)), "jpeg");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(photo)});
    win()->Event_DropObject(&mime);
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);

    const QString target = dir_.filePath(QStringLiteral("saved view.jpg"));
    dialogs_.answer = target;
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QCOMPARE(dialogs_.calls, 1);
    QCOMPARE(dialogs_.last.suggestedName, QStringLiteral("ADL photo.jpg"));
    QCOMPARE(dialogs_.last.prompt, QStringLiteral("Save image as"));
    QCOMPARE(dialogs_.last.title, QStringLiteral("Save Image with Measurement"));
    QCOMPARE(dialogs_.last.filter, FileTypes1::Jpeg());
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QCOMPARE(dialogs_.last.initialFolder, QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    QImageReader reader(target);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), win()->mainCanvas()->size());
    QVERIFY(warnings().isEmpty());

    // Pasted picture: "ADL Pasted Image.jpg".
    QGuiApplication::clipboard()->setImage(solid(20, 20, qRgb(1, 1, 1)));
    win()->_EditPaste_Action();
    dialogs_.answer.clear(); // cancelled
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QCOMPARE(dialogs_.last.suggestedName, QStringLiteral("ADL Pasted Image.jpg"));

    // Nothing at all in another pattern or with the overlay off.
    dialogs_.calls = 0;
    win()->setPattern(appGlobals::field);
    QVERIFY(win()->_SaveAsMenuItem_Action());
    win()->setPattern(appGlobals::adlTool);
    win()->doKeyDown(QStringLiteral(" "));
    QVERIFY(!patADLtool->dataDisplay);
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QCOMPARE(dialogs_.calls, 0);
    QCOMPARE(beeps_, 0);

    // The tool's "s" with the overlay on saves through the dialog too.
    patADLtool->dataDisplay = true;
    win()->doKeyDown(QStringLiteral("s"));
    QCOMPARE(dialogs_.calls, 1);

    // A name without a dot keeps the whole name and carries no folder.
    appGlobals::sampledPictFilename = QStringLiteral("folder/name");
    win()->renderAndSavePattern();
    QCOMPARE(dialogs_.last.suggestedName, QStringLiteral("ADL folder_name.jpg"));
}

void TstPatternWindow::saveAsFailureLeavesNoFile()
{
    win()->setPattern(appGlobals::adlTool);
    // A file stands where the folder should be.
    const QString blocker = dir_.filePath(QStringLiteral("not a folder"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    dialogs_.answer = blocker + QStringLiteral("/view.jpg");
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QCOMPARE(warnings().size(), 1);
    QVERIFY(warnings().first().contains(QLatin1String("could not be saved")));
    QVERIFY(!QFile::exists(dialogs_.answer));

    // An existing file of that name stays intact when the write fails:
    // QSaveFile commits only a complete picture. Here the write succeeds and
    // replaces it completely.
    const QString existing = dir_.filePath(QStringLiteral("existing.jpg"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    warnings().clear();
    dialogs_.answer = existing;
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QVERIFY(warnings().isEmpty());
    QCOMPARE(QImageReader(existing).format(), QByteArray("jpeg"));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("existing.jpg*")}).size(), 1);
}

void TstPatternWindow::fileNameWithoutExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no dot") << "Pasted Image" << "Pasted Image";
    QTest::newRow("a.b.jpg") << "a.b.jpg" << "a.b";
    QTest::newRow("ends in a dot") << "name." << "name";
    QTest::newRow("only an extension") << ".jpg" << "";
    QTest::newRow("photo.jpg") << "photo.jpg" << "photo";
}

void TstPatternWindow::fileNameWithoutExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(cWindMain::fileNameWithoutExtension(name), expected);
}

void TstPatternWindow::toneCorrection_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    for (auto [i, o] : {std::pair{0, 0}, {1, 2}, {64, 84}, {107, 127}, {108, 128}, {128, 146}, {192, 203},
                        {254, 254}, {255, 255}})
        QTest::newRow(qPrintable(QString::number(i))) << i << o;
}

void TstPatternWindow::toneCorrection()
{
    QFETCH(int, in);
    QFETCH(int, out);
    const QImage source = solid(3, 2, qRgb(in, in, in));
    const QImage corrected = cWindMain::gammaCorrectForMacOSZIMO(&source);
    QCOMPARE(corrected.size(), QSize(3, 2));
    QCOMPARE(corrected.pixel(1, 1), qRgb(out, out, out));
    QCOMPARE(source.pixel(1, 1), qRgb(in, in, in));
    const QImage grey = cWindMain::gammaCorrectForMacOSZIMO(nullptr);
    QCOMPARE(grey.size(), QSize(100, 100));
    QCOMPARE(grey.pixel(50, 50), qRgb(127, 127, 127));
}

// ---------------------------------------------------------------- pictures from every way in, dialogs

void TstPatternWindow::allocationLimitSetAtStartUp()
{
    // Raised at start-up, before any picture was read: not only once a file
    // has been dropped.
    QCOMPARE(allocationLimitAtStart_, cWindMain::kPictureAllocationLimitMB);
    QCOMPARE(QImageReader::allocationLimit(), 1024);
}

void TstPatternWindow::pasteLargePicture()
{
    // 6000 x 5800 pixels: 139 MB as 32-bit, over the toolkit's default of 128 MB.
    const QByteArray png = plainPng(6000, 5800, qRgb(30, 60, 90));
    QGuiApplication::clipboard()->setMimeData(new EncodedPictureMime(QStringLiteral("image/png"), png));
    win()->setPattern(appGlobals::field);
    QVERIFY(win()->_EditPaste_Action());
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("Pasted Image"));
    QCOMPARE(patADLtool->sampledPict().size(), QSize(6000, 5800));
    QCOMPARE(patADLtool->sampledPict().pixel(5999, 5799), qRgb(30, 60, 90));
    QGuiApplication::clipboard()->clear();
    // Leave a small picture behind for the tests that follow.
    QMimeData small;
    small.setImageData(solid(8, 8, qRgb(1, 1, 1)));
    win()->Event_DropObject(&small);
}

void TstPatternWindow::picturesFromDragsAndClipboard_data()
{
    QTest::addColumn<QString>("way");        // "paste" or "drag"
    QTest::addColumn<QString>("type");       // "" offers a decoded picture only
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");         // invalid: refused
    QTest::addColumn<QString>("refusal");    // a word of the message

    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter w(&buffer, "jpeg");
        QVERIFY(w.write(solid(40, 30, qRgb(200, 200, 200))));
    }
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(solid(12, 7, qRgb(9, 9, 9)).save(&buffer, "bmp"));
    }
    const QByteArray png = plainPng(33, 21, qRgb(200, 100, 50));
    const QByteArray huge = headerOnlyPng(20000, 20000);
    // 576 MB as 32-bit, but the reader decodes 16 bits per channel: 1152 MB.
    const QByteArray deep = headerOnlyPng(12000, 12000, 16);
    for (const char *way : {"paste", "drag"}) {
        const QString w = QString::fromLatin1(way);
        QTest::newRow(qPrintable(w + " PNG bytes")) << w << "image/png" << png << QSize(33, 21) << QString();
        QTest::newRow(qPrintable(w + " JPEG bytes")) << w << "image/jpeg" << jpeg << QSize(40, 30) << QString();
        QTest::newRow(qPrintable(w + " BMP bytes")) << w << "image/bmp" << bmp << QSize(12, 7) << QString();
        QTest::newRow(qPrintable(w + " decoded picture")) << w << "" << png << QSize(33, 21) << QString();
        QTest::newRow(qPrintable(w + " 20000 x 20000 PNG"))
            << w << "image/png" << huge << QSize() << "too large to measure: it needs more than 1024 MB";
        QTest::newRow(qPrintable(w + " 12000 x 12000 PNG of 16 bits"))
            << w << "image/png" << deep << QSize() << "too large to measure: it needs more than 1024 MB";
        QTest::newRow(qPrintable(w + " damaged bytes"))
            << w << "image/png" << png.left(40) << QSize() << "could not be read";
    }
}

void TstPatternWindow::picturesFromDragsAndClipboard()
{
    QFETCH(QString, way);
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, refusal);

    // A file drop that only the fallback reader took sets the warning first.
    const QString path = dir_.filePath(QStringLiteral("warned.bmp"));
    writeImage(path, solid(10, 10, qRgb(50, 50, 50)), "bmp");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&file);
    QVERIFY(patADLtool->sampledPictNotJPEGPNG);
    beeps_ = 0;

    std::unique_ptr<QMimeData> mime;
    if (type.isEmpty()) {
        mime = std::make_unique<QMimeData>();
        mime->setImageData(QImage::fromData(bytes));
    } else {
        mime = std::make_unique<EncodedPictureMime>(type, bytes);
    }
    win()->setPattern(appGlobals::field);
    win()->mouseHideTimer()->stop();
    const qint64 before = patADLtool->sampledPict().cacheKey();
    const QString name = way == QLatin1String("paste") ? QStringLiteral("Pasted Image") : QStringLiteral("No File");
    if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setMimeData(mime.release());
        QVERIFY(win()->_EditPaste_Action());
    } else {
        win()->Event_DropObject(mime.get());
    }

    if (!size.isValid()) {
        // Refused with the same message whichever way it came.
        QCOMPARE(warnings().size(), 1);
        QVERIFY2(warnings().first().startsWith(QLatin1String("Picture not taken: \"") + name + '"'),
                 qPrintable(warnings().first()));
        QVERIFY2(warnings().first().contains(refusal), qPrintable(warnings().first()));
        QCOMPARE(win()->currentPattern, appGlobals::field);
        QCOMPARE(patADLtool->sampledPict().cacheKey(), before);
        QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("warned.bmp"));
        return;
    }
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, name);
    QCOMPARE(patADLtool->sampledPict().size(), size);
    QCOMPARE(patADLtool->sampledPict().depth(), 32);
    QVERIFY(!patADLtool->sampledPictNotJPEGPNG);
    QCOMPARE(beeps_, 0);
    // Paste chooses the tool through setPattern (the pointer countdown
    // restarts); a drop writes the identifier itself.
    QCOMPARE(win()->mouseHideTimer()->isActive(), way == QLatin1String("paste"));
}

void TstPatternWindow::dropsAreCopies()
{
    const QString path = dir_.filePath(QStringLiteral("keep.png"));
    writeImage(path, solid(9, 9, qRgb(70, 70, 70)), "png");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/a.jpg"))});

    // The source proposes a move (Shift held); the window takes a copy.
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(10, 10), copyOrMove, &file, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(win(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(12, 12), copyOrMove, &file, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(win(), &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    win()->setPattern(appGlobals::field);
    QDropEvent drop(QPointF(12, 12), copyOrMove, &file, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(win(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(win()->currentPattern, appGlobals::adlTool);
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("keep.png"));
    QVERIFY(QFile::exists(path));

    // A source that only allows a move is not taken.
    QDragEnterEvent moveOnly(QPoint(10, 10), Qt::MoveAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(win(), &moveOnly);
    QVERIFY(!moveOnly.isAccepted());

    // A link that is not a local file is no picture: not accepted, no beeps,
    // the warning state as it was.
    const bool warning = patADLtool->sampledPictNotJPEGPNG;
    QDragEnterEvent link(QPoint(10, 10), copyOrMove, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(win(), &link);
    QVERIFY(!link.isAccepted());
    win()->setPattern(appGlobals::field);
    QDropEvent linkDrop(QPointF(12, 12), copyOrMove, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(win(), &linkDrop);
    QVERIFY(!linkDrop.isAccepted());
    QCOMPARE(win()->currentPattern, appGlobals::field);
    QCOMPARE(beeps_, 0);
    QCOMPARE(patADLtool->sampledPictNotJPEGPNG, warning);
    QVERIFY(warnings().isEmpty());
}

// Damaged pictures (kept in damaged/) through every way in, each in a
// program of its own whose fresh memory is filled with a non-zero byte, as
// a long session's may be: a reader that could not read a header must not
// be asked for what the header would have said. The program lives; a file
// drop that no reader takes gives the grey stand-in with the warning and two
// beeps, bytes that do not decode are refused with the message and leave the
// tool's picture as it was, and what decodes of a cut JPEG is measured.
void TstPatternWindow::damagedPicturesEveryWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outcome"); // "grey", "refused" or "read"
    const QStringList files = {"ff-d8.jpg", "ff-d8-ff-d9.jpg", "cut-half.jpg", "cut-half.png", "gif-16000.gif"};
    for (const char *way : {"drop", "drag", "paste"})
        for (const QString &file : files) {
            const bool decodes = file == QLatin1String("cut-half.jpg");
            const QString outcome = decodes ? "read" : QString::fromLatin1(way) == "drop" ? "grey" : "refused";
            QTest::newRow(qPrintable(QString::fromLatin1(way) + u' ' + file)) << QString::fromLatin1(way) << file << outcome;
        }
}

void TstPatternWindow::damagedPicturesEveryWay()
{
    QFETCH(QString, way);
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    const QString path = QStringLiteral(DAMAGED_PICTURES_DIR "/") + file;
    QVERIFY(QFileInfo::exists(path));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("65"));
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(PICTURE_WAY_HELPER_PATH), {way, path});
    QVERIFY(helper.waitForFinished(120000));
    const QByteArray out = helper.readAllStandardOutput();
    const QByteArray err = helper.readAllStandardError();
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
             qPrintable((helper.exitStatus() == QProcess::CrashExit ? QStringLiteral("the program crashed: ")
                                                                    : QStringLiteral("the program failed: "))
                        + err.right(2000)));
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    QVERIFY2(!o.isEmpty(), out.constData());
    const QStringList shown = o["warnings"].toVariant().toStringList();
    const QString name = way == "drop" ? file : way == "drag" ? QStringLiteral("No File") : QStringLiteral("Pasted Image");
    if (outcome == "refused") {
        QCOMPARE(shown, QStringList{QStringLiteral("Picture not taken\n\"%1\" could not be read as a picture.").arg(name)});
        QVERIFY(o["unchanged"].toBool());
        QVERIFY(!o["tool"].toBool());
        QCOMPARE(o["beeps"].toInt(), 0);
        return;
    }
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));
    QVERIFY(o["tool"].toBool());
    QCOMPARE(o["name"].toString(), name);
    QCOMPARE(o["depth"].toInt(), 32);
    if (outcome == "grey") {
        QCOMPARE(o["width"].toInt(), 100);
        QCOMPARE(o["height"].toInt(), 100);
        QCOMPARE(o["centre"].toInt(), 0x7f7f7f);
        QVERIFY(o["notJPEGPNG"].toBool());
        QCOMPARE(o["beeps"].toInt(), 2);
    } else {
        QCOMPARE(o["width"].toInt(), 96);
        QCOMPARE(o["height"].toInt(), 64);
        QVERIFY(!o["notJPEGPNG"].toBool());
        QCOMPARE(o["beeps"].toInt(), 0);
    }
}

void TstPatternWindow::droppedFileHeldOnce()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory resident");
#endif
    // A 4000 x 4000 BMP (64 MB as 32-bit): the toolkit's own reader takes
    // it, the tone correction works in the picture read, and the tool keeps
    // that picture: one full-size picture at a time.
    const QString path = dir_.filePath(QStringLiteral("large.bmp"));
    {
        QImage big(4000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x)
                row[x] = qRgb(x & 255, y & 255, 108);
        }
        writeImage(path, big, "bmp");
    }
    QMimeData small;
    small.setImageData(solid(8, 8, qRgb(1, 1, 1)));
    win()->Event_DropObject(&small);
    if (!resetResidentPeak())
        QSKIP("the peak of resident memory cannot be reset here");
    const qint64 start = residentPeak();
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    win()->Event_DropObject(&file);
    const qint64 grown = residentPeak() - start;

    QCOMPARE(patADLtool->sampledPict().size(), QSize(4000, 4000));
    QCOMPARE(patADLtool->sampledPict().pixel(64, 128), qRgb(84, 146, 128));
    QVERIFY(patADLtool->sampledPictNotJPEGPNG);
    QCOMPARE(beeps_, 2);
    const qint64 copy = qint64(4000) * 4000 * 4;
    // A second full-size copy is a fault.
    QVERIFY2(grown < copy * 3 / 2, qPrintable(QStringLiteral("peak grew by %1 MB, one copy is %2 MB")
                                                 .arg(grown >> 20)
                                                 .arg(copy >> 20)));
    win()->Event_DropObject(&small);
}

void TstPatternWindow::toneCorrectionInPlace()
{
    // In place or as a copy, the same as a straight transcription: the
    // picture drawn on black, then the table on each channel.
    QImage argb(61, 17, QImage::Format_ARGB32);
    quint32 seed = 12345;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            argb.setPixel(x, y, seed);
        }
    QImage expected = platform::newPicture(argb.width(), argb.height());
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, argb);
    }
    const double e = std::log(128.0 / 255.0) / std::log(108.0 / 255.0);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb v = expected.pixel(x, y);
            const auto t = [e](int c) { return static_cast<int>(255.0 * std::pow(c / 255.0, e)); };
            expected.setPixel(x, y, qRgb(t(qRed(v)), t(qGreen(v)), t(qBlue(v))));
        }

    const QImage original = argb.copy();
    const QImage copied = cWindMain::gammaCorrectForMacOSZIMO(&argb);
    QCOMPARE(argb, original);   // the copy leaves its source alone
    QCOMPARE(copied.format(), QImage::Format_RGB32);
    QCOMPARE(copied, expected);

    QImage inPlace = argb.copy();
    const uchar *bits = inPlace.constBits();
    QVERIFY(cWindMain::gammaCorrectInPlace(inPlace));
    QCOMPARE(inPlace.constBits(), bits);   // the same memory
    QCOMPARE(inPlace, expected);

    QImage grey(5, 5, QImage::Format_Grayscale8);
    grey.fill(108);
    QVERIFY(cWindMain::gammaCorrectInPlace(grey));
    QCOMPARE(grey.pixel(2, 2), qRgb(128, 128, 128));
    QImage none;
    QVERIFY(!cWindMain::gammaCorrectInPlace(none));
}

void TstPatternWindow::saveAsAppendsJpegExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "name" << "name.jpg";
    QTest::newRow("blanks, no extension") << "my view" << "my view.jpg";
    QTest::newRow(".jpg") << "a.jpg" << "a.jpg";
    QTest::newRow(".JPG") << "b.JPG" << "b.JPG";
    QTest::newRow(".jpeg") << "c.jpeg" << "c.jpeg";
    QTest::newRow(".JpEg") << "d.JpEg" << "d.JpEg";
    QTest::newRow("ends in a dot") << "e." << "e.jpg";
    QTest::newRow("another extension is the user's") << "f.view" << "f.view";
}

void TstPatternWindow::saveAsAppendsJpegExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir folder;
    win()->setPattern(appGlobals::adlTool);
    dialogs_.answer = folder.filePath(typed);
    QVERIFY(win()->_SaveAsMenuItem_Action());
    QCOMPARE(dialogs_.last.defaultSuffix, QStringLiteral("jpg"));
    QVERIFY(warnings().isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(QImageReader(folder.filePath(written)).format(), QByteArray("jpeg"));
}

void TstPatternWindow::dialogsGiveTheWindowBack_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("Save As cancelled, full screen") << "cancel" << true;
    QTest::newRow("Save As over a file, full screen") << "overwrite" << true;
    QTest::newRow("picture refused, full screen") << "refusal" << true;
    QTest::newRow("Save As cancelled, windowed") << "cancel" << false;
}

void TstPatternWindow::dialogsGiveTheWindowBack()
{
    QFETCH(QString, dialog);
    QFETCH(bool, fullScreen);
    win()->setPattern(appGlobals::adlTool);
    win()->setFullScreenState(fullScreen);
    QTRY_VERIFY(win()->isActiveWindow());
    QTest::qWait(20);   // the platform reports the state and geometry after the call
    const QRect before = win()->geometry();

    // While the dialog is up a window manager takes the window out of full
    // screen, a stray Escape reaches the key map, the focus goes to another
    // window that then goes away, and the pointer countdown stops.
    QWidget other;
    duringDialog() = [&] {
        win()->setWindowState(win()->windowState() & ~Qt::WindowFullScreen);
        if (fullScreen)
            win()->doKeyDown(QString(QChar(27)));
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        other.hide();
        win()->mouseHideTimer()->stop();
    };
    const QString existing = dir_.filePath(QStringLiteral("over.jpg"));
    if (dialog == QLatin1String("cancel")) {
        dialogs_.answer.clear();
        QVERIFY(win()->_SaveAsMenuItem_Action());
    } else if (dialog == QLatin1String("overwrite")) {
        writeImage(existing, solid(4, 4, qRgb(9, 9, 9)), "jpeg");
        dialogs_.answer = existing;
        QVERIFY(win()->_SaveAsMenuItem_Action());
        // (Once the window has its full-screen place again: out of full
        // screen it had the windowed size, which leaves room for a frame.)
        QTRY_COMPARE(win()->mainCanvas()->size(), QImageReader(existing).size());
    } else {
        QGuiApplication::clipboard()->setMimeData(
            new EncodedPictureMime(QStringLiteral("image/png"), headerOnlyPng(20000, 20000)));
        QVERIFY(win()->_EditPaste_Action());
        QCOMPARE(warnings().size(), 1);
    }
    duringDialog() = nullptr;

    // The state it had, the focus on the canvas, the pointer hiding again.
    QCOMPARE(win()->FullScreen(), fullScreen);
    QTRY_COMPARE(win()->windowState().testFlag(Qt::WindowFullScreen), fullScreen);
    QCOMPARE(win()->menuBar()->isVisible(), !fullScreen);
    QTRY_COMPARE(win()->geometry(), fullScreen ? win()->screen()->geometry() : before);
    QVERIFY(win()->mouseHideTimer()->isActive());
    QTRY_VERIFY(win()->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(win()->mainCanvas()));
    // Keys reach the pattern window's key map again.
    QTest::keyClick(win()->mainCanvas(), Qt::Key_W);
    QCOMPARE(win()->currentPattern, appGlobals::field);
    win()->setFullScreenState(false);
}

// ---------------------------------------------------------------- about window

void TstPatternWindow::aboutWindowLayout()
{
    cwindAbout *about = winAbout;
    QCOMPARE(about->windowTitle(), QStringLiteral("Tessivar"));
    QCOMPARE(about->size(), QSize(836, 692));
    QCOMPARE(about->minimumSize(), QSize(64, 64));
    QCOMPARE(about->maximumSize(), QSize(32000, 32000));
    QVERIFY(about->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(63, 63, 63));
    QCOMPARE(about->Canvas1()->geometry(), QRect(19, 26, 262, 158));
    QCOMPARE(about->Label1()->geometry(), QRect(20, 214, 381, 245));
    QCOMPARE(about->PushButton1()->geometry(), QRect(20, 647, 124, 28));
    QCOMPARE(about->Label2()->geometry(), QRect(452, 6, 364, 662));
    QCOMPARE(about->Line1()->geometry(), QRect(413, 23, 1, 578));
    QCOMPARE(about->PushButton1()->text(), QStringLiteral("OK"));
    QVERIFY(about->Label1()->text().startsWith(QLatin1String("Tessivar\n")));
    QVERIFY(!about->Canvas1()->pixmap().isNull());
    QCOMPARE(about->Label2()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Resizing keeps every control where it is.
    about->resize(300, 200);
    QCOMPARE(about->Label2()->geometry(), QRect(452, 6, 364, 662));
    about->resize(836, 692);
}

void TstPatternWindow::aboutKeyHelpText()
{
    const QString text = cwindAbout::keyHelpText();
    QVERIFY(!text.contains(QChar(10)));
    QVERIFY(!text.endsWith(QChar(13)));
    const QStringList lines = text.split(QChar(13));
    QCOMPARE(lines.size(), 37);
    QCOMPARE(lines[0], QStringLiteral("Keyboard functions"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[6], QStringLiteral("up down arrow - set color for steps, ramps, fields, hatch,fractals"));
    QCOMPARE(lines[8], QString(QChar(96)) + QStringLiteral("1234567890 - window patterns from 0 to 100%"));
    QCOMPARE(lines[9], QStringLiteral("        (up down arrows adjust luma)"));
    QCOMPARE(lines[10], QStringLiteral("\tblack PLUGE at RGB 1, 3, 6, 9"));
    QCOMPARE(lines[13], QStringLiteral("g - steps, ramps "));
    QCOMPARE(lines[25], QStringLiteral("         (up down arrows adjust ADL)"));
    QCOMPARE(lines[29], QStringLiteral("         L - Luma or Luminance histogram"));
    QCOMPARE(lines[34], QString());
    QCOMPARE(lines[35], QStringLiteral("Pixel Clean LCD "));
    QCOMPARE(lines[36], QStringLiteral("     (CAUTION, flashes screen rapidly. Via menu only.)"));
    // Shown with line feeds, since labels break only there.
    QCOMPARE(winAbout->Label2()->text().split(QChar(10)).size(), 37);
}

void TstPatternWindow::aboutWindowKeysAndClose()
{
    cwindAbout *about = winAbout;
    about->Show();
    QVERIFY(about->isVisible());
    QVERIFY(about->textAndButtonSizesFixed());
    QVERIFY(!about->menuBarVisible());
    QCOMPARE(about->PushButton1()->focusPolicy(), Qt::NoFocus);

    // A pattern key hides the window and chooses the pattern.
    win()->setPattern(appGlobals::field);
    QVERIFY(about->Event_KeyDown(QStringLiteral("d")));
    QVERIFY(!about->isVisible());
    QCOMPARE(win()->currentPattern, appGlobals::dotFocus);

    // "?" hides it and the pattern window's map shows it again.
    about->Show();
    about->Event_KeyDown(QStringLiteral("?"));
    QVERIFY(about->isVisible());

    // An unused key hides it and beeps.
    beeps_ = 0;
    about->Event_KeyDown(QStringLiteral("e"));
    QVERIFY(!about->isVisible());
    QCOMPARE(beeps_, 1);

    // A real key event: "f" toggles full screen.
    about->Show();
    QTest::keyClick(about, Qt::Key_F);
    QVERIFY(!about->isVisible());
    QVERIFY(win()->FullScreen());
    win()->setFullScreenState(false);

    // OK hides it and nothing else.
    about->Show();
    const auto pattern = win()->currentPattern;
    about->PushButton1()->click();
    QVERIFY(!about->isVisible());
    QCOMPARE(win()->currentPattern, pattern);

    // The close box hides it while the application runs; the same window shows again.
    about->Show();
    QVERIFY(!about->close());
    QVERIFY(!about->isVisible());
    QCOMPARE(winAbout, about);
    about->Show();
    QCOMPARE(about->size(), QSize(836, 692));
    QVERIFY(!about->Event_CancelClose(true));
    QVERIFY(about->Event_CancelClose(false));
    QVERIFY(!about->isVisible());
}

TESSIVAR_APP_TEST_MAIN_SIZED(TstPatternWindow, 1920, 1080, 2)
#include "tst_patternwindow.moc"
