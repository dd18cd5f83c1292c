#include "patterns/sharpness/cHatch.h"

#include "app/patternplaceholder.h"

void cHatch::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 110, QStringLiteral("cHatch {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cHatch::name() const
{
    return QStringLiteral("Hatch - %1").arg(Ladjust);
}

void cHatch::setColorForAlignment(int c)
{
    if (c == 0)
        Ladjust = 2;
    else if (c == 2)
        Ladjust = 3;
}
