#pragma once

#include <QColor>
#include <functional>

namespace platform { class DrawContext; }

namespace charts {

// The drawing primitives a chart is made of, as a table, so that the same
// chart steps run on the program's fast primitives, on their straight
// transcriptions (tests) or through a recorder (tests). The argument orders
// are those of the primitives in src/drawing.
struct Primitives
{
    using Plate = std::function<void(platform::DrawContext &, double period1, double period2, double phase,
                                     double spare, int xc, int yc, int size)>;
    using Sweep = std::function<void(platform::DrawContext &, double period1, double period2, double phase,
                                     double amplitude, int x, int y, int w, int h)>;
    using Labels = std::function<void(platform::DrawContext &, double period1, double period2, double spare,
                                      const QColor &colour, int x, int y, int w, int h)>;
    using Wedge = std::function<void(platform::DrawContext &, double period1, double period2, double phase,
                                     const QColor &labelColour, double doubling, int x, int y, int w, int h)>;
    using Pulse = std::function<void(platform::DrawContext &, int lo, int hi, double halfWidth, int centre,
                                     int from, int length)>;
    using Block = std::function<void(platform::DrawContext &, int x, int y, int w, int h)>;
    using Oval = std::function<void(platform::DrawContext &, const QColor &ovalColour, const QColor &ground,
                                    int x, int y, double w, double h)>;

    Plate plate;
    Plate horizontalPlate;
    Sweep sweepHorizontal;
    Sweep sweepVertical;
    Labels sweepHorizontalLabels;
    Labels sweepVerticalLabels;
    Wedge wedgeHorizontal;
    Wedge wedgeVertical;
    Pulse hPulse;
    Pulse vPulse;
    Block eolHorizontal;
    Block eolVertical;
    Oval smoothedOval;
};

// The program's own primitives.
const Primitives &fastPrimitives();

} // namespace charts
