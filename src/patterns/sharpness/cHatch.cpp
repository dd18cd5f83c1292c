/*
 * Builds the hatch as a list of shapes (ground, centre cross, 29 line pairs each way, two frames,
 * plus flanking marks) and paints it in one pass. The line colour comes from the variant table
 * and, for variants 2 to 4, from the frame's ramp fraction.
 */
#include "patterns/sharpness/cHatch.h"

#include "drawing/alignmentraster.h"
#include "platform/color.h"
#include "platform/drawcontext.h"

namespace {

// One table row: the name suffix and the base colour. Variant n uses kVariants[n - 1].
struct Variant
{
    const char *suffix;
    int r, g, b;
};

constexpr Variant kVariants[16] = {
    {"Gray", 140, 140, 140},
    {"Green Red Alignment", 255, 191, 0},
    {"Green Blue Alignment", 0, 125, 255},
    {"Red Blue Alignment", 161, 0, 255},
    {"Red", 161, 0, 0},
    {"Green", 0, 125, 0},
    {"Blue", 0, 0, 255},
    {"Red Green Blue Equal Brightness ", 161, 125, 255},
    {"Red 100%", 255, 0, 0},
    {"Green 100%", 0, 255, 0},
    {"Blue 100%", 0, 0, 255},
    {"Yellow 100%", 255, 255, 0},
    {"Cyan 100%", 0, 255, 255},
    {"Magenta 100%", 255, 0, 255},
    {"White 100%", 255, 255, 255},
    {"Black on White", 0, 0, 0},
};

constexpr int kMaxVariant = 16;

// Truncates toward zero: 143.25 gives 143.
int toInt(double v) { return static_cast<int>(v); } // toward zero

} // namespace

QColor cHatch::colorAdjustLEqualRGBbrightness(int index)
{
    if (index < 1 || index > kMaxVariant)
        return platform::rgb(0, 0, 0);
    const Variant &v = kVariants[index - 1];
    return platform::rgb(v.r, v.g, v.b);
}

// The weights start at 1 and change only when two channels are non-zero. For variant 2 (255, 191,
// 0) at x = 0.25 the result is (63, 143, 0). For variant 3 at x = 0.5 it is (0, 62, 204). Variant
// 5 matches no branch and keeps its base. Variants above 5 return the base even when a branch set
// weights.
QColor cHatch::lineColor(int ladjust, double x)
{
    const QColor base = colorAdjustLEqualRGBbrightness(ladjust);
    const int R = base.red(), G = base.green(), B = base.blue();
    double wr = 1, wg = 1, wb = 1;
    if (ladjust != 1 && ladjust != kMaxVariant) {
        if (G != 0 && R != 0) {
            wr = x;
            wg = 1 - x;
        } else if (G != 0 && B != 0) {
            wg = wg * (1 - x);
            wb = 0.6 * x + 0.5;
        } else if (R != 0 && B != 0 && G == 0) {
            wr = wr * (1 - x);
            wb = 0.6 * x + 0.5;
        }
    }
    if (ladjust <= 5)
        return platform::rgb(toInt(R * wr), toInt(G * wg), toInt(B * wb)); // blue may reach 273: clamped
    return base;
}

// Sixty percent of one base channel. For variant 4 this is red 96. For variant 2 it is green 114,
// and for variant 3 green 75.
QColor cHatch::markColor(int ladjust)
{
    const QColor base = colorAdjustLEqualRGBbrightness(ladjust);
    if (ladjust == 4)
        return platform::rgb(toInt(0.6 * base.red()), 0, 0);
    return platform::rgb(0, toInt(0.6 * base.green()), 0);
}

void cHatch::plan(alignment::ShapeList &list, int W, int H, double scaleX, double fraction) const
{
    const int cx = W / 2, cy = H / 2;
    // At W = 1920 the spacing is 960 / 30 = 32. The 29th line then lies 928 units from the centre,
    // inside the 960 available.
    const int s = spacing(W);
    const QRgb line = lineColor(Ladjust, fraction).rgb();
    const QRgb mark = markColor(Ladjust).rgb();

    // The ground is white from LadjustMax on, and black below it.
    list.setColor(Ladjust >= LadjustMax ? platform::packedRgb(255, 255, 255) : platform::packedRgb(0, 0, 0));
    list.fillRect(0, 0, W, H);
    const double pen = scaleX == 2 ? 0.5 : 1;
    list.setPenSize(pen, pen);
    // Marks appear only for variants 2 to 4, and only when the canvas scale exceeds 1.
    const bool marks = (Ladjust >= 2 && Ladjust <= 4) && scaleX > 1;

    // The centre cross.
    list.setColor(line);
    list.drawLine(cx, 0, cx, H);
    list.drawLine(0, cy, W - 1, cy);
    if (marks) {
        list.setColor(mark);
        list.drawLine(cx - 2, 0, cx - 2, H);
        list.drawLine(cx + 2, 0, cx + 2, H);
        list.drawLine(0, cy + 2, W - 1, cy + 2);
        list.drawLine(0, cy - 2, W - 1, cy - 2);
    }
    // 29 lines each side, in both directions.
    for (int k = 1; k <= 29; ++k) {
        // k lines below and above the centre, then right and left of it.
        const int ys[2] = {cy + k * s, cy - k * s};
        const int xs[2] = {cx + k * s, cx - k * s};
        list.setColor(line);
        for (int y : ys)
            list.drawLine(0, y, W - 1, y);
        for (int x : xs)
            list.drawLine(x, 0, x, H - 1);
        if (marks) {
            list.setColor(mark);
            for (int y : ys) {
                list.drawLine(0, y + 2, W - 1, y + 2);
                list.drawLine(0, y - 2, W - 1, y - 2);
            }
            for (int x : xs) {
                list.drawLine(x + 2, 0, x + 2, H - 1);
                list.drawLine(x - 2, 0, x - 2, H - 1);
            }
        }
    }
    // The two frames.
    list.setColor(line);
    list.drawRect(0, 0, W - 1, H - 1);
    // The inner frame is inset 10 units from the outer one.
    list.drawRect(10, 10, W - 21, H - 21);
    if (marks) {
        list.setColor(mark);
        // Marks sit 2 units inside the outer frame and 2 units either side of the inner frame.
        list.drawRect(2, 2, W - 5, H - 5);
        list.drawRect(12, 12, W - 25, H - 25);
        list.drawRect(8, 8, W - 17, H - 17);
    }
}

// Passes fast = true to alignment::paint, allowing the direct pixel path.
void cHatch::draw(platform::DrawContext &g, double fraction) { drawWith(g, fraction, true); }

// Passes fast = false, so every shape goes through the context.
void cHatch::drawThroughContext(platform::DrawContext &g, double fraction) { drawWith(g, fraction, false); }

void cHatch::drawWith(platform::DrawContext &g, double fraction, bool fast)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    alignment::ShapeList list;
    plan(list, g.width(), g.height(), g.scaleX(), fraction);
    alignment::paint(g, list, fast);
}

QString cHatch::name() const
{
    if (Ladjust < 1 || Ladjust > kMaxVariant)
        return QString();
    // Both the name and the colour use the same 1-based table row.
    return QStringLiteral("Hatch - ") + QLatin1String(kVariants[Ladjust - 1].suffix);
}

// Only 0 and 2 change Ladjust. Any other value leaves the current variant.
void cHatch::setColorForAlignment(int c)
{
    if (c == 0)
        Ladjust = 2;
    else if (c == 2)
        Ladjust = 3;
}
