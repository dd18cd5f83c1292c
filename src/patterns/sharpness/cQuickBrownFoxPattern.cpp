#include "patterns/sharpness/cQuickBrownFoxPattern.h"

#include "app/patternplaceholder.h"

void cQuickBrownFoxPattern::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 56, QStringLiteral("cQuickBrownFoxPattern {%1}").arg(Ladjust),
                             QString());
}

QString cQuickBrownFoxPattern::name() const
{
    return QStringLiteral("Quick Brown Fox %1").arg(Ladjust);
}
