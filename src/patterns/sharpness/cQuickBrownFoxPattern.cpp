#include "patterns/sharpness/cQuickBrownFoxPattern.h"

#include "drawing/colormath.h"
#include "platform/color.h"
#include "drawing/alignmentraster.h"
#include "platform/drawcontext.h"
#include "platform/vectorstate.h"
#include "patterns/sharpness/periodicrows.h"

#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstring>


namespace {
std::atomic<long long> gTiledPaints{0};
}

long long cQuickBrownFoxPattern::tiledPaints() { return gTiledPaints.load(); }

QColor cQuickBrownFoxPattern::colorAdjustLQBF(int index)
{
    // The same colour for 2k - 1 and 2k: white, yellow, magenta, cyan, red, green, blue.
    if (index < 1 || index > 14)
        return platform::rgb(0, 0, 0);
    return appGlobals::colorAdjustL255RGB((index + 1) / 2);
}

cQuickBrownFoxPattern::Layout cQuickBrownFoxPattern::layout(int W, int H, double scaleX, double measured)
{
    Layout l;
    const double sx = W / 1920.0, sy = H / 1080.0;
    l.T = static_cast<int>(static_cast<int>(measured) + 10 * sx);
    l.M = static_cast<int>(25 * sy);
    l.smallCopy = scaleX == 2;
    if (l.M > 0)
        l.rows = H / l.M;
    return l;
}

void cQuickBrownFoxPattern::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int W = g.width(), H = g.height();
    const QColor C = colorAdjustLQBF(Ladjust);
    const QColor black = platform::rgb(0, 0, 0);
    const bool odd = Ladjust % 2 != 0;
    const QColor ground = odd ? black : C, ink = odd ? C : black;

    g.setPenSize(1, 1);
    g.setTextFont(QStringLiteral("Arial"));
    // The tile width follows the text at the default size, not at 9.
    g.setTextSize(0);
    const Layout l = layout(W, H, g.scaleX(), g.stringWidth(text()));
    // Row k (baseline k x M, k from 1) of tiles, staggered on odd rows; the
    // tiles at x <= xFrom and from x = xLimit on are left out.
    const auto drawRow = [&](int k, double xFrom, double xLimit) {
        const bool shifted = k % 2 == 1;
        const int y = k * l.M;
        for (int u = -l.T; u <= W; u += l.T) {
            const double x = shifted ? u + l.T / 2.0 : u;
            if (x >= xLimit)
                break;
            if (x <= xFrom)
                continue;
            g.setTextSize(9);
            g.drawString(text(), x, y);
            if (l.smallCopy) {
                g.setTextSize(4.5);
                g.drawString(text(), x, y + 0.4 * l.M);
            }
        }
    };
    if (l.tiles() && drawRepeated(g, l, ground, ink, drawRow))
        return;
    g.setColor(ground);
    g.fillRect(0, 0, W, H);
    g.setColor(ink);
    // A pitch of 0 (a canvas under 44 units high) would never advance.
    if (!l.tiles())
        return;
    for (int k = 1; k * l.M <= H; ++k)
        drawRow(k, -HUGE_VAL, HUGE_VAL);
}

bool cQuickBrownFoxPattern::drawRepeated(platform::DrawContext &g, const Layout &l, const QColor &ground,
                                         const QColor &ink, const std::function<void(int, double, double)> &drawRow)
{
    // Where every row's text lies between the baselines around it, the
    // picture from baseline 1 on repeats every two rows: the rows down to
    // baseline 3 are drawn, the rest is copied from two row pitches up, and
    // the rows after the last baseline (the last row's text alone reaches
    // them) are drawn again. Each part is drawn through the painter clipped
    // to its rows, so every pixel is the painter's own.
    const int W = g.width(), H = g.height();
    const int rows = H / l.M;
    // An underline carried in by the context is drawn with soft edges that
    // follow the exact position: moved by whole pixels it can come out a
    // code apart, so its rows are neither copied nor laid down.
    if (rows < 6 || g.underline())
        return false;
    alignment::DeviceSurface surface;
    if (!alignment::deviceSurface(g, surface))
        return false;
    const double s = surface.scale;
    const auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e9; };
    if (!whole(s * l.M) || !whole(s * W) || !whole(s * H) || !whole(surface.dx) || !whole(surface.dy))
        return false;
    const QRect canvas(int(surface.dx), int(surface.dy), int(s * W), int(s * H));
    if (!surface.clip.contains(canvas))
        return false;
    g.setTextSize(9);
    const double ascent = g.textAscent(), descent = g.textHeight() - g.textAscent();
    const double textWidth = g.stringWidth(text());
    g.setTextSize(4.5);
    const double smallDescent = g.textHeight() - g.textAscent();
    g.setTextSize(0);
    if (ascent + 2 >= l.M || descent + 2 >= l.M || (l.smallCopy && 0.4 * l.M + smallDescent + 2 >= l.M))
        return false;

    QPainter &painter = g.painter();
    // The rows [top, bottom) of the canvas's columns [0, right), with the
    // text rows firstRow to lastRow.
    const auto drawPart = [&](int top, int bottom, int firstRow, int lastRow, int right) {
        painter.save();
        painter.setClipRect(QRectF(0, top, right, bottom - top));
        g.setColor(ground);
        g.fillRect(0, top, right, bottom - top);
        g.setColor(ink);
        for (int k = firstRow; k <= lastRow; ++k)
            drawRow(k, right < W ? -(textWidth + 2) : -HUGE_VAL, right < W ? right : HUGE_VAL);
        painter.restore();
    };
    const int top = canvas.top(), left = canvas.left(), width = canvas.width();
    const int pitch2 = int(2 * s * l.M);
    const int bandTop = top + int(3 * s * l.M), bandBottom = top + int(s * rows * l.M);
    const auto copyBand = [&] {
        const std::size_t bytes = std::size_t(width) * sizeof(QRgb);
        for (int y = bandTop; y < bandBottom; ++y)
            std::memcpy(surface.row(y) + left, surface.row(y - pitch2) + left, bytes);
    };

    // Along a row the tiles repeat every T units. Where that is a whole
    // number of pixels the painter draws every tile alike, so two tile
    // pitches from the left are enough: the parts are drawn that wide, with
    // the tiles that start in them and those of the left that reach the
    // canvas, the second pitch is checked against the first (a tile left
    // out that did reach in would show there), and each row is laid down
    // from its first pitch.
    const int period = int(s * l.T);
    if (whole(s * l.T) && period > 0 && 3 * l.T <= W) {
        drawPart(0, 3 * l.M, 1, 3, 2 * l.T);
        drawPart(rows * l.M, H, rows, rows, 2 * l.T);
        platform::clearUpperVectorState();
        const auto periodic = [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const QRgb *row = surface.row(y) + left;
                if (std::memcmp(row, row + period, std::size_t(period) * sizeof(QRgb)) != 0)
                    return false;
            }
            return true;
        };
        const int tailTop = top + int(s * rows * l.M);
        if (periodic(top, bandTop) && periodic(tailTop, top + canvas.height())) {
            // Each drawn row from its own first pitch; the copied rows from
            // the first pitch of the row two row pitches up, whose tiles are
            // kept for them.
            std::vector<periodicrows::Tile> band(static_cast<std::size_t>(pitch2));
            const auto layFromStart = [&](int y) {
                QRgb *row = surface.row(y) + left;
                periodicrows::Tile tile(row, period);
                tile.write(row + period, width - period);
                if (y >= bandTop - pitch2 && y < bandTop)
                    band[std::size_t(y - (bandTop - pitch2))] = std::move(tile);
            };
            for (int y = top; y < bandTop; ++y)
                layFromStart(y);
            for (int y = bandTop; y < bandBottom; ++y)
                band[std::size_t((y - bandTop) % pitch2)].write(surface.row(y) + left, width);
            for (int y = tailTop; y < top + canvas.height(); ++y)
                layFromStart(y);
            ++gTiledPaints;
            return true;
        }
    }
    drawPart(0, 3 * l.M, 1, 3, W);
    copyBand();
    drawPart(rows * l.M, H, rows, rows, W);
    return true;
}

QString cQuickBrownFoxPattern::name() const
{
    if (Ladjust < 1 || Ladjust > 14)
        return QString();
    const QString colour = appGlobals::colorAdjustL255RGBname((Ladjust + 1) / 2);
    return QStringLiteral("Quick Brown Fox ") + (Ladjust % 2 == 0 ? QStringLiteral("Black on ") + colour : colour);
}
