#include "patterns/motion/cADLtool.h"

#include "globals/appglobals.h"
#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "platform/pixelkernels.h"
#include "drawing/texthelpers.h"
#include "drawing/tonefilters.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"
#include "platform/numeric.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {

QImage defaultAllocator(int w, int h) { return platform::newPicture(w, h, Qt::black); }

cADLtool::Allocator allocator = &defaultAllocator;

QImage allocate(int w, int h) { return allocator(w, h); }

cADLtool::MeasureFunction measureFunction = &picturelevels::measure;

const QString kFigureMask = QStringLiteral("###.000");

// The device pixel that holds the point p (units) under the painter's
// transform. A pointer the window system puts on a device pixel's corner
// comes back through units (divided by the ratio, then multiplied again) a
// rounding error to either side of it: within kEdge it counts as on it.
QPoint devicePixelAt(const QPainter &painter, QPointF p)
{
    constexpr double kEdge = 1e-6;
    const QPointF d = painter.deviceTransform().map(p);
    return QPoint(static_cast<int>(std::floor(d.x() + kEdge)), static_cast<int>(std::floor(d.y() + kEdge)));
}

} // namespace

cADLtool::Allocator cADLtool::setAllocatorForTests(Allocator a)
{
    const Allocator previous = allocator;
    allocator = a ? a : &defaultAllocator;
    return previous;
}

cADLtool::MeasureFunction cADLtool::setMeasureForTests(MeasureFunction f)
{
    const MeasureFunction previous = measureFunction;
    measureFunction = f ? f : &picturelevels::measure;
    return previous;
}

cADLtool::cADLtool() : cPatternMaker(40, 1)
{
    QSize size(1920, 1080);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    sampledPict_ = allocate(size.width(), size.height());
    if (!sampledPict_.isNull())
        sampledPict_.fill(platform::gray(128));
    sampledPictHistogramArrayLuma.assign(256, 0.0);
    sampledPictHistogramArrayLuminance.assign(256, 0.0);
}

QString cADLtool::name() const { return QStringLiteral("ADL Tool"); }

// ---------------------------------------------------------------- picture in

bool cADLtool::acceptPicture(const QImage &p, const QString &name)
{
    if (p.isNull() || p.width() <= 0 || p.height() <= 0)
        return false;
    QImage taken;
    if (p.format() == QImage::Format_RGB32) {
        taken = p; // shared, not copied
    } else {
        // Laid on black, so transparent parts count as black and alpha
        // never reaches a figure.
        taken = allocate(p.width(), p.height());
        if (taken.isNull())
            return false;
        QPainter painter(&taken);
        painter.drawImage(QRect(0, 0, p.width(), p.height()), p, QRect(0, 0, p.width(), p.height()));
    }
    sampledPict_ = std::move(taken);
    sampledPictMeasured_ = false;
    appGlobals::sampledPictFilename = name;
    pictCacheBoostedShadows_ = QImage();
    pictCacheHiliteDark_ = QImage();
    scaledView_ = QImage();
    scaledViewSource_ = 0;
    ADLpictMode = none;
    dataDisplay = true;
    return true;
}

// ---------------------------------------------------------------- measurement

void cADLtool::convertColorToLuminance(const QColor &c, double &luma, double &luminance22, double &luminance24,
                                       double &luminance1886)
{
    appGlobals::convertRGBfractionToLuminance(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, luma,
                                              luminance22, luminance24, luminance1886);
}

QString cADLtool::percentOneDecimalString(double x)
{
    const double tenths = static_cast<double>(platform::Round(x * 1000));
    return platform::formatMask(tenths / 10, QStringLiteral("#.0")) + QLatin1Char('%');
}

void cADLtool::measurePictureAPL(const QImage &pict, double &peakLuma, double &peakLuminance, double &gamma22,
                                 double &gamma24, double &eotf1886, double &apl, std::vector<double> &histogramLuma,
                                 std::vector<double> &histogramLuminance, std::int64_t &firstImageRow,
                                 std::int64_t &lastImageRow)
{
    // Measured whole into a local result first: a measurement that fails
    // part way changes none of the outputs.
    picturelevels::Measurement m;
    if (!measureFunction(pict, m, true))
        return;
    peakLuma = m.peakLuma;
    peakLuminance = m.peakLuminance;
    gamma22 = m.gamma22;
    gamma24 = m.gamma24;
    eotf1886 = m.eotf1886;
    apl = m.apl;
    histogramLuma = std::move(m.histogramLuma);
    histogramLuminance = std::move(m.histogramLuminance);
    firstImageRow = m.firstImageRow;
    lastImageRow = m.lastImageRow;
}

picturelevels::Measurement cADLtool::measurement() const
{
    picturelevels::Measurement m;
    m.peakLuma = sampledHistogramPeakLuma;
    m.peakLuminance = sampledHistogramPeakLuminance;
    m.gamma22 = sampledPictADLGamma22;
    m.gamma24 = sampledPictADLGamma24;
    m.eotf1886 = sampledPictADLGammaEOTF;
    m.apl = sampledPictAPLuma;
    m.histogramLuma = sampledPictHistogramArrayLuma;
    m.histogramLuminance = sampledPictHistogramArrayLuminance;
    m.firstImageRow = sampledPictFirstImageRow;
    m.lastImageRow = sampledPictLastImageRow;
    return m;
}

// ---------------------------------------------------------------- view

const QImage *cADLtool::shownPicture()
{
    switch (ADLpictMode) {
    case shadowBoost:
        if (pictCacheBoostedShadows_.isNull())
            pictCacheBoostedShadows_ = appGlobals::boostShadowsPictCreate(sampledPict_);
        return pictCacheBoostedShadows_.isNull() ? nullptr : &pictCacheBoostedShadows_;
    case highlightsBlack:
        if (pictCacheHiliteDark_.isNull())
            pictCacheHiliteDark_ = appGlobals::darkenHilightsInPictViaYCbCr(sampledPict_);
        return pictCacheHiliteDark_.isNull() ? nullptr : &pictCacheHiliteDark_;
    default:
        return &sampledPict_;
    }
}

const QImage *cADLtool::viewPicture(const QImage &shown, QSize pixels)
{
    if (pixels.isEmpty() || shown.isNull())
        return nullptr;
    if (shown.width() == pixels.width())
        return &shown; // one picture pixel per device pixel already
    // A picture far taller than wide may reach a scaled height beyond any
    // int: kept as a double, and the canvas cuts it.
    const double shownH = std::round(double(shown.height()) * pixels.width() / shown.width());
    if (shownH <= 0)
        return nullptr;
    // Scaled once into the canvas's pixels, as the painter would draw it there.
    if (scaledView_.isNull() || scaledViewSource_ != shown.cacheKey() || scaledViewPixels_ != pixels) {
        scaledView_ = QImage();
        const int dw = pixels.width();
        const int dh = static_cast<int>(std::min<double>(shownH, pixels.height()));
        QImage view = allocate(dw, dh);
        if (view.isNull())
            return nullptr;
        {
            QPainter painter(&view);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(0, 0, dw, shownH), shown, QRectF(shown.rect()));
        }
        scaledView_ = std::move(view);
        scaledViewSource_ = shown.cacheKey();
        scaledViewPixels_ = pixels;
    }
    return &scaledView_;
}

bool cADLtool::drawViewOnPixels(platform::DrawContext &g, const QImage &view, const QRect &pixels)
{
    // One write of each pixel: every mouse move repaints the whole canvas.
    pixelkernels::RasterTarget device;
    if (!pixelkernels::rasterTarget(g.painter(), device)
        || !pixelkernels::copyPictureToDevicePixels(g.painter(), view, pixels.topLeft(), pixels))
        return false;
    const QRect ground = QRect(pixels.left(), pixels.top() + view.height(), pixels.width(),
                               std::max(0, pixels.height() - view.height()))
        & device.clip;
    const QRgb colour = platform::rgb(10, 10, 10).rgb();
    for (int y = ground.top(); y <= ground.bottom(); ++y)
        pixelkernels::fillPixels(platform::pictureRow(*device.image, y) + ground.left(), ground.width(), colour);
    return true;
}

void cADLtool::draw(platform::DrawContext &g, bool mouseIsWithin, double mouseX, double mouseY)
{
    texts_ = ViewTexts();
    const int W = g.width();
    const int H = g.height();
    if (W <= 0 || H <= 0)
        return;
    const double scale = sampledPict_.isNull() ? 0 : double(W) / sampledPict_.width();
    const QImage *shown = sampledPict_.isNull() ? nullptr : shownPicture();
    // The picture is shown on the device pixels the canvas covers, which
    // need not be a whole number per unit: "/" hands over just as many.
    const QRect pixels = pixelkernels::paintedPixels(g.painter(), W, H);
    const QImage *view = shown ? viewPicture(*shown, pixels.size()) : nullptr;
    if (!view || !drawViewOnPixels(g, *view, pixels)) {
        g.setColor(platform::rgb(10, 10, 10));
        g.fillRect(0, 0, W, H);
        if (shown && std::round(shown->height() * scale) > 0)
            g.drawPicture(*shown, 0, 0, W, std::round(shown->height() * scale), 0, 0, shown->width(),
                          shown->height());
    }
    if (sampledPict_.isNull())
        return;

    if (!sampledPictMeasured_) {
        measurePictureAPL(sampledPict_, sampledHistogramPeakLuma, sampledHistogramPeakLuminance, sampledPictADLGamma22,
                          sampledPictADLGamma24, sampledPictADLGammaEOTF, sampledPictAPLuma,
                          sampledPictHistogramArrayLuma, sampledPictHistogramArrayLuminance, sampledPictFirstImageRow,
                          sampledPictLastImageRow);
        ++measurementCount_;
        sampledPictMeasured_ = true;
    }
    if (!dataDisplay)
        return;

    // Name line.
    QString line = appGlobals::sampledPictFilename;
    QColor colour = platform::rgb(200, 200, 200);
    if (sampledPictNotJPEGPNG) {
        line += QStringLiteral(" Not JPEG or PNG. Image data may be inaccurate.");
        colour = platform::rgb(255, 0, 0);
    }
    if (ADLpictMode == shadowBoost)
        line += QStringLiteral(" (+ Shadow Boost)");
    else if (ADLpictMode == highlightsBlack)
        line += QStringLiteral(" (+ Highlights Black)");
    g.setColor(colour);
    g.setTextSize(40);
    appGlobals::drawTextWithShadow(g, line, 50, 50);
    texts_.nameLine = line;

    // Crop lines at the top edges of the first and the last image row.
    g.setColor(platform::rgb(128, 25, 25));
    g.setPenSize(1, 1);
    for (const std::int64_t row : {sampledPictFirstImageRow, sampledPictLastImageRow}) {
        const double y = static_cast<double>(platform::Round(row * scale));
        g.drawLine(0, y, W, y);
    }

    drawHistogram(g, histogramDrawAsLumaMode);
    drawFigures(g);
    if (mouseIsWithin)
        drawReadout(g, pixels, mouseX, mouseY);
}

void cADLtool::drawFigures(platform::DrawContext &g)
{
    const double factor = picturelevels::cropFactor(sampledPict_.width(), sampledPict_.height(),
                                                    sampledPictFirstImageRow, sampledPictLastImageRow);
    const double averages[4] = {sampledPictADLGammaEOTF, sampledPictADLGamma24, sampledPictADLGamma22,
                                sampledPictAPLuma};
    const QString gamma = appGlobals::gammaChr;
    const QString captions[4] = {QStringLiteral(" ADL% (BT.1886 EOTF CRT)"),
                                 QStringLiteral(" ADL% (") + gamma + QStringLiteral(" 2.4)"),
                                 QStringLiteral(" ADL% (") + gamma + QStringLiteral(" 2.2)"),
                                 QStringLiteral(" Average Signal Luma%")};
    g.setTextSize(40);
    g.setColor(platform::rgb(0, 90, 180));
    for (int i = 0; i < 4; ++i) {
        QString text = platform::formatMask(averages[i] * factor * 100, kFigureMask);
        if (i == 0)
            text += QStringLiteral(" cropped");
        appGlobals::drawTextWithShadow(g, text, 800, 100 + 50 * i);
        texts_.cropped << text;
    }
    g.setColor(platform::rgb(255, 0, 0));
    for (int i = 0; i < 4; ++i) {
        const QString text = platform::formatMask(averages[i] * 100, kFigureMask) + captions[i];
        appGlobals::drawTextWithShadow(g, text, 50, 100 + 50 * i);
        texts_.whole << text;
    }
}

void cADLtool::drawReadout(platform::DrawContext &g, const QRect &pixels, double mouseX, double mouseY)
{
    const qint64 pw = sampledPict_.width();
    const qint64 ph = sampledPict_.height();
    // The device pixel under the pointer, counted from the canvas's first.
    // Where the painter does more than scale and move, units stand for
    // pixels.
    QRect canvas = pixels;
    QPoint at;
    if (canvas.isEmpty()) {
        canvas = QRect(0, 0, g.width(), g.height());
        at = QPoint(static_cast<int>(std::floor(mouseX)), static_cast<int>(std::floor(mouseY)));
    } else {
        at = devicePixelAt(g.painter(), QPointF(mouseX, mouseY)) - canvas.topLeft();
    }
    if (canvas.isEmpty() || at.x() < 0 || at.y() < 0 || at.x() >= canvas.width() || at.y() >= canvas.height())
        return;
    // The picture pixel shown there: the picture spans the canvas's pixel
    // width (one picture pixel per device pixel when it is that wide), its
    // height in proportion. Below the picture there is no pixel to read.
    const qint64 dw = canvas.width();
    const qint64 px = at.x() * pw / dw;
    const qint64 py = at.y() * pw / dw;
    if (px >= pw || py >= ph)
        return;
    const QRgb c = reinterpret_cast<const QRgb *>(sampledPict_.constScanLine(int(py)))[px];
    double luma = 0, luminance22 = 0, luminance24 = 0, luminance1886 = 0;
    convertColorToLuminance(QColor(c), luma, luminance22, luminance24, luminance1886);
    QString text = QStringLiteral("RGB %1, %2, %3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    if (histogramDrawAsLumaMode)
        text += QStringLiteral("   Luma ") + percentOneDecimalString(luma);
    else
        text += QStringLiteral("   Luminance (") + appGlobals::gammaChr + QStringLiteral(" 2.2) ")
            + percentOneDecimalString(luminance22);
    appGlobals::drawTextWithShadow(g, text, 50, 300);
    texts_.readout = text;
}

void cADLtool::drawHistogram(platform::DrawContext &g, bool lumaMode)
{
    if (sampledHistogramPeakLuma <= 0 || sampledHistogramPeakLuminance <= 0 || sampledPict_.isNull())
        return;
    const std::vector<double> &counters = lumaMode ? sampledPictHistogramArrayLuma : sampledPictHistogramArrayLuminance;
    if (counters.size() < 256)
        return;
    const int H = g.height();
    const double P = double(std::int64_t(sampledPict_.height()) * std::int64_t(sampledPict_.width())) / 10;

    g.setColor(platform::rgb(80, 80, 80));
    g.setPenSize(1, 1);
    g.drawRect(25, H - 620, 511, 601);
    const int u = H - 20 + 1;
    for (int j = 0; j <= 50; ++j) {
        const int x = 25 + platform::RoundInt(j * 10.2);
        g.drawLine(x, u, x, u + 5);
    }
    for (int k = 0; k <= 10; ++k) {
        const int x = 25 + k * 51;
        g.drawLine(x, u, x, u + 10);
    }
    for (int l = 0; l <= 10; ++l) {
        const int y = H - 20 - l * 60;
        g.drawLine(25, y, 20, y);
    }
    for (int m = 0; m <= 1; ++m) {
        const int y = H - 20 - m * 600;
        g.drawLine(25, y, 15, y);
    }

    g.setColor(appGlobals::Gray75Color);
    g.setTextSize(9);
    g.drawString(lumaMode ? QStringLiteral("LUMA Histogram  (L key changes histogram mode)")
                          : QStringLiteral("LUMINANCE Histogram Gamma 2.2   (L key changes histogram mode)"),
                 35, H - 2);

    g.setPenWidth(2);
    g.setColor(lumaMode ? platform::rgb(255, 0, 0) : platform::rgb(255, 255, 0));
    g.setTransparency(25);
    for (int v = 0; v <= 255; ++v) {
        const double counter = counters[size_t(v)];
        if (counter <= 0)
            continue;
        // 600 units stand for 10 % of the pixels; a taller bar stops at the
        // canvas height.
        const double bar = std::min(std::round(counter / P * 600), double(H));
        drawBar(g, 25 + 2 * v, H - bar - 20, H - 20);
    }
    g.setTransparency(0);
    g.setPenWidth(1);
}

void cADLtool::drawBar(platform::DrawContext &g, double x, double top, double bottom)
{
    // The rectangle of drawLine(x, bottom, x, top) with the context's pen.
    const double w = g.penWidth();
    const double h = bottom - top + g.penHeight();
    if (w <= 0 || h <= 0 || g.penHeight() <= 0)
        return;
    // The toolkit's raster engine hands every translucent fill taller than
    // about 96 device rows to its thread pool in 64-row pieces, and waking
    // the pool costs about 0.4 ms here: thirty times the pixels of a
    // two-pixel bar. Pieces of 40 units stay on this thread; their shared
    // edges round alike, so they tile the bar exactly.
    constexpr double kPiece = 40;
    for (double y = 0; y < h; y += kPiece)
        g.fillRect(x, top + y, w, std::min(kPiece, h - y));
}

// ---------------------------------------------------------------- keys

bool cADLtool::doKeydown(const QString &key)
{
    if (standardVariantKeys(key))
        return true;
    if (platform::keyIs(key, 's')) {
        if (cPatternWindowLink *window = cPatternMaker::window(); dataDisplay && window)
            window->renderAndSavePattern();
        return true;
    }
    if (key == QLatin1String("=") || key == QLatin1String("+")) {
        ADLpictMode = (ADLpictMode == none || ADLpictMode == highlightsBlack) ? shadowBoost : none;
        return true;
    }
    if (key == QLatin1String("-") || key == QLatin1String("_")) {
        ADLpictMode = (ADLpictMode == none || ADLpictMode == shadowBoost) ? highlightsBlack : none;
        return true;
    }
    if (key == QLatin1String(" ")) {
        dataDisplay = !dataDisplay;
        return true;
    }
    if (platform::keyIs(key, 'l')) {
        histogramDrawAsLumaMode = !histogramDrawAsLumaMode;
        return true;
    }
    return false;
}
