/*
 * Routes one key for a motion pattern: the variant step first, then space toggling the caller's
 * flag, then a lone digit, sent as an iris command or beeped.
 */
#include "patterns/motion/motionkeys.h"

#include "patterns/patternmaker.h"
#include "platform/beep.h"
#include "projector/link/jvcsocket.h"

namespace motionkeys {

Result handle(cPatternMaker &pattern, bool &doAnimate, const QString &key, Digits digits)
{
    if (pattern.standardVariantKeys(key))
        return Result::stepped;
    if (key == QLatin1String(" ")) {
        doAnimate = !doAnimate;
        return Result::taken;
    }
    if (key.size() != 1 || key.at(0) < QLatin1Char('0') || key.at(0) > QLatin1Char('9'))
        return Result::notTaken;
    const int digit = key.at(0).unicode() - '0';
    // A false return or Digits::beep falls through to the beep, and the digit still counts as
    // taken.
    if (digits == Digits::iris && vornJVCcomms::sendIrisModeForKey(digit))
        return Result::taken;
    platform::beep();
    return Result::taken;
}

} // namespace motionkeys
