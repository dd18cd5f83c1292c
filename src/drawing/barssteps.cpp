#include "drawing/barssteps.h"

#include "drawing/kernels_support.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace appGlobals {

QRgb mixTowards(QRgb a, QRgb b, double t)
{
    const auto mix = [t](int ca, int cb) { return platform::RoundInt(ca + (cb - ca) * t); };
    return platform::packedRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

QImage *directImage(platform::DrawContext &g)
{
    QImage *img = g.image();
    if (!img || img->isNull() || !kernels::isDirectFormat(img->format()) || !img->isDetached())
        return nullptr;
    if (g.transparency() > 0 || !g.painter().isActive() || g.painter().hasClipping()
        || !g.painter().transform().isIdentity() || g.painter().opacity() != 1.0)
        return nullptr;
    if (g.painter().compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return img;
}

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
        pc.setTextFont(g.textFont());
        pc.setTextSize(g.textSize());
        pc.setBold(g.bold());
        pc.setColor(g.color());
        pc.setPenSize(g.penWidth(), g.penHeight());
        paint(pc);
    }
    g.drawPicture(picture, 0, 0);
}

// ---------------------------------------------------------------------------
// BarBatch

void BarBatch::fill(int x, int y, int w, int h, QRgb colour)
{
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
    fill(x, y, w, h, bar);
    const int xr = x + w - 1;
    for (int i = 0; i < 7; ++i) {
        const int o = i - 3;
        const double t = kEdgeWeights[i];
        fill(x + o, y, 1, h, mixTowards(left, bar, t));
        fill(xr + o, y, 1, h, mixTowards(bar, right, t));
    }
}

void BarBatch::hSteps(int stepCount, const QColor &leftColor, const QColor &fromColor,
                      const QColor &toColor, const QColor &rightColor, int x, int y, int w, int h)
{
    if (stepCount < 2 || stepCount > kMaxSteps)
        throw std::out_of_range("drawHSteps: the number of steps must be 2 to 51");

    int left[kMaxSteps], width[kMaxSteps];
    QColor colour[kMaxSteps];
    const int fr = fromColor.red(), fg = fromColor.green(), fb = fromColor.blue();
    const int tr = toColor.red(), tg = toColor.green(), tb = toColor.blue();
    for (int i = 0; i < stepCount; ++i) {
        left[i] = platform::Trunc(x + static_cast<double>(i * w) / stepCount);
        width[i] = platform::Trunc(static_cast<double>(w) / stepCount + 0.98);
        const double f = static_cast<double>(i) / (stepCount - 1);
        colour[i] = platform::rgb(platform::RoundInt(fr + f * (tr - fr)), platform::RoundInt(fg + f * (tg - fg)),
                                  platform::RoundInt(fb + f * (tb - fb)));
    }
    for (int i = 0; i < stepCount; ++i) {
        const QColor &l = i == 0 ? leftColor : colour[i - 1];
        const QColor &r = i == stepCount - 1 ? rightColor : colour[i + 1];
        hBar(l, colour[i], r, left[i], y, width[i], h);
    }
}

void BarBatch::render(platform::DrawContext &g)
{
    if (ops_.empty())
        return;
    QImage *img = directImage(g);
    const bool opaque = std::all_of(ops_.begin(), ops_.end(), [](const Op &op) { return qAlpha(op.colour) == 255; });
    if (img && opaque) {
        compose(*img);
    } else {
        for (const Op &op : ops_) {
            g.setColor(QColor::fromRgba(op.colour));
            g.fillRect(op.x0, op.y0, op.x1 - op.x0, op.y1 - op.y0);
        }
    }
    g.setPenSize(1, 1);
    g.setColor(QColor::fromRgba(ops_.back().colour));
    ops_.clear();
}

void BarBatch::render(QImage &picture)
{
    if (!picture.isNull() && kernels::isDirectFormat(picture.format()))
        compose(picture);
    ops_.clear();
}

void BarBatch::compose(QImage &picture) const
{
    const int W = picture.width();
    const int H = picture.height();

    // Clip every fill to the picture; keep the drawing order.
    std::vector<Op> ops;
    ops.reserve(ops_.size());
    std::vector<int> edges;
    edges.reserve(2 * ops_.size());
    for (Op op : ops_) {
        op.x0 = std::max(op.x0, 0);
        op.y0 = std::max(op.y0, 0);
        op.x1 = std::min(op.x1, W);
        op.y1 = std::min(op.y1, H);
        if (op.x0 >= op.x1 || op.y0 >= op.y1)
            continue;
        op.colour |= 0xff000000u;
        ops.push_back(op);
        edges.push_back(op.y0);
        edges.push_back(op.y1);
    }
    if (ops.empty())
        return;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    platform::clearUpperVectorState();
    std::vector<QRgb> row(static_cast<std::size_t>(W));
    std::vector<std::pair<int, int>> spans;
    spans.reserve(ops.size());
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int ya = edges[b];
        const int yb = edges[b + 1];
        // Every fill either covers the whole band or none of it.
        spans.clear();
        for (const Op &op : ops) {
            if (op.y0 <= ya && op.y1 >= yb) {
                std::fill(row.begin() + op.x0, row.begin() + op.x1, op.colour);
                spans.emplace_back(op.x0, op.x1);
            }
        }
        if (spans.empty())
            continue;
        // The columns the band's fills cover, as disjoint runs.
        std::sort(spans.begin(), spans.end());
        std::size_t n = 0;
        for (std::size_t i = 1; i < spans.size(); ++i) {
            if (spans[i].first <= spans[n].second)
                spans[n].second = std::max(spans[n].second, spans[i].second);
            else
                spans[++n] = spans[i];
        }
        spans.resize(n + 1);
        for (int y = ya; y < yb; ++y) {
            QRgb *dst = platform::pictureRow(picture, y);
            for (const auto &s : spans)
                std::memcpy(dst + s.first, row.data() + s.first, sizeof(QRgb) * static_cast<std::size_t>(s.second - s.first));
        }
    }
}

// ---------------------------------------------------------------------------

void drawHBar(platform::DrawContext &g, const QColor &leftColor, const QColor &barColor,
              const QColor &rightColor, int x, int y, int w, int h)
{
    BarBatch batch;
    batch.hBar(leftColor, barColor, rightColor, x, y, w, h);
    batch.render(g);
    g.setPenSize(1, 1);
    g.setColor(platform::rgb(rightColor.red(), rightColor.green(), rightColor.blue()));
}

void drawHSteps(platform::DrawContext &g, int stepCount, const QColor &leftColor, const QColor &fromColor,
                const QColor &toColor, const QColor &rightColor, int x, int y, int w, int h)
{
    BarBatch batch;
    batch.hSteps(stepCount, leftColor, fromColor, toColor, rightColor, x, y, w, h);
    batch.render(g);
    g.setPenSize(1, 1);
    g.setColor(platform::rgb(rightColor.red(), rightColor.green(), rightColor.blue()));
}

} // namespace appGlobals
