/*
 * Fills a ground rectangle and opaque ovals by writing each device pixel once, when the context
 * exposes its pixels. Each oval's filled rows are traced from a QPainter fill on a grey scratch
 * picture, and the traces are cached per thread. For each row, the ground span and the oval runs
 * are merged into disjoint segments, with later ovals covering earlier ones, and then written. If
 * any precondition fails, the context draws the ground and each oval itself.
 */
#include "drawing/ovalrows.h"

#include "drawing/alignmentraster.h"
#include "platform/drawcontext.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>

namespace ovalrows {

namespace {

// Counts calls that took the direct path, including those whose clip turned out empty; directFills
// reads it.
std::atomic<long long> gDirect{0};

// The rows of one oval as the painter fills it on a picture of `size`
// under `transform`: per device row from `top`, the run [x0, x1) (empty
// when x1 <= x0).
struct OvalRows
{
    QSize size;
    QTransform transform;
    QRectF rect;
    int top = 0;
    std::vector<std::pair<int, int>> runs;
    bool single = true; // every row one run at most
};

OvalRows traceOval(const QSize &size, const QTransform &t, const QRectF &rect)
{
    OvalRows o;
    o.size = size;
    o.transform = t;
    o.rect = rect;
    QImage scratch(size, QImage::Format_Grayscale8);
    scratch.fill(0);
    {
        QPainter p(&scratch);
        // With antialiasing off, each scratch pixel is either 0 or the brush value, so any
        // non-zero pixel counts as inside.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setTransform(t);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(rect);
    }
    // Rows above the first filled row are not stored, so runs[0] is row `top`; empty rows further
    // down become {0, 0} so the index keeps matching the row.
    int first = -1;
    for (int y = 0; y < size.height(); ++y) {
        const uchar *row = scratch.constScanLine(y);
        int x0 = 0;
        while (x0 < size.width() && row[x0] == 0)
            ++x0;
        if (x0 == size.width()) {
            if (first >= 0)
                o.runs.push_back({0, 0});
            continue;
        }
        int x1 = size.width();
        while (row[x1 - 1] == 0)
            --x1;
        // A blank pixel between the outermost filled ones means the row is more than one run,
        // which a single pair cannot hold.
        for (int x = x0; x < x1; ++x)
            if (row[x] == 0)
                o.single = false;
        if (first < 0)
            first = y;
        o.runs.push_back({x0, x1});
    }
    // Trailing empty rows are dropped; if nothing was filled, runs is empty and top is 0, so no
    // row reads this trace.
    while (!o.runs.empty() && o.runs.back().second <= o.runs.back().first)
        o.runs.pop_back();
    o.top = std::max(first, 0);
    return o;
}

std::shared_ptr<const OvalRows> rowsOf(const QSize &size, const QTransform &t, const QRectF &rect)
{
    // Holds up to six traces per thread, matched by exact equality, and evicts the oldest when
    // full.
    thread_local std::vector<std::shared_ptr<const OvalRows>> cache;
    for (const auto &o : cache)
        if (o->size == size && o->transform == t && o->rect == rect)
            return o;
    if (cache.size() >= 6)
        cache.erase(cache.begin());
    cache.push_back(std::make_shared<const OvalRows>(traceOval(size, t, rect)));
    return cache.back();
}

inline void fillRun(QRgb *p, int n, QRgb c)
{
    if (n >= 16)
        std::wmemset(reinterpret_cast<wchar_t *>(p), static_cast<wchar_t>(c), size_t(n));
    else
        std::fill_n(p, n, c);
}

struct Segment
{
    int x0, x1;
    QRgb color;
};

// Lays [x0, x1) of colour c over the segments, in place.
void overlay(std::vector<Segment> &segs, std::vector<Segment> &tmp, int x0, int x1, QRgb c)
{
    if (x1 <= x0)
        return;
    // tmp is the caller's scratch vector, reused across calls; after the swap it holds the old
    // list.
    tmp.clear();
    bool placed = false;
    // Example: laying [3,6) C over {[0,10) A} gives {[0,3) A, [3,6) C, [6,10) A}; C goes in before
    // the first segment it overlaps or that lies past x1, so the list stays sorted.
    for (const Segment &s : segs) {
        if (s.x1 <= x0 || s.x0 >= x1) {
            if (!placed && s.x0 >= x1) {
                tmp.push_back({x0, x1, c});
                placed = true;
            }
            tmp.push_back(s);
            continue;
        }
        if (s.x0 < x0)
            tmp.push_back({s.x0, x0, s.color});
        if (!placed) {
            tmp.push_back({x0, x1, c});
            placed = true;
        }
        if (s.x1 > x1)
            tmp.push_back({x1, s.x1, s.color});
    }
    if (!placed)
        tmp.push_back({x0, x1, c});
    segs.swap(tmp);
}

} // namespace

long long directFills() { return gDirect.load(); }

namespace {
// Every false return comes before any pixel is written: no device surface, a colour not fully
// opaque, or an oval row with a gap. The caller then draws everything itself.
bool writeGroundAndOvals(platform::DrawContext &g, const QRectF &ground, const QColor &groundColor,
                         const std::vector<Oval> &ovals)
{
    alignment::DeviceSurface surface;
    if (!alignment::deviceSurface(g, surface) || groundColor.alpha() != 255)
        return false;
    for (const Oval &o : ovals)
        if (o.color.alpha() != 255)
            return false;
    QPainter &p = g.painter();
    auto *img = static_cast<QImage *>(p.paintEngine()->paintDevice());
    const QTransform t = p.deviceTransform();
    std::vector<std::shared_ptr<const OvalRows>> rows;
    // Ovals with no width or height get a null entry and are skipped on every row.
    for (const Oval &o : ovals) {
        if (o.rect.width() <= 0 || o.rect.height() <= 0) {
            rows.push_back(nullptr);
            continue;
        }
        auto r = rowsOf(img->size(), t, o.rect);
        if (!r->single)
            return false;
        rows.push_back(std::move(r));
    }
    ++gDirect;
    const QRect &clip = surface.clip;
    if (clip.isEmpty())
        return true;
    const QRect groundRect = ground.width() > 0 && ground.height() > 0
                                 ? surface.deviceRect({ground.x(), ground.y(), ground.width(), ground.height(), 0})
                                 : QRect();
    const QRgb gc = groundColor.rgba();
    std::vector<Segment> segs, tmp;
    // For each clipped row, start with the ground span and lay each oval's run over it in order,
    // so the last oval wins, then write each segment once.
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        segs.clear();
        if (y >= groundRect.top() && y <= groundRect.bottom() && !groundRect.isEmpty())
            segs.push_back({groundRect.left(), groundRect.right() + 1, gc});
        for (size_t k = 0; k < ovals.size(); ++k) {
            const OvalRows *r = rows[k].get();
            if (!r || y < r->top || y >= r->top + int(r->runs.size()))
                continue;
            const auto &run = r->runs[size_t(y - r->top)];
            // clip.right() is inclusive, hence the + 1; a run clipped to nothing is dropped by
            // overlay.
            overlay(segs, tmp, std::max(run.first, clip.left()), std::min(run.second, clip.right() + 1),
                    ovals[k].color.rgba());
        }
        QRgb *row = surface.row(y);
        for (const Segment &s : segs)
            fillRun(row + s.x0, s.x1 - s.x0, s.color);
    }
    // The context's state as its own calls leave it.
    g.setColor(ovals.empty() ? groundColor : ovals.back().color);
    if (!ovals.empty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::NoBrush);
    }
    return true;
}

} // namespace

// On the fallback path, the context's own fillRect and fillOval draw the ground and then each
// oval, and false is returned.
bool fillGroundAndOvals(platform::DrawContext &g, const QRectF &ground, const QColor &groundColor,
                        const std::vector<Oval> &ovals, bool direct)
{
    if (direct && writeGroundAndOvals(g, ground, groundColor, ovals))
        return true;
    g.setColor(groundColor);
    g.fillRect(ground.x(), ground.y(), ground.width(), ground.height());
    for (const Oval &o : ovals) {
        g.setColor(o.color);
        g.fillOval(o.rect.x(), o.rect.y(), o.rect.width(), o.rect.height());
    }
    return false;
}

} // namespace ovalrows
