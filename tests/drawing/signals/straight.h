#pragma once

// Straight transcriptions of the signal primitives, one pixel or one line
// at a time exactly as the drawing rules describe them. The fast versions
// in src/drawing must give the same pixels bit for bit; the tests and the
// benchmarks compare the two.

#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>

namespace platform { class DrawContext; }

namespace straight {

// Zone plates (pixels written one at a time, clipped to the picture).
void drawPlate(QImage &p, double period1, double period2, double phase, double spare, int xc, int yc, int size);
void drawHorizontalPlate(QImage &p, double period1, double period2, double phase, double spare, int xc, int yc,
                         int size);

// Sweeps: one line per column or row through the context.
void drawSweepHorizontal(platform::DrawContext &g, double period1, double period2, double phase,
                         double amplitude, int x, int y, int w, int h);
void drawSweepVertical(platform::DrawContext &g, double period1, double period2, double phase, double amplitude,
                       int x, int y, int w, int h);

// Wedges: burst and tip pixels one at a time into the context's picture.
// With `marks`, ticks and labels are drawn only at the listed sample
// indices with the listed texts (a table of worked values) instead of where
// the marks change.
struct WedgeMarks
{
    QMap<int, QString> period;
    QMap<int, QString> tvl;
};
void drawWedgeHorizontal(platform::DrawContext &p, double period1, double period2, double phase,
                         const QColor &labelColor, double doubleTVL, int x, int y, int w, int h,
                         const WedgeMarks *marks = nullptr);
void drawWedgeVertical(platform::DrawContext &p, double period1, double period2, double phase,
                       const QColor &labelColor, double doubleTVL, int x, int y, int w, int h,
                       const WedgeMarks *marks = nullptr);

// Every-other-line blocks: one line per row or column.
void drawEOLhorizontal(platform::DrawContext &g, int x, int y, int w, int h);
void drawEOLVertical(platform::DrawContext &g, int x, int y, int w, int h);

// Trees: the recursion drawing as it goes, with the given random source.
void drawFractalTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                     bool hiDPI, double (*random)());
void drawFractalBushyTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                          bool hiDPI, double (*random)());

// The colour of a sweep level under appGlobals::modulationMode, written
// out from the colouring rule (level clamped to 0..255 first).
QColor sweepColour(int level);

} // namespace straight
