#include "patterns/levels/cVerifyShadowDetail.h"

#include "app/patternplaceholder.h"
#include "app/resources.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

#include <cmath>

void cVerifyShadowDetail::draw(platform::DrawContext &g, double fraction)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    placeholder::drawPattern(g, 0, QStringLiteral("cVerifyShadowDetail {%1}").arg(Ladjust),
                             QStringLiteral("%1, mode %2").arg(fraction).arg(VSDpictMode));
    if (const QImage *pict = superdark(); pict && pict->width() > 0) {
        const double s = double(g.width()) / pict->width();
        g.drawPicture(*pict, 0, 0, w, std::round(pict->height() * s), 0, 0, pict->width(), pict->height());
    }
    g.setColor(platform::gray(60));
    g.setTextSize(30);
    g.drawString(QStringLiteral("cVerifyShadowDetail {%1}").arg(Ladjust), 50, 50);
}

bool cVerifyShadowDetail::doKeydown(const QString &key)
{
    if (standardVariantKeys(key))
        return true;
    if (key == QLatin1String("=") || key == QLatin1String("+")) {
        VSDpictMode = VSDpictMode == normal ? boosted : normal;
        return true;
    }
    return false;
}

QString cVerifyShadowDetail::name() const
{
    return QStringLiteral("Verify Shadow Detail %1").arg(Ladjust);
}
