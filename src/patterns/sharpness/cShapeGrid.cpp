/*
 * Builds the 60 x 34 grid on a black ground. cellStyle picks the outline colour from Ladjust and
 * reports whether any cells are drawn, setCellPen sets the stroke width, and addCell emits one
 * cell's shapes. draw first tries paintGrid, which stamps a single cell built at the origin onto
 * the precomputed corners xs and ys. If paintGrid declines, or drawThroughContext is used, plan
 * lists every cell explicitly and paint renders the list.
 */
#include "patterns/sharpness/cShapeGrid.h"

#include "drawing/alignmentraster.h"
#include "platform/color.h"
#include "platform/drawcontext.h"

namespace {
// Indexed by Ladjust - 1, so only modes 1 to 7 have a name.
constexpr const char *kSuffix[7] = {"White", "Gray", "Yellow", "Green Blue Alignment", "Dots White", "Dots Gray",
                                    "Dots Yellow"};
}

QColor cShapeGrid::colorAdjustLEqualRGBbrightness(int index)
{
    switch (index) {
    case 1: return platform::rgb(140, 140, 140);
    case 2: return platform::rgb(255, 191, 0);
    case 3: return platform::rgb(0, 125, 255);
    case 4: return platform::rgb(161, 0, 255);
    case 5: return platform::rgb(161, 0, 0);
    case 6: return platform::rgb(0, 125, 0);
    case 7: return platform::rgb(0, 0, 255);
    default: return platform::rgb(161, 125, 255);
    }
}

// At fraction 0 this gives rgb(0, 125, 127): green is 125 * 1, and blue is 255 * 0.5 = 127.5,
// truncated to 127. As fraction grows, green falls toward 0 and blue rises.
QColor cShapeGrid::sideColor(double fraction)
{
    const QColor c3 = colorAdjustLEqualRGBbrightness(3);
    // Blue reaches 273 on the ramp's last frame: the colour factory clamps it.
    return platform::rgb(c3.red(), static_cast<int>(c3.green() * (1 - fraction)),
                         static_cast<int>(c3.blue() * (0.6 * fraction + 0.5)));
}

namespace {
// One cell of the grid at (x, y), the pen and colour set for the outlines.
void addCell(alignment::ShapeList &list, int mode, int x, int y, int E, QRgb colour, QRgb side)
{
    // Modes up to 3 draw an outlined square, modes 5 and above draw a filled dot, and mode 4 draws
    // an outline plus four side bars. The side bars stop short of the corners: with E = 25 the top
    // bar runs from x + 6 to x + 17.
    if (mode <= 3) {
        list.drawRect(x, y, E, E);
    } else if (mode >= 5) {
        list.fillOval(x, y, E, E);
    } else {
        // The colour is set again for every cell because the previous cell left the side colour
        // selected.
        list.setColor(colour);
        list.drawRect(x, y, E, E);
        list.setColor(side);
        const int right = x + E - 1, bottom = y + E - 1;
        list.drawLine(x + 6, y, right - 7, y);
        list.drawLine(x + 6, bottom - 1, right - 7, bottom - 1);
        list.drawLine(x, y + 6, x, bottom - 6);
        list.drawLine(right - 1, y + 6, right - 1, bottom - 6);
    }
}
} // namespace

// Modes 1 and 5 use white, 2 and 6 use grey, 3 and 7 use yellow, and mode 4 uses green. Any other
// Ladjust returns false, so only the black ground is painted.
bool cShapeGrid::cellStyle(QRgb &colour) const
{
    switch (Ladjust) {
    case 1: case 5: colour = platform::packedRgb(255, 255, 255); return true;
    case 2: case 6: colour = colorAdjustLEqualRGBbrightness(1).rgb(); return true;
    case 3: case 7: colour = colorAdjustLEqualRGBbrightness(2).rgb(); return true;
    case 4: colour = platform::packedRgb(0, 121, 0); return true;
    default: return false; // only the ground
    }
}

void cShapeGrid::setCellPen(alignment::ShapeList &list, QRgb colour) const
{
    list.setPenSize(1, 1);
    // Outlines get a 3-pixel pen and the alignment mode a 2-pixel pen. Dots keep the 1-pixel pen
    // set just above.
    if (Ladjust <= 3)
        list.setPenSize(3, 3);
    else if (Ladjust == 4)
        list.setPenSize(2, 2);
    list.setColor(colour);
}

void cShapeGrid::plan(alignment::ShapeList &list, int W, int H, double fraction) const
{
    // The ground is listed before the early return, so a mode without cells still clears the
    // canvas to black.
    list.setColor(platform::packedRgb(0, 0, 0));
    list.fillRect(0, 0, W, H);
    list.setPenSize(1, 1);

    QRgb colour = 0;
    if (!cellStyle(colour))
        return;
    setCellPen(list, colour);
    const QRgb side = sideColor(fraction).rgb();

    // Under 77 units E is 0: the outlines vanish, the loops still end.
    const int E = squareSize(W);
    // Columns divide W - E by 59, so the last column ends exactly at W. Rows divide H - E by
    // 33.1875, so row 33 falls short of the bottom: for H = 1080 and E = 25, y = trunc(1055 * 33 /
    // 33.1875) = 1049, leaving the cell to end at 1074.
    for (int j = 0; j <= 33; ++j) {
        const int y = cellY(H, E, j);
        for (int i = 0; i <= 59; ++i)
            addCell(list, Ladjust, cellX(W, E, i), y, E, colour, side);
    }
}

void cShapeGrid::draw(platform::DrawContext &g, double fraction) { drawWith(g, fraction, true); }

void cShapeGrid::drawThroughContext(platform::DrawContext &g, double fraction) { drawWith(g, fraction, false); }

void cShapeGrid::drawWith(platform::DrawContext &g, double fraction, bool fast)
{
    const int W = g.width(), H = g.height();
    if (W <= 0 || H <= 0)
        return;
    QRgb colour = 0;
    // The stamped path is only taken when a cell style exists. When paintGrid returns false, the
    // code falls through and rebuilds the full list.
    if (fast && cellStyle(colour)) {
        // The cells are alike: one cell's shapes placed over the grid, each
        // distinct row of pixels composed once.
        alignment::ShapeList cell;
        setCellPen(cell, colour);
        const int E = squareSize(W);
        addCell(cell, Ladjust, 0, 0, E, colour, sideColor(fraction).rgb());
        std::vector<int> xs(60), ys(34);
        for (int i = 0; i <= 59; ++i)
            xs[size_t(i)] = cellX(W, E, i);
        for (int j = 0; j <= 33; ++j)
            ys[size_t(j)] = cellY(H, E, j);
        const alignment::FillRect ground{0, 0, double(W), double(H), platform::packedRgb(0, 0, 0)};
        if (alignment::paintGrid(g, ground, cell, xs, ys))
            return;
    }
    alignment::ShapeList list;
    plan(list, W, H, fraction);
    alignment::paint(g, list, fast);
}

QString cShapeGrid::name() const
{
    if (Ladjust < 1 || Ladjust > 7)
        return QString();
    return QStringLiteral("Shape Grid - ") + QLatin1String(kSuffix[Ladjust - 1]);
}
