#include "drawing/wedges.h"

#include "drawing/colormath.h"
#include "drawing/constants.h"
#include "drawing/kernels_support.h"
#include "platform/drawcontext.h"
#include "platform/numeric.h"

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

// Puts one sample's burst and tips into the picture. The pixels of the
// sample lie on one column (horizontal wedge) or one row (vertical wedge);
// they are written into the picture's pixels directly, or, when the context
// does not draw on a 32-bit picture at scale 1, as a one-pixel-thin picture
// drawn at their place, so that ticks and labels keep their order with
// the bursts either way.
class SampleWriter
{
public:
    SampleWriter(platform::DrawContext *g, bool vertical) : g_(g), vertical_(vertical)
    {
        direct_ = kernels::pixelSurface(g->image(), s_);
        if (!direct_) {
            s_.width = g->width();
            s_.height = g->height();
        }
    }

    // The offsets across the wedge that are on the picture for the sample
    // whose line is `line` (a column or a row) with its centre at `centre`;
    // false when the line is off the picture.
    bool visible(qint64 line, qint64 centre, qint64 &jlo, qint64 &jhi) const
    {
        const qint64 along = vertical_ ? s_.height : s_.width;
        const qint64 across = vertical_ ? s_.width : s_.height;
        if (line < 0 || line >= along)
            return false;
        jlo = -centre;
        jhi = across - 1 - centre;
        return jlo <= jhi;
    }

    void begin(qint64 line, qint64 centre, qint64 jlo, qint64 jhi)
    {
        line_ = line;
        centre_ = centre;
        jlo_ = jlo;
        pixels_.assign(size_t(jhi - jlo + 1), 0u);
    }
    void put(qint64 j, QRgb c) { pixels_[size_t(j - jlo_)] = c; }

    void commit()
    {
        if (direct_) {
            for (size_t k = 0; k < pixels_.size(); ++k) {
                if (!pixels_[k])
                    continue;
                const qint64 across = centre_ + jlo_ + qint64(k);
                if (vertical_)
                    s_.row(int(line_))[across] = pixels_[k];
                else
                    s_.row(int(across))[line_] = pixels_[k];
            }
            return;
        }
        const int n = int(pixels_.size());
        QImage strip(vertical_ ? n : 1, vertical_ ? 1 : n, QImage::Format_ARGB32_Premultiplied);
        if (strip.isNull())
            return;
        for (int k = 0; k < n; ++k)
            strip.setPixel(vertical_ ? k : 0, vertical_ ? 0 : k, pixels_[size_t(k)]);
        const double start = double(centre_ + jlo_);
        if (vertical_)
            g_->drawPicture(strip, start, double(line_));
        else
            g_->drawPicture(strip, double(line_), start);
    }

private:
    platform::DrawContext *g_;
    bool vertical_;
    bool direct_ = false;
    kernels::PixelSurface s_;
    qint64 line_ = 0, centre_ = 0, jlo_ = 0;
    // 0 marks a pixel that is not written (every written colour is opaque).
    std::vector<QRgb> pixels_;
};

void drawWedge(platform::DrawContext *p, double period1, double period2, double phase, const QColor &labelColor,
               bool doubleTVL, int x, int y, int n, bool vertical)
{
    if (!p || p->width() <= 0 || p->height() <= 0)
        return;
    if (n < 2 || !validPeriod(period1) || !validPeriod(period2))
        return;
    kernels::clearUpperVectorState();

    const double sx = p->width() / 1920.0;
    const double pmax = (1 / period2 > 1 / period1) ? period1 : period2;
    int E = 2 * platform::RoundInt(pmax);
    if (doubleTVL)
        E = 2 * E;
    double G = -pi / 2;
    if (phase > 0)
        G = phase - pi / 2;
    const int Hs = mainScreenHeight();
    p->setPenHeight(1);
    p->setColor(labelColor);

    auto periodAt = [&](int i) { return period1 + (static_cast<double>(i) / (n - 1)) * (period2 - period1); };
    const double R0 = 1 / periodAt(vertical ? -1 : -6);
    qint64 lastPeriodMark = truncMark(R0 * 100) / 5;
    qint64 lastTvlMark = truncMark(spacing2TVL(R0, Hs)) / 200;

    const double k = vertical ? 2.4 : 2;
    const int first = vertical ? 0 : -5;
    const int last = vertical ? n : n + 10;
    const QString periodMask = QStringLiteral("#.0");
    const QString tvlMask = QStringLiteral("###");
    SampleWriter writer(p, vertical);

    for (int i = first; i <= last; ++i) {
        const double P = periodAt(i);
        if (!(P > 0) || !std::isfinite(1 / P))
            continue; // a period line extended through zero: nothing to show
        const double R = 1 / P;
        const double U = 2 * pi / P;
        const qint64 S = platform::Round(std::min(P * (E + 0.25) / 2, 1.0e15));

        const qint64 line = qint64(vertical ? y : x) + i;
        const qint64 centre = vertical ? x : y;
        qint64 jlo, jhi;
        if (writer.visible(line, centre, jlo, jhi)) {
            jlo = std::max(jlo, -S - 1);
            jhi = std::min(jhi, S + 1);
            if (jlo <= jhi) {
                writer.begin(line, centre, jlo, jhi);
                for (qint64 j = std::max(jlo, -S); j <= std::min(jhi, S); ++j) {
                    const int level = platform::RoundInt(255 * (std::sin(j * U + G) + 1) / 2);
                    writer.put(j, 0xff000000u | QRgb(level) * 0x010101u);
                }
                for (const qint64 j : {-S - 1, S + 1}) {
                    if (j < jlo || j > jhi)
                        continue;
                    const int level = platform::RoundInt(
                        ((WhiteL - BlackL) * (std::sin(j * U + G) + 1) / 2 + BlackL + k * sinXbrightnessRGBequiv) / 3);
                    writer.put(j, grayModRgb(level));
                }
                writer.commit();
            }
        }

        const double tvl = spacing2TVL(R, Hs);
        const qint64 periodMark = truncMark(R * 100) / 5;
        const qint64 tvlMark = truncMark(tvl) / 200;
        const double c = double(line);
        const double s = double(S);
        if (periodMark != lastPeriodMark) {
            const QString text = platform::formatMask(1 / R, periodMask);
            if (vertical) {
                p->drawLine(x - 1.25 * s, c, x - 1.05 * s, c);
                p->drawString(text, x - 1.2 * s - 25 * sx, c + 4 * sx);
            } else {
                p->drawLine(c, y + 1.25 * s, c, y + 1.05 * s);
                p->drawString(text, c - p->stringWidth(text) / 2, y + 1.2 * s + 15 * sx);
            }
            lastPeriodMark = periodMark;
        }
        if (tvlMark != lastTvlMark) {
            const double shown = double(platform::Round(tvl / 200) * 200) * (doubleTVL ? 2 : 1);
            const QString text = platform::formatMask(shown, tvlMask);
            if (vertical) {
                p->drawLine(x + 1.25 * s, c, x + 1.05 * s, c);
                p->drawString(text, x + 1.2 * s + 15 * sx, c + 4 * sx);
            } else {
                p->drawLine(c, y - 1.25 * s, c, y - 1.05 * s);
                p->drawString(text, c - p->stringWidth(text) / 2, y - 1.2 * s - 15 * sx);
            }
            lastTvlMark = tvlMark;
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

void drawWedgeHorizontal(platform::DrawContext *p, double period1, double period2, double phase,
                         const QColor &labelColor, bool doubleTVL, int x, int y, int w, int)
{
    drawWedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, w, false);
}

void drawWedgeVertical(platform::DrawContext *p, double period1, double period2, double phase,
                       const QColor &labelColor, bool doubleTVL, int x, int y, int, int h)
{
    drawWedge(p, period1, period2, phase, labelColor, doubleTVL, x, y, h, true);
}

} // namespace appGlobals
