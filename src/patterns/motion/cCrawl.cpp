#include "patterns/motion/cCrawl.h"

#include "drawing/constants.h"
#include "patterns/motion/motionkeys.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

#include <cmath>
#include <utility>

using platform::Trunc;

const QString cCrawl::kLine1 = QStringLiteral("Some Rabbits were Greatly Annoyed During Creation of this Film.");
const QString cCrawl::kLine2 = QStringLiteral("Chickadee Overlords Delighted in the Activity.");

namespace {
const QString kFont = QStringLiteral("Arial");
// Both variants of both lines at a few sizes and scales.
constexpr std::size_t kCachedLines = 8;
} // namespace

cCrawl::Layout cCrawl::layout(int W, int H, double t)
{
    const double sx = W / 1920.0;
    const int S = Trunc(150 * sx);
    // Product first, then halved, then truncated toward zero.
    const int yOff = Trunc(std::sin(2 * appGlobals::pi * t) * (H - S) / 2);
    return {40 * sx, 30 * sx, Trunc((H - 60 * sx) / 2 + yOff), Trunc((H - 60 * sx) / 2 + yOff + 50 * sx)};
}

int cCrawl::lineX(int W, double width) { return Trunc((W - Trunc(width)) / 2.0); }

const platform::TextPicture *cCrawl::findLine(const QString &text, double size, double scale, const QColor &ink,
                                              const QColor &ground) const
{
    for (const platform::TextPicture &p : lines_)
        if (p.matches(text, kFont, size, scale, ink, ground))
            return &p;
    return nullptr;
}

platform::TextPicture cCrawl::linePicture(const QString &text, double size, double scale, const QColor &ink,
                                          const QColor &ground, int W)
{
    if (const platform::TextPicture *p = findLine(text, size, scale, ink, ground))
        return *p;
    if (lines_.size() >= kCachedLines)
        lines_.erase(lines_.begin());
    // The line's place across the canvas follows from the size (W = size x 48
    // for line 1, x 64 for line 2), so a picture of this size has one place.
    lines_.emplace_back(text, kFont, size, scale, ink, ground,
                        lineX(W, platform::TextPicture::measure(text, kFont, size, scale)));
    return lines_.back();
}

void cCrawl::draw(platform::DrawContext &g, double fraction)
{
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    const bool whiteOnBlack = Ladjust <= 1;
    const QColor ground = platform::gray(whiteOnBlack ? 0 : 255);
    const QColor ink = platform::gray(whiteOnBlack ? 255 : 0);
    g.setColor(ground);
    g.fillRect(0, 0, W, H);
    g.setColor(ink);
    if (Ladjust != 1 && Ladjust != 2)
        return;

    const Layout l = layout(W, H, fraction);
    g.setTextFont(kFont);
    const double scale = g.scaleX();
    if (!findLine(kLine1, l.size1, scale, ink, ground) || !findLine(kLine2, l.size2, scale, ink, ground)) {
        // The toolkit draws a large line slightly differently (a few codes
        // along the edges) until it has drawn the other size of the pair once:
        // make the pair twice and keep the second, the pixels that drawing the
        // text gives frame after frame.
        for (const auto &[text, size] : {std::pair(kLine1, l.size1), std::pair(kLine2, l.size2)})
            (void)platform::TextPicture(text, kFont, size, scale, ink, ground,
                                        lineX(W, platform::TextPicture::measure(text, kFont, size, scale)));
    }
    const platform::TextPicture p1 = linePicture(kLine1, l.size1, scale, ink, ground, W);
    const platform::TextPicture p2 = linePicture(kLine2, l.size2, scale, ink, ground, W);
    p1.draw(g, lineX(W, p1.width()), l.baseline1);
    p2.draw(g, lineX(W, p2.width()), l.baseline2);
}

bool cCrawl::doKeydown(const QString &key)
{
    return motionkeys::taken(motionkeys::handle(*this, doAnimate, key, motionkeys::Digits::iris));
}

QString cCrawl::name() const
{
    if (Ladjust == 1)
        return QStringLiteral("Crawl White on Black");
    if (Ladjust == 2)
        return QStringLiteral("Crawl Black on White");
    return QString();
}
