#include "app/patternplaceholder.h"

#include "platform/color.h"
#include "platform/drawcontext.h"
#include "projector/link/jvcsocket.h"
#include "patterns/patternmaker.h"
#include "platform/beep.h"
#include "platform/keys.h"

namespace placeholder {

void drawPattern(platform::DrawContext &g, int level, const QString &className, const QString &details)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    g.setColor(platform::gray(level));
    g.fillRect(0, 0, w, h);
    g.setColor(level < 128 ? platform::gray(255) : platform::gray(0));
    g.setTextSize(40);
    g.setBold(true);
    g.drawString(className, 60, h / 2.0 - 20);
    g.setBold(false);
    g.setTextSize(24);
    g.drawString(details, 60, h / 2.0 + 30);
}

} // namespace placeholder

namespace placeholder {

bool motionKeys(cPatternMaker &pattern, bool &doAnimate, const QString &key, bool iris)
{
    if (pattern.standardVariantKeys(key))
        return true;
    if (key == QLatin1String(" ")) {
        doAnimate = !doAnimate;
        return true;
    }
    if (key.size() != 1 || !key.at(0).isDigit() || key.at(0).unicode() > '9')
        return false;
    const int digit = key.at(0).digitValue();
    if (iris && vornJVCcomms::sendIrisModeForKey(digit))
        return true;
    platform::beep();
    return true;
}

} // namespace placeholder
