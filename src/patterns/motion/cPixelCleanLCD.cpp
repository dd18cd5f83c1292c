#include "patterns/motion/cPixelCleanLCD.h"

#include "app/patternplaceholder.h"

void cPixelCleanLCD::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 101, QStringLiteral("cPixelCleanLCD {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cPixelCleanLCD::name() const
{
    return QStringLiteral("Pixel Clean LCD %1").arg(Ladjust);
}

bool cPixelCleanLCD::doKeydown(const QString &key)
{
    return placeholder::motionKeys(*this, doAnimate, key, false);
}
