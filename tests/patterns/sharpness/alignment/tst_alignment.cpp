// The alignment and focus patterns: hatch, shape grid, dot focus,
// checkerboard, fine pixel grid, tiled text, fractal tree and web. Worked
// values at the reference sizes, the fast paths against straight drawing
// through the context, the fractal cache's lifecycle, and the variant keys
// typed on the pattern window.

#include "app/app.h"
#include "globals/appglobals.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "drawing/colormath.h"
#include "drawing/fractals.h"
#include "patternwindow/cframetimer.h"
#include "drawing/alignmentraster.h"
#include "patterns/sharpness/cCheckerboard.h"
#include "patterns/sharpness/cDotFocus.h"
#include "patterns/sharpness/cFinePixelGrid.h"
#include "patterns/sharpness/cFractalTree.h"
#include "patterns/sharpness/cFractalWeb.h"
#include "patterns/sharpness/cHatch.h"
#include "patterns/sharpness/cQuickBrownFoxPattern.h"
#include "patterns/sharpness/cShapeGrid.h"
#include "patterns/sharpness/periodicrows.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"
#include "platform/randomsource.h"
#include "straight_alignment.h"
#include "../../../drawing/signals/straight.h"
#include "testapp.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <functional>

using platform::DrawContext;

namespace {

using Paint = std::function<void(DrawContext &)>;
const QRgb kUntouched = qRgb(1, 2, 3);

// A canvas of w x h units at `dpr` device pixels per unit. Large pictures
// cost more to map in than to draw: the two comparison slots keep theirs.
QImage &canvasIn(QImage &slot, int w, int h, double dpr)
{
    const QSize size(int(std::lround(w * dpr)), int(std::lround(h * dpr)));
    if (slot.size() != size)
        slot = QImage(size, QImage::Format_RGB32);
    slot.setDevicePixelRatio(1);
    {
        // QImage::fill is several times slower than the painter's fill here.
        QPainter p(&slot);
        p.fillRect(slot.rect(), QColor::fromRgb(kUntouched));
    }
    slot.setDevicePixelRatio(dpr);
    return slot;
}
void paintInto(QImage &img, const Paint &paint)
{
    DrawContext g(img);
    paint(g);
}
QImage renderAt(int w, int h, double dpr, const Paint &paint)
{
    QImage img;
    canvasIn(img, w, h, dpr);
    paintInto(img, paint);
    return img;
}
// The canvas as a widget's paint gives it: the painter scaled by the device
// pixel ratio over w x h units, on device pixels that cover them (the last
// ones partly, where w x dpr has a fraction). Returned at ratio 1.
QImage paintAsWidget(int w, int h, double dpr, const Paint &paint)
{
    QImage canvas(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_RGB32);
    canvas.fill(kUntouched);
    canvas.setDevicePixelRatio(dpr);
    {
        QPainter p(&canvas);
        DrawContext g(p, w, h, dpr);
        paint(g);
    }
    canvas.setDevicePixelRatio(1);
    return canvas;
}
// The fast and the straight picture of one comparison.
QImage &slotFast()
{
    static QImage img;
    return img;
}
QImage &slotRef()
{
    static QImage img;
    return img;
}
QImage render(int w, int h, const Paint &paint) { return renderAt(w, h, 1, paint); }

QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    // The stored words where there are 32 bits a pixel: a picture without
    // alpha reads back opaque whatever its pixels hold there.
    const auto at = [](const QImage &img, int x, int y) {
        return img.depth() == 32 ? reinterpret_cast<const QRgb *>(img.constScanLine(y))[x] : img.pixel(x, y);
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (at(a, x, y) != at(b, x, y))
                return QStringLiteral("checksums %1 / %2, first difference at (%3, %4): %5 vs %6")
                    .arg(QString::fromLatin1(straight::checksum(a)), QString::fromLatin1(straight::checksum(b)))
                    .arg(x).arg(y).arg(at(a, x, y), 8, 16).arg(at(b, x, y), 8, 16);
    return QString();
}
// Checksums first; the pixel walk only for a report.
#define COMPARE_PIXELS(fast, ref) \
    do { \
        if (straight::checksum(fast) != straight::checksum(ref)) \
            QFAIL(qPrintable(firstDifference((fast), (ref)))); \
    } while (false)

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// An animated pattern's fast draw against its draw through the context,
// each as a widget's paint gives it at a fractional ratio: the last device
// column and row lie partly outside the ground and keep what was there.
template <class P>
void compareAsWidget(P &p, std::initializer_list<int> variants, int w, int h, double dpr)
{
    for (int variant : variants) {
        p.Ladjust = variant;
        const QImage fast = paintAsWidget(w, h, dpr, [&](DrawContext &g) { p.draw(g, 0.5); });
        const QImage ref = paintAsWidget(w, h, dpr, [&](DrawContext &g) { p.drawThroughContext(g, 0.5); });
        COMPARE_PIXELS(fast, ref);
    }
}

// Fill lists on a 64 x 48 canvas, step by step: 'f' fills, 'r' outlines
// and 'l' draws a line (x1, y1, x2, y2) with a 1-unit pen, 'o' fills an oval.
struct FillStep
{
    char kind;
    QRgb color;
    double x, y, w, h;
};
struct FillList
{
    const char *name;
    bool coversCorner;
    std::vector<FillStep> steps;
};
constexpr QRgb kRed = 0xffc80000u, kGreen = 0xff00b400u, kBlue = 0xff0000dcu, kGrey = 0xff5a5a5au;
const FillList kFillLists[] = {
    {"ground and lines", false,
     {{'f', kGrey, 0, 0, 61, 47},    {'l', kRed, 0, 5, 60, 5},     {'l', kRed, 0, 9, 60, 9},
      {'l', kRed, 0, 20, 60, 20},    {'l', kRed, 0, 33, 60, 33},   {'l', kGreen, 3, 0, 3, 46},
      {'l', kGreen, 17, 0, 17, 46},  {'l', kGreen, 30, 0, 30, 46}, {'l', kGreen, 44, 0, 44, 46},
      {'l', kBlue, 0, 9, 60, 9}, // drawn twice, the second time over the verticals
      {'r', kBlue, 2, 2, 50, 40}}},
    {"two grounds with a gap", false, // the gap keeps what was there
     {{'f', kGrey, 2, 3, 20, 30}, {'f', kBlue, 30, 3, 20, 30}, {'f', kRed, 5, 10, 40, 2}, {'f', kGreen, 8, 20, 3, 3}}},
    {"a wider fill over a narrower", false, // hiding it on its rows only
     {{'f', kRed, 10, 5, 10, 30}, {'f', kGreen, 5, 12, 30, 4}, {'f', kBlue, 12, 14, 2, 10}, {'f', kGreen, 5, 26, 30, 4}}},
    {"a fill beside the ground", false,
     {{'f', kGrey, 10, 0, 30, 40}, {'f', kRed, 35, 10, 20, 5}, {'f', kBlue, 0, 12, 12, 8}, {'f', kGreen, 20, 30, 3, 3}}},
    {"rows with nothing between", false, // and runs alike on either side of others
     {{'f', kRed, 0, 2, 50, 3}, {'f', kRed, 0, 15, 50, 3}, {'f', kBlue, 10, 0, 2, 40}, {'f', kRed, 0, 30, 50, 3}}},
    {"off the canvas", true, {{'f', kGrey, -5, -7, 80, 70}, {'f', kRed, -3, 10, 100, 2}, {'f', kBlue, 40, -10, 3, 100}}},
    {"ovals over the rows", false, // whole and half units
     {{'f', kGrey, 0, 0, 60, 45}, {'f', kRed, 0, 10, 60, 6}, {'o', kGreen, 4, 4, 20, 20}, {'o', kBlue, 30.5, 8, 11, 15}}},
    {"a flat oval", true, // the painter's fill reaches past its box at the ends
     {{'f', kGrey, 0, 0, 64, 48}, {'o', kRed, 12, 20, 40, 3}, {'o', kGreen, 30, 4, 3, 40}}},
    {"colours without alpha", false, // drawn opaque, as the context draws them
     {{'f', 0x005a5a5au, 0, 0, 60, 45}, {'l', 0x80c80000u, 0, 10, 60, 10}, {'o', 0x0000b400u, 4, 4, 20, 20}}},
    {"colours without alpha", false, // drawn opaque, as the context draws them
     {{'f', 0x005a5a5au, 0, 0, 60, 45}, {'l', 0x80c80000u, 0, 10, 60, 10}, {'o', 0x0000b400u, 4, 4, 20, 20}}},
    {"half units", false, // edges rounded as the painter rounds them
     {{'f', kGrey, 0.5, 0.5, 50.5, 40},
      {'f', kRed, 3.25, 7.5, 30, 0.5},
      {'f', kBlue, 10.5, 2, 0.5, 30.25},
      {'f', kGreen, 20.75, 9.5, 7.5, 7.5}}},
};

// A small repeatable random source (splitmix64) for the random fill lists.
struct ListRandom
{
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // A multiple of a quarter unit in [lo, hi).
    double quarter(double lo, double hi) { return lo + below(std::max(1, int((hi - lo) * 4))) / 4.0; }
};

// A random fill list on a w x h canvas, made so that what the row by row
// writing must get right comes up often: edges on a few shared levels (runs
// of rows recur, rectangles start and end on one row, some replace others
// between two alike runs), grounds across the canvas, lines and outlines, the
// same rectangle again in another colour, empty and off-canvas rectangles,
// quarter-unit edges, now and then an oval; a few lists are long.
alignment::ShapeList randomFillList(ListRandom &rnd, int w, int h)
{
    double xs[5], ys[5];
    for (double &x : xs)
        x = rnd.quarter(-w / 4.0, w * 1.25);
    for (double &y : ys)
        y = rnd.quarter(-h / 4.0, h * 1.25);
    const auto coord = [&](const double *levels, int extent) {
        return rnd.chance(60) ? levels[rnd.below(5)] : rnd.quarter(-extent / 4.0, extent * 1.25);
    };
    const auto size = [&](const double *levels, double from, int extent) {
        switch (rnd.below(4)) {
        case 0: return levels[rnd.below(5)] - from; // to another level, maybe backwards
        case 1: return rnd.quarter(-1, 3);           // thin, empty or negative
        case 2: return double(rnd.below(4));         // whole and small
        default: return rnd.quarter(0, extent);
        }
    };
    std::vector<QRgb> colours;
    alignment::ShapeList list;
    const int n = rnd.chance(5) ? 300 + rnd.below(300) : rnd.below(40);
    for (int i = 0; i < n; ++i) {
        if (colours.empty() || !rnd.chance(30))
            colours.push_back(0xff000000u | QRgb(rnd.next() & 0xffffffu));
        list.setColor(colours[size_t(rnd.below(int(colours.size())))]);
        const int kind = rnd.below(100);
        if (kind < 10) { // a ground
            list.fillRect(-rnd.quarter(0, 3), coord(ys, h), w + rnd.quarter(0, 6), rnd.quarter(0, h));
        } else if (kind < 25) { // a line with a pen of its own
            static const double pens[] = {1, 0.5, 1.5, 2, 0.25};
            list.setPenSize(pens[rnd.below(5)], pens[rnd.below(5)]);
            const double x = coord(xs, w), y = coord(ys, h);
            if (rnd.chance(50))
                list.drawLine(x, y, x + size(xs, x, w), y);
            else
                list.drawLine(x, y, x, y + size(ys, y, h));
        } else if (kind < 33) { // an outline
            list.setPenSize(rnd.quarter(0.25, 3), rnd.quarter(0.25, 3));
            const double x = coord(xs, w), y = coord(ys, h);
            list.drawRect(x, y, size(xs, x, w), size(ys, y, h));
        } else if (kind < 43 && !list.rects.empty()) { // one drawn before, again
            const alignment::FillRect r = list.rects[size_t(rnd.below(int(list.rects.size())))];
            list.fillRect(r.x, r.y, r.w, r.h);
        } else if (kind < 48) { // an oval, on whole or quarter units
            const bool whole = rnd.chance(60);
            const double x = whole ? rnd.below(w + 10) - 10 : rnd.quarter(-10, w);
            const double y = whole ? rnd.below(h + 10) - 10 : rnd.quarter(-10, h);
            list.fillOval(x, y, 1 + rnd.below(40), 1 + rnd.below(rnd.chance(50) ? 5 : 40));
        } else {
            const double x = coord(xs, w), y = coord(ys, h);
            list.fillRect(x, y, size(xs, x, w), size(ys, y, h));
        }
    }
    return list;
}

QString describe(const alignment::ShapeList &list)
{
    QString s;
    for (const alignment::FillRect &r : list.rects)
        s += QStringLiteral("\n  fill %1 %2 %3 %4 #%5").arg(r.x).arg(r.y).arg(r.w).arg(r.h).arg(r.color & 0xffffffu, 6, 16);
    for (const alignment::FillRect &o : list.ovals)
        s += QStringLiteral("\n  oval %1 %2 %3 %4 #%5").arg(o.x).arg(o.y).arg(o.w).arg(o.h).arg(o.color & 0xffffffu, 6, 16);
    return s;
}

// Every device pixel a colour of its own, so that a pixel written or
// copied where no fill reaches shows.
void underlayAllDistinct(QImage &img)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = 0xff000000u | QRgb(y) << 12 | QRgb(x);
    }
}

// A widget that paints through the drawing context, for painting with the
// offset and clip of a real widget paint.
class ContextWidget : public QWidget
{
public:
    Paint paint;
    bool surface = false;
    alignment::DeviceSurface found;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DrawContext g(p, width(), height(), devicePixelRatioF());
        surface = alignment::deviceSurface(g, found);
        paint(g);
    }
};

void addDprSizes()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("dpr");
    const struct
    {
        int w, h;
    } sizes[] = {{1920, 1080}, {3840, 2160}, {1921, 1081}, {1280, 720}, {1366, 768}, {801, 599}, {59, 40}};
    for (double dpr : {1.0, 1.5, 2.0}) {
        for (const auto &s : sizes) {
            if (dpr > 1 && s.w == 3840)
                continue; // 7680 pixels wide: the 1920 rows cover it at dpr 2
            QTest::addRow("%dx%d dpr %g", s.w, s.h, dpr) << s.w << s.h << dpr;
        }
    }
}

// Dot focus as filling the ground and drawing every glyph and the diamond
// through the context gives it.
void dotFocusThroughContext(DrawContext &g, cDotFocus &d, bool offsetRGB, QRgb ground, QRgb glyph)
{
    const bool hiDPI = g.scaleX() > 1;
    g.setColor(QColor::fromRgb(ground));
    g.fillRect(0, 0, g.width(), g.height());
    if (offsetRGB) {
        g.setColor(QColor(0, 255, 0));
        d.drawDotFocusDetails(g, 0, 0, hiDPI);
        g.setColor(QColor(255, 0, 0));
        d.drawDotFocusDetails(g, 10, 0, hiDPI);
        g.setColor(QColor(0, 0, 255));
        d.drawDotFocusDetails(g, 0, 10, hiDPI);
    } else {
        g.setColor(QColor::fromRgb(glyph));
        d.drawDotFocusDetails(g, 0, 0, hiDPI);
    }
    g.setColor(QColor::fromRgb(glyph));
    const int J = int(0.45 * g.height()), L = int(0.5 * g.width()), M = int(0.5 * g.height());
    g.drawLine(L, M - J, L - J, M);
    g.drawLine(L - J, M, L, M + J);
    g.drawLine(L, M + J, L + J, M);
    g.drawLine(L + J, M, L, M - J);
}

// A pattern painted by a widget of `size` at `at` in a target picture of
// `targetSize` (with the offset and clip of a real widget paint), and the
// picture expected there: `reference` drawn through a context clipped and
// moved to the same place. `surface` tells whether the widget's paint could
// reach the pixels.
struct WidgetPaint
{
    QImage painted, expected;
    bool surface = false;
};
WidgetPaint paintInWidget(QSize size, QSize targetSize, QPoint at, const Paint &paint, const Paint &reference)
{
    WidgetPaint out;
    ContextWidget widget;
    widget.resize(size);
    out.painted = QImage(targetSize, QImage::Format_RGB32);
    out.painted.fill(kUntouched);
    widget.paint = paint;
    widget.render(&out.painted, at);
    out.surface = widget.surface;
    out.expected = QImage(targetSize, QImage::Format_RGB32);
    out.expected.fill(kUntouched);
    QPainter painter(&out.expected);
    painter.setClipRect(QRect(at, size));
    painter.translate(at);
    DrawContext g(painter, size.width(), size.height());
    reference(g);
    return out;
}

// The tiled text as filling the ground and drawing every tile through the
// context gives it.
void tiledTextThroughContext(DrawContext &g, int variant)
{
    const int W = g.width(), H = g.height();
    const QString text = cQuickBrownFoxPattern::text();
    const QColor c = appGlobals::colorAdjustL255RGB((variant + 1) / 2), black(0, 0, 0);
    g.setColor(variant % 2 ? black : c);
    g.fillRect(0, 0, W, H);
    g.setColor(variant % 2 ? c : black);
    g.setPenSize(1, 1);
    g.setTextFont(QStringLiteral("Arial"));
    g.setTextSize(0);
    const auto l = cQuickBrownFoxPattern::layout(W, H, g.scaleX(), g.stringWidth(text));
    bool shifted = true;
    for (int y = l.M; l.tiles() && y <= H; y += l.M, shifted = !shifted) {
        for (int u = -l.T; u <= W; u += l.T) {
            const double x = shifted ? u + l.T / 2.0 : u;
            g.setTextSize(9);
            g.drawString(text, x, y);
            if (l.smallCopy) {
                g.setTextSize(4.5);
                g.drawString(text, x, y + 0.4 * l.M);
            }
        }
    }
}

// The shared sizes and some more at 1.5 and 2 (a tile pitch of a whole and
// of a half pixel), canvases too narrow for three tile pitches or too low
// for the rows to repeat, and a last row pitch cut short.
void addTiledSizes()
{
    addDprSizes();
    const struct
    {
        int w, h;
        double dpr;
    } more[] = {{1000, 700, 1.5}, {1003, 701, 1.5}, {2560, 1440, 1.5}, {1283, 1001, 2.0},
                {500, 600, 1.0},  {300, 700, 2.0},  {700, 400, 1.0},   {1999, 1124, 1.0}, {1280, 800, 2.0}};
    for (const auto &m : more)
        QTest::addRow("%dx%d dpr %g", m.w, m.h, m.dpr) << m.w << m.h << m.dpr;
}


// How a randomized comparison's painter reaches the pixels: a picture of
// its own at the scale, a widget's paint (the last device column and row
// partly outside the canvas at a fractional scale), or a painter moved
// within a larger target (by whole device pixels or not) and clipped to
// the canvas, or to `part` of it (device pixels from its corner) as a paint
// of an exposed part gives it.
enum class CanvasKind { Picture, Widget, Moved };

QImage paintOn(CanvasKind kind, int w, int h, double dpr, QPointF move, const Paint &paint, QRect part = QRect())
{
    switch (kind) {
    case CanvasKind::Picture:
        return renderAt(w, h, dpr, paint);
    case CanvasKind::Widget:
        return paintAsWidget(w, h, dpr, paint);
    case CanvasKind::Moved:
        break;
    }
    QImage target(int(std::ceil((w + move.x() + 7) * dpr)), int(std::ceil((h + move.y() + 5) * dpr)),
                  QImage::Format_RGB32);
    target.fill(kUntouched);
    target.setDevicePixelRatio(dpr);
    {
        // Clipped to the canvas's device pixels, as the window system
        // clips a widget's paint.
        const QPoint at(int(std::floor(move.x() * dpr)), int(std::floor(move.y() * dpr)));
        const QPoint end(int(std::ceil((move.x() + w) * dpr)), int(std::ceil((move.y() + h) * dpr)));
        const QRect canvas(at, end - QPoint(1, 1));
        target.paintEngine()->setSystemClip(QRegion(part.isNull() ? canvas : canvas & part.translated(at)));
        QPainter p(&target);
        p.translate(move);
        DrawContext g(p, w, h, dpr);
        paint(g);
    }
    target.setDevicePixelRatio(1);
    return target;
}

// The text style a context may carry in from earlier drawing: the tiled
// text keeps it, so italic and bold glyphs reach past their advance.
struct TextStyle
{
    bool bold, italic, underline;
};
void applyStyle(DrawContext &g, const TextStyle &t)
{
    g.setBold(t.bold);
    g.setItalic(t.italic);
    g.setUnderline(t.underline);
}

} // namespace

class TstAlignment : public QObject
{
    Q_OBJECT

    cWindMain *win() const { return appGlobals::winMain; }
    QWidget *canvas() const { return win()->mainCanvas(); }

private slots:
    void initTestCase()
    {
        App::instance()->Event_Open();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        win()->frametimer()->stop();
    }
    void cleanupTestCase() { App::instance()->Event_Close(); }

    // ---- hatch -------------------------------------------------------------

    void hatchLineColours_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QRgb>("line");
        QTest::newRow("2 at 0") << 2 << 0.0 << rgb(0, 191, 0);
        QTest::newRow("2 at 11/22") << 2 << 11 / 22.0 << rgb(127, 95, 0);
        QTest::newRow("2 at 21/22") << 2 << 21 / 22.0 << rgb(243, 8, 0);
        QTest::newRow("3 at 0") << 3 << 0.0 << rgb(0, 125, 127);
        QTest::newRow("3 at 21/22 (blue 273 clamped)") << 3 << 21 / 22.0 << rgb(0, 5, 255);
        QTest::newRow("4 at 0") << 4 << 0.0 << rgb(161, 0, 127);
        QTest::newRow("5 keeps its colour") << 5 << 0.5 << rgb(161, 0, 0);
        QTest::newRow("8 never weighted") << 8 << 0.5 << rgb(161, 125, 255);
        QTest::newRow("1 grey") << 1 << 0.5 << rgb(140, 140, 140);
    }
    void hatchLineColours()
    {
        QFETCH(int, variant);
        QFETCH(double, fraction);
        QFETCH(QRgb, line);
        QCOMPARE(cHatch::lineColor(variant, fraction).rgb(), line);
        // Drawn: the centre cross at 1920 x 1080 (960, 100) away from every other line.
        cHatch h;
        h.Ladjust = variant;
        const QImage img = render(1920, 1080, [&](DrawContext &g) { h.draw(g, fraction); });
        QCOMPARE(img.pixel(960, 100), line);
        QCOMPARE(img.pixel(961, 100), rgb(0, 0, 0));
    }

    void hatchPenAndMarks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("lineDevicePixels");
        QTest::addColumn<QRgb>("mark"); // 0: no marks
        QTest::newRow("2 at dpr 1") << 2 << 1.0 << 1 << QRgb(0);
        QTest::newRow("2 at dpr 1.5") << 2 << 1.5 << 2 << rgb(0, 114, 0);
        QTest::newRow("2 at dpr 2") << 2 << 2.0 << 1 << rgb(0, 114, 0);
        QTest::newRow("3 at dpr 2") << 3 << 2.0 << 1 << rgb(0, 75, 0);
        QTest::newRow("4 at dpr 2") << 4 << 2.0 << 1 << rgb(96, 0, 0);
        QTest::newRow("4 at dpr 1.5") << 4 << 1.5 << 2 << rgb(96, 0, 0);
        QTest::newRow("7 at dpr 2: no marks") << 7 << 2.0 << 1 << QRgb(0);
        QTest::newRow("1 at dpr 1.5: no marks") << 1 << 1.5 << 2 << QRgb(0);
    }
    void hatchPenAndMarks()
    {
        QFETCH(int, variant);
        QFETCH(double, dpr);
        QFETCH(int, lineDevicePixels);
        QFETCH(QRgb, mark);
        cHatch h;
        h.Ladjust = variant;
        for (double fraction : {0.0, 0.5, 21 / 22.0}) {
            const QImage img = renderAt(1920, 1080, dpr, [&](DrawContext &g) { h.draw(g, fraction); });
            const QRgb line = cHatch::lineColor(variant, fraction).rgb();
            const int y = int(100 * dpr);
            // The centre vertical starts at unit 960.
            const int x0 = int(std::lround(960 * dpr));
            int width = 0;
            while (img.pixel(x0 + width, y) == line)
                ++width;
            QCOMPARE(width, lineDevicePixels);
            QCOMPARE(img.pixel(x0 - 1, y), rgb(0, 0, 0));
            // Marks 2 units either side, in the mark colour whatever the fraction.
            const QRgb expected = mark ? mark : rgb(0, 0, 0);
            QCOMPARE(img.pixel(int(std::lround(962 * dpr)), y), expected);
            QCOMPARE(img.pixel(int(std::lround(958 * dpr)), y), expected);
            QCOMPARE(img.pixel(int(std::lround(100 * dpr)), int(std::lround(542 * dpr))), expected);
        }
    }

    void hatchLinesAtReferenceWidths_data()
    {
        QTest::addColumn<int>("w");
        QTest::newRow("1920") << 1920;
        QTest::newRow("1921") << 1921;
    }
    void hatchLinesAtReferenceWidths()
    {
        QFETCH(int, w);
        QCOMPARE(cHatch::spacing(w), 32);
        cHatch h;
        h.Ladjust = 15; // white lines
        const QImage img = render(w, 1080, [&](DrawContext &g) { h.draw(g, 0); });
        const QRgb white = rgb(255, 255, 255), black = rgb(0, 0, 0);
        // Verticals at 960 + 32 k, from 32 to 1888 (k = 29), on a row between horizontals.
        for (int k = -29; k <= 29; ++k)
            QCOMPARE(img.pixel(960 + 32 * k, 530), white);
        QCOMPARE(img.pixel(31, 530), black);
        QCOMPARE(img.pixel(33, 530), black);
        QCOMPARE(img.pixel(1889, 530), black);
        // Horizontals 540 + 32 k visible up to k = 16: y = 28 and 1052.
        for (int k = -16; k <= 16; ++k)
            QCOMPARE(img.pixel(500, 540 + 32 * k), white);
        QCOMPARE(img.pixel(500, 27), black);
        QCOMPARE(img.pixel(500, 1053), black);
        // The frames: the canvas edge and 10 units in.
        QCOMPARE(img.pixel(500, 0), white);
        QCOMPARE(img.pixel(500, 10), white);
        QCOMPARE(img.pixel(500, 1068), white);
        QCOMPARE(img.pixel(500, 1069), black);
        QCOMPARE(img.pixel(w - 12, 300), white);
        QCOMPARE(img.pixel(w - 11, 300), black);
        QCOMPARE(img.pixel(w - 2, 300), white);
        // Black on white: variant 16.
        h.Ladjust = 16;
        const QImage inverse = render(w, 1080, [&](DrawContext &g) { h.draw(g, 0); });
        QCOMPARE(inverse.pixel(960, 530), black);
        QCOMPARE(inverse.pixel(961, 530), white);
    }

    void hatchNarrowCanvas()
    {
        // Under 60 units s = 0: every line pair lies on the centre lines.
        cHatch h;
        h.Ladjust = 15;
        const QImage img = render(59, 40, [&](DrawContext &g) { h.draw(g, 0); });
        QCOMPARE(img.pixel(29, 5), rgb(255, 255, 255));
        QCOMPARE(img.pixel(28, 5), rgb(0, 0, 0));
        QCOMPARE(img.pixel(30, 5), rgb(0, 0, 0));
        QCOMPARE(img.pixel(5, 20), rgb(255, 255, 255));
        QCOMPARE(img.pixel(5, 21), rgb(0, 0, 0));
    }

    void hatchMatchesStraight_data() { addDprSizes(); }
    void hatchMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        // The fraction changes colours only: one each, two where blue clamps.
        const QList<QPair<int, double>> cases = {{1, 0.5}, {2, 7 / 22.0}, {3, 0.0}, {3, 21 / 22.0}, {4, 0.5}, {16, 0.0}};
        cHatch p;
        for (const auto &[variant, fraction] : cases) {
            p.Ladjust = variant;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            paintInto(fast, [&, f = fraction](DrawContext &g) { p.draw(g, f); });
            paintInto(ref, [&, v = variant, f = fraction](DrawContext &g) { straight::hatch(g, v, f); });
            COMPARE_PIXELS(fast, ref);
        }
    }

    // The hatch written row by row against the same lines drawn one by one
    // through the context, with its bands on worker threads and without.
    void hatchRowsMatchContext_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("threaded");
        const struct
        {
            int w, h;
        } sizes[] = {{1920, 1080}, {3840, 2160}, {1921, 1081}, {1366, 768}, {801, 599}, {59, 40}};
        for (double dpr : {1.0, 1.5, 2.0})
            for (const auto &s : sizes)
                if (dpr == 1 || s.w != 3840)
                    QTest::addRow("%dx%d dpr %g", s.w, s.h, dpr) << s.w << s.h << dpr << false;
        QTest::newRow("1921x1081 dpr 2 threaded") << 1921 << 1081 << 2.0 << true;
        QTest::newRow("801x599 dpr 1.5 threaded") << 801 << 599 << 1.5 << true;
    }
    void hatchRowsMatchContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        QFETCH(bool, threaded);
        alignment::setThreadedBands(threaded);
        const auto restore = qScopeGuard([] { alignment::setThreadedBands(false); });
        cHatch p;
        for (int variant : {1, 2, 3, 4, 8, 15, 16}) {
            p.Ladjust = variant;
            const double fraction = variant == 3 ? 21 / 22.0 : 7 / 22.0;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            const long long before = alignment::directPaints();
            paintInto(fast, [&](DrawContext &g) { p.draw(g, fraction); });
            QCOMPARE(alignment::directPaints(), before + 1);
            paintInto(ref, [&](DrawContext &g) { p.drawThroughContext(g, fraction); });
            COMPARE_PIXELS(fast, ref);
        }
        if (dpr == 1.5 && !threaded && w == 1921)
            compareAsWidget(p, {2, 16}, w, h, dpr);
    }

    // Small fill lists written row by row against the same fills drawn
    // through the context: what a row covers and what it leaves, rows that
    // recur after others, a fill that hides those under it, ovals on top.
    void fillListRowsMatchContext_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<double>("dpr");
        for (int list = 0; list < int(std::size(kFillLists)); ++list)
            for (double dpr : {1.0, 1.5, 2.0})
                QTest::addRow("%s, dpr %g", kFillLists[list].name, dpr) << list << dpr;
    }
    void fillListRowsMatchContext()
    {
        QFETCH(int, list);
        QFETCH(double, dpr);
        alignment::ShapeList shapes;
        shapes.setPenSize(1, 1);
        for (const FillStep &step : kFillLists[list].steps) {
            shapes.setColor(step.color);
            switch (step.kind) {
            case 'f': shapes.fillRect(step.x, step.y, step.w, step.h); break;
            case 'r': shapes.drawRect(step.x, step.y, step.w, step.h); break;
            case 'l': shapes.drawLine(step.x, step.y, step.w, step.h); break;
            case 'o': shapes.fillOval(step.x, step.y, step.w, step.h); break;
            }
        }
        // What lies under the fills differs from pixel to pixel, so that a
        // copied row that reaches past its fills shows.
        const auto underlay = [](QImage &img) -> QImage & {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    img.setPixel(x, y, qRgb(x, y, 7));
            return img;
        };
        QImage &fast = underlay(canvasIn(slotFast(), 64, 48, dpr));
        QImage &ref = underlay(canvasIn(slotRef(), 64, 48, dpr));
        bool direct = false;
        paintInto(fast, [&](DrawContext &g) { direct = alignment::paint(g, shapes); });
        QVERIFY(direct);
        paintInto(ref, [&](DrawContext &g) { alignment::paint(g, shapes, false); });
        COMPARE_PIXELS(fast, ref);
        // The corner no fill reaches keeps what was there.
        if (!kFillLists[list].coversCorner)
            QCOMPARE(fast.pixel(fast.width() - 1, fast.height() - 1), qRgb(fast.width() - 1, fast.height() - 1, 7));
    }

    // Random fill lists written straight into the pixels against the same
    // lists drawn through the context, on a canvas whose every pixel differs:
    // on a picture at three ratios, through a painter moved by fractions of
    // a unit or scaled, in a widget's paint (moved and clipped to the
    // widget), on a premultiplied picture, and in row bands on worker threads.
    void randomFillListsMatchContext_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("seed");
        int seed = 0;
        for (double dpr : {1.0, 1.5, 2.0})
            for (const char *placement : {"picture", "moved"})
                QTest::addRow("%s, dpr %g", placement, dpr) << QString::fromLatin1(placement) << dpr << ++seed;
        QTest::newRow("widget, dpr 1") << QStringLiteral("widget") << 1.0 << ++seed;
        QTest::newRow("scaled, dpr 1") << QStringLiteral("scaled") << 1.0 << ++seed;
        QTest::newRow("premultiplied, dpr 1.5") << QStringLiteral("premultiplied") << 1.5 << ++seed;
        QTest::newRow("threaded, dpr 1.5") << QStringLiteral("threaded") << 1.5 << ++seed;
    }
    void randomFillListsMatchContext()
    {
        QFETCH(QString, placement);
        QFETCH(double, dpr);
        QFETCH(int, seed);
        alignment::setThreadedBands(placement == QLatin1String("threaded"));
        const auto restore = qScopeGuard([] { alignment::setThreadedBands(false); });
        ListRandom rnd{quint64(seed)};
        ContextWidget widget;
        for (int i = 0; i < 400; ++i) {
            const int w = 8 + rnd.below(140), h = 4 + rnd.below(90);
            const alignment::ShapeList list = randomFillList(rnd, w, h);
            const bool moved = placement == QLatin1String("moved");
            const double tx = moved ? rnd.quarter(-3, 3) : 0, ty = moved ? rnd.quarter(-3, 3) : 0;
            static const double scales[] = {0.5, 0.75, 1.25, 1.5, 2.5, 3};
            const double scale = placement == QLatin1String("scaled") ? scales[rnd.below(6)] : 1;
            bool direct = false;
            QImage fast, ref;
            if (placement == QLatin1String("widget")) {
                // The widget lies inside a larger target: what falls outside
                // it must stay as it was.
                widget.resize(w, h);
                const QPoint at(1 + rnd.below(5), 1 + rnd.below(5));
                for (QImage *img : {&fast, &ref}) {
                    const bool fastPath = img == &fast;
                    *img = QImage(w + 10, h + 10, QImage::Format_RGB32);
                    underlayAllDistinct(*img);
                    widget.paint = [&](DrawContext &g) {
                        const bool d = alignment::paint(g, list, fastPath);
                        if (fastPath)
                            direct = d;
                    };
                    widget.render(img, at);
                }
            } else {
                for (QImage *img : {&fast, &ref}) {
                    const bool fastPath = img == &fast;
                    const QImage::Format format = placement == QLatin1String("premultiplied")
                        ? QImage::Format_ARGB32_Premultiplied
                        : QImage::Format_RGB32;
                    *img = QImage(int(std::lround(w * dpr)), int(std::lround(h * dpr)), format);
                    underlayAllDistinct(*img);
                    img->setDevicePixelRatio(dpr);
                    QPainter p(img);
                    if (moved)
                        p.translate(tx, ty);
                    if (scale != 1)
                        p.scale(scale, scale);
                    DrawContext g(p, w, h, dpr);
                    const bool d = alignment::paint(g, list, fastPath);
                    if (fastPath)
                        direct = d;
                }
            }
            if (!direct)
                QFAIL(qPrintable(QStringLiteral("list %1 did not go straight to the pixels").arg(i)));
            if (straight::checksum(fast) != straight::checksum(ref))
                QFAIL(qPrintable(QStringLiteral("list %1 on %2 x %3, moved by %4, %5, scaled by %6: %7%8")
                                     .arg(i).arg(w).arg(h).arg(tx).arg(ty).arg(scale)
                                     .arg(firstDifference(fast, ref), describe(list))));
        }
    }

    void hatchNamesAndAlignment()
    {
        cHatch h;
        QCOMPARE(h.name(), QStringLiteral("Hatch - Green Red Alignment"));
        h.Ladjust = 8;
        QCOMPARE(h.name(), QStringLiteral("Hatch - Red Green Blue Equal Brightness "));
        h.setColorForAlignment(2);
        QCOMPARE(h.name(), QStringLiteral("Hatch - Green Blue Alignment"));
        h.setColorForAlignment(1);
        QCOMPARE(h.Ladjust, 3);
        h.setColorForAlignment(0);
        QCOMPARE(h.Ladjust, 2);
        h.Ladjust = 17;
        QCOMPARE(h.name(), QString());
    }

    // ---- shape grid ----------------------------------------------------------

    void shapeGridPlacement_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("E");
        QTest::addColumn<QList<int>>("xs"); // columns 0, 1, 57, 58, 59
        QTest::addColumn<QList<int>>("ys"); // rows 0, 1, 31, 32, 33
        QTest::newRow("1920x1080") << 1920 << 1080 << 25 << QList<int>{0, 32, 1830, 1862, 1895}
                                   << QList<int>{0, 31, 985, 1017, 1049};
        QTest::newRow("1280x720") << 1280 << 720 << 16 << QList<int>{0, 21, 1221, 1242, 1264}
                                  << QList<int>{0, 21, 657, 678, 700};
        QTest::newRow("3840x2160") << 3840 << 2160 << 50 << QList<int>{0, 64, 3661, 3725, 3790}
                                   << QList<int>{0, 63, 1970, 2034, 2098};
    }
    void shapeGridPlacement()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, E);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, ys);
        QCOMPARE(cShapeGrid::squareSize(w), E);
        const int cols[5] = {0, 1, 57, 58, 59}, rows[5] = {0, 1, 31, 32, 33};
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(cShapeGrid::cellX(w, E, cols[k]), xs[k]);
            QCOMPARE(cShapeGrid::cellY(h, E, rows[k]), ys[k]);
        }
        // Mode 1: white outlines, three units thick, the last one ending on the right edge.
        cShapeGrid g;
        g.Ladjust = 1;
        const QImage img = render(w, h, [&](DrawContext &c) { g.draw(c, 0); });
        const QRgb white = rgb(255, 255, 255), black = rgb(0, 0, 0);
        for (int k = 0; k < 5; ++k) {
            const int x = xs[k], y = ys[k];
            QCOMPARE(img.pixel(x, y + E / 2), white);
            QCOMPARE(img.pixel(x + 2, y + E / 2), white);
            QCOMPARE(img.pixel(x + 3, y + E / 2), black);
            QCOMPARE(img.pixel(x + E - 1, y + E / 2), white);
            QCOMPARE(img.pixel(x + E / 2, y), white);
            QCOMPARE(img.pixel(x + E / 2, y + E - 1), white);
            QCOMPARE(img.pixel(x + E / 2, y + E / 2), black);
        }
        QCOMPARE(img.pixel(w - 1, ys[0] + E / 2), white);
        QCOMPARE(img.pixel(xs[0] + E / 2, h - 1), black); // black below the last row
    }

    void shapeGridAlignmentBars_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QRgb>("side");
        QTest::newRow("0") << 0.0 << rgb(0, 125, 127);
        QTest::newRow("1/2") << 0.5 << rgb(0, 62, 204);
        QTest::newRow("21/22") << 21 / 22.0 << rgb(0, 5, 255);
    }
    void shapeGridAlignmentBars()
    {
        QFETCH(double, fraction);
        QFETCH(QRgb, side);
        QCOMPARE(cShapeGrid::sideColor(fraction).rgb(), side);
        cShapeGrid g;
        g.Ladjust = 4;
        const QImage img = render(1920, 1080, [&](DrawContext &c) { g.draw(c, fraction); });
        const QRgb green = rgb(0, 121, 0);
        // The cell at (32, 31): the bars on the square's own two-unit border.
        const int x = 32, y = 31, E = 25;
        QCOMPARE(img.pixel(x + 12, y), side);     // top
        QCOMPARE(img.pixel(x + 12, y + 1), side);
        QCOMPARE(img.pixel(x + 12, y + 2), rgb(0, 0, 0));
        QCOMPARE(img.pixel(x + 12, y + E - 2), side); // bottom
        QCOMPARE(img.pixel(x, y + 12), side);         // left
        QCOMPARE(img.pixel(x + E - 1, y + 12), side); // right
        // Green near the corners.
        QCOMPARE(img.pixel(x + 2, y), green);
        QCOMPARE(img.pixel(x, y + 2), green);
        QCOMPARE(img.pixel(x + E - 1, y + E - 2), green);
    }

    void shapeGridMatchesStraight_data() { addDprSizes(); }
    void shapeGridMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        // Modes 1 to 3 and 5 to 7 differ in colour only.
        const QList<QPair<int, double>> cases = {{1, 0.3}, {3, 0.3}, {4, 0.0}, {4, 20 / 22.0}, {5, 0.3}, {7, 0.3}};
        cShapeGrid p;
        for (const auto &[mode, fraction] : cases) {
            p.Ladjust = mode;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            paintInto(fast, [&, f = fraction](DrawContext &g) { p.draw(g, f); });
            paintInto(ref, [&, m = mode, f = fraction](DrawContext &g) { straight::shapeGrid(g, m, f); });
            COMPARE_PIXELS(fast, ref);
        }
    }

    // The grid composed row by row against the same shapes drawn one by one
    // through the context, every mode and the side colour's ramp.
    void shapeGridRowsMatchContext_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("composed"); // whether the rows of cells stay apart
        const struct
        {
            int w, h;
        } sizes[] = {{1920, 1080}, {3840, 2160}, {1921, 1081}, {1280, 720}};
        for (double dpr : {1.0, 1.5, 2.0})
            for (const auto &s : sizes)
                QTest::addRow("%dx%d dpr %g", s.w, s.h, dpr) << s.w << s.h << dpr << true;
        // Rows of cells that meet: drawn shape by shape.
        QTest::newRow("1920x400: rows meet") << 1920 << 400 << 1.0 << false;
    }
    void shapeGridRowsMatchContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        QFETCH(bool, composed);
        cShapeGrid p;
        for (int mode = 1; mode <= 7; ++mode) {
            const QList<double> fractions = mode == 4 ? QList<double>{0.0, 0.3, 20 / 22.0, 1.0} : QList<double>{0.3};
            for (double fraction : fractions) {
                p.Ladjust = mode;
                QImage &fast = canvasIn(slotFast(), w, h, dpr);
                QImage &ref = canvasIn(slotRef(), w, h, dpr);
                const long long before = alignment::gridPaints();
                paintInto(fast, [&](DrawContext &g) { p.draw(g, fraction); });
                const bool wasComposed = alignment::gridPaints() > before;
                // Ovals off whole pixels go to the painter (at dpr 1.5).
                if (mode < 5 || dpr != 1.5)
                    QCOMPARE(wasComposed, composed);
                paintInto(ref, [&](DrawContext &g) { p.drawThroughContext(g, fraction); });
                COMPARE_PIXELS(fast, ref);
            }
        }
        if (dpr == 1.5 && w == 1921)
            compareAsWidget(p, {1, 4}, w, h, dpr);
    }

    void shapeGridDotsAreCircles()
    {
        cShapeGrid g;
        g.Ladjust = 5;
        const QImage img = render(1920, 1080, [&](DrawContext &c) { g.draw(c, 0); });
        // The cell at (32, 31): a filled circle of diameter 25.
        QCOMPARE(img.pixel(32 + 12, 31 + 12), rgb(255, 255, 255));
        QCOMPARE(img.pixel(32 + 12, 32), rgb(255, 255, 255));
        QCOMPARE(img.pixel(32, 31), rgb(0, 0, 0));
        QCOMPARE(img.pixel(32 + 24, 31 + 24), rgb(0, 0, 0));
        g.Ladjust = 9; // outside the modes: the ground only
        const QImage none = render(200, 100, [&](DrawContext &c) { g.draw(c, 0); });
        QCOMPARE(none.pixel(0, 0), rgb(0, 0, 0));
        QCOMPARE(g.name(), QString());
    }

    // The fast path inside a real widget paint: moved by the widget's place
    // in its target and clipped to the widget.
    void fastPathInWidgetPaint()
    {
        for (int mode : {2, 4, 6}) {
            ContextWidget widget;
            widget.resize(640, 360);
            cShapeGrid p;
            p.Ladjust = mode;
            QImage target(700, 420, QImage::Format_RGB32);
            target.fill(kUntouched);
            widget.paint = [&](DrawContext &g) { p.draw(g, 0.5); };
            widget.render(&target, QPoint(7, 13));
            QVERIFY(widget.surface);
            QCOMPARE(widget.found.dx, 7.0);
            QCOMPARE(widget.found.dy, 13.0);
            QImage expected(700, 420, QImage::Format_RGB32);
            expected.fill(kUntouched);
            {
                QPainter painter(&expected);
                painter.translate(7, 13);
                DrawContext g(painter, 640, 360);
                straight::shapeGrid(g, mode, 0.5);
            }
            COMPARE_PIXELS(target, expected);
            QCOMPARE(target.pixel(6, 12), kUntouched);
            QCOMPARE(target.pixel(7 + 640, 13 + 10), kUntouched);
        }
        // The window's own canvas: its paint writes the backing store directly.
        for (int id : {int(appGlobals::hatch), int(appGlobals::shapeGrid)}) {
            win()->setPattern(id);
            const long long before = alignment::directPaints();
            win()->repaintCanvasNow();
            QCOMPARE(alignment::directPaints(), before + 1);
        }
        win()->setPattern(appGlobals::field);
        // A clipped painter has no direct pixels: the context draws.
        QImage img(100, 100, QImage::Format_RGB32);
        QPainter painter(&img);
        painter.setClipRect(10, 10, 50, 50);
        DrawContext g(painter, 100, 100);
        alignment::DeviceSurface s;
        QVERIFY(!alignment::deviceSurface(g, s));
    }

    // A context left with antialiasing on smooths the dots' edges: the
    // direct path, which stamps hard-edged dots, must not stand in for it.
    void fastPathLeavesAntialiasedContextAlone()
    {
        for (int mode : {5, 1}) {
            cShapeGrid p;
            p.Ladjust = mode;
            QImage &fast = canvasIn(slotFast(), 800, 450, 1);
            QImage &ref = canvasIn(slotRef(), 800, 450, 1);
            paintInto(fast, [&](DrawContext &g) {
                g.setAntialias(true);
                p.draw(g, 0.5);
            });
            paintInto(ref, [&](DrawContext &g) {
                g.setAntialias(true);
                straight::shapeGrid(g, mode, 0.5);
            });
            COMPARE_PIXELS(fast, ref);
        }
    }

    // ---- row tiles -------------------------------------------------------------

    // A tile lays down exactly its period from the phase on, whatever the
    // period (against the 8-pixel vector unit), the start's alignment, the
    // length (shorter than the lead to the first unit, or than one stretch)
    // and the phase (beyond the period, negative), and nothing outside.
    void rowTileWrites_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("offset");
        QTest::newRow("period 1") << 1 << 100 << 0 << 1;
        QTest::newRow("period 7, unaligned") << 7 << 1000 << 3 << 3;
        QTest::newRow("period 8, aligned") << 8 << 1000 << 0 << 0;
        QTest::newRow("dot grid 60") << 60 << 3840 << 0 << 5;
        QTest::newRow("text 220 from its first pitch") << 220 << 3620 << 0 << 0;
        QTest::newRow("odd 333, long unit") << 333 << 5000 << 332 << 7;
        QTest::newRow("phase past the period") << 60 << 500 << 130 << 2;
        QTest::newRow("negative phase") << 60 << 500 << -7 << 1;
        QTest::newRow("shorter than the lead") << 60 << 3 << 5 << 1;
        QTest::newRow("nothing") << 60 << 0 << 0 << 1;
        QTest::newRow("longer period than row") << 5000 << 1200 << 17 << 6;
    }
    void rowTileWrites()
    {
        QFETCH(int, period);
        QFETCH(int, n);
        QFETCH(int, phase);
        QFETCH(int, offset);
        std::vector<QRgb> pixels(static_cast<std::size_t>(period));
        for (int i = 0; i < period; ++i)
            pixels[std::size_t(i)] = qRgb(i % 251, i / 251, 7);
        const periodicrows::Tile tile(pixels.data(), period);
        const QRgb guard = kUntouched;
        std::vector<QRgb> row(std::size_t(n + offset + 16), guard);
        tile.write(row.data() + offset, n, phase);
        for (int i = 0; i < int(row.size()); ++i) {
            const int x = i - offset;
            const QRgb want = x >= 0 && x < n ? pixels[std::size_t(((phase + x) % period + period) % period)] : guard;
            if (row[std::size_t(i)] != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1 of %2").arg(x).arg(n)));
        }
        // Copy and fill likewise stay within their pixels.
        std::vector<QRgb> copied(row.size(), guard), filled(row.size(), guard);
        periodicrows::copy(copied.data() + offset, row.data() + offset, n);
        periodicrows::fill(filled.data() + offset, n, qRgb(9, 8, 7));
        for (int i = 0; i < int(row.size()); ++i) {
            const bool in = i >= offset && i < offset + n;
            QCOMPARE(copied[std::size_t(i)], in ? row[std::size_t(i)] : guard);
            QCOMPARE(filled[std::size_t(i)], in ? qRgb(9, 8, 7) : guard);
        }
    }

    // ---- dot focus -----------------------------------------------------------

    void dotFocusGrid()
    {
        cDotFocus d;
        d.Ladjust = 11; // white on black
        double lastPen = 0;
        const QImage img = render(1920, 1080, [&](DrawContext &g) {
            d.draw(g);
            lastPen = g.penWidth();
        });
        const QRgb white = rgb(255, 255, 255), black = rgb(0, 0, 0);
        QCOMPARE(lastPen, 1.0);
        // Row 0 starts with a plus (empty centre), row 1 with dots, row 2 with an X.
        QCOMPARE(img.pixel(3, 0), white);
        QCOMPARE(img.pixel(3, 3), black);
        QCOMPARE(img.pixel(0, 3), white);
        QCOMPARE(img.pixel(0, 20), white);
        QCOMPARE(img.pixel(1, 20), black);
        QCOMPARE(img.pixel(4, 24), white);
        QCOMPARE(img.pixel(0, 40), white);
        QCOMPARE(img.pixel(3, 43), black);
        QCOMPARE(img.pixel(6, 46), white);
        // 97 cells a row: the 97th (x 1920, index 96, a plus) shows its left arm.
        QCOMPARE(img.pixel(1919, 3), white);
        // 55 rows: the last (y 1080, r 54) shows the top points of its pluses.
        // Its first glyph has index 54 x 97 = 5238, a plus.
        QCOMPARE(img.pixel(3, 1079), white);
    }

    // The glyphs stamped straight into the pixels give the very pixels of
    // the ground filled and every glyph drawn through the context.
    void dotFocusMatchesContext_data() { addTiledSizes(); }
    void dotFocusMatchesContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        struct Case
        {
            int variant;
            QRgb ground, glyph;
        };
        const Case cases[] = {{1, rgb(255, 255, 255), rgb(0, 0, 0)},
                              {10, rgb(0, 0, 0), rgb(128, 128, 128)},
                              {11, rgb(0, 0, 0), rgb(255, 255, 255)}};
        cDotFocus d;
        for (const Case &c : cases) {
            d.Ladjust = c.variant;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            double fastPen = 0, refPen = 0;
            paintInto(fast, [&](DrawContext &g) {
                d.draw(g);
                fastPen = g.penWidth();
            });
            paintInto(ref, [&](DrawContext &g) {
                dotFocusThroughContext(g, d, c.variant == 10, c.ground, c.glyph);
                refPen = g.penWidth();
            });
            COMPARE_PIXELS(fast, ref);
            QCOMPARE(fastPen, refPen);
        }
        // In a widget, at its offset in the target.
        if (dpr == 1.0 && w == 801) {
            d.Ladjust = 10;
            const WidgetPaint p = paintInWidget({640, 360}, {700, 420}, {7, 13}, [&](DrawContext &g) { d.draw(g); },
                                                [&](DrawContext &g) {
                                                    dotFocusThroughContext(g, d, true, rgb(0, 0, 0), rgb(128, 128, 128));
                                                });
            QVERIFY(p.surface);
            COMPARE_PIXELS(p.painted, p.expected);
        }
    }

    void dotFocusPens_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("hiDPI");
        QTest::addColumn<double>("diamondPen");
        QTest::newRow("1080 HiDPI: row 54 even") << 1080 << true << 1.0;
        QTest::newRow("1060 HiDPI: row 53 odd") << 1060 << true << 0.5;
        QTest::newRow("1060 without HiDPI") << 1060 << false << 1.0;
    }
    void dotFocusPens()
    {
        QFETCH(int, h);
        QFETCH(bool, hiDPI);
        QFETCH(double, diamondPen);
        cDotFocus d;
        double pen = 0;
        QColor colour;
        (void)renderAt(1920, h, hiDPI ? 2 : 1, [&](DrawContext &g) {
            g.setColor(QColor(1, 2, 3));
            d.drawDotFocusDetails(g, 0, 0, g.scaleX() > 1);
            pen = g.penWidth();
            colour = g.color();
            d.draw(g);
        });
        QCOMPARE(pen, diamondPen);
        QCOMPARE(colour, QColor(1, 2, 3)); // the grid keeps the colour
    }

    void dotFocusOffsetRGB()
    {
        cDotFocus d;
        QCOMPARE(d.Ladjust, 10);
        QCOMPARE(d.name(), QStringLiteral("Dot Focus Offset RGB"));
        const QImage img = render(1920, 1080, [&](DrawContext &g) { d.draw(g); });
        QCOMPARE(img.pixel(3, 0), rgb(0, 255, 0));      // green plus at (0, 0)
        QCOMPARE(img.pixel(13, 0), rgb(255, 0, 0));     // red plus at (10, 0)
        QCOMPARE(img.pixel(3, 10), rgb(0, 0, 255));     // blue plus at (0, 10)
        QCOMPARE(img.pixel(5, 5), rgb(0, 0, 0));
        int grey = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                grey += img.pixel(x, y) == rgb(128, 128, 128);
        QVERIFY2(grey > 1500, qPrintable(QString::number(grey))); // the diamond
        d.Ladjust = 1;
        const QImage white = render(200, 100, [&](DrawContext &g) { d.draw(g); });
        QCOMPARE(white.pixel(3, 3), rgb(255, 255, 255));
        QCOMPARE(white.pixel(3, 0), rgb(0, 0, 0));
    }

    // ---- checkerboard ----------------------------------------------------------

    void checkerboardCells()
    {
        cCheckerboard c;
        QCOMPARE(c.name(appGlobals::checkerboardOn), QStringLiteral("Checkerboard ON - White"));
        const QImage img = render(1920, 1080, [&](DrawContext &g) { c.draw(g, true); });
        QVERIFY(c.centerIsBright);
        const QRgb white = rgb(255, 255, 255), black = rgb(0, 0, 0);
        const int tops[5] = {-135, 135, 405, 675, 945};
        const int lefts[2][3] = {{-240, 720, 1680}, {240, 1200, 2160}};
        for (int j = 0; j < 5; ++j) {
            for (int left : lefts[j % 2]) {
                // Inside the cell, near its middle.
                const int x = std::min(left + 240, 1919), y = std::min(tops[j] + 135, 1079);
                if (left < 1920)
                    QCOMPARE(img.pixel(std::max(x, 0), std::max(y, 0)), white);
            }
            // The cells between are black.
            QCOMPARE(img.pixel(j % 2 ? 0 : 480, std::clamp(tops[j] + 135, 0, 1079)), black);
        }
        // The centre cell covers x 720 .. 1199 and y 405 .. 674.
        QCOMPARE(img.pixel(720, 405), white);
        QCOMPARE(img.pixel(1199, 674), white);
        QCOMPARE(img.pixel(719, 405), black);
        QCOMPARE(img.pixel(1200, 405), black);
        QCOMPARE(img.pixel(720, 675), black);
        QCOMPARE(img.pixel(0, 0), white);
        // The dark form: black cells on the colour.
        c.Ladjust = 5;
        const QImage dark = render(1920, 1080, [&](DrawContext &g) { c.draw(g, false); });
        QVERIFY(!c.centerIsBright);
        QCOMPARE(dark.pixel(960, 540), black);
        QCOMPARE(dark.pixel(500, 540), rgb(255, 0, 0));
        QCOMPARE(c.name(appGlobals::checkerboardOff), QStringLiteral("Checkerboard OFF - Red"));
    }

    void checkerboardHalfUnitEdges()
    {
        // 1004 wide: I = 251, left edges at k x 251 - 125.5.
        cCheckerboard c;
        const QImage img = render(1004, 600, [&](DrawContext &g) { c.draw(g, true); });
        const QRgb white = rgb(255, 255, 255), black = rgb(0, 0, 0);
        // Cell k = 2, j = 2: x 376.5 .. 627.5, y 225 .. 375.
        QCOMPARE(img.pixel(380, 300), white);
        QCOMPARE(img.pixel(620, 300), white);
        QCOMPARE(img.pixel(370, 300), black);
        QCOMPARE(img.pixel(635, 300), black);
        // Cell k = 1, j = 1: x 125.5 .. 376.5.
        QCOMPARE(img.pixel(130, 150), white);
        QCOMPARE(img.pixel(370, 150), white);
        // Narrow canvases (I = 0) draw only the ground.
        const QImage narrow = render(3, 50, [&](DrawContext &g) { c.draw(g, true); });
        QCOMPARE(narrow.pixel(1, 25), black);
    }

    // ---- fine pixel grid -----------------------------------------------------

    void finePixelGrid_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("1 at 1919") << 1 << 1919 << 1080;
        QTest::newRow("2 at 1919") << 2 << 1919 << 1080;
        QTest::newRow("1 at 1921x1081") << 1 << 1921 << 1081;
        QTest::newRow("2 at 1921x1081") << 2 << 1921 << 1081;
        QTest::newRow("13 at 1921x1081") << 13 << 1921 << 1081;
    }
    void finePixelGrid()
    {
        QFETCH(int, variant);
        QFETCH(int, w);
        QFETCH(int, h);
        cFinePixelGrid f;
        f.Ladjust = variant;
        const QImage img = render(w, h, [&](DrawContext &g) { f.draw(g); });
        const QRgb C = appGlobals::colorAdjustL255RGB((variant + 1) / 2).rgb();
        const QRgb black = rgb(0, 0, 0);
        // Every pixel written, the straight rule everywhere.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int cx = variant % 2 ? x : x / 2, cy = variant % 2 ? y : y / 2;
                if (img.pixel(x, y) != ((cx + cy) % 2 == 0 ? C : black))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void finePixelGridAtScale2()
    {
        cFinePixelGrid f;
        f.Ladjust = 1;
        const QImage img = renderAt(400, 300, 2, [&](DrawContext &g) { f.draw(g); });
        QCOMPARE(img.size(), QSize(800, 600));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(img.pixel(x, y), ((x / 2 + y / 2) % 2 == 0) ? rgb(255, 255, 255) : rgb(0, 0, 0));
        QCOMPARE(f.name(), QStringLiteral("Fine Pixel Grid - Every Other Pixel White"));
        f.Ladjust = 14;
        QCOMPARE(f.name(), QStringLiteral("Fine Pixel Grid - Every Other Pixel Quad Blue"));
    }

    // Straight into the device pixels or through the picture: the same pixels
    // as the picture drawn by the painter, at every scale.
    void finePixelGridMatchesPicture_data() { addDprSizes(); }
    void finePixelGridMatchesPicture()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        cFinePixelGrid f;
        for (int variant : {1, 2, 13}) {
            f.Ladjust = variant;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            paintInto(fast, [&](DrawContext &g) { f.draw(g); });
            paintInto(ref, [&](DrawContext &g) {
                g.drawPicture(cFinePixelGrid::picture(variant, g.width(), g.height()), 0, 0);
            });
            COMPARE_PIXELS(fast, ref);
        }
    }

    // Written in row bands: the same pixels as the ground and the cells
    // filled through the context one after the other.
    void checkerboardMatchesContext_data() { addDprSizes(); }
    void checkerboardMatchesContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        cCheckerboard c;
        for (const auto &[variant, bright] : {std::pair{1, true}, std::pair{4, false}}) {
            c.Ladjust = variant;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            QColor left;
            paintInto(fast, [&, b = bright](DrawContext &g) {
                c.draw(g, b);
                left = g.color();
            });
            QColor refLeft;
            paintInto(ref, [&, v = variant, b = bright](DrawContext &g) {
                const int W = g.width(), H = g.height();
                const QColor colour = appGlobals::colorAdjustL255RGB(v);
                const QColor black(0, 0, 0);
                g.setColor(b ? black : colour);
                g.fillRect(0, 0, W, H);
                const int I = W / 4, J = H / 4;
                if (I > 0 && J > 0) {
                    g.setColor(b ? colour : black);
                    for (int i = 0; i <= 4; i += 2)
                        for (int j = 0; j <= 4; ++j)
                            g.fillRect(((j % 2 == 0) ? i : i + 1) * I - I / 2.0, j * J - J / 2.0, I, J);
                }
                refLeft = g.color();
            });
            COMPARE_PIXELS(fast, ref);
            QCOMPARE(left, refLeft);
        }
    }

    // ---- tiled text ----------------------------------------------------------

    void tiledTextLayout_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("M");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("T");
        QTest::addColumn<bool>("small");
        QTest::newRow("1920x1080") << 1920 << 1080 << 1.0 << 25 << 43 << 210 << false;
        QTest::newRow("1920x1200") << 1920 << 1200 << 1.0 << 27 << 44 << 210 << false;
        QTest::newRow("800x600") << 800 << 600 << 1.0 << 13 << 46 << 204 << false;
        QTest::newRow("3840x2160") << 3840 << 2160 << 1.0 << 50 << 43 << 220 << false;
        QTest::newRow("dpr 2") << 1920 << 1080 << 2.0 << 25 << 43 << 210 << true;
        QTest::newRow("dpr 1.5") << 1920 << 1080 << 1.5 << 25 << 43 << 210 << false;
        QTest::newRow("dpr 3") << 1920 << 1080 << 3.0 << 25 << 43 << 210 << false;
        QTest::newRow("43 high: no rows") << 1920 << 43 << 1.0 << 0 << 0 << 210 << false;
    }
    void tiledTextLayout()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, scale);
        QFETCH(int, M);
        QFETCH(int, rows);
        QFETCH(int, T);
        QFETCH(bool, small);
        // A text measured 200.7 units wide.
        const auto l = cQuickBrownFoxPattern::layout(w, h, scale, 200.7);
        QCOMPARE(l.M, M);
        QCOMPARE(l.rows, rows);
        QCOMPARE(l.T, T);
        QCOMPARE(l.smallCopy, small);
        QCOMPARE(l.tiles(), M > 0);
    }

    void tiledTextDraws()
    {
        cQuickBrownFoxPattern q;
        QCOMPARE(q.name(), QStringLiteral("Quick Brown Fox Black on White"));
        const QImage img = render(800, 600, [&](DrawContext &g) { q.draw(g); });
        QCOMPARE(img.pixel(0, 0), rgb(255, 255, 255));
        int dark = 0;
        for (int x = 0; x < 800; ++x)
            for (int y = 0; y < 600; ++y)
                dark += qRed(img.pixel(x, y)) < 128;
        QVERIFY(dark > 5000);
        // A canvas too low for one row: the ground only, and the draw ends.
        q.Ladjust = 1;
        QCOMPARE(q.name(), QStringLiteral("Quick Brown Fox White"));
        const QImage low = render(800, 40, [&](DrawContext &g) { q.draw(g); });
        for (int x = 0; x < 800; ++x)
            QCOMPARE(low.pixel(x, 20), rgb(0, 0, 0));
    }

    // Rows copied where the picture repeats: the same pixels as every tile
    // drawn through the context on the filled ground.
    void tiledTextMatchesContext_data() { addTiledSizes(); }
    void tiledTextMatchesContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        cQuickBrownFoxPattern q;
        const long long tiledBefore = cQuickBrownFoxPattern::tiledPaints();
        for (int variant : {1, 2, 13}) {
            q.Ladjust = variant;
            QImage &fast = canvasIn(slotFast(), w, h, dpr);
            QImage &ref = canvasIn(slotRef(), w, h, dpr);
            QColor fastColour, refColour;
            double fastSize = 0, refSize = 0;
            paintInto(fast, [&](DrawContext &g) {
                q.draw(g);
                fastColour = g.color();
                fastSize = g.textSize();
            });
            paintInto(ref, [&, v = variant](DrawContext &g) {
                tiledTextThroughContext(g, v);
                refColour = g.color();
                refSize = g.textSize();
            });
            COMPARE_PIXELS(fast, ref);
            QCOMPARE(fastColour, refColour);
            QCOMPARE(fastSize, refSize);
        }
        // The reference sizes at scales 1 and 2 take the row tiles.
        if (dpr != 1.5 && ((w == 1920 && h == 1080) || (w == 3840 && h == 2160)))
            QCOMPARE(cQuickBrownFoxPattern::tiledPaints(), tiledBefore + 3);
    }

    // In a widget, at its offset in the target and clipped to it, the rows
    // are laid down the same.
    void tiledTextInWidget()
    {
        cQuickBrownFoxPattern q;
        q.Ladjust = 5;
        const long long tiledBefore = cQuickBrownFoxPattern::tiledPaints();
        const WidgetPaint p = paintInWidget({900, 500}, {960, 540}, {11, 17}, [&](DrawContext &g) { q.draw(g); },
                                            [](DrawContext &g) { tiledTextThroughContext(g, 5); });
        QVERIFY(p.surface);
        QCOMPARE(cQuickBrownFoxPattern::tiledPaints(), tiledBefore + 1);
        COMPARE_PIXELS(p.painted, p.expected);
    }

    // Randomized comparisons (a fixed seed per row) of the dot focus and
    // tiled text fast paths against drawing every glyph and tile through
    // the context: sizes from a few units to past three tile pitches, the
    // scales a display offers (the whole ones take the fast paths), every
    // variant, text styles carried in, and the stamps kept from one frame
    // to the next across scale changes.
    void randomizedAgainstContext_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("picture") << int(CanvasKind::Picture) << 19u;
        QTest::newRow("widget paint") << int(CanvasKind::Widget) << 2026u;
        QTest::newRow("moved painter") << int(CanvasKind::Moved) << 4711u;
    }
    void randomizedAgainstContext()
    {
        QFETCH(int, kind);
        QFETCH(quint32, seed);
        const auto canvasKind = CanvasKind(kind);
        QRandomGenerator rnd(seed);
        const double scales[] = {1, 1.25, 1.5, 1.75, 2, 3};
        const auto pick = [&](int from, int to) { return int(rnd.bounded(from, to + 1)); };
        const auto pickScale = [&] { return scales[rnd.bounded(int(std::size(scales)))]; };
        const auto pickMove = [&](double dpr) {
            // Mostly whole device pixels; now and then half a unit.
            if (canvasKind != CanvasKind::Moved)
                return QPointF();
            if (rnd.bounded(4) == 0)
                return QPointF(pick(0, 9) + 0.5, pick(0, 9) + 0.5);
            return QPointF(pick(0, 40) / dpr, pick(0, 40) / dpr);
        };

        // Dot focus: ground and glyph colour of variants 1 to 11.
        const QRgb dotColours[11][2] = {
            {rgb(255, 255, 255), rgb(0, 0, 0)}, {rgb(255, 255, 0), rgb(0, 0, 0)}, {rgb(0, 255, 255), rgb(0, 0, 0)},
            {rgb(255, 0, 0), rgb(0, 0, 0)},     {rgb(0, 255, 0), rgb(0, 0, 0)},   {rgb(0, 0, 0), rgb(255, 0, 0)},
            {rgb(0, 0, 0), rgb(0, 255, 0)},     {rgb(0, 0, 0), rgb(0, 0, 255)},   {rgb(0, 0, 0), rgb(255, 255, 0)},
            {rgb(0, 0, 0), rgb(128, 128, 128)}, {rgb(0, 0, 0), rgb(255, 255, 255)}};
        cDotFocus d;
        for (int n = 0; n < 40; ++n) {
            const double dpr = pickScale();
            // Small canvases (a glyph period or two wide) as often as large.
            // (From 2 units: a canvas under one unit draws nothing at all.)
            const int w = rnd.bounded(2) ? pick(2, 140) : pick(141, int(2400 / dpr));
            const int h = rnd.bounded(2) ? pick(2, 90) : pick(91, int(1400 / dpr));
            const QPointF move = pickMove(dpr);
            // Now and then a paint of an exposed part of the canvas only.
            QRect part;
            if (canvasKind == CanvasKind::Moved && rnd.bounded(3) == 0)
                part = QRect(pick(0, int(w * dpr / 2)), pick(0, int(h * dpr / 2)), pick(1, int(w * dpr)), pick(1, int(h * dpr)));
            d.Ladjust = pick(0, 12);
            const int v = (d.Ladjust >= 1 && d.Ladjust <= 10) ? d.Ladjust : 11;
            const double pen = 0.5 * pick(1, 6);
            double fastPen = 0, refPen = 0;
            const QImage fast = paintOn(canvasKind, w, h, dpr, move, [&](DrawContext &g) {
                g.setPenSize(pen, pen);
                d.draw(g);
                fastPen = g.penWidth();
            }, part);
            const QImage ref = paintOn(canvasKind, w, h, dpr, move, [&](DrawContext &g) {
                g.setPenSize(pen, pen);
                dotFocusThroughContext(g, d, v == 10, dotColours[v - 1][0], dotColours[v - 1][1]);
                refPen = g.penWidth();
            }, part);
            const QString where = QStringLiteral("dot focus %1 at %2x%3 scale %4 moved %5,%6 part %7,%8 %9x%10: ")
                                      .arg(d.Ladjust).arg(w).arg(h).arg(dpr).arg(move.x()).arg(move.y())
                                      .arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height());
            QVERIFY2(straight::checksum(fast) == straight::checksum(ref), qPrintable(where + firstDifference(fast, ref)));
            QVERIFY2(fastPen == refPen, qPrintable(where + QStringLiteral("pen")));
        }

        cQuickBrownFoxPattern q;
        const long long tiledBefore = cQuickBrownFoxPattern::tiledPaints();
        for (int n = 0; n < 24; ++n) {
            const double dpr = pickScale();
            const TextStyle style{rnd.bounded(4) == 0, rnd.bounded(3) == 0, rnd.bounded(6) == 0};
            int w = pick(60, std::max(800, int(2800 / dpr)));
            if (rnd.bounded(2)) {
                // Just around two or three tile pitches wide.
                const int pitches = pick(2, 3), off = pick(-2, 2);
                for (int settle = 0; settle < 3; ++settle) {
                    double measured = 0;
                    (void)renderAt(8, 8, dpr, [&](DrawContext &g) {
                        applyStyle(g, style);
                        g.setTextFont(QStringLiteral("Arial"));
                        g.setTextSize(0);
                        measured = g.stringWidth(cQuickBrownFoxPattern::text());
                    });
                    w = std::max(1, pitches * cQuickBrownFoxPattern::layout(w, 100, dpr, measured).T + off);
                }
            }
            // Text rows repeat from about 470 units high (a row pitch clear
            // of the text); lower canvases take the fallbacks.
            const int h = rnd.bounded(5) == 0 ? pick(30, 469) : pick(470, std::max(520, int(1400 / dpr)));
            const QPointF move = pickMove(dpr);
            q.Ladjust = pick(1, 14);
            QColor fastColour, refColour;
            QSize canvas;
            QImage fast = paintOn(canvasKind, w, h, dpr, move, [&](DrawContext &g) {
                applyStyle(g, style);
                q.draw(g);
                fastColour = g.color();
                canvas = QSize(g.width(), g.height());
            });
            QImage ref = paintOn(canvasKind, w, h, dpr, move, [&, v = q.Ladjust](DrawContext &g) {
                applyStyle(g, style);
                tiledTextThroughContext(g, v);
                refColour = g.color();
            });
            if (canvasKind == CanvasKind::Picture) {
                // A picture a fraction of a unit wider than the canvas: the
                // tiles drawn through the context reach into that last
                // column, which is not the pattern's; the rows laid down
                // stop at the canvas.
                const QRect pixels(0, 0, int(std::ceil(canvas.width() * dpr)), int(std::ceil(canvas.height() * dpr)));
                fast = fast.copy(pixels);
                ref = ref.copy(pixels);
            }
            const QString where = QStringLiteral("tiled text %1 at %2x%3 scale %4 moved %5,%6 b%7 i%8 u%9: ")
                                      .arg(q.Ladjust).arg(w).arg(h).arg(dpr).arg(move.x()).arg(move.y())
                                      .arg(style.bold).arg(style.italic).arg(style.underline);
            QVERIFY2(straight::checksum(fast) == straight::checksum(ref), qPrintable(where + firstDifference(fast, ref)));
            QVERIFY2(fastColour == refColour, qPrintable(where + QStringLiteral("colour")));
        }
        // Not only the fallbacks were compared.
        QVERIFY(cQuickBrownFoxPattern::tiledPaints() > tiledBefore);
    }

    // A text style carried in by the context is drawn by both paths. Where
    // the font is underlined the painter does not draw the rows alike when
    // moved by whole pixels (the underline's soft edges follow the exact
    // position, a code apart here and there): the rows are then drawn, not
    // laid down, across and down the canvas.
    void tiledTextCarriedStyle_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("laidDown");
        QTest::newRow("italic, scale 1") << 1920 << 1080 << 1.0 << false << true << false << true;
        QTest::newRow("bold italic, scale 2") << 1200 << 600 << 2.0 << true << true << false << true;
        QTest::newRow("italic, three pitches, scale 3") << 704 << 482 << 3.0 << false << true << false << true;
        QTest::newRow("underlined italic, across, scale 2") << 1200 << 500 << 2.0 << false << true << true << false;
        QTest::newRow("underlined, down, scale 2") << 236 << 491 << 2.0 << false << false << true << false;
        QTest::newRow("underlined bold, scale 2") << 504 << 491 << 2.0 << true << false << true << false;
        QTest::newRow("underlined, scale 1") << 1920 << 1080 << 1.0 << false << false << true << false;
    }
    void tiledTextCarriedStyle()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, laidDown);
        const TextStyle style{bold, italic, underline};
        cQuickBrownFoxPattern q;
        for (int variant : {1, 4, 11}) {
            q.Ladjust = variant;
            const long long tiledBefore = cQuickBrownFoxPattern::tiledPaints();
            const QImage fast = renderAt(w, h, dpr, [&](DrawContext &g) {
                applyStyle(g, style);
                q.draw(g);
            });
            const long long tiled = cQuickBrownFoxPattern::tiledPaints() - tiledBefore;
            const QImage ref = renderAt(w, h, dpr, [&](DrawContext &g) {
                applyStyle(g, style);
                tiledTextThroughContext(g, variant);
            });
            COMPARE_PIXELS(fast, ref);
            QCOMPARE(tiled, laidDown ? 1 : 0);
        }
    }

    // ---- fractals ----------------------------------------------------------------

    void fractalTreeStarts()
    {
        cFractalTree t;
        const auto trees = t.trees(1920, 1080);
        QCOMPARE(trees[3].x, 760.0);
        QCOMPARE(trees[3].y, 665.0);
        QCOMPARE(trees[7].x, 550.0);
        QCOMPARE(trees[7].y, 629.0);
        QCOMPARE(trees[6].x, 1369.0);
        QCOMPARE(trees[0].length, 57.0);
        cFractalWeb w;
        const auto web = w.trees(3840, 2160);
        QCOMPARE(web[5].length, 240.0);
        QCOMPARE(web[5].x, 1920 - 900.0);
        QCOMPARE(web[5].y, 1080 + 500.0);
        QCOMPARE(web[1].x, (1920 + 500) / 2.0);
    }

    void fractalLifecycle()
    {
        cFractalTree t;
        t.Ladjust = 3;
        QImage canvas(480, 270, QImage::Format_RGB32);
        auto paint = [&] {
            DrawContext g(canvas);
            t.draw(g, false);
        };
        paint();
        QCOMPARE(t.renderCount(), 1);
        QCOMPARE(t.lastRenderDepth(), 12);
        const QImage first = canvas;
        paint();
        paint();
        QCOMPARE(t.renderCount(), 1); // repaints reuse the picture
        QCOMPARE(canvas, first);
        // Red on scheme 3 keeps; blue turns it into 5 and drops.
        t.setColorForAlignment(0);
        QVERIFY(t.hasCachedPicture());
        t.setColorForAlignment(2);
        QCOMPARE(t.Ladjust, 5);
        QVERIFY(!t.hasCachedPicture());
        paint();
        QCOMPARE(t.renderCount(), 2);
        t.setColorForAlignment(7); // any non-zero value is blue: 5 stays
        QVERIFY(t.hasCachedPicture());
        t.setColorForAlignment(0);
        QCOMPARE(t.Ladjust, 3);
        paint();
        QCOMPARE(t.renderCount(), 3);
        // Up and Down drop; other keys keep.
        QVERIFY(!t.doKeydown(QStringLiteral("x")));
        QVERIFY(t.hasCachedPicture());
        QVERIFY(t.doKeydown(platform::kKeyUp));
        QCOMPARE(t.Ladjust, 4);
        QVERIFY(!t.hasCachedPicture());
        paint();
        QVERIFY(t.doKeydown(platform::kKeyDown));
        QVERIFY(!t.hasCachedPicture());
        paint();
        QCOMPARE(t.renderCount(), 5);
        // A zero-size context draws nothing and keeps the picture.
        {
            QPainter p(&canvas);
            DrawContext g(p, 0, 100);
            t.draw(g, false);
        }
        QVERIFY(t.hasCachedPicture());
        QCOMPARE(t.renderCount(), 5);
        // Another canvas size renders anew.
        QImage bigger(500, 270, QImage::Format_RGB32);
        {
            DrawContext g(bigger);
            t.draw(g, false);
        }
        QCOMPARE(t.renderCount(), 6);
        QCOMPARE(t.cachedPicture().size(), QSize(500, 270));
    }

    void fractalSchemesAndNames()
    {
        cFractalWeb w;
        w.Ladjust = 6;
        QCOMPARE(w.name(), QStringLiteral("Fractal Web - Black on Cyan"));
        cFractalTree t;
        t.Ladjust = 6;
        QCOMPARE(t.name(), QStringLiteral("Fractal Tree - Black on Cyan"));
        t.Ladjust = 14;
        t.doKeydown(platform::kKeyUp);
        QCOMPARE(t.Ladjust, 1);
        t.doKeydown(platform::kKeyDown);
        QCOMPARE(t.Ladjust, 14);
        // Even schemes: black lines on the colour edge to edge; odd: colour on black.
        t.Ladjust = 6;
        QImage img(480, 270, QImage::Format_RGB32);
        {
            DrawContext g(img);
            t.draw(g, false);
        }
        auto share = [&](QRgb c) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixel(x, y) == c;
            return double(n) / (img.width() * img.height());
        };
        QVERIFY(share(rgb(0, 140, 255)) > 0.3);
        QVERIFY(share(rgb(0, 0, 0)) > 0.01);
        t.clearCache();
        t.Ladjust = 5;
        {
            DrawContext g(img);
            t.draw(g, false);
        }
        QVERIFY(share(rgb(0, 0, 0)) > 0.3);
        QVERIFY(share(rgb(0, 140, 255)) > 0.01);
    }

    void fractalSeeds()
    {
        auto renderWith = [](cFractalPattern &p, std::uint64_t seed) {
            platform::setRandomSeed(seed);
            p.clearCache();
            QImage img(480, 270, QImage::Format_RGB32);
            DrawContext g(img);
            p.draw(g, false);
            return straight::checksum(p.cachedPicture());
        };
        cFractalTree t;
        cFractalWeb w;
        QCOMPARE(renderWith(t, 42), renderWith(t, 42));
        QVERIFY(renderWith(t, 42) != renderWith(t, 43));
        QCOMPARE(renderWith(w, 7), renderWith(w, 7));
        QVERIFY(renderWith(w, 7) != renderWith(w, 8));
    }

    void fractalPictureAtDeviceResolution()
    {
        cFractalTree t;
        QImage canvas = QImage(960, 540, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(2);
        {
            DrawContext g(canvas);
            t.draw(g, false); // the canvas's scale decides, not the flag
        }
        QCOMPARE(t.cachedPicture().size(), QSize(960, 540));
        QCOMPARE(t.lastRenderDepth(), 13);
        QVERIFY(t.lastRenderHiDPI());

        // The web while the projector control window shows: depth 12 on a
        // picture of full device resolution.
        cFractalWeb w;
        appGlobals::winJVCprojectorControl->show();
        QImage big(3840, 2160, QImage::Format_RGB32);
        big.setDevicePixelRatio(2);
        {
            DrawContext g(big);
            w.draw(g, true);
        }
        appGlobals::winJVCprojectorControl->hide();
        QCOMPARE(w.cachedPicture().size(), QSize(3840, 2160));
        QCOMPARE(w.lastRenderDepth(), 12);
        QVERIFY(!w.lastRenderHiDPI());
        // Showing the window does not by itself change a kept picture.
        const int renders = w.renderCount();
        {
            DrawContext g(big);
            w.draw(g, true);
        }
        QCOMPARE(w.renderCount(), renders);
    }

    // The kept picture against the pattern drawn straight: the ground, the
    // glyph grid and the fourteen trees drawn one segment at a time in
    // their order, at scales 1, 1.5 and 2 (the trees are traced on a worker
    // thread and painted in bands on threads), on one thread as well.
    void fractalPictureMatchesStraight_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("bands");
        QTest::newRow("tree 1920x1080 @1") << false << QSize(1920, 1080) << 1.0 << 1 << 0;
        QTest::newRow("web 1920x1080 @1, black on colour") << true << QSize(1920, 1080) << 1.0 << 6 << 0;
        QTest::newRow("tree 1280x720 @1.5, black on colour") << false << QSize(1280, 720) << 1.5 << 4 << 0;
        QTest::newRow("web 1280x720 @1.5") << true << QSize(1280, 720) << 1.5 << 3 << 0;
        QTest::newRow("tree 1920x1080 @2") << false << QSize(1920, 1080) << 2.0 << 5 << 0;
        QTest::newRow("web 1920x1080 @2") << true << QSize(1920, 1080) << 2.0 << 1 << 0;
        QTest::newRow("web 1000x600 @2, seven bands") << true << QSize(1000, 600) << 2.0 << 2 << 7;
        QTest::newRow("tree 1280x720 @1.5, one thread") << false << QSize(1280, 720) << 1.5 << 1 << 1;
    }
    void fractalPictureMatchesStraight()
    {
        QFETCH(bool, web);
        QFETCH(QSize, canvas);
        QFETCH(double, scale);
        QFETCH(int, scheme);
        QFETCH(int, bands);
        cFractalTree tree;
        cFractalWeb webPattern;
        cFractalPattern &p = web ? static_cast<cFractalPattern &>(webPattern) : tree;
        p.Ladjust = scheme;
        appGlobals::fractal::setForestBands(bands);
        platform::setRandomSeed(9090);
        QImage target(int(canvas.width() * scale), int(canvas.height() * scale), QImage::Format_RGB32);
        target.setDevicePixelRatio(scale);
        {
            DrawContext g(target);
            p.draw(g, false);
        }
        appGlobals::fractal::setForestBands(0);

        const QColor colour = appGlobals::colorAdjustLFractalTree(scheme), black(0, 0, 0);
        const QColor ground = scheme % 2 ? black : colour, lines = scheme % 2 ? colour : black;
        const bool hiDPI = scale > 1;
        QImage ref = platform::newPicture(target.width(), target.height(), ground);
        ref.setDevicePixelRatio(scale);
        platform::setRandomSeed(9090);
        {
            DrawContext g(ref);
            g.setColor(ground);
            g.fillRect(0, 0, g.width(), g.height());
            g.setColor(lines);
            if (appGlobals::patDotFocus)
                appGlobals::patDotFocus->drawDotFocusDetails(g, 0, 0, hiDPI);
            g.setColor(lines);
            for (const auto &t : p.trees(g.width(), g.height()))
                (web ? straight::drawFractalBushyTree : straight::drawFractalTree)(
                    g, hiDPI ? 13 : 12, t.length, t.angle, t.x, t.y, hiDPI, platform::randomUniform);
        }
        COMPARE_PIXELS(p.cachedPicture(), ref);
    }

    // A new render after the picture was dropped paints into its pixels when
    // the size is the same and nothing else holds them: the same pixels as
    // a render into a new picture, and a copy held elsewhere keeps its own.
    void fractalRenderReusesDroppedPicture()
    {
        auto renderWith = [](cFractalPattern &p, std::uint64_t seed, QSize size) {
            platform::setRandomSeed(seed);
            QImage canvas(size, QImage::Format_RGB32);
            DrawContext g(canvas);
            p.draw(g, false);
        };
        cFractalWeb fresh;
        renderWith(fresh, 31, QSize(640, 360));
        const QImage expected = fresh.cachedPicture();

        cFractalWeb web;
        renderWith(web, 30, QSize(640, 360));
        const uchar *pixels = web.cachedPicture().constBits();
        web.clearCache();
        renderWith(web, 31, QSize(640, 360));
        QCOMPARE(web.cachedPicture().constBits(), pixels);
        COMPARE_PIXELS(web.cachedPicture(), expected);

        const QImage held = web.cachedPicture();
        const QByteArray heldSum = straight::checksum(held);
        web.clearCache();
        renderWith(web, 32, QSize(640, 360));
        QCOMPARE(straight::checksum(held), heldSum);
        QVERIFY(web.cachedPicture().constBits() != held.constBits());

        // Another size: a new picture.
        web.clearCache();
        renderWith(web, 31, QSize(320, 180));
        QCOMPARE(web.cachedPicture().size(), QSize(320, 180));
    }

    // A canvas whose size times the scale has a fraction of a device pixel:
    // the picture lands one picture pixel per device pixel (no line of it
    // filtered) and the canvas's last sliver is covered all the same.
    void fractalPictureUnfiltered_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("dpr");
        QTest::newRow("1281x721 at 1.5") << 1281 << 721 << 1.5;
        QTest::newRow("1001x601 at 1.5") << 1001 << 601 << 1.5;
        QTest::newRow("1281x721 at 1.25") << 1281 << 721 << 1.25;
        QTest::newRow("1280x720 at 1.5") << 1280 << 720 << 1.5;
        QTest::newRow("1001x601 at 2") << 1001 << 601 << 2.0;
        // 1440 x 1.4 comes out 2015.9999999999998 in floating point.
        QTest::newRow("1440x720 at 1.4") << 1440 << 720 << 1.4;
    }
    void fractalPictureUnfiltered()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        for (int scheme : {1, 2}) {
            cFractalWeb web;
            web.Ladjust = scheme;
            const QImage canvas = paintAsWidget(w, h, dpr, [&](DrawContext &g) { web.draw(g, true); });
            QImage picture = web.cachedPicture();
            picture.setDevicePixelRatio(1);
            // Device pixels: the product truncated, a whole one counted whole.
            QCOMPARE(picture.size(), QSize(int(w * dpr + 1e-9), int(h * dpr + 1e-9)));
            COMPARE_PIXELS(canvas.copy(picture.rect()), picture);
            // The last device pixel that the canvas covers half or more.
            const int right = int(std::lround(w * dpr)) - 1, bottom = int(std::lround(h * dpr)) - 1;
            QVERIFY(canvas.pixel(right, bottom) != kUntouched);
            QVERIFY(canvas.pixel(right, 0) != kUntouched);
            QVERIFY(canvas.pixel(0, bottom) != kUntouched);
        }
    }

    // A picture whose device size ends in a fraction of a unit (1501 pixels
    // for 1001 units at 1.5): its last column and row show the ground too,
    // not a black edge on the coloured schemes.
    void fractalGroundReachesThePictureEdge_data() { fractalPictureUnfiltered_data(); }
    void fractalGroundReachesThePictureEdge()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, dpr);
        for (int scheme : {2, 4}) {
            platform::setRandomSeed(5);
            cFractalTree tree;
            tree.Ladjust = scheme;
            paintAsWidget(w, h, dpr, [&](DrawContext &g) { tree.draw(g, true); });
            const QImage &picture = tree.cachedPicture();
            const QRgb ground = appGlobals::colorAdjustLFractalTree(scheme).rgb();
            int column = 0, row = 0;
            for (int y = 0; y < picture.height(); ++y)
                column += picture.pixel(picture.width() - 1, y) == ground;
            for (int x = 0; x < picture.width(); ++x)
                row += picture.pixel(x, picture.height() - 1) == ground;
            // Branches and glyphs cross the edges in places; a good share is ground.
            QVERIFY2(column > picture.height() / 5, qPrintable(QString::number(column)));
            QVERIFY2(row > picture.width() / 5, qPrintable(QString::number(row)));
        }
    }

    void fractalPictureThatCannotBeMade()
    {
        cFractalTree t;
        QImage small(10, 10, QImage::Format_RGB32);
        small.fill(kUntouched);
        {
            QPainter p(&small);
            // Too wide for any picture: refused before memory is asked for.
            DrawContext g(p, 70000000, 10);
            t.draw(g, false);
        }
        QVERIFY(!t.hasCachedPicture());
        QCOMPARE(t.renderCount(), 0);
        QCOMPARE(small.pixel(5, 5), kUntouched);
    }

    // The window: "t" and "b" typed, Up and Down, the title.
    void fractalKeysOnTheWindow()
    {
        auto *tree = appGlobals::patFractalTree;
        auto *web = appGlobals::patFractalWeb;
        win()->setPattern(appGlobals::field);
        int before = tree->renderCount();
        QTest::keyClick(canvas(), Qt::Key_T);
        QCOMPARE(win()->currentPattern, appGlobals::fractalTree);
        QCOMPARE(tree->renderCount(), before + 1);
        win()->repaintCanvasNow();
        QCOMPARE(tree->renderCount(), before + 1);
        QTest::keyClick(canvas(), Qt::Key_T);
        QCOMPARE(tree->renderCount(), before + 2);
        QTest::keyClick(canvas(), Qt::Key_Up);
        QCOMPARE(tree->renderCount(), before + 3);
        QCOMPARE(win()->windowTitle(), QStringLiteral("Fractal Tree - Black on White"));
        before = web->renderCount();
        QTest::keyClick(canvas(), Qt::Key_B);
        QCOMPARE(win()->currentPattern, appGlobals::fractalWeb);
        QCOMPARE(web->renderCount(), before + 1);
        web->Ladjust = 3;
        web->clearCache();
        win()->repaintCanvasNow();
        win()->setColorForAlignment(vornJVCcomms::red); // red on 3 keeps
        win()->repaintCanvasNow();
        QCOMPARE(web->renderCount(), before + 2);
        win()->setColorForAlignment(vornJVCcomms::blue);
        win()->repaintCanvasNow();
        QCOMPARE(web->renderCount(), before + 3);
        QCOMPARE(win()->windowTitle(), QStringLiteral("Fractal Web - Cyan on Black"));
        // A resize drops the picture.
        win()->resize(win()->width() - 40, win()->height());
        QCoreApplication::processEvents();
        win()->repaintCanvasNow();
        QCOMPARE(web->renderCount(), before + 4);
        win()->resize(win()->width() + 40, win()->height());
        QCoreApplication::processEvents();
        tree->Ladjust = 1;
        web->Ladjust = 1;
    }

    void upDownOnTheWindow_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("lastTitle");
        QTest::newRow("hatch") << int(appGlobals::hatch) << 16 << "Hatch - Gray" << "Hatch - Black on White";
        QTest::newRow("shape grid") << int(appGlobals::shapeGrid) << 7 << "Shape Grid - White"
                                    << "Shape Grid - Dots Yellow";
        QTest::newRow("dot focus") << int(appGlobals::dotFocus) << 11 << "Dot Focus White"
                                   << "Dot Focus White on Black";
        QTest::newRow("fine pixel grid") << int(appGlobals::finePixelGrid) << 14
                                         << "Fine Pixel Grid - Every Other Pixel White"
                                         << "Fine Pixel Grid - Every Other Pixel Quad Blue";
        QTest::newRow("tiled text") << int(appGlobals::quickBrownFox) << 14 << "Quick Brown Fox White"
                                    << "Quick Brown Fox Black on Blue";
        QTest::newRow("checkerboard off") << int(appGlobals::checkerboardOff) << 7 << "Checkerboard OFF - White"
                                          << "Checkerboard OFF - Blue";
        QTest::newRow("checkerboard on") << int(appGlobals::checkerboardOn) << 7 << "Checkerboard ON - White"
                                         << "Checkerboard ON - Blue";
        QTest::newRow("fractal tree") << int(appGlobals::fractalTree) << 14 << "Fractal Tree - White on Black"
                                      << "Fractal Tree - Black on Magenta";
        QTest::newRow("fractal web") << int(appGlobals::fractalWeb) << 14 << "Fractal Web - White on Black"
                                     << "Fractal Web - Black on Magenta";
    }
    void upDownOnTheWindow()
    {
        QFETCH(int, id);
        QFETCH(int, last);
        QFETCH(QString, firstTitle);
        QFETCH(QString, lastTitle);
        const patternregistry::Entry *row = patternregistry::find(id);
        QVERIFY(row);
        cPatternMaker *p = row->pattern();
        const int kept = p->Ladjust;
        win()->setPattern(id);
        p->Ladjust = last;
        QTest::keyClick(canvas(), Qt::Key_Up);
        QCOMPARE(p->Ladjust, 1);
        QCOMPARE(win()->windowTitle(), firstTitle);
        QTest::keyClick(canvas(), Qt::Key_Down);
        QCOMPARE(p->Ladjust, last);
        QCOMPARE(win()->windowTitle(), lastTitle);
        QTest::keyClick(canvas(), Qt::Key_Down);
        QCOMPARE(p->Ladjust, last - 1);
        p->Ladjust = kept;
        win()->setPattern(appGlobals::field);
    }
};

TESSIVAR_APP_TEST_MAIN(TstAlignment)
#include "tst_alignment.moc"
