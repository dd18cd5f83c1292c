#include "patterns/sharpness/cFractalWeb.h"

#include "app/patternplaceholder.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"
#include "platform/randomsource.h"

void cFractalWeb::draw(platform::DrawContext &g, bool hiDPI)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    if (!cached_) {
        drawing_ = platform::randomUniform();
        cached_ = true;
    }
    placeholder::drawPattern(g, 191, QStringLiteral("cFractalWeb {%1}").arg(Ladjust),
                             QStringLiteral("%1, drawing %2").arg(hiDPI ? QLatin1String("true") : QLatin1String("false")).arg(drawing_));
}

bool cFractalWeb::doKeydown(const QString &key)
{
    if (platform::keyIs(key, platform::kKeyUp) || platform::keyIs(key, platform::kKeyDown)) {
        clearCache();
        return standardVariantKeys(key);
    }
    return false;
}

QString cFractalWeb::name() const
{
    return QStringLiteral("Fractal Web %1").arg(Ladjust);
}

void cFractalWeb::setColorForAlignment(int c)
{
    const int before = Ladjust;
    if (c != 0) {
        if (Ladjust == 3 || Ladjust == 4)
            Ladjust += 2;
    } else if (Ladjust == 5 || Ladjust == 6) {
        Ladjust -= 2;
    }
    if (Ladjust != before)
        clearCache();
}
