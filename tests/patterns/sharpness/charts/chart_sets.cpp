/*
 * Builds the sets of drawing primitives that the sharpness-chart tests use. A straight set starts
 * from the fast primitives and swaps in the straight module's plates, sweeps, wedges and EOL
 * blocks. A recording wrapper logs each call and then passes it on to another set. The straight
 * set is built once and shared by reference. The recorder writes into a log vector that the caller
 * owns and must keep alive while the returned set is in use.
 */
#include "chart_sets.h"

#include "drawing/constants.h"
#include "drawing/plates.h"
#include "platform/drawcontext.h"
#include "straight.h"

#include <QCursor>
#include <QGuiApplication>

namespace chartsets {

namespace {

// The plates on a context: the same settings as the program's plates leave,
// then the pixels one at a time.
template<void (*Plate)(QImage &, double, double, double, double, int, int, int)>
void straightPlate(platform::DrawContext &d, double p1, double p2, double phase, double spare, int xc, int yc,
                   int size)
{
    // The pen and font are set before the image check, so a context without an image still ends up
    // with these settings even though nothing is drawn.
    d.setPenSize(1, 1);
    d.setTextFont(QStringLiteral("ARIAL"));
    d.setTextSize(18);
    if (QImage *p = d.image())
        Plate(*p, p1, p2, phase, spare, xc, yc, size);
}

// True only when an application override cursor is set and its shape is the wait cursor; with no
// override, the null pointer gives false.
bool waitCursorShown()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace

const charts::Primitives &straightPrimitives()
{
    // The immediately invoked lambda builds the set on the first call and keeps it for the
    // program's life; C++11 and later initialise such a local static only once, even across
    // threads.
    static const charts::Primitives set = [] {
        // Members not replaced below, such as the label, pulse and smoothed-oval primitives, keep
        // their fast versions.
        charts::Primitives s = charts::fastPrimitives();
        s.plate = straightPlate<straight::drawPlate>;
        s.horizontalPlate = straightPlate<straight::drawHorizontalPlate>;
        s.sweepHorizontal = straight::drawSweepHorizontal;
        s.sweepVertical = straight::drawSweepVertical;
        s.wedgeHorizontal = [](platform::DrawContext &p, double p1, double p2, double ph, const QColor &c, double dbl,
                               int x, int y, int w, int h) {
            straight::drawWedgeHorizontal(p, p1, p2, ph, c, dbl, x, y, w, h);
        };
        s.wedgeVertical = [](platform::DrawContext &p, double p1, double p2, double ph, const QColor &c, double dbl,
                             int x, int y, int w, int h) {
            straight::drawWedgeVertical(p, p1, p2, ph, c, dbl, x, y, w, h);
        };
        // The blocks' rows run from x to x + w - 1, which for w = 0 would be a
        // backward two-pixel line; the primitive draws nothing for an empty
        // rectangle (a 7 x 5 chart asks for one), and so does the straight set.
        s.eolHorizontal = [](platform::DrawContext &g, int x, int y, int w, int h) {
            if (w > 0 && h > 0)
                straight::drawEOLhorizontal(g, x, y, w, h);
        };
        s.eolVertical = [](platform::DrawContext &g, int x, int y, int w, int h) {
            if (w > 0 && h > 0)
                straight::drawEOLVertical(g, x, y, w, h);
        };
        return s;
    }();
    return set;
}

// Each primitive assigned here first appends a Call and then forwards the same arguments to the
// matching member of base. The log therefore lists calls in the order they were made, even when
// base draws nothing.
charts::Primitives recording(const charts::Primitives &base, std::vector<Call> &log)
{
    // note holds log by reference, so log must outlive every copy of the returned set. The [=]
    // captures copy base itself into each lambda, because capturing a reference by copy copies the
    // object it refers to.
    auto note = [&log](const char *name, QVector<double> args) {
        // The modulation mode and cursor state are read at call time, not when the recorder is
        // built.
        log.push_back({QString::fromLatin1(name), std::move(args), appGlobals::modulationMode, waitCursorShown()});
    };
    charts::Primitives r;
    r.plate = [=](platform::DrawContext &d, double a, double b, double c, double e, int x, int y, int s) {
        note("plate", {a, b, c, e, double(x), double(y), double(s)});
        base.plate(d, a, b, c, e, x, y, s);
    };
    r.horizontalPlate = [=](platform::DrawContext &d, double a, double b, double c, double e, int x, int y, int s) {
        note("horizontalPlate", {a, b, c, e, double(x), double(y), double(s)});
        base.horizontalPlate(d, a, b, c, e, x, y, s);
    };
    r.sweepHorizontal = [=](platform::DrawContext &d, double a, double b, double c, double e, int x, int y, int w,
                            int h) {
        note("sweepHorizontal", {a, b, c, e, double(x), double(y), double(w), double(h)});
        base.sweepHorizontal(d, a, b, c, e, x, y, w, h);
    };
    r.sweepVertical = [=](platform::DrawContext &d, double a, double b, double c, double e, int x, int y, int w,
                          int h) {
        note("sweepVertical", {a, b, c, e, double(x), double(y), double(w), double(h)});
        base.sweepVertical(d, a, b, c, e, x, y, w, h);
    };
    r.sweepHorizontalLabels = [=](platform::DrawContext &d, double a, double b, double c, const QColor &k, int x,
                                  int y, int w, int h) {
        // The logged arguments skip the third double and the colour, so label calls that differ
        // only in those look the same in the log; a=1, b=2, x=3, y=4, w=5, h=6 logs {1,2,3,4,5,6}.
        note("sweepHorizontalLabels", {a, b, double(x), double(y), double(w), double(h)});
        base.sweepHorizontalLabels(d, a, b, c, k, x, y, w, h);
    };
    r.sweepVerticalLabels = [=](platform::DrawContext &d, double a, double b, double c, const QColor &k, int x, int y,
                                int w, int h) {
        note("sweepVerticalLabels", {a, b, double(x), double(y), double(w), double(h)});
        base.sweepVerticalLabels(d, a, b, c, k, x, y, w, h);
    };
    r.wedgeHorizontal = [=](platform::DrawContext &d, double a, double b, double c, const QColor &k, double dbl, int x,
                            int y, int w, int h) {
        // The colour is not logged; dbl takes the fourth slot, after the three leading doubles.
        note("wedgeHorizontal", {a, b, c, dbl, double(x), double(y), double(w), double(h)});
        base.wedgeHorizontal(d, a, b, c, k, dbl, x, y, w, h);
    };
    r.wedgeVertical = [=](platform::DrawContext &d, double a, double b, double c, const QColor &k, double dbl, int x,
                          int y, int w, int h) {
        note("wedgeVertical", {a, b, c, dbl, double(x), double(y), double(w), double(h)});
        base.wedgeVertical(d, a, b, c, k, dbl, x, y, w, h);
    };
    r.hPulse = [=](platform::DrawContext &d, int lo, int hi, double hw, int c, int from, int len) {
        // Integers are widened to double so that every entry fits one QVector<double>; int values
        // stay exact in a double.
        note("hPulse", {double(lo), double(hi), hw, double(c), double(from), double(len)});
        base.hPulse(d, lo, hi, hw, c, from, len);
    };
    r.vPulse = [=](platform::DrawContext &d, int lo, int hi, double hw, int c, int from, int len) {
        note("vPulse", {double(lo), double(hi), hw, double(c), double(from), double(len)});
        base.vPulse(d, lo, hi, hw, c, from, len);
    };
    r.eolHorizontal = [=](platform::DrawContext &d, int x, int y, int w, int h) {
        note("eolHorizontal", {double(x), double(y), double(w), double(h)});
        base.eolHorizontal(d, x, y, w, h);
    };
    r.eolVertical = [=](platform::DrawContext &d, int x, int y, int w, int h) {
        note("eolVertical", {double(x), double(y), double(w), double(h)});
        base.eolVertical(d, x, y, w, h);
    };
    r.smoothedOval = [=](platform::DrawContext &d, const QColor &o, const QColor &g, int x, int y, double w, double h) {
        // Both colours are left out; only the position and the size are logged.
        note("smoothedOval", {double(x), double(y), w, h});
        base.smoothedOval(d, o, g, x, y, w, h);
    };
    return r;
}

} // namespace chartsets
