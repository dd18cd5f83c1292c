#include "drawing/fractals.h"

#include "drawing/constants.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"
#include "platform/vectorstate.h"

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

// Collects segments and draws them in batches, in order, so that the
// painter never runs between two trigonometric evaluations of a batch.
class DrawSink
{
public:
    explicit DrawSink(platform::DrawContext &g) : g_(g) { buffer_.reserve(kBatch); }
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
        for (const auto &s : buffer_) {
            g_.setPenHeight(s.pen);
            g_.setPenWidth(s.pen);
            g_.drawLine(s.x1, s.y1, s.x2, s.y2);
        }
        buffer_.clear();
        platform::clearUpperVectorState();
    }

    static constexpr size_t kBatch = 1 << 15;
    platform::DrawContext &g_;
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
