#include "drawing/fractals.h"

#include "drawing/constants.h"
#include "platform/drawcontext.h"
#include "platform/randomsource.h"
#include "platform/vectorstate.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif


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
    fractal::Trace &trace;
    void call() { ++trace.calls; }
    void pen(double p)
    {
        trace.lastPen = p;
        trace.penSet = true;
    }
    void line(double x1, double y1, double x2, double y2, double p) { trace.segments.push_back({x1, y1, x2, y2, p}); }
    // Room for the segments of a whole tree of this depth.
    void reserveFor(double depth)
    {
        if (depth > 0 && depth <= 20)
            trace.segments.reserve((std::size_t(2) << static_cast<int>(std::ceil(depth))) - 2);
    }
};

// The pens a tree of this depth draws with.
std::vector<double> pensOf(double depth, bool hiDPI)
{
    std::vector<double> pens;
    for (double d = depth; d > 0 && pens.size() < 64; d = d - 1)
        pens.push_back((hiDPI ? 0.2 : 0.4) + d / 10);
    return pens;
}

// Whether each of `pens` thinner than a device pixel under `device`,
// blending `colour` in `mode` over a pixel of that colour in a picture of
// `format`, leaves it unchanged. Not so for every colour and strength: the
// painter's blend rounds each part down now and then (229 at the strength
// of a pen of 0.6 device pixels comes back as 228). Tried on a small
// picture, on runs of pixels and on single ones, as the painter blends
// either; the last answer is kept.
bool thinPensKeep(QRgb colour, QPainter::CompositionMode mode, QImage::Format format, const QTransform &device,
                  std::vector<double> pens, double deviceScale)
{
    std::sort(pens.begin(), pens.end());
    pens.erase(std::unique(pens.begin(), pens.end()), pens.end());
    pens.erase(std::remove_if(pens.begin(), pens.end(), [&](double pen) { return pen * deviceScale > 1.000001; }),
               pens.end());
    struct Key
    {
        QRgb colour;
        QPainter::CompositionMode mode;
        QImage::Format format;
        QTransform device;
        std::vector<double> pens;
        bool operator==(const Key &o) const
        {
            return colour == o.colour && mode == o.mode && format == o.format && device == o.device && pens == o.pens;
        }
    };
    static std::mutex mutex;
    static Key last{0, QPainter::CompositionMode_SourceOver, QImage::Format_Invalid, {}, {}};
    static bool lastAnswer = false;
    Key key{colour, mode, format, device, std::move(pens)};
    std::lock_guard<std::mutex> lock(mutex);
    if (key == last)
        return lastAnswer;
    bool keeps = device.isInvertible();
    const QTransform back = device.inverted();
    const QColor c = QColor::fromRgb(colour);
    QImage ground(64, 16, format);
    ground.fill(c);
    QImage probe(ground.size(), format);
    keeps = keeps && !ground.isNull() && !probe.isNull();
    for (std::size_t k = 0; keeps && k < key.pens.size(); ++k) {
        probe.fill(c);
        {
            QPainter p(&probe);
            p.setTransform(device);
            p.setCompositionMode(mode);
            p.setPen(QPen(c, key.pens[k], Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawLine(back.map(QPointF(4.5, 2.5)), back.map(QPointF(58.5, 2.5)));
            p.drawLine(back.map(QPointF(4.5, 4.5)), back.map(QPointF(13.5, 13.5)));
        }
        keeps = probe == ground;
    }
    last = std::move(key);
    lastAnswer = keeps;
    return keeps;
}

// How the painter lays a line of a given pen: a pen thinner than one device
// pixel is drawn one pixel wide with an opacity in proportion to its width,
// so where two segments of different thin pens cross, the later blend sets
// the rounding and their order shows. A pen at least one device pixel wide
// paints its pixels whole in the line colour. So, when every segment paints
// one opaque colour, aliased and replacing what is below (`orderFree`),
// segments of one pen can be drawn in any order. Where, besides, a thin
// segment blending the colour over a pixel of that colour leaves it as it
// is (`wideLast`), the wide-pen segments can be drawn at any time, and only
// the thin ones keep their order.
struct PenRules
{
    bool orderFree = false;
    bool wideLast = false;
    double deviceScale = 0; // the painter's device scale; 0 when not a plain scale

    PenRules() = default;
    PenRules(platform::DrawContext &g, const std::vector<double> &pens)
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
        const QPaintDevice *d = p.device();
        wideLast = orderFree && deviceScale > 0
                   && thinPensKeep(g.color().rgb(), mode,
                                   d->devType() == QInternal::Image ? static_cast<const QImage *>(d)->format()
                                                                    : QImage::Format_RGB32,
                                   t, pens, deviceScale);
    }
    // Whether a pen is clearly wider than one device pixel.
    bool wide(double pen) const { return wideLast && pen * deviceScale > 1.000001; }
};

// Where a plan is laid: the painter's device transform and device size
// (only a guide: segments beyond it count as on its edge).
struct Surface
{
    PenRules rules;
    QTransform device;
    QSize pixels;
    double penScale = 0; // device pixels per unit of pen, at most
    bool paints = false; // an active painter, no transparency: the painter is driven directly

    Surface() = default;
    // `pens`: those the segments to be drawn have.
    Surface(platform::DrawContext &g, const std::vector<double> &pens) : rules(g, pens)
    {
        QPainter &p = g.painter();
        paints = p.isActive() && g.transparency() == 0;
        if (!p.isActive())
            return;
        device = p.deviceTransform();
        penScale = std::max({std::abs(device.m11()), std::abs(device.m12()), std::abs(device.m21()),
                             std::abs(device.m22())});
        const QPaintDevice *d = p.device();
        if (d->devType() == QInternal::Image)
            pixels = static_cast<const QImage *>(d)->size();
        else
            pixels = QSize(static_cast<int>(std::ceil(d->width() * d->devicePixelRatio())),
                           static_cast<int>(std::ceil(d->height() * d->devicePixelRatio())));
    }
};

// One call to the painter: the lines of one pen (one drawLines call, or
// line by line where the order may show), or one axis-aligned segment,
// which the context fills as a rectangle.
struct Item
{
    double pen = 0;
    const fractal::Segment *rect = nullptr;
    std::vector<QLineF> lines;
};

// The items of one tree. The items and their vectors are kept when a plan
// is made anew, so that a plan reused for the next tree allocates nothing.
struct Plan
{
    std::vector<Item> items;
    std::size_t used = 0;

    void clear() { used = 0; }
    std::size_t size() const { return used; }
    Item &operator[](std::size_t i) { return items[i]; }
    const Item &operator[](std::size_t i) const { return items[i]; }
    Item &back() { return items[used - 1]; }
    Item &add(double pen, const fractal::Segment *rect)
    {
        if (used == items.size())
            items.emplace_back();
        Item &item = items[used++];
        item.pen = pen;
        item.rect = rect;
        item.lines.clear();
        return item;
    }
};

// For each cell of the regrouping grid: the last group that may touch it
// and that group's key, and the last group of any other key.
struct Cell
{
    int last = -1;
    double key = 0;
    int lastOther = -1;
};

// Device pixels beyond a segment's ends that its pixels may reach, beside
// the half pen: more than the painter ever sets around a line.
constexpr double kReach = 3;

// The device pixels a segment may touch.
struct Box
{
    double left, top, right, bottom;
};

struct Placed
{
    const fractal::Segment *s;
    QLineF line; // as the painter gets it: moved by half the pen
    Box reach;
};

// A plan and the room it is made in, kept from tree to tree.
struct Planner
{
    Plan items;
    std::vector<Placed> thin, wide;
    std::vector<Cell> cells;
};

Box reachOf(const fractal::Segment *s, const Surface &surface)
{
    // The rectangle the context fills for an axis-aligned segment lies
    // within the pen's square around the points as well.
    const QTransform &t = surface.device;
    const double m = kReach + 2 * s->pen * surface.penScale;
    double ax, ay, bx, by;
    if (t.type() <= QTransform::TxScale) {
        ax = t.m11() * s->x1 + t.dx();
        bx = t.m11() * s->x2 + t.dx();
        ay = t.m22() * s->y1 + t.dy();
        by = t.m22() * s->y2 + t.dy();
    } else {
        t.map(s->x1, s->y1, &ax, &ay);
        t.map(s->x2, s->y2, &bx, &by);
    }
    return {std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m};
}

Placed place(const fractal::Segment *s, const Box &reach)
{
    const double o = s->pen / 2.0;
    return {s, QLineF(s->x1 + o, s->y1 + o, s->x2 + o, s->y2 + o), reach};
}

bool isRect(const fractal::Segment *s) { return s->x1 == s->x2 || s->y1 == s->y2; }

// The segments in their order, one item per run of one pen.
void planRuns(Plan &items, const std::vector<Placed> &segments)
{
    bool open = false;
    for (const Placed &p : segments) {
        if (isRect(p.s)) {
            items.add(p.s->pen, p.s);
            open = false;
            continue;
        }
        if (!open || items.back().pen != p.s->pen) {
            items.add(p.s->pen, nullptr);
            open = true;
        }
        items.back().lines.push_back(p.line);
    }
}

// The thin segments, regrouped so that each pen is set far fewer times
// than the drawing order alternates pens: a segment joins the first group
// of its pen that comes after every earlier segment of another pen that may
// touch its pixels. Two segments of one pen blend the same colour at the
// same strength, so their order never shows, and segments whose pixels are
// apart never meet; every pair whose order could show keeps it. Where the
// pixels may lie is looked up in a coarse grid of device cells. Axis-aligned
// segments are groups of their own that keep their place with respect to
// every segment they may touch.
void planLayers(Planner &planner, const Surface &surface, double top, double bottom)
{
    Plan &items = planner.items;
    const std::vector<Placed> &segments = planner.thin;
    constexpr double kCell = 16; // device pixels
    // The grid covers the device rows from top to bottom; what lies beyond
    // counts as in the first or last row of cells.
    const double first = std::max(0.0, top), last = std::min(double(surface.pixels.height()), bottom);
    const int cols = std::max(1, static_cast<int>(std::ceil(surface.pixels.width() / kCell)));
    const int rows = std::max(1, static_cast<int>(std::ceil((last - first) / kCell)));
    auto &cells = planner.cells;
    cells.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), Cell{});
    std::vector<std::pair<double, std::vector<int>>> groupsOfPen;
    const auto span = [](double lo, double hi, int n, int &a, int &b) {
        a = static_cast<int>(std::clamp(std::floor(lo / kCell), 0.0, double(n - 1)));
        b = static_cast<int>(std::clamp(std::floor(hi / kCell), 0.0, double(n - 1)));
    };
    const int base = static_cast<int>(items.size());
    double rectKey = -1; // a key no pen has, one for each rectangle
    for (const Placed &p : segments) {
        const bool rect = isRect(p.s);
        const double key = rect ? rectKey-- : p.s->pen;
        int c0, c1, r0, r1;
        span(p.reach.left, p.reach.right, cols, c0, c1);
        span(p.reach.top - first, p.reach.bottom - first, rows, r0, r1);
        int after = base - 1;
        for (int r = r0; r <= r1; ++r) {
            const Cell *row = &cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols)];
            for (int c = c0; c <= c1; ++c)
                after = std::max(after, row[c].key != key ? row[c].last : row[c].lastOther);
        }
        int at;
        if (rect) {
            at = static_cast<int>(items.size());
            items.add(p.s->pen, p.s);
        } else {
            auto it = std::find_if(groupsOfPen.begin(), groupsOfPen.end(),
                                   [&](const auto &e) { return e.first == key; });
            if (it == groupsOfPen.end())
                it = groupsOfPen.insert(groupsOfPen.end(), {key, {}});
            const auto found = std::upper_bound(it->second.begin(), it->second.end(), after);
            if (found != it->second.end()) {
                at = *found;
            } else {
                at = static_cast<int>(items.size());
                items.add(key, nullptr);
                it->second.push_back(at);
            }
            Item &item = items[static_cast<std::size_t>(at)];
            item.lines.push_back(p.line);
        }
        for (int r = r0; r <= r1; ++r) {
            Cell *row = &cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols)];
            for (int c = c0; c <= c1; ++c) {
                Cell &cell = row[c];
                if (cell.key == key) {
                    cell.last = std::max(cell.last, at);
                } else if (at >= cell.last) {
                    cell.lastOther = cell.last;
                    cell.last = at;
                    cell.key = key;
                } else {
                    cell.lastOther = std::max(cell.lastOther, at);
                }
            }
        }
    }
}

// The painter calls for a traced tree, for a surface that paints: in
// batches of kBatch segments, each batch's thin segments first (regrouped
// where the order cannot show, else in order), then its wide ones one pen
// at a time.
// The segments that may reach device rows [top, bottom).
void plan(Planner &planner, const fractal::Trace &trace, const Surface &surface, double top, double bottom)
{
    platform::clearUpperVectorState();
    constexpr std::size_t kBatch = 1 << 15;
    Plan &items = planner.items;
    items.clear();
    const auto &all = trace.segments;
    for (std::size_t from = 0; from < all.size(); from += kBatch) {
        const std::size_t to = std::min(all.size(), from + kBatch);
        auto &thin = planner.thin, &wide = planner.wide;
        thin.clear();
        wide.clear();
        for (std::size_t i = from; i < to; ++i) {
            const fractal::Segment *s = &all[i];
            if (s->pen <= 0)
                continue;
            const Box reach = reachOf(s, surface);
            if (reach.bottom >= top && reach.top < bottom)
                (surface.rules.wide(s->pen) ? wide : thin).push_back(place(s, reach));
        }
        if (surface.rules.orderFree && surface.rules.deviceScale > 0)
            planLayers(planner, surface, top, bottom);
        else
            planRuns(items, thin);
        std::stable_sort(wide.begin(), wide.end(),
                         [](const Placed &a, const Placed &b) { return a.s->pen < b.s->pen; });
        planRuns(items, wide);
    }
}

// What DrawContext::drawLine sets on the painter for a square pen.
void setPainterPen(platform::DrawContext &g, double pen)
{
    QPainter &painter = g.painter();
    painter.setRenderHint(QPainter::Antialiasing, g.antialias());
    painter.setPen(QPen(g.color(), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
}

// Paints a plan: one drawLines call per item when the order cannot show,
// else line by line as the context would draw them. `current` is the
// painter's pen.
void paint(platform::DrawContext &g, const Plan &items, bool orderFree, double &current)
{
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Item &item = items[n];
        if (item.rect) {
            g.setPenSize(item.pen, item.pen);
            g.drawLine(item.rect->x1, item.rect->y1, item.rect->x2, item.rect->y2);
            continue;
        }
        if (item.lines.empty())
            continue;
        if (item.pen != current) {
            setPainterPen(g, item.pen);
            current = item.pen;
        }
        if (orderFree) {
            g.painter().drawLines(item.lines.data(), static_cast<int>(item.lines.size()));
        } else {
            for (const QLineF &l : item.lines)
                g.painter().drawLine(l);
        }
    }
}

// The context's own colour rules, segment by segment.
void drawThroughContext(platform::DrawContext &g, const fractal::Trace &trace)
{
    for (const auto &s : trace.segments) {
        g.setPenHeight(s.pen);
        g.setPenWidth(s.pen);
        g.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}

void leavePen(platform::DrawContext &g, const fractal::Trace &trace)
{
    if (trace.penSet) {
        g.setPenHeight(trace.lastPen);
        g.setPenWidth(trace.lastPen);
    }
}

// Draws a trace into g on this thread.
void drawTrace(platform::DrawContext &g, const fractal::Trace &trace, Planner &planner, const Surface &surface)
{
    if (!surface.paints) {
        drawThroughContext(g, trace);
    } else {
        plan(planner, trace, surface, -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity());
        double current = -1;
        paint(g, planner.items, surface.rules.orderFree, current);
        platform::clearUpperVectorState();
    }
    leavePen(g, trace);
}

// Traces a call into t, keeping t's room.
void traceInto(fractal::Trace &t, const fractal::TreeCall &c, int width, int height)
{
    t.segments.clear();
    t.lastPen = 0;
    t.penSet = false;
    t.calls = 0;
    TraceSink sink{t};
    sink.reserveFor(c.depth);
    branch(sink, c.bushy ? kBushyTree : kEvenTree, c.depth, c.length, c.angle, c.x, c.y, c.hiDPI, width,
           height);
}

void drawTree(platform::DrawContext &g, const TreeShape &shape, double depth, double length, double angle, double x,
              double y, bool hiDPI)
{
    platform::clearUpperVectorState();
    fractal::Trace trace;
    TraceSink sink{trace};
    branch(sink, shape, depth, length, angle, x, y, hiDPI, g.width(), g.height());
    const Surface surface(g, pensOf(depth, hiDPI));
    Planner planner;
    drawTrace(g, trace, planner, surface);
}

// A picture-sized buffer of which a band uses its rows and what its
// segments paint around them. The pages of the band's rows are made in one
// go: a fault per page costs much more.
class BandCopy
{
public:
    explicit BandCopy(std::size_t bytes) : bytes_(bytes)
    {
#ifdef __linux__
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        bits_ = p == MAP_FAILED ? nullptr : static_cast<uchar *>(p);
#else
        bits_ = new (std::nothrow) uchar[bytes];
#endif
    }
    ~BandCopy()
    {
#ifdef __linux__
        if (bits_)
            munmap(bits_, bytes_);
#else
        delete[] bits_;
#endif
    }
    BandCopy(const BandCopy &) = delete;
    BandCopy &operator=(const BandCopy &) = delete;
    uchar *bits() const { return bits_; }
    std::size_t size() const { return bytes_; }
    Planner planner; // the band's plans are made here
    void prepare(std::size_t from, std::size_t length)
    {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t start = from / page * page;
        const std::size_t end = std::min(bytes_, (from + length + page - 1) / page * page);
        madvise(bits_ + start, end - start, MADV_POPULATE_WRITE); // a hint: faults do the same
#else
        (void)from;
        (void)length;
#endif
    }

private:
    std::size_t bytes_;
    uchar *bits_ = nullptr;
};

// The band copies of the last banded painting, kept for the next one of
// the same size: new pages cost more than the painting of a band (a
// page's first touch can take tens of microseconds on a virtual machine).
std::mutex &keptMutex()
{
    static auto *m = new std::mutex;
    return *m;
}
std::vector<std::unique_ptr<BandCopy>> &kept()
{
    static auto *k = new std::vector<std::unique_ptr<BandCopy>>;
    return *k;
}

// Likewise the room of the last forest's traces and plans.
struct KeptMemory
{
    std::vector<fractal::Trace> traces;
    Planner planner;
};
KeptMemory &keptMemory()
{
    static auto *k = new KeptMemory;
    return *k;
}

std::vector<std::unique_ptr<BandCopy>> takeBandCopies(std::size_t n, std::size_t bytes)
{
    std::vector<std::unique_ptr<BandCopy>> out;
    {
        std::lock_guard<std::mutex> lock(keptMutex());
        auto &k = kept();
        while (!k.empty() && out.size() < n) {
            if (k.back()->size() == bytes)
                out.push_back(std::move(k.back()));
            k.pop_back();
        }
        k.clear();
    }
    while (out.size() < n) {
        out.push_back(std::make_unique<BandCopy>(bytes));
        if (!out.back()->bits())
            return {};
    }
    return out;
}

void keepBandCopies(std::vector<std::unique_ptr<BandCopy>> copies)
{
    std::lock_guard<std::mutex> lock(keptMutex());
    kept() = std::move(copies);
}

// Bands of at least this many device rows. Up to four threads paint them,
// each taking the next band not yet taken: twice as many bands as threads,
// so that a thread the system holds back leaves less behind.
constexpr int kBandRows = 64;
std::atomic<int> forcedBands{0};
int bandThreads() { return std::clamp(QThread::idealThreadCount(), 1, 4); }
int bandCount()
{
    if (const int n = forcedBands.load())
        return n;
    return 2 * bandThreads();
}

} // namespace

struct fractal::Forest::Work
{
    std::vector<TreeCall> calls;
    int width = 0, height = 0;
    std::vector<Trace> traces;
    Planner planner; // for painting on one thread
    std::mutex mutex;
    std::condition_variable readyChanged;
    std::size_t ready = 0;
    std::thread worker;

    // Waits until tree k is traced.
    void waitFor(std::size_t k)
    {
        std::unique_lock<std::mutex> lock(mutex);
        readyChanged.wait(lock, [&] { return ready > k; });
    }
};

fractal::Forest::Forest(platform::DrawContext &g, std::vector<TreeCall> trees) : work_(std::make_unique<Work>())
{
    Work &w = *work_;
    w.calls = std::move(trees);
    w.width = g.width();
    w.height = g.height();
    {
        // The room of the last forest's traces and plans.
        std::lock_guard<std::mutex> lock(keptMutex());
        w.traces = std::move(keptMemory().traces);
        w.planner = std::move(keptMemory().planner);
    }
    w.traces.resize(w.calls.size());
    const auto traceAll = [&w] {
        platform::clearUpperVectorState();
        for (std::size_t k = 0; k < w.calls.size(); ++k) {
            // Tree k is only read once published.
            traceInto(w.traces[k], w.calls[k], w.width, w.height);
            std::lock_guard<std::mutex> lock(w.mutex);
            w.ready = k + 1;
            w.readyChanged.notify_all();
        }
    };
    try {
        w.worker = std::thread(traceAll);
    } catch (const std::system_error &) {
        traceAll(); // no thread to be had: here and now
    }
}

fractal::Forest::~Forest()
{
    if (work_->worker.joinable())
        work_->worker.join();
    std::lock_guard<std::mutex> lock(keptMutex());
    keptMemory().traces = std::move(work_->traces);
    keptMemory().planner = std::move(work_->planner);
}

void fractal::Forest::draw(platform::DrawContext &g)
{
    Work &w = *work_;
    const std::size_t count = w.calls.size();
    std::vector<double> pens;
    for (const TreeCall &c : w.calls) {
        const auto more = pensOf(c.depth, c.hiDPI);
        pens.insert(pens.end(), more.begin(), more.end());
    }
    const Surface now(g, pens);
    bool banded = false;
    // Bands: each thread paints a copy of the whole picture of which only
    // its own rows are filled in and taken back, so that every band paints
    // with the device, transform and clip of one painter on the picture,
    // and what a segment paints beyond the band's rows is thrown away.
    QPainter &painter = g.painter();
    auto *image = painter.isActive() && painter.device()->devType() == QInternal::Image
                      ? static_cast<QImage *>(painter.device())
                      : nullptr;
    std::vector<int> rows{0};
    if (image && now.paints && now.rules.orderFree && now.rules.deviceScale > 0
        && painter.transform().isIdentity() && !painter.hasClipping()
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && !g.antialias()
        && image->format() == QImage::Format_RGB32 && image->isDetached()) {
        const int h = image->height();
        const int bands = std::min(bandCount(), h / kBandRows);
        for (int i = 1; i < bands; ++i)
            rows.push_back(static_cast<int>(static_cast<long long>(h) * i / bands));
        rows.push_back(h);
    }
    // One copy per band; their pages are only made where they are written.
    std::vector<std::unique_ptr<BandCopy>> copies;
    const std::size_t bytes = image ? static_cast<std::size_t>(image->sizeInBytes()) : 0;
    if (rows.size() > 2)
        copies = takeBandCopies(rows.size() - 1, bytes);
    if (!copies.empty()) {
        banded = true;
        const QColor colour = g.color();
        const std::size_t bpl = static_cast<std::size_t>(image->bytesPerLine());
        uchar *const bits = image->bits();
        const auto band = [&](std::size_t i) {
            uchar *const copy = copies[i]->bits();
            const std::size_t from = bpl * static_cast<std::size_t>(rows[i]);
            const std::size_t length = bpl * static_cast<std::size_t>(rows[i + 1] - rows[i]);
            copies[i]->prepare(from, length);
            std::memcpy(copy + from, bits + from, length);
            {
                QImage view(copy, image->width(), image->height(), image->bytesPerLine(), QImage::Format_RGB32);
                view.setDevicePixelRatio(image->devicePixelRatio());
                platform::DrawContext bg(view);
                bg.setColor(colour);
                double current = -1;
                for (std::size_t k = 0; k < count; ++k) {
                    w.waitFor(k);
                    Planner &planner = copies[i]->planner;
                    plan(planner, w.traces[k], now, rows[i], rows[i + 1]);
                    paint(bg, planner.items, true, current);
                }
            }
            std::memcpy(bits + from, copy + from, length);
        };
        std::atomic<std::size_t> next{0};
        const auto takeBands = [&] {
            for (std::size_t i = next++; i < copies.size(); i = next++)
                band(i);
        };
        std::vector<std::thread> helpers;
        const std::size_t threads = std::min<std::size_t>(copies.size(), bandThreads());
        for (std::size_t t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(takeBands);
            } catch (const std::system_error &) {
                break; // the bands left are taken by the threads there are
            }
        }
        takeBands();
        for (auto &t : helpers)
            t.join();
        platform::clearUpperVectorState();
        for (std::size_t k = 0; k < count; ++k)
            leavePen(g, w.traces[k]);
        keepBandCopies(std::move(copies));
    }
    if (!banded) {
        for (std::size_t k = 0; k < count; ++k) {
            w.waitFor(k);
            drawTrace(g, w.traces[k], w.planner, now);
        }
    }
    if (w.worker.joinable())
        w.worker.join();
}


void setFractalRandomSource(std::function<double()> source) { randomSource() = std::move(source); }

void fractal::setForestBands(int bands) { forcedBands = std::max(0, bands); }

void fractal::releaseKeptMemory()
{
    std::vector<std::unique_ptr<BandCopy>> copies;
    KeptMemory memory;
    {
        std::lock_guard<std::mutex> lock(keptMutex());
        copies.swap(kept());
        std::swap(memory, keptMemory());
    }
}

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
    Trace trace;
    TraceSink sink{trace};
    sink.reserveFor(depth);
    branch(sink, kEvenTree, depth, length, angle, x, y, hiDPI, 0, 0);
    return trace;
}

Trace traceFractalBushyTree(double depth, double length, double angle, double x, double y, bool hiDPI, int width,
                            int height)
{
    Trace trace;
    TraceSink sink{trace};
    sink.reserveFor(depth);
    branch(sink, kBushyTree, depth, length, angle, x, y, hiDPI, width, height);
    return trace;
}

} // namespace fractal
} // namespace appGlobals
