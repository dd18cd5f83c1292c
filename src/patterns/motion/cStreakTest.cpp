#include "patterns/motion/cStreakTest.h"

#include "app/patternplaceholder.h"

void cStreakTest::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 74, QStringLiteral("cStreakTest {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cStreakTest::name() const
{
    return QStringLiteral("Streak Test %1").arg(Ladjust);
}

bool cStreakTest::doKeydown(const QString &key)
{
    return placeholder::motionKeys(*this, doAnimate, key, true);
}
