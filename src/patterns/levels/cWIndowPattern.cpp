#include "patterns/levels/cWIndowPattern.h"

#include "app/patternplaceholder.h"
#include "platform/keys.h"

void cWIndowPattern::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 38, QStringLiteral("cWIndowPattern {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cWIndowPattern::name() const
{
    return QStringLiteral("Window %1").arg(Ladjust);
}

bool cWIndowPattern::doKeydown(const QString &key)
{
    if (standardVariantKeys(key))
        return true;
    if (key == QString(QChar(96))) {
        Ladjust = 1;
    } else if (key.size() == 1 && key.at(0) >= QLatin1Char('1') && key.at(0) <= QLatin1Char('9')) {
        Ladjust = 2 * key.at(0).digitValue() + 5;
    } else if (key == QLatin1String("0")) {
        Ladjust = LadjustMax;
    }
    return false;
}
