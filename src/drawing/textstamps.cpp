#include "drawing/textstamps.h"

#include "drawing/barssteps.h"
#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace appGlobals {
namespace {

// The font as the context draws with it (name, size, boldness by name or
// setting, italic, underline) and the device's resolution.
struct FontKey
{
    QFont font;
    int dpiX = 0, dpiY = 0;
    bool operator==(const FontKey &) const = default;
};

struct WidthKey
{
    FontKey font;
    QString text;
    bool operator==(const WidthKey &) const = default;
};

struct StampKey
{
    FontKey font;
    QString text;
    QRgba64 colour; // all of it: two colours of one 8-bit value may blend apart
    double fx = 0, fy = 0; // the position's fractional parts
    bool operator==(const StampKey &) const = default;
};

size_t qHash(const FontKey &k, size_t seed = 0) { return qHashMulti(seed, k.font, k.dpiX, k.dpiY); }
size_t qHash(const WidthKey &k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text); }
size_t qHash(const StampKey &k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text, quint64(k.colour), k.fx, k.fy); }

// The text over one ground colour, the size of the entry's box, in the
// frame's format.
struct Stamp
{
    QRgb ground;
    QImage picture;
};

// Where the text can reach, as a box relative to the integer parts of its
// position, and its renderings over the grounds met so far. `usable` is
// false when a small picture cannot reproduce the text (nothing visible,
// or a rendering that reaches the edge of its picture).
//
// Glyphs whose cached images cross the edge of the picture are blended by
// another path, whose results differ in the last bit: the text is only
// stamped where the box with `pad` pixels more on every side lies within
// the frame, and the small pictures are rendered with that margin too.
struct Entry
{
    bool usable = false;
    int ox = 0, oy = 0, w = 0, h = 0;
    int pad = 0;
    std::vector<Stamp> stamps;
};

// Enough for every label of every pattern; a cache that grows past either
// (text that changes on every frame) starts again.
constexpr qsizetype kMaxEntries = 2048;
constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxGrounds = 8;
constexpr double kLargestStamped = 60; // text size in units, exclusive

struct Cache
{
    QHash<WidthKey, double> widths;
    QHash<StampKey, Entry> entries;
    qsizetype bytes = 0; // of the kept pictures
};

qsizetype bytesOf(const std::vector<Stamp> &stamps)
{
    qsizetype n = 0;
    for (const Stamp &t : stamps)
        n += t.picture.sizeInBytes();
    return n;
}

Cache &cache()
{
    thread_local Cache c;
    return c;
}

std::optional<FontKey> fontKey(platform::DrawContext &g)
{
    const QPaintDevice *device = g.painter().device();
    if (!device)
        return std::nullopt;
    return FontKey{g.font(), device->logicalDpiX(), device->logicalDpiY()};
}

// A picture w x h of `like`'s format and resolution filled with `ground`,
// with s drawn on it at (x, y) in g's font and the colour `colour`.
QImage render(platform::DrawContext &g, const QImage &like, int w, int h, QRgb ground, const QColor &colour,
              const QString &s, double x, double y)
{
    QImage picture(w, h, like.format());
    if (picture.isNull())
        return picture;
    picture.setDotsPerMeterX(like.dotsPerMeterX());
    picture.setDotsPerMeterY(like.dotsPerMeterY());
    picture.fill(ground);
    platform::DrawContext pc(picture);
    pc.setTextStyleOf(g);
    if (pc.font() != g.font() || pc.stringWidth(s) != g.stringWidth(s) || pc.textAscent() != g.textAscent()
        || pc.textHeight() != g.textHeight())
        return QImage();
    pc.setColor(colour);
    pc.drawString(s, x, y);
    return picture;
}

const QRgb *row(const QImage &picture, int y) { return reinterpret_cast<const QRgb *>(picture.constScanLine(y)); }

// The box of the pixels the text reaches: drawn white on black with a
// margin of a line's height all round, every pixel it touches turns
// non-black.
Entry measure(platform::DrawContext &g, const QImage &frame, const QString &s, double fx, double fy)
{
    Entry e;
    const int line = static_cast<int>(std::ceil(g.textHeight()));
    const int advance = static_cast<int>(std::ceil(g.stringWidth(s)));
    if (line <= 0 || line > 4096 || advance < 0 || advance > 65536)
        return e;
    const int padX = line + 16, padY = 2 * line + 16;
    const int w = advance + 2 * padX, h = 3 * line + 32;
    const QImage probe = render(g, frame, w, h, 0xff000000u, Qt::white, s, padX + fx, padY + fy);
    if (probe.isNull())
        return e;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb *r = row(probe, y);
        for (int x = 0; x < w; ++x) {
            if ((r[x] & 0x00ffffffu) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0 || x0 < 8 || y0 < 8 || x1 >= w - 8 || y1 >= h - 8)
        return e;
    // One pixel more on every side, so that the ground around the text is
    // checked as well.
    e.ox = x0 - 1 - padX;
    e.oy = y0 - 1 - padY;
    e.w = x1 - x0 + 3;
    e.h = y1 - y0 + 3;
    e.pad = 8 + line / 4;
    e.usable = true;
    return e;
}

// Whether every pixel of the box x, y, w, h of `frame` is `ground`.
bool flat(const QImage &frame, int x, int y, int w, int h, QRgb ground)
{
    for (int yy = y; yy < y + h; ++yy) {
        const QRgb *r = row(frame, yy) + x;
        if (!std::all_of(r, r + w, [ground](QRgb p) { return p == ground; }))
            return false;
    }
    return true;
}

// Whether every pixel of `picture` outside the box x, y, w, h and on the
// box's own one-pixel border is `ground`.
bool onlyInside(const QImage &picture, int x, int y, int w, int h, QRgb ground)
{
    const auto is = [ground](QRgb p) { return p == ground; };
    for (int yy = 0; yy < picture.height(); ++yy) {
        const QRgb *r = row(picture, yy);
        if (yy <= y || yy >= y + h - 1) {
            if (!std::all_of(r, r + picture.width(), is))
                return false;
        } else if (!std::all_of(r, r + x + 1, is) || !std::all_of(r + x + w - 1, r + picture.width(), is)) {
            return false;
        }
    }
    return true;
}

// Draws s through the stamps; false when it has to go through g.
bool stamp(platform::DrawContext &g, const QString &s, double x, double y)
{
    QImage *frame = directImage(g);
    if (!frame || frame->devicePixelRatio() != 1.0 || s.isEmpty())
        return false;
    // Glyphs placed at fractions of a pixel down as well: the small
    // pictures are drawn without that hint.
    if (g.painter().testRenderHint(QPainter::VerticalSubpixelPositioning))
        return false;
    if (!(std::abs(x) < 1e6) || !(std::abs(y) < 1e6))
        return false;
    // Large glyphs are not taken from the glyph cache but filled as
    // outlines, and those fills are not always the same when moved by whole
    // pixels: such text is drawn through g.
    const double units = g.textSize() > 0 ? g.textSize() : platform::DrawContext::kDefaultTextSize;
    if (units >= kLargestStamped)
        return false;
    const std::optional<FontKey> font = fontKey(g);
    if (!font)
        return false;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    const double fx = x - fx0, fy = y - fy0;
    const QColor colour = g.color();
    const StampKey key{*font, s, colour.rgba64(), fx, fy};

    Cache &c = cache();
    if (c.bytes > kMaxBytes) {
        c.entries.clear();
        c.bytes = 0;
    }
    auto it = c.entries.find(key);
    if (it == c.entries.end()) {
        if (c.entries.size() >= kMaxEntries) {
            c.entries.clear();
            c.bytes = 0;
        }
        it = c.entries.insert(key, measure(g, *frame, s, fx, fy));
    }
    Entry &e = *it;
    if (!e.usable)
        return false;
    const int bx = ix + e.ox, by = iy + e.oy;
    if (bx < e.pad || by < e.pad || bx + e.w + e.pad > frame->width() || by + e.h + e.pad > frame->height())
        return false;
    const QRgb ground = row(*frame, by)[bx];
    if (!flat(*frame, bx, by, e.w, e.h, ground))
        return false;

    // A ground value means another colour in another format.
    const QImage::Format format = frame->format();
    auto st = std::find_if(e.stamps.begin(), e.stamps.end(), [ground, format](const Stamp &t) {
        return t.ground == ground && t.picture.format() == format;
    });
    if (st == e.stamps.end()) {
        const QImage padded = render(g, *frame, e.w + 2 * e.pad, e.h + 2 * e.pad, ground, colour, s,
                                     fx - e.ox + e.pad, fy - e.oy + e.pad);
        if (padded.isNull() || !onlyInside(padded, e.pad, e.pad, e.w, e.h, ground)) {
            e.usable = false;
            c.bytes -= bytesOf(e.stamps);
            e.stamps.clear();
            return false;
        }
        QImage picture = padded.copy(e.pad, e.pad, e.w, e.h);
        if (picture.isNull())
            return false;
        if (e.stamps.size() >= kMaxGrounds) {
            c.bytes -= e.stamps.front().picture.sizeInBytes();
            e.stamps.erase(e.stamps.begin());
        }
        e.stamps.push_back(Stamp{ground, std::move(picture)});
        c.bytes += e.stamps.back().picture.sizeInBytes();
        st = e.stamps.end() - 1;
    }
    // The picture data of the frame is not shared (directImage), so writing
    // through bits() does not detach it from the painter.
    uchar *bits = frame->bits();
    const qsizetype stride = frame->bytesPerLine();
    for (int yy = 0; yy < e.h; ++yy)
        pixelkernels::copyPixels(reinterpret_cast<QRgb *>(bits + (by + yy) * stride) + bx, row(st->picture, yy), e.w);
    return true;
}

} // namespace

void drawStringStamped(platform::DrawContext &g, const QString &s, double x, double y)
{
    if (!stamp(g, s, x, y))
        g.drawString(s, x, y);
}

double stampedStringWidth(platform::DrawContext &g, const QString &s)
{
    const std::optional<FontKey> font = fontKey(g);
    if (!font)
        return g.stringWidth(s);
    Cache &c = cache();
    const WidthKey key{*font, s};
    const auto it = c.widths.constFind(key);
    if (it != c.widths.cend())
        return *it;
    if (c.widths.size() >= kMaxEntries)
        c.widths.clear();
    const double w = g.stringWidth(s);
    c.widths.insert(key, w);
    return w;
}

void drawCenteredStringStamped(platform::DrawContext &g, const QString &s, double x, double y)
{
    const double width = stampedStringWidth(g, s);
    drawStringStamped(g, s, x - width / 2, y);
}

void clearTextStamps()
{
    cache().widths.clear();
    cache().entries.clear();
    cache().bytes = 0;
}

} // namespace appGlobals
