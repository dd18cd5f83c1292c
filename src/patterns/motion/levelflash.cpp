#include "patterns/motion/levelflash.h"

#include "platform/color.h"
#include "platform/numeric.h"

cLevelFlash::cLevelFlash(motionkeys::Digits digits, const char *title)
    : cPatternMaker(10, 10), digits_(digits), title_(title)
{
    priorColor_ = colorFromLadjust();
}

QColor cLevelFlash::levelColor(int ladjust, int ladjustMax)
{
    return platform::gray(platform::Trunc(static_cast<double>(ladjust) / ladjustMax * 255));
}

bool cLevelFlash::doKeydown(const QString &key)
{
    const motionkeys::Result r = motionkeys::handle(*this, doAnimate, key, digits_);
    // A grey last fill takes the new level, so the next draw neither flips
    // early nor sounds; a black one stays black.
    if (r == motionkeys::Result::stepped && priorColor_ != platform::gray(0))
        priorColor_ = colorFromLadjust();
    return motionkeys::taken(r);
}

QString cLevelFlash::levelName() const
{
    return QLatin1String(title_) + QLatin1Char(' ') + QString::number(Ladjust * 10) + QLatin1Char('%');
}
