#include "patterns/levels/cVerifyShadowDetail.h"

#include "drawing/barssteps.h"
#include "drawing/colormath.h"
#include "drawing/pluge.h"
#include "drawing/tonefilters.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <cstring>

namespace {
std::function<QImage()> &provider()
{
    // The first successful load is kept; while there is none, every call
    // tries again.
    static std::function<QImage()> p = [] {
        static QImage picture;
        if (picture.isNull())
            picture.load(QStringLiteral(":/pictures/superdark.png"));
        return picture;
    };
    return p;
}
} // namespace

cVerifyShadowDetail::cVerifyShadowDetail() : cPatternMaker(7, 1)
{
    VSDpictMode = normal;
}

void cVerifyShadowDetail::setSuperdarkProvider(std::function<QImage()> p) { provider() = std::move(p); }

QImage cVerifyShadowDetail::superdark()
{
    return provider() ? provider()() : QImage();
}

QString cVerifyShadowDetail::name() const
{
    return QStringLiteral("Verify Shadow Detail - ") + appGlobals::colorAdjustL255RGBname(Ladjust);
}

bool cVerifyShadowDetail::doKeydown(const QString &key)
{
    if (key.compare(patternkeys::kUp, Qt::CaseInsensitive) == 0
        || key.compare(patternkeys::kDown, Qt::CaseInsensitive) == 0) {
        pictCacheModulateSuperDark = QImage();
        return standardVariantKeys(key);
    }
    if (key == QLatin1String("=") || key == QLatin1String("+")) {
        VSDpictMode = VSDpictMode == normal ? boosted : normal;
        return true;
    }
    return false;
}

void cVerifyShadowDetail::draw(platform::DrawContext &g, double fraction)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    const int W = g.width();
    const int H = g.height();

    if (pictCacheModulateSuperDark.isNull())
        pictCacheModulateSuperDark = appGlobals::modulateRGBOfPict(superdark(), appGlobals::colorAdjustL255RGB(Ladjust));

    const QImage &tinted = pictCacheModulateSuperDark;
    const bool isBoosted = VSDpictMode == boosted;
    const int plugePatch = platform::Trunc(0.02 * W);
    int shownHeight = 0;
    if (!tinted.isNull()) {
        const double s = g.width() / static_cast<double>(tinted.width());
        shownHeight = platform::RoundInt(tinted.height() * s);
        // The boosted and scaled picture is rebuilt only when something it
        // depends on changes; a steady frame is one copy.
        if (shownCache_.isNull() || shownMode_ != (isBoosted ? boosted : normal) || shownWidth_ != W
            || shownHeight_ != shownHeight || shownSourceKey_ != tinted.cacheKey()) {
            const QImage source = isBoosted ? appGlobals::boostShadowsPictCreate(tinted) : tinted;
            shownCache_ = source.size() == QSize(W, shownHeight)
                ? source
                : source.scaled(W, shownHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!shownCache_.isNull() && shownCache_.format() != QImage::Format_RGB32)
                shownCache_ = shownCache_.convertToFormat(QImage::Format_RGB32);
            shownPacked_.pack(shownCache_);
            shownMode_ = isBoosted ? boosted : normal;
            shownWidth_ = W;
            shownHeight_ = shownHeight;
            shownSourceKey_ = tinted.cacheKey();
        }
    } else {
        shownCache_ = QImage();
        shownPacked_.clear();
    }

    // Black ground with the picture from the top left corner.
    QImage *img = appGlobals::directImage(g);
    if (img && !shownCache_.isNull()) {
        const int rows = std::min(shownCache_.height(), img->height());
        const int cols = std::min(shownCache_.width(), img->width());
        pixelkernels::PixelSurface surface;
        if (!shownPacked_.isNull() && pixelkernels::pixelSurface(img, surface)) {
            // The mini PLUGE's black strip covers the left end of the rows
            // across the middle whole: the picture is left out there.
            const QRect strip = appGlobals::blackMiniPlugeStrip(W, H, plugePatch, fraction)
                                    .intersected(QRect(0, 0, cols, rows));
            const auto unpack = [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    shownPacked_.unpackSpan(y, surface.row(y),
                                            y >= strip.top() && y <= strip.bottom() ? strip.right() + 1 : 0, cols);
            };
            // A frame larger than the cache (4K) is memory-bound: one core
            // cannot keep enough reads of the packed picture and writes of
            // the frame in flight, three can (a boosted 4K frame here: 1.4-1.6
            // ms on one thread, 0.8 ms on three). Rows in tasks of 64, so a
            // thread that starts late leaves its share to the others.
            platform::clearUpperVectorState();
            if (qsizetype(rows) * cols * qsizetype(sizeof(QRgb)) <= 16 * 1024 * 1024) {
                unpack(0, rows);
            } else {
                constexpr int kRowsPerTask = 64;
                pixelkernels::runParallel(
                    (rows + kRowsPerTask - 1) / kRowsPerTask,
                    [&](int t) { unpack(t * kRowsPerTask, std::min(rows, (t + 1) * kRowsPerTask)); }, 3);
            }
        } else {
            for (int y = 0; y < rows; ++y)
                std::memcpy(platform::pictureRow(*img, y), platform::pictureRow(shownCache_, y),
                            sizeof(QRgb) * static_cast<std::size_t>(cols));
        }
        g.setColor(platform::rgb(0, 0, 0));
        g.fillRect(0, rows, W, H - rows);
        if (cols < W)
            g.fillRect(cols, 0, W - cols, rows);
    } else {
        g.setColor(platform::rgb(0, 0, 0));
        g.fillRect(0, 0, W, H);
        if (!shownCache_.isNull())
            g.drawPicture(shownCache_, 0, 0);
    }

    if (isBoosted) {
        g.setTextSize(30);
        g.setColor(platform::rgb(60, 0, 0));
        g.drawString(QStringLiteral("Boosted"), 50, 50);
    }
    appGlobals::drawBlackMiniPluge(g, plugePatch, true, fraction);
}
