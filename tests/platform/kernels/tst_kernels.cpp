// The picture copy: the block copier against a pixel-by-pixel copy (cached
// and streaming stores, one or several threads, every alignment of the
// rows), and the copy onto a painter's device against the painter's own
// drawImage: formats, device scales, offsets, pictures partly or wholly off
// the device, the painter states that must fall back, and a real widget
// paint with its offset and clip.

#include "platform/pixelkernels.h"

#include <QPainter>
#include <QThread>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace pixelkernels;

namespace {

constexpr QRgb kUntouched = 0xff123456u;

// An opaque picture whose every pixel differs from its neighbours, so that
// a pixel taken from the wrong place shows.
QImage noise(int w, int h, quint32 seed)
{
    QImage p(w, h, QImage::Format_RGB32);
    quint32 v = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(p.scanLine(y));
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (v >> 8);
        }
    }
    return p;
}

QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral("sizes or formats differ");
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x])
                return QStringLiteral("first difference at (%1, %2): %3 vs %4")
                    .arg(x).arg(y).arg(ra[x], 8, 16).arg(rb[x], 8, 16);
    }
    return QString();
}

#define COMPARE_PIXELS(got, expected) \
    do { \
        const QString diff = firstDifference((got), (expected)); \
        if (!diff.isEmpty()) \
            QFAIL(qPrintable(diff)); \
    } while (false)

// A device picture of `format` at ratio dpr, filled with kUntouched.
QImage device(int w, int h, QImage::Format format, double dpr)
{
    QImage d(w, h, format);
    d.fill(kUntouched);
    d.setDevicePixelRatio(dpr);
    return d;
}

using Setup = std::function<void(QPainter &)>;

// Paints `picture` into `target` on a copy of `base`, once through
// copyPictureToDevice (falling back to drawImage when it declines) and once
// through drawImage alone; `copied` tells which way the first one went.
void drawBoth(const QImage &base, const QImage &picture, const QRectF &target, const Setup &setup, QImage &fast,
              QImage &reference, bool &copied)
{
    fast = base.copy();
    fast.setDevicePixelRatio(base.devicePixelRatio());
    reference = fast.copy();
    reference.setDevicePixelRatio(base.devicePixelRatio());
    {
        QPainter p(&fast);
        if (setup)
            setup(p);
        copied = copyPictureToDevice(p, picture, target);
        if (!copied)
            p.drawImage(target, picture, QRectF(picture.rect()));
    }
    {
        QPainter p(&reference);
        if (setup)
            setup(p);
        p.drawImage(target, picture, QRectF(picture.rect()));
    }
}

// A widget that draws one picture in its paint, by the copy or by drawImage.
class PictureWidget : public QWidget
{
public:
    QImage picture;
    QRectF target;
    bool useCopy = true;
    bool copied = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        copied = useCopy && copyPictureToDevice(p, picture, target);
        if (!copied)
            p.drawImage(target, picture, QRectF(picture.rect()));
    }
};

} // namespace

class TstKernels : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setCopyThreads(0); }

    // The block copier: every pixel of the block lands in its place, none
    // outside it is written. Rows start at every alignment of the
    // destination (the streaming stores need 32-byte boundaries), widths
    // leave every tail, and blocks over the cache size take the streaming
    // path, on one thread or split.
    void copyPixelBlock_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("dstX");
        QTest::addColumn<int>("srcX");
        QTest::addColumn<int>("threads");
        QTest::newRow("one pixel") << 1 << 1 << 0 << 0 << 1;
        QTest::newRow("one row, odd") << 37 << 1 << 3 << 5 << 1;
        for (int dx = 0; dx < 8; ++dx)
            QTest::addRow("cached, destination +%d", dx) << 61 << 9 << dx << 1 << 1;
        for (int dx = 0; dx < 8; ++dx)
            QTest::addRow("streaming, destination +%d", dx) << 2111 << 2003 << dx << 7 - dx << 1;
        QTest::newRow("streaming, width below one vector") << 5 << 900000 << 1 << 2 << 1;
        QTest::newRow("streaming, 3 threads") << 2113 << 2005 << 3 << 1 << 3;
        QTest::newRow("streaming, 8 threads, few rows") << 4500000 << 1 << 1 << 0 << 8;
        QTest::newRow("4K frame, 2 threads") << 3840 << 2160 << 0 << 0 << 2;
    }
    void copyPixelBlock()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, dstX);
        QFETCH(int, srcX);
        QFETCH(int, threads);
        setCopyThreads(threads);
        const QImage src = noise(srcX + w + 3, h, 7);
        QImage dst(dstX + w + 5, h, QImage::Format_RGB32);
        QVERIFY(!src.isNull() && !dst.isNull());
        dst.fill(kUntouched);
        pixelkernels::copyPixelBlock(dst.bits() + dstX * 4, dst.bytesPerLine(), src.constBits() + srcX * 4,
                                            src.bytesPerLine(), w, h);
        for (int y = 0; y < h; ++y) {
            const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            const auto *d = reinterpret_cast<const QRgb *>(dst.constScanLine(y));
            for (int x = 0; x < dst.width(); ++x) {
                const QRgb expected = x >= dstX && x < dstX + w ? s[x - dstX + srcX] : kUntouched;
                if (d[x] != expected)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                         .arg(x).arg(y).arg(d[x], 8, 16).arg(expected, 8, 16)));
            }
        }
    }

    // The row writers against a plain loop: random lengths about the vector
    // thresholds and every start alignment; nothing outside the row written.
    void rowWritersAgainstALoop()
    {
        quint32 v = 77;
        const auto next = [&v](quint32 bound) {
            v = v * 1664525u + 1013904223u;
            return (v >> 8) % bound;
        };
        for (int c = 0; c < 600; ++c) {
            const int n = c < 100 ? c : int(next(700));
            const int offset = int(next(16));
            const QRgb colour = 0xff000000u | next(1u << 24);
            std::vector<QRgb> src(std::size_t(n + 32));
            for (QRgb &p : src)
                p = next(0xffffffffu);
            std::vector<QRgb> copied(std::size_t(n + 32), kUntouched), filled(copied);
            copyPixels(copied.data() + offset, src.data() + offset, n);
            fillPixels(filled.data() + offset, n, colour);
            for (int i = 0; i < n + 32; ++i) {
                const bool in = i >= offset && i < offset + n;
                if (copied[std::size_t(i)] != (in ? src[std::size_t(i)] : kUntouched)
                    || filled[std::size_t(i)] != (in ? colour : kUntouched))
                    QFAIL(qPrintable(QStringLiteral("n %1, offset %2, pixel %3").arg(n).arg(offset).arg(i)));
            }
        }
    }

    // The copy onto a device against drawImage, bit for bit, at every scale
    // and offset, with and without smoothing: where the target lands on
    // whole device pixels of the picture's size it copies, elsewhere it
    // declines and drawImage draws.
    void copyMatchesDrawImage_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QSize>("deviceSize"); // device pixels
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QPointF>("at");   // units
        QTest::addColumn<double>("units"); // picture pixels per unit of the target's size
        QTest::addColumn<bool>("copies");
        const QImage::Format rgb = QImage::Format_RGB32, pm = QImage::Format_ARGB32_Premultiplied,
                             argb = QImage::Format_ARGB32;
        for (QImage::Format f : {rgb, pm, argb}) {
            const char *fn = f == rgb ? "RGB32" : f == pm ? "premultiplied" : "ARGB32";
            QTest::addRow("%s, whole frame", fn) << int(f) << 1.0 << QSize(640, 360) << QSize(640, 360)
                                                 << QPointF(0, 0) << 1.0 << true;
            QTest::addRow("%s, inside", fn) << int(f) << 1.0 << QSize(640, 360) << QSize(101, 57)
                                            << QPointF(13, 9) << 1.0 << true;
            QTest::addRow("%s, scale 2, whole frame", fn) << int(f) << 2.0 << QSize(640, 360) << QSize(640, 360)
                                                          << QPointF(0, 0) << 2.0 << true;
            QTest::addRow("%s, scale 1.5, whole frame", fn) << int(f) << 1.5 << QSize(960, 540) << QSize(960, 540)
                                                            << QPointF(0, 0) << 1.5 << true;
        }
        QTest::newRow("off the left and top") << int(rgb) << 1.0 << QSize(200, 100) << QSize(150, 80)
                                              << QPointF(-40, -25) << 1.0 << true;
        QTest::newRow("off the right and bottom") << int(rgb) << 1.0 << QSize(200, 100) << QSize(150, 80)
                                                  << QPointF(120, 60) << 1.0 << true;
        QTest::newRow("larger than the device") << int(rgb) << 1.0 << QSize(200, 100) << QSize(300, 170)
                                                << QPointF(-7, -3) << 1.0 << true;
        QTest::newRow("wholly off the device") << int(rgb) << 1.0 << QSize(200, 100) << QSize(50, 50)
                                               << QPointF(200, 10) << 1.0 << true;
        QTest::newRow("wholly above the device") << int(rgb) << 1.0 << QSize(200, 100) << QSize(50, 50)
                                                 << QPointF(10, -50) << 1.0 << true;
        QTest::newRow("scale 2, half-unit offset on whole pixels") << int(pm) << 2.0 << QSize(400, 200)
                                                                   << QSize(150, 90) << QPointF(-10.5, 20.5)
                                                                   << 2.0 << true;
        QTest::newRow("scale 1.5, offset on whole pixels") << int(rgb) << 1.5 << QSize(300, 150) << QSize(120, 60)
                                                           << QPointF(2, 4) << 1.5 << true;
        QTest::newRow("scale 1.5, offset between pixels") << int(rgb) << 1.5 << QSize(300, 150) << QSize(120, 60)
                                                          << QPointF(1, 1) << 1.5 << false;
        QTest::newRow("scale 1.5, target a fraction too large") << int(rgb) << 1.5 << QSize(300, 150)
                                                                << QSize(121, 61) << QPointF(0, 0) << 1.49 << false;
        QTest::newRow("scale 1, fractional offset") << int(rgb) << 1.0 << QSize(200, 100) << QSize(50, 40)
                                                    << QPointF(10.5, 3) << 1.0 << false;
        QTest::newRow("scale 2, one unit per picture pixel (stretched)")
            << int(rgb) << 2.0 << QSize(400, 200) << QSize(100, 50) << QPointF(3, 2) << 1.0 << false;
        QTest::newRow("scale 1, stretched") << int(rgb) << 1.0 << QSize(400, 200) << QSize(100, 50)
                                            << QPointF(3, 2) << 0.5 << false;
        QTest::newRow("4K frame") << int(rgb) << 1.0 << QSize(3840, 2160) << QSize(3840, 2160) << QPointF(0, 0)
                                  << 1.0 << true;
        QTest::newRow("4K frame, scale 2, moved") << int(rgb) << 2.0 << QSize(3840, 2160) << QSize(3840, 2160)
                                                  << QPointF(-3, 5) << 2.0 << true;
    }
    void copyMatchesDrawImage()
    {
        QFETCH(int, format);
        QFETCH(double, dpr);
        QFETCH(QSize, deviceSize);
        QFETCH(QSize, pictureSize);
        QFETCH(QPointF, at);
        QFETCH(double, units);
        QFETCH(bool, copies);
        const QImage picture = noise(pictureSize.width(), pictureSize.height(), 3);
        const QImage base = device(deviceSize.width(), deviceSize.height(), QImage::Format(format), dpr);
        const QRectF target(at, QSizeF(picture.width() / units, picture.height() / units));
        const Setup smoothing = [](QPainter &p) { p.setRenderHint(QPainter::SmoothPixmapTransform); };
        for (int threads : {1, 3}) {
            for (const Setup &setup : {Setup(), smoothing}) {
                setCopyThreads(threads);
                QImage fast, reference;
                bool copied = false;
                drawBoth(base, picture, target, setup, fast, reference, copied);
                QCOMPARE(copied, copies);
                COMPARE_PIXELS(fast, reference);
            }
        }
    }

    // Painter states under which the copy would not give drawImage's pixels:
    // it declines, and drawImage (drawn after it) matches. A smoothing hint
    // changes nothing where each picture pixel lands on one device pixel, so
    // that copy stays.
    void declinesWhatItCannotCopy_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("argbPicture");
        QTest::addColumn<bool>("copies");
        QTest::newRow("plain") << 1.0 << Setup() << false << true;
        QTest::newRow("source composition") << 1.0 << Setup([](QPainter &p) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
        }) << false << true;
        QTest::newRow("smoothing at scale 1") << 1.0 << Setup([](QPainter &p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        }) << false << true;
        QTest::newRow("smoothing at scale 2") << 2.0 << Setup([](QPainter &p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        }) << false << true;
        QTest::newRow("smoothing at scale 1.5") << 1.5 << Setup([](QPainter &p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
        }) << false << true;
        QTest::newRow("clip") << 1.0 << Setup([](QPainter &p) { p.setClipRect(10, 10, 50, 50); }) << false << false;
        QTest::newRow("opacity") << 1.0 << Setup([](QPainter &p) { p.setOpacity(0.5); }) << false << false;
        QTest::newRow("multiply") << 1.0 << Setup([](QPainter &p) {
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
        }) << false << false;
        QTest::newRow("rotation") << 1.0 << Setup([](QPainter &p) { p.rotate(90); }) << false << false;
        QTest::newRow("uneven scale") << 1.0 << Setup([](QPainter &p) { p.scale(1, 2); }) << false << false;
        QTest::newRow("mirrored") << 1.0 << Setup([](QPainter &p) { p.scale(-1, -1); }) << false << false;
        QTest::newRow("translated by whole pixels") << 1.0 << Setup([](QPainter &p) { p.translate(-20, 7); })
                                                    << false << true;
        QTest::newRow("picture with alpha") << 1.0 << Setup() << true << false;
    }
    void declinesWhatItCannotCopy()
    {
        QFETCH(double, dpr);
        QFETCH(Setup, setup);
        QFETCH(bool, argbPicture);
        QFETCH(bool, copies);
        QImage picture = noise(int(120 * dpr), int(80 * dpr), 5);
        if (argbPicture) {
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            picture.setPixel(3, 3, 0x80402010u);
        }
        const QImage base = device(int(200 * dpr), int(150 * dpr), QImage::Format_RGB32, dpr);
        QImage fast, reference;
        bool copied = false;
        drawBoth(base, picture, QRectF(30, 20, 120, 80), setup, fast, reference, copied);
        QCOMPARE(copied, copies);
        COMPARE_PIXELS(fast, reference);
    }

    // A picture laid one pixel per device pixel at a device pixel, whatever
    // the painter's scale and move (a canvas that starts inside a device
    // pixel): only the part inside the given pixels and the device is
    // written, the rest of the device is left as it was.
    void copyOnDevicePixels_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QPointF>("move"); // the painter's, in units
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("within");
        const QRect all(-100, -100, 400, 400);
        QTest::newRow("ratio 1") << 1.0 << QPointF() << QPoint(3, 2) << all;
        QTest::newRow("ratio 1.75, moved inside a pixel") << 1.75 << QPointF(0, 19) << QPoint(0, 33) << all;
        QTest::newRow("ratio 1.5, cut at the canvas's bottom") << 1.5 << QPointF(0, 19) << QPoint(0, 29)
                                                               << QRect(0, 29, 60, 20);
        QTest::newRow("cut at the canvas's right") << 1.25 << QPointF() << QPoint(5, 5) << QRect(0, 0, 21, 90);
        QTest::newRow("partly off the device") << 2.0 << QPointF() << QPoint(-5, 60) << all;
    }
    void copyOnDevicePixels()
    {
        QFETCH(double, dpr);
        QFETCH(QPointF, move);
        QFETCH(QPoint, at);
        QFETCH(QRect, within);
        const QImage picture = noise(30, 40, 8);
        QImage target = noise(70, 80, 3);
        const QImage before = target.copy();
        target.setDevicePixelRatio(dpr);
        {
            QPainter p(&target);
            p.translate(move);
            QVERIFY(copyPictureToDevicePixels(p, picture, at, within));
        }
        target.setDevicePixelRatio(1);
        QImage expected = before.copy();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint d = at + QPoint(x, y);
                if (within.contains(d) && expected.rect().contains(d))
                    expected.setPixel(d, picture.pixel(x, y));
            }
        COMPARE_PIXELS(target, expected);
    }

    // A picture drawn onto itself is never copied over its own pixels, and
    // a device whose pixels are shared is not written behind the sharer.
    void declinesItsOwnDevice()
    {
        QImage img = noise(64, 32, 9);
        QPainter p(&img);
        QVERIFY(!copyPictureToDevice(p, img, QRectF(0, 0, 64, 32)));
    }

    // A device whose pixels another picture shared before the painter began
    // is written without changing the sharer; a picture at a ratio other than 1 is laid
    // down as drawImage lays it, by its pixels.
    void sharedDeviceAndPictureRatio()
    {
        QImage img = noise(64, 32, 9);
        const QImage picture = noise(20, 10, 4);
        {
            const QImage sharer = img;
            const QImage before = sharer.copy();
            QPainter p(&img);
            if (!copyPictureToDevice(p, picture, QRectF(3, 4, 20, 10)))
                p.drawImage(QPointF(3, 4), picture);
            p.end();
            COMPARE_PIXELS(sharer, before);
            QCOMPARE(img.pixel(3, 4), picture.pixel(0, 0));
        }
        QImage retina = noise(40, 30, 6);
        retina.setDevicePixelRatio(2);
        const QImage base = device(100, 60, QImage::Format_RGB32, 1);
        QImage fast, reference;
        bool copied = false;
        drawBoth(base, retina, QRectF(7, 5, 40, 30), Setup(), fast, reference, copied);
        QVERIFY(copied);
        COMPARE_PIXELS(fast, reference);
    }

    // A picture that views the device's own memory (a picture made over its
    // pixels at an offset) is drawn as drawImage draws it, row after row,
    // and not by a copy whose threads would each read rows another has
    // already written. Large enough for the split streaming copy.
    void pictureOverTheDevicesPixels_data()
    {
        QTest::addColumn<QPoint>("from"); // the picture's place in the device
        QTest::addColumn<QPoint>("to");   // where it is drawn
        QTest::newRow("moved down") << QPoint(1, 0) << QPoint(3, 1);
        QTest::newRow("moved up") << QPoint(2, 5) << QPoint(0, 0);
    }
    void pictureOverTheDevicesPixels()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        setCopyThreads(3);
        const int w = 2300, h = 2000;
        QImage images[2] = {noise(w, h, 12), noise(w, h, 12)};
        bool copied = false;
        for (int i = 0; i < 2; ++i) {
            QImage &d = images[i];
            const QImage view(d.constBits() + from.y() * d.bytesPerLine() + from.x() * 4, w - 8, h - 8,
                              d.bytesPerLine(), QImage::Format_RGB32);
            QPainter p(&d);
            const QRectF target(to, QSizeF(view.size()));
            if (i == 0 && copyPictureToDevice(p, view, target))
                copied = true;
            else
                p.drawImage(target, view, QRectF(view.rect()));
        }
        COMPARE_PIXELS(images[0], images[1]);
        QVERIFY(!copied);
    }

    // A picture scaled onto a device by a fractional ratio, from a place
    // that may lie inside a device pixel: every device pixel its rectangle
    // covers (edges rounded to the nearest pixel, as a fill and a widget's
    // region round them) is written; where the painter's drawImage writes a
    // pixel, it is that same pixel. The painter leaves out the last row
    // when its centre lies on the picture's bottom edge (375 units from
    // 19 units down at 1.75: 33.25 to 689.5).
    void scaledOverCoveredPixels_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QRectF>("target");     // in units
        QTest::addColumn<QSize>("pictureSize"); // in pixels
        QTest::addColumn<bool>("painterShort"); // drawImage leaves covered pixels out
        QTest::newRow("1.75 canvas below a bar") << 1.75 << QRectF(0, 19, 728, 375) << QSize(728, 375) << true;
        QTest::newRow("1.75 device-size picture") << 1.75 << QRectF(0, 19, 728, 375) << QSize(1274, 656) << true;
        QTest::newRow("1.5 canvas below a bar") << 1.5 << QRectF(0, 19, 800, 474) << QSize(800, 474) << false;
        QTest::newRow("1.5 odd width") << 1.5 << QRectF(0, 19, 801, 475) << QSize(801, 475) << false;
        QTest::newRow("1.25 odd sizes") << 1.25 << QRectF(0, 19, 803, 481) << QSize(803, 481) << false;
        QTest::newRow("1.75 odd sizes") << 1.75 << QRectF(0, 0, 731, 411) << QSize(731, 411) << false;
        QTest::newRow("1.5 inside") << 1.5 << QRectF(7, 5, 123, 77) << QSize(97, 41) << false;
    }
    void scaledOverCoveredPixels()
    {
        QFETCH(double, dpr);
        QFETCH(QRectF, target);
        QFETCH(QSize, pictureSize);
        QFETCH(bool, painterShort);
        const QImage picture = noise(pictureSize.width(), pictureSize.height(), 31);
        const QSize units(int(std::ceil(target.right())) + 3, int(std::ceil(target.bottom())) + 3);
        QImage fast = device(int(std::ceil(units.width() * dpr)), int(std::ceil(units.height() * dpr)),
                             QImage::Format_RGB32, dpr);
        QImage reference = fast.copy();
        reference.setDevicePixelRatio(dpr);
        {
            QPainter p(&fast);
            QVERIFY(scalePictureOverCoveredPixels(p, picture, target));
        }
        {
            QPainter p(&reference);
            p.drawImage(target, picture, QRectF(picture.rect()));
        }
        const QRect covered = coveredPixels(QRectF(target.topLeft() * dpr, target.size() * dpr));
        int left = 0, same = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x) {
                const QRgb got = fast.pixel(x, y), painted = reference.pixel(x, y);
                if (covered.contains(x, y))
                    QVERIFY2(got != kUntouched, qPrintable(QStringLiteral("(%1, %2) left").arg(x).arg(y)));
                else
                    QVERIFY2(got == kUntouched, qPrintable(QStringLiteral("(%1, %2) written").arg(x).arg(y)));
                if (painted == kUntouched) {
                    left += covered.contains(x, y);
                    continue;
                }
                QVERIFY2(got == painted, qPrintable(QStringLiteral("(%1, %2): %3 against the painter's %4")
                                                        .arg(x).arg(y).arg(got, 8, 16).arg(painted, 8, 16)));
                ++same;
            }
        QVERIFY(same > 0);
        QCOMPARE(left > 0, painterShort);
        // The last row and column are the picture's own.
        const QRgb corner = picture.pixel(picture.width() - 1, picture.height() - 1);
        QCOMPARE(fast.pixel(covered.bottomRight()), corner);
    }

    // Whole edges are the painter's (and the copy's) to draw; a smoothing
    // hint is the painter's too.
    void scaledOverCoveredPixelsDeclines()
    {
        const QImage picture = noise(40, 30, 5);
        QImage d = device(200, 200, QImage::Format_RGB32, 1.5);
        QPainter p(&d);
        QVERIFY(!scalePictureOverCoveredPixels(p, picture, QRectF(0, 0, 40, 30)));
        QVERIFY(!scalePictureOverCoveredPixels(p, picture, QRectF(2, 4, 40, 30)));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QVERIFY(!scalePictureOverCoveredPixels(p, picture, QRectF(1, 1, 41, 31)));
        p.end();
        QCOMPARE(d.pixel(10, 10), kUntouched);
    }

    // The split streaming copy asked for from a thread of its own, and from
    // tasks already running on the pool (which it uses itself).
    void blockCopyOffTheMainThread()
    {
        setCopyThreads(3);
        const int w = 2100, h = 2100; // past the streaming size
        const QImage src = noise(w, h, 21);
        std::vector<QImage> out(4, QImage(w, h, QImage::Format_RGB32));
        for (QImage &o : out) {
            o.detach();
            o.fill(kUntouched);
        }
        const auto copyInto = [&](QImage &o) {
            pixelkernels::copyPixelBlock(o.bits(), o.bytesPerLine(), src.constBits(), src.bytesPerLine(), w, h);
        };
        std::unique_ptr<QThread> thread(QThread::create([&] { copyInto(out[0]); }));
        thread->start();
        QVERIFY(thread->wait(60000));
        runParallel(3, [&](int t) { copyInto(out[std::size_t(t) + 1]); }, 3);
        for (const QImage &o : out)
            COMPARE_PIXELS(o, src);
    }

    // Inside a widget's paint the device is the target the widget is drawn
    // into, with the widget's place in it and the widget's rectangle as the
    // clip: a picture larger than the widget must not spill over its edges.
    void insideWidgetPaint_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void insideWidgetPaint()
    {
        QFETCH(double, dpr);
        const QImage picture = noise(int(300 * dpr), int(200 * dpr), 11);
        QImage images[2];
        bool copied[2] = {};
        for (int i = 0; i < 2; ++i) {
            PictureWidget widget;
            widget.resize(240, 150);
            widget.picture = picture;
            widget.target = QRectF(-20, -10, 300, 200);
            widget.useCopy = i == 0;
            images[i] = device(int(300 * dpr), int(200 * dpr), QImage::Format_RGB32, dpr);
            widget.render(&images[i], QPoint(17, 9));
            copied[i] = widget.copied;
        }
        QVERIFY(copied[0]);
        QVERIFY(!copied[1]);
        COMPARE_PIXELS(images[0], images[1]);
        QCOMPARE(images[0].pixel(int(16 * dpr), int(20 * dpr)), kUntouched);
        QCOMPARE(images[0].pixel(int((17 + 240) * dpr), int(20 * dpr)), kUntouched);
        QCOMPARE(images[0].pixel(int(20 * dpr), int((9 + 150) * dpr)), kUntouched);
    }
};

QTEST_MAIN(TstKernels)
#include "tst_kernels.moc"
