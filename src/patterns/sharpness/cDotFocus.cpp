#include "patterns/sharpness/cDotFocus.h"

#include "app/patternplaceholder.h"

void cDotFocus::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 65, QStringLiteral("cDotFocus {%1}").arg(Ladjust),
                             QString());
}

QString cDotFocus::name() const
{
    return QStringLiteral("Dot Focus %1").arg(Ladjust);
}
