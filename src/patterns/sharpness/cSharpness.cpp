#include "patterns/sharpness/cSharpness.h"

#include "app/patternplaceholder.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

void cSharpness::draw(platform::DrawContext &g, bool hiDPI)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    (hiDPI ? cachedHiDPI_ : cached_) = true;
    placeholder::drawPattern(g, 209, QStringLiteral("cSharpness {%1}").arg(Ladjust),
                             hiDPI ? QStringLiteral("true") : QStringLiteral("false"));
}

bool cSharpness::doKeydown(const QString &key)
{
    if (platform::keyIs(key, platform::kKeyUp) || platform::keyIs(key, platform::kKeyDown)) {
        clearCache();
        return standardVariantKeys(key);
    }
    return false;
}

QString cSharpness::name(qint64 p) const
{
    return p == 19 ? QStringLiteral("Sharpness HiDPI") : QStringLiteral("Sharpness");
}
