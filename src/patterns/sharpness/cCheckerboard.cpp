#include "patterns/sharpness/cCheckerboard.h"

#include "globals/patname.h"
#include "drawing/colormath.h"
#include "drawing/alignmentraster.h"
#include "platform/color.h"
#include "platform/drawcontext.h"

void cCheckerboard::draw(platform::DrawContext &g, bool brightCenter)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    centerIsBright = brightCenter;
    const int W = g.width(), H = g.height();
    const QColor c = appGlobals::colorAdjustL255RGB(Ladjust);
    const QColor black = platform::rgb(0, 0, 0);
    // The ground and the cells, written once in row bands where the
    // context's pixels can be reached, else filled one after the other.
    const double penW = g.penWidth(), penH = g.penHeight();
    alignment::ShapeList fills;
    fills.setColor((brightCenter ? black : c).rgb());
    fills.fillRect(0, 0, W, H);
    const int I = W / 4, J = H / 4;
    if (I > 0 && J > 0) {
        fills.setColor((brightCenter ? c : black).rgb());
        for (int i = 0; i <= 4; i += 2) {
            for (int j = 0; j <= 4; ++j) {
                const int k = (j % 2 == 0) ? i : i + 1;
                // The half-cell offsets keep their halves.
                fills.fillRect(k * I - I / 2.0, j * J - J / 2.0, I, J);
            }
        }
    }
    alignment::paint(g, fills);
    g.setPenSize(penW, penH);
}

QString cCheckerboard::name(qint64 p) const
{
    const QString form = p == appGlobals::checkerboardOn ? QStringLiteral("Checkerboard ON - ")
                                                         : QStringLiteral("Checkerboard OFF - ");
    return form + appGlobals::colorAdjustL255RGBname(Ladjust);
}
