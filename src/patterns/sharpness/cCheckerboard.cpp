#include "patterns/sharpness/cCheckerboard.h"

#include "app/patternplaceholder.h"

void cCheckerboard::draw(platform::DrawContext &g, bool brightCenter)
{
    centerIsBright = brightCenter;
    placeholder::drawPattern(g, 155, QStringLiteral("cCheckerboard {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(brightCenter ? QLatin1String("true") : QLatin1String("false")));
}

QString cCheckerboard::name(qint64 p) const
{
    return p == 26 ? QStringLiteral("Checkerboard On %1").arg(Ladjust) : QStringLiteral("Checkerboard Off %1").arg(Ladjust);
}
