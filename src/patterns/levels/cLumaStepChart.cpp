#include "patterns/levels/cLumaStepChart.h"

#include "app/patternplaceholder.h"

void cLumaStepChart::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 227, QStringLiteral("cLumaStepChart {%1}").arg(Ladjust),
                             QString());
}

QString cLumaStepChart::name() const
{
    return QStringLiteral("Luma Step Chart %1").arg(Ladjust);
}
