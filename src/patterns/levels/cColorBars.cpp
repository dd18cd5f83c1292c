#include "patterns/levels/cColorBars.h"

#include "app/patternplaceholder.h"

void cColorBars::draw(platform::DrawContext &g, bool flashes, double fraction)
{
    this->flashes = flashes;
    placeholder::drawPattern(g, 29, QStringLiteral("cColorBars {%1}").arg(Ladjust),
                             QStringLiteral("%1, %2").arg(flashes ? QLatin1String("true") : QLatin1String("false")).arg(fraction));
}

QString cColorBars::name() const
{
    return flashes ? QStringLiteral("Colorbars Flicker %1").arg(Ladjust)
                   : QStringLiteral("Colorbars Split %1").arg(Ladjust);
}
