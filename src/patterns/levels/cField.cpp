#include "patterns/levels/cField.h"

#include "app/patternplaceholder.h"

void cField::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 128, QStringLiteral("cField {%1}").arg(Ladjust),
                             QString());
}

QString cField::name() const
{
    return QStringLiteral("Field %1").arg(Ladjust);
}
