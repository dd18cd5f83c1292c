/*
 * Builds and paints the zone alignment overlay in three steps. zoneOverlayState copies the canvas
 * size, the selected point, the panel's record, the modes, the marks and the value display into
 * one value. zoneOverlay turns that value into an ordered item list through Builder, which stamps
 * each shape with the current colour, pen and role. drawZoneOverlay replays the list on a draw
 * context, and drawZoneRect chains all three for one paint, keeping nothing between calls.
 */
#include "projector/link/zoneoverlay.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

#include <cmath>

namespace vornJVCcomms {

namespace {

using Kind = ZoneOverlayItem::Kind;
using Role = ZoneOverlayItem::Role;

// Truncation toward zero of a coordinate computed in double precision.
double trunc0(double v) { return std::trunc(v); }

// Bright red or blue while the panel's record is safe to send, a darker shade while it is not.
QColor activeColour(bool isRedPanel, bool safe)
{
    if (isRedPanel)
        return safe ? platform::rgb(191, 0, 0) : platform::rgb(120, 40, 40);
    return safe ? platform::rgb(0, 0, 255) : platform::rgb(20, 20, 120);
}

// The arrows and caption of select mode.
QColor selectColour(bool isRedPanel) { return isRedPanel ? platform::rgb(255, 0, 0) : platform::rgb(0, 0, 255); }

QColor valueColour() { return platform::rgb(130, 130, 130); }
QColor markColour() { return platform::rgb(191, 0, 255); }

QString pairText(int h, int v, QLatin1String separator)
{
    return QString::number(h) + separator + QString::number(v);
}

// use() sets the colour, pen and role that every following item takes until the next use(), so the
// order of use() and shape calls decides each item's look.
class Builder
{
public:
    explicit Builder(std::vector<ZoneOverlayItem> &items) : items_(items) {}

    void use(const QColor &colour, int pen, Role role)
    {
        colour_ = colour;
        pen_ = pen;
        role_ = role;
    }
    void rect(double l, double t, double w, double h) { add(Kind::rect, l, t, w, h); }
    void oval(double l, double t, double w, double h) { add(Kind::oval, l, t, w, h); }
    void line(double x1, double y1, double x2, double y2) { add(Kind::line, x1, y1, x2, y2); }
    void text(const QString &s, double x, double y)
    {
        // Texts always carry pen 0, which tells drawZoneOverlay to leave the pen size as the
        // previous item set it.
        items_.push_back({Kind::text, role_, colour_, 0, x, y, 0, 0, s});
    }

private:
    void add(Kind kind, double a, double b, double c, double d)
    {
        items_.push_back({kind, role_, colour_, pen_, a, b, c, d, QString()});
    }

    std::vector<ZoneOverlayItem> &items_;
    QColor colour_;
    int pen_ = 1;
    Role role_ = Role::box;
};

} // namespace

ZoneOverlayState zoneOverlayState(int width, int height, qint64 x, qint64 y, int c)
{
    ZoneOverlayState s;
    s.width = width;
    s.height = height;
    s.x = x;
    s.y = y;
    s.colour = c;
    const cZoneDataRecord &record = zoneRecord(c);
    s.safeToSend = record.safeToSend();
    s.selectMode = zoneSelectMode();
    s.wholePanel = wholePanelAdjustMode();
    s.valueDisplay = valueDisplay;
    // Copies every grid point out of the record into h and v, indexed [column][row] like the
    // overlay reads them.
    for (int j = 0; j < cZoneDataRecord::kGrid; ++j)
        for (int i = 0; i < cZoneDataRecord::kGrid; ++i)
            record.point(i, j, s.h[i][j], s.v[i][j]);
    s.marks = zoneMarked;
    return s;
}

ZoneOverlay zoneOverlay(const ZoneOverlayState &s)
{
    ZoneOverlay overlay;
    // A canvas with no area gives an empty list, which drawZoneOverlay takes as nothing to draw.
    if (s.width <= 0 || s.height <= 0)
        return overlay;
    auto &items = overlay.items;
    items.reserve(s.valueDisplay ? 160 : 40);
    Builder b(items);

    const bool isRedPanel = isRed(s.colour);
    const double zw = zoneCellWidth(s.width);
    const double zh = zoneCellHeight(s.height);
    const double x = double(s.x);
    const double y = double(s.y);
    // The box spans two cells centred on the point: with width 1920 (zw 192) and x 5, x0 = 768, px
    // = 960 and xr = 1152.
    const double x0 = (x - 1) * zw;
    const double y0 = (y - 1) * zh;
    const double px = x * zw;
    const double py = y * zh;
    const double xr = x0 + 2 * zw;
    const double yb = y0 + 2 * zh;

    int h0 = 0;
    int v0 = 0;
    // A selected point off the grid draws with H and V taken as 0 rather than reading outside the
    // arrays.
    if (cZoneDataRecord::validPoint(s.x, s.y)) {
        h0 = s.h[size_t(s.x)][size_t(s.y)];
        v0 = s.v[size_t(s.x)][size_t(s.y)];
    }
    const QColor active = activeColour(isRedPanel, s.safeToSend);

    // Frame around the canvas, or box around the point.
    if (s.wholePanel) {
        b.use(active, 10, Role::frame);
        b.rect(20, 20, s.width - 40, s.height - 40);
    } else {
        b.use(active, 3, Role::box);
        b.rect(x0, y0, 2 * zw, 2 * zh);
    }

    // The oval, moved right by H and up by V, zw / 63 and zh / 63 per step.
    const double scale = s.selectMode ? 1.0 : 2.2;
    const double ow = trunc0(zw * scale);
    const double oh = trunc0(zh * scale);
    const double kx = zw / 63;
    const double ky = zh / 63;
    // Each H step moves the oval kx right and each V step ky up. With zw 192, select mode (ow
    // 192), x 5 and H 0: L = trunc(768 - 96 + 96 + 31 * 3.048) = 862, and cx = 958, just left of
    // px.
    const double L = trunc0(x0 - ow / 2 + zw / 2 + (h0 + 31) * kx);
    const double T = trunc0(y0 - oh / 2 + zh / 2 + (31 - v0) * ky);
    const double R = L + ow;
    const double B = T + oh;
    const double cx = trunc0(L + ow / 2);
    const double cy = trunc0(T + oh / 2);
    b.use(active, s.selectMode ? 1 : 4, Role::oval);
    b.oval(L, T, ow, oh);

    b.use(active, 0, Role::pointValues);
    // The text's baseline starts half a cell left of and above the selected point.
    b.text(pairText(h0, v0, QLatin1String(", ")), x0 + zw / 2, y0 + zh / 2);

    if (!s.selectMode) {
        // Long stems from the oval outwards with small heads at their far ends.
        b.use(active, 4, Role::arrow);
        // Adjust mode: a 90-unit stem leaves the middle of each side of the oval, ending in two
        // 15-unit barbs angled back toward it.
        b.line(L, cy, L - 90, cy);
        b.line(L - 90, cy, L - 75, cy - 15);
        b.line(L - 90, cy, L - 75, cy + 15);
        b.line(R, cy, R + 90, cy);
        b.line(R + 90, cy, R + 75, cy - 15);
        b.line(R + 90, cy, R + 75, cy + 15);
        b.line(cx, T, cx, T - 90);
        b.line(cx, T - 90, cx - 15, T - 75);
        b.line(cx, T - 90, cx + 15, T - 75);
        b.line(cx, B, cx, B + 90);
        b.line(cx, B + 90, cx - 15, B + 75);
        b.line(cx, B + 90, cx + 15, B + 75);
    } else {
        // Heads 40 deep and 80 wide whose open side rests on the box's edges.
        b.use(selectColour(isRedPanel), 3, Role::arrow);
        // Select mode: each arrow stands on the box edge at the point's column or row, so it stays
        // put while the oval moves with H and V.
        b.line(px, y0, px, y0 - 40);
        b.line(px - 40, y0, px, y0 - 40);
        b.line(px + 40, y0, px, y0 - 40);
        b.line(px, yb, px, yb + 40);
        b.line(px - 40, yb, px, yb + 40);
        b.line(px + 40, yb, px, yb + 40);
        b.line(x0 - 40, py, x0, py);
        b.line(x0 - 40, py, x0, py + 40);
        b.line(x0 - 40, py, x0, py - 40);
        b.line(xr, py, xr + 40, py);
        b.line(xr, py - 40, xr + 40, py);
        b.line(xr, py + 40, xr + 40, py);
    }

    // The caption keeps the colour of the arrows.
    b.use(s.selectMode ? selectColour(isRedPanel) : active, 0, Role::caption);
    QString caption;
    if (s.selectMode)
        caption = s.wholePanel ? QStringLiteral("WHOLE PANEL SELECT") : QStringLiteral("SELECT ZONE");
    else
        caption = s.wholePanel ? QStringLiteral("WHOLE PANEL ALIGN") : QStringLiteral("ALIGN ZONE");
    // The caption starts 10 units inside the box's left edge and 10 above its top.
    b.text(caption, x0 + 10, y0 - 10);

    // Values of every point on a slightly compressed grid, and the marks.
    for (int j = 0; j < cZoneDataRecord::kGrid; ++j) {
        for (int i = 0; i < cZoneDataRecord::kGrid; ++i) {
            if (s.valueDisplay) {
                b.use(valueColour(), 3, Role::value);
                // Spacing shrinks by 10.5/11 so the last column still fits: for i = 10 and zw 192,
                // x = trunc(1832.7 + 28.8) = 1861, inside a 1920-wide canvas.
                b.text(pairText(s.h[i][j], s.v[i][j], QLatin1String(",   ")),
                       trunc0(i * zw * 10.5 / 11 + 0.15 * zw), trunc0(j * zh * 10.5 / 11 + 0.3 * zh));
            }
            if (s.marks[i][j]) {
                b.use(markColour(), 3, Role::mark);
                // A cell-sized box centred on the point itself, so marks on the outer rows and
                // columns lie half off the canvas.
                b.rect(trunc0(i * zw - zw / 2), trunc0(j * zh - zh / 2), zw, zh);
            }
        }
    }
    return overlay;
}

void drawZoneOverlay(platform::DrawContext &g, const ZoneOverlay &overlay)
{
    if (overlay.isEmpty())
        return;
    // Set once before the loop: no item changes the text size.
    g.setTextSize(ZoneOverlay::kTextSize);
    for (const ZoneOverlayItem &item : overlay.items) {
        g.setColor(item.colour);
        if (item.pen > 0)
            g.setPenSize(item.pen, item.pen);
        switch (item.kind) {
        case Kind::rect:
            g.drawRect(item.a, item.b, item.c, item.d);
            break;
        case Kind::oval:
            g.drawOval(item.a, item.b, item.c, item.d);
            break;
        case Kind::line:
            g.drawLine(item.a, item.b, item.c, item.d);
            break;
        case Kind::text:
            g.drawString(item.text, item.a, item.b);
            break;
        }
    }
}

void drawZoneRect(platform::DrawContext &g, int x, int y, int c)
{
    // Skips reading the link's state when there is nothing to paint on.
    if (g.width() <= 0 || g.height() <= 0)
        return;
    drawZoneOverlay(g, zoneOverlay(zoneOverlayState(g.width(), g.height(), x, y, c)));
}

} // namespace vornJVCcomms
