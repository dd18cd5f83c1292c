#include "patterns/motion/cADLdonutFixed.h"

#include "app/patternplaceholder.h"

void cADLdonutFixed::draw(platform::DrawContext &g, bool filled, double levelStep, double fraction)
{
    placeholder::drawPattern(g, 236, QStringLiteral("cADLdonutFixed {%1}").arg(Ladjust),
                             QStringLiteral("%1, %2, %3").arg(filled ? QLatin1String("true") : QLatin1String("false")).arg(levelStep).arg(fraction));
}

QString cADLdonutFixed::name(qint64 p) const
{
    return QStringLiteral("ADL Gray Donut %1 - %2").arg(p).arg(Ladjust);
}
