#include "patterns/levels/cColorDecoder.h"

#include "app/patternplaceholder.h"

void cColorDecoder::draw(platform::DrawContext &g)
{
    placeholder::drawPattern(g, 137, QStringLiteral("cColorDecoder {%1}").arg(Ladjust),
                             QString());
}

QString cColorDecoder::name() const
{
    return QStringLiteral("Color Decoder Check");
}
