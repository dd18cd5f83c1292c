#include "drawing/alignmentraster.h"

#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <unordered_map>

namespace alignment {

namespace {
bool &threadedBandsFlag()
{
    static bool on = false;
    return on;
}
} // namespace

bool threadedBands() { return threadedBandsFlag(); }

namespace {
std::atomic<long long> gDirectPaints{0};
}
long long directPaints() { return gDirectPaints.load(); }
namespace {
std::atomic<long long> gGridPaints{0};
}
long long gridPaints() { return gGridPaints.load(); }
void setThreadedBands(bool on) { threadedBandsFlag() = on; }

// ---------------------------------------------------------------- the list

void ShapeList::fillRect(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    rects.push_back({x, y, w, h, color_});
}

void ShapeList::drawRect(double x, double y, double w, double h)
{
    // As the drawing context: the pen lies inside the rectangle; a pen that
    // meets itself fills the whole rectangle.
    if (w <= 0 || h <= 0)
        return;
    const double pw = std::min(penW_, w);
    const double ph = std::min(penH_, h);
    if (pw * 2 >= w || ph * 2 >= h) {
        fillRect(x, y, w, h);
        return;
    }
    fillRect(x, y, w, ph);
    fillRect(x, y + h - ph, w, ph);
    fillRect(x, y + ph, pw, h - 2 * ph);
    fillRect(x + w - pw, y + ph, pw, h - 2 * ph);
}

void ShapeList::drawLine(double x1, double y1, double x2, double y2)
{
    if (penW_ <= 0 || penH_ <= 0)
        return;
    if (x1 == x2)
        fillRect(x1, std::min(y1, y2), penW_, std::abs(y2 - y1) + penH_);
    else if (y1 == y2)
        fillRect(std::min(x1, x2), y1, std::abs(x2 - x1) + penW_, penH_);
}

void ShapeList::fillOval(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    ovals.push_back({x, y, w, h, color_});
}

// ---------------------------------------------------------------- the pixels

QRect DeviceSurface::deviceRect(const FillRect &r) const
{
    if (r.w <= 0 || r.h <= 0)
        return {};
    // The raster engine maps the rectangle (scale, then move) and rounds
    // each edge with the toolkit's own rounding; this must match it.
    const double x = scale * r.x + dx;
    const double y = scale * r.y + dy;
    const double w = scale * r.w;
    const double h = scale * r.h;
    const int x1 = qRound(x);
    const int y1 = qRound(y);
    const int x2 = qRound(x + w);
    const int y2 = qRound(y + h);
    if (x2 <= x1 || y2 <= y1)
        return {};
    return QRect(x1, y1, x2 - x1, y2 - y1) & clip;
}

bool deviceSurface(platform::DrawContext &g, DeviceSurface &out)
{
    // Transparency blends; a context with antialiasing on smooths its ovals.
    if (g.transparency() != 0.0 || g.antialias())
        return false;
    QPainter &p = g.painter();
    pixelkernels::RasterTarget target;
    if (!pixelkernels::rasterTarget(p, target) || p.testRenderHint(QPainter::Antialiasing))
        return false;
    out.bits = target.image->bits();
    out.stride = target.image->bytesPerLine();
    out.scale = target.scale;
    out.dx = target.dx;
    out.dy = target.dy;
    out.clip = target.clip;
    return out.bits != nullptr;
}

namespace {

struct DeviceFill
{
    QRect r;
    QRgb color;
};

// One filled oval as the painter's integer midpoint algorithm draws it, as
// runs per row relative to the oval's top-left pixel. The painter takes that
// algorithm whenever the mapped oval has whole-pixel edges, so the shape
// depends on its size alone.
struct OvalStamp
{
    int w = 0, h = 0;
    int top = 0, bottom = 0; // rows of the runs, relative, bottom exclusive
    struct Run
    {
        int dy, x0, x1; // x1 exclusive
    };
    std::vector<Run> runs;
};

OvalStamp makeStamp(int w, int h)
{
    OvalStamp s;
    s.w = w;
    s.h = h;
    // The painter's fill of a flat oval reaches past its box at the two ends
    // (by about a tenth of its length when it is three pixels thick): the
    // scratch grows along each side that its fill touches until none does.
    int mx = 2, my = 2;
    for (;;) {
        QImage scratch(w + 2 * mx, h + 2 * my, QImage::Format_RGB32);
        scratch.fill(0xff000000u);
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(QRectF(mx, my, w, h));
        }
        s.runs.clear();
        bool wider = false, taller = false;
        for (int y = 0; y < scratch.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
            int x = 0;
            while (x < scratch.width()) {
                if (row[x] == 0xff000000u) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < scratch.width() && row[x] != 0xff000000u)
                    ++x;
                wider = wider || start == 0 || x == scratch.width();
                taller = taller || y == 0 || y == scratch.height() - 1;
                s.runs.push_back({y - my, start - mx, x - mx});
            }
        }
        if (!wider && !taller)
            break;
        mx *= wider ? 2 : 1;
        my *= taller ? 2 : 1;
    }
    if (!s.runs.empty()) {
        s.top = s.runs.front().dy;
        s.bottom = s.runs.back().dy + 1;
    }
    return s;
}

// A run of one colour: the C library's wide-character fill is a vectorised
// 32-bit store loop, several times quicker than a plain one on long runs.
static_assert(sizeof(wchar_t) == sizeof(QRgb));
inline void fillRun(QRgb *p, int n, QRgb c)
{
    if (n >= 16)
        std::wmemset(reinterpret_cast<wchar_t *>(p), static_cast<wchar_t>(c), size_t(n));
    else
        std::fill_n(p, n, c);
}

bool isWhole(double v) { return v == std::floor(v) && std::abs(v) < 1e9; }

// One edge pair as DeviceSurface::deviceRect maps it (same arithmetic, so
// the same rounding), clipped to [lo, hi); empty as first >= second.
struct Span
{
    int a = 0, b = 0;
    bool empty() const { return b <= a; }
};

Span mapSpan(double scale, double off, double pos, double len, int lo, int hi)
{
    const double v = scale * pos + off;
    const double l = scale * len;
    Span s{qRound(v), qRound(v + l)};
    if (s.b <= s.a)
        return {};
    s.a = std::max(s.a, lo);
    s.b = std::min(s.b, hi);
    return s.b <= s.a ? Span{} : s;
}

// Rows composed once and copied wherever they recur. A key names all that
// a row's pixels follow from, so two rows of one key are alike in every
// pixel the row's shapes cover; the first row to claim a key composes it,
// later ones copy it over the spans those shapes cover.
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class RowCache
{
public:
    explicit RowCache(Hash hash = Hash(), Equal equal = Equal()) : firsts_(64, hash, equal) {}
    // The tag the first claimant of `key` gave, or -1 (and `tag` is kept
    // for `key`) when this is the first.
    int claim(const Key &key, int tag)
    {
        const auto [it, first] = firsts_.try_emplace(key, tag);
        return first ? -1 : it->second;
    }

private:
    std::unordered_map<Key, int, Hash, Equal> firsts_;
};

void copyRow(const DeviceSurface &surface, int from, int to, const Span *spans, int n)
{
    const QRgb *src = surface.row(from);
    QRgb *dst = surface.row(to);
    for (int i = 0; i < n; ++i)
        std::memcpy(dst + spans[i].a, src + spans[i].a, size_t(spans[i].b - spans[i].a) * sizeof(QRgb));
}

// The rectangles written row by row. Their top and bottom edges cut the
// picture into runs of rows that the same rectangles reach, so a run's
// rows are alike: its first row is composed and the others copy it, and a
// run reached by the same rectangles as an earlier one copies that one's
// row. A row is composed from the last rectangle that spans all the earlier
// ones on, so a ground under lines is not written twice.
void paintRows(const DeviceSurface &surface, const std::vector<DeviceFill> &fills)
{
    std::vector<int> edges;
    edges.reserve(fills.size() * 2);
    for (const DeviceFill &f : fills) {
        edges.push_back(f.r.top());
        edges.push_back(f.r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const int runs = int(edges.size()) - 1;
    if (runs <= 0)
        return;
    const int n = int(fills.size());
    const auto runOf = [&](int y) { return int(std::lower_bound(edges.begin(), edges.end(), y) - edges.begin()); };

    // The rectangles that start and that end at each run (counting sort):
    // run k's are starting[startAt[k] .. startAt[k + 1]), and likewise.
    std::vector<int> firstRun(static_cast<size_t>(n)), endRun(static_cast<size_t>(n));
    std::vector<int> startAt(size_t(runs) + 2, 0), endAt(size_t(runs) + 2, 0);
    for (int i = 0; i < n; ++i) {
        firstRun[size_t(i)] = runOf(fills[size_t(i)].r.top());
        endRun[size_t(i)] = runOf(fills[size_t(i)].r.bottom() + 1);
        ++startAt[size_t(firstRun[size_t(i)]) + 1];
        ++endAt[size_t(endRun[size_t(i)]) + 1];
    }
    for (int k = 0; k <= runs; ++k) {
        startAt[size_t(k) + 1] += startAt[size_t(k)];
        endAt[size_t(k) + 1] += endAt[size_t(k)];
    }
    std::vector<int> starting(static_cast<size_t>(n)), ending(static_cast<size_t>(n));
    {
        std::vector<int> s(startAt.begin(), startAt.end() - 1), e(endAt.begin(), endAt.end() - 1);
        for (int i = 0; i < n; ++i) {
            starting[size_t(s[size_t(firstRun[size_t(i)])]++)] = i;
            ending[size_t(e[size_t(endRun[size_t(i)])]++)] = i;
        }
    }

    // A run is keyed by the set of rectangles that reach it, held as a sum
    // of one random number per rectangle (updated at each edge), how many
    // there are, and the first run at which one of them ends. Runs j < k
    // have the same set exactly when they have as many and none of j's has
    // ended by k (rectangles reach unbroken runs), so a clash of sums never
    // joins two different sets.
    std::vector<quint64> sum(static_cast<size_t>(runs));
    std::vector<int> count(static_cast<size_t>(runs)), firstEnd(static_cast<size_t>(runs));
    struct SetHash
    {
        const quint64 *sum;
        size_t operator()(int k) const { return size_t(sum[k]); }
    };
    struct SetEqual
    {
        const int *count, *firstEnd;
        bool operator()(int j, int k) const
        {
            return count[j] == count[k] && firstEnd[std::min(j, k)] > std::max(j, k);
        }
    };
    RowCache<int, SetHash, SetEqual> composed(SetHash{sum.data()}, SetEqual{count.data(), firstEnd.data()});
    const auto token = [](int i) {
        quint64 z = quint64(i) + 0x9e3779b97f4a7c15ull; // splitmix64
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };

    std::vector<quint64> active(size_t(n + 63) / 64, 0);
    std::vector<int> ends; // a min-heap of the reaching rectangles' end runs (stale ones dropped lazily)
    std::vector<std::vector<Span>> covered(static_cast<size_t>(runs)); // of the runs that composed their row
    std::vector<int> reach;
    std::vector<Span> spans;
    quint64 h = 0;
    int m = 0;
    for (int k = 0; k < runs; ++k) {
        for (int p = endAt[size_t(k)]; p < endAt[size_t(k) + 1]; ++p) {
            const int i = ending[size_t(p)];
            active[size_t(i) / 64] &= ~(quint64(1) << (i % 64));
            h -= token(i);
            --m;
        }
        for (int p = startAt[size_t(k)]; p < startAt[size_t(k) + 1]; ++p) {
            const int i = starting[size_t(p)];
            active[size_t(i) / 64] |= quint64(1) << (i % 64);
            h += token(i);
            ++m;
            ends.push_back(endRun[size_t(i)]);
            std::push_heap(ends.begin(), ends.end(), std::greater<int>());
        }
        while (!ends.empty() && ends.front() <= k) {
            std::pop_heap(ends.begin(), ends.end(), std::greater<int>());
            ends.pop_back();
        }
        sum[size_t(k)] = h;
        count[size_t(k)] = m;
        firstEnd[size_t(k)] = ends.empty() ? INT_MAX : ends.front();
        if (m == 0)
            continue;

        const int y0 = edges[size_t(k)], y1 = edges[size_t(k) + 1];
        int from = composed.claim(k, k);
        int rowsFrom = y0;
        if (from < 0) {
            from = k;
            reach.clear();
            for (size_t w = 0; w < active.size(); ++w)
                for (quint64 bits = active[w]; bits; bits &= bits - 1)
                    reach.push_back(int(w * 64) + std::countr_zero(bits));
            int first = 0, lo = INT_MAX, hi = INT_MIN;
            for (int r = 0; r < int(reach.size()); ++r) {
                const QRect &d = fills[size_t(reach[size_t(r)])].r;
                if (d.left() <= lo && d.right() + 1 >= hi)
                    first = r;
                lo = std::min(lo, d.left());
                hi = std::max(hi, d.right() + 1);
            }
            QRgb *row = surface.row(y0);
            const QRect &under = fills[size_t(reach[size_t(first)])].r;
            bool within = true;
            for (int r = first; r < int(reach.size()); ++r) {
                const DeviceFill &f = fills[size_t(reach[size_t(r)])];
                fillRun(row + f.r.left(), f.r.width(), f.color);
                within = within && f.r.left() >= under.left() && f.r.right() <= under.right();
            }
            // What the row covers, to copy: the lowest rectangle's span when
            // the others lie inside it.
            std::vector<Span> &merged = covered[size_t(k)];
            if (within) {
                merged.push_back({under.left(), under.right() + 1});
            } else {
                spans.clear();
                for (int r = first; r < int(reach.size()); ++r) {
                    const QRect &d = fills[size_t(reach[size_t(r)])].r;
                    spans.push_back({d.left(), d.right() + 1});
                }
                std::sort(spans.begin(), spans.end(), [](const Span &p, const Span &q) { return p.a < q.a; });
                for (const Span &sp : spans) {
                    if (!merged.empty() && sp.a <= merged.back().b)
                        merged.back().b = std::max(merged.back().b, sp.b);
                    else
                        merged.push_back(sp);
                }
            }
            rowsFrom = y0 + 1;
        }
        const std::vector<Span> &over = covered[size_t(from)];
        for (int y = rowsFrom; y < y1; ++y)
            copyRow(surface, edges[size_t(from)], y, over.data(), int(over.size()));
    }
}

} // namespace

namespace {
bool paintList(platform::DrawContext &g, const ShapeList &list, bool allowFast);
}

bool paint(platform::DrawContext &g, const ShapeList &list, bool allowFast)
{
    const bool fast = paintList(g, list, allowFast);
    g.setColor(QColor::fromRgb(list.color()));
    g.setPenSize(list.penWidth(), list.penHeight());
    return fast;
}

namespace {
bool paintList(platform::DrawContext &g, const ShapeList &list, bool allowFast)
{
    DeviceSurface surface;
    if (!allowFast || !deviceSurface(g, surface)) {
        for (const FillRect &r : list.rects) {
            g.setColor(QColor::fromRgb(r.color));
            g.fillRect(r.x, r.y, r.w, r.h);
        }
        for (const FillRect &o : list.ovals) {
            g.setColor(QColor::fromRgb(o.color));
            g.fillOval(o.x, o.y, o.w, o.h);
        }
        return false;
    }

    ++gDirectPaints;
    const QRect &clip = surface.clip;
    if (clip.isEmpty())
        return true;

    // Device rectangles, and the ovals whose mapped box has whole-pixel
    // edges (the others go to the painter afterwards, in order).
    std::vector<DeviceFill> fills;
    fills.reserve(list.rects.size());
    for (const FillRect &r : list.rects) {
        const QRect d = surface.deviceRect(r);
        if (!d.isEmpty())
            fills.push_back({d, r.color});
    }
    struct StampAt
    {
        int x, y;
        int stamp; // index into stamps
        QRgb color;
    };
    std::vector<OvalStamp> stamps;
    std::vector<StampAt> placed;
    std::vector<const FillRect *> painterOvals;
    bool stampsUsable = true;
    for (const FillRect &o : list.ovals) {
        const double x = surface.scale * o.x + surface.dx;
        const double y = surface.scale * o.y + surface.dy;
        const double w = surface.scale * o.w;
        const double h = surface.scale * o.h;
        // Once one oval goes to the painter, every later one does too, so
        // that overlapping ovals keep their order.
        if (!stampsUsable || !isWhole(x) || !isWhole(y) || !isWhole(w) || !isWhole(h) || w > 4096 || h > 4096) {
            stampsUsable = false;
            painterOvals.push_back(&o);
            continue;
        }
        const int iw = int(w), ih = int(h);
        auto it = std::find_if(stamps.begin(), stamps.end(), [&](const OvalStamp &s) { return s.w == iw && s.h == ih; });
        if (it == stamps.end()) {
            stamps.push_back(makeStamp(iw, ih));
            it = stamps.end() - 1;
        }
        placed.push_back({int(x), int(y), int(std::distance(stamps.begin(), it)), o.color});
    }

    // The rectangles row by row, unless the bands go to worker threads; the
    // stamps over them in row bands.
    const bool byRows = !threadedBands();
    if (byRows)
        paintRows(surface, fills);

    // Row bands, each with the fills and stamps that reach it, in order.
    const int rows = clip.height();
    const int bandRows = std::max(8, rows / 96);
    const int bands = (rows + bandRows - 1) / bandRows;
    std::vector<std::vector<int>> fillsOf(bands), stampsOf(bands);
    auto bandRange = [&](int top, int bottomExcl, auto &&add) {
        const int b0 = std::max(0, (top - clip.top()) / bandRows);
        const int b1 = std::min(bands - 1, (bottomExcl - 1 - clip.top()) / bandRows);
        for (int b = b0; b <= b1; ++b)
            add(b);
    };
    for (int i = 0; i < int(fills.size()) && !byRows; ++i)
        bandRange(fills[i].r.top(), fills[i].r.bottom() + 1, [&](int b) { fillsOf[b].push_back(i); });
    for (int i = 0; i < int(placed.size()); ++i) {
        const OvalStamp &st = stamps[placed[i].stamp];
        const int top = std::max(clip.top(), placed[i].y + st.top);
        const int bottom = std::min(clip.bottom() + 1, placed[i].y + st.bottom);
        if (top < bottom)
            bandRange(top, bottom, [&](int b) { stampsOf[b].push_back(i); });
    }

    const int left = clip.left(), right = clip.right() + 1;
    const auto band = [&](int b) {
        const int y0 = clip.top() + b * bandRows;
        const int y1 = std::min(clip.bottom() + 1, y0 + bandRows);
        for (int i : fillsOf[b]) {
            const DeviceFill &f = fills[i];
            const int top = std::max(y0, f.r.top());
            const int bottom = std::min(y1, f.r.bottom() + 1);
            for (int y = top; y < bottom; ++y)
                fillRun(surface.row(y) + f.r.left(), f.r.width(), f.color);
        }
        for (int i : stampsOf[b]) {
            const StampAt &s = placed[i];
            for (const OvalStamp::Run &run : stamps[s.stamp].runs) {
                const int y = s.y + run.dy;
                if (y < y0 || y >= y1)
                    continue;
                const int x0 = std::max(left, s.x + run.x0);
                const int x1 = std::min(right, s.x + run.x1);
                if (x0 < x1)
                    fillRun(surface.row(y) + x0, x1 - x0, s.color);
            }
        }
    };
    if (!byRows)
        pixelkernels::runParallel(bands, band);
    else if (!placed.empty())
        for (int b = 0; b < bands; ++b)
            band(b);

    for (const FillRect *o : painterOvals) {
        g.setColor(QColor::fromRgb(o->color));
        g.fillOval(o->x, o->y, o->w, o->h);
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------- the grid

bool paintGrid(platform::DrawContext &g, const FillRect &ground, const ShapeList &cell, const std::vector<int> &xs,
               const std::vector<int> &ys)
{
    DeviceSurface surface;
    if (!deviceSurface(g, surface) || threadedBands())
        return false;
    const int nr = int(cell.rects.size());
    if (nr > 32 || cell.ovals.size() > 1 || xs.empty() || ys.empty())
        return false;
    const QRect &clip = surface.clip;
    const int cl = clip.left(), cr = clip.right() + 1, ct = clip.top(), cb = clip.bottom() + 1;
    if (clip.isEmpty()) {
        ++gDirectPaints;
        return true;
    }
    const double s = surface.scale;
    // The ground, which every later shape must lie on.
    const Span gx = mapSpan(s, surface.dx, ground.x, ground.w, cl, cr);
    const Span gy = mapSpan(s, surface.dy, ground.y, ground.h, ct, cb);
    if (ground.w <= 0 || ground.h <= 0 || gx.empty() || gy.empty())
        return false;

    const int nc = int(xs.size()), nrow = int(ys.size());
    // Spans per column and item, per row and item (x does not depend on the
    // row, nor y on the column).
    std::vector<Span> colSpans(size_t(nc * nr)), rowSpans(size_t(nrow * nr));
    for (int i = 0; i < nc; ++i)
        for (int k = 0; k < nr; ++k) {
            const FillRect &r = cell.rects[size_t(k)];
            colSpans[size_t(i * nr + k)] = r.w > 0 ? mapSpan(s, surface.dx, xs[size_t(i)] + r.x, r.w, cl, cr) : Span{};
        }
    for (int j = 0; j < nrow; ++j)
        for (int k = 0; k < nr; ++k) {
            const FillRect &r = cell.rects[size_t(k)];
            rowSpans[size_t(j * nr + k)] = r.h > 0 ? mapSpan(s, surface.dy, ys[size_t(j)] + r.y, r.h, ct, cb) : Span{};
        }
    // The oval: one stamp, whole-pixel placed in every cell.
    OvalStamp stamp;
    std::vector<int> ovalX(static_cast<size_t>(nc)), ovalY(static_cast<size_t>(nrow));
    const bool oval = !cell.ovals.empty();
    int runLeft = 0, runRight = 0;
    std::vector<int> firstRun;
    if (oval) {
        const FillRect &o = cell.ovals.front();
        const double w = s * o.w, h = s * o.h;
        if (!isWhole(w) || !isWhole(h) || w > 4096 || h > 4096)
            return false;
        for (int i = 0; i < nc; ++i) {
            const double x = s * (xs[size_t(i)] + o.x) + surface.dx;
            if (!isWhole(x))
                return false;
            ovalX[size_t(i)] = int(x);
        }
        for (int j = 0; j < nrow; ++j) {
            const double y = s * (ys[size_t(j)] + o.y) + surface.dy;
            if (!isWhole(y))
                return false;
            ovalY[size_t(j)] = int(y);
        }
        stamp = makeStamp(int(w), int(h));
        const int n = stamp.bottom - stamp.top;
        firstRun.assign(size_t(std::max(n, 0)) + 1, int(stamp.runs.size()));
        for (int k = int(stamp.runs.size()) - 1; k >= 0; --k)
            firstRun[size_t(stamp.runs[size_t(k)].dy - stamp.top)] = k;
        for (int r = n - 1; r >= 0; --r)
            firstRun[size_t(r)] = std::min(firstRun[size_t(r)], firstRun[size_t(r) + 1]);
        if (!stamp.runs.empty()) {
            runLeft = stamp.runs.front().x0;
            runRight = stamp.runs.front().x1;
            for (const OvalStamp::Run &run : stamp.runs) {
                runLeft = std::min(runLeft, run.x0);
                runRight = std::max(runRight, run.x1);
            }
        }
    }
    const bool ovalRows = oval && !stamp.runs.empty();

    // Each cell's reach; cells of neighbouring columns, and of neighbouring
    // rows, must not meet (then the order between cells does not matter),
    // and all must lie on the ground.
    const auto reach = [&](int n, const std::vector<Span> &spans, const std::vector<int> &ovalAt, int o0, int o1,
                           int lo, int hi, std::vector<Span> &out) {
        out.assign(size_t(n), Span{});
        for (int i = 0; i < n; ++i) {
            Span u{INT_MAX, INT_MIN};
            for (int k = 0; k < nr; ++k) {
                const Span &sp = spans[size_t(i * nr + k)];
                if (!sp.empty()) {
                    u.a = std::min(u.a, sp.a);
                    u.b = std::max(u.b, sp.b);
                }
            }
            if (ovalRows) {
                const int a = std::max(lo, ovalAt[size_t(i)] + o0), b = std::min(hi, ovalAt[size_t(i)] + o1);
                if (a < b) {
                    u.a = std::min(u.a, a);
                    u.b = std::max(u.b, b);
                }
            }
            out[size_t(i)] = u.a < u.b ? u : Span{};
        }
        int last = INT_MIN;
        for (const Span &u : out) {
            if (u.empty())
                continue;
            if (u.a < last)
                return false;
            last = u.b;
        }
        return true;
    };
    std::vector<Span> colReach, rowReach;
    if (!reach(nc, colSpans, ovalX, runLeft, runRight, cl, cr, colReach)
        || !reach(nrow, rowSpans, ovalY, stamp.top, stamp.bottom, ct, cb, rowReach))
        return false;
    for (const Span &u : colReach)
        if (!u.empty() && (u.a < gx.a || u.b > gx.b))
            return false;
    for (const Span &u : rowReach)
        if (!u.empty() && (u.a < gy.a || u.b > gy.b))
            return false;

    ++gDirectPaints;
    ++gGridPaints;
    // A row's pixels follow from which of the cell's rectangles reach it and
    // which row of the oval: rows alike in both are alike in every pixel.
    RowCache<quint64> composed;
    int j = 0;
    for (int y = gy.a; y < gy.b; ++y) {
        while (j < nrow && (rowReach[size_t(j)].empty() || rowReach[size_t(j)].b <= y))
            ++j;
        quint64 key = 0;
        if (j < nrow && y >= rowReach[size_t(j)].a) {
            for (int k = 0; k < nr; ++k) {
                const Span &sp = rowSpans[size_t(j * nr + k)];
                if (y >= sp.a && y < sp.b)
                    key |= quint64(1) << k;
            }
            if (ovalRows) {
                const int dy = y - ovalY[size_t(j)];
                if (dy >= stamp.top && dy < stamp.bottom)
                    key |= quint64(dy - stamp.top + 1) << 32;
            }
        }
        QRgb *row = surface.row(y);
        if (const int from = composed.claim(key, y); from >= 0) {
            copyRow(surface, from, y, &gx, 1);
            continue;
        }
        fillRun(row + gx.a, gx.b - gx.a, ground.color);
        if (key == 0)
            continue;
        for (int i = 0; i < nc; ++i) {
            for (int k = 0; k < nr; ++k) {
                if (!(key & (quint64(1) << k)))
                    continue;
                const Span &sp = colSpans[size_t(i * nr + k)];
                if (!sp.empty())
                    fillRun(row + sp.a, sp.b - sp.a, cell.rects[size_t(k)].color);
            }
        }
        if (key >> 32) {
            const int r = int(key >> 32) - 1;
            const QRgb c = cell.ovals.front().color;
            for (int i = 0; i < nc; ++i)
                for (int k = firstRun[size_t(r)]; k < firstRun[size_t(r) + 1]; ++k) {
                    const int x0 = std::max(cl, ovalX[size_t(i)] + stamp.runs[size_t(k)].x0);
                    const int x1 = std::min(cr, ovalX[size_t(i)] + stamp.runs[size_t(k)].x1);
                    if (x0 < x1)
                        fillRun(row + x0, x1 - x0, c);
                }
        }
    }
    g.setColor(QColor::fromRgb(cell.color()));
    g.setPenSize(cell.penWidth(), cell.penHeight());
    return true;
}

} // namespace alignment
