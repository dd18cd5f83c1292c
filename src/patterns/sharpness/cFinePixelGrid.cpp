#include "patterns/sharpness/cFinePixelGrid.h"

#include "app/patternplaceholder.h"

void cFinePixelGrid::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 119, QStringLiteral("cFinePixelGrid {%1}").arg(Ladjust),
                             QString());
}

QString cFinePixelGrid::name() const
{
    return QStringLiteral("Fine Pixel Grid - %1").arg(Ladjust);
}
