#include "patterns/sharpness/cResolution.h"

#include "app/patternplaceholder.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

void cResolution::draw(platform::DrawContext &g, bool hiDPI)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    (hiDPI ? cachedHiDPI_ : cached_) = true;
    placeholder::drawPattern(g, 218, QStringLiteral("cResolution {%1}").arg(Ladjust),
                             hiDPI ? QStringLiteral("true") : QStringLiteral("false"));
}

bool cResolution::doKeydown(const QString &key)
{
    if (platform::keyIs(key, platform::kKeyUp) || platform::keyIs(key, platform::kKeyDown)) {
        clearCache();
        return standardVariantKeys(key);
    }
    return false;
}

QString cResolution::name(qint64 p) const
{
    return p == 21 ? QStringLiteral("Resolution HiDPI") : QStringLiteral("Resolution");
}
