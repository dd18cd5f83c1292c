#include "drawing/wedges.h"

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "platform/pixelkernels.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"
#include "platform/vectorstate.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace appGlobals {
namespace {

std::function<int()> &screenHeightSource()
{
    static std::function<int()> source;
    return source;
}

bool validPeriod(double p) { return p > 0 && std::isfinite(p) && std::isfinite(1 / p); }

// trunc toward zero for a mark; values no wedge can reach are bounded so
// the conversion stays defined.
qint64 truncMark(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<qint64>(std::clamp(v, -1.0e15, 1.0e15));
}

// One sample of a wedge: its burst and tips lie on one line across the
// wedge (a column of the horizontal wedge, a row of the vertical one).
struct Sample
{
    bool drawn = false;  // false for a period line extended through zero
    double R = 0, U = 0; // local frequency and radians per pixel
    qint64 S = 0;        // the burst's half length
    qint64 line = 0;     // the column or row of the sample
    qint64 jlo = 0, jhi = -1; // offsets across the wedge that are on the picture
    size_t first = 0;    // where its pixels start in the pixel buffer
};

// Puts the samples' pixels into the picture: straight into its pixels, or,
// when the context does not draw on a 32-bit picture at scale 1, as a
// one-pixel-thin picture drawn at their place. Either way ticks and labels
// keep their order with the bursts. A pixel value 0 is not written (every
// colour written is opaque).
class SampleWriter
{
public:
    SampleWriter(platform::DrawContext &g, bool vertical, qint64 centre) : g_(g), vertical_(vertical), centre_(centre)
    {
        direct_ = pixelkernels::contextPixels(g, s_);
        if (!direct_) {
            s_.width = g.width();
            s_.height = g.height();
        }
    }

    // The offsets across the wedge that are on the picture for a sample
    // on `line`; false when the line itself is off the picture.
    bool visible(qint64 line, qint64 &jlo, qint64 &jhi) const
    {
        const qint64 along = vertical_ ? s_.height : s_.width;
        const qint64 across = vertical_ ? s_.width : s_.height;
        if (line < 0 || line >= along)
            return false;
        jlo = -centre_;
        jhi = across - 1 - centre_;
        return jlo <= jhi;
    }

    void write(const Sample &sm, const QRgb *pixels)
    {
        const qint64 n = sm.jhi - sm.jlo + 1;
        if (direct_) {
            for (qint64 k = 0; k < n; ++k) {
                if (!pixels[k])
                    continue;
                const qint64 across = centre_ + sm.jlo + k;
                if (vertical_)
                    s_.row(int(sm.line))[across] = pixels[k];
                else
                    s_.row(int(across))[sm.line] = pixels[k];
            }
            return;
        }
        QImage strip(vertical_ ? int(n) : 1, vertical_ ? 1 : int(n), QImage::Format_ARGB32_Premultiplied);
        if (strip.isNull())
            return;
        for (qint64 k = 0; k < n; ++k)
            strip.setPixel(vertical_ ? int(k) : 0, vertical_ ? 0 : int(k), pixels[k]);
        const double start = double(centre_ + sm.jlo);
        if (vertical_)
            g_.drawPicture(strip, start, double(sm.line));
        else
            g_.drawPicture(strip, double(sm.line), start);
    }

private:
    platform::DrawContext &g_;
    bool vertical_;
    qint64 centre_;
    bool direct_ = false;
    pixelkernels::PixelSurface s_;
};

void drawWedge(platform::DrawContext &p, double period1, double period2, double phase, const QColor &labelColor,
               double doubleTVL, int x, int y, int n, bool vertical)
{
    if (p.width() <= 0 || p.height() <= 0)
        return;
    if (n < 2 || !validPeriod(period1) || !validPeriod(period2))
        return;
    platform::clearUpperVectorState();

    const double sx = p.width() / 1920.0;
    const double pmax = (1 / period2 > 1 / period1) ? period1 : period2;
    // The picture's pixels per unit of the main screen, and the TV lines
    // between two ticks in them: 200 x step.
    const double f = doubleTVL > 0 && doubleTVL <= 64 ? doubleTVL : 1.0;
    const qint64 step = std::max<qint64>(1, platform::Round(f));
    int E = 2 * platform::RoundInt(pmax);
    if (f != 1)
        E = platform::RoundInt(E * f);
    double G = -pi / 2;
    if (phase > 0)
        G = phase - pi / 2;
    const int Hs = mainScreenHeight();
    p.setPenHeight(1);
    p.setColor(labelColor);

    auto periodAt = [&](int i) { return period1 + (static_cast<double>(i) / (n - 1)) * (period2 - period1); };
    const double R0 = 1 / periodAt(vertical ? -1 : -6);
    qint64 lastPeriodMark = truncMark(R0 * 100) / 5;
    // The picture's TV lines in steps of 200 x step, as tvl / 200 counts
    // them at one pixel per unit (f / step is 1 at scales 1 and 2).
    auto tvlInSteps = [&](double R) { return spacing2TVL(R, Hs) * f / double(step); };
    qint64 lastTvlMark = truncMark(tvlInSteps(R0)) / 200;

    const double k = vertical ? 2.4 : 2;
    const int first = vertical ? 0 : -5;
    const int last = vertical ? n : n + 10;
    const qint64 centre = vertical ? x : y;
    SampleWriter writer(p, vertical, centre);

    // In chunks of samples: their geometry, then their pixels (every pixel
    // costs a sine, so the lines are shared out over the thread pool), then,
    // in order, each sample's pixels and marks.
    const QString periodMask = QStringLiteral("#.0");
    const QString tvlMask = QStringLiteral("###");
    constexpr int kChunk = 4096;
    std::vector<Sample> samples;
    std::vector<QRgb> pixels;
    for (qint64 chunkStart = first; chunkStart <= last; chunkStart += kChunk) {
        const int chunkEnd = int(std::min<qint64>(last, chunkStart + kChunk - 1));
        samples.assign(size_t(chunkEnd - chunkStart + 1), Sample());
        size_t total = 0;
        for (int i = int(chunkStart); i <= chunkEnd; ++i) {
            Sample &sm = samples[size_t(i - chunkStart)];
            const double P = periodAt(i);
            if (!(P > 0) || !std::isfinite(1 / P))
                continue;
            sm.drawn = true;
            sm.R = 1 / P;
            sm.U = 2 * pi / P;
            sm.S = platform::Round(std::min(P * (E + 0.25) / 2, 1.0e15));
            sm.line = qint64(vertical ? y : x) + i;
            qint64 jlo, jhi;
            if (writer.visible(sm.line, jlo, jhi)) {
                sm.jlo = std::max(jlo, -sm.S - 1);
                sm.jhi = std::min(jhi, sm.S + 1);
            }
            sm.first = total;
            if (sm.jlo <= sm.jhi)
                total += size_t(sm.jhi - sm.jlo + 1);
        }
        pixels.assign(total, 0u);
        const int count = int(samples.size());
        const int bands = pixelkernels::bandsFor(qint64(total), count);
        pixelkernels::runParallel(bands, [&](int b) {
            for (int s = count * b / bands; s < count * (b + 1) / bands; ++s) {
                const Sample &sm = samples[size_t(s)];
                if (!sm.drawn || sm.jlo > sm.jhi)
                    continue;
                QRgb *out = pixels.data() + sm.first;
                for (qint64 j = std::max(sm.jlo, -sm.S); j <= std::min(sm.jhi, sm.S); ++j) {
                    const int level = platform::RoundInt(255 * (std::sin(j * sm.U + G) + 1) / 2);
                    out[j - sm.jlo] = 0xff000000u | QRgb(level) * 0x010101u;
                }
                for (const qint64 j : {-sm.S - 1, sm.S + 1}) {
                    if (j < sm.jlo || j > sm.jhi)
                        continue;
                    const int level = platform::RoundInt(
                        ((WhiteL - BlackL) * (std::sin(j * sm.U + G) + 1) / 2 + BlackL + k * sinXbrightnessRGBequiv)
                        / 3);
                    out[j - sm.jlo] = grayModRgb(level);
                }
            }
        });

        for (const Sample &sm : samples) {
            if (!sm.drawn)
                continue;
            if (sm.jlo <= sm.jhi)
                writer.write(sm, pixels.data() + sm.first);

            const double tvl = tvlInSteps(sm.R);
            const qint64 periodMark = truncMark(sm.R * 100) / 5;
            const qint64 tvlMark = truncMark(tvl) / 200;
            const double c = double(sm.line);
            const double S = double(sm.S);
            if (periodMark != lastPeriodMark) {
                const QString text = platform::formatMask(1 / sm.R, periodMask);
                if (vertical) {
                    p.drawLine(x - 1.25 * S, c, x - 1.05 * S, c);
                    p.drawString(text, x - 1.2 * S - 25 * sx, c + 4 * sx);
                } else {
                    p.drawLine(c, y + 1.25 * S, c, y + 1.05 * S);
                    p.drawString(text, c - p.stringWidth(text) / 2, y + 1.2 * S + 15 * sx);
                }
                lastPeriodMark = periodMark;
            }
            if (tvlMark != lastTvlMark) {
                const double shown = double(platform::Round(tvl / 200) * 200) * double(step);
                const QString text = platform::formatMask(shown, tvlMask);
                if (vertical) {
                    p.drawLine(x + 1.25 * S, c, x + 1.05 * S, c);
                    p.drawString(text, x + 1.2 * S + 15 * sx, c + 4 * sx);
                } else {
                    p.drawLine(c, y - 1.25 * S, c, y - 1.05 * S);
                    p.drawString(text, c - p.stringWidth(text) / 2, y - 1.2 * S - 15 * sx);
                }
                lastTvlMark = tvlMark;
            }
        }
    }
}

} // namespace

int mainScreenHeight()
{
    if (const auto &source = screenHeightSource())
        return source();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->geometry().height();
    }
    return 1080;
}

void setMainScreenHeightSource(std::function<int()> source) { screenHeightSource() = std::move(source); }

void drawWedgeHorizontal(platform::DrawContext &p, double period1, double period2, double phase,
                         const QColor &labelColor, double doubleTVL, int x, int y, int w, int)
{
    drawWedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, w, false);
}

void drawWedgeVertical(platform::DrawContext &p, double period1, double period2, double phase,
                       const QColor &labelColor, double doubleTVL, int x, int y, int, int h)
{
    drawWedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, h, true);
}

} // namespace appGlobals
