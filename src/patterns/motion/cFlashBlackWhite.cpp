#include "patterns/motion/cFlashBlackWhite.h"

#include "app/patternplaceholder.h"

void cFlashBlackWhite::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 92, QStringLiteral("cFlashBlackWhite {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cFlashBlackWhite::name() const
{
    return QStringLiteral("Flash Black White %1").arg(Ladjust);
}

bool cFlashBlackWhite::doKeydown(const QString &key)
{
    return placeholder::motionKeys(*this, doAnimate, key, true);
}
