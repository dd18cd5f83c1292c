#include "patterns/sharpness/cQuickBrownFoxPattern.h"

#include "drawing/colormath.h"
#include "platform/color.h"
#include "patterns/sharpness/alignmentraster.h"
#include "platform/drawcontext.h"

#include <QPainter>

#include <cmath>
#include <cstring>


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
    // Row k (baseline k x M, k from 1) of tiles, staggered on odd rows.
    const auto drawRow = [&](int k) {
        const bool shifted = k % 2 == 1;
        const int y = k * l.M;
        for (int u = -l.T; u <= W; u += l.T) {
            const double x = shifted ? u + l.T / 2.0 : u;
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
        drawRow(k);
}

bool cQuickBrownFoxPattern::drawRepeated(platform::DrawContext &g, const Layout &l, const QColor &ground,
                                         const QColor &ink, const std::function<void(int)> &drawRow)
{
    // Where every row's text lies between the baselines around it, the
    // picture from baseline 2 on repeats every two rows: the rows that hold
    // whole text are drawn up to baseline 4, the rest is copied two row
    // pitches down, and the rows after the last baseline are drawn again.
    // Each part is drawn through the painter clipped to its rows, so every
    // pixel is the painter's own.
    const int W = g.width(), H = g.height();
    const int rows = H / l.M;
    if (rows < 6)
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
    g.setTextSize(4.5);
    const double smallDescent = g.textHeight() - g.textAscent();
    g.setTextSize(0);
    if (ascent + 2 >= l.M || descent + 2 >= l.M || (l.smallCopy && 0.4 * l.M + smallDescent + 2 >= l.M))
        return false;

    QPainter &painter = g.painter();
    const auto drawPart = [&](int top, int bottom, int firstRow, int lastRow) {
        painter.save();
        painter.setClipRect(QRectF(0, top, W, bottom - top));
        g.setColor(ground);
        g.fillRect(0, top, W, bottom - top);
        g.setColor(ink);
        for (int k = firstRow; k <= lastRow; ++k)
            drawRow(k);
        painter.restore();
    };
    // Baselines 1 to 4 whole; from baseline 4 to the last the rows two pitches up.
    drawPart(0, 4 * l.M, 1, 4);
    const int pitch2 = int(2 * s * l.M);
    const std::size_t bytes = std::size_t(canvas.width()) * sizeof(QRgb);
    for (int y = canvas.top() + int(4 * s * l.M); y < canvas.top() + int(s * rows * l.M); ++y)
        std::memcpy(surface.row(y) + canvas.left(), surface.row(y - pitch2) + canvas.left(), bytes);
    // Below the last baseline: its text and the ground.
    drawPart(rows * l.M, H, rows - 1, rows);
    return true;
}

QString cQuickBrownFoxPattern::name() const
{
    if (Ladjust < 1 || Ladjust > 14)
        return QString();
    const QString colour = appGlobals::colorAdjustL255RGBname((Ladjust + 1) / 2);
    return QStringLiteral("Quick Brown Fox ") + (Ladjust % 2 == 0 ? QStringLiteral("Black on ") + colour : colour);
}
