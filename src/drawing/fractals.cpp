#include "drawing/fractals.h"

#include "drawing/constants.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"
#include "platform/vectorstate.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace appGlobals {
namespace {

std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

double nextRandom()
{
    if (const auto &source = randomSource())
        return source();
    return platform::randomUniform();
}

struct TreeShape
{
    double turn1, turn2;   // child angles, in units of pi
    double base1, spread1; // first child's length factor: base1 + spread1 x r1
    double base2, spread2; // second child's: base2 + spread2 x r2
    bool cull;             // drop branches ending beyond the margin
};

constexpr TreeShape kEvenTree{-0.21, 0.21, 0.83, 0.06, 0.83, 0.06, false};
constexpr TreeShape kBushyTree{-0.2, 0.35, 0.75, 0.12, 0.91, 0.12, true};

// The recursion. The random numbers are taken in the drawing order, so it
// runs on the caller's thread only; the sink receives the pen settings and
// segments in the order the tree draws them.
template <typename Sink>
void branch(Sink &sink, const TreeShape &shape, double depth, double length, double angle, double x, double y,
            bool hiDPI, double width, double height)
{
    sink.call();
    const double r1 = nextRandom();
    const double r2 = nextRandom();
    const double r3 = nextRandom();
    const double ex = x + length * std::cos(angle);
    const double ey = y + length * std::sin(angle);
    const double bend = angle + 0.4 * (r3 - 0.5);
    const double mx = x + 0.5 * length * std::cos(bend);
    const double my = y + 0.5 * length * std::sin(bend);
    if (shape.cull) {
        if (ex < -50 || ex > width + 50 || ey < -50 || ey > height + 50)
            return;
    }
    const double pen = (hiDPI ? 0.2 : 0.4) + depth / 10;
    sink.pen(pen);
    if (depth > 0) {
        sink.line(x, y, mx, my, pen);
        sink.line(mx, my, ex, ey, pen);
        branch(sink, shape, depth - 1, (shape.base1 + shape.spread1 * r1) * length, angle + shape.turn1 * pi, ex,
               ey, hiDPI, width, height);
        branch(sink, shape, depth - 1, length * (shape.base2 + shape.spread2 * r2), angle + shape.turn2 * pi, ex,
               ey, hiDPI, width, height);
    }
}

struct TraceSink
{
    fractal::Trace trace;
    void call() { ++trace.calls; }
    void pen(double p)
    {
        trace.lastPen = p;
        trace.penSet = true;
    }
    void line(double x1, double y1, double x2, double y2, double p) { trace.segments.push_back({x1, y1, x2, y2, p}); }
};

// How the painter lays a line of a given pen: a pen thinner than one device
// pixel is drawn one pixel wide with an opacity in proportion to its width,
// so where two segments of different thin pens cross, the later blend sets
// the rounding and their order shows. A pen at least one device pixel wide
// paints its pixels whole in the line colour; a thin segment blending that
// colour over such a pixel leaves it unchanged. So, when every segment
// paints one opaque colour, aliased and replacing what is below
// (`orderFree`), the wide-pen segments can be drawn in any order and at any
// time, and only the thin ones keep their order.
struct PenRules
{
    bool orderFree = false;
    double deviceScale = 0; // the painter's device scale; 0 when not a plain scale

    explicit PenRules(platform::DrawContext &g)
    {
        QPainter &p = g.painter();
        if (!p.isActive() || g.antialias() || g.transparency() != 0 || g.color().alpha() != 255
            || p.opacity() != 1.0)
            return;
        const auto mode = p.compositionMode();
        orderFree = mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source;
        const QTransform t = p.deviceTransform();
        if (t.type() <= QTransform::TxScale)
            deviceScale = std::min(std::abs(t.m11()), std::abs(t.m22()));
    }
    // Whether a pen is clearly wider than one device pixel.
    bool wide(double pen) const { return orderFree && pen * deviceScale > 1.000001; }
};

// Collects segments and draws them in batches, so that the painter never
// runs between two trigonometric evaluations of a batch. Each run of
// segments with the same pen sets the painter's pen once (the calls
// DrawContext::drawLine makes, without repeating them); with PenRules'
// conditions a run is one drawLines call and the wide-pen segments of a
// batch are drawn after its thin ones, one pen at a time.
class DrawSink
{
public:
    explicit DrawSink(platform::DrawContext &g) : g_(g), rules_(g) { buffer_.reserve(kBatch); }
    void call() {}
    void pen(double p)
    {
        lastPen_ = p;
        penSet_ = true;
    }
    void line(double x1, double y1, double x2, double y2, double p)
    {
        buffer_.push_back({x1, y1, x2, y2, p});
        if (buffer_.size() >= kBatch)
            flush();
    }
    void finish()
    {
        flush();
        if (penSet_) {
            g_.setPenHeight(lastPen_);
            g_.setPenWidth(lastPen_);
        }
    }

private:
    void flush()
    {
        if (g_.transparency() != 0 || !g_.painter().isActive()) {
            // The context's own colour rules: line by line.
            for (const auto &s : buffer_) {
                g_.setPenHeight(s.pen);
                g_.setPenWidth(s.pen);
                g_.drawLine(s.x1, s.y1, s.x2, s.y2);
            }
        } else {
            std::vector<const fractal::Segment *> order;
            order.reserve(buffer_.size());
            for (const auto &s : buffer_) {
                if (!rules_.wide(s.pen))
                    order.push_back(&s);
            }
            const std::size_t thin = order.size();
            for (const auto &s : buffer_) {
                if (rules_.wide(s.pen))
                    order.push_back(&s);
            }
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(thin), order.end(),
                             [](const fractal::Segment *a, const fractal::Segment *b) { return a->pen < b->pen; });
            drawRuns(order);
        }
        buffer_.clear();
        platform::clearUpperVectorState();
    }

    // What DrawContext::drawLine does for each segment, with a square pen of
    // the segment's size; the painter's pen, brush and hint are set once
    // for each run of one pen. Axis-aligned segments, which the context
    // draws as rectangles (leaving the painter's pen alone), go through it.
    void drawRuns(const std::vector<const fractal::Segment *> &order)
    {
        QPainter &painter = g_.painter();
        const QColor colour = g_.color();
        std::vector<QLineF> lines;
        double current = -1;
        // A run goes to the painter in one call when the order cannot show;
        // otherwise line by line, as the context would draw it.
        const auto drawPending = [&] {
            if (rules_.orderFree) {
                if (!lines.empty())
                    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
            } else {
                for (const QLineF &l : lines)
                    painter.drawLine(l);
            }
            lines.clear();
        };
        for (const fractal::Segment *s : order) {
            if (s->pen <= 0)
                continue;
            if (s->x1 == s->x2 || s->y1 == s->y2) {
                drawPending();
                g_.setPenSize(s->pen, s->pen);
                g_.drawLine(s->x1, s->y1, s->x2, s->y2);
                continue;
            }
            if (s->pen != current) {
                drawPending();
                painter.setRenderHint(QPainter::Antialiasing, g_.antialias());
                painter.setPen(QPen(colour, s->pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                current = s->pen;
            }
            const double o = s->pen / 2.0;
            lines.emplace_back(QPointF(s->x1 + o, s->y1 + o), QPointF(s->x2 + o, s->y2 + o));
        }
        drawPending();
    }

    static constexpr size_t kBatch = 1 << 15;
    platform::DrawContext &g_;
    const PenRules rules_;
    std::vector<fractal::Segment> buffer_;
    double lastPen_ = 0;
    bool penSet_ = false;
};

void drawTree(platform::DrawContext &g, const TreeShape &shape, double depth, double length, double angle, double x,
              double y, bool hiDPI)
{
    platform::clearUpperVectorState();
    DrawSink sink(g);
    branch(sink, shape, depth, length, angle, x, y, hiDPI, g.width(), g.height());
    sink.finish();
}

} // namespace

void setFractalRandomSource(std::function<double()> source) { randomSource() = std::move(source); }

void drawFractalTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                     bool hiDPI)
{
    drawTree(g, kEvenTree, depth, length, angle, x, y, hiDPI);
}

void drawFractalBushyTree(platform::DrawContext &g, double depth, double length, double angle, double x,
                          double y, bool hiDPI)
{
    drawTree(g, kBushyTree, depth, length, angle, x, y, hiDPI);
}

namespace fractal {

Trace traceFractalTree(double depth, double length, double angle, double x, double y, bool hiDPI)
{
    TraceSink sink;
    branch(sink, kEvenTree, depth, length, angle, x, y, hiDPI, 0, 0);
    return std::move(sink.trace);
}

Trace traceFractalBushyTree(double depth, double length, double angle, double x, double y, bool hiDPI, int width,
                            int height)
{
    TraceSink sink;
    branch(sink, kBushyTree, depth, length, angle, x, y, hiDPI, width, height);
    return std::move(sink.trace);
}

} // namespace fractal
} // namespace appGlobals
