#include "patterns/motion/cCrawl.h"

#include "app/patternplaceholder.h"

void cCrawl::draw(platform::DrawContext &g, double fraction)
{
    placeholder::drawPattern(g, 83, QStringLiteral("cCrawl {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(fraction));
}

QString cCrawl::name() const
{
    return QStringLiteral("Crawl %1").arg(Ladjust);
}

bool cCrawl::doKeydown(const QString &key)
{
    return placeholder::motionKeys(*this, doAnimate, key, true);
}
