/*
 * Records opaque rectangle fills, soft-edged bars, stepped rows of bars and horizontal ramps in a
 * BarBatch, then renders them in drawing order. render takes the fast path through compose when
 * directImage finds a writable 32-bit picture and every recorded colour is opaque; otherwise it
 * draws each op through the context, with each ramp drawn as a picture of its own. compose splits
 * the picture into bands of rows bounded by fill edges and builds one composed row per band from
 * the fills covering it. It copies that row down the band, and with a ground the ground also shows
 * through the uncovered gaps. drawHBar and drawHSteps wrap a one-off batch.
 */
#include "drawing/barssteps.h"

#include "platform/pixelkernels.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace appGlobals {

// Each channel moves fraction t of the way from a to b and is rounded; only red, green and blue of
// the inputs are read.
QRgb mixTowards(QRgb a, QRgb b, double t)
{
    const auto mix = [t](int ca, int cb) { return platform::RoundInt(ca + (cb - ca) * t); };
    return platform::packedRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Returns the picture only when every check passes: a detached image in a direct format, no
// transparency, an active unclipped painter with identity transform, full opacity and SourceOver.
// Any failure gives null, which sends callers to the slower paths.
QImage *directImage(platform::DrawContext &g)
{
    QImage *img = g.image();
    if (!img || img->isNull() || !pixelkernels::isDirectFormat(img->format()) || !img->isDetached())
        return nullptr;
    if (g.transparency() > 0 || !g.painter().isActive() || g.painter().hasClipping()
        || !g.painter().transform().isIdentity() || g.painter().opacity() != 1.0)
        return nullptr;
    if (g.painter().compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return img;
}

// When g is not direct, paint draws into a fresh picture of g's size carrying g's text style,
// colour and pen size, and that picture is then drawn onto g at the origin.
void paintDirect(platform::DrawContext &g, const std::function<void(platform::DrawContext &)> &paint)
{
    if (directImage(g)) {
        paint(g);
        return;
    }
    QImage picture = platform::newPicture(g.width(), g.height());
    if (picture.isNull()) {
        // No memory for an off-screen picture: draw straight onto g.
        paint(g);
        return;
    }
    {
        platform::DrawContext pc(picture);
        pc.setTextStyleOf(g);
        pc.setColor(g.color());
        pc.setPenSize(g.penWidth(), g.penHeight());
        paint(pc);
    }
    // pc's scope ended above, so its drawing on picture is over before picture is used as a
    // source.
    g.drawPicture(picture, 0, 0);
}

// ---------------------------------------------------------------------------
// BarBatch

void BarBatch::fill(int x, int y, int w, int h, QRgb colour)
{
    // Empty or negative sizes record nothing; the op stores the half-open rectangle [x, x+w) by
    // [y, y+h).
    if (w <= 0 || h <= 0)
        return;
    ops_.push_back(Op{x, y, x + w, y + h, colour});
}

void BarBatch::hBar(const QColor &leftColor, const QColor &barColor, const QColor &rightColor,
                    int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const QRgb left = leftColor.rgba();
    const QRgb bar = barColor.rgba();
    const QRgb right = rightColor.rgba();
    // The bar itself is recorded first, so the fourteen one-pixel edge columns recorded after it
    // overwrite its outer columns and reach three columns past each side.
    fill(x, y, w, h, bar);
    // The weights 0 and 1 give the end colours themselves (opaque) and 0.5
    // their rounded mean; only 0.1 and 0.9 need the general mix.
    const auto edge = [](QRgb a, QRgb b, QRgb out[7]) {
        out[0] = out[1] = 0xff000000u | a;
        out[2] = mixTowards(a, b, kEdgeWeights[2]);
        out[3] = platform::packedRgb((qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2,
                                     (qBlue(a) + qBlue(b) + 1) / 2);
        out[4] = mixTowards(a, b, kEdgeWeights[4]);
        out[5] = out[6] = 0xff000000u | b;
    };
    QRgb leftEdge[7], rightEdge[7];
    edge(left, bar, leftEdge);
    edge(bar, right, rightEdge);
    // For x = 10, w = 20: xr = 29, the left edge columns are 7..13 and the right edge columns
    // 26..32.
    const int xr = x + w - 1;
    // Left and right columns are recorded interleaved; when w is small enough that the two sets
    // share columns, the fill recorded later wins in each shared column.
    for (int i = 0; i < 7; ++i) {
        const int o = i - 3;
        fill(x + o, y, 1, h, leftEdge[i]);
        fill(xr + o, y, 1, h, rightEdge[i]);
    }
}

void BarBatch::hSteps(int stepCount, const QColor &leftColor, const QColor &fromColor,
                      const QColor &toColor, const QColor &rightColor, int x, int y, int w, int h)
{
    // Checked before anything is recorded, so a bad count leaves the batch unchanged.
    if (stepCount < 2 || stepCount > kMaxSteps)
        throw std::out_of_range("drawHSteps: the number of steps must be 2 to 51");

    // Each hBar records one bar fill and fourteen edge columns, hence 15 ops per step.
    ops_.reserve(ops_.size() + 15 * static_cast<std::size_t>(stepCount));
    int left[kMaxSteps], width[kMaxSteps];
    QColor colour[kMaxSteps];
    const int fr = fromColor.red(), fg = fromColor.green(), fb = fromColor.blue();
    const int tr = toColor.red(), tg = toColor.green(), tb = toColor.blue();
    for (int i = 0; i < stepCount; ++i) {
        // Starts are evenly spaced and truncated, and widths get 0.98 added before truncation so
        // neighbours meet or overlap. For w = 100 and 3 steps the starts are x, x+33 and x+66, and
        // the width is 34. The steps cover up to x+99 and share the columns x+33 and x+66.
        left[i] = platform::Trunc(x + static_cast<double>(i * w) / stepCount);
        width[i] = platform::Trunc(static_cast<double>(w) / stepCount + 0.98);
        // f runs from 0 at the first step to 1 at the last, so the end steps take fromColor and
        // toColor exactly; 3 steps from red 0 to red 200 give 0, 100, 200.
        const double f = static_cast<double>(i) / (stepCount - 1);
        colour[i] = platform::rgb(platform::RoundInt(fr + f * (tr - fr)), platform::RoundInt(fg + f * (tg - fg)),
                                  platform::RoundInt(fb + f * (tb - fb)));
    }
    // Each step blends into its neighbours' colours, and the row's outer ends into leftColor and
    // rightColor; later steps overwrite the edge columns they share with earlier ones.
    for (int i = 0; i < stepCount; ++i) {
        const QColor &l = i == 0 ? leftColor : colour[i - 1];
        const QColor &r = i == stepCount - 1 ? rightColor : colour[i + 1];
        hBar(l, colour[i], r, left[i], y, width[i], h);
    }
}

QRgb BarBatch::Ramp::column(int k) const
{
    // t runs from 0 to 1 across the ramp's columns, and a ramp one column wide takes fromColor
    // instead of dividing by zero. For w = 5, column 2 gets t = 0.5.
    const double t = w > 1 ? static_cast<double>(k) / (w - 1) : 0.0;
    return platform::packedRgb(platform::RoundInt(fr + dr * t), platform::RoundInt(fg + dg * t),
                               platform::RoundInt(fb + db * t));
}

void BarBatch::ramp(int x, int y, int w, int h, const QColor &fromColor, const QColor &toColor)
{
    if (w <= 0 || h <= 0)
        return;
    const int fr = fromColor.red(), fg = fromColor.green(), fb = fromColor.blue();
    ramps_.push_back(Ramp{fr, fg, fb, toColor.red() - fr, toColor.green() - fg, toColor.blue() - fb, x, w});
    // The op's colour is toColor made opaque, which lets the ramp pass render's opacity check and
    // is what render leaves on g when the ramp is last. The index ties the op to its Ramp.
    Op op{x, y, x + w, y + h, 0xff000000u | toColor.rgb(), static_cast<int>(ramps_.size() - 1)};
    ops_.push_back(op);
}

void BarBatch::drawRamp(platform::DrawContext &g, const Op &op) const
{
    // The ramp as a picture of its own size, drawn in one piece.
    const Ramp &r = ramps_[static_cast<std::size_t>(op.ramp)];
    // If the picture cannot be allocated, the ramp is skipped.
    QImage picture = platform::newPicture(r.w, op.y1 - op.y0);
    if (picture.isNull())
        return;
    QRgb *first = platform::pictureRow(picture, 0);
    for (int k = 0; k < r.w; ++k)
        first[k] = r.column(k);
    // Every row of a ramp is the same, so the first row is computed once and copied down.
    for (int yy = 1; yy < picture.height(); ++yy)
        std::memcpy(platform::pictureRow(picture, yy), first, sizeof(QRgb) * static_cast<std::size_t>(r.w));
    g.drawPicture(picture, op.x0, op.y0);
}

void BarBatch::render(platform::DrawContext &g)
{
    if (ops_.empty())
        return;
    QImage *img = directImage(g);
    // The fast path writes pixels outright, so it is taken only if every recorded colour is fully
    // opaque; one translucent fill sends the whole batch through the context.
    const bool opaque = std::all_of(ops_.begin(), ops_.end(), [](const Op &op) { return qAlpha(op.colour) == 255; });
    if (img && opaque) {
        compose(*img);
    } else {
        // Ops are drawn in recording order so later fills cover earlier ones, as in compose.
        for (const Op &op : ops_) {
            if (op.ramp >= 0) {
                drawRamp(g, op);
                continue;
            }
            g.setColor(QColor::fromRgba(op.colour));
            g.fillRect(op.x0, op.y0, op.x1 - op.x0, op.y1 - op.y0);
        }
    }
    // g is left as drawing the fills one at a time would leave it; an empty batch returned above
    // with g untouched.
    g.setPenSize(1, 1);
    g.setColor(QColor::fromRgba(ops_.back().colour));
    clear();
}

bool BarBatch::renderOver(platform::DrawContext &g, const pixelkernels::RunRows &ground)
{
    QImage *img = directImage(g);
    // Returns false without touching g or the batch unless the picture is direct and the ground
    // has its size, so the caller can fall back.
    if (!img || ground.isNull() || ground.width() != img->width() || ground.height() != img->height())
        return false;
    if (!std::all_of(ops_.begin(), ops_.end(), [](const Op &op) { return qAlpha(op.colour) == 255; }))
        return false;
    // An empty batch also gets here and paints just the ground.
    compose(*img, &ground);
    g.setPenSize(1, 1);
    if (!ops_.empty())
        g.setColor(QColor::fromRgba(ops_.back().colour));
    clear();
    return true;
}

void BarBatch::render(QImage &picture)
{
    // Pictures in other formats are left alone, but the batch is emptied either way.
    if (!picture.isNull() && pixelkernels::isDirectFormat(picture.format()))
        compose(picture);
    clear();
}

namespace {

// Adds the columns [a, b) to `runs`, a sorted list of disjoint runs.
void addRun(std::vector<std::pair<int, int>> &runs, int a, int b)
{
    // The first run that ends at or after a.
    auto it = std::lower_bound(runs.begin(), runs.end(), a,
                               [](const std::pair<int, int> &r, int v) { return r.second < v; });
    // If no run ends at or after a, or the found run starts beyond b, nothing touches [a, b) and
    // it goes in as its own run. Runs that only touch, such as [2, 5) and [5, 8), merge.
    if (it == runs.end() || it->first > b) {
        runs.insert(it, {a, b});
        return;
    }
    // Runs [0,4), [6,9), [12,15) plus [3,7) find [0,4), extend last to [6,9) since 6 <= 7, and
    // leave [0,9), [12,15).
    auto last = it;
    while (last + 1 != runs.end() && (last + 1)->first <= b)
        ++last;
    it->first = std::min(it->first, a);
    it->second = std::max(b, last->second);
    runs.erase(it + 1, last + 1);
}

} // namespace

// Returns without drawing when pixelSurface cannot give the picture's rows.
void BarBatch::compose(QImage &picture, const pixelkernels::RunRows *ground) const
{
    pixelkernels::PixelSurface surface;
    if (!pixelkernels::pixelSurface(&picture, surface))
        return;
    const int W = surface.width;
    const int H = surface.height;

    // Clip every fill to the picture; keep the drawing order.
    std::vector<Op> ops;
    ops.reserve(ops_.size());
    std::vector<int> edges;
    edges.reserve(2 * ops_.size() + 2);
    for (Op op : ops_) {
        op.x0 = std::max(op.x0, 0);
        op.y0 = std::max(op.y0, 0);
        op.x1 = std::min(op.x1, W);
        op.y1 = std::min(op.y1, H);
        if (op.x0 >= op.x1 || op.y0 >= op.y1)
            continue;
        // Alpha is forced to 255 because composed pixels are copied over the picture outright.
        op.colour |= 0xff000000u;
        ops.push_back(op);
        // The fills of one bar share their rows: their edges go in once.
        if (edges.size() < 2 || edges[edges.size() - 2] != op.y0 || edges.back() != op.y1) {
            edges.push_back(op.y0);
            edges.push_back(op.y1);
        }
    }
    // With a ground every row of the picture must be written, so the bands span 0..H even where no
    // fill lies.
    if (ground) {
        edges.push_back(0);
        edges.push_back(H);
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // The fills of each band of rows between two edges, in drawing order:
    // every fill covers a band either whole or not at all.
    const std::size_t bands = edges.size() - 1;
    std::vector<std::vector<std::uint32_t>> inBand(bands);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // Every op's y0 and y1 are among the edges, so these lookups are exact and the op covers
        // bands first through end - 1.
        const auto first = std::lower_bound(edges.begin(), edges.end(), ops[i].y0) - edges.begin();
        const auto end = std::lower_bound(edges.begin(), edges.end(), ops[i].y1) - edges.begin();
        for (auto b = first; b < end; ++b)
            inBand[static_cast<std::size_t>(b)].push_back(static_cast<std::uint32_t>(i));
    }

    // Each ramp's columns, taken once for all the bands it crosses.
    std::vector<std::vector<QRgb>> rampColumns(ramps_.size());
    for (const Op &op : ops) {
        if (op.ramp < 0)
            continue;
        const Ramp &r = ramps_[static_cast<std::size_t>(op.ramp)];
        std::vector<QRgb> &columns = rampColumns[static_cast<std::size_t>(op.ramp)];
        if (columns.empty()) {
            // Columns are computed for the ramp's full unclipped width, so the clipped op indexes
            // them from op.x0 - r.x.
            columns.resize(static_cast<std::size_t>(r.w));
            for (int k = 0; k < r.w; ++k)
                columns[static_cast<std::size_t>(k)] = r.column(k);
        }
    }

    platform::clearUpperVectorState();
    // row is reused across bands without clearing. Only the current band's runs are read from it,
    // plus the gaps when there is a ground.
    std::vector<QRgb> row(static_cast<std::size_t>(W));
    std::vector<std::pair<int, int>> runs, gaps;
    for (std::size_t b = 0; b < bands; ++b) {
        if (inBand[b].empty() && !ground)
            continue;
        runs.clear();
        for (const std::uint32_t i : inBand[b]) {
            const Op &op = ops[i];
            if (op.ramp >= 0) {
                const Ramp &r = ramps_[static_cast<std::size_t>(op.ramp)];
                const QRgb *columns = rampColumns[static_cast<std::size_t>(op.ramp)].data();
                std::copy(columns + (op.x0 - r.x), columns + (op.x1 - r.x), row.begin() + op.x0);
            } else {
                pixelkernels::fillPixels(row.data() + op.x0, op.x1 - op.x0, op.colour);
            }
            // Later ops overwrite earlier ones in row, so the composed row keeps drawing order.
            addRun(runs, op.x0, op.x1);
        }
        // Without a ground only the covered columns are written; pixels between runs keep what the
        // picture had.
        if (!ground) {
            for (int y = edges[b]; y < edges[b + 1]; ++y) {
                QRgb *dst = surface.row(y);
                for (const auto &r : runs)
                    pixelkernels::copyPixels(dst + r.first, row.data() + r.first, r.second - r.first);
            }
            continue;
        }
        // The ground shows in the gaps between the runs; a row of the ground
        // that repeats the one above leaves the composed row as it is.
        gaps.clear();
        // The gaps are the complement of the runs in [0, W): W = 10 with runs [2,4) and [6,8)
        // gives [0,2), [4,6), [8,10).
        int x = 0;
        for (const auto &r : runs) {
            if (r.first > x)
                gaps.emplace_back(x, r.first);
            x = r.second;
        }
        if (x < W)
            gaps.emplace_back(x, W);
        for (int y = edges[b]; y < edges[b + 1]; ++y) {
            // The first row of a band always repaints its gaps, since row still holds the previous
            // band's pixels there.
            if (y == edges[b] || !ground->sameAsAbove(y)) {
                for (const auto &gap : gaps)
                    ground->paintRow(row.data(), y, gap.first, gap.second);
            }
            // With a ground the whole row is written, fills and ground together.
            pixelkernels::copyPixels(surface.row(y), row.data(), W);
        }
    }
}

// ---------------------------------------------------------------------------

void drawHBar(platform::DrawContext &g, const QColor &leftColor, const QColor &barColor,
              const QColor &rightColor, int x, int y, int w, int h)
{
    // render leaves g untouched when nothing was recorded, so the pen and colour set below apply
    // in every case.
    BarBatch batch;
    batch.hBar(leftColor, barColor, rightColor, x, y, w, h);
    batch.render(g);
    g.setPenSize(1, 1);
    // rightColor is rebuilt from its red, green and blue alone, dropping its alpha.
    g.setColor(platform::rgb(rightColor.red(), rightColor.green(), rightColor.blue()));
}

void drawHSteps(platform::DrawContext &g, int stepCount, const QColor &leftColor, const QColor &fromColor,
                const QColor &toColor, const QColor &rightColor, int x, int y, int w, int h)
{
    BarBatch batch;
    batch.hSteps(stepCount, leftColor, fromColor, toColor, rightColor, x, y, w, h);
    batch.render(g);
    g.setPenSize(1, 1);
    // As in drawHBar, g ends with a 1 x 1 pen and rightColor's red, green and blue.
    g.setColor(platform::rgb(rightColor.red(), rightColor.green(), rightColor.blue()));
}

} // namespace appGlobals
