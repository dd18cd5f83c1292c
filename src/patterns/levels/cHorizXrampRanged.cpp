#include "patterns/levels/cHorizXrampRanged.h"

#include "app/patternplaceholder.h"

void cHorizXrampRanged::draw(platform::DrawContext &g, int lowCode, int highCode, int stepWidth, double bandHeight, bool ticks)
{
    placeholder::drawPattern(g, 47, QStringLiteral("cHorizXrampRanged {%1}").arg(Ladjust),
                             QStringLiteral("%1, %2, %3, %4, %5").arg(lowCode).arg(highCode).arg(stepWidth).arg(bandHeight).arg(ticks ? QLatin1String("true") : QLatin1String("false")));
}

QString cHorizXrampRanged::name(qint64 p) const
{
    return QStringLiteral("Cross Ramp %1 - %2").arg(p).arg(Ladjust);
}
