#include "patterns/levels/cSingleSteps0to255.h"

#include "app/patternplaceholder.h"

void cSingleSteps0to255::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 200, QStringLiteral("cSingleSteps0to255 {%1}").arg(Ladjust),
                             QString());
}

QString cSingleSteps0to255::name() const
{
    return QStringLiteral("Steps Single 0 to 255 %1").arg(Ladjust);
}
