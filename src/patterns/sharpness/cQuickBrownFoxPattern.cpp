#include "patterns/sharpness/cQuickBrownFoxPattern.h"

#include "drawing/colormath.h"
#include "platform/color.h"
#include "platform/drawcontext.h"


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
    g.setColor(odd ? black : C);
    g.fillRect(0, 0, W, H);
    g.setColor(odd ? C : black);

    g.setPenSize(1, 1);
    g.setTextFont(QStringLiteral("Arial"));
    // The tile width follows the text at the default size, not at 9.
    g.setTextSize(0);
    const Layout l = layout(W, H, g.scaleX(), g.stringWidth(text()));
    // A pitch of 0 (a canvas under 44 units high) would never advance.
    if (!l.tiles())
        return;
    bool shifted = true;
    for (int y = l.M; y <= H; y += l.M, shifted = !shifted) {
        for (int u = -l.T; u <= W; u += l.T) {
            const double x = shifted ? u + l.T / 2.0 : u;
            g.setTextSize(9);
            g.drawString(text(), x, y);
            if (l.smallCopy) {
                g.setTextSize(4.5);
                g.drawString(text(), x, y + 0.4 * l.M);
            }
        }
    }
}

QString cQuickBrownFoxPattern::name() const
{
    if (Ladjust < 1 || Ladjust > 14)
        return QString();
    const QString colour = appGlobals::colorAdjustL255RGBname((Ladjust + 1) / 2);
    return QStringLiteral("Quick Brown Fox ") + (Ladjust % 2 == 0 ? QStringLiteral("Black on ") + colour : colour);
}
