#include "patterns/sharpness/cDotFocus.h"

#include "platform/pixelkernels.h"
#include "drawing/alignmentraster.h"
#include "patterns/sharpness/periodicrows.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/vectorstate.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <unordered_map>
#include <tuple>
#include <vector>

namespace {

struct Variant
{
    const char *suffix;
    int ground[3];
    int glyph[3];
};

constexpr Variant kVariants[11] = {
    {"White", {255, 255, 255}, {0, 0, 0}},
    {"Yellow", {255, 255, 0}, {0, 0, 0}},
    {"Cyan", {0, 255, 255}, {0, 0, 0}},
    {"Red", {255, 0, 0}, {0, 0, 0}},
    {"Green", {0, 255, 0}, {0, 0, 0}},
    {"Red on Black", {0, 0, 0}, {255, 0, 0}},
    {"Green on Black", {0, 0, 0}, {0, 255, 0}},
    {"Blue on Black", {0, 0, 0}, {0, 0, 255}},
    {"Yellow on Black", {0, 0, 0}, {255, 255, 0}},
    {"Offset RGB", {0, 0, 0}, {128, 128, 128}},
    {"White on Black", {0, 0, 0}, {255, 255, 255}},
};
constexpr int kOffsetRGB = 10;

QColor colour(const int (&c)[3]) { return platform::rgb(c[0], c[1], c[2]); }

void glyph(platform::DrawContext &g, int i, double x, double y)
{
    switch (i) {
    case 0: // plus with an empty centre
        g.drawLine(x + 3, y - 1, x + 3, y + 2);
        g.drawLine(x + 3, y + 4, x + 3, y + 7);
        g.drawLine(x - 1, y + 3, x + 2, y + 3);
        g.drawLine(x + 4, y + 3, x + 7, y + 3);
        break;
    case 1: // nine dots
        for (int a = 0; a <= 4; a += 2)
            for (int b = 0; b <= 4; b += 2)
                g.drawLine(x + a, y + b, x + a, y + b);
        break;
    default: // X with an empty centre
        g.drawLine(x, y, x + 2, y + 2);
        g.drawLine(x, y + 6, x + 2, y + 4);
        g.drawLine(x + 4, y + 2, x + 6, y);
        g.drawLine(x + 4, y + 4, x + 6, y + 6);
        break;
    }
}

// One pass of the glyph grid: its origin and colour.
struct GridPass
{
    int ox, oy;
    QColor colour;
};

// A glyph as the context draws it, as runs of device pixels per row
// relative to the device pixel of its origin.
struct GlyphStamp
{
    struct Run
    {
        int dy, x0, x1; // x1 exclusive
    };
    std::vector<Run> runs;
    int left = 0, right = 0, top = 0, bottom = 0; // bounds, right and bottom exclusive
    bool valid = true;
};

constexpr int kStampOrigin = 10; // units from the scratch picture's corner
constexpr int kStampSide = 24;   // units

// Null (no runs, valid false) when the painter blends any pixel of the
// glyph (a pen thinner than a device pixel): a stamp holds whole pixels only.
GlyphStamp makeStamp(int kind, double pen, double scale)
{
    const int side = int(std::lround(kStampSide * scale));
    const int origin = int(std::lround(kStampOrigin * scale));
    QImage scratch(side, side, QImage::Format_RGB32);
    scratch.fill(0xff000000u);
    scratch.setDevicePixelRatio(scale);
    {
        platform::DrawContext d(scratch);
        d.setColor(platform::rgb(255, 255, 255));
        d.setPenSize(pen, pen);
        glyph(d, kind, kStampOrigin, kStampOrigin);
    }
    GlyphStamp st;
    st.left = st.top = side;
    for (int y = 0; y < side; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < side;) {
            if (row[x] == 0xff000000u) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < side && row[x] != 0xff000000u) {
                if (row[x] != 0xffffffffu) {
                    st.valid = false;
                    return st;
                }
                ++x;
            }
            st.runs.push_back({y - origin, start - origin, x - origin});
            st.left = std::min(st.left, start - origin);
            st.right = std::max(st.right, x - origin);
            st.top = std::min(st.top, y - origin);
            st.bottom = std::max(st.bottom, y - origin + 1);
        }
    }
    return st;
}

// The ground and the glyph grids written row by row into the pixels under
// g, each pixel once: the same pixels as filling the ground and drawing
// every glyph through the context (the glyphs are drawn once each into a
// scratch picture and stamped, which gives the painter's own pixels
// wherever a glyph's origin falls on a whole device pixel; each different
// row is composed once and laid down from a repeating period). Glyphs that reach past the pixels are drawn through the
// context afterwards (glyphs never overlap). Leaves g's pen as the last grid
// row set it and its colour as the last pass's. False, having drawn
// nothing, where the pixels cannot be written so.
bool drawGridsDirect(platform::DrawContext &g, const QColor &ground, const std::vector<GridPass> &passes, bool hiDPI)
{
    if (g.antialias() || g.transparency() != 0.0 || passes.empty())
        return false;
    alignment::DeviceSurface surface;
    if (!alignment::deviceSurface(g, surface))
        return false;
    const double s = surface.scale;
    auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e9; };
    if (!whole(10 * s) || !whole(surface.dx) || !whole(surface.dy))
        return false;
    const QRect groundRect = surface.deviceRect({0, 0, double(g.width()), double(g.height()), ground.rgb()});

    // Stamps by kind and pen (1, or 0.5 on odd rows with hiDPI), kept for
    // the last scale drawn at.
    thread_local double stampScale = 0;
    thread_local GlyphStamp cached[2][3];
    if (stampScale != s) {
        stampScale = 0;
        for (int k = 0; k < 3; ++k) {
            cached[0][k] = makeStamp(k, 1, s);
            cached[1][k] = makeStamp(k, 0.5, s);
        }
        stampScale = s;
    }
    GlyphStamp stamps[2][3];
    for (int k = 0; k < 3; ++k) {
        stamps[0][k] = cached[0][k];
        if (hiDPI)
            stamps[1][k] = cached[1][k];
        if (!stamps[0][k].valid || !stamps[1][k].valid)
            return false;
    }

    // Glyph columns are 20 units apart and the kinds repeat every three:
    // away from the ends a row of glyphs repeats every `period` pixels.
    const int pitch = int(20 * s), period = 3 * pitch;
    int reachLeft = 0, reachRight = 0; // the farthest any glyph reaches from its origin
    for (const auto &byPen : stamps)
        for (const GlyphStamp &st : byPen)
            if (!st.runs.empty()) {
                reachLeft = std::min(reachLeft, st.left);
                reachRight = std::max(reachRight, st.right);
            }
    if (reachRight > pitch || -reachLeft > pitch)
        return false;

    struct Placed
    {
        int x; // device column of the origin
        const GlyphStamp *stamp;
    };
    struct Edge
    {
        int kind;
        double pen;
        int x, y; // units
        QColor colour;
    };
    // A glyph row's stamped glyphs (by column) and the glyphs it leaves to
    // the context (kind, column in units).
    struct RowGlyphs
    {
        std::vector<Placed> placed;
        std::vector<std::pair<int, int>> edges;
        int top = INT_MAX, bottom = INT_MIN; // device rows reached, relative to the origin
        QRgb colour = 0;
        // Device columns [repeatFrom, repeatTo) meet only glyphs of columns
        // whose every kind lies within the pixels' columns: there the row
        // repeats every period.
        int repeatFrom = 0, repeatTo = 0;
    };
    struct Row
    {
        int y;  // device row of the origin
        int id; // index into glyphsOf
    };
    // Rows whose every glyph lies within the rows of the pixels depend on
    // their pass, first glyph kind and pen alone: one list serves them all.
    std::vector<RowGlyphs> glyphsOf;
    std::map<std::tuple<int, int, int>, int> shared;
    std::vector<Row> rows;
    std::vector<Edge> edges;
    const QRect &clip = surface.clip;
    const QRect inside = clip & groundRect;
    for (std::size_t passIndex = 0; passIndex < passes.size(); ++passIndex) {
        const GridPass &pass = passes[passIndex];
        const int xEnd = static_cast<int>(static_cast<double>(g.width()) + pass.ox);
        const int yEnd = static_cast<int>(static_cast<double>(g.height()) + pass.oy);
        const int perRow = (xEnd - pass.ox) / 20 + 1;
        const int x0 = int(s * pass.ox + surface.dx);
        // The first and last column whose glyphs of every kind lie within the columns of the pixels.
        int first = 0, last = perRow - 1;
        while (first <= last && x0 + first * pitch + reachLeft < inside.left())
            ++first;
        while (last >= first && x0 + last * pitch + reachRight > inside.right() + 1)
            --last;
        int i = 0;
        int r = 0;
        for (int y = pass.oy; y <= yEnd; y += 20, ++r) {
            const int i0 = i;
            i = (i + perRow) % 3;
            const int penIndex = (r % 2 == 1 && hiDPI) ? 1 : 0;
            const int dy = int(s * y + surface.dy);
            int top = INT_MAX, bottom = INT_MIN;
            for (const GlyphStamp &st : stamps[penIndex]) {
                top = std::min(top, st.top);
                bottom = std::max(bottom, st.bottom);
            }
            const bool wholeRows = dy + top >= inside.top() && dy + bottom <= inside.bottom() + 1;
            const auto key = std::make_tuple(int(passIndex), i0, penIndex);
            int id = -1;
            if (wholeRows) {
                const auto it = shared.find(key);
                if (it != shared.end())
                    id = it->second;
            }
            if (id < 0) {
                RowGlyphs row;
                row.colour = pass.colour.rgb();
                row.repeatFrom = x0 + (first + 1) * pitch;
                row.repeatTo = x0 + (last - 1) * pitch;
                int k = i0;
                for (int x = pass.ox; x <= xEnd; x += 20, k = (k + 1) % 3) {
                    const GlyphStamp &st = stamps[penIndex][k];
                    const int dx = int(s * x + surface.dx);
                    const QRect bounds(dx + st.left, dy + st.top, st.right - st.left, st.bottom - st.top);
                    if (inside.contains(bounds)) {
                        row.placed.push_back({dx, &st});
                        row.top = std::min(row.top, st.top);
                        row.bottom = std::max(row.bottom, st.bottom);
                    } else if (bounds.intersects(clip)) {
                        row.edges.push_back({k, x});
                    }
                }
                id = int(glyphsOf.size());
                glyphsOf.push_back(std::move(row));
                if (wholeRows)
                    shared.emplace(key, id);
            }
            const RowGlyphs &row = glyphsOf[std::size_t(id)];
            for (const auto &[kind, x] : row.edges)
                edges.push_back({kind, penIndex ? 0.5 : 1.0, x, y, pass.colour});
            if (!row.placed.empty())
                rows.push_back({dy, id});
        }
    }

    // A device row is fixed by the glyph rows that reach it (their glyph
    // list and the row's place in them). Each different device row is
    // composed once, as its two ends and one period of the part between
    // that repeats, and laid down from those wherever it recurs.
    const QRect &area = inside;
    if (!area.isEmpty()) {
        platform::clearUpperVectorState();
        // The glyph rows reaching each device row, in drawing order: device
        // row y's are reachList[reachStart[y - top], reachStart[y - top + 1]).
        std::vector<int> reachStart(std::size_t(area.height()) + 1, 0), reachList;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < rows.size(); ++k) {
                const RowGlyphs &row = glyphsOf[std::size_t(rows[k].id)];
                for (int y = rows[k].y + row.top; y < rows[k].y + row.bottom; ++y) {
                    const std::size_t at = std::size_t(y - area.top());
                    if (pass == 0)
                        ++reachStart[at + 1];
                    else
                        reachList[std::size_t(reachStart[at]++)] = int(k);
                }
            }
            if (pass == 0) {
                std::partial_sum(reachStart.begin(), reachStart.end(), reachStart.begin());
                reachList.resize(std::size_t(reachStart.back()));
            } else {
                // Filling moved each start to the next row's: move them back.
                std::copy_backward(reachStart.begin(), reachStart.end() - 1, reachStart.end());
                reachStart.front() = 0;
            }
        }
        const QRgb g0 = ground.rgb();
        const int left = area.left(), right = area.right() + 1;
        // The pixels [u, v) of the device row that the glyph rows `reach`
        // (pairs of glyph list and row within it) give.
        const auto compose = [&](const std::vector<int> &key, int u, int v, QRgb *out) {
            pixelkernels::fillPixels(out, v - u, g0);
            for (std::size_t n = 0; n < key.size(); n += 2) {
                const RowGlyphs &row = glyphsOf[std::size_t(key[n])];
                const int dy = key[n + 1];
                auto p = std::lower_bound(row.placed.begin(), row.placed.end(), u - reachRight,
                                          [](const Placed &a, int x) { return a.x < x; });
                for (; p != row.placed.end() && p->x + reachLeft < v; ++p) {
                    for (const GlyphStamp::Run &run : p->stamp->runs) {
                        if (run.dy != dy)
                            continue;
                        const int a = std::max(u, p->x + run.x0), b = std::min(v, p->x + run.x1);
                        if (a < b)
                            std::fill(out + (a - u), out + (b - u), row.colour);
                    }
                }
            }
        };
        struct Composed
        {
            int from = 0, to = 0; // the repeating part [from, to)
            std::vector<QRgb> head, tail;
            periodicrows::Tile tile;
        };
        struct KeyHash
        {
            std::size_t operator()(const std::vector<int> &v) const
            {
                quint64 h = v.size();
                for (int x : v) {
                    h = (h ^ quint64(unsigned(x))) * 0x9e3779b97f4a7c15ull;
                    h ^= h >> 31;
                }
                return std::size_t(h);
            }
        };
        std::unordered_map<std::vector<int>, Composed, KeyHash> composed;
        std::vector<int> key;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const std::size_t at = std::size_t(y - area.top());
            const auto reachBegin = reachList.begin() + reachStart[at], reachEnd = reachList.begin() + reachStart[at + 1];
            QRgb *out = surface.row(y);
            if (reachBegin == reachEnd) {
                periodicrows::fill(out + left, right - left, g0);
                continue;
            }
            key.clear();
            for (auto k = reachBegin; k != reachEnd; ++k) {
                key.push_back(rows[std::size_t(*k)].id);
                key.push_back(y - rows[std::size_t(*k)].y);
            }
            auto it = composed.find(key);
            if (it == composed.end()) {
                Composed c;
                c.from = left;
                c.to = right;
                for (std::size_t n = 0; n < key.size(); n += 2) {
                    const RowGlyphs &row = glyphsOf[std::size_t(key[n])];
                    c.from = std::max(c.from, row.repeatFrom);
                    c.to = std::min(c.to, row.repeatTo);
                }
                if (c.to - c.from < period)
                    c.from = c.to = right;
                c.head.resize(std::size_t(c.from - left));
                compose(key, left, c.from, c.head.data());
                c.tail.resize(std::size_t(right - c.to));
                compose(key, c.to, right, c.tail.data());
                if (c.from < c.to) {
                    std::vector<QRgb> one(static_cast<std::size_t>(period));
                    compose(key, c.from, c.from + period, one.data());
                    c.tile = periodicrows::Tile(one.data(), period);
                }
                it = composed.emplace(key, std::move(c)).first;
            }
            const Composed &c = it->second;
            periodicrows::copy(out + left, c.head.data(), int(c.head.size()));
            c.tile.write(out + c.from, c.to - c.from);
            periodicrows::copy(out + c.to, c.tail.data(), int(c.tail.size()));
        }
    }
    for (const Edge &e : edges) {
        g.setColor(e.colour);
        g.setPenSize(e.pen, e.pen);
        glyph(g, e.kind, e.x, e.y);
    }
    // The state the grids leave: the last row's pen, the last pass's colour.
    const GridPass &last = passes.back();
    const int lastRow = (static_cast<int>(static_cast<double>(g.height()) + last.oy) - last.oy) / 20;
    const double pen = (lastRow % 2 == 1 && hiDPI) ? 0.5 : 1;
    g.setPenSize(pen, pen);
    g.setColor(last.colour);
    return true;
}

} // namespace

void cDotFocus::drawDotFocusDetails(platform::DrawContext &g, int ox, int oy, bool hiDPI)
{
    const int xEnd = static_cast<int>(static_cast<double>(g.width()) + ox);
    const int yEnd = static_cast<int>(static_cast<double>(g.height()) + oy);
    int i = 0; // not reset per row: the glyph kinds run in diagonal bands
    int r = 0;
    for (int y = oy; y <= yEnd; y += 20, ++r) {
        const double pen = (r % 2 == 1 && hiDPI) ? 0.5 : 1;
        g.setPenSize(pen, pen);
        for (int x = ox; x <= xEnd; x += 20) {
            glyph(g, i, x, y);
            i = (i + 1) % 3;
        }
    }
}

void cDotFocus::drawGroundAndDetails(platform::DrawContext &g, const QColor &ground, const QColor &colour,
                                     bool hiDPI)
{
    if (drawGridsDirect(g, ground, {{0, 0, colour}}, hiDPI))
        return;
    g.setColor(ground);
    g.fillRect(0, 0, g.width(), g.height());
    g.setColor(colour);
    drawDotFocusDetails(g, 0, 0, hiDPI);
}

void cDotFocus::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int variant = (Ladjust >= 1 && Ladjust <= 10) ? Ladjust : 11;
    const Variant &v = kVariants[variant - 1];
    const bool hiDPI = g.scaleX() > 1;
    const std::vector<GridPass> passes =
        variant == kOffsetRGB ? std::vector<GridPass>{{0, 0, platform::rgb(0, 255, 0)},
                                                      {10, 0, platform::rgb(255, 0, 0)},
                                                      {0, 10, platform::rgb(0, 0, 255)}}
                              : std::vector<GridPass>{{0, 0, colour(v.glyph)}};
    if (drawGridsDirect(g, colour(v.ground), passes, hiDPI)) {
        g.setColor(colour(v.glyph));
    } else {
        g.setColor(colour(v.ground));
        g.fillRect(0, 0, g.width(), g.height());
        for (const GridPass &pass : passes) {
            g.setColor(pass.colour);
            drawDotFocusDetails(g, pass.ox, pass.oy, hiDPI);
        }
        g.setColor(colour(v.glyph));
    }
    // The diamond, with the pen the last grid row left.
    const int J = static_cast<int>(0.45 * g.height());
    const int L = static_cast<int>(0.5 * g.width());
    const int M = static_cast<int>(0.5 * g.height());
    g.drawLine(L, M - J, L - J, M);
    g.drawLine(L - J, M, L, M + J);
    g.drawLine(L, M + J, L + J, M);
    g.drawLine(L + J, M, L, M - J);
}

QString cDotFocus::name() const
{
    if (Ladjust < 1 || Ladjust > 11)
        return QString();
    return QStringLiteral("Dot Focus ") + QLatin1String(kVariants[Ladjust - 1].suffix);
}
