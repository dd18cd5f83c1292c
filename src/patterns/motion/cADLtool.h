#pragma once

#include "patterns/motion/picturelevels.h"
#include "patterns/patternmaker.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <vector>

// The picture-level measuring tool: it holds one picture (dropped, pasted or
// the current pattern rendered by "/"), shows it scaled to the canvas width,
// plain, with its shadows boosted or with its highlights darkened, and draws
// over it the picture's measurement: its name, the first and last image
// rows, a luma or luminance histogram, the averages for the whole picture
// and for the rows between the letterbox bars, and the colour under the
// mouse. All positions and text sizes are fixed units of the drawing
// context; they do not follow the canvas size.
class cADLtool : public cPatternMaker
{
public:
    enum ADLpictModeEnum { none = 0, shadowBoost = 1, highlightsBlack = 2 };

    // Prepares a grey picture (128) the size of the main screen.
    cADLtool();

    using cPatternMaker::draw;
    // The whole view. The first draw after a new picture measures it, with
    // the overlay on or off; later draws reuse the measurement. mouseX and
    // mouseY are the pointer's position in g's units, fractions kept: the
    // readout names the picture pixel shown on the device pixel that holds
    // it.
    void draw(platform::DrawContext &g, bool mouseIsWithin, double mouseX, double mouseY);
    bool doKeydown(const QString &key) override;
    QString name() const override;

    // Makes p the picture to measure, under `name`: a 32-bit picture without
    // alpha is shared as it is, any other is laid on black once into a new
    // one. False, with nothing changed, for a null or empty picture and when
    // the copy cannot be allocated. The "Not JPEG or PNG" flag is the
    // caller's and is left alone.
    bool acceptPicture(const QImage &p, const QString &name);

    // The histogram frame, its scales, label and bars (luma or luminance).
    void drawHistogram(platform::DrawContext &g, bool lumaMode);
    // One histogram bar: the pixels of g.drawLine(x, bottom, x, top) with
    // the context's pen and colour (top <= bottom), drawn in short pieces.
    static void drawBar(platform::DrawContext &g, double x, double top, double bottom);

    // Y', Y'^2.2, Y'^2.4 and the BT.1886 output of one colour.
    static void convertColorToLuminance(const QColor &c, double &luma, double &luminance22,
                                        double &luminance24, double &luminance1886);
    // A fraction as a percentage with one decimal: 0.12345 gives "12.3%",
    // 1 "100.0%", 0.0004 ".0%".
    static QString percentOneDecimalString(double x);
    // Measures pict into the given outputs; a null or empty picture leaves
    // them as they were.
    static void measurePictureAPL(const QImage &pict, double &peakLuma, double &peakLuminance, double &gamma22,
                                  double &gamma24, double &eotf1886, double &apl, std::vector<double> &histogramLuma,
                                  std::vector<double> &histogramLuminance, std::int64_t &firstImageRow,
                                  std::int64_t &lastImageRow);

    const QImage &sampledPict() const { return sampledPict_; }

    bool dataDisplay = true;
    bool histogramDrawAsLumaMode = true;
    // True while the picture measured came from a dropped file that neither
    // the JPEG nor the PNG reader decoded. Set by the pattern window.
    bool sampledPictNotJPEGPNG = false;
    int ADLpictMode = none;

    // --- For tests and the benchmark.
    bool sampledPictMeasured() const { return sampledPictMeasured_; }
    picturelevels::Measurement measurement() const;
    // How many measurements have run since the tool was made.
    int measurementCount() const { return measurementCount_; }
    // The texts of the last draw: the name line, the whole-picture column,
    // the cropped column (four each, BT.1886 first) and the readout (empty
    // when none was drawn).
    struct ViewTexts
    {
        QString nameLine;
        QStringList whole;
        QStringList cropped;
        QString readout;
    };
    const ViewTexts &lastViewTexts() const { return texts_; }
    // Replaces how the tool allocates its own pictures (a null answer is a
    // failed allocation); nullptr restores platform::newPicture.
    using Allocator = QImage (*)(int w, int h);
    static Allocator setAllocatorForTests(Allocator a);
    // Replaces the measurement that measurePictureAPL runs; nullptr restores
    // picturelevels::measure.
    using MeasureFunction = bool (*)(const QImage &picture, picturelevels::Measurement &out, bool parallel);
    static MeasureFunction setMeasureForTests(MeasureFunction f);

private:
    const QImage *shownPicture();
    // What the canvas shows of `shown` on the `pixels` (device pixels) the
    // canvas covers: the picture itself when it is as wide as they are, one
    // picture pixel per device pixel, else its copy scaled once to their
    // width (its height in proportion, cut at theirs); null when there is
    // none.
    const QImage *viewPicture(const QImage &shown, QSize pixels);
    // The view at the canvas's top-left device pixel, one view pixel per
    // device pixel, and the ground on the covered pixels below it, written
    // straight onto the painter's raster device; false, having drawn
    // nothing, where the device takes no such writes.
    bool drawViewOnPixels(platform::DrawContext &g, const QImage &view, const QRect &pixels);
    void drawFigures(platform::DrawContext &g);
    // The readout of the picture pixel shown on the device pixel under the
    // pointer; `pixels` are the device pixels the canvas covers.
    void drawReadout(platform::DrawContext &g, const QRect &pixels, double mouseX, double mouseY);

    QImage sampledPict_;
    bool sampledPictMeasured_ = false;
    QImage pictCacheBoostedShadows_;
    QImage pictCacheHiliteDark_;
    // The measurement of the picture.
    double sampledPictAPLuma = 0;
    double sampledPictADLGamma22 = 0;
    double sampledPictADLGamma24 = 0;
    double sampledPictADLGammaEOTF = 0;
    double sampledHistogramPeakLuma = 0;
    double sampledHistogramPeakLuminance = 0;
    std::vector<double> sampledPictHistogramArrayLuma;
    std::vector<double> sampledPictHistogramArrayLuminance;
    std::int64_t sampledPictFirstImageRow = 0;
    std::int64_t sampledPictLastImageRow = 0;
    int measurementCount_ = 0;
    ViewTexts texts_;

    // The shown picture scaled to the canvas once, so that repaints (one per
    // mouse move) only copy it: made on first need, for one source picture,
    // size in device pixels.
    QImage scaledView_;
    qint64 scaledViewSource_ = 0;
    QSize scaledViewPixels_;
};
