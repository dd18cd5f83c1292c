#include "patterns/sharpness/cDotFocus.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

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

void cDotFocus::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int variant = (Ladjust >= 1 && Ladjust <= 10) ? Ladjust : 11;
    const Variant &v = kVariants[variant - 1];
    g.setColor(colour(v.ground));
    g.fillRect(0, 0, g.width(), g.height());
    const bool hiDPI = g.scaleX() > 1;
    if (variant == kOffsetRGB) {
        g.setColor(platform::rgb(0, 255, 0));
        drawDotFocusDetails(g, 0, 0, hiDPI);
        g.setColor(platform::rgb(255, 0, 0));
        drawDotFocusDetails(g, 10, 0, hiDPI);
        g.setColor(platform::rgb(0, 0, 255));
        drawDotFocusDetails(g, 0, 10, hiDPI);
        g.setColor(colour(v.glyph));
    } else {
        g.setColor(colour(v.glyph));
        drawDotFocusDetails(g, 0, 0, hiDPI);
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
