#include "patterns/sharpness/cShapeGrid.h"

#include "app/patternplaceholder.h"

void cShapeGrid::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 146, QStringLiteral("cShapeGrid {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cShapeGrid::name() const
{
    return QStringLiteral("Shape Grid %1").arg(Ladjust);
}
