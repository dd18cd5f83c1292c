#include "patterns/motion/cADLwhiteRing.h"

#include "app/patternplaceholder.h"

void cADLwhiteRing::draw(platform::DrawContext &g, int ringLevel, bool filled, double levelStep, double fraction)
{
    placeholder::drawPattern(g, 245, QStringLiteral("cADLwhiteRing {%1}").arg(Ladjust),
                             QStringLiteral("%1, %2, %3, %4").arg(ringLevel).arg(filled ? QLatin1String("true") : QLatin1String("false")).arg(levelStep).arg(fraction));
}

QString cADLwhiteRing::name(qint64 p) const
{
    return QStringLiteral("ADL White Ring %1 - %2").arg(p).arg(Ladjust);
}
